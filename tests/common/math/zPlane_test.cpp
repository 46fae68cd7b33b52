#include "common/math/zPlane.h"

#include <gtest/gtest.h>

TEST(zPlane, APointOnThePlaneIsNeitherInFrontNorBehind) {
  zCPlane plane;
  plane.SetNormalized({0, 0, 2}, 6.0f); // z = 3
  EXPECT_EQ(plane.m_v3Normal, zCVec3(0, 0, 1));
  EXPECT_EQ(plane.m_fDistance, 3.0f);
  struct Case {
    zCVec3 p;
    bool front, behind;
  } const cases[] = {
      {{5, -5, 3}, false, false},
      {{0, 0, 3.001f}, true, false},
      {{0, 0, 2.999f}, false, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plane.IsInFront(c.p), c.front) << c.p.m_fZ;
    EXPECT_EQ(plane.IsBehind(c.p), c.behind) << c.p.m_fZ;
  }
  plane.SetZero();
  EXPECT_FALSE(plane.IsInFront({1, 2, 3}));
  EXPECT_FALSE(plane.IsBehind({1, 2, 3}));
}
