#pragma once
// Skeletons: the bone hierarchy of a skinned model, stored inside the geometry it skins. It gives
// the animation code its bones by name and the order in which their transforms combine, and turns
// a pose (one local rotation and position per bone) into the model-space bone matrices with which
// meshes are skinned.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"

class zCSkeleton;
class zIDebugDrawer;
class zCColor;

// A rigid transform: the rotation first, then the position.
struct zSBonePose {
  // The rotation's fields, then the position's, each one level deeper.
  bool Serialize(zISerializer& serializer);

  zCQuaternion m_oRotation;
  zCVec3 m_v3Position;
};
Z_DECLARE_RELOCATABLE(zSBonePose);

// Resizes an array of poses to n poses: new ones are identities (rotation 0, 0, 0, 1, position 0),
// kept ones stay as they are; n = 0 frees the storage, and a shrink reallocates to max(n, 8) only
// when that is at most half the capacity (the array's own shrink rule).
void zResizeBonePoseArray(zCTArray<zSBonePose>& poses, zUInt n);

// The pose of one skeleton: one local pose per bone in bone-array order, and the root motion of
// the step. No bones means that no pose was produced.
struct zSBonePosePair {
  zCTArray<zSBonePose> m_vBonePoses;
  // The change of heading about +Y and of horizontal position over the last step; identity while
  // root motion is off.
  zSBonePose m_oRootDelta;
  // The root as sampled at the previous step, from which the next delta is taken.
  zSBonePose m_oLastRoot;
};

// Turns one bone of a local pose: its rotation R becomes R x T (points are row vectors: R first),
// T the turn by the angle about the axis (a unit vector), in radians. A bone the pose does not hold
// (a negative index too) is left alone. The bone's children follow once the pose is skinned.
void zTurnPoseBone(zSBonePosePair& pose, zInt32 iBone, const zCVec3& axis, zFloat fAngle);

// The model-space bone matrices of a pose, the matrix of its root motion and the box of the bone
// positions.
struct zSBoneMatrices {
  // No matrices, the identity root matrix and the empty box.
  void Init();

  zCTArray<zCMatrix4> m_vMatrices;
  zCMatrix4 m_mRoot = zCMatrix4::Identity;
  zCBox3 m_oBounds = zCBox3::Empty;
};
// The name under which the game code knows the same record.
using zSMatrixBounds = zSBoneMatrices;

class zCBone : public zISerializable {
  Z_REFLECT_OBJECT(zCBone, zISerializable, 0x1614, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCBone() = default;
  zCBone(const zCBone& other) = default;
  zCBone& operator=(const zCBone& other) = default;

  bool Serialize(zISerializer& serializer) override;

  // The bind pose relative to the parent: inverse(parent bind) x bind, or the bind matrix itself
  // for a root. A parent whose bind matrix cannot be inverted stands in uninverted.
  void ComputeLocalBindMatrix();

  zCString m_sName;
  // The name under which meshes refer to the bone in their skin data.
  zCString m_sSkinId;
  // The inverse of the bind matrix: carries a vertex from model space into the bone's bind space.
  zCMatrix4 m_mSkinOffset = zCMatrix4::Identity;
  // The bone's model-space matrix in the bind pose.
  zCMatrix4 m_mBind = zCMatrix4::Identity;
  zCMatrix4 m_mLocalBind = zCMatrix4::Identity;
  // The parent's index in the bone array; all bits set for a root.
  zUInt32 m_uParentId = kNoParent;
  zCSkeleton* m_pSkeleton = nullptr;

  static constexpr zUInt32 kNoParent = 0xFFFFFFFFu;
};
Z_DECLARE_RELOCATABLE(zCBone);

class zCSkeleton : public zIResource {
  Z_REFLECT_OBJECT(zCSkeleton, zIResource, 0x1617, concrete)

 public:
  // Label "Skeleton", version 1.1 (the bind box is stored from minor 1 on).
  static void StaticConstructor(zCMetaClass* meta);

  zCSkeleton() = default;
  zCSkeleton(const zCSkeleton&) = delete;
  zCSkeleton& operator=(const zCSkeleton&) = delete;

  // The bones as a vector, then the bind box. Loading refuses a parent index that is neither -1
  // nor a bone's, and bones that no root reaches, with one report naming the file.
  bool Serialize(zISerializer& serializer) override;
  // Skeletons are read only as part of their geometry.
  bool LoadFromSource() override { return false; }
  // Destroys the bones; the order, the parents and the box stay.
  void Unload() override;
  bool UsesCookedCopy() const override { return false; }

  // -1 for an empty name or no match; the letter case counts.
  zInt32 FindBoneIndex(const zCStringView& name) const;
  // The first root bone; the bone count when there is none.
  zUInt32 GetRootBoneIndex() const;
  // A new bone without parent; the caller fills it and then rebuilds.
  zCBone& AddBone(const zCStringView& name);
  // The evaluation order, the parent indices and the bind box from the bones. False, with an empty
  // order, when a parent index is out of range or a bone is not reached from a root.
  bool Rebuild();
  // The forwarder of the importer's bind step.
  void ComputeLocalBind(zUInt32 bone) { m_vBones[bone].ComputeLocalBindMatrix(); }

  // Model-space matrices local x parent, parents first. A pose of no bones or of another bone count
  // frees the matrices and leaves the root matrix and the bounds as they were.
  void ComputeBoneMatrices(const zSBonePosePair& pose, zSBoneMatrices& out) const;
  // Each bone's bind matrix; root matrix and bounds untouched.
  void CopyBindMatrices(zSBoneMatrices& out) const;
  // Each bone's local bind matrix as a pose (rotation and position), in bone-array order; the
  // root motion is the identity. The pose a body shows while nothing plays.
  void CopyBindPose(zSBonePosePair& out) const;
  // A line from the parent (the origin for a root) to every bone and the bone's axes, carried by
  // the transform. DrawPose takes the positions from the matrices and stops at a bone whose parent
  // has no matrix.
  void DrawBindPose(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCColor& colour) const;
  void DrawPose(const zCMatrix4& transform, zIDebugDrawer& drawer, const zCTArray<zCMatrix4>& matrices,
                const zCColor& colour) const;

  zUInt32 GetBoneCount() const { return m_vBones.GetCount(); }
  const zCBone& GetBone(zUInt32 index) const { return m_vBones[index]; }
  zCBone& GetBone(zUInt32 index) { return m_vBones[index]; }

  zUInt8 m_bFlag = 0;
  zCTArray<zUInt32> m_vOrder;
  zCTArray<zUInt32> m_vParents;
  zFloat m_afSpare[2] = {0.0f, 0.0f};
  zCTArray<zCBone> m_vBones;
  zCBox3 m_oBindBox;

 private:
  void ComputeBindBox();
};

zIResourceManager& zGetSkeletonManager();
