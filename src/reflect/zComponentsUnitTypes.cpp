// The components unit's announcements (the list is in zComponentsUnitTypes.h). Level files create its
// game objects, components and blocs by class id, so the loader must find every built one. It is
// announced after the scene unit's and the physics module's lists, so that their order stays as it is.

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/components/zBasicSoundGo.h"
#include "engine/components/zCameraCineBlocs.h"
#include "engine/components/zEffectCineBlocs.h"
#include "engine/components/zGoCpt3dText.h"
#include "engine/components/zGoBoneAttach.h"
#include "engine/components/zGoCptLensFlare.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/components/zGoCptAnim.h"
#include "engine/components/zGoCptLight.h"
#include "engine/components/zGoCptDetect.h"
#include "engine/components/zGoCptFollowPath.h"
#include "engine/components/zGoCptProjectile.h"
#include "engine/components/zGoCptVirtualStick.h"
#include "engine/components/zLightGo.h"
#include "engine/components/zLocalTransformGo.h"
#include "engine/components/zGoCptShadow.h"
#include "engine/components/zMatrixGo.h"
#include "engine/components/zObjectCineBlocs.h"
#include "engine/game/zPosRotGo.h"
#include "engine/golibrary/zCameraGameObject.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "reflect/zComponentsUnitTypes.h"
#include "reflect/zProgramTypes.h"

namespace {

constexpr zSMetaTypeAnnouncement kComponentsUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_COMPONENTS_UNIT_CLASSES);

}  // namespace

void zAnnounceComponentsUnitTypes() { zAnnounceMetaTypes(kComponentsUnitClasses); }
