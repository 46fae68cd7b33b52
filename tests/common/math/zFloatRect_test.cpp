/*
 * Checks a 2D rectangle against points, segments and triangles, and as the ground shadow of a 3D
 * box. The overlap tests share one constant rectangle and treat its border as part of it.
 */
#include "common/math/zFloatRect.h"

#include <gtest/gtest.h>

namespace {

const zCFloatRect kRect(0, 0, 4, 2);

} // namespace

// The code adds 1 for left of min x, 2 for beyond max x, 4 for above max y and 8 for below min y.
// The point (5, 3) gives 2 + 4 = 6.
TEST(zFloatRect, RegionCodesMarkTheSidesAPointLiesBeyond) {
  struct Case {
    zCVec2 p;
    zInt code;
  } const cases[] = {
      {{2, 1}, 0},  {{0, 0}, 0},  {{4, 2}, 0},   {{-1, 1}, 1}, {{5, 1}, 2},
      {{2, 3}, 4},  {{2, -1}, 8}, {{-1, -1}, 9}, {{5, 3}, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(kRect.GetOutCode(c.p), c.code) << c.p.m_fX << " " << c.p.m_fY;
  EXPECT_TRUE(kRect.Contains({4, 0}));
  EXPECT_FALSE(kRect.Contains({4.001f, 0}));
}

TEST(zFloatRect, SegmentsMeetTheRectangleBorderIncluded) {
  struct Case {
    const char* what;
    zFloat x0, y0, x1, y1;
    bool meets;
  } const cases[] = {
      {"inside", 1, 1, 3, 1, true},
      {"along the bottom border", 0, 0, 4, 0, true},
      {"along the left border, longer", 0, -5, 0, 5, true},
      {"both ends left of min x", -1, -10, -2, 10, false},
      {"both ends above", -5, 3, 9, 2.5f, false},
      {"straight through", -5, 1, 9, 1, true},
      {"from outside to inside", -3, -3, 1, 1, true},
      {"diagonal through both x borders", -2, -1, 6, 3, true},
      {"passing the corner outside", -1, 1.5f, 1, 3.5f, false},
      {"clipped in x, then crossing the top", 3, 5, 4.5f, 0, true},
      {"clipped in x, then below", -2, 0.1f, 6, -0.9f, false},
      {"through the corner exactly", -1, 3, 1, 1, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kRect.IntersectsSegment(c.x0, c.y0, c.x1, c.y1), c.meets) << c.what;
    // Swapping the ends must not change the answer, whichever end gets clipped first.
    EXPECT_EQ(kRect.IntersectsSegment(c.x1, c.y1, c.x0, c.y0), c.meets) << c.what << " (reversed)";
  }
}

// One triangle cuts past the corner (4, 2): its edge follows x + y = 6.5, so at x = 4 it is at y =
// 2.5, above the rectangle.
TEST(zFloatRect, TrianglesOverlapByCornerEdgeOrVertex) {
  struct Case {
    const char* what;
    zCVec2 v0, v1, v2;
    bool overlap;
  } const cases[] = {
      {"triangle around the rectangle", {-10, -10}, {30, -10}, {-10, 30}, true},
      {"triangle inside the rectangle", {1, 0.5f}, {2, 0.5f}, {1, 1.5f}, true},
      {"an edge crossing, no corner or vertex inside", {2, -3}, {2.5f, 5}, {1.5f, 5}, true},
      {"beside the rectangle", {5, 0}, {6, 0}, {5, 2}, false},
      {"a vertex on the border", {4, 1}, {6, 0}, {6, 2}, true},
      {"cutting past a corner outside", {3.5f, 3}, {6, 0.5f}, {6, 3}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(kRect.IntersectsTriangle(c.v0, c.v1, c.v2), c.overlap) << c.what;
}

// The box's y range 2..6 is dropped and z becomes the rectangle's second axis, so the centre is
// ((1 + 5) / 2, (3 + 9) / 2).
TEST(zFloatRect, TheGroundRectangleOfABoxIsItsXzShadow) {
  const zCBox3 box(1, 2, 3, 5, 6, 9);
  EXPECT_EQ(zCFloatRect::GroundRectOf(box), zCFloatRect(1, 3, 5, 9));
  EXPECT_EQ(zCFloatRect::GroundCenterOf(box), zCVec2(3, 6));
  EXPECT_TRUE(zCFloatRect(1, 3, 5, 9).IsGroundRectOf(box));
  EXPECT_FALSE(zCFloatRect(1, 3, 5, 9.001f).IsGroundRectOf(box));
}
