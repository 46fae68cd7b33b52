#include "engine/ui/zUIWidgets.h"

#include "engine/ui/zUILayout.h"

// ---------------------------------------------------------------------------------------------------
// Layout window

zCUILayoutWindow::zCUILayoutWindow() { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0; }

zCUILayoutWindow* zNewUILayoutWindow() { return new zCUILayoutWindow(); }

// ---------------------------------------------------------------------------------------------------
// Label

namespace {

const zCFont* UIWindowFont(const zCUIWindow& window) {
  const zCTResourceRef<zCFont>* pRef = window.GetFont();
  return pRef ? pRef->Peek() : nullptr;
}

}  // namespace

zCUILabel::zCUILabel() {
  m_iHAlign = 0;
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
}

zCUILabel* zNewUILabel() { return new zCUILabel(); }

void zCUILabel::UpdateContentSize() {
  const zCFont* pFont = UIWindowFont(*this);
  if (!pFont) return;
  const zCInt2 size = zCFont::GetTextSizeInt(m_sTitle, *pFont, m_fTextScale, -1);
  SetContentMinSize(size.m_iX, size.m_iY);
}

void zCUILabel::SetTitle(const zCStringView& title) {
  if (m_sTitle.Equals(title)) return;
  m_sTitle = title;
  UpdateContentSize();
  if (!zUIContentSizeUpdateRunning()) UpdateLayout();
}

void zCUILabel::Draw(zSUIRenderContext* pContext) {
  if (m_bDrawFrame) DrawFrame(pContext, 0, 0.0f);
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule || m_sTitle.IsEmpty()) return;
  const zCFont* pFont = UIWindowFont(*this);
  if (!pFont) return;
  const zFloat s = pContext->m_oDraw.m_fScale;
  const zCVec2 min = pContext->m_oDraw.ToScreen(
      zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY)));
  const zCVec2 max(min.m_fX + zFloat(GetClientWidth()) * s, min.m_fY + zFloat(GetClientHeight()) * s);
  zCColor colour = m_cTextColor;
  colour.m_fA *= GetEffectiveOpacity();
  pModule->DrawTextBox(pFont, m_sTitle, min, max, colour, s * m_fTextScale, zUInt32(m_iHAlign), zUInt32(m_iVAlign),
                       m_bRendererWraps != 0);
}

// ---------------------------------------------------------------------------------------------------
// Button

zCUIButton::zCUIButton() {
  m_iHAlign = 1;
  m_iVAlign = 1;
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 2;
}

zCUIButton* zNewUIButton() { return new zCUIButton(); }
