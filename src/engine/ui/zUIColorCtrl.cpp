/*
 * Shows the control's colour as a swatch and lets a click replace it through a modal picker. A
 * press opens the picker on the current colour with OnPickResult bound to it; the picker fires
 * that listener as it closes, and ChangeColor compares, stores and notifies. Cancel takes the same
 * way back, but it hands over the colour the picker opened with, so an unchanged control reports
 * nothing.
 */
#include "engine/ui/zUIColorCtrl.h"

#include "engine/ui/zUIColorPick.h"
#include "engine/ui/zUIManager.h"

zCUIColorCtrl::zCUIColorCtrl() {
  SetMargins(0);
  SetSpacing(1);
  UpdateContentSize();
}

void zCUIColorCtrl::UpdateContentSize() {
  SetContentMinSize(0, GetFontLineHeight());
}

void zCUIColorCtrl::HandleMouse(zSUIEvent* pEvent) {
  zCUIWindow::HandleMouse(pEvent);
  const zSUiMouseButton& left = pEvent->m_oMouse.m_aButtons[0];
  const zSUiMouseButton& right = pEvent->m_oMouse.m_aButtons[1];
  if (!m_bEditable || !(left.m_bPressed || right.m_bPressed) || !IsEnabledInTree()) return;
  zCUIManager* pManager = zCUIManager::Get();
  if (!pManager) return;
  zCColorPickWindow* pPicker = zNewColorPickWindow();
  pPicker->SetColor(m_cColor);
  // Bound before the picker is shown: its plane and strips ignore drags while no listener is set.
  pPicker->m_oOnResult.Bind(zSTCallback<void(zSUIActionEvent*)>::Bind<&zCUIColorCtrl::OnPickResult>(this));
  pManager->ShowModalAtPoint(pPicker);
}

void zCUIColorCtrl::OnPickResult(zSUIActionEvent* pEvent) {
  ChangeColor(static_cast<zCColorPickWindow*>(pEvent->m_pWindow)->m_cColor);
}

void zCUIColorCtrl::ChangeColor(const zCColor& color) {
  if (color.m_fR == m_cColor.m_fR && color.m_fG == m_cColor.m_fG && color.m_fB == m_cColor.m_fB &&
      color.m_fA == m_cColor.m_fA)
    return;
  m_cColor = color;
  zSUIActionEvent event{this, 1};
  Notify(&event);
}

void zCUIColorCtrl::Render(zSUIRenderContext* pContext) {
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zFloat fScale = draw.m_fScale;
  const zInt32 iWidth = GetClientWidth(), iHeight = GetClientHeight();
  const auto at = [&](zInt32 x, zInt32 y) {
    return draw.ToScreen(zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX + x), zFloat(pContext->m_i2ContentOrigin.m_iY + y)));
  };
  const auto size = [&](zInt32 w, zInt32 h) { return draw.ToScreenSize(zCVec2(zFloat(w), zFloat(h))); };
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f), grey(0.5f, 0.5f, 0.5f, 1.0f);
  // Halves round down: at a width of 15 each black quarter is 7 wide, and column 14 stays white
  // under the colour.
  const zInt32 iHalfW = iWidth / 2, iHalfH = iHeight / 2;
  pModule->FillRect(at(0, 0), size(iWidth, iHeight), white);
  pModule->FillRect(at(0, 0), size(iHalfW, iHalfH), black);
  pModule->FillRect(at(iHalfW, iHalfH), size(iHalfW, iHalfH), black);
  pModule->FillRect(at(0, 0), size(iWidth, iHeight), m_cColor);
  if (IsInputEnabled()) {
    pModule->DrawRect(at(0, 0), size(iWidth, iHeight), fScale, black);
  } else {
    pModule->DrawRect(at(0, 0), size(iWidth, iHeight), fScale, grey);
    // A second frame one unit further in makes the outline of a control without input twice as
    // thick.
    pModule->DrawRect(at(1, 1), size(iWidth - 2, iHeight - 2), fScale, grey);
  }
}
