#include "game/flow/zVhCampaignGs.h"

#include "game/flow/zVhPlayer.h"

namespace {

// New-game states: 0 a new profile, 1 the intro to play, 2 the campaign proper.
constexpr zUInt32 kNewGameIntro = 1;
constexpr zUInt32 kNewGameCampaign = 2;

}  // namespace

bool zVhOpenCampaignProgress(zCVhPlayer& player) {
  if (player.m_uNewGameState < kNewGameCampaign) {
    // The reset clears the new-game state too, so every unfinished intro starts from state 1.
    player.ResetProgress();
    ++player.m_uNewGameState;
    player.Save();
  }
  return player.m_uNewGameState == kNewGameIntro;
}

bool zVhCampaignClosesWhenUncovered(const zCVhPlayer& player) { return player.m_uNewGameState < kNewGameCampaign; }
