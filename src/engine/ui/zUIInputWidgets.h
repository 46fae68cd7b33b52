#pragma once
// The widgets through which the user enters values: the check box, the picture button, the edit
// box, the spinner and the slider. Each holds what its creators set; input and drawing come with
// each widget's own behaviour.

#include "engine/ui/zUITextCaret.h"
#include "engine/ui/zUIWidgets.h"
#include "common/reflection/zTriBool.h"

// A check box: a small skinned box showing a three-state value, with a caption beside it. Any
// left-button release over it toggles the value (neither becomes true), calls the click handler and
// then reports the action.
class zCUICheckBox : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zCUICheckBox, zCUILayoutWindow, 0x1684, concrete)

 public:
  zCUICheckBox();
  void HandleMouse(zSUIEvent* pEvent) override;
  // The caption's title.
  void SetTitle(const zCStringView& title) override;
  // Kept as the check box's own and handed to the caption.
  void SetTextColor(const zCColor& color) override;
  void Draw(zSUIRenderContext*) override {}
  // Neither sends an action nor calls the click handler.
  void SetValue(zInt32 iValue);
  void SetChecked(bool bChecked) { SetValue(bChecked ? 1 : 0); }
  zInt32 GetValue() const { return m_oValue.m_iValue; }
  // The box shows the value: the skin's ticked or unticked square, the grey texture for neither.
  void UpdateBox();
  void Refresh() { UpdateBox(); }

  zSUIHandler m_oClickHandler;
  zCTriBool m_oValue{zCTriBool::kFalse};
  zUInt8 m_bToggleOnClick = 1;
  zCUIPicture* m_pBox = nullptr;
  zCUILabel* m_pCaption = nullptr;
};

zCUICheckBox* zNewUICheckBox();

// A button drawn as a picture, and as its hover picture while highlighted, with an optional title
// over them; it clicks by the button's rule and can follow the mouse as the key window.
class zCUIPictureButton : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIPictureButton, zCUIWindow, 0x167b, concrete)

 public:
  zCUIPictureButton();
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void OnMouseLeave() override;
  // The base window's properties, then the textures of the section's "Picture" and "PictureHover".
  void ApplyIniProperties() override;
  void Draw(zSUIRenderContext* pContext) override;
  // The click handler, as if the button were clicked in its centre; no action follows.
  void Click();

  zCInt2 m_i2LastMouse;
  zSUIHandler m_oClickHandler;
  zCUIClickTracker m_oClick;
  zCResourceHandle m_hPicture;
  zCResourceHandle m_hPictureHover;
  zUInt8 m_bHandCursor = 1;
  zUInt8 m_bKeyFollowsMouse = 0;
  zCColor m_cHighlightTextColor{1.0f, 1.0f, 1.0f, 1.0f};
  zFloat m_fTextScale = 1.0f;
};

zCUIPictureButton* zNewUIPictureButton();

// A box whose title is the text the user edits: caret, selection, clipboard, an optional clear
// button and placeholder, and a larger text dialog on a right click. Every change is reported as
// an action with flag 0, every commit with flag 1.
class zCUIEdit : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIEdit, zCUIWindow, 0x1689, concrete)

 public:
  zCUIEdit();
  ~zCUIEdit() override;
  void HandleMouse(zSUIEvent* pEvent) override;
  // Takes every key event it is offered, used or not, so that no ancestor acts on keys typed into
  // the box; only the box's own key listener can take one first.
  void HandleKey(zSUIKeyEvent* pEvent) override;
  // The measured title; an empty title is 0 wide and one line high. Without a font: 0 x 0.
  void UpdateContentSize() override;
  // The caret goes to the end, the selection goes.
  void SetTitle(const zCStringView& title) override;
  void OnKeyboardGained(zCUIWindow* pNewKey) override;
  // A modified text is committed when the box loses the keyboard.
  void OnKeyboardLost(zCUIWindow* pNewKey) override;
  void Draw(zSUIRenderContext* pContext) override;

  void NotifyChanged();
  void Commit();
  void SelectAll() { m_oCaret.SelectAll(); }
  void SetMultiLine(bool bMultiLine) { m_bMultiLine = bMultiLine ? 1 : 0; }

  // The UI time of the last left press on any edit box; two presses closer than 0.2 s select all.
  static zFloat& LastPressTime();

  zCColor m_cPlaceholderColor{0.0f, 0.0f, 0.0f, 1.0f};
  zSUITextCaret m_oCaret;
  zUInt8 m_bMultiLine = 0;
  zUInt8 m_bModified = 0;
  zUInt8 m_bSelectAllOnActivate = 1;
  zUInt8 m_bClearButton = 0;
  zCResourceHandle m_hClearTexture;
  zCString m_sPlaceholder;
  zUInt8 m_bUnused = 0;
};

zCUIEdit* zNewUIEdit();

// An edit box holding a number.
class zCUISpinner : public zCUIEdit {
  Z_REFLECT_OBJECT(zCUISpinner, zCUIEdit, 0x168a, concrete)

 public:
  // A horizontal drag with the left button changes the number by the pixels moved times a step:
  // 1 with Ctrl or whole steps, else 0.01 with Alt, else 0.05. No bounds.
  void HandleMouse(zSUIEvent* pEvent) override;
  void SetWholeSteps(bool bWhole = true) { m_bWholeSteps = bWhole ? 1 : 0; }

  zInt32 m_iLastMouseX = 0;
  zInt32 m_iLastMouseY = 0;
  zUInt8 m_bDragging = 0;
  zUInt8 m_bDragged = 0;
  zUInt8 m_bWholeSteps = 0;
};

zCUISpinner* zNewUISpinner();

// A bar filled in proportion to its value up to its maximum, set by pressing and dragging. Built
// on the layout window, but known to the registry as a plain window's kind.
class zCUISlider : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zCUISlider, zCUIWindow, 0x1683, concrete)

 public:
  zCUISlider();
  ~zCUISlider() override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  void UpdateContentSize() override;
  void Draw(zSUIRenderContext* pContext) override;
  // Plain stores: no clamping, no event.
  void SetValue(zFloat fValue) { m_fValue = fValue; }
  void SetMaximum(zFloat fMaximum) { m_fMaximum = fMaximum; }

  zCResourceHandle m_hBar;
  // Called with the proposed value while Shift is held; it may change it.
  zSTUIHandler<zFloat*> m_oSnap;
  zFloat m_fValue = 0.0f;
  zFloat m_fMaximum = 100.0f;
};

zCUISlider* zNewUISlider();

// The larger editor a right click on an edit box opens: a modal window with a multi-line box and
// "Ok", which copies the text back into the source box.
class zCUITextDialog : public zCUIWindow {
 public:
  // Builds, shows modally and centres the dialog for the source box; null without a UI manager.
  static zCUITextDialog* Open(zCUIEdit* pSource);
  void OnOk(zSUIEvent* pEvent);

  zCUIEdit* m_pInner = nullptr;
  zCUIEdit* m_pSource = nullptr;
};
