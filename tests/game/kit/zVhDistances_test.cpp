#include "game/kit/zVhDistances.h"

#include "common/math/zScalar.h"

#include <gtest/gtest.h>

TEST(zVhDistances, WithinDistanceXZCountsTheEdgeAndIgnoresY) {
  struct Case {
    zCVec3 a, b;
    zFloat radius;
    bool within;
  };
  const Case cases[] = {
      {{3, 7, 4}, {0, -2, 0}, 5.0f, true},          // exactly on the circle
      {{3, 7, 4}, {0, -2, 0}, 4.9999995f, false},   // the float just below
      {{2, 0, 0}, {0, 0, 0}, 2.0f, true},           // along X only
      {{2, 0, 2}, {0, 0, 0}, 2.0f, false},          // each axis within, the diagonal not
      {{1, 0, 0}, {-2, 0, 0}, 2.0f, false},         // refused on X alone
      {{0, 0, 3}, {0, 0, 0}, 2.0f, false},          // refused on Z alone
      {{1, 5, 1}, {1, -9, 1}, 0.0f, true},          // only Y differs: inside even at radius 0
      {{1, 5, 1}, {1, 5, 1}, -0.5f, false},         // a negative radius holds nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(zVhIsWithinDistanceXZ(c.a, c.b, c.radius), c.within)
        << c.a.m_fX << "," << c.a.m_fZ << " to " << c.b.m_fX << "," << c.b.m_fZ << " radius " << c.radius;
  }
}

TEST(zVhDistances, SetLengthScalesOrRefusesAndLeavesTheOutputAlone) {
  zCVec3 out{7, 7, 7};
  EXPECT_TRUE(zVec3SetLength({3, 0, 4}, out, 10.0f));
  EXPECT_EQ(out, zCVec3(6, 0, 8));

  const zCVec3 untouched{-1, 2, -3};
  out = untouched;
  EXPECT_FALSE(zVec3SetLength({0, 0, 0}, out, 1.0f));
  EXPECT_EQ(out, untouched);
  // The squared length of the first is not above the tolerance (as floats), that of the second is.
  EXPECT_FALSE(zVec3SetLength({0.0017320508f, 0, 0}, out, 1.0f));
  EXPECT_EQ(out, untouched);
  EXPECT_TRUE(zVec3SetLength({0.0017320509f, 0, 0}, out, 1.0f));
  EXPECT_EQ(out, zCVec3(1, 0, 0));
}
