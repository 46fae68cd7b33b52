#pragma once
// The run's score screen. For now it is the one button that ends its stretch of the run; the
// score's tallies and ranks join it with their boards.

#include "common/core/zCallbackList.h"

class zCUIWindow;
class zCVhGameUiManager;
class zIVhSoundLibrary;
struct zSUIEvent;

// The score screen in "FrontLayer", hidden: the menu panel with the continue button
// ("Score_Continue"), whose click calls the delegate. Null without the layer.
zCUIWindow* zVhBuildScoreScreen(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                const zSTCallback<void(zSUIEvent*)>& onContinue);
