/*
 * Constructs the plain layout window, label and button, and measures, wraps and draws the label. A
 * label's content size comes from its unwrapped title, while drawing and GetWrappedTextHeight
 * break the title to the client area the layout has given it. A change of title or scale therefore
 * measures again at once, but the wrapped lines are worked out afresh at each use and never
 * stored.
 */
#include "engine/ui/zUIWidgets.h"

#include "engine/ui/zUILayout.h"

// ---------------------------------------------------------------------------------------------------
// Layout window

zCUILayoutWindow::zCUILayoutWindow() { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0; }

// Returns a bare heap pointer attached to no parent, as the label and button factories below do.
zCUILayoutWindow* zNewUILayoutWindow() { return new zCUILayoutWindow(); }

// ---------------------------------------------------------------------------------------------------
// Label

zCUILabel::zCUILabel() {
  m_iHAlign = 0;
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
}

zCUILabel* zNewUILabel() { return new zCUILabel(); }

namespace {

// The text inset of a label's content size.
constexpr zInt32 kLabelInsetX = 5;
constexpr zInt32 kLabelInsetY = 0;

}  // namespace

// Fractions are cut off before the inset is added: a title measured at 42.7 x 16.0 gives 47 x 16.
// An empty title with line height 16 and scale 1.5 gives 0 x 24.
void zCUILabel::UpdateContentSize() {
  const zCFont* pFont = PeekFont();
  zCInt2 size(0, 0);
  if (pFont && m_sTitle.IsEmpty()) {
    size.m_iY = zInt32(zFloat(pFont->m_oAttributes.m_uLineHeight) * m_fTextScale);
  } else if (pFont) {
    zCVec2 measured;
    zCFont::GetTextSize(m_sTitle, *pFont, measured, m_fTextScale, -1);
    size = zCInt2(zInt32(measured.m_fX) + kLabelInsetX, zInt32(measured.m_fY) + kLabelInsetY);
  }
  SetContentMinSize(size.m_iX, size.m_iY);
}

void zCUILabel::SetTitle(const zCStringView& title) {
  if (m_sTitle.Equals(title)) return;
  m_sTitle = title;
  UpdateContentSize();
  // While a content-size update is running, the new size is recorded but no layout is started from
  // inside it.
  if (!zUIContentSizeUpdateRunning()) UpdateLayout();
}

// Measures again but, unlike SetTitle, does not itself call UpdateLayout.
void zCUILabel::SetTextScale(zFloat fScale) {
  m_fTextScale = fScale;
  UpdateContentSize();
}

namespace {

// The title broken into lines for the label's client area at its text scale.
void UILabelWrap(const zCUILabel& label, const zCFont& font, zCString& wrapped) {
  zCString work;
  zCFont::WrapText(font, wrapped, label.m_sTitle, work,
                   zCVec2(zFloat(label.GetClientWidth()), zFloat(label.GetClientHeight())), label.m_fTextScale);
}

}  // namespace

// Depends on the current client width, so the answer holds only until the next resize.
zInt32 zCUILabel::GetWrappedTextHeight() const {
  const zCFont* pFont = PeekFont();
  if (!pFont) return kLabelInsetY;
  zCString wrapped;
  UILabelWrap(*this, *pFont, wrapped);
  zCVec2 size;
  zCFont::GetTextSize(wrapped, *pFont, size, m_fTextScale, -1);
  return zInt32(size.m_fY) + kLabelInsetY;
}

void zCUILabel::Draw(zSUIRenderContext* pContext) {
  // The frame comes before the early returns, so a label with no title or font still shows it.
  if (m_bDrawFrame) DrawFrame(pContext, 0, 0.0f);
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule || m_sTitle.IsEmpty()) return;
  const zCFont* pFont = PeekFont();
  if (!pFont) return;
  zCString wrapped;
  if (!m_bRendererWraps) UILabelWrap(*this, *pFont, wrapped);
  // The view borrows its characters, so wrapped is declared outside the branch to live until the
  // draw call.
  const zCStringView text = m_bRendererWraps ? zCStringView(m_sTitle) : zCStringView(wrapped);
  const zFloat s = pContext->m_oDraw.m_fScale;
  const zCVec2 min = pContext->m_oDraw.ToScreen(
      zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY)));
  // Client sizes are in unscaled units: with min at (10, 20), scale 2 and a client area of 100 x
  // 16, max is (210, 52).
  const zCVec2 max(min.m_fX + zFloat(GetClientWidth()) * s, min.m_fY + zFloat(GetClientHeight()) * s);
  // Disabled, or under a disabled window: grey at the full tree opacity.
  zCColor colour = IsEnabledInTree() ? m_cTextColor : zCColor(0.5f, 0.5f, 0.5f, 1.0f);
  // Applies to both colours: an alpha of 0.8 under an opacity of 0.5 draws at 0.4.
  colour.m_fA *= GetEffectiveOpacity();
  pModule->DrawTextBox(pFont, text, min, max, colour, s * m_fTextScale, zUInt32(m_iHAlign), zUInt32(m_iVAlign),
                       m_bRendererWraps != 0);
}

// ---------------------------------------------------------------------------------------------------
// Button

zCUIButton::zCUIButton() {
  m_iHAlign = 1;
  m_iVAlign = 1;
  // Unlike the label and the layout window, a button keeps a margin of 2 on each side.
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 2;
}

zCUIButton* zNewUIButton() { return new zCUIButton(); }
