/*
 * Keeps a placed mesh object and its geometry component in step. Transform changes are stored in
 * the object and passed to the component's node, while scale and self-illumination live in the
 * component alone. Loading follows one versioned member list: before minor version 9 the stored
 * settings become component values, from 9 on their slots are dropped and the component is read
 * last. Register then copies the saved transform over the run-time one. The separate saved state
 * carries visibility only.
 */
#include "engine/components/zStaticMeshGo.h"

#include "common/files/zResource.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimPose.h"

namespace {

void ReportDamagedState(zISerializer& loader, zCGoStateStaticMesh&) {
  zReportDamagedInput(loader, "a static mesh's saved state is damaged or cut short");
}

// The component is a member of the object, so the address the constructor registers stays valid
// across a load.
bool StaticMeshGeometryCpt(zISerializer& serializer, zCStaticMeshGO& object) {
  return serializer.Object(&object.m_oGeometryCpt, "m_oGeometryCpt");
}

// Files before 1.9 kept the mesh's settings in the object itself; reading one hands each value to
// the geometry component, which a 1.9 file holds whole. Reading in place is reading after: such a
// file holds no component of its own to overwrite them.
bool ReadLegacyGeometryRef(zISerializer& serializer, zCStaticMeshGO& object) {
  // Read into a local first, so a failed read leaves the component's reference as it was.
  zCResourceRefPath legacy;
  if (!zSerializeMemberValue(serializer, legacy, "")) return false;
  zCGoCptGeometry& mesh = object.m_oGeometryCpt;
  // Released before the path changes, so that the new names are not paired with a geometry held
  // for the old ones.
  mesh.m_oGeometryRef.Release();
  mesh.m_oGeometryRef.m_sArchive = legacy.m_sArchive;
  mesh.m_oGeometryRef.m_sStream = legacy.m_sStream;
  mesh.m_oGeometryRef.m_bNull = legacy.m_bNull;
  return true;
}

bool ReadLegacyScale(zISerializer& serializer, zCStaticMeshGO& object) {
  zCVec3 scale;
  if (!zSerializeMemberValue(serializer, scale, "")) return false;
  // Goes straight to the component: the object's own SetScale would turn a stored (1, 2, 3) into
  // (1, 1, 1) under the uniform constraint.
  object.m_oGeometryCpt.SetScale(scale);
  return true;
}

bool ReadLegacyUvSlideSpeed(zISerializer& serializer, zCStaticMeshGO& object) {
  return zSerializeMemberValue(serializer, object.m_oGeometryCpt.m_v2UvSlideSpeed, "");
}

bool ReadLegacyForcePass(zISerializer& serializer, zCStaticMeshGO& object) {
  return zSerializeMemberValue(serializer, object.m_oGeometryCpt.m_sForcePass, "sForcePass");
}

// A mesh that took no light was drawn self-lit, and neither cast nor took shadows.
bool ReadLegacyReceivesLight(zISerializer& serializer, zCStaticMeshGO& object) {
  bool receivesLight = true;
  if (!zSerializeMemberValue(serializer, receivesLight, "bReceivesLight")) return false;
  if (receivesLight) return true;
  zCGoCptGeometry& mesh = object.m_oGeometryCpt;
  mesh.SetSelfIllum(true);
  mesh.m_bCastsShadow = false;
  // The Apply calls take no value, so each flag is written before its call.
  mesh.ApplyCastsShadow();
  mesh.m_bReceivesShadow = false;
  mesh.ApplyReceivesShadow();
  return true;
}

// The last version that kept the legacy values in the object.
constexpr zUInt16 kComponentVersion = 9;

}  // namespace

Z_MEMBER_LIST(zCGoStateStaticMesh, Z_FIELD(m_bVisible, 0x6ad827c, nullptr))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCGoStateStaticMesh, ReportDamagedState)

void zCGoStateStaticMesh::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Static Mesh State"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// Entries run in file order, and a slot whose meaning changed has a pair of which at most one
// reads it. Minor version 6 reads the legacy geometry, position, rotation, scale, three dropped
// values, slide speed and force pass, then stops; lighting, decals and the component keep what
// they had. Version 9 takes the dropping half of each pair and ends with the component. Moving an
// entry would make later ones read the wrong data.
Z_MEMBER_LIST(zCStaticMeshGO,
  // Legacy values: files before 1.9 hand them to the geometry component; 1.9 files hold them
  // neutral, and they are read and dropped. Nothing reads "bGeometryVisible" and the animation
  // references any more.
  zOnlyBefore(kComponentVersion, Z_STEP(ReadLegacyGeometryRef)),
  zSince(kComponentVersion, Z_DROPPED(zCResourceRefPath, "")),
  Z_SAVED(m_v3SavedPos),
  Z_SAVED(m_qSavedRot),
  zSince(1, zOnlyBefore(kComponentVersion, Z_STEP(ReadLegacyScale))),
  zSince(kComponentVersion, Z_DROPPED(zCVec3, "")),
  zSince(2, Z_DROPPED(bool, "bGeometryVisible", true)),
  zSince(3, Z_DROPPED(zCResourceRefPath, "")),
  zSince(4, Z_DROPPED(zCResourceRefPath, "")),
  zSince(5, zOnlyBefore(kComponentVersion, Z_STEP(ReadLegacyUvSlideSpeed))),
  zSince(kComponentVersion, Z_DROPPED(zCVec2, "")),
  zSince(6, zOnlyBefore(kComponentVersion, Z_STEP(ReadLegacyForcePass))),
  zSince(kComponentVersion, Z_DROPPED(zCString, "sForcePass")),
  zSince(7, zOnlyBefore(kComponentVersion, Z_STEP(ReadLegacyReceivesLight))),
  zSince(kComponentVersion, Z_DROPPED(bool, "bReceivesLight", true)),
  zSince(8, Z_FIELD(m_bReceivesDecals, 0x2a19e97, "Receives decals")),
  zSince(kComponentVersion, Z_STEP(StaticMeshGeometryCpt)))
Z_SERIALIZE_MEMBER_LIST(zCStaticMeshGO)

void zCStaticMeshGO::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Static mesh"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  // The minor number is the highest one the member list tests; an entry added with zSince(10)
  // needs 10 here too.
  meta->SetVersion(1, 9);
  meta->SetFlags(4, 0);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  meta->SetAttribute(zMETA_ATTR_HELP, "Graphical object which does not move by himself.\nMay be animated or not."_zl);
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_PlayAnim, 0x3aa2f05, "Anim file name", "Blend time", "Speed"),
                      "-OBSOLETE- Loads and plays the animation");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_PlayAnimLoop, 0x3aa2f06, "Anim file name", "Blend time", "Speed"),
                      "Loads and plays the animation in loop");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCStaticMeshGO, Sc_PlayAnimOnce, 0x3aa2f07, "Anim file name", "Blend time", "Speed"),
                      "Loads and plays the animation once");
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

// Moves the run-time position only. With a saved (0, 0, 0), SetPos to (5, 0, 0) changes GetPos but
// not GetPosition, and the next Register undoes the move.
void zCStaticMeshGO::SetPos(const zCVec3& position) {
  m_v3Pos = position;
  m_oGeometryCpt.SetNodePosition(position);
}

void zCStaticMeshGO::SetRot(const zCQuaternion& rotation) {
  m_qRot = rotation;
  m_oGeometryCpt.SetNodeRotation(rotation);
}

void zCStaticMeshGO::SetPosition(const zCVec3& position) {
  m_v3SavedPos = position;
  SetPos(position);
}

void zCStaticMeshGO::SetRotation(const zCQuaternion& rotation) {
  m_qSavedRot = rotation;
  SetRot(rotation);
}

void zCStaticMeshGO::SetVisible(bool visible) {
  zCGameObject::SetVisible(visible);
  m_oGeometryCpt.SetVisible(visible);
}

void zCStaticMeshGO::Register() {
  zCGameObject::Register();
  // Uses the setters, not plain assignments, so the component's node also leaves the place a
  // script last gave it.
  SetRot(m_qSavedRot);
  SetPos(m_v3SavedPos);
}

void zCStaticMeshGO::GetBounds(zSBounds& bounds) const {
  if (m_oGeometryCpt.GetNode() || m_oGeometryCpt.m_oGeometryRef.Peek()) {
    m_oGeometryCpt.GetBounds(bounds);
    return;
  }
  // The transform carries a zero-size box from the origin to the saved position, so (3, 0, 2)
  // gives the point (3, 0, 2). Rotation is left out because it cannot change a point.
  zCMatrix4::SetRotationTranslation(zCQuaternion::Identity, GetPosition(), bounds.m_m4Transform);
  bounds.m_oBox = zCBox3(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
}

// The component owns the scale, so the cache is refreshed on each call. A caller that keeps the
// returned reference sees its value change at a later GetScale.
const zCVec3& zCStaticMeshGO::GetScale() {
  m_v3CachedScale = m_oGeometryCpt.m_v3Scale;
  return m_v3CachedScale;
}

void zCStaticMeshGO::SetScale(const zCVec3& scale) {
  m_oGeometryCpt.SetScale(m_oGeometryCpt.m_bConstrainToUniformScale ? zCVec3(scale.m_fX, scale.m_fX, scale.m_fX) : scale);
}

void zCStaticMeshGO::PlayAnim(zSz name, zFloat blendTime, zFloat speed, bool loop) {
  // The name comes from level data: it plays only what an archive lists, so that neither a path
  // outside the data nor a missing file is opened or reported.
  zCResourceRefPath path(zEmptyViewA, zEmptyViewA, zCAnimation::GetStaticMetaClass());
  // Each test needs the one before: a null name is not parsed, and only a parsed, non-null path is
  // looked up.
  if (!name || !path.FromText(zCStringView::FromSz(name)) || path.IsNull() || !path.FindStream()) return;
  zCResourceHandle handle;
  zGetResource(path, zGetAnimationManager(), zRESOURCE_DEFAULT_FLAGS, handle);
  auto* animation = static_cast<zCAnimation*>(handle.Peek());
  if (!animation || animation->HoldsDefaultContent()) return;
  // Casting a null graphic object gives null too, so one test covers a missing object and one that
  // is not animated.
  auto* animated = dynamic_cast<zCAnimGraphic3dObject*>(m_oGeometryCpt.GetGraphicObject());
  if (!animated) return;
  zSAnimPlayParams request;
  request.m_bLoop = loop;
  request.m_fSpeed = speed;
  request.m_pAnimation = animation;
  animated->GetBlendNode().Play(request, blendTime);
}

// Has to name the class that SaveState and ApplyState cast to; both ignore null or a state of
// another class.
zCMetaClass* zCStaticMeshGO::GetStateMetaClass() const { return zCGoStateStaticMesh::GetStaticMetaClass(); }

void zCStaticMeshGO::SaveState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCGoStateStaticMesh*>(state)) saved->m_bVisible = IsVisible();
}

void zCStaticMeshGO::ApplyState(zISerializable* state) {
  // Calls SetVisible instead of writing the flag, so the geometry component follows the restored
  // value.
  if (auto* saved = dynamic_cast<zCGoStateStaticMesh*>(state)) SetVisible(saved->m_bVisible);
}
