/*
 * Paints a colour swatch in layers over the window's full rectangle, so that the black and white
 * quarters underneath show wherever the colour is transparent.
 */
#include "engine/ui/zUIColorZone.h"

zCColorZoneWindow::zCColorZoneWindow() { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0; }

zCColorZoneWindow* zNewColorZoneWindow() { return new zCColorZoneWindow(); }

void zCColorZoneWindow::Render(zSUIRenderContext* pContext) {
  if (!pContext->GetModule()) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCInt2 origin = pContext->m_i2Origin;
  const zCInt2 size = m_oRect.m_i2Size;
  const zCInt2 half(size.m_iX / 2, size.m_iY / 2);
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f), black(0.0f, 0.0f, 0.0f, 1.0f);
  zFill2dRect(draw, origin, size, white);
  zFill2dRect(draw, origin, half, black);
  // This quarter takes the remainder of an odd size: 15 splits into 7 and 8, so it still reaches
  // the far edge.
  zFill2dRect(draw, zCInt2(origin.m_iX + half.m_iX, origin.m_iY + half.m_iY),
              zCInt2(size.m_iX - half.m_iX, size.m_iY - half.m_iY), black);
  zFill2dRect(draw, origin, size, m_cColor);
  zDraw2dRect(draw, origin, size, 1.0f, black);
}

