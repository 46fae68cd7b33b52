// The light unit's announcements: the light game objects and the state the state save keeps of them.
// The base light object is a row of the components unit's list, which is announced before this one.

#include "common/reflection/zReflect.h"
#include "engine/components/zLightGo.h"
#include "reflect/zProgramTypes.h"

namespace {

const zSMetaTypeAnnouncement kLightUnitClasses[] = {
    Z_META_ANNOUNCE(zCGoStateBaseLight), Z_META_ANNOUNCE(zCOmniLightGo),         Z_META_ANNOUNCE(zCSpotLightGo),
    Z_META_ANNOUNCE(zCDirectionnalLightGo), Z_META_ANNOUNCE(zCLightGo),
};

}  // namespace

void zAnnounceLightUnitTypes() { zAnnounceMetaTypes(kLightUnitClasses); }
