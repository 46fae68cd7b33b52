// Track sampling, the wrap of looping times, the binding of tracks to bones and the pose blends.

#include "engine/scene3d/zAnimPose.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

zSBonePose PoseAt(zFloat x, zFloat y, zFloat z, const zCQuaternion& rotation = zCQuaternion::Identity) {
  zSBonePose pose;
  pose.m_oRotation = rotation;
  pose.m_v3Position = zCVec3(x, y, z);
  return pose;
}

// Wraps the setter, which writes through its first argument, so that a rotation can be used inside
// an expression.
zCQuaternion AboutZ(zFloat angle) {
  zCQuaternion q;
  zCQuaternion::SetRotationZ(q, angle);
  return q;
}

// Times and poses are two parallel arrays, paired by index, so they are appended together. Calls
// must come in order of time, because the key search relies on times that never fall.
void AddKey(zCAnimationTrack& track, zFloat time, const zSBonePose& pose) {
  track.m_vKeyTimes.Append(time);
  track.m_vKeys.Append(pose);
}

// Keys at 0, 1 and 2 s: x = 0, 10, 20, turned 0, 1 and 2 rad about Z (far enough apart for the
// spherical interpolation, which goes linear near parallel).
zCAnimationTrack ThreeKeyTrack() {
  zCAnimationTrack track;
  for (int k = 0; k < 3; ++k) AddKey(track, zFloat(k), PoseAt(10.0f * zFloat(k), 0.0f, 0.0f, AboutZ(zFloat(k))));
  return track;
}

// A quaternion and its negative are the same rotation, so the dot product is compared without its
// sign: 1 means equal, whichever of the two the sampling gave.
void ExpectPose(const zSBonePose& pose, zFloat x, zFloat angle) {
  EXPECT_NEAR(pose.m_v3Position.m_fX, x, 1e-4f);
  const zCQuaternion q = AboutZ(angle);
  EXPECT_NEAR(std::fabs(zCQuaternion::Dot(pose.m_oRotation, q)), 1.0f, 1e-5f) << "angle " << angle;
}

void FillBones(zCSkeleton& skeleton, std::initializer_list<const char*> names) {
  for (const char* name : names) skeleton.AddBone(zCStringView::FromSz(name));
  skeleton.Rebuild();
}

void FillTracks(zCAnimation& animation, std::initializer_list<const char*> names) {
  // The tracks get a name and no keys, which is enough for binding, as that goes by name.
  for (const char* name : names) animation.m_vAnimTracks.Append(zCAnimationTrack()).m_sTrackName = zCStringView::FromSz(name);
}

std::vector<zInt32> Tracks(const zSAnimBinding& binding) {
  return std::vector<zInt32>(binding.m_viBoneTracks.begin(), binding.m_viBoneTracks.end());
}

}  // namespace

TEST(zCAnimationTrack, TheKeySearchAnswersTheFirstKeyAfterATimeAndTheLastKeyAtTheEnd) {
  const zFloat times[] = {0.0f, 1.0f, 2.0f, 3.0f};
  const struct {
    zFloat time;
    // The answer is the upper end of the interval to interpolate in, with the lower end one before
    // it. A time exactly on a key belongs to the interval that key starts, so 1.0 gives 2. At 3.0
    // no later key exists, and the last index keeps the interval valid.
    zUInt key;
  } cases[] = {{0.0f, 1}, {0.5f, 1}, {1.0f, 2}, {1.5f, 2}, {2.5f, 3}, {3.0f, 3}};
  for (const auto& c : cases) EXPECT_EQ(zFindKeyAfter(times, 4, c.time), c.key) << c.time;
  const zFloat two[] = {0.0f, 1.0f};
  EXPECT_EQ(zFindKeyAfter(two, 2, 1.0f), 1u) << "two keys: the only interval";
}

TEST(zCAnimationTrack, SamplesInterpolateAndLoopingWrapsOnlyPastTheLastKey) {
  const zCAnimationTrack track = ThreeKeyTrack();
  struct Case {
    const char* what;
    zFloat time;
    bool loop;
    zFloat x, angle;
  };
  // Each key adds 10 in x and 1 rad, so the expected x is ten times the angle. Looping takes off
  // whole lengths of 2: 2.5 becomes 0.5, and 6.5 less three lengths does too. Times before the
  // first key are held at it, even when looping.
  const Case cases[] = {
      {"between keys", 1.5f, false, 15.0f, 1.5f},
      {"past the end, held", 2.5f, false, 20.0f, 2.0f},
      {"past the end, wrapped to 0.5", 2.5f, true, 5.0f, 0.5f},
      {"exactly the last key, looping: not wrapped to 0", 2.0f, true, 20.0f, 2.0f},
      {"several lengths on", 6.5f, true, 5.0f, 0.5f},
      {"before the first key", -0.5f, false, 0.0f, 0.0f},
      {"negative, looping: never wrapped", -0.5f, true, 0.0f, 0.0f},
      {"on an inner key", 1.0f, false, 10.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zSBonePose pose;
    ASSERT_TRUE(track.Sample(c.time, c.loop, pose));
    ExpectPose(pose, c.x, c.angle);
  }
}

TEST(zCAnimationTrack, KeysAtTimeZeroGiveTheFirstKeyAndAnEmptyTrackLeavesThePose) {
  // With the last key at time 0 the track has no length to wrap by and no interval to divide by,
  // so the first key answers for each time tried.
  zCAnimationTrack allAtZero;
  AddKey(allAtZero, 0.0f, PoseAt(1.0f, 0.0f, 0.0f));
  AddKey(allAtZero, 0.0f, PoseAt(2.0f, 0.0f, 0.0f));
  for (zFloat time : {-1.0f, 0.0f, 3.0f}) {
    for (bool loop : {false, true}) {
      zSBonePose pose;
      ASSERT_TRUE(allAtZero.Sample(time, loop, pose));
      EXPECT_EQ(pose.m_v3Position.m_fX, 1.0f) << time << " " << loop;
    }
  }
  zCAnimationTrack empty;
  zSBonePose pose = PoseAt(7.0f, 8.0f, 9.0f);
  // The result of false is the caller's sign that the pose was not written, which lets it choose a
  // fallback such as the bind pose.
  EXPECT_FALSE(empty.Sample(1.0f, true, pose));
  EXPECT_EQ(pose.m_v3Position, zCVec3(7.0f, 8.0f, 9.0f));
}

TEST(zCAnimationTrack, ABoneWithoutKeysTakesItsBindPose) {
  zCBone bone;
  bone.m_mLocalBind = zCMatrix4::Identity;
  bone.m_mLocalBind.SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
  const zCAnimationTrack empty;
  // Starts far from the bind pose in both position and rotation, so that a call leaving either
  // untouched would fail.
  zSBonePose pose = PoseAt(9.0f, 9.0f, 9.0f, AboutZ(1.0f));
  zSampleBoneTrack(true, &empty, pose, bone, 0.5f);
  EXPECT_EQ(pose.m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(pose.m_oRotation, zCQuaternion::Identity);
}

TEST(zWrapLoopTime, GivesWhatRepeatedAddingOrSubtractingWouldWithTheCount) {
  struct Case {
    zFloat time, length, expected;
    zInt32 wraps;
  };
  // The count is positive for lengths added and negative for lengths subtracted: -4.5 + 3 * 2 =
  // 1.5 gives 3, and 6.5 - 3 * 2 = 0.5 gives -3. Wrapping stops as soon as the time lies in the
  // range from 0 to the length, both included, so 4 ends at 2 and not at 0.
  const Case cases[] = {
      {1.9f + 0.3f, 2.0f, (1.9f + 0.3f) - 2.0f, -1},
      {-0.1f, 2.0f, -0.1f + 2.0f, 1},
      {-4.5f, 2.0f, 1.5f, 3},
      {6.5f, 2.0f, 0.5f, -3},
      {4.0f, 2.0f, 2.0f, -1},   // stops at the length itself
      {-2.0f, 2.0f, 0.0f, 1},
      {2.0f, 2.0f, 2.0f, 0},
      {0.0f, 2.0f, 0.0f, 0},
      {1.0f, 0.0f, 1.0f, 0},    // no length: nothing to wrap by
  };
  for (const Case& c : cases) {
    // Starts at a value no case expects, so a call that failed to write a count of 0 would be
    // noticed.
    zInt32 wraps = 99;
    EXPECT_EQ(zWrapLoopTime(c.time, c.length, &wraps), c.expected) << c.time << " in " << c.length;
    EXPECT_EQ(wraps, c.wraps) << c.time << " in " << c.length;
  }
}

TEST(zWrapLoopTime, ATinyLengthIsComputedNotLooped) {
  // A loop would take some 1e29 turns here; the count shows the remainder was computed.
  zInt32 wraps = 0;
  const zFloat t = zWrapLoopTime(0.1f, 1e-30f, &wraps);
  EXPECT_TRUE(std::isfinite(t));
  EXPECT_GE(t, 0.0f);
  EXPECT_LE(t, 1e-30f);
  // About 1e29 lengths were subtracted, far more than 32 bits can hold. The count therefore stops
  // at the lowest value, negative as for other subtractions.
  EXPECT_EQ(wraps, INT32_MIN) << "clamped";

  zCAnimationTrack track;
  AddKey(track, 0.0f, PoseAt(0.0f, 0.0f, 0.0f));
  AddKey(track, 1e-30f, PoseAt(1.0f, 0.0f, 0.0f));
  zSBonePose pose;
  // Sampling wraps 1.0 into a span of 1e-30 and then divides by that span, which must still give a
  // finite position.
  EXPECT_TRUE(track.Sample(1.0f, true, pose));
  EXPECT_TRUE(std::isfinite(pose.m_v3Position.m_fX));
}

TEST(zBindAnimationToSkeleton, FindsTracksByExactNameStartingAtTheBonesOwnIndex) {
  struct Case {
    const char* what;
    std::initializer_list<const char*> bones;
    std::initializer_list<const char*> tracks;
    std::vector<zInt32> expected;
  };
  // Bone i starts its search at track i and goes round. In the reversed case "foot", bone 0,
  // passes "hip" and "knee" before finding track 2, while "hip", bone 2, starts at "foot" and
  // wraps to track 0. A bone index beyond the track count still finds its track, as "c" does, and
  // -1 marks a bone without one.
  const Case cases[] = {
      {"same order", {"hip", "knee", "foot"}, {"hip", "knee", "foot"}, {0, 1, 2}},
      // Every track matches every bone: the start index alone decides, so bones in track order
      // stop at their first comparison.
      {"all named alike", {"b", "b", "b"}, {"b", "b", "b"}, {0, 1, 2}},
      {"search wraps past the end", {"foot", "knee", "hip"}, {"hip", "knee", "foot"}, {2, 1, 0}},
      {"more bones than tracks", {"a", "b", "c", "d"}, {"c", "a"}, {1, -1, 0, -1}},
      {"letter case counts", {"Hip"}, {"hip"}, {-1}},
      {"no tracks", {"a", "b"}, {}, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCSkeleton skeleton;
    FillBones(skeleton, c.bones);
    zCAnimation animation;
    FillTracks(animation, c.tracks);
    zSAnimBinding binding;
    // Binding succeeds even when no bone finds a track.
    EXPECT_TRUE(zBindAnimationToSkeleton(&skeleton, binding, &animation));
    EXPECT_EQ(Tracks(binding), c.expected);
    zUnbindAnimation(binding);
  }
}

TEST(zBindAnimationToSkeleton, HoldsCountedReferencesUntilUnbound) {
  zCSkeleton skeleton, other;
  FillBones(skeleton, {"a"});
  zCAnimation animation;
  zSAnimBinding binding;
  zBindAnimationToSkeleton(&skeleton, binding, &animation);
  EXPECT_EQ(skeleton.GetUseCount(), 1u);
  EXPECT_EQ(animation.GetUseCount(), 1u);
  // The skeleton changes while the animation stays, so one count has to move and the other must
  // neither leak nor drop to 0 for good.
  zBindAnimationToSkeleton(&other, binding, &animation);
  EXPECT_EQ(skeleton.GetUseCount(), 0u) << "the previous skeleton is let go";
  EXPECT_EQ(animation.GetUseCount(), 1u) << "rebinding the same animation keeps one count";
  EXPECT_TRUE(binding.m_viBoneTracks.IsEmpty()) << "the other skeleton has no bones";
  zUnbindAnimation(binding);
  EXPECT_EQ(other.GetUseCount(), 0u);
  EXPECT_EQ(animation.GetUseCount(), 0u);
}

TEST(zBlendPoses, BlendsTheSharedBonesAndTheRootPosesAndKeepsFromForTheRest) {
  // `from` has three bones and `to` has two, so the third has no partner. The last root of `from`
  // is left at its default of 0.
  zSBonePosePair from, to, out;
  from.m_vBonePoses.Append(PoseAt(0.0f, 0.0f, 0.0f));
  from.m_vBonePoses.Append(PoseAt(4.0f, 0.0f, 0.0f, AboutZ(1.0f)));
  from.m_vBonePoses.Append(PoseAt(7.0f, 0.0f, 0.0f));
  to.m_vBonePoses.Append(PoseAt(10.0f, 0.0f, 0.0f, AboutZ(1.0f)));
  to.m_vBonePoses.Append(PoseAt(8.0f, 0.0f, 0.0f, AboutZ(1.0f)));
  from.m_oRootDelta = PoseAt(0.0f, 0.0f, 2.0f);
  to.m_oRootDelta = PoseAt(0.0f, 0.0f, 4.0f);
  to.m_oLastRoot = PoseAt(6.0f, 0.0f, 0.0f);
  for (zFloat w : {0.0f, 0.25f, 1.0f}) {
    SCOPED_TRACE(w);
    zBlendPoses(out, from, to, w);
    ASSERT_EQ(out.m_vBonePoses.GetCount(), 3u);
    // At a weight of 0.25 this bone stands at 2.5 and is turned 0.25 rad, while the next stands at
    // 5 and keeps its 1 rad, which both sides share.
    ExpectPose(out.m_vBonePoses[0], 10.0f * w, 1.0f * w);
    ExpectPose(out.m_vBonePoses[1], 4.0f + 4.0f * w, 1.0f);
    ExpectPose(out.m_vBonePoses[2], 7.0f, 0.0f);
    EXPECT_NEAR(out.m_oRootDelta.m_v3Position.m_fZ, 2.0f + 2.0f * w, 1e-5f);
    EXPECT_NEAR(out.m_oLastRoot.m_v3Position.m_fX, 6.0f * w, 1e-5f);
  }
  // Into `to` itself, which has fewer bones than `from`.
  zBlendPoses(to, from, to, 0.5f);
  ASSERT_EQ(to.m_vBonePoses.GetCount(), 3u);
  ExpectPose(to.m_vBonePoses[0], 5.0f, 0.5f);
  ExpectPose(to.m_vBonePoses[2], 7.0f, 0.0f);
}

TEST(zBlendPosesWeighted, ScalesTheWeightPerBoneAndCopiesTheRootPosesFromFrom) {
  zSBonePosePair from, to, out;
  for (int i = 0; i < 3; ++i) {
    from.m_vBonePoses.Append(PoseAt(0.0f, 0.0f, 0.0f));
    to.m_vBonePoses.Append(PoseAt(8.0f, 0.0f, 0.0f, AboutZ(1.0f)));
  }
  from.m_oRootDelta = PoseAt(1.0f, 0.0f, 0.0f);
  to.m_oRootDelta = PoseAt(5.0f, 0.0f, 0.0f);
  to.m_oLastRoot = PoseAt(5.0f, 0.0f, 0.0f);
  zCTArray<zFloat> weights;
  weights.Append(0.0f);
  weights.Append(0.5f);  // the third bone has no weight: it keeps `from`
  out.m_vBonePoses.Resize(3);
  // The overall weight is multiplied by the bone's own: the second bone gets 0.5 * 0.5 = 0.25,
  // which gives x = 2 and 0.25 rad.
  zBlendPosesWeighted(out, from, to, 0.5f, weights);
  ExpectPose(out.m_vBonePoses[0], 0.0f, 0.0f);
  ExpectPose(out.m_vBonePoses[1], 2.0f, 0.25f);
  ExpectPose(out.m_vBonePoses[2], 0.0f, 0.0f);
  // The root poses take no part in this blend: mixing them at 0.5 would give 3 here and 2.5 for
  // the last root.
  EXPECT_EQ(out.m_oRootDelta.m_v3Position.m_fX, 1.0f);
  EXPECT_EQ(out.m_oLastRoot.m_v3Position.m_fX, 0.0f);
}

TEST(zCopyPose, CopiesEveryBoneAndBothRootPoses) {
  zSBonePosePair from, out;
  from.m_vBonePoses.Append(PoseAt(1.0f, 2.0f, 3.0f, AboutZ(0.3f)));
  from.m_oRootDelta = PoseAt(4.0f, 0.0f, 0.0f);
  from.m_oLastRoot = PoseAt(5.0f, 0.0f, 0.0f);
  // Four entries are more than the source has, so the count of 1 below shows that the copy also
  // shrinks its target.
  out.m_vBonePoses.Resize(4);
  zCopyPose(from, out);
  ASSERT_EQ(out.m_vBonePoses.GetCount(), 1u);
  EXPECT_EQ(out.m_vBonePoses[0].m_v3Position, zCVec3(1.0f, 2.0f, 3.0f));
  // The rotation is compared exactly, since a copy involves no arithmetic that could round it.
  EXPECT_EQ(out.m_vBonePoses[0].m_oRotation, AboutZ(0.3f));
  EXPECT_EQ(out.m_oRootDelta.m_v3Position.m_fX, 4.0f);
  EXPECT_EQ(out.m_oLastRoot.m_v3Position.m_fX, 5.0f);
}
