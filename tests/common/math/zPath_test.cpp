/*
 * Exercises paths stored as plain point lists, where a position is a segment index plus a fraction
 * from 0 to 1 along that segment. The tests measure lengths, walk forwards and backwards, blend
 * tangents, find nearest points, and build or move lists of points. Much of the interest lies at
 * the ends: walking stops at the first or last point and reports it, and lists of no points or one
 * point still give defined answers. The circle generators, which write to a zCLine3d, are covered
 * too.
 */
#include "common/math/zPath.h"

#include "common/math/zLine3d.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

zCPointList Points(std::initializer_list<zCVec3> points) {
  zCPointList list;
  for (const zCVec3& p : points) list.Append(p);
  return list;
}

// Two segments of length 10 along +x.
const zCPointList kTwoSegments = Points({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});

} // namespace

TEST(zPath, LengthAndPointAtDistanceCoverShortAndLongPaths) {
  EXPECT_EQ(zPathGetLength(zCPointList()), 0.0f);
  EXPECT_EQ(zPathGetLength(Points({{3, 4, 5}})), 0.0f);
  EXPECT_EQ(zPathGetLength(kTwoSegments), 20.0f);

  zCVec3 p;
  zPathGetPointAtDistance(kTwoSegments, p, 0.0f);
  EXPECT_EQ(p, zCVec3(0, 0, 0));
  // The first 10 units use up segment 0, and the remaining 5 lead to x = 15 in segment 1.
  zPathGetPointAtDistance(kTwoSegments, p, 15.0f);
  EXPECT_EQ(p, zCVec3(15, 0, 0));
  // A distance beyond the length of 20 is held at the last point.
  zPathGetPointAtDistance(kTwoSegments, p, 25.0f);
  EXPECT_EQ(p, zCVec3(20, 0, 0));
  zPathGetPointAtDistance(Points({{3, 4, 5}}), p, 2.0f);
  EXPECT_EQ(p, zCVec3(3, 4, 5));
}

TEST(zPath, AdvancingWalksSegmentsAndReportsTheLastPoint) {
  const zCPointList line = Points({{0, 0, 0}, {0, 0, 10}});
  struct Case {
    zFloat distance;
    zInt segment;
    zFloat t;
    bool end;
  } cases[] = {{4.0f, 0, 0.4f, false}, {10.0f, 0, 1.0f, true}, {50.0f, 0, 1.0f, true}, {0.0f, 0, 0.0f, false}};
  for (const Case& c : cases) {
    zSPathPosition pos;
    EXPECT_EQ(zPathAdvance(pos, line, c.distance), c.end) << c.distance;
    EXPECT_EQ(pos.m_iSegment, c.segment) << c.distance;
    EXPECT_FLOAT_EQ(pos.m_fT, c.t) << c.distance;
  }

  zSPathPosition pos{0, 0.5f};
  // Half of segment 0 leaves 5 units; the other 3 of the 8 carry over into segment 1, giving t = 3
  // / 10.
  EXPECT_FALSE(zPathAdvance(pos, kTwoSegments, 8.0f));
  EXPECT_EQ(pos.m_iSegment, 1);
  EXPECT_FLOAT_EQ(pos.m_fT, 0.3f);
}

TEST(zPath, RetreatingWalksBackToTheFirstPoint) {
  zSPathPosition pos{1, 0.5f};
  // 5 units lead back to point 1, and 3 more into segment 0 leave t = 1 - 3 / 10 = 0.7.
  EXPECT_FALSE(zPathRetreat(pos, kTwoSegments, 8.0f));
  EXPECT_EQ(pos.m_iSegment, 0);
  EXPECT_FLOAT_EQ(pos.m_fT, 0.7f);

  // Too long a step is held at the start, and the return value of true reports that the start was
  // reached.
  EXPECT_TRUE(zPathRetreat(pos, kTwoSegments, 100.0f));
  EXPECT_EQ(pos.m_iSegment, 0);
  EXPECT_EQ(pos.m_fT, 0.0f);
}

TEST(zPath, APathWithoutSegmentsHasItsEndReachedAndNoTangent) {
  for (const zCPointList& list : {zCPointList(), Points({{1, 2, 3}})}) {
    zSPathPosition pos{0, 0.0f};
    EXPECT_TRUE(zPathAdvance(pos, list, 3.0f));
    EXPECT_EQ(pos.m_iSegment, 0);
    EXPECT_TRUE(zPathRetreat(pos, list, 3.0f));
    // The odd starting value shows that the zero tangent is really written and not just left over.
    zCVec3 tangent(9, 9, 9);
    zPathGetTangent(list, tangent, pos);
    EXPECT_EQ(tangent, zCVec3());
  }
}

TEST(zPath, TangentsBlendTheDirectionsAtTheSegmentEnds) {
  zCVec3 t;
  // With a single segment both ends have the same direction, so the fraction makes no difference.
  zPathGetTangent(Points({{0, 0, 0}, {0, 0, 5}}), t, {0, 0.3f});
  EXPECT_EQ(t, zCVec3(0, 0, 1));

  // A right-angle corner at point 1: the middle of segment 0 blends +x with the diagonal.
  const zCPointList corner = Points({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  zPathGetTangent(corner, t, {0, 0.0f});
  EXPECT_EQ(t, zCVec3(1, 0, 0));
  // At the shared point the tangent is the normalised sum of the directions on both sides: (1, 0,
  // 0) + (0, 0, 1) scaled to length 1.
  zPathGetTangent(corner, t, {0, 1.0f});
  EXPECT_NEAR(t.m_fX, std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(t.m_fZ, std::sqrt(0.5f), 1e-6f);
  zPathGetTangent(corner, t, {1, 1.0f});
  EXPECT_EQ(t, zCVec3(0, 0, 1));
}

TEST(zPath, NearestPointsClampToTheEnds) {
  zCVec3 out;
  // Starting values outside the valid range reveal an output that was not written.
  zInt segment = -1;
  zFloat t = -1.0f;
  // The return value is the squared distance: the point is 5 past the end, hence 25.
  EXPECT_EQ(zPathGetNearestPoint(kTwoSegments, {25, 0, 0}, out, segment, t), 25.0f);
  EXPECT_EQ(out, zCVec3(20, 0, 0));
  EXPECT_EQ(segment, 1);
  EXPECT_EQ(t, 1.0f);

  // The foot of the perpendicular is x = 12, 2 units into segment 1, so t = 0.2; the height of 3
  // gives 9.
  EXPECT_EQ(zPathGetNearestPoint(kTwoSegments, {12, 3, 0}, out, segment, t), 9.0f);
  EXPECT_EQ(out, zCVec3(12, 0, 0));
  EXPECT_EQ(segment, 1);
  EXPECT_FLOAT_EQ(t, 0.2f);

  zPathGetNearestPointOnly({-4, 0, 0}, out, kTwoSegments);
  EXPECT_EQ(out, zCVec3(0, 0, 0));
}

TEST(zPath, StraightLinesAndTranslationPlacePoints) {
  zCPointList list = Points({{7, 7, 7}});
  // Replaces the old content, as the (7, 7, 7) is gone. Four segments need five points, spaced by
  // (4, 0, -8) / 4 = (1, 0, -2).
  zPathSetStraight(list, {0, 0, 0}, {4, 0, -8}, 4);
  ASSERT_EQ(zPathGetPointCount(list), 5u);
  EXPECT_EQ(zPathGetSegmentCount(list), 4u);
  EXPECT_EQ(list[1], zCVec3(1, 0, -2));
  EXPECT_EQ(list[4], zCVec3(4, 0, -8));

  zPathTranslate({1, 2, 3}, list);
  EXPECT_EQ(list[0], zCVec3(1, 2, 3));
  EXPECT_EQ(list[4], zCVec3(5, 2, -5));
  // An empty list has to give 0, which the usual point count minus one would not.
  EXPECT_EQ(zPathGetSegmentCount(zCPointList()), 0u);
}

TEST(zPath, CirclesAreAppendedToTheLine) {
  zCLine3d line;
  zGenerateHorizontalCircle(2.0f, line);
  ASSERT_EQ(line.GetPointCount(), 10u);
  EXPECT_EQ(line.GetPoint(0), zCVec3(0, 0, 2));
  // The ten points are 0.2 pi apart, starting on +z and turning towards +x, so point 3 lies at 0.6
  // pi. The first point is not repeated at the end.
  const zFloat a = 0.6f * zPI;
  EXPECT_NEAR(line.GetPoint(3).m_fX, 2.0f * std::sin(a), 1e-5f);
  EXPECT_EQ(line.GetPoint(3).m_fY, 0.0f);
  EXPECT_NEAR(line.GetPoint(3).m_fZ, 2.0f * std::cos(a), 1e-5f);

  // A closing circle around +y ends where it began, at the radius from the centre in its plane.
  zCLine3d ring;
  zGenerateCircleAroundAxis({0, 1, 0}, ring, 3.0f, {0, 5, 0}, 6, true);
  // Six steps give six points, and closing adds a seventh that equals the first exactly, not just
  // within rounding.
  ASSERT_EQ(ring.GetPointCount(), 7u);
  EXPECT_EQ(ring.GetPoint(6), ring.GetPoint(0));
  for (const zCVec3& p : ring.m_vPoints) {
    EXPECT_FLOAT_EQ(p.m_fY, 5.0f);
    EXPECT_NEAR(zCVec3::Distance(p, {0, 5, 0}), 3.0f, 1e-5f);
  }
}

TEST(zPath, APositionBlendsTheEndsOfItsSegment) {
  struct Case {
    zInt segment;
    zFloat t;
    zCVec3 point;
  };
  const zCPointList path = Points({{0, 0, 0}, {10, 0, 0}, {10, 4, 0}});
  const Case cases[] = {{0, 0.0f, {0, 0, 0}}, {0, 0.25f, {2.5f, 0, 0}}, {1, 0.5f, {10, 2, 0}}, {1, 1.0f, {10, 4, 0}}};
  for (const Case& c : cases) {
    // The fraction blends from the segment's first point to its second: a quarter of the way from
    // x 0 to x 10 is 2.5. At t = 1 in the last segment the result is the last point itself.
    zSPathPosition position;
    position.m_iSegment = c.segment;
    position.m_fT = c.t;
    zCVec3 p;
    zPathGetPointAtPosition(p, position, path);
    EXPECT_EQ(p, c.point) << c.segment << " " << c.t;
  }
}

TEST(zPath, OnePointIsWrittenAndReadByIndex) {
  zCPointList list = Points({{0, 0, 0}, {1, 1, 1}});
  zPathSetPoint(1, list, 5, -6, 7);
  zCVec3 p;
  zPathGetPoint(1, list, p);
  EXPECT_EQ(p, zCVec3(5, -6, 7));
  // Point 0 is read back to show that writing point 1 left its neighbour alone.
  zPathGetPoint(0, list, p);
  EXPECT_EQ(p, zCVec3(0, 0, 0));
}
