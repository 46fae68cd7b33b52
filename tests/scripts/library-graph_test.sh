#!/usr/bin/env bash
# Checks scripts/library-graph on small made-up trees (a chain, a cycle of two libraries) and then on
# the real tree, whose libraries must form no cycle.
# Usage: library-graph_test.sh <library-graph script> <source root>
set -u
SCRIPT=$1
ROOT=$2
source "$(dirname "$0")/script-checks.sh"

T="$WORK/tree"
make_tree() {
  rm -rf "$T"
  mkdir -p "$T/src/core" "$T/src/run" "$T/src/hud"
  printf 'z_add_library(zcore\n  SOURCES zCore.cpp\n  DEPS Threads::Threads)\n' > "$T/src/core/CMakeLists.txt"
  printf 'z_add_library(zrun\n  SOURCES zRun.cpp  # zhud would close a cycle\n  DEPS zcore)\n' > "$T/src/run/CMakeLists.txt"
  printf 'z_add_library(zhud\n  SOURCES zHud.cpp\n  DEPS zrun zcore)\n' > "$T/src/hud/CMakeLists.txt"
}

make_tree
out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "a chain fails (exit $rc): $out"
[ "$out" = $'zcore:\nzhud: zcore zrun\nzrun: zcore' ] || fail "the chain prints: $out"

# The run naming the HUD back: a cycle, named once.
printf 'z_add_library(zrun\n  SOURCES zRun.cpp\n  DEPS zcore\n       zhud)\n' > "$T/src/run/CMakeLists.txt"
out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
rc=$?
[ "$rc" -eq 1 ] || fail "a cycle exits $rc instead of 1: $out"
grep -qxF "cycle: zhud zrun" <<< "$out" || fail "the cycle is not named: $out"

# The real tree's libraries form no cycle, the script started as a command (by its own first line).
out=$("$SCRIPT" "$ROOT" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the source tree's libraries have a cycle (exit $rc):
$out"

finish library-graph
