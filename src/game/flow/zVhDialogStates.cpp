#include "game/flow/zVhDialogStates.h"

#include "engine/input/zInputModule.h"
#include "engine/ui/zUIWindow.h"
#include "game/flow/zVhStandInPanel.h"

#include <algorithm>

bool zVhKeyWentDown(zInt32 iKey) {
  const zCInputModule* pModule = zGetInputModule();
  return pModule && iKey > zKEY_NONE && iKey < zKEY_COUNT && pModule->GetKey(iKey).m_bWentDown;
}

zCVhGetPlayerNameGs::~zCVhGetPlayerNameGs() { zVhDestroyStandInPanel(m_pPanel); }

void zCVhGetPlayerNameGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_pPanel = zVhNewStandInPanel(*this, 400, 160);
  zVhAddStandInButton(m_pPanel, "Create"_zl, zVhStandInAction<&zCVhGetPlayerNameGs::OnCreateButton>(this));
  zVhAddStandInButton(m_pPanel, "Cancel"_zl, zVhStandInAction<&zCVhGetPlayerNameGs::OnCancelButton>(this));
}

void zCVhGetPlayerNameGs::OnCreateButton(zSUIActionEvent*) {
  if (m_sName.IsEmpty()) m_sName = kDefaultName;
  Confirm();
}

void zCVhGetPlayerNameGs::OnDeactivate(const zSTimePair* pTime) {
  zVhDestroyStandInPanel(m_pPanel);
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

zCVhMessageGs::~zCVhMessageGs() { zVhDestroyStandInPanel(m_pPanel); }

void zCVhMessageGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_pPanel = zVhNewStandInPanel(*this, 400, 160);
  zVhAddStandInButton(m_pPanel, "Yes"_zl, zVhStandInAction<&zCVhMessageGs::OnYesButton>(this));
  zVhAddStandInButton(m_pPanel, "No"_zl, zVhStandInAction<&zCVhMessageGs::OnNoButton>(this));
}

void zCVhMessageGs::OnDeactivate(const zSTimePair* pTime) {
  zVhDestroyStandInPanel(m_pPanel);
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
  for (zCUIWindow*& pPanel : m_apPanels) zVhDestroyStandInPanel(pPanel);
}

void zCVhCreditsGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  m_apPanels[0] = zVhNewStandInPanel(*this, 400, 160);
  zVhAddStandInButton(m_apPanels[0], "Close"_zl, zVhStandInAction<&zCVhCreditsGs::OnCloseButton>(this));
}

void zCVhCreditsGs::OnDeactivate(const zSTimePair* pTime) {
  for (zCUIWindow*& pPanel : m_apPanels) zVhDestroyStandInPanel(pPanel);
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
