#pragma once
// The plainest widgets the toolkit itself needs: the margin-less layout window, the label of the
// tool tip and message boxes, the button of the message boxes, and the flash rectangle of click
// feedback.

#include "engine/ui/zUIHandler.h"
#include "engine/ui/zUIWindow.h"

// The click handler slot of the clickable widgets.
using zSUIHandler = zSTUIHandler<zSUIEvent*>;

// A window without margins or skin whose creator chooses its layout.
class zCUILayoutWindow : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUILayoutWindow, zCUIWindow, 0x1668, concrete)

 public:
  zCUILayoutWindow();
  // Only the children show.
  void Draw(zSUIRenderContext* pContext) override { (void)pContext; }
};

zCUILayoutWindow* zNewUILayoutWindow();

// The title drawn as text in the window's font and text colour, over the skin frame when asked.
class zCUILabel : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUILabel, zCUIWindow, 0x1685, concrete)

 public:
  zCUILabel();
  // The measured title plus the text inset (5, 0); an empty title is one line high and 0 wide.
  // Without a font the label measures 0 x 0 and draws nothing.
  void UpdateContentSize() override;
  void SetTitle(const zCStringView& title) override;
  void Draw(zSUIRenderContext* pContext) override;

  void SetFrame(bool bFrame) { m_bDrawFrame = bFrame ? 1 : 0; }
  void SetTextScale(zFloat fScale);
  // The height of the title broken into lines for the client area, as the label draws it.
  zInt32 GetWrappedTextHeight() const;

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

// ---------------------------------------------------------------------------------------------------
// Pictures and open-close panels

// A texture, or a quadrilateral of one, stretched over the client area and tinted by a colour.
class zCUIPicture : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIPicture, zCUIWindow, 0x1669, concrete)

 public:
  zCUIPicture();
  ~zCUIPicture() override;
  void Draw(zSUIRenderContext* pContext) override;

  // A counted reference to the texture; the window keeps its size.
  void SetTexture(const zCResourceHandle& texture);
  const zCResourceHandle& GetTexture() const { return m_hTexture; }
  // The texels of {x, y, width, height}.
  void SetSourceRect(const zCIntRect& rect);
  // Any quadrilateral of texels, corners top-left, top-right, bottom-right, bottom-left; all zero
  // shows the whole texture. Corners given in another order turn or mirror the image.
  void SetSourceQuad(const zCInt2& topLeft, const zCInt2& topRight, const zCInt2& bottomRight,
                     const zCInt2& bottomLeft);
  void SetColor(const zCColor& colour) { m_cColor = colour; }
  // Once the texture is loaded: the window's size and minimum size become the texture's size.
  void SizeToTexture();

  zCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCResourceHandle m_hTexture;
  zCInt2 m_ai2Source[4];
};

zCUIPicture* zNewUIPicture();

// Once the texture is loaded: the window's size and minimum size become the texture's size. Every
// widget that shows a picture sizes itself by this rule.
void zUISizeToTexture(zCUIWindow* pWindow, const zCResourceHandle& texture);

// The client of an open-close window: a vertical stack whose owner grows with it. Saved data and
// descriptions know it as a plain window: it is registered under the window base.
class zCUIOpenCloseWindowPanel : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zCUIOpenCloseWindowPanel, zCUIWindow, 0x179a, concrete)

 public:
  explicit zCUIOpenCloseWindowPanel(zCUIWindow* pOwner = nullptr);
  // Relayouts itself only while visible and not fixed; its owner measures again either way.
  void OnChildAdded(zCUIWindow* pChild) override;

  zCUIWindow* m_pOwner = nullptr;  // not owned
};

zCUIOpenCloseWindowPanel* zNewUIOpenCloseWindowPanel(zCUIWindow* pOwner);

// An unattached flash window that queues itself for deletion once its opacity reaches 0.
zCUIFlashWindow* zNewUIFlashWindow();
