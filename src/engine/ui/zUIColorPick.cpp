/*
 * Builds the colour dialog and keeps its plane, strips, fields and swatches in step with one
 * current colour. The constructor creates the textures, then the children that show them, and ends
 * with SetColor, which writes to nearly all of them. Later choices go through ApplyColor, which
 * updates the current colour, its stored HSL, the new swatch and the fields; drags move their own
 * marker, while a preset or a hexadecimal entry has all markers and the plane recomputed. Both
 * buttons end in Close, which reports to the listener and queues the dialog's deletion.
 */
#include "engine/ui/zUIColorPick.h"

#include "common/math/zScalar.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUILayout.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIInputWidgets.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// Textures of the dialog

namespace {

constexpr zInt32 kPickSide = zCColorPickWindow::kPlaneSize;

// Truncates instead of rounding, so 0.5 gives 127. The input has to lie in 0 to 1: 1.1 would
// become 280 and wrap to 24.
zUInt8 PickByte(zFloat f) { return zUInt8(zInt32(f * 255.0f)); }

// The colour's own alpha is dropped and each texel is opaque, so the dialog's pictures show no
// transparency.
void PickPixel(zUInt8* p, const zCColor& c) {
  p[0] = PickByte(c.m_fR);
  p[1] = PickByte(c.m_fG);
  p[2] = PickByte(c.m_fB);
  p[3] = 255;
}

// A click reads the plane's pixels back and a strip move refills them in place: the textures keep
// their pixel copy after the upload.
void CreatePickTexture(zCResourceHandle& handle, zUInt32 uWidth, zUInt32 uHeight) {
  zCreateTexture(handle, zCUInt2(uWidth, uHeight), zTEXTURE_UI_FLAGS | zTEXTURE_KEEP_PIXELS);
}

// A captured drag goes on outside its picture, so positions can leave the texture: -5 becomes 0
// and 300 becomes 255, which keeps the texel index inside the buffer.
zInt32 PickClamp(zInt32 v) { return std::clamp(v, 0, kPickSide - 1); }

}  // namespace

void zFillColorPickPlane(zUInt8* pPixels, zFloat fStripValue, bool bHueStrip) {
  zCColor c(0.0f, 0.0f, 0.0f, 1.0f);
  for (zInt32 i = 0; i < kPickSide; ++i) {
    const zFloat fRow = zFloat(i) / 255.0f;
    for (zInt32 j = 0; j < kPickSide; ++j) {
      const zFloat fColumn = zFloat(j) / 255.0f;
      if (bHueStrip) c.FromHsl(fStripValue, fColumn, fRow);
      else c.FromHsl(fColumn, fRow, fStripValue);
      // The buffer must hold 256 * 256 * 4 = 262144 bytes without padding between rows; row 2,
      // column 3 starts at byte (512 + 3) * 4 = 2060.
      PickPixel(pPixels + (i * kPickSide + j) * 4, c);
    }
  }
}

// ---------------------------------------------------------------------------------------------------
// Colour pick window

namespace {

// A child of the dialog at a position of its client area.
template <class T>
T* PickChild(zCColorPickWindow* pDialog, T* pChild, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
  // The layout table gives every size: nothing grows to its content.
  pChild->m_bAutoWidth = pChild->m_bAutoHeight = 0;
  zCUIWindow::SetParent(pChild, pDialog);
  pChild->SetPosition(x, y);
  pChild->SetSizeRaw(w, h);
  return pChild;
}

zCUIPicture* PickPicture(zCColorPickWindow* pDialog, const zCResourceHandle& texture, zInt32 x, zInt32 y, zInt32 w,
                         zInt32 h) {
  zCUIPicture* pPicture = zNewUIPicture();
  pPicture->SetTexture(texture);
  // A mouse position on the picture is a texel of its texture.
  pPicture->m_iMarginLeft = pPicture->m_iMarginRight = pPicture->m_iMarginTop = pPicture->m_iMarginBottom = 0;
  return PickChild(pDialog, pPicture, x, y, w, h);
}

// Markers sit over the areas they mark: the mouse goes through them.
zCUIPicture* PickMarker(zCColorPickWindow* pDialog, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
  // The single black texel is stretched to the size asked for, so one texture serves all four
  // marker lines.
  zCUIPicture* pMarker = PickPicture(pDialog, pDialog->m_hMarkerTexture, x, y, w, h);
  pMarker->m_bInteractive = 0;
  return pMarker;
}

template <auto Method, class TRecord>
void PickBind(zSTUIListener<TRecord>& listener, zCColorPickWindow* pDialog) {
  listener.Bind(zSTCallback<void(TRecord*)>::template Bind<Method>(pDialog));
}

// Row 0 is a grey ramp from black at k = 0 to white at k = 16, which takes 17 swatches. The other
// rows hold 16 saturated hues at lightness 0.5 and 0.25; a k of 16 there would come round to the
// red of k = 0.
zCColor PickPaletteColor(zUInt32 uRow, zUInt32 k) {
  zCColor c(0.0f, 0.0f, 0.0f, 1.0f);
  if (uRow == 0) c.FromHsl(0.0f, 0.0f, zFloat(k) / 16.0f);
  else c.FromHsl(zFloat(k) / 16.0f, 1.0f, uRow == 1 ? 0.5f : 0.25f);
  return c;
}

}  // namespace

zCColorPickWindow::zCColorPickWindow() {
  m_pLayout = &zUIFixedLayout;
  m_bAutoWidth = m_bAutoHeight = 0;
  // 288 is the plane's 256 plus two strips of 16, and 352 is the lower edge of the buttons at 328
  // + 24. The margins come on top so that the child positions below fit.
  SetSizeRaw(288 + m_iMarginLeft + m_iMarginRight, 352 + m_iMarginTop + m_iMarginBottom);

  CreatePickTexture(m_hMarkerTexture, 1, 1);
  CreatePickTexture(m_hPlaneTexture, kPickSide, kPickSide);
  CreatePickTexture(m_hStripTexture, 1, kPickSide);
  CreatePickTexture(m_hAlphaTexture, 1, kPickSide);
  if (zCTexture* pMarker = zTextureOf(m_hMarkerTexture)) {
    pMarker->Lock();
    PickPixel(pMarker->LockPixels(), zCColor(0.0f, 0.0f, 0.0f, 1.0f));
    pMarker->Unlock();
  }
  if (zCTexture* pStrip = zTextureOf(m_hStripTexture)) {
    pStrip->Lock();
    zUInt8* p = pStrip->LockPixels();
    zCColor c(0.0f, 0.0f, 0.0f, 1.0f);
    for (zInt32 i = 0; i < kPickSide; ++i) {
      const zFloat v = zFloat(i) / 255.0f;
      // The strip's texture is filled only here, while the plane's is refilled with each strip
      // value, so m_bHueStrip must hold its final mode before this loop.
      if (m_bHueStrip) c.FromHsl(v, 1.0f, 0.5f);
      else c = zCColor(v, v, v, 1.0f);
      PickPixel(p + i * 4, c);
    }
    pStrip->Unlock();
  }
  if (zCTexture* pAlpha = zTextureOf(m_hAlphaTexture)) {
    pAlpha->Lock();
    zUInt8* p = pAlpha->LockPixels();
    for (zInt32 i = 0; i < kPickSide; ++i) {
      const zFloat v = zFloat(i) / 255.0f;
      PickPixel(p + i * 4, zCColor(v, v, v, 1.0f));
    }
    pAlpha->Unlock();
  }

  m_pPlane = PickPicture(this, m_hPlaneTexture, 0, 0, kPickSide, kPickSide);
  m_pStrip = PickPicture(this, m_hStripTexture, 256, 0, 16, kPickSide);
  m_pAlpha = PickPicture(this, m_hAlphaTexture, 272, 0, 16, kPickSide);
  PickBind<&zCColorPickWindow::OnPlaneMouse>(m_pPlane->m_oOnMouse, this);
  PickBind<&zCColorPickWindow::OnStripMouse>(m_pStrip->m_oOnMouse, this);
  PickBind<&zCColorPickWindow::OnAlphaMouse>(m_pAlpha->m_oOnMouse, this);

  m_pOldSwatch = PickChild(this, zNewColorZoneWindow(), 0, 260, 32, 16);
  m_pNewSwatch = PickChild(this, zNewColorZoneWindow(), 32, 260, 32, 16);

  m_pPlaneRowMarker = PickMarker(this, 0, 0, kPickSide, 1);
  m_pPlaneColumnMarker = PickMarker(this, 0, 0, 1, kPickSide);
  m_pStripMarker = PickMarker(this, 256, 0, 16, 1);
  m_pAlphaMarker = PickMarker(this, 272, 0, 16, 1);

  m_pHexField = PickChild(this, zNewUIEdit(), 68, 256, 104, 24);
  m_pAlphaField = PickChild(this, zNewUISpinner(), 68 + 104 + 4, 256, 40, 24);
  PickBind<&zCColorPickWindow::OnHexAction>(m_pHexField->m_oOnAction, this);
  PickBind<&zCColorPickWindow::OnAlphaAction>(m_pAlphaField->m_oOnAction, this);

  zUInt32 uSwatch = 0;
  for (zUInt32 uRow = 0; uRow < 3; ++uRow) {
    // 17 + 16 + 16 = 49 fills m_apPalette exactly; another row or column needs a larger
    // kPaletteCount.
    const zUInt32 uCount = uRow == 0 ? 17 : 16;
    for (zUInt32 k = 0; k < uCount; ++k) {
      zCColorZoneWindow* pSwatch =
          PickChild(this, zNewColorZoneWindow(), zInt32(16 * k), zInt32(280 + 16 * uRow), 14, 14);
      pSwatch->m_cColor = PickPaletteColor(uRow, k);
      PickBind<&zCColorPickWindow::OnPaletteMouse>(pSwatch->m_oOnMouse, this);
      m_apPalette[uSwatch++] = pSwatch;
    }
  }

  zCUIButton* pOk = PickChild(this, zNewUIButton(), 64, 328, 104, 24);
  pOk->SetTitle("Ok"_zl);
  PickBind<&zCColorPickWindow::OnOk>(pOk->m_oOnAction, this);
  zCUIButton* pCancel = PickChild(this, zNewUIButton(), 168, 328, 104, 24);
  pCancel->SetTitle("Cancel"_zl);
  PickBind<&zCColorPickWindow::OnCancel>(pCancel->m_oOnAction, this);

  // Has to come last, as it writes to the markers, both swatches and both fields without checking
  // that they exist.
  SetColor(zCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

zCColorPickWindow::~zCColorPickWindow() {
  DeleteChildren();
  // Unused textures wait for a purge; the plane's pixel copy is too large to leave behind.
  for (zCResourceHandle* pHandle : {&m_hMarkerTexture, &m_hPlaneTexture, &m_hStripTexture, &m_hAlphaTexture}) {
    // The pointer is taken before the release because the handle is given up there. The use count
    // then tells whether another holder still needs the texture.
    zCTexture* pTexture = zTextureOf(*pHandle);
    pHandle->Release();
    if (pTexture && pTexture->GetUseCount() == 0) zGetTextureManager().DestroyOne(pTexture);
  }
}

zCColorPickWindow* zNewColorPickWindow() { return new zCColorPickWindow(); }

// The copy kept by zTEXTURE_KEEP_PIXELS is read without a lock. The answer is null when there is
// no texture or no copy, and callers must check for it.
const zUInt8* zCColorPickWindow::GetPlanePixels() const {
  const zCTexture* pPlane = zTextureOf(m_hPlaneTexture);
  return pPlane ? pPlane->m_pLockedData : nullptr;
}

// Converts 65536 colours on each call, so it runs when the strip value may have changed and not
// while the plane is dragged.
void zCColorPickWindow::RefillPlane(zFloat fStripValue) {
  zCTexture* pPlane = zTextureOf(m_hPlaneTexture);
  if (!pPlane) return;
  pPlane->Lock();
  if (zUInt8* p = pPlane->LockPixels()) zFillColorPickPlane(p, fStripValue, m_bHueStrip != 0);
  pPlane->Unlock();
}

// With the hue strip, opaque cyan (hue 0.5, saturation 1, lightness 0.5) puts the row marker at
// 127, the column marker at 255, the strip marker at 127 and the alpha marker at 255.
void zCColorPickWindow::PlaceMarkers(const zCColor& color) {
  zFloat h, s, l;
  color.ToHsl(h, s, l);
  const zFloat fRow = m_bHueStrip ? l : s;
  const zFloat fColumn = m_bHueStrip ? s : h;
  const zFloat fStrip = m_bHueStrip ? h : l;
  m_pPlaneRowMarker->SetPosition(0, zInt32(fRow * 255.0f));
  m_pPlaneColumnMarker->SetPosition(zInt32(fColumn * 255.0f), 0);
  m_pStripMarker->SetPosition(256, zInt32(fStrip * 255.0f));
  m_pAlphaMarker->SetPosition(272, zInt32(color.m_fA * 255.0f));
  RefillPlane(fStrip);
}

void zCColorPickWindow::ShowInFields(const zCColor& color) {
  zCString text;
  color.ToHexText(text);
  m_pHexField->SetTitle(text);
  // Truncated like the texels: an alpha of 0.5 shows as 127, and confirming that text sets 127 /
  // 255, about 0.498.
  text.Format("%d", zInt32(color.m_fA * 255.0f));
  m_pAlphaField->SetTitle(text);
}

// The one place that sets the opening colour and the old swatch. Cancel returns to this colour, so
// choices made inside the dialog go through ApplyColor instead.
void zCColorPickWindow::SetColor(const zCColor& color) {
  m_cOpeningColor = color;
  m_cColor = color;
  TakeHsl(color);
  PlaceMarkers(color);
  m_pOldSwatch->m_cColor = color;
  m_pNewSwatch->m_cColor = color;
  ShowInFields(color);
}

void zCColorPickWindow::ApplyColor(const zCColor& color, bool bMoveMarkers) {
  // Drags pass false and place their marker from the mouse position. Recomputing it from the
  // colour could make the strip marker jump, since a grey carries no hue.
  if (bMoveMarkers) PlaceMarkers(color);
  m_cColor = color;
  TakeHsl(color);
  m_pNewSwatch->m_cColor = color;
  ShowInFields(color);
}

// The press captures the mouse for the picture, so a drag goes on when it leaves the area. The
// release gives the capture back only if that picture still holds it, and clears the flag, so the
// release itself changes no colour.
bool zCColorPickWindow::TrackDrag(zSUIEvent* pEvent, zUInt8& bDragging) {
  const zSUiMouseButton& left = pEvent->m_oMouse.m_aButtons[0];
  zCUIManager* pManager = zCUIManager::Get();
  if (left.m_bPressed) {
    if (pManager) pManager->SetCapture(pEvent->m_pWindow);
    bDragging = 1;
  } else if (left.m_bReleased) {
    if (pManager && pManager->m_pCapture == pEvent->m_pWindow) pManager->ReleaseCapture();
    bDragging = 0;
  }
  // The button state is asked besides the flag: after a release that did not arrive here, the bare
  // mouse would otherwise go on dragging.
  return bDragging && left.m_bDown && m_oOnResult.m_bSet;
}

void zCColorPickWindow::OnPlaneMouse(zSUIEvent* pEvent) {
  if (!TrackDrag(pEvent, m_bDraggingPlane)) return;
  const zInt32 x = PickClamp(pEvent->m_iX), y = PickClamp(pEvent->m_iY);
  const zUInt8* pPixels = GetPlanePixels();
  if (!pPixels) return;
  const zUInt8* p = pPixels + (y * kPickSide + x) * 4;
  // The colour is read from the texel, so it is exactly what the user sees. The texel's alpha is a
  // fixed 255, hence the current alpha is carried over.
  ApplyColor(zCColor(zFloat(p[0]) / 255.0f, zFloat(p[1]) / 255.0f, zFloat(p[2]) / 255.0f, m_cColor.m_fA), false);
  m_pPlaneRowMarker->SetPosition(0, y);
  m_pPlaneColumnMarker->SetPosition(x, 0);
}

void zCColorPickWindow::OnStripMouse(zSUIEvent* pEvent) {
  if (!TrackDrag(pEvent, m_bDraggingStrip)) return;
  const zInt32 y = PickClamp(pEvent->m_iY);
  const zFloat v = zFloat(y) / 255.0f;
  // Only the strip's own component changes; the other two come from the HSL stored with the last
  // colour.
  if (m_bHueStrip) m_fHue = v;
  else m_fLightness = v;
  RefillPlane(v);
  zCColor c(0.0f, 0.0f, 0.0f, m_cColor.m_fA);
  c.FromHsl(m_fHue, m_fSaturation, m_fLightness);
  ApplyColor(c, false);
  m_pStripMarker->SetPosition(256, y);
}

void zCColorPickWindow::OnAlphaMouse(zSUIEvent* pEvent) {
  if (!TrackDrag(pEvent, m_bDraggingAlpha)) return;
  const zInt32 y = PickClamp(pEvent->m_iY);
  // The top of the strip is fully transparent and the bottom, y = 255, opaque.
  ApplyColor(zCColor(m_cColor.m_fR, m_cColor.m_fG, m_cColor.m_fB, zFloat(y) / 255.0f), false);
  m_pAlphaMarker->SetPosition(272, y);
}

void zCColorPickWindow::OnPaletteMouse(zSUIEvent* pEvent) {
  if (!pEvent->m_oMouse.m_aButtons[0].m_bPressed) return;
  // The cast holds because this handler is bound to palette swatches alone. The preset replaces
  // the whole colour, alpha included.
  ApplyColor(static_cast<zCColorZoneWindow*>(pEvent->m_pWindow)->m_cColor, true);
}

void zCColorPickWindow::OnHexAction(zSUIActionEvent* pEvent) {
  if (!pEvent->m_bFlag) return;
  // Parsing starts from opaque white and not from the current colour.
  zCColor c(1.0f, 1.0f, 1.0f, 1.0f);
  c.FromHexText(m_pHexField->m_sTitle);
  ApplyColor(c, true);
}

void zCColorPickWindow::OnAlphaAction(zSUIActionEvent* pEvent) {
  if (!pEvent->m_bFlag) return;
  zFloat fValue = 0.0f;
  // "nan" reads as a number but clamps to nothing: it counts as no number.
  const bool bRead = m_pAlphaField->m_sTitle.Scan("%f", &fValue) == 1 && fValue == fValue;
  // The text counts in 0 to 255: 128 gives about 0.502, 300 saturates to 1, and text that is no
  // number gives 0, fully transparent.
  const zFloat fAlpha = bRead ? zSaturate(fValue / 255.0f) : 0.0f;
  ApplyColor(zCColor(m_cColor.m_fR, m_cColor.m_fG, m_cColor.m_fB, fAlpha), false);
}

// The listener runs first because it reads the colour from this window. Deletion is queued, as a
// button's handler is still running, and it names no window: it goes to the modal on top, so a
// listener must not leave another one above this dialog.
void zCColorPickWindow::Close() {
  zSUIActionEvent result{this, 1};
  m_oOnResult.Fire(&result);
  if (zCUIManager* pManager = zCUIManager::Get()) pManager->QueueTopModalDelete();
}

void zCColorPickWindow::OnOk(zSUIActionEvent*) { Close(); }

void zCColorPickWindow::OnCancel(zSUIActionEvent*) {
  // Listeners get no separate sign of a cancel; they see the opening colour as the result.
  m_cColor = m_cOpeningColor;
  Close();
}
