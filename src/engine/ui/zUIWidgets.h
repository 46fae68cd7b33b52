#pragma once
// The plainest widgets the toolkit itself needs: the margin-less layout window, the label of the
// tool tip and message boxes, the button of the message boxes, and the flash rectangle of click
// feedback.

#include "engine/ui/zUIHandler.h"
#include "engine/ui/zUIWindow.h"

// The click handler slot of the clickable widgets.
using zSUIHandler = zSTUIHandler<zSUIEvent*>;

// A window without margins whose creator chooses its layout.
class zCUILayoutWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUILayoutWindow, zCUIWindow, 0x1668, concrete)

 public:
  zCUILayoutWindow();
};

zCUILayoutWindow* zNewUILayoutWindow();

// The title drawn as text in the window's font and text colour, over the skin frame when asked.
class zCUILabel : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUILabel, zCUIWindow, 0x1685, concrete)

 public:
  zCUILabel();
  void UpdateContentSize() override;
  void SetTitle(const zCStringView& title) override;
  void Draw(zSUIRenderContext* pContext) override;

  zFloat m_fTextScale = 1.0f;
  zUInt8 m_bRendererWraps = 0;
  zUInt8 m_bDrawFrame = 0;
};

zCUILabel* zNewUILabel();

// A skinned frame with a centred title and an optional icon that reports a click (press on it,
// release over it) to its click handler and then as an action.
class zCUIButton : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIButton, zCUIWindow, 0x167f, concrete)

 public:
  zCUIButton();
  void UpdateContentSize() override;
  void SetTitle(const zCStringView& title) override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  void Draw(zSUIRenderContext* pContext) override;
  // Counts a reference to the new icon and lets the old one go; the icon widens the content.
  void SetIcon(const zCResourceHandle& icon);

  zCUIClickTracker m_oClick;
  zSUIHandler m_oClickHandler;
  zCResourceHandle m_hIcon;
};

zCUIButton* zNewUIButton();

// A white rectangle that fades out from a random opacity over a random time and then deletes
// itself.
class zCUIFlashWindow : public zCUILayoutWindow {
 public:
  void Render(zSUIRenderContext* pContext) override;

  static void Start(zCUIWindow* pWindow);
  static zCUIFlashWindow* CreateAt(const zCInt2& position, zCUIWindow* pParent, const zCInt2& size);
  // Over the window's client area.
  static zCUIFlashWindow* CreateOver(zCUIWindow* pWindow, zCUIWindow* pParent);
  // At an offset from the window's client origin.
  static zCUIFlashWindow* CreateInside(const zCInt2& offset, zCUIWindow* pWindow, zCUIWindow* pParent,
                                       const zCInt2& size);
};
