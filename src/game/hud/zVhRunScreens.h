#pragma once
// The run's screens before the play: the warm-up's start button and its setup and start boards.

#include "common/core/zCallbackList.h"

class zCUIWindow;
class zCVhGameUiManager;
class zCVhRunWarmup;
class zIVhSoundLibrary;
struct zSUIEvent;

// The warm-up's start button ("Warmup_Start") at the bottom centre of "FrontLayer", hidden; its
// click calls the delegate. Null without the layer.
zCUIWindow* zVhBuildWarmupBoards(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                 const zSTCallback<void(zSUIEvent*)>& onStart);
// The warm-up's starting builds, hidden until the warm-up starts, in "FrontLayer": the mission's
// starting abilities become the warm-up's entries (BuildStartingAbilities); the setup board along
// the top (the start button keeps the bottom centre) holds one button per entry (the warm-up button set; a click selects the entry) with a
// key picture carrying its "x%d" count; the start board at the bottom right holds the placed count,
// the total, the start text and the start picture, a solid button that starts the mission once it is
// enabled. The counter shows at once. Nothing without the layer.
void zVhBuildStartingBoards(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds, zCVhRunWarmup& warmup);
// The starting abilities cleared (ClearStartingAbilities), then both boards with the entries'
// widgets deleted.
void zVhDestroyStartingBoards(zCVhRunWarmup& warmup);
