#pragma once
// A full-screen, transparent window that holds HUD widgets. The HUD manager stacks four of them on
// the root and the hex menu is one too. A layer draws nothing and lets the pointer fall through
// wherever none of its visible children lies, so a click on an empty part of the front layer
// reaches the widgets of the layers below and, under them all, the run view.

#include "engine/ui/zUIWindow.h"

class zCVhWindowLayer : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhWindowLayer, zCUIWindow, 0x4c8d7fd, concrete)

 public:
  // Margins 0: the layer is the whole screen for what it holds.
  zCVhWindowLayer();

  // Never at x = 0 or y = 0, always on the right and bottom edges, and only over a visible child
  // that itself contains the point.
  bool ContainsPoint(zInt32 iX, zInt32 iY) const override;
  void Draw(zSUIRenderContext* pContext) override;
};
