#pragma once
// The pause state: lies over the run with the game scene paused, and closes with what the player
// chose (resume, restart or skip the intro, quit to the campaign) for the run to read in its
// child-closing hook.

#include "engine/app/zGameState.h"
#include "game/flow/zVhOptionWindow.h"
#include "game/board/zVhWindowRecords.h"

class zCGameScene;
class zCUIWindow;
class zCVhBoard;
class zCVhButton;
class zCVhGameUiManager;
class zCVhLibraryGo;
struct zSUIEvent;

class zCVhPauseMenuGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhPauseMenuGs, zIGameState, 0x4a2ea4, concrete)
  static constexpr const char* kReflectLabel = "Vh Tutorial Screen Gs";

 public:
  // The tabs, in their order on the panel; kTabNone selects none.
  enum : zInt32 { kTabQuit, kTabRestart, kTabContinue, kTabOption, kTabHelp, kTabLogbook, kTabNone };
  // The logbook page kind that opens the entry list rather than one entry.
  static constexpr zInt32 kLogbookListPage = kVhLogbookListPage;

  ~zCVhPauseMenuGs() override;

  // The pusher sets the flags and the game scene before the push (the root's scene stands in when
  // it did not); the scene is paused while the state lives. The screen is built over the front
  // layer when the scene has the game's HUD.
  void OnActivate(const zSTimePair* pTime) override;
  // The mask goes, and every window in it.
  void OnDeactivate(const zSTimePair* pTime) override;
  // The phase, then the slides of the panel and the three window boards. Escape closes, except in
  // the frame the state opened in: the press that opened it is still down then. Over the option
  // window it closes that window only, and it is a waiting key binding's cancel alone.
  void Update(const zSTimePair* pTime) override;

  // The screen: the mask, then the panel and its tabs, then the option, help-book and logbook boards.
  void BuildScreen(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary);
  void BuildPanel(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary);
  void BuildOptionBoard(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary);
  void BuildHelpBoard(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary);
  void BuildLogbookBoard(zCVhGameUiManager& hud, zCVhLibraryGo* pLibrary);

  // Tabs 3, 4 and 5: the tab is selected and its phase entered, unless it is the current one.
  void OpenOptionTab(zSUIEvent* pEvent);
  void OnHelpTabButton(zSUIEvent* pEvent);
  void OnEngineeringTabButton(zSUIEvent* pEvent);

  // The first three tabs.
  void QuitToMenu();
  void Restart();
  void Resume();
  void SelectTab(zInt32 iTab);

  void MainPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void HelpPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void LogbookPhase(zUInt32 uEvent, const zSTimePair* pTime);
  void OptionPhase(zUInt32 uEvent, const zSTimePair* pTime);

  zUInt8 m_bRestartAllowed = 0;
  zUInt8 m_bIntroRun = 0;
  zUInt8 m_bSkipEscapeOnce = 0;
  zUInt8 m_bOpenLogbook = 0;
  zInt32 m_iLogbookPageKind = 0;
  zInt32 m_iLogbookEntry = 0;
  // The logbook's category to open on; -1 keeps the logbook's own.
  zInt32 m_iLogbookCategory = -1;
  zUInt8 m_bOpenHelpBook = 0;
  zInt32 m_iHelpBookEntry = 0;
  zUInt8 m_bRestartRequest = 0;
  zUInt8 m_bQuitRequest = 0;
  zCVhLogbook m_oLogbook;
  zCVhHelpbook m_oHelpbook;
  zCVhOption m_oOption;
  zCGameScene* m_pGameScene = nullptr;
  // The selected tab; its button shows it active.
  zInt32 m_iSelectedTab = kTabNone;
  zCUIWindow* m_pMask = nullptr;  // owned, with every window below in it
  zCVhBoard* m_pPanel = nullptr;
  zCVhButton* m_apTabs[kTabNone] = {};
  zCVhBoard* m_pOptionBoard = nullptr;
  zCVhBoard* m_pHelpBoard = nullptr;
  zCVhBoard* m_pLogbookBoard = nullptr;

 private:
  void OnQuitTab(zSUIEvent*) { QuitToMenu(); }
  void OnRestartTab(zSUIEvent*) { Restart(); }
  void OnContinueTab(zSUIEvent*) { Resume(); }
  // The board of the phase opens by the opening rule; the others' open requests are its leave's.
  void UpdateBoardPhase(zUInt32 uEvent, zInt32 iTab, zCVhBoard* pBoard);
  void DestroyScreen();
};
