/*
 * Draws a framed tool tip and ties it to the zone window that shows it. Mouse events reach the
 * zone through RouteMouse, which shows the tip, places it with PlaceToolTip, clamps it to its
 * parent and fires the hover-begin listener on the first event. Leaving the zone or hiding it ends
 * in EndHover, which fades the tip and fires the hover-end listener. The zone works without a tip
 * too: the listeners still fire.
 */
#include "game/hud/zVhToolTip.h"

#include "common/core/zRoutines.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"
#include "game/hud/zVhGameUiManager.h"

zCVhToolTip::zCVhToolTip() {
  SetFadeDuration(kFadeDuration);
  SetMargins(0);
  SetTakesMouse(false);
}

void zCVhToolTip::Draw(zSUIRenderContext* pContext) {
  zCTexture* pTexture = zTextureOf(m_rBackground);
  if (!pTexture || !pTexture->IsLoaded()) {
    if (m_rBackground.m_pOwner) m_rBackground.m_pOwner->FailUnresolved();
    return;
  }
  zI2dRenderModule* pModule = pContext->GetModule();
  if (!pModule) return;
  zFloat fAlpha = GetEffectiveOpacity();
  // A disabled tip or parent chain dims to a quarter, so 0.8 becomes 0.2. Frame and title share
  // this colour and dim together.
  if (!IsEnabled() || (GetParent() && !GetParent()->IsEnabledInTree())) fAlpha *= 0.25f;
  const zCColor colour(1.0f, 1.0f, 1.0f, fAlpha);
  const zFloat s = m_pHudManager ? m_pHudManager->GetUIScale() : 1.0f;
  const auto round = [this](zInt32 v) { return m_pHudManager ? m_pHudManager->ScaleRounded(zFloat(v)) : v; };
  const zInt32 w = GetWidth(), h = GetHeight();
  const zInt32 tw = zInt32(pTexture->GetWidth()), th = zInt32(pTexture->GetHeight());
  // Texture and window corners are paired by index. With a 512-pixel wide texture, a right slice
  // at 464, scale 0.5 and a 256-pixel wide window, the inner right edge lies at 256 - 48 * 0.5 =
  // 232.
  const zCVec2 texels[4] = {zCVec2(0.0f, 0.0f), zCVec2(zFloat(m_iSliceLeft), zFloat(m_iSliceTop)),
                            zCVec2(zFloat(m_iSliceRight), zFloat(m_iSliceBottom)), zCVec2(zFloat(tw), zFloat(th))};
  // Window pixels of the four corners: the outer ones, and the inner ones where the scaled slices end.
  const zCInt2 local[4] = {zCInt2(0, 0), zCInt2(round(m_iSliceLeft), round(m_iSliceTop)),
                           zCInt2(w - zSaturateToInt32(zFloat(tw - m_iSliceRight) * s),
                                  h - zSaturateToInt32(zFloat(th - m_iSliceBottom) * s)),
                           zCInt2(w, h)};
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCInt2 origin = pContext->m_i2Origin;
  zCVec2 corners[4];
  for (int k = 0; k < 4; ++k) {
    const zCVec2 p = draw.ToScreen(zCVec2(zFloat(origin.m_iX + local[k].m_iX), zFloat(origin.m_iY + local[k].m_iY)));
    // Whole pixels, so that neighbouring slices meet on the same edge.
    corners[k] = zCVec2(zFloat(zSaturateToInt32(p.m_fX)), zFloat(zSaturateToInt32(p.m_fY)));
  }
  pModule->DrawFrameEx(pTexture, texels, corners, colour);

  const zCFont* pFont = PeekFont();
  if (!pFont || m_sTitle.IsEmpty()) return;
  // The title box starts half an inset down and ends at the header height: inset 16 and header 48
  // give 8 to 48.
  const zInt32 halfInset = zInt32(0.5f * zFloat(m_iInsetY));
  const zCVec2 min =
      draw.ToScreen(zCVec2(zFloat(origin.m_iX + m_iInsetX), zFloat(origin.m_iY + halfInset)));
  const zCVec2 size(zFloat(w - 2 * m_iInsetX) * draw.m_fScale, zFloat(m_iHeaderHeight - halfInset) * draw.m_fScale);
  pModule->DrawTextBox(pFont, m_sTitle, min, zCVec2(min.m_fX + size.m_fX, min.m_fY + size.m_fY), colour, draw.m_fScale,
                       0, 1, false);
}

zCVhToolTipZone::zCVhToolTipZone() { SetMargins(0); }

zCVhToolTipZone::~zCVhToolTipZone() {
  delete m_pToolTip;
  m_pToolTip = nullptr;
}

zCInt2 zCVhToolTipZone::PlaceToolTip(zInt32 iX, zInt32 iY) const {
  const zCInt2 zone = GetScreenPosition();
  const zInt32 tw = m_pToolTip ? m_pToolTip->GetWidth() : 0, th = m_pToolTip ? m_pToolTip->GetHeight() : 0;
  switch (m_ePlacement) {
    case Above: return zCInt2(zone.m_iX + iX, zone.m_iY - th);
    case Below: return zCInt2(zone.m_iX + iX, zone.m_iY + GetHeight());
    case Right: return zCInt2(zone.m_iX + GetWidth(), zone.m_iY + iY);
    case Left: return zCInt2(zone.m_iX - tw, zone.m_iY + iY);
    case AboveRight: return zCInt2(zone.m_iX + GetWidth(), zone.m_iY - th);
    case AboveLeft: return zCInt2(zone.m_iX, zone.m_iY - th);
    case RightTop: return zCInt2(zone.m_iX + GetWidth(), zone.m_iY);
    case AtCursor:
    default: return zCInt2(zone.m_iX + iX, zone.m_iY + iY);
  }
}

void zCVhToolTipZone::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  // Read before the base class handles the event, which may change it.
  const bool bWasHovered = IsHovered();
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  if (m_pToolTip) {
    if (!m_pToolTip->IsVisible()) m_pToolTip->SetVisible(true, false);
    m_pToolTip->BringToFront();
    m_pToolTip->SetPosition(PlaceToolTip(iX, iY));
    // Clamping comes after placing, since PlaceToolTip ignores the parent's bounds.
    m_pToolTip->ClampToParent(false);
  }
  if (!bWasHovered) {
    zSUIEvent event;
    event.m_pWindow = this;
    m_oOnHoverBegin.Fire(&event);
  }
}

void zCVhToolTipZone::EndHover() {
  // The second argument false lets the tip fade instead of vanishing at once.
  if (m_pToolTip) m_pToolTip->SetVisible(false, false);
  zSUIEvent event;
  event.m_pWindow = this;
  m_oOnHoverEnd.Fire(&event);
}

void zCVhToolTipZone::OnMouseLeave() {
  zCUIWindow::OnMouseLeave();
  EndHover();
}

void zCVhToolTipZone::Relayout() {
  if (IsVisible()) return;
  // A hidden zone is no longer under the pointer: without this, the next routed event would leave
  // it and end the hover a second time.
  if (IsHovered()) zCUIWindow::OnMouseLeave();
  // The base call above bypasses this class's OnMouseLeave, so the end event fires once, from
  // here.
  EndHover();
}
