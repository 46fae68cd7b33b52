#include "engine/components/zStaticMeshGo.h"

#include "common/files/zResource.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

namespace {

bool StaticMeshGeometryCpt(zISerializer& serializer, zCStaticMeshGO& object) {
  return serializer.Object(&object.m_oGeometryCpt, "m_oGeometryCpt");
}

}  // namespace

Z_MEMBER_LIST(zCStaticMeshGO,
  // Values older files kept and nothing reads now: written neutral, read and dropped.
  Z_DROPPED(zCResourceRefPath, ""),
  Z_SAVED(m_v3SavedPos),
  Z_SAVED(m_qSavedRot),
  zSince(1, Z_DROPPED(zCVec3, "")),
  zSince(2, Z_DROPPED(bool, "bGeometryVisible", true)),
  zSince(3, Z_DROPPED(zCResourceRefPath, "")),
  zSince(4, Z_DROPPED(zCResourceRefPath, "")),
  zSince(5, Z_DROPPED(zCVec2, "")),
  zSince(6, Z_DROPPED(zCString, "sForcePass")),
  zSince(7, Z_DROPPED(bool, "bReceivesLight", true)),
  zSince(8, Z_FIELD(m_bReceivesDecals, 0x2a19e97, "Receives decals")),
  zSince(9, Z_STEP(StaticMeshGeometryCpt)))
Z_SERIALIZE_MEMBER_LIST(zCStaticMeshGO)

void zCStaticMeshGO::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Static mesh"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, 9);
  meta->SetFlags(4, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCStaticMeshGO::zCStaticMeshGO() { AddComponent("Geometry"_zl, &m_oGeometryCpt); }

void zCStaticMeshGO::SetPos(const zCVec3& position) {
  m_v3Pos = position;
  m_oGeometryCpt.SetNodePosition(position);
}

void zCStaticMeshGO::SetRot(const zCQuaternion& rotation) {
  m_qRot = rotation;
  m_oGeometryCpt.SetNodeRotation(rotation);
}
