#pragma once
// Bone controllers: each overrides the matrix of one bone of a skeleton after the animation has
// posed it: a fixed offset from the parent bone, an oscillating turn, or a look towards a point in
// the world. The object that animates the skeleton holds its controllers, updates them every frame
// and writes what Apply answers back into its bone matrices.

#include "common/core/zFrameUpdater.h"
#include "common/core/zRef.h"
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zReflect.h"
#include "engine/scene3d/zSkeleton.h"

class zI3dGraphNode;

class zIBoneCtrl {
  Z_REFLECT_OBJECT(zIBoneCtrl, zCNullClass, 0x1da196, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  virtual ~zIBoneCtrl() = default;
  // True when Apply answers a matrix relative to the bone's bind pose rather than a final one.
  virtual bool IsLocal() const { return true; }
  // True when Apply answers a model-space matrix that replaces the bone's.
  virtual bool IsModelSpace() const { return false; }
  // The controlled bone's matrix from the skeleton's current bone matrices (model space, one per
  // bone); the answer lives in the controller until its next Apply.
  virtual const zCMatrix4* Apply(const zCTArray<zCMatrix4>& matrices) = 0;
  virtual void Update(const zSTimePair* time) { (void)time; }

  // Keeps the skeleton loaded; a copied controller shares it, raising its count.
  zCTRefPtr<zCSkeleton> m_pSkeleton;
  zUInt32 m_uBoneIndex = 0;
};

// Pins the bone to a fixed matrix whose translation follows the parent bone, offset by the owner's
// Z axis (the third row of its world matrix, scale included).
class zCFixedBoneCtrl : public zIBoneCtrl {
  Z_REFLECT_OBJECT(zCFixedBoneCtrl, zIBoneCtrl, 0x160a, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  bool IsLocal() const override { return false; }
  // A root bone (or a controller without a skeleton or with a bone out of range) gets the matrix
  // unchanged.
  const zCMatrix4* Apply(const zCTArray<zCMatrix4>& matrices) override;

  zCMatrix4 m_mResult = zCMatrix4::Identity;
  // The node that carries the skeleton; not owned.
  zI3dGraphNode* m_pOwner = nullptr;
};

// Turns the bone's bind pose to and fro about Z: 0.3 rad of amplitude at 15 rad/s.
class zCRotateBoneCtrl : public zIBoneCtrl {
  Z_REFLECT_OBJECT(zCRotateBoneCtrl, zIBoneCtrl, 0x160e, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  const zCMatrix4* Apply(const zCTArray<zCMatrix4>& matrices) override;
  // Keeps the running time.
  void Update(const zSTimePair* time) override;

  zCQuaternion m_qRotation;
  zCMatrix4 m_mResult = zCMatrix4::Identity;
  zFloat m_fTime = 0.0f;
};

// Turns the bone so that its Z axis points at a world point, Y leaning towards +Y; the bone keeps
// its position, and its rotation too while the point lies on it.
class zCBoneCtrlLookAt : public zIBoneCtrl {
  Z_REFLECT_OBJECT(zCBoneCtrlLookAt, zIBoneCtrl, 0x1611, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  bool IsLocal() const override { return false; }
  bool IsModelSpace() const override { return true; }
  const zCMatrix4* Apply(const zCTArray<zCMatrix4>& matrices) override;

  zCMatrix4 m_mResult = zCMatrix4::Identity;
  // The node that carries the skeleton; not owned. Without one the world is the model space.
  zI3dGraphNode* m_pOwner = nullptr;
  // In world coordinates.
  zCVec3 m_v3Target;
};
