#pragma once
// A gun's controller: its saved tuning (arc, ranges, turning, target scoring) and the run-time
// record that aims the gun and shows its range. For now the controller draws its range display;
// the aiming joins it with the gun hexes.

#include "common/math/zMatrix4.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhLocator.h"

class zCVhShipHex;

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

  // Empties every range mesh that holds geometry.
  void ClearVisuals();
  // Shows the range around the gun while its ship is shown with ranges on, else clears it. A
  // rebuild (or a given target mesh) draws the whole firing band between the ranges into the
  // target (the firing mesh when none); otherwise the line from the minimum to the maximum range
  // at rest and the arc at the maximum range.
  void UpdateRangeDisplay(bool bRebuild, zCVhManualMesh* pTarget);

  const zCVhWeaponControllerSettings* m_pSettings = nullptr;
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
  // The minimum-range line, the maximum-range arc and the firing band.
  zCVhManualMesh m_aMeshes[3];
};
