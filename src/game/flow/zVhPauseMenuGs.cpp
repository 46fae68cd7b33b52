/*
 * Runs the pause screen: activation pauses the scene, builds a mask carrying a button panel and
 * the option, help and logbook boards, then enters the main, help or logbook phase. Three tabs
 * switch phases; the other three end the state by setting m_bDone, quit and restart with a request
 * flag besides. All phases go through UpdateBoardPhase, which marks the phase's tab on enter, has
 * its board opened on update and closes it on leave. Deactivation must leave the phase while the
 * boards still exist, and only then destroys the screen and unpauses.
 */
#include "game/flow/zVhPauseMenuGs.h"

#include "engine/game/zGameScene.h"
#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWidgets.h"
#include "game/flow/zVhDialogStates.h"
#include "game/run/zVhGameScene.h"
#include "game/board/zVhMenuWidgets.h"
#include "game/flow/zVhRootGs.h"
#include "game/board/zVhWindowBoards.h"
#include "game/hud/zVhBoard.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/ship/zVhLibraryGo.h"

namespace {

// The menu texts of the pause screen, by their index among the menu keys.
constexpr zUInt32 kTextPause = 23;
constexpr zUInt32 kTextSkipIntro = 16;
// Indexed by tab id. The actions array in BuildPanel is read with the same index, so a tab added
// or moved must change in both.
constexpr zUInt32 kTabTexts[zCVhPauseMenuGs::kTabNone] = {14, 21, 22, 13, 24, 29};
constexpr zUInt32 kTitleFont = 5;

}  // namespace

zCVhPauseMenuGs::~zCVhPauseMenuGs() { DestroyScreen(); }

// Only the mask is deleted: the panel, boards and tabs were created under it, so their pointers
// are just cleared. This also runs before anything is built, when deleting the null mask does
// nothing.
void zCVhPauseMenuGs::DestroyScreen() {
  m_oOption.DestroyWindow();
  delete m_pMask;
  m_pMask = nullptr;
  m_pPanel = m_pOptionBoard = m_pHelpBoard = m_pLogbookBoard = nullptr;
  for (zCVhButton*& pTab : m_apTabs) pTab = nullptr;
  m_oHelpbook.m_pWindow = nullptr;
  m_oLogbook.m_pWindow = nullptr;
}

void zCVhPauseMenuGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  zCVhGameScene* pScene = zGetRootGameScene(*this);
  if (!m_pGameScene) m_pGameScene = pScene;
  // Without a root game scene, the scene already set on the state is used if it has the right
  // type; otherwise it is still paused, but no screen is built.
  if (!pScene) pScene = dynamic_cast<zCVhGameScene*>(m_pGameScene);
  m_bRestartRequest = 0;
  m_bQuitRequest = 0;
  // The Escape press that opened the pause could still count as just pressed in the first Update
  // and would close the screen at once.
  m_bSkipEscapeOnce = 1;
  if (pScene) {
    zCVhRunManager* pRun = &pScene->GetRunManager();
    // Must precede BuildScreen, since the option window is hosted there and expects its run
    // manager.
    m_oHelpbook.m_pRunManager = m_oLogbook.m_pRunManager = m_oOption.m_pRunManager = pRun;
  }
  if (m_pGameScene) m_pGameScene->SetPaused(true);
  if (pScene) BuildScreen(pScene->GetRunManager().m_oHudManager, pScene->m_pLibrary);
  if (m_bOpenLogbook) {
    // A category out of range leaves the logbook's current one in place. The logbook request wins
    // if the help request is set too.
    if (m_iLogbookCategory >= 0 && m_iLogbookCategory < zCVhLogbook::kCategoryCount) m_oLogbook.m_iCurrentCategory = m_iLogbookCategory;
    zVhLogbookOpenPage(m_oLogbook, m_iLogbookPageKind, m_iLogbookEntry);
    EnterFirstPhase(&zCVhPauseMenuGs::LogbookPhase, pTime);
  } else if (m_bOpenHelpBook) {
    m_oHelpbook.ShowPage(m_iHelpBookEntry);
    EnterFirstPhase(&zCVhPauseMenuGs::HelpPhase, pTime);
  } else {
    EnterFirstPhase(&zCVhPauseMenuGs::MainPhase, pTime);
  }
}

void zCVhPauseMenuGs::OnDeactivate(const zSTimePair* pTime) {
  LeavePhase(pTime);
  DestroyScreen();
  if (m_pGameScene) m_pGameScene->SetPaused(false);
  zIGameState::OnDeactivate(pTime);
}

void zCVhPauseMenuGs::Update(const zSTimePair* pTime) {
  // A binding that waits when the frame starts takes this frame's Escape as its cancel.
  const bool bBindingWaited = m_oOption.WaitsForKey();
  // This can end the wait by giving Escape to the waiting row. Asking WaitsForKey only afterwards
  // would let the same press close the option window too.
  UpdatePhase(pTime);
  for (zCVhBoard* pBoard : {m_pPanel, m_pOptionBoard, m_pHelpBoard, m_pLogbookBoard})
    if (pBoard) pBoard->Update(*pTime);
  if (m_bSkipEscapeOnce) {
    m_bSkipEscapeOnce = 0;
  } else if (zVhKeyWentDown(zKEY_ESCAPE) && !bBindingWaited) {
    // One Escape does one thing: over the option window it closes that window and the pause stays.
    if (IsPhase(&zCVhPauseMenuGs::OptionPhase))
      SetPhase(&zCVhPauseMenuGs::MainPhase, pTime);
    else
      m_bDone = 1;
  }
}

void zCVhPauseMenuGs::BuildScreen(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary) {
  DestroyScreen();
  m_pMask = zVhCreateMenuMask(hud);
  // Without a mask every board stays null, which is why Update and UpdateBoardPhase test their
  // boards.
  if (!m_pMask) return;
  BuildPanel(hud, pLibrary);
  BuildOptionBoard(hud, pLibrary);
  BuildHelpBoard(hud, pLibrary);
  BuildLogbookBoard(hud, pLibrary);
  m_pPanel->Open(false);
}

void zCVhPauseMenuGs::BuildPanel(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary) {
  m_pPanel = zVhNewPictureBoard(hud, m_pMask, "UI\\UI_PauseMenuPanel.png"_zl, pLibrary, kVhDoorOutSound, kVhDoorOutSound);
  // Centred at the top, the half pixel cut off: a mask 1920 wide and a panel 1281 wide give 639 *
  // 0.5 = 319.5, so x is 319.
  m_pPanel->Place(zCInt2(zInt32(zFloat(m_pMask->GetWidth() - m_pPanel->GetWidth()) * 0.5f), 0), zCVhPanelAnim::kUp, false);

  zCUILabel* pTitle = zVhCreateMenuLabel(hud, m_pPanel, hud.GetMenuText(kTextPause), zCInt2(64, 24), zCInt2(384, 88),
                                         kTitleFont, kVhTitleColour, 1, 1);
  pTitle->SetPosition(zCInt2((m_pPanel->GetWidth() - pTitle->GetWidth()) / 2, pTitle->GetY()));

  using zAction = zSTCallback<void(zSUIEvent*)>;
  const zAction actions[kTabNone] = {
      zAction::Bind<&zCVhPauseMenuGs::OnQuitTab>(this),     zAction::Bind<&zCVhPauseMenuGs::OnRestartTab>(this),
      zAction::Bind<&zCVhPauseMenuGs::OnContinueTab>(this), zAction::Bind<&zCVhPauseMenuGs::OpenOptionTab>(this),
      zAction::Bind<&zCVhPauseMenuGs::OnHelpTabButton>(this),
      zAction::Bind<&zCVhPauseMenuGs::OnEngineeringTabButton>(this)};
  // The tabs' positions add up in pixels, so three tabs of a row are evenly spaced at every scale.
  const zInt32 iLeft = hud.ScaleRounded(56.0f);
  zCInt2 position(iLeft, hud.ScaleRounded(144.0f));
  for (zInt32 i = 0; i < kTabNone; ++i) {
    // When restarting is not allowed, an intro run turns this tab into the skip button, still
    // calling OnRestartTab; any other run disables it below.
    const zUInt32 uText = i == kTabRestart && !m_bRestartAllowed && m_bIntroRun ? kTextSkipIntro : kTabTexts[i];
    zCVhButton* pTab = zVhCreateMenuButton(hud, zVhMenuSounds(dynamic_cast<const zCVhGameScene*>(m_pGameScene)), m_pPanel, zVhFloatingButtonPictures, zCInt2(0, 0), zCInt2(512, 96),
                                           hud.GetMenuText(uText), kVhStandardTextColour,
                                           actions[i]);
    pTab->SetPosition(position);
    m_apTabs[i] = pTab;
    // Two rows of three: at scale 1, tabs 0 to 2 stand at x 56, 576 and 1096 with y 144, and tabs
    // 3 to 5 at the same x with y 256.
    if (i % 3 == 2) {
      position.m_iX = iLeft;
      position.m_iY += hud.ScaleRounded(112.0f);
    } else {
      position.m_iX += hud.ScaleRounded(520.0f);
    }
  }
  if (!m_bRestartAllowed && !m_bIntroRun) m_apTabs[kTabRestart]->SetEnabled(false);
  if (m_bIntroRun) m_apTabs[kTabLogbook]->SetEnabled(false);
}

void zCVhPauseMenuGs::BuildOptionBoard(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary) {
  m_pOptionBoard = zVhBuildWindowBoard(hud, m_pMask, kVhHelpBookBoardPicture, pLibrary);
  zVhHostOptionWindow(hud, m_pOptionBoard, m_oOption, m_pGame, dynamic_cast<const zCVhGameScene*>(m_pGameScene));
}

void zCVhPauseMenuGs::BuildHelpBoard(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary) {
  m_pHelpBoard = zVhBuildWindowBoard(hud, m_pMask, kVhHelpBookBoardPicture, pLibrary);
  zVhHostInBoard(hud, m_pHelpBoard, zVhBuildHelpbookWindow(m_oHelpbook, m_pHelpBoard));
}

void zCVhPauseMenuGs::BuildLogbookBoard(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary) {
  m_pLogbookBoard = zVhBuildWindowBoard(hud, m_pMask, kVhPauseLogbookBoardPicture, pLibrary);
  zVhHostInBoard(hud, m_pLogbookBoard, zVhBuildLogbookWindow(m_oLogbook, m_pLogbookBoard, false));
}

void zCVhPauseMenuGs::QuitToMenu() {
  SelectTab(kTabQuit);
  m_bQuitRequest = 1;
  m_bDone = 1;
}

void zCVhPauseMenuGs::Restart() {
  SelectTab(kTabRestart);
  m_bRestartRequest = 1;
  m_bDone = 1;
}

// Neither request flag is set, so the state ends just as it does on Escape from the main phase.
void zCVhPauseMenuGs::Resume() {
  SelectTab(kTabContinue);
  m_bDone = 1;
}

// Changes the marking only; the phase is the caller's business. An index out of range becomes
// kTabNone, which matches no button and so clears the marking. Only an active tab is reset to
// Standard; the rest keep their state.
void zCVhPauseMenuGs::SelectTab(zInt32 iTab) {
  m_iSelectedTab = iTab >= kTabQuit && iTab < kTabNone ? iTab : kTabNone;
  for (zInt32 i = 0; i < kTabNone; ++i) {
    zCVhButton* pTab = m_apTabs[i];
    if (!pTab) continue;
    if (i == m_iSelectedTab)
      pTab->m_eState = zCVhButton::Active;
    else if (pTab->IsActive())
      pTab->m_eState = zCVhButton::Standard;
  }
}

void zCVhPauseMenuGs::OpenOptionTab(zSUIEvent*) {
  SelectTab(kTabOption);
  // The button event brings no time, so a zero pair is passed; the phase methods here ignore it.
  SetPhase(&zCVhPauseMenuGs::OptionPhase, &kZeroTimePair);
}

void zCVhPauseMenuGs::OnHelpTabButton(zSUIEvent*) {
  SelectTab(kTabHelp);
  // A repeated click must not restart the phase, as its leave event would close the board being
  // shown.
  if (!IsPhase(&zCVhPauseMenuGs::HelpPhase)) SetPhase(&zCVhPauseMenuGs::HelpPhase, &kZeroTimePair);
}

void zCVhPauseMenuGs::OnEngineeringTabButton(zSUIEvent*) {
  SelectTab(kTabLogbook);
  if (!IsPhase(&zCVhPauseMenuGs::LogbookPhase)) SetPhase(&zCVhPauseMenuGs::LogbookPhase, &kZeroTimePair);
}

// Going from help to options, leave closes the help board, enter marks the option tab, and the
// updates open the option board. Opening is asked for on each update, not on enter, because the
// previous board may still be closing.
void zCVhPauseMenuGs::UpdateBoardPhase(zUInt32 uEvent, zInt32 iTab, zCVhBoard* pBoard) {
  if (uEvent == kGamePhaseEnter) {
    SelectTab(iTab);
  } else if (uEvent == kGamePhaseUpdate) {
    zCVhBoard* const apBoards[] = {m_pLogbookBoard, m_pHelpBoard, m_pOptionBoard};
    zVhOpenBoardWhenOthersClosed(pBoard, apBoards, 3);
  } else if (uEvent == kGamePhaseLeave && pBoard) {
    pBoard->Close(false);
  }
}

void zCVhPauseMenuGs::MainPhase(zUInt32 uEvent, const zSTimePair*) { UpdateBoardPhase(uEvent, kTabNone, nullptr); }

void zCVhPauseMenuGs::HelpPhase(zUInt32 uEvent, const zSTimePair*) { UpdateBoardPhase(uEvent, kTabHelp, m_pHelpBoard); }

void zCVhPauseMenuGs::LogbookPhase(zUInt32 uEvent, const zSTimePair*) {
  UpdateBoardPhase(uEvent, kTabLogbook, m_pLogbookBoard);
}

// The option record gets the event first, so on leave a waiting binding is given up before the
// board closes.
void zCVhPauseMenuGs::OptionPhase(zUInt32 uEvent, const zSTimePair*) {
  zVhOptionPhaseEvent(m_oOption, uEvent);
  UpdateBoardPhase(uEvent, kTabOption, m_pOptionBoard);
}
