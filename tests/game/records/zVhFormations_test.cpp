// Formation layouts and the Bézier point.

#include "game/records/zVhFormations.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void ExpectNear(const zCVec3& got, const zCVec3& want) {
  EXPECT_NEAR(got.m_fX, want.m_fX, 1e-5f);
  EXPECT_NEAR(got.m_fY, want.m_fY, 1e-5f);
  EXPECT_NEAR(got.m_fZ, want.m_fZ, 1e-5f);
}

TEST(zVhFormations, RowsOfTwoCentredAndSteppingBack) {
  zCVec3 out[5];
  zVhRowFormation(zCVec3(0, 0, 0), out, zCVec3(0, 0, 1), 5, 2, 2.0f, 3.0f);
  const zCVec3 want[] = {{1, 0, 0}, {-1, 0, 0}, {1, 0, -3}, {-1, 0, -3}, {1, 0, -6}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(out[i], want[i]);
  }
}

TEST(zVhFormations, RowsFollowTheForwardDirectionAndTheOrigin) {
  zCVec3 out[2];
  // Facing +x the side axis is +z; one row of two about (10, 0, 0).
  zVhRowFormation(zCVec3(10, 0, 0), out, zCVec3(1, 0, 0), 2, 2, 4.0f, 1.0f);
  ExpectNear(out[0], zCVec3(10, 0, -2));
  ExpectNear(out[1], zCVec3(10, 0, 2));
}

TEST(zVhFormations, RingsHoldAtMostFiveRingsOfGrowingSize) {
  std::vector<zCVec3> out(100, zCVec3(7, 7, 7));
  EXPECT_EQ(zVhRingFormation(zCVec3(0, 0, 0), out.data(), 100, 4, 10.0f, 5.0f), 60u);
  ExpectNear(out[0], zCVec3(0, 0, 10));
  ExpectNear(out[1], zCVec3(-10, 0, 0));   // member 1 of ring 0: a quarter turn clockwise
  ExpectNear(out[4], zCVec3(0, 0, 15));    // ring 1 starts ahead, one spacing further out
  ExpectNear(out[40], zCVec3(0, 0, 30));   // ring 4, the last
  ExpectNear(out[60], zCVec3(7, 7, 7));    // beyond the rings: untouched
  EXPECT_EQ(zVhRingFormation(zCVec3(0, 0, 0), out.data(), 3, 4, 10.0f, 5.0f), 3u);
}

TEST(zVhFormations, BezierPoint) {
  const zCVec3 p0(0, 0, 0), p1(0, 0, 3), p2(3, 0, 3), p3(3, 0, 0);
  ExpectNear(zVhBezierPoint(p0, p1, p2, p3, 0.5f), zCVec3(1.5f, 0, 2.25f));
  ExpectNear(zVhBezierPoint(p0, p1, p2, p3, 0.0f), p0);
  ExpectNear(zVhBezierPoint(p0, p1, p2, p3, 1.0f), p3);
}

}  // namespace
