/*
 * Runs a ship's gun hex: it aims through one main controller or, once deployed, two split ones,
 * and shoots through a small state machine of Fire handlers. StatePowered drives it: it updates
 * the controllers, then calls the current handler, which reads their targets and permission to
 * fire, runs the fire timer and launches projectiles. Abilities act by switching the handler, by
 * replacing the shooting profile or simply by being in effect. CreateVisual and CreateFx prepare
 * the model points, animations and effects this relies on. Handlers are changed through SwitchFire
 * so that their leave and enter steps run.
 */
#include "game/ship/zVhShipHexStdGun.h"

#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "engine/audio/zSound.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimation.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAbility.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;
// The entries of the settings' dictionary the gun plays.
enum : zInt32 { kAnimDeploy = 0, kAnimDeployStatic = 1, kAnimRegroup = 2 };
// Indexed by the enum above, so the two must keep the same order.
constexpr zSz kAnimNames[3] = {"GunDeploy", "GunDeployStatic", "GunRegroup"};
constexpr zSz kFiringNames[zCVhShipHexStdGun::kFiringCount] = {"firing1", "firing2", "firing3", "firing4"};
constexpr zSz kSpotNames[zCVhShipHexStdGun::kSpotCount] = {"spot", "spot2", "spot3", "spot4", "spot5", "spot6"};
// The order is main gun, first split gun, second split gun. CreateFx and UpdatePivots list the
// controllers in the same order and pair them by index.
constexpr zSz kPivotNames[3] = {"weapon", "weaponsplit1", "weaponsplit2"};

// A speed moved toward the target by at most rate x dt.
zFloat Approach(zFloat speed, zFloat target, zFloat rate, zFloat dt) {
  const zFloat step = rate * dt;
  // The clamp keeps a large step from passing the target: from 9 toward 10 with a step of 2 the
  // result is 10, not 11.
  if (speed < target) return std::min(target, speed + step);
  return std::max(target, speed - step);
}

// A random value from 0 to 0.999 in steps of 0.001; it does not reach 1.
zFloat Fraction() { return zFloat(zRand() % 1000) * 0.001f; }

zCQuaternion RotationOf(const zCVec3& up, const zCVec3& forward) {
  zCQuaternion q;
  zCQuaternion::SetLookRotation(up, forward, q);
  return q;
}

}  // namespace

void zCVhShipHexStdGun::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

zCVhShipHexStdGun::zCVhShipHexStdGun(const zCVhShipHexStdGunSettings* settings) : zCVhShipHexWeapon(settings) {
  m_oTargetedBy.m_pTarget = this;
  m_oTargetedBy.m_pfnCallback = &zCVhShipHexStdGun::OnTargetGone;
  // The ranges stand on the animation's pose, not on the turned gun.
  m_bSecondPalette = true;
}

zCVhShipHexStdGun::~zCVhShipHexStdGun() {
  // Nothing may call back into a gun that is gone.
  CloseZoneStrikeAbility();
  CloseDirSelectAbility();
  ClearTargets();
  ForgetLinkedShots();
  // Cleared directly rather than through SwitchFire, so no leave step runs on a gun that is being
  // destroyed. The sounds are therefore stopped by hand below.
  m_pfnFire = nullptr;
  StopAmmoLoops();
  m_oDeathRayLoop.Stop();
  m_oShotSound.Stop();
}

// ---------------------------------------------------------------------------------------------------
// Visual, start and stop.

void zCVhShipHexStdGun::CreateVisual() {
  zCVhShipHexWeapon::CreateVisual();
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  // The blades are cut in the world: their beams hang under the scene's root, not the hex's node
  // (which moves and turns with the ship). The visual is made before the hex joins its ship, so
  // the scene comes through the library.
  zCGameScene* scene = m_pLibrary ? m_pLibrary->m_pScene : nullptr;
  if (scene && !settings.m_rLaserBladeMaterialRef.IsNull()) {
    m_aoLaserBladeMeshes[0].Create(&scene->m_oSceneGraph.m_oRoot, settings.m_rLaserBladeMaterialRef, "Laser Blade 1"_zl);
    m_aoLaserBladeMeshes[1].Create(&scene->m_oSceneGraph.m_oRoot, settings.m_rLaserBladeMaterialRef, "Laser Blade 2"_zl);
  }
  // The dictionary is the design's: the animations it found are shared, not owned.
  auto& dictionary = const_cast<zCAnimDictionnary&>(settings.m_oAnimDictionary);
  for (zInt32 i = 0; i < 3; ++i) {
    // Without an animated model the three entries stay null, and ActivateDeployRegroup then gives
    // the transition no duration.
    m_apGunAnims[i] = m_bAnimated ? static_cast<zCAnimation*>(dictionary.Find(zCStringView::FromSz(kAnimNames[i])).Peek()) : nullptr;
  }
  m_iGatlingBone = FindBodyBone("gatling"_zl);
  m_uNextFiring = 0;
}

void zCVhShipHexStdGun::ReleaseVisual() {
  // Targets and shots are let go first, while the gun is still whole; the base releases its own
  // part of the visual last.
  ClearTargets();
  ForgetLinkedShots();
  m_aoLaserBladeMeshes[0].Clear();
  m_aoLaserBladeMeshes[1].Clear();
  // The animations belong to the settings' dictionary, so the pointers are dropped and nothing is
  // freed.
  for (zCAnimation*& anim : m_apGunAnims) anim = nullptr;
  m_iGatlingBone = -1;
  zCVhShipHexWeapon::ReleaseVisual();
}

// Works in a fixed order: pivots and controllers, the gun's abilities, the base's effects, then
// the locators for the particle sets, and last the sets themselves, which need those locators.
void zCVhShipHexStdGun::CreateFx() {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  // The gun's points on its model; without a model (or a point of that name) a locator stands for
  // the hex's node alone.
  for (zUInt i = 0; i < 3; ++i) m_aoPivots[i].Bind(m_pBody, zCStringView::FromSz(kPivotNames[i]));
  // One step of the hex's angle is a sixth of a turn: 2 gives 2 x pi / 3, or 120 degrees.
  const zFloat rest = zFloat(GetAngle()) * kPi / 3.0f;
  zCVhRunManager* run = GetRunManager();
  zI3dGraphNode* node = m_pRootNode ? static_cast<zI3dGraphNode*>(m_pRootNode) : nullptr;
  // The follower's first pose is the turned gun's, the second (the range's) the animation's own.
  const zSBoneMatrices* pose = GetBodyPalette();
  const zSBoneMatrices* rangePose = GetSecondPalette();
  zCVhWeaponController* controllers[3] = {&m_oMainController, &m_aoSplitControllers[0], &m_aoSplitControllers[1]};
  for (zUInt i = 0; i < 3; ++i) {
    zCVhWeaponController& controller = *controllers[i];
    controller.m_pSettings = &settings.m_oGunShootSettings.m_oWeaponCtrlSettings;
    controller.m_pHex = this;
    controller.m_iFaction = m_pShip ? m_pShip->m_iFaction : 0;
    controller.m_iDisplayMode = IsOnPlayerShip() ? 1 : 0;
    controller.m_fRestAngle = rest;
    // An unbound point is handed on as null. UpdatePivots then places that controller's follower
    // at the hex's centre.
    const zCVhLocator* pivot = m_aoPivots[i].IsBound() ? &m_aoPivots[i] : nullptr;
    if (run && node) controller.CreateRangeMeshes(run, this, node, pivot, pose, rangePose);
    controller.m_pLocator = pivot;
    // Comes last because the settings, hex and rest angle have to be in place before the arc is
    // worked out.
    controller.UpdateArc();
  }
  m_bDeployed = false;
  // The gun's abilities go ahead of the base's slots: the hex times its first entries.
  if (!m_bFxStarted) {
    auto& s = const_cast<zCVhShipHexStdGunSettings&>(settings);
    const auto abilities = s.GetGunAbilities();
    const auto states = GetGunAbilityStates();
    for (zUInt i = 0; i < abilities.size(); ++i) {
      if (abilities[i]) BindSpecialAbility(*abilities[i], *states[i]);
    }
  }
  zCVhShipHexWeapon::CreateFx();
  // The sets follow the bound locators only.
  for (zCVhParticlesOnLocator* set : {&m_aoContinuous[0], &m_aoContinuous[1], &m_aoContinuous[2], &m_oDeployFx,
                                      &m_oRegroupFx, &m_oDeathRayAimFx, &m_aoAmmoLoaded[0], &m_aoAmmoLoaded[1],
                                      &m_aoAmmoSpots[0], &m_aoAmmoSpots[1]}) {
    // The sets hold pointers to the gun's own locators. Emptying them first keeps a second
    // CreateFx from adding the same point again.
    set->m_vpLocators.Clear();
  }
  for (zUInt i = 0; i < kFiringCount; ++i) m_aoFiring[i].Bind(m_pBody, zCStringView::FromSz(kFiringNames[i]));
  m_oMainFx.Bind(m_pBody, "mainfx"_zl);
  for (zUInt i = 0; i < kSpotCount; ++i) m_aoSpots[i].Bind(m_pBody, zCStringView::FromSz(kSpotNames[i]));
  // The shot, deploy, regroup and aiming effects appear at every bound firing point, so a model
  // with two barrels shows them twice. The loaded-ammo sets use the main effect point and the
  // spots instead.
  for (zCVhLocator& firing : m_aoFiring) {
    if (!firing.IsBound()) continue;
    for (zCVhParticlesOnLocator* set : {&m_aoContinuous[0], &m_aoContinuous[1], &m_aoContinuous[2], &m_oDeployFx,
                                        &m_oRegroupFx, &m_oDeathRayAimFx}) {
      set->m_vpLocators.Append(&firing);
    }
  }
  if (m_oMainFx.IsBound()) {
    m_aoAmmoLoaded[0].m_vpLocators.Append(&m_oMainFx);
    m_aoAmmoLoaded[1].m_vpLocators.Append(&m_oMainFx);
  }
  for (zCVhLocator& spot : m_aoSpots) {
    if (!spot.IsBound()) continue;
    m_aoAmmoSpots[0].m_vpLocators.Append(&spot);
    m_aoAmmoSpots[1].m_vpLocators.Append(&spot);
  }
  zI3dGraphNode* parent = m_pRootNode ? static_cast<zI3dGraphNode*>(m_pRootNode) : nullptr;
  if (parent) {
    auto& s = const_cast<zCVhShipHexStdGunSettings&>(settings);
    // An effect the settings leave empty is skipped, and its set stays unstarted.
    const auto start = [parent](zCVhParticlesOnLocator& set, zCVhParticleGoPtr& pointer) {
      if (zCVhParticleGo* particles = pointer.Get()) set.Start(particles, parent);
    };
    const auto profiles = s.GetShootProfiles();
    // Set i belongs to profile i, with the numbering of GetCurrentProfileIndex: 0 standard, 1 and
    // 2 the alternative ammunitions. UpdateAmmoSets relies on that match.
    for (zUInt i = 0; i < 3; ++i) start(m_aoContinuous[i], profiles[i]->m_pContinuousShotFx);
    start(m_aoAmmoLoaded[0], s.m_pAlt1OnFx);
    start(m_aoAmmoLoaded[1], s.m_pAlt2OnFx);
    start(m_aoAmmoSpots[0], s.m_pAlt1OnSpotFx);
    start(m_aoAmmoSpots[1], s.m_pAlt2OnSpotFx);
    start(m_oDeployFx, s.m_pDeployFx);
    start(m_oRegroupFx, s.m_pRegroupFx);
    start(m_oDeathRayAimFx, s.m_pDeathRayAimingFx);
  }
}

void zCVhShipHexStdGun::ReleaseFx() {
  for (zCVhWeaponController* controller : {&m_oMainController, &m_aoSplitControllers[0], &m_aoSplitControllers[1]}) {
    for (zCVhManualMesh& mesh : controller->m_aMeshes) mesh.Clear();
  }
  for (zCVhParticlesOnLocator* set : {&m_aoContinuous[0], &m_aoContinuous[1], &m_aoContinuous[2], &m_oDeployFx,
                                      &m_oRegroupFx, &m_oDeathRayAimFx, &m_aoAmmoLoaded[0], &m_aoAmmoLoaded[1],
                                      &m_aoAmmoSpots[0], &m_aoAmmoSpots[1]}) {
    set->Stop();
  }
  for (zCVhShipHexSpecialAbilityRt* rt : GetGunAbilityStates()) {
    // Unbinding comes before the state is reset. Clearing m_bActive also makes an enabled zone
    // strike count as unused again in GetSpaceCreditValue.
    UnbindSpecialAbility(*rt);
    rt->m_fRemaining = 0.0f;
    rt->m_bActive = false;
    rt->m_oUseCall.Clear();
    rt->m_oEffectCall.Clear();
  }
  zCVhShipHexWeapon::ReleaseFx();
}

zUInt zCVhShipHexStdGun::GetSpaceCreditValue() const {
  // A zone strike that has not been used yet is worth nothing to take.
  if (GetGunSettings().m_oZoneStrikeAbilitySettings.m_bEnable && !m_oZoneStrikeRt.m_bActive) return 0;
  return GetGunSettings().m_uSpaceCreditValue;
}

void zCVhShipHexStdGun::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  zCVhShipHexWeapon::DrawDebug(drawer, settings);
  // Draws the controllers that match the gun's present form; the aim is added only for a powered
  // hex, where the controllers are being updated.
  if (m_bDeployed) {
    for (const zCVhWeaponController& split : m_aoSplitControllers) split.DrawDebug(&settings, drawer);
  } else {
    m_oMainController.DrawDebug(&settings, drawer);
  }
  if (!IsWork(&zCVhShipHex::StatePowered)) return;
  if (m_bDeployed) {
    for (const zCVhWeaponController& split : m_aoSplitControllers) split.DrawAimDebug(drawer);
  } else {
    m_oMainController.DrawAimDebug(drawer);
  }
}

// Writes the aim into the pose before skinning. PostSkinUpdate then reads the skinned points back,
// so the shots leave from where the turned barrels really are. The split bones are turned only if
// the design can deploy.
void zCVhShipHexStdGun::PreSkinUpdate(const zSTimePair&) {
  zSBonePosePair* pose = GetBodyPose();
  if (!pose) return;
  m_oMainController.TurnBone(*pose);
  if (GetGunSettings().m_oDeployRegroupAbilitySettings.m_bEnable) {
    for (const zCVhWeaponController& split : m_aoSplitControllers) split.TurnBone(*pose);
  }
  // The barrel rolls about its own length; the angle only needs to stay within a turn.
  m_fRollAngle = std::fmod(m_fRollAngle, 2.0f * kPi);
  zTurnPoseBone(*pose, m_iGatlingBone, zCVec3(0.0f, 0.0f, 1.0f), m_fRollAngle);
}

// The counterpart of PreSkinUpdate: the controllers' followers take their places from the finished
// skinning. Unbound pivots are left to UpdatePivots.
void zCVhShipHexStdGun::PostSkinUpdate(const zSTimePair&) {
  if (GetGunSettings().m_bNoCanon) return;
  if (m_aoPivots[0].IsBound()) m_aoPivots[0].UpdateFollower(m_oMainController.m_oFollower);
  if (!GetGunSettings().m_oDeployRegroupAbilitySettings.m_bEnable) return;
  for (zUInt i = 0; i < 2; ++i) {
    if (m_aoPivots[i + 1].IsBound()) m_aoPivots[i + 1].UpdateFollower(m_aoSplitControllers[i].m_oFollower);
  }
}

// Brings the followers up to date outside skinning: on power-up, so that the first update has a
// place to aim from, and on each powered update of a gun without an animated model.
void zCVhShipHexStdGun::UpdatePivots() {
  zCVhWeaponController* controllers[3] = {&m_oMainController, &m_aoSplitControllers[0], &m_aoSplitControllers[1]};
  for (zUInt i = 0; i < 3; ++i) {
    if (m_aoPivots[i].IsBound()) {
      m_aoPivots[i].UpdateFollower(controllers[i]->m_oFollower);
      continue;
    }
    // Without a model the guns sit at the hex's centre.
    zCMatrix4 at = zCMatrix4::Identity;
    zCMatrix4::SetTranslation(at, GetWorldCentre());
    // Both poses get the same matrix, since without a model point there is no difference between
    // the turned gun and the animation's own pose.
    controllers[i]->m_oFollower.m_am4World[0] = controllers[i]->m_oFollower.m_am4World[1] = at;
  }
}

void zCVhShipHexStdGun::ForgetLinkedShots() {
  zCVhRunManager* run = GetRunManager();
  if (!run) return;
  // The fire rain's and the death ray's shots fly on without the gun: they must not call it.
  for (zCVhProjectile* projectile : run->m_oProjectileManager.m_apProjectiles) {
    // The two callbacks are tested separately, and a shot that reports to another receiver keeps
    // its own.
    if (projectile->m_oHitCallback.m_pObject == this) projectile->m_oHitCallback = {};
    if (projectile->m_oKillCallback.m_pObject == this) projectile->m_oKillCallback = {};
  }
}

// Entry 0 of the follower is the turned gun's pose; entry 1 is the pose the range is drawn on.
zCVec3 zCVhShipHexStdGun::GetPivotPosition() const { return m_oMainController.m_oFollower.m_am4World[0].GetTranslation(); }

zFloat zCVhShipHexStdGun::GetArcWidth() const { return m_oMainController.m_fUpperLimit - m_oMainController.m_fLowerLimit; }

// ---------------------------------------------------------------------------------------------------
// Weapon record and the states of the hex.

void zCVhShipHexStdGun::RegisterWeaponRecord() {
  if (!m_pShip) return;
  zCVhShip::zSDirectionRecord& record = m_pShip->m_aoDirections[GetAngle() % 6];
  // Makes a second registration harmless, so the pending and powered states may both ask for it
  // without counting the gun twice.
  if (record.m_apGuns.Find(this, nullptr)) return;
  const zFloat range = GetGunSettings().m_oGunShootSettings.m_oWeaponCtrlSettings.m_fWeaponMaxRange;
  if (record.m_apGuns.GetCount() == 0) {
    record.m_afDistance[0] = record.m_afDistance[1] = range;
  } else {
    // The record keeps the shortest and longest reach of its guns: ranges of 300 and 500 give 300
    // and 500, and a third gun of 400 changes neither.
    record.m_afDistance[0] = std::min(record.m_afDistance[0], range);
    record.m_afDistance[1] = std::max(record.m_afDistance[1], range);
  }
  record.m_apGuns.Append(this);
  record.m_uCount = record.m_apGuns.GetCount();
}

void zCVhShipHexStdGun::UnregisterWeaponRecord() {
  if (!m_pShip) return;
  // Searches all directions instead of using GetAngle, because the hex may have been turned since
  // it registered.
  for (zCVhShip::zSDirectionRecord& record : m_pShip->m_aoDirections) {
    if (!record.m_apGuns.Find(this, nullptr)) continue;
    record.m_apGuns.RemoveValue(this);
    record.m_uCount = record.m_apGuns.GetCount();
    // The range of the guns that stay.
    record.m_afDistance[0] = record.m_afDistance[1] = 0.0f;
    // The limits have to be rebuilt from the remaining guns, as a removed range cannot be
    // subtracted from a minimum or maximum. If the 500 gun leaves a pair of 300 and 500, both
    // become 300; with no gun left both stay 0.
    bool first = true;
    for (zCVhShipHex* hex : record.m_apGuns) {
      // The cast relies on m_apGuns holding standard guns. RegisterWeaponRecord adds this class,
      // so no other kind of hex may be put in the list.
      const zFloat range = static_cast<zCVhShipHexStdGun*>(hex)->GetGunSettings().m_oGunShootSettings.m_oWeaponCtrlSettings.m_fWeaponMaxRange;
      record.m_afDistance[0] = first ? range : std::min(record.m_afDistance[0], range);
      record.m_afDistance[1] = first ? range : std::max(record.m_afDistance[1], range);
      first = false;
    }
  }
}

// A pending gun is counted in the ship's direction record just as a powered one is; each of the
// two states registers on entry and unregisters on leaving.
void zCVhShipHexStdGun::StatePending(zInt32 event, const zSTimePair* time) {
  zCVhShipHexWeapon::StatePending(event, time);
  if (event == kEnter) RegisterWeaponRecord();
  else if (event == kLeave) UnregisterWeaponRecord();
}

void zCVhShipHexStdGun::StatePlacement(zInt32 event, const zSTimePair* time) {
  zCVhShipHexWeapon::StatePlacement(event, time);
  if (GetGunSettings().m_bNoCanon) return;
  if (event == kEnter) {
    m_oMainController.UpdateArc();
    // Passing true asks for a rebuild, since the arc has just been recomputed. The display is
    // refreshed only where CreateFx gave it a mesh with geometry.
    if (m_oMainController.m_aMeshes[2].HasGeometry()) m_oMainController.UpdateRangeDisplay(true, nullptr);
  } else if (event == kLeave) {
    m_oMainController.ClearVisuals();
  }
}

void zCVhShipHexStdGun::StateReorienting(zInt32 event, const zSTimePair* time) {
  zCVhShipHexWeapon::StateReorienting(event, time);
  if (GetGunSettings().m_bNoCanon) return;
  if (event == kEnter) {
    // The rest angle is a stored copy of the hex's direction, so it must be renewed before
    // UpdateArc, or the arc would still face the old way.
    m_oMainController.m_fRestAngle = zFloat(GetAngle()) * kPi / 3.0f;
    m_oMainController.UpdateArc();
    if (m_oMainController.m_aMeshes[2].HasGeometry()) m_oMainController.UpdateRangeDisplay(true, nullptr);
  } else if (event == kLeave) {
    m_oMainController.ClearVisuals();
  }
}

// Refreshes only the controllers in use. The others catch up when FireNormal or FireDeployed is
// entered, as both update their arcs there.
void zCVhShipHexStdGun::UpdateArcs() {
  if (m_bDeployed) {
    for (zCVhWeaponController& split : m_aoSplitControllers) split.UpdateArc();
  } else {
    m_oMainController.UpdateArc();
  }
}

void zCVhShipHexStdGun::DropLoot(const void* argument) {
  zCVhShipHexWeapon::DropLoot(argument);
  UpdateArcs();
}

void zCVhShipHexStdGun::OnKindEvent(const void*) { UpdateArcs(); }

// Connects the abilities to this gun while it is powered; StatePowered calls it on entry and
// ClearAbilityCalls on leaving. Energy shot is read in ShootFrom and haste in RunFireTimer.
void zCVhShipHexStdGun::BindAbilityCalls() {
  using G = zCVhShipHexStdGun;
  m_oDeployRegroupRt.m_oUseCall = zCMemberCallback::Make<G, &G::UseDeployRegroup>(this);
  m_oAlt1Rt.m_oUseCall = zCMemberCallback::Make<G, &G::UseAmmo1>(this);
  m_oAlt2Rt.m_oUseCall = zCMemberCallback::Make<G, &G::UseAmmo2>(this);
  m_oZoneStrikeRt.m_oUseCall = zCMemberCallback::Make<G, &G::UseZoneStrike>(this);
  m_oBarrageRt.m_oUseCall = zCMemberCallback::Make<G, &G::UseBarrage>(this);
  m_oFireRainRt.m_oUseCall = zCMemberCallback::Make<G, &G::UseFireRain>(this);
  m_oLaserBladeRt.m_oUseCall = zCMemberCallback::Make<G, &G::UseLaserBlade>(this);
  m_oDeathRayRt.m_oUseCall = zCMemberCallback::Make<G, &G::UseDeathRay>(this);
  // Energy shot and haste act through their being in effect alone: no call of their own.
  // The ends the hex's ability machinery posts when a duration runs out (or the run cancels it).
  m_oZoneStrikeRt.m_oEffectCall = zCMemberCallback::Make<G, &G::OnZoneStrikeEnd>(this);
  m_oAlt1Rt.m_oEffectCall = zCMemberCallback::Make<G, &G::OnAmmo1End>(this);
  m_oAlt2Rt.m_oEffectCall = zCMemberCallback::Make<G, &G::OnAmmo2End>(this);
}

void zCVhShipHexStdGun::ClearAbilityCalls() {
  zCTNodeList<zCDeferredCall>* calls = GetCallList();
  for (zCVhShipHexSpecialAbilityRt* rt : GetGunAbilityStates()) {
    // A posted call must not reach a receiver that is cleared.
    if (calls) {
      // The call itself is what identifies its posted copies, so they must be dropped before Clear
      // empties it.
      zDropMemberCalls(*calls, rt->m_oUseCall);
      zDropMemberCalls(*calls, rt->m_oEffectCall);
    }
    rt->m_oUseCall.Clear();
    rt->m_oEffectCall.Clear();
  }
}

// An update runs in a strict order: projectile settings, pivots, controllers, fire handler, gauge,
// range display. Each step uses what the ones before it produced.
void zCVhShipHexStdGun::StatePowered(zInt32 event, const zSTimePair* time) {
  zCVhShipHexWeapon::StatePowered(event, time);
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (event == kEnter) {
    RegisterWeaponRecord();
    BindAbilityCalls();
    m_uMunitions = settings.m_uMunitionNb;
    // Done before the fire handler is entered, because its first step recomputes the arc.
    UpdatePivots();
    SwitchFire(settings.m_bNoCanon ? &zCVhShipHexStdGun::FireIdle
                                   : m_bDeployed ? &zCVhShipHexStdGun::FireDeployed : &zCVhShipHexStdGun::FireNormal);
    return;
  }
  if (event == kLeave) {
    if (m_pfnFire) {
      // Leaves the handler and sets it to null, so that the next power-up enters it afresh.
      // SwitchFire would otherwise see the same handler and do nothing.
      const zFnFire old = m_pfnFire;
      (this->*old)(kLeave, &kZeroTimePair);
      m_pfnFire = nullptr;
    }
    for (zCVhWeaponController* controller : {&m_oMainController, &m_aoSplitControllers[0], &m_aoSplitControllers[1]}) {
      controller->ClearVisuals();
    }
    for (zCVhManualMesh* gauge : {&m_oSecondaryGaugeMesh, &m_oSecondaryGaugeBackMesh}) {
      if (gauge->HasGeometry()) gauge->ClearGeometry();
    }
    // Follows the handler's leave step, so calls posted during that step are dropped as well.
    ClearAbilityCalls();
    UnregisterWeaponRecord();
    return;
  }
  if (!time) return;
  // Looked up on each update, since an alternative ammunition can start or end in between and
  // bring another projectile.
  const zCVhProjectileSettings* projectile = GetProjectileSettings(GetProjectileIndex(GetCurrentProfile()));
  const bool splits = settings.m_oDeployRegroupAbilitySettings.m_bEnable;
  for (zCVhWeaponController* controller : {&m_oMainController, &m_aoSplitControllers[0], &m_aoSplitControllers[1]}) {
    controller->m_pProjectileSettings = projectile;
  }
  // A model's pivots follow its skinning (PostSkinUpdate).
  if (!m_bAnimated) UpdatePivots();
  // The controllers must run before the handler below, which reads their m_bMayFire and m_pTarget.
  m_oMainController.Update(*time);
  if (splits) {
    for (zCVhWeaponController& split : m_aoSplitControllers) split.Update(*time);
  }
  if (m_pfnFire) (this->*m_pfnFire)(kUpdate, time);
  zCColor gaugeColour;
  zFloat gaugeRatio = 0.0f;
  if (GetMagazineGauge(gaugeColour, gaugeRatio)) UpdateSecondaryGauge(gaugeColour, gaugeRatio);
  if (settings.m_bNoCanon) return;
  const bool rebuild = m_bMarked;
  if (m_bDeployed) {
    for (zCVhWeaponController& split : m_aoSplitControllers) {
      if (split.m_aMeshes[2].HasGeometry()) split.UpdateRangeDisplay(rebuild, nullptr);
    }
    // The guns have split: the main one's range is no longer where they fire.
    m_oMainController.ClearVisuals();
  } else {
    if (m_oMainController.m_aMeshes[2].HasGeometry()) m_oMainController.UpdateRangeDisplay(rebuild, nullptr);
    for (zCVhWeaponController& split : m_aoSplitControllers) split.ClearVisuals();
  }
}

// While reloading the gauge fills up in white: with a reload time of 4 and 1 second left it shows
// (4 - 1) / 4 = 0.75. Otherwise it shows the magazine in cyan, so 3 of 12 munitions give 0.25. A
// gun that does not reload returns false and leaves both outputs untouched.
bool zCVhShipHexStdGun::GetMagazineGauge(zCColor& colour, zFloat& fRatio) const {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (!settings.m_bReload) return false;
  if (IsFiring(&zCVhShipHexStdGun::FireReload)) {
    colour = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    // A reload of no time is over as soon as it starts.
    fRatio = settings.m_fReloadTime > 0.0f ? (settings.m_fReloadTime - m_fReloadTimer) / settings.m_fReloadTime : 1.0f;
  } else {
    colour = zCColor(0.0f, 1.0f, 1.0f, 1.0f);
    // A magazine of no munitions is always empty.
    fRatio = settings.m_uMunitionNb > 0 ? zFloat(m_uMunitions) / zFloat(settings.m_uMunitionNb) : 0.0f;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// Abilities.

void zCVhShipHexStdGun::ActivateAbility(zCVhShipHexSpecialAbilityRt& rt) {
  ActivateSpecialAbility(rt);
  // The toggle: the ability has been used (the zone strike's worth reads it).
  if (rt.m_pAbilitySettings) rt.m_bActive = true;
}

const zCVhGunShootSettings& zCVhShipHexStdGun::GetCurrentProfile() const {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  switch (GetCurrentProfileIndex()) {
    case 1: return settings.m_oAlt1GunShootSettings;
    case 2: return settings.m_oAlt2GunShootSettings;
    default: return settings.m_oGunShootSettings;
  }
}

zUInt zCVhShipHexStdGun::GetCurrentProfileIndex() const {
  // The first ammunition wins if both are in effect. The result indexes m_aoContinuous and picks
  // the profile in GetCurrentProfile.
  if (IsSpecialAbilityActive(m_oAlt1Rt)) return 1;
  if (IsSpecialAbilityActive(m_oAlt2Rt)) return 2;
  return 0;
}

zInt32 zCVhShipHexStdGun::GetProjectileIndex(const zCVhGunShootSettings& profile) const {
  // Faction 1 uses the player's projectile; other factions, and a gun without a ship, use the
  // enemy's.
  return m_pShip && m_pShip->m_iFaction == 1 ? profile.m_iPlayerProjectileIndex : profile.m_iEnemyProjectileIndex;
}

const zCVhProjectileSettings* zCVhShipHexStdGun::GetProjectileSettings(zInt32 iIndex) const {
  // A negative index stands for no projectile. After that the gun's own library is asked first,
  // and the run's only if the gun has none.
  if (iIndex < 0) return nullptr;
  const zCVhRunManager* run = GetRunManager();
  const zIVhProjectileLibrary* library = m_pLibrary ? m_pLibrary : run ? run->m_pLibrary : nullptr;
  return library ? library->GetProjectileSettings(iIndex) : nullptr;
}

// Changes all three controllers whatever the gun's form, so a gun that deploys or regroups later
// already aims with the loaded ammunition's values. The controllers keep the address, so the
// settings must outlive their use.
void zCVhShipHexStdGun::SetControllerSettings(const zCVhWeaponControllerSettings& settings) {
  for (zCVhWeaponController* controller : {&m_oMainController, &m_aoSplitControllers[0], &m_aoSplitControllers[1]}) {
    controller->m_pSettings = &settings;
    controller->UpdateArc();
  }
}

void zCVhShipHexStdGun::EnableControllers(bool bEnabled) {
  if (m_bDeployed) {
    for (zCVhWeaponController& split : m_aoSplitControllers) split.m_bEnabled = bEnabled;
  } else {
    m_oMainController.m_bEnabled = bEnabled;
  }
}

void zCVhShipHexStdGun::PlayOnFiringLocators(zCFxGo* pFx) const {
  if (!pFx) return;
  for (const zCVhLocator& firing : m_aoFiring) {
    if (firing.IsBound()) firing.PlayFx(pFx, false);
  }
}

// The current handler decides the direction: from FireDeployed the gun regroups, from another
// handler it deploys.
void zCVhShipHexStdGun::ActivateDeployRegroup() {
  ActivateAbility(m_oDeployRegroupRt);
  if (!IsFiring(&zCVhShipHexStdGun::FireDeployed)) {
    m_iTransitionAnim = kAnimDeploy;
    // Changed at the start of the animation, not at its end. From here StatePowered and UpdateArcs
    // already work with the split guns, though nothing is fired until the transition is over.
    m_bDeployed = true;
  } else {
    m_iTransitionAnim = kAnimRegroup;
    m_bDeployed = false;
  }
  zCAnimation* anim = m_apGunAnims[m_iTransitionAnim];
  // With no animation the time is 0, and FireTransition finishes on its first update.
  m_fTransitionTime = anim ? anim->m_fDuration : 0.0f;
  PlayAnimation(anim, false);
  SwitchFire(&zCVhShipHexStdGun::FireTransition);
  PlayPowerSound(GetGunSettings().m_oSoundOn);
}

void zCVhShipHexStdGun::ActivateAlternativeAmmo(zUInt uAmmo) {
  // 1 selects the first ammunition; another value selects the second.
  const bool first = uAmmo == 1;
  ActivateAbility(first ? m_oAlt1Rt : m_oAlt2Rt);
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  SetControllerSettings((first ? settings.m_oAlt1GunShootSettings : settings.m_oAlt2GunShootSettings).m_oWeaponCtrlSettings);
  zCFxGo* start = (first ? settings.m_pAlt1StartFx : settings.m_pAlt2StartFx).Get();
  if (start && m_oMainFx.IsBound()) m_oMainFx.PlayFx(start, false);
  PlayOnFiringLocators((first ? settings.m_pAlt1StartWeaponFx : settings.m_pAlt2StartWeaponFx).Get());
  // Must be set before the switch: FireAmmoLoad counts this timer down but does not load it on
  // entry.
  m_fSecondaryTimer = first ? settings.m_fLoadAmmo1Duration : settings.m_fLoadAmmo2Duration;
  SwitchFire(&zCVhShipHexStdGun::FireAmmoLoad);
}

void zCVhShipHexStdGun::EndAlternativeAmmo(zUInt) {
  SetControllerSettings(GetGunSettings().m_oGunShootSettings.m_oWeaponCtrlSettings);
}

// ---------------------------------------------------------------------------------------------------
// The firing machine.

void zCVhShipHexStdGun::SwitchFire(zFnFire handler) {
  // Asking for the running handler changes nothing, so a reload in progress, for example, is not
  // started again.
  if (m_pfnFire == handler) return;
  // The old handler leaves while it is still current, and the new one enters once it is. Both
  // steps have run when this returns, so a handler that switches during its update should do so as
  // its last act.
  if (m_pfnFire) (this->*m_pfnFire)(kLeave, &kZeroTimePair);
  m_pfnFire = handler;
  if (m_pfnFire) (this->*m_pfnFire)(kEnter, &kZeroTimePair);
}

// Gives a starting pitch from 0.95 to just under 1, so that bursts do not all sound alike.
void zCVhShipHexStdGun::DrawPitch() { m_fPitch = 0.95f + 0.05f * Fraction(); }

bool zCVhShipHexStdGun::IsFireBlocked() const {
  const zCVhRunManager* run = GetRunManager();
  return (m_pShip && m_pShip->m_bFiringBlocked) || (run && run->m_bHold);
}

// Returns true when a shot is due, at most once per call. At 4 shots a second with steps of 0.1 s,
// the timer goes 0, 0.15, 0.05, -0.05 and then fires again, leaving 0.1. The overshoot is carried
// over, which keeps the average rate right although shots fall on whole updates.
bool zCVhShipHexStdGun::RunFireTimer(zFloat& fTimer, bool bOnTarget, zFloat fDt) {
  bool due = false;
  if (bOnTarget) {
    if (fTimer <= 0.0f) {
      const zCVhShipHexStdGunSettings& settings = GetGunSettings();
      zFloat freq = GetCurrentProfile().m_fShootFreq;
      // Haste scales the frequency, not the delay: 4 shots a second with a factor of 1.5 become 6.
      if (IsSpecialAbilityActive(m_oHasteRt)) freq *= settings.m_fHasteFreqMul;
      // A frequency of 0 adds no delay and avoids the division, so a shot is due on every update
      // on target.
      fTimer += freq > 0.0f ? 1.0f / freq : 0.0f;
      // The test keeps the unsigned count from wrapping below 0.
      if (settings.m_bReload && m_uMunitions > 0) --m_uMunitions;
      due = true;
    }
  } else {
    // Resetting the timer off target makes the first shot due at once when a target comes back,
    // with a fresh pitch for the new burst.
    fTimer = 0.0f;
    DrawPitch();
  }
  fTimer -= fDt;
  return due;
}

// Steps through the barrels and wraps at the count or at the first unbound point: with three bound
// points the order is 0, 1, 2, 0. Points bound after a gap are not reached.
zUInt zCVhShipHexStdGun::NextFiringLocator(zUInt uIndex) const {
  const zUInt next = uIndex + 1;
  return next >= kFiringCount || !m_aoFiring[next].IsBound() ? 0 : next;
}

// Launches one projectile along the locator's forward axis and returns it, or null if none was
// made. An unbound locator does nothing at all, whereas a missing projectile still lets the shot
// effect play.
zCVhProjectile* zCVhShipHexStdGun::LaunchFrom(const zCVhLocator& locator, zInt32 iIndex, zFloat fSpread,
                                              zCVhGlobalPositioningNode* pTarget, bool bShotFx, zFloat fDamageFactor) {
  if (!locator.IsBound()) return nullptr;
  const zCMatrix4 world = locator.GetWorldMatrix();
  const zCVec3 position = world.GetTranslation();
  const zCVec3 side = world.GetRow(0);
  const zCVec3 up = world.GetRow(1);
  zCVec3 forward = world.GetRow(2);
  // The spread is the full width of the fan in radians: 0.2 gives an angle between about -0.1 and
  // 0.1. The cosine and sine mix of forward and side keeps the direction's length.
  if (fSpread > 0.0f) {
    // A turn about the locator's own up axis, after its rotation.
    const zFloat angle = (0.5f - Fraction()) * fSpread;
    forward = forward * std::cos(angle) + side * std::sin(angle);
  }
  zCVhProjectile* projectile = nullptr;
  const zInt32 faction = m_pShip ? m_pShip->m_iFaction : 0;
  if (iIndex >= 0 && GetProjectileSettings(iIndex)) {
    // A sink, when set, takes the shot in place of the run's projectile manager and receives
    // target and damage factor with it. On the other path the factor is written to the projectile
    // after launch.
    if (m_pShotSink) {
      projectile = m_pShotSink->TakeShot(zSVhGunShot{iIndex, position, forward, faction, pTarget, fDamageFactor});
    } else {
      zCVhRunManager* run = GetRunManager();
      const zIVhProjectileLibrary* library = m_pLibrary ? m_pLibrary : run ? run->m_pLibrary : nullptr;
      // Only hexes and entities that take homing projectiles could be aimed at; the nodes are not.
      if (run) projectile = run->m_oProjectileManager.Fire(iIndex, library, position, forward, faction, nullptr);
      if (projectile) projectile->m_fDamageFactor = fDamageFactor;
    }
  }
  if (bShotFx) {
    // Uses the forward axis after the spread, so the effect points along the projectile's real
    // path.
    if (zCFxGo* fx = GetCurrentProfile().m_pShotFx.Get()) fx->PlayAt(position, RotationOf(up, forward));
  }
  return projectile;
}

// Fires one shot with the current profile, its effect and its sound. RunFireTimer and
// IsFireBlocked have already been asked by the handler; this method does not check them.
void zCVhShipHexStdGun::ShootFrom(const zCVhLocator& locator, zCVhGlobalPositioningNode* pTarget) {
  if (!locator.IsBound()) return;
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  const zCVhGunShootSettings& profile = GetCurrentProfile();
  const zFloat damage = IsSpecialAbilityActive(m_oEnergyShotRt) ? settings.m_fEnergyShotDamageMul : 1.0f;
  LaunchFrom(locator, GetProjectileIndex(profile), profile.m_fRandShootSpread, pTarget, true, damage);
  // One handle serves all barrels, so the previous shot's sound is stopped before the handle is
  // set up again.
  m_oShotSound.Stop();
  zCSound* sound = profile.m_oShotSound.m_oSoundRef.Peek();
  if (sound) {
    const zCGoCptSound& cpt = profile.m_oShotSound;
    m_oShotSound.Set(sound, locator.GetWorldMatrix().GetTranslation(), cpt.m_fVolumeMultiplier, cpt.m_fRadiusMin, cpt.m_fRadiusMax);
    // m_fPitch carries the burst's rising pitch; the sound's own bias adds a random part on top
    // that is not kept for the next shot.
    m_oShotSound.m_fPitch = m_fPitch + Fraction() * cpt.m_fPitchBias;
    m_oShotSound.m_oFade.m_fInDuration = cpt.m_oFade.m_fInDuration;
    m_oShotSound.m_oFade.m_fOutDuration = cpt.m_oFade.m_fOutDuration;
    if (zIAudioModule* module = zGetAudioModule()) module->PlaySound3d(m_oShotSound);
  }
  // The pitch climbs a little with each shot and is held at the cap, until DrawPitch starts it low
  // again.
  m_fPitch += kPitchStep;
  if (m_fPitch > 1.0499999f) m_fPitch = kPitchCap;
}

void zCVhShipHexStdGun::UpdateRoll(bool bOnTarget, zFloat fDt) {
  const zCVhGunShootSettings& profile = GetCurrentProfile();
  if (bOnTarget && profile.m_bCanonRoll) {
    // The target speed is a quarter turn per shot: 4 shots a second give 2 x pi, one turn a
    // second. Reaching that from rest takes 0.5 s at 4 x pi, while slowing down at pi takes 2 s.
    m_fRollSpeed = Approach(m_fRollSpeed, profile.m_fShootFreq * kPi * 0.5f, 4.0f * kPi, fDt);
  } else {
    m_fRollSpeed = Approach(m_fRollSpeed, 0.0f, kPi, fDt);
  }
  m_fRollAngle += m_fRollSpeed * fDt;
}

void zCVhShipHexStdGun::StopAmmoLoops() {
  for (zSSound3dHandle& loop : m_aoAmmoLoops) loop.Stop();
}

void zCVhShipHexStdGun::UpdateAmmoSets(bool bOnTarget, const zSTimePair& time) {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  const bool inEffect[2] = {IsSpecialAbilityActive(m_oAlt1Rt), IsSpecialAbilityActive(m_oAlt2Rt)};
  if (bOnTarget) {
    // Only the current profile's set runs, and only on target, so the continuous effect stops
    // being fed when the gun has nothing to shoot at.
    m_aoContinuous[GetCurrentProfileIndex()].Update(time, false);
    for (zUInt i = 0; i < 2; ++i) {
      // A loop that is already playing is left alone; starting it on each update would restart the
      // sound.
      if (!inEffect[i] || m_aoAmmoLoops[i].IsPlaying()) continue;
      const zCVhGunShootSettings& profile = i == 0 ? settings.m_oAlt1GunShootSettings : settings.m_oAlt2GunShootSettings;
      if (zCVhParticleGo* particles = profile.m_pContinuousShotFx.Get()) {
        particles->m_oSoundCpnt.PlayAt(&m_aoAmmoLoops[i], GetWorldCentre(), -1);
      }
    }
  } else {
    StopAmmoLoops();
  }
  // Runs on target or not: an ammunition that has ended loses its loop here even in the middle of
  // a burst, and a playing loop is moved along with the hex.
  for (zUInt i = 0; i < 2; ++i) {
    if (!inEffect[i]) {
      m_aoAmmoLoops[i].Stop();
      continue;
    }
    m_aoAmmoLoaded[i].Update(time, false);
    m_aoAmmoSpots[i].Update(time, false);
    if (m_aoAmmoLoops[i].IsPlaying()) m_aoAmmoLoops[i].SetPosition(GetWorldCentre());
  }
}

// The handler of a gun with m_bNoCanon: it gives the firing machine a valid state in which nothing
// aims or shoots.
void zCVhShipHexStdGun::FireIdle(zInt32, const zSTimePair*) {}

void zCVhShipHexStdGun::FireNormal(zInt32 event, const zSTimePair* time) {
  const zCVhShipHexStdGunSettings& settings = GetGunSettings();
  if (event == kEnter) {
    DrawPitch();
    PlayAnimation(m_hAnim, true);
    m_oMainController.UpdateArc();
    m_oMainController.m_bEnabled = true;
    // At 0 the first shot is due as soon as the controller allows it.
    m_fFireTimer = 0.0f;
    return;
  }
  if (event == kLeave) {
    // Leaving switches the controller off; the next handler decides which controllers to enable.
    m_oMainController.m_bEnabled = false;
    StopAmmoLoops();
    CloseZoneStrikeAbility();
    return;
  }
  const bool onTarget = m_oMainController.m_bMayFire;
  UpdateRoll(onTarget, time->m_fDt);
  UpdateAmmoSets(onTarget, *time);
  // The timer stands first in the condition, so it keeps running while fire is blocked.
  if (RunFireTimer(m_fFireTimer, onTarget, time->m_fDt) && !IsFireBlocked()) {
    zCVhGlobalPositioningNode* target = m_oMainController.m_pTarget;
    if (settings.m_bAltCanon) {
      ShootFrom(m_aoFiring[m_uNextFiring], target);
      // Kept between updates, so the barrels go on alternating across bursts.
      m_uNextFiring = NextFiringLocator(m_uNextFiring);
    } else {
      ShootFrom(m_aoFiring[0], target);
    }
    // The second barrel of a twin gun fires in the same update. RunFireTimer has already counted
    // the shot, so a pair costs one munition.
    if (settings.m_bTwinCanon) ShootFrom(m_aoFiring[1], target);
  }
  // Checked after the shots, so the last munition is fired before the reload begins.
  if (settings.m_bReload && m_uMunitions == 0) SwitchFire(&zCVhShipHexStdGun::FireReload);
}

void zCVhShipHexStdGun::FireDeployed(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_iTransitionAnim = kAnimDeployStatic;
    PlayAnimation(m_apGunAnims[kAnimDeployStatic], true);
    for (zUInt i = 0; i < 2; ++i) {
      m_aoSplitControllers[i].UpdateArc();
      m_aoSplitControllers[i].m_bEnabled = true;
      // Each split gun has its own timer, as the two can find and lose their targets
      // independently.
      m_afSplitFireTimers[i] = 0.0f;
    }
    return;
  }
  if (event == kLeave) {
    for (zCVhWeaponController& split : m_aoSplitControllers) split.m_bEnabled = false;
    m_aoAmmoLoops[0].Stop();
    return;
  }
  // Either split gun on target is enough for the shared continuous effects and ammunition loops.
  const bool onTarget = m_aoSplitControllers[0].m_bMayFire || m_aoSplitControllers[1].m_bMayFire;
  for (zUInt i = 0; i < 2; ++i) {
    zCVhWeaponController& split = m_aoSplitControllers[i];
    if (RunFireTimer(m_afSplitFireTimers[i], split.m_bMayFire, time->m_fDt) && !IsFireBlocked()) {
      // Split gun i shoots from firing point i at its own target.
      ShootFrom(m_aoFiring[i], split.m_pTarget);
    }
  }
  UpdateAmmoSets(onTarget, *time);
}

void zCVhShipHexStdGun::FireTransition(zInt32 event, const zSTimePair* time) {
  // Enter and leave need no work: ActivateDeployRegroup has set the time and started the
  // animation, and the handler left before has switched its controllers off.
  if (event != kUpdate) return;
  m_oRegroupFx.Update(*time, false);
  m_fTransitionTime -= time->m_fDt;
  if (m_fTransitionTime > 0.0f) return;
  // The animation that was played decides where the gun ends up, so m_iTransitionAnim must not
  // change during the transition.
  SwitchFire(m_iTransitionAnim == kAnimRegroup ? &zCVhShipHexStdGun::FireNormal : &zCVhShipHexStdGun::FireDeployed);
}

void zCVhShipHexStdGun::FireReload(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    m_fReloadTimer = GetGunSettings().m_fReloadTime;
    return;
  }
  if (event == kLeave) {
    // Refilling happens on leaving, so the magazine is also full when an ability switches the
    // handler before the timer runs out.
    m_uMunitions = GetGunSettings().m_uMunitionNb;
    return;
  }
  // The barrel slows at 4 x pi here, four times as fast as in UpdateRoll.
  m_fRollSpeed = Approach(m_fRollSpeed, 0.0f, 4.0f * kPi, time->m_fDt);
  m_fRollAngle += m_fRollSpeed * time->m_fDt;
  m_fReloadTimer -= time->m_fDt;
  if (m_fReloadTimer <= 0.0f) SwitchFire(&zCVhShipHexStdGun::FireNormal);
}

void zCVhShipHexStdGun::FireAmmoLoad(zInt32 event, const zSTimePair* time) {
  if (event == kEnter) {
    // The handler that ran before has switched its controllers off, so those of the present form
    // are enabled again for the loading time. Nothing is shot meanwhile.
    EnableControllers(true);
    return;
  }
  if (event == kLeave) {
    m_fSecondaryTimer = 0.0f;
    // SwitchFire runs this before the next handler's entry, which enables the controllers it
    // needs.
    EnableControllers(false);
    return;
  }
  m_fSecondaryTimer -= time->m_fDt;
  if (m_fSecondaryTimer <= 0.0f) SwitchFire(m_bDeployed ? &zCVhShipHexStdGun::FireDeployed : &zCVhShipHexStdGun::FireNormal);
}
