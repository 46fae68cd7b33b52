#pragma once
// The colour swatch of the editor's colour tools.

#include "engine/ui/zUIWindow.h"

// One colour over a black and white checker that shows through where the colour is transparent.
class zCColorZoneWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCColorZoneWindow, zCUIWindow, 0x155b, concrete)

 public:
  zCColorZoneWindow();
  // White, black top-left and bottom-right quarters, the colour, and a black outline of one scaled
  // pixel, over the window's rectangle.
  void Render(zSUIRenderContext* pContext) override;
  // The next frame shows it; nothing is told.
  void SetColor(const zCColor& colour) { m_cColor = colour; }

  zCColor m_cColor;
};

zCColorZoneWindow* zNewColorZoneWindow();
