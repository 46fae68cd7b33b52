// The run state: what a closing pause or credits state leaves it to do, and the intro skip.

#include "game/flow/zVhRunGs.h"

#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhPlayer.h"

#include <gtest/gtest.h>

namespace {

TEST(zVhRunGs, SkippingTheIntroCountsOnlyBeforeThePlayerIsPastIt) {
  struct {
    zUInt32 uBefore, uAfter;
    bool bUnlocked;
  } cases[] = {{0, 2, true}, {1, 2, true}, {2, 2, true}, {3, 3, false}, {7, 7, false}};
  for (const auto& c : cases) {
    zCVhPlayer player;  // no name: the save is refused and writes nothing
    player.m_uNewGameState = c.uBefore;
    zVhRecordSkippedIntro(player);
    EXPECT_EQ(player.m_uNewGameState, c.uAfter) << c.uBefore;
    EXPECT_EQ(player.m_aoShipHexUnlock[4].m_bUnlocked, c.bUnlocked) << c.uBefore;
    EXPECT_EQ(player.m_aoShipHexUnlock[19].m_bUnlocked, c.bUnlocked) << c.uBefore;
    EXPECT_FALSE(player.m_aoShipHexUnlock[5].m_bUnlocked);
  }
}

TEST(zVhRunGs, AClosingPauseEndsRestartsOrResumesTheRun) {
  struct {
    const char* what;
    zUInt8 bQuit, bRestart, bIntro;
    zUInt8 bRunDone, bRunRestart;
  } cases[] = {
      {"resume", 0, 0, 0, 0, 0},
      {"quit", 1, 0, 0, 1, 0},
      {"quit wins over restart", 1, 1, 0, 1, 0},
      {"restart", 0, 1, 0, 0, 1},
      {"skip the intro", 0, 1, 1, 1, 0},
  };
  for (const auto& c : cases) {
    zCVhRunGs run;
    zCVhPauseMenuGs pause;
    pause.m_bQuitRequest = c.bQuit;
    pause.m_bRestartRequest = c.bRestart;
    pause.m_bIntroRun = c.bIntro;
    run.m_pChild = &pause;
    run.OnPoppingChild(&kZeroTimePair);
    run.m_pChild = nullptr;
    EXPECT_EQ(run.m_bDone, c.bRunDone) << c.what;
    EXPECT_EQ(run.m_bRestartRequest, c.bRunRestart) << c.what;
  }
}

TEST(zVhRunGs, ClosingCreditsCloseTheRun) {
  zCVhRunGs run;
  zCVhCreditsGs credits;
  run.m_pChild = &credits;
  run.OnPoppingChild(&kZeroTimePair);
  run.m_pChild = nullptr;
  EXPECT_TRUE(run.m_bDone);
}

}  // namespace
