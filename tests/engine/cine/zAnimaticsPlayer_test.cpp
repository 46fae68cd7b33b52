// The animatics player on a blend node with a root-and-arm skeleton and clips held in memory: when
// it chains to the next alternative, what a start without a loop does, the root carried over into
// the next clip once, the cinematic kept on the clip's own time at any speed and across a wrap,
// the external groups it lets go, and its saved form with hostile inputs.
#include "engine/cine/zAnimaticsPlayer.h"

#include "zAnimaticTestData.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Drives an animatics player in small time steps and reads back its public fields, the blend
// node's state and the log that test blocs write. The fixture owns the skeleton, the clips and the
// player. Tests append groups to the player's set, start one with a request, then step with
// Advance, which moves the node before the cinematic. Which alternative gets picked comes from a
// static queue of draws, so each test decides it in advance. That queue, the log and the
// registered resources outlive a single test, hence the resets around each one. The last tests
// save a sample player, damage or shorten the result and load it again.
struct RootCorrections {
  std::vector<std::pair<zCVec3, zCQuaternion>> calls;
  // Has the shape of a plain callback with a context pointer, so the context handed to the player
  // must be the address of a RootCorrections; the cast has no way to check it.
  static void Record(void* context, const zCVec3& offset, const zCQuaternion& rotation) {
    static_cast<RootCorrections*>(context)->calls.emplace_back(offset, rotation);
  }
};

// Sets up clips of known length, since the expected times all derive from them: clipA and clipB
// last 3 seconds, clipShort 2. clipA alone gets a displaced and turned root, which is what the
// root carry-over test measures.
class zAnimaticsPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildAnimaticTestRegistry();
    zSAnimaticTestDraw::Reset();
    zCineTestLog().clear();
    zFillTestRootAndArm(skeleton);
    zFillTestClip(clipA, 3.0f, zCVec3(1.0f, 0.0f, 2.0f), zCQuaternion::RotationY(0.5f));
    zFillTestClip(clipB, 3.0f);
    zFillTestClip(clipShort, 2.0f);
    player = std::make_unique<zCAnimaticsPlayer>();
    player->m_oNode.SetSkeleton(&skeleton);
  }
  // The player goes first, while the skeleton and clips it uses still exist; whatever its teardown
  // writes to the log is then cleared before the next test.
  void TearDown() override {
    player.reset();
    zCineTestLog().clear();
    zTestResetResources();
  }

  // A group of the player's set with one alternative per clip, drawing from the test queue.
  zCAnimaticsGroup& AddGroup(zFloat blend, std::vector<zCAnimation*> clips) {
    zCAnimaticsSet& set = player->m_oAnimaticSet;
    // Growing the count by one appends a group, which is then the last in the vector.
    set.SetGroupCount(set.m_vpInternalGroups.GetCount() + 1);
    zCAnimaticsGroup& group = *set.m_vpInternalGroups[set.m_vpInternalGroups.GetCount() - 1];
    // Starts at 1 because a group made by SetGroupCount already holds one alternative; three clips
    // therefore need two more.
    for (size_t i = 1; i < clips.size(); ++i) group.AddAlternate();
    // The path comes from the clip's position in its group, so the second clip is \"clip1.zanm\".
    // Tests that play by path rely on these names, and two groups in one test share them.
    for (size_t i = 0; i < clips.size(); ++i)
      zBindTestClip(*group.m_vpAlternates[zUInt(i)], *clips[i], ("clip" + std::to_string(i) + ".zanm").c_str());
    group.m_fBlendInDuration = blend;
    group.m_pfnDraw = &zSAnimaticTestDraw::Draw;
    return group;
  }

  // The holder's frame: the node advanced, then the cinematic brought to it.
  void Advance(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    zInt32 wraps = 0;
    player->m_oNode.Update(&time, wraps);
    // Has to follow the node's update: the cinematic is placed at the clip time the node has just
    // reached, and in the other order it would lag by one step.
    player->SyncEvents();
  }

  zCSkeleton skeleton;
  zCAnimation clipA, clipB, clipShort;
  // Declared after the skeleton and clips, so it is also destroyed before them.
  std::unique_ptr<zCAnimaticsPlayer> player;
};

// The defaults are the plain case, a loop at normal speed with root mode 0, so a test spells out
// just the arguments it is about.
zSAnimaticsRequest Looping(bool loop = true, zInt32 rootMode = 0, zFloat speed = 1.0f) {
  zSAnimaticsRequest request;
  request.m_bLoop = loop;
  request.m_iRootMode = rootMode;
  request.m_fSpeed = speed;
  return request;
}

// ---------------------------------------------------------------------------------------------------
// Chaining

TEST_F(zAnimaticsPlayerTest, TheNextAlternativeIsDrawnTheBlendTimeBeforeTheClipEnds) {
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA, &clipB});
  zSAnimaticTestDraw::Queue() = {0, 999};  // the first, then the last
  ASSERT_TRUE(player->PlayGroupIndex(0, zCAnimaticsPlayer::kDefaultBlend, Looping()));
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[0]);
  // A negative event time counts back from the end of the clip: -0.5 on the 3 second clipA means
  // 2.5.
  EXPECT_EQ(player->m_oParams.m_fEventTime, -0.5f);
  // Stops at 2.4, just short of the event at 2.5, so the one draw counted is the one that chose
  // the first clip.
  Advance(2.4f);
  EXPECT_EQ(zSAnimaticTestDraw::Count(), 1);
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[0]);
  Advance(0.2f);  // 2.6: past 2.5
  EXPECT_EQ(zSAnimaticTestDraw::Count(), 2);
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[1]);
  EXPECT_EQ(player->m_pPrevious, group.m_vpAlternates[0]);
  EXPECT_TRUE(player->m_oNode.IsFading());
  EXPECT_EQ(player->m_oNode.m_fBlendDuration, 0.5f) << "the group's blend";
  EXPECT_EQ(player->GetCurrentGroup(), &group);
}

// The event cannot lie further back than the clip is long. A blend of 5 seconds on the 2 second
// clip is cut to 2, giving -2, which is time 0 of the clip.
TEST_F(zAnimaticsPlayerTest, ABlendLongerThanTheClipPutsTheEventAtTheClipsStart) {
  zCAnimaticsGroup& group = AddGroup(5.0f, {&clipShort, &clipShort});
  zSAnimaticTestDraw::Queue() = {0, 999};
  ASSERT_TRUE(player->PlayGroupIndex(0, zCAnimaticsPlayer::kDefaultBlend, Looping()));
  EXPECT_EQ(player->m_oParams.m_fEventTime, -2.0f);
  EXPECT_EQ(player->m_oNode.m_oCurrent.m_fMarkerTime, -2.0f);
  zInt32 wraps = 0;
  // A step of no length is enough, because the event sits exactly where the clip already stands.
  player->m_oNode.Update(&kZeroTimePair, wraps);
  EXPECT_EQ(zSAnimaticTestDraw::Count(), 2) << "drawn at the clip's start";
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[1]);
  // The next alternative's event is at its start too: every step of the node chains once more.
  EXPECT_EQ(player->m_oNode.m_oNext.m_fMarkerTime, -2.0f);
  player->m_oNode.Update(&kZeroTimePair, wraps);
  EXPECT_EQ(zSAnimaticTestDraw::Count(), 3);
}

// Passing the event at 2.5 uses it up without a second draw. The clip then runs on to its own end
// instead of fading into the other alternative.
TEST_F(zAnimaticsPlayerTest, WithoutTheLoopParameterTheClipPlaysOnceAndNothingChains) {
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA, &clipB});
  ASSERT_TRUE(player->PlayGroupIndex(0, zCAnimaticsPlayer::kDefaultBlend, Looping(false)));
  Advance(2.6f);
  // -FLT_MAX lies before the start of whatever clip is playing, so the spent event cannot be
  // reached again.
  EXPECT_EQ(player->m_oParams.m_fEventTime, -FLT_MAX) << "the event was reached";
  // Brings the total to 3.6, past the 3 second clip, so the clip counts as ended.
  Advance(1.0f);
  EXPECT_EQ(zSAnimaticTestDraw::Count(), 1);
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[0]);
  EXPECT_FALSE(player->m_oNode.IsFading());
  EXPECT_TRUE(player->HasCurrentEnded());
}

TEST_F(zAnimaticsPlayerTest, SwitchingToTheCurrentAlternativeRestartsNothing) {
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA});
  zCAlternateAnimatic* alternate = group.m_vpAlternates[0];
  zAddCineTestBloc(alternate->m_oCinematic, "Along", 0.0f, 10.0f);
  ASSERT_TRUE(player->PlayAlternate(alternate, Looping()));
  Advance(1.0f);
  EXPECT_FLOAT_EQ(alternate->m_oCinematic.m_oPlayer.m_fCurTime, 1.0f);
  // Empties the log of what the start and the first second wrote, so that the check below sees
  // just the entries SwitchTo might add.
  zTakeCineTestLog();
  player->SwitchTo(alternate, 0.5f);
  EXPECT_TRUE(zTakeCineTestLog().empty());
  EXPECT_FLOAT_EQ(alternate->m_oCinematic.m_oPlayer.m_fCurTime, 1.0f);
  EXPECT_TRUE(alternate->m_oCinematic.m_oPlayer.m_bIsPlaying);
  EXPECT_FALSE(player->m_oNode.IsFading());
}

// Each starts from the first group's alternative playing for a second; the target is the second
// alternative of the second group.
TEST_F(zAnimaticsPlayerTest, TheDirectPlaysTakeTheirAlternativeEachInItsOwnWay) {
  // start lies in group 0 and target in group 1, so the group index shows whether a play updated
  // it.
  zCAnimaticsGroup& first = AddGroup(0.5f, {&clipA});
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA, &clipB});
  zCAlternateAnimatic* start = first.m_vpAlternates[0];
  zCAlternateAnimatic* target = group.m_vpAlternates[1];
  zAddCineTestBloc(start->m_oCinematic, "Start", 0.0f, 10.0f);
  zAddCineTestBloc(target->m_oCinematic, "Target", 0.0f, 10.0f);
  // Puts the player back to the same state before each of the three plays: start current, group 0,
  // looping at speed 1. The lambda has to return void, since a failing ASSERT_TRUE returns from
  // it.
  auto begin = [&] {
    ASSERT_TRUE(player->PlayAlternate(start, Looping()));
    Advance(1.0f);
  };
  // Differs from the request used in begin in loop, speed and start time, so it shows whether a
  // play took the new request or kept the old one.
  zSAnimaticsRequest request = Looping(false, 0, 2.0f);
  request.m_fStartTime = 0.75f;

  begin();
  ASSERT_TRUE(player->PlayAlternateNow(target, request));
  EXPECT_EQ(player->m_pCurrent, target);
  EXPECT_EQ(player->m_iCurrentGroup, 1);
  EXPECT_FALSE(player->m_oNode.IsFading()) << "no blend";
  EXPECT_FALSE(player->m_oParams.m_bLoop);
  EXPECT_EQ(player->m_oParams.m_fSpeed, 2.0f);
  EXPECT_TRUE(target->m_oCinematic.m_oPlayer.m_bIsPlaying);
  // The start time of 0.75 in the request applies to the clip; the cinematic still begins at 0.
  EXPECT_FLOAT_EQ(target->m_oCinematic.m_oPlayer.m_fCurTime, 0.0f) << "the cinematic from its start";
  EXPECT_FALSE(start->m_oCinematic.m_oPlayer.m_bIsPlaying);

  begin();
  ASSERT_TRUE(player->SeekAlternate(target, request));
  EXPECT_EQ(player->m_pCurrent, target);
  // Seeking keeps the alternative it left as the previous one, although there is no fade between
  // them.
  EXPECT_EQ(player->m_pPrevious, start);
  EXPECT_EQ(player->m_iCurrentGroup, 1);
  EXPECT_FALSE(player->m_oNode.IsFading());
  EXPECT_EQ(player->m_oParams.m_fSpeed, 2.0f);
  EXPECT_FALSE(start->m_oCinematic.m_oPlayer.m_bIsPlaying);

  begin();
  zSAnimaticTestDraw::Queue() = {999};  // the last
  ASSERT_TRUE(player->PlayRandomOfGroup(&group, 0.3f));
  EXPECT_EQ(player->m_pCurrent, target) << "the draw picked the second";
  // Takes a group pointer and a blend but no request, so the index 0, the loop and the speed 1 are
  // still those set by begin.
  EXPECT_EQ(player->m_iCurrentGroup, 0) << "the group index is left as it was";
  EXPECT_TRUE(player->m_oParams.m_bLoop) << "so is the request";
  EXPECT_EQ(player->m_oParams.m_fSpeed, 1.0f);
  EXPECT_TRUE(player->m_oNode.IsFading());
  EXPECT_EQ(player->m_oNode.m_fBlendDuration, 0.3f);

  // A null target is refused before anything changes, so the alternative picked above stays
  // current.
  EXPECT_FALSE(player->PlayAlternateNow(nullptr, request));
  EXPECT_FALSE(player->SeekAlternate(nullptr, request));
  EXPECT_FALSE(player->PlayRandomOfGroup(nullptr, 0.3f));
  EXPECT_EQ(player->m_pCurrent, target);
}

TEST_F(zAnimaticsPlayerTest, TheCurrentTransformIsTheCurrentCinematicsReferenceTransform) {
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA, &clipB});
  zCMatrix4 transform = zCMatrix4::Identity;
  zCMatrix4::SetTranslation(transform, zCVec3(3.0f, 0.0f, -2.0f));
  player->SetCurrentTransform(transform);  // nothing is playing: nothing to move
  ASSERT_TRUE(player->PlayAlternate(group.m_vpAlternates[1], Looping()));
  player->SetCurrentTransform(transform);
  EXPECT_EQ(group.m_vpAlternates[1]->m_oCinematic.m_mReferenceTransform.GetTranslation().m_fX, 3.0f);
  EXPECT_EQ(group.m_vpAlternates[1]->m_oCinematic.m_mReferenceTransform.GetTranslation().m_fZ, -2.0f);
  // The other alternative of the same group keeps its own transform; the call reaches the current
  // one alone.
  EXPECT_EQ(group.m_vpAlternates[0]->m_oCinematic.m_mReferenceTransform.GetTranslation().m_fX, 0.0f);
}

// ---------------------------------------------------------------------------------------------------
// Root carry-over

TEST_F(zAnimaticsPlayerTest, TurningTheRootModeOnCarriesTheRootsOffsetAndHeadingIntoTheNextClipOnce) {
  // clipA holds its root at (1, 0, 2), turned by 0.5 radians about Y, while clipB has no such
  // displacement. Changing the root mode from 0 to 1 hands that difference to the callback, so the
  // character does not jump when clipB takes over.
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA, &clipB});
  RootCorrections corrections;
  // The context and the callback belong together and are set before the second play, which makes
  // the correction during the call itself.
  player->m_pRootContext = &corrections;
  player->m_pfnRootCorrection = &RootCorrections::Record;
  ASSERT_TRUE(player->PlayAlternate(group.m_vpAlternates[0], Looping()));
  Advance(0.5f);

  ASSERT_TRUE(player->PlayAlternate(group.m_vpAlternates[1], Looping(true, 1)));
  ASSERT_EQ(corrections.calls.size(), 1u);
  const zCVec3& offset = corrections.calls[0].first;
  const zCQuaternion& rotation = corrections.calls[0].second;
  EXPECT_FLOAT_EQ(offset.m_fX, 1.0f);
  EXPECT_EQ(offset.m_fY, 0.0f) << "the height stays";
  EXPECT_FLOAT_EQ(offset.m_fZ, 2.0f);
  // A quaternion stores half the angle: a turn of 0.5 about Y has sin(0.25) in Y and cos(0.25) in
  // W.
  EXPECT_NEAR(rotation.m_fY, std::sin(0.25f), 1e-5f);
  EXPECT_NEAR(rotation.m_fW, std::cos(0.25f), 1e-5f);
  // The fade starts from the shown pose with the carried part taken off its root.
  const zSBonePose& root = player->m_oNode.m_oFrozenPose.m_vBonePoses[skeleton.GetRootBoneIndex()];
  EXPECT_NEAR(root.m_v3Position.m_fX, 0.0f, 1e-5f);
  EXPECT_NEAR(root.m_v3Position.m_fZ, 0.0f, 1e-5f);
  // Compared without its sign, because a quaternion and its negative stand for the same rotation.
  EXPECT_NEAR(std::fabs(root.m_oRotation.m_fW), 1.0f, 1e-5f);
  // What was handed to the callback is cleared from the pending values; left there, it could be
  // applied a second time.
  EXPECT_TRUE(player->m_v3PendingRootOffset == zCVec3());
  EXPECT_TRUE(player->m_qPendingRootRotation == zCQuaternion::Identity);

  // Once: the mode is on now, and another request with it carries nothing.
  Advance(0.1f);
  ASSERT_TRUE(player->PlayAlternate(group.m_vpAlternates[0], Looping(true, 1)));
  EXPECT_EQ(corrections.calls.size(), 1u);
}

// ---------------------------------------------------------------------------------------------------
// Following the clip

TEST_F(zAnimaticsPlayerTest, TheCinematicFollowsTheClipsTimeAtAnySpeedAndAcrossAWrap) {
  // With a single alternative the chain at 2.5 can only land on the clip already playing, which
  // restarts nothing. The clip therefore wraps at 3 seconds instead of fading.
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA});
  zCAlternateAnimatic* alternate = group.m_vpAlternates[0];
  zAddCineTestBloc(alternate->m_oCinematic, "Late", 2.0f, 0.5f);
  ASSERT_TRUE(player->PlayGroupIndex(0, zCAnimaticsPlayer::kDefaultBlend, Looping(true, 0, 2.0f)));
  const zCCinematicPlayer& cinematic = alternate->m_oCinematic.m_oPlayer;
  // At speed 2 each step moves the clip by twice its dt: 0.5 gives 1, then 2, and 0.375 gives
  // 2.75. The next 0.375 reaches 3.5, which wraps to 0.5, and 0.25 leads to 1.
  const struct {
    zFloat dt;
    zFloat clipTime;
  } frames[] = {{0.5f, 1.0f}, {0.5f, 2.0f}, {0.375f, 2.75f}, {0.375f, 0.5f}, {0.25f, 1.0f}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.clipTime);
    Advance(frame.dt);
    EXPECT_NEAR(player->GetCurrentTime(), frame.clipTime, 1e-5f);
    EXPECT_NEAR(cinematic.m_fCurTime, frame.clipTime, 1e-5f);
  }
  // The bloc of 2 .. 2.5 began and ended in the lap that wrapped, and not again after it.
  const std::vector<std::string> log = zTakeCineTestLog();
  ASSERT_FALSE(log.empty());
  // rfind with position 0 matches only at the start of the entry, so this is a prefix test.
  EXPECT_EQ(log.front().rfind("Begin Late", 0), 0u) << log.front();
  int ends = 0;
  // Adds the comparison's result as 0 or 1, which counts the entries that start with the prefix.
  for (const std::string& entry : log) ends += entry.rfind("End Late", 0) == 0;
  EXPECT_EQ(ends, 1);
}

TEST_F(zAnimaticsPlayerTest, AnUnknownClipPathPlaysNothingAndChangesNothing) {
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA, &clipB});
  ASSERT_TRUE(player->PlayAlternate(group.m_vpAlternates[0], Looping()));
  Advance(0.5f);
  const zFloat time = player->GetCurrentTime();
  // Every value of this request differs from the running one. A lookup that failed after storing
  // the request would show in the loop flag or speed, and root mode 1 could leave a pending
  // offset.
  EXPECT_FALSE(player->PlayAnimation(zCResourceRef("Anim"_zl, "nowhere.zanm"_zl, nullptr), Looping(false, 1, 3.0f)));
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[0]);
  EXPECT_EQ(player->m_iCurrentGroup, 0);
  EXPECT_TRUE(player->m_oParams.m_bLoop);
  EXPECT_EQ(player->m_oParams.m_fSpeed, 1.0f);
  EXPECT_EQ(player->GetCurrentTime(), time);
  EXPECT_TRUE(player->m_v3PendingRootOffset == zCVec3());

  // This path was given to the second alternative by AddGroup, so the search finds it in the
  // player's own set.
  EXPECT_TRUE(player->PlayAnimation(zCResourceRef("Anim"_zl, "clip1.zanm"_zl, nullptr), Looping()));
  EXPECT_EQ(player->m_pCurrent, group.m_vpAlternates[1]);
}

TEST_F(zAnimaticsPlayerTest, StoppingEndsTheChannelAndAnExternalGroupLeavesTheSetWithThePlayer) {
  // Owned by the test, not by the set, and so still alive after the player is destroyed further
  // down.
  zCAnimaticsGroup external;
  external.AddAlternate();
  zBindTestClip(*external.m_vpAlternates[0], clipB, "external.zanm");
  zAddCineTestBloc(external.m_vpAlternates[0]->m_oCinematic, "Ext", 0.0f, 10.0f);
  // Groups inside the set count up from 0 and -1 means no group, so the first external group gets
  // -2.
  EXPECT_EQ(player->AddExternalGroup(&external), -2);
  EXPECT_EQ(external.m_iSetId, -2);
  ASSERT_TRUE(player->PlayGroup(&external, Looping()));
  EXPECT_EQ(player->m_iCurrentGroup, -2);
  Advance(0.5f);
  EXPECT_TRUE(external.m_vpAlternates[0]->m_oCinematic.m_oPlayer.m_bIsPlaying);
  player->Stop();
  EXPECT_EQ(player->m_iCurrentGroup, -1);
  EXPECT_EQ(player->m_pCurrent, nullptr);
  EXPECT_FALSE(external.m_vpAlternates[0]->m_oCinematic.m_oPlayer.m_bIsPlaying);
  EXPECT_EQ(player->m_oNode.m_oCurrent.m_pAnimation.Get(), nullptr);

  // Stop ended the playback but left the group registered, so its id still finds it.
  ASSERT_TRUE(player->PlayExternalGroup(-2, Looping()));
  Advance(0.5f);
  // Destroyed in the middle of playing on purpose: the player has to stop the group's cinematic
  // and take back the id and the sibling pointer, which would otherwise point into a set that is
  // gone.
  player.reset();
  EXPECT_EQ(external.m_iSetId, -1);
  EXPECT_FALSE(external.m_vpAlternates[0]->m_oCinematic.m_oPlayer.m_bIsPlaying);
  EXPECT_EQ(external.m_vpAlternates[0]->m_oCinematic.m_ppSiblings, nullptr);
}

TEST_F(zAnimaticsPlayerTest, AnEmptyGroupPlaysNothing) {
  zCAnimaticsGroup& group = AddGroup(0.5f, {&clipA});
  group.Clear();
  EXPECT_FALSE(player->PlayGroupIndex(0, zCAnimaticsPlayer::kDefaultBlend, Looping()));
  EXPECT_EQ(player->m_pCurrent, nullptr);
  // A frame with no current alternative must pass without touching one.
  Advance(0.1f);
}

// ---------------------------------------------------------------------------------------------------
// Saved form

// A player whose set holds two groups ("Walk" of two alternatives, "Idle" of one), a bloc in the
// first alternative's cinematic.
void FillSample(zCAnimaticsPlayer& sample) {
  zCAnimaticsSet& set = sample.m_oAnimaticSet;
  set.SetGroupCount(2);
  zCAnimaticsGroup& walk = *set.m_vpInternalGroups[0];
  walk.m_sName = "Walk"_zl;
  walk.AddAlternate();
  // Unlike the weight of the first alternative, this one is set explicitly, so a saved form that
  // lost or swapped weights would change the summary.
  walk.m_vfWeights[1] = 3.0f;
  walk.m_vpAlternates[0]->m_rAnimation.Set("Anim"_zl, "walk_a.zanm"_zl);
  walk.m_vpAlternates[1]->m_rAnimation.Set("Anim"_zl, "walk_b.zanm"_zl);
  zAddCineTestBloc(walk.m_vpAlternates[0]->m_oCinematic, "Step", 0.5f, 1.0f);
  set.m_vpInternalGroups[1]->m_sName = "Idle"_zl;
  set.m_vpInternalGroups[1]->m_fBlendInDuration = 1.5f;
}

// Flattens the set into one string so that two players compare in one check. The second
// alternative of \"Walk\" appears as \" walk_b.zanm/3.000000/0\": path, weight and number of
// blocs.
std::string Summary(const zCAnimaticsPlayer& player) {
  std::string out;
  for (const zCAnimaticsGroup* group : player.m_oAnimaticSet.m_vpInternalGroups) {
    out += std::string(group->m_sName.GetText()) + " " + std::to_string(group->m_fBlendInDuration) + ":";
    for (zUInt i = 0; i < group->m_vpAlternates.GetCount(); ++i) {
      const zCAlternateAnimatic* alternate = group->m_vpAlternates[i];
      out += std::string(" ") + alternate->m_rAnimation.m_sStream.GetText() + "/" + std::to_string(group->m_vfWeights[i]) + "/" +
             std::to_string(alternate->m_oCinematic.m_vpBlocs.GetCount());
      // Marks an alternative whose back pointer names another group, so comparing summaries also
      // covers the links that a load or copy must rebuild.
      if (alternate->m_pGroup != group) out += "(stray)";
    }
    out += ";";
  }
  return out;
}

TEST_F(zAnimaticsPlayerTest, APlayerWithTwoGroupsRoundTripsAndEveryCutLoadsWholeOrFailsWithAtMostOneLine) {
  zCAnimaticsPlayer sample;
  FillSample(sample);
  const std::string text = zTestSaveGraphText(sample);
  const std::string bytes = zTestSaveBinary(sample);
  // Taken while the sample is alive, so its own bloc is included; the players made below are gone
  // again by the final comparison.
  const int live = zCineTestLiveBlocs();
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    zCAnimaticsPlayer loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, bytes) : zTestLoadGraphText(loaded, text));
    EXPECT_EQ(Summary(loaded), Summary(sample));
    const std::string& whole = binary ? bytes : text;
    // Tries every length in binary and every third one in text, from the empty input up to just
    // short of the whole.
    for (size_t cut = 0; cut < whole.size(); cut += binary ? 1 : 3) {
      zCAnimaticsPlayer piece;
      bool ok = false;
      const std::vector<std::string> errors = zCineTestErrorLines(
          [&] { ok = binary ? zTestLoadBinary(piece, whole.substr(0, cut)) : zTestLoadGraphText(piece, whole.substr(0, cut)); });
      ASSERT_LE(errors.size(), 1u) << "cut at " << cut;
      for (const zCAnimaticsGroup* group : piece.m_oAnimaticSet.m_vpInternalGroups) {
        // Weights and alternatives are parallel arrays read by the same index, so even a load that
        // broke off must leave them equally long.
        ASSERT_EQ(group->m_vfWeights.GetCount(), group->m_vpAlternates.GetCount()) << "cut at " << cut;
        for (const zCAlternateAnimatic* alternate : group->m_vpAlternates) ASSERT_EQ(alternate->m_pGroup, group);
      }
    }
  }
  EXPECT_EQ(zCineTestLiveBlocs(), live) << "what the loads made went with the players";
}

TEST_F(zAnimaticsPlayerTest, AHugeCountOrAGroupVectorNamingAnotherClassFailsWithOneErrorLine) {
  zCAnimaticsPlayer sample;
  FillSample(sample);
  const std::string text = zTestSaveGraphText(sample);
  // The set's vector names the first alternative in the place of its first group.
  const std::string setVector = "\t\t\tuint|Vector.Length=2\n\t\t\tVector.Item[0]=&";
  const size_t at = text.find(setVector);
  ASSERT_NE(at, std::string::npos) << text;
  std::string wrongClass = text;
  const size_t item = at + setVector.size();
  const size_t lineEnd = wrongClass.find('\n', item);
  // Looks for the next first item after the set's own, which is the first group's first
  // alternative. The 16 skips \"Vector.Item[0]=&\", leaving the text that follows the ampersand.
  const std::string firstAlternative = text.substr(text.find("Vector.Item[0]=&", lineEnd) + 16);
  wrongClass.replace(item, lineEnd - item, firstAlternative.substr(0, firstAlternative.find('\n')));
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a group count far beyond the input", zCineTestReplace(text, setVector, "\t\t\tuint|Vector.Length=4000000000\n\t\t\tVector.Item[0]=&")},
      {"an alternative where a group belongs", wrongClass},
      {"an alternative count far beyond the input",
       zCineTestReplace(text, "\t\tuint|Vector.Length=2\n\t\tVector.Item[0]", "\t\tuint|Vector.Length=4000000000\n\t\tVector.Item[0]")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCAnimaticsPlayer loaded;
    bool ok = true;
    const std::vector<std::string> errors = zCineTestErrorLines([&] { ok = zTestLoadGraphText(loaded, c.text); });
    EXPECT_FALSE(ok) << c.text;
    // Stops the test unless there is exactly one line, which also makes reading the first one
    // below valid.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Error"), std::string::npos) << errors[0];
  }
}

TEST_F(zAnimaticsPlayerTest, ACopiedPlayerHasItsOwnSetAndAnIdleNode) {
  zCAnimaticsPlayer sample;
  FillSample(sample);
  zCMetaClass* meta = zCAnimaticsPlayer::GetStaticMetaClass();
  // Alloc supplies the storage and CopyConstruct builds the copy in it, so the copy is released
  // through zDeleteInstance with the same metaclass rather than with delete.
  auto* copy = static_cast<zCAnimaticsPlayer*>(meta->CopyConstruct(meta->Alloc(), &sample));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(Summary(*copy), Summary(sample));
  EXPECT_NE(copy->m_oAnimaticSet.m_vpInternalGroups[0], sample.m_oAnimaticSet.m_vpInternalGroups[0]);
  EXPECT_EQ(copy->m_pCurrent, nullptr);
  zDeleteInstance(*meta, copy);
  // Checked after the copy is gone: the sample's alternatives must still point to their own
  // groups.
  EXPECT_EQ(Summary(sample).find("(stray)"), std::string::npos);
}

}  // namespace
