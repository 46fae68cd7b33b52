// The animation nodes: the blend node's timing, fades and callbacks, root motion, the lerp node's
// choice of children, and the one-shot sampling helpers.

#include "engine/scene3d/zAnimNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// Builds a unit quaternion for a turn about Y from the half angle: its sine goes into the y
// component and its cosine into w, so an angle of 0 gives (0, 0, 0, 1), the identity.
zCQuaternion NodeRotationY(zFloat angle) { return zCQuaternion(0.0f, std::sin(angle * 0.5f), 0.0f, std::cos(angle * 0.5f)); }

// A root bone "root" and its child "arm".
void FillRootAndArm(zCSkeleton& skeleton) {
  skeleton.AddBone("root"_zl);
  // The parent is named by index, so "root" has to be added first to be bone 0.
  skeleton.AddBone("arm"_zl).m_uParentId = 0;
  skeleton.Rebuild();
}

// Both bones move from `from` to `to` (and turn from 0 to `turn` about Y) over the length.
void FillMotion(zCAnimation& animation, zFloat length, const zCVec3& from, const zCVec3& to, zFloat turn = 0.0f) {
  // Both tracks get the same keys, and each is local to the bone's parent. In a chained pose the
  // arm therefore stands at twice the root's offset.
  for (const char* name : {"root", "arm"}) {
    zCAnimationTrack& track = animation.m_vAnimTracks.Append(zCAnimationTrack());
    track.m_sTrackName = zCStringView::FromSz(name);
    track.m_vKeyTimes.Append(0.0f);
    track.m_vKeyTimes.Append(length);
    track.m_vKeys.Append(zSBonePose{zCQuaternion::Identity, from});
    track.m_vKeys.Append(zSBonePose{NodeRotationY(turn), to});
  }
  // The duration is a field of its own, so it is set by hand to the last key's time. The clip then
  // ends exactly where its tracks do.
  animation.m_fDuration = length;
}

// An animation holding both bones at x for 2 s.
void FillStill(zCAnimation& animation, zFloat x) { FillMotion(animation, 2.0f, zCVec3(x, 0.0f, 0.0f), zCVec3(x, 0.0f, 0.0f)); }

// The other parameters, such as the marker time and the root motion flag, keep their defaults.
// Tests that need them change the returned copy before playing it.
zSAnimPlayParams Request(zCAnimation& animation, bool loop = true, zFloat start = 0.0f) {
  zSAnimPlayParams params;
  params.m_pAnimation = &animation;
  params.m_bLoop = loop;
  params.m_fStartTime = start;
  return params;
}

struct NodeEvent {
  zCAnimation* animation;
  zFloat time;
  zInt32 code;  // -1 for a marker
};

// Ends and markers go into one list in the order they are reported, so a test can check both the
// number and the order of calls. A marker has no end code and is stored as -1.
struct NodeEvents {
  std::vector<NodeEvent> events;

  static void OnEnd(void* context, zCAnimation* animation, zFloat time, zInt32 code) {
    static_cast<NodeEvents*>(context)->events.push_back({animation, time, code});
  }
  static void OnMarker(void* context, zCAnimation* animation, zFloat time) {
    static_cast<NodeEvents*>(context)->events.push_back({animation, time, -1});
  }
  // The callbacks are static so that they fit plain function pointers. The object's own address
  // travels as the context and is cast back when the node calls.
  void Listen(zCAnimBlendNode& node) {
    node.m_pEndContext = this;
    node.m_pfnEnd = &OnEnd;
    node.SetMarkerCallback(this, &OnMarker);
  }
};

// Advances the node by dt and passes on the result of Update, which is false when there was
// nothing to evaluate. The wrap count is negative when lengths were subtracted, so a loop crossing
// its end once gives -1.
bool Step(zCAnimBlendNode& node, zFloat dt, zInt32* wrapsOut = nullptr) {
  const zSTimePair time{dt, 0.0f};
  zInt32 wraps = 0;
  const bool produced = node.Update(&time, wraps);
  if (wrapsOut) *wrapsOut = wraps;
  return produced;
}

// Reads the arm, bone 1, because root motion rewrites the root's entry but leaves the arm as
// sampled. The value is local to the root: a still at x = 1 shows 1, not 2. The pose must already
// hold two bones.
zFloat ShownX(const zCAnimBlendNode& node) { return node.GetOutputPose().m_vBonePoses[1].m_v3Position.m_fX; }

// The root-and-arm skeleton and three animations holding it at x = 1, 2 and 3.
struct ThreeStills {
  ThreeStills() {
    FillRootAndArm(skeleton);
    // The distinct positions make a mix readable from a single number: x1 and x2 blended half and
    // half show 1.5, and nothing else in these scenes does at that moment.
    FillStill(x1, 1.0f);
    FillStill(x2, 2.0f);
    FillStill(x3, 3.0f);
  }
  zCSkeleton skeleton;
  zCAnimation x1, x2, x3;
};

// A node whose pose is `bones` bones at x, counting its evaluations.
struct CountingNode : zIAnimNode {
  zUInt bones = 2;
  zFloat x = 0.0f;
  int evaluations = 0;
  // The pose is resized to the wanted bone count, where 0 stands for a child with nothing to give.
  // The counter tells a test whether this node was asked at all, which the blended result alone
  // could not show.
  void Evaluate(zSBonePosePair& out) override {
    ++evaluations;
    out.m_vBonePoses.Resize(bones);
    for (zSBonePose& pose : out.m_vBonePoses) pose.m_v3Position = zCVec3(x, 0.0f, 0.0f);
  }
};

}  // namespace

TEST(zCAnimBlendNode, CrossingTheEndWrapsALoopOnceAndHoldsAPlainOneAndReportsTheEndOnce) {
  struct Case {
    bool loop;
    zFloat time;
    zInt32 wraps;
  };
  // The expected times are written as the same float sums the node makes, since they are compared
  // exactly. The step goes from 1.9 to about 2.2: a loop takes off the length of 2 and stands at
  // about 0.2, while a plain clip's clock runs on past its end.
  for (const Case& c : {Case{true, (1.9f + 0.3f) - 2.0f, -1}, Case{false, 1.9f + 0.3f, 0}}) {
    SCOPED_TRACE(c.loop ? "looping" : "not looping");
    zCSkeleton skeleton;
    FillRootAndArm(skeleton);
    zCAnimation walk;
    FillMotion(walk, 2.0f, zCVec3(), zCVec3(20.0f, 0.0f, 0.0f));
    zCAnimBlendNode node;
    node.SetSkeleton(&skeleton);
    NodeEvents events;
    events.Listen(node);
    node.Play(Request(walk, c.loop, 1.9f), 0.0f);
    zInt32 wraps = 99;
    EXPECT_TRUE(Step(node, 0.3f, &wraps));
    EXPECT_EQ(node.m_fTime, c.time);
    EXPECT_EQ(wraps, c.wraps);
    // The motion covers 20 in 2 s, so 10 per second: the loop at 0.2 shows 2, and the plain clip
    // holds its last key at 20.
    EXPECT_NEAR(ShownX(node), c.loop ? 2.0f : 20.0f, 1e-4f);
    // This step leads from about 0.2 to 0.5 in the loop and from 2.2 to 2.5 in the plain clip.
    // Neither crosses the end, so no wrap and no second event may follow.
    Step(node, 0.3f, &wraps);
    EXPECT_EQ(wraps, 0);
    ASSERT_EQ(events.events.size(), 1u) << "reported in the crossing frame only";
    EXPECT_EQ(events.events[0].animation, &walk);
    // The event carries the clip's length, not the 2.2 the clock had reached.
    EXPECT_EQ(events.events[0].time, 2.0f);
    EXPECT_EQ(events.events[0].code, zANIM_END_REACHED);
  }
}

TEST(zCAnimBlendNode, NothingToAdvanceReturnsFalseAndATinyLengthIsWrappedWithoutLooping) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation tiny;
  FillMotion(tiny, 1e-30f, zCVec3(), zCVec3(1.0f, 0.0f, 0.0f));
  zCAnimBlendNode node;
  node.SetSkeleton(&skeleton);
  EXPECT_FALSE(Step(node, 0.1f)) << "idle";
  node.Play(Request(tiny), 0.0f);
  EXPECT_TRUE(Step(node, 0.0f)) << "a change is evaluated even without time passing";
  // The change made by Play was used up by the step before, so a step of no time has nothing left
  // to do.
  EXPECT_FALSE(Step(node, 0.0f));
  // Some 1e29 lengths in one step: a loop subtracting the length would not come back.
  EXPECT_TRUE(Step(node, 0.1f));
  EXPECT_TRUE(std::isfinite(node.m_fTime));
  EXPECT_GE(node.m_fTime, 0.0f);
  // The bound includes the length itself, because wrapping leaves a time equal to the length where
  // it is.
  EXPECT_LE(node.m_fTime, 1e-30f);
}

TEST(zCAnimBlendNode, PlayingTheAnimationBeingFadedOutTurnsTheFadeRoundWhereItStands) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation x1, x2;
  FillStill(x1, 1.0f);
  FillStill(x2, 2.0f);
  zCAnimBlendNode node;
  node.SetSkeleton(&skeleton);
  NodeEvents events;
  events.Listen(node);
  node.Play(Request(x1), 0.0f);
  Step(node, 0.1f);
  node.Play(Request(x2), 0.4f);
  Step(node, 0.1f);
  // The fade is 0.1 into its 0.4, a weight of 0.25, so the mix stands at 1 + 0.25 * (2 - 1) =
  // 1.25.
  EXPECT_NEAR(ShownX(node), 1.25f, 1e-5f);
  // Drops the events gathered while the fade was set up, so that the count below covers the next
  // Play alone.
  events.events.clear();

  node.Play(Request(x1), 0.4f);
  // The two clips swap roles. x1 still had a weight of 0.75, and as the incoming clip it has to
  // keep it, which puts the elapsed time at 0.75 * 0.4 = 0.3. Starting from 0 would make the pose
  // jump to x2.
  EXPECT_NEAR(node.m_fBlendElapsed, 0.3f, 1e-6f);
  EXPECT_EQ(node.m_fBlendDuration, 0.4f);
  // During a fade the current slot holds the clip going out and the next slot the one coming in.
  EXPECT_EQ(node.m_oCurrent.m_pAnimation.Get(), &x2);
  EXPECT_EQ(node.m_oNext.m_pAnimation.Get(), &x1);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].animation, &x2);
  EXPECT_EQ(events.events[0].code, zANIM_END_REPLACED);
  // A step of no time evaluates the turned fade without moving it: from 2 towards 1 with a weight
  // of 0.75 gives 1.25 again.
  Step(node, 0.0f);
  EXPECT_NEAR(ShownX(node), 1.25f, 1e-5f) << "the mix goes on from where it was";
}

TEST(zCAnimBlendNode, PlayingDuringAFadeBetweenTwoOthersFadesFromTheFrozenVisiblePose) {
  ThreeStills stills;
  zCSkeleton& skeleton = stills.skeleton;
  zCAnimation &x1 = stills.x1, &x2 = stills.x2, &x3 = stills.x3;
  zCAnimBlendNode node;
  node.SetSkeleton(&skeleton);
  NodeEvents events;
  events.Listen(node);
  node.Play(Request(x1), 0.0f);
  Step(node, 0.1f);
  node.Play(Request(x2), 1.0f);
  Step(node, 0.5f);
  EXPECT_NEAR(ShownX(node), 1.5f, 1e-5f);
  events.events.clear();

  // x3 is neither of the two clips being mixed, so the fade cannot simply be turned round. The mix
  // shown, 1.5, is kept as a fixed pose and becomes the start of the new fade.
  node.Play(Request(x3), 1.0f);
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].animation, &x2) << "the animation faded in is the one replaced";
  EXPECT_TRUE(node.m_bFadeFromFrozen);
  EXPECT_TRUE(Step(node, 0.25f));
  // A quarter of the new fade has passed, which gives 1.5 + 1.5 * 0.25 = 1.875. Starting from x2
  // instead would give 2.25.
  EXPECT_NEAR(ShownX(node), 1.5f + (3.0f - 1.5f) * 0.25f, 1e-5f);
  // This takes the fade from 0.25 to 1.25, past its length of 1. It ends there, and x3 moves from
  // the next slot to the current one.
  Step(node, 1.0f);
  EXPECT_FALSE(node.IsFading());
  EXPECT_NEAR(ShownX(node), 3.0f, 1e-5f);
  EXPECT_EQ(node.m_oCurrent.m_pAnimation.Get(), &x3);
}

TEST(zCAnimBlendNode, PlayBlendedAnswersThePoseShownAndFadesFromItOrStartsAtOnceWithNothingShown) {
  ThreeStills stills;
  zCSkeleton& skeleton = stills.skeleton;
  zCAnimation &x1 = stills.x1, &x2 = stills.x2, &x3 = stills.x3;
  struct Case {
    const char* what;
    bool fading;     // x1 then x2 half faded in, else x1 alone
    zFloat shownX;   // what the frozen pose holds
  } const cases[] = {{"during a fade between two clips", true, 1.5f}, {"while one clip plays", false, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCAnimBlendNode node;
    node.SetSkeleton(&skeleton);
    NodeEvents events;
    events.Listen(node);
    node.Play(Request(x1), 0.0f);
    Step(node, 0.1f);
    if (c.fading) {
      node.Play(Request(x2), 1.0f);
      Step(node, 0.5f);
    }
    events.events.clear();
    // The answer is a reference to the node's own frozen pose, so what the caller writes into it
    // takes part in the fade.
    zSBonePosePair& frozen = node.PlayBlended(Request(x3), 1.0f);
    ASSERT_EQ(frozen.m_vBonePoses.GetCount(), 2u);
    EXPECT_NEAR(frozen.m_vBonePoses[1].m_v3Position.m_fX, c.shownX, 1e-5f);
    ASSERT_EQ(events.events.size(), 1u);
    EXPECT_EQ(events.events[0].animation, c.fading ? &x2 : &x1) << "the clip faded in or shown is replaced";
    EXPECT_EQ(events.events[0].code, zANIM_END_REPLACED);
    // A correction made to the answered pose is what the fade starts from.
    frozen.m_vBonePoses[1].m_v3Position.m_fX = 0.0f;
    Step(node, 0.25f);
    // With the start moved to 0, a quarter of the way to 3 is 0.75. Had the write gone to a copy,
    // the fade would show 1.875 or 1.5 here.
    EXPECT_NEAR(ShownX(node), 3.0f * 0.25f, 1e-5f);
    Step(node, 1.0f);
    EXPECT_FALSE(node.IsFading());
    EXPECT_EQ(node.m_oCurrent.m_pAnimation.Get(), &x3);
    EXPECT_NEAR(ShownX(node), 3.0f, 1e-5f);
  }

  zCAnimBlendNode idle;
  idle.SetSkeleton(&skeleton);
  // An empty pose tells the caller that there was nothing to correct and nothing to fade from.
  EXPECT_TRUE(idle.PlayBlended(Request(x3), 1.0f).m_vBonePoses.IsEmpty());
  EXPECT_FALSE(idle.IsFading()) << "nothing was playing: the clip starts at once";
  EXPECT_EQ(idle.m_oCurrent.m_pAnimation.Get(), &x3);
  EXPECT_TRUE(Step(idle, 0.1f));
  EXPECT_NEAR(ShownX(idle), 3.0f, 1e-5f);
}

TEST(zCAnimBlendNode, AMarkerAtTheStartIsReachedByTheFirstStepOnlyAndWrapsAreKeptUntilTaken) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation walk;
  FillStill(walk, 2.0f);  // 2 s long
  zCAnimBlendNode node;
  node.SetSkeleton(&skeleton);
  NodeEvents events;
  events.Listen(node);
  zSAnimPlayParams params = Request(walk);
  // Negative marker times count back from the end, so -2 in a clip of 2 s lands on 0.
  params.m_fMarkerTime = -2.0f;  // the clip's start
  node.Play(params, 0.0f);
  Step(node, 0.0f);
  ASSERT_EQ(events.events.size(), 1u) << "the step that follows the start reaches it, even without moving";
  EXPECT_EQ(events.events[0].time, 0.0f);
  Step(node, 1.5f);
  zInt32 wraps = 0;
  Step(node, 1.0f, &wraps);  // 2.5: wraps once, and the start is not reached again
  EXPECT_NE(wraps, 0);
  EXPECT_EQ(events.events.size(), 1u + 1u) << "only the end of the lap";
  // The node also adds up wraps by itself. The earlier steps made none, so the sum equals the
  // count of the last step, and taking it sets it back to 0.
  EXPECT_EQ(node.TakeWraps(), wraps);
  EXPECT_EQ(node.TakeWraps(), 0) << "taken once";
}

TEST(zCAnimBlendNode, MarkersCountBackFromTheEndAndStopReportsAndLetsGo) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation walk;
  FillStill(walk, 1.0f);
  zCAnimBlendNode node;
  node.SetSkeleton(&skeleton);
  NodeEvents events;
  events.Listen(node);
  zSAnimPlayParams params = Request(walk);
  // Counted back from the length of 2 s, this puts the marker at 1.5.
  params.m_fMarkerTime = -0.5f;
  node.Play(params, 0.0f);
  // The fourth step, from 1.2 to 1.6, crosses the marker. The end at 2 is not reached, so no end
  // event joins it.
  for (int i = 0; i < 4; ++i) Step(node, 0.4f);  // 0.4 .. 1.6: 1.5 is crossed once
  ASSERT_EQ(events.events.size(), 1u);
  EXPECT_EQ(events.events[0].code, -1);
  EXPECT_EQ(events.events[0].time, 1.5f);

  // The count is taken just before Stop and compared by difference, so the test does not depend on
  // how many references the node holds while playing.
  const zUInt held = walk.GetUseCount();
  node.Stop();
  ASSERT_EQ(events.events.size(), 2u);
  EXPECT_EQ(events.events[1].code, zANIM_END_STOPPED);
  EXPECT_NEAR(events.events[1].time, 1.6f, 1e-5f);
  EXPECT_EQ(walk.GetUseCount(), held - 1) << "the current slot lets the animation go";
  EXPECT_TRUE(Step(node, 0.1f)) << "once, for the change";
  EXPECT_FALSE(Step(node, 0.1f));
}

TEST(zCAnimBlendNode, RootMotionMovesHeadingAndTravelIntoTheDeltaAndRestartsAfterALoop) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation walk;
  // +1 m in z and a turn of 1 rad about Y per second, from a height of 0.5.
  FillMotion(walk, 1.0f, zCVec3(0.0f, 0.5f, 0.0f), zCVec3(0.0f, 0.5f, 1.0f), 1.0f);
  zCAnimBlendNode node;
  node.SetSkeleton(&skeleton);
  zSAnimPlayParams params = Request(walk);
  params.m_iRootMotion = 1;
  node.Play(params, 0.0f);

  struct Frame {
    const char* what;
    zFloat dt;
    zFloat dz, turn;
  };
  // The delta is the change since the root sampled in the frame before. The first frame has none
  // to compare with and gives 0, then 0.1 to 0.2 gives 0.1 and 0.2 to 0.95 gives 0.75. The last
  // step wraps to 0.05, where the remembered root is dropped; otherwise the delta would jump back
  // by 0.9.
  const Frame frames[] = {
      {"first frame", 0.1f, 0.0f, 0.0f},
      {"second frame", 0.1f, 0.1f, 0.1f},
      {"up to 0.95", 0.75f, 0.75f, 0.75f},
      {"first frame after the loop", 0.1f, 0.0f, 0.0f},
  };
  for (const Frame& f : frames) {
    SCOPED_TRACE(f.what);
    ASSERT_TRUE(Step(node, f.dt));
    const zSBonePosePair& pose = node.GetOutputPose();
    EXPECT_NEAR(pose.m_oRootDelta.m_v3Position.m_fZ, f.dz, 1e-5f);
    // The travel stays in the clip's own axes. Turned into the root's heading, a step along z
    // would also show up in x from the second frame on.
    EXPECT_EQ(pose.m_oRootDelta.m_v3Position.m_fX, 0.0f);
    EXPECT_NEAR(zCQuaternion::GetHeading(pose.m_oRootDelta.m_oRotation), f.turn, 1e-5f);
    // The root keeps its height only, and no heading.
    EXPECT_EQ(pose.m_vBonePoses[0].m_v3Position.m_fZ, 0.0f);
    EXPECT_NEAR(pose.m_vBonePoses[0].m_v3Position.m_fY, 0.5f, 1e-6f);
    EXPECT_NEAR(zCQuaternion::GetHeading(pose.m_vBonePoses[0].m_oRotation), 0.0f, 1e-5f);
    EXPECT_GT(pose.m_vBonePoses[1].m_v3Position.m_fZ, 0.0f) << "other bones move as sampled";
  }
}

TEST(zCAnimLerpNode, EvaluatesOnlyTheChildItNeedsAndAnEmptyChildGivesAnEmptyPose) {
  struct Case {
    const char* what;
    zFloat weight;
    bool perBone;
    zUInt bonesA, bonesB;
    int evaluationsA, evaluationsB;
    zUInt bones;
    zFloat x;
  };
  // Child A stands at x = 0 and B at 8, so x shows the weight used. Weights are held to 0 and 1,
  // and at either end one child is enough. With bone weights both are needed even at 1, since 8 *
  // 1 * 0.5 = 4 still mixes them. If A comes back empty the result is empty whatever B holds, so B
  // is not asked.
  const Case cases[] = {
      {"weight below 0", -0.5f, false, 2, 2, 1, 0, 2, 0.0f},
      {"weight 0", 0.0f, false, 2, 2, 1, 0, 2, 0.0f},
      {"weight 1", 1.0f, false, 2, 2, 0, 1, 2, 8.0f},
      {"weight above 1", 3.0f, false, 2, 2, 0, 1, 2, 8.0f},
      {"weight 0.5", 0.5f, false, 2, 2, 1, 1, 2, 4.0f},
      {"weight 1 per bone", 1.0f, true, 2, 2, 1, 1, 2, 4.0f},  // bone weights 0.5
      {"empty child B", 0.5f, false, 2, 0, 1, 1, 0, 0.0f},
      {"empty child A", 0.5f, false, 0, 2, 1, 0, 0, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CountingNode a, b;
    a.bones = c.bonesA;
    b.bones = c.bonesB;
    b.x = 8.0f;
    zCAnimLerpNode lerp;
    lerp.m_pChildA = &a;
    lerp.m_pChildB = &b;
    lerp.m_fWeight = c.weight;
    lerp.m_bPerBone = c.perBone;
    // The bone weights are filled in for each case but count only with the per-bone flag: the
    // plain weight of 0.5 gives 4, where applying them as well would give 2.
    lerp.m_vfBoneWeights.Append(0.5f);
    lerp.m_vfBoneWeights.Append(0.5f);
    zSBonePosePair out;
    // Five entries are more than either child has, so the count checked below shows that the node
    // resized the output.
    out.m_vBonePoses.Resize(5);
    lerp.Evaluate(out);
    EXPECT_EQ(a.evaluations, c.evaluationsA);
    EXPECT_EQ(b.evaluations, c.evaluationsB);
    ASSERT_EQ(out.m_vBonePoses.GetCount(), c.bones);
    if (c.bones) {
      EXPECT_NEAR(out.m_vBonePoses[1].m_v3Position.m_fX, c.x, 1e-5f);
    }
  }
}

TEST(zCAnimEvalNode, NothingBoundEmptiesThePoseAndBonesWithoutATrackKeepTheirs) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation armOnly;
  FillStill(armOnly, 4.0f);
  // Taking out the first track moves the arm's track to index 0, which is why the binding below
  // reads -1 for the root and 0 for the arm.
  armOnly.m_vAnimTracks.RemoveAt(0);  // no track for the root
  zCAnimEvalNode node;
  zSBonePosePair pose;
  pose.m_vBonePoses.Resize(3);
  node.SetSkeleton(&skeleton);
  node.Evaluate(pose);
  EXPECT_TRUE(pose.m_vBonePoses.IsEmpty()) << "no animation";

  node.SetAnimation(&armOnly);
  EXPECT_EQ(std::vector<zInt32>(node.m_oBinding.m_viBoneTracks.begin(), node.m_oBinding.m_viBoneTracks.end()),
            (std::vector<zInt32>{-1, 0}));
  // The evaluation above left the pose empty, so growing it to two bones makes a fresh root entry
  // that no track writes to.
  node.Evaluate(pose);
  ASSERT_EQ(pose.m_vBonePoses.GetCount(), 2u);
  EXPECT_EQ(pose.m_vBonePoses[0].m_v3Position, zCVec3()) << "a newly grown entry stays the identity pose";
  EXPECT_EQ(pose.m_vBonePoses[1].m_v3Position.m_fX, 4.0f);

  // Passing null clears the binding and gives back the node's reference, which leaves the count at
  // 0.
  node.SetAnimation(nullptr);
  EXPECT_TRUE(node.m_oBinding.m_viBoneTracks.IsEmpty());
  EXPECT_EQ(armOnly.GetUseCount(), 0u);
  node.Evaluate(pose);
  EXPECT_TRUE(pose.m_vBonePoses.IsEmpty());
}

TEST(zComputeAnimationBoneMatrices, PosesTheSkeletonAtTheTimeOrLeavesTheMatrices) {
  zCSkeleton skeleton;
  FillRootAndArm(skeleton);
  zCAnimation walk;
  FillMotion(walk, 2.0f, zCVec3(), zCVec3(2.0f, 0.0f, 0.0f));
  zSBoneMatrices matrices;
  zComputeAnimationBoneMatrices(&skeleton, &walk, 0.5f, matrices);
  ASSERT_EQ(matrices.m_vMatrices.GetCount(), 2u);
  EXPECT_NEAR(matrices.m_vMatrices[1].GetTranslation().m_fX, 1.0f, 1e-5f) << "the arm's 0.5 on the root's 0.5";
  // Without an animation the call returns before touching its output, so the two matrices of the
  // previous call are still there.
  zComputeAnimationBoneMatrices(&skeleton, nullptr, 0.5f, matrices);
  EXPECT_EQ(matrices.m_vMatrices.GetCount(), 2u);
  EXPECT_EQ(walk.GetUseCount(), 0u) << "the temporary node let the animation go";
}
