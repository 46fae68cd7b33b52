// The pause state: its first frame, the scene it pauses, its first phase and its three choices.

#include "game/flow/zVhPauseMenuGs.h"

#include "engine/game/zGameScene.h"
#include "zVhTestKeys.h"

namespace {

using zVhPauseMenu = zVhKeyTest;

TEST_F(zVhPauseMenu, EscapeOfTheOpeningFrameDoesNotCloseButTheNextDoes) {
  zCVhPauseMenuGs pause;
  // The key is already down when the state opens, as when the same Escape press opened the pause.
  Press(zKEY_ESCAPE, true);
  pause.OnActivate(&kZeroTimePair);
  pause.Update(&kZeroTimePair);
  EXPECT_FALSE(pause.m_bDone);
  // The key has not been touched since, and both updates carry zero time, so what counts is the
  // number of updates and not the time elapsed.
  pause.Update(&kZeroTimePair);
  EXPECT_TRUE(pause.m_bDone);
  pause.OnDeactivate(&kZeroTimePair);
}

TEST_F(zVhPauseMenu, TheGameSceneIsPausedWhileTheStateLives) {
  zCGameScene scene;
  zCVhPauseMenuGs pause;
  // Must be set before OnActivate, which pauses the scene it points to.
  pause.m_pGameScene = &scene;
  pause.OnActivate(&kZeroTimePair);
  EXPECT_TRUE(scene.IsPaused());
  pause.OnDeactivate(&kZeroTimePair);
  EXPECT_FALSE(scene.IsPaused());
  // Once the state is left no phase may remain, or a later activation could begin in the old one.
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
    // The flags are read in OnActivate, so they are set between construction and activation, on a
    // fresh state for each case.
    pause.m_bOpenLogbook = c.bLogbook;
    pause.m_bOpenHelpBook = c.bHelp;
    pause.OnActivate(&kZeroTimePair);
    // The flags are cast to int because a zUInt8 would be printed as a character.
    EXPECT_EQ(pause.m_iSelectedTab, c.iTab) << int(c.bLogbook) << int(c.bHelp);
    pause.OnDeactivate(&kZeroTimePair);
  }
}

// The state only records the choice: m_bDone ends it, and the two request flags tell its owner
// what to do next. Resume sets neither of them. No update runs between the choice and the checks,
// so the choice has to take effect at once.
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

// The pause screen over the HUD layers of a 1080-line game scene (UI scale 0.75), with the menu
// texts that name themselves.
#include "game/run/zVhGameScene.h"
#include "game/board/zVhWindowBoards.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhButton.h"
#include "game/hud/zVhGameTexts.h"
#include "game/hud/zVhKeyTables.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestResources.h"

#include <memory>
#include <string>

namespace {

// Replaces the menu workbook with one in which each sentence equals its key, so a tab's title
// shows directly which text was looked up.
struct zSPauseTexts {
  zCLocalText m_oText;
  zSPauseTexts() {
    for (const char* key : {"Main_Pause", "Main_Quit", "Main_Restart", "Main_Continue", "Main_Option", "Main_Help",
                            "Main_SkipIntro", "Campaign_Engineering"}) {
      // Key and sentence are added in the same step, which keeps both lists aligned by index.
      m_oText.m_aIds.Append(zCString(zCStringView::FromSz(key)));
      m_oText.m_aSentences.Append(zCString(zCStringView::FromSz(key)));
    }
    m_oText.m_uLoaded = 1;
    zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource = &m_oText;
  }
  // The workbook table is global and refers to m_oText, so its handle is released before that
  // member is destroyed.
  ~zSPauseTexts() { zVhTextWorkbook(zVH_WORKBOOK_MENU).m_hResource.Release(); }
};

// Builds the HUD layers in a root window of its own, as the pause puts its mask, panel and boards
// over them. Activation is left to the tests, because flags such as m_bIntroRun have to be set
// before it.
class zVhPauseScreen : public zVhKeyTest {
 protected:
  zVhPauseScreen() {
    m_pRoot->SetSize(1920, 1080);
    Hud().m_bReadsCursorFile = false;
    Hud().CreateLayers(m_pRoot.get());
    Hud().TakeWorkbooks();
    m_oPause.m_pGameScene = &m_oScene;
  }
  ~zVhPauseScreen() override {
    Hud().DestroyLayers();
    zTestResetResources();
  }
  void TearDown() override {
    // A test that stops at a failed assertion may leave keys down. Releasing the whole range keeps
    // them from reaching the next test.
    for (zInt32 iKey = zKEY_A; iKey <= zKEY_PAUSE; ++iKey) Press(iKey, false);
    zVhKeyTest::TearDown();
  }
  zCVhGameUiManager& Hud() { return m_oScene.GetRunManager().m_oHudManager; }
  static std::string Text(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }
  // Frames of 1/60 s until the condition holds; false after ten seconds of them.
  template <class TCondition>
  bool RunUntil(TCondition condition) {
    const zSTimePair frame{1.0f / 60.0f, 1.0f / 60.0f};
    for (int i = 0; i < 600; ++i) {
      // Checked before the update, so a condition that already holds costs no frame. The check
      // after the loop sees the result of the last update.
      if (condition()) return true;
      m_oPause.Update(&frame);
    }
    return condition();
  }

  // Declared first, so the texts outlive the scene and the pause that use them.
  zSPauseTexts m_oTexts;
  std::unique_ptr<zCUIWindow> m_pRoot{zNewUIWindow()};
  zCVhGameScene m_oScene;
  zCVhPauseMenuGs m_oPause;
};

TEST_F(zVhPauseScreen, TabPositionsAddUpInPixels) {
  m_oPause.OnActivate(&kZeroTimePair);
  ASSERT_NE(m_oPause.m_pPanel, nullptr);
  EXPECT_EQ(m_oPause.m_pPanel->m_pParent, m_oPause.m_pMask);
  // At scale 0.75 a tab is 384 by 72 pixels. Columns step by 390, a gap of 6, giving 42, 432 and
  // 822; rows step by 84, a gap of 12, giving 108 and 192.
  const zCInt2 expected[] = {{42, 108}, {432, 108}, {822, 108}, {42, 192}, {432, 192}, {822, 192}};
  const char* titles[] = {"Main_Quit", "Main_Restart", "Main_Continue", "Main_Option", "Main_Help", "Campaign_Engineering"};
  // kTabNone follows the last real tab and so doubles as their count, six here. A new tab has to
  // be added before it.
  for (zInt32 i = 0; i < zCVhPauseMenuGs::kTabNone; ++i) {
    ASSERT_NE(m_oPause.m_apTabs[i], nullptr);
    EXPECT_EQ(m_oPause.m_apTabs[i]->m_oRect.m_i2TopLeft, expected[i]) << i;
    EXPECT_EQ(m_oPause.m_apTabs[i]->m_oRect.m_i2Size, zCInt2(384, 72)) << i;
    EXPECT_EQ(Text(m_oPause.m_apTabs[i]->GetTitleRef()), titles[i]);
  }
  // Restart is not allowed outside the intro: disabled; the logbook is offered.
  EXPECT_TRUE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabRestart]->IsDisabled());
  EXPECT_FALSE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabLogbook]->IsDisabled());
  // Activation only sets the target; the panel needs frames to arrive, and none have run yet.
  EXPECT_TRUE(m_oPause.m_pPanel->m_oPanel.m_bTargetOpen);
  EXPECT_TRUE(m_oScene.IsPaused());
  m_oPause.OnDeactivate(&kZeroTimePair);
  EXPECT_EQ(m_oPause.m_pMask, nullptr);
  // Deactivation must leave nothing of the pause behind in the HUD's front layer.
  EXPECT_FALSE(Hud().GetLayer("FrontLayer"_zl)->HasChildren());
  EXPECT_FALSE(m_oScene.IsPaused());
}

TEST_F(zVhPauseScreen, TheIntroRunOffersItsSkipAndNoLogbook) {
  // Set before activation, which picks the title of the restart tab and decides which tabs are
  // enabled.
  m_oPause.m_bIntroRun = 1;
  m_oPause.OnActivate(&kZeroTimePair);
  zCVhButton* pRestart = m_oPause.m_apTabs[zCVhPauseMenuGs::kTabRestart];
  EXPECT_EQ(Text(pRestart->GetTitleRef()), "Main_SkipIntro");
  EXPECT_FALSE(pRestart->IsDisabled());
  EXPECT_TRUE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabLogbook]->IsDisabled());
  m_oPause.OnDeactivate(&kZeroTimePair);
}

TEST_F(zVhPauseScreen, OpeningOnALogbookEntryOpensItsBoardOnceTheOthersAreClosed) {
  m_oPause.m_bOpenLogbook = 1;
  m_oPause.m_iLogbookEntry = 7;
  m_oPause.OnActivate(&kZeroTimePair);
  EXPECT_TRUE(m_oPause.m_pPanel->m_oPanel.m_bTargetOpen);
  EXPECT_TRUE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabLogbook]->IsActive());
  EXPECT_EQ(m_oPause.m_oLogbook.m_iSelectedEntry, 7);
  EXPECT_FALSE(m_oPause.m_oLogbook.m_bCampaign);
  EXPECT_EQ(m_oPause.m_oLogbook.m_pWindow->m_pParent, m_oPause.m_pLogbookBoard);
  // The selection is made at activation, but the board itself opens over several frames.
  EXPECT_TRUE(RunUntil([&] { return m_oPause.m_pLogbookBoard->IsOpen(); }));
  EXPECT_TRUE(m_oPause.m_pPanel->IsOpen());
  m_oPause.OnDeactivate(&kZeroTimePair);
}

TEST_F(zVhPauseScreen, OptionsWaitForTheHelpBoardToCloseFirst) {
  m_oPause.OnActivate(&kZeroTimePair);
  m_oPause.OnHelpTabButton(nullptr);
  EXPECT_TRUE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabHelp]->IsActive());
  // The help board must be fully open first; otherwise there would be no closing for the options
  // to wait for.
  ASSERT_TRUE(RunUntil([&] { return m_oPause.m_pHelpBoard->IsOpen(); }));
  m_oPause.OpenOptionTab(nullptr);
  EXPECT_TRUE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabOption]->IsActive());
  EXPECT_FALSE(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabHelp]->IsActive());
  bool bOpenedEarly = false;
  ASSERT_TRUE(RunUntil([&] {
    // Evaluated on every frame, so even a single one in which the option board was told to open
    // before the help board had closed is remembered.
    bOpenedEarly |= m_oPause.m_pOptionBoard->m_oPanel.m_bTargetOpen && !m_oPause.m_pHelpBoard->IsClosed();
    return m_oPause.m_pOptionBoard->IsOpen();
  }));
  EXPECT_FALSE(bOpenedEarly);
  // The tab of the current phase changes nothing.
  m_oPause.OnHelpTabButton(nullptr);
  m_oPause.OnHelpTabButton(nullptr);
  EXPECT_TRUE(m_oPause.IsPhase(&zCVhPauseMenuGs::HelpPhase));
  m_oPause.OnDeactivate(&kZeroTimePair);
}

TEST_F(zVhPauseScreen, TheOptionBoardHostsTheOptionWindow) {
  m_oPause.OnActivate(&kZeroTimePair);
  ASSERT_NE(m_oPause.m_oOption.m_pWindow, nullptr);
  EXPECT_EQ(m_oPause.m_oOption.m_pWindow->m_pParent, m_oPause.m_pOptionBoard);
  EXPECT_EQ(m_oPause.m_oOption.m_iCurrentTab, 0);
  // The controls page is built together with the window, although the sound page is the one shown.
  ASSERT_NE(m_oPause.m_oOption.m_apBindingButtons[5], nullptr);
  m_oPause.OnDeactivate(&kZeroTimePair);
  // The option record must forget its window when the pause closes, since the window goes with the
  // board it stands on.
  EXPECT_EQ(m_oPause.m_oOption.m_pWindow, nullptr);
}

// Clicking the tab of the current tab phase selects its button again (written Active; another
// Active button back to Standard) and neither leaves nor re-enters the phase: the phase's board
// stays open.
TEST_F(zVhPauseScreen, ClickingTheCurrentTabSelectsItsButtonAgainWithoutLeavingThePhase) {
  struct {
    void (zCVhPauseMenuGs::*click)(zSUIEvent*);
    zInt32 iTab;
    zCVhBoard* zCVhPauseMenuGs::*board;
  } cases[] = {{&zCVhPauseMenuGs::OnHelpTabButton, zCVhPauseMenuGs::kTabHelp, &zCVhPauseMenuGs::m_pHelpBoard},
               {&zCVhPauseMenuGs::OnEngineeringTabButton, zCVhPauseMenuGs::kTabLogbook, &zCVhPauseMenuGs::m_pLogbookBoard}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iTab);
    // The same pause object is activated again for each case, so deactivation has to leave it
    // ready for another use.
    m_oPause.OnActivate(&kZeroTimePair);
    (m_oPause.*c.click)(nullptr);
    zCVhBoard* board = m_oPause.*c.board;
    ASSERT_TRUE(RunUntil([&] { return board->IsOpen(); }));
    // The states are falsified by hand. Without that the second click would have nothing visible
    // to correct, as the buttons would already be right.
    m_oPause.m_apTabs[c.iTab]->m_eState = zCVhButton::Standard;
    m_oPause.m_apTabs[zCVhPauseMenuGs::kTabOption]->m_eState = zCVhButton::Active;
    (m_oPause.*c.click)(nullptr);
    EXPECT_EQ(m_oPause.m_apTabs[c.iTab]->m_eState, zCVhButton::Active);
    EXPECT_EQ(m_oPause.m_apTabs[zCVhPauseMenuGs::kTabOption]->m_eState, zCVhButton::Standard);
    EXPECT_TRUE(board->m_oPanel.m_bTargetOpen) << "a leave would have closed the board";
    EXPECT_TRUE(board->IsOpen());
    m_oPause.OnDeactivate(&kZeroTimePair);
  }
}

// A binding waits on row 2 (or 5) of the profile's controls, which start from their defaults.
class zVhPauseRebind : public zVhPauseScreen {
 protected:
  zVhPauseRebind() {
    m_oPlayer.ResetProgress();
    m_oPlayer.SetName("Ann"_zl);
    // The player has to be in place before activation, when the option window is built over its
    // controls.
    m_oScene.GetRunManager().m_pPlayer = &m_oPlayer;
  }
  // The player belongs to this class and is destroyed before the scene in the base class, so the
  // scene must not keep pointing to it.
  ~zVhPauseRebind() override { m_oScene.GetRunManager().m_pPlayer = nullptr; }
  zUInt32 KeyOf(zInt32 iRow) const { return m_oPlayer.m_oControlSettings.GetKey(zUInt32(iRow)); }

  zCFlowSaveRoot m_oSaves;
  zCVhPlayer m_oPlayer;
};

TEST_F(zVhPauseRebind, LeavingOptionsWhileABindingWaitsKeepsTheOldKey) {
  m_oPause.OnActivate(&kZeroTimePair);
  m_oPause.OpenOptionTab(nullptr);
  const zUInt32 uOld = KeyOf(2);
  zVhControlListBeginRebind(&m_oPause.m_oOption, 2);
  m_oPause.OnHelpTabButton(nullptr);
  EXPECT_EQ(m_oPause.m_oOption.m_iBindingRow, -1);
  // The key goes down only after the options were left, so it must reach neither the old row nor
  // any other wait.
  Press(zKEY_A + 4, true);
  m_oPause.Update(&kZeroTimePair);
  EXPECT_EQ(KeyOf(2), uOld);
  m_oPause.OnDeactivate(&kZeroTimePair);
}

// Each Escape does one thing, nearest first: a waiting binding gives up, then the option window
// slides out with the pause left up, then the pause closes.
TEST_F(zVhPauseRebind, EachEscapeOverTheOptionWindowUndoesOneStep) {
  const zSTimePair frame{1.0f / 60.0f, 1.0f / 60.0f};
  m_oPause.OnActivate(&kZeroTimePair);
  // The first update after activation ignores Escape, so it is spent here before the key is used.
  m_oPause.Update(&frame);
  m_oPause.OpenOptionTab(nullptr);
  ASSERT_TRUE(RunUntil([&] { return m_oPause.m_pOptionBoard->IsOpen(); }));
  const zUInt32 uOld = KeyOf(2);
  zVhControlListBeginRebind(&m_oPause.m_oOption, 2);
  // One press lasts exactly one update and is then released, so that the next call counts as a new
  // press.
  auto escape = [&] {
    Press(zKEY_ESCAPE, true);
    m_oPause.Update(&frame);
    Press(zKEY_ESCAPE, false);
  };

  escape();
  EXPECT_EQ(m_oPause.m_oOption.m_iBindingRow, -1);
  EXPECT_EQ(KeyOf(2), uOld);
  EXPECT_TRUE(m_oPause.IsPhase(&zCVhPauseMenuGs::OptionPhase));
  EXPECT_FALSE(m_oPause.m_bDone);

  // Only the option board is dismissed. The state returns to its main phase with no tab selected,
  // and the main panel stays open.
  escape();
  EXPECT_FALSE(m_oPause.m_bDone) << "the pause closed with the option window";
  EXPECT_TRUE(m_oPause.IsPhase(&zCVhPauseMenuGs::MainPhase));
  EXPECT_EQ(m_oPause.m_iSelectedTab, zCVhPauseMenuGs::kTabNone);
  EXPECT_TRUE(RunUntil([&] { return m_oPause.m_pOptionBoard->IsClosed(); }));
  EXPECT_FALSE(m_oPause.m_bDone);
  EXPECT_TRUE(m_oPause.m_pPanel->IsOpen());

  escape();
  EXPECT_TRUE(m_oPause.m_bDone);
  // Leaving by Escape equals Resume: the pause ends without asking to quit or restart.
  EXPECT_FALSE(m_oPause.m_bQuitRequest);
  EXPECT_FALSE(m_oPause.m_bRestartRequest);
  m_oPause.OnDeactivate(&kZeroTimePair);
}

// The same rules as for the option window on its own, but with the keys read by the phase from the
// real input state instead of an array handed in.
TEST_F(zVhPauseRebind, TheOptionPhaseGivesTheWaitingBindingTheFirstKeyThatWentDown) {
  const struct {
    std::initializer_list<zInt32> keys;
    zInt32 iBound;  // 0: the old key stays
    bool bStillWaiting;
  } cases[] = {
      {{}, 0, true},
      {{zKEY_CAPS_LOCK, 82}, 0, true},  // Caps lock and PrintScreen are passed over
      {{zKEY_CAPS_LOCK, zKEY_A + 9}, zKEY_A + 9, false},
      {{zKEY_A + 20, zKEY_A + 3}, zKEY_A + 3, false},
      {{zKEY_ESCAPE}, 0, false},  // Escape gives up
      {{zKEY_MOUSE_LEFT}, 0, true},
  };
  m_oPause.OnActivate(&kZeroTimePair);
  m_oPause.OpenOptionTab(nullptr);
  for (const auto& c : cases) {
    // Row 5 starts each case from the same known key, whatever the previous one bound.
    m_oPlayer.m_oControlSettings.SetKey(5, zKEY_A + 15);
    // Some cases leave the row waiting, so that wait is ended before a new one begins.
    m_oPause.m_oOption.CancelRebind();
    zVhControlListBeginRebind(&m_oPause.m_oOption, 5);
    for (zInt32 iKey : c.keys) Press(iKey, true);
    // The phase is run directly instead of through Update, so only its own handling of the keys is
    // tested.
    m_oPause.OptionPhase(kGamePhaseUpdate, &kZeroTimePair);
    // With iBound 0 the expected key is the one set at the start of the case. With two letters
    // down at once, zKEY_A + 3 wins over zKEY_A + 20 although it was pressed second.
    EXPECT_EQ(KeyOf(5), zUInt32(c.iBound ? c.iBound : zKEY_A + 15)) << c.iBound;
    EXPECT_EQ(m_oPause.m_oOption.m_iBindingRow >= 0, c.bStillWaiting) << c.iBound;
    // Released so that the next case sees only its own keys go down.
    for (zInt32 iKey : c.keys) Press(iKey, false);
  }
  m_oPause.OnDeactivate(&kZeroTimePair);
}

}  // namespace
