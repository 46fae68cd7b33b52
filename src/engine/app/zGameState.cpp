/*
 * Runs one state's part of a frame and ties its input actions, cursor and phase to its time on the
 * game's stack. UpdateChain walks from a state to its child, so a parent updates before its child
 * and post-updates after it. Pushes and pops are handed to the game, and the phase calls all work
 * through m_pfnPhase.
 */
#include "engine/app/zGameState.h"

#include "common/core/zCursor.h"
#include "engine/app/zEngine.h"
#include "engine/app/zGame.h"

zIGameState::zIGameState()
    : m_pParent(nullptr),
      m_pChild(nullptr),
      m_pGame(nullptr),
      m_bDone(0),
      m_bUpdated(0),
      m_bForeground(0),
      m_tbShowCursor(zCTriBool::kNeither),
      m_bSavedCursor(0),
      m_pfnPhase(nullptr) {}

zIGameState::~zIGameState() = default;

bool zIGameState::CanQuit() { return true; }

void zIGameState::OnActivate(const zSTimePair*) {
  zCInputModule* pModule = zGetInputModule();
  if (!pModule) return;
  for (zSInputActionStateLink* p = m_lInputActions.Begin(); !zCInputActionStateList::AtEnd(p); p = p->m_pNext)
    pModule->AddAction(p->m_pAction);
}

// Walks the same list as OnActivate, so an action taken out of m_lInputActions in between is not
// removed from the module here.
void zIGameState::OnDeactivate(const zSTimePair*) {
  zCInputModule* pModule = zGetInputModule();
  if (!pModule) return;
  for (zSInputActionStateLink* p = m_lInputActions.Begin(); !zCInputActionStateList::AtEnd(p); p = p->m_pNext)
    pModule->RemoveAction(p->m_pAction);
}

void zIGameState::OnPushingChild(const zSTimePair*) {}
void zIGameState::OnChildPushed(const zSTimePair*) {}
void zIGameState::OnPoppingChild(const zSTimePair*) {}
void zIGameState::OnChildPopped(const zSTimePair*) {}

void zIGameState::ApplyCursor(const zSTimePair*) {
  // Read before the mode is applied, since zShowCursor may change it, and read even when the mode
  // leaves the cursor alone.
  m_bSavedCursor = zIsCursorShown() ? 1 : 0;
  if (m_tbShowCursor.m_iValue == zCTriBool::kNeither) return;
  // zShowCursor tells the window system only when the visibility changes.
  zShowCursor(m_tbShowCursor.m_iValue == zCTriBool::kTrue);
}

void zIGameState::RestoreCursor(const zSTimePair*) {
  if (m_tbShowCursor.m_iValue == zCTriBool::kNeither) return;
  zShowCursor(m_bSavedCursor != 0);
}

void zIGameState::Update(const zSTimePair*) {}
void zIGameState::PostUpdate(const zSTimePair*) {}
void zIGameState::OnGameEvent(zUInt32) {}

bool zIGameState::IsEngineQuitting() {
  const zIEngine* pEngine = zGetEngine();
  return pEngine && pEngine->IsQuitting();
}

bool zIGameState::CanBePopped() const {
  return m_bForeground || (m_pGame && m_pGame->IsModalWindowOpen());
}

void zIGameState::UpdateChain(const zSTimePair* pTime) {
  // The game is read again after each call: an update may pop this very state's child, and a pop
  // of this state ends its part in the chain.
  Update(pTime);
  if (zIGameState* pChild = m_pChild) {
    // A done child that may not be popped yet still runs its chain, so the states above it keep
    // updating.
    if ((pChild->m_bDone || IsEngineQuitting()) && pChild->CanBePopped())
      m_pGame->PopState(pTime);
    else
      pChild->UpdateChain(pTime);
  }
  PostUpdate(pTime);
  // A state that raises m_bDone in its own update is popped here in the same frame. The pop can
  // destroy this object, so nothing may touch a member after it.
  if (m_pGame && (m_bDone || IsEngineQuitting()) && CanBePopped()) m_pGame->PopState(pTime);
}

void zIGameState::PushState(const zSTimePair* pTime, zIGameState* pState) {
  if (m_pGame) m_pGame->DoPushState(pTime, pState);
}

void zIGameState::SetPhase(zFnGamePhase pfnPhase, const zSTimePair* pTime) {
  if (pfnPhase == m_pfnPhase) return;
  if (m_pfnPhase) (this->*m_pfnPhase)(kGamePhaseLeave, pTime);
  EnterFirstPhase(pfnPhase, pTime);
}

// The pointer is stored before the call, so IsPhase already names the new phase during its enter
// event.
void zIGameState::EnterFirstPhase(zFnGamePhase pfnPhase, const zSTimePair* pTime) {
  m_pfnPhase = pfnPhase;
  if (m_pfnPhase) (this->*m_pfnPhase)(kGamePhaseEnter, pTime);
}

void zIGameState::UpdatePhase(const zSTimePair* pTime) {
  if (m_pfnPhase) (this->*m_pfnPhase)(kGamePhaseUpdate, pTime);
}

// Clearing the pointer makes a second call do nothing and lets SetPhase enter the same phase again
// later.
void zIGameState::LeavePhase(const zSTimePair* pTime) {
  if (m_pfnPhase) (this->*m_pfnPhase)(kGamePhaseLeave, pTime);
  m_pfnPhase = nullptr;
}
