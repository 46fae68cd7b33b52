#include "game/run/zVhRunWarmup.h"

#include "engine/ui/zUIWindow.h"

void zCVhRunWarmup::Start(const zSCallback& onDone) {
  m_oOnDone = onDone;
  m_uPlacedCount = 0;
  m_bActive = true;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(true);
}

void zCVhRunWarmup::Stop() {
  m_bActive = false;
  m_oOnDone = zSCallback();
  m_uPlacedCount = 0;
  if (m_pStartButton) m_pStartButton->SetVisibleNow(false);
}

void zCVhRunWarmup::OnStartMission(zSUIEvent*) {
  if (!m_bActive) return;
  m_bActive = false;
  // The callback may stop the warm-up, which clears it: called from a copy.
  const zSCallback onDone = m_oOnDone;
  onDone.InvokeIfSet(0);
}
