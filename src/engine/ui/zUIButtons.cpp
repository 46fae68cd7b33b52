// The text button: its click rule, content size and drawing.
#include "engine/render/z2dRenderModule.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"

namespace {

const zCFont* UIButtonFont(const zCUIWindow& window) {
  const zCTResourceRef<zCFont>* pRef = window.GetFont();
  return pRef ? pRef->Peek() : nullptr;
}

}  // namespace

void zCUIButton::SetTitle(const zCStringView& title) {
  zCUIWindow::SetTitle(title);
  UpdateContentSize();
}

void zCUIButton::SetIcon(const zCResourceHandle& icon) {
  m_hIcon = icon;
  UpdateContentSize();
}

void zCUIButton::UpdateContentSize() {
  const zCFont* pFont = UIButtonFont(*this);
  if (!pFont) return;
  zCInt2 size(0, zInt32(pFont->m_oAttributes.m_uLineHeight));
  if (!m_sTitle.IsEmpty()) size = zCFont::GetTextSizeInt(m_sTitle, *pFont, 1.0f, -1);
  const zInt32 width = size.m_iX + (m_hIcon.IsEmpty() ? 0 : size.m_iY + 4);
  SetContentMinSize(width, size.m_iY);
}

void zCUIButton::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (!m_oClick.OnMouse(*pMouse) || !IsEnabledInTree()) return;
  if (m_oClickHandler.IsSet()) {
    zSUIEvent event;
    event.m_pWindow = this;
    event.m_iX = iX;
    event.m_iY = iY;
    event.m_oMouse = *pMouse;
    m_oClickHandler.Invoke(&event);
  }
  zSUIActionEvent action{this, 1};
  Notify(&action);
}

void zCUIButton::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  m_oClick.Reset();
}

void zCUIButton::Draw(zSUIRenderContext* pContext) {
  const bool enabled = m_bEnabled && (!m_pParent || m_pParent->IsEnabledInTree());
  const zFloat alpha = GetEffectiveOpacity();
  const zFloat frameAlpha = enabled ? alpha : alpha * 0.5f;
  // An opacity of 0 would ask the frame for the window's own.
  if (frameAlpha > 0.0f) DrawFrame(pContext, m_bHovered ? 3 : 4, frameAlpha);

  const zFloat s = pContext->m_oDraw.m_fScale;
  zCVec2 min(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  zFloat width = zFloat(GetClientWidth());
  const zFloat height = zFloat(GetClientHeight());
  if (!m_hIcon.IsEmpty()) {
    const zCVec2 corner(min.m_fX + 2.0f, min.m_fY);
    zDraw2dTexturePart(pContext->m_oDraw, corner, m_hIcon, zCVec2(corner.m_fX + height, corner.m_fY + height),
                       zCColor(1.0f, 1.0f, 1.0f, frameAlpha));
    min.m_fX += height + 4.0f;
    width -= height + 4.0f;
  }

  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = UIButtonFont(*this);
  if (!pModule || !pFont || m_sTitle.IsEmpty()) return;
  zCColor colour = enabled ? m_cTextColor : zCColor(0.5f, 0.5f, 0.5f, 1.0f);
  colour.m_fA = alpha;
  const zCVec2 topLeft = pContext->m_oDraw.ToScreen(min);
  const zCVec2 bottomRight(topLeft.m_fX + width * s, topLeft.m_fY + height * s);
  pModule->DrawTextBox(pFont, m_sTitle, topLeft, bottomRight, colour, s, zUInt32(m_iHAlign), zUInt32(m_iVAlign), false);
}
