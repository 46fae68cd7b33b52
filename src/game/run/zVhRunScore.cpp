#include "game/run/zVhRunScore.h"

#include "engine/ui/zUIWindow.h"

void zCVhRunScore::Show(const zSCallback& onClose) {
  m_oOnClose = onClose;
  m_bShown = true;
  if (m_pScreen) m_pScreen->SetVisibleNow(true);
}

void zCVhRunScore::Hide() {
  m_bShown = false;
  m_oOnClose = zSCallback();
  if (m_pScreen) m_pScreen->SetVisibleNow(false);
}

void zCVhRunScore::OnContinue(zSUIEvent*) {
  if (!m_bShown) return;
  const zSCallback onClose = m_oOnClose;
  m_oOnClose = zSCallback();
  onClose.InvokeIfSet(0);
}
