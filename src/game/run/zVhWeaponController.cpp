/*
 * Aims a ship's gun and draws its range. UpdateArc works out the two limits of the free arc, as
 * angles from the rest angle, cutting away what the ship's own hexes hide. Each Update picks a
 * target through FindTarget, decides whether the gun may fire, then lets TurnGun move the gun's
 * angle, which TurnBone puts into a pose. The follower carries two world matrices: slot 0, the
 * current pose, serves targeting, and slot 1, the range pose, serves the arc. CreateRangeMeshes
 * sets the hex, locator and follower that the others read, so it comes first.
 */
#include "game/run/zVhWeaponController.h"

#include "common/core/zFrameUpdater.h"
#include "common/core/zPhysicalUnit.h"
#include "common/core/zString.h"
#include "common/math/zColor.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaClass.h"
#include "engine/render/zFont.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhApproach.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSteering.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

constexpr zSz kRange = "Weapon Range";
constexpr zSz kAiming = "Weapon Aiming";
// Half the width of the range line and of the maximum-range arc.
constexpr zFloat kHalfLine = 0.15f;
constexpr zUInt32 kSegmentsPerTurn = 128;
// The speed aimed for when the gun names no projectile.
constexpr zFloat kDefaultProjectileSpeed = 100.0f;
// Positioning kinds: ship hexes, empty hex slots, run entities and small run entities.
constexpr zInt32 kKindHex = 1;
constexpr zInt32 kKindHexBase = 2;
constexpr zInt32 kKindEntity = 4;
constexpr zInt32 kKindSmallEntity = 5;

// Horizontal, turned from +z towards +x by the angle.
zCVec3 YawDirection(zFloat fAngle) { return zCVec3(std::sin(fAngle), 0.0f, std::cos(fAngle)); }

// Rounding, or a radius larger than the distance, can push a ratio past 1, where asin gives NaN;
// clamped, it gives a quarter turn at most.
zFloat SafeAsin(zFloat x) { return std::asin(std::clamp(x, -1.0f, 1.0f)); }

bool IsEntityKind(zInt32 iKind) { return iKind == kKindEntity || iKind == kKindSmallEntity; }

bool IsAsteroid(const zCVhGlobalPositioningNode* pNode) {
  return IsEntityKind(pNode->m_iKind) && pNode->m_pOwnerMetaClass &&
         pNode->m_pOwnerMetaClass->IsKindOf(zCVhAsteroidEntity::GetStaticMetaClass());
}

// The out-of-order time of a candidate's owner: a hex's for kind 1, a run entity's for kinds 4 and
// 5; none for anything else.
const zSVhOutOfOrderTimer* OutOfOrderOf(const zCVhGlobalPositioningNode* pNode) {
  // The owner pointer is cast by the node's kind alone, so a node's kind must match the class of
  // its owner.
  if (!pNode->m_pOwner) return nullptr;
  if (pNode->m_iKind == kKindHex) return &static_cast<const zCVhShipHex*>(pNode->m_pOwner)->m_oOutOfOrder;
  if (IsEntityKind(pNode->m_iKind)) return &static_cast<const zCVhRunEntity*>(pNode->m_pOwner)->m_oOutOfOrder;
  return nullptr;
}

bool IsMoving(const zCVhGlobalPositioningNode* pNode) { return pNode->m_bHasVelocity && !pNode->m_v3Velocity.IsZero(); }

}  // namespace

// Removes the span from a to b from every interval, with a not above b. Taking 0.3 to 0.8 from
// -0.5 to 0.5 leaves -0.5 to 0.3, and a span that lies wholly outside an interval changes nothing.
void zVhSubtractInterval(zCVhAngleIntervals& intervals, zFloat a, zFloat b) {
  // Walking backwards keeps the indices still to visit valid while entries are removed, and pieces
  // appended at the end are not visited again.
  for (zUInt i = intervals.GetCount(); i-- > 0;) {
    const zSVhAngleInterval range = intervals[i];
    if (a < range.m_fLo && b > range.m_fHi) {
      intervals.RemoveAt(i);
    } else if (a > range.m_fLo && b < range.m_fHi) {
      // The span lies inside, so the interval splits: -0.5 to 0.5 without -0.1 to 0.2 becomes -0.5
      // to -0.1 and 0.2 to 0.5. The upper end comes from the copy, since the entry itself has just
      // been shortened.
      intervals[i].m_fHi = a;
      intervals.Append(zSVhAngleInterval{b, range.m_fHi});
    } else {
      zSVhAngleInterval& cut = intervals[i];
      if (a > cut.m_fLo) cut.m_fHi = std::min(cut.m_fHi, a);
      if (b < cut.m_fHi) cut.m_fLo = std::max(cut.m_fLo, b);
    }
  }
}

// On equal widths the earlier interval wins; an empty list gives 0 to 0.
zSVhAngleInterval zVhWidestInterval(const zCVhAngleIntervals& intervals) {
  zSVhAngleInterval widest{0.0f, 0.0f};
  zFloat width = 0.0f;
  for (const zSVhAngleInterval& range : intervals) {
    if (range.m_fHi - range.m_fLo > width) {
      width = range.m_fHi - range.m_fLo;
      widest = range;
    }
  }
  return widest;
}

// Saved in the order files hold them, shown in the editor's: the range group, then the aiming one.
// Files before 1.2 hold nothing; a field a file does not hold keeps its default.
Z_MEMBER_LIST(zCVhWeaponControllerSettings,
  zSince(2, zVhShownIn(kAiming, 5, Z_FIELD(m_fAimingDelta, 0, "Aiming Delta"), &zUnitRadian)),
  zSince(2, zVhShownIn(kRange, 0, Z_FIELD(m_fWeaponAngle, 0, "Angle"), &zUnitRadian)),
  zSince(2, zVhShownIn(kRange, 1, Z_FIELD(m_fWeaponMinRange, 0, "Min Range"), &zUnitMeter)),
  zSince(2, zVhShownIn(kRange, 2, Z_FIELD(m_fWeaponMaxRange, 0, "Max Range"), &zUnitMeter)),
  zSince(2, zVhShownIn(kRange, 3, Z_FIELD(m_fWeaponDetectionExpandRatio, 0, "Detection Range Expand"))),
  zSince(2, zVhShownIn(kAiming, 13, Z_FIELD(m_fWeaponRotationMaxSpeed, 0, "Rotation Max Speed"), &zUnitRadianPerSecond)),
  zSince(2, zVhShownIn(kAiming, 14, Z_FIELD(m_fWeaponRotationMaxAcc, 0, "Rotation Max Acc"), &zUnitRadianPerSecond2)),
  zSince(2, zVhShownIn(kAiming, 15, Z_FIELD(m_fWeaponRotationSteeringRatio, 0, "Rotation Steering Ratio"))),
  zSince(2, zVhShownIn(kAiming, 16, Z_FIELD(m_fWeaponRotationBrakingAngle, 0, "Rotation Braking Angle"), &zUnitRadian)),
  zSince(2, zVhShownIn(kAiming, 10, Z_FIELD(m_bAimHexBase, 0, "Aim Hex Base"))),
  zSince(2, zVhShownIn(kAiming, 11, Z_FIELD(m_bAimSmall, 0, "Aim Small"))),
  zSince(4, zVhShownIn(kAiming, 12, Z_FIELD(m_bAimIon, 0, "Aim Ion"))),
  zSince(2, zVhShownIn(kRange, 4, Z_FIELD(m_bDetectOcclusion, 0, "Detect occlusion"))),
  zSince(3, zVhShownIn(kAiming, 6, Z_FIELD(m_fAimingDistWeight, 0, "Aiming Dist Weight"))),
  zSince(3, zVhShownIn(kAiming, 7, Z_FIELD(m_fAimingAngleToCenterWeight, 0, "Aiming AngleToCenter Weight"))),
  zSince(3, zVhShownIn(kAiming, 8, Z_FIELD(m_fAimingAngleToCurrentWeight, 0, "Aiming AngleToCurrent Weight"))),
  zSince(5, zVhShownIn(kAiming, 9, Z_FIELD(m_fAimingIonWeight, 0, "Aiming Ion Weight"))))
// Read whole or not at all: a gun must not aim by half a tuning.
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCVhWeaponControllerSettings, [](zISerializer& loader, zCVhWeaponControllerSettings&) {
  zReportDamagedInput(loader, "weapon controller settings are damaged or cut short");
})

void zCVhWeaponControllerSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Weapon Controller Settings"_zl);
  // The minor version equals the highest one named in the member list; a field added later needs
  // both raised together.
  meta->SetVersion(1, 5);
  zDeclareMemberList(meta, GetMemberList());
  using S = zCVhWeaponControllerSettings;
  // In radians these are a 240 degree arc and ten full turns, the latter per second for speed and
  // per second squared for acceleration.
  constexpr zFloat kWideArc = 4.1887903f, kFastTurn = 62.831852f;
  zVhClampField(meta, &S::m_fWeaponAngle, 0.0f, kWideArc);
  zVhClampField(meta, &S::m_fWeaponMinRange, 0.0f, 10000.0f);
  zVhClampField(meta, &S::m_fWeaponMaxRange, 0.0f, 10000.0f);
  zVhClampField(meta, &S::m_fWeaponDetectionExpandRatio, 0.0f, 10.0f);
  zVhClampField(meta, &S::m_fWeaponRotationMaxSpeed, 0.0f, kFastTurn);
  zVhClampField(meta, &S::m_fWeaponRotationMaxAcc, 0.0f, kFastTurn);
  zVhClampField(meta, &S::m_fWeaponRotationSteeringRatio, 0.0f, 1000.0f);
  zVhClampField(meta, &S::m_fWeaponRotationBrakingAngle, 0.0f, kWideArc);
  zVhClampField(meta, &S::m_fAimingDelta, 0.0f, 3.1415927f);
  for (zFloat S::*weight : {&S::m_fAimingDistWeight, &S::m_fAimingAngleToCenterWeight, &S::m_fAimingAngleToCurrentWeight,
                            &S::m_fAimingIonWeight})
    zVhClampField(meta, weight, 0.0f, 1000.0f);
}

void zCVhWeaponController::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Weapon Controller"_zl); }

namespace {

// The library's material slots of the range meshes.
constexpr zInt32 kRangeMaterial = 9;
constexpr zInt32 kAngleMaterial = 10;
constexpr zInt32 kEnemyRangeMaterial = 18;
constexpr zInt32 kEnemyAngleMaterial = 19;
constexpr zInt32 kAreaMaterial = 20;

}  // namespace

bool zCVhWeaponController::CreateRangeMeshes(zCVhRunManager* pRunManager, zCVhShipHex* pOwner, zI3dGraphNode* pParent,
                                             const zCVhLocator* pLocator, const zSBoneMatrices* pCurrentPose,
                                             const zSBoneMatrices* pRangePose) {
  // The links are stored before the library is looked up, so the gun can still aim when this
  // returns false for want of meshes.
  m_pRunManager = pRunManager;
  m_pHex = pOwner;
  m_pLocator = pLocator;
  m_oFollower.m_pNode = pParent;
  m_oFollower.m_apBoneMatrices[0] = pCurrentPose;
  m_oFollower.m_apBoneMatrices[1] = pRangePose;
  zCVhLibraryGo* library = pRunManager ? pRunManager->m_pLibrary : nullptr;
  if (!library) return false;
  const bool player = m_iFaction == 1;
  const struct {
    zInt32 iMaterial;
    zCStringView sName;
  } meshes[3] = {{player ? kRangeMaterial : kEnemyRangeMaterial, "WeaponRangeMesh"_zl},
                 {player ? kAngleMaterial : kEnemyAngleMaterial, "WeaponAngleMesh"_zl},
                 {kAreaMaterial, "WeaponFullRangeMesh"_zl}};
  bool all = true;
  for (zUInt i = 0; i < 3; ++i) {
    const zCTResourceRef<zCMaterial>* material = library->GetMaterial(meshes[i].iMaterial);
    // One failure does not end the loop: the remaining meshes are still created, and the result
    // only tells whether all three succeeded.
    if (!material || !m_aMeshes[i].Create(pParent, *material, meshes[i].sName, library->GetMaterialOverride(1))) all = false;
  }
  return all;
}

void zCVhWeaponController::ClearVisuals() {
  for (zCVhManualMesh& mesh : m_aMeshes) {
    if (mesh.HasGeometry()) mesh.ClearGeometry();
  }
}

// Draws in one of two forms. A rebuild or a given target mesh gets the filled band between minimum
// and maximum range; otherwise the gun shows a centre line and a thin arc at maximum range. Each
// form clears the controller's meshes that belong to the other.
void zCVhWeaponController::UpdateRangeDisplay(bool bRebuild, zCVhManualMesh* pTarget) {
  if (!m_pHex) return;
  if (!m_pHex->m_pShip || !m_pHex->m_pShip->ShowsRanges() || !m_pSettings) {
    ClearVisuals();
    return;
  }
  // The gun in its object's space: on a bone, that bone of the pose the range follows.
  zCMatrix4 gun = zCMatrix4::Identity;
  // A bone index of -1 means the locator sits on the object itself. Without a locator, or without
  // a range pose for a bone, the gun stays at the object's origin.
  if (m_pLocator && m_pLocator->m_iBone == -1) gun = m_pLocator->GetObjectMatrix();
  else if (m_pLocator && m_oFollower.m_apBoneMatrices[1]) gun = m_pLocator->GetBoneMatrix(*m_oFollower.m_apBoneMatrices[1]);
  const zCVec3 origin = gun.GetTranslation();
  // The height is dropped so that the range lies flat in the object's own plane, whatever the
  // mount's height.
  const zCVec3 p(origin.m_fX, 0.0f, origin.m_fZ);
  const zFloat heading = gun.GetRow(2).GetYaw();
  // The limits are offsets from the gun's heading, so they are added to it before the arc is
  // built.
  const zFloat start = heading + m_fUpperLimit, end = heading + m_fLowerLimit;
  const zFloat m = m_pSettings->m_fWeaponMinRange, M = m_pSettings->m_fWeaponMaxRange;

  if (bRebuild || pTarget) {
    m_aMeshes[0].ClearGeometry();
    m_aMeshes[1].ClearGeometry();
    const zCColor colour = m_iDisplayMode == 1 ? zCColor(0.0f, 1.0f, 0.9294f, 1.0f) : zCColor(1.0f, 0.0f, 0.0f, 1.0f);
    zCVhManualMesh& target = pTarget ? *pTarget : m_aMeshes[2];
    // The band is given by its middle radius and its width: ranges 10 and 50 make radius 30 and
    // width 40, which covers exactly 10 to 50.
    target.BuildArc(p, (m + M) * 0.5f, start, end, M - m, kSegmentsPerTurn, 0.0f, 0.0f, 0.0f, 0.0f, colour);
    return;
  }
  const zCVec3 v = YawDirection(m_fRestAngle);
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  m_aMeshes[0].BuildLine(p + v * m, p + v * M, 2.0f * kHalfLine, white);
  m_aMeshes[1].BuildArcBetween(p, M - kHalfLine, M + kHalfLine, start, end, 0.0f, 0.0f, 0.2f, 0.49f, white);
  m_aMeshes[2].ClearGeometry();
}

// Starts from an arc even about the rest angle: an angle of 2.0 at scale 1 gives limits of 1.0 and
// -1.0. With occlusion on, each hex in reach casts a shadow that is subtracted, and the widest gap
// left becomes the arc.
void zCVhWeaponController::UpdateArc() {
  if (!m_pSettings) return;
  const zCVhWeaponControllerSettings& s = *m_pSettings;
  const zFloat h = s.m_fWeaponAngle * m_fArcScale * 0.5f;
  m_fUpperLimit = h;
  m_fLowerLimit = -h;
  if (!s.m_bDetectOcclusion || !m_pHex || !m_pHex->m_pShip) return;
  // The world matrices are brought up to date here, before the range pose's matrix is read below.
  if (m_pLocator) m_pLocator->UpdateFollower(m_oFollower);
  // The pose the range follows: the hexes hide what the drawn arc would cross.
  const zCMatrix4& gun = m_oFollower.m_am4World[1];
  const zCVec3 origin = gun.GetTranslation();
  const zCVec3 side = gun.GetRow(0);
  zCVhGlobalPositioningNode::zCNodeArray nodes;
  // The arc's own angle, unscaled and unexpanded: the hexes are where they are.
  zCVhGlobalPositioningNode::QueryAlongSegment(&m_pHex->m_pShip->m_oPositioningNode, nodes,
                                               &m_pHex->m_oPositioningNode, kKindHex, origin, gun.GetRow(2),
                                               s.m_fWeaponMaxRange, s.m_fWeaponAngle * 0.5f);
  if (nodes.GetCount() == 0) return;
  zCVhAngleIntervals free;
  free.Append(zSVhAngleInterval{-h, h});
  for (const zCVhGlobalPositioningNode* node : nodes) {
    const zFloat r = node->m_bHasRadius ? node->m_fRadius : 0.0f;
    // A hex around the gun itself would shadow everything; it is the gun's own mount.
    if (!(zCVec3::DistanceXZ(origin, node->m_v3Position) > r)) continue;
    const zCVec3 towards = node->m_v3Position - origin;
    // The distance cannot be zero here: a hex at the gun's own spot was skipped above, even one
    // without a radius.
    const zFloat d = towards.GetNorm();
    // The side is the gun's x axis, so bearings grow from +z towards +x like the limits they are
    // subtracted from.
    const zFloat bearing = SafeAsin(zCVec3::Dot(towards / d, side));
    // A hex hides the angle whose sine is its radius over its distance. Radius 1 at distance 2
    // hides 0.52 to either side; at bearing 0.3 that cuts -0.22 to 0.82 out of an arc of -1.0 to
    // 1.0, and the wider rest, -1.0 to -0.22, is kept.
    const zFloat shadow = SafeAsin(r / d);
    zVhSubtractInterval(free, bearing - shadow, bearing + shadow);
    if (free.GetCount() == 0) {
      // With nothing left free the arc collapses to zero width instead of keeping its full limits.
      m_fUpperLimit = m_fLowerLimit = 0.0f;
      return;
    }
  }
  const zSVhAngleInterval widest = zVhWidestInterval(free);
  m_fUpperLimit = widest.m_fHi;
  m_fLowerLimit = widest.m_fLo;
}

zCVec3 zCVhWeaponController::GetCenterDirection() const {
  return YawDirection(m_fRestAngle + (m_fUpperLimit + m_fLowerLimit) * 0.5f);
}

// Gathers hostile nodes around the arc's centre, judges each at the point where a shot would meet
// it, and returns the one with the highest weighted total. Without a target it returns null, the
// distance stays at FLT_MAX and the predicted position is the gun's own; the two angles are left
// untouched, so the caller must set them beforehand.
zCVhGlobalPositioningNode* zCVhWeaponController::FindTarget(zFloat& fDistance, zFloat& fAimAngle, zFloat& fLeadAngle,
                                                             zFloat fProjectileSpeed) {
  const zCVec3 G = m_oFollower.m_am4World[0].GetTranslation();
  fDistance = FLT_MAX;
  m_v3PredictedPosition = G;
  zCVhRunManager* run = m_pSettings && m_pHex ? m_pHex->GetRunManager() : nullptr;
  if (!run) return nullptr;
  const zCVhWeaponControllerSettings& s = *m_pSettings;
  const zFloat m = (m_fUpperLimit + m_fLowerLimit) * 0.5f;
  // E is half the arc widened by the expand ratio: limits of 0.5 and -0.5 with a ratio of 1.2 give
  // 0.6. Its cosine lets the direction test below compare a dot product instead of an angle.
  const zFloat E = s.m_fWeaponDetectionExpandRatio * (m_fUpperLimit - m_fLowerLimit) * 0.5f;
  const zFloat c = std::cos(E);
  const zCVec3 C = GetCenterDirection();
  // S lies a quarter turn from C towards -x when C points along +z, which is why the angle is
  // subtracted from m when beta is worked out.
  const zCVec3 S(-C.m_fZ, 0.0f, C.m_fX);

  zCVhGlobalPositioningNode::zCNodeArray roots, candidates;
  run->GetHostileEntityLists(m_iFaction, roots);
  // With a ratio above 1 the search reaches past the maximum range, so a target still outside but
  // closing in can qualify by its predicted point.
  const zFloat reach = s.m_fWeaponMaxRange * s.m_fWeaponDetectionExpandRatio;
  for (zCVhGlobalPositioningNode* root : roots) {
    const auto query = [&](zInt32 iKind) {
      zCVhGlobalPositioningNode::QueryAlongSegment(root, candidates, nullptr, iKind, G, C, reach, E);
    };
    query(kKindHex);
    query(kKindEntity);
    if (s.m_bAimHexBase) query(kKindHexBase);
    if (s.m_bAimSmall) query(kKindSmallEntity);
  }
  if (s.m_bAimIon) {
    // Backwards, so that a removal does not skip the next candidate.
    for (zUInt i = candidates.GetCount(); i-- > 0;) {
      if (IsAsteroid(candidates[i])) candidates.RemoveAt(i);
    }
  }

  const zCVec3 ownVelocity = m_pHex->m_pShip->m_oPositioningNode.m_bHasVelocity
                                 ? m_pHex->m_pShip->m_oPositioningNode.m_v3Velocity
                                 : zCVec3::Zero;
  zCVhGlobalPositioningNode* best = nullptr;
  zFloat bestTotal = 0.0f;
  for (zCVhGlobalPositioningNode* candidate : candidates) {
    const bool moving = IsMoving(candidate);
    const zCVec3 P = moving ? zVhInterceptPoint(G, candidate->m_v3Position, candidate->m_v3Velocity, fProjectileSpeed)
                            : candidate->m_v3Position;
    const zFloat D = zCVec3::DistanceXZ(G, P);
    // The predicted distance counts, not the present one; the minimum range itself is out and the
    // maximum is in.
    if (!(s.m_fWeaponMinRange < D && D <= s.m_fWeaponMaxRange)) continue;
    zCVec3 U = P - G;
    // A point exactly on the gun has no direction and is dropped.
    if (!U.SafeNormalize() || !(zCVec3::Dot(C, U) > c)) continue;
    // Beta is measured from the rest angle, as the gun's angle is. With the arc's middle at 0.2
    // and the target 0.3 further towards +x, the dot product is -sin 0.3 and beta is 0.5.
    const zFloat beta = m - SafeAsin(zCVec3::Dot(U, S));
    // Nearer targets score higher: at a maximum range of 100, a distance of 25 gives 0.75 of the
    // weight.
    const zFloat distance = (s.m_fWeaponMaxRange - D) / s.m_fWeaponMaxRange * s.m_fAimingDistWeight;
    const zFloat centre = (E - std::fabs(beta)) / E * s.m_fAimingAngleToCenterWeight;
    // Favours what the gun already points at, which keeps it from swinging between similar
    // targets. With E at 0.6 and 0.3 left to turn, the share is (1.2 - 0.3) / 1.2 = 0.75.
    const zFloat current = (2.0f * E - std::fabs(beta - m_fAngle)) / (2.0f * E) * s.m_fAimingAngleToCurrentWeight;
    zFloat ion = 0.0f;
    if (s.m_bAimIon) {
      const zSVhOutOfOrderTimer* timer = OutOfOrderOf(candidate);
      // A target still out of order scores less the more of its time remains; one without a timer
      // gets the full weight.
      ion = s.m_fAimingIonWeight * (1.0f - (timer ? timer->GetRemainingShare() : 0.0f));
    }
    const zFloat total = distance + centre + current + ion;
    // Written as a negated test so that a NaN total is refused too. The first target needs a total
    // above zero, and a tie keeps the earlier one.
    if (!(total > bestTotal)) continue;
    bestTotal = total;
    best = candidate;
    m_afScores[0] = distance;
    m_afScores[1] = centre;
    m_afScores[2] = current;
    fDistance = D;
    fAimAngle = beta;
    m_v3PredictedPosition = P;
    fLeadAngle = 0.0f;
    if (moving) {
      const zCVec3 toP = P - G;
      const zFloat l = toP.GetNorm();
      // L points to the right of the line to P, towards +x when that line runs along +z, so a
      // target drifting that way gets a positive lead.
      const zCVec3 L(toP.m_fZ / l, 0.0f, -toP.m_fX / l);
      // W is where the target stands relative to the gun one second past P, with the ship's own
      // motion taken out. With P 10 ahead and a relative drift of 2 to the right, the lead is
      // asin(2 / 10.2), about 0.2.
      const zCVec3 W = P + (candidate->m_v3Velocity - ownVelocity) - G;
      const zFloat w = W.GetNorm();
      fLeadAngle = w > 0.0f ? SafeAsin(zCVec3::Dot(L, W) / w) : 0.0f;
    }
  }
  return best;
}

void zCVhWeaponController::Update(const zSTimePair& time) {
  m_pTarget = nullptr;
  m_bMayFire = false;
  // A manual aim angle is kept as it was set; otherwise a disabled gun heads back to its rest
  // angle.
  if (!m_bManualAim) m_fAimAngle = 0.0f;
  zFloat distance = FLT_MAX;
  if (m_bEnabled && !m_bManualAim && m_pSettings) {
    // FindTarget leaves this angle alone when it finds nothing, so an idle gun turns to the middle
    // of its free arc.
    m_fAimAngle = (m_fUpperLimit + m_fLowerLimit) * 0.5f;
    zFloat speed = kDefaultProjectileSpeed;
    // The class is checked before the cast, because only the laser settings are known here to hold
    // a speed; other projectiles aim with the default.
    if (m_pProjectileSettings && m_pProjectileSettings->GetMetaClass()->IsKindOf(zCVhProjectileLaserSettings::GetStaticMetaClass()))
      speed = static_cast<const zCVhProjectileLaserSettings*>(m_pProjectileSettings)->m_fSpeed;
    m_pTarget = FindTarget(distance, m_fAimAngle, m_fLeadAngle, speed);
  }
  if (m_pTarget && m_pSettings->m_fWeaponMaxRange >= distance) {
    const zFloat error = std::fabs(m_fAimAngle - m_fAngle);
    zFloat tolerance = m_pSettings->m_fAimingDelta;
    // A wide target forgives more: radius 2 at distance 20 adds atan(0.1), about 0.1, so a delta
    // of 0.05 becomes 0.15.
    if (m_pTarget->m_bHasRadius) tolerance += std::atan(m_pTarget->m_fRadius / distance);
    m_bMayFire = error < tolerance;
  }
  // The gun turns after the firing test, so that test judged the angle it held at the start of
  // this frame. It also turns without a target and under manual aim.
  TurnGun(time, m_fAimAngle, m_fLeadAngle);
}

void zCVhWeaponController::TurnGun(const zSTimePair& time, zFloat fAimAngle, zFloat) {
  if (!m_pSettings) return;
  const zCVhWeaponControllerSettings& s = *m_pSettings;
  zVhDampedApproach(m_fAngularSpeed, m_fAngle, fAimAngle, 0.0f, s.m_fWeaponRotationBrakingAngle,
                    s.m_fWeaponRotationMaxSpeed, s.m_fWeaponRotationMaxAcc, s.m_fWeaponRotationSteeringRatio, time.m_fDt);
  // The stop is the whole scaled arc, not the limits narrowed by occlusion: an angle of 2.0 at
  // scale 0.5 holds the gun within 0.5 either side of rest.
  const zFloat half = s.m_fWeaponAngle * m_fArcScale * 0.5f;
  m_fAngle = std::clamp(m_fAngle, -half, half);
}

void zCVhWeaponController::TurnBone(zSBonePosePair& pose) const {
  // A locator on the object itself has no bone to turn, so the pose stays unchanged.
  if (!m_pLocator || m_pLocator->m_iBone < 0) return;
  // A positive angle turns +z towards +x, as the gun's angles do.
  zTurnPoseBone(pose, m_pLocator->m_iBone, zCVec3(0.0f, 1.0f, 0.0f), m_fAngle);
}

void zCVhWeaponController::DrawDebug(const zCVhDebugDrawSettings* pSettings, zIDebugDrawer& drawer) const {
  if (!pSettings || !pSettings->m_bAttack || !m_pSettings) return;
  zCVec3 gun = m_oFollower.m_am4World[0].GetTranslation();
  gun.m_fY = 0.0f;
  // The cone takes the full opening, upper limit minus lower, about the middle of the free arc, so
  // it shows the occluded arc.
  zDrawDirectionCone(gun, drawer, GetCenterDirection(), zCColor(1.0f, 0.0f, 0.0f, 1.0f), m_pSettings->m_fWeaponMaxRange,
                     m_fUpperLimit - m_fLowerLimit);
}

// Draws a red line to the predicted position, a white one where the gun points and a green one
// where it should point. Both angles are offsets from the rest angle and need it added to become
// world directions.
void zCVhWeaponController::DrawAimDebug(zIDebugDrawer& drawer) const {
  if (!m_pSettings) return;
  const zCVec3 gun = m_oFollower.m_am4World[0].GetTranslation();
  const zFloat range = m_pSettings->m_fWeaponMaxRange;
  const zSDrawParams& params = zSDrawParams::zSDrawParamsDefault;
  drawer.DrawLineColoured(gun, m_v3PredictedPosition, 0.1f, zCColor(1.0f, 0.0f, 0.0f, 1.0f), params);
  drawer.DrawLineColoured(gun, gun + YawDirection(m_fRestAngle + m_fAngle) * range, 0.1f, zCColor(1.0f, 1.0f, 1.0f, 1.0f),
                          params);
  drawer.DrawLineColoured(gun, gun + YawDirection(m_fRestAngle + m_fAimAngle) * range, 0.1f,
                          zCColor(0.0f, 1.0f, 0.0f, 1.0f), params);
  char line[96];
  // The scores are those FindTarget stored for the last target it chose: distance, centre and
  // current angle, in that order.
  std::snprintf(line, sizeof line, "%.2f + %.2f + %.2f = %.2f", m_afScores[0], m_afScores[1], m_afScores[2],
                m_afScores[0] + m_afScores[1] + m_afScores[2]);
  zSDebugText text;
  text.m_sText = line;
  text.m_v3Position = m_v3PredictedPosition;
  text.m_fSize = 1.0f;
  text.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  drawer.DrawTextRef(text, zCTResourceRef<zCFont>());
}
