#pragma once
// The run console: the boards that frame the screen while the mission is flown. A top board, two
// corner borders and a bottom board with the hex-nut and thrust counters, the container grid and
// the three category buttons whose floating panels hold one build button per unlocked hex kind.
// The run state builds it once when it activates, the play phase slides it in and out, and the
// run state tears it down when it leaves. Every window lives in the HUD's layers; the play record
// keeps plain pointers to them.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"

class zCVhRunPlay;

// The play's run manager, library and player ship are set before building. The console's boards
// start closed, out of sight beyond their screen edge.
void zVhBuildTopConsole(zCVhRunPlay& play);
// The bottom board with the counters, then the container grid and the floating build buttons.
void zVhBuildBottomConsole(zCVhRunPlay& play);
void zVhBuildContainerPanel(zCVhRunPlay& play);
// The three category buttons on the bottom board, their panels in the front layer, one build
// button per hex kind of categories 0 to 2 (a locked kind's taken out of its panel) and the key
// pictures with the names of their keys.
void zVhBuildFloatingBuildButtons(zCVhRunPlay& play);

// The radar's node under the library scene's root and its two meshes with the library's radar
// materials (a material the library does not name leaves its mesh unmade); the band draws in the
// pipeline's "Radar" pass. Made again at each call.
void zVhBuildRadarMeshes(zCVhRunPlay& play);

// The play phase begins: the counters start again, the container capacity is recorded, the boards
// slide in, the level's music plays when it does not already and the radar is drawn.
void zVhStartRunPlay(zCVhRunPlay& play);
// The play phase ends: the pending build is cancelled and the panels close, the music stops, the
// boards slide out, the HUD lets go of its hovered and selected hexes.
void zVhStopRunPlay(zCVhRunPlay& play);
// The frame of the console's boards: their slides.
void zVhStepConsoleBoards(zCVhRunPlay& play, const zSTimePair& time);
// The console's frame, the last step of the play's: the boards slide; while the play runs the
// counters, the console's place (out during cinematics), the build buttons' prices, states and
// keys, late-unlocked kinds and the category buttons follow the run.
void zVhRefreshRunConsole(zCVhRunPlay& play, const zSTimePair& time);
// The four boards of the console's frame slide in.
void zVhOpenConsoleBoards(zCVhRunPlay& play);
// To the nearest integer, an exact half going down (12.5 gives 12); saturated.
zInt32 zVhRoundHalfDown(zFloat fValue);
// The second half of the console's teardown (the top board and the borders go with the play's
// ReleaseFrame): the bottom board with everything in it, then the build panels.
void zVhReleaseConsole(zCVhRunPlay& play);

// The console's names for the build menu's operations.
void zVhOpenCategoryPanel(zCVhRunPlay& play, zInt32 iCategory);
void zVhCloseCategoryPanels(zCVhRunPlay& play);
void zVhSelectHexToBuild(zCVhRunPlay& play, zInt32 iLibraryIndex);
