#include "game/hud/zVhScrollPanel.h"

#include "engine/render/z2dRenderModule.h"
#include "engine/ui/zUIChildCreators.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIWidgets.h"
#include "game/hud/zVhStaticPictures.h"

#include <algorithm>

zCVhScrollPanel::zCVhScrollPanel() {
  SetMargins(0);
  m_pLayout = &zUIFixedLayout;
  for (zUInt32 i = 0; i < 3; ++i) m_ahBarPictures[i] = zVhDefaultButtonPictures[i].m_hResource;
}

void zCVhScrollPanel::CreateLayers(const zCInt2& viewport, zInt32 iBarWidth, zInt32 iStep, bool bBarAlpha, bool bHiddenBar) {
  delete m_pContent;
  m_i2Viewport = viewport;
  m_iBarWidth = iBarWidth;
  m_iStep = iStep;
  m_bBarAlpha = bBarAlpha ? 1 : 0;
  m_bHiddenBar = bHiddenBar ? 1 : 0;
  SetClipping(true);
  SetSize(viewport.m_iX + iBarWidth, viewport.m_iY);
  zCUILayoutWindow* pContent = zNewUILayoutWindow();
  pContent->m_pLayout = &zUIFixedLayout;
  zCUIWindow::SetParent(pContent, this);
  pContent->SetPosition(0, 0);
  pContent->SetSizeRaw(viewport.m_iX, viewport.m_iY);
  m_pContent = pContent;
  UpdateScrollRatio();
}

zInt32 zCVhScrollPanel::ScrollRange() const {
  return m_pContent ? std::max(0, m_pContent->GetHeight() - m_i2Viewport.m_iY) : 0;
}

void zCVhScrollPanel::UpdateScrollRatio() {
  const zInt32 iContent = m_pContent ? m_pContent->GetHeight() : 0;
  m_fRatio = iContent > m_i2Viewport.m_iY ? zFloat(m_i2Viewport.m_iY) / zFloat(iContent) : 1.0f;
  SetScrollPosition(m_fPosition);
}

void zCVhScrollPanel::SetScrollPosition(zFloat fPosition) {
  m_fPosition = ScrollRange() > 0 ? std::clamp(fPosition, 0.0f, 1.0f) : 0.0f;
  if (m_pContent) m_pContent->SetY(-zInt32(m_fPosition * zFloat(ScrollRange()) + 0.5f));
}

void zCVhScrollPanel::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  const zInt32 iRange = ScrollRange();
  if (!pMouse || pMouse->m_iWheel == 0 || iRange <= 0) return;
  // The wheel's +1 is up: the content moves down by one step.
  SetScrollPosition(m_fPosition - zFloat(pMouse->m_iWheel * m_iStep) / zFloat(iRange));
}

void zCVhScrollPanel::Draw(zSUIRenderContext* pContext) {
  if (m_bHiddenBar || m_iBarWidth <= 0 || m_fRatio >= 1.0f) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCColor colour(1.0f, 1.0f, 1.0f, m_bBarAlpha ? GetEffectiveOpacity() : 1.0f);
  const zFloat fLeft = zFloat(pContext->m_i2ContentOrigin.m_iX + m_i2Viewport.m_iX);
  const zFloat fTop = zFloat(pContext->m_i2ContentOrigin.m_iY);
  const zFloat fHeight = zFloat(m_i2Viewport.m_iY);
  const zFloat fThumb = fHeight * m_fRatio;
  const zFloat fThumbTop = fTop + (fHeight - fThumb) * m_fPosition;
  const zFloat fRight = fLeft + zFloat(m_iBarWidth);
  if (!m_ahBarPictures[0].IsEmpty())
    zDraw2dTexturePart(draw, zCVec2(fLeft, fTop), m_ahBarPictures[0], zCVec2(fRight, fTop + fHeight), colour);
  if (!m_ahBarPictures[2].IsEmpty())
    zDraw2dTexturePart(draw, zCVec2(fLeft, fThumbTop), m_ahBarPictures[2], zCVec2(fRight, fThumbTop + fThumb), colour);
}
