#pragma once
// The run's screens around the play: the warm-up's start and the score screen. For now each is the
// one button that ends its stretch of the run; the warm-up's build and setup boards and the score's
// tallies and ranks join them with their boards.

#include "common/core/zCallbackList.h"

class zCUIWindow;
class zCVhGameUiManager;
class zIVhSoundLibrary;
struct zSUIEvent;

// The warm-up's start button ("Warmup_Start") at the bottom centre of "FrontLayer", hidden; its
// click calls the delegate. Null without the layer.
zCUIWindow* zVhBuildWarmupBoards(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                 const zSTCallback<void(zSUIEvent*)>& onStart);
// The score screen in "FrontLayer", hidden: the menu panel with the continue button
// ("Score_Continue"), whose click calls the delegate. Null without the layer.
zCUIWindow* zVhBuildScoreScreen(zCVhGameUiManager& hud, zIVhSoundLibrary* pSounds,
                                const zSTCallback<void(zSUIEvent*)>& onContinue);
