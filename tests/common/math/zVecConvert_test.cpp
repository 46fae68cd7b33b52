/*
 * Pins down the conversions between vector, pair, matrix and angle types, along with the helpers
 * that build points from angles, seeds, projections and frames. Plain equality is used where the
 * arithmetic comes out exact or must repeat another calculation bit for bit, and ExpectNear takes
 * over where sines and cosines leave a small residue. The random tests replay one seed through the
 * single-step generator and through the range helpers, so the order in which components are drawn
 * is part of what they fix. The test of points in a sphere depends on generator state set by
 * zSrand, while the box and around forms carry their seed in an argument.
 */
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"
#include "common/math/zRandom.h"
#include "common/math/zShapes.h"
#include "common/math/zSimd.h"
#include "common/math/zVec3f.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>

namespace {

// The tolerance is absolute and applies per component, so an expected 0 still matches the tiny
// residue that the cosine of a rounded quarter turn leaves.
void ExpectNear(const zCVec3& v, zFloat x, zFloat y, zFloat z, zFloat tol = 1e-5f) {
  EXPECT_NEAR(v.m_fX, x, tol);
  EXPECT_NEAR(v.m_fY, y, tol);
  EXPECT_NEAR(v.m_fZ, z, tol);
}

} // namespace

TEST(zVecConvert, FloatPairsTruncateTowardZeroIntoIntegerPairs) {
  // Rounding down would give -2 for -1.7; truncation gives -1.
  EXPECT_EQ(zCInt2::FromVec2({-1.7f, 2.9f}), zCInt2(-1, 2));
  EXPECT_EQ(zCInt2::FromVec2Trunc32({-1.7f, 2.9f}), zCInt2(-1, 2));
  // Outside the 32-bit range the 64-bit form keeps the low word, the 32-bit form gives INT_MIN.
  EXPECT_EQ(zCInt2::FromVec2({4294967296.0f + 512.0f, -4294967296.0f}).m_iX, 512);
  // Both values are multiples of 2^32, so the low 32 bits are zero. The 512 above is the float
  // spacing just past 2^32, which keeps that sum exact.
  EXPECT_EQ(zCInt2::FromVec2({4294967296.0f, -4294967296.0f}).m_iY, 0);
  EXPECT_EQ(zCInt2::FromVec2Trunc32({4294967296.0f, NAN}), zCInt2(INT_MIN, INT_MIN));
  // NaN and 1e30 do not fit 64 bits either, and this form then answers 0, not INT_MIN.
  EXPECT_EQ(zCInt2::FromVec2({NAN, 1e30f}), zCInt2(0, 0));
}

TEST(zVecConvert, IntegerPairsBecomeFloatPairsWithTheirSignedness) {
  EXPECT_EQ(zCVec2::FromInt2({-3, 7}), zCVec2(-3.0f, 7.0f));
  // Read as signed, 0x80000000 would turn into -2147483648.
  EXPECT_EQ(zCVec2::FromUInt2({0x80000000u, 5u}), zCVec2(2147483648.0f, 5.0f));
  // The blend weights its first pair by t.
  EXPECT_EQ(zCUInt2::Blend({10u, 20u}, {0u, 0u}, 0.25f), zCUInt2(2u, 5u));
}

TEST(zVecConvert, PlaneAndSpaceVectorsExchangeTheRightComponents) {
  const zCVec3 v(1.0f, 2.0f, 3.0f);
  EXPECT_EQ(zCVec2::FromXY(v), zCVec2(1.0f, 2.0f));
  EXPECT_EQ(zCVec2::FromXZ(v), zCVec2(1.0f, 3.0f));
  EXPECT_EQ(zCVec3::FromVec2({4.0f, 5.0f}), zCVec3(4.0f, 5.0f, 0.0f));
  EXPECT_TRUE(zCVec2(1.0f, 3.0f).EqualsXZ(v));
  // The pair equals v's x and y, so a comparison that read y in place of z would wrongly pass.
  EXPECT_FALSE(zCVec2(1.0f, 2.0f).EqualsXZ(v));

  zCVec3 w = v;
  w.SetXZ({7.0f, 8.0f});
  EXPECT_EQ(w, zCVec3(7.0f, 2.0f, 8.0f));
  zCVec3f f(1.0f, 2.0f, 3.0f, 9.0f);
  f.SetXZ({7.0f, 8.0f});
  EXPECT_EQ(f.GetX(), 7.0f);
  EXPECT_EQ(f.GetY(), 2.0f);
  EXPECT_EQ(f.GetZ(), 8.0f);
  // The fourth lane starts at 9 to show that SetXZ preserves it along with Y.
  EXPECT_EQ(zCSimdVec(f).Lane(3), 9.0f);
}

TEST(zVecConvert, CopySignTakesTheSignBitIncludingNegativeZero) {
  zCVec3 v(1.0f, -2.0f, 3.0f);
  // Neither -0.0 nor -NaN compares below zero, so a test with < 0 would miss both. The 5 turns -2
  // into 2 because the old sign is dropped, not multiplied.
  v.CopySign({-0.0f, 5.0f, -NAN});
  EXPECT_EQ(v, zCVec3(-1.0f, 2.0f, -3.0f));
  zCVec3 out;
  // The static form takes magnitudes from its second argument and signs from its third.
  zCVec3::CopySign(out, {4.0f, 4.0f, 4.0f}, {1.0f, -1.0f, 0.0f});
  EXPECT_EQ(out, zCVec3(4.0f, -4.0f, 4.0f));
}

TEST(zVecConvert, TheScratchVectorIsOneSharedInstance) {
  zCVec3& a = zCVec3::SetScratch(1.0f, 2.0f, 3.0f);
  zCVec3& b = zCVec3::SetScratch(4.0f, 5.0f, 6.0f);
  // The second call overwrites what the first returned, so a caller who needs the value past the
  // next call has to copy it.
  EXPECT_EQ(&a, &b);
  EXPECT_EQ(a, zCVec3(4.0f, 5.0f, 6.0f));
}

TEST(zVecConvert, SphericalFromVec3FollowsTheQuadrantsOverZeroToTwoPi) {
  struct Case {
    zCVec3 v;
    zFloat longitude, latitude, radius;
  } cases[] = {
      // +Z is the top of the range, not 0.
      {{0.0f, 0.0f, 1.0f}, 6.2831855f, 0.0f, 1.0f},
      {{0.0f, 0.0f, 0.0f}, 0.0f, 0.0f, 0.0f},
      {{1.0f, 0.0f, 0.0f}, 1.5707964f, 0.0f, 1.0f},
      {{-1.0f, 0.0f, 0.0f}, 4.712389f, 0.0f, 1.0f},
      {{0.0f, 2.0f, 0.0f}, 0.0f, 1.5707964f, 2.0f},
      {{1.0f, 0.0f, 1.0f}, 0.7853982f, 0.0f, 1.4142135f},
      {{1.0f, 0.0f, -1.0f}, 2.3561945f, 0.0f, 1.4142135f},
      {{-1.0f, 0.0f, -1.0f}, 3.926991f, 0.0f, 1.4142135f},
      {{-1.0f, 0.0f, 1.0f}, 5.497787f, 0.0f, 1.4142135f},
      {{0.0f, 0.0f, -1.0f}, 3.1415927f, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    // Longitude runs from +Z towards +X: (1, 0, -1) gives 3/4 pi with radius sqrt(2), and the way
    // back yields sqrt(2) * sin = 1 and sqrt(2) * cos = -1. Vectors without x and z get longitude
    // 0.
    const zCSpherical s = zCSpherical::FromVec3(c.v);
    EXPECT_FLOAT_EQ(s.m_fLongitude, c.longitude) << c.v.m_fX << " " << c.v.m_fY << " " << c.v.m_fZ;
    EXPECT_FLOAT_EQ(s.m_fLatitude, c.latitude);
    EXPECT_FLOAT_EQ(s.m_fRadius, c.radius);
    // And back again.
    ExpectNear(s.ToVec3(), c.v.m_fX, c.v.m_fY, c.v.m_fZ);
  }
  // Exact equality here: the top of the range is the constant itself, not a value a few roundings
  // away.
  EXPECT_EQ(zCSpherical::FromVec3({0.0f, 0.0f, 1.0f}).m_fLongitude, z2PI);
}

TEST(zVecConvert, SphericalAndCylindricalPointsStartAlongPlusZ) {
  EXPECT_EQ(zCSpherical(0.0f, 0.0f, 3.0f).ToVec3(), zCVec3(0.0f, 0.0f, 3.0f));
  ExpectNear(zCSpherical(zHALF_PI, 0.0f, 2.0f).ToVec3(), 2.0f, 0.0f, 0.0f);
  ExpectNear(zCSpherical(0.0f, zHALF_PI, 2.0f).ToVec3(), 0.0f, 2.0f, 0.0f);
  zCCylindrical c;
  c.m_fLongitude = zHALF_PI;
  c.m_fHeight = 5.0f;
  c.m_fRadius = 2.0f;
  // The height goes straight into y, untouched by the radius.
  ExpectNear(c.ToVec3(), 2.0f, 5.0f, 0.0f);
}

TEST(zVecConvert, SphericalNormalizeKeepsTheSignOfTheLongitudeAndClampsTheLatitude) {
  zCSpherical s(-7.0f, -2.0f, 4.0f);
  s.Normalize();
  // -7 + 2 pi is about -0.717 and stays negative; it is not moved into 0 to 2 pi. The latitude of
  // -2 is clamped, not wrapped over the pole.
  EXPECT_EQ(s.m_fLongitude, -7.0f + 6.2831855f);
  EXPECT_EQ(s.m_fLatitude, -zHALF_PI);
  EXPECT_EQ(s.m_fRadius, 4.0f);
  zCSpherical t(7.0f, 2.0f, 1.0f);
  t.Normalize();
  EXPECT_FLOAT_EQ(t.m_fLongitude, 7.0f - 6.2831855f);
  EXPECT_EQ(t.m_fLatitude, zHALF_PI);
}

TEST(zVecConvert, ArcPointsRunFromTheCosineAxisTowardsTheSineAxis) {
  zSArc arc;
  arc.m_fRadius = 2.0f;
  arc.m_fStartAngle = 0.0f;
  arc.m_fEndAngle = zHALF_PI;
  arc.m_v3Centre = {1.0f, 1.0f, 1.0f};
  arc.m_v3AxisSin = {1.0f, 0.0f, 0.0f};
  arc.m_v3AxisCos = {0.0f, 0.0f, 1.0f};
  // A point is centre + radius * (cos * AxisCos + sin * AxisSin), so angle 0 gives z = 1 + 2 = 3.
  ExpectNear(arc.GetPoint(0.0f), 1.0f, 1.0f, 3.0f);
  ExpectNear(arc.GetPoint(zHALF_PI), 3.0f, 1.0f, 1.0f);
  // The second argument scales the radius: 2 * 0.5 = 1 puts z at 2.
  ExpectNear(arc.GetPoint(0.0f, 0.5f), 1.0f, 1.0f, 2.0f);
  // GetPointAt takes a fraction of the way from start to end angle, so 1 means a quarter turn
  // here. In the next check, 0.5 is 45 degrees and the scale of 2 makes the radius 4.
  ExpectNear(arc.GetPointAt(1.0f), 3.0f, 1.0f, 1.0f);
  ExpectNear(arc.GetPointAt(0.5f, 2.0f), 1.0f + 4.0f * std::sqrt(0.5f), 1.0f, 1.0f + 4.0f * std::sqrt(0.5f));
}

TEST(zVecConvert, RandomRangeStepsMatchTheSingleStepGenerator) {
  // Seed 0: one step gives 2531011, whose fifteen bits are 38.
  EXPECT_EQ(zCRandomRange::Step(0u), 2531011u);
  // Dividing by 32767, the largest fifteen-bit value, lets a unit draw reach exactly 1.
  EXPECT_EQ(zCRandomRange::Unit(zCRandomRange::Step(0u)), 38.0f / 32767.0f);
  for (zUInt32 s : {0u, 1u, 12345u, 0xFFFFFFFFu, 0x80000000u}) {
    // The combined steps must land on the same state as chained single ones, also for seeds at the
    // limits of 32 bits.
    EXPECT_EQ(zCRandomRange::Step2(s), zCRandomRange::Step(zCRandomRange::Step(s))) << s;
    EXPECT_EQ(zCRandomRange::Step3(s), zCRandomRange::Step(zCRandomRange::Step2(s))) << s;
  }
}

TEST(zVecConvert, RandomRangeFillsZFirstAndKeepsTheLastStepAsSeed) {
  zCRandom single(7u);
  // Declarators are evaluated left to right, so z takes the first draw, then y, then x. Reordering
  // them breaks the comparison below.
  const zFloat rz = single.NextUnit(), ry = single.NextUnit(), rx = single.NextUnit();
  zCRandomRange range(-2.0f, 6.0f);
  range.m_uSeed = 7u;
  const zCVec3 v = range.GetVec3();
  // Each draw is scaled by the width, 6 - (-2) = 8, and added to the minimum.
  EXPECT_EQ(v, zCVec3(-2.0f + rx * 8.0f, -2.0f + ry * 8.0f, -2.0f + rz * 8.0f));
  EXPECT_EQ(range.m_uSeed, single.m_uSeed);

  zCRandom pair(9u);
  // The pair form also draws its last component first.
  const zFloat py = pair.NextUnit(), px = pair.NextUnit();
  zCRandomRange unit(9u);
  EXPECT_EQ(unit.m_fMin, 0.0f);
  EXPECT_EQ(unit.m_fMax, 1.0f);
  EXPECT_EQ(unit.GetVec2(), zCVec2(px, py));
  EXPECT_EQ(unit.m_uSeed, pair.m_uSeed);

  zUInt32 seed = 7u;
  zCVec3 box;
  // The seed is advanced in place by three draws, so it ends where the single generator stands.
  zRandomPointInBox(seed, {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 4.0f}, box);
  EXPECT_EQ(box, zCVec3(rx, ry * 2.0f, rz * 4.0f));
  EXPECT_EQ(seed, single.m_uSeed);
  seed = 7u;
  zCVec3 around;
  // The last vector is a half extent: 10 - 1 = 9 is the lower corner and 2 the full width.
  zRandomPointAround(seed, {10.0f, 10.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, around);
  EXPECT_EQ(around, zCVec3(9.0f + rx * 2.0f, 9.0f + ry * 2.0f, 9.0f + rz * 2.0f));
}

TEST(zVecConvert, RandomPointsInASphereFillTheBall) {
  // The sphere helper takes no seed, so the sequence is fixed beforehand.
  zSrand(1u);
  const zCSphere sphere({5.0f, 0.0f, 0.0f}, 2.0f);
  // Both starting values fail the final checks, so points must actually be drawn past -0.5 and
  // 0.5.
  zFloat lowest = 1.0f, highest = -1.0f;
  for (zInt i = 0; i < 400; ++i) {
    zCVec3 p;
    zRandomPointInSphere(sphere, p);
    const zCVec3 d = p - sphere.m_v3Center;
    ASSERT_LE(d.GetNorm(), 2.0f + 1e-5f);
    lowest = std::fmin(lowest, d.m_fY);
    highest = std::fmax(highest, d.m_fY);
  }
  // Both hemispheres are reached, not only the neighbourhood of one pole.
  EXPECT_LT(lowest, -0.5f);
  EXPECT_GT(highest, 0.5f);
}

TEST(zVecConvert, VectorsSplitIntoPartsAlongAUnitDirection) {
  const zCVec3 v(3.0f, 4.0f, 5.0f), n(0.0f, 1.0f, 0.0f);
  // The direction must have unit length: the part along n is dot(v, n) * n = 4 * n, with no
  // division by the length of n.
  EXPECT_EQ(zCVec3::ProjectOnto(v, n), zCVec3(0.0f, 4.0f, 0.0f));
  EXPECT_EQ(zCVec3::RemoveAlong(v, n), zCVec3(3.0f, 0.0f, 5.0f));
  zCVec3 par, perp;
  zCVec3::SplitAlong(v, n, par, perp);
  EXPECT_EQ(par + perp, v);
  EXPECT_EQ(perp, zCVec3(3.0f, 0.0f, 5.0f));
}

TEST(zVecConvert, StepTowardsIntoStopsShortOrLandsOnTheTarget) {
  zCVec3 out;
  EXPECT_EQ(zCVec3::StepTowardsInto({0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, 4.0f, out), 0);
  EXPECT_EQ(out, zCVec3(4.0f, 0.0f, 0.0f));
  // The gap of 5 equals the step, which counts as reaching the target.
  EXPECT_EQ(zCVec3::StepTowardsInto({0.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}, 5.0f, out), 1);
  EXPECT_EQ(out, zCVec3(3.0f, 4.0f, 0.0f));
  // A vanishing gap lands even with a zero step.
  EXPECT_EQ(zCVec3::StepTowardsInto({1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, out), 1);
}

TEST(zVecConvert, RemapCarriesEachComponentBetweenRanges) {
  zCVec2 v(5.0f, 1.0f);
  // Source and destination are the same vector, so the remap must tolerate aliasing. Both
  // components lie halfway: 5 of 0..10 gives 150, and 1 of 0..2 gives 0.
  zCVec2::Remap(v, v, {0.0f, 0.0f}, {10.0f, 2.0f}, {100.0f, -1.0f}, {200.0f, 1.0f});
  EXPECT_EQ(v, zCVec2(150.0f, 0.0f));
}

TEST(zVecConvert, PointsCarriedIntoAFrameAreNotDividedByRowLengths) {
  zCMatrix4 m;
  zCMatrix4::SetAxesAndPosition(m, {0.0f, 0.0f, 2.0f}, {0.0f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f});
  zCVec3 p;
  zCMatrix4::CarryPointIntoFrame(p, {2.0f, 2.0f, 4.0f}, m);
  // The offset from the position is (1, 0, 1), and its dot products with the rows are 2, 0 and -1.
  // The row of length 2 doubles x, where a true inverse would give 0.5.
  EXPECT_EQ(p, zCVec3(2.0f, 0.0f, -1.0f));
  zCVec3 a, b;
  zCMatrix4::CarryDirectionsIntoFrame(a, {1.0f, 0.0f, 0.0f}, b, {0.0f, 0.0f, 1.0f}, m);
  // Directions use the same dot products but leave the position out.
  EXPECT_EQ(a, zCVec3(0.0f, 0.0f, -1.0f));
  EXPECT_EQ(b, zCVec3(2.0f, 0.0f, 0.0f));
}

TEST(zVecConvert, RotatingAFrameTurnsItsAxesByTheRotation) {
  // A quarter turn about Y applied to the identity frame: +Z goes to +X.
  zCQuaternion q;
  zCQuaternion::SetFromEuler(q, {0.0f, zHALF_PI, 0.0f});
  zCQuaternion out;
  zCQuaternion::RotateFrame(q, zCMatrix4::Identity, out);
  zCVec3 z;
  // Checking a rotated axis avoids depending on the quaternion's sign, as q and -q describe the
  // same rotation.
  zCQuaternion::GetAxisZ(out, z);
  ExpectNear(z, 1.0f, 0.0f, 0.0f);
}
