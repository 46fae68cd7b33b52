// What the three bone controllers make of a posed skeleton.

#include "engine/scene3d/zBoneCtrl.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/scene3d/z3dGraphNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// A node standing at a given world matrix.
struct PlacedNode : zI3dGraphNode {
  // The matrix is stored at once and ComputeWorldMatrix returns the same one, so the node stands
  // where the test put it whether its world matrix is read or recomputed.
  explicit PlacedNode(const zCMatrix4& world) { m_mWorld = world; }
  void ComputeWorldMatrix(zCMatrix4& out) override { out = m_mWorld; }
};

// Matrices here act on row vectors, so the translation sits in row 3.
zCMatrix4 TranslationBy(const zCVec3& t) {
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(3, t);
  return m;
}

// "root" at the origin and its child "hand".
void FillRootAndHand(zCSkeleton& skeleton) {
  skeleton.AddBone("root"_zl);
  zCBone& hand = skeleton.AddBone("hand"_zl);
  // Bones are numbered in the order they are added, so 0 is the root. The hand is bound one unit
  // above it in Y.
  hand.m_uParentId = 0;
  hand.m_mBind.SetRow(3, zCVec3(0.0f, 1.0f, 0.0f));
  // The parent link and the bind matrix are set first, then the skeleton is rebuilt, and only then
  // is each local bind computed. The rotating controller's test reads the hand's local bind from
  // here.
  skeleton.Rebuild();
  for (zUInt32 i = 0; i < skeleton.GetBoneCount(); ++i) skeleton.ComputeLocalBind(i);
}

// Taking the array by reference makes the compiler insist on exactly four rows. Only X, Y and Z of
// each row are compared, not the fourth column.
void ExpectRows(const zCMatrix4& m, const zCVec3 (&rows)[4]) {
  for (int r = 0; r < 4; ++r) {
    const zCVec3 row = m.GetRow(r);
    EXPECT_NEAR(row.m_fX, rows[r].m_fX, 1e-5f) << "row " << r;
    EXPECT_NEAR(row.m_fY, rows[r].m_fY, 1e-5f) << "row " << r;
    EXPECT_NEAR(row.m_fZ, rows[r].m_fZ, 1e-5f) << "row " << r;
  }
}

}  // namespace

TEST(zIBoneCtrl, EachControllerAnswersItsTwoQueries) {
  zCFixedBoneCtrl fixed;
  zCRotateBoneCtrl rotate;
  zCBoneCtrlLookAt lookAt;
  const zIBoneCtrl* controllers[] = {&fixed, &rotate, &lookAt};
  const bool local[] = {false, true, false};
  const bool modelSpace[] = {false, false, true};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(controllers[i]->IsLocal(), local[i]) << i;
    EXPECT_EQ(controllers[i]->IsModelSpace(), modelSpace[i]) << i;
  }
}

// The child's position is the parent's translation (1, 2, 3) plus the owner's Z row (0, -2, 0),
// which gives (1, 0, 3). The row goes in with its scale of 2; normalised, it would give Y = 1.
TEST(zCFixedBoneCtrl, ARootKeepsItsMatrixAndAChildFollowsItsParentOffsetByTheOwnersZRow) {
  zCSkeleton skeleton;
  FillRootAndHand(skeleton);
  zCTArray<zCMatrix4> matrices;
  matrices.Append(TranslationBy(zCVec3(1.0f, 2.0f, 3.0f)));
  matrices.Append(zCMatrix4::Identity);
  // Turned a quarter about X, scaled by 2 and moved: its Z row (0, -2, 0) differs from its
  // position (10, 0, 0).
  zCMatrix4 ownerWorld = TranslationBy(zCVec3(10.0f, 0.0f, 0.0f));
  ownerWorld.SetRow(0, zCVec3(2.0f, 0.0f, 0.0f));
  ownerWorld.SetRow(1, zCVec3(0.0f, 0.0f, 2.0f));
  ownerWorld.SetRow(2, zCVec3(0.0f, -2.0f, 0.0f));
  PlacedNode owner(ownerWorld);
  zCFixedBoneCtrl ctrl;
  ctrl.m_pSkeleton = &skeleton;
  ctrl.m_pOwner = &owner;
  zCMatrix4 fixed;
  zCMatrix4::SetRotationEuler(fixed, zCVec3(0.0f, 0.0f, 0.5f));
  // This translation must survive for the root and be replaced for the child, so the two paths
  // cannot be confused.
  fixed.SetRow(3, zCVec3(7.0f, 7.0f, 7.0f));
  ctrl.m_mResult = fixed;

  ctrl.m_uBoneIndex = 0;
  EXPECT_EQ(*ctrl.Apply(matrices), fixed) << "a root bone's matrix, however the owner stands";

  ctrl.m_uBoneIndex = 1;
  const zCMatrix4& result = *ctrl.Apply(matrices);
  EXPECT_EQ(result.GetTranslation(), zCVec3(1.0f, 0.0f, 3.0f)) << "the parent's translation plus the owner's Z row";
  // The first 12 values are rows 0 to 2; the translation starts at value 12 and was checked above.
  for (int i = 0; i < 12; ++i) EXPECT_EQ(result.value[i], fixed.value[i]) << "the rotation stays";
}

// The three cases fit an angle of 0.3 * cos(15 * t): 0.3 at time 0, -0.3 at pi/15 where the
// cosine's argument is pi, and 0 at pi/30 where it is pi/2.
TEST(zCRotateBoneCtrl, TurnsTheLocalBindPoseAboutZByAnOscillatingAngle) {
  zCSkeleton skeleton;
  FillRootAndHand(skeleton);
  zCRotateBoneCtrl ctrl;
  ctrl.m_pSkeleton = &skeleton;
  ctrl.m_uBoneIndex = 1;
  // Left empty on purpose: this controller works from the skeleton's local bind and needs no posed
  // matrices.
  const zCTArray<zCMatrix4> unused;
  struct Case {
    zFloat time, angle;
  };
  const zFloat pi = std::numbers::pi_v<zFloat>;
  for (const Case& c : {Case{0.0f, 0.3f}, Case{pi / 15.0f, -0.3f}, Case{pi / 30.0f, 0.0f}}) {
    SCOPED_TRACE(c.time);
    const zSTimePair time{0.016f, c.time};
    // Update takes the angle from the time, and Apply then builds the matrix, so the two must run
    // in this order.
    ctrl.Update(&time);
    const zCMatrix4& result = *ctrl.Apply(unused);
    const zFloat s = std::sin(c.angle), co = std::cos(c.angle);
    // The turn affects only the first two rows; the last row is still the hand's bind offset (0,
    // 1, 0).
    ExpectRows(result, {{co, s, 0.0f}, {-s, co, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}});
    // A quaternion holds the sine of half the angle, so 0.3 gives sin(0.15), about 0.1494.
    EXPECT_NEAR(ctrl.m_qRotation.m_fZ, std::sin(c.angle * 0.5f), 1e-6f);
  }
}

// The world target is first brought into the owner's space. For "to the side", (3, 1, 5) becomes
// (3, 1, 0), and from the bone at (0, 1, 0) the direction is +X. That becomes the Z row, X is up x
// Z = (0, 0, -1), and Y is Z x X = (0, 1, 0).
TEST(zCBoneCtrlLookAt, PointsZAtTheTargetInModelSpaceAndKeepsTheTranslation) {
  struct Case {
    const char* what;
    zCVec3 target;
    zCVec3 rows[4];
  };
  // The owner stands at (0, 0, 5) and the bone at (0, 1, 0) of the model.
  const Case cases[] = {
      {"straight ahead", {0.0f, 1.0f, 10.0f}, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 1, 0}}},
      {"to the side", {3.0f, 1.0f, 5.0f}, {{0, 0, -1}, {0, 1, 0}, {1, 0, 0}, {0, 1, 0}}},
      // Along the up vector the cross product vanishes: X falls back to +X, Y to Z x X.
      {"straight above", {0.0f, 4.0f, 5.0f}, {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}, {0, 1, 0}}},
  };
  // The bone's current rotation is replaced, so a turn of it shows only where it is kept.
  zCMatrix4 bone;
  zCMatrix4::SetRotationEuler(bone, zCVec3(0.0f, 0.0f, 0.5f));
  bone.SetRow(3, zCVec3(0.0f, 1.0f, 0.0f));
  zCTArray<zCMatrix4> matrices;
  matrices.Append(zCMatrix4::Identity);
  matrices.Append(bone);
  PlacedNode owner(TranslationBy(zCVec3(0.0f, 0.0f, 5.0f)));
  zCBoneCtrlLookAt ctrl;
  // No skeleton is set: the bone's entry in the matrices and the owner are enough for this
  // controller.
  ctrl.m_uBoneIndex = 1;
  ctrl.m_pOwner = &owner;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ctrl.m_v3Target = c.target;
    ExpectRows(*ctrl.Apply(matrices), c.rows);
  }

  // On the bone there is no direction to look along: the bone's current matrix, rotation included.
  ctrl.m_v3Target = zCVec3(0.0f, 1.0f, 5.0f);
  EXPECT_EQ(*ctrl.Apply(matrices), bone);
}

namespace {

// Holds the getter functions rather than the metaclasses, so each metaclass is fetched while a
// test runs and not during static initialisation.
const zFnMetaClassGetter kBoneCtrlClasses[] = {&zCFixedBoneCtrl::GetStaticMetaClass, &zCRotateBoneCtrl::GetStaticMetaClass,
                                               &zCBoneCtrlLookAt::GetStaticMetaClass};

}  // namespace

TEST(zIBoneCtrl, EachClassIsFoundByItsIdAndConstructsThroughItsMetaClass) {
  zCMetaClass* base = zIBoneCtrl::GetStaticMetaClass();
  EXPECT_EQ(zCMetaClassLister::Get().FindById(base->GetId()), base);
  testing::internal::CaptureStderr();
  // The base class is registered and can be found by id, yet asking it for an instance yields null
  // and a message containing "abstract".
  EXPECT_EQ(zNewInstance(*base), nullptr) << "the interface is never made";
  EXPECT_NE(testing::internal::GetCapturedStderr().find("abstract"), std::string::npos);
  for (zFnMetaClassGetter getMeta : kBoneCtrlClasses) {
    zCMetaClass* meta = getMeta();
    SCOPED_TRACE(meta->GetName().GetText());
    EXPECT_EQ(zCMetaClassLister::Get().FindById(meta->GetId()), meta);
    EXPECT_TRUE(meta->GetLabel().IsEmpty()) << "known by the class name alone";
    EXPECT_TRUE(meta->IsKindOf(base));
    auto* ctrl = static_cast<zIBoneCtrl*>(zNewInstance(*meta));
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->GetClassId(), meta->GetId());
    EXPECT_EQ(ctrl->GetMetaClass(), meta);
    EXPECT_TRUE(ctrl->m_pSkeleton.IsEmpty());
    EXPECT_EQ(ctrl->m_uBoneIndex, 0u);
    // Deleted through the metaclass that made it, the counterpart of zNewInstance.
    zDeleteInstance(*meta, ctrl);
  }
}

// The skeleton lives on the stack with a use count of 0. Setting it on a controller makes 1, the
// copy 2, and the two deletions lead back through 1 to 0, which the next class in the loop relies
// on.
TEST(zIBoneCtrl, ACopySharesTheSkeletonAndDestroyingBothGivesItBack) {
  zCSkeleton skeleton;
  FillRootAndHand(skeleton);
  for (zFnMetaClassGetter getMeta : kBoneCtrlClasses) {
    zCMetaClass* meta = getMeta();
    SCOPED_TRACE(meta->GetName().GetText());
    auto* ctrl = static_cast<zIBoneCtrl*>(zNewInstance(*meta));
    ASSERT_NE(ctrl, nullptr);
    ctrl->m_pSkeleton = &skeleton;
    ctrl->m_uBoneIndex = 1;
    EXPECT_EQ(skeleton.GetUseCount(), 1u);
    // The copy is constructed in storage from the same metaclass, so zDeleteInstance can later
    // release it like any other instance.
    auto* copy = static_cast<zIBoneCtrl*>(meta->CopyConstruct(meta->Alloc(), ctrl));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetClassId(), meta->GetId());
    EXPECT_EQ(copy->m_pSkeleton.Get(), &skeleton);
    EXPECT_EQ(copy->m_uBoneIndex, 1u);
    EXPECT_EQ(skeleton.GetUseCount(), 2u);
    zDeleteInstance(*meta, ctrl);
    EXPECT_EQ(skeleton.GetUseCount(), 1u);
    zDeleteInstance(*meta, copy);
    EXPECT_EQ(skeleton.GetUseCount(), 0u);
  }

  // The matrices, the owner (not counted) and the target come along.
  PlacedNode owner(TranslationBy(zCVec3(0.0f, 0.0f, 5.0f)));
  zCBoneCtrlLookAt lookAt;
  lookAt.m_pOwner = &owner;
  lookAt.m_v3Target = zCVec3(1.0f, 2.0f, 3.0f);
  lookAt.m_mResult = TranslationBy(zCVec3(4.0f, 5.0f, 6.0f));
  // Copied by the plain copy constructor this time, to check members that the base class pointer
  // above does not reach.
  const zCBoneCtrlLookAt lookAtCopy(lookAt);
  EXPECT_EQ(lookAtCopy.m_pOwner, &owner);
  EXPECT_EQ(lookAtCopy.m_v3Target, lookAt.m_v3Target);
  EXPECT_EQ(lookAtCopy.m_mResult, lookAt.m_mResult);
  zCFixedBoneCtrl fixed;
  fixed.m_pOwner = &owner;
  fixed.m_mResult = TranslationBy(zCVec3(7.0f, 0.0f, 0.0f));
  const zCFixedBoneCtrl fixedCopy(fixed);
  EXPECT_EQ(fixedCopy.m_pOwner, &owner);
  EXPECT_EQ(fixedCopy.m_mResult, fixed.m_mResult);
}
