/*
 * Builds vehicle patterns in memory and checks what becomes of them: the path points made from
 * lines and arcs, the calls a preview makes on a recording drawer, and the text and binary forms
 * they are saved to and loaded from. The later tests hand-make straight paths and run followers
 * along them, one kind moved by the path code and one that moves itself. Patterns are filled
 * through AddWaypoint and turned into paths through Build, which fixes the heading and the step
 * length that the expected numbers rest on. The metaclasses a test needs are requested before the
 * lister runs the static constructors, and both come before any load or save.
 */
#include "game/run/zVhPattern.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/math/zRecordingDrawer.h"
#include "zTestSerialize.h"
#include "zTestText.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

namespace {

// Asks for both metaclasses first, so that they exist when the lister runs the static
// constructors. It runs once per test and has to bear being repeated in one process.
void PreparePatternClasses() {
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

constexpr zFloat kPatternPi = std::numbers::pi_v<zFloat>;

// A pattern that frees its waypoints; each added one is returned for filling.
zCVhPatternWaypoint& AddWaypoint(zCVhPatternData& pattern, zInt32 type) {
  // The new waypoint goes to the end of the vector, so the last element is the one just added. The
  // vector holds pointers, so the returned reference stays good while more waypoints are added,
  // until the pattern deletes that waypoint.
  pattern.UiAddWaypoint();
  zCVhPatternWaypoint& w = *pattern.m_vpWaypoints[pattern.m_vpWaypoints.GetCount() - 1];
  w.m_iWaypointType = type;
  return w;
}

// Heading 0 is +z and the step length is 5, which the expected points below depend on. The path
// starts out holding one stray point: if BuildPath appended instead of replacing, the point counts
// in these tests would be one too high.
zCVhPath Build(const zCVhPatternData& pattern, const zCVec3& start, bool mirror = false) {
  zCVhPath path;
  path.AppendDefault();  // whatever the path held goes
  pattern.BuildPath(start, zCVec3(0, 0, 1), 5.0f, mirror, path);
  return path;
}

// A line of 12 at step 5 gives points at 5 and 10, then one at 12 for the remaining 2. Speed and
// state are copied to each point, but the wait goes to the last alone, or a vehicle would stop at
// every step of the line.
TEST(zVhPatternBuildPath, LinesStepUpToTheStepLengthAndEndOnTheShortRest) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  zCVhPatternWaypoint& line = AddWaypoint(pattern, zCVhPatternWaypoint::kLine);
  line.m_fLineDist = 12.0f;
  line.m_fSpeed = 7.0f;
  line.m_iWaypointState = 2;
  line.m_fWaitTime = 1.5f;
  const zCVhPath path = Build(pattern, zCVec3(0, 0, 0));
  ASSERT_EQ(path.GetCount(), 3u);
  const zFloat along[] = {5.0f, 10.0f, 12.0f};
  for (zUInt i = 0; i < 3; ++i) {
    zExpectRunVec(path[i].m_v3Position, zCVec3(0, 0, along[i]));
    EXPECT_EQ(path[i].m_fSpeed, 7.0f);
    EXPECT_EQ(path[i].m_iState, 2);
    EXPECT_EQ(path[i].m_fWaitTime, i == 2 ? 1.5f : 0.0f) << "only the last point waits";
  }
}

TEST(zVhPatternBuildPath, LineHeadingsTurnTheOtherWayWhenMirrored) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  zCVhPatternWaypoint& line = AddWaypoint(pattern, zCVhPatternWaypoint::kLine);
  // Line directions count in sixths of a turn, so 1 means 60 degrees from the heading, towards +x.
  // The length of 2 is below the step of 5, so the path has a single point and index 0 is the
  // line's end, at about (1.73, 0, 1). Mirroring negates x and leaves z alone.
  line.m_iLineDir = 1;
  line.m_fLineDist = 2.0f;
  const zFloat s = std::sin(kPatternPi / 3.0f) * 2.0f, c = std::cos(kPatternPi / 3.0f) * 2.0f;
  zExpectRunVec(Build(pattern, zCVec3(0, 0, 0))[0].m_v3Position, zCVec3(s, 0, c));
  zExpectRunVec(Build(pattern, zCVec3(0, 0, 0), true)[0].m_v3Position, zCVec3(-s, 0, c));
}

TEST(zVhPatternBuildPath, ArcsSwingAboutTheOriginInStepsOfTheStepLength) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  // Angles are measured from +z towards +x, so the start at (0, 0, 10) stands at angle 0 and a
  // quarter turn ends at (10, 0, 0). The angular step is the step length over the radius, 5 / 10.
  AddWaypoint(pattern, zCVhPatternWaypoint::kArcToAngle).m_fEndAngle = kPatternPi / 2.0f;
  // Radius 10, steps of 0.5 rad: 0.5, 1.0, 1.5 and the rest up to a quarter turn.
  const zCVhPath path = Build(pattern, zCVec3(0, 0, 10));
  ASSERT_EQ(path.GetCount(), 4u);
  zExpectRunVec(path[0].m_v3Position, zCVec3(std::sin(0.5f) * 10.0f, 0, std::cos(0.5f) * 10.0f));
  zExpectRunVec(path[3].m_v3Position, zCVec3(10, 0, 0));
}

// At exactly half a turn both ways round are equally long, and this pins the choice. The first
// step of 0.5 rad goes to about x = -4.8, while the positive way would give +4.8. The end point is
// the same either way, so only the first point can tell them apart.
TEST(zVhPatternBuildPath, AnArcToATargetHalfATurnAwayTurnsNegatively) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  AddWaypoint(pattern, zCVhPatternWaypoint::kArcToAngle).m_fEndAngle = kPatternPi;
  const zCVhPath path = Build(pattern, zCVec3(0, 0, 10));
  ASSERT_GT(path.GetCount(), 1u);
  EXPECT_LT(path[0].m_v3Position.m_fX, 0.0f);
  zExpectRunVec(path[path.GetCount() - 1].m_v3Position, zCVec3(0, 0, -10));
}

TEST(zVhPatternBuildPath, AnArcFromTheOriginAddsNothingAndItsWaitGoesToThePointBefore) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  // The tiny line leaves one point 0.005 from the origin, close enough to count as being on it,
  // where an arc has no usable radius. The arc's wait of 3 seconds would be lost with it, so it
  // moves to the last point already in the path.
  AddWaypoint(pattern, zCVhPatternWaypoint::kLine).m_fLineDist = 0.005f;
  zCVhPatternWaypoint& arc = AddWaypoint(pattern, zCVhPatternWaypoint::kArcByRatio);
  arc.m_fWaitTime = 3.0f;
  const zCVhPath path = Build(pattern, zCVec3(0, 0, 0));
  ASSERT_EQ(path.GetCount(), 1u);
  EXPECT_EQ(path[0].m_fWaitTime, 3.0f);
}

// Uncapped, a line of 1e9 at step 5 would make 200 million points. One cap holds for each waypoint
// and another for the whole path, which twelve capped lines together are enough to reach.
TEST(zVhPatternBuildPath, HugeLengthsStopAtTheCapsWithoutExhaustingMemory) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  AddWaypoint(pattern, zCVhPatternWaypoint::kLine).m_fLineDist = 1e9f;
  EXPECT_EQ(Build(pattern, zCVec3(0, 0, 0)).GetCount(), zCVhPatternData::kMaxWaypointPoints);
  for (int i = 0; i < 11; ++i) AddWaypoint(pattern, zCVhPatternWaypoint::kLine).m_fLineDist = 1e9f;
  EXPECT_EQ(Build(pattern, zCVec3(0, 0, 0)).GetCount(), zCVhPatternData::kMaxPathPoints);
  // An arc of a huge radius cut into tiny steps.
  zCVhPatternData arcs;
  // At radius 1e8 the step is 5e-8 rad, so 3 rad would need 60 million points. Such a step is also
  // too small to change a float of 1.0, so a loop that summed the angle in floats would stall
  // there without the cap.
  AddWaypoint(arcs, zCVhPatternWaypoint::kArcToAngle).m_fEndAngle = 3.0f;
  EXPECT_EQ(Build(arcs, zCVec3(0, 0, 1e8f)).GetCount(), zCVhPatternData::kMaxWaypointPoints);
}

// Keeps the texts too.
class zCPreviewDrawer : public zCRecordingDrawer {
 public:
  // Logs the text among the other calls as well as keeping its characters, so a test can check
  // where it falls in the drawing order. The font is ignored.
  void DrawTextRef(const zSDebugText& text, const zCTResourceRef<zCFont>&) override {
    texts.push_back(std::string(text.m_sText.GetText(), text.m_sText.GetLength()));
    Log("TextRef", {text.m_v3Position}, text.m_fSize, text.m_cColor);
  }
  std::vector<std::string> texts;
};

TEST(zVhPatternPreview, DrawsTheHeadingMarkScaledLinesArcsInStepsAndWholeSecondsOfWait) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  zCVhPatternWaypoint& line = AddWaypoint(pattern, zCVhPatternWaypoint::kLine);
  line.m_fLineDist = 3.0f;
  line.m_iWaypointState = 1;
  line.m_fWaitTime = 2.7f;
  zCVhPatternWaypoint& arc = AddWaypoint(pattern, zCVhPatternWaypoint::kArcToAngle);
  arc.m_iWaypointState = 2;
  arc.m_fEndAngle = kPatternPi / 2.0f;
  // Type 7 is neither a line nor an arc, so it adds no geometry, but its wait is still written.
  // The value is far beyond any integer type, so turning the seconds into an integer before
  // printing would overflow.
  AddWaypoint(pattern, 7).m_fWaitTime = 1e30f;  // draws nothing but its (huge) wait
  zCPreviewDrawer drawer;
  // Heading 0 (+z), from (0, 0, 4) about the origin (1, 0, 1), lines twice as long.
  const zCVec3 origin(1, 0, 1);
  // The start is relative to the origin: (0, 0, 4) about (1, 0, 1) is (1, 0, 5) in the world, the
  // centre of the heading mark. The line of 3 is doubled to 6 and ends at z = 11, which is 10 from
  // the origin and so the radius of the arc that follows.
  pattern.DrawPreview(drawer, 0, zCVec3(0, 0, 4), origin, 2.0f, false);
  ASSERT_GE(drawer.calls.size(), 3u);
  EXPECT_EQ(drawer.calls[0].op, "Quad");
  EXPECT_EQ(drawer.calls[0].colour, zCColor(1, 0, 0, 1));
  zExpectRunVec(drawer.calls[0].points[0], zCVec3(2, 0, 3));  // 2 long along, 1 wide across
  zExpectRunVec(drawer.calls[0].points[2], zCVec3(0, 0, 7));
  const auto& first = drawer.calls[1];
  EXPECT_EQ(first.op, "LineColoured");
  EXPECT_EQ(first.colour, zCColor(1, 0, 0, 1));
  zExpectRunVec(first.points[0], zCVec3(1, 0, 5));
  zExpectRunVec(first.points[1], zCVec3(1, 0, 11));
  EXPECT_EQ(drawer.calls[2].op, "TextRef");
  zExpectRunVec(drawer.calls[2].points[0], zCVec3(1, 0, 11));
  // A quarter turn about the origin at radius 10 in 64 / 4 + 1 steps, ending at +x.
  size_t arcLines = 0;
  zCVec3 end;
  // Wait texts are mixed in with the arc's lines, so other calls are skipped. The last line's
  // second point is kept as the arc's end.
  for (size_t i = 3; i < drawer.calls.size(); ++i) {
    if (drawer.calls[i].op != "LineColoured") continue;
    EXPECT_EQ(drawer.calls[i].colour, zCColor(0, 1, 0, 1));
    ++arcLines;
    end = drawer.calls[i].points[1];
  }
  EXPECT_EQ(arcLines, 17u);
  zExpectRunVec(end, zCVec3(11, 0, 1));
  EXPECT_EQ(drawer.texts.size(), 2u);
  // The wait of 2.7 is cut to whole seconds, not rounded to 3.
  EXPECT_EQ(drawer.texts[0], "2");
  EXPECT_EQ(drawer.texts[1].size(), 31u) << "1e30 written out whole";
}

// A waypoint record as files of the minor version hold it, every field off its default.
std::string WaypointText(int minor) {
  // The record differs by minor version: up to 2 it starts with a nameless bool, version 2 has a
  // second one, and from 3 on an int state takes their place. The speed comes with 4, the lateral
  // flag and ratio with 1. Later fields are not simply added at the end, so the order here matters
  // for the version 4 text that a save has to match.
  std::string text = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=zCVhPatternWaypoint[123377486](1." +
                     std::to_string(minor) + ")|zISerializable[1941868](1.0)|\n{\n";
  if (minor <= 2) text += "\tbool|=1\n";
  if (minor == 2) text += "\tbool|=0\n";
  if (minor >= 3) text += "\tint|m_iWaypointState=1\n";
  text += "\tfloat|m_fWaitTime=2.000000\n";
  if (minor >= 4) text += "\tfloat|m_fSpeed=9.000000\n";
  text +=
      "\tint|m_iWaypointType=2\n\tint|m_iLineDir=3\n\tfloat|m_fLineDist=4.000000\n\tfloat|m_fEndAngle=1.500000\n";
  if (minor >= 1) text += "\tbool|m_bAroundLateral=1\n\tfloat|m_fAroundRatio=0.500000\n";
  return text + "}\n";
}

TEST(zVhPatternWaypoint, EachStoredVersionReadsExactlyItsOwnFieldsAndSavesTheCurrentOne) {
  PreparePatternClasses();
  for (int minor = 0; minor <= 4; ++minor) {
    SCOPED_TRACE(minor);
    zCVhPatternWaypoint loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, WaypointText(minor));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << errors;
    // The old bool is 1 in the text, yet the state stays 0: it is read past and not converted.
    // Fields a version lacks keep their defaults, 5 for the speed and 2 for the ratio.
    EXPECT_EQ(loaded.m_iWaypointState, minor >= 3 ? 1 : 0);
    EXPECT_EQ(loaded.m_fWaitTime, 2.0f);
    EXPECT_EQ(loaded.m_fSpeed, minor >= 4 ? 9.0f : 5.0f);
    EXPECT_EQ(loaded.m_iWaypointType, 2);
    EXPECT_EQ(loaded.m_iLineDir, 3);
    EXPECT_EQ(loaded.m_fLineDist, 4.0f);
    EXPECT_EQ(loaded.m_fEndAngle, 1.5f);
    EXPECT_EQ(loaded.m_bAroundLateral, minor >= 1);
    EXPECT_EQ(loaded.m_fAroundRatio, minor >= 1 ? 0.5f : 2.0f);
    // Saving writes the current layout, so only the newest text can come back unchanged.
    if (minor == 4) {
      EXPECT_EQ(zTestSaveText(loaded), WaypointText(4));
    }
  }
}

// 0x194b7c8e is the spawn waypoint's class id.
std::string SpawnWaypointText(int minor) {
  std::string text = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=zCVhSpawnWaypoint[424377486](1." +
                     std::to_string(minor) + ")|zISerializable[1941868](1.0)|\n{\n";
  if (minor >= 1) text += "\tbool|m_bAttack=1\n";
  if (minor >= 2) text += "\tfloat|m_fWaitTime=2.000000\n";
  text += "\tint|m_iWaypointType=1\n\tint|m_iLineDir=4\n\tfloat|m_fLineDist=6.000000\n\tfloat|m_fCircleAngle=0.500000\n";
  return text + "}\n";
}

// The attack flag arrives with minor version 1 and the wait with 2; an older record leaves them at
// false and 0.
TEST(zVhSpawnWaypoint, OlderWaypointsStillLoadWhatTheirVersionHeld) {
  zCVhSpawnWaypoint::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  for (int minor = 0; minor <= 2; ++minor) {
    SCOPED_TRACE(minor);
    zCVhSpawnWaypoint loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, SpawnWaypointText(minor));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << errors;
    EXPECT_EQ(loaded.m_bAttack, minor >= 1);
    EXPECT_EQ(loaded.m_fWaitTime, minor >= 2 ? 2.0f : 0.0f);
    EXPECT_EQ(loaded.m_iWaypointType, 1);
    EXPECT_EQ(loaded.m_iLineDir, 4);
    EXPECT_EQ(loaded.m_fLineDist, 6.0f);
    EXPECT_EQ(loaded.m_fCircleAngle, 0.5f);
    if (minor == 2) {
      EXPECT_EQ(zTestSaveText(loaded), SpawnWaypointText(2));
    }
  }
  zCVhSpawnWaypoint source;
  zExpectEveryCutFailsWithOneErrorLine(source);
}

TEST(zVhPatternData, RoundTripsItsWaypointsWhichKnowTheirPattern) {
  PreparePatternClasses();
  zCVhPatternData source;
  source.m_fPathWidth = 8.0f;
  AddWaypoint(source, zCVhPatternWaypoint::kLine).m_fLineDist = 12.0f;
  AddWaypoint(source, zCVhPatternWaypoint::kArcToAngle).m_fEndAngle = 1.0f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhPatternData loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(loaded.m_fPathWidth, 8.0f);
    ASSERT_EQ(loaded.m_vpWaypoints.GetCount(), 2u);
    EXPECT_EQ(loaded.m_vpWaypoints[0]->m_fLineDist, 12.0f);
    EXPECT_EQ(loaded.m_vpWaypoints[1]->m_fEndAngle, 1.0f);
    // The owner must be the pattern just loaded into. A waypoint without an owner cannot remove
    // itself, as the deletion test below shows.
    for (zCVhPatternWaypoint* w : loaded.m_vpWaypoints) EXPECT_EQ(w->m_pOwner, &loaded);
  }
}

TEST(zVhPatternData, CutInputFailsWithOneErrorLineAndKeepsTheWaypointsHeld) {
  PreparePatternClasses();
  zCVhPatternData source;
  AddWaypoint(source, zCVhPatternWaypoint::kLine).m_fLineDist = 12.0f;
  zExpectEveryCutFailsWithOneErrorLine(source);
  const std::string bytes = zTestSaveBinary(source);
  // Tries each proper prefix of the saved bytes, from none to all but the last. The held waypoint
  // has length 3 and the saved one 12, so a load that replaced the vector before it had succeeded
  // would show.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCVhPatternData loaded;
    AddWaypoint(loaded, zCVhPatternWaypoint::kLine).m_fLineDist = 3.0f;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut)));
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(loaded.m_vpWaypoints.GetCount(), 1u);
    EXPECT_EQ(loaded.m_vpWaypoints[0]->m_fLineDist, 3.0f);
  }
}

// The count claims a billion waypoints while the text holds one. The load has to fail with at most
// one error line and leave the old waypoint in place.
TEST(zVhPatternData, AWaypointCountFarBeyondTheInputFailsAndKeepsTheWaypointsHeld) {
  PreparePatternClasses();
  zCVhPatternData source;
  AddWaypoint(source, zCVhPatternWaypoint::kLine).m_fLineDist = 12.0f;
  std::string text = zTestSaveText(source);
  const std::string count = "Vector.Length=1\n";
  const size_t at = text.find(count);
  ASSERT_NE(at, std::string::npos) << text;
  text.replace(at, count.size(), "Vector.Length=1000000000\n");
  zCVhPatternData loaded;
  AddWaypoint(loaded, zCVhPatternWaypoint::kLine).m_fLineDist = 3.0f;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, text));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_LE(zTestErrorLines(errors), 1) << errors;
  ASSERT_EQ(loaded.m_vpWaypoints.GetCount(), 1u);
  EXPECT_EQ(loaded.m_vpWaypoints[0]->m_fLineDist, 3.0f);
}

TEST(zVhPatternData, AWaypointDeletesItselfFromItsPattern) {
  PreparePatternClasses();
  zCVhPatternData pattern;
  AddWaypoint(pattern, zCVhPatternWaypoint::kLine).m_fLineDist = 1.0f;
  AddWaypoint(pattern, zCVhPatternWaypoint::kLine).m_fLineDist = 2.0f;
  // The second waypoint moves down to index 0. A pointer to the deleted one must not be used after
  // this call.
  pattern.m_vpWaypoints[0]->UiDeleteWaypoint();
  ASSERT_EQ(pattern.m_vpWaypoints.GetCount(), 1u);
  EXPECT_EQ(pattern.m_vpWaypoints[0]->m_fLineDist, 2.0f);
  // Without a pattern there is nothing to leave, and the waypoint stays.
  zCVhPatternWaypoint loose;
  // This waypoint lives on the stack, so deleting it here would be an error; reading its default
  // speed afterwards shows it was left alone.
  loose.UiDeleteWaypoint();
  EXPECT_EQ(loose.m_fSpeed, 5.0f);
}

// Points one apart along +z from (0, 0, 1); the waits given per point.
zCVhPath StraightPath(std::initializer_list<zFloat> waits) {
  // Point i stands at z = i + 1, so a new follower at the origin is one unit short of the first
  // point.
  zCVhPath path;
  zFloat z = 1.0f;
  for (zFloat wait : waits) {
    zCVhWaypoint& point = path.AppendDefault();
    point.m_v3Position = zCVec3(0, 0, z);
    point.m_fWaitTime = wait;
    z += 1.0f;
  }
  return path;
}

// Moving 2.5 from the origin passes the points at 1 and 2 within one call and ends halfway to the
// one at 3, which is returned as the point headed for. Distance left over at a point carries on
// into the next segment, so speed does not drop at the points.
TEST(zVhWaypointUserData, FollowPassesPointsWithTheSurplusDistance) {
  const zCVhPath path = StraightPath({0, 0, 0, 0});
  zCVhWaypointUserData follower;
  const zCVhWaypoint* next = follower.Follow(0.1f, path, 2.5f, true);
  EXPECT_EQ(next, &path[2]) << "on the third segment";
  zExpectRunVec(follower.m_v3Position, zCVec3(0, 0, 2.5f));
  EXPECT_FALSE(follower.m_bStopped);
  // Far beyond the end: stopped on the last point.
  EXPECT_EQ(follower.Follow(0.1f, path, 100.0f, true), &path[3]);
  zExpectRunVec(follower.m_v3Position, zCVec3(0, 0, 4));
  EXPECT_TRUE(follower.m_bStopped);
}

TEST(zVhWaypointUserData, FollowKeepsAPointsWaitOnlyWhenWaitsAreHonoured) {
  const zCVhPath path = StraightPath({0, 1.0f, 0, 0});
  zCVhWaypointUserData waiting;
  // The follower halts at z = 2 and the remaining 0.5 of its distance is dropped. The full wait of
  // 1 second is left, so the frame of arrival is not taken off it.
  EXPECT_EQ(waiting.Follow(0.1f, path, 2.5f, true), &path[1]);
  zExpectRunVec(waiting.m_v3Position, zCVec3(0, 0, 2));
  EXPECT_TRUE(waiting.m_bStopped);
  EXPECT_EQ(waiting.m_fWaitLeft, 1.0f);
  EXPECT_EQ(waiting.Follow(0.5f, path, 2.5f, true), &path[1]);
  EXPECT_TRUE(waiting.m_bStopped) << "half the wait is left";
  // The wait runs out: the next point, and this frame's distance from where it stood.
  EXPECT_EQ(waiting.Follow(0.6f, path, 0.5f, true), &path[2]);
  zExpectRunVec(waiting.m_v3Position, zCVec3(0, 0, 2.5f));

  zCVhWaypointUserData passing;
  // With waits not honoured, the same distance runs through the waiting point and no wait is
  // stored.
  EXPECT_EQ(passing.Follow(0.1f, path, 2.5f, false), &path[2]);
  zExpectRunVec(passing.m_v3Position, zCVec3(0, 0, 2.5f));
  EXPECT_EQ(passing.m_fWaitLeft, 0.0f);
}

TEST(zVhWaypointUserData, AnEmptyPathLeavesTheFollowerOnNoPoint) {
  const zCVhPath empty;
  zCVhWaypointUserData follower;
  // An index left over from another path must be reset to -1 by both functions, or it would later
  // point into a path the follower was never on.
  follower.m_iIndex = 3;
  EXPECT_EQ(follower.Follow(0.1f, empty, 1.0f, true), nullptr);
  EXPECT_EQ(follower.m_iIndex, -1);
  follower.m_iIndex = 3;
  EXPECT_EQ(zVhAdvancePathProgress(follower, empty, 0.1f), nullptr);
  EXPECT_EQ(follower.m_iIndex, -1);
}

TEST(zVhWaypointUserData, AFollowerPastTheEndOfAShorterPathStaysOnItsLastPoint) {
  const zCVhPath path = StraightPath({0, 0});
  zCVhWaypointUserData follower;
  // Index 9 is beyond a path of two points, as when the path has been rebuilt shorter. It is
  // brought back to the last point instead of being read out of range.
  follower.m_iIndex = 9;
  follower.m_v3Position = zCVec3(0, 0, 2);
  EXPECT_EQ(follower.Follow(0.1f, path, 1.0f, true), &path[1]);
  EXPECT_TRUE(follower.m_bStopped);
  follower.m_iIndex = 9;
  EXPECT_EQ(zVhAdvancePathProgress(follower, path, 0.1f), &path[1]);
}

TEST(zVhWaypointUserData, ProgressPassesThePointsWithinReachAcrossTheGround) {
  const zCVhPath path = StraightPath({0, 0, 2.0f});
  zCVhWaypointUserData follower;
  // Height does not count: the first point is within reach, the second not.
  follower.m_v3Position = zCVec3(0, 50, 0.5f);
  // On the ground the first point is 0.5 away and the second 1.5, so only the first is passed.
  EXPECT_EQ(zVhAdvancePathProgress(follower, path, 0.1f), &path[1]);
  EXPECT_FALSE(follower.m_bStopped);
  // The owner moves itself.
  zExpectRunVec(follower.m_v3Position, zCVec3(0, 50, 0.5f));
  // Past the second: the third, whose wait starts as it becomes the one headed for.
  follower.m_v3Position = zCVec3(0, 0, 1.6f);
  // The second point is now 0.4 away and is passed; the third is still 1.4 away. Its wait is
  // stored in full, with this frame's 0.1 seconds not taken off.
  EXPECT_EQ(zVhAdvancePathProgress(follower, path, 0.1f), &path[2]);
  EXPECT_TRUE(follower.m_bStopped);
  EXPECT_EQ(follower.m_fWaitLeft, 2.0f);
  // On the last point with no wait: stopped there.
  zCVhWaypointUserData atEnd;
  const zCVhPath plain = StraightPath({0, 0});
  atEnd.m_v3Position = zCVec3(0, 0, 1.9f);
  // One call passes the first point, 0.9 behind, and then reaches the last, 0.1 ahead.
  EXPECT_EQ(zVhAdvancePathProgress(atEnd, plain, 0.1f), &plain[1]);
  EXPECT_TRUE(atEnd.m_bStopped);
}

// The index is progress along a path and is not written, so a loaded follower is back at -1,
// before the first point.
TEST(zVhWaypointUserData, SavesOnlyTheValidationDistance) {
  PreparePatternClasses();
  zCVhWaypointUserData::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCVhWaypointUserData source;
  source.m_fValidationDist = 0.25f;
  source.m_iIndex = 4;
  EXPECT_EQ(zTestSaveText(source),
            "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=zCVhWaypointUserData[42358986](1.0)|"
            "zISerializable[1941868](1.0)|\n{\n\tfloat|m_fValidationDist=0.250000\n}\n");
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhWaypointUserData loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(loaded.m_fValidationDist, 0.25f);
    EXPECT_EQ(loaded.m_iIndex, -1);
  }
}

}  // namespace
