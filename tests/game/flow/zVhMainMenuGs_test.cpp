// The main menu's screen and profile list on a screen of its own: where the windows stand at the
// UI scale, what the labels show, and how creating and deleting profiles rebuild the list.

#include "game/flow/zVhMainMenuGs.h"

#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhPlayerButton.h"
#include "game/hud/zVhScrollPanel.h"
#include "game/records/zRecordsTestSupport.h"
#include "zVhMenuTestTexts.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace {

// A menu over a HUD and a save folder of its own. A test writes its profiles with SaveProfiles,
// builds the screen with Start and then calls ListProfiles, which turns the saved files into rows;
// profiles saved after that call would not be in the list.
class zVhMainMenu : public testing::Test {
 protected:
  // The width is 16:9 of the height, multiplied first so that the division is exact: 1080 gives
  // 1920 and 1440 gives 2560. The UI scale is 0.75 at 1080 and 1 at 1440. The layers and the
  // workbooks have to be there before BuildScreen, which puts its panels in a layer and its texts
  // on labels.
  void Start(zInt32 iHeight) {
    m_pRoot->SetSize(iHeight * 16 / 9, iHeight);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    Hud().TakeWorkbooks();
    m_pMenu = std::make_unique<zCVhMainMenuGs>();
    m_pMenu->m_pGameScene = &m_oScene;
    m_pMenu->BuildScreen();
  }
  // The menu goes first, while the layers its windows stand in still exist; then the layers, and
  // the resources last.
  ~zVhMainMenu() override {
    m_pMenu.reset();
    Hud().DestroyLayers();
    zTestResetResources();
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  // A failed assertion leaves this helper but not the test that called it, so the test would go on
  // with fewer profiles.
  void SaveProfiles(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      zCVhPlayer p;
      p.ResetProgress();
      p.SetName(zCStringView::FromSz(name));
      ASSERT_TRUE(p.Save());
    }
  }
  static std::string Text(zCUIWindow* pWindow) { return std::string(pWindow->GetTitleRef().GetText(), pWindow->GetTitleRef().GetLength()); }
  // The position is relative to the parent window: the first profile row is at (0, 0) inside its
  // scroll panel, wherever that panel stands.
  static zCInt2 At(const zCUIWindow* pWindow) { return pWindow->m_oRect.m_i2TopLeft; }
  bool Exists(const char* file) const { return std::filesystem::exists(m_oSaves.PlayerFolder() + file); }

  // Declared first, so the save folder outlasts the menu and the scene.
  zCFlowSaveRoot m_oSaves;
  // The texts outlive the scene, whose HUD manager holds a use of them.
  zCVhMenuTestTexts m_oTexts{{zVH_TEXT_MAIN_SELECT_PLAYER, "Select a player"}};
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameScene m_oScene;
  std::unique_ptr<zCVhMainMenuGs> m_pMenu;
};

TEST_F(zVhMainMenu, TheScreenStandsAtTheUiScale) {
  SaveProfiles({"Ann", "Bob"});
  Start(1080);
  zCVhMainMenuGs& menu = *m_pMenu;
  menu.ListProfiles();
  // round(62 s), round(280 s) and a step of round(96 s) at s = 0.75.
  EXPECT_EQ(At(menu.m_pPlayButton), zCInt2(46, 210));
  // The three buttons share a left edge and stand 72 apart: 210, 282, 354.
  EXPECT_EQ(At(menu.m_pPlayerButton), zCInt2(46, 282));
  EXPECT_EQ(At(menu.m_pQuitButton), zCInt2(46, 354));
  EXPECT_EQ(menu.m_pPlayButton->m_oRect.m_i2Size, zCInt2(384, 72));
  EXPECT_EQ(At(menu.m_pCreditsButton), zCInt2(60, 1020));
  EXPECT_EQ(At(menu.m_pNameLabel), zCInt2(57, 130));
  // 96 units of 412 round 309, and 174 x 0.75 = 130.5 rounds down.
  EXPECT_EQ(At(menu.m_pReputationLabel), zCInt2(309, 130));
  // 58 x 0.75 = 43.5: an exact half rounds down.
  EXPECT_EQ(At(menu.m_pProfileScroll), zCInt2(43, 93));

  // Asserted, not just expected, because the loop below indexes both button arrays.
  ASSERT_EQ(menu.m_apProfileButtons.GetCount(), 2u);
  for (zUInt32 i = 0; i < 2; ++i) {
    EXPECT_EQ(At(menu.m_apProfileButtons[i]), zCInt2(0, zInt32(72 * i)));
    // The delete button begins where the 384 wide profile button ends, in the same row.
    EXPECT_EQ(At(menu.m_apDeleteButtons[i]), zCInt2(384, zInt32(72 * i)));
    EXPECT_EQ(menu.m_apDeleteButtons[i]->m_oRect.m_i2Size, zCInt2(36, 36));
  }
  // The create button takes the row after the last profile, 2 x 72 = 144, and the content is three
  // rows high, 216.
  EXPECT_EQ(At(menu.m_pCreateButton), zCInt2(0, 144));
  EXPECT_EQ(menu.m_pProfileScroll->GetContent()->m_oRect.m_i2Size, zCInt2(427, 216));
  // The main panel starts open at the layer's right edge, the profile panel closed beside it.
  EXPECT_TRUE(menu.m_pMainPanel->IsOpen());
  EXPECT_TRUE(menu.m_pProfilePanel->IsClosed());
  // A closed panel stands wholly past the right edge of its layer, so it cannot be seen.
  EXPECT_GE(menu.m_pProfilePanel->GetX(), Hud().GetLayer("FrontLayer"_zl)->GetWidth());
}

TEST_F(zVhMainMenu, WithoutProfilesNothingIsSelectedAndPlayIsDisabled) {
  Start(1440);
  zCVhMainMenuGs& menu = *m_pMenu;
  menu.ListProfiles();
  // -1 stands for no selection; the labels then fall back to the prompt text and to dashes.
  EXPECT_EQ(menu.m_iSelectedProfile, -1);
  EXPECT_EQ(Text(menu.m_pNameLabel), "Select a player");
  EXPECT_EQ(Text(menu.m_pReputationLabel), "-");
  EXPECT_EQ(Text(menu.m_pCreditLabel), "-");
  EXPECT_TRUE(menu.m_pPlayButton->IsDisabled());
  EXPECT_EQ(At(menu.m_pCreateButton), zCInt2(0, 0));
}

TEST_F(zVhMainMenu, CreatingAppendsAndSelectsTheProfile) {
  SaveProfiles({"Bob", "Cid"});
  Start(1440);
  zCVhMainMenuGs& menu = *m_pMenu;
  menu.ListProfiles();
  // "Ann" comes before "Bob" in the alphabet but still lands in the last row: a new profile is
  // appended, not sorted in.
  menu.CreatePlayer("Ann"_zl);
  EXPECT_TRUE(Exists("Ann.sav"));
  ASSERT_EQ(menu.m_apProfileButtons.GetCount(), 3u);
  EXPECT_EQ(Text(menu.m_apProfileButtons[2]), "Ann");
  // A button's window id is the index of its profile, counted from 0. At scale 1 a row is 96 high,
  // so row 2 is at 192 and the create button at 288.
  EXPECT_EQ(menu.m_apProfileButtons[2]->GetWindowIdRef(), 2u);
  EXPECT_EQ(At(menu.m_apProfileButtons[2]), zCInt2(0, 192));
  EXPECT_EQ(At(menu.m_pCreateButton), zCInt2(0, 288));
  EXPECT_EQ(menu.m_iSelectedProfile, 2);
  EXPECT_EQ(Text(menu.m_pNameLabel), "Ann");
  EXPECT_EQ(Text(menu.m_pCreditLabel), "0");
  EXPECT_FALSE(menu.m_pPlayButton->IsDisabled());
}

TEST_F(zVhMainMenu, AConfirmedMessageDeletesThePendingProfile) {
  SaveProfiles({"Ann", "Bob", "Cid"});
  Start(1440);
  zCVhMainMenuGs& menu = *m_pMenu;
  menu.ListProfiles();
  // The refusal comes first, so Bob is still there for the round that deletes him.
  for (const bool bConfirmed : {false, true}) {
    SCOPED_TRACE(bConfirmed);
    zCVhMessageGs message;
    message.m_bConfirmed = bConfirmed;
    menu.m_iPendingDeletion = 1;
    // The message lives on the stack of this round, so the menu's pointer to it is cleared before
    // the round ends.
    menu.m_pChild = &message;
    menu.OnPoppingChild(&kZeroTimePair);
    menu.m_pChild = nullptr;
    EXPECT_EQ(Exists("Bob.sav"), !bConfirmed);
    EXPECT_EQ(menu.m_apProfiles.GetCount(), bConfirmed ? 2u : 3u);
  }
  // The former profile 2 moved up a row and answers to index 1.
  ASSERT_EQ(menu.m_apProfileButtons.GetCount(), 2u);
  EXPECT_EQ(Text(menu.m_apProfileButtons[1]), "Cid");
  EXPECT_EQ(At(menu.m_apProfileButtons[1]), zCInt2(0, 96));
  // The ids have to be numbered anew after a deletion; Cid's delete button would otherwise still
  // carry index 2, past the end of the two profiles left.
  EXPECT_EQ(menu.m_apDeleteButtons[1]->GetWindowIdRef(), 1u);
  EXPECT_EQ(At(menu.m_pCreateButton), zCInt2(0, 192));
  EXPECT_EQ(menu.m_iSelectedProfile, 0);
}

TEST_F(zVhMainMenu, TheTwoPanelsNeverShowTogether) {
  SaveProfiles({"Ann"});
  Start(1440);
  zCVhMainMenuGs& menu = *m_pMenu;
  menu.ListProfiles();
  // The phase is entered by hand, as no state machine runs here; LeavePhase at the end of the test
  // is its counterpart.
  menu.EnterFirstPhase(&zCVhMainMenuGs::MainPhase, &kZeroTimePair);
  menu.OnPlayerClicked(nullptr);
  // The phase changes at once, while the panels need further updates to move.
  EXPECT_TRUE(menu.IsPhase(&zCVhMainMenuGs::ProfilesPhase));
  EXPECT_FALSE(menu.m_apProfileButtons[0]->IsDisabled());
  const zSTimePair frame{1.0f / 60.0f, 0.0f};
  bool bProfilesOpened = false;
  for (int i = 0; i < 240; ++i) {
    menu.Update(&frame);
    // In each frame at least one panel must be fully closed, so the one has to finish closing
    // before the other starts to open. The 240 frames cover 4 s.
    EXPECT_FALSE(!menu.m_pMainPanel->IsClosed() && !menu.m_pProfilePanel->IsClosed()) << "frame " << i;
    // Without this flag the test would also pass if neither panel ever opened.
    bProfilesOpened = bProfilesOpened || menu.m_pProfilePanel->IsOpen();
  }
  EXPECT_TRUE(bProfilesOpened);
  EXPECT_TRUE(menu.m_pMainPanel->IsClosed());
  // A profile button selects and goes back; the buttons stay on the closing panel, disabled.
  zSUIEvent click;
  // The handler learns from the event's window which profile was clicked.
  click.m_pWindow = menu.m_apProfileButtons[0];
  menu.OnProfileClicked(&click);
  EXPECT_TRUE(menu.IsPhase(&zCVhMainMenuGs::MainPhase));
  EXPECT_TRUE(menu.m_apProfileButtons[0]->IsDisabled());
  for (int i = 0; i < 240; ++i) menu.Update(&frame);
  EXPECT_TRUE(menu.m_pMainPanel->IsOpen());
  EXPECT_TRUE(menu.m_pProfilePanel->IsClosed());
  menu.LeavePhase(&kZeroTimePair);
}

}  // namespace
