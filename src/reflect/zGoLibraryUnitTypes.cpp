// The logic-object library's announcements (the list is in zGoLibraryUnitTypes.h). Levels create
// these objects by class id, so the loader must find every built one. It is announced after the
// light unit's list, so that the order before it stays as it is.

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/components/zBasicMusicGo.h"
#include "engine/components/zBasicParticleGo.h"
#include "engine/components/zBoneAttachGo.h"
#include "engine/components/zDecalGo.h"
#include "engine/components/zLightGo.h"
#include "engine/golibrary/zBasicSignalGo.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zCameraShakeCall.h"
#include "engine/golibrary/zCameraStagingGo.h"
#include "engine/golibrary/zCinematicGoState.h"
#include "engine/golibrary/zDetectorGo.h"
#include "engine/golibrary/zGoDelegateCall.h"
#include "engine/golibrary/zMaterialDef.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "engine/golibrary/zScriptParameter.h"
#include "engine/golibrary/zScriptValueGo.h"
#include "engine/golibrary/zTestGos.h"
#include "engine/golibrary/zTimerGo.h"
#include "engine/golibrary/zToggleGo.h"
#include "engine/golibrary/zWindowDescGo.h"
#include "reflect/zGoLibraryUnitTypes.h"
#include "reflect/zProgramTypes.h"

namespace {

constexpr zSMetaTypeAnnouncement kGoLibraryUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_GO_LIBRARY_UNIT_CLASSES);
constexpr zSMetaTypeAnnouncement kGoLibraryCallClasses[] = Z_META_ANNOUNCEMENTS(Z_GO_LIBRARY_CALL_CLASSES);
constexpr zSMetaTypeAnnouncement kGoLibraryStateClasses[] = Z_META_ANNOUNCEMENTS(Z_GO_LIBRARY_STATE_CLASSES);

}  // namespace

void zAnnounceGoLibraryUnitTypes() {
  zAnnounceMetaTypes(kGoLibraryUnitClasses);
  zAnnounceMetaTypes(kGoLibraryCallClasses);
  zAnnounceMetaTypes(kGoLibraryStateClasses);
}
