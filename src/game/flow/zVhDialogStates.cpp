#include "game/flow/zVhDialogStates.h"

#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWindow.h"

#include <algorithm>

bool zVhKeyWentDown(zInt32 iKey) {
  const zCInputModule* pModule = zGetInputModule();
  return pModule && iKey > zKEY_NONE && iKey < zKEY_COUNT && pModule->GetKey(iKey).m_bWentDown;
}

namespace {

void DestroyPanel(zCUIWindow*& pPanel) {
  delete pPanel;
  pPanel = nullptr;
}

}  // namespace

zCVhGetPlayerNameGs::~zCVhGetPlayerNameGs() { DestroyPanel(m_pPanel); }

void zCVhGetPlayerNameGs::OnDeactivate(const zSTimePair* pTime) {
  DestroyPanel(m_pPanel);
  zIGameState::OnDeactivate(pTime);
}

void zCVhGetPlayerNameGs::Update(const zSTimePair*) {
  if (!zVhKeyWentDown(zKEY_ESCAPE)) return;
  m_bCancelled = 1;
  m_bDone = 1;
}

void zCVhGetPlayerNameGs::Confirm() {
  m_bCancelled = 0;
  m_bDone = 1;
}

zCVhMessageGs::~zCVhMessageGs() { DestroyPanel(m_pPanel); }

void zCVhMessageGs::OnDeactivate(const zSTimePair* pTime) {
  DestroyPanel(m_pPanel);
  zIGameState::OnDeactivate(pTime);
}

void zCVhMessageGs::Update(const zSTimePair*) {
  if (zVhKeyWentDown(zKEY_ESCAPE)) Answer(false);
}

void zCVhMessageGs::Answer(bool bConfirmed) {
  m_bConfirmed = bConfirmed;
  m_bDone = 1;
}

zCVhCreditsGs::~zCVhCreditsGs() {
  for (zCUIWindow*& pPanel : m_apPanels) DestroyPanel(pPanel);
}

void zCVhCreditsGs::OnDeactivate(const zSTimePair* pTime) {
  for (zCUIWindow*& pPanel : m_apPanels) DestroyPanel(pPanel);
  m_pScrollWindow = nullptr;
  zIGameState::OnDeactivate(pTime);
}

void zCVhCreditsGs::Update(const zSTimePair* pTime) {
  const zCInputModule* pModule = zGetInputModule();
  const bool bFast = pModule && pModule->IsKeyDown(zKEY_SPACE);
  const zFloat fDt = pTime ? pTime->m_fDt : 0.0f;
  m_fScrollPosition = std::clamp(m_fScrollPosition + fDt * (bFast ? kFastScrollRate : kScrollRate), 0.0f, 1.0f);
  if (zVhKeyWentDown(zKEY_ESCAPE) || m_fScrollPosition >= 1.0f) m_bDone = 1;
}
