// The warm-up's boards drawn by the GL module with the sample root's pictures and read back: once
// the warm-up has started and its boards have slid in, the setup board shows its background at its
// anchor; both components placed, the start button is Standard; the mission board's stars show the
// player's best score.

#include "engine/ui/zUIWidgets.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhRunWarmupBoards.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "../hud/zVhPicturesGlScene.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace zvhwarmupgl_test {

constexpr int kSceneWidth = 1280, kSceneHeight = 720;

class zVhRunWarmupGl : public zCVhPicturesGlScene {
 protected:
  zVhRunWarmupGl() : zCVhPicturesGlScene(kSceneWidth, kSceneHeight) {}
};

// The sample root's colour of the setup board (the generator's).
constexpr std::array<int, 3> kSetupBoard = {90, 40, 110};

bool Near(const std::array<int, 3>& a, const std::array<int, 3>& b) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(a[i] - b[i]) > 3) return false;
  return true;
}

// A library with two module kinds and a mission granting one of each, the player's best score for
// it given.
struct zSWarmupLibrary {
  explicit zSWarmupLibrary(zUInt32 stars) {
    for (zInt32 i = 0; i < 2; ++i) {
      kinds[i].GetShipHexSettings()->m_iLibraryIndex = 3 + i;
      library.m_apShipHexes[3 + i].Bind(&kinds[i], 0);
      abilities[i].m_iHexIndex = 3 + i;
      abilities[i].m_uCount = 1;
      mission.m_vpStartingAbility.Append(&abilities[i]);
    }
    library.m_apMissionData.Append(&mission);
    player.m_aoLevelScore.Append(zCVhLevelScore());
    player.m_aoLevelScore[0].m_uReputation = stars;
  }
  ~zSWarmupLibrary() {
    // The abilities are this fixture's, not the mission's.
    mission.m_vpStartingAbility.Clear();
    library.m_apMissionData.Clear();
    for (zInt32 i = 0; i < 2; ++i) library.m_apShipHexes[3 + i].Bind(nullptr, 0);
  }
  zCVhShipHexGo kinds[2];
  zCVhMissionStartingAbility abilities[2];
  zCVhMissionDataGo mission;
  zCVhLibraryGo library;
  zCVhPlayer player;
};

// The mission board's stars, lit or dark, left to right.
std::vector<bool> LitStars(zCVhRunWarmup& warmup, zCVhGameUiManager& hud) {
  const zCResourceHandle lit = zVhBoardPicture("UI\\icon-profil-star.png"_zl);
  std::vector<bool> stars;
  for (zCUIWindow* c = warmup.m_pFirstBoard->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling)
    if (auto* picture = dynamic_cast<zCUIPicture*>(c); picture && picture->GetY() == hud.ScaleRounded(96.0f))
      stars.push_back(picture->GetTexture().Peek() == lit.Peek());
  return stars;
}

TEST_F(zVhRunWarmupGl, TheBestScoreLightsAsManyStarsAsItHoldsUpToFive) {
  zLoadStaticResources();
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    const struct {
      zUInt32 best;
      int lit;
    } cases[] = {{0, 0}, {3, 3}, {5, 5}, {9, 5}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.best);
      zSWarmupLibrary data(c.best);
      run.m_pLibrary = &data.library;
      run.m_pPlayer = &data.player;
      run.m_iMissionIndex = 0;
      zCVhRunWarmup warmup;
      warmup.m_pRunManager = &run;
      warmup.m_pLibrary = &data.library;
      zVhBuildWarmupBoards(warmup);
      std::vector<bool> expected(5, false);
      for (int i = 0; i < c.lit; ++i) expected[i] = true;
      EXPECT_EQ(LitStars(warmup, hud), expected);
      zVhDestroyWarmupBoards(warmup);
      run.m_pLibrary = nullptr;
      run.m_pPlayer = nullptr;
    }
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

TEST_F(zVhRunWarmupGl, TheSetupBoardRestsAtItsAnchorAndBothPlacementsEnableTheStart) {
  zLoadStaticResources();
  {
    zCVhRunManager run;
    zCVhGameUiManager& hud = run.m_oHudManager;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(m_pDesktop);
    hud.Load(nullptr, nullptr);
    zSWarmupLibrary data(3);
    run.m_pLibrary = &data.library;
    run.m_pPlayer = &data.player;
    run.m_iMissionIndex = 0;

    zCVhRunWarmup warmup;
    warmup.m_pRunManager = &run;
    warmup.m_pLibrary = &data.library;
    zVhBuildWarmupBoards(warmup);
    ASSERT_EQ(warmup.m_pSetupBoard->GetWidth(), 850) << "the sample's 1700 x 240 at the scale 0.5";
    ASSERT_EQ(warmup.m_pSetupBoard->GetHeight(), 120);
    EXPECT_GE(warmup.m_pSetupBoard->GetY(), kSceneHeight) << "below the screen before the warm-up";

    EXPECT_EQ(LitStars(warmup, hud), (std::vector<bool>{true, true, true, false, false}));

    warmup.Start(zCVhRunWarmup::zSCallback());
    for (int i = 0; i < 120; ++i) warmup.Update(zSTimePair{1.0f / 60.0f, 0.0f});
    ASSERT_TRUE(warmup.m_pSetupBoard->IsOpen());
    DrawUiFrame();
    // The anchor: centred at the bottom, (215, 600) to (1065, 720); the description board covers
    // its left end and the start board its right end.
    EXPECT_EQ(warmup.m_pSetupBoard->GetX(), 215);
    EXPECT_TRUE(Near(UiPixel(700, 601), kSetupBoard));
    EXPECT_TRUE(Near(UiPixel(960, 715), kSetupBoard));
    EXPECT_FALSE(Near(UiPixel(700, 598), kSetupBoard)) << "nothing above the anchor";

    EXPECT_EQ(warmup.m_pStartButtonPicture->m_eState, zCVhButton::Disabled);
    for (zInt32 entry = 0; entry < 2; ++entry) {
      // The selected entry's build reports its hex placed.
      warmup.m_iSelectedEntry = entry;
      warmup.OnStartingAbilityPlaced(nullptr);
    }
    EXPECT_EQ(warmup.m_pStartButtonPicture->m_eState, zCVhButton::Standard);
    EXPECT_EQ(warmup.m_apEntryButtons[0]->m_eState, zCVhButton::Disabled);

    zVhDestroyWarmupBoards(warmup);
    run.m_pLibrary = nullptr;
    run.m_pPlayer = nullptr;
    hud.Unload();
    hud.DestroyLayers();
  }
  zReleaseStaticResources();
}

}  // namespace zvhwarmupgl_test
