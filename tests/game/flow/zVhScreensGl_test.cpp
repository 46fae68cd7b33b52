// The pause and campaign screens drawn by the GL module over the generated pictures at 1280 x 720
// (UI scale 0.5) and read back: the pause mask over the frozen screen and its panel once it has
// slid in; the campaign panel and its mission board.

#include "engine/ui/zUILayout.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/run/zVhGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/hud/zVhBoard.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "tools/zSampleData.h"
#include "zVhPicturesGlScene.h"

#include <algorithm>
#include <memory>

namespace {

constexpr int kScreenWidth = 1280, kScreenHeight = 720;

class zVhScreensGl : public zCVhPicturesGlScene {
 protected:
  zVhScreensGl() : zCVhPicturesGlScene(kScreenWidth, kScreenHeight) {}
  void SetUp() override {
    zCVhPicturesGlScene::SetUp();
    zLoadStaticResources();
    // The layers cover the screen from its corner, as the program's do: the panels' far edges are
    // on the screen.
    m_pDesktop->SetMargins(0);
    m_pLayers = zNewUIWindow();
    zCUIWindow::SetParent(m_pLayers, m_pDesktop);
    m_pLayers->SetMargins(0);
    m_pLayers->SetPosition(0, 0);
    m_pLayers->SetSize(kScreenWidth, kScreenHeight);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pLayers);
  }
  void TearDown() override {
    Hud().DestroyLayers();
    delete m_pLayers;
    zReleaseStaticResources();
    zCVhPicturesGlScene::TearDown();
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  // The family's colour blended over the screen's grey at the picture's alpha.
  static int Over(const zSSamplePictureFamily& family, int k, int iBelow) {
    const int a = family.m_aColour[3];
    return (family.m_aColour[k] * a + iBelow * (255 - a)) / 255;
  }

  zCUIWindow* m_pLayers = nullptr;
  zCVhGameScene m_oScene;
};

TEST_F(zVhScreensGl, TheMaskFadesInAndThePanelSlidesInAtTheTop) {
  zCVhPauseMenuGs pause;
  pause.m_pGameScene = &m_oScene;
  pause.OnActivate(&kZeroTimePair);
  ASSERT_NE(pause.m_pPanel, nullptr);
  const zSTimePair frame{1.0f / 60.0f, 1.0f / 60.0f};
  const zSSamplePictureFamily& mask = zSamplePictureFamilyOf("UI\\pause-mask.png");
  const zSSamplePictureFamily& panel = zSamplePictureFamilyOf("UI\\UI_PauseMenuPanel.png");
  // The state's frames, and the UI's for the mask's fade.
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      pause.Update(&frame);
      m_manager.Update(&frame);
    }
  };
  // Past the mask's 0.2 s fade, with the panel still on its way down from the top: the mask's
  // bottom-left corner shows the mask alone over the grey screen.
  frames(15);
  // The mask covers the whole screen, so its corner is read at the screen's.
  zCInt2 maskCorner = pause.m_pMask->ToScreen(2, pause.m_pMask->GetHeight() - 3);
  maskCorner = zCInt2(std::clamp(maskCorner.m_iX, 2, kScreenWidth - 3), std::clamp(maskCorner.m_iY, 2, kScreenHeight - 3));
  ASSERT_GT(maskCorner.m_iY, pause.m_pPanel->ToScreen(0, pause.m_pPanel->GetHeight()).m_iY);
  DrawUiFrame();
  const std::array<int, 3> corner = UiPixel(maskCorner.m_iX, maskCorner.m_iY);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(corner[k], Over(mask, k, 51), 3) << "mask channel " << k;
  frames(105);
  ASSERT_TRUE(pause.m_pPanel->IsOpen());
  DrawUiFrame();
  // Just inside the panel's top-left corner, clear of its title and tabs.
  const zCInt2 at = pause.m_pPanel->ToScreen(6, 6);
  const std::array<int, 3> inside = UiPixel(at.m_iX, at.m_iY);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(inside[k], Over(panel, k, Over(mask, k, 51)), 3) << "panel channel " << k;
  EXPECT_EQ(pause.m_pPanel->GetY(), 0);
  pause.OnDeactivate(&kZeroTimePair);
}

TEST_F(zVhScreensGl, TheCampaignPanelSlidesInWithItsMissionBoardOpen) {
  zCVhLibraryGo library;
  zCVhMissionDataGo mission;
  mission.m_iMissionType = 1;
  mission.m_iCompanyIndex = 0;
  library.m_apMissionData.Append(&mission);
  zCVhPlayer player;
  player.m_uNewGameState = 2;
  player.UnlockCompanyScreen(0);
  zCVhCampaignGs campaign;
  campaign.m_pGameScene = &m_oScene;
  campaign.m_pLibrary = &library;
  campaign.m_pPlayer = &player;
  campaign.EnterFirstPhase(&zCVhCampaignGs::MainPhase, &kZeroTimePair);
  ASSERT_NE(campaign.m_pCampaignPanel, nullptr);
  EXPECT_EQ(m_pDesktop->GetLayout(), &zUIFixedLayout) << "the screen places its windows itself";
  const zSTimePair frame{1.0f / 60.0f, 1.0f / 60.0f};
  for (int i = 0; i < 120; ++i) {
    campaign.UpdatePhase(&frame);
    m_manager.Update(&frame);
  }
  ASSERT_TRUE(campaign.m_pCampaignPanel->IsOpen());
  ASSERT_TRUE(campaign.m_pMissionBoard->IsOpen());
  DrawUiFrame();
  const zSSamplePictureFamily& panel = zSamplePictureFamilyOf("UI\\Mission&Crew\\UI_Mission&Crew_mainpanel.png");
  const zSSamplePictureFamily& board = zSamplePictureFamilyOf("UI\\Mission&Crew\\UI_Mission_panel.png");
  // The panel's top-left corner, clear of its back button, over the selected company's background.
  const zSSamplePictureFamily& company = zSamplePictureFamilyOf("UI\\Mission&Crew\\company_BC_bkg.png");
  const zCInt2 atPanel = campaign.m_pCampaignPanel->ToScreen(4, 4);
  const std::array<int, 3> seenPanel = UiPixel(atPanel.m_iX, atPanel.m_iY);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seenPanel[k], Over(panel, k, Over(company, k, 51)), 3) << "panel channel " << k;
  // The mission board's bottom-left corner, clear of its lists and buttons, over the panel.
  const zCInt2 atBoard = campaign.m_pMissionBoard->ToScreen(4, campaign.m_pMissionBoard->GetHeight() - 4);
  const std::array<int, 3> seenBoard = UiPixel(atBoard.m_iX, atBoard.m_iY);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(seenBoard[k], Over(board, k, seenPanel[k]), 3) << "board channel " << k;
  campaign.LeavePhase(&kZeroTimePair);
  EXPECT_EQ(campaign.m_pCampaignPanel, nullptr);
  library.m_apMissionData.Clear();
}

}  // namespace
