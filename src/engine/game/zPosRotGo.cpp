/*
 * Sets up two abstract bases for game objects and keeps older stored class names loadable. Each
 * AcceptStoredClass asks its base class first, then compares the stored name with older names of
 * its own and, on a match, overwrites it in place with today's class name.
 */
#include "engine/game/zPosRotGo.h"

#include "common/reflection/zReflectMembers.h"

#include <cfloat>

void zIImmaterialGo::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Immaterial game object"_zl); }

zIImmaterialGo::zIImmaterialGo() {
  m_bVisible = false;
  bPickAllowed = false;
  m_bMaterial = false;
}

bool zIImmaterialGo::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zCGameObject::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName) return false;
  if (info->psStoredName->Equals("zCGameObject"_zl)) {
    // Logic objects were saved as plain game objects before this class existed.
    *info->psStoredName = "zIImmaterialGo"_zl;
    // The stored number counted versions of zCGameObject, so the minor is replaced by this class's
    // own; the version pointer may be null.
    if (info->pStoredVersion) info->pStoredVersion->m_uMinor = GetStaticMetaClass()->GetVersion().m_u16Minor;
    return true;
  }
  if (!info->psStoredName->Equals("zIImmaterialGO"_zl)) return false;
  *info->psStoredName = "zIImmaterialGo"_zl;
  return true;
}

void zIImmaterialGo::GetBounds(zSBounds& bounds) const {
  // With its minimum above its maximum the box is neutral: growing it by a point with min and max
  // yields just that point.
  bounds.m_oBox = zCBox3(FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX);
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCPosRotGo,
  Z_SAVED(m_v3InitPos),
  Z_SAVED(m_qInitRot))
Z_SERIALIZE_MEMBER_LIST(zCPosRotGo)

void zCPosRotGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Static position-rotation"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

bool zCPosRotGo::AcceptStoredClass(zSStoredClassInfo* info) {
  if (zCGameObject::AcceptStoredClass(info)) return true;
  if (!info || !info->psStoredName || !info->psStoredName->Equals("zCPosRotGO"_zl)) return false;
  *info->psStoredName = "zCPosRotGo"_zl;
  return true;
}
