/*
 * Registers a locator's transform and two names as reflected fields and builds its serialization
 * on that same list.
 */
#include "engine/scene3d/zLocator.h"

#include "common/reflection/zReflectMembers.h"

Z_MEMBER_LIST(zCLocator,
  Z_FIELD(m_m4Transform, 0, nullptr),
  Z_FIELD(m_sName, 0, nullptr),
  Z_FIELD(m_sParentName, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCLocator)

void zCLocator::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}
