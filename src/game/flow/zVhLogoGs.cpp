/*
 * Counts the display time down from each activation and marks the state done when it runs out or a
 * key cuts it short. Deactivation drops the window and the sound.
 */
#include "game/flow/zVhLogoGs.h"

#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWindow.h"
#include "game/flow/zVhDialogStates.h"

zCVhLogoGs::~zCVhLogoGs() { DestroyWindow(); }

void zCVhLogoGs::DestroyWindow() {
  delete m_pWindow;
  m_pWindow = nullptr;
}

void zCVhLogoGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_fTimeLeft = kDisplaySeconds;
}

void zCVhLogoGs::OnDeactivate(const zSTimePair* pTime) {
  DestroyWindow();
  if (m_oSound.IsPlaying()) m_oSound.Stop();
  m_oSound.Release();
  zIGameState::OnDeactivate(pTime);
}

void zCVhLogoGs::Update(const zSTimePair* pTime) {
  // Without a time pair the countdown stands still, but the keys still work.
  m_fTimeLeft -= pTime ? pTime->m_fDt : 0.0f;
  if (m_fTimeLeft <= 0.0f || zVhKeyWentDown(zKEY_ESCAPE) || zVhKeyWentDown(zKEY_MOUSE_LEFT)) m_bDone = 1;
}
