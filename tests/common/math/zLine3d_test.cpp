/*
 * Tests the plain line and the thick line derived from it, which adds a width to each point. The
 * rule behind most cases is that the width list is as long as the point list after edits, copies
 * and loads, even when the edit comes through the base type. Bounds and the order of the saved
 * values are checked as well.
 */
#include "common/math/zLine3d.h"

#include "common/reflection/zRecordingSerializer.h"

#include <gtest/gtest.h>

namespace {

zCLine3d ThreePoints() {
  zCLine3d line;
  line.AddPoint({1.0f, 0.0f, 0.0f});
  line.AddPoint({2.0f, 0.0f, 0.0f});
  line.AddPoint({3.0f, 0.0f, 0.0f});
  return line;
}

void ExpectWidths(const zCThickLine3d& line, std::vector<zFloat> widths) {
  // Both counts are asserted before the loop, because a mismatch would make the indexing below run
  // past the end.
  ASSERT_EQ(line.m_vfWidth.GetCount(), widths.size());
  ASSERT_EQ(line.GetPointCount(), widths.size());
  for (zUInt i = 0; i < widths.size(); ++i) EXPECT_EQ(line.GetWidth(i), widths[i]) << i;
}

} // namespace

TEST(zLine3d, ANewLineHasNoPointAndBothFlagsSet) {
  const zCLine3d line;
  EXPECT_EQ(line.GetPointCount(), 0u);
  EXPECT_TRUE(line.IsEditable());
  EXPECT_TRUE(line.IsPickable());
  // Starts non-zero so that the comparison fails if GetBox leaves its argument alone.
  zCBox3 box(1, 1, 1, 2, 2, 2);
  line.GetBox(box);
  EXPECT_EQ(box, zCBox3()); // the zero box, not the empty box
}

TEST(zLine3d, PointEditsKeepOneWidthPerPoint) {
  zCThickLine3d thick(ThreePoints());
  ExpectWidths(thick, {1.0f, 1.0f, 1.0f});

  thick.m_vfWidth[1] = 5.0f;
  zCLine3d& asLine = thick; // edits through the line's interface reach the widths
  const zCVec3* stored = asLine.InsertPoint(0, {0.0f, 0.0f, 0.0f});
  EXPECT_EQ(*stored, zCVec3(0.0f, 0.0f, 0.0f));
  // The new point takes width 1 at index 0, and the 5 moves with its point from index 1 to 2.
  ExpectWidths(thick, {1.0f, 1.0f, 5.0f, 1.0f});
  EXPECT_EQ(thick.GetPoint(2), zCVec3(2.0f, 0.0f, 0.0f));

  asLine.RemovePoint(1);
  ExpectWidths(thick, {1.0f, 5.0f, 1.0f});
  asLine.AddPoint({9.0f, 0.0f, 0.0f});
  ExpectWidths(thick, {1.0f, 5.0f, 1.0f, 1.0f});
  // The points are now at x = 0, 2, 3 and 9, so segment 2 runs from 3 to 9.
  EXPECT_FLOAT_EQ(thick.GetSegmentLength(2), 6.0f);

  asLine.Clear();
  // Capacity is checked rather than count: clearing must release the storage of both lists.
  EXPECT_EQ(thick.m_vPoints.GetCapacity(), 0u);
  EXPECT_EQ(thick.m_vfWidth.GetCapacity(), 0u);
}

TEST(zLine3d, CopiesIntoAThickLineKeepTheWidthsInStep) {
  zCThickLine3d source(ThreePoints());
  source.m_vfWidth[2] = 4.0f;
  zCThickLine3d target;
  source.CopyTo(target);
  ExpectWidths(target, {1.0f, 1.0f, 4.0f});

  // A plain line's points copied into a thick line: the thick line still has a width per point.
  zCLine3d plain = ThreePoints();
  plain.AddPoint({4.0f, 0.0f, 0.0f});
  plain.CopyTo(target);
  // The target keeps the widths it had, 1, 1 and 4, and only the fourth point gets the default 1.
  ExpectWidths(target, {1.0f, 1.0f, 4.0f, 1.0f});

  zCLine3d other;
  source.CopyTo(other);
  EXPECT_EQ(other.GetPointCount(), 3u);
}

TEST(zLine3d, ThickBoundsGrowEachPointByItsWidth) {
  zCThickLine3d thick;
  thick.AddPoint({1.0f, 1.0f, 1.0f});
  thick.m_vfWidth[0] = 0.5f;
  zCBox3 box;
  thick.GetBox(box);
  EXPECT_EQ(box, zCBox3(0.5f, 0.5f, 0.5f, 1.5f, 1.5f, 1.5f));
  thick.AddPoint({4.0f, -2.0f, 1.0f});
  thick.GetBounds(box);
  // The second point has width 1 and spans 3 to 5, -3 to -1 and 0 to 2; joined with the first
  // point's 0.5 to 1.5 this gives the expected box.
  EXPECT_EQ(box, zCBox3(0.5f, -3.0f, 0.0f, 5.0f, 1.5f, 2.0f));

  zCLine3d line = ThreePoints();
  line.GetBox(box);
  EXPECT_EQ(box, zCBox3(1.0f, 0.0f, 0.0f, 3.0f, 0.0f, 0.0f));
}

TEST(zLine3d, AThickLineSavesItsPointsThenItsWidths) {
  zCThickLine3d thick;
  thick.AddPoint({1.0f, 2.0f, 3.0f});
  thick.AddPoint({4.0f, 5.0f, 6.0f});
  thick.m_vfWidth[1] = 0.25f;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(thick.Serialize(saver));
  const std::vector<std::string> expected = {
      "\t\tuint Vector.Length=2",
      "\t\t\tfloat m_fX=1", "\t\t\tfloat m_fY=2", "\t\t\tfloat m_fZ=3",
      "\t\t\tfloat m_fX=4", "\t\t\tfloat m_fY=5", "\t\t\tfloat m_fZ=6",
      "\t\tuint Vector.Length=2",
      "\t\tfloat Vector.Item[0]=1", "\t\tfloat Vector.Item[1]=0.25",
  };
  EXPECT_EQ(saver.Lines(), expected);
  EXPECT_EQ(saver.depth, 0);

  zCThickLine3d loaded;
  zCRecordingSerializer loader(false);
  // The values follow the saved order: point count, x, y and z of each point, then width count and
  // widths.
  loader.Feed({"2", "1", "2", "3", "4", "5", "6", "2", "1", "0.25"});
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(loaded.GetPoint(1), zCVec3(4.0f, 5.0f, 6.0f));
  ExpectWidths(loaded, {1.0f, 0.25f});
}

TEST(zLine3d, AStoredWidthCountThatDiffersFromThePointsFailsTheLoad) {
  zCThickLine3d loaded;
  zCRecordingSerializer loader(false);
  loader.Feed({"2", "1", "2", "3", "4", "5", "6", "1", "7"});
  EXPECT_FALSE(loaded.Serialize(loader));
  // One stored width for two points fails the load, yet the line stays usable: the 7 is kept and
  // the missing width is filled with 1.
  ExpectWidths(loaded, {7.0f, 1.0f});
}
