/*
 * Pins down the integer rectangle's arithmetic: emptiness, union, intersection, blend and inset.
 * Rectangles are built from left, top, width and height, so right and bottom are sums. Union and
 * intersection outputs start at 99s, which tells a cleared result from one that was not written.
 */
#include "common/math/zIntRect.h"

#include <gtest/gtest.h>

TEST(zIntRect, OnlyARectangleWithoutWidthAndHeightIsEmpty) {
  EXPECT_FALSE(zCIntRect(0, 0, 0, 5).IsEmpty());
  EXPECT_FALSE(zCIntRect(0, 0, 5, 0).IsEmpty());
  EXPECT_TRUE(zCIntRect(3, 4, 0, 0).IsEmpty());
  const zCIntRect r(1, 2, 10, 20);
  EXPECT_EQ(r.GetLeft(), 1);
  EXPECT_EQ(r.GetTop(), 2);
  EXPECT_EQ(r.GetRight(), 11);
  EXPECT_EQ(r.GetBottom(), 22);
}

TEST(zIntRect, UnionIgnoresEmptyRectangles) {
  struct Case {
    zCIntRect a, b, expected;
  } const cases[] = {
      {{3, 4, 0, 0}, {10, 10, 5, 5}, {10, 10, 5, 5}},
      {{10, 10, 5, 5}, {-3, -4, 0, 0}, {10, 10, 5, 5}},
      {{0, 0, 2, 2}, {5, -1, 1, 1}, {0, -1, 6, 3}},
      {{0, 0, 0, 5}, {2, 0, 1, 1}, {0, 0, 3, 5}}, // a line is not empty
  };
  for (const Case& c : cases) {
    zCIntRect out(99, 99, 99, 99);
    // In the third case the right edge is max(2, 6) = 6, and the bottom stays 2 while the top
    // drops to -1, giving height 3.
    zCIntRect::Union(c.a, c.b, out);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(zIntRect, IntersectionOfTouchingRectanglesIsAZeroWideRectangle) {
  const zCIntRect untouched(99, 99, 99, 99);
  struct Case {
    zCIntRect a, b;
    bool result;
    zCIntRect out;
  } const cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true, {5, 5, 5, 5}},
      {{0, 0, 10, 10}, {10, 2, 5, 5}, true, {10, 2, 0, 5}},
      {{0, 0, 10, 10}, {11, 2, 5, 5}, false, {0, 0, 0, 0}},    // apart: cleared
      {{0, 0, 10, 10}, {2, 2, 0, 0}, false, untouched},        // empty: left as it was
  };
  for (const Case& c : cases) {
    zCIntRect out = untouched;
    EXPECT_EQ(zCIntRect::Intersect(c.a, c.b, out), c.result);
    EXPECT_EQ(out, c.out);
  }
}

TEST(zIntRect, BlendTruncatesAndInsetTakesTenFromEachSide) {
  // The factor weights the first rectangle: 10 * 0.25 = 2.5 becomes 2, and 10 * 0.75 = 7.5 becomes
  // 7.
  EXPECT_EQ(zCIntRect::Blend({10, 0, 100, 7}, {0, 10, 0, 0}, 0.25f), zCIntRect(2, 7, 25, 1));
  EXPECT_EQ(zCIntRect(0, 0, 100, 50).GetInset(), zCIntRect(10, 10, 80, 30));
}
