#pragma once
// The pause state: lies over the run with the game scene paused, and closes with what the player
// chose (resume, restart or skip the intro, quit to the campaign) for the run to read in its
// child-closing hook.

#include "engine/app/zGameState.h"
#include "game/hud/zVhWindowRecords.h"

class zCGameScene;
class zCUIWindow;
struct zSUIActionEvent;

class zCVhPauseMenuGs : public zIGameState {
  Z_REFLECT_OBJECT(zCVhPauseMenuGs, zIGameState, 0x4a2ea4, concrete)

 public:
  // The tabs, in their order on the panel; kTabNone selects none.
  enum : zInt32 { kTabQuit, kTabRestart, kTabContinue, kTabOption, kTabHelp, kTabLogbook, kTabNone };
  // The logbook page kind that opens the entry list rather than one entry.
  static constexpr zInt32 kLogbookListPage = 4;

  ~zCVhPauseMenuGs() override;

  // The pusher sets the flags and the game scene before the push; the scene is paused while the
  // state lives.
  void OnActivate(const zSTimePair* pTime) override;
  void OnDeactivate(const zSTimePair* pTime) override;
  // Escape closes, except in the frame the state opened in: the press that opened it is still
  // down then.
  void Update(const zSTimePair* pTime) override;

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
  zUInt8 m_bOpenHelpBook = 0;
  zInt32 m_iHelpBookEntry = 0;
  zUInt8 m_bRestartRequest = 0;
  zUInt8 m_bQuitRequest = 0;
  zCVhLogbook m_oLogbook;
  zCVhHelpbook m_oHelpbook;
  zCVhOption m_oOption;
  zCGameScene* m_pGameScene = nullptr;
  // The selected tab; the tab buttons show it once the pause screen builds them.
  zInt32 m_iSelectedTab = kTabNone;
  zCUIWindow* m_pPanel = nullptr;  // owned

 private:
  // The stand-in panel's first three tabs.
  void OnQuitButton(zSUIActionEvent*) { QuitToMenu(); }
  void OnRestartButton(zSUIActionEvent*) { Restart(); }
  void OnContinueButton(zSUIActionEvent*) { Resume(); }
};
