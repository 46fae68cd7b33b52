/*
 * Pins down the plane convention: a point p lies on the plane when the dot product of normal and p
 * equals the stored distance. The tests cover which side a point is on, building a plane from
 * three points, and projecting a point onto it. Building reports failure through its return value,
 * so a caller has to check that before relying on the plane.
 */
#include "common/math/zPlane.h"

#include <gtest/gtest.h>

TEST(zPlane, APointOnThePlaneIsNeitherInFrontNorBehind) {
  zCPlane plane;
  // Both values are divided by the normal's length of 2, so the plane itself does not move: 2z = 6
  // becomes z = 3.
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
  // With a zero normal and distance the comparison is 0 against 0 for any point, and both tests
  // are strict.
  plane.SetZero();
  EXPECT_FALSE(plane.IsInFront({1, 2, 3}));
  EXPECT_FALSE(plane.IsBehind({1, 2, 3}));
}

TEST(zPlane, ThreePointsThatSpanNoPlaneLeaveThePlaneAsItWas) {
  const zCPlane before({0, 0, 1}, 4.0f);
  struct Case {
    const char* what;
    zCVec3 p0, p1, p2;
  } const cases[] = {
      {"collinear", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}},
      {"first two equal", {1, 2, 3}, {1, 2, 3}, {0, 5, 0}},
      {"last two equal", {1, 2, 3}, {0, 5, 0}, {0, 5, 0}},
      {"all equal", {7, 7, 7}, {7, 7, 7}, {7, 7, 7}},
      // |n|^2 = 2.5e-6, under the normalisation epsilon.
      {"tiny triangle", {0, 0, 0}, {0, 0, 0.0316f}, {0.05f, 0, 0}},
  };
  for (const Case& c : cases) {
    zCPlane plane = before;
    // A failed call must change neither the normal nor the distance, so the caller keeps a usable
    // earlier plane.
    EXPECT_FALSE(plane.SetFromPoints(c.p0, c.p1, c.p2)) << c.what;
    EXPECT_EQ(plane.m_v3Normal, before.m_v3Normal) << c.what;
    EXPECT_EQ(plane.m_fDistance, before.m_fDistance) << c.what;
  }
}

TEST(zPlane, ThePlaneThroughATrianglesPointsAndTheProjectionOntoIt) {
  zCPlane plane;
  ASSERT_TRUE(plane.SetFromPoints({0, 0, 0}, {0, 0, 1}, {1, 0, 0}));
  EXPECT_EQ(plane.m_v3Normal, zCVec3(0, -1, 0)) << "the normal is (p2 - p0) x (p1 - p0)";
  EXPECT_EQ(plane.m_fDistance, 0.0f);
  // The signed distance is -5 along the normal (0, -1, 0); taking that off brings y from 5 to 0.
  EXPECT_EQ(plane.ProjectPoint({2, 5, 3}), zCVec3(2, 0, 3));

  // Here p2 - p0 is +z and p1 - p0 is +x, and z cross x gives +y. Swapping two of the points would
  // flip the normal.
  ASSERT_TRUE(plane.SetFromPoints({0, 2, 0}, {1, 2, 0}, {0, 2, 1}));
  EXPECT_EQ(plane.m_v3Normal, zCVec3(0, 1, 0));
  EXPECT_EQ(plane.m_fDistance, 2.0f);
  EXPECT_EQ(plane.ProjectPoint({-4, 9, 1}), zCVec3(-4, 2, 1));
  // |n|^2 = 4e-6, just above the epsilon: still a unit normal.
  ASSERT_TRUE(plane.SetFromPoints({0, 0, 0}, {0, 0, 0.04f}, {0.05f, 0, 0}));
  EXPECT_NEAR(plane.m_v3Normal.GetNorm(), 1.0f, 1e-6f);
}
