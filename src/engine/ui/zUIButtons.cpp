// The clickable widgets: the text button, the picture button and the check box.
#include "engine/render/z2dRenderModule.h"
#include "common/core/zCursor.h"
#include "common/files/zMiniIni.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWidgets.h"

namespace {

// The click handler, when set, with the widget, the position in it and the mouse record.
void UIButtonReportClick(zCUIWindow& window, const zSUIHandler& handler, zInt32 iX, zInt32 iY,
                         const zSUIMouseState& mouse) {
  if (!handler.IsSet()) return;
  zSUIEvent event;
  event.m_pWindow = &window;
  event.m_iX = iX;
  event.m_iY = iY;
  event.m_oMouse = mouse;
  handler.Invoke(&event);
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

// The icon is a square as tall as the text, with 4 pixels added for the gaps: a text of 60 by 16
// asks for 60 + 16 + 4 = 80 by 16. Without a font nothing can be measured and the former minimum
// stays.
void zCUIButton::UpdateContentSize() {
  const zCFont* pFont = PeekFont();
  if (!pFont) return;
  // With no title the height is still one font line, which also gives an icon on its own its size.
  zCInt2 size(0, GetFontLineHeight());
  if (!m_sTitle.IsEmpty()) size = zCFont::GetTextSizeInt(m_sTitle, *pFont, 1.0f, -1);
  const zInt32 width = size.m_iX + (m_hIcon.IsEmpty() ? 0 : size.m_iY + 4);
  SetContentMinSize(width, size.m_iY);
}

void zCUIButton::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  // The click tracker comes first in the test so that it sees the mouse record even while the
  // button is disabled; swapping the two would leave its pressed state out of date.
  if (!m_oClick.OnMouse(*pMouse) || !IsEnabledInTree()) return;
  UIButtonReportClick(*this, m_oClickHandler, iX, iY, *pMouse);
  // The handler runs before the notification, which still uses this window, so a handler must not
  // destroy the button on the spot.
  zSUIActionEvent action{this, 1};
  Notify(&action);
}

void zCUIButton::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  // Forgets a press begun here, so that it can't be completed after the mouse has left and come
  // back.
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
    // At a height of 16 the icon spans 2 to 18 from the left edge and the text starts at 20, in a
    // box narrower by the same 20.
    zDraw2dTexturePart(pContext->m_oDraw, corner, m_hIcon, zCVec2(corner.m_fX + height, corner.m_fY + height),
                       zCColor(1.0f, 1.0f, 1.0f, frameAlpha));
    min.m_fX += height + 4.0f;
    width -= height + 4.0f;
  }

  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  if (!pModule || !pFont || m_sTitle.IsEmpty()) return;
  zCColor colour = enabled ? m_cTextColor : zCColor(0.5f, 0.5f, 0.5f, 1.0f);
  // The window's opacity replaces the alpha of the text colour. A disabled button greys its text
  // at full opacity, while its frame and icon drop to half.
  colour.m_fA = alpha;
  // The text box wants screen coordinates, so the corner is converted and the extents are
  // multiplied by the scale here; the icon above was passed unscaled, along with the draw context.
  const zCVec2 topLeft = pContext->m_oDraw.ToScreen(min);
  const zCVec2 bottomRight(topLeft.m_fX + width * s, topLeft.m_fY + height * s);
  pModule->DrawTextBox(pFont, m_sTitle, topLeft, bottomRight, colour, s, zUInt32(m_iHAlign), zUInt32(m_iVAlign), false);
}

// ---------------------------------------------------------------------------------------------------
// Picture button

void zCUIPictureButton::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  // The key window follows the mouse only for a button that also has the hand cursor, since that
  // test is nested in this one.
  if (m_bHandCursor) {
    zSetSystemCursor(1);
    // Only a move makes it the key window: keys may have moved the key window away meanwhile.
    if (m_bKeyFollowsMouse && (iX != m_i2LastMouse.m_iX || iY != m_i2LastMouse.m_iY)) MakeKeyWindow();
  }
  if (m_oClick.OnMouse(*pMouse) && IsEnabledInTree()) {
    UIButtonReportClick(*this, m_oClickHandler, iX, iY, *pMouse);
    zSUIActionEvent action{this, 1};
    Notify(&action);
  }
  // Stored last, because the move test above compares with the position of the previous call.
  m_i2LastMouse = zCInt2(iX, iY);
}

void zCUIPictureButton::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  m_oClick.Reset();
}

// A click without a mouse: the handler gets the middle of the widget and an empty mouse record. It
// neither checks whether the button is enabled nor sends the action event that RouteMouse sends.
void zCUIPictureButton::Click() {
  const zSUIMouseState none{};
  UIButtonReportClick(*this, m_oClickHandler, GetWidth() / 2, GetHeight() / 2, none);
}

void zCUIPictureButton::ApplyIniProperties() {
  zCUIWindow::ApplyIniProperties();
  if (!m_psIniFile || m_sSectionName.IsEmpty()) return;
  const zCString section(m_sSectionName);
  const auto read = [&](zSz key, zCResourceHandle& handle) {
    zCString value;
    zCResourceRef path;
    // A missing key or a text that is no valid path leaves the handle as it was, so pictures set
    // earlier survive an incomplete section.
    if (zMiniIniGetString(*m_psIniFile, section.GetText(), key, value) && path.FromText(value)) {
      zGetTexture(handle, path, zRESOURCE_DEFAULT_FLAGS);
    }
  };
  read("Picture", m_hPicture);
  read("PictureHover", m_hPictureHover);
}

void zCUIPictureButton::Draw(zSUIRenderContext* pContext) {
  // Where the key window follows the mouse, being the key window is the highlight, so keys can
  // move it too; otherwise it lasts while the button is pressed. With no hover picture the normal
  // one stays, and only the text colour changes.
  const bool highlighted = m_bKeyFollowsMouse ? IsKeyWindow() : m_oClick.m_bPressed != 0;
  const zCResourceHandle& picture = highlighted && !m_hPictureHover.IsEmpty() ? m_hPictureHover : m_hPicture;
  const zFloat alpha = GetEffectiveOpacity();
  const zCVec2 min(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  const zCVec2 max(min.m_fX + zFloat(GetClientWidth()), min.m_fY + zFloat(GetClientHeight()));
  const auto* texture = static_cast<const zCTexture*>(picture.Peek());
  if (texture && texture->IsLoaded()) {
    // Disabled, the picture falls to a quarter of the opacity, 0.8 to 0.2 for example; the text
    // below keeps the full value.
    const zCColor white(1.0f, 1.0f, 1.0f, IsEnabledInTree() ? alpha : alpha * 0.25f);
    zDraw2dTextureQuad(pContext->m_oDraw, white, min, max, zCInt2(0, 0),
                       zCInt2(zInt32(texture->GetWidth()), zInt32(texture->GetHeight())), picture);
  }
  zI2dRenderModule* pModule = pContext->GetModule();
  const zCFont* pFont = PeekFont();
  if (!pModule || !pFont || m_sTitle.IsEmpty()) return;
  zCColor colour = highlighted ? m_cHighlightTextColor : m_cTextColor;
  colour.m_fA = alpha;
  const zFloat s = pContext->m_oDraw.m_fScale;
  const zCVec2 topLeft = pContext->m_oDraw.ToScreen(min);
  const zCVec2 bottomRight(topLeft.m_fX + zFloat(GetClientWidth()) * s, topLeft.m_fY + zFloat(GetClientHeight()) * s);
  pModule->DrawTextBox(pFont, m_sTitle, topLeft, bottomRight, colour, s * m_fTextScale, 1, 1, false);
}

// ---------------------------------------------------------------------------------------------------
// Check box

void zCUICheckBox::HandleMouse(zSUIEvent* pEvent) {
  zCUIWindow::HandleMouse(pEvent);
  // Acts on the release alone; where the press began isn't checked here.
  if (!pEvent->m_oMouse.m_aButtons[0].m_bReleased) return;
  if (m_bToggleOnClick) {
    // Any value but 1 turns into 1, so a box in the grey third state becomes checked on its first
    // click. The value changes before the handler and the notification, which therefore read the
    // new one.
    m_oValue.m_iValue = m_oValue.m_iValue == 1 ? 0 : 1;
    UpdateBox();
  }
  UIButtonReportClick(*this, m_oClickHandler, pEvent->m_iX, pEvent->m_iY, pEvent->m_oMouse);
  zSUIActionEvent action{this, 1};
  Notify(&action);
}

void zCUICheckBox::SetTitle(const zCStringView& title) {
  if (m_pCaption) m_pCaption->SetTitle(title);
  UpdateLayout();
}

void zCUICheckBox::SetTextColor(const zCColor& color) {
  m_cTextColor = color;
  if (m_pCaption) m_pCaption->SetTextColor(color);
}

void zCUICheckBox::SetValue(zInt32 iValue) {
  m_oValue.m_iValue = iValue;
  UpdateBox();
}

void zCUICheckBox::UpdateBox() {
  if (!m_pBox) return;
  const zInt32 value = m_oValue.m_iValue;
  // Both states share one skin texture, side by side: the source starts at x 0 for value 0 and at
  // x 25 for value 1. Any other value shows the plain grey texture, or an empty handle when there
  // is no render module.
  if (value == 0 || value == 1) {
    if (zSUIDefaults* defaults = zCUIManager::GetCurrentDefaults()) m_pBox->SetTexture(defaults->m_rSkin.GetHandle());
    m_pBox->SetSourceRect(zCIntRect(value == 1 ? 25 : 0, 301, 25, 25));
    return;
  }
  zIRenderModule* module = zGetRenderModule();
  m_pBox->SetTexture(module ? module->m_hGreyTexture : zCResourceHandle());
}
