#pragma once
// The menus' scrolling views. A panel holds its content on a scrolling layer behind a clipping mask
// layer, with a bar along its right edge; the one number that places the content is the bar's
// position, 0 at the start and 1 at the end. The wheel over the panel and a drag of the bar's thumb
// change it. A bar also serves alone as a slider (the option window's volumes).

#include "common/files/zResource.h"
#include "engine/render/zTexture.h"
#include "engine/ui/zUIWindow.h"

class zCVhGameUiManager;
class zCVhWindowLayer;

// The thumb of a bar along its axis, in pixels from the inner start: a length and a start.
struct zSVhThumbSpan {
  zInt32 m_iStart = 0;
  zInt32 m_iLength = 0;
  // The inner length along the axis and the breadth across it.
  zInt32 m_iTrack = 0;
  zInt32 m_iBreadth = 0;
};

class zCVhScrollBar : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhScrollBar, zCUIWindow, 0xa114e7, concrete)

 public:
  // 1 along y, 0 along x.
  static constexpr zInt32 kVertical = 1;
  static constexpr zInt32 kHorizontal = 0;
  static constexpr zUInt32 kPictureCount = 3;
  // The pictures: the track, the thumb, the thumb while hovered or dragged.
  enum EPicture : zUInt32 { kTrack = 0, kThumb = 1, kThumbHot = 2 };

  zCVhScrollBar();
  zCVhScrollBar(const zCVhScrollBar&) = delete;
  zCVhScrollBar& operator=(const zCVhScrollBar&) = delete;

  static zCVhScrollBar* New() { return new zCVhScrollBar(); }

  using zCUIWindow::SetPosition;
  zFloat GetPosition() const { return m_fPosition; }
  void SetPosition(zFloat fPosition) { m_fPosition = fPosition; }
  void SetRatio(zFloat fRatio) { m_fRatio = fRatio; }
  zFloat GetRatio() const { return m_fRatio; }
  void SetPicture(zUInt32 uIndex, const zCResourceHandle& picture) {
    if (uIndex < kPictureCount) m_ahPictures[uIndex] = picture;
  }
  // The default button set: track Disabled, thumb Over, hot thumb Selected, as every creator gives them.
  void SetDefaultPictures();

  // Shared by routing and drawing.
  zSVhThumbSpan GetThumb() const;

  // A left press on the thumb starts a drag that holds the mouse until the left button goes up
  // anywhere; every routed move with a non-zero delta sets the position and fires the action
  // listener.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  // The hover ends; a drag goes on.
  void OnMouseLeave() override;
  void Draw(zSUIRenderContext* pContext) override;

  void* m_pReserved = nullptr;
  zFloat m_fPosition = 0.0f;
  zFloat m_fRatio = 0.0f;
  bool m_bThumbHovered = false;
  bool m_bDragging = false;
  zCInt2 m_i2DragStart;
  zFloat m_fDragStartPosition = 0.0f;
  zInt32 m_iAxis = kVertical;
  zCResourceHandle m_ahPictures[kPictureCount];

 private:
  void EndDrag();
};

class zCVhScrollPanel : public zCUIWindow {
  Z_REFLECT_OBJECT(zCVhScrollPanel, zCUIWindow, 0xa589eb, concrete)

 public:
  zCVhScrollPanel();
  zCVhScrollPanel(const zCVhScrollPanel&) = delete;
  zCVhScrollPanel& operator=(const zCVhScrollPanel&) = delete;

  static zCVhScrollPanel* New() { return new zCVhScrollPanel(); }

  // The panel of that size with the bar (iBarWidth wide) inside its right edge, the view beside
  // it and the content layer in the view. With bAlignEnd content that fits sits at the end of the
  // view and the bar starts at the end; with bHideBar the bar is hidden.
  void CreateLayers(const zCInt2& size, zInt32 iBarWidth, zInt32 iWheelStep, bool bAlignEnd, bool bHideBar);
  void SetHudManager(zCVhGameUiManager* pHud) { m_pHudManager = pHud; }
  zCVhScrollBar* GetScrollBar() const { return m_pScrollBar; }
  zCVhWindowLayer* GetScrollingLayer() const { return m_pScrollingLayer; }
  // Older name of the creators: the scrolling layer.
  zCUIWindow* GetContent() const;
  // The bar's three pictures from the default set.
  void UseDefaultBarPictures();

  // After the scrolling layer's size changed: the bar's ratio, and for an align-end panel the
  // content placed again.
  void UpdateScrollRatio();
  // The content moved to the bar's position.
  void ApplyScrollPosition();
  // The bar's action listener: a drag moved it.
  void OnBarChanged(zSUIActionEvent* pEvent);

  // The base routing, then the wheel: -1 forward, +1 back, by the wheel step over the content's
  // length, clamped; the bar's listener does not fire.
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  // The panel draws nothing itself.
  void Draw(zSUIRenderContext* pContext) override;

  zCVhGameUiManager* m_pHudManager = nullptr;
  bool m_bHideBar = false;
  zInt32 m_iAxis = zCVhScrollBar::kVertical;
  zInt32 m_iBarWidth = 10;
  zInt32 m_iWheelStep = 10;
  bool m_bAlignEnd = false;
  zCVhScrollBar* m_pScrollBar = nullptr;
  zCVhWindowLayer* m_pMaskLayer = nullptr;
  zCVhWindowLayer* m_pScrollingLayer = nullptr;

 private:
  // The view's and the content's length along the axis.
  zInt32 ViewLength() const;
  zInt32 ContentLength() const;
};
