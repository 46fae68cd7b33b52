/*
 * Places a zone by its own matrix and answers, on request, whether a target object's position lies
 * in it. Start activates the target pointer and Stop deactivates it, so a question asked without a
 * bound target gets false. The containment test relies on an orthonormal matrix, which Validate
 * checks; the drawing methods show the same extent and matrix that the test uses.
 */
#include "engine/components/zGoCptDetect.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaClass.h"
#include "engine/components/zGoCptLoad.h"
#include "common/core/zValidation.h"

#include <cmath>

Z_MEMBER_LIST(zCGoCptDetect,
  Z_FIELD(m_pTarget, 0x4791, "Detected target"),
  Z_FIELD(m_oExtent, 0x4792, "Extent"),
  Z_SAVED_NAMED(m_m4Transform, ""))

void zCGoCptDetect::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Detect component"_zl);
  meta->SetIcon("@ui\\icon_radar_32.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptDetect::zCGoCptDetect()
    : m_pTarget(static_cast<zIUniqueNameAccess*>(this), zGOPTR_SCOPE_NONE), m_oExtent(zCVec3(1.0f, 0.5f, 1.0f)) {}

// The listed fields are kept aside and put back on a failed load: a component cannot be copied whole.
bool zCGoCptDetect::Serialize(zISerializer& serializer) {
  return zSerializeComponentKeeping(serializer, *this, "a detect component's data is damaged or cut short",
                                    &zCGoCptDetect::m_pTarget, &zCGoCptDetect::m_oExtent,
                                    &zCGoCptDetect::m_m4Transform);
}

void zCGoCptDetect::Start() {
  zCGoComponent::Start();
  m_pTarget.Activate(zGOPTR_ACTIVATION);
}

void zCGoCptDetect::Stop() {
  // Undoes Start in reverse order: the target goes before the base component stops.
  m_pTarget.Deactivate();
  zCGoComponent::Stop();
}

namespace {

// Each axis row must have squared length 1 and each pair a dot product of 0, within the tolerance.
// A row stretched to length 1.001 gives 1.002001 and fails at 3e-6. Row 3, the origin, is not
// looked at.
bool IsOrthonormal(const zCMatrix4& m, zFloat tolerance) {
  const zCVec3 rows[3] = {m.GetRow(0), m.GetRow(1), m.GetRow(2)};
  for (const zCVec3& row : rows) {
    if (std::fabs(zCVec3::Dot(row, row) - 1.0f) > tolerance) return false;
  }
  return std::fabs(zCVec3::Dot(rows[0], rows[1])) <= tolerance && std::fabs(zCVec3::Dot(rows[0], rows[2])) <= tolerance &&
         std::fabs(zCVec3::Dot(rows[1], rows[2])) <= tolerance;
}

}  // namespace

void zCGoCptDetect::Validate(zInt32 mode, zCValidationReport* report) {
  if (mode != 0 || !report) return;
  m_pTarget.ValidateRequired("Detector has unknown target"_zl, *report, this);
  if (!IsOrthonormal(m_m4Transform, kOrthonormalTolerance)) report->Add(1, "Transform is not orthonormal"_zl, this);
}

bool zCGoCptDetect::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCExtentUnion::Draw(m_oExtent, m_m4Transform, drawer, params.m_oDrawParams);
  return true;
}

void zCGoCptDetect::DrawDebug(zIDebugDrawer& drawer) {
  zCExtentUnion::Draw(m_oExtent, m_m4Transform, drawer, zSDrawParams::zSDrawParamsDefault);
}

bool zCGoCptDetect::IsTargetInside() const {
  const zCGameObject* target = m_pTarget.GetBoundTarget();
  if (!target) return false;
  // Dotting the offset with each axis applies the transposed rotation. With the origin at (10, 0,
  // 0) and row 0 as (0, 0, 1), a target at (10, 0, 0.5) gets local x 0.5.
  const zCVec3 offset = target->GetPos() - m_m4Transform.GetRow(3);
  const zCVec3 local(zCVec3::Dot(m_m4Transform.GetRow(0), offset), zCVec3::Dot(m_m4Transform.GetRow(1), offset),
                     zCVec3::Dot(m_m4Transform.GetRow(2), offset));
  return zCExtentUnion::IsInside(local, m_oExtent);
}
