/*
 * Stores the transforms of several kinds of game object and keeps their copies in step. In the
 * dynamic kinds, SetPosition and SetRotation write both the initial and the current transform,
 * SetPos and SetRot change only the current one, and ResetCurrent copies the initial one over it.
 * The matrix kinds hold their rotation twice, as a quaternion and as matrix rows, so the two have
 * to be written together. The extent object adds a shape that is placed, bounded and drawn by the
 * initial matrix.
 */
#include "engine/components/zMatrixGo.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zReflectMembers.h"

// ---------------------------------------------------------------------------------------------------
// Dynamic position-rotation object

void zCDynPosRotGo::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Dynamic position-rotation"_zl); }

void zCDynPosRotGo::Register() {
  zCPosRotGo::Register();
  ResetCurrent();
}

// The reset comes first, so the base's Unregister already runs with the current transform equal to
// the initial one.
void zCDynPosRotGo::Unregister() {
  ResetCurrent();
  zCPosRotGo::Unregister();
}

void zCDynPosRotGo::Start() {
  zCPosRotGo::Start();
  ResetCurrent();
}

void zCDynPosRotGo::Stop() {
  ResetCurrent();
  zCPosRotGo::Stop();
}

void zCDynPosRotGo::SetPosition(const zCVec3& position) {
  m_v3InitPos = position;
  m_v3CurPos = position;
}

void zCDynPosRotGo::SetRotation(const zCQuaternion& rotation) {
  m_qInitRot = rotation;
  m_qCurRot = rotation;
}

// Writes the fields directly, without SetPos or SetRot, so a derived class that tracks changes
// there, as zCLocalTransformGo does, is not told of a reset.
void zCDynPosRotGo::ResetCurrent() {
  m_v3CurPos = m_v3InitPos;
  m_qCurRot = m_qInitRot;
}

// ---------------------------------------------------------------------------------------------------
// Matrix object

Z_MEMBER_LIST(zCMatrixGo,
  Z_SAVED(m_m4InitTransform),
  Z_SAVED(m_qInitRot))
Z_SERIALIZE_MEMBER_LIST(zCMatrixGo)

void zCMatrixGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Matrix"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCMatrixGo::SetRotation(const zCQuaternion& rotation) {
  m_qInitRot = rotation;
  zCMatrix4::SetRotationRowsFloat(m_m4InitTransform, rotation);
}

// ---------------------------------------------------------------------------------------------------
// Dynamic matrix object

void zCDynMatrixGo::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Dynamic matrix"_zl); }

void zCDynMatrixGo::Register() {
  zCMatrixGo::Register();
  ResetCurrent();
}

void zCDynMatrixGo::Start() {
  zCMatrixGo::Start();
  ResetCurrent();
}

void zCDynMatrixGo::Stop() {
  ResetCurrent();
  zCMatrixGo::Stop();
}

// Only the translation row changes, so a rotation given at run time by SetRot survives an edit of
// the position.
void zCDynMatrixGo::SetPosition(const zCVec3& position) {
  m_m4InitTransform.SetRow(3, position);
  m_m4CurTransform.SetRow(3, position);
}

void zCDynMatrixGo::SetRotation(const zCQuaternion& rotation) {
  zCMatrixGo::SetRotation(rotation);
  // Copying the whole matrix drops a run-time move: with the initial X at 0 and the current X at
  // 5, the current X becomes 0 again.
  m_m4CurTransform = m_m4InitTransform;
  m_qCurRot = rotation;
}

void zCDynMatrixGo::SetRot(const zCQuaternion& rotation) {
  m_qCurRot = rotation;
  zCMatrix4::SetRotationRowsFloat(m_m4CurTransform, rotation);
}

void zCDynMatrixGo::ResetCurrent() {
  m_m4CurTransform = m_m4InitTransform;
  m_qCurRot = m_qInitRot;
}

// ---------------------------------------------------------------------------------------------------
// Extent object

Z_MEMBER_LIST(zCExtentGo,
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_oExtent, 0x53c012, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zCExtentGo)

void zCExtentGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Extent"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCExtentGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = m_m4InitTransform;
  zCExtentUnion::GetBox(m_oExtent, bounds.m_oBox);
}

void zCExtentGo::DrawDebug(zIDebugDrawer& drawer) {
  if (IsStarted()) DrawExtent(zSDrawParams::zSDrawParamsDefault.m_cColor, drawer, true);
}

void zCExtentGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  DrawExtent(params.m_cColor, drawer, params.m_bSelected || params.m_bHovered);
}

// Scales the saved extent itself and leaves the matrix alone, so a later SetRotation, which wipes
// any scale from the matrix, does not undo it.
void zCExtentGo::ScaleExtent(const zCVec3& scale) { zCExtentUnion::Scale(scale, m_oExtent); }

void zCExtentGo::DrawExtent(const zCColor& colour, zIDebugDrawer& drawer, bool whole) const {
  // The defaults are the wireframe, untextured, unculled, depth-tested form at width 1.
  const zSDrawParams params(colour);
  if (whole) zCExtentUnion::Draw(m_oExtent, m_m4InitTransform, drawer, params);
  else zCExtentUnion::DrawFootprint(m_m4InitTransform, m_oExtent, drawer, params);
}
