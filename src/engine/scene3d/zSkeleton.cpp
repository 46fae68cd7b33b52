/*
 * Holds a hierarchy of bones as an array with parent indices and turns poses of local rotations
 * and positions into matrices. Rebuild checks the parents and works out m_vOrder, where a parent
 * stands before its children. ComputeBoneMatrices depends on that order, so Rebuild must succeed
 * after bones or parents change and before a pose is evaluated; loading calls it itself. Vectors
 * are rows and translation sits in row 3, so a child's matrix is its local one times its parent's.
 */
#include "engine/scene3d/zSkeleton.h"

#include "common/math/zColor.h"
#include "common/math/zDebugDrawer.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zReflectMembers.h"

#include <cmath>

namespace {

zCTResourceManager<zCSkeleton> g_oSkeletons;

// Rows 0-2 of the rotation of a unit quaternion, row vectors.
void SkeletonRotationRows(const zCQuaternion& q, zFloat (&r)[9]) {
  const zFloat x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
  // A quarter turn about z has z = w = 0.7071, which gives r[0] = 1 - 2 * 0.5 = 0 and r[1] = 2 *
  // 0.5 = 1: the x axis turns onto y.
  r[0] = 1.0f - 2.0f * (y * y + z * z);
  r[1] = 2.0f * (x * y + w * z);
  r[2] = 2.0f * (x * z - w * y);
  r[3] = 2.0f * (x * y - w * z);
  r[4] = 1.0f - 2.0f * (x * x + z * z);
  r[5] = 2.0f * (y * z + w * x);
  r[6] = 2.0f * (x * z + w * y);
  r[7] = 2.0f * (y * z - w * x);
  r[8] = 1.0f - 2.0f * (x * x + y * y);
}

// The rigid transform as a matrix; the fourth column is left as it is.
void SkeletonWritePose(const zSBonePose& pose, zCMatrix4& out) {
  zFloat r[9];
  SkeletonRotationRows(pose.m_oRotation, r);
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.value[4 * row + col] = r[3 * row + col];
  out.SetRow(3, pose.m_v3Position);
}

}  // namespace

zIResourceManager& zGetSkeletonManager() { return g_oSkeletons; }

void zSBoneMatrices::Init() {
  m_vMatrices.Clear();
  m_mRoot = zCMatrix4::Identity;
  m_oBounds = zCBox3::Empty;
}

// ---------------------------------------------------------------------------------------------------
// zCBone

Z_MEMBER_LIST(zCBone,
  Z_FIELD(m_sName, 0, nullptr),
  Z_FIELD(m_sSkinId, 0, nullptr),
  Z_FIELD(m_mSkinOffset, 0, nullptr),
  Z_FIELD(m_mBind, 0, nullptr),
  Z_FIELD(m_mLocalBind, 0, nullptr),
  Z_FIELD(m_uParentId, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCBone)

void zCBone::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

void zCBone::ComputeLocalBindMatrix() {
  m_mLocalBind = m_mBind;
  // A root, a bone without a skeleton and a parent index out of range all keep the bind matrix as
  // their local one.
  if (m_uParentId == kNoParent || !m_pSkeleton || m_uParentId >= m_pSkeleton->GetBoneCount()) return;
  // Reads the parent's bind matrix, not its local one, so bones can be processed in any order. A
  // change to a parent's bind calls for running this again on its children.
  const zCMatrix4& parent = m_pSkeleton->GetBone(m_uParentId).m_mBind;
  zCMatrix4 q = parent;
  if (zCMatrix4::IsInvertible(parent)) zCMatrix4::Invert(parent, q);
  // The inverse stands on the left: for parents with an unrotated bind pose this is local x parent.
  zCMatrix4::MultiplyFull(q, m_mBind, m_mLocalBind);
}

// ---------------------------------------------------------------------------------------------------
// zCSkeleton

void zCSkeleton::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Skeleton"_zl);
  meta->SetVersion(1, 1);
}

// Not the member list: loading checks the parents and rebuilds the order from them.
bool zCSkeleton::Serialize(zISerializer& serializer) {
  if (serializer.IsSaving()) {
    return zSerialize(serializer, m_vBones) && zSerializeRecordMember(serializer, m_oBindBox);
  }
  if (!zSerialize(serializer, m_vBones)) {
    serializer.NoteFailedMember(GetStaticClassId(), "m_vBones");
    zReportDamagedInput(serializer, "the skeleton's bones cannot be read");
    m_vBones.Clear();
    return false;
  }
  // Data of minor version 0 holds no box; reading one would eat into whatever follows it in the
  // stream.
  if (serializer.GetStoredClassVersion(GetStaticClassId()).m_uMinor >= 1) {
    if (!zSerializeRecordMember(serializer, m_oBindBox)) {
      serializer.NoteFailedMember(GetStaticClassId(), "m_oBindBox");
      zReportDamagedInput(serializer, "the skeleton's bind box cannot be read");
      m_vBones.Clear();
      return false;
    }
  }
  // The back pointer is not among a bone's stored members, so loading has to set it.
  for (zCBone& bone : m_vBones) bone.m_pSkeleton = this;
  // Rebuild overwrites m_oBindBox with one computed from the bones, so the stored box is kept
  // aside and put back after it.
  const zCBox3 stored = m_oBindBox;
  if (!Rebuild()) {
    zReportDamagedInput(serializer, "a bone of the skeleton names no bone as its parent or is not reached from a root");
    m_vBones.Clear();
    return false;
  }
  // Files from before the box was stored get it from the bones.
  if (serializer.GetStoredClassVersion(GetStaticClassId()).m_uMinor >= 1) m_oBindBox = stored;
  return true;
}

void zCSkeleton::Unload() {
  m_vBones.Clear();
  zIResource::Unload();
}

// Answers the first match when names repeat, and -1 for an unknown or empty name, so an unnamed
// bone cannot be found this way.
zInt32 zCSkeleton::FindBoneIndex(const zCStringView& name) const {
  if (name.IsEmpty()) return -1;
  for (zUInt32 i = 0; i < m_vBones.GetCount(); ++i)
    if (m_vBones[i].m_sName.Equals(name)) return zInt32(i);
  return -1;
}

// Without a root the answer is the bone count, one past the last index, so compare it before using
// it as an index.
zUInt32 zCSkeleton::GetRootBoneIndex() const {
  for (zUInt32 i = 0; i < m_vBones.GetCount(); ++i)
    if (m_vBones[i].m_uParentId == zCBone::kNoParent) return i;
  return m_vBones.GetCount();
}

// The reference points into the bone array and a later append may move it, so do not hold on to
// it. The new bone is not in the evaluation order until Rebuild runs.
zCBone& zCSkeleton::AddBone(const zCStringView& name) {
  zCBone& bone = m_vBones.Append(zCBone());
  bone.m_sName = name;
  bone.m_pSkeleton = this;
  return bone;
}

// Groups the bones by parent with a counting sort, then walks down from the roots. On failure
// m_vOrder is left empty, which makes ComputeBoneMatrices produce no matrices, but the parents and
// the bind box have already been renewed.
bool zCSkeleton::Rebuild() {
  m_bFlag = 0;
  const zUInt32 n = m_vBones.GetCount();
  m_vOrder.Clear();
  m_vParents.Resize(n);
  for (zUInt32 i = 0; i < n; ++i) m_vParents[i] = m_vBones[i].m_uParentId;
  ComputeBindBox();

  // The children of every bone in array order, one run per parent (slot n holds the roots).
  zCTArray<zUInt32> runStart;
  // One slot for each of the n parents, one for the roots, and one more so that the last run has
  // an end.
  runStart.Resize(n + 2);
  for (zUInt32& s : runStart) s = 0;
  for (zUInt32 i = 0; i < n; ++i) {
    const zUInt32 parent = m_vParents[i];
    // A bone that names itself as its parent passes this range test and is caught by the count at
    // the end.
    if (parent != zCBone::kNoParent && parent >= n) return false;
    // Counting one slot up makes the running sum below yield the start of each run. With bone 0 a
    // root and bones 1 and 2 its children, the counts 0, 2, 0, 0, 1 become 0, 2, 2, 2, 3: bone 0's
    // children fill places 0 and 1, the root place 2.
    ++runStart[(parent == zCBone::kNoParent ? n : parent) + 1];
  }
  for (zUInt32 i = 1; i < n + 2; ++i) runStart[i] += runStart[i - 1];
  zCTArray<zUInt32> children;
  children.Resize(n);
  zCTArray<zUInt32> fill;
  fill.Resize(n + 1);
  // The cursors advance while filling, so they are a copy; runStart must stay intact for the walk.
  for (zUInt32 i = 0; i <= n; ++i) fill[i] = runStart[i];
  for (zUInt32 i = 0; i < n; ++i) {
    const zUInt32 parent = m_vParents[i] == zCBone::kNoParent ? n : m_vParents[i];
    children[fill[parent]++] = i;
  }

  // Every sibling is appended before the first sibling's children; a stack of the runs still to
  // descend into stands in for recursion, so a long chain of bones cannot exhaust the call stack.
  struct Pending {
    // Both fields are positions in m_vOrder, not bone indices.
    zUInt32 m_uNext;
    zUInt32 m_uEnd;
  };
  zCTArray<Pending> stack;
  m_vOrder.SetCapacity(n);
  auto appendChildren = [&](zUInt32 parentSlot) {
    const zUInt32 begin = m_vOrder.GetCount();
    for (zUInt32 c = runStart[parentSlot]; c < runStart[parentSlot + 1]; ++c) m_vOrder.Append(children[c]);
    // A bone without children pushes nothing, so each run on the stack starts with at least one
    // entry.
    if (m_vOrder.GetCount() > begin) stack.Append(Pending{begin, m_vOrder.GetCount()});
  };
  appendChildren(n);
  // If 0 has children 1 and 2, 1 has child 3, 2 has child 4 and 3 has child 5, the order comes out
  // as 0, 1, 2, 3, 5, 4.
  while (!stack.IsEmpty()) {
    Pending& top = stack[stack.GetCount() - 1];
    if (top.m_uNext == top.m_uEnd) {
      stack.RemoveAt(stack.GetCount() - 1);
      continue;
    }
    // The cursor moves on before appendChildren, which may grow the stack and leave the reference
    // top dangling.
    const zUInt32 bone = m_vOrder[top.m_uNext++];
    appendChildren(bone);
  }
  if (m_vOrder.GetCount() != n) {
    // A bone in a cycle has no root above it.
    m_vOrder.Clear();
    return false;
  }
  return true;
}

// Encloses the joints' bind positions, not the skin around them. Starting from the first bone
// keeps the origin out unless a bone extends the box to it.
void zCSkeleton::ComputeBindBox() {
  if (m_vBones.IsEmpty()) {
    m_oBindBox = zCBox3();
    return;
  }
  m_oBindBox = zCBox3(m_vBones[0].m_mBind.GetTranslation());
  for (const zCBone& bone : m_vBones) m_oBindBox.AddPoint(bone.m_mBind.GetTranslation());
}

void zCSkeleton::ComputeBoneMatrices(const zSBonePosePair& pose, zSBoneMatrices& out) const {
  const zUInt32 n = m_vOrder.GetCount();
  const zUInt32 k = pose.m_vBonePoses.GetCount();
  // An empty pose or one of the wrong size clears the matrices but leaves the bounds and root
  // matrix as they were. After a failed Rebuild n is 0, so any pose ends here.
  if (k == 0 || k != n) {
    out.m_vMatrices.Clear();
    return;
  }
  const zUInt32 previous = out.m_vMatrices.GetCount();
  out.m_vMatrices.Resize(n);
  // SkeletonWritePose does not touch the fourth column, so a new slot needs the identity's before
  // a root is written into it.
  for (zUInt32 i = previous; i < n; ++i) out.m_vMatrices[i] = zCMatrix4::Identity;
  zCMatrix4* matrices = out.m_vMatrices.GetItems();
  for (zUInt32 i = 0; i < n; ++i) {
    const zUInt32 a = m_vOrder[i];
    const zSBonePose& local = pose.m_vBonePoses[a];
    const zUInt32 parent = m_vParents[a];
    zCMatrix4& m = matrices[a];
    if (parent == zCBone::kNoParent) {
      SkeletonWritePose(local, m);
    } else {
      zFloat r[9];
      SkeletonRotationRows(local.m_oRotation, r);
      // The parent's matrix is already final, because m_vOrder puts it earlier.
      const zFloat* p = matrices[parent].value;
      const zFloat t[3] = {local.m_v3Position.m_fX, local.m_v3Position.m_fY, local.m_v3Position.m_fZ};
      // Rows (R, 0) and (t, 1) times the parent: the parent's fourth column is (0, 0, 0, 1).
      for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col)
          m.value[4 * row + col] = r[3 * row] * p[col] + r[3 * row + 1] * p[4 + col] + r[3 * row + 2] * p[8 + col];
        m.value[4 * row + 3] = 0.0f;
      }
      // With the parent at (1, 0, 0) and turned a quarter about z, a local position of (2, 0, 0)
      // becomes 2 * (0, 1, 0) + (1, 0, 0) = (1, 2, 0).
      for (int col = 0; col < 3; ++col)
        m.value[12 + col] = t[0] * p[col] + t[1] * p[4 + col] + t[2] * p[8 + col] + p[12 + col];
      m.value[15] = 1.0f;
    }
    // Starting over at the first bone keeps an earlier pose's bounds out of a reused result.
    if (i == 0) out.m_oBounds = zCBox3(m.GetTranslation());
    else out.m_oBounds.AddPoint(m.GetTranslation());
  }
  // The root delta is not multiplied into the bone matrices or bounds; whoever uses them has to
  // apply m_mRoot.
  SkeletonWritePose(pose.m_oRootDelta, out.m_mRoot);
}

void zCSkeleton::CopyBindMatrices(zSBoneMatrices& out) const {
  out.m_vMatrices.Resize(m_vBones.GetCount());
  for (zUInt32 i = 0; i < m_vBones.GetCount(); ++i) out.m_vMatrices[i] = m_vBones[i].m_mBind;
}

void zCSkeleton::CopyBindPose(zSBonePosePair& out) const {
  const zUInt32 n = m_vBones.GetCount();
  zResizeBonePoseArray(out.m_vBonePoses, n);
  for (zUInt32 i = 0; i < n; ++i) {
    // The local bind matrices must be current, from loading or ComputeLocalBindMatrix. A pose
    // holds rotation and position alone, so any scale in them has no place in it.
    const zCMatrix4& local = m_vBones[i].m_mLocalBind;
    zSBonePose& pose = out.m_vBonePoses[i];
    zCQuaternion::SetFromMatrix(pose.m_oRotation, local);
    pose.m_v3Position = local.GetTranslation();
  }
  out.m_oRootDelta = zSBonePose();
}

void zTurnPoseBone(zSBonePosePair& pose, zInt32 iBone, const zCVec3& axis, zFloat fAngle) {
  // The -1 of a failed FindBoneIndex ends here too, so its result can be passed on unchecked.
  if (iBone < 0 || zUInt32(iBone) >= pose.m_vBonePoses.GetCount()) return;
  // A quaternion holds half the angle, and the axis must have unit length as nothing normalizes
  // it. A turn by pi about z gives (0, 0, 1, 0).
  const zFloat s = std::sin(0.5f * fAngle);
  const zCQuaternion turn(axis.m_fX * s, axis.m_fY * s, axis.m_fZ * s, std::cos(0.5f * fAngle));
  zCQuaternion& rotation = pose.m_vBonePoses[zUInt32(iBone)].m_oRotation;
  // The Hamilton product turns its right factor first: R, then the turn.
  rotation = zCQuaternion::Product(turn, rotation);
}

namespace {

void SkeletonDrawBone(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCColor& colour, const zCVec3& from,
                      const zCMatrix4& bone) {
  zSDrawParams params;
  zCVec3 a, b;
  zCMatrix4::TransformPoint(a, from, transform);
  zCMatrix4::TransformPoint(b, bone.GetTranslation(), transform);
  drawer.DrawLineColoured(a, b, 1.0f, colour, params);
  zCMatrix4 axes;
  // The bone comes first and the transform second, matching the row vector order of the points
  // above.
  zCMatrix4::MultiplyFull(bone, transform, axes);
  drawer.DrawAxes(axes, 0.1f, 0.01f, params);
}

}  // namespace

void zCSkeleton::DrawBindPose(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCColor& colour) const {
  const zUInt32 n = m_vBones.GetCount();
  for (zUInt32 i = 0; i < n; ++i) {
    const zCBone& bone = m_vBones[i];
    const zUInt32 parent = bone.m_uParentId;
    // A parent index outside the array falls back to the origin, while DrawPose stops at a parent
    // without a matrix.
    const zCVec3 from = parent < n ? m_vBones[parent].m_mBind.GetTranslation() : zCVec3();
    SkeletonDrawBone(transform, drawer, colour, from, bone.m_mBind);
  }
}

void zCSkeleton::DrawPose(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCTArray<zCMatrix4>& matrices,
                          const zCColor& colour) const {
  // The matrices may belong to a different number of bones, so the smaller count keeps both arrays
  // in range.
  const zUInt32 count = m_vBones.GetCount() < matrices.GetCount() ? m_vBones.GetCount() : matrices.GetCount();
  for (zUInt32 i = 0; i < count; ++i) {
    const zUInt32 parent = m_vBones[i].m_uParentId;
    // Roots draw from the origin; a bone whose parent has no matrix ends the drawing.
    if (parent != zCBone::kNoParent && parent >= matrices.GetCount()) return;
    const zCVec3 from = parent == zCBone::kNoParent ? zCVec3() : matrices[parent].GetTranslation();
    SkeletonDrawBone(transform, drawer, colour, from, matrices[i]);
  }
}

void zResizeBonePoseArray(zCTArray<zSBonePose>& poses, zUInt n) {
  const zUInt count = poses.GetCount();
  if (n > count) {
    // The inserted slots are raw memory, so each pose is constructed in place instead of assigned.
    // Existing poses keep their values and the added ones hold no rotation at the origin.
    zSBonePose* added = poses.InsertUninit(count, n - count);
    for (zUInt i = 0; i < n - count; ++i) ::new (added + i) zSBonePose{zCQuaternion(0.0f, 0.0f, 0.0f, 1.0f), zCVec3(0.0f, 0.0f, 0.0f)};
  } else if (n < count) {
    poses.Truncate(n);
  }
}
