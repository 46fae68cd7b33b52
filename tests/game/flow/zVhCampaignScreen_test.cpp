// The campaign screen over the HUD layers of a 1080-line game scene (UI scale 0.75): the mission
// board's selection and locks, the communication board's lines, the unlocks that play a
// communication and the final mission's start.

#include "common/core/zFormatBraces.h"
#include "engine/audio/zSound.h"
#include "engine/components/zGoCptSound.h"
#include "engine/render/zTexture.h"
#include "engine/scene/zStateStore.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhCampaignGs.h"
#include "game/records/zVhCommunication.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/hud/zVhToolTip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestResources.h"
#include "zVhTestKeys.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The menu texts the board switches between, each reading as its key.
struct zSCampaignTexts {
  zCLocalText m_oText;
  zSCampaignTexts() {
    for (const char* key : {"Common_Next", "Common_Close", "Campaign_DeliveryUnlockLine"}) {
      m_oText.m_aIds.Append(zCString(zCStringView::FromSz(key)));
      // Each sentence equals its id, so a button's title tells directly which key was chosen.
      m_oText.m_aSentences.Append(zCString(zCStringView::FromSz(key)));
    }
    m_oText.m_uLoaded = 1;
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource = &m_oText;
  }
  ~zSCampaignTexts() { zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.Release(); }
};

struct zSMissionRow {
  zInt32 iType, iCompany;
  zUInt32 uRequirement;
};

// Drives a campaign state by hand, without a game loop. A test fills the library with AddMissions,
// sets progress with Score, and then either calls Build to get the bare screen or enters
// MainPhase, which also looks for unlocks and opens pages. RunUntil supplies frames where panels
// have to slide. The campaign only points to the scene, library and player, which are members
// here, so everything it holds is taken down in the destructor before they go.
class zVhCampaignScreen : public zVhKeyTest {
 protected:
  zVhCampaignScreen() {
    m_pRoot->SetSize(1920, 1080);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    // Takes the texts that m_oTexts put into the workbook table when the members were built.
    Hud().TakeWorkbooks();
    for (zInt32 i = 0; i < zCVhLibraryGo::kCommunicationCount; ++i)
      m_oLibrary.m_apCommunication[i].Bind(&m_aoCommunications[i], 0);
    m_oCampaign.m_pGameScene = &m_oScene;
    m_oCampaign.m_pLibrary = &m_oLibrary;
    m_oCampaign.m_pPlayer = &m_oPlayer;
    // State 2 lies past the intro, and it still keeps the engineering page locked, which opens at
    // 3.
    m_oPlayer.m_uNewGameState = 2;
  }
  ~zVhCampaignScreen() override {
    // The phase is left first, while the scene, library and player it may use are all still there.
    // The loading screen and the campaign's windows follow, and the HUD layers they stand on go
    // last.
    m_oCampaign.LeavePhase(&kZeroTimePair);
    m_oCampaign.m_oLoadingScreen.Hide();
    m_oCampaign.ClearScreens();
    // The library's list holds bare addresses of missions that m_apMissions owns, so it is emptied
    // before either is destroyed.
    m_oLibrary.m_apMissionData.Clear();
    Hud().DestroyLayers();
    zTestResetResources();
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  static std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

  void AddMissions(std::initializer_list<zSMissionRow> rows) {
    for (const zSMissionRow& row : rows) {
      auto* pMission = new zCVhMissionDataGo();
      pMission->m_iMissionType = row.iType;
      pMission->m_iCompanyIndex = row.iCompany;
      pMission->m_uReputationRequirement = row.uRequirement;
      // The index is the mission's position in the library, counted before the new one is added,
      // so a second call would simply go on counting.
      pMission->m_uMissionIndex = zUInt32(m_apMissions.size());
      m_apMissions.emplace_back(pMission);
      m_oLibrary.m_apMissionData.Append(pMission);
    }
    // Sized after the loop so that every mission index has a score; resizing does not depend on
    // how many calls added them.
    m_oPlayer.m_aoLevelScore.Resize(zUInt(m_apMissions.size()));
  }
  void Score(zUInt32 uMission, zUInt32 uReputation) {
    m_oPlayer.m_aoLevelScore[uMission].m_uReputation = uReputation;
    // Marks the cached total as outdated, so the next refresh adds the scores up again.
    m_oPlayer.m_bReputationValid = 0;
  }
  void Build() {
    m_oCampaign.BuildScreen(Hud());
    // The refresh also works out the locks and their tool tips from the player's reputation, so
    // tests call it again after changing a score.
    m_oCampaign.RefreshPlayerLabels();
  }
  static zCVhDialogLine* NewLine(bool bRight, bool bClearOther) {
    // Owned items go through their meta class, as a load makes them.
    auto* pLine = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
    pLine->m_bSpeakerOnTheRight = bRight;
    pLine->m_bClearOtherSpeaker = bClearOther;
    return pLine;
  }
  // Frames of 1/60 s of the current phase (of the main phase's update when the test entered none)
  // until the condition holds; false after ten seconds.
  template <class TCondition>
  bool RunUntil(TCondition condition) {
    const zSTimePair frame{1.0f / 60.0f, 1.0f / 60.0f};
    for (int i = 0; i < 600; ++i) {
      // Asked before each frame, so a condition that already holds costs no time.
      if (condition()) return true;
      if (m_oCampaign.m_pfnPhase)
        m_oCampaign.UpdatePhase(&frame);
      else
        m_oCampaign.MainPhase(kGamePhaseUpdate, &frame);
    }
    // The last of the 600 frames may be the one that fulfils the condition, so it is asked once
    // more.
    return condition();
  }

  // Declared first and destroyed last, because windows of the campaign may still hold it as a
  // texture.
  zCTexture m_oPortrait;
  zSCampaignTexts m_oTexts;
  zCFlowSaveRoot m_oSaveRoot;
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  // Stands after m_pRoot, so the scene with its HUD is destroyed before the root window the layers
  // were made on.
  zCVhGameScene m_oScene;
  std::vector<std::unique_ptr<zCVhMissionDataGo>> m_apMissions;
  zCVhCommunicationGo m_aoCommunications[zCVhLibraryGo::kCommunicationCount];
  zCVhLibraryGo m_oLibrary;
  zCVhPlayer m_oPlayer;
  zCVhCampaignGs m_oCampaign;
};

TEST_F(zVhCampaignScreen, TabsAndListsFollowTheCompaniesMissions) {
  // Three of the six missions are left without a button: the fourth by type 0, the fifth by type
  // 2, and the last by company 7, which has no tab.
  AddMissions({{1, 0, 0}, {1, 1, 0}, {1, 1, 5}, {0, -1, 0}, {2, 2, 0}, {1, 7, 0}});
  Build();
  // Tab step trunc(96) + trunc(6) = 102; tab 0 at trunc(width / 2) - trunc(255).
  const zInt32 iFirst = m_oCampaign.m_pMissionBoard->GetWidth() / 2 - 255;
  for (zInt32 c = 0; c < zCVhCampaignGs::kCompanyCount; ++c)
    EXPECT_EQ(m_oCampaign.m_apCompanyTabs[c]->GetX(), iFirst + 102 * c) << c;
  // Only delivery missions of companies 0 to 4 get buttons; lists are 738 x 64 n units.
  const size_t counts[] = {1, 2, 0, 0, 0};
  for (zInt32 c = 0; c < zCVhCampaignGs::kCompanyCount; ++c) {
    EXPECT_EQ(m_oCampaign.m_aaoMissionButtons[c].size(), counts[c]) << c;
    // At scale 0.75 a row of 64 units is 48 pixels high, so two missions make 96 and an empty list
    // is 0 high.
    EXPECT_EQ(m_oCampaign.m_apMissionLists[c]->GetContent()->GetHeight(), zInt32(48 * counts[c])) << c;
    // 738 * 0.75 is 553.5, and the fraction is cut off.
    EXPECT_EQ(m_oCampaign.m_apMissionLists[c]->GetContent()->GetWidth(), 553) << c;
  }
  // A company without missions: a disabled tab, and its tab selects none and disables Start.
  EXPECT_TRUE(m_oCampaign.m_apCompanyTabs[2]->IsDisabled());
  // Start is enabled first, so the click on the empty company has something to switch off.
  m_oCampaign.SelectMission(0);
  EXPECT_FALSE(m_oCampaign.m_pStartButton->IsDisabled());
  zSUIEvent click;
  click.m_pWindow = m_oCampaign.m_apCompanyTabs[2];
  m_oCampaign.OnCompanyClicked(&click);
  EXPECT_EQ(m_oCampaign.m_iSelectedMission, -1);
  EXPECT_TRUE(m_oCampaign.m_pStartButton->IsDisabled());
  EXPECT_TRUE(m_oCampaign.m_pMissionNameLabel->GetTitleRef().IsEmpty());
}

TEST_F(zVhCampaignScreen, TierLocksAndTheirToolTips) {
  // Requirement 0: three of company 0 and one of company 1, one more of requirement 0 for a
  // fifth line; requirement 5 and 12 of company 1.
  AddMissions({{1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 5}, {1, 1, 12}});
  Build();
  const auto& buttons1 = m_oCampaign.m_aaoMissionButtons[1];
  ASSERT_EQ(buttons1.size(), 3u);
  // The three buttons stand in library order with the requirements 0, 5 and 12. Only the next tier
  // is shown locked; the one after it is hidden.
  EXPECT_FALSE(buttons1[0].m_pButton->IsDisabled());
  EXPECT_TRUE(buttons1[1].m_pButton->IsDisabled());
  EXPECT_TRUE(buttons1[1].m_pButton->m_bVisible);
  EXPECT_FALSE(buttons1[2].m_pButton->m_bVisible) << "beyond the next tier";
  // Lock tips are indexed by mission, not by button: 4 is the requirement-5 mission, which is
  // button 1 of company 1.
  const zCVhCampaignGs::zSLockTip& tip = m_oCampaign.m_aoLockTips[4];
  EXPECT_TRUE(tip.m_bOn);
  EXPECT_EQ(Text(tip.m_sRequirement), "5");
  EXPECT_EQ(tip.m_cRequirement, (zCColor{1.0f, 0.0f, 0.0f, 1.0f}));
  // Four missions of requirement 0: three lines, the fourth left out.
  for (const auto& line : tip.m_aoLines) {
    EXPECT_TRUE(line.m_bShown);
    EXPECT_FALSE(line.m_bDone);
  }
  EXPECT_FALSE(m_oCampaign.m_aoLockTips[3].m_bOn) << "an open mission";

  // Every requirement-0 mission done but the reputation short: still red, every line done.
  for (zUInt32 i = 0; i < 4; ++i) Score(i, 1);
  m_oCampaign.RefreshPlayerLabels();
  EXPECT_EQ(Text(m_oCampaign.m_pReputationLabel->GetTitleRef()), "4");
  EXPECT_TRUE(buttons1[1].m_pButton->IsDisabled());
  EXPECT_EQ(m_oCampaign.m_aoLockTips[4].m_cRequirement, (zCColor{1.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_FALSE(m_oCampaign.m_aoLockTips[4].m_bIconOn);
  for (const auto& line : m_oCampaign.m_aoLockTips[4].m_aoLines) EXPECT_TRUE(line.m_bDone);
  // Raises the first score from 1 to 2, so the total becomes 2 + 1 + 1 + 1 = 5.
  Score(0, 2);
  m_oCampaign.RefreshPlayerLabels();
  EXPECT_FALSE(buttons1[1].m_pButton->IsDisabled()) << "reputation 5 opens the next tier";
}

TEST_F(zVhCampaignScreen, SelectingAMissionOfAnotherCompanySwitchesEverythingTogether) {
  AddMissions({{1, 0, 0}, {1, 3, 0}});
  zCTexture panels[zCVhCampaignGs::kCompanyCount];
  // Set before Build so that the pictures are there when the screen is made and a mission is
  // selected.
  for (zInt32 c = 0; c < zCVhCampaignGs::kCompanyCount; ++c) zVhCompanyPanelPictures[c].m_hResource = &panels[c];
  Build();
  m_oCampaign.SelectMission(0);
  // The first selection gives company 0 an active button, tab, list and background. The second
  // must take all of them back, not just light up those of company 3.
  m_oCampaign.SelectMission(1);
  EXPECT_TRUE(m_oCampaign.m_aaoMissionButtons[3][0].m_pButton->IsActive());
  EXPECT_FALSE(m_oCampaign.m_aaoMissionButtons[0][0].m_pButton->IsActive());
  EXPECT_TRUE(m_oCampaign.m_apCompanyTabs[3]->IsActive());
  EXPECT_FALSE(m_oCampaign.m_apCompanyTabs[0]->IsActive());
  EXPECT_TRUE(m_oCampaign.m_apMissionLists[3]->m_bVisible);
  EXPECT_FALSE(m_oCampaign.m_apMissionLists[0]->m_bVisible);
  EXPECT_EQ(m_oCampaign.m_pCompanyPicture->GetTexture().Peek(), &panels[3]);
  EXPECT_TRUE(m_oCampaign.m_apCompanyBackgrounds[3]->m_bVisible);
  EXPECT_FALSE(m_oCampaign.m_apCompanyBackgrounds[0]->m_bVisible);
  // Cleared here and not left to the fixture: the panel textures are locals of this test, and the
  // company picture must not hold one after they are gone.
  m_oCampaign.ClearScreens();
  for (zInt32 c = 0; c < zCVhCampaignGs::kCompanyCount; ++c) zVhCompanyPanelPictures[c].m_hResource.Release();
}

TEST_F(zVhCampaignScreen, OnlyCategoryThreeAbilitiesTakeASlot) {
  AddMissions({{1, 0, 0}});
  zCVhShipHexGo hexes[2];
  hexes[0].m_oShipHexSettings.m_iCategory = 2;
  hexes[1].m_oShipHexSettings.m_iCategory = 3;
  m_oLibrary.m_apShipHexes[0].Bind(&hexes[0], 0);
  m_oLibrary.m_apShipHexes[1].Bind(&hexes[1], 0);
  // A category-2 ability, then five of category 3: three slots, never more.
  const zInt32 hexOf[] = {0, 1, 1, 1, 1, 1};
  for (zUInt32 i = 0; i < 6; ++i) {
    auto* pAbility = static_cast<zCVhMissionStartingAbility*>(zNewInstance(*zCVhMissionStartingAbility::GetStaticMetaClass()));
    pAbility->m_iHexIndex = hexOf[i];
    // The counts run from 1 to 6 and so identify the ability in a slot. Number 1 is of category 2
    // and is skipped, 2 to 4 fill the slots, and 5 and 6 find no room.
    pAbility->m_uCount = i + 1;
    m_apMissions[0]->m_vpStartingAbility.Append(pAbility);
  }
  Build();
  m_oCampaign.SelectMission(0);
  const char* counts[] = {"x2", "x3", "x4"};
  for (zInt32 j = 0; j < zCVhCampaignGs::kAbilitySlotCount; ++j) {
    EXPECT_TRUE(m_oCampaign.m_aoAbilitySlots[j].m_pZone->m_bVisible) << j;
    EXPECT_EQ(Text(m_oCampaign.m_aoAbilitySlots[j].m_pCount->GetTitleRef()), counts[j]);
  }
  // One category-3 ability: slot 0 shown, 1 and 2 hidden.
  zDestroyOwnedItems(m_apMissions[0]->m_vpStartingAbility);
  // Hex 0 is of category 2 and hex 1 of category 3. The skipped ability must not leave a gap, so
  // the second one lands in slot 0.
  for (zInt32 iHex : {0, 1}) {
    auto* pAbility = static_cast<zCVhMissionStartingAbility*>(zNewInstance(*zCVhMissionStartingAbility::GetStaticMetaClass()));
    pAbility->m_iHexIndex = iHex;
    m_apMissions[0]->m_vpStartingAbility.Append(pAbility);
  }
  // Selecting the mission that is already selected has to fill the slots again; otherwise the
  // three old ones would stay visible.
  m_oCampaign.SelectMission(0);
  EXPECT_TRUE(m_oCampaign.m_aoAbilitySlots[0].m_pZone->m_bVisible);
  EXPECT_FALSE(m_oCampaign.m_aoAbilitySlots[1].m_pZone->m_bVisible);
  EXPECT_FALSE(m_oCampaign.m_aoAbilitySlots[2].m_pZone->m_bVisible);
  EXPECT_FALSE(m_oCampaign.m_pCommunicationMarker->m_bVisible) << "no starting communication";
  m_apMissions[0]->m_pStartingCommunication.Bind(&m_aoCommunications[0], 0);
  m_oCampaign.SelectMission(0);
  EXPECT_TRUE(m_oCampaign.m_pCommunicationMarker->m_bVisible);
  EXPECT_TRUE(m_oCampaign.m_pCommunicationMarker->m_oBlink.m_bBlinking);
}

TEST_F(zVhCampaignScreen, CommunicationLinesAdvanceOnNextAndTheEndSavesThePlayer) {
  AddMissions({{1, 0, 0}});
  // The save at the end needs a name, because a player without one is not written.
  m_oPlayer.SetName("Ann"_zl);
  for (const bool bTwoLines : {false, true}) {
    SCOPED_TRACE(bTwoLines);
    zCVhCommunicationGo& communication = m_aoCommunications[5];
    // Destroys the lines of the round before, so the first round has exactly one line and the
    // second exactly two.
    zDestroyOwnedItems(communication.m_apDialogLines);
    communication.m_apDialogLines.Append(NewLine(false, false));
    if (bTwoLines) communication.m_apDialogLines.Append(NewLine(true, true));
    Build();
    m_oCampaign.m_pRequestedCommunication = &communication;
    m_oCampaign.SetPage(&zCVhCampaignGs::CommunicationPage, &kZeroTimePair);
    // True for a single line as well: the title turns to Common_Close when NextDialogLine moves on
    // to the last line.
    EXPECT_EQ(Text(m_oCampaign.m_pNextButton->GetTitleRef()), "Common_Next");
    EXPECT_EQ(m_oCampaign.m_apBubbles.size(), 1u);
    EXPECT_TRUE(m_oCampaign.m_pEngineeringButton->IsDisabled());
    if (bTwoLines) {
      zCResourceHandle portrait;
      portrait = &m_oPortrait;
      // Put there by hand, so the clearing of the other speaker removes a texture that was really
      // present.
      m_oCampaign.m_pLeftPortrait->SetTexture(portrait);
      m_oCampaign.NextDialogLine();
      EXPECT_EQ(Text(m_oCampaign.m_pNextButton->GetTitleRef()), "Common_Close");
      ASSERT_EQ(m_oCampaign.m_apBubbles.size(), 2u);
      // A right-side line that clears the other speaker: only the right portrait stays.
      EXPECT_EQ(m_oCampaign.m_pLeftPortrait->GetTexture().Peek(), nullptr);
      // Stacked from y 0; the right bubble 64 units from the content's right edge.
      EXPECT_EQ(m_oCampaign.m_apBubbles[1]->GetY(), m_oCampaign.m_apBubbles[0]->GetHeight());
      // The 64 units are 48 pixels at scale 0.75.
      EXPECT_EQ(m_oCampaign.m_apBubbles[1]->GetRight(), m_oCampaign.m_pMessageScroll->GetContent()->GetWidth() - 48);
    }
    // A save from an earlier step would satisfy the check below, so the file is removed just
    // before the closing call.
    std::filesystem::remove(m_oSaveRoot.PlayerFolder() + "Ann.sav");
    m_oCampaign.NextDialogLine();
    EXPECT_TRUE(std::filesystem::exists(m_oSaveRoot.PlayerFolder() + "Ann.sav")) << "the end saves the player";
    EXPECT_TRUE(m_oCampaign.m_pfnPage == &zCVhCampaignGs::DeliveryPage);
    EXPECT_EQ(m_oCampaign.m_pRequestedCommunication, nullptr);
    EXPECT_EQ(m_oCampaign.m_iSelectedMission, 0) << "the next mission to do";
    EXPECT_TRUE(m_oCampaign.m_pEngineeringButton->IsDisabled()) << "until new-game state 3";
    EXPECT_FALSE(m_oCampaign.m_pDeliveryButton->IsDisabled());
  }
}

TEST_F(zVhCampaignScreen, ALineWithSpeechAdvancesAfterItALineWithoutWaits) {
  AddMissions({{1, 0, 0}});
  m_oLibrary.m_fSpeechInDelay = 0.25f;
  m_oLibrary.m_fSpeechOutDelay = 0.5f;
  zCVhCommunicationGo& communication = m_aoCommunications[5];
  for (int i = 0; i < 3; ++i) communication.m_apDialogLines.Append(NewLine(false, false));
  Build();
  m_oCampaign.m_pRequestedCommunication = &communication;
  m_oCampaign.SetPage(&zCVhCampaignGs::CommunicationPage, &kZeroTimePair);
  m_oCampaign.m_pMissionBoard->Close(true);
  m_oCampaign.m_pCampaignPanel->Open(true);
  // Waits for the open board first, so the time spent opening it is not part of the five seconds
  // below.
  ASSERT_TRUE(RunUntil([&] { return m_oCampaign.m_pCommunicationBoard->IsOpen(); }));
  // No speech: the line waits however long the board stays open.
  const zSTimePair second{1.0f, 1.0f};
  // Five seconds are well beyond the in delay of 0.25 and the out delay of 0.5 together, so a line
  // that advanced by time alone would have moved on.
  for (int i = 0; i < 5; ++i) m_oCampaign.CommunicationPage(kGamePhaseUpdate, &second);
  EXPECT_EQ(m_oCampaign.m_iLineIndex, 0);
  EXPECT_TRUE(m_oCampaign.m_bLineStarted);
  // A speech that has run its course: the next line comes after the out delay.
  m_oCampaign.m_oSpeech.m_pHandle = new zSSoundHandle();
  m_oCampaign.m_fLineTimer = 0.5f;
  const zSTimePair quarter{0.25f, 0.25f};
  m_oCampaign.CommunicationPage(kGamePhaseUpdate, &quarter);
  EXPECT_EQ(m_oCampaign.m_iLineIndex, 0);
  m_oCampaign.CommunicationPage(kGamePhaseUpdate, &quarter);
  EXPECT_EQ(m_oCampaign.m_iLineIndex, 1);
  EXPECT_EQ(m_oCampaign.m_oSpeech.m_pHandle, nullptr) << "the speech stops with its line";
  // A muted speech waits for Next.
  m_oCampaign.m_oSpeech.m_pHandle = new zSSoundHandle();
  m_oCampaign.m_oSpeech.m_bMuted = 1;
  // With the timer already at 0 an unmuted speech would advance at once, so the mute alone holds
  // the line back.
  m_oCampaign.m_fLineTimer = 0.0f;
  m_oCampaign.CommunicationPage(kGamePhaseUpdate, &second);
  EXPECT_EQ(m_oCampaign.m_iLineIndex, 1);
  m_oCampaign.m_oSpeech.m_bMuted = 0;
  // The last line waits for Next even after its speech.
  m_oCampaign.NextDialogLine();
  m_oCampaign.m_oSpeech.m_pHandle = new zSSoundHandle();
  m_oCampaign.m_fLineTimer = 0.0f;
  m_oCampaign.CommunicationPage(kGamePhaseUpdate, &second);
  EXPECT_EQ(m_oCampaign.m_iLineIndex, 2);
  // The page was entered without a phase around it, so the test leaves it itself.
  m_oCampaign.SetPage(nullptr, &kZeroTimePair);
}

TEST_F(zVhCampaignScreen, UnlocksPlayTheirCommunicationsAndTheLastStartsTheEnding) {
  // Two requirement-0 missions, one of requirement 1, and the ending.
  AddMissions({{1, 0, 0}, {1, 1, 0}, {1, 1, 1}, {3, -1, 0}});
  m_oPlayer.SetName("Ann"_zl);
  // Screen 0 is already unlocked, so the first scan goes on to screen 1. The two scores give
  // reputation 2, past the threshold 1, and the open mission has requirement 1, which is not below
  // that threshold.
  m_oPlayer.UnlockCompanyScreen(0);
  Score(0, 1);
  Score(1, 1);
  m_oCampaign.EnterFirstPhase(&zCVhCampaignGs::MainPhase, &kZeroTimePair);
  EXPECT_EQ(m_oCampaign.m_pRequestedCommunication, &m_aoCommunications[1]);
  EXPECT_TRUE(m_oCampaign.m_pfnPage == &zCVhCampaignGs::CommunicationPage);
  EXPECT_TRUE(m_oCampaign.m_pMissionBoard->IsClosed());
  ASSERT_TRUE(RunUntil([&] { return m_oCampaign.m_pCommunicationBoard->IsOpen(); }));
  m_oCampaign.NextDialogLine();  // a communication without lines ends at once
  EXPECT_TRUE(m_oCampaign.m_pfnPage == &zCVhCampaignGs::DeliveryPage);
  EXPECT_EQ(m_oCampaign.m_iSelectedMission, 2) << "the next mission without a score";
  ASSERT_TRUE(RunUntil([&] { return m_oCampaign.m_pMissionBoard->IsOpen(); }));
  EXPECT_EQ(m_oCampaign.m_pRequestedCommunication, nullptr) << "screen 2 waits for reputation 6";

  // The last company mission done (reputation 3): screens 2 to 10 wait, the last one is reached.
  Score(2, 1);
  m_oCampaign.RefreshPlayerLabels();
  RunUntil([&] { return m_oCampaign.m_pRequestedCommunication != nullptr; });
  EXPECT_EQ(m_oCampaign.m_pRequestedCommunication, &m_aoCommunications[11]);
  EXPECT_TRUE(m_oPlayer.m_abAchievementComplete[2]) << "ACHIEVEMENT_DELIVERY_3";
  // Reaching the last screen also selects the ending, so the close of its communication knows
  // which mission to start.
  EXPECT_EQ(m_oCampaign.m_iSelectedMission, 3);
  ASSERT_TRUE(RunUntil([&] { return m_oCampaign.m_pCommunicationBoard->IsOpen(); }));
  m_oCampaign.NextDialogLine();
  // The panel slides out left, then the mission loads without a click.
  EXPECT_EQ(m_oCampaign.m_pCampaignPanel->m_oPanel.m_iDirection, zCVhPanelAnim::kLeft);
  EXPECT_TRUE(RunUntil([&] { return m_oCampaign.IsPhase(&zCVhCampaignGs::LoadRunPhase); }));
  EXPECT_EQ(m_oCampaign.m_pCampaignPanel, nullptr) << "the screen goes with the main phase";
  // The selection has to outlast the windows, because the load phase runs after the main phase has
  // cleared its screen.
  EXPECT_EQ(m_oCampaign.m_iSelectedMission, 3);
}

TEST_F(zVhCampaignScreen, EscapeClosesAndEngineeringWaitsForNewGameStateThree) {
  AddMissions({{1, 0, 0}});
  // Keeps entry quiet: screen 0 is already unlocked and the only mission has no score, so no
  // communication is requested.
  m_oPlayer.UnlockCompanyScreen(0);
  for (const zUInt32 uState : {2u, 3u}) {
    m_oPlayer.m_uNewGameState = uState;
    m_oCampaign.MainPhase(kGamePhaseEnter, &kZeroTimePair);
    EXPECT_EQ(m_oCampaign.m_pEngineeringButton->IsDisabled(), uState != 3) << uState;
    // Each entry is paired with a leave, which takes the panel down before the next round enters
    // again.
    m_oCampaign.MainPhase(kGamePhaseLeave, &kZeroTimePair);
    EXPECT_EQ(m_oCampaign.m_pCampaignPanel, nullptr);
  }
  m_oCampaign.MainPhase(kGamePhaseEnter, &kZeroTimePair);
  Press(zKEY_ESCAPE, true);
  // A frame of zero length is enough, since the key is acted on without any time passing.
  m_oCampaign.MainPhase(kGamePhaseUpdate, &kZeroTimePair);
  EXPECT_TRUE(m_oCampaign.m_bDone);
  m_oCampaign.MainPhase(kGamePhaseLeave, &kZeroTimePair);
}

TEST_F(zVhCampaignScreen, TheOptionBoardHostsTheOptionWindowWhosePageTakesAndGivesUpRebinds) {
  m_oPlayer.SetName("Ann"_zl);
  // The rebinding writes to the player of the run manager, so that has to be the one the test
  // reads the keys from.
  m_oScene.GetRunManager().m_pPlayer = &m_oPlayer;
  Build();
  zCVhOption& option = m_oCampaign.m_oOption;
  ASSERT_NE(option.m_pWindow, nullptr);
  EXPECT_EQ(option.m_pWindow->m_pParent, m_oCampaign.m_pOptionBoard);
  m_oCampaign.OpenOptionPage(nullptr);
  // Row 3 now waits for a key, and the next update of the option page takes the one that is down.
  // A row index of -1 means that nothing waits.
  zVhControlListBeginRebind(&option, 3);
  Press(zKEY_A + 7, true);
  m_oCampaign.OptionPage(kGamePhaseUpdate, &kZeroTimePair);
  Press(zKEY_A + 7, false);
  EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(3), zUInt32(zKEY_A + 7));
  EXPECT_EQ(option.m_iBindingRow, -1);
  // Leaving the page gives the wait up: the next key is not taken.
  const zUInt32 uOld = m_oPlayer.m_oControlSettings.GetKey(4);
  zVhControlListBeginRebind(&option, 4);
  m_oCampaign.OpenDeliveryPage(nullptr);
  EXPECT_EQ(option.m_iBindingRow, -1);
  Press(zKEY_A + 8, true);
  // The option page is updated directly although the delivery page is open: even then the key must
  // not reach row 4, whose wait has ended.
  m_oCampaign.OptionPage(kGamePhaseUpdate, &kZeroTimePair);
  Press(zKEY_A + 8, false);
  EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(4), uOld);
  // Escape gives a waiting binding up and nothing more; the next one leaves the campaign.
  m_oCampaign.OpenOptionPage(nullptr);
  zVhControlListBeginRebind(&option, 4);
  Press(zKEY_ESCAPE, true);
  // The first update spends Escape on the waiting row and must stop there. The key stays down, so
  // the second update, with no row waiting, takes it as the wish to leave.
  m_oCampaign.MainPhase(kGamePhaseUpdate, &kZeroTimePair);
  EXPECT_EQ(option.m_iBindingRow, -1);
  EXPECT_EQ(m_oPlayer.m_oControlSettings.GetKey(4), uOld);
  EXPECT_FALSE(m_oCampaign.m_bDone) << "the binding's Escape also left the campaign";
  m_oCampaign.MainPhase(kGamePhaseUpdate, &kZeroTimePair);
  EXPECT_TRUE(m_oCampaign.m_bDone);
  Press(zKEY_ESCAPE, false);
  m_oCampaign.ClearScreens();
  EXPECT_EQ(option.m_pWindow, nullptr);
  // The run manager outlives m_oPlayer, because the scene is declared before it, so the pointer is
  // taken back here.
  m_oScene.GetRunManager().m_pPlayer = nullptr;
}

TEST_F(zVhCampaignScreen, ALogbookPurchaseRefreshesTheCreditsLabel) {
  Build();
  // Changed after the labels were filled, so 1234 can appear only if the purchase callback
  // refreshes them.
  m_oPlayer.m_uSpaceCredit = 1234;
  ASSERT_TRUE(m_oCampaign.m_oLogbook.m_oOnPurchase.IsSet());
  m_oCampaign.m_oLogbook.m_oOnPurchase.Invoke(&m_oCampaign.m_oLogbook);
  EXPECT_EQ(Text(m_oCampaign.m_pCreditsLabel->GetTitleRef()), "1234");
  EXPECT_EQ(Text(m_oCampaign.m_pReputationLabel->GetTitleRef()), "0");
}

TEST_F(zVhCampaignScreen, TheLoadPhaseStopsTheMenuMusicAndItsLeavePlaysItFromTheStart) {
  zCMusic music;
  zCGoCptMusic* pMenuMusic = m_oLibrary.GetMusicCpt(10);
  ASSERT_NE(pMenuMusic, nullptr);
  // The component now holds the address of a local object, so the handle is released at the end of
  // the test before that object goes.
  pMenuMusic->m_oMusicRef.GetHandle() = &music;
  pMenuMusic->Play();
  m_oCampaign.m_pGameScene = nullptr;  // no loading screen: only the music is looked at
  m_oCampaign.LoadRunPhase(kGamePhaseEnter, &kZeroTimePair);
  EXPECT_FALSE(music.m_bPlaying);
  // Neither playing nor paused: the music was stopped, not just held at its position.
  EXPECT_FALSE(music.m_bPaused);
  // Marks the music as having run to its end, so that leaving the phase has to clear the mark and
  // begin again.
  music.m_bEnded = true;
  m_oCampaign.LoadRunPhase(kGamePhaseLeave, &kZeroTimePair);
  // Put back before the checks, because the fixture's destructor still works on a campaign with
  // its scene.
  m_oCampaign.m_pGameScene = &m_oScene;
  EXPECT_TRUE(music.m_bPlaying);
  EXPECT_FALSE(music.m_bEnded);
  pMenuMusic->m_oMusicRef.GetHandle().Release();
}

}  // namespace
