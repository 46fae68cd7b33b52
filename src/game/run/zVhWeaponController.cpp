#include "game/run/zVhWeaponController.h"

#include "common/core/zPhysicalUnit.h"
#include "common/math/zColor.h"
#include "common/math/zQuaternion.h"
#include "common/reflection/zMetaClass.h"
#include "game/kit/zVhMemberRows.h"
#include "game/ship/zVhShip.h"

namespace {

constexpr zSz kRange = "Weapon Range";
constexpr zSz kAiming = "Weapon Aiming";
// Half the width of the range line and of the maximum-range arc.
constexpr zFloat kHalfLine = 0.15f;
constexpr zUInt32 kSegmentsPerTurn = 128;

}  // namespace

// Saved in the order files hold them, shown in the editor's: the range group, then the aiming one.
// Files before 1.2 hold nothing; a field a file does not hold keeps its default.
Z_MEMBER_LIST(zCVhWeaponControllerSettings,
  zSince(2, zVhShownIn(kAiming, 5, Z_FIELD(m_fAimingDelta, 0, "Aiming Delta"), &zUnitRadian)),
  zSince(2, zVhShownIn(kRange, 0, Z_FIELD(m_fWeaponAngle, 0, "Angle"), &zUnitRadian)),
  zSince(2, zVhShownIn(kRange, 1, Z_FIELD(m_fWeaponMinRange, 0, "Min Range"), &zUnitMeter)),
  zSince(2, zVhShownIn(kRange, 2, Z_FIELD(m_fWeaponMaxRange, 0, "Max Range"), &zUnitMeter)),
  zSince(2, zVhShownIn(kRange, 3, Z_FIELD(m_fWeaponDetectionExpandRatio, 0, "Detection Range Expand"))),
  zSince(2, zVhShownIn(kAiming, 13, Z_FIELD(m_fWeaponRotationMaxSpeed, 0, "Rotation Max Speed"), &zUnitRadianPerSecond)),
  zSince(2, zVhShownIn(kAiming, 14, Z_FIELD(m_fWeaponRotationMaxAcc, 0, "Rotation Max Acc"))),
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
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhWeaponControllerSettings, "weapon controller settings are damaged or cut short")

void zCVhWeaponControllerSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Weapon Controller Settings"_zl);
  meta->SetVersion(1, 5);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhWeaponController::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Weapon Controller"_zl); }

void zCVhWeaponController::ClearVisuals() {
  for (zCVhManualMesh& mesh : m_aMeshes) {
    if (mesh.HasGeometry()) mesh.ClearGeometry();
  }
}

void zCVhWeaponController::UpdateRangeDisplay(bool bRebuild, zCVhManualMesh* pTarget) {
  if (!m_pHex) return;
  if (!m_pHex->m_pShip || !m_pHex->m_pShip->ShowsRanges() || !m_pSettings) {
    ClearVisuals();
    return;
  }
  // The gun in its object's space: on a bone, that bone of the pose the range follows.
  zCMatrix4 gun = zCMatrix4::Identity;
  if (m_pLocator && m_pLocator->m_iBone == -1) gun = m_pLocator->GetObjectMatrix();
  else if (m_pLocator && m_oFollower.m_apBoneMatrices[1]) gun = m_pLocator->GetBoneMatrix(*m_oFollower.m_apBoneMatrices[1]);
  const zCVec3 origin = gun.GetTranslation();
  const zCVec3 p(origin.m_fX, 0.0f, origin.m_fZ);
  const zFloat heading = gun.GetRow(2).GetYaw();
  const zFloat start = heading + m_fUpperLimit, end = heading + m_fLowerLimit;
  const zFloat m = m_pSettings->m_fWeaponMinRange, M = m_pSettings->m_fWeaponMaxRange;

  if (bRebuild || pTarget) {
    m_aMeshes[0].ClearGeometry();
    m_aMeshes[1].ClearGeometry();
    const zCColor colour = m_iDisplayMode == 1 ? zCColor(0.0f, 1.0f, 0.9294f, 1.0f) : zCColor(1.0f, 0.0f, 0.0f, 1.0f);
    zCVhManualMesh& target = pTarget ? *pTarget : m_aMeshes[2];
    target.BuildArc(p, (m + M) * 0.5f, start, end, M - m, kSegmentsPerTurn, 0.0f, 0.0f, 0.0f, 0.0f, colour);
    return;
  }
  zCQuaternion rest;
  zCQuaternion::SetFromEuler(rest, zCVec3(0.0f, m_fRestAngle, 0.0f));
  zCVec3 v;
  zCQuaternion::Rotate(v, zCVec3(0.0f, 0.0f, 1.0f), rest);
  v.m_fY = 0.0f;
  const zCColor white(1.0f, 1.0f, 1.0f, 1.0f);
  m_aMeshes[0].BuildLine(p + v * m, p + v * M, 2.0f * kHalfLine, white);
  m_aMeshes[1].BuildArcBetween(p, M - kHalfLine, M + kHalfLine, start, end, 0.0f, 0.0f, 0.2f, 0.49f, white);
  m_aMeshes[2].ClearGeometry();
}
