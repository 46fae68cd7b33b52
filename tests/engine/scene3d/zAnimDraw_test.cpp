// Debug drawing of animations: bone trajectories and the pose at a time.

#include "engine/scene3d/zAnimDraw.h"

#include "common/math/zRecordingDrawer.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"

#include <gtest/gtest.h>

namespace {

// "root" at the origin and "arm" 1 above it; the animation slides the root from x = 0 to x = 1
// over a quarter of a second, the arm following 1 above it.
struct AnimDrawScene {
  AnimDrawScene() {
    skeleton.AddBone("root"_zl);
    zCBone& arm = skeleton.AddBone("arm"_zl);
    arm.m_uParentId = 0;
    arm.m_mBind.SetRow(3, zCVec3(0.0f, 1.0f, 0.0f));
    for (zUInt32 i = 0; i < 2; ++i) skeleton.ComputeLocalBind(i);
    skeleton.Rebuild();
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = "root"_zl;
    track.m_vKeyTimes.Append(0.0f);
    track.m_vKeyTimes.Append(0.25f);
    track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(0.0f, 0.0f, 0.0f)});
    track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(1.0f, 0.0f, 0.0f)});
    // Bones without a track would sit at their parent's place.
    zCAnimationTrack& held = animation.m_vAnimTracks.Append(zCAnimationTrack());
    held.m_sTrackName = "arm"_zl;
    held.m_vKeyTimes.Append(0.0f);
    held.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, zCVec3(0.0f, 1.0f, 0.0f)});
    animation.m_fDuration = 0.25f;
  }
  zCSkeleton skeleton;
  zCAnimation animation;
};

}  // namespace

TEST(zAnimDraw, TrajectoriesAreMagentaStripsSampledEveryTenthUpToTheEnd) {
  AnimDrawScene scene;
  zCStripRecordingDrawer drawer;
  zDrawAnimationTrajectories(&scene.animation, &scene.skeleton, drawer, 0.0f, 0.25f);
  ASSERT_EQ(drawer.Count("LineStrip"), 2u);
  const zFloat xs[] = {0.0f, 0.4f, 0.8f, 1.0f};  // at 0, 0.1, 0.2 and the end, 0.25
  for (zUInt32 bone = 0; bone < 2; ++bone) {
    SCOPED_TRACE(bone);
    const auto& strip = drawer.calls[bone];
    EXPECT_EQ(strip.colour, zCColor(1.0f, 0.0f, 1.0f, 1.0f));
    EXPECT_EQ(strip.params.m_fWidth, 1.0f);
    EXPECT_EQ(strip.params.m_bWireframe, 1);
    EXPECT_EQ(strip.params.m_iCullMode, zSDrawParams::CullNone);
    EXPECT_EQ(strip.params.m_bDepthTest, 1);
    EXPECT_EQ(strip.params.m_bDepthWrite, 1);
    EXPECT_EQ(strip.params.m_pTexture, nullptr);
    ASSERT_EQ(strip.points.size(), 4u);
    for (int i = 0; i < 4; ++i) {
      EXPECT_NEAR(strip.points[i].m_fX, xs[i], 1e-5f) << i;
      EXPECT_NEAR(strip.points[i].m_fY, bone == 0 ? 0.0f : 1.0f, 1e-5f) << i;
    }
  }
}

TEST(zAnimDraw, ThePoseIsTheSkeletonsBonesInRedAtTheTime) {
  AnimDrawScene scene;
  zCRecordingDrawer drawer;
  zDrawAnimationPose(&scene.animation, &scene.skeleton, drawer, 0.125f);
  ASSERT_EQ(drawer.Count("LineColoured"), 2u);
  std::vector<zCVec3> ends;
  for (const auto& call : drawer.calls) {
    if (call.op != "LineColoured") continue;
    EXPECT_EQ(call.colour, zCColor(1.0f, 0.0f, 0.0f, 1.0f));
    ends.push_back(call.points[1]);
  }
  EXPECT_NEAR(ends[0].m_fX, 0.5f, 1e-5f);
  EXPECT_NEAR(ends[1].m_fX, 0.5f, 1e-5f);
  EXPECT_NEAR(ends[1].m_fY, 1.0f, 1e-5f);
}
