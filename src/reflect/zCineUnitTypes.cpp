// The cinematics unit queues its classes in a fixed order of its own (zCineUnitTypes.h), after the
// light unit's: a class hangs under its base as the base's last child, so the order decides the
// order of the children and of the static constructors.

#include "reflect/zCineUnitTypes.h"

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflect.h"
#include "engine/cine/z2dElementCineBlocs.h"
#include "engine/cine/zAnimatic.h"
#include "engine/cine/zAnimaticsPlayer.h"
#include "engine/cine/zBlackBarsCineBloc.h"
#include "engine/cine/zFloatNoiseCineBloc.h"
#include "engine/cine/zFloatRampCineBlocs.h"
#include "engine/cine/zPictureCineBlocs.h"

namespace {

constexpr zSMetaTypeAnnouncement kCineUnitClasses[] = Z_META_ANNOUNCEMENTS(Z_CINE_UNIT_CLASSES);

}  // namespace

void zAnnounceCineUnitTypes() { zAnnounceMetaTypes(kCineUnitClasses); }
