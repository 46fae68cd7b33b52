// The light unit's announcements: the light game objects and the state the state save keeps of them.
// The base light object is a row of the components unit's list, which is announced before this one.
// ROW and LATER work as in the main unit's list.

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/components/zEffectCineBlocs.h"
#include "engine/components/zLightGo.h"
#include "engine/components/zShadowMaskGo.h"
#include "reflect/zProgramTypes.h"

// clang-format off
#define Z_LIGHT_UNIT_CLASSES(ROW, LATER) \
  ROW(zCGoStateBaseLight) ROW(zCOmniLightGo) ROW(zCSpotLightGo) ROW(zCDirectionnalLightGo) ROW(zCLightGo) \
  ROW(zCSpotLightShadowMaskGo) ROW(zCSpotLightShadowMaskCineBloc) \
  ROW(zCCineBlocSound) ROW(zCCineBlocParticle) ROW(zCGoBoneAttachCineBloc)
// clang-format on

namespace {

constexpr zSMetaTypeAnnouncement kLightUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_LIGHT_UNIT_CLASSES);

}  // namespace

void zAnnounceLightUnitTypes() { zAnnounceMetaTypes(kLightUnitClasses); }
