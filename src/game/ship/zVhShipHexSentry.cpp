/*
 * Runs a ship hex that can carry an anti-missile laser, an ion canon and a group of drones, as its
 * settings choose. CreateVisual and CreateFx make the meshes, bind the points on the model and set
 * up the weapon controllers; ReleaseFx and ReleaseVisual take them down. While the hex is powered,
 * StatePowered runs one mode function at a time: StateWorking steps the weapons, and the IFF
 * jammer, EMP and gravity beam modes stand in for it, so the weapons rest until they hand back.
 * Overload, Deviation and Defense Boost keep the working mode and change what a shot does. The
 * canon's turn goes into the pose in PreSkinUpdate, and PostSkinUpdate reads back where the weapon
 * ended up.
 */
#include "game/ship/zVhShipHexSentry.h"

#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "engine/audio/zSound.h"
#include "engine/components/zFxGo.h"
#include "engine/input/zInputModule.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr zFloat kSentryPi = std::numbers::pi_v<zFloat>;
// Indexed like m_apAnims. The first name stays null because the idle animation is taken from the
// base and is not looked up.
constexpr zSz kSentryAnimNames[3] = {nullptr, "SentryCharge", "SentryLaunch"};
const zCColor kSentryPlayerColour(0.0f, 1.0f, 0.9294f, 1.0f);
const zCColor kSentryRed(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kSentryGrey(0.75f, 0.75f, 0.75f, 1.0f);
// The library's material of the 3D area, which the sentry's range bands use.
constexpr zUInt kSentryRangeMaterial = 20;
// The positioning tree's kinds the sentry looks for: ships, ship hexes, entities, starfighters.
constexpr zInt32 kSentryShipNode = 0;
constexpr zInt32 kSentryHexNode = 1;
constexpr zInt32 kSentryEntityNode = 4;
constexpr zInt32 kSentryFighterNode = 5;

// Moves in steps of a thousandth: a remainder of 250 gives 0.25 and 999 gives 0.999, so 1 itself
// is never reached.
zFloat SentryFraction() { return zFloat(zRand() % 1000) * 0.001f; }

// A speed moved toward the target by at most rate x dt.
zFloat SentryApproach(zFloat speed, zFloat target, zFloat rate, zFloat dt) {
  // The min and max stop the last step at the target. From 0 towards 10 at a rate of 12 and a dt
  // of 0.1 the speed becomes 1.2; from 9.5 it becomes 10, not 10.7.
  const zFloat step = rate * dt;
  if (speed < target) return std::min(target, speed + step);
  return std::max(target, speed - step);
}

zCQuaternion SentryRotation(const zCVec3& up, const zCVec3& forward) {
  zCQuaternion q;
  zCQuaternion::SetLookRotation(up, forward, q);
  return q;
}

// The vector turned about the vertical axis by the angle (positive from +Z towards +X).
zCVec3 SentryTurnAboutUp(const zCVec3& v, zFloat angle) {
  // The height is kept. The forward vector (0, 0, 1) turned by a quarter turn becomes (1, 0, 0),
  // the same sense in which atan2(x, z) measures angles further down.
  const zFloat c = std::cos(angle);
  const zFloat s = std::sin(angle);
  return zCVec3(v.m_fX * c + v.m_fZ * s, v.m_fY, v.m_fZ * c - v.m_fX * s);
}

// The node's owner is cast after its recorded class proves to be T or derived from T. A node
// without an owner or a class gives null, so callers can ask any node for any type.
template <class T>
T* SentryOwnerAs(const zCVhGlobalPositioningNode* node) {
  if (!node->m_pOwner || !node->m_pOwnerMetaClass || !node->m_pOwnerMetaClass->IsKindOf(T::GetStaticMetaClass())) {
    return nullptr;
  }
  return static_cast<T*>(node->m_pOwner);
}

// A run entity's node names the entity's base class: the starfighter is asked of the entity itself.
zCVhStarfighterEntity* StarfighterOf(const zCVhGlobalPositioningNode* node) {
  zCVhRunEntity* entity = SentryOwnerAs<zCVhRunEntity>(node);
  return entity ? dynamic_cast<zCVhStarfighterEntity*>(entity) : nullptr;
}

bool IsSentryTargetDying(const zCVhProjectile& projectile) { return projectile.IsInState(&zCVhProjectile::StateDying); }

}  // namespace

// Finds the nearest missile of another faction inside the sector, measured in the X-Z plane. The
// minimum range is excluded and the maximum included. With a sector of 90 degrees the cosine of
// the half angle is 0.707: a missile at dx 3, dz 4 from a sentry facing +Z is 5 away, its cosine
// is 4 / 5 = 0.8, and it is accepted.
zCVhProjectileMissile* zVhFindSentryMissile(const zCTArray<zCVhProjectile*>& projectiles, const zCVec3& origin,
                                            const zCVec3& forward, zFloat fCosHalfAngle, zFloat fRangeMin,
                                            zFloat fRangeMax, zInt32 iFaction) {
  zCVhProjectileMissile* best = nullptr;
  zFloat bestDistance = 0.0f;
  for (zCVhProjectile* projectile : projectiles) {
    // A projectile in its dying state can still stand in the list; passing over it keeps the laser
    // from spending a shot on it. The sentry's own faction is passed over too, which covers
    // missiles that Deviate has turned.
    if (!projectile || projectile->m_iFaction == iFaction || IsSentryTargetDying(*projectile)) continue;
    auto* missile = dynamic_cast<zCVhProjectileMissile*>(projectile);
    if (!missile) continue;
    const zCVec3& at = missile->GetPosition();
    const zFloat dx = at.m_fX - origin.m_fX;
    const zFloat dz = at.m_fZ - origin.m_fZ;
    const zFloat d = std::sqrt(dx * dx + dz * dz);
    // The last test matters when the minimum range is negative: a missile exactly on the origin
    // would divide by zero in the angle test below.
    if (d <= fRangeMin || d > fRangeMax || d <= 0.0f) continue;
    if ((dx * forward.m_fX + dz * forward.m_fZ) / d <= fCosHalfAngle) continue;
    // Of two missiles at the same distance the one earlier in the list is kept.
    if (best && d >= bestDistance) continue;
    best = missile;
    bestDistance = d;
  }
  return best;
}

void zCVhShipHexSentry::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 0); }

zCVhShipHexSentry::zCVhShipHexSentry(const zCVhShipHexSentrySettings* settings) : zCVhShipHex(settings) {
  // The ranges stand on the animation's pose, not on the turned canon.
  m_bSecondPalette = true;
}

zCVhShipHexSentry::~zCVhShipHexSentry() {
  // Nothing may call back into a sentry that is gone.
  CloseCatchAbility();
  // Deselects the picked hex and takes this sentry's listener out of it; otherwise the hex would
  // call back with a dangling pointer when it is released.
  SetPickedHex(nullptr);
  // Dropped without a kLeave call: the two calls above have already closed the catch and let the
  // picked hex go, as leaving the gravity beam would.
  m_pfnMode = nullptr;
  ReleaseDrones();
  m_oShotSound.Stop();
  m_oOverloadFx.Stop();
  m_oDeviationFx.Stop();
  ClearSentryMeshes();
  ReleaseLaserMesh();
  m_oIffJammerMesh.Clear();
}

// A hex without a ship counts as faction 0. Faction 1 is the side that gets the player's
// projectile, drone and range colour elsewhere in the class.
zInt32 zCVhShipHexSentry::GetFaction() const { return m_pShip ? m_pShip->m_iFaction : 0; }

// ---------------------------------------------------------------------------------------------------
// Visual, start and stop.

void zCVhShipHexSentry::CreateVisual() {
  // The base goes first: the root node and the idle animation used below are its.
  zCVhShipHex::CreateVisual();
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  zI3dGraphNode* node = m_pRootNode ? static_cast<zI3dGraphNode*>(m_pRootNode) : nullptr;
  // Only materials that are there: a mesh without one would report it every time a hex is made.
  if (node && m_pLibrary && m_pLibrary->m_arMaterials[kSentryRangeMaterial].Peek()) {
    m_oRadiusMesh.Create(node, m_pLibrary->m_arMaterials[kSentryRangeMaterial], "SentryRadiusMesh"_zl);
    m_oFullRangeMesh.Create(node, m_pLibrary->m_arMaterials[kSentryRangeMaterial], "SentryFullRangeMesh"_zl);
  }
  CreateLaserMesh();
  if (node && settings.m_rIffMaterialRef.Peek()) m_oIffJammerMesh.Create(node, settings.m_rIffMaterialRef, "IffJammerMesh"_zl);
  m_fGatlingAngle = 0.0f;
  m_iGatlingBone = -1;
  // The dictionary is the design's: the animations it found are shared, not owned.
  auto& dictionary = const_cast<zCAnimDictionnary&>(settings.m_oAnimDictionary);
  // The idle one is the base's.
  m_apAnims[kAnimIdle] = m_bAnimated ? static_cast<zCAnimation*>(m_hAnim.Peek()) : nullptr;
  for (zInt32 i = kAnimCharge; i <= kAnimLaunch; ++i) {
    m_apAnims[i] = m_bAnimated ? static_cast<zCAnimation*>(dictionary.Find(zCStringView::FromSz(kSentryAnimNames[i])).Peek()) : nullptr;
  }
  m_iGatlingBone = FindBodyBone("gatling"_zl);
}

void zCVhShipHexSentry::CreateLaserMesh() {
  // The beam lies in the world, under the scene's root: a hex made before it joins a ship's run
  // makes it when it starts.
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  zCVhRunManager* run = GetRunManager();
  // Safe to repeat: an existing mesh is kept, and without a run, a scene or a material the call
  // does nothing. CreateFx calls it again for a missile sentry that had no run yet when its visual
  // was made.
  if (m_oLaserMesh.m_pGraphic || !run || !run->m_pScene || !settings.m_rLaserMaterialRef.Peek()) return;
  // On a node of its own: the root draws what its child nodes carry.
  if (!m_pLaserNode) {
    m_pLaserNode = zNewBasic3dGraphNode();
    m_pLaserNode->AttachTo(&run->m_pScene->m_oSceneGraph.m_oRoot);
  }
  m_oLaserMesh.Create(m_pLaserNode, settings.m_rLaserMaterialRef, "SentryLaser"_zl);
}

void zCVhShipHexSentry::ReleaseLaserMesh() {
  // The mesh goes before the node that carries it. The node belongs to the sentry and hangs under
  // the scene's root, not under the hex, so the base does not remove it; it has to be detached and
  // deleted here.
  m_oLaserMesh.Clear();
  if (!m_pLaserNode) return;
  if (m_pLaserNode->GetParent()) m_pLaserNode->Detach(m_pLaserNode->GetParent());
  delete m_pLaserNode;
  m_pLaserNode = nullptr;
}

void zCVhShipHexSentry::ReleaseVisual() {
  ClearSentryMeshes();
  ReleaseLaserMesh();
  m_oIffJammerMesh.Clear();
  m_oRadiusMesh.Clear();
  m_oFullRangeMesh.Clear();
  // The controllers' meshes hang on the node the base lets go.
  FreeControllerMeshes();
  for (zCAnimation*& anim : m_apAnims) anim = nullptr;
  m_iAnim = kAnimNone;
  zCVhShipHex::ReleaseVisual();
}

void zCVhShipHexSentry::CreateControllerMeshes(zCVhWeaponController& controller, const zCVhLocator& locator) {
  // Without a model (or a point of that name) the controller stands on the hex's node alone.
  const zCVhLocator* at = locator.IsBound() ? &locator : nullptr;
  zCVhRunManager* run = GetRunManager();
  zI3dGraphNode* node = m_pRootNode ? static_cast<zI3dGraphNode*>(m_pRootNode) : nullptr;
  // The follower's first pose is the turned weapon's, the second (the range's) the animation's own.
  // The controller's faction is set first: it chooses the side's materials.
  if (run && node) controller.CreateRangeMeshes(run, this, node, at, GetBodyPalette(), GetSecondPalette());
  // A pointer to this sentry's own locator, or null when the point was not bound, so the
  // controller does not follow an unbound one.
  controller.m_pLocator = at;
}

// The controllers themselves stay; their meshes alone are cleared. Both ReleaseFx and
// ReleaseVisual come through here, in either order.
void zCVhShipHexSentry::FreeControllerMeshes() {
  for (zCVhWeaponController* controller : {&m_oIonController, &m_oDroneController}) {
    for (zCVhManualMesh& mesh : controller->m_aMeshes) mesh.Clear();
  }
}

void zCVhShipHexSentry::SetupIonController() {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  // The controller needs its hex, run, faction and display mode before CreateControllerMeshes
  // runs, and its rest angle before UpdateArc does.
  zCVhWeaponController& controller = m_oIonController;
  controller.m_pSettings = &settings.m_oIonShootSettings.m_oWeaponCtrlSettings;
  controller.m_pHex = this;
  controller.m_pRunManager = GetRunManager();
  controller.m_iFaction = GetFaction();
  controller.m_iDisplayMode = IsOnPlayerShip() ? 1 : 0;
  // The hex's angle counts sixths of a turn: 2 becomes 2 x pi / 3, or 120 degrees. StateWorking
  // and RefreshControllers repeat this, because the hex may have been turned since.
  controller.m_fRestAngle = zFloat(GetAngle()) * kSentryPi / 3.0f;
  CreateControllerMeshes(controller, m_oWeapon);
  controller.m_pProjectileSettings = GetIonProjectile();
  controller.UpdateArc();
  // Gives the controller's follower a place in the world before the first frame asks it for an
  // aim. The time is not used by that method.
  PostSkinUpdate(kZeroTimePair);
}

void zCVhShipHexSentry::BindPoint(zCVhLocator& locator, zI3dGraphNode* node, const zCGeometry* geometry,
                                  const zCStringView& name) {
  // On a model the points follow its bones (the canon turns, the barrels spin); a point missing
  // from a model names a bone of its own.
  if (m_bAnimated && m_pBody) locator.Bind(m_pBody, name);
  else zVhBindHexPoint(locator, node, geometry, name);
}

void zCVhShipHexSentry::CreateFx() {
  // A hex started once is not bound twice (the base's start says the same).
  if (m_bFxStarted) return;
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  const zCGeometry* geometry = settings.m_rGeometryRef.Peek();
  zI3dGraphNode* node = m_pRootNode ? static_cast<zI3dGraphNode*>(m_pRootNode) : nullptr;
  // The beam point is bound for missile sentries alone. In the others m_oBeam stays unbound, so
  // GetBeamMatrix falls back to the hex's frame and the effects guarded by IsBound are left out.
  if (settings.m_bMissileSentry) {
    BindPoint(m_oBeam, node, geometry, "beam"_zl);
    CreateLaserMesh();
  }
  if (settings.m_bIonCanon) {
    BindPoint(m_oWeapon, node, geometry, "weapon"_zl);
    BindPoint(m_oFiring, node, geometry, "firing1"_zl);
    SetupIonController();
  }
  if (settings.m_bDroneSentry) SetupDrones();
  // The sets play on the laser's origin; their instances hang on the hex.
  for (zCVhParticlesOnLocator* set : {&m_oOverloadFx, &m_oDeviationFx}) {
    // Emptied first, so that starting again after ReleaseFx does not list the point twice.
    set->m_vpLocators.Clear();
    set->m_vpLocators.Append(&m_oBeam);
  }
  if (node) {
    m_oOverloadFx.Start(settings.m_pOverloadOnFx.Get(), node);
    m_oDeviationFx.Start(settings.m_pDeviationOnFx.Get(), node);
  }
  // The base's abilities have to be in the list before the sentry's are bound, since those go to
  // its front.
  zCVhShipHex::CreateFx();
  // Each at the front in turn: the list reads Deviation, Overload, IFF Jammer, EMP, Gravity Beam,
  // Defense Boost, then the base's.
  BindSpecialAbility(settings.m_oDefenseBoostAbilitySettings, m_oDefenseBoostRt, true);
  BindSpecialAbility(settings.m_oGravityBeamAbilitySettings, m_oGravityBeamRt, true);
  BindSpecialAbility(settings.m_oEmpAbilitySettings, m_oEmpRt, true);
  BindSpecialAbility(settings.m_oIffJammerAbilitySettings, m_oIffJammerRt, true);
  BindSpecialAbility(settings.m_oOverloadAbilitySettings, m_oOverloadRt, true);
  BindSpecialAbility(settings.m_oDeviationAbilitySettings, m_oDeviationRt, true);
}

void zCVhShipHexSentry::ReleaseFx() {
  for (zCVhShipHexSpecialAbilityRt* rt :
       {&m_oDefenseBoostRt, &m_oIffJammerRt, &m_oDeviationRt, &m_oEmpRt, &m_oGravityBeamRt, &m_oOverloadRt}) {
    UnbindSpecialAbility(*rt);
  }
  m_oOverloadFx.Stop();
  m_oDeviationFx.Stop();
  // Destroys the slots' groups as well, so CreateFx has to set them up afresh before the hex can
  // launch again.
  ReleaseDrones();
  FreeControllerMeshes();
  zCVhShipHex::ReleaseFx();
}

void zCVhShipHexSentry::SetupDrones() {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  zCVhRunManager* run = GetRunManager();
  zI3dGraphNode* node = m_pRootNode ? static_cast<zI3dGraphNode*>(m_pRootNode) : nullptr;
  const zCGeometry* geometry = settings.m_rGeometryRef.Peek();
  if (run) {
    m_oSpawnRecord.m_pLibrary = run->m_pLibrary;
    // The record is linked to the run before the loop below spawns groups through it. Without a
    // run the slots get no group, and TrySpawnDrone passes over them.
    m_oSpawnRecord.LinkToRunManager(*run);
  }
  BindPoint(m_oSpawn, node, geometry, "spawn"_zl);
  BindPoint(m_oDrone, node, geometry, "drone"_zl);
  // The slots' groups spawn nothing themselves and stay when their drones are gone.
  m_oGroupSettings.m_iEntityIndex = -1;
  // Keeps the count within the slot array whatever the design says. UpdateDronePlaces clamps in
  // the same way, so both walk the same slots.
  const zUInt count = std::clamp(settings.m_uMaxDroneCount, zCVhShipHexSentrySettings::kMinDrones,
                                 zCVhShipHexSentrySettings::kMaxDrones);
  for (zUInt i = 0; i < count; ++i) {
    zSDroneSlot& slot = m_aoSlots[i];
    slot.m_bUsed = true;
    slot.m_fWeight = 1.0f;
    slot.m_fSpeed = settings.m_fDroneSpeed;
    slot.m_bStarted = false;
    slot.m_pGroup = run ? zVhSpawnEntityGroup(m_oSpawnRecord, m_oGroupSettings, GetWorldCentre(), nullptr, GetFaction())
                        : nullptr;
    if (slot.m_pGroup) slot.m_pGroup->m_bDestroyWhenEmpty = false;
  }
  // The drones borrow a weapon controller for their arc and its display, so their values are put
  // into weapon settings. The band is one unit deep: a spawn range of 6 gives 5 to 6. Its lower
  // and upper limits are what UpdateDronePlaces spreads the drones between.
  m_oDroneControllerSettings.m_fWeaponAngle = settings.m_fDroneSpawnAngle;
  m_oDroneControllerSettings.m_fWeaponMinRange = settings.m_fDroneSpawnRange - 1.0f;
  m_oDroneControllerSettings.m_fWeaponMaxRange = settings.m_fDroneSpawnRange;
  m_oDroneControllerSettings.m_bDetectOcclusion = false;
  zCVhWeaponController& controller = m_oDroneController;
  controller.m_pSettings = &m_oDroneControllerSettings;
  controller.m_pHex = this;
  controller.m_pRunManager = run;
  controller.m_iFaction = GetFaction();
  controller.m_iDisplayMode = IsOnPlayerShip() ? 1 : 0;
  CreateControllerMeshes(controller, m_oSpawn);
  controller.UpdateArc();
  m_pPendingDrone = nullptr;
  m_iPendingSlot = -1;
}

void zCVhShipHexSentry::ReleaseDrones() {
  m_oDroneController.ClearVisuals();
  m_pPendingDrone = nullptr;
  m_iPendingSlot = -1;
  for (zSDroneSlot& slot : m_aoSlots) {
    // A group the run already let go (its end frees every record's groups) is not freed twice.
    if (slot.m_pGroup && m_oSpawnRecord.m_apGroups.Find(slot.m_pGroup, nullptr)) m_oSpawnRecord.DestroyGroup(slot.m_pGroup);
    // A reset slot is unused and holds no group, so a second call, from the destructor after
    // ReleaseFx, has nothing left to destroy.
    slot = zSDroneSlot();
  }
  // Last, because the groups above are destroyed through this record.
  m_oSpawnRecord.ReleaseFromRun();
}

void zCVhShipHexSentry::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  zCVhShipHex::DrawDebug(drawer, settings);
  if (GetSentrySettings().m_bIonCanon) m_oIonController.DrawDebug(&settings, drawer);
  for (zSDroneSlot& slot : m_aoSlots) {
    if (slot.m_pGroup) slot.m_pGroup->DrawDebug(drawer, &settings);
  }
}

void zCVhShipHexSentry::PreSkinUpdate(const zSTimePair&) {
  zSBonePosePair* pose = GetBodyPose();
  if (!GetSentrySettings().m_bIonCanon || !pose) return;
  // The turn has to be in the pose before the model is skinned; PostSkinUpdate then reads the
  // turned weapon's place into the follower.
  m_oIonController.TurnBone(*pose);
  // The barrels spin about their own length; the angle only needs to stay within a turn.
  m_fGatlingAngle = std::fmod(m_fGatlingAngle, 2.0f * kSentryPi);
  zTurnPoseBone(*pose, m_iGatlingBone, zCVec3(0.0f, 0.0f, 1.0f), m_fGatlingAngle);
}

void zCVhShipHexSentry::PostSkinUpdate(const zSTimePair&) {
  if (!GetSentrySettings().m_bIonCanon) return;
  if (m_oWeapon.IsBound()) {
    // The follower is what the controller, the jammer and the gravity beam aim from, so they see
    // the pose of the last time this ran. The ones that cannot wait for the next skinning call
    // this method themselves.
    m_oWeapon.UpdateFollower(m_oIonController.m_oFollower);
    return;
  }
  // Without a model the canon sits at the hex's centre.
  zCMatrix4 at = GetBeamMatrix();
  // The beam matrix supplies the direction and its place is overwritten. Both follower poses get
  // the same matrix, since without a model there is no turned weapon to tell from the resting one.
  zCMatrix4::SetTranslation(at, GetWorldCentre());
  m_oIonController.m_oFollower.m_am4World[0] = m_oIonController.m_oFollower.m_am4World[1] = at;
}

void zCVhShipHexSentry::RefreshControllers() {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  if (settings.m_bIonCanon) {
    m_oIonController.m_fRestAngle = zFloat(GetAngle()) * kSentryPi / 3.0f;
    m_oIonController.UpdateArc();
    if (m_oIonController.m_aMeshes[2].HasGeometry()) m_oIonController.UpdateRangeDisplay(true, nullptr);
  }
  if (settings.m_bDroneSentry) {
    m_oDroneController.UpdateArc();
    if (m_oDroneController.m_aMeshes[2].HasGeometry()) m_oDroneController.UpdateRangeDisplay(true, nullptr);
  }
}

void zCVhShipHexSentry::StatePlacement(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePlacement(event, time);
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  if (event == kEnter) {
    RefreshControllers();
  } else if (event == kLeave) {
    ClearSentryMeshes();
    m_oDroneController.ClearVisuals();
    if (settings.m_bIonCanon) m_oIonController.ClearVisuals();
  } else if (settings.m_bMissileSentry) {
    // Drawn again in each update of the placement, because the hex moves and the place can turn
    // valid or invalid from one frame to the next.
    UpdateSentryRange(m_bPlacementValid ? kSentryPlayerColour : kSentryRed, true);
  }
}

void zCVhShipHexSentry::StateReorienting(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StateReorienting(event, time);
  if (!GetSentrySettings().m_bIonCanon) return;
  if (event == kEnter) {
    RefreshControllers();
  } else if (event == kLeave) {
    m_oIonController.ClearVisuals();
  }
}

void zCVhShipHexSentry::DropLoot(const void* argument) {
  zCVhShipHex::DropLoot(argument);
  OnKindEvent(argument);
}

void zCVhShipHexSentry::OnKindEvent(const void*) {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  if (settings.m_bDroneSentry) m_oDroneController.UpdateArc();
  if (settings.m_bIonCanon) m_oIonController.UpdateArc();
}

// ---------------------------------------------------------------------------------------------------
// The powered state and the modes.

void zCVhShipHexSentry::ClearAbilityCalls() {
  // The callbacks hold a pointer to this sentry. Clearing them when power goes keeps a late
  // activation from switching modes in a hex that is not working.
  for (zCVhShipHexSpecialAbilityRt* rt : GetSentryAbilityStates()) {
    rt->m_oUseCall.Clear();
    rt->m_oEffectCall.Clear();
  }
}

void zCVhShipHexSentry::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHex::StatePowered(event, time);
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  if (event == kEnter) {
    // Without this a leftover StateWorking would make SwitchMode return at once, and the timers
    // would not be reset.
    m_pfnMode = nullptr;
    SwitchMode(&zCVhShipHexSentry::StateWorking);
    using S = zCVhShipHexSentry;
    // The callbacks are set while the hex is powered and cleared on leaving. Defense Boost gets
    // none: the shots ask whether it is active.
    m_oOverloadRt.m_oUseCall = zCMemberCallback::Make<S, &S::UseOverload>(this);
    m_oDeviationRt.m_oUseCall = zCMemberCallback::Make<S, &S::UseDeviation>(this);
    m_oIffJammerRt.m_oUseCall = zCMemberCallback::Make<S, &S::UseIffJammer>(this);
    m_oEmpRt.m_oUseCall = zCMemberCallback::Make<S, &S::UseEmp>(this);
    m_oGravityBeamRt.m_oUseCall = zCMemberCallback::Make<S, &S::UseGravityBeam>(this);
    // The gravity beam has a second call for its end, which brings the sentry back to the working
    // mode.
    m_oGravityBeamRt.m_oEffectCall = zCMemberCallback::Make<S, &S::OnGravityBeamEnd>(this);
    return;
  }
  if (event == kLeave) {
    if (settings.m_bIonCanon) m_oIonController.ClearVisuals();
    if (settings.m_bMissileSentry) {
      ClearSentryMeshes();
      m_oLaserMesh.ClearGeometry();
      m_fLaserTimer = 0.0f;
    }
    ClearAbilityCalls();
    if (m_pfnMode) {
      // The pointer is cleared before the mode hears kLeave, so no mode is current while it cleans
      // up. The time passed is null, which is why a mode has to handle kLeave before it reads the
      // time.
      const zFnMode old = m_pfnMode;
      m_pfnMode = nullptr;
      (this->*old)(kLeave, nullptr);
    }
    return;
  }
  if (!time) return;
  // The mode runs ahead of the range displays, so that they show this frame's aim and cooldown.
  if (m_pfnMode) (this->*m_pfnMode)(kUpdate, time);
  if (settings.m_bIonCanon && m_oIonController.m_aMeshes[2].HasGeometry()) {
    if (m_bMarked || m_bSelected || m_bTargeting) {
      m_oIonController.UpdateRangeDisplay(m_bMarked, nullptr);
    } else {
      m_oIonController.ClearVisuals();
    }
  }
  if (settings.m_bMissileSentry) {
    zCColor colour = GetFaction() == 1 ? kSentryPlayerColour : kSentryRed;
    // Grey stands for a laser that is not ready yet and overrides the side's colour. The mode call
    // above has just counted the cooldown down.
    if (m_fLaserCoolDown > 0.0f) colour = kSentryGrey;
    UpdateSentryRange(colour, m_bMarked || m_bSelected);
  }
}

void zCVhShipHexSentry::ClearSentryMeshes() {
  m_oRadiusMesh.ClearGeometry();
  m_oFullRangeMesh.ClearGeometry();
}

void zCVhShipHexSentry::UpdateSentryRange(const zCColor& colour, bool bFull) {
  const zCVhRunManager* run = GetRunManager();
  // A sentry with no run still shows its range; with one, the run's display switch decides as
  // well.
  const bool shown = m_pShip && m_pShip->IsShown() && (!run || run->m_bRangeDisplay);
  if (!shown || (!m_oRadiusMesh.HasGeometry() && !m_oFullRangeMesh.HasGeometry())) {
    ClearSentryMeshes();
    return;
  }
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  // The meshes hang on the hex's node: the sector stands in its frame, about the beam's direction.
  const zCMatrix4 local = m_oBeam.IsBound() ? m_oBeam.GetObjectMatrix() : zCMatrix4::Identity;
  const zCVec3 centre = local.GetTranslation();
  const zCVec3 forward = FlatForward(local);
  // The angle from +Z towards +X, the convention of the arcs: a beam facing +X gives a quarter
  // turn.
  const zFloat middle = std::atan2(forward.m_fX, forward.m_fZ);
  const zFloat half = settings.m_fSentryAngle * 0.5f;
  // A marked or selected sentry shows the whole band between its ranges, otherwise just a thin arc
  // at the outer one. Drawing one clears the other, so the two do not overlap.
  if (bFull) {
    m_oRadiusMesh.ClearGeometry();
    m_oFullRangeMesh.BuildArcBetween(centre, settings.m_fSentryRangeMin, settings.m_fSentryRangeMax, middle - half,
                                     middle + half, 1.0f, 0.0f, 0.0f, 0.0f, colour);
    return;
  }
  m_oFullRangeMesh.ClearGeometry();
  const zFloat range = settings.m_fSentryRangeMax;
  // The texture repeats a whole number of times round the circle, about once per unit of arc.
  const zFloat step = range > 1.0f ? std::asin(1.0f / range) : kSentryPi * 0.5f;
  const zFloat repeats = std::max(1.0f, std::floor(2.0f * kSentryPi / step));
  m_oRadiusMesh.BuildArc(centre, range, middle - half, middle + half, kLaserWidth, 128, 1.0f, 2.0f * kSentryPi / repeats, 0.0f,
                         0.0f, colour);
}

void zCVhShipHexSentry::SwitchMode(zFnMode mode) {
  // Asking for the running mode changes nothing: its kEnter is not run again, so its timers go on.
  if (m_pfnMode == mode) return;
  if (m_pfnMode) (this->*m_pfnMode)(kLeave, nullptr);
  // The old mode hears kLeave while it is still current, and the new one is current before its
  // kEnter, so a mode may switch on from within its own start.
  m_pfnMode = mode;
  if (m_pfnMode) (this->*m_pfnMode)(kEnter, nullptr);
}

void zCVhShipHexSentry::StateWorking(zInt32 event, const zSTimePair* time) {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  if (event == kEnter) {
    // The timers start at zero, so the laser can fire and a drone can be tried in the first
    // working frame, also after coming back from another mode.
    m_fLaserCoolDown = 0.0f;
    m_fDroneSpawnTimer = 0.0f;
    m_pPendingDrone = nullptr;
    m_iPendingSlot = -1;
    if (settings.m_bIonCanon) {
      m_fIonFireTimer = 0.0f;
      DrawPitch();
      m_oIonController.m_fRestAngle = zFloat(GetAngle()) * kSentryPi / 3.0f;
      m_oIonController.UpdateArc();
      // The canon's controller is enabled while this mode runs and disabled on leaving it; the
      // ability modes use its arc without letting it work as a weapon.
      m_oIonController.m_bEnabled = true;
    }
    return;
  }
  if (event == kLeave) {
    m_fLaserCoolDown = 0.0f;
    if (settings.m_bIonCanon) m_oIonController.m_bEnabled = false;
    return;
  }
  if (!time) return;
  // Counted before the steps below, which ask HasAnimEnded in the same frame. In the other modes
  // this clock stands still.
  m_fAnimTime += time->m_fDt;
  if (settings.m_bMissileSentry) StepAntiMissile(*time);
  if (settings.m_bIonCanon) StepIon(*time);
  if (settings.m_bDroneSentry) StepDrones(*time);
}

// ---------------------------------------------------------------------------------------------------
// The anti-missile laser.

zCVec3 zCVhShipHexSentry::FlatForward(const zCMatrix4& matrix) {
  // Row 2 of a matrix is its forward axis; ShootIon takes rows 0 and 1 as side and up. A forward
  // that points straight up or down has no flat direction left and becomes +Z.
  zCVec3 forward = matrix.GetRow(2);
  forward.m_fY = 0.0f;
  if (!forward.SafeNormalize()) forward = zCVec3(0.0f, 0.0f, 1.0f);
  return forward;
}

zCMatrix4 zCVhShipHexSentry::GetBeamMatrix() const {
  if (m_oBeam.IsBound()) return m_oBeam.GetWorldMatrix();
  // The hex's frame: its angle turned by the ship's rotation, at its centre.
  const zFloat angle = zFloat(GetAngle()) * kSentryPi / 3.0f;
  zCVec3 forward;
  zCQuaternion::Rotate(forward, zCVec3(std::sin(angle), 0.0f, std::cos(angle)), GetShipRotation());
  zCMatrix4 m;
  zCMatrix4::SetRotationTranslation(SentryRotation(zCVec3(0.0f, 1.0f, 0.0f), forward), GetWorldCentre(), m);
  return m;
}

void zCVhShipHexSentry::ShowLaser(const zCVec3& from, const zCVec3& to) {
  // The timer is set even when there is no mesh, and StepAntiMissile counts it down either way.
  m_fLaserTimer = kLaserShowTime;
  if (!m_oLaserMesh.m_pGraphic) return;
  m_oLaserMesh.BuildQuadLine(from, to, kLaserWidth, 0.0f, 1.0f);
  m_oLaserMesh.SetColor(zCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

void zCVhShipHexSentry::StepAntiMissile(const zSTimePair& time) {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  const zFloat dt = time.m_fDt;
  if (m_fLaserCoolDown > 0.0f) m_fLaserCoolDown -= dt;
  if (m_fLaserTimer > 0.0f) {
    m_fLaserTimer -= dt;
    if (m_fLaserTimer > 0.0f) {
      // The beam fades evenly: with half of the show time left it is half transparent. When the
      // time is up its geometry is cleared.
      if (m_oLaserMesh.HasGeometry()) m_oLaserMesh.SetColor(zCColor(1.0f, 1.0f, 1.0f, m_fLaserTimer / kLaserShowTime));
    } else {
      m_fLaserTimer = 0.0f;
      m_oLaserMesh.ClearGeometry();
    }
  }
  zCVhRunManager* run = GetRunManager();
  if (m_fLaserCoolDown <= 0.0f && run) {
    const zCMatrix4 beam = GetBeamMatrix();
    const zCVec3 origin = beam.GetTranslation();
    const zCVec3 forward = FlatForward(beam);
    zCVhProjectileMissile* missile = zVhFindSentryMissile(
        run->m_oProjectileManager.m_apProjectiles, origin, forward, std::cos(settings.m_fSentryAngle * 0.5f),
        settings.m_fSentryRangeMin, settings.m_fSentryRangeMax, GetFaction());
    if (!missile) {
      // With nothing to shoot at, what the timer ran below zero is dropped, so that waiting earns
      // no credit towards a later shot.
      m_fLaserCoolDown = 0.0f;
    } else {
      // With Deviation active the missile is turned against its own side and not destroyed. The
      // rest of the shot, from cooldown to beam, is the same for both.
      if (IsSpecialAbilityActive(m_oDeviationRt)) {
        Deviate(*missile, origin, forward);
      } else {
        missile->Die();
      }
      const zFloat rate = IsSpecialAbilityActive(m_oOverloadRt) ? settings.m_fOverloadFireRate : settings.m_fFireRate;
      // A rate of 0 or less would fire every frame for ever: one shot a frame at most then.
      if (rate > 0.0f) m_fLaserCoolDown += 1.0f / rate;
      ++m_uLaserShots;
      // Read after Deviate or Die, so both have to leave the missile object standing for the rest
      // of this frame.
      const zCVec3 at = missile->GetPosition();
      if (m_oBeam.IsBound()) m_oBeam.PlayFx(settings.m_pShotFx.Get(), false);
      if (zCFxGo* fx = settings.m_pOnTargetFx.Get()) fx->PlayAt(at, missile->GetOrientation());
      ShowLaser(at, origin);
      // A sentry with drones uses this animation after a launch, so the laser leaves it alone
      // there; the return to idle below has the same condition.
      if (!settings.m_bDroneSentry) PlaySentryAnim(kAnimCharge, false);
      if (IsSpecialAbilityActive(m_oDefenseBoostRt)) {
        // While Defense Boost is active the shot leaves hex nuts where the missile was, put down
        // at height 0.
        run->SpawnLoot(zFloat(settings.m_uReuseHexNut), zCVhRunManager::kLootNut, nullptr, zCVec3(at.m_fX, 0.0f, at.m_fZ));
      }
    }
  }
  if (IsSpecialAbilityActive(m_oOverloadRt)) m_oOverloadFx.Update(time, false);
  if (IsSpecialAbilityActive(m_oDeviationRt)) m_oDeviationFx.Update(time, false);
  if (!settings.m_bDroneSentry && m_iAnim == kAnimCharge && HasAnimEnded()) PlaySentryAnim(kAnimIdle, true);
}

zCVhGlobalPositioningNode* zCVhShipHexSentry::FindDeviationTarget(const zCVec3& origin, const zCVec3& forward) const {
  zCVhRunManager* run = GetRunManager();
  if (!run) return nullptr;
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  // The search goes further than the laser itself reaches, by the factor kDeviationReach. A reach
  // of zero or less ends it, which also keeps the score below from dividing by zero.
  const zFloat reach = kDeviationReach * settings.m_fSentryRangeMax;
  if (reach <= 0.0f) return nullptr;
  zCVhGlobalPositioningNode::zCNodeArray roots;
  run->GetHostileEntityLists(GetFaction(), roots);
  zCVhGlobalPositioningNode::zCNodeArray found;
  for (zCVhGlobalPositioningNode* root : roots) {
    // Ships are not searched for themselves; their hexes are, so the missile is aimed at a part of
    // a ship and not at its centre.
    for (zInt32 kind : {kSentryHexNode, kSentryEntityNode, kSentryFighterNode}) {
      zCVhGlobalPositioningNode::QueryAlongSegment(root, found, nullptr, kind, origin, forward, reach,
                                                   settings.m_fSentryAngle * 0.5f);
    }
  }
  zCVhGlobalPositioningNode* best = nullptr;
  zFloat bestScore = 0.0f;
  for (zCVhGlobalPositioningNode* node : found) {
    const zFloat dx = node->m_v3Position.m_fX - origin.m_fX;
    const zFloat dz = node->m_v3Position.m_fZ - origin.m_fZ;
    // The score falls evenly from 1 at the sentry to 0 at the reach: with a reach of 20, a node 5
    // away scores 0.75 and one 15 away 0.25, so the nearest wins. One at the reach or past it does
    // not beat the starting 0.
    const zFloat score = (reach - std::sqrt(dx * dx + dz * dz)) / reach;
    if (score > bestScore) {
      bestScore = score;
      best = node;
    }
  }
  return best;
}

void zCVhShipHexSentry::Deviate(zCVhProjectileMissile& missile, const zCVec3& origin, const zCVec3& forward) {
  zCVhGlobalPositioningNode* target = FindDeviationTarget(origin, forward);
  const zInt32 faction = GetFaction();
  // The missile now flies for the sentry's side: its hits count for it, and no sentry of that side
  // shoots it again.
  missile.m_iFaction = faction;
  missile.SetTarget(origin.m_fX, origin.m_fZ, forward.m_fX, forward.m_fZ, faction, nullptr);
  // Written after SetTarget, so that a found target has the last word. Without one the missile
  // keeps what SetTarget made of the beam's origin and direction.
  if (target) missile.m_v3Aim = zCVec3(target->m_v3Position.m_fX, kAimHeight, target->m_v3Position.m_fZ);
}

// ---------------------------------------------------------------------------------------------------
// The ion canon.

const zCVhProjectileSettings* zCVhShipHexSentry::GetIonProjectile() const {
  const zCVhGunShootSettings& shoot = GetSentrySettings().m_oIonShootSettings;
  // Faction 1 shoots the player's projectile and the others the enemy's. A negative index stands
  // for no projectile and gives null.
  const zInt32 index = GetFaction() == 1 ? shoot.m_iPlayerProjectileIndex : shoot.m_iEnemyProjectileIndex;
  const zCVhRunManager* run = GetRunManager();
  // The hex's own library comes first, then the run's; ShootIon chooses in the same order, so the
  // controller aims with the projectile that is fired.
  const zCVhLibraryGo* library = m_pLibrary ? m_pLibrary : run ? run->m_pLibrary : nullptr;
  return index >= 0 && library ? library->GetProjectileSettings(index) : nullptr;
}

bool zCVhShipHexSentry::IsFireBlocked() const {
  const zCVhRunManager* run = GetRunManager();
  return (m_pShip && m_pShip->m_bFiringBlocked) || (run && run->m_bHold);
}

// The pitch of a burst's first shot, from 0.95 to just under 1: a fraction of 0.5 gives 0.975.
void zCVhShipHexSentry::DrawPitch() { m_fPitch = 0.95f + 0.05f * SentryFraction(); }

void zCVhShipHexSentry::StepIon(const zSTimePair& time) {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  const zCVhGunShootSettings& shoot = settings.m_oIonShootSettings;
  // Without a model there is no skinning to refresh the follower, so it is done here before the
  // controller aims.
  if (!m_bAnimated) PostSkinUpdate(time);
  m_oIonController.m_pProjectileSettings = GetIonProjectile();
  m_oIonController.Update(time);
  const bool onTarget = m_oIonController.m_bMayFire;
  bool due = false;
  if (m_fIonFireTimer <= 0.0f) {
    if (onTarget) {
      // A frequency of 0 or less fires once a frame at most.
      m_fIonFireTimer += shoot.m_fShootFreq > 0.0f ? 1.0f / shoot.m_fShootFreq : 0.0f;
      due = true;
    } else {
      // Off target with the timer run out, the burst is over: the next shot may come at once, and
      // it starts from a newly drawn pitch.
      m_fIonFireTimer = 0.0f;
      DrawPitch();
    }
  }
  m_fIonFireTimer -= time.m_fDt;
  // The timer has been charged by now, so a shot that falls due while firing is blocked or the
  // jammer is active is skipped, not saved up.
  if (due && !IsFireBlocked() && !IsSpecialAbilityActive(m_oIffJammerRt)) ShootIon();
  if (m_bAnimated) {
    if (onTarget) {
      // The barrels speed up four times as fast as they run down. A speed of 10 is reached in
      // about 0.8 seconds and lost again in about 3.2.
      m_fGatlingSpeed = SentryApproach(m_fGatlingSpeed, settings.m_fIonRotSpeed, 4.0f * kSentryPi, time.m_fDt);
    } else {
      m_fGatlingSpeed = SentryApproach(m_fGatlingSpeed, 0.0f, kSentryPi, time.m_fDt);
    }
    m_fGatlingAngle += m_fGatlingSpeed * time.m_fDt;
  }
}

void zCVhShipHexSentry::ShootIon() {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  const zCVhGunShootSettings& shoot = settings.m_oIonShootSettings;
  const zCMatrix4 world = m_oFiring.IsBound() ? m_oFiring.GetWorldMatrix() : GetBeamMatrix();
  const zCVec3 position = world.GetTranslation();
  const zCVec3 side = world.GetRow(0);
  const zCVec3 up = world.GetRow(1);
  zCVec3 forward = world.GetRow(2);
  if (shoot.m_fRandShootSpread > 0.0f) {
    // A turn about the locator's own up axis, by at most half the spread either way.
    const zFloat angle = (0.5f - SentryFraction()) * shoot.m_fRandShootSpread;
    forward = forward * std::cos(angle) + side * std::sin(angle);
  }
  const zInt32 faction = GetFaction();
  const zInt32 index = faction == 1 ? shoot.m_iPlayerProjectileIndex : shoot.m_iEnemyProjectileIndex;
  zCVhRunManager* run = GetRunManager();
  if (run && index >= 0) {
    const zIVhProjectileLibrary* library = m_pLibrary ? m_pLibrary : run->m_pLibrary;
    // Nothing implements the projectile target interface for the controller's node: the shot flies
    // without a homing target.
    if (zCVhProjectile* projectile = run->m_oProjectileManager.Fire(index, library, position, forward, faction, nullptr)) {
      // Defense Boost raises the canon's damage through this factor. It is fixed at the moment of
      // firing, so a shot in flight keeps it after the ability ends.
      projectile->m_fDamageFactor = IsSpecialAbilityActive(m_oDefenseBoostRt) ? settings.m_fParalyzeBoost : 1.0f;
    }
  }
  ++m_uIonShots;
  if (zCFxGo* fx = shoot.m_pShotFx.Get()) fx->PlayAt(position, SentryRotation(up, forward));
  // One handle serves all of the canon's shots, so the previous sound is stopped before the handle
  // is filled again.
  m_oShotSound.Stop();
  if (zCSound* sound = shoot.m_oShotSound.m_oSoundRef.Peek()) {
    const zCGoCptSound& cpt = shoot.m_oShotSound;
    m_oShotSound.Set(sound, position, cpt.m_fVolumeMultiplier, cpt.m_fRadiusMin, cpt.m_fRadiusMax);
    m_oShotSound.m_fPitch = SentryFraction() * cpt.m_fPitchBias + m_fPitch;
    if (zIAudioModule* module = zGetAudioModule()) module->PlaySound3d(m_oShotSound);
  }
  // Each shot raises the pitch a little up to the cap, so a long burst climbs; StepIon draws a new
  // start once the canon is off target.
  m_fPitch = std::min(m_fPitch + kPitchStep, kPitchCap);
}

// ---------------------------------------------------------------------------------------------------
// The drones.

zFloat zCVhShipHexSentry::GetDroneSlotAngle(zUInt uSlot, zUInt uCount, zFloat fLow, zFloat fHigh) {
  // A single drone stands in the middle, which also avoids dividing by zero below. Three drones
  // between -0.6 and 0.6 stand at -0.6, 0 and 0.6.
  if (uCount < 2) return (fLow + fHigh) * 0.5f;
  return fLow + zFloat(uSlot) * (fHigh - fLow) / zFloat(uCount - 1);
}

void zCVhShipHexSentry::UpdateDronePlaces() {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  const zCMatrix4 spawn = m_oSpawn.IsBound() ? m_oSpawn.GetWorldMatrix() : GetBeamMatrix();
  const zCVec3 centre = spawn.GetTranslation();
  const zCVec3 forward = FlatForward(spawn);
  const zFloat low = m_oDroneController.m_fLowerLimit;
  const zFloat high = m_oDroneController.m_fUpperLimit;
  const zUInt count = std::clamp(settings.m_uMaxDroneCount, zCVhShipHexSentrySettings::kMinDrones,
                                 zCVhShipHexSentrySettings::kMaxDrones);
  zCTNodeList<zCDeferredCall>* calls = GetCallList();
  for (zUInt i = 0; i < count; ++i) {
    zSDroneSlot& slot = m_aoSlots[i];
    // Recomputed each working frame, so the places turn and move with the ship.
    slot.m_v3Place = centre + SentryTurnAboutUp(forward, GetDroneSlotAngle(i, count, low, high)) * settings.m_fDroneSpawnRange;
    slot.m_v3Target = slot.m_v3Place;
    if (!slot.m_pGroup) continue;
    slot.m_pGroup->SetPosition(slot.m_v3Place);
    // The group's alive call is posted once, after its place is set for the first time. While
    // there is no call list the flag stays false, and a later frame tries again.
    if (!slot.m_bStarted && calls) {
      zPostMemberCall(*calls, slot.m_pGroup->m_aoCallbacks[zCVhRunEntityGroup::kCallAlive], 0);
      slot.m_bStarted = true;
    }
  }
}

bool zCVhShipHexSentry::TrySpawnDrone() {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  zCVhRunManager* run = GetRunManager();
  const zInt32 index = GetFaction() == 1 ? settings.m_iPlayerDroneIndex : settings.m_iEnemyDroneIndex;
  if (!run || index < 0) return false;
  for (zUInt i = 0; i < zCVhShipHexSentrySettings::kMaxDrones; ++i) {
    zSDroneSlot& slot = m_aoSlots[i];
    // A slot is free when its group has no entity left, so a lost drone is replaced in the same
    // place of the formation. The first free slot is taken, and one call spawns at most one drone.
    if (!slot.m_bUsed || !slot.m_pGroup || !slot.m_pGroup->m_apEntities.IsEmpty()) continue;
    const zCMatrix4 at = m_oDrone.IsBound() ? m_oDrone.GetWorldMatrix() : GetBeamMatrix();
    zCVhRunEntity* drone = zVhSpawnRunEntity(*run, index, *slot.m_pGroup, at.GetTranslation(), at.GetRow(2));
    // An empty library entry spawns nothing: the try ends.
    if (!drone) return false;
    if (auto* fighter = dynamic_cast<zCVhStarfighterEntity*>(drone)) fighter->m_bHoldFire = true;
    ++m_uDronesSpawned;
    // Set before the launch animation is tried, because ReleasePendingDrone works from these two.
    m_pPendingDrone = drone;
    m_iPendingSlot = zInt32(i);
    // PlaySentryAnim leaves m_iAnim as it was when it has nothing to play, and the line below
    // relies on that.
    PlaySentryAnim(kAnimLaunch, false);
    // Without a model there is no launch to wait for.
    if (m_iAnim != kAnimLaunch) ReleasePendingDrone();
    return true;
  }
  return false;
}

void zCVhShipHexSentry::ReleasePendingDrone() {
  zCVhRunEntity* drone = m_pPendingDrone;
  const zInt32 slot = m_iPendingSlot;
  // Cleared before anything else happens, so the drone cannot be released twice; the rest works on
  // the local copies.
  m_pPendingDrone = nullptr;
  m_iPendingSlot = -1;
  if (!drone || slot < 0) return;
  zCVhRunEntityGroup* group = m_aoSlots[slot].m_pGroup;
  // A drone its group already let go is not touched.
  if (!group || !group->m_apEntities.Find(drone, nullptr)) return;
  // The group hears first (through its activation), then the drone.
  if (zCTNodeList<zCDeferredCall>* calls = GetCallList()) {
    zPostMemberCall(*calls, group->m_aoCallbacks[zCVhRunEntityGroup::kCallAlive], 0);
    zPostMemberCall(*calls, drone->m_oSpawnedCall, 0);
  }
  const zCMatrix4 at = m_oDrone.IsBound() ? m_oDrone.GetWorldMatrix() : GetBeamMatrix();
  // The ship's velocity is added so that the drone leaves at the eject speed as seen from the
  // ship: 8 forward from a ship doing 3 the same way makes 11.
  zCVec3 velocity = at.GetRow(2) * GetSentrySettings().m_fDroneSpawnEjectSpeed;
  if (m_pShip) velocity += *m_pShip->GetVelocity();
  drone->m_v3Velocity = velocity;
  PlaySentryAnim(kAnimCharge, false);
}

void zCVhShipHexSentry::StepDrones(const zSTimePair& time) {
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  UpdateDronePlaces();
  if (m_fDroneSpawnTimer > 0.0f) m_fDroneSpawnTimer -= time.m_fDt;
  if (m_fDroneSpawnTimer <= 0.0f) {
    TrySpawnDrone();
    // A rate of 0 or less tries once a frame at most.
    m_fDroneSpawnTimer += settings.m_fDroneSpawnRate > 0.0f ? 1.0f / settings.m_fDroneSpawnRate : 0.0f;
  }
  if (m_pPendingDrone && m_iAnim == kAnimLaunch) {
    zCVhRunEntityGroup* group = m_iPendingSlot >= 0 ? m_aoSlots[m_iPendingSlot].m_pGroup : nullptr;
    // The drone may have been destroyed while it waited, so its group is asked before the pointer
    // is used.
    if (!group || !group->m_apEntities.Find(m_pPendingDrone, nullptr)) {
      m_pPendingDrone = nullptr;
      m_iPendingSlot = -1;
    } else {
      const zCMatrix4 at = m_oDrone.IsBound() ? m_oDrone.GetWorldMatrix() : GetBeamMatrix();
      // Until the launch animation ends, the drone is carried along on the drone point, so it
      // follows the moving model. Its release then gives it a velocity of its own.
      m_pPendingDrone->SetPosition(at.GetTranslation());
      zCQuaternion rotation;
      zCQuaternion::SetFromMatrix(rotation, at);
      m_pPendingDrone->SetRotation(rotation);
      if (HasAnimEnded()) ReleasePendingDrone();
    }
  }
  if (m_iAnim == kAnimCharge && HasAnimEnded()) PlaySentryAnim(kAnimIdle, true);
}

// ---------------------------------------------------------------------------------------------------
// Animations.

void zCVhShipHexSentry::PlaySentryAnim(zInt32 iAnim, bool bLoop) {
  // Without a model nothing plays: there is no current animation to wait for.
  zCAnimation* animation = iAnim >= 0 && iAnim < 3 ? m_apAnims[iAnim] : nullptr;
  // Leaving early keeps m_iAnim and the clock as they were; the caller can tell from m_iAnim
  // whether the animation started.
  if (!m_bAnimated || !animation) return;
  auto* body = static_cast<zCAnimGraphic3dObject*>(m_pBody);
  if (body) body->Play(animation, bLoop);
  m_iAnim = iAnim;
  m_fAnimTime = 0.0f;
}

bool zCVhShipHexSentry::HasAnimEnded() const {
  const zCAnimation* animation = m_iAnim >= 0 && m_iAnim < 3 ? m_apAnims[m_iAnim] : nullptr;
  // No current animation counts as ended, so a wait for one cannot last for ever. A looping one
  // also counts as ended once its first round is through.
  return !animation || m_fAnimTime >= animation->m_fDuration;
}

// ---------------------------------------------------------------------------------------------------
// The abilities and their modes.

void zCVhShipHexSentry::StartOverload() {
  // Overload and Deviation switch no mode: the laser goes on in StateWorking and asks for them at
  // each shot.
  ActivateSpecialAbility(m_oOverloadRt);
  if (m_oBeam.IsBound()) m_oBeam.PlayFx(GetSentrySettings().m_pOverloadStartFx.Get(), false);
}

void zCVhShipHexSentry::StartDeviation() {
  ActivateSpecialAbility(m_oDeviationRt);
  if (m_oBeam.IsBound()) m_oBeam.PlayFx(GetSentrySettings().m_pDeviationStartFx.Get(), false);
}

void zCVhShipHexSentry::StartIffJammer() {
  // Activated before the switch, because the mode hands back to StateWorking in the first update
  // that finds its ability inactive. StartEmp keeps the same order.
  ActivateSpecialAbility(m_oIffJammerRt);
  SwitchMode(&zCVhShipHexSentry::StateIffJammer);
}

void zCVhShipHexSentry::StartEmp() {
  ActivateSpecialAbility(m_oEmpRt);
  SwitchMode(&zCVhShipHexSentry::StateEmpWaves);
}

// Paid only when the catch ends.
void zCVhShipHexSentry::StartGravityBeam() { SwitchMode(&zCVhShipHexSentry::StateGravityBeam); }

void zCVhShipHexSentry::EndGravityBeam() {
  // The end can arrive after the hex has lost its power; starting the working mode then would run
  // it outside StatePowered.
  if (IsWork(&zCVhShipHex::StatePowered)) SwitchMode(&zCVhShipHexSentry::StateWorking);
}

void zCVhShipHexSentry::EmitEmpWave() {
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  const zCVhShipHexSentrySettings& settings = GetSentrySettings();
  zCTNodeList<zCDeferredCall>* calls = GetCallList();
  zCVhGlobalPositioningNode::zCNodeArray roots;
  run->GetHostileEntityLists(GetFaction(), roots);
  zCVhGlobalPositioningNode::zCNodeArray nodes;
  for (zCVhGlobalPositioningNode* root : roots) {
    for (zInt32 kind : {kSentryFighterNode, kSentryEntityNode, kSentryShipNode}) zCVhGlobalPositioningNode::CollectByKind(root, nodes, nullptr, kind);
  }
  const zFloat duration = settings.m_fEmpOutOfOrderDuration;
  for (zCVhGlobalPositioningNode* node : nodes) {
    // Starfighters are disabled themselves. Of what remains ships alone matter, and in a ship the
    // weapon hexes; its other hexes keep working.
    if (zCVhStarfighterEntity* fighter = StarfighterOf(node)) {
      if (calls) zPostMemberCall(*calls, fighter->m_oDisabledCall, duration);
      continue;
    }
    zCVhShip* ship = SentryOwnerAs<zCVhShip>(node);
    if (!ship) continue;
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex)) {
      if (hex->m_pSettings && hex->m_pSettings->IsWeaponKind() && calls) {
        // Posted to the hex's receiver, not called directly, so this walk over the ship's hexes is
        // not disturbed by what the hex does in answer.
        zPostMemberCall(*calls, hex->m_aoReceivers[zCVhShipHex::kDisableCall], duration);
      }
    }
  }
  ++m_uEmpWaves;
  if (m_oBeam.IsBound()) m_oBeam.PlayFx(settings.m_pEmpWaveStartFx.Get(), false);
}

void zCVhShipHexSentry::StateEmpWaves(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fModeTimer = 0.0f;
    // The first wave goes out at once; the period counts from here to the second.
    EmitEmpWave();
    return;
  }
  if (event != kUpdate || !time) return;
  const zFloat period = GetSentrySettings().m_fEmpWavePeriod;
  m_fModeTimer += time->m_fDt;
  // A period of 0 or less sends one wave a frame at most.
  if (m_fModeTimer >= period) {
    // The overshoot is kept: with a period of 1.5, a timer of 1.52 starts again at 0.02. After a
    // very long frame one wave is sent and the remainder waits for the next frame.
    m_fModeTimer = period > 0.0f ? m_fModeTimer - period : 0.0f;
    EmitEmpWave();
  }
  if (!IsSpecialAbilityActive(m_oEmpRt)) SwitchMode(&zCVhShipHexSentry::StateWorking);
}

zUInt zCVhShipHexSentry::JamStarfighters() {
  zCVhRunManager* run = GetRunManager();
  if (!run) return 0;
  const zCVhWeaponControllerSettings& controller = GetSentrySettings().m_oIonShootSettings.m_oWeaponCtrlSettings;
  // Brings the follower to where the ship is now; the sector below would otherwise start from the
  // last place it was given.
  PostSkinUpdate(kZeroTimePair);
  const zCMatrix4& aim = m_oIonController.m_oFollower.m_am4World[0];
  const zCVec3 origin = aim.GetTranslation();
  // The canon's sector as its controller aims through it.
  const zCVec3 direction = m_oIonController.GetCenterDirection();
  // The query wants the half angle to either side of the centre direction: limits of -0.5 and 1.1
  // span 1.6 and give 0.8.
  const zFloat halfWidth = (m_oIonController.m_fUpperLimit - m_oIonController.m_fLowerLimit) * 0.5f;
  zCVhGlobalPositioningNode::zCNodeArray roots;
  run->GetHostileEntityLists(GetFaction(), roots);
  zCVhGlobalPositioningNode::zCNodeArray nodes;
  for (zCVhGlobalPositioningNode* root : roots) {
    zCVhGlobalPositioningNode::QueryAlongSegment(root, nodes, nullptr, kSentryFighterNode, origin, direction,
                                                 controller.m_fWeaponMaxRange, halfWidth);
  }
  const zFloat duration = m_oIffJammerRt.m_pAbilitySettings ? m_oIffJammerRt.m_pAbilitySettings->m_fDuration : 0.0f;
  zUInt count = 0;
  for (zCVhGlobalPositioningNode* node : nodes) {
    zCVhStarfighterEntity* fighter = StarfighterOf(node);
    if (!fighter) continue;
    // Jammed for the ability's time: a second jam only renews it.
    fighter->Convert(duration);
    // Other entities are left out of the count, which the mode compares with the achievement's
    // number.
    ++count;
  }
  return count;
}

void zCVhShipHexSentry::StateIffJammer(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    // The jamming is done once, on entering: starfighters that fly into the sector later are not
    // caught by this use.
    m_uLastJammed = JamStarfighters();
    zCVhRunManager* run = GetRunManager();
    if (m_uLastJammed >= kIffAchievementCount && run && run->m_pPlayer) run->CompleteAchievement(kIffAchievement);
    if (m_oIffJammerMesh.m_pGraphic) m_oIonController.UpdateRangeDisplay(true, &m_oIffJammerMesh);
    // The sector's mesh has a time of its own and may vanish before the ability ends; the mode
    // itself lasts as long as the ability.
    m_fModeTimer = kIffMeshTime;
    if (m_oFiring.IsBound()) m_oFiring.PlayFx(GetSentrySettings().m_pIffJammerFx.Get(), false);
    return;
  }
  if (event == kLeave) {
    m_oIffJammerMesh.ClearGeometry();
    m_fModeTimer = 0.0f;
    return;
  }
  if (!time) return;
  m_fModeTimer -= time->m_fDt;
  if (m_fModeTimer <= 0.0f) m_oIffJammerMesh.ClearGeometry();
  if (!IsSpecialAbilityActive(m_oIffJammerRt)) SwitchMode(&zCVhShipHexSentry::StateWorking);
}

zCVhShipHex* zCVhShipHexSentry::PickEnemyHex(const zCVec3& groundPoint) const {
  zCVhRunManager* run = GetRunManager();
  if (!run) return nullptr;
  zCVhGlobalPositioningNode::zCNodeArray roots;
  run->GetHostileEntityLists(GetFaction(), roots);
  zCVhGlobalPositioningNode::zCNodeArray ships;
  for (zCVhGlobalPositioningNode* root : roots) zCVhGlobalPositioningNode::CollectByKind(root, ships, nullptr, kSentryShipNode);
  zCVhShipHex* hex = nullptr;
  for (zCVhGlobalPositioningNode* node : ships) {
    const zCVhShip* ship = SentryOwnerAs<zCVhShip>(node);
    // The search stops at the first hostile ship that has a hex under the point, even if that hex
    // is turned down by the tests below.
    if (ship && (hex = ship->GetHexAtWorldPoint(groundPoint)) != nullptr) break;
  }
  // An empty cell and the command hex cannot be caught.
  if (!hex || dynamic_cast<zCVhShipHexEmpty*>(hex) || hex->IsCommandHex()) return nullptr;
  // Only within the ion canon's sector and range.
  const zCMatrix4& aim = m_oIonController.m_oFollower.m_am4World[0];
  const zCVec3 origin = aim.GetTranslation();
  const zCVec3 at = hex->GetWorldCentre();
  const zFloat dx = at.m_fX - origin.m_fX;
  const zFloat dz = at.m_fZ - origin.m_fZ;
  const zFloat distance = std::sqrt(dx * dx + dz * dz);
  const zCVhWeaponControllerSettings* controller = m_oIonController.m_pSettings;
  if (!controller || distance > controller->m_fWeaponMaxRange) return nullptr;
  const zCVec3 middle = m_oIonController.GetCenterDirection();
  const zFloat half = (m_oIonController.m_fUpperLimit - m_oIonController.m_fLowerLimit) * 0.5f;
  // Compares cosines, so a smaller value means outside the sector. With a half angle of 60 degrees
  // the limit is 0.5, and a hex at dx 3, dz 4 from a canon facing +Z has 0.8 and passes. At
  // distance zero there is no direction, and the test is skipped.
  if (distance > 0.0f && (dx * middle.m_fX + dz * middle.m_fZ) / distance < std::cos(half)) return nullptr;
  return hex;
}

void zCVhShipHexSentry::SetPickedHex(zCVhShipHex* pHex) {
  // StateGravityBeam calls this every frame while the player aims; the same hex is then neither
  // selected nor listened to a second time.
  if (m_pPickedHex == pHex) return;
  if (zCVhShipHex* old = m_pPickedHex) {
    old->Deselect();
    // Walks from the back, so that removing an entry does not shift the ones still to be looked
    // at.
    for (zUInt i = old->m_apReleaseListeners.GetCount(); i-- > 0;) {
      if (old->m_apReleaseListeners[i].m_pObject == this) old->m_apReleaseListeners.RemoveAt(i);
    }
  }
  m_pPickedHex = pHex;
  if (!pHex) return;
  pHex->Select();
  // A picked hex that goes (its ship destroyed meanwhile) is forgotten, never read again.
  pHex->m_apReleaseListeners.Append(zSReleaseListener{this, &zCVhShipHexSentry::OnPickedHexReleased});
}

void zCVhShipHexSentry::OnPickedHexReleased(void* pSentry, zCVhShipHex* pHex) {
  auto* sentry = static_cast<zCVhShipHexSentry*>(pSentry);
  // The hex is going away, so its pointer is just dropped, without Deselect or a search of its
  // listeners. A hex that is no longer the picked one changes nothing.
  if (sentry->m_pPickedHex == pHex) sentry->m_pPickedHex = nullptr;
}

void zCVhShipHexSentry::CatchPickedHex() {
  zCVhRunManager* run = GetRunManager();
  zCVhShipHex* hex = m_pPickedHex;
  // The catch needs a ship of its own to build on and the hex's settings to know what to build.
  if (!run || !hex || !m_pShip || !hex->m_pSettings) return;
  if (zCFxGo* fx = GetSentrySettings().m_pGravityBeamCatchFx.Get()) fx->PlayAt(hex->GetWorldCentre(), zCQuaternion());
  const zFloat duration = m_oGravityBeamRt.m_pAbilitySettings ? m_oGravityBeamRt.m_pAbilitySettings->m_fDuration : 0.0f;
  // The catch is a build ability for the same kind of hex, placed on the sentry's ship. The
  // launcher's list holds it, so the sentry keeps a plain pointer and checks that list before
  // using it again.
  m_pCatchAbility = zVhCreateBuildHexAbility(&run->m_oAbilityLauncher, hex->m_pSettings->m_iLibraryIndex, 0, m_pShip, true,
                                             duration, true);
  // Confirming and cancelling lead to the same method, so the gravity beam is used up whichever
  // way the player ends the placing.
  if (m_pCatchAbility) {
    *m_pCatchAbility->GetOnConfirmed() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHexSentry::OnCatchEnded>(this);
    *m_pCatchAbility->GetOnCancelled() = zCVhAbilityOwnerCallback::Bind<&zCVhShipHexSentry::OnCatchEnded>(this);
  }
  // The caught hex leaves its ship.
  PostTo(hex->m_aoReceivers[kDestroyNowCall], static_cast<void*>(nullptr));
  if (hex->m_pShip) PostTo(hex->m_pShip->m_aoReceivers[zCVhShip::kHexLostCall], static_cast<void*>(hex));
  // The local pointer served the posts above; now the hex is deselected and the listener removed
  // while it still stands.
  SetPickedHex(nullptr);
  m_bTargeting = false;
}

void zCVhShipHexSentry::OnCatchEnded(zIVhAbility* pAbility) {
  // The callbacks are taken off first, so the ability cannot report its end to this sentry a
  // second time.
  if (pAbility) {
    *pAbility->GetOnConfirmed() = {};
    *pAbility->GetOnCancelled() = {};
  }
  m_pCatchAbility = nullptr;
  ActivateSpecialAbility(m_oGravityBeamRt);
}

void zCVhShipHexSentry::CloseCatchAbility() {
  zCVhBuildHexAbility* ability = m_pCatchAbility;
  // Forgotten before anything is called, so that whatever Cancel sets off finds no catch in
  // progress.
  m_pCatchAbility = nullptr;
  if (!ability) return;
  // The run's end frees every ability without telling its owner: only a listed one still stands.
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  const zCVhAbilityLauncher::zCAbilityList& abilities = run->m_oAbilityLauncher.GetAbilities();
  for (zIVhAbility* a = abilities.Begin(); !abilities.AtEnd(a); zCVhAbilityLauncher::zCAbilityList::NextOf(a)) {
    // The stored pointer is compared but not read until it turns up in the list, since the ability
    // may have been freed.
    if (a != ability) continue;
    *ability->GetOnConfirmed() = {};
    *ability->GetOnCancelled() = {};
    // Cancelled after its callbacks are gone, so OnCatchEnded is not reached and a catch broken
    // off by leaving the mode does not use up the ability.
    ability->Cancel();
    return;
  }
}

void zCVhShipHexSentry::StateGravityBeam(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    SetPickedHex(nullptr);
    m_bTargeting = true;
    return;
  }
  if (event == kLeave) {
    m_bTargeting = false;
    SetPickedHex(nullptr);
    CloseCatchAbility();
    return;
  }
  if (!time) return;
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  const zSVhRunInput& input = run->m_oInput;
  // The canon stands where the ship has taken it.
  PostSkinUpdate(*time);
  // Aiming stops once a catch has begun and stays off while the ability is active, so one use
  // takes one hex.
  if (!m_pCatchAbility && !IsSpecialAbilityActive(m_oGravityBeamRt)) {
    // Over a window the last pick is kept, since the ground point behind it is not what the player
    // means.
    if (!input.m_bCursorOverWindow) SetPickedHex(PickEnemyHex(input.m_v3GroundPoint));
    if (input.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown) {
      // A click on nothing that can be caught, or on a window, ends the aiming.
      if (!m_pPickedHex || input.m_bCursorOverWindow) {
        SwitchMode(&zCVhShipHexSentry::StateWorking);
        // The switch has already run this mode's kLeave, so nothing more of it may run this frame.
        return;
      }
      CatchPickedHex();
    }
  }
  const zCInputModule* keys = zGetInputModule();
  const bool escape = keys && keys->GetKey(zKEY_ESCAPE).m_bWentDown;
  // Escape and the second button leave the mode at any stage, during the placing too; kLeave then
  // closes the catch.
  if (escape || input.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown) SwitchMode(&zCVhShipHexSentry::StateWorking);
}
