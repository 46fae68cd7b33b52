// The announcement list of the math and editor unit: the event tracks, the editor's transform-access
// interfaces, the coordinate value types, the height map and its adapters, in the order the unit
// defines them; then the math family's remaining value types, which no other unit announces. It is
// announced after the main unit's list. ROW and LATER work as in the main unit's list.

#include "common/math/zEditAccess.h"
#include "common/math/zExtentUnion.h"
#include "common/math/zHeightMap.h"
#include "common/math/zLine3dAdapters.h"
#include "common/math/zShapes.h"
#include "common/math/zVec3f.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/scene3d/zEventTrack.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_MATH_EDITOR_UNIT_CLASSES(ROW, LATER) \
  ROW(zIEventTrackKey) ROW(zCEventTrackKeyString) ROW(zCEventTrack) ROW(zITrackEditionAccess) \
  ROW(zITransform3dAccess) ROW(zIRotate3dAccess) ROW(zIScale3dAccess) ROW(zIMove3dAccess) ROW(zISnap3dAccess) \
  ROW(zCFuncMove3dAccess) ROW(zCFieldMove3dAccess) ROW(zCCylindrical) ROW(zCSpherical) ROW(zCVec3f) \
  ROW(zCHeightMap) ROW(zCHeightMapPick3dAdapter) ROW(zCHeightMapDraw3dAdapter) \
  ROW(zCHeightMapMove3dAdapter) ROW(zCHeightMapPtPick3dAdapter) ROW(zCHeightMapPtDraw3dAdapter) \
  ROW(zCHeightMapPtMove3dAdapter) \
  ROW(zCSphere) ROW(zCOExtentUnion) ROW(zCLine3d) ROW(zCThickLine3d) \
  ROW(zCLine3dPick3dAdapter) ROW(zCLine3dDraw3dAdapter) ROW(zCLine3dMove3dAdapter) ROW(zCLine3dPtPick3dAdapter) \
  ROW(zCLine3dPtDraw3dAdapter) ROW(zCLine3dPtMove3dAdapter) ROW(zIDeleteAccess) ROW(zCLine3dPtDeleteAdapter) \
  ROW(zIDuplicateAccess) ROW(zCLine3dPtDuplicateAdapter) ROW(zCLine3dSegmentPick3dAdapter) ROW(zCLine3dSegmentDeleteAdapter) \
  ROW(zCLine3dSegmentDuplicateAdapter) ROW(zCLine3dSegmentDraw3dAdapter) ROW(zCLine3dSegmentMove3dAdapter) \
  ROW(zCThickLine3dPtPick3dAdapter) ROW(zCThickLine3dPtDraw3dAdapter) ROW(zCThickLine3dPtScale3dAdapter) \
  ROW(zCThickLine3dSegmentDraw3dAdapter)
// clang-format on

namespace {

constexpr zSMetaTypeAnnouncement kMathEditorUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_MATH_EDITOR_UNIT_CLASSES);

}  // namespace

void zAnnounceMathEditorUnitTypes() { zAnnounceMetaTypes(kMathEditorUnitClasses); }
