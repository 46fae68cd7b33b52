#!/usr/bin/env bash
# Checks scripts/check-layers on small made-up trees (an upward include, an upward library
# dependency, a folder outside the order, a clean tree) and then on the real tree.
# Usage: check-layers_test.sh <check-layers script> <source root>
set -u
SCRIPT=$1
ROOT=$2
source "$(dirname "$0")/script-checks.sh"

# A tree with one library per floor used below, every include pointing down or sideways.
make_clean_tree() {
  local t=$1
  rm -rf "$t"
  mkdir -p "$t/src/platform/window" "$t/src/platform/process" "$t/src/common/core" "$t/src/engine/game" \
           "$t/src/engine/scene"
  printf '#pragma once\n' > "$t/src/platform/process/zsysProcess.h"
  printf '#pragma once\n#include "platform/process/zsysProcess.h"\n' > "$t/src/platform/window/zwinWindow.h"
  printf '#pragma once\n#include "platform/window/zwinWindow.h"\n#include <cstdint>\n' > "$t/src/common/core/zTypes.h"
  printf '#pragma once\n#include "common/core/zTypes.h"\n' > "$t/src/engine/game/zGoPtr.h"
  printf '#include "engine/game/zGoPtr.h"\n#include "engine/scene/zGameStream.h"\n' > "$t/src/engine/scene/zGameStream.cpp"
  printf '#pragma once\n#include "engine/game/zGoPtr.h"\n' > "$t/src/engine/scene/zGameStream.h"
  printf '#include "engine/scene/zGameStream.h"\nint main() { return 0; }\n' > "$t/src/main.cpp"
  printf 'z_add_library(zplatform\n  SOURCES window/zwinWindow.cpp\n  DEPS Threads::Threads)\n' > "$t/src/platform/CMakeLists.txt"
  printf '# the core\nz_add_library(zcore SOURCES zTypes.cpp DEPS zplatform)\n' > "$t/src/common/core/CMakeLists.txt"
  printf 'z_add_library(zgame\n  SOURCES\n    zGoPtr.cpp\n  DEPS zcore zplatform)\n' > "$t/src/engine/game/CMakeLists.txt"
  printf 'z_add_library(zscene\n  SOURCES\n    zGameStream.cpp\n  DEPS zgame zcore)\n' > "$t/src/engine/scene/CMakeLists.txt"
  printf 'add_subdirectory(platform)\nadd_executable(voidhaul main.cpp)\ntarget_link_libraries(voidhaul PRIVATE zscene)\n' \
    > "$t/src/CMakeLists.txt"
}

# expect_failure <tree> <line the script must print>
expect_failure() {
  local out rc
  out=$("$PYTHON" "$SCRIPT" "$1" 2>/dev/null)
  rc=$?
  [ "$rc" -eq 1 ] || fail "exit code $rc instead of 1 for: $2"
  grep -qxF -- "$2" <<< "$out" || fail "missing line '$2' in output: $out"
}

T="$WORK/tree"

make_clean_tree "$T"
out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the clean tree fails (exit $rc): $out"
[ -z "$out" ] || fail "the clean tree prints: $out"

# An upward include: the core reaching into the game-object framework.
make_clean_tree "$T"
printf '#pragma once\n#include <cstdint>\n#include "engine/game/zGoPtr.h"\n' > "$T/src/common/core/zTypes.h"
expect_failure "$T" "src/common/core/zTypes.h:3: includes engine/game/zGoPtr.h of engine/game, which is above common/core"

# Two neighbours of one floor list, the earlier including the later.
make_clean_tree "$T"
printf '#pragma once\n#include "engine/scene/zGameStream.h"\n' > "$T/src/engine/game/zGoPtr.h"
expect_failure "$T" "src/engine/game/zGoPtr.h:2: includes engine/scene/zGameStream.h of engine/scene, which is above engine/game"

# A platform header including the core: every platform subfolder is the one floor "platform".
make_clean_tree "$T"
printf '#pragma once\n  #  include "common/core/zTypes.h"\n' > "$T/src/platform/process/zsysProcess.h"
expect_failure "$T" "src/platform/process/zsysProcess.h:2: includes common/core/zTypes.h of common/core, which is above platform"

# An upward library dependency, named on a continuation line after a comment.
make_clean_tree "$T"
printf 'z_add_library(zgame\n  SOURCES zGoPtr.cpp  # zscene would be a cycle\n  DEPS zcore\n       zscene)\n' \
  > "$T/src/engine/game/CMakeLists.txt"
expect_failure "$T" "src/engine/game/CMakeLists.txt:4: zgame depends on zscene of engine/scene, which is above engine/game"

# The engine reaching into the game: flow, ship, run and hud are one floor, above the game kit.
make_clean_tree "$T"
mkdir -p "$T/src/game/run" "$T/src/game/hud" "$T/src/game/kit"
printf '#pragma once\n' > "$T/src/game/kit/zVhKindOf.h"
printf '#pragma once\n#include "game/kit/zVhKindOf.h"\n#include "game/hud/zVhHud.h"\n' > "$T/src/game/run/zVhRun.h"
printf '#pragma once\n#include "game/run/zVhRun.h"\n' > "$T/src/game/hud/zVhHud.h"
out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "game folders naming each other fail (exit $rc): $out"
printf '#pragma once\n#include "game/run/zVhRun.h"\n' > "$T/src/game/kit/zVhKindOf.h"
expect_failure "$T" "src/game/kit/zVhKindOf.h:2: includes game/run/zVhRun.h of game, which is above game/kit"
make_clean_tree "$T"
mkdir -p "$T/src/game/run"
printf '#pragma once\n' > "$T/src/game/run/zVhRun.h"
printf '#pragma once\n#include "game/run/zVhRun.h"\n' > "$T/src/engine/scene/zGameStream.h"
expect_failure "$T" "src/engine/scene/zGameStream.h:2: includes game/run/zVhRun.h of game, which is above engine/scene"

# The game's libraries: zgamekit < zrunsettings < zhudwidgets < zhud < zrun < zshipweapon. The run
# and the HUD's folders hold two of them each.
make_game_tree() {
  local t=$1
  make_clean_tree "$t"
  mkdir -p "$t/src/game/kit" "$t/src/game/run" "$t/src/game/hud" "$t/src/game/ship"
  printf '#pragma once\n' > "$t/src/game/kit/zVhKindOf.h"
  printf '#pragma once\n#include "game/kit/zVhKindOf.h"\n' > "$t/src/game/run/zVhPattern.h"
  printf '#include "game/run/zVhPattern.h"\n' > "$t/src/game/run/zVhPattern.cpp"
  printf '#pragma once\n#include "game/run/zVhPattern.h"\n#include "game/hud/zVhHud.h"\n' > "$t/src/game/run/zVhRun.h"
  printf '#pragma once\n#include "game/hud/zVhPicture.h"\n' > "$t/src/game/hud/zVhHud.h"
  printf '#pragma once\n#include "game/run/zVhPattern.h"\n' > "$t/src/game/hud/zVhPicture.h"
  printf '#pragma once\n#include "game/hud/zVhHud.h"\n' > "$t/src/game/hud/zVhHudUnits.h"
  printf '#pragma once\n#include "game/hud/zVhHud.h"\n#include "game/run/zVhRun.h"\n' > "$t/src/game/ship/zVhGun.h"
  printf 'z_add_library(zgamekit\n  SOURCES\n    zVhKindOf.cpp\n  DEPS zgame)\n' > "$t/src/game/kit/CMakeLists.txt"
  printf 'z_add_library(zrun\n  SOURCES\n    zVhRun.cpp\n  DEPS zhud zrunsettings zgamekit)\n\nz_add_library(zrunsettings\n  SOURCES\n    zVhPattern.cpp\n  DEPS zgamekit)\n' \
    > "$t/src/game/run/CMakeLists.txt"
  printf 'z_add_library(zhudwidgets\n  SOURCES\n    zVhPicture.cpp\n  DEPS zrunsettings)\n\nz_add_library(zhud\n  SOURCES\n    zVhHudUnits.h\n    zVhHud.cpp\n  DEPS zhudwidgets zgamekit)\n' \
    > "$t/src/game/hud/CMakeLists.txt"
  printf 'z_add_library(zshipweapon\n  SOURCES\n    zVhGun.cpp\n  DEPS zrun zhud)\n' > "$t/src/game/ship/CMakeLists.txt"
}
make_game_tree "$T"
out=$("$PYTHON" "$SCRIPT" "$T" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the game's clean tree fails (exit $rc): $out"

# Upward includes: the run's settings reaching the HUD (a header goes with its .cpp, zVhPattern.h to
# zrunsettings and zVhHud.h to zhud), the HUD the run it stands under.
make_game_tree "$T"
printf '#pragma once\n#include "game/hud/zVhHud.h"\n' > "$T/src/game/run/zVhPattern.h"
expect_failure "$T" "src/game/run/zVhPattern.h:2: includes game/hud/zVhHud.h of zhud, which is above zrunsettings"

make_game_tree "$T"
printf '#pragma once\n#include "game/hud/zVhPicture.h"\n#include "game/run/zVhRun.h"\n' > "$T/src/game/hud/zVhHud.h"
expect_failure "$T" "src/game/hud/zVhHud.h:3: includes game/run/zVhRun.h of zrun, which is above zhud"

# The HUD's widgets reaching the rest of the HUD, one folder and two libraries; a header without a
# .cpp lies in the library that lists it (zVhHudUnits.h in zhud), else in its folder's first.
make_game_tree "$T"
printf '#pragma once\n#include "game/hud/zVhHud.h"\n' > "$T/src/game/hud/zVhPicture.h"
expect_failure "$T" "src/game/hud/zVhPicture.h:2: includes game/hud/zVhHud.h of zhud, which is above zhudwidgets"
make_game_tree "$T"
printf '#pragma once\n#include "game/hud/zVhHudUnits.h"\n' > "$T/src/game/hud/zVhPicture.h"
expect_failure "$T" "src/game/hud/zVhPicture.h:2: includes game/hud/zVhHudUnits.h of zhud, which is above zhudwidgets"

# Upward links: the settings naming the run, the HUD naming the run on a continuation line.
make_game_tree "$T"
printf 'z_add_library(zrun\n  SOURCES\n    zVhRun.cpp\n  DEPS zhud zrunsettings zgamekit)\n\nz_add_library(zrunsettings\n  SOURCES\n    zVhPattern.cpp\n  DEPS zgamekit zrun)\n' \
  > "$T/src/game/run/CMakeLists.txt"
expect_failure "$T" "src/game/run/CMakeLists.txt:9: zrunsettings depends on zrun, which is above zrunsettings"
make_game_tree "$T"
printf 'z_add_library(zhud\n  SOURCES\n    zVhHud.cpp\n  DEPS zgamekit\n       zrun)\n' \
  > "$T/src/game/hud/CMakeLists.txt"
expect_failure "$T" "src/game/hud/CMakeLists.txt:5: zhud depends on zrun, which is above zhud"

# A game library outside the chain.
make_game_tree "$T"
printf 'z_add_library(zshipextra\n  SOURCES\n    zVhExtra.cpp\n  DEPS zgamekit)\n' >> "$T/src/game/ship/CMakeLists.txt"
expect_failure "$T" "src/game/ship/CMakeLists.txt: library zshipextra of the game has no place in GAME_LIBRARIES"

# A folder that is not in the order.
make_clean_tree "$T"
mkdir -p "$T/src/engine/unplaced"
printf '#pragma once\n' > "$T/src/engine/unplaced/zUnplaced.h"
expect_failure "$T" "src/engine/unplaced/zUnplaced.h: lies in no folder of the layer order"

# The real tree keeps the order, the script started as a command (by its own first line).
out=$("$SCRIPT" "$ROOT" 2>&1)
rc=$?
[ "$rc" -eq 0 ] || fail "the source tree breaks the order (exit $rc):
$out"

finish check-layers
