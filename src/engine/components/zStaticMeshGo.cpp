#include "engine/components/zStaticMeshGo.h"

#include "common/files/zResource.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

namespace {

// Values older files kept and nothing reads now: written neutral, read and dropped.
bool StaticMeshLegacyPath(zISerializer& serializer, zCStaticMeshGO&) {
  zCResourceRefPath unused;
  return zSerialize(serializer, unused);
}
bool StaticMeshLegacyScale(zISerializer& serializer, zCStaticMeshGO&) {
  zCVec3 unused(0.0f, 0.0f, 0.0f);
  return zSerialize(serializer, unused);
}
bool StaticMeshLegacyVisible(zISerializer& serializer, zCStaticMeshGO&) {
  bool unused = true;
  return zSerialize(serializer, unused, "bGeometryVisible");
}
bool StaticMeshLegacyPair(zISerializer& serializer, zCStaticMeshGO&) {
  zCVec2 unused(0.0f, 0.0f);
  return zSerialize(serializer, unused);
}
bool StaticMeshLegacyPass(zISerializer& serializer, zCStaticMeshGO&) {
  zCString unused;
  return zSerialize(serializer, unused, "sForcePass");
}
bool StaticMeshLegacyReceivesLight(zISerializer& serializer, zCStaticMeshGO&) {
  bool unused = true;
  return zSerialize(serializer, unused, "bReceivesLight");
}
bool StaticMeshGeometryCpt(zISerializer& serializer, zCStaticMeshGO& object) {
  return serializer.Object(&object.m_oGeometryCpt, "m_oGeometryCpt");
}

}  // namespace

Z_MEMBER_LIST(zCStaticMeshGO,
  Z_STEP(StaticMeshLegacyPath),
  Z_SAVED(m_v3SavedPos),
  Z_SAVED(m_qSavedRot),
  zSince(1, Z_STEP(StaticMeshLegacyScale)),
  zSince(2, Z_STEP(StaticMeshLegacyVisible)),
  zSince(3, Z_STEP(StaticMeshLegacyPath)),
  zSince(4, Z_STEP(StaticMeshLegacyPath)),
  zSince(5, Z_STEP(StaticMeshLegacyPair)),
  zSince(6, Z_STEP(StaticMeshLegacyPass)),
  zSince(7, Z_STEP(StaticMeshLegacyReceivesLight)),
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
