#pragma once
// The two ramp editors of the property panels: the colour ramp drawn as gradients (colour below,
// alpha as grey above) and the float ramp drawn as a curve over the range its keys span.

#include "engine/ui/zUIRampEditor.h"

class zCUIColorRamp : public zCUIRampEditor<zCColorRamp> {
  Z_REFLECT_OBJECT(zCUIColorRamp, zCUIWindow, 0x20d7932, concrete)

 public:
  void Draw(zSUIRenderContext* pContext) override;
  // A colour picker at the cursor, opened with the ramp's colour at the grabbed time.
  void EditGrabbedKey() override;
  void OnPickResult(zSUIActionEvent* pEvent);
};

class zCUIFloatRamp : public zCUIRampEditor<zCFloatRamp> {
  Z_REFLECT_OBJECT(zCUIFloatRamp, zCUIWindow, 0x22bc4d5, concrete)

 public:
  void Draw(zSUIRenderContext* pContext) override;
  // The displayed range follows the keys, and always reaches down to 0 unless values are negative.
  void OnRampEdited() override;
  // A spinner at the cursor titled with the grabbed key's value; Escape or Return closes it.
  void EditGrabbedKey() override;
  void OnSpinnerChanged(zSUIActionEvent* pEvent);
  void OnSpinnerKey(zSUIKeyEvent* pEvent);

  zFloat m_fMaximum = 1.0f;
  zFloat m_fMinimum = 0.0f;
};
