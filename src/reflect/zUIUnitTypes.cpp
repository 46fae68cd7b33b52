// The announcement list of the UI toolkit's classes, in the order its unit queues them; the window
// base itself is in the main unit's list. ROW and LATER work as in the main unit's list: each
// widget turns its row when it is built. The widgets' three reflected types without class names of
// their own join with the widgets that declare them.

#include "common/reflection/zReflect.h"
#include "engine/ui/zUIColorZone.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUISceneWindow.h"
#include "engine/ui/zUIWidgets.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_UI_UNIT_CLASSES(ROW, LATER) \
  LATER(zCUIPicture) LATER(zCUISceneWindow) LATER(zCColorZoneWindow) LATER(zCColorPickWindow) \
  ROW(zCUIDesktop) ROW(zCUILabel) ROW(zCUIButton) LATER(zCUISizeableWindow) LATER(zCUISplitterWindow) \
  LATER(zCUIScrollWindow) LATER(zCUIOpenCloseWindow) LATER(zCUIOpenCloseWindowPanel) LATER(zCUIEdit) \
  LATER(zCUIPictureButton) LATER(zCUISlider) LATER(zCUI2DBoard) LATER(zCUIMenu) LATER(zCUIDropDown) \
  LATER(zCUITreeView) LATER(zCUIColorRamp) LATER(zCUIFloatRamp) LATER(zCUIColorCtrl) \
  LATER(zCUIMemStatWindow) LATER(zCUIPerformanceWindow) LATER(zCUISpinner) LATER(zCUIGraph) \
  LATER(zCUICheckBox) LATER(zC2dGraphPanel) LATER(zI2dElementClass) LATER(zC2dElementDesc) \
  LATER(zC2dCheckboxClass) LATER(zC2dSliderClass) LATER(zC2dMultiChoiceClass) LATER(zC2dButtonDesc) \
  LATER(zC2dPictureDesc) LATER(zC2dLabelDesc) LATER(zIUiCommand) \
  ROW(zCUISceneWindow) ROW(zCColorZoneWindow)
// clang-format on

namespace {

#define Z_ROW(T) Z_META_ANNOUNCE(T),
#define Z_LATER(T)
const zSMetaTypeAnnouncement kUIUnitClasses[] = {Z_UI_UNIT_CLASSES(Z_ROW, Z_LATER)};
#undef Z_ROW
#undef Z_LATER

}  // namespace

void zAnnounceUIUnitTypes() { zAnnounceMetaTypes(kUIUnitClasses); }
