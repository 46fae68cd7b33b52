/*
 * Exercises the distance, segment, perpendicularity and component queries at the points where
 * their answer flips. Most cases sit on or beside a boundary: a step that reaches its target, a
 * point on a sphere's surface, a projection that falls on a segment's end, a dot product next to
 * its tolerance, or tied components. Results that land on a known point are compared exactly.
 */
#include "common/math/zMatrix4.h"

#include <gtest/gtest.h>

TEST(zVecQueries, StepTowardsLandsOnTheTargetWhenTheStepReachesIt) {
  const zCVec3 target(3, 4, 0);
  zCVec3 p(0, 0, 0);
  // The gap is 5, so a step of 2.5 moves p in place to the halfway point.
  EXPECT_FALSE(zCVec3::StepTowards(target, p, 2.5f));
  EXPECT_EQ(p, zCVec3(1.5f, 2.0f, 0));
  EXPECT_TRUE(zCVec3::StepTowards(target, p, 100.0f));
  EXPECT_EQ(p, target);
  // Already there: done at once, whatever the step.
  EXPECT_TRUE(zCVec3::StepTowards(target, p, 0.0f));
  EXPECT_EQ(p, target);
}

TEST(zVecQueries, PushOutOfSphereMovesOnlyPointsStrictlyInside) {
  const zCVec3 c(1, 1, 1);
  struct Case {
    zCVec3 p;
    bool moved;
    zCVec3 expected;
  } const cases[] = {
      {{1.5f, 1, 1}, true, {3, 1, 1}},
      {{1, 0, 1}, true, {1, -1, 1}},
      {{3, 1, 1}, false, {3, 1, 1}},    // on the surface
      {{2.9f, 2.9f, 1}, false, {2.9f, 2.9f, 1}},
      // Exactly at the centre: pushed forwards rather than to NaN.
      {{1, 1, 1}, true, {1, 1, 3}},
  };
  for (const Case& k : cases) {
    zCVec3 p = k.p;
    // The offset is stretched to the radius with its direction kept: 0.5 along x becomes 2, giving
    // x = 3. The point (2.9, 2.9, 1) stays although each offset is 1.9, because its distance is
    // about 2.69.
    EXPECT_EQ(zCVec3::PushOutOfSphere(p, c, 2.0f), k.moved) << k.p.m_fX << " " << k.p.m_fY;
    EXPECT_EQ(p, k.expected);
  }
}

TEST(zVecQueries, ClosestPointOnASegmentReportsWhichEndOrBetween) {
  const zCVec3 a(0, 0, 0), b(4, 0, 0);
  struct Case {
    zCVec3 p;
    zInt code;
    zCVec3 point;
    zFloat t;
  } const cases[] = {
      {{-1, 3, 0}, 0, a, 0.0f},
      {{9, -2, 0}, 1, b, 1.0f},
      {{4, 5, 0}, 1, b, 1.0f},
      {{1, 7, 7}, 2, {1, 0, 0}, 0.25f},
  };
  for (const Case& c : cases) {
    zCVec3 out;
    // Code 0 means the first end, 1 the second, 2 a point between. (4, 5, 0) projects exactly onto
    // b and is reported as that end, not as between.
    EXPECT_EQ(zCVec3::ClosestPointOnSegment(c.p, a, b, out), c.code);
    EXPECT_EQ(out, c.point);
    EXPECT_EQ(zCVec3::GetSegmentParameter(c.p, a, b), c.t);
  }
  // A segment of length zero always answers its first end.
  zCVec3 out;
  EXPECT_EQ(zCVec3::ClosestPointOnSegment({5, 5, 5}, a, a, out), 0);
  EXPECT_EQ(out, a);
  EXPECT_EQ(zCVec3::GetSegmentParameter({5, 5, 5}, a, a), 0.0f);
}

TEST(zVecQueries, PerpendicularToleranceScalesWithTheLengths) {
  // |a||b| = 1: the tolerance is just above 2^-14. For |a||b| = 1000 it is 2^-5: the same dot
  // product of 0.02 passes for the long vector and fails for the short one.
  EXPECT_TRUE(zCVec3::ArePerpendicular({1, 0, 0}, {0.00006f, 1, 0}));
  // 2^-14 is about 0.000061, which lies between the two dot products.
  EXPECT_FALSE(zCVec3::ArePerpendicular({1, 0, 0}, {0.00007f, 1, 0}));
  EXPECT_TRUE(zCVec3::ArePerpendicular({1000, 0, 0}, {0.00002f, 1, 0}));
  EXPECT_FALSE(zCVec3::ArePerpendicular({1, 0, 0}, {0.02f, 1, 0}));

  EXPECT_TRUE(zCVec3::IsParallelToUp({0, 1, 0}));
  // Neither length nor sign matters, so straight down is parallel too.
  EXPECT_TRUE(zCVec3::IsParallelToUp({0, -3, 0}));
  EXPECT_FALSE(zCVec3::IsParallelToUp({0.1f, 1, 0}));

  EXPECT_TRUE(zCVec3::AreOrthonormal({1, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  EXPECT_FALSE(zCVec3::AreOrthonormal({2, 0, 0}, {0, 1, 0}, {0, 0, 1}));
  // All three have unit length here, but the last two have a dot product of 0.6. The case before
  // fails on length alone.
  EXPECT_FALSE(zCVec3::AreOrthonormal({1, 0, 0}, {0, 0.8f, 0.6f}, {0, 0, 1}));

  zCMatrix4 m;
  zCMatrix4::SetRotationEuler(m, {0.3f, -0.4f, 1.1f});
  EXPECT_TRUE(zCMatrix4::HasOrthonormalRows(m));
  zCMatrix4::SetUniformScale(m, 3.0f);
  EXPECT_FALSE(zCMatrix4::HasOrthonormalRows(m));
  // A uniform scale changes the row lengths but not the angles between them.
  EXPECT_TRUE(zCMatrix4::HasPerpendicularRows(m));

  EXPECT_TRUE(zCVec3::IsDotBelow({1, 2, 3}, {1, 1, 1}, 6.5f));
  // The dot product is exactly 6, so the comparison is strict.
  EXPECT_FALSE(zCVec3::IsDotBelow({1, 2, 3}, {1, 1, 1}, 6.0f));
}

TEST(zVecQueries, ComponentPickersPreferTheEarlierAxisOnTies) {
  struct Case {
    zCVec3 v;
    zInt largestAbs;
    zFloat value;
    zInt smallestAbs, largest, smallest;
  } const cases[] = {
      {{1, -3, 2}, 1, -3.0f, 0, 2, 1},
      {{2, 2, 2}, 0, 2.0f, 0, 0, 0},
      {{-5, 5, 1}, 0, -5.0f, 2, 1, 0},
      {{0, 1, -1}, 1, 1.0f, 0, 1, 2},
  };
  for (const Case& c : cases) {
    zFloat value = 0.0f;
    // The value comes back with its sign: (-5, 5, 1) ties on magnitude, so axis 0 wins with -5,
    // while the signed maximum is axis 1.
    EXPECT_EQ(c.v.GetLargestAbsComponent(value), c.largestAbs);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(c.v.GetSmallestAbsComponent(), c.smallestAbs);
    EXPECT_EQ(c.v.GetLargestComponent(), c.largest);
    EXPECT_EQ(c.v.GetSmallestComponent(), c.smallest);
  }
}
