#!/usr/bin/env bash
# Checks scripts/include-cycles on a small made-up game tree: a .cpp and its header are one unit, a
# round of includes across folders is one set counted by folder, a chain is no set, and the
# includes across folders are counted per pair.
# Usage: include-cycles_test.sh <include-cycles script>
set -u
SCRIPT=$1
source "$(dirname "$0")/script-checks.sh"

T="$WORK/tree"
G="$T/src/game"
mkdir -p "$G/hud" "$G/run" "$G/ship" "$G/kit"
# hud/A.h <- run/B.cpp, run/B.h <- ship/C.cpp, ship/C.h <- hud/A.cpp: a round through three folders
# that only the .cpp files close. kit/D stands below, included by all, and closes nothing.
printf '#include "game/kit/D.h"\n' > "$G/hud/A.h"
printf '#include "game/hud/A.h"\n#include "game/ship/C.h"\n' > "$G/hud/A.cpp"
printf '#pragma once\n' > "$G/run/B.h"
printf '#include "game/run/B.h"\n#include "game/hud/A.h"\n#include "game/kit/D.h"\n' > "$G/run/B.cpp"
printf '#pragma once\n' > "$G/ship/C.h"
printf '#include "game/ship/C.h"\n#include "game/run/B.h"\n' > "$G/ship/C.cpp"
printf '#pragma once\n' > "$G/kit/D.h"
# A neighbour named without its folder, and a header that does not exist, are read as such.
printf '#include "D.h"\n#include "game/kit/Gone.h"\n' > "$G/kit/D.cpp"

out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the tree exits $rc: $out"
expected='set of 3 units: hud 1, run 1, ship 1
  hud/A
  run/B
  ship/C
includes hud -> kit: 1
includes hud -> ship: 1
includes run -> hud: 1
includes run -> kit: 1
includes ship -> run: 1'
[ "$out" = "$expected" ] || fail "the round prints:
$out"

# Without the ship's include of the run, the round is a chain: no set.
printf '#include "game/ship/C.h"\n' > "$G/ship/C.cpp"
out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
grep -q '^set of' <<< "$out" && fail "a chain prints a set: $out"
grep -qxF 'includes ship -> run: 1' <<< "$out" && fail "a removed include is counted: $out"

# A tree without a game folder is refused, the script started as a command (by its own first line).
out=$("$SCRIPT" "$WORK/none" 2>&1)
rc=$?
[ "$rc" -eq 2 ] || fail "a tree without src/game exits $rc instead of 2: $out"

finish include-cycles
