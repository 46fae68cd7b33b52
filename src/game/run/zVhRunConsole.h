#pragma once
// The run console: the boards that frame the screen while the mission is flown. A top board, two
// corner borders and a bottom board with the hex-nut and thrust counters, the container grid and
// the three category buttons whose floating panels hold one build button per unlocked hex kind.
// The run state builds it once when it activates, the play phase slides it in and out, and the
// run state tears it down when it leaves. Every window lives in the HUD's layers; the play record
// keeps plain pointers to them.

#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zColor.h"

class zCVhRunPlay;
class zCVhTrackObjectiveGo;

// The play's run manager, library and player ship are set before building. The console's boards
// start closed, out of sight beyond their screen edge.
void zVhBuildTopConsole(zCVhRunPlay& play);
// The bottom board with the counters, then the container grid, the mission panels and the floating
// build buttons.
void zVhBuildBottomConsole(zCVhRunPlay& play);
void zVhBuildContainerPanel(zCVhRunPlay& play);
// The mission panels in the middle of the bottom board, built closed and hidden at one place. The
// ranking board of a race: four score stars, the chrono, the player's cursor and the three rank
// cursors on the track strip, with hover zones whose tool tips give each rank's thrust and time.
void zVhBuildRankingTrackPanel(zCVhRunPlay& play);
// The objective board: a pulsing warning, the title and three lines with their check marks; the
// whole board shows the objective's tool tip.
void zVhBuildObjectivePanel(zCVhRunPlay& play);
// Whether an objective's line (0 to 2) is done, or the one being worked on, as its panel shows it.
bool zVhObjectiveLineDone(const zCVhTrackObjectiveGo& objective, zInt32 iLine);
bool zVhObjectiveLineCurrent(const zCVhTrackObjectiveGo& objective, zInt32 iLine);
// The three category buttons on the bottom board, their panels in the front layer, one build
// button per hex kind of categories 0 to 2 (a locked kind's taken out of its panel) and the key
// pictures with the names of their keys.
void zVhBuildFloatingBuildButtons(zCVhRunPlay& play);

// The radar's node under the library scene's root and its two meshes with the library's radar
// materials (a material the library does not name leaves its mesh unmade); the band draws in the
// pipeline's "Radar" pass. Made again at each call.
void zVhBuildRadarMeshes(zCVhRunPlay& play);

// The play phase begins: the counters start again, the container capacity is recorded, the boards
// slide in (a race's ranking board shows at its place at once), the level's music plays when it does not already and the radar is drawn.
void zVhStartRunPlay(zCVhRunPlay& play);
// The play phase ends: the pending build is cancelled and the panels close, the music stops, the
// boards slide out, the HUD lets go of its hovered and selected hexes.
void zVhStopRunPlay(zCVhRunPlay& play);
// The frame of the console's boards: their slides.
void zVhStepConsoleBoards(zCVhRunPlay& play, const zSTimePair& time);
// The console's frame, the last step of the play's: the boards slide; while the play runs the
// counters, the console's place (out during cinematics), the build buttons' prices, states and
// keys, late-unlocked kinds and the category buttons follow the run, the objective panel follows
// the current objective and a race's ranking panel the chrono, the cargo, the player and the ranks.
void zVhRefreshRunConsole(zCVhRunPlay& play, const zSTimePair& time);
// The four boards of the console's frame slide in.
void zVhOpenConsoleBoards(zCVhRunPlay& play);
// To the nearest integer, an exact half going down (12.5 gives 12); saturated.
zInt32 zVhRoundHalfDown(zFloat fValue);
// A rank's thrust margin as its tool tip shows it: what the player's thrust has over the thrust
// that would bring him to the end with the rank's marker. Empty and cyan once the marker has
// arrived; otherwise green "+n" or red "-n" in percent, beyond 20 (2000 %) "+2000 MAX"/"-2000 MAX".
// A marker 0.1 s or less from the end counts as needing a speed of 10000. Library values without a
// speed line (k2 <= 1, k0 >= 1) give a finite margin.
struct zSVhRankMargin {
  zCString m_sText;
  zCColor m_cColour;
};
zSVhRankMargin zVhRankThrustMargin(zFloat fDistanceLeft, zFloat fMarkerTime, zFloat fThrustRatio, bool bArrived,
                                   zFloat fZeroThrustSpeed, zFloat fTwiceSpeedThrust);
// Where a window of the width sits on the ranking board's track strip (472 to 1176 units across it)
// at the fraction p of the track, centred on its point; p is not bounded below.
zInt32 zVhTrackStripX(zFloat fFraction, zInt32 iWidth, zFloat fUiScale);
// The time a rank of that thrust takes over the length, as minutes and seconds; an undefined or
// endless time reads "00:00" or "99:59".
zCString zVhRankTimeText(zFloat fTrackLength, zFloat fThrust, zFloat fZeroThrustSpeed, zFloat fTwiceSpeedThrust);
// The second half of the console's teardown (the top board and the borders go with the play's
// ReleaseFrame): the bottom board with everything in it, then the build panels.
void zVhReleaseConsole(zCVhRunPlay& play);

// The console's names for the build menu's operations.
void zVhOpenCategoryPanel(zCVhRunPlay& play, zInt32 iCategory);
void zVhCloseCategoryPanels(zCVhRunPlay& play);
void zVhSelectHexToBuild(zCVhRunPlay& play, zInt32 iLibraryIndex);
