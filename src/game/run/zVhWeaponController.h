#pragma once
// A gun's controller: its saved tuning (arc, ranges, turning, target scoring) and the run-time
// record that aims the gun and shows its range. Each frame it narrows its firing arc to the widest
// gap its own ship's hexes leave, scores the hostile targets in the arc, turns the gun towards the
// best one and says whether the gun may fire.

#include "common/core/zArray.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "game/hud/zVhGlobalPositioningNode.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhLocator.h"

class zCVhDebugDrawSettings;
class zCVhProjectileSettings;
class zCVhRunManager;
class zI3dGraphNode;
struct zSBoneMatrices;
struct zSBonePosePair;
class zCVhShipHex;
class zIDebugDrawer;
struct zSTimePair;

// A range of angles [lo, hi] in radians.
struct zSVhAngleInterval {
  zFloat m_fLo;
  zFloat m_fHi;
};
using zCVhAngleIntervals = zCTArray<zSVhAngleInterval>;

// Takes [a, b] out of every interval of the list, last to first: an interval inside it goes, one
// around it splits (the upper part appended), one it overlaps is cut back. The comparisons are
// strict, so an interval that only touches [a, b], or equals it, stays as it is.
void zVhSubtractInterval(zCVhAngleIntervals& intervals, zFloat a, zFloat b);
// The first of the widest intervals; none (both 0) when the list is empty or holds only points.
zSVhAngleInterval zVhWidestInterval(const zCVhAngleIntervals& intervals);

class zCVhWeaponControllerSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhWeaponControllerSettings, zISerializable, 0x2b71c58, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Weapon Controller Settings", version 1.5, the range and aiming groups.
  static void StaticConstructor(zCMetaClass* meta);

  // Every field; files before 1.2 hold none, the aim at ions came with 1.4, the three scoring
  // weights with 1.3 and the ion weight with 1.5.
  bool Serialize(zISerializer& serializer) override;

  // Angles in radians, distances in metres.
  zFloat m_fWeaponAngle = 1.0471976f;
  zFloat m_fWeaponMinRange = 5.0f;
  zFloat m_fWeaponMaxRange = 35.0f;
  zFloat m_fWeaponDetectionExpandRatio = 1.1f;
  zFloat m_fWeaponRotationMaxSpeed = 1.5707964f;
  zFloat m_fWeaponRotationMaxAcc = 25.132742f;
  zFloat m_fWeaponRotationSteeringRatio = 20.0f;
  zFloat m_fWeaponRotationBrakingAngle = 0.5235988f;
  zFloat m_fAimingDelta = 0.10471976f;
  zFloat m_fAimingDistWeight = 100.0f;
  zFloat m_fAimingAngleToCenterWeight = 5.0f;
  zFloat m_fAimingAngleToCurrentWeight = 5.0f;
  zFloat m_fAimingIonWeight = 10.0f;
  bool m_bAimHexBase = false;
  bool m_bAimSmall = true;
  bool m_bAimIon = false;
  bool m_bDetectOcclusion = true;
};

class zCVhWeaponController {
  // A plain reflected class, never saved: its meta class answers for it.
  Z_REFLECT(zCVhWeaponController, zCNullClass, 0x4b34e64, concrete)

 public:
  // Label "Weapon Controller".
  static void StaticConstructor(zCMetaClass* meta);

  zCVhWeaponController() = default;
  zCVhWeaponController(const zCVhWeaponController&) = delete;
  zCVhWeaponController& operator=(const zCVhWeaponController&) = delete;
  // The meshes go last one first.
  virtual ~zCVhWeaponController() = default;

  // The arc limits: ± half the scaled angle; with occlusion detection on and an owner, narrowed to
  // the widest gap that the own ship's hexes leave around the gun (both 0 when none is left).
  void UpdateArc();
  // The best hostile target in the arc (or none), scored by distance, nearness to the arc's middle
  // and to the current angle, and paralysis when aiming ions; a moving one is aimed at where a
  // projectile of the speed meets it. The out values keep what they held unless a target is found.
  zCVhGlobalPositioningNode* FindTarget(zFloat& fDistance, zFloat& fAimAngle, zFloat& fLeadAngle,
                                        zFloat fProjectileSpeed);
  // Aims (unless aimed by hand), decides whether the gun may fire and turns it.
  void Update(const zSTimePair& time);
  // Moves the current angle towards the aim angle at the settings' turning rates and keeps it within
  // half the scaled angle. The lead is the shot's business, not the barrel's.
  void TurnGun(const zSTimePair& time, zFloat fAimAngle, zFloat fLeadAngle);
  // On a gun whose locator follows a bone: that bone's rotation R in the local pose becomes R × T,
  // T the turn by the current angle about the up axis; the bone keeps its place and its children
  // turn with it once the pose is skinned. Nothing otherwise.
  void TurnBone(zSBonePosePair& pose) const;
  // The rest direction turned to the middle of the arc.
  zCVec3 GetCenterDirection() const;
  // The arc as a red sector at the maximum range, when the settings ask for attack drawings.
  void DrawDebug(const zCVhDebugDrawSettings* pSettings, zIDebugDrawer& drawer) const;
  // Lines from the gun to the predicted target point (red), along the current angle (white) and the
  // aim angle (green), and the chosen target's scores at the predicted point.
  void DrawAimDebug(zIDebugDrawer& drawer) const;

  // Keeps the run, the owner, the parent node, the gun's locator and the owner's two poses (the
  // current one and the one the range follows), then makes the three range meshes, empty, under the
  // parent with the library's second material override: the range and the angle in the player's
  // materials on faction 1, else in the enemy's, and the full range in the 3D area's. A material the
  // library has not loaded is reported once and leaves its mesh empty; the others are made. Answers
  // whether all three were.
  bool CreateRangeMeshes(zCVhRunManager* pRunManager, zCVhShipHex* pOwner, zI3dGraphNode* pParent,
                         const zCVhLocator* pLocator, const zSBoneMatrices* pCurrentPose,
                         const zSBoneMatrices* pRangePose);

  // Empties every range mesh that holds geometry.
  void ClearVisuals();
  // Shows the range around the gun while its ship is shown with ranges on, else clears it. A
  // rebuild (or a given target mesh) draws the whole firing band between the ranges into the
  // target (the firing mesh when none); otherwise the line from the minimum to the maximum range
  // at rest and the arc at the maximum range.
  void UpdateRangeDisplay(bool bRebuild, zCVhManualMesh* pTarget);

  const zCVhWeaponControllerSettings* m_pSettings = nullptr;
  zCVhRunManager* m_pRunManager = nullptr;
  zCVhShipHex* m_pHex = nullptr;
  // The owner's node and two bone-matrix arrays (the second one is the pose the range follows),
  // and the world matrices they give the gun.
  zSVhLocatorFollower m_oFollower;
  const zCVhLocator* m_pLocator = nullptr;
  zInt32 m_iFaction = 0;
  // 1: the player's colour.
  zInt32 m_iDisplayMode = 0;
  // Radians about the vertical axis: the gun's rest direction relative to its heading, its current
  // angle and speed, and the limits of its arc.
  zFloat m_fRestAngle = 0.0f;
  zFloat m_fAngle = 0.0f;
  zFloat m_fAngularSpeed = 0.0f;
  zFloat m_fArcScale = 1.0f;
  zFloat m_fUpperLimit = 0.0f;
  zFloat m_fLowerLimit = 0.0f;
  // The gun's projectile (none: the aiming assumes 100 m/s).
  const zCVhProjectileSettings* m_pProjectileSettings = nullptr;
  bool m_bEnabled = false;
  bool m_bManualAim = false;
  bool m_bMayFire = false;
  zCVec3 m_v3PredictedPosition;
  // The chosen target's distance, centre and current-angle scores.
  zFloat m_afScores[3] = {0.0f, 0.0f, 0.0f};
  zCVhGlobalPositioningNode* m_pTarget = nullptr;
  zFloat m_fAimAngle = 0.0f;
  zFloat m_fLeadAngle = 0.0f;
  // The minimum-range line, the maximum-range arc and the firing band.
  zCVhManualMesh m_aMeshes[3];
};
