/*
 * Draws a texture, or a four-cornered part of it, stretched over a window's client area, and holds
 * the panel used inside open-close windows. Setting a texture only stores the handle; readiness is
 * tested again on each draw, so a picture whose texture is still loading appears by itself once
 * that is done. Sizing a window to its texture is a separate step that needs a ready texture at
 * the time of the call.
 */
#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"

namespace {

// Both load words at 1: read and on the graphics card. A texture still loading shows nothing. Stand-in
// content is never read from a file, so its load word may stay 0: the render module's default
// texture, which fills plain rectangles such as a cinematic's black bars, is such content.
zCTexture* UIPictureReadyTexture(const zCResourceHandle& handle) {
  zCTexture* pTexture = zTextureOf(handle);
  if (!pTexture || pTexture->m_uWatching != 1 || !pTexture->HasSize()) return nullptr;
  if (pTexture->m_uLoaded != 1 && !pTexture->HoldsDefaultContent()) return nullptr;
  return pTexture;
}

}  // namespace

zCUIPicture::zCUIPicture() {
  m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0;
  m_iSquare = 1;
}

zCUIPicture::~zCUIPicture() { m_hTexture.Release(); }

zCUIPicture* zNewUIPicture() { return new zCUIPicture(); }

void zCUIPicture::SetTexture(const zCResourceHandle& texture) { m_hTexture = texture; }

void zCUIPicture::SetSourceRect(const zCIntRect& rect) {
  const zInt32 x = rect.m_i2TopLeft.m_iX, y = rect.m_i2TopLeft.m_iY;
  const zInt32 w = rect.m_i2Size.m_iX, h = rect.m_i2Size.m_iY;
  // A rectangle at 16, 32 of size 8 by 8 becomes the corners (16, 32), (24, 32), (24, 40) and (16,
  // 40), clockwise from the top left.
  SetSourceQuad(zCInt2(x, y), zCInt2(x + w, y), zCInt2(x + w, y + h), zCInt2(x, y + h));
}

void zCUIPicture::SetSourceQuad(const zCInt2& topLeft, const zCInt2& topRight, const zCInt2& bottomRight,
                                const zCInt2& bottomLeft) {
  m_ai2Source[0] = topLeft;
  m_ai2Source[1] = topRight;
  m_ai2Source[2] = bottomRight;
  m_ai2Source[3] = bottomLeft;
}

void zUISizeToTexture(zCUIWindow* pWindow, const zCResourceHandle& texture) {
  const zCTexture* pTexture = UIPictureReadyTexture(texture);
  // Nothing is remembered for later: if the texture is not ready, the window keeps its size and
  // the caller has to ask again.
  if (!pTexture) return;
  const zInt32 w = zInt32(pTexture->GetWidth()), h = zInt32(pTexture->GetHeight());
  pWindow->m_iMinWidth = w;
  pWindow->m_iMinHeight = h;
  pWindow->SetSize(w, h);
  pWindow->AutoSize();
}

void zCUIPicture::SizeToTexture() { zUISizeToTexture(this, m_hTexture); }

void zCUIPicture::Draw(zSUIRenderContext* pContext) {
  zI2dRenderModule* pModule = pContext->GetModule();
  zCTexture* pTexture = UIPictureReadyTexture(m_hTexture);
  if (!pModule || !pTexture) return;
  // The fading works on a copy, so it does not build up from frame to frame. At full alpha, an
  // effective opacity of 0.5 on a disabled picture gives 0.125.
  zCColor colour = m_cColor;
  colour.m_fA *= GetEffectiveOpacity();
  // A disabled picture fades rather than greys.
  if (!IsEnabledInTree()) colour.m_fA *= 0.25f;

  zS2dQuad quad;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCVec2 min = draw.ToScreen(
      zCVec2(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY)));
  quad.m_fX0 = min.m_fX;
  quad.m_fY0 = min.m_fY;
  // Only the origin goes through ToScreen; the extents are lengths, so they take the scale without
  // any offset.
  quad.m_fX1 = min.m_fX + zFloat(GetClientWidth()) * draw.m_fScale;
  quad.m_fY1 = min.m_fY + zFloat(GetClientHeight()) * draw.m_fScale;
  // Four corners at zero mean that no source part was chosen, and the quad keeps the texture
  // coordinates it was created with.
  bool bWhole = true;
  for (const zCInt2& p : m_ai2Source) bWhole = bWhole && p.m_iX == 0 && p.m_iY == 0;
  if (!bWhole) {
    for (int k = 0; k < 4; ++k) {
      // Source corners are in texels: 64 on a texture 256 wide becomes 0.25.
      quad.m_afUv[2 * k] = zFloat(m_ai2Source[k].m_iX) * pTexture->m_fInvWidth;
      quad.m_afUv[2 * k + 1] = zFloat(m_ai2Source[k].m_iY) * pTexture->m_fInvHeight;
    }
  }
  quad.m_cColor = colour;
  pModule->DrawQuads(pTexture, &quad, 1, true);
}

// ---------------------------------------------------------------------------------------------------
// Open-close panel

zCUIOpenCloseWindowPanel::zCUIOpenCloseWindowPanel(zCUIWindow* pOwner) : m_pOwner(pOwner) {
  m_pLayout = &zUIVerticalLayout;
}

zCUIOpenCloseWindowPanel* zNewUIOpenCloseWindowPanel(zCUIWindow* pOwner) {
  return new zCUIOpenCloseWindowPanel(pOwner);
}

void zCUIOpenCloseWindowPanel::OnChildAdded(zCUIWindow* pChild) {
  zCUIWindow::OnChildAdded(pChild);
  // New content changes the height the panel needs, and the owner stacks the panel under its
  // header, so the owner has to lay out again. A panel without an owner skips this.
  if (m_pOwner) m_pOwner->Layout(true);
}
