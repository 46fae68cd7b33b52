/*
 * Flies and fights a small craft that keeps to its group, tuned by a settings object that entities
 * of one design share. StateAlive prepares yaw, roll, trail and sub-state, then passes updates to
 * Behave or BehaveDisabled, which both call Fly. Fly picks a target, adds the pull towards the
 * group to the flock forces, turns the craft, limits the force and integrates it, and lets
 * UpdateWeapons fire unless the craft is disabled. Orient must come before LimitForce, which
 * splits the force along the new yaw. The forces stay in members so that DebugDraw can show them
 * later.
 */
#include "game/run/zVhStarfighterEntity.h"

#include "common/core/zPhysicalUnit.h"
#include "common/math/zApproach.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "engine/render/zFont.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zLocator.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhApproach.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSpawnData.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhLibraryGo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// Names of their own: the library compiles its files in batches.
namespace {

constexpr zSz kSfGroupStarfighter = "Starfighter";
constexpr zSz kSfGroupRoll = "Roll";
constexpr zSz kSfGroupLocomotion = "Locomotion";
constexpr zSz kSfGroupSteering = "Steering";
constexpr zSz kSfGroupAttack = "Attack";
constexpr zSz kSfGroupSoundFx = "Sound & Fx";

}  // namespace

// Saved in the order files hold them; the editor shows the table's order, with the ship separation
// beside the other separation, and the burst's length before its period.
Z_MEMBER_LIST(zCVhStarfighterEntitySettings,
  zVhShownIn(kSfGroupStarfighter, 0, Z_FIELD(m_fStarfigterSpeed, 0, "Starfighter speed"), &zUnitMeterPerSecond),
  zSince(18, zVhShownIn(kSfGroupStarfighter, 1, Z_FIELD(m_fGunshipSpeed, 0, "Gunship speed"), &zUnitMeterPerSecond)),
  zSince(18, zVhShownIn(kSfGroupStarfighter, 2, Z_FIELD(m_fValidationDist, 0, "Validation dist"), &zUnitMeter)),
  zVhShownIn(kSfGroupStarfighter, 3, Z_FIELD(m_fStarfigterOrientationSpeed, 0, "Rot max speed"), &zUnitRadianPerSecond),
  zVhShownIn(kSfGroupRoll, 4, Z_FIELD(m_fMaxRollAngle, 0, "Max angle"), &zUnitRadian),
  zVhShownIn(kSfGroupRoll, 5, Z_FIELD(m_fStarfigterRollSpeed, 0, "Speed"), &zUnitRadianPerSecond),
  zVhShownIn(kSfGroupRoll, 6, Z_FIELD(m_fStarfigterRollAcc, 0, "Acc"), &zUnitRadianPerSecond2),
  zVhShownIn(kSfGroupRoll, 7, Z_FIELD(m_fStarfigterRollBrakingDist, 0, "Braking Dist"), &zUnitRadian),
  zVhShownIn(kSfGroupRoll, 8, Z_FIELD(m_fStarfigterRollSteeringRatio, 0, "SteeringRatio")),
  zVhShownIn(kSfGroupLocomotion, 9, Z_FIELD(m_fMaxLateralForce, 0, "Max lateral force")),
  zVhShownIn(kSfGroupLocomotion, 10, Z_FIELD(m_fMaxBrakingForce, 0, "Max braking force")),
  zVhShownIn(kSfGroupLocomotion, 11, Z_FIELD(m_fMaxPropulsorForce, 0, "Max propulsion force")),
  zVhShownIn(kSfGroupSteering, 12, Z_FIELD(m_oCohesionDef, 0, "Cohesion")),
  zVhShownIn(kSfGroupSteering, 13, Z_FIELD(m_oSeparationDef, 0, "Sf separation")),
  zVhShownIn(kSfGroupSteering, 15, Z_FIELD(m_oAlignementDef, 0, "Alignment")),
  zVhShownIn(kSfGroupSteering, 16, Z_FIELD(m_oCorridorDef, 0, "Corridor")),
  zVhShownIn(kSfGroupSteering, 14, Z_FIELD(m_oShipSeparationDef, 0, "Ship separation")),
  zVhShownIn(kSfGroupSteering, 17, Z_FIELD(m_fTargetWeight, 0, "Target weight")),
  zSince(21, zVhShownIn(kSfGroupAttack, 25, Z_FIELD(m_fAimingDistWeight, 0, "Aiming Dist Weight"))),
  zSince(21, zVhShownIn(kSfGroupAttack, 26, Z_FIELD(m_fAimingAngleWeight, 0, "Aiming Angle Weight"))),
  zSince(19, zVhShownIn(kSfGroupAttack, 18, Z_FIELD(m_iProjectileIndex, 0, "Projectile"))),
  zSince(22, zVhShownIn(kSfGroupAttack, 19, Z_FIELD(m_iRunEntityIndex, 0, "Run Entity"))),
  zSince(23, zVhShownIn(kSfGroupAttack, 20, Z_FIELD(m_fRunEntityShootSpeed, 0, "Run Entity Shoot Speed"), &zUnitMeterPerSecond)),
  zVhBetween(17, 19, Z_DROPPED(bool, "")),
  zVhBetween(18, 19, Z_DROPPED(zFloat, "")),
  zVhBetween(18, 19, Z_DROPPED(zFloat, "")),
  zOnlyBefore(18, Z_DROPPED(zFloat, "")),
  zOnlyBefore(18, Z_DROPPED(zFloat, "")),
  zVhShownIn(kSfGroupAttack, 21, Z_FIELD(m_fShootRange, 0, "Shoot range"), &zUnitMeter),
  zVhShownIn(kSfGroupAttack, 22, Z_FIELD(m_fShootFreq, 0, "Shoot Freq"), &zUnitHertz),
  zVhShownIn(kSfGroupAttack, 24, Z_FIELD(m_fShootInARowPeriod, 0, "Shoot in a row Period"), &zUnitSecond),
  zVhShownIn(kSfGroupAttack, 23, Z_FIELD(m_uShootInARow, 0, "Shoot in a row")),
  zOnlyBefore(18, Z_DROPPED(zUInt32, "")),
  zVhShownIn(kSfGroupSoundFx, 27, Z_FIELD(m_oTrailSettings, 0, "Trail")),
  zVhShownIn(kSfGroupSoundFx, 28, Z_FIELD_WITH(m_pShootFx, 0, "Shoot Fx", zVhSaveGoPtr<zCFxGoPtr>)),
  zVhShownIn(kSfGroupSoundFx, 29, Z_FIELD_WITH(m_pThrustParticles, 0, "Thrust Particles", zVhSaveGoPtr<zCVhParticleGoPtr>)))

// Saved from the member list; loaded into a fresh object given what these settings hold, and taken
// only when the whole record read (the effect pointers are tied to the settings' name access, so the
// object is not copied whole).
bool zCVhStarfighterEntitySettings::Serialize(zISerializer& serializer) {
  const auto report = [](zISerializer& loader, zCVhStarfighterEntitySettings&) {
    zReportDamagedInput(loader, "starfighter settings are damaged or cut short");
  };
  if (serializer.IsSaving()) return zTSerializeMembers<false, zCVhStarfighterEntitySettings>(serializer, *this, report);
  zCVhStarfighterEntitySettings read;
  // Starting from the present values means that a member the load does not touch ends up as it
  // was.
  read.AssignStarfighterSaved(*this);
  // A failed read returns before anything is copied back, so these settings stay as they were.
  if (!zTSerializeMembers<false, zCVhStarfighterEntitySettings>(serializer, read, report)) return false;
  AssignStarfighterSaved(read);
  return true;
}

void zCVhStarfighterEntitySettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("StarfighterEntity settings"_zl);
  // 23 is the newest version the member list tests for; a member added to the list needs a higher
  // one, so that older files are not asked for it.
  meta->SetVersion(1, 23);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhStarfighterEntitySettings::zCVhStarfighterEntitySettings() {
  zIUniqueNameAccess* access = &m_oNameAccess;
  zCFxGoPtr::MakeAttached(&m_pShootFx, access);
  zCVhParticleGoPtr::MakeAttached(&m_pThrustParticles, access);
}

// The trail's graphic belongs to the scene node it hangs on; ReleaseResources takes it off.
zCVhStarfighterEntitySettings::~zCVhStarfighterEntitySettings() = default;

// Copies the base part and then the saved members one by one. Serialize loads into a temporary
// object and keeps what is copied here, so a member added to the member list must be added here
// too, or its loaded value is lost.
void zCVhStarfighterEntitySettings::AssignStarfighterSaved(const zCVhStarfighterEntitySettings& other) {
  AssignSaved(other);
  m_fStarfigterSpeed = other.m_fStarfigterSpeed;
  m_fGunshipSpeed = other.m_fGunshipSpeed;
  m_fValidationDist = other.m_fValidationDist;
  m_fStarfigterOrientationSpeed = other.m_fStarfigterOrientationSpeed;
  m_fMaxRollAngle = other.m_fMaxRollAngle;
  m_fStarfigterRollSpeed = other.m_fStarfigterRollSpeed;
  m_fStarfigterRollAcc = other.m_fStarfigterRollAcc;
  m_fStarfigterRollBrakingDist = other.m_fStarfigterRollBrakingDist;
  m_fStarfigterRollSteeringRatio = other.m_fStarfigterRollSteeringRatio;
  m_fMaxLateralForce = other.m_fMaxLateralForce;
  m_fMaxBrakingForce = other.m_fMaxBrakingForce;
  m_fMaxPropulsorForce = other.m_fMaxPropulsorForce;
  // Pointers to members let one loop body copy the five steering records. Their fields are listed
  // by hand, so a new saved field of zCVhSteeringDef has to be added below.
  for (auto def : {&zCVhStarfighterEntitySettings::m_oCohesionDef, &zCVhStarfighterEntitySettings::m_oSeparationDef,
                   &zCVhStarfighterEntitySettings::m_oAlignementDef, &zCVhStarfighterEntitySettings::m_oCorridorDef,
                   &zCVhStarfighterEntitySettings::m_oShipSeparationDef}) {
    zCVhSteeringDef& to = this->*def;
    const zCVhSteeringDef& from = other.*def;
    to.m_bFullCircle = from.m_bFullCircle;
    to.m_fAngle = from.m_fAngle;
    to.m_fRadius = from.m_fRadius;
    to.m_fWeight = from.m_fWeight;
    to.m_fSecurity = from.m_fSecurity;
  }
  m_fTargetWeight = other.m_fTargetWeight;
  m_iProjectileIndex = other.m_iProjectileIndex;
  m_iRunEntityIndex = other.m_iRunEntityIndex;
  m_fRunEntityShootSpeed = other.m_fRunEntityShootSpeed;
  m_fShootRange = other.m_fShootRange;
  m_fShootFreq = other.m_fShootFreq;
  m_uShootInARow = other.m_uShootInARow;
  m_fShootInARowPeriod = other.m_fShootInARowPeriod;
  m_fAimingDistWeight = other.m_fAimingDistWeight;
  m_fAimingAngleWeight = other.m_fAimingAngleWeight;
  m_oTrailSettings.AssignSaved(other.m_oTrailSettings);
  // Both pointers stay attached to this object's own name access; what they refer to is taken over
  // through AssignFrom.
  m_pShootFx.AssignFrom(other.m_pShootFx);
  m_pThrustParticles.AssignFrom(other.m_pThrustParticles);
}

zCVhRunEntity* zCVhStarfighterEntitySettings::CreateEntity() { return new zCVhStarfighterEntity(this); }

void zCVhStarfighterEntitySettings::LoadResources() {
  zCVhRunEntitySettings::LoadResources();
  // Without an owner or a scene the trail graphic is created with no parent node.
  zCGameScene* scene = m_pOwner ? m_pOwner->m_pScene : nullptr;
  m_oTrailSettings.CreateGraphic(scene ? &scene->m_oSceneGraph.m_oRoot : nullptr);
}

void zCVhStarfighterEntitySettings::PostRegister(zCGameObject* owner) {
  zCVhRunEntitySettings::PostRegister(owner);
  m_pShootFx.Acquire();
  m_pThrustParticles.Acquire();
}

// Undoes LoadResources in the opposite order: the trail graphic goes first, then what the base
// class loaded.
void zCVhStarfighterEntitySettings::ReleaseResources() {
  m_oTrailSettings.ReleaseGraphic();
  zCVhRunEntitySettings::ReleaseResources();
}

// ---------------------------------------------------------------------------------------------------

void zCVhStarfighterEntity::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 1); }

namespace {

// The local z axis turned by a unit quaternion. The identity gives (0, 0, 1), and a quarter turn
// about y, with y and w both 0.7071, gives (1, 0, 0).
zCVec3 SfForward(const zCQuaternion& q) {
  return zCVec3(2.0f * (q.m_fX * q.m_fZ + q.m_fY * q.m_fW), 2.0f * (q.m_fY * q.m_fZ - q.m_fX * q.m_fW),
                1.0f - 2.0f * (q.m_fX * q.m_fX + q.m_fY * q.m_fY));
}

// The local x axis turned by a unit quaternion. The identity gives (1, 0, 0), and the same quarter
// turn about y gives (0, 0, -1).
zCVec3 SfRight(const zCQuaternion& q) {
  return zCVec3(1.0f - 2.0f * (q.m_fY * q.m_fY + q.m_fZ * q.m_fZ), 2.0f * (q.m_fX * q.m_fY + q.m_fW * q.m_fZ),
                2.0f * (q.m_fX * q.m_fZ - q.m_fW * q.m_fY));
}

// A turn about y alone, made from the half angle, so the forward and right axes taken from it are
// horizontal.
zCQuaternion SfYawRotation(zFloat fYaw) { return zCQuaternion(0.0f, std::sin(fYaw * 0.5f), 0.0f, std::cos(fYaw * 0.5f)); }

// Yaw is measured from +z towards +x, which is why x is the first argument: (1, 0, 0) gives a
// quarter turn. It is the inverse of SfYawRotation, whose forward axis is (sin yaw, 0, cos yaw).
// The height of the vector is ignored.
zFloat SfYaw(const zCVec3& v) { return std::atan2(v.m_fX, v.m_fZ); }

// Zero counts as positive, so the result is 1 or -1 and a force with no sideways part still gets a
// side.
zFloat SfSign(zFloat f) { return f < 0.0f ? -1.0f : 1.0f; }

// Climbs the parents of pNode, which must not be null. The walk starts above the node, so a root
// is not under itself, and a null root has nothing under it.
bool SfIsUnder(const zCVhGlobalPositioningNode* pNode, const zCVhGlobalPositioningNode* pRoot) {
  if (!pRoot) return false;
  for (const zCVhGlobalPositioningNode* n = pNode->m_pParent; n; n = n->m_pParent)
    if (n == pRoot) return true;
  return false;
}

// Positioning kinds the starfighter reads.
constexpr zInt32 kSfKindShip = 0;
constexpr zInt32 kSfKindHex = 1;
constexpr zInt32 kSfKindEntity = 4;
constexpr zInt32 kSfKindSmallEntity = 5;

}  // namespace

zCVhStarfighterEntity::zCVhStarfighterEntity(zCVhStarfighterEntitySettings* pSettings) : zCVhRunEntity(pSettings) {
  if (pSettings) m_fTurnSpeed = pSettings->m_fStarfigterOrientationSpeed;
}

zCVhStarfighterEntity::~zCVhStarfighterEntity() {
  // The run entity's destructor leaves the state; the trail must go while the settings' graphic is
  // sure to be there, and the sub-state must not run on a half-destroyed entity.
  zCVhStarfighterEntity::Deactivate();
}

void zCVhStarfighterEntity::Activate() {
  zCVhRunEntity::Activate();
  FindMuzzles(m_pSettings ? m_pSettings->m_rGeometryRef.Peek() : nullptr);
  if (m_pBody) m_oThruster.Bind(m_pBody, "thruster1"_zl);
  // Without a body named point the trail follows the body node itself.
  if (!m_oThruster.m_pNode) m_oThruster.m_pNode = m_pBodyNode;
}

// Without geometry, or without the named points, the muzzles are null and FireShot falls back to
// the craft's own origin.
void zCVhStarfighterEntity::FindMuzzles(const zCGeometry* pGeometry) {
  m_pFiring1 = pGeometry ? pGeometry->FindDummy("firing1"_zl) : nullptr;
  m_pFiring2 = pGeometry ? pGeometry->FindDummy("firing2"_zl) : nullptr;
}

// The faction used to choose targets and to mark shots: a converted craft of faction 2 acts as
// faction 1, and other factions are unchanged by conversion. ComputeSteeringForces uses GetFaction
// instead, so a converted craft goes on flocking by its own faction.
zInt32 zCVhStarfighterEntity::GetFightingFaction() const {
  const zInt32 faction = GetFaction();
  return m_bConverted && faction == 2 ? 1 : faction;
}

// Built from the entity's own rotation and position, not read from the root node, so it is current
// even when the node has not been placed yet.
zCMatrix4 zCVhStarfighterEntity::GetRootMatrix() const {
  zCMatrix4 m;
  zCMatrix4::SetRotationTranslation(m_oRotation, m_v3Position, m);
  return m;
}

// Runs the base state first, then sets up on kEnter, tears down on kLeave and treats any other
// event as an update.
void zCVhStarfighterEntity::StateAlive(zInt32 iEvent, const zSTimePair& time) {
  zCVhRunEntity::StateAlive(iEvent, time);
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  if (iEvent == kEnter) {
    m_oDisabledCall = zCMemberCallback::Make<zCVhStarfighterEntity, &zCVhStarfighterEntity::OnDisabled>(this);
    // Current and target yaw start equal, taken from the rotation the craft was given, so entering
    // the state does not turn it.
    m_fYaw = m_fTargetYaw = SfYaw(SfForward(m_oRotation));
    m_fTurnSpeed = s.m_fStarfigterOrientationSpeed;
    m_fRoll = m_fRollSpeed = m_fVolleyTimer = 0.0f;
    m_uShotsLeft = 0;
    m_bAltMuzzle = false;
    m_oPathProgress.m_iIndex = -1;
    if (!m_pTrail)
      m_pTrail = const_cast<zCVhTrailSettings&>(s.m_oTrailSettings).StartTrail(m_v3Position, SfRight(m_oRotation));
    // Clearing the pointer first keeps SwitchSubState from sending kLeave to a sub-state of an
    // earlier life, or from returning at once because Behave is already set.
    m_pfnSubState = nullptr;
    SwitchSubState(&zCVhStarfighterEntity::Behave);
  } else if (iEvent == kLeave) {
    // The sub-state gets its kLeave while the entity is still whole; BehaveDisabled uses it to
    // clear its status call.
    if (m_pfnSubState) (this->*m_pfnSubState)(kLeave, kZeroTimePair);
    m_pfnSubState = nullptr;
    // The target is a node of the run's positioning trees, not owned here, so the pointer is not
    // kept beyond the state.
    m_pTarget = nullptr;
    if (m_pTrail) const_cast<zCVhTrailSettings&>(s.m_oTrailSettings).EndTrail(m_pTrail);
    m_pTrail = nullptr;
    // With the call cleared, OnDisabled is no longer reachable through it once the state is left.
    m_oDisabledCall.Clear();
  } else {
    m_fTurnSpeed = s.m_fStarfigterOrientationSpeed;
    if (m_bConverted) {
      // Counted down before the sub-state runs, so the update in which the conversion runs out
      // already picks its targets for the craft's own faction.
      m_fConversionTime -= time.m_fDt;
      if (m_fConversionTime <= 0.0f) EndConversion();
    }
    if (m_pfnSubState) (this->*m_pfnSubState)(iEvent, time);
    if (m_pTrail) {
      // The craft has just moved. The root node must be placed and its transforms brought up to
      // date before the thruster's world matrix is read, or the trail would lag behind by one
      // update.
      if (m_pRootNode) {
        PlaceRootNode();
        m_pRootNode->UpdateTransforms(false);
      }
      // The matrix has the thruster's banking in it when a node is bound; the root matrix used
      // otherwise has yaw but no roll.
      const zCMatrix4 thruster = m_oThruster.m_pNode ? m_oThruster.GetWorldMatrix() : GetRootMatrix();
      zCVec3 side = thruster.GetRow(0);
      // Dropping the height keeps the trail level while the body banks. A side axis pointing
      // straight up or down leaves nothing to normalise, and the trail then stands upright.
      side.m_fY = 0.0f;
      if (!side.SafeNormalize()) side = zCVec3(0.0f, 1.0f, 0.0f);
      // The side vector carries the half width as its length.
      zCVhTrailSettings::PlaceTrail(m_pTrail, thruster.GetTranslation(), side * s.m_oTrailSettings.m_fHalfWidth);
    }
  }
}

// The old sub-state handles kLeave while it is still the current one, then the new one is stored
// and entered. Asking for the current sub-state does nothing, so a second disabling hit sets a new
// duration without leaving and entering BehaveDisabled again.
void zCVhStarfighterEntity::SwitchSubState(FnSubState pfnSubState) {
  if (m_pfnSubState == pfnSubState) return;
  if (m_pfnSubState) (this->*m_pfnSubState)(kLeave, kZeroTimePair);
  m_pfnSubState = pfnSubState;
  if (m_pfnSubState) (this->*m_pfnSubState)(kEnter, kZeroTimePair);
}

// pDuration must point to a zFloat and is read without a null test. The duration is stored before
// the switch, and only if the entity has a status timer.
void zCVhStarfighterEntity::OnDisabled(const void* pDuration) {
  const zFloat duration = *static_cast<const zFloat*>(pDuration);
  if (HasStatusTimer()) m_fStatusDuration = m_fStatusTime = duration;
  SwitchSubState(&zCVhStarfighterEntity::BehaveDisabled);
}

// Reached through m_oStatusEndCall, which BehaveDisabled sets on entry and clears on leaving. The
// argument is not used.
void zCVhStarfighterEntity::EndDisabled(const void*) { SwitchSubState(&zCVhStarfighterEntity::Behave); }

// The tint changes on the first conversion only. A repeated call replaces the time left and does
// not add to it: with 3 seconds left, Convert(5) leaves 5, and with 8 left, Convert(2) leaves 2.
void zCVhStarfighterEntity::Convert(zFloat fDuration) {
  if (!m_bConverted) {
    m_bConverted = true;
    if (m_pIndicator) m_pIndicator->SetTint(kConvertedTint);
  }
  m_fConversionTime = fDuration;
}

// Gives the indicator its colour from the settings again. On a craft that is not converted it does
// nothing, so the tint is left alone.
void zCVhStarfighterEntity::EndConversion() {
  if (!m_bConverted) return;
  m_bConverted = false;
  if (m_pIndicator && m_pSettings) m_pIndicator->SetTint(m_pSettings->m_oAlimColor);
  m_fConversionTime = 0.0f;
}

// Entering and leaving need no work here, because Fly keeps its state in the entity.
void zCVhStarfighterEntity::Behave(zInt32 iEvent, const zSTimePair& time) {
  if (iEvent == kUpdate) Fly(time, true);
}

void zCVhStarfighterEntity::BehaveDisabled(zInt32 iEvent, const zSTimePair& time) {
  if (iEvent == kEnter) {
    m_oStatusEndCall = zCMemberCallback::Make<zCVhStarfighterEntity, &zCVhStarfighterEntity::EndDisabled>(this);
  } else if (iEvent == kLeave) {
    m_oStatusEndCall.Clear();
  } else {
    // A disabled craft still flies with its group, but it has no target and its weapons do not
    // run. A burst in progress stands still with its timers and goes on once Behave is back.
    Fly(time, false);
  }
}

// Collects what lies near the craft in the trees hostile to its fighting faction and lets
// PickTarget choose. Without a run manager there is no target.
zCVhGlobalPositioningNode* zCVhStarfighterEntity::FindTarget(const zCVec3& position, const zCVec3& forward) const {
  if (!m_pRunManager) return nullptr;
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  zCVhGlobalPositioningNode::zCNodeArray roots, candidates;
  m_pRunManager->GetHostileEntityLists(GetFightingFaction(), roots);
  // The craft's own radius is added to the range: a range of 50 and a radius of 2 search out to
  // 52. A candidate in that last strip gets a small negative distance score in PickTarget.
  const zFloat reach = s.m_fShootRange + (m_oPositioningNode.m_bHasRadius ? m_oPositioningNode.m_fRadius : 0.0f);
  // One walk of each tree for the three kinds: hexes, entities and small entities.
  for (zCVhGlobalPositioningNode* root : roots)
    zCVhGlobalPositioningNode::QueryInRadius(root, candidates, &m_oPositioningNode, -1, position, reach);
  return PickTarget(candidates, position, forward);
}

// Gives each hex, entity and small entity a score and returns the highest, or null if none is
// above 0. On a tie the earlier candidate stays. The distance part runs from its full weight at
// the craft to 0 at the shoot range, the angle part from its full weight straight ahead to 0 at
// the side or behind.
zCVhGlobalPositioningNode* zCVhStarfighterEntity::PickTarget(const zCVhGlobalPositioningNode::zCNodeArray& candidates,
                                                            const zCVec3& position, const zCVec3& forward) const {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  // Without a run manager this is null, SfIsUnder then says no, and every candidate gets the bonus
  // for not being neutral.
  const zCVhGlobalPositioningNode* neutral = m_pRunManager ? m_pRunManager->GetFactionRoot(0) : nullptr;
  zCVhGlobalPositioningNode* best = nullptr;
  zFloat bestScore = 0.0f;
  for (zCVhGlobalPositioningNode* c : candidates) {
    if (c->m_iKind != kSfKindHex && c->m_iKind != kSfKindEntity && c->m_iKind != kSfKindSmallEntity) continue;
    const zCVec3 towards = c->m_v3Position - position;
    // A range of 0 or less leaves no distance to weigh; the division would give infinities.
    const zFloat h = std::hypot(towards.m_fX, towards.m_fZ);
    const zFloat near = s.m_fShootRange > 0.0f ? (s.m_fShootRange - h) / s.m_fShootRange * s.m_fAimingDistWeight : 0.0f;
    zCVec3 direction = towards;
    const zFloat ahead = direction.SafeNormalize() ? std::max(0.0f, zCVec3::Dot(forward, direction)) : 0.0f;
    // The extra 1 favours what is not under the root of faction 0. With a range of 100 and both
    // weights 1, a candidate 25 away straight ahead scores 0.75 + 1 + 1 = 2.75, and a neutral one
    // in the same place 1.75. Larger weights can outdo the bonus.
    const zFloat score = near + s.m_fAimingAngleWeight * ahead + (SfIsUnder(c, neutral) ? 0.0f : 1.0f);
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

// Returns where to point in order to hit the target: ahead of a moving one when the shot has a
// known speed, otherwise its present place. Without a target it returns the position itself, so
// the direction a caller derives has no length.
zCVec3 zCVhStarfighterEntity::AimPoint(const zCVec3& position) const {
  if (!m_pTarget) return position;
  const zCVec3& at = m_pTarget->m_v3Position;
  if (!m_pTarget->m_bHasVelocity || m_pTarget->m_v3Velocity.IsZero() || !m_pRunManager || !m_pRunManager->m_pLibrary)
    return at;
  // Only the straight shots fly at a set speed; a missile steers to its target by itself.
  const zCVhProjectileSettings* shot = m_pRunManager->m_pLibrary->GetProjectileSettings(GetStarfighterSettings().m_iProjectileIndex);
  zFloat speed = 0.0f;
  // A null shot fails both casts, as do other kinds of projectile. The speed then stays 0 and the
  // present place of the target is used.
  if (const auto* laser = dynamic_cast<const zCVhProjectileLaserSettings*>(shot)) speed = laser->m_fSpeed;
  else if (const auto* torpedo = dynamic_cast<const zCVhProjectileTorpedoSettings*>(shot)) speed = torpedo->m_fSpeed;
  return speed > 0.0f ? zVhInterceptPoint(position, at, m_pTarget->m_v3Velocity, speed) : at;
}

// Works out the four flock forces, stores them separately and returns their sum. Separation looks
// at the whole run, the own faction's ships and the hostile hexes, while cohesion and alignment
// look at the craft's own group.
zCVec3 zCVhStarfighterEntity::ComputeSteeringForces() {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  // Cleared before the first return, so without a run manager DebugDraw does not show forces of an
  // earlier update.
  m_v3Separation = m_v3ShipSeparation = m_v3Cohesion = m_v3Alignment = zCVec3::Zero;
  if (!m_pRunManager) return zCVec3::Zero;
  const zCVhGlobalPositioningNode& node = m_oPositioningNode;
  const zInt32 faction = GetFaction();
  zCVec3 part;
  // The whole run's tree holds every body, the group's own members too.
  // Separation sums over its neighbours: both entity kinds come from one walk.
  if (s.m_oSeparationDef.m_fWeight > 0.0f) {
    zCVhSteeringNeighbours bodies;
    zVhGatherNeighbours(node, bodies, -1, &m_pRunManager->m_oWorldRoot, s.m_oSeparationDef);
    // Counting down keeps the indices still to be visited valid when RemoveAt closes a gap. The
    // test comes before the decrement, so the unsigned index also copes with an empty list.
    for (zUInt i = bodies.GetCount(); i-- > 0;) {
      if (bodies[i]->m_iKind != kSfKindEntity && bodies[i]->m_iKind != kSfKindSmallEntity) bodies.RemoveAt(i);
    }
    m_v3Separation += zVhSteerSeparation(bodies, node, s.m_oSeparationDef);
  }
  zCVhGlobalPositioningNode* own = m_pRunManager->GetFactionRoot(faction);
  if (own) m_v3Separation += zVhSeparationForce(own, kSfKindShip, part, s.m_oSeparationDef, node);
  zCVhGlobalPositioningNode::zCNodeArray roots;
  m_pRunManager->GetHostileEntityLists(faction, roots);
  // Hostile here means hostile to the craft's own faction, even while it is converted.
  for (zCVhGlobalPositioningNode* root : roots)
    m_v3Separation += zVhSeparationForce(root, kSfKindHex, part, s.m_oSeparationDef, node);
  if (own) zVhShipSeparationForce(own, m_v3ShipSeparation, s.m_oShipSeparationDef, node);
  // A craft without a group gets neither cohesion nor alignment; both stay zero from the reset
  // above.
  if (m_pGroup) {
    zCVhGlobalPositioningNode* groupNode = &m_pGroup->m_aoPositioningNodes[0];
    m_v3Cohesion += zVhCohesionForce(groupNode, kSfKindEntity, part, s.m_oCohesionDef, node);
    m_v3Cohesion += zVhCohesionForce(groupNode, kSfKindSmallEntity, part, s.m_oCohesionDef, node);
    if (s.m_oAlignementDef.m_fWeight > 0.0f) {
      zCVhSteeringNeighbours neighbours;
      // Both kinds go into one list, so the alignment is worked out over the neighbours together,
      // while cohesion above adds one force per kind.
      zVhGatherNeighbours(node, neighbours, kSfKindEntity, groupNode, s.m_oAlignementDef);
      zVhGatherNeighbours(node, neighbours, kSfKindSmallEntity, groupNode, s.m_oAlignementDef);
      m_v3Alignment = zVhSteerAlignment(neighbours, s.m_oAlignementDef, node);
    }
  }
  return m_v3ShipSeparation + m_v3Separation + m_v3Cohesion + m_v3Alignment;
}

// Turns the yaw towards the target and banks the body by the sideways force. The result has yaw
// alone: the roll goes to the body node, so the entity's forward and right axes stay level for
// aiming and steering.
zCQuaternion zCVhStarfighterEntity::Orient(zFloat fTargetYaw, zFloat fTurnSpeed, const zCVec3& force, zFloat fDt,
                                           bool bHardBraking) {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  m_fTargetYaw = fTargetYaw;
  m_fTurnSpeed = fTurnSpeed;
  // The turn speed goes in by pointer, so the call can change the member.
  m_fYaw = zAngleDifference(&m_fTurnSpeed, fTargetYaw, m_fYaw, fDt);
  const zCQuaternion rotation = SfYawRotation(m_fYaw);
  // The force is split along the new yaw, not the old one, as LimitForce does afterwards.
  const zFloat a = zCVec3::Dot(force, SfForward(rotation));
  const zFloat l = zCVec3::Dot(force, SfRight(rotation));
  // k is the share of the largest bank, from -1 to 1. With a lateral limit of 20, a sideways force
  // of 10 gives 0.5, and a largest angle of 0.8 then gives a roll target of -0.4. When hard
  // braking asks for more than the brakes give, the bank is full to one side, matching the full
  // lateral force of LimitForce.
  zFloat k = 0.0f;
  if (bHardBraking && a < -s.m_fMaxBrakingForce) k = SfSign(l);
  // No lateral force allowed: nothing to bank by (the ratio would divide by zero).
  else if (s.m_fMaxLateralForce > 0.0f) k = std::clamp(l / s.m_fMaxLateralForce, -1.0f, 1.0f);
  zVhApproachAngle(m_fRollSpeed, m_fRoll, -k * s.m_fMaxRollAngle, 0.0f, s.m_fStarfigterRollBrakingDist,
                   s.m_fStarfigterRollSpeed, s.m_fStarfigterRollAcc, s.m_fStarfigterRollSteeringRatio, fDt);
  if (m_pBodyNode) {
    // The roll turns the body node about its own z axis; SetDirty marks the changed transform.
    m_pBodyNode->m_qRotation = zCQuaternion(0.0f, 0.0f, std::sin(m_fRoll * 0.5f), std::cos(m_fRoll * 0.5f));
    m_pBodyNode->SetDirty();
  }
  return rotation;
}

// Cuts a force down to what the craft can produce sideways, in braking and in propulsion. It reads
// m_fYaw, so Orient must have run for this update. Both axes are horizontal, so a vertical part of
// the force is lost.
zCVec3 zCVhStarfighterEntity::LimitForce(const zCVec3& force, bool bHardBraking) const {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  const zCQuaternion rotation = SfYawRotation(m_fYaw);
  const zCVec3 fw = SfForward(rotation), rt = SfRight(rotation);
  const zFloat l = zCVec3::Dot(force, rt), a = zCVec3::Dot(force, fw);
  const zFloat maxLateral = std::max(0.0f, s.m_fMaxLateralForce);
  // If the wanted braking exceeds the limit, a hard-braking craft swerves with its full lateral
  // force. With limits of 20 sideways and 30 braking, a force of -5 sideways and -40 forward
  // becomes -20 and -30; without hard braking it becomes -5 and -30.
  const zFloat lateral = bHardBraking && a < -s.m_fMaxBrakingForce ? SfSign(l) * maxLateral
                                                                    : SfSign(l) * std::min(std::fabs(l), maxLateral);
  const zFloat longitudinal = std::max(-s.m_fMaxBrakingForce, std::min(a, s.m_fMaxPropulsorForce));
  return rt * lateral + fw * longitudinal;
}

// Moves the craft by one step. Position and velocity are worked on as copies, so the steering
// reads the state from before the step and the results are stored at the end.
void zCVhStarfighterEntity::Fly(const zSTimePair& time, bool bTargeting) {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  const zFloat dt = time.m_fDt;
  zCVec3 p = m_v3Position;
  zCVec3 v = m_v3Velocity;
  const zCVec3 f = SfForward(m_oRotation);
  zCVhSpawnData* spawnData = m_pGroup ? m_pGroup->m_pSpawnData : nullptr;
  if (spawnData) {
    // The progress is this craft's own along the group's shared path, measured from its own
    // position.
    m_oPathProgress.m_v3Position = p;
    m_oPathProgress.m_fValidationDist = s.m_fValidationDist;
    zVhAdvancePathProgress(m_oPathProgress, spawnData->m_aPath, dt);
  }
  // Chosen anew on each update, so a target that has gone or moved out of reach is not carried
  // over. A disabled craft has none.
  m_pTarget = bTargeting ? FindTarget(p, f) : nullptr;

  // Waypoint state 1 of the group selects gunship flight: another speed, and a heading that does
  // not depend on the direction of flight.
  const bool gunship = m_pGroup && m_pGroup->GetWaypointState() == 1;
  const zFloat speed = gunship ? s.m_fGunshipSpeed : s.m_fStarfigterSpeed;
  // Without a group the goal is the craft's own position. Taking over its height keeps the pull
  // towards the group horizontal.
  zCVec3 goal = m_pGroup ? m_pGroup->GetPosition() : p;
  goal.m_fY = p.m_fY;
  const zCVec3 groupVelocity = m_pGroup ? m_pGroup->GetVelocity() : zCVec3::Zero;
  const zCVec3 wanted = zVhArriveVelocity(goal, p, speed, s.m_fValidationDist);
  // The force is proportional to the velocity still missing. Along one axis, a wanted 10 plus a
  // group velocity of 5 minus a present 12 leaves 3, and a weight of 2 makes the force 6.
  m_v3TargetForce = (wanted + groupVelocity - v) * s.m_fTargetWeight;
  const zCVec3 flock = ComputeSteeringForces();
  // Height is left out of the sum, so flock forces do not push the craft up or down.
  m_v3TotalForce = zCVec3(m_v3TargetForce.m_fX + flock.m_fX, 0.0f, m_v3TargetForce.m_fZ + flock.m_fZ);

  zCQuaternion rotation;
  if (gunship) {
    // A gunship looks at its target's aim point, or along the group's flight without a target. If
    // that direction has no length it takes the spawn direction, and without spawn data it keeps
    // its present heading.
    zCVec3 look = m_pTarget ? AimPoint(p) - p : groupVelocity;
    if (!look.SafeNormalize()) look = spawnData ? spawnData->m_v3SpawnDir : f;
    // Hard braking is off here, because a gunship may fly sideways or backwards while it faces its
    // target.
    rotation = Orient(SfYaw(look), s.m_fStarfigterOrientationSpeed, m_v3TotalForce, dt, false);
    m_v3LimitedForce = LimitForce(m_v3TotalForce, false);
  } else {
    // A fighter faces the way it flies. Below a speed of about 0.0017 the direction of the
    // velocity means little, so the present yaw is the target.
    const zFloat targetYaw = v.GetSquaredNorm() > 3.0e-6f ? SfYaw(v) : SfYaw(f);
    // A starfighter speed of 0 or less gives no ratio to scale the turn by: it turns at full rate.
    const zFloat ratio = s.m_fStarfigterSpeed > 0.0f
                             ? std::clamp(std::hypot(v.m_fX, v.m_fZ) / s.m_fStarfigterSpeed, 0.01f, 1.0f)
                             : 1.0f;
    // Slow craft turn slowly: with a starfighter speed of 20, flying at 5 gives a quarter of the
    // turn rate. The lower bound leaves one hundredth of it at a standstill.
    rotation = Orient(targetYaw, ratio * s.m_fStarfigterOrientationSpeed, m_v3TotalForce, dt, true);
    m_v3LimitedForce = LimitForce(m_v3TotalForce, true);
  }
  SetRotation(rotation);
  zVhSteeringIntegrate(m_v3LimitedForce, v, p, 1.0f, 10000.0f, 1000.0f, dt);
  SetPosition(p);
  m_v3Velocity = v;
  // Weapons come last, so shots start from the position and heading this step produced.
  if (bTargeting) UpdateWeapons(dt);
}

// Runs two timers: one between bursts and one between the shots of a burst. A burst starts when
// the first has run out and the target is in line; its shots then go on even if the target is lost
// or fire is held.
void zCVhStarfighterEntity::UpdateWeapons(zFloat fDt) {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  if (m_fVolleyTimer > 0.0f) m_fVolleyTimer -= fDt;
  if (m_fVolleyTimer <= 0.0f && !m_bHoldFire) {
    const bool held = m_pRunManager && m_pRunManager->m_bHold;
    if (!m_pTarget || held || !m_pTarget->m_bHasRadius) {
      // Set to 0 so that time overrun while there was nothing to shoot at does not shorten the
      // next wait.
      m_fVolleyTimer = 0.0f;
    } else {
      const zCVec3 d = AimPoint(m_v3Position) - m_v3Position;
      // The aim point must lie ahead and no further to the side than the target's radius. For a
      // radius of 2, a point 40 ahead and 1.5 aside is in line, and one 3 aside is not.
      const bool inLine = zCVec3::Dot(d, SfForward(m_oRotation)) > 0.0f &&
                          std::fabs(zCVec3::Dot(d, SfRight(m_oRotation))) <= m_pTarget->m_fRadius;
      // A frequency of 0 or less starts no burst: there is no time between bursts to wait.
      if (inLine && s.m_fShootFreq > 0.0f) {
        // Adding keeps the overrun, so the rate holds at uneven steps: at 0.5 bursts a second, a
        // timer of -0.05 becomes 1.95.
        m_fVolleyTimer += 1.0f / s.m_fShootFreq;
        // Replaces what is left of the last burst, so a burst longer than the wait is cut off by
        // the next one.
        m_uShotsLeft = s.m_uShootInARow;
        // With the shot timer at 0 the first shot leaves in this same update.
        m_fShotTimer = 0.0f;
        m_bAltMuzzle = false;
      } else {
        m_fVolleyTimer = 0.0f;
      }
    }
  }
  // A long step can fire several shots. With a period of 0.1 and a timer of 0.1, a step of 0.25
  // leaves -0.15, and two shots bring it to 0.05. A period of 0 fires the whole burst at once, and
  // the loop ends because FireShot counts the shots down.
  if (m_uShotsLeft > 0 && m_fShotTimer > 0.0f) m_fShotTimer -= fDt;
  while (m_uShotsLeft > 0 && m_fShotTimer <= 0.0f) FireShot();
}

// Fires one shot from the current muzzle: a projectile if its index is 0 or more, otherwise a run
// entity launched into the craft's group.
void zCVhStarfighterEntity::FireShot() {
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  const zCMatrix4 root = GetRootMatrix();
  // The second muzzle is used on alternate shots if the geometry has one; otherwise the first
  // serves, and without that the root.
  const zCLocator* muzzle = m_bAltMuzzle && m_pFiring2 ? m_pFiring2 : m_pFiring1;
  zCMatrix4 m = root;
  // The muzzle is placed by the root matrix, which has no roll, so banking does not move the point
  // a shot leaves from.
  if (muzzle) zCMatrix4::MultiplyFull(muzzle->m_m4Transform, root, m);
  const zCVec3 at = m.GetTranslation();
  // The muzzle flash flies on with the fighter.
  if (zCFxGo* fx = s.m_pShootFx.Get()) fx->PlayAt(at, m_oRotation, m_v3Velocity);
  if (m_pRunManager && s.m_iProjectileIndex >= 0) {
    // Row 2 is the muzzle's own z axis, so the model sets the direction of fire. If it has no
    // length, the craft's forward axis is used.
    zCVec3 along = m.GetRow(2);
    if (!along.SafeNormalize()) along = SfForward(m_oRotation);
    m_pRunManager->m_oProjectileManager.Fire(s.m_iProjectileIndex, m_pRunManager->m_pLibrary, at, along,
                                             GetFightingFaction(), nullptr);
  } else if (m_pRunManager && m_pGroup && s.m_iRunEntityIndex >= 0) {
    // A launched entity goes along the craft's heading, not the muzzle's axis.
    const zCVec3 f = SfForward(m_oRotation);
    if (zCVhRunEntity* launched = zVhSpawnRunEntity(*m_pRunManager, s.m_iRunEntityIndex, *m_pGroup, at, f)) {
      launched->m_v3Velocity = f * s.m_fRunEntityShootSpeed;
      // The spawned call is posted to the deferred calls, not made in the middle of this update,
      // after the velocity has been set.
      if (zCTNodeList<zCDeferredCall>* calls = GetDeferredCalls()) zPostMemberCall(*calls, launched->m_oSpawnedCall, 0);
    }
  }
  // Counted down whether or not something could be launched; UpdateWeapons relies on it to leave
  // its loop.
  --m_uShotsLeft;
  m_bAltMuzzle = !m_bAltMuzzle;
  // Added to the timer, not assigned, so that a late shot does not delay the following ones.
  m_fShotTimer += s.m_fShootInARowPeriod;
}

// Draws what the last Fly stored and computes no forces itself. Without settings only the base
// class draws.
void zCVhStarfighterEntity::DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings) {
  zCVhRunEntity::DebugDraw(drawer, pSettings);
  if (!pSettings) return;
  const zCVhStarfighterEntitySettings& s = GetStarfighterSettings();
  const zCVec3 P = m_v3Position;
  const zCVec3 f = SfForward(m_oRotation);
  const zFloat scale = pSettings->m_fSteeringScale;
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  const auto line = [&](const zCVec3& force, const zCColor& colour) {
    drawer.DrawLineColoured(P, P + force * scale, 0.1f, colour, params);
  };
  if (pSettings->m_bSteering) {
    // A steering range and its force share a colour, so the two can be matched on screen.
    const zCColor magenta(1.0f, 0.0f, 1.0f, 1.0f), blue(0.0f, 0.0f, 1.0f, 1.0f), cyan(0.0f, 1.0f, 1.0f, 1.0f),
        yellow(1.0f, 1.0f, 0.0f, 1.0f);
    const zFloat radius = m_oPositioningNode.m_bHasRadius ? m_oPositioningNode.m_fRadius : 0.0f;
    zVhDrawSteeringDef(s.m_oCohesionDef, P, f, magenta, drawer, radius);
    line(m_v3Cohesion, magenta);
    zVhDrawSteeringDef(s.m_oSeparationDef, P, f, blue, drawer, radius);
    line(m_v3Separation, blue);
    zVhDrawSteeringDef(s.m_oShipSeparationDef, P, f, cyan, drawer, radius);
    line(m_v3ShipSeparation, cyan);
    zVhDrawSteeringDef(s.m_oAlignementDef, P, f, yellow, drawer, radius);
    line(m_v3Alignment, yellow);
    line(m_v3TargetForce, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
  }
  if (pSettings->m_bLocomotion) {
    // Bright green is the force applied after LimitForce and dark green the one asked for, so a
    // gap between them shows the limits at work.
    line(m_v3LimitedForce, zCColor(0.0f, 1.0f, 0.0f, 1.0f));
    line(m_v3TotalForce, zCColor(0.0f, 0.5f, 0.0f, 1.0f));
  }
  if (pSettings->m_bAttack) {
    zDrawDirectionCone(P, drawer, f, zCColor(1.0f, 0.0f, 0.0f, 1.0f), s.m_fShootRange, 0.19634955f);
    char text[32];
    // The label shows the time left until the next burst may start; the text is bounded by the
    // buffer's size.
    std::snprintf(text, sizeof text, "%gs", double(m_fVolleyTimer));
    zSDebugText label;
    label.m_sText = text;
    label.m_v3Position = P;
    label.m_fSize = 1.0f;
    label.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    drawer.DrawTextRef(label, zCTResourceRef<zCFont>());
  }
}
