/*
 * Works out a replacement matrix for one bone in three ways: pinned to its parent, swinging about
 * Z, or turned towards a point. Each Apply writes the controller's own m_mResult and answers its
 * address, so the next Apply on that controller overwrites what an earlier caller still points at.
 */
#include "engine/scene3d/zBoneCtrl.h"

#include "common/math/zScalar.h"
#include "engine/scene3d/z3dGraphNode.h"

// Only the translation row is ever written here; the other rows keep whatever m_mResult was given.
const zCMatrix4* zCFixedBoneCtrl::Apply(const zCTArray<zCMatrix4>& matrices) {
  const zCSkeleton* skeleton = m_pSkeleton.Get();
  if (!skeleton || m_uBoneIndex >= skeleton->GetBoneCount()) return &m_mResult;
  const zUInt32 parent = skeleton->GetBone(m_uBoneIndex).m_uParentId;
  if (parent == zCBone::kNoParent || parent >= matrices.GetCount()) return &m_mResult;
  // The owner's third axis (its Z row, not its position) is the offset.
  const zCVec3 offset = m_pOwner ? m_pOwner->GetWorldMatrix().GetRow(2) : zCVec3();
  m_mResult.SetRow(3, matrices[parent].GetTranslation() + offset);
  return &m_mResult;
}

// The time is taken over, not accumulated; a null time freezes the swing.
void zCRotateBoneCtrl::Update(const zSTimePair* time) {
  if (time) m_fTime = time->m_fTime;
}

const zCMatrix4* zCRotateBoneCtrl::Apply(const zCTArray<zCMatrix4>&) {
  // At time 0 the angle is already the full 0.3 rad; a swing repeats about every 0.42 s.
  const zFloat angle = 0.3f * zCos(15.0f * m_fTime);
  zCQuaternion::SetFromEuler(m_qRotation, zCVec3(0.0f, 0.0f, angle));
  zCMatrix4 rotation = zCMatrix4::Identity;
  zCMatrix4::SetRotationQuat(rotation, m_qRotation);
  const zCSkeleton* skeleton = m_pSkeleton.Get();
  const zCMatrix4& bind =
      skeleton && m_uBoneIndex < skeleton->GetBoneCount() ? skeleton->GetBone(m_uBoneIndex).m_mLocalBind : zCMatrix4::Identity;
  zCMatrix4::MultiplyFull(rotation, bind, m_mResult);
  return &m_mResult;
}

const zCMatrix4* zCBoneCtrlLookAt::Apply(const zCTArray<zCMatrix4>& matrices) {
  if (m_uBoneIndex >= matrices.GetCount()) return &m_mResult;
  zCMatrix4 toModel = zCMatrix4::Identity;
  if (m_pOwner && zCMatrix4::IsInvertible(m_pOwner->GetWorldMatrix())) zCMatrix4::Invert(m_pOwner->GetWorldMatrix(), toModel);
  zCVec3 target;
  zCMatrix4::TransformPoint(target, m_v3Target, toModel);
  const zCMatrix4& bone = matrices[m_uBoneIndex];
  // Copying the whole bone first keeps its position, since only the upper 3x3 is replaced below.
  m_mResult = bone;
  // A target on the bone gives no direction to look along: the bone keeps the rotation it has.
  const zCVec3 direction = target - bone.GetTranslation();
  if (!direction.IsNonZero()) return &m_mResult;
  zCQuaternion look;
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 1.0f, 0.0f), direction, look);
  zCMatrix4 rotation = zCMatrix4::Identity;
  zCMatrix4::SetRotationQuat(rotation, look);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) m_mResult.value[4 * row + col] = rotation.value[4 * row + col];
  }
  return &m_mResult;
}
