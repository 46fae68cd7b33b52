/*
 * Runs one entity of the mission from its library settings to its release. A spawn looks up the
 * settings, makes the entity with its nodes, body and gauge, places it and hands it to a group;
 * attaching it starts the spawning state. Calls posted to the scene's deferred list move it on to
 * alive and then destroyed, so a hit or contact does not change the state halfway through its own
 * work. While alive it sits in a collision layer chosen by its group's faction, and contacts and
 * hits lower its life through TakeDamage. Each Update then carries its position to the node, the
 * collision body, the positioning node and the indicator.
 */
#include "game/run/zVhRunEntity.h"

#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/hud/zVhHudPicture.h"
#include "game/hud/zVhStaticPictures.h"
#include "game/kit/zVhMemberRows.h"
#include "common/math/zDebugDrawer.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunData.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"

#include <algorithm>
#include <cmath>

// The editor shows the name and the pictures first; the file keeps the order the fields were
// added in. Files of 1.4 and 1.5 held a text before the name, which nothing reads.
Z_MEMBER_LIST(zCVhRunEntitySettings,
  zShownAt(4, zShownAs("Logbook", nullptr, nullptr, zSince(5, Z_FIELD(m_uThreatLevel, 0, "Threat Level")))),
  zVhBetween(4, 5, Z_DROPPED(zCString, "")),
  zShownAt(0, zSince(6, Z_FIELD(m_lsRunEntityName, 0, "Entity Name"))),
  zShownAt(1, zShownAs("Picture", nullptr, nullptr, zSince(4, Z_FIELD(m_rEnableTex, 0, "Enable")))),
  zShownAt(2, zShownAs("Picture", nullptr, nullptr, zSince(4, Z_FIELD(m_rDisableTex, 0, "Disable")))),
  zShownAt(5, zShownAs("Visual", nullptr, nullptr, Z_FIELD(m_rGeometryRef, 0, "Geometry"))),
  zShownAt(6, zShownAs("Visual", nullptr, nullptr, Z_FIELD(m_rMaterialRef, 0, "Material"))),
  zShownAt(7, zShownAs("Visual", nullptr, nullptr, Z_FIELD(m_oAnimDictionary, 0, "Anim dictionary"))),
  zShownAt(8, zShownAs("Visual", nullptr, nullptr, zSince(7, Z_FIELD(m_oAlimColor, 0, "Alim Color")))),
  zShownAt(9, zShownAs("Life & Destruction", nullptr, nullptr, Z_FIELD(m_oCollisionSettings, 0, "Collision"))),
  zShownAt(10, zShownAs("Life & Destruction", nullptr, nullptr, Z_FIELD(m_fStructurePoint, 0, "Structure Point"))),
  zShownAt(11, zShownAs("Life & Destruction", nullptr, nullptr, zSince(3, Z_FIELD(m_fCollisionDamage, 0, "Collision Damage")))),
  zShownAt(13, zShownAs("Life & Destruction", nullptr, nullptr, Z_FIELD(m_fBonus, 0, "Bonus"))),
  zShownAt(14, zShownAs("Sound & Fx", nullptr, nullptr, Z_FIELD_WITH(m_pImpactFx, 0, "Fx Impact", zVhSaveGoPtr<zCFxGoPtr>))),
  zShownAt(15, zShownAs("Sound & Fx", nullptr, nullptr, Z_FIELD_WITH(m_pDestructionFx, 0, "Fx Destruction", zVhSaveGoPtr<zCFxGoPtr>))),
  zShownAt(12, zShownAs("Life & Destruction", nullptr, nullptr, zSince(1, Z_FIELD(m_bSmall, 0, "Small")))),
  zShownAt(3, zShownAs("Life State Tex", nullptr, nullptr, zSince(2, Z_FIXED_ARRAY(m_arEntityLifeStateTex, 0, "Life State Tex")))))
// Saved from the member list; loaded into a fresh object, taken only when the whole record read
// (the settings own effect pointers tied to their name access, so the object is not copied whole).
bool zCVhRunEntitySettings::Serialize(zISerializer& serializer) {
  // Runs for a record that cannot be read to its end; the load then returns false and this object
  // keeps its values.
  const auto report = [](zISerializer& loader, zCVhRunEntitySettings&) {
    zReportDamagedInput(loader, "run entity settings are damaged or cut short");
  };
  if (serializer.IsSaving()) return zTSerializeMembers<false, zCVhRunEntitySettings>(serializer, *this, report);
  // The scratch object starts with this one's saved values, so whatever the read does not write
  // comes back unchanged through AssignSaved.
  zCVhRunEntitySettings read;
  read.AssignSaved(*this);
  if (!zTSerializeMembers<false, zCVhRunEntitySettings>(serializer, read, report)) return false;
  AssignSaved(read);
  return true;
}

void zCVhRunEntitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Entity Settings"_zl);
  // The current version has to reach the highest zSince of the member list, which is 7 for the
  // Alim Color; a field added later needs a higher number in both places.
  meta->SetVersion(1, 7);
  zDeclareMemberList(meta, GetMemberList());
}

// The dictionary starts with one entry named "Static". Both effect pointers are tied to this
// object's own name access, whose parent Register sets, so each object needs its own pair.
zCVhRunEntitySettings::zCVhRunEntitySettings() {
  m_oAnimDictionary.m_vEntries.AppendDefault().m_sEntryName = "Static"_zl;
  zIUniqueNameAccess* access = &m_oNameAccess;
  zCFxGoPtr::MakeAttached(&m_pImpactFx, access);
  zCFxGoPtr::MakeAttached(&m_pDestructionFx, access);
}

zCVhRunEntitySettings::~zCVhRunEntitySettings() = default;

// Has to name each field of the member list, because Serialize loads through it: a field left out
// here would be read and then lost. The owner and the library index are not saved values and stay
// as they are. The effects go through AssignFrom, which keeps them apart from the plain copies.
void zCVhRunEntitySettings::AssignSaved(const zCVhRunEntitySettings& other) {
  m_uThreatLevel = other.m_uThreatLevel;
  m_lsRunEntityName = other.m_lsRunEntityName;
  m_rEnableTex = other.m_rEnableTex;
  m_rDisableTex = other.m_rDisableTex;
  m_rGeometryRef = other.m_rGeometryRef;
  m_rMaterialRef = other.m_rMaterialRef;
  m_oAnimDictionary = other.m_oAnimDictionary;
  m_oAlimColor = other.m_oAlimColor;
  m_oCollisionSettings = other.m_oCollisionSettings;
  m_fStructurePoint = other.m_fStructurePoint;
  m_fBonus = other.m_fBonus;
  m_fCollisionDamage = other.m_fCollisionDamage;
  m_bSmall = other.m_bSmall;
  m_pImpactFx.AssignFrom(other.m_pImpactFx);
  m_pDestructionFx.AssignFrom(other.m_pDestructionFx);
  for (int i = 0; i < 4; ++i) m_arEntityLifeStateTex[i] = other.m_arEntityLifeStateTex[i];
}

// The entity goes on reading these settings for its life points, damage and effects, so they have
// to outlive it.
zCVhRunEntity* zCVhRunEntitySettings::CreateEntity() { return new zCVhRunEntity(this); }

// An index the library does not know, or a run without a library, gives null and leaves the group
// untouched. The order matters: CreateVisuals takes the gauge's materials from the library, so
// library and run are set before it, and the group is set before AttachToScene starts the states,
// which ask it for the faction.
zCVhRunEntity* zVhSpawnRunEntity(zCVhRunManager& run, zInt32 iIndex, zCVhRunEntityGroup& group, const zCVec3& position,
                                 const zCVec3& direction) {
  zCVhRunEntitySettings* settings = run.m_pLibrary ? run.m_pLibrary->GetRunEntitySettings(iIndex) : nullptr;
  if (!settings) return nullptr;
  zCVhRunEntity* entity = settings->CreateEntity();
  entity->m_pLibrary = run.m_pLibrary;
  entity->m_pRunManager = &run;
  entity->CreateVisuals();
  entity->SetPosition(position);
  // A direction of zero length has no look rotation, so the entity then keeps the identity and
  // faces along +Z.
  zCQuaternion rotation = zCQuaternion::Identity;
  if (direction.GetNorm() > 0.0f) zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), direction, rotation);
  entity->SetRotation(rotation);
  entity->m_pGroup = &group;
  group.AddEntity(entity);
  entity->AttachToScene();
  return entity;
}

// Links the names to the owner's before PostRegister acquires the effects. A null owner leaves the
// parent access as it was, and the resources still load.
void zCVhRunEntitySettings::Register(zCGameObject* owner) {
  m_pOwner = owner;
  if (owner) m_oNameAccess.m_pParentAccess = owner;
  LoadResources();
}

void zCVhRunEntitySettings::Unregister(zCGameObject*) { ReleaseResources(); }

namespace {

// Skips an empty reference and one already bound, so LoadResources can run again without binding a
// resource twice.
template <class T>
void BindNamed(zCTResourceRef<T>& ref) {
  if (!ref.IsNull() && !ref.IsBound()) ref.Bind();
}

}  // namespace

void zCVhRunEntitySettings::LoadResources() {
  BindNamed(m_rEnableTex);
  BindNamed(m_rDisableTex);
  // Attaching makes the name a listener of its table: a change of language reloads the table, and
  // the name finds its sentence again.
  if (!m_lsRunEntityName.m_oTable.IsNull() && !m_lsRunEntityName.m_oTable.IsBound())
    m_lsRunEntityName.Attach(zRESOURCE_DEFAULT_FLAGS);
  BindNamed(m_rGeometryRef);
  BindNamed(m_rMaterialRef);
  m_oAnimDictionary.LoadAll();
  for (zCTResourceRef<zCTexture>& picture : m_arEntityLifeStateTex) BindNamed(picture);
}

// Gives back what LoadResources bound, item for item; a resource added there needs its release
// here. The effects are not touched, since PostRegister acquires them.
void zCVhRunEntitySettings::ReleaseResources() {
  m_rEnableTex.Release();
  m_rDisableTex.Release();
  m_lsRunEntityName.Detach();
  m_rGeometryRef.Release();
  m_rMaterialRef.Release();
  m_oAnimDictionary.ReleaseAll();
  for (zCTResourceRef<zCTexture>& picture : m_arEntityLifeStateTex) picture.Release();
}

// Kept apart from Register, which only sets up the names and the resources.
void zCVhRunEntitySettings::PostRegister(zCGameObject*) {
  m_pImpactFx.Acquire();
  m_pDestructionFx.Acquire();
}

// ---------------------------------------------------------------------------------------------------

void zCVhRunEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

namespace {

// The collision queries answer for entities while any lives.
zUInt32 s_uLiveEntities = 0;

// The cast relies on EnsureCollisionEntry, which registers each entry with the entity itself as
// owner and this class as its type. An entity without settings does no collision damage.
zFloat EntityCollisionDamage(void* pOwner) {
  const zCVhRunEntitySettings* settings = static_cast<zCVhRunEntity*>(pOwner)->m_pSettings;
  return settings ? settings->m_fCollisionDamage : 0.0f;
}

zInt32 EntityCollisionFaction(void* pOwner) { return static_cast<zCVhRunEntity*>(pOwner)->GetFaction(); }

// Only the step from 0 to 1 registers the two query functions, and the destructor's step back to 0
// unregisters them. Each constructor has to call this once, or the count would reach 0 while
// entities still live.
void JoinLiveEntities() {
  if (s_uLiveEntities++ == 0)
    zVhRegisterCollisionOwner(zCVhRunEntity::GetStaticMetaClass(), &EntityCollisionDamage, &EntityCollisionFaction);
}

}  // namespace

zCVhRunEntity::zCVhRunEntity(zCVhRunEntitySettings* pSettings) : m_pSettings(pSettings) { JoinLiveEntities(); }

// An entity made this way has no settings, which is why the methods below test m_pSettings and
// fall back to zero life points, zero damage and a white colour.
zCVhRunEntity::zCVhRunEntity() { JoinLiveEntities(); }

// The order counts: the alive state's leave step takes the collision entry out of its layer, and
// TearDownVisuals deletes that entry.
zCVhRunEntity::~zCVhRunEntity() {
  // Whatever its group did not undo: out of its state (its layer and the spatial index), the
  // indicator and the visuals gone, no call left that would reach it.
  zCVhRunEntity::Deactivate();
  TearDownVisuals();
  if (--s_uLiveEntities == 0) zVhUnregisterCollisionOwner(GetStaticMetaClass());
}

namespace {

// The library's materials of the life gauge's arc and of its back.
constexpr zInt32 kLifeGaugeMaterial = 13;
constexpr zInt32 kLifeGaugeBackMaterial = 14;

}  // namespace

// An existing root node means the visuals are made, so a second call does nothing until
// TearDownVisuals has cleared it. The root carries position and rotation; the body node and the
// gauge meshes hang below it and follow.
void zCVhRunEntity::CreateVisuals() {
  if (m_pRootNode) return;
  m_pRootNode = new zCBasic3dGraphNode();
  m_pBodyNode = new zCBasic3dGraphNode();
  m_pBodyNode->AttachTo(m_pRootNode);
  if (m_pSettings) {
    m_pBody = zVhMakeBody(m_pSettings->m_rGeometryRef, m_pSettings->m_oAnimDictionary, m_bAnimated, m_hStaticAnim);
    zCTResourceRef<zCMaterial>& material = m_pSettings->m_rMaterialRef;
    if (!material.IsNull()) {
      if (!material.IsBound()) material.Bind();
      m_oMaterialOverride.m_hMaterial = material.GetHandle();
    }
  }
  // In use even when the settings name no material, because the override also carries the two
  // shader parameters.
  m_oMaterialOverride.m_uInUse = 1;
  // The parameter belongs to the override's list; the pointer is kept so that Update can write the
  // flash each frame, and it is dropped when the list is cleared.
  m_pImpactRatioParam = m_oMaterialOverride.m_oPxParams.AddFloatParam(zMakeShaderParamName("u_inImpactRatio"_zl));
  m_pImpactRatioParam->Set(0.0f);
  m_pAlimColorParam = m_oMaterialOverride.m_oPxParams.AddVec4Param(zMakeShaderParamName("u_inAlimColor"_zl));
  const zCColor alim = m_pSettings ? m_pSettings->m_oAlimColor : zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  m_pAlimColorParam->Set(zCVec4(alim.m_fR, alim.m_fG, alim.m_fB, alim.m_fA));
  if (m_pBody) {
    // All the override places share the entity's one override, so a single Set on a parameter
    // reaches the whole body.
    for (zUInt32 i = 0; i < zCGraphic3dObject::kOverrideCount; ++i) m_pBody->SetMaterialOverride(i, &m_oMaterialOverride);
  }
  EnsureCollisionEntry();
  if (m_pLibrary) {
    zCMaterialOverride* overlay = m_pLibrary->GetMaterialOverride(0);
    // A material the library lacks leaves its mesh unmade, and UpdateLifeGauge then draws no gauge
    // at all, since it needs both.
    const auto create = [&](zCVhManualMesh& mesh, zInt32 iMaterial, const zCStringView& name) {
      const zCTResourceRef<zCMaterial>* material = m_pLibrary->GetMaterial(iMaterial);
      if (material && !material->IsNull()) mesh.Create(m_pRootNode, *material, name, overlay);
    };
    create(m_oLifeMesh, kLifeGaugeMaterial, "HexLifeMesh"_zl);
    create(m_oLifeBackMesh, kLifeGaugeBackMaterial, "HexLifeBackMesh"_zl);
  }
  PlaceRootNode();
}

void zCVhRunEntity::DestroyVisuals() { TearDownVisuals(); }

// Undoes CreateVisuals and leaves the pointers null, so the visuals can be made again and a second
// call finds nothing to do. Pending calls go first, because they hold the entity's address and
// would otherwise reach it after its end.
void zCVhRunEntity::TearDownVisuals() {
  if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) {
    for (zCMemberCallback* call : {&m_oSpawnedCall, &m_oKilledCall, &m_oDisabledCall, &m_oStatusEndCall})
      zDropMemberCalls(*calls, *call);
  }
  m_oLifeMesh.Clear();
  m_oLifeBackMesh.Clear();
  if (m_pCollisionEntry) {
    // Still in a layer when the alive state was not left before. It has to come out before the
    // delete, or the layer would keep a pointer to a freed entry.
    if (m_iCollisionLayer >= 0 && m_pCollisionEntry->m_pLayer) {
      if (zCVhRunCollisionManager* collisions = GetCollisionManager()) collisions->RemoveBody(m_iCollisionLayer, m_pCollisionEntry);
    }
    zVhDeleteCollisionEntry(m_pCollisionEntry);
    m_pCollisionEntry = nullptr;
  }
  // The body is the entity's own: taken off its node before the nodes, which free what they hold.
  if (m_pBody && m_pBody->m_pNode) m_pBody->m_pNode->RemoveObject(m_pBody);
  delete m_pRootNode;
  m_pRootNode = nullptr;
  m_pBodyNode = nullptr;
  delete m_pBody;
  m_pBody = nullptr;
  m_bAnimated = false;
  m_hStaticAnim.Release();
  // Cleared only now that the body is gone, because the body's override places pointed at this
  // object.
  m_oMaterialOverride.m_oPxParams.Clear();
  m_oMaterialOverride.m_hMaterial.Release();
  m_oMaterialOverride.m_uInUse = 0;
  m_pImpactRatioParam = nullptr;
  m_pAlimColorParam = nullptr;
}

// Called when the visuals are made and again on entering the alive state, so an entity without
// visuals gets its entry too. Owner and class given here are what the collision code hands back to
// the other side, which picks its cast by them.
void zCVhRunEntity::EnsureCollisionEntry() {
  if (m_pCollisionEntry) return;
  m_pCollisionEntry = zVhNewCollisionEntry(this, GetStaticMetaClass(), m_pSettings ? &m_pSettings->m_oCollisionSettings : nullptr);
  m_pCollisionEntry->m_oContactCallback = zCVhCollisionContactCallback::Bind<&zCVhRunEntity::OnCollisions>(this);
  m_pCollisionEntry->m_oHitCallback = zCVhCollisionHitCallback::Bind<&zCVhRunEntity::OnHit>(this);
}

// Moves only the value and the node. The collision body and the positioning node follow at the
// next Update or on entering the alive state.
void zCVhRunEntity::SetPosition(const zCVec3& position) {
  m_v3Position = position;
  if (m_pRootNode) {
    m_pRootNode->SetPosition(m_v3Position);
    m_pRootNode->SetDirty();
  }
}

void zCVhRunEntity::SetRotation(const zCQuaternion& rotation) {
  m_oRotation = rotation;
  if (m_pRootNode) {
    m_pRootNode->m_qRotation = m_oRotation;
    m_pRootNode->SetDirty();
  }
}

void zCVhRunEntity::PlaceRootNode() {
  if (!m_pRootNode) return;
  m_pRootNode->SetPosition(m_v3Position);
  m_pRootNode->m_qRotation = m_oRotation;
  m_pRootNode->SetDirty();
}

// Publishes where the entity is, how it moves and where it faces. It copies values, so it has to
// run again after each change; Update does so once the state has had its step.
void zCVhRunEntity::PlacePositioningNode() {
  zCVhGlobalPositioningNode& node = m_oPositioningNode;
  const zCQuaternion& q = m_oRotation;
  node.m_bHasPosition = node.m_bHasVelocity = node.m_bHasDirection = true;
  node.m_v3Position = m_v3Position;
  node.m_v3Velocity = m_v3Velocity;
  // The Z axis turned by the rotation, written out for a unit quaternion. Identity gives (0, 0,
  // 1); a quarter turn about Y, with y = w = 0.7071, gives x = 2 * 0.5 = 1 and z = 1 - 2 * 0.5 =
  // 0, so (1, 0, 0).
  node.m_v3Direction = zCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                              1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}

// Draws two arcs that meet at the split angle: the life left up to it, the life lost beyond it.
// Both take the same colour, and their materials tell them apart. An undamaged entity shows
// neither.
void zCVhRunEntity::UpdateLifeGauge() {
  // Without the library's materials the gauge was never made.
  if (!m_oLifeMesh.HasGeometry() || !m_oLifeBackMesh.HasGeometry()) return;
  const zSVhLifeGauge gauge = zVhLifeGauge(m_fLife, m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f);
  if (!gauge.m_bVisible) {
    m_oLifeMesh.ClearGeometry();
    m_oLifeBackMesh.ClearGeometry();
    return;
  }
  // Ahead of the body in its own frame, above it.
  const zCVec3 centre(0.0f, 0.8f, -1.0f);
  // The angles come from zVhLifeGauge and do not depend on the radius, but the width on screen
  // does: at 1.6 the arc's ends lie 2 * 0.375 * 1.6 = 1.2 apart.
  constexpr zFloat kRadius = 1.6f;
  constexpr zFloat kWidth = 0.3f;
  constexpr zUInt32 kSegmentsPerTurn = 64;
  m_oLifeMesh.BuildArc(centre, kRadius, gauge.m_fFrom, gauge.m_fSplit, kWidth, kSegmentsPerTurn, 1.0f, 0.0f, 0.0f, 0.0f,
                       gauge.m_oColour);
  m_oLifeBackMesh.BuildArc(centre, kRadius, gauge.m_fSplit, gauge.m_fTo, kWidth, kSegmentsPerTurn, 1.0f, 0.0f, 0.0f, 0.0f,
                           gauge.m_oColour);
}

// Keeps an indicator that exists already. One that could not be made stays null, and
// UpdateIndicator copes with that.
void zCVhRunEntity::CreateIndicator() {
  if (m_pIndicator || !m_pRunManager) return;
  zCVhGameUiManager& hud = m_pRunManager->m_oHudManager;
  // No HUD before the run's layers are made (a run without a window).
  zCUIWindow* layer = hud.GetLayer("BackLayer"_zl);
  if (!layer) return;
  m_pIndicator = zCVhActionIndicator::New();
  zCUIWindow::SetParent(m_pIndicator, layer);
  m_pIndicator->SetHudManager(&hud);
  zCTResourceRef<zCTexture> picture;
  for (zUInt32 i = 0; i < zCVhActionIndicator::kPictureCount; ++i) {
    zVhTakeStaticPicture(picture, zVhActionArcPictures[i]);
    m_pIndicator->SetPicture(i, picture);
  }
  zVhTakeStaticPicture(picture, zVhOutOfOrderPicture[0]);
  m_pIndicator->SetPicture(zCVhActionIndicator::Base, picture);
  picture.Release();
  // Shown by the frames while a status runs.
  m_pIndicator->SetVisibleNow(false);
}

// Deleting null does nothing, so Deactivate may come here more than once.
void zCVhRunEntity::DestroyIndicator() {
  delete m_pIndicator;
  m_pIndicator = nullptr;
}

// The countdown runs before the indicator is tested, so a status also ends in a run without a HUD.
// With 0.02 s left and a frame of 0.03 s the time falls to -0.01, is set to 0 and the end call is
// posted; the next frame fails the first test, so it is posted once per status.
void zCVhRunEntity::UpdateIndicator(const zSTimePair& time) {
  if (m_fStatusTime > 0.0f) {
    m_fStatusTime -= time.m_fDt;
    if (m_fStatusTime <= 0.0f) {
      m_fStatusTime = 0.0f;
      if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) zPostMemberCall(*calls, m_oStatusEndCall, 0);
    }
  }
  if (!m_pIndicator) return;
  const bool shown = m_fStatusTime > 0.0f;
  if (m_pIndicator->IsVisible() != shown) m_pIndicator->SetVisibleNow(shown);
  // The share of the status still to run, going from 1 down to 0: 1 s left of 4 gives 0.25. A
  // duration of zero would divide by zero and counts as 0.
  m_pIndicator->SetProgress(m_fStatusDuration > 0.0f ? m_fStatusTime / m_fStatusDuration : 0.0f);
  m_pIndicator->Animate(time);
  // Held 0.4 above the entity's position and projected anew each frame, as both the camera and the
  // entity move. Without a camera it stays where it was.
  if (const zCVhRunCamera* camera = m_pRunManager ? m_pRunManager->m_pCamera : nullptr)
    m_pIndicator->PlaceAtWorldPoint(m_v3Position + zCVec3(0.0f, 0.4f, 0.0f), camera->m_oCamera);
}

// Null without a run or a scene. Callers then post nothing, so such an entity does not change its
// state through these calls.
zCTNodeList<zCDeferredCall>* zCVhRunEntity::GetDeferredCalls() const {
  return m_pRunManager && m_pRunManager->m_pScene ? &m_pRunManager->m_pScene->m_oDeferredCalls : nullptr;
}

zCVhRunCollisionManager* zCVhRunEntity::GetCollisionManager() const {
  return m_pRunManager ? &m_pRunManager->m_oCollisionManager : nullptr;
}

// Without a group the faction is 0, which also decides the collision layer and the counters.
zInt32 zCVhRunEntity::GetFaction() const { return m_pGroup ? m_pGroup->m_iFaction : 0; }

// Compares addresses only. OnHit fills the list and Update empties it, so an entry counts until
// the next Update.
bool zCVhRunEntity::IsHitSource(void* pSource) const {
  for (const zSHitSource& source : m_aHitSources)
    if (source.m_pSource == pSource) return true;
  return false;
}

// The old state gets its leave step before the new one gets its enter step, so what one undoes
// cannot hit what the other sets up. Asking for the current state does nothing: a second kill call
// does not enter the destroyed state again and is not counted twice.
void zCVhRunEntity::SwitchState(FnState pfnState) {
  if (m_pfnState == pfnState) return;
  if (m_pfnState) (this->*m_pfnState)(kLeave, kZeroTimePair);
  m_pfnState = pfnState;
  if (m_pfnState) (this->*m_pfnState)(kEnter, kZeroTimePair);
}

// The nodes and the body are attached only where they are not yet, but the activation starts each
// time, so a matching DetachFromScene belongs between two calls.
void zCVhRunEntity::AttachToScene() {
  zCGameScene* scene = m_pRunManager ? m_pRunManager->m_pScene : nullptr;
  if (m_pRootNode && scene && !m_pRootNode->GetParent()) m_pRootNode->AttachTo(&scene->m_oSceneGraph.m_oRoot);
  if (m_pBody && m_pBodyNode && !m_pBody->m_pNode) m_pBodyNode->AddObject(m_pBody);
  if (m_pRunManager) Activate();
}

// Takes the entity out of the world but keeps its nodes, body and collision entry for another
// AttachToScene; only TearDownVisuals frees them. The state is left first, while all it set up
// still exists.
void zCVhRunEntity::DetachFromScene() {
  if (m_pRunManager) Deactivate();
  if (m_pBody && m_pBody->m_pNode) m_pBody->m_pNode->RemoveObject(m_pBody);
  if (m_pRootNode && m_pRootNode->GetParent()) m_pRootNode->Detach(m_pRootNode->GetParent());
}

// Expects an entity that is in no state: the pointer is cleared without a leave step, so that
// SwitchState enters spawning whatever was there before.
void zCVhRunEntity::Activate() {
  CreateIndicator();
  m_pfnState = nullptr;
  SwitchState(&zCVhRunEntity::StateSpawning);
}

// Runs the leave step of the current state, which takes an alive entity out of its collision layer
// and its group's positioning node. With no state left, a second call only finds nothing to undo.
void zCVhRunEntity::Deactivate() {
  if (m_pfnState) (this->*m_pfnState)(kLeave, kZeroTimePair);
  m_pfnState = nullptr;
  DestroyIndicator();
}

// Visible but not yet in the collision layer or the positioning tree. The bound call leads to the
// alive state once the scene delivers it, and leaving clears it so that it cannot fire later.
void zCVhRunEntity::StateSpawning(zInt32 iEvent, const zSTimePair&) {
  if (iEvent == kEnter) {
    PlaceRootNode();
    m_oSpawnedCall = zCMemberCallback::Make<zCVhRunEntity, &zCVhRunEntity::OnSpawnedCall>(this);
  } else if (iEvent == kLeave) {
    m_oSpawnedCall.Clear();
  }
}

// Entering makes the entity a full member of the run and leaving takes back each link, but not the
// life or the count.
void zCVhRunEntity::StateAlive(zInt32 iEvent, const zSTimePair&) {
  if (iEvent == kEnter) {
    m_oKilledCall = zCMemberCallback::Make<zCVhRunEntity, &zCVhRunEntity::OnKilledCall>(this);
    m_fLife = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
    // Small bodies fly at the ship's height, where they can meet its hexes.
    if (IsSmall()) m_v3Position.m_fY = 0.6f;
    PlaceRootNode();
    EnsureCollisionEntry();
    zVhCollisionBodyPlaceAt(*m_pCollisionEntry, m_v3Position);
    // Kept in a field because the leave step has to remove the body from the very layer it was
    // added to, even if the faction no longer gives the same one.
    m_iCollisionLayer = zVhRunEntityCollisionLayer(GetFaction(), IsSmall());
    if (zCVhRunCollisionManager* collisions = GetCollisionManager()) collisions->AddBody(m_iCollisionLayer, m_pCollisionEntry);
    PlacePositioningNode();
    m_oPositioningNode.m_pOwner = this;
    m_oPositioningNode.m_pOwnerMetaClass = GetStaticMetaClass();
    m_oPositioningNode.m_iKind = IsSmall() ? 5 : 4;
    m_oPositioningNode.m_bHasRadius = true;
    m_oPositioningNode.m_fRadius = m_pSettings ? m_pSettings->m_oCollisionSettings.m_fRadius : 0.0f;
    // Hung below the group's first positioning node, unless it has a parent already; the leave
    // step unlinks it by that parent.
    if (m_pGroup && !m_oPositioningNode.m_pParent)
      zCVhGlobalPositioningNode::AddChild(&m_pGroup->m_aoPositioningNodes[0], &m_oPositioningNode);
    // Without settings the kind is -1, which the counting drops.
    if (m_pRunManager) zVhCountEntityAlive(m_pRunManager->m_oRunData, GetFaction(), m_pSettings ? m_pSettings->m_iLibraryIndex : -1);
  } else if (iEvent == kLeave) {
    if (m_pCollisionEntry && m_pCollisionEntry->m_pLayer) {
      if (zCVhRunCollisionManager* collisions = GetCollisionManager()) collisions->RemoveBody(m_iCollisionLayer, m_pCollisionEntry);
    }
    if (m_oPositioningNode.m_pParent) zCVhGlobalPositioningNode::Unlink(&m_oPositioningNode, m_oPositioningNode.m_pParent);
    m_oKilledCall.Clear();
  }
}

// Acts on entering only. Marking must not free the entity at once, because the count below still
// reads its group's faction and its settings.
void zCVhRunEntity::StateDestroyed(zInt32 iEvent, const zSTimePair&) {
  if (iEvent != kEnter) return;
  if (m_pGroup) m_pGroup->MarkForRelease(this);
  if (m_pRunManager) zVhCountEntityDestroyed(m_pRunManager->m_oRunData, GetFaction(), m_pSettings ? m_pSettings->m_iLibraryIndex : -1);
}

void zCVhRunEntity::OnSpawnedCall(const void*) { SwitchState(&zCVhRunEntity::StateAlive); }
void zCVhRunEntity::OnKilledCall(const void*) { SwitchState(&zCVhRunEntity::StateDestroyed); }

void zCVhRunEntity::Update(const zSTimePair& time) {
  // Opens a new frame for hits: a source that hit during the last one may hit again.
  m_aHitSources.Clear();
  if (m_pfnState) (this->*m_pfnState)(kUpdate, time);
  // Comes after the state's step, so the node, the collision body and the positioning node all get
  // this frame's final position.
  PlaceRootNode();
  if (m_pCollisionEntry) zVhCollisionBodyMoveTo(*m_pCollisionEntry, m_v3Position);
  PlacePositioningNode();
  UpdateLifeGauge();
  // Taken before the time is lowered, so the first frame after a hit shows the full 1. With frames
  // a quarter of the flash long, the ratio runs 1, 0.75, 0.5, 0.25, 0.
  m_fImpactRatio = m_fImpactTime > 0.0f ? m_fImpactTime / kImpactFlash : 0.0f;
  m_fImpactTime = std::max(0.0f, m_fImpactTime - time.m_fDt);
  if (m_pImpactRatioParam) m_pImpactRatioParam->Set(m_fImpactRatio);
  UpdateIndicator(time);
  const zCVhRunTrack* track = m_pRunManager ? m_pRunManager->m_pTrack : nullptr;
  // The distance is measured from the origin in the ground plane, without the height: x = 30 and z
  // = 40 make 50. An entity past the limit is released without entering the destroyed state, so it
  // counts as no kill and leaves no loot.
  if (track && m_pGroup && std::hypot(m_v3Position.m_fX, m_v3Position.m_fZ) > track->m_fUnspawnDist)
    m_pGroup->MarkForRelease(this);
}

// The life bar depends on neither switch: given settings, it shows whenever the entity is damaged.
void zCVhRunEntity::DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings) {
  if (!pSettings) return;
  if (pSettings->m_bLocomotion) {
    drawer.DrawLineColoured(m_v3Position, m_v3Position + m_v3Velocity * pSettings->m_fSteeringScale, 0.1f,
                            zCColor(1.0f, 1.0f, 1.0f, 1.0f), zSDrawParams::zSDrawParamsDefault);
  }
  if (pSettings->m_bCollision && m_pCollisionEntry) zVhDebugDrawCollision(*m_pCollisionEntry, drawer);
  const zFloat structure = m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f;
  if (m_fLife < structure) zDrawProgressBar(m_v3Position + zCVec3(0.0f, 0.5f, 0.0f), drawer, m_fLife, structure, 0.5f);
}

// Prices each contact by what the other body is: another entity, a ship's hex, or anything else,
// for which the contact itself tells the damage. A body whose hit OnHit already took since the
// last Update is skipped, so it does not cost life twice.
void zCVhRunEntity::OnCollisions(zCVhCollisionBody& body) {
  for (const zSVhCollisionContact& contact : body.m_aoContacts) {
    const zCVhCollisionBody* other = contact.m_pOther;
    if (!other || IsHitSource(other->m_pOwner)) continue;
    zFloat damage = 0.0f;
    const zCMetaClass* otherClass = other->m_pOwnerClass;
    // The class test has to come before the cast, since the owner is an untyped pointer.
    if (otherClass && otherClass->IsKindOf(zCVhRunEntity::GetStaticMetaClass())) {
      const auto* entity = static_cast<const zCVhRunEntity*>(other->m_pOwner);
      const zSVhEntityContactSide self{IsSmall(), m_fLife, m_pSettings ? m_pSettings->m_fCollisionDamage : 0.0f};
      const zSVhEntityContactSide them{entity->IsSmall(), entity->m_fLife,
                                       entity->m_pSettings ? entity->m_pSettings->m_fCollisionDamage : 0.0f};
      damage = zVhEntityContactDamage(self, them);
    } else if (otherClass && otherClass->IsKindOf(zCVhShipHex::GetStaticMetaClass())) {
      const auto* hex = static_cast<const zCVhShipHex*>(other->m_pOwner);
      const zCVhShipHexSettings* hexSettings = hex->m_pSettings;
      // A hex that leaves a wreck brings only its life to the contact. The life used is the one
      // from the start of the frame, so damage the hex takes during the frame does not change the
      // result.
      const zFloat structure = hexSettings && !hex->m_bWreckOnDestruction ? hexSettings->m_fStructurePoint : 0.0f;
      damage = zVhHexContactDamage(hex->m_fLifeAtFrameStart, structure, m_pSettings ? m_pSettings->m_fCollisionDamage : 0.0f,
                                   m_pSettings ? m_pSettings->m_fStructurePoint : 0.0f);
    } else {
      damage = zVhGetCollisionDamage(contact);
    }
    // Set before TakeDamage, which reads it to decide on the loot. Faction 1 is the player's.
    m_bKilledByPlayer = zVhGetCollisionFaction(contact) == 1;
    if (damage > 0.0f) TakeDamage(damage);
  }
}

// Returns the life the hit really took, for the hitter's use. A repeated hit by the same source
// before the next Update returns 0, and so does an ion projectile, which posts the disabled call
// and costs no life.
zFloat zCVhRunEntity::OnHit(const zSVhCollisionHitCall& call) {
  const zSVhCollisionHit& hit = *call.m_pHit;
  if (IsHitSource(hit.m_pHitter)) return 0.0f;
  const bool fromProjectile = hit.m_pHitterClass && hit.m_pHitterClass->IsKindOf(zCVhProjectile::GetStaticMetaClass());
  const auto* projectile = fromProjectile ? static_cast<const zCVhProjectile*>(hit.m_pHitter) : nullptr;
  zFloat taken = 0.0f;
  if (projectile && projectile->IsIonDamage()) {
    if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls())
      zPostMemberCall(*calls, m_oDisabledCall, projectile->GetSettings()->m_fOutOfOrderDuration * projectile->m_fDamageFactor);
  } else {
    // Worked out before TakeDamage lowers the life: a hit of 50 on 30 life points returns 30.
    taken = std::min(hit.m_fDamage, m_fLife);
    // A hitter that is not a projectile counts as the player's.
    m_bKilledByPlayer = (projectile ? projectile->m_iFaction : 1) == 1;
    TakeDamage(hit.m_fDamage);
    // The entity still exists here, because the kill is only posted, so the callback may be given
    // its address.
    if (projectile && m_fLife <= 0.0f) projectile->m_oKillCallback.InvokeIfSet({this, GetStaticMetaClass()});
    if (zCFxGo* fx = m_pSettings ? m_pSettings->m_pImpactFx.Get() : nullptr)
      fx->PlayAt(hit.m_v3Point, zVhRotationFromForward(hit.m_v3Direction), m_v3Velocity * kImpactFxVelocityShare);
  }
  // Ion hits are entered as well, so one projectile cannot disable the entity again before the
  // next Update.
  m_aHitSources.Append({hit.m_pHitter, hit.m_pHitterClass});
  return taken;
}

// The caller sets m_bKilledByPlayer first. The flash starts again with each call, and a life below
// zero is set to exactly 0, the value OnHit and the gauge work with.
void zCVhRunEntity::TakeDamage(zFloat fDamage) {
  m_fImpactTime = kImpactFlash;
  m_fLife -= fDamage;
  if (m_fLife > 0.0f) return;
  m_fLife = 0.0f;
  if (zCFxGo* fx = m_pSettings ? m_pSettings->m_pDestructionFx.Get() : nullptr) fx->PlayAt(m_v3Position, m_oRotation, m_v3Velocity);
  if (m_bKilledByPlayer && m_pRunManager && m_pSettings)
    m_pRunManager->SpawnLoot(m_pSettings->m_fBonus, zCVhRunManager::kLootNut, this, m_v3Position);
  // Posted rather than switched at once, because the callers go on using the entity after this
  // returns: OnHit still reads its life and plays the impact effect.
  if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) zPostMemberCall(*calls, m_oKilledCall, 0);
}

// Each faction has a pair of layers, the small bodies' right after the big ones': faction 0 gives
// 16 and 17, faction 1 gives 3 and 4, any other 11 and 12.
zInt32 zVhRunEntityCollisionLayer(zInt32 iFaction, bool bSmall) {
  const zInt32 big = iFaction == 0 ? 16 : (iFaction == 1 ? 3 : 11);
  return bSmall ? big + 1 : big;
}

// What self loses. Between different sizes the small one loses all its life and the big one only
// the small one's collision damage. Between equals each loses the other's life plus its collision
// damage: 40 life and 10 damage cost 50.
zFloat zVhEntityContactDamage(const zSVhEntityContactSide& self, const zSVhEntityContactSide& other) {
  if (self.m_bSmall != other.m_bSmall) return self.m_bSmall ? self.m_fLife : other.m_fCollisionDamage;
  return other.m_fLife + other.m_fCollisionDamage;
}

// Weighs the hex against the entity's own collision damage. A hex of 30 life and 10 structure
// points has strength 40; with a collision damage of 80 and 100 structure points the entity loses
// 40 / 80 * 100 = 50. At a strength equal to its collision damage it loses its full structure
// points.
zFloat zVhHexContactDamage(zFloat fHexLife, zFloat fHexStructurePoint, zFloat fOwnCollisionDamage,
                           zFloat fOwnStructurePoint) {
  const zFloat strength = fHexLife + fHexStructurePoint;
  // Without collision damage the division has no meaning, so the strength itself is the damage.
  if (fOwnCollisionDamage <= 0.0f) return strength;
  return strength / fOwnCollisionDamage * fOwnStructurePoint;
}

zSVhLifeGauge zVhLifeGauge(zFloat fLife, zFloat fStructurePoint) {
  zSVhLifeGauge gauge;
  // Written as a negation so that a life or structure that is not a number also gives the default
  // gauge.
  if (!(fLife < fStructurePoint)) return gauge;
  // Held at 0 for a negative life, and 0 as well when there are no structure points to divide by.
  const zFloat ratio = fStructurePoint > 0.0f ? std::max(fLife, 0.0f) / fStructurePoint : 0.0f;
  // The gauge spans the chord of 0.75 across a circle of radius 1 (0.6 of 1.6) ahead of the body.
  const zFloat half = std::asin(0.375f);
  gauge.m_bVisible = true;
  // The limits belong to the better colour: exactly 0.5 is orange and exactly 0.75 is green.
  gauge.m_oColour = ratio < 0.5f ? zCColor(1.0f, 0.0f, 0.0f, 1.0f)
                                 : (ratio < 0.75f ? zCColor(1.0f, 0.6f, 0.0f, 1.0f) : zCColor(0.0f, 1.0f, 0.0f, 1.0f));
  gauge.m_fFrom = -half;
  // Moves from the left end to the right end as the life grows. The half angle is about 0.384, so
  // 30 of 100 points give -0.384 + 0.769 * 0.3 = -0.154, a little left of the middle.
  gauge.m_fSplit = -half + 2.0f * half * ratio;
  gauge.m_fTo = half;
  return gauge;
}

namespace {

// A kind the statistics have no counter for counts nowhere, not even among the hostiles.
bool Counted(zInt32 iFaction, zInt32 iKind) {
  // Entities of the player's faction are left out of both families. The sign is tested before the
  // cast, which would turn -1 into a huge index.
  return iFaction != 1 && iKind >= 0 && zUInt32(iKind) < zCVhRunData::kEntityKindCount;
}

}  // namespace

void zVhCountEntityAlive(zCVhRunData& data, zInt32 iFaction, zInt32 iKind) {
  if (Counted(iFaction, iKind)) data.CountEntityKind(zCVhRunData::kEntitiesAlive, iKind);
}

// A kind 3 entity of faction 2 raises counter 333 + 3 = 336 and the hostile total at 354; one of
// faction 0 raises 336 only.
void zVhCountEntityDestroyed(zCVhRunData& data, zInt32 iFaction, zInt32 iKind) {
  if (!Counted(iFaction, iKind)) return;
  data.CountEntityKind(zCVhRunData::kEntitiesDestroyed, iKind);
  if (iFaction == 2) data.Count(zCVhRunData::kHostileEntitiesDestroyed);
}
