/*
 * Checks how a spawn record turns a heading index, a distance and a sideways offset into a spawn
 * point and direction, how it builds a path from a pattern, and how it saves, loads and draws
 * itself. Building comes first: BuildPath fills in the point, the direction and, when a pattern is
 * set, the path that the later drawing reads. The serialization tests share one filled record,
 * rewrite its saved text into older minor versions and cut it short. The drawing tests record the
 * calls and compare them with worked coordinates.
 */
#include "game/run/zVhSpawnData.h"

#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zMetaClassLister.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace zvhspawndata_test {

// Names the three classes first and then runs the registered static constructors. Several tests
// call this in one process, so it has to bear repetition.
void PrepareSpawnDataClasses() {
  zCVhSpawnData::GetStaticMetaClass();
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

TEST(zVhSpawnData, SpawnPointLiesBackAlongTheHeadingAndAsideByTheDecal) {
  // The heading is index times π/3, with direction (sin, 0, cos) and the offset along (-cos, 0,
  // sin). For index 1, 50 back gives (-43.3013, 0, -25), and 5 aside adds (-2.5, 0, 4.3301), which
  // makes (-45.8013, 0, -20.6699).
  const struct {
    zInt32 index;
    zFloat dist, decal;
    zCVec3 point, dir;
  } cases[] = {
      {1, 50.0f, 5.0f, zCVec3(-45.8013f, 0, -20.6699f), zCVec3(0.866025f, 0, 0.5f)},
      {3, 100.0f, 0.0f, zCVec3(0, 0, 100), zCVec3(0, 0, -1)},
      {0, 100.0f, 10.0f, zCVec3(-10, 0, -100), zCVec3(0, 0, 1)},
      // An index a file holds outside the table turns as its value mod 6.
      {9, 100.0f, 0.0f, zCVec3(0, 0, 100), zCVec3(0, 0, -1)},
      {-3, 100.0f, 0.0f, zCVec3(0, 0, 100), zCVec3(0, 0, -1)},
      {-1, 10.0f, 0.0f, zCVec3(8.66025f, 0, -5), zCVec3(-0.866025f, 0, 0.5f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    zCVhSpawnData data;
    data.m_iSpawnDirIndex = c.index;
    data.m_fSpawnDist = c.dist;
    data.m_fSpawnDecal = c.decal;
    data.BuildPath();
    zExpectRunVec(data.m_v3SpawnPoint, c.point);
    zExpectRunVec(data.m_v3SpawnDir, c.dir);
    // The scale applies to the distance and the offset alike, so the whole point doubles.
    zExpectRunVec(data.ComputeSpawnPoint(2.0f), c.point * 2.0f);
  }
}

TEST(zVhSpawnData, APatternRebuildsThePathFromTheSpawnPointWithoutOneThePathStays) {
  PrepareSpawnDataClasses();
  zCVhSpawnData data;
  // State 7 marks this entry, so a path that was cleared or rebuilt without a pattern would show.
  data.m_aPath.AppendDefault().m_iState = 7;
  data.BuildPath();
  ASSERT_EQ(data.m_aPath.GetCount(), 1u);
  EXPECT_EQ(data.m_aPath[0].m_iState, 7);

  zCVhPatternData pattern;
  pattern.UiAddWaypoint();
  // A line of 10 yields two points 5 apart, starting one step past the default spawn point at z =
  // 100. They replace the marked entry, so the count is 2 and not 3.
  pattern.m_vpWaypoints[0]->m_fLineDist = 10.0f;
  data.m_pPattern = &pattern;
  data.BuildPath();
  // Heading π: the spawn comes from +z and flies towards -z in steps of 5.
  ASSERT_EQ(data.m_aPath.GetCount(), 2u);
  zExpectRunVec(data.m_aPath[0].m_v3Position, zCVec3(0, 0, 95));
  zExpectRunVec(data.m_aPath[1].m_v3Position, zCVec3(0, 0, 90));
}

// Each value differs from a fresh record's default, so a field that was not loaded cannot pass
// unnoticed.
zCVhSpawnData& Filled(zCVhSpawnData& data) {
  data.m_iSpawnDirIndex = 5;
  data.m_fSpawnDecal = -12.5f;
  data.m_fSpawnDist = 250.0f;
  data.m_bMirror = true;
  data.m_bHideIndicator = true;
  return data;
}

TEST(zVhSpawnData, RoundTripsItsFourSavedFields) {
  PrepareSpawnDataClasses();
  zCVhSpawnData source;
  Filled(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(source);
    zCVhSpawnData loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.m_iSpawnDirIndex, 5);
    EXPECT_EQ(loaded.m_fSpawnDecal, -12.5f);
    EXPECT_EQ(loaded.m_fSpawnDist, 250.0f);
    EXPECT_TRUE(loaded.m_bMirror);
    EXPECT_TRUE(loaded.m_bHideIndicator);
    // Saving the loaded record again must give identical output, which also covers content the
    // field checks do not name.
    EXPECT_EQ(format.pfnSave(loaded), saved);
  }
}

// The saved text as a file of an older minor version holds it.
std::string AsVersion(std::string text, int v) {
  const size_t at = text.find("(1.4)");
  // The function returns a value, so the fatal ASSERT form, which needs a void function, cannot be
  // used here.
  EXPECT_NE(at, std::string::npos) << text;
  text.replace(at, 5, "(1." + std::to_string(v) + ")");
  // Removes the whole line holding the key, its newline included. The key must be present in the
  // text.
  const auto erase = [&text](const char* key) {
    const size_t found = text.find(key);
    const size_t start = text.rfind('\n', found) + 1;
    text.erase(start, text.find('\n', found) + 1 - start);
  };
  if (v < 4) erase("m_bHideIndicator");
  if (v < 3) erase("m_bMirror");
  // Version 0 also carries an extra vector length line, placed directly after the spawn distance.
  // Versions 1 and 2 differ only in their number.
  if (v == 0) {
    const size_t dist = text.find('\n', text.find("m_fSpawnDist")) + 1;
    text.insert(dist, "\tVector.Length=0\n");
  }
  return text;
}

TEST(zVhSpawnData, OlderVersionsLeaveTheLaterFlagsAtTheirDefaults) {
  PrepareSpawnDataClasses();
  zCVhSpawnData source;
  const std::string saved = zTestSaveText(Filled(source));
  for (int v : {0, 1, 2, 3, 4}) {
    const std::string text = AsVersion(saved, v);
    SCOPED_TRACE(text);
    zCVhSpawnData loaded;
    ASSERT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_iSpawnDirIndex, 5);
    EXPECT_EQ(loaded.m_fSpawnDist, 250.0f);
    // The source sets both flags, so false here means the line was absent and the fresh record
    // kept its default.
    EXPECT_EQ(loaded.m_bMirror, v >= 3);
    EXPECT_EQ(loaded.m_bHideIndicator, v >= 4);
  }
}

// Index 3 and distance 100 are the defaults, while the source holds 5 and 250, so a partly applied
// load of either would show.
void ExpectUntouched(zISerializable& refused) {
  const auto& data = static_cast<zCVhSpawnData&>(refused);
  EXPECT_EQ(data.m_iSpawnDirIndex, 3);
  EXPECT_EQ(data.m_fSpawnDist, 100.0f);
}

TEST(zVhSpawnData, EveryCutFailsWithOneErrorAndLeavesTheRecordAsItWas) {
  PrepareSpawnDataClasses();
  zCVhSpawnData source;
  zExpectEveryCutFailsWithOneErrorLine(Filled(source), 1, &ExpectUntouched);
}

// The same calls with the same points, widths and colours, in the same order.
void ExpectSameDrawing(const zCRecordingDrawer& drawn, const zCRecordingDrawer& expected) {
  // Fatal, because equal operation lists guarantee equal lengths before the loop indexes both
  // recordings.
  ASSERT_EQ(drawn.Ops(), expected.Ops());
  for (size_t i = 0; i < drawn.calls.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& a = drawn.calls[i];
    const auto& b = expected.calls[i];
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.value, b.value);
    ASSERT_EQ(a.points.size(), b.points.size());
    for (size_t k = 0; k < a.points.size(); ++k) zExpectRunVec(a.points[k], b.points[k]);
  }
}

// Three line waypoints in the states 1, 2 and 0; the first turns one heading step, so that a
// mirrored pattern turns it the other way.
void FillPattern(zCVhPatternData& pattern) {
  for (zInt32 state : {1, 2, 0}) {
    pattern.UiAddWaypoint();
    zCVhPatternWaypoint& w = *pattern.m_vpWaypoints[pattern.m_vpWaypoints.GetCount() - 1];
    w.m_fLineDist = 5.0f;
    w.m_iWaypointState = state;
  }
  // One step is π/3. The other two waypoints keep direction 0 and follow the spawn heading itself,
  // not the turned line before them.
  pattern.m_vpWaypoints[0]->m_iLineDir = 1;
}

// Before the start the designer sees the pattern's preview from the (scaled) spawn point about the
// given position; once built, the path itself, where the spawn flies it.
TEST(zVhSpawnData, TheViewMarksTheSpawnPointThenPreviewsThePatternOrDrawsTheBuiltPath) {
  PrepareSpawnDataClasses();
  zCVhPatternData pattern;
  FillPattern(pattern);
  zCVhSpawnData data;
  data.m_fSpawnDist = 50.0f;
  data.m_bMirror = true;
  data.m_pPattern = &pattern;
  const zCVec3 position(5, 0, 0);

  zCRecordingDrawer preview;
  data.DrawDebug(preview, position, true, 2.0f);
  ASSERT_FALSE(preview.calls.empty());
  // Heading π (index 3): the mark lies 100 back along +z, 4 long and 2 wide.
  EXPECT_EQ(preview.calls[0].op, "Quad");
  EXPECT_EQ(preview.calls[0].colour, zCColor(1, 0, 0, 1));
  // The mark's centre is the scaled spawn point plus the position, (5, 0, 100), and its size
  // doubles with the scale. At scale 1 it is 2 long and 1 wide, hence the corner (4.5, 0, 51)
  // further down.
  zExpectRunVec(preview.calls[0].points[0], zCVec3(4, 0, 102));
  zExpectRunVec(preview.calls[0].points[2], zCVec3(6, 0, 98));
  zCRecordingDrawer expected;
  // The mark is checked above, so it is copied over and the comparison tests only the pattern's
  // calls that follow it.
  expected.calls.push_back(preview.calls[0]);
  pattern.DrawPreview(expected, 3, zCVec3(0, 0, 100), position, 2.0f, true);
  ExpectSameDrawing(preview, expected);

  data.BuildPath();
  ASSERT_EQ(data.m_aPath.GetCount(), 3u);
  zCRecordingDrawer path;
  data.DrawDebug(path, position, false, 1.0f);
  // The mirrored first line heads π - π/3; the position is not added to the built path.
  const zCVec3 first(4.33013f, 0, 47.5f);
  // Three points make three lines because the first line starts at the spawn point. Heading 2π/3
  // over a length of 5 moves it by (4.33013, 0, -2.5). Each line takes its colour from its
  // waypoint's state: 1 red, 2 green, 0 grey.
  const struct {
    zCVec3 from, to;
    zCColor colour;
  } lines[] = {
      {zCVec3(0, 0, 50), first, zCColor(1, 0, 0, 1)},
      {first, first + zCVec3(0, 0, -5), zCColor(0, 1, 0, 1)},
      {first + zCVec3(0, 0, -5), first + zCVec3(0, 0, -10), zCColor(0.75f, 0.75f, 0.75f, 1)},
  };
  ASSERT_EQ(path.Ops(), (std::vector<std::string>{"Quad", "LineColoured", "LineColoured", "LineColoured"}));
  zExpectRunVec(path.calls[0].points[0], zCVec3(4.5f, 0, 51));
  for (size_t i = 0; i < std::size(lines); ++i) {
    SCOPED_TRACE(i);
    const auto& call = path.calls[i + 1];
    zExpectRunVec(call.points[0], lines[i].from);
    zExpectRunVec(call.points[1], lines[i].to);
    EXPECT_EQ(call.colour, lines[i].colour);
    EXPECT_EQ(call.value, 1.0f);
  }
}

// Nothing to preview and nothing built: only the mark.
TEST(zVhSpawnData, WithoutPatternOrPathTheViewIsTheMarkAlone) {
  PrepareSpawnDataClasses();
  // Both modes must cope with a null pattern and an empty path.
  for (bool preview : {true, false}) {
    SCOPED_TRACE(preview);
    zCVhSpawnData data;
    zCRecordingDrawer drawer;
    data.DrawDebug(drawer, zCVec3::Zero, preview, 1.0f);
    EXPECT_EQ(drawer.Ops(), std::vector<std::string>{"Quad"});
  }
}

}  // namespace zvhspawndata_test
