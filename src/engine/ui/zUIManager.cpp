#include "engine/ui/zUIManager.h"

#include "engine/ui/zUILayout.h"

namespace {

void RemoveEvery(zCTArray<zCUIWindow*>& array, zCUIWindow* pWindow) {
  for (zUInt i = array.GetCount(); i-- > 0;)
    if (array[i] == pWindow) array.RemoveAt(i);
}

void RemoveFirst(zCTArray<zCUIWindow*>& array, zCUIWindow* pWindow) {
  zUInt uIndex;
  if (array.Find(pWindow, &uIndex)) array.RemoveAt(uIndex);
}

}  // namespace

zCUIManager::zCUIManager() { s_pManager = this; }

zCUIManager::~zCUIManager() {
  delete m_pToolTipLabel;
  // Each destruction takes the window out of the queue (ForgetWindow), with any repeated entry.
  while (!m_apDeleteQueue.IsEmpty()) delete m_apDeleteQueue[0];
  if (s_pManager == this) s_pManager = nullptr;
}

void zCUIManager::FrameStep(const zSTimePair* pTime) {
  if (pTime) m_oTime = *pTime;
  while (!m_apDeleteQueue.IsEmpty()) {
    zCUIWindow* pWindow = m_apDeleteQueue[0];
    RemoveFirst(m_apModals, pWindow);
    delete pWindow;
  }
  m_apDeleteQueue.Clear();
}

void zCUIManager::QueueDelete(zCUIWindow* pWindow) { m_apDeleteQueue.Append(pWindow); }

void zCUIManager::ForgetWindow(zCUIWindow* pWindow) {
  if (m_pMovingWindow == pWindow) m_pMovingWindow = nullptr, m_bMoved = 0;
  if (m_pKeyWindow == pWindow) m_pKeyWindow = nullptr;
  if (m_pCapture == pWindow) m_pCapture = nullptr;
  if (m_pToolTipLabel == pWindow) m_pToolTipLabel = nullptr, m_pToolTipOwner = nullptr;
  if (m_pToolTipOwner == pWindow) {
    m_pToolTipOwner = nullptr;
    if (m_pToolTipLabel) m_pToolTipLabel->m_bVisible = 0;
  }
  if (m_pKeyDispatchWindow == pWindow) m_pKeyDispatchWindow = nullptr;
  if (m_pHoverWindow == pWindow) m_pHoverWindow = nullptr;
  RemoveFirst(m_apScriptWindows, pWindow);
  RemoveEvery(m_apModals, pWindow);
  // A window destroyed while queued, or queued twice, is destroyed once.
  RemoveEvery(m_apDeleteQueue, pWindow);
}

// ---------------------------------------------------------------------------------------------------
// Desktop

zCUIDesktop::zCUIDesktop() {
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
  m_pLayout = &zUIFixedLayout;
  m_pDesktop = this;
}

void zCUIDesktop::SetRect(const zCIntRect& previous) {
  zCUIWindow::SetRect(previous);
  if (GetHeight() != 0) m_fAspect = zFloat(GetWidth()) / zFloat(GetHeight());
}
