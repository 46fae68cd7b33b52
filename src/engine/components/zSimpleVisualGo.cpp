/*
 * Implements four small placeable objects: a mesh, a dummy, a text and a light-map settings
 * holder. The mesh object keeps a run-time transform beside the stored one and copies it to its
 * node on each update. The text has two modes, chosen at registration: either its matrix is set
 * from the object's transform when that changes, or a frame updater rewrites it to follow the
 * shown camera. The dummy only reports bounds and draws itself for the editor, and the light-map
 * object only declares its settings and a command.
 */
#include "engine/components/zSimpleVisualGo.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/app/zGame.h"
#include "engine/scene3d/z3dGraphNode.h"

// ---------------------------------------------------------------------------------------------------
// Engine position-rotation mesh

namespace {

bool PosRotSolidMeshCpt(zISerializer& serializer, zCPosRotSolidGO& object) {
  // The key differs from the member's name, so renaming the member must leave this string as it
  // is.
  return serializer.Object(&object.m_oMeshCpt, "*m_pCptGeo");
}

}  // namespace

Z_MEMBER_LIST(zCPosRotSolidGO, Z_STEP(PosRotSolidMeshCpt))
Z_SERIALIZE_MEMBER_LIST(zCPosRotSolidGO)

void zCPosRotSolidGO::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Engine pos+rot+mesh"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCPosRotSolidGO::zCPosRotSolidGO() {
  AddComponent("Main Mesh"_zl, &m_oMeshCpt);
  // SetPos and SetRot store only the run-time values, and Update carries them to the node; without
  // updates such a move would not show.
  m_bNeedsUpdate = true;
}

void zCPosRotSolidGO::Register() {
  zCPosRotGo::Register();
  m_v3Pos = GetPosition();
  m_qRot = GetRotation();
  // Only the position is handed over here; the rotation reaches the node with the first Update.
  m_oMeshCpt.SetNodePosition(GetPosition());
}

void zCPosRotSolidGO::Update(const zSTimePair* time) {
  zCPosRotGo::Update(time);
  m_oMeshCpt.SetNodePosition(m_v3Pos);
  m_oMeshCpt.SetNodeRotation(m_qRot);
}

void zCPosRotSolidGO::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  // Without this the next Update would put the node back at the old run-time position.
  m_v3Pos = position;
  m_oMeshCpt.SetNodePosition(position);
}

// ---------------------------------------------------------------------------------------------------
// Dummy

namespace {

constexpr zFloat kDummyHalfSize = 0.2f;
constexpr zFloat kDummyIconSize = 0.5f;
constexpr zFloat kDummyArrowLength = 0.5f;
constexpr zFloat kDummyArrowHead = 0.3f;

}  // namespace

void zCDummyGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Dummy"_zl);
  meta->SetIcon("@ui\\icon_dummy.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetLevelBuildingCategory());
}

void zCDummyGo::GetBounds(zSBounds& bounds) const {
  // The box below is centred on the origin, so this matrix alone places and turns it.
  zCMatrix4::SetRotationTranslation(GetRotation(), GetPosition(), bounds.m_m4Transform);
  bounds.m_oBox = zCBox3(-kDummyHalfSize, -kDummyHalfSize, -kDummyHalfSize, kDummyHalfSize, kDummyHalfSize, kDummyHalfSize);
}

void zCDummyGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  drawer.DrawObjectIcon(*GetMetaClass(), GetPosition(), kDummyIconSize, 0);
  // The icon is drawn in any case; the arrow is kept for a dummy that is selected or hovered.
  if (!params.m_bSelected && !params.m_bHovered) return;
  zCVec3 forward;
  // Turns a half-unit vector along local z into the scene. An unturned dummy at (1, 0, 0) gets an
  // arrow ending at (1, 0, 0.5).
  zCQuaternion::Rotate(forward, zCVec3(0.0f, 0.0f, kDummyArrowLength), GetRotation());
  drawer.DrawArrow(GetPosition(), GetPosition() + forward, params.m_cColor, kDummyArrowHead, 1.0f, params.m_oDrawParams);
}

// ---------------------------------------------------------------------------------------------------
// 3D text

namespace {

bool Text3dCpt(zISerializer& serializer, zC3dTextGo& object) {
  return serializer.Object(&object.m_oText3dCpt, "m_oText3dCpt");
}

zCMatrix4 PlacementOf(const zCQuaternion& rotation, const zCVec3& position) {
  zCMatrix4 placement;
  zCMatrix4::SetRotationTranslation(rotation, position, placement);
  return placement;
}

}  // namespace

Z_MEMBER_LIST(zC3dTextGo,
  Z_STEP(Text3dCpt),
  Z_SAVED(m_bInitiallyVisible),
  Z_SAVED(m_bFaceCamera))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zC3dTextGo, "a 3D text object's data is damaged or cut short")

void zC3dTextGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("3d text"_zl);
  meta->SetIcon("@ui\\icon_3dtext.png"_zl);
  meta->SetVersion(1, 0);
  zSetClassCategory(meta, zGetLevelBuildingCategory());
  zDeclareMemberList(meta, GetMemberList());
}

zC3dTextGo::zC3dTextGo() {
  AddComponent("Text"_zl, &m_oText3dCpt);
  // The callback holds this object's address, which a copied text would still point at; copying is
  // deleted.
  m_oFaceCameraUpdater.SetDelegate(zCFrameDelegateUpdater::Callback::Bind<&zC3dTextGo::FaceCamera>(this));
}

void zC3dTextGo::Register() {
  zCPosRotGo::Register();
  if (m_bFaceCamera) {
    // The global list may be absent, in which case the updater does not join and Unregister finds
    // no list to leave.
    if (zCFrameUpdaters* frameList = *zGetGlobalFrameUpdaters()) frameList->Insert(&m_oFaceCameraUpdater);
  } else {
    // Nothing rewrites the matrix each frame in this mode, so it is set here once and then by
    // SetPosition and SetRotation.
    m_oText3dCpt.SetMatrix(PlacementOf(GetRot(), GetPos()));
  }
}

void zC3dTextGo::Unregister() {
  zCPosRotGo::Unregister();
  // Left by whether it joined, not by the flag: a flag changed while registered must not leave the
  // updater running on an object that is gone.
  if (zCFrameUpdaters* frameList = m_oFaceCameraUpdater.GetList()) frameList->Remove(&m_oFaceCameraUpdater);
}

void zC3dTextGo::Start() {
  zCPosRotGo::Start();
  ShowText(m_bInitiallyVisible);
}

void zC3dTextGo::SetVisible(bool visible) {
  zCPosRotGo::SetVisible(visible);
  ShowText(visible);
}

void zC3dTextGo::ShowText(bool shown) {
  zCGraphic3dObject* text = m_oText3dCpt.GetGraphic();
  // The visibility is compared first, so the graphic is touched only when its state really
  // changes.
  if (text && text->IsVisible() != shown) text->SetVisible(shown);
}

void zC3dTextGo::GetBounds(zSBounds& bounds) const { m_oText3dCpt.GetBounds(bounds); }

void zC3dTextGo::SetPosition(const zCVec3& position) {
  zCPosRotGo::SetPosition(position);
  // A text that faces the camera needs no step here: FaceCamera reads the stored position on its
  // next run.
  if (!m_bFaceCamera) m_oText3dCpt.SetMatrix(PlacementOf(GetRotation(), GetPosition()));
}

void zC3dTextGo::SetRotation(const zCQuaternion& rotation) {
  zCPosRotGo::SetRotation(rotation);
  // While the text faces the camera the new rotation is stored but not shown, since the camera
  // decides the orientation.
  if (!m_bFaceCamera) m_oText3dCpt.SetMatrix(PlacementOf(GetRotation(), GetPosition()));
}

void zC3dTextGo::FaceCamera(const zSTimePair*) {
  const zCCamera* camera = m_pGame ? m_pGame->GetShownCamera() : nullptr;
  // With no game or no shown camera the text keeps the matrix it had last.
  if (!camera) return;
  zCMatrix4 facing = zCMatrix4::Identity;
  camera->ComputeViewMatrix(facing);
  // Row 3 holds the translation. Replacing it with the object's position keeps just the
  // orientation from the camera, so the text turns with the view but stays in its place.
  facing.SetRow(3, GetPosition());
  m_oText3dCpt.SetMatrix(facing);
}

// ---------------------------------------------------------------------------------------------------
// Light-map object

Z_MEMBER_LIST(zCLightmapGO,
  Z_SHOWN(m_oLightmapSettings, 0x912, "Lightmap Settings"))
Z_SERIALIZE_MEMBER_LIST(zCLightmapGO)

void zCLightmapGO::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Lightmaps"_zl);
  meta->SetVersion(1, 9);
  zSetClassCategory(meta, zGetRenderCategory());
  // The flag is set on the record this macro returns, so it marks this one method as an editor
  // command and not the class.
  Z_META_METHOD(meta, zCLightmapGO, ComputeLightmap, 0x30bbc63)->SetFlags(zMETA_EDITOR_COMMAND, 0);
  // The list holds the settings as shown, not saved, so they can be edited without being written
  // with the object.
  zDeclareMemberList(meta, GetMemberList());
}
