#pragma once
// A colour swatch over a check pattern (so that transparency shows) that opens the colour picker
// when clicked and reports the colour chosen there.

#include "engine/ui/zUIWindow.h"

class zCColorPickWindow;

class zCUIColorCtrl : public zCUIWindow {
  Z_REFLECT_OBJECT(zCUIColorCtrl, zCUIWindow, 0x4a20dcc, concrete)

 public:
  zCUIColorCtrl();

  // One line of the window's font high, so that a row of controls lines up with its labels; again
  // whenever the font the control inherits changes.
  void UpdateContentSize() override;
  void HandleMouse(zSUIEvent* pEvent) override;
  // The control draws itself whole; it has no children.
  void Render(zSUIRenderContext* pContext) override;

  // The picker's answer: a colour that differs in some component is kept and reported.
  void OnPickResult(zSUIActionEvent* pEvent);
  // Takes the colour when it differs from the control's, and reports it with flag 1.
  void ChangeColor(const zCColor& color);

  zCColor m_cColor{1.0f, 0.0f, 0.0f, 1.0f};
  bool m_bEditable = true;
};
