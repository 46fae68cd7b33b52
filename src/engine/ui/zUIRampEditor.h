#pragma once
// The small window in which a ramp's keys are picked, dragged, added and deleted, and through which
// the whole key list goes to the clipboard as text and comes back from it. One class over the ramp
// type; the colour and float editors derive from its two instances and add the drawing and the
// editing of one key's value.

#include "common/math/zRamp.h"
#include "engine/ui/zUIWindow.h"

#include <cfloat>

template <class TRamp>
class zCUIRampEditor : public zCUIWindow {
 public:
  // The grabbed time that means no key is grabbed.
  static constexpr zFloat kNoKey = FLT_MAX;

  zCUIRampEditor();

  void HandleKey(zSUIKeyEvent* pEvent) override;
  void RouteMouse(zInt32 iX, zInt32 iY, const zSUIMouseState* pMouse) override;
  // Opens the value editor of the grabbed key.
  virtual void EditGrabbedKey() {}
  // Runs after every change this class makes to the ramp.
  virtual void OnRampEdited() {}

  // The key list in the text object format; false, leaving out alone, when writing failed.
  bool WriteValuesText(zCString& out);
  // Takes the key list from such a text. The text comes from outside: it is taken only when it
  // loads whole and its times are finite and in order; otherwise the ramp is left as it was and
  // nothing is reported.
  bool ReadValuesText(const zCStringView& text);
  // The two actions of the context menu, over the system clipboard.
  void CopyValues();
  void PasteValues();
  // The menu of those two actions, at the cursor on the editor's root window.
  void OpenContextMenu();

  bool HasGrabbedKey() const { return m_fGrabbedTime != kNoKey; }

  TRamp m_oRamp;
  zFloat m_fGrabbedTime = kNoKey;
  zInt32 m_iGrabX = 0;
  zInt32 m_iGrabY = 0;
  bool m_bDragging = false;

 private:
  void ReportEdit();
};

extern template class zCUIRampEditor<zCColorRamp>;
extern template class zCUIRampEditor<zCFloatRamp>;
