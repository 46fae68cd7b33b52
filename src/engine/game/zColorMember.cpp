/*
 * Passes each argument unchanged to the typed field template, with zCColor as value type.
 */
#include "engine/game/zColorMember.h"

#include "common/math/zColor.h"
#include "common/reflection/zMetaTypedMembers.h"

zCMetaField* zCreateColorMemberAdapter(zCMetaClass* meta, zUInt32 id, const zCStringView& name, zUInt32 offset) {
  return zNewMetaField<zCColor>(meta, id, name, offset);
}
