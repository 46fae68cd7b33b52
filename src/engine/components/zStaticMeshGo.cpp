#include "engine/components/zStaticMeshGo.h"

#include "common/files/zResource.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "common/reflection/zSerializer.h"

namespace {

void ReportDamagedState(zISerializer& loader, zCGoStateStaticMesh&) {
  zReportDamagedInput(loader, "a static mesh's saved state is damaged or cut short");
}

bool StaticMeshGeometryCpt(zISerializer& serializer, zCStaticMeshGO& object) {
  return serializer.Object(&object.m_oGeometryCpt, "m_oGeometryCpt");
}

}  // namespace

Z_MEMBER_LIST(zCGoStateStaticMesh, Z_FIELD(m_bVisible, 0x6ad827c, nullptr))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCGoStateStaticMesh, ReportDamagedState)

void zCGoStateStaticMesh::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Static Mesh State"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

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
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_IsMeshVisible, 0x66a2b55),
                      "Get whether this mesh is currently visible");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_SetMeshVisible, 0x66a2b56, "Visible"), "Show/hide this mesh");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_HideMesh, 0x66a2b57), "Hide this mesh");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_ShowMesh, 0x66a2b58), "Show this mesh");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_ToggleVisibility, 0x66a2b59), "Invert this mesh visibility");
  Z_META_METHOD(meta, zCStaticMeshGO, Sc_ActivateSelfIllum, 0x66a2b5a);
  Z_META_METHOD(meta, zCStaticMeshGO, Sc_DeactivateSelfIllum, 0x66a2b5b);
  Z_META_METHOD(meta, zCStaticMeshGO, Sc_ToggleSelfIllum, 0x66a2b5c);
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

void zCStaticMeshGO::SetVisible(bool visible) {
  zCGameObject::SetVisible(visible);
  m_oGeometryCpt.SetVisible(visible);
}

void zCStaticMeshGO::Register() {
  zCGameObject::Register();
  SetRot(m_qSavedRot);
  SetPos(m_v3SavedPos);
}

const zCVec3& zCStaticMeshGO::GetScale() {
  m_v3CachedScale = m_oGeometryCpt.m_v3Scale;
  return m_v3CachedScale;
}

void zCStaticMeshGO::SetScale(const zCVec3& scale) {
  const zCVec3 applied = m_oGeometryCpt.m_bConstrainToUniformScale ? zCVec3(scale.m_fX, scale.m_fX, scale.m_fX) : scale;
  m_oGeometryCpt.m_v3Scale = applied;
  zCBasic3dGraphNode* node = m_oGeometryCpt.GetNode();
  if (!node) return;
  node->m_v3Scale = applied;
  node->SetDirty();
}

zCMetaClass* zCStaticMeshGO::GetStateMetaClass() const { return zCGoStateStaticMesh::GetStaticMetaClass(); }

void zCStaticMeshGO::SaveState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCGoStateStaticMesh*>(state)) saved->m_bVisible = IsVisible();
}

void zCStaticMeshGO::ApplyState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCGoStateStaticMesh*>(state)) SetVisible(saved->m_bVisible);
}
