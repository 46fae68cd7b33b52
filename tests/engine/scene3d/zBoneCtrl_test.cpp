// What the three bone controllers make of a posed skeleton.

#include "engine/scene3d/zBoneCtrl.h"

#include "engine/scene3d/z3dGraphNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// A node standing at a given world matrix.
struct PlacedNode : zI3dGraphNode {
  explicit PlacedNode(const zCMatrix4& world) { m_mWorld = world; }
  void ComputeWorldMatrix(zCMatrix4& out) override { out = m_mWorld; }
};

zCMatrix4 TranslationBy(const zCVec3& t) {
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(3, t);
  return m;
}

// "root" at the origin and its child "hand".
void FillRootAndHand(zCSkeleton& skeleton) {
  skeleton.AddBone("root"_zl);
  zCBone& hand = skeleton.AddBone("hand"_zl);
  hand.m_uParentId = 0;
  hand.m_mBind.SetRow(3, zCVec3(0.0f, 1.0f, 0.0f));
  skeleton.Rebuild();
  for (zUInt32 i = 0; i < skeleton.GetBoneCount(); ++i) skeleton.ComputeLocalBind(i);
}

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

TEST(zCFixedBoneCtrl, ARootKeepsItsMatrixAndAChildFollowsItsParentOffsetByTheOwner) {
  zCSkeleton skeleton;
  FillRootAndHand(skeleton);
  zCTArray<zCMatrix4> matrices;
  matrices.Append(TranslationBy(zCVec3(1.0f, 2.0f, 3.0f)));
  matrices.Append(zCMatrix4::Identity);
  PlacedNode owner(TranslationBy(zCVec3(10.0f, 0.0f, 0.0f)));
  zCFixedBoneCtrl ctrl;
  ctrl.m_pSkeleton = &skeleton;
  ctrl.m_pOwner = &owner;
  zCMatrix4 fixed;
  zCMatrix4::SetRotationEuler(fixed, zCVec3(0.0f, 0.0f, 0.5f));
  fixed.SetRow(3, zCVec3(7.0f, 7.0f, 7.0f));
  ctrl.m_mResult = fixed;

  ctrl.m_uBoneIndex = 0;
  EXPECT_EQ(*ctrl.Apply(matrices), fixed) << "a root bone's matrix, however the owner stands";

  ctrl.m_uBoneIndex = 1;
  const zCMatrix4& result = *ctrl.Apply(matrices);
  EXPECT_EQ(result.GetTranslation(), zCVec3(11.0f, 2.0f, 3.0f));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(result.value[i], fixed.value[i]) << "the rotation stays";
}

TEST(zCRotateBoneCtrl, TurnsTheLocalBindPoseAboutZByAnOscillatingAngle) {
  zCSkeleton skeleton;
  FillRootAndHand(skeleton);
  zCRotateBoneCtrl ctrl;
  ctrl.m_pSkeleton = &skeleton;
  ctrl.m_uBoneIndex = 1;
  const zCTArray<zCMatrix4> unused;
  struct Case {
    zFloat time, angle;
  };
  const zFloat pi = std::numbers::pi_v<zFloat>;
  for (const Case& c : {Case{0.0f, 0.3f}, Case{pi / 15.0f, -0.3f}, Case{pi / 30.0f, 0.0f}}) {
    SCOPED_TRACE(c.time);
    const zSTimePair time{0.016f, c.time};
    ctrl.Update(&time);
    const zCMatrix4& result = *ctrl.Apply(unused);
    const zFloat s = std::sin(c.angle), co = std::cos(c.angle);
    ExpectRows(result, {{co, s, 0.0f}, {-s, co, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f}});
    EXPECT_NEAR(ctrl.m_qRotation.m_fZ, std::sin(c.angle * 0.5f), 1e-6f);
  }
}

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
  zCTArray<zCMatrix4> matrices;
  matrices.Append(zCMatrix4::Identity);
  matrices.Append(TranslationBy(zCVec3(0.0f, 1.0f, 0.0f)));
  PlacedNode owner(TranslationBy(zCVec3(0.0f, 0.0f, 5.0f)));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCBoneCtrlLookAt ctrl;
    ctrl.m_uBoneIndex = 1;
    ctrl.m_pOwner = &owner;
    ctrl.m_v3Target = c.target;
    ExpectRows(*ctrl.Apply(matrices), c.rows);
  }
}
