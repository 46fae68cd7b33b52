// The game's screens as a player sees them at 1280 x 1024, 1920 x 1080 and 800 x 600, drawn by the
// GL module with the sample data root's pictures, fonts and texts: from the window tree, every
// shown window inside the screen, no two buttons of one parent on top of each other, every text
// inside its box; from the pixels read back, a screen that is more than a few flat colours. Each
// screen is kept as a picture in the build folder (screenshots/<screen>-<width>x<height>.png) for
// a person to look at.

#include "common/files/zLocalText.h"
#include "engine/app/zLanguage.h"
#include "engine/render/zImage.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/records/zVhCommunication.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhMainMenuGs.h"
#include "game/flow/zVhPauseMenuGs.h"
#include "game/records/zVhPlayer.h"
#include "game/flow/zVhRunGs.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhToolTip.h"
#include "game/run/zVhRunConsole.h"
#include "game/run/zVhRunPlay.h"
#include "game/board/zVhRunScore.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunWarmup.h"
#include "game/run/zVhRunWarmupBoards.h"
#include "game/ship/zVhAbilitySettings.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "tools/zSampleData.h"
#include "tools/zSampleWriter.h"
#include "game/records/zRecordsTestSupport.h"
#include "zProgramStartup.h"
#include "zVhPicturesGlScene.h"
#include "zVhScreenLayout.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

// The screen and the language it is read in: English, as a player here sees it, and French, whose
// longer sentences are the harder fit, on the smallest screen.
struct zSScreenSize {
  int width, height;
  const char* pszLanguage;
};

class zVhScreenLayoutGl : public zCVhPicturesGlScene, public ::testing::WithParamInterface<zSScreenSize> {
 protected:
  zVhScreenLayoutGl() : zCVhPicturesGlScene(GetParam().width, GetParam().height) {}
  void SetUp() override {
    m_uLanguageBefore = zGetCurrentLanguage();
    zSetCurrentLanguage(zFindLanguageByCode(GetParam().pszLanguage));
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
    zSetCurrentLanguage(m_uLanguageBefore);
  }
  // A sentence of the generated tables, bound as a level's load binds it.
  static void Name(zCLocalSentence& sentence, const char* pszKey) {
    zsample::SetListedSentence(sentence, pszKey);
    sentence.Attach(zRESOURCE_DEFAULT_FLAGS);
  }
  // The gold of the stars and coins within the rectangle of the read-back screen.
  int GoldPixels(const std::vector<zUInt8>& rgba, const zSScreenRect& r) const {
    int gold = 0;
    for (int y = std::max(r.y0, 0); y < std::min(r.y1, Height()); ++y)
      for (int x = std::max(r.x0, 0); x < std::min(r.x1, Width()); ++x) {
        const zUInt8* p = rgba.data() + (size_t(Height() - 1 - y) * size_t(Width()) + size_t(x)) * 4;
        gold += p[0] > 200 && p[1] > 160 && p[2] < 140;
      }
    return gold;
  }
  // A reputation and a credit figure, each marked by its gold star or coin just left of it (40 units).
  void ExpectMarkedFigures(std::initializer_list<const zCUILabel*> figures) {
    std::vector<zUInt8> rgba;
    zScreenColourCount(Width(), Height(), &rgba);
    for (const zCUILabel* pFigure : figures) {
      const zSScreenRect figure = zLayoutRect(pFigure);
      EXPECT_GT(GoldPixels(rgba, {figure.x0 - int(40.0f * Hud().GetUIScale()), figure.y0, figure.x0, figure.y1}), 0)
          << "nothing marks the figure at " << figure.x0 << ", " << figure.y0;
    }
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
  size_t Check(const char* pszScreen, const std::vector<const zCUIWindow*>& backgrounds = {}) {
    DrawUiFrame();
    std::vector<zUInt8> rgba;
    const size_t colours = zScreenColourCount(Width(), Height(), &rgba);
    KeepScreenshot(pszScreen, rgba);
    zSScreenLayoutRules rules;
    rules.m_iWidth = Width();
    rules.m_iHeight = Height();
    rules.m_apBackgrounds = backgrounds;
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
    const std::string language = std::string(GetParam().pszLanguage) == "EN" ? "" : std::string("-") + GetParam().pszLanguage;
    const std::string path =
        folder + "/" + pszScreen + "-" + std::to_string(Width()) + "x" + std::to_string(Height()) + language + ".png";
    EXPECT_TRUE(zSaveImageFile(image, zCStringView::FromSz(path.c_str()))) << path;
  }

  zCTResourceRef<zCFont> m_arFonts[kVhHudFontCount];
  zUInt32 m_uLanguageBefore = 0;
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
  // The selected profile's two figures are told apart by the star and the credit coin just left of
  // each, gold as on the profile buttons.
  ExpectMarkedFigures({menu.m_pReputationLabel, menu.m_pCreditLabel});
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
  // The default name, selected, stands in the middle of its field: its highlight (the standard text
  // colour) is centred in the field's rectangle both ways, give or take the field's inner margin.
  std::vector<zUInt8> rgba;
  zScreenColourCount(Width(), Height(), &rgba);
  const zSScreenRect field = zLayoutRect(prompt.m_pNameField);
  int x0 = Width(), x1 = -1, y0 = Height(), y1 = -1;
  for (int y = field.y0; y < field.y1; ++y)
    for (int x = field.x0; x < field.x1; ++x) {
      const zUInt8* p = rgba.data() + (size_t(Height() - 1 - y) * size_t(Width()) + size_t(x)) * 4;
      if (p[0] > 8 || p[1] < 247 || std::abs(int(p[2]) - 237) > 8) continue;
      x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    }
  ASSERT_GE(x1, x0) << "no highlight in the name field";
  EXPECT_NEAR(x0 + x1, field.x0 + field.x1 - 1, 6) << "across";
  EXPECT_NEAR(y0 + y1, field.y0 + field.y1 - 1, 6) << "down";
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
  Check("logbook", {pause.m_pMask});
  pause.OnDeactivate(&kZeroTimePair);
}

// The boxes of the texts shown under the window, each clipped to the scroll panels that hold it,
// the texts inside the window left out: what another window drawn over them would hide.
void CollectTextBoxes(const zCUIWindow* pWindow, const zCUIWindow* pLeftOut, zSScreenRect clip,
                      std::vector<std::pair<std::string, zSScreenRect>>& out) {
  if (pWindow == pLeftOut || !pWindow->IsVisible()) return;
  if (const auto* pBoard = dynamic_cast<const zCVhBoard*>(pWindow); pBoard && pBoard->IsClosed()) return;
  zSScreenRect r = zLayoutRect(pWindow);
  r = {std::max(r.x0, clip.x0), std::max(r.y0, clip.y0), std::min(r.x1, clip.x1), std::min(r.y1, clip.y1)};
  const zCString& title = const_cast<zCUIWindow*>(pWindow)->GetTitleRef();
  if (r.x0 < r.x1 && r.y0 < r.y1 && !title.IsEmpty() && zLayoutDrawsItsTitle(pWindow))
    out.emplace_back(std::string(title.GetText(), title.GetLength()), r);
  if (dynamic_cast<const zCVhScrollPanel*>(pWindow)) clip = r;
  for (const zCUIWindow* c = pWindow->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling)
    CollectTextBoxes(c, pLeftOut, clip, out);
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
  // The goods it carries: cargo bays, the kind the board shows in its slots.
  zCVhShipHexGo cargo;
  cargo.GetShipHexSettings()->m_iLibraryIndex = 2;
  cargo.GetShipHexSettings()->m_iCategory = 3;
  Name(cargo.GetShipHexSettings()->m_lsShipHexName, "LIB_HEX_CARGO");
  Name(cargo.GetShipHexSettings()->m_lsShipHexDesc, "LIB_HEX_CARGO_DESC");
  library.m_apShipHexes[2].Bind(&cargo, 0);
  zCVhMissionStartingAbility goods;
  goods.m_iHexIndex = 2;
  goods.m_uCount = 2;
  goods.m_bFake = true;
  mission.m_vpStartingAbility.Append(&goods);
  library.m_apMissionData.Append(&mission);
  zCVhPlayer player;
  player.m_uNewGameState = 2;
  player.UnlockCompanyScreen(0);
  // The delivery is done with three stars.
  player.m_aoLevelScore.Append(zCVhLevelScore());
  player.SetLevelReputation(0, 3);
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
  // The panel's back button draws the back pictures, which show its arrow.
  bool bBackArrow = false;
  for (zCUIWindow* c = campaign.m_pCampaignPanel->GetFirstChild(); c && !zCUIWindow::IsEnd(c); c = c->m_pNextSibling)
    if (auto* button = dynamic_cast<zCVhButton*>(c))
      bBackArrow = bBackArrow || button->GetPictureRef(zCVhButton::Standard).m_sStream.Equals("UI\\Buttons\\UI_BackSolidButton_0Standard.png"_zl);
  EXPECT_TRUE(bBackArrow);
  // The panel's reputation and credits are told apart by the star and the coin left of each.
  ExpectMarkedFigures({campaign.m_pReputationLabel, campaign.m_pCreditsLabel});
  std::vector<zUInt8> rgba;
  zScreenColourCount(Width(), Height(), &rgba);
  // Beside the delivery's name a player sees the three stars earned, gold, and two left to earn.
  ASSERT_EQ(campaign.m_aaoMissionButtons[0].size(), 1u);
  const zCVhButton* pButton = campaign.m_aaoMissionButtons[0][0].m_pButton;
  const zSScreenRect at = zLayoutRect(pButton);
  const int x0 = at.x0 + pButton->GetLeftMargin() + Hud().ScaleRounded(490.0f), y0 = at.y0 + pButton->GetTopMargin() + Hud().ScaleRounded(28.0f);
  const int star = int(32.0f * Hud().GetUIScale());
  for (int i = 0; i < 5; ++i) {
    const int x = x0 + i * star;
    const int gold = GoldPixels(rgba, {x, y0, x + star, y0 + star});
    if (i < 3)
      EXPECT_GT(gold, 0) << "star " << i << " is not lit";
    else
      EXPECT_EQ(gold, 0) << "star " << i << " is lit";
  }
  // The pointer on the goods' slot shows their tool tip on the screen, over none of the board's
  // texts: the delivery's name and its heading above the slot, Start below it.
  zCVhToolTipZone& slot = *campaign.m_aoAbilitySlots[0].m_pZone;
  ASSERT_TRUE(slot.IsVisibleInTree());
  const zSScreenRect zone = zLayoutRect(&slot);
  const zSUIMouseState still{};
  m_manager.DispatchMouse(m_pDesktop, (zone.x0 + zone.x1) / 2, (zone.y0 + zone.y1) / 2, &still);
  // The tip fades in.
  Frames(1.0f, [&](const zSTimePair& t) { campaign.UpdatePhase(&t); });
  ASSERT_NE(slot.m_pToolTip, nullptr);
  ASSERT_TRUE(slot.m_pToolTip->IsVisibleInTree());
  Check("campaign-goods-tip", backgrounds);
  const zSScreenRect tip = zLayoutRect(slot.m_pToolTip);
  EXPECT_TRUE(tip.x0 >= 0 && tip.y0 >= 0 && tip.x1 <= Width() && tip.y1 <= Height())
      << "the tip lies at (" << tip.x0 << ", " << tip.y0 << ")-(" << tip.x1 << ", " << tip.y1 << ")";
  std::vector<std::pair<std::string, zSScreenRect>> texts;
  CollectTextBoxes(m_pLayers, slot.m_pToolTip, {0, 0, Width(), Height()}, texts);
  EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [&](const auto& t) { return t.first == "Start" || t.first == "Demarrer"; }));
  for (const auto& [text, box] : texts) EXPECT_FALSE(box.Overlaps(tip)) << "the goods' tool tip covers \"" << text << "\"";
  campaign.LeavePhase(&kZeroTimePair);
  mission.m_vpStartingAbility.Clear();
  library.m_apMissionData.Clear();
  library.m_apShipHexes[2].Bind(nullptr, 0);
}

// The dispatch's briefing as the generated campaign writes it (the first delivery's, the longest),
// answered by a client on the right:
// two bubbles, two portraits, the title and the Next button on the communication board.
TEST_P(zVhScreenLayoutGl, TheCampaignsCommunicationBoard) {
  zCVhLibraryGo library;
  zCVhMissionDataGo mission;
  mission.m_iMissionType = 1;
  mission.m_iCompanyIndex = 0;
  Name(mission.m_lsMissionName, "CAMP_RUN01_NAME");
  library.m_apMissionData.Append(&mission);
  zCVhCommunicationGo call;
  Name(call.m_lsTitle, "CAMP_DISPATCH");
  const char* lines[2][2] = {{"CAMP_DISPATCH", "CAMP_RUN01_BRIEF"}, {"LIB_CALL_WELCOME_SPEAKER2", "LIB_CALL_WELCOME_LINE2"}};
  for (int i = 0; i < 2; ++i) {
    // Owned items go through their meta class, as a load makes them.
    auto* line = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
    line->m_bSpeakerOnTheRight = i == 1;
    line->m_rSpeakerTexture.Set("White"_zl, "UI\\Portrait\\Tip.png"_zl);
    zsample::SetListedSentence(line->m_lsSpeaker, lines[i][0]);
    zsample::SetListedSentence(line->m_lsMessage, lines[i][1]);
    line->LoadResources();
    call.m_apDialogLines.Append(line);
  }
  zCVhPlayer player;
  player.m_uNewGameState = 2;
  player.UnlockCompanyScreen(0);
  zCVhCampaignGs campaign;
  campaign.m_pGameScene = &m_oScene;
  campaign.m_pLibrary = &library;
  campaign.m_pPlayer = &player;
  campaign.EnterFirstPhase(&zCVhCampaignGs::MainPhase, &kZeroTimePair);
  Frames(4.0f, [&](const zSTimePair& t) { campaign.UpdatePhase(&t); });
  campaign.m_pRequestedCommunication = &call;
  campaign.SetPage(&zCVhCampaignGs::CommunicationPage, &kZeroTimePair);
  // The speech timers are muted: the lines wait for Next.
  campaign.m_oSpeech.m_bMuted = true;
  Frames(4.0f, [&](const zSTimePair& t) { campaign.UpdatePhase(&t); });
  ASSERT_TRUE(campaign.m_pCommunicationBoard->IsOpen());
  campaign.NextDialogLine();
  Frames(1.0f, [&](const zSTimePair& t) { campaign.UpdatePhase(&t); });
  ASSERT_EQ(campaign.m_apBubbles.size(), 2u);
  std::vector<const zCUIWindow*> backgrounds = {campaign.m_pCampaignLayer, campaign.m_pCrewBackground};
  backgrounds.insert(backgrounds.end(), std::begin(campaign.m_apCompanyBackgrounds), std::end(campaign.m_apCompanyBackgrounds));
  EXPECT_GT(Check("communication", backgrounds), 200u) << "the communication board shows little more than flat colours";
  campaign.LeavePhase(&kZeroTimePair);
  for (zCVhDialogLine* line : call.m_apDialogLines) line->ReleaseResources();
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
  Name(cargo.m_lsShipHexName, "LIB_HEX_CARGO");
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
    Check("score");
    // A group row reads as one phrase, its count on the line of its kind and price.
    const zCUILabel* row = score.m_apGroupRows[0];
    ASSERT_NE(row, nullptr);
    ASSERT_NE(row->PeekFont(), nullptr);
    const zFloat line = zFloat(row->PeekFont()->m_oAttributes.m_uLineHeight) * row->m_fTextScale;
    EXPECT_LT(zFloat(row->GetWrappedTextHeight()), 1.5f * line) << row->m_sTitle.GetText();
    // The identity card's reputation and credits, each with its star or coin left of it.
    ExpectMarkedFigures({score.m_pReputationLabel, score.m_pCreditLabel});
    score.Release();
  }
  ship.RemoveCargoHex(&first);
  ship.RemoveCargoHex(&second);
  run.m_pPlayerShip = nullptr;
  run.m_pLibrary = nullptr;
  run.m_pPlayer = nullptr;
}

// The warm-up of a mission granting two kinds of module: the mission board at the top, the setup
// board with a button per kind, the start board, and the card of the first kind on the left.
TEST_P(zVhScreenLayoutGl, TheWarmupBoards) {
  zCVhRunManager& run = m_oScene.GetRunManager();
  zCVhShipHexGo kinds[2];
  zCVhMissionStartingAbility abilities[2];
  zCVhMissionDataGo mission;
  zCVhLibraryGo library;
  zCVhPlayer player;
  const char* names[2][2] = {{"LIB_HEX_THRUSTER", "LIB_HEX_THRUSTER_DESC"}, {"LIB_HEX_SHIELD1", "LIB_HEX_SHIELD1_DESC"}};
  for (zInt32 i = 0; i < 2; ++i) {
    kinds[i].GetShipHexSettings()->m_iLibraryIndex = 3 + i;
    Name(kinds[i].GetShipHexSettings()->m_lsShipHexName, names[i][0]);
    Name(kinds[i].GetShipHexSettings()->m_lsShipHexDesc, names[i][1]);
    library.m_apShipHexes[3 + i].Bind(&kinds[i], 0);
    abilities[i].m_iHexIndex = 3 + i;
    abilities[i].m_uCount = 2 - zUInt32(i);
    mission.m_vpStartingAbility.Append(&abilities[i]);
  }
  mission.m_iMissionType = 1;
  mission.m_iCompanyIndex = 0;
  Name(mission.m_lsMissionName, "CAMP_RUN01_NAME");
  library.m_apMissionData.Append(&mission);
  player.m_aoLevelScore.Append(zCVhLevelScore());
  player.m_aoLevelScore[0].m_uReputation = 3;
  run.m_pLibrary = &library;
  run.m_pPlayer = &player;
  run.m_iMissionIndex = 0;
  {
    zCVhRunWarmup warmup;
    warmup.m_pRunManager = &run;
    warmup.m_pLibrary = &library;
    zVhBuildWarmupBoards(warmup);
    warmup.Start(zCVhRunWarmup::zSCallback());
    Frames(2.0f, [&](const zSTimePair& t) { warmup.Update(t); });
    ASSERT_TRUE(warmup.m_pSetupBoard->IsOpen());
    warmup.ShowComponentDesc(3);
    Frames(1.0f, [&](const zSTimePair& t) { warmup.Update(t); });
    // The top board is a strip across the screen, wider than a 5:4 one; what it holds is checked.
    Check("warmup", {warmup.m_pFirstBoard});
    // Each module's count ("x2") reads on its key cap: white letters on a cap mostly darker.
    std::vector<zUInt8> rgba;
    zScreenColourCount(Width(), Height(), &rgba);
    const zSScreenRect cap = zLayoutRect(warmup.m_apEntryPictures[0]);
    int letters = 0, light = 0, area = 0;
    for (int y = cap.y0; y < cap.y1; ++y)
      for (int x = cap.x0; x < cap.x1; ++x, ++area) {
        const zUInt8* p = rgba.data() + (size_t(Height() - 1 - y) * size_t(Width()) + size_t(x)) * 4;
        letters += p[0] > 200 && p[1] > 200 && p[2] > 200;
        light += p[0] > 150 && p[1] > 150 && p[2] > 150;
      }
    EXPECT_GT(letters, 0) << "no count on the key cap";
    EXPECT_LT(light, area / 2) << "the count's white letters stand on a cap nearly as light as they are";
    zVhDestroyWarmupBoards(warmup);
  }
  // The abilities are this test's, not the mission's.
  mission.m_vpStartingAbility.Clear();
  library.m_apMissionData.Clear();
  for (zInt32 i = 0; i < 2; ++i) library.m_apShipHexes[3 + i].Bind(nullptr, 0);
  run.m_pLibrary = nullptr;
  run.m_pPlayer = nullptr;
}

// The run console of a race once its boards have slid in: the top board, the corner borders, the
// bottom board with its counters, the container grid, the category buttons and the ranking board
// with its chrono.
TEST_P(zVhScreenLayoutGl, TheRunConsole) {
  zCVhRunManager& run = m_oScene.GetRunManager();
  zCVhLibraryGo library;
  zCVhMissionDataGo mission;
  mission.m_iMissionType = 1;
  Name(mission.m_lsMissionName, "CAMP_RUN01_NAME");
  library.m_apMissionData.Append(&mission);
  zCVhRunTrack track;
  zCVhShipSettings design;
  zCVhShip ship(&design);
  ship.m_fSpeedRatio = 1.0f;
  zCVhShipHexSettings cargo;
  cargo.m_uCargoValue = 8;
  zSHeldCargo hex(&cargo);
  ship.AppendCargoHex(&hex);
  run.m_pPlayerShip = &ship;
  run.m_pLibrary = &library;
  run.m_pTrack = &track;
  run.m_iMissionIndex = 0;
  {
    zCVhRunPlay play;
    play.m_pLibrary = &library;
    play.m_pRunManager = &run;
    play.m_pPlayerShip = &ship;
    zVhBuildTopConsole(play);
    zVhBuildBottomConsole(play);
    zVhStartRunPlay(play);
    Frames(1.0f, [&](const zSTimePair& t) { zVhRefreshRunConsole(play, t); });
    ASSERT_TRUE(play.m_pBottomBoard->IsOpen());
    // The bottom board is centred on the reference screen's 2560 units; what it holds is checked,
    // from the first category button to the ranking board's end, on every screen.
    const zSScreenRect first = zLayoutRect(play.m_apCategoryButtons[0]), last = zLayoutRect(play.m_pRankingBoard);
    EXPECT_GE(first.x0, 0);
    EXPECT_LE(last.x1, Width());
    // The console fills a narrow screen from edge to edge rather than shrinking to a strip.
    EXPECT_GE(last.x1 - first.x0, std::min(Width(), int(1920.0f * zFloat(Height()) / 1440.0f)) - 2);
    std::vector<const zCUIWindow*> wide = {play.m_pBottomBoard};
    Check("run-console", wide);
    zVhStopRunPlay(play);
    play.ReleaseFrame();
    zVhReleaseConsole(play);
  }
  ship.RemoveCargoHex(&hex);
  library.m_apMissionData.Clear();
  run.m_pPlayerShip = nullptr;
  run.m_pLibrary = nullptr;
  run.m_pTrack = nullptr;
}

// The game over's two boards for each way a run is lost, every tip of each in turn.
TEST_P(zVhScreenLayoutGl, TheGameOverBoards) {
  zCVhRunGs state;
  state.m_pGameScene = &m_oScene;
  state.BuildGameOverPanel();
  ASSERT_NE(state.m_pGameOverLower, nullptr);
  zCVhGameUiManager& hud = Hud();
  // The reasons' texts and their tips, three a reason, in the menu table's order.
  constexpr zUInt32 kFirstReason = 194, kFirstTip = 197;
  for (zInt32 reason = 0; reason < 3; ++reason) {
    SCOPED_TRACE(reason);
    state.m_iGameOverReason = reason;
    state.EnterFirstPhase(&zCVhRunGs::GameOverPhase, &kZeroTimePair);
    Frames(zCVhRunGs::kGameOverDelay + 3.0f, [&](const zSTimePair& t) { state.UpdatePhase(&t); });
    ASSERT_TRUE(state.m_pGameOverLower->IsOpen());
    EXPECT_EQ(state.m_pGameOverReason->GetTitleRef(), zCString(hud.GetMenuText(kFirstReason + zUInt32(reason))));
    for (zUInt32 tip = 0; tip < 3; ++tip) {
      state.m_pGameOverTip->SetTitle(hud.GetMenuText(kFirstTip + zUInt32(reason) * 3 + tip));
      const std::string screen = "game-over-" + std::to_string(reason);
      // Both boards are centred on the reference screen's 2560 units; what they hold is checked.
      Check(screen.c_str(), {state.m_pGameOverUpper, state.m_pGameOverLower});
    }
    state.LeavePhase(&kZeroTimePair);
  }
  state.DestroyRunWindows();
}

INSTANTIATE_TEST_SUITE_P(Screens, zVhScreenLayoutGl,
                         ::testing::Values(zSScreenSize{1280, 1024, "EN"}, zSScreenSize{1920, 1080, "EN"}, zSScreenSize{800, 600, "EN"},
                                           zSScreenSize{800, 600, "FR"}),
                         [](const ::testing::TestParamInfo<zSScreenSize>& info) {
                           const std::string language = info.param.pszLanguage;
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height) +
                                  (language == "EN" ? "" : "_" + language);
                         });

}  // namespace
