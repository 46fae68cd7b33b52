#include "engine/app/zGame.h"

#include "engine/app/zEngine.h"

void zIGame::PopAllStates(const zSTimePair* pTime) {
  (void)pTime;
  m_bQuitting = 1;
}

void zIGame::AttachEngine() {
  if (zIEngine* pEngine = zGetEngine()) m_pUIDesktop = pEngine->m_pUIDesktop;
}

void zIGame::Activate(const zSTimePair* pTime) {
  m_bActive = 1;
  m_oTime = *pTime;
}

void zIGame::Deactivate(const zSTimePair* pTime) {
  m_bActive = 0;
  m_oTime = *pTime;
}
