#pragma once
// Container windows that editor panels, tool windows and screens combine: a window that scrolls
// its content vertically, a window split into two panes by a draggable grip, and a window whose
// right edge can be dragged to resize it. Each only adds fields and overrides a few operations of
// the window base.

#include "engine/ui/zUIWidgets.h"

class zCUIScrollWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIScrollWindow, zCUIWindow, 0x1465fc0, concrete)

 public:
  // The right margin holds the vertical bar.
  zCUIScrollWindow();
  // The bar first; only when it leaves the mouse alone does the base routing run.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  // Also measures the content, which the next routing scrolls over.
  void Render(zSUIRenderContext* pContext) override;
  // The horizontal counterpart of the bar along the bottom edge (nothing scrolls horizontally yet).
  void DrawHorizontalBar(zSUIRenderContext* pContext, zFloat fPosition, zFloat fSize);

  zUInt8 m_bDraggingVertical = 0;
  zUInt8 m_bDraggingHorizontal = 0;  // nothing sets it; it only takes part in the release rules
  zInt32 m_iContentWidth = 0;
  zInt32 m_iContentHeight = 0;

 private:
  // True while the bar holds the mouse.
  bool RouteBar(zInt32 iX, const zSUIMouseState* pMouse);
};

zCUIScrollWindow* zNewUIScrollWindow();

// Two panes side by side with an 8-pixel grip between them. One pane keeps its width and the
// other fills the rest; dragging the grip moves it, double-clicking it collapses the fixed pane.
class zCUISplitterWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUISplitterWindow, zCUIWindow, 0x6ee1722, concrete)

 public:
  static constexpr zInt32 kGrip = 8;

  zCUISplitterWindow();
  void HandleMouse(zSUIEvent* pEvent) override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void SetRect(const zCIntRect& previous) override;
  void Render(zSUIRenderContext* pContext) override;

  void ArrangePanes();
  // The newly fixed pane gets at least 100 pixels.
  void SetFixedPane(bool bSecond);
  zCUILayoutWindow* GetFixedPane() const { return m_bSecondFixed ? m_pSecond : m_pFirst; }

  zUInt8 m_bSecondFixed = 0;
  zCUILayoutWindow* m_pFirst;
  zCUILayoutWindow* m_pSecond;
  zCInt2 m_i2DragStart;
  // The fixed pane's width before it was collapsed.
  zInt32 m_iSavedWidth = 200;
  zUInt8 m_bDragging = 0;

 private:
  bool IsOnGrip(zInt32 iX) const { return iX > m_pFirst->GetWidth() && iX < m_pFirst->GetWidth() + kGrip; }
};

// A window whose right margin is a grip that drags its width.
class zCUISizeableWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUISizeableWindow, zCUIWindow, 0x5ad9459, concrete)

 public:
  static constexpr zInt32 kGrip = 8;

  zCUISizeableWindow();
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void Render(zSUIRenderContext* pContext) override;

  zCInt2 m_i2DragStart;
  zUInt8 m_bDragging = 0;
};
