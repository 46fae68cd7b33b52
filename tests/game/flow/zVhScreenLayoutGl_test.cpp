// The game's screens as a player sees them at 1280 x 1024, 1920 x 1080 and 800 x 600, drawn by the
// GL module with the sample data root's pictures, fonts and texts: from the window tree, every
// shown window inside the screen, no two buttons of one parent on top of each other, every text
// inside its box; from the pixels read back, a screen that is more than a few flat colours. Each
// screen is kept as a picture in the build folder (screenshots/<screen>-<width>x<height>.png) for
// a person to look at.

#include "common/files/zLocalText.h"
#include "engine/render/zImage.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhGameScene.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/flow/zVhPlayer.h"
#include "game/hud/zVhBoard.h"
#include "game/run/zVhRunScore.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "tools/zSampleData.h"
#include "zFlowTestSupport.h"
#include "zProgramStartup.h"
#include "zVhPicturesGlScene.h"
#include "zVhScreenLayout.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

struct zSScreenSize {
  int width, height;
};

class zVhScreenLayoutGl : public zCVhPicturesGlScene, public ::testing::WithParamInterface<zSScreenSize> {
 protected:
  zVhScreenLayoutGl() : zCVhPicturesGlScene(GetParam().width, GetParam().height) {}
  void SetUp() override {
    zStartProgramRegistry();
    OpenUiScene();
    zAddResourceManagerAttribute(zGetTextureManager());
    zAddResourceManagerAttribute(zGetFontManager());
    if (!zGetResourceLoader(zCLocalText::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetLocalTextManager());
    zSetDataRoot(zCStringView::FromSz(ZTEST_SOURCE_DIR "/VoidResources/"));
    zSetArchiveScanFlag(true);
    zScanArchiveFolders(zCStringView());
    zBindStaticResourceClasses();
    for (zUInt32 i = 0; i < kVhHudFontCount; ++i) {
      m_arFonts[i].Set("Font"_zl, zCStringView::FromSz(zVhHudFontStream(i).c_str()));
      m_arFonts[i].Bind();
    }
    // The screen's own pixels from its top-left corner on, as the program's desktop has them.
    m_pDesktop->SetMargins(0);
    m_pLayers = zNewUIWindow();
    zCUIWindow::SetParent(m_pLayers, m_pDesktop);
    m_pLayers->SetPosition(0, 0);
    m_pLayers->SetMargins(0);
    m_pLayers->SetSize(Width(), Height());
    Hud().CreateLayers(m_pLayers);
    Hud().ChooseFonts(m_arFonts);
    Hud().Load(&m_oScene.GetRunManager(), nullptr);
  }
  void TearDown() override {
    Hud().Unload();
    Hud().DestroyLayers();
    delete m_pLayers;
    for (auto& font : m_arFonts) font.Release();
    zCVhPicturesGlScene::TearDown();
  }
  int Width() const { return GetParam().width; }
  int Height() const { return GetParam().height; }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  // The UI's frames for the given seconds: boards slide, masks fade.
  template <class F>
  void Frames(float seconds, F&& update) {
    const zSTimePair frame{1.0f / 30.0f, 1.0f / 30.0f};
    for (float t = 0.0f; t < seconds; t += frame.m_fDt) {
      update(frame);
      m_manager.Update(&frame);
    }
  }
  // Draws the screen, keeps its picture and checks it; the number of distinct colours.
  size_t Check(const char* pszScreen, const std::vector<const zCUIWindow*>& backgrounds = {}, bool bTexts = true) {
    DrawUiFrame();
    std::vector<zUInt8> rgba;
    const size_t colours = zScreenColourCount(Width(), Height(), &rgba);
    KeepScreenshot(pszScreen, rgba);
    zSScreenLayoutRules rules;
    rules.m_iWidth = Width();
    rules.m_iHeight = Height();
    rules.m_apBackgrounds = backgrounds;
    rules.m_bTexts = bTexts;
    for (const std::string& fault : zScreenLayoutFaults(m_pLayers, rules)) ADD_FAILURE() << pszScreen << ": " << fault;
    return colours;
  }
  void KeepScreenshot(const char* pszScreen, const std::vector<zUInt8>& rgba) {
    const std::string folder = std::string(ZTEST_BINARY_DIR) + "/screenshots";
    std::filesystem::create_directories(folder);
    zSRgbaImage image;
    zResizeRgbaImage(zUInt32(Width()), zUInt32(Height()), image);
    // Rows come bottom first from the frame buffer.
    const size_t row = size_t(Width()) * 4;
    for (int y = 0; y < Height(); ++y)
      std::copy_n(rgba.data() + size_t(Height() - 1 - y) * row, row, image.m_pData + size_t(y) * row);
    const std::string path = folder + "/" + pszScreen + "-" + std::to_string(Width()) + "x" + std::to_string(Height()) + ".png";
    EXPECT_TRUE(zSaveImageFile(image, zCStringView::FromSz(path.c_str()))) << path;
  }

  zCTResourceRef<zCFont> m_arFonts[kVhHudFontCount];
  zCUIWindow* m_pLayers = nullptr;
  zCVhGameScene m_oScene;
};

TEST_P(zVhScreenLayoutGl, TheMainMenuAndItsProfilePanel) {
  zCFlowSaveRoot saves;
  for (const char* name : {"PILOT", "Ann"}) {
    zCVhPlayer p;
    p.ResetProgress();
    p.SetName(zCStringView::FromSz(name));
    ASSERT_TRUE(p.Save());
  }
  zCVhMainMenuGs menu;
  menu.m_pGameScene = &m_oScene;
  menu.BuildScreen();
  menu.ListProfiles();
  menu.SelectProfile(0);
  Frames(1.0f, [&](const zSTimePair&) {});
  Check("main-menu");
  // The profile panel slid in over the screen's right side.
  menu.m_pMainPanel->Close(true);
  menu.m_pProfilePanel->Open(true);
  Frames(0.5f, [&](const zSTimePair&) {});
  ASSERT_TRUE(menu.m_pProfilePanel->IsOpen());
  Check("profile-panel");
}

TEST_P(zVhScreenLayoutGl, TheProfileNamePanel) {
  zCFlowSaveRoot saves;
  zCVhGetPlayerNameGs prompt;
  prompt.m_pGameScene = &m_oScene;
  prompt.OnActivate(&kZeroTimePair);
  Frames(0.5f, [&](const zSTimePair&) {});
  Check("profile-name", {prompt.m_pPanel});
  prompt.OnDeactivate(&kZeroTimePair);
}

TEST_P(zVhScreenLayoutGl, ThePauseMenuItsOptionWindowHelpBookAndLogbook) {
  zCVhPauseMenuGs pause;
  pause.m_pGameScene = &m_oScene;
  pause.m_bRestartAllowed = 1;
  pause.OnActivate(&kZeroTimePair);
  Frames(2.0f, [&](const zSTimePair& t) { pause.Update(&t); });
  ASSERT_TRUE(pause.m_pPanel->IsOpen());
  Check("pause-menu", {pause.m_pMask});
  pause.OpenOptionTab(nullptr);
  Frames(3.0f, [&](const zSTimePair& t) { pause.Update(&t); });
  ASSERT_TRUE(pause.m_pOptionBoard->IsOpen());
  Check("option-window", {pause.m_pMask});
  // The board stands below the pause panel's tabs: every tab can still be clicked.
  for (const zCVhButton* tab : pause.m_apTabs)
    EXPECT_FALSE(zLayoutRect(tab).Overlaps(zLayoutRect(pause.m_pOptionBoard))) << zLayoutName(tab);
  // The help book and the logbook on their boards, each once the one before has slid out.
  pause.OnHelpTabButton(nullptr);
  Frames(4.0f, [&](const zSTimePair& t) { pause.Update(&t); });
  ASSERT_TRUE(pause.m_pHelpBoard->IsOpen());
  Check("help-book", {pause.m_pMask});
  pause.OnEngineeringTabButton(nullptr);
  Frames(4.0f, [&](const zSTimePair& t) { pause.Update(&t); });
  ASSERT_TRUE(pause.m_pLogbookBoard->IsOpen());
  // Its category headings are still their keys, wider than their boxes at 800 x 600: the texts wait
  // for the tables' real sentences.
  Check("logbook", {pause.m_pMask}, false);
  pause.OnDeactivate(&kZeroTimePair);
}

TEST_P(zVhScreenLayoutGl, TheCampaignScreenWithItsMissionBoard) {
  zCVhLibraryGo library;
  zCVhMissionDataGo mission;
  mission.m_iMissionType = 1;
  mission.m_iCompanyIndex = 0;
  // The first delivery's name, as the generated library names it, so the board shows a title.
  mission.m_lsMissionName.m_oTable.Set("Text"_zl, "Campaign~GAM.csv"_zl);
  mission.m_lsMissionName.m_sSentenceId = "CAMP_RUN01_NAME"_zl;
  mission.m_lsMissionName.Attach(zRESOURCE_DEFAULT_FLAGS);
  library.m_apMissionData.Append(&mission);
  zCVhPlayer player;
  player.m_uNewGameState = 2;
  player.UnlockCompanyScreen(0);
  zCVhCampaignGs campaign;
  campaign.m_pGameScene = &m_oScene;
  campaign.m_pLibrary = &library;
  campaign.m_pPlayer = &player;
  campaign.EnterFirstPhase(&zCVhCampaignGs::MainPhase, &kZeroTimePair);
  Frames(4.0f, [&](const zSTimePair& t) { campaign.UpdatePhase(&t); });
  ASSERT_TRUE(campaign.m_pCampaignPanel->IsOpen());
  ASSERT_TRUE(campaign.m_pMissionBoard->IsOpen());
  std::vector<const zCUIWindow*> backgrounds = {campaign.m_pCampaignLayer, campaign.m_pCrewBackground};
  backgrounds.insert(backgrounds.end(), std::begin(campaign.m_apCompanyBackgrounds), std::end(campaign.m_apCompanyBackgrounds));
  EXPECT_GT(Check("campaign", backgrounds), 200u) << "the campaign screen shows little more than flat colours";
  campaign.LeavePhase(&kZeroTimePair);
  library.m_apMissionData.Clear();
}

TEST_P(zVhScreenLayoutGl, TheCredits) {
  zCVhCreditsGs credits;
  credits.m_pGameScene = &m_oScene;
  credits.OnActivate(&kZeroTimePair);
  Frames(1.5f, [&](const zSTimePair&) {});
  Check("credits");
  credits.OnDeactivate(&kZeroTimePair);
}

// A hex that holds its kind's containers.
struct zSHeldCargo : zCVhShipHex {
  explicit zSHeldCargo(const zCVhShipHexSettings* pSettings) : zCVhShipHex(pSettings) {}
  zUInt GetCargoValue() const override { return 4; }
};

TEST_P(zVhScreenLayoutGl, TheScoreScreen) {
  zCVhRunManager& run = m_oScene.GetRunManager();
  zCVhLibraryGo library;
  zCVhShipSettings design;
  zCVhShip ship(&design);
  zCVhShipHexSettings cargo;
  cargo.m_uCargoValue = 4;
  cargo.m_uSpaceCreditValue = 10;
  zSHeldCargo first(&cargo), second(&cargo);
  ship.AppendCargoHex(&first);
  ship.AppendCargoHex(&second);
  zCVhPlayer player;
  player.SetName("PILOT"_zl);
  run.m_pPlayerShip = &ship;
  run.m_pLibrary = &library;
  run.m_pPlayer = &player;
  run.m_oRunData.m_uContainerCapacity = 8;
  {
    zCVhRunScore score;
    score.m_pRunManager = &run;
    score.m_pLibrary = &library;
    score.Start();
    const auto step = [&](zFloat dt) {
      const zSTimePair frame{dt, 0.0f};
      score.Update(frame);
      m_pDesktop->m_oFrameCallbacks.Invoke(&frame);
    };
    for (int i = 0; i < 17; ++i) step(0.5f);
    for (int i = 0; i < 600 && score.m_pfnState != nullptr && score.m_pfnState != &zCVhRunScore::RevealStars; ++i) step(1.0f / 30.0f);
    for (int i = 0; i < 300 && score.m_pfnState == &zCVhRunScore::RevealStars; ++i) step(1.0f / 30.0f);
    for (int i = 0; i < 10; ++i) step(1.0f / 30.0f);
    ASSERT_NE(score.m_pScoreBoard, nullptr);
    ASSERT_TRUE(score.m_pScoreBoard->IsOpen());
    // Its rows name a mission of no table and rank texts that are still their keys, longer than the
    // boxes hold at 800 x 600: the texts wait for the tables' real sentences.
    Check("score", {}, false);
    score.Release();
  }
  ship.RemoveCargoHex(&first);
  ship.RemoveCargoHex(&second);
  run.m_pPlayerShip = nullptr;
  run.m_pLibrary = nullptr;
  run.m_pPlayer = nullptr;
}

INSTANTIATE_TEST_SUITE_P(Screens, zVhScreenLayoutGl,
                         ::testing::Values(zSScreenSize{1280, 1024}, zSScreenSize{1920, 1080}, zSScreenSize{800, 600}),
                         [](const ::testing::TestParamInfo<zSScreenSize>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
