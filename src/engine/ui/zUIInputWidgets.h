#pragma once
// The widgets through which the user enters values: the check box, the picture button, the edit
// box, the spinner and the slider. Each holds what its creators set; input and drawing come with
// each widget's own behaviour.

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
// A picture button of the texture's size, attached to the parent.
zCUIPictureButton* zCreateUIPictureButton(const zCResourceHandle& texture, zCUIWindow* pParent);

// A box whose title is the text the user edits.
class zCUIEdit : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIEdit, zCUIWindow, 0x1689, concrete)

 public:
  zCUIEdit();
};

zCUIEdit* zNewUIEdit();

// An edit box holding a number.
class zCUISpinner : public zCUIEdit {
  Z_REFLECT_OBJECT(zCUISpinner, zCUIEdit, 0x168a, concrete)
};

zCUISpinner* zNewUISpinner();

// A bar filled in proportion to its value up to its maximum. Built on the layout window, but known
// to the registry as a plain window's kind.
class zCUISlider : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zCUISlider, zCUIWindow, 0x1683, concrete)

 public:
  void SetValue(zFloat fValue) { m_fValue = fValue; }
  void SetMaximum(zFloat fMaximum) { m_fMaximum = fMaximum; }

  zFloat m_fValue = 0.0f;
  zFloat m_fMaximum = 100.0f;
};

zCUISlider* zNewUISlider();
