// The announcement list of the math and editor unit: the event tracks, the editor's transform-access
// interfaces, the coordinate value types, the height map and its adapters, in the order the unit
// defines them; then the math family's remaining value types, which no other unit announces. It is
// announced after the main unit's list. ROW and LATER work as in the main unit's list.

#include "common/math/zExtentUnion.h"
#include "common/math/zLine3d.h"
#include "common/math/zShapes.h"
#include "common/math/zVec3f.h"
#include "common/reflection/zReflect.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_MATH_EDITOR_UNIT_CLASSES(ROW, LATER) \
  LATER(zIEventTrackKey) LATER(zCEventTrackKeyString) LATER(zCEventTrack) LATER(zITrackEditionAccess) \
  LATER(zITransform3dAccess) LATER(zIRotate3dAccess) LATER(zIScale3dAccess) LATER(zIMove3dAccess) \
  LATER(zCFuncMove3dAccess) LATER(zCFieldMove3dAccess) ROW(zCCylindrical) ROW(zCSpherical) ROW(zCVec3f) \
  LATER(zCHeightMap) LATER(zCHeightMapPick3dAdapter) LATER(zCHeightMapDraw3dAdapter) \
  LATER(zCHeightMapMove3dAdapter) LATER(zCHeightMapPtPick3dAdapter) LATER(zCHeightMapPtDraw3dAdapter) \
  LATER(zCHeightMapPtMove3dAdapter) \
  ROW(zCSphere) ROW(zCOExtentUnion) ROW(zCLine3d) ROW(zCThickLine3d)
// clang-format on

namespace {

#define Z_ROW(T) Z_META_ANNOUNCE(T),
#define Z_LATER(T)
const zSMetaTypeAnnouncement kMathEditorUnitClasses[] = {Z_MATH_EDITOR_UNIT_CLASSES(Z_ROW, Z_LATER)};
#undef Z_ROW
#undef Z_LATER

}  // namespace

void zAnnounceMathEditorUnitTypes() { zAnnounceMetaTypes(kMathEditorUnitClasses); }
