// The bone attachment part: which geometry component's skeleton gives the bone, when the cached bone
// is looked up again, and where Apply puts the attached object for each axis and rotation switch.

#include "engine/components/zGoBoneAttach.h"

#include "common/reflection/zMetaClassLister.h"
#include "zBoneRigTestScene.h"

#include <gtest/gtest.h>

#include <cmath>

// The target "Robot" carries the two-bone rig and, second, the three-bone hand; "Other" carries the
// hand only. The part belongs to a holder in the scene.
class GoBoneAttach : public zCBoneRigTestScene {
 protected:
  void SetUp() override {
    BuildBoneRigRegistry();
    zCBoneRigTestScene::SetUp();
    m_oHand.m_oGeometryRef.Set(Archive(), "Hand.zgeo"_zl);
    m_oTarget.AddComponent("hand"_zl, &m_oHand);
    m_oOtherHand.m_oGeometryRef.Set(Archive(), "Hand.zgeo"_zl);
    m_oOther.AddComponent("hand"_zl, &m_oOtherHand);
    Place(&m_oOther, "Other");
    Place(&m_oHolder, "Holder");
    for (zCGameObject* object : {static_cast<zCGameObject*>(&m_oTarget), static_cast<zCGameObject*>(&m_oOther),
                                 static_cast<zCGameObject*>(&m_oCrate)})
      Register(object);
    m_oCrate.SetPosition(zCVec3(-5.0f, -5.0f, -5.0f));
  }
  void TearDown() override {
    m_oAttach.Unbind();
    zCBoneRigTestScene::TearDown();
  }
  // Names the target, the bone and the crate, binds and refreshes.
  bool Follow(const char* target, const char* bone) {
    m_oAttach.m_pTarget.SetTargetName(zCStringView::FromSz(target));
    m_oAttach.m_pAttached.SetTargetName("Crate"_zl);
    m_oAttach.m_sBoneName = zCString(bone);
    m_oAttach.BindPointers();
    return m_oAttach.RefreshAll();
  }
  zCAnimGraphic3dObject* Animated(zCGoCptGeometry& component) {
    return dynamic_cast<zCAnimGraphic3dObject*>(component.GetGraphicObject());
  }

  zCGoCptGeometry m_oHand, m_oOtherHand;
  zCPosRotGo m_oOther;
  zCGameObject m_oHolder;
  zCGoBoneAttach m_oAttach{&m_oHolder};
};

namespace {

// q and -q are one rotation.
void ExpectSameRotation(const zCQuaternion& actual, const zCQuaternion& expected, const char* what) {
  const zFloat sign = zCQuaternion::Dot(actual, expected) < 0.0f ? -1.0f : 1.0f;
  EXPECT_NEAR(actual.m_fX, sign * expected.m_fX, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fY, sign * expected.m_fY, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fZ, sign * expected.m_fZ, 1e-5f) << what;
  EXPECT_NEAR(actual.m_fW, sign * expected.m_fW, 1e-5f) << what;
}

}  // namespace

TEST_F(GoBoneAttach, TheBoneComesFromTheFirstAnimatedGeometryThatKnowsItsName) {
  ASSERT_NE(Animated(m_oRig), nullptr);
  ASSERT_NE(Animated(m_oHand), nullptr);
  const struct {
    const char* target;
    const char* bone;
    zInt32 index;
    zCAnimGraphic3dObject* object;
  } cases[] = {
      {"Robot", "", -1, nullptr},  // an empty name never matches, even the rig's unnamed slots
      {"Robot", "bone", 0, Animated(m_oRig)},
      {"Robot", "hand", 0, Animated(m_oHand)},  // not in the first component, found in the second
      {"Robot", "tail", -1, nullptr},
      {"Nobody", "bone", -1, nullptr},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Follow(c.target, c.bone), c.index != -1) << c.target << " " << c.bone;
    EXPECT_EQ(m_oAttach.m_iBoneIndex, c.index) << c.target << " " << c.bone;
    EXPECT_EQ(m_oAttach.m_pBoneObject, c.object) << c.target << " " << c.bone;
    EXPECT_EQ(m_oAttach.IsBoneFound(), c.index != -1) << c.target << " " << c.bone;
    m_oAttach.Unbind();
  }
}

TEST_F(GoBoneAttach, ANewTargetDropsTheCachedBoneAtTheNextRefresh) {
  ASSERT_TRUE(Follow("Robot", "hand"));
  EXPECT_EQ(m_oAttach.m_pBoneObject, Animated(m_oHand));

  // The new name binds the new target at once; the refresh must still see the cache as stale.
  m_oAttach.m_pTarget.SetTargetName("Other"_zl);
  EXPECT_TRUE(m_oAttach.RefreshAll());
  EXPECT_EQ(m_oAttach.m_pBoneObject, Animated(m_oOtherHand));

  m_oAttach.m_pTarget.SetTargetName("Nobody"_zl);
  EXPECT_FALSE(m_oAttach.RefreshAll());
  EXPECT_EQ(m_oAttach.m_iBoneIndex, -1);
  EXPECT_EQ(m_oAttach.m_pBoneObject, nullptr);
  EXPECT_FALSE(m_oAttach.IsBoneFound());
}

TEST_F(GoBoneAttach, ANewOwnerRemakesBothPointersAsItsOwnAndForgetsTheBone) {
  ASSERT_TRUE(Follow("Robot", "hand"));
  m_oAttach.SetOwner(&m_oOther);
  for (const zCTGoPtr<zCGameObject>* pointer : {&m_oAttach.m_pTarget, &m_oAttach.m_pAttached}) {
    EXPECT_EQ(pointer->GetOwner(), &m_oOther);
    EXPECT_EQ(pointer->GetResolver(), static_cast<zIUniqueNameAccess*>(&m_oOther));
    EXPECT_EQ(pointer->GetRequiredClass(), zCGameObject::GetStaticMetaClass()) << "any game object";
    EXPECT_FALSE(pointer->IsBound());
    EXPECT_TRUE(pointer->GetTargetName().IsEmpty()) << "no scope";
  }
  EXPECT_EQ(m_oAttach.m_iBoneIndex, -1);
  EXPECT_EQ(m_oAttach.m_pBoneObject, nullptr);
  EXPECT_FALSE(m_oAttach.IsBoneFound());
  EXPECT_TRUE(m_oCrate.m_oReferrers.IsEmpty()) << "the crate no longer lists a pointer of the part";
  EXPECT_TRUE(Follow("Robot", "bone")) << "names resolve again through the new owner";
}

TEST_F(GoBoneAttach, ApplyMovesOnlyTheFollowedAxesAndNeverTurnsTheOffsetWithoutRotation) {
  const struct {
    bool x, y, z;
    zCVec3 offset;
    zCVec3 expected;
  } cases[] = {
      // The target at (10, 0, 0), the bone at (1, 2, 3); the crate starts at (-5, -5, -5).
      {true, true, true, zCVec3::Zero, zCVec3(11.0f, 2.0f, 3.0f)},
      {true, false, true, zCVec3::Zero, zCVec3(11.0f, -5.0f, 3.0f)},  // keeps its height
      {false, true, false, zCVec3::Zero, zCVec3(-5.0f, 2.0f, -5.0f)},
      {true, true, true, zCVec3(0.0f, 0.0f, 1.0f), zCVec3(11.0f, 2.0f, 4.0f)},
  };
  // A bone turned half a turn about Y: with rotation off, the offset stays in the model's axes.
  m_oPose.m_vMatrices[0] = zCMatrix4::Identity;
  zCMatrix4::SetRotationTranslation(zCQuaternion::RotationY(3.14159265f), zCVec3(1.0f, 2.0f, 3.0f), m_oPose.m_vMatrices[0]);
  ASSERT_TRUE(Follow("Robot", "bone"));
  m_oAttach.m_bRotation = false;
  for (const auto& c : cases) {
    // The axes left alone keep what the crate answers to GetPos: for this class, its saved place.
    m_oCrate.SetPosition(zCVec3(-5.0f, -5.0f, -5.0f));
    m_oCrate.SetRot(zCQuaternion(0.0f, 0.0f, 1.0f, 0.0f));
    m_oAttach.m_bPositionX = c.x;
    m_oAttach.m_bPositionY = c.y;
    m_oAttach.m_bPositionZ = c.z;
    m_oAttach.m_v3BoneOffsetPos = c.offset;
    m_oAttach.Apply();
    EXPECT_NEAR(m_oCrate.m_v3CurPos.m_fX, c.expected.m_fX, 1e-5f) << c.x << c.y << c.z;
    EXPECT_NEAR(m_oCrate.m_v3CurPos.m_fY, c.expected.m_fY, 1e-5f) << c.x << c.y << c.z;
    EXPECT_NEAR(m_oCrate.m_v3CurPos.m_fZ, c.expected.m_fZ, 1e-5f) << c.x << c.y << c.z;
    EXPECT_EQ(m_oCrate.m_qCurRot, zCQuaternion(0.0f, 0.0f, 1.0f, 0.0f)) << "rotation off leaves it alone";
  }
}

TEST_F(GoBoneAttach, TheWorldOffsetRotationTurnsTheBoneRotationFromTheLeftUnlessItIsExactlyIdentity) {
  const zFloat h = std::sqrt(0.5f);
  const zCQuaternion quarterX(h, 0.0f, 0.0f, h), quarterY(0.0f, h, 0.0f, h);
  m_oTarget.SetRotation(quarterX);
  ASSERT_TRUE(Follow("Robot", "bone"));
  m_oAttach.m_bRotation = true;

  m_oAttach.Apply();
  ExpectSameRotation(m_oCrate.m_qCurRot, quarterX, "identity offset: the bone on the target");

  // The Hamilton product o r, o the offset: its Z sign tells it from r o.
  m_oAttach.m_qWorldOffsetRot = quarterY;
  m_oAttach.Apply();
  ExpectSameRotation(m_oCrate.m_qCurRot, zCQuaternion(0.5f, 0.5f, -0.5f, 0.5f), "offset of a quarter turn about Y");
}

TEST_F(GoBoneAttach, BoneFollowAndBoneAttachAreTwoClassesWithoutAReflectedBase) {
  const struct {
    zUInt32 id;
    const zCMetaClass* self;
    const char* label;
  } cases[] = {{0x7283f24, zCGoBoneFollow::GetStaticMetaClass(), "Bone follow"},
               {0x7283f25, zCGoBoneAttach::GetStaticMetaClass(), "Bone attach"}};
  for (const auto& c : cases) {
    const zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_EQ(meta, c.self) << c.label;
    EXPECT_EQ(meta->GetParent(), nullptr) << c.label;
    EXPECT_STREQ(meta->GetLabel().GetText(), c.label);
    EXPECT_STREQ(meta->GetIcon().GetText(), "@ui\\bone-follow-16.png");
  }
}
