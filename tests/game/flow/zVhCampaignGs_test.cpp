// The campaign's rules on its profile's new-game state.

#include "game/flow/zVhCampaignGs.h"

#include "game/flow/zVhPlayer.h"

#include <gtest/gtest.h>

namespace {

TEST(zVhCampaignGs, AnUnfinishedIntroStartsOverAndLoadsTheIntro) {
  struct {
    zUInt32 uBefore, uAfter;
    bool bIntro, bProgressKept, bClosesWhenUncovered;
  } cases[] = {
      {0, 1, true, false, true},
      {1, 1, true, false, true},  // an intro quit half-way is played again
      {2, 2, false, true, false},
      {5, 5, false, true, false},
  };
  for (const auto& c : cases) {
    zCVhPlayer player;  // no name: the save is refused and writes nothing
    player.m_uNewGameState = c.uBefore;
    player.m_uSpaceCredit = 40;
    EXPECT_EQ(zVhOpenCampaignProgress(player), c.bIntro) << c.uBefore;
    EXPECT_EQ(player.m_uNewGameState, c.uAfter) << c.uBefore;
    EXPECT_EQ(player.m_uSpaceCredit == 40, c.bProgressKept) << c.uBefore;
    EXPECT_EQ(zVhCampaignClosesWhenUncovered(player), c.bClosesWhenUncovered) << c.uBefore;
  }
}

}  // namespace
