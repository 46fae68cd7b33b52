#!/usr/bin/env bash
# Replays, as scripts/fuzz runs a target (error output closed), a workbook whose reader child dies
# under the sanitizer, from a scratch working folder: the child's report must not land there as a
# file ".<pid>" (under `make fuzz` that folder is the source tree).
# Usage: fuzz-child-report_test.sh <fuzz_workbook> <seed that crashes the child>
set -u
TARGET=$1
SEED=$2
source "$(dirname "$0")/script-checks.sh"

mkdir -p "$WORK/cwd"
(cd "$WORK/cwd" && "$TARGET" -close_fd_mask=2 -runs=1 "$SEED" > "$WORK/log.txt" 2>&1) ||
  fail "the target failed on the seed: $(tail -5 "$WORK/log.txt")"
left=$(ls -A "$WORK/cwd")
[ -z "$left" ] || fail "the child left files in the working folder: $left"

finish "the workbook target's child"
