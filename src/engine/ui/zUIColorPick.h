#pragma once
// The modal dialog of the editor's colour tools that chooses an RGBA colour: a plane and a strip in
// HSL space, an alpha strip, old and new swatches, a hexadecimal and an
// alpha field, a palette of 49 presets, and "Ok" and "Cancel".

#include "engine/ui/zUIColorZone.h"
#include "engine/ui/zUIWidgets.h"

class zCUIEdit;
class zCUIPicture;
class zCUISpinner;

// The plane's pixels, 256 x 256 RGBA8, row i and column j: in hue-strip mode HSL(hue = the strip
// value, saturation j / 255, lightness i / 255), else HSL(hue j / 255, saturation i / 255,
// lightness = the strip value); alpha 255.
void zFillColorPickPlane(zUInt8* pPixels, zFloat fStripValue, bool bHueStrip);

class zCColorPickWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCColorPickWindow, zCUIWindow, 0x1661, concrete)

 public:
  static constexpr zInt32 kPlaneSize = 256;
  static constexpr zUInt32 kPaletteCount = 49;

  // The children, textures and layout of the dialog, white as opening and current colour.
  zCColorPickWindow();
  // The children first: the pictures hold the textures too.
  ~zCColorPickWindow() override;

  // The colour the dialog opens with: both colours, both swatches, markers, plane and fields.
  void SetColor(const zCColor& color);
  // A colour chosen inside the dialog: the current colour, the new swatch and the fields; with
  // bMoveMarkers also the markers and the plane.
  void ApplyColor(const zCColor& color, bool bMoveMarkers);

  // The mouse on the plane, the strip and the alpha strip, in their own coordinates.
  void OnPlaneMouse(zSUIEvent* pEvent);
  void OnStripMouse(zSUIEvent* pEvent);
  void OnAlphaMouse(zSUIEvent* pEvent);
  void OnPaletteMouse(zSUIEvent* pEvent);
  // The fields act when their text is confirmed.
  void OnHexAction(zSUIActionEvent* pEvent);
  void OnAlphaAction(zSUIActionEvent* pEvent);
  void OnOk(zSUIActionEvent* pEvent);
  void OnCancel(zSUIActionEvent* pEvent);

  const zUInt8* GetPlanePixels() const;

  // ---- Fields, in order ----------------------------------------------------------------------------
  zFloat m_fHue = 0.0f;
  zFloat m_fSaturation = 0.0f;
  zFloat m_fLightness = 1.0f;
  // Fired with {window, 1} by "Ok" and "Cancel"; the strips and the plane act only while bound.
  zSTUIListener<zSUIActionEvent> m_oOnResult;
  zCColor m_cOpeningColor;
  zCColor m_cColor;
  zCColorZoneWindow* m_pOldSwatch = nullptr;
  zCColorZoneWindow* m_pNewSwatch = nullptr;
  zCResourceHandle m_hMarkerTexture;
  zCResourceHandle m_hPlaneTexture;
  zCResourceHandle m_hStripTexture;
  zCResourceHandle m_hAlphaTexture;
  zCUIPicture* m_pPlaneRowMarker = nullptr;     // 256 x 1 over the plane
  zCUIPicture* m_pPlaneColumnMarker = nullptr;  // 1 x 256 over the plane
  zCUIPicture* m_pStripMarker = nullptr;
  zCUIPicture* m_pAlphaMarker = nullptr;
  zCUIEdit* m_pHexField = nullptr;
  zCUISpinner* m_pAlphaField = nullptr;
  zUInt8 m_bDraggingAlpha = 0;
  zUInt8 m_bDraggingStrip = 0;
  zUInt8 m_bDraggingPlane = 0;
  zUInt8 m_bHueStrip = 1;

  // The children that take the mouse, and the palette in its order.
  zCUIPicture* m_pPlane = nullptr;
  zCUIPicture* m_pStrip = nullptr;
  zCUIPicture* m_pAlpha = nullptr;
  zCColorZoneWindow* m_apPalette[kPaletteCount] = {};

 private:
  // Markers from the colour's HSL and alpha, and the plane refilled for the strip value.
  void PlaceMarkers(const zCColor& color);
  void RefillPlane(zFloat fStripValue);
  void ShowInFields(const zCColor& color);
  void TakeHsl(const zCColor& color) { color.ToHsl(m_fHue, m_fSaturation, m_fLightness); }
  // The capture rule of the three mouse areas; true while the drag acts.
  bool TrackDrag(zSUIEvent* pEvent, zUInt8& bDragging);
  void Close();
};

zCColorPickWindow* zNewColorPickWindow();
