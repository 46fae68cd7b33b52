// The announcement list of the UI toolkit's classes, in the order its unit queues them; the window
// base itself is in the main unit's list. ROW and LATER work as in the main unit's list: each
// widget turns its row when it is built. The widgets' three reflected types without class names of
// their own join with the widgets that declare them.

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/ui/zUI2DBoard.h"
#include "engine/ui/zUIInputWidgets.h"
#include "engine/ui/zUIContainers.h"
#include "engine/ui/z2dElementClass.h"
#include "engine/ui/zUIColorPick.h"
#include "engine/ui/zUIColorZone.h"
#include "engine/ui/zUIColorCtrl.h"
#include "engine/ui/zUICommand.h"
#include "engine/ui/zUIRampWindows.h"
#include "engine/ui/zUIGraphPanel.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIMenu.h"
#include "engine/ui/zUISceneWindow.h"
#include "engine/ui/zUITreeView.h"
#include "engine/ui/zUIOpenCloseWindow.h"
#include "engine/ui/zUIPerformanceWindow.h"
#include "engine/ui/zUIWidgets.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_UI_UNIT_CLASSES(ROW, LATER) \
  ROW(zCUIPicture) ROW(zCUISceneWindow) ROW(zCColorZoneWindow) ROW(zCColorPickWindow) \
  ROW(zCUIDesktop) ROW(zCUILabel) ROW(zCUIButton) ROW(zCUISizeableWindow) ROW(zCUISplitterWindow) \
  ROW(zCUIScrollWindow) ROW(zCUIOpenCloseWindow) ROW(zCUIOpenCloseWindowPanel) ROW(zCUIEdit) \
  ROW(zCUIPictureButton) ROW(zCUISlider) ROW(zCUI2DBoard) ROW(zCUIMenu) ROW(zCUIDropDown) \
  ROW(zCUITreeView) ROW(zCUIColorRamp) ROW(zCUIFloatRamp) ROW(zCUIColorCtrl) \
  ROW(zCUIMemStatWindow) ROW(zCUIPerformanceWindow) ROW(zCUISpinner) ROW(zCUIGraph) \
  ROW(zCUICheckBox) ROW(zC2dGraphPanel) ROW(zI2dElementClass) ROW(zC2dElementDesc) \
  ROW(zC2dCheckboxClass) ROW(zC2dSliderClass) ROW(zC2dMultiChoiceClass) ROW(zC2dButtonDesc) \
  ROW(zC2dPictureDesc) ROW(zC2dLabelDesc) ROW(zIUiCommand)
// clang-format on

namespace {

constexpr zSMetaTypeAnnouncement kUIUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_UI_UNIT_CLASSES);

}  // namespace

void zAnnounceUIUnitTypes() { zAnnounceMetaTypes(kUIUnitClasses); }
