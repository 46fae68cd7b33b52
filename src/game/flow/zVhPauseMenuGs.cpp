#include "game/flow/zVhPauseMenuGs.h"

#include "engine/game/zGameScene.h"
#include "engine/input/zInputModule.h"
#include "game/flow/zVhDialogStates.h"
#include "game/flow/zVhStandInPanel.h"

zCVhPauseMenuGs::~zCVhPauseMenuGs() { zVhDestroyStandInPanel(m_pPanel); }

void zCVhPauseMenuGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  if (m_pGameScene) m_pGameScene->SetPaused(true);
  m_pPanel = zVhNewStandInPanel(*this, 400, 160);
  zVhAddStandInButton(m_pPanel, "Quit"_zl, zVhStandInAction<&zCVhPauseMenuGs::OnQuitButton>(this));
  // Restarting is offered where the run allows it, and in the intro as its skip.
  if (m_bRestartAllowed || m_bIntroRun)
    zVhAddStandInButton(m_pPanel, m_bRestartAllowed ? "Restart"_zl : "Skip intro"_zl,
                        zVhStandInAction<&zCVhPauseMenuGs::OnRestartButton>(this));
  zVhAddStandInButton(m_pPanel, "Continue"_zl, zVhStandInAction<&zCVhPauseMenuGs::OnContinueButton>(this));
  m_bSkipEscapeOnce = 1;
  m_bRestartRequest = 0;
  m_bQuitRequest = 0;
  if (m_bOpenLogbook)
    EnterFirstPhase(&zCVhPauseMenuGs::LogbookPhase, pTime);
  else if (m_bOpenHelpBook)
    EnterFirstPhase(&zCVhPauseMenuGs::HelpPhase, pTime);
  else
    EnterFirstPhase(&zCVhPauseMenuGs::MainPhase, pTime);
}

void zCVhPauseMenuGs::OnDeactivate(const zSTimePair* pTime) {
  LeavePhase(pTime);
  zVhDestroyStandInPanel(m_pPanel);
  if (m_pGameScene) m_pGameScene->SetPaused(false);
  zIGameState::OnDeactivate(pTime);
}

void zCVhPauseMenuGs::Update(const zSTimePair* pTime) {
  UpdatePhase(pTime);
  if (m_bSkipEscapeOnce)
    m_bSkipEscapeOnce = 0;
  else if (zVhKeyWentDown(zKEY_ESCAPE))
    m_bDone = 1;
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

void zCVhPauseMenuGs::Resume() {
  SelectTab(kTabContinue);
  m_bDone = 1;
}

void zCVhPauseMenuGs::SelectTab(zInt32 iTab) { m_iSelectedTab = iTab >= kTabQuit && iTab < kTabNone ? iTab : kTabNone; }

void zCVhPauseMenuGs::MainPhase(zUInt32 uEvent, const zSTimePair*) {
  if (uEvent == kGamePhaseEnter) SelectTab(kTabNone);
}

void zCVhPauseMenuGs::HelpPhase(zUInt32 uEvent, const zSTimePair*) {
  if (uEvent == kGamePhaseEnter) SelectTab(kTabHelp);
}

void zCVhPauseMenuGs::LogbookPhase(zUInt32 uEvent, const zSTimePair*) {
  if (uEvent == kGamePhaseEnter) SelectTab(kTabLogbook);
}

void zCVhPauseMenuGs::OptionPhase(zUInt32 uEvent, const zSTimePair*) {
  if (uEvent == kGamePhaseEnter) SelectTab(kTabOption);
}
