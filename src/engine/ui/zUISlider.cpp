// The slider: pressing and dragging sets the value, the bar shows it.
#include "engine/input/zInputModule.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIManager.h"

zCUISlider::zCUISlider() { m_iMarginLeft = m_iMarginRight = m_iMarginTop = m_iMarginBottom = 0; }

zCUISlider::~zCUISlider() { m_hBar.Release(); }

void zCUISlider::RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) {
  zCUIWindow::RouteMouse(iX, iY, pMouse);
  zCUIManager* pManager = zCUIManager::Get();
  const zSUiMouseButton& left = pMouse->m_aButtons[0];
  if (left.m_bPressed && pManager) pManager->SetMouseCapture(this);
  const zFloat innerWidth = zFloat(GetWidth() - m_iMarginLeft - m_iMarginRight);
  // A slider with no inner width has no position to read a value from.
  if (left.m_bDown && innerWidth > 0.0f) {
    zFloat value = m_fMaximum * zFloat(iX - 1) / innerWidth;
    const zCInputModule* pInput = zGetInputModule();
    if (pInput && pInput->IsKeyDown(75) && m_oSnap.IsSet()) m_oSnap.Invoke(&value);
    if (value < 0.0f) value = 0.0f;
    if (value > m_fMaximum) value = m_fMaximum;
    m_fValue = value;
    zSUIActionEvent event{this, 1};
    Notify(&event);
  }
  if (left.m_bReleased && pManager) pManager->ReleaseCapture();
}

void zCUISlider::UpdateContentSize() { SetContentMinSize(50, 20); }

void zCUISlider::Draw(zSUIRenderContext* pContext) {
  DrawFrame(pContext, 0, 0.0f);
  // Loaded on first drawing rather than at construction, so that sliders made without a texture
  // manager (by the registry, by tests) stay cheap.
  if (m_hBar.IsEmpty()) zGetTextureFromText(m_hBar, "ui\\SliderBg.png"_zl, 0);
  zCTexture* pBar = static_cast<zCTexture*>(m_hBar.Peek());
  if (!pBar) return;
  const zS2dDrawContext& draw = pContext->m_oDraw;
  const zCVec2 inner(zFloat(pContext->m_i2ContentOrigin.m_iX), zFloat(pContext->m_i2ContentOrigin.m_iY));
  const zFloat width = zFloat(GetClientWidth()), height = zFloat(GetClientHeight());
  zDraw2dFrameEx(draw, pBar, inner, zCVec2(width, height), 3.0f, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  // A maximum of 0 leaves the bar empty.
  if (m_fMaximum == 0.0f) return;
  zDraw2dFrameEx(draw, pBar, inner, zCVec2(m_fValue / m_fMaximum * width, height), 3.0f, zCColor(0.0f, 1.0f, 0.0f, 1.0f));
}
