#pragma once
// The widgets through which the user enters values: the check box, the picture button, the edit
// box, the spinner and the slider. Each holds what its creators set; input and drawing come with
// each widget's own behaviour.

#include "engine/ui/zUIWidgets.h"
#include "common/reflection/zTriBool.h"

// A box that shows a ticked or unticked value beside its caption.
class zCUICheckBox : public zCUILayoutWindow {
  Z_REFLECT_OBJECT(zCUICheckBox, zCUILayoutWindow, 0x1684, concrete)

 public:
  zCUICheckBox();
  // 0 unticked, 1 ticked.
  void SetValue(zInt32 iValue) { m_oValue.m_iValue = iValue; }
  zInt32 GetValue() const { return m_oValue.m_iValue; }
  // Brings the display in line with the value.
  void Refresh();

  zCTriBool m_oValue{zCTriBool::kFalse};
};

zCUICheckBox* zNewUICheckBox();

// A button drawn as a picture.
class zCUIPictureButton : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIPictureButton, zCUIWindow, 0x167b, concrete)

 public:
  zCUIPictureButton();

  zCResourceHandle m_hPicture;
};

zCUIPictureButton* zNewUIPictureButton();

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
