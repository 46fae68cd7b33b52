#pragma once
// Whole loads of classes that cannot be copied (members linked by address into lists, objects they
// own): read in place, and when the read fails, read back from what the object saved before the
// load (zCLoadSnapshot), so that a failed load leaves it as it was. Z_SERIALIZE_MEMBER_LIST_WHOLE
// reads a copy instead, where the class has one. Only for classes that own no linked objects (a
// graph's plugs, a path's waypoints): reading those back would make them anew while the failed
// load's table still holds the ones it read, and destroys them.

#include "common/reflection/zLoadSnapshot.h"
#include "common/reflection/zReflectMembers.h"

template <class T>
bool zTSerializeMembersRestored(zISerializer& serializer, T& object, void (*onFailedLoad)(zISerializer&, T&)) {
  if (zIsSaving(serializer)) return zTSerializeMembers<false, T>(serializer, object, nullptr);
  zCLoadSnapshot before(&object, serializer);
  if (zTSerializeMembers<false, T>(serializer, object, nullptr)) return true;
  before.Restore();
  if (onFailedLoad) onFailedLoad(serializer, object);
  return false;
}

#define Z_SERIALIZE_MEMBER_LIST_RESTORED(T) \
  bool T::Serialize(zISerializer& serializer) { return zTSerializeMembersRestored<T>(serializer, *this, nullptr); }
// A load that fails then calls ON_FAILED_LOAD(zISerializer&, T&), the object already given back.
#define Z_SERIALIZE_MEMBER_LIST_RESTORED_ELSE(T, ON_FAILED_LOAD) \
  bool T::Serialize(zISerializer& serializer) { return zTSerializeMembersRestored<T>(serializer, *this, ON_FAILED_LOAD); }
// A load that fails is reported as damaged input (zReportDamagedInput), naming WHAT.
#define Z_SERIALIZE_MEMBER_LIST_RESTORED_REPORTED(T, WHAT)                                    \
  bool T::Serialize(zISerializer& serializer) {                                               \
    return zTSerializeMembersRestored<T>(serializer, *this,                                   \
                                         [](zISerializer& loader, T&) { zReportDamagedInput(loader, WHAT); }); \
  }
