/*
 * Moves light bodies and shows them in the run's scene. The transform stored in the entity is the
 * master copy: Update lets Behave change it, then PlaceNode copies it to the scene node, so a body
 * without a node still moves. A steering entity fills Behave with three virtual steps, the force,
 * the heading and the integration, and a derived kind changes its motion by overriding one of
 * them. The settings carry the shared mesh, material and limits, and entities point to them
 * without owning them.
 */
#include "game/run/zVhBasicEntity.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSteering.h"

#include <cmath>

// ---------------------------------------------------------------------------------------------------
// Settings

Z_MEMBER_LIST(zCVhBasicEntitySettings,
  Z_SAVED(m_rGeometryRef),
  Z_PROPERTY(UI_GetGeometryRef, UI_SetGeometryRef, 0, "Geometry"),
  zSince(2, Z_SAVED(m_rMaterialRef)),
  Z_PROPERTY(UI_GetMaterialRef, UI_SetMaterialRef, 0, "Material"))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhBasicEntitySettings, "basic entity settings are damaged or cut short")

void zCVhBasicEntitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run basic entities settings"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhBasicEntity* zCVhBasicEntitySettings::CreateEntity(zCVhRunManager* pRunManager) {
  return new zCVhBasicEntity(this, pRunManager);
}

void zCVhBasicEntitySettings::LoadResources() {
  // Empty references are skipped, as the material is optional, and bound ones are too, so a
  // repeated call binds nothing twice.
  if (!m_rGeometryRef.IsNull() && !m_rGeometryRef.IsBound()) m_rGeometryRef.Bind();
  if (!m_rMaterialRef.IsNull() && !m_rMaterialRef.IsBound()) m_rMaterialRef.Bind();
}

void zCVhBasicEntitySettings::ReleaseResources() {
  m_rGeometryRef.Release();
  m_rMaterialRef.Release();
}

void zCVhBasicEntitySettings::UI_SetGeometryRef(const zCTResourceRef<zCGeometry>& ref) {
  zVhSetProjectileResource(m_rGeometryRef, ref);
}

void zCVhBasicEntitySettings::UI_SetMaterialRef(const zCTResourceRef<zCMaterial>& ref) {
  zVhSetProjectileResource(m_rMaterialRef, ref);
}

Z_MEMBER_LIST(zCVhSteeringEntitySettings,
  zShownAs(nullptr, nullptr, &zUnitKilogram, Z_FIELD(m_fMass, 0, "Mass")),
  Z_FIELD(m_fMaxForce, 0, "Max Force"),
  zShownAs(nullptr, nullptr, &zUnitMeterPerSecond, Z_FIELD(m_fMaxSpeed, 0, "Max Speed")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_REPORTED(zCVhSteeringEntitySettings, "steering entity settings are damaged or cut short")

void zCVhSteeringEntitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Steering Entities Settings"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Entities

zCQuaternion zVhSpinIncrement(zFloat fAboutX, zFloat fAboutY, zFloat fAboutZ) {
  // The axes passed in have unit length, so a quarter turn about +X gives (0.707, 0, 0, 0.707) and
  // a zero angle gives the identity.
  const auto about = [](zFloat x, zFloat y, zFloat z, zFloat angle) {
    const zFloat s = std::sin(0.5f * angle);
    return zCQuaternion(x * s, y * s, z * s, std::cos(0.5f * angle));
  };
  return zCQuaternion::Product(zCQuaternion::Product(about(1.0f, 0.0f, 0.0f, fAboutX), about(0.0f, 1.0f, 0.0f, fAboutY)),
                               about(0.0f, 0.0f, 1.0f, fAboutZ));
}

void zCVhBasicEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhBasicEntity::zCVhBasicEntity(zCVhBasicEntitySettings* pSettings, zCVhRunManager* pRunManager)
    : m_pRunManager(pRunManager), m_pSettings(pSettings) {}

// Inside a destructor the call reaches this class's DestroyVisuals and no override, so a derived
// class with visuals of its own has to call its version from its own destructor.
zCVhBasicEntity::~zCVhBasicEntity() { DestroyVisuals(); }

void zCVhBasicEntity::CreateVisuals() {
  if (m_pRootNode || !m_pRunManager || !m_pRunManager->m_pScene) return;
  m_pRootNode = new zCBasic3dGraphNode();
  m_pRootNode->AttachTo(&m_pRunManager->m_pScene->m_oSceneGraph.m_oRoot);
  if (m_pSettings) zVhHangMesh(m_pRootNode, m_pSettings->m_rGeometryRef, m_pSettings->m_rMaterialRef, m_oMaterialOverride);
  PlaceNode();
}

void zCVhBasicEntity::DestroyVisuals() {
  // Clearing the pointer makes a second call harmless and lets CreateVisuals build a new node
  // later.
  delete m_pRootNode;
  m_pRootNode = nullptr;
  m_oMaterialOverride.m_hMaterial.Release();
  m_oMaterialOverride.m_uInUse = 0;
}

void zCVhBasicEntity::Update(const zSTimePair& time) {
  // Placing the node after the move keeps the picture from lagging one frame behind the body.
  Behave(time.m_fDt);
  PlaceNode();
}

void zCVhBasicEntity::SetTransform(const zCVec3& position, const zCQuaternion& rotation) {
  SetTransformNoNode(position, rotation);
  PlaceNode();
}

void zCVhBasicEntity::SetTransformNoNode(const zCVec3& position, const zCQuaternion& rotation) {
  // The node keeps its old place until the next PlaceNode, which Update brings at the latest.
  m_v3Position = position;
  m_oRotation = rotation;
}

void zCVhBasicEntity::PlaceNode() {
  if (!m_pRootNode) return;
  m_pRootNode->SetPosition(m_v3Position);
  m_pRootNode->m_qRotation = m_oRotation;
  m_pRootNode->SetDirty();
}

void zCVhSteeringEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhSteeringEntity::zCVhSteeringEntity(zCVhSteeringEntitySettings* pSettings, zCVhRunManager* pRunManager)
    : zCVhBasicEntity(pSettings, pRunManager) {}

void zCVhSteeringEntity::Behave(zFloat fDt) {
  // The force and the heading are both taken from the velocity before this step; Integrate changes
  // it last, so the body's heading trails its velocity by one step.
  const zCVec3 force = ComputeSteeringForce(fDt);
  SetRotation(ComputeOrientation(fDt, force));
  SetPosition(Integrate(fDt, force));
}

zCQuaternion zCVhSteeringEntity::ComputeOrientation(zFloat, const zCVec3&) {
  // Below this speed the heading flickers with every small push.
  constexpr zFloat kMinTurnSpeed = 0.05f;
  // This also catches a zero velocity, which has no direction to look along.
  if (m_v3Velocity.GetNorm() <= kMinTurnSpeed) return GetRotation();
  zCQuaternion out;
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), m_v3Velocity, out);
  return out;
}

zCVec3 zCVhSteeringEntity::Integrate(zFloat fDt, const zCVec3& force) {
  static const zCVhSteeringEntitySettings kDefaults;
  // The cast is unchecked: it relies on the constructor having taken steering settings, so
  // m_pSettings must not be pointed at plain basic ones.
  const auto& limits = m_pSettings ? static_cast<const zCVhSteeringEntitySettings&>(*m_pSettings) : kDefaults;
  zCVec3 position = m_v3Position;
  // The position is worked on in a copy and stored by the caller, but the velocity changes in
  // place, so calling this twice in a frame would accelerate the body twice.
  zVhSteeringIntegrate(force, m_v3Velocity, position, limits.m_fMass, limits.m_fMaxForce, limits.m_fMaxSpeed, fDt);
  return position;
}
