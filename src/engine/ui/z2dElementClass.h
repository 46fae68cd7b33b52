#pragma once
// Element classes: behaviour for a tree of 2D element descriptions that is drawn entirely by plain
// picture, label and button descriptions. A description names its class by id; when its windows are
// built an instance is made through the registry and bound to the parts of the tree it needs, found
// by identifier. Nothing of an instance is saved.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zString.h"
#include "common/reflection/zSerializable.h"
#include "engine/ui/z2dElementDesc.h"

class zI2dElementClass;

// What the changed handler of an element class receives: the class itself.
using zC2dElementChangedHandler = zSTCallback<void(zI2dElementClass*)>;

class zI2dElementClass : public zISerializable {
  Z_REFLECT_OBJECT(zI2dElementClass, zISerializable, 0x79fa7cd, abstract)

 public:
  // Binds to the parts of the tree under the root whose windows were just built; false when a
  // part the class needs is missing (the caller then destroys the instance).
  virtual bool Bind(zC2dElementDesc* pRoot) = 0;
};

// Two parts, "CHECKBOX_ON" and "CHECKBOX_OFF", of which the visible one is the state.
class zC2dCheckboxClass : public zI2dElementClass {
  Z_REFLECT_OBJECT(zC2dCheckboxClass, zI2dElementClass, 0x79fa826, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Bind(zC2dElementDesc* pRoot) override;
  void OnClickOn(zS2dElementClick* pClick);
  void OnClickOff(zS2dElementClick* pClick);
  bool IsChecked() const;
  // Shows the part of the state; no changed handler call.
  void SetChecked(bool bChecked);

  zC2dElementDesc* m_pOn = nullptr;
  zC2dElementDesc* m_pOff = nullptr;
  zC2dElementChangedHandler m_oOnChanged;
};

// A cursor part "SL_CURSOR" inside "SL_CURSORBG", moved along it by clicks on "SL_BACK".
class zC2dSliderClass : public zI2dElementClass {
  Z_REFLECT_OBJECT(zC2dSliderClass, zI2dElementClass, 0x79faf07, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Bind(zC2dElementDesc* pRoot) override;
  void OnClickBack(zS2dElementClick* pClick);
  // Value and cursor position, unclamped; no changed handler call.
  void SetValue(zFloat fValue);
  zFloat GetValue() const { return m_fValue; }

  zC2dElementDesc* m_pCursor = nullptr;
  zC2dElementDesc* m_pCursorBack = nullptr;
  zC2dElementDesc* m_pBack = nullptr;
  zC2dElementChangedHandler m_oOnChanged;
  zFloat m_fValue = 0.0f;
};

// A list of texts stepped through with "ENUM_PREV" and "ENUM_NEXT", shown by "VALUE".
class zC2dMultiChoiceClass : public zI2dElementClass {
  Z_REFLECT_OBJECT(zC2dMultiChoiceClass, zI2dElementClass, 0x79fb174, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Bind(zC2dElementDesc* pRoot) override;
  // "ENUM_PREV" steps to the following entry, "ENUM_NEXT" to the preceding one.
  void OnClickPrev(zS2dElementClick* pClick);
  void OnClickNext(zS2dElementClick* pClick);
  void AddChoice(const zCStringView& text);
  void SetChoiceText(zInt32 iIndex, const zCStringView& text);
  // No changed handler call.
  void SetCurrent(zInt32 iIndex);
  zInt32 GetCurrent() const { return m_iCurrent; }
  zCString GetCurrentText() const;
  // -1 when no choice equals the text.
  zInt32 FindChoice(const zCStringView& text) const;

  zC2dElementDesc* m_pPrev = nullptr;
  zC2dElementDesc* m_pNext = nullptr;
  zC2dElementDesc* m_pValue = nullptr;
  zCTArray<zCString> m_asChoices;
  zInt32 m_iCurrent = -1;
  zC2dElementChangedHandler m_oOnChanged;

 private:
  void ShowCurrent();
  bool Step(zInt32 iDelta);
};
