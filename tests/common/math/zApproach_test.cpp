/*
 * Checks helpers that step a number, point or angle towards a target, along with some
 * interpolation and axis helpers. Angles are in radians and wrap at pi, so turns must take the
 * short way round. The accelerating forms keep their velocity in a struct that the caller passes
 * in again, so the order of calls within those tests matters.
 */
#include "common/math/zApproach.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(zApproach, AngleTurnsTheShortWayAcrossPi) {
  const zFloat a = zApproachAngle(1.0f, -3.0f, 3.0f, 0.1f);
  EXPECT_FLOAT_EQ(a, 3.1f);
  // Stepping on to 3.2 passes pi, so the result wraps to about -3.083, which leaves 0.083 to go.
  const zFloat b = zApproachAngle(1.0f, -3.0f, a, 0.1f);
  EXPECT_NEAR(b, 3.2 - 2.0 * M_PI, 1e-5);
  EXPECT_EQ(zApproachAngle(1.0f, -3.0f, b, 10.0f), -3.0f);
  EXPECT_FLOAT_EQ(zApproachAngle(1.0f, -1.0f, 0.0f, 0.5f), -0.5f);
  // The older name: 3 and -3 lie 0.28 apart across pi, within a quarter turn, so the target is reached.
  const zFloat quarterTurn = static_cast<zFloat>(M_PI / 2);
  EXPECT_EQ(zAngleDifference(&quarterTurn, 3.0f, -3.0f, 1.0f), 3.0f);
}

TEST(zApproach, ValuesAndPointsLandExactlyOnTheTarget) {
  struct Case {
    zFloat current, target, speed, dt, expected;
  } cases[] = {
      {0.0f, 1.0f, 10.0f, 0.3f, 1.0f},     // the step is larger: lands on the target
      {0.0f, 1.0f, 1.0f, 0.25f, 0.25f},
      {5.0f, -5.0f, 2.0f, 1.0f, 3.0f},
      {0.1f, 0.1f, 1.0f, 1.0f, 0.1f},
  };
  for (const Case& c : cases) {
    // The struct takes the target before the current value, the reverse of the table's order.
    zSApproach a{c.target, c.current, c.speed};
    zApproach(a, c.dt);
    EXPECT_FLOAT_EQ(a.m_fCurrent, c.expected) << c.current << " -> " << c.target;
  }

  const zCVec3 from{1.0f, 2.0f, 3.0f}, to{1.3f, 2.4f, 3.0f};
  zCVec3 out;
  zMoveTowards(from, to, out, 100.0f, 1.0f);
  EXPECT_EQ(out, to);
  // The points are 0.5 apart (0.3 and 0.4 on two axes), so this step stops halfway.
  zMoveTowards(from, to, out, 0.25f, 1.0f);
  EXPECT_NEAR(zCVec3::Distance(from, out), 0.25f, 1e-6f);
  EXPECT_NEAR(zCVec3::Distance(out, to), 0.25f, 1e-6f);
}

TEST(zApproach, AccelerationIsClampedAndNeverOvershoots) {
  zSApproachAccel a{4.0f, -4.0f, 3.0f, 0.0f};
  zFloat v = zApproachWithAcceleration(a, 10.0f, 0.0f, 1.0f);
  EXPECT_FLOAT_EQ(a.m_fVelocity, 3.0f); // 4 clamped to the maximum
  EXPECT_FLOAT_EQ(v, 3.0f);
  // 3 + 3 would pass 4, so the value stops there, but the velocity stays 3 for the next call.
  v = zApproachWithAcceleration(a, 4.0f, v, 1.0f);
  EXPECT_EQ(v, 4.0f);
  EXPECT_FLOAT_EQ(a.m_fVelocity, 3.0f);
  // Below the target the caller's negative acceleration brakes and reverses.
  v = zApproachWithAcceleration(a, 0.0f, v, 0.5f);
  // 3 - 4 * 0.5 = 1 still points upwards, so the value first drifts away from the target, to 4 + 1
  // * 0.5.
  EXPECT_FLOAT_EQ(a.m_fVelocity, 1.0f);
  EXPECT_FLOAT_EQ(v, 4.5f);
  const zSApproachAccel before = a;
  EXPECT_EQ(zApproachWithAcceleration(a, 2.0f, 2.0f, 1.0f), 2.0f);
  EXPECT_EQ(a.m_fVelocity, before.m_fVelocity);
}

TEST(zApproach, AngularAccelerationTurnsTheShortWayAndStopsOnTheTarget) {
  zSAngleApproachAccel a{1.0f, 2.0f, 0.0f};
  const zFloat r = zApproachAngleWithAcceleration(a, -3.0f, 3.0f, 0.1f);
  EXPECT_GT(a.m_fVelocity, 0.0f); // across pi, so upwards
  EXPECT_GT(r, 3.0f);
  a.m_fVelocity = 2.0f;
  // A step of 2 passes the gap of about 0.083; unlike the linear form, arrival zeroes the
  // velocity.
  EXPECT_EQ(zApproachAngleWithAcceleration(a, -3.1f, 3.1f, 1.0f), -3.1f);
  EXPECT_EQ(a.m_fVelocity, 0.0f);
}

TEST(zApproach, SmoothAndSignedAnglesWrap) {
  // Three quarters of the short gap of 0.283 across pi, wrapped once.
  EXPECT_NEAR(zSmoothApproachAngle(3.0f, -3.0f, 3.0f, 1.0f), 3.0 + (2.0 * M_PI - 6.0) * 0.75 - 2.0 * M_PI, 1e-5);
  EXPECT_NEAR(zSmoothApproachAngle(3.1f, -3.1f, 100.0f, 1.0f), -3.1f, 1e-3);
  EXPECT_NEAR(zSignedAngle2d(1.0f, 0.0f, 0.0f, 1.0f), M_PI / 2.0, 1e-6);
  EXPECT_NEAR(zSignedAngle2d(std::cos(3.0f), std::sin(3.0f), std::cos(-3.0f), std::sin(-3.0f)), 2.0 * M_PI - 6.0, 1e-5);
}

TEST(zApproach, CosineInterpolationAndRanges) {
  EXPECT_FLOAT_EQ(zCosInterpolate(2.0f, 4.0f, 0.5f), 3.0f);
  EXPECT_FLOAT_EQ(zCosInterpolate(2.0f, 4.0f, 0.0f), 2.0f);
  EXPECT_FLOAT_EQ(zCosInterpolate(2.0f, 4.0f, 1.0f), 4.0f);
  EXPECT_FLOAT_EQ(zInverseLerpClamped(10.0f, 20.0f, 12.5f), 0.25f);
  EXPECT_EQ(zInverseLerpClamped(10.0f, 20.0f, 25.0f), 1.0f);
  // An empty range gives 0 / 0, and the NaN survives the clamp.
  EXPECT_TRUE(std::isnan(zInverseLerpClamped(1.0f, 1.0f, 1.0f)));
  zSLookupScale s;
  zLookupScaleInit(s, -1.0f, 1.0f);
  EXPECT_EQ(s.m_fOrigin, -1.0f);
  // 2048 entries across a width of 2 make 1024 per unit.
  EXPECT_EQ(s.m_fScale, 1024.0f);
  EXPECT_EQ(s.m_iLastIndex, 2047);
}

TEST(zApproach, DominantAxisPrefersTheLaterAxisOnTies) {
  struct Case {
    zCVec3 v;
    zInt axis, direction;
  } cases[] = {
      {{1.0f, 1.0f, 0.0f}, 0, 0},  {{1.0f, 1.0f, 1.0f}, 2, 2},   {{0.0f, -3.0f, 1.0f}, 1, 4},
      {{-2.0f, 1.0f, 1.0f}, 0, 3}, {{0.0f, 0.0f, -0.0f}, 2, 5},  {{0.0f, 0.0f, 0.0f}, 2, 2},
  };
  // An x-y tie gives axis 0, while a tie that includes z gives 2. Direction is the axis, plus 3
  // when that component is negative; -0 counts as negative, hence 5.
  for (const Case& c : cases) {
    EXPECT_EQ(zDominantAxis(c.v), c.axis) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;
    EXPECT_EQ(zDominantAxisDirection(c.v), c.direction) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;
  }
}
