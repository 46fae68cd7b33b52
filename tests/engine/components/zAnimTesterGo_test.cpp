// The animation tester: the animation held at a time past its end shows its last pose, patched
// bones turn on top of the animation, the frame step runs only while the object is registered, and
// the saved versions.

#include "engine/components/zAnimTesterGo.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zComponentLoadCheck.h"
#include "zGeometryObjectFixture.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using AnimTesterObjects = zTGeometryObjectFixture<zCAnimTesterGO, &zCAnimTesterGO::m_oGeometryCpt>;

// "Geo/Skinned.zgeo" is a cube with a skeleton of two bones named "bone"; "Anim/Walk.zanm" moves
// the first bone up by 1 every half second over its one second.
class AnimTesterAnimations : public AnimTesterObjects {
 protected:
  // The class registry, the manager and the files are in place before the base set-up runs. The
  // mesh and the animation are chosen after it, because the base fixture's object shows Cube.zgeo,
  // which has no bones.
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zCAnimTesterGO), Z_META_ANNOUNCE(zCAnimationTrack), Z_META_ANNOUNCE(zCAnimation)});
    zAddResourceManagerAttribute(zGetAnimationManager());
    for (const char* folder : {"Geo", "Anim"}) {
      std::filesystem::create_directories(m_oRoot / folder);
      // Each folder gets its own Archive.ini, with loading on demand switched off.
      zTestFolder::Write(m_oRoot / (std::string(folder) + "/Archive.ini"), "[Updates]\nLoadOnDemand=0\n");
    }
    zTestFolder::Write(m_oRoot / "Geo/Skinned.zgeo", zGeometryTestFile(1, 2));
    // One track with three keys, at y = 0, 1 and 2. Spread over one second they fall at 0, 0.5 and
    // 1, the times that the tests hold.
    zTestFolder::Write(m_oRoot / "Anim/Walk.zanm",
                       zAnimationTestFile({{zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 1.0f, 0.0f), zCVec3(0.0f, 2.0f, 0.0f)}}, {"bone"}));
    AnimTesterObjects::SetUp();
    Mesh().m_oGeometryRef.Set("Geo"_zl, "Skinned.zgeo"_zl);
    m_oObject.m_oAnimation.Set("Anim"_zl, "Walk.zanm"_zl);
  }

  // The first bone's position as the frame step leaves it, held at the time.
  zCVec3 HeldRootPosition(zFloat time) {
    // An object registered by an earlier call is taken out first, so each held time starts from a
    // fresh registration.
    if (m_oObject.IsRegistered()) m_oObject.Unregister();
    m_oObject.m_bForceAnimPosition = true;
    m_oObject.m_fAnimPosition = time;
    m_oObject.Register();
    // The step's own times do not decide the pose, since the position is forced.
    const zSTimePair step{0.25f, 1.0f};
    m_oObject.FrameStep(&step);
    // No key lies at y = -1, so an empty pose shows up as a mismatch and not as a read past the
    // array.
    if (m_oObject.m_oPoses.m_vBonePoses.IsEmpty()) return zCVec3(-1.0f, -1.0f, -1.0f);
    return m_oObject.m_oPoses.m_vBonePoses[0].m_v3Position;
  }
};

TEST_F(AnimTesterAnimations, AHeldTimePastTheEndShowsTheLastPose) {
  ASSERT_NO_FATAL_FAILURE(m_oObject.Register());
  // The cast shows that a mesh with a skeleton gets the animated graphic object, which the pose
  // tests depend on.
  ASSERT_NE(dynamic_cast<zCAnimGraphic3dObject*>(Mesh().GetGraphicObject()), nullptr);
  // Exactly the end of the animation, so the last key at y = 2 is expected; 5.0 must give the same
  // pose and not wrap round.
  const zCVec3 last = HeldRootPosition(1.0f);
  EXPECT_EQ(last, zCVec3(0.0f, 2.0f, 0.0f));
  EXPECT_EQ(HeldRootPosition(5.0f), last);
  EXPECT_EQ(HeldRootPosition(0.5f), zCVec3(0.0f, 1.0f, 0.0f)) << "a held time inside the animation shows its pose";
  // A time before the start is held at the first key.
  EXPECT_EQ(HeldRootPosition(-3.0f), zCVec3(0.0f, 0.0f, 0.0f));
  // While the position is forced the blend node's speed is zero, so playback does not move the
  // pose away from the held time.
  EXPECT_EQ(m_oObject.m_oBlendNode.m_oCurrent.m_fSpeed, 0.0f);
}

TEST_F(AnimTesterAnimations, PatchedBonesTurnAboutZAndAMissingNameIsSkipped) {
  // Both bones of the skeleton carry this name; the first match wins, which is the index 0
  // expected below.
  m_oObject.m_sBoneName1 = zCString("bone"_zl);
  m_oObject.m_fRotateBone1 = 1.5707964f;
  m_oObject.m_fRotateBone2 = 0.5f;  // "gatling": no such bone
  m_oObject.m_bForceAnimPosition = true;
  m_oObject.Register();
  const zSTimePair step{0.1f, 0.1f};
  m_oObject.FrameStep(&step);
  EXPECT_EQ(m_oObject.m_iBoneIndex1, 0);
  // A name that is not found gives -1, and the step goes on without turning anything for it.
  EXPECT_EQ(m_oObject.m_iBoneIndex2, -1);
  ASSERT_FALSE(m_oObject.m_oPoses.m_vBonePoses.IsEmpty());
  zCVec3 x;
  zCQuaternion::Rotate(x, zCVec3(1.0f, 0.0f, 0.0f), m_oObject.m_oPoses.m_vBonePoses[0].m_oRotation);
  EXPECT_NEAR(x.m_fX, 0.0f, 1e-6);
  EXPECT_NEAR(x.m_fY, 1.0f, 1e-6) << "a quarter turn about +Z takes +X to +Y";
  const auto* animated = dynamic_cast<zCAnimGraphic3dObject*>(Mesh().GetGraphicObject());
  ASSERT_NE(animated, nullptr);
  // The addresses are compared, so the graphic object has to refer to the tester's own array and
  // not to a copy.
  EXPECT_EQ(&animated->GetBoneMatrices(), &m_oObject.m_oBoneMatrices) << "the object's matrices are shown";
}

TEST_F(AnimTesterAnimations, TheSelectionDrawsTheSkeletonInWhiteAndTheBindPoseAndAStillMeshDrawsNeither) {
  // How many drawing calls there were, and whether one was white (the bones' axes have colours of
  // their own).
  const auto drawn = [&](bool skeleton, bool bindPose) {
    m_oObject.m_bShowSkeleton = skeleton;
    m_oObject.m_bShowBindPose = bindPose;
    zCRecordingDrawer drawer;
    m_oObject.DrawSelection(drawer, zSGoDrawParams());
    bool white = false;
    // The channels of white add up to 3, which no colour with channels of at most 1 and one of
    // them lower can reach.
    for (const auto& call : drawer.calls) white |= call.colour.m_fR + call.colour.m_fG + call.colour.m_fB == 3.0f;
    return std::make_pair(drawer.calls.size(), white);
  };
  // No frame step runs in this test, so registering alone has to leave enough of a pose to draw.
  m_oObject.Register();
  const auto skeleton = drawn(true, false);
  const auto bindPose = drawn(false, true);
  EXPECT_GT(skeleton.first, 0u);
  EXPECT_TRUE(skeleton.second);
  EXPECT_EQ(bindPose.first, skeleton.first) << "the same bones";
  EXPECT_FALSE(bindPose.second) << "the bind pose is drawn blue";
  // With both switches on, the two drawings are added and neither replaces the other.
  EXPECT_EQ(drawn(true, true).first, 2 * skeleton.first);
  EXPECT_EQ(drawn(false, false).first, 0u);

  m_oObject.Unregister();
  // The mesh is exchanged while the object is unregistered, and the next Register picks it up.
  Mesh().m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oObject.Register();
  EXPECT_EQ(drawn(true, true).first, 0u) << "a mesh without a skeleton has no pose to show";
}

TEST_F(AnimTesterObjects, TheFrameStepRunsOnlyWhileRegisteredAndAStillMeshIsLeftAlone) {
  zCFrameUpdaters* frameList = *zGetGlobalFrameUpdaters();
  ASSERT_NE(frameList, nullptr);
  // An object that was never registered is in no list, so nothing would call its frame step.
  EXPECT_EQ(m_oObject.m_oFrameUpdater.GetList(), nullptr);
  m_oObject.Register();
  EXPECT_EQ(m_oObject.m_oFrameUpdater.GetList(), frameList);
  EXPECT_EQ(m_oObject.m_oFrameUpdater.GetPriority(), 0);
  // The cube has no skeleton: the step leaves the pose empty.
  const zSTimePair step{0.1f, 0.1f};
  // Called directly, without running the list, to show that the step itself copes with a mesh
  // without bones.
  m_oObject.FrameStep(&step);
  EXPECT_TRUE(m_oObject.m_oPoses.m_vBonePoses.IsEmpty());
  m_oObject.Unregister();
  EXPECT_EQ(m_oObject.m_oFrameUpdater.GetList(), nullptr);
}

TEST_F(AnimTesterObjects, TheFileKeepsTheSwitchesOlderVersionsKeepDefaultsAndDamagedFilesChangeNothing) {
  m_oObject.m_v3SavedPos = zCVec3(1.0f, 2.0f, 3.0f);
  m_oObject.m_oAnimation.Set("Anim"_zl, "Walk.zanm"_zl);
  m_oObject.m_fAnimSpeed = 2.0f;
  m_oObject.m_bForceAnimPosition = true;
  m_oObject.m_sBoneName2 = zCString("arm"_zl);
  m_oObject.m_bShowFinalBoundingBox = true;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCAnimTesterGO copy;
    ASSERT_TRUE(format.pfnLoad(copy, format.pfnSave(m_oObject)));
    EXPECT_EQ(copy.m_v3SavedPos, zCVec3(1.0f, 2.0f, 3.0f));
    EXPECT_STREQ(copy.m_oAnimation.m_sStream.GetText(), "Walk.zanm");
    EXPECT_EQ(copy.m_fAnimSpeed, 2.0f);
    EXPECT_TRUE(copy.m_bForceAnimPosition);
    EXPECT_STREQ(copy.m_sBoneName2.GetText(), "arm");
    EXPECT_TRUE(copy.m_bShowFinalBoundingBox);
    EXPECT_STREQ(copy.m_oGeometryCpt.m_oGeometryRef.m_sStream.GetText(), "Cube.zgeo");
    // Saving the copy again and comparing the whole output also covers the saved members that have
    // no check of their own above.
    EXPECT_EQ(format.pfnSave(copy), format.pfnSave(m_oObject));
  }

  // Each older version ends before the members it did not have; those keep their defaults.
  const std::string text = zTestSaveText(m_oObject);
  const std::string header = "zCAnimTesterGO[85395920](1.7)";
  // Without this check a changed header would make the replacements below do nothing, and the
  // older versions would be tested with a current one.
  ASSERT_NE(text.find(header), std::string::npos) << text;
  // Each row pairs a minor version with the first member that it lacks. The record is cut there,
  // so the members before it keep the saved values.
  const struct {
    const char* minor;
    const char* firstMissing;
  } versions[] = {{"0", "m_fAnimSpeed"}, {"1", "m_bForceAnimPosition"}, {"3", "m_sBoneName1"}, {"6", "m_bShowFinalBoundingBox"}};
  for (const auto& v : versions) {
    SCOPED_TRACE(v.minor);
    // Finds the line break before the member's name, so the cut removes its whole line and all
    // that follows; a closing brace is then added to end the record.
    const size_t cut = text.rfind('\n', text.find(v.firstMissing));
    ASSERT_NE(cut, std::string::npos);
    const std::string old = zTestReplace(text.substr(0, cut + 1) + "}\n", header,
                                         std::string("zCAnimTesterGO[85395920](1.") + v.minor + ")");
    zCAnimTesterGO older;
    ASSERT_TRUE(zTestLoadText(older, old)) << old;
    EXPECT_STREQ(older.m_oAnimation.m_sStream.GetText(), "Walk.zanm");
    // Saved as true but missing from all four versions, so false shows that the default was kept.
    EXPECT_FALSE(older.m_bShowFinalBoundingBox);
    // The digit of the minor version is compared as a character: of the four rows just 6 has the
    // bone names and reads "arm", the others keep "gatling".
    EXPECT_STREQ(older.m_sBoneName2.GetText(), v.minor[0] >= '4' ? "arm" : "gatling");
    // Version 0 ends before the speed and keeps 1.0; the later ones read the saved 2.0.
    EXPECT_EQ(older.m_fAnimSpeed, v.minor[0] >= '1' ? 2.0f : 1.0f);
  }

  // One text has a speed that is not a number, the other a minor version above the current 1.7.
  // The target starts with a speed of 9, which must survive both.
  zExpectDamagedLoadsChangeNothing<zCAnimTesterGO>(
      m_oObject, {zTestReplace(text, "float|m_fAnimSpeed=2.000000", "float|m_fAnimSpeed=fast"), zTestReplace(text, header, "zCAnimTesterGO[85395920](1.8)")},
      [](zCAnimTesterGO& target) { target.m_fAnimSpeed = 9.0f; },
      [](const zCAnimTesterGO& target) {
        EXPECT_EQ(target.m_fAnimSpeed, 9.0f);
        // The animation is stored before the speed, so by the time the bad number is met it has
        // been read. It must still be null in the target, which means a failed load leaves no part
        // behind.
        EXPECT_TRUE(target.m_oAnimation.IsNull());
      });
}
