// The pause state: its first frame, the scene it pauses, its first phase and its three choices.

#include "game/flow/zVhPauseMenuGs.h"

#include "engine/game/zGameScene.h"
#include "zVhTestKeys.h"

namespace {

using zVhPauseMenu = zVhKeyTest;

TEST_F(zVhPauseMenu, EscapeOfTheOpeningFrameDoesNotCloseButTheNextDoes) {
  zCVhPauseMenuGs pause;
  Press(zKEY_ESCAPE, true);
  pause.OnActivate(&kZeroTimePair);
  pause.Update(&kZeroTimePair);
  EXPECT_FALSE(pause.m_bDone);
  pause.Update(&kZeroTimePair);
  EXPECT_TRUE(pause.m_bDone);
  pause.OnDeactivate(&kZeroTimePair);
}

TEST_F(zVhPauseMenu, TheGameSceneIsPausedWhileTheStateLives) {
  zCGameScene scene;
  zCVhPauseMenuGs pause;
  pause.m_pGameScene = &scene;
  pause.OnActivate(&kZeroTimePair);
  EXPECT_TRUE(scene.IsPaused());
  pause.OnDeactivate(&kZeroTimePair);
  EXPECT_FALSE(scene.IsPaused());
  EXPECT_EQ(pause.m_pfnPhase, nullptr);
}

TEST_F(zVhPauseMenu, FirstPhaseFollowsTheOpenFlags) {
  struct {
    zUInt8 bLogbook, bHelp;
    zInt32 iTab;
  } cases[] = {
      {0, 0, zCVhPauseMenuGs::kTabNone},
      {0, 1, zCVhPauseMenuGs::kTabHelp},
      {1, 0, zCVhPauseMenuGs::kTabLogbook},
      {1, 1, zCVhPauseMenuGs::kTabLogbook},  // the logbook wins
  };
  for (const auto& c : cases) {
    zCVhPauseMenuGs pause;
    pause.m_bOpenLogbook = c.bLogbook;
    pause.m_bOpenHelpBook = c.bHelp;
    pause.OnActivate(&kZeroTimePair);
    EXPECT_EQ(pause.m_iSelectedTab, c.iTab) << int(c.bLogbook) << int(c.bHelp);
    pause.OnDeactivate(&kZeroTimePair);
  }
}

TEST_F(zVhPauseMenu, EachChoiceClosesWithItsRequest) {
  struct {
    void (zCVhPauseMenuGs::*choose)();
    zInt32 iTab;
    zUInt8 bQuit, bRestart;
  } cases[] = {
      {&zCVhPauseMenuGs::QuitToMenu, zCVhPauseMenuGs::kTabQuit, 1, 0},
      {&zCVhPauseMenuGs::Restart, zCVhPauseMenuGs::kTabRestart, 0, 1},
      {&zCVhPauseMenuGs::Resume, zCVhPauseMenuGs::kTabContinue, 0, 0},
  };
  for (const auto& c : cases) {
    zCVhPauseMenuGs pause;
    pause.OnActivate(&kZeroTimePair);
    (pause.*c.choose)();
    EXPECT_TRUE(pause.m_bDone) << c.iTab;
    EXPECT_EQ(pause.m_iSelectedTab, c.iTab);
    EXPECT_EQ(pause.m_bQuitRequest, c.bQuit) << c.iTab;
    EXPECT_EQ(pause.m_bRestartRequest, c.bRestart) << c.iTab;
    pause.OnDeactivate(&kZeroTimePair);
  }
}

}  // namespace
