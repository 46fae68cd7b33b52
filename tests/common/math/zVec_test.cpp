/*
 * Fixes the numeric edge behaviour of the scalar helpers and of the float, integer and four-lane
 * vectors. Much of it concerns thresholds and what happens below them: which lengths are refused,
 * what is returned then, and whether the destination is left alone. Results are compared by value,
 * by sign bit or by whole bit pattern, depending on whether a negative zero or a NaN could slip
 * through an ordinary comparison.
 */
#include "common/math/zVec.h"
#include "common/math/zSimd.h"
#include "common/math/zVec3f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// EXPECT_FLOAT_EQ allows a few units in the last place, so an expected 0 leaves almost no room for
// residue.
void ExpectVec(const zCVec3& v, zFloat x, zFloat y, zFloat z) {
  EXPECT_FLOAT_EQ(v.m_fX, x);
  EXPECT_FLOAT_EQ(v.m_fY, y);
  EXPECT_FLOAT_EQ(v.m_fZ, z);
}

} // namespace

TEST(zScalar, SignCountsNegativeZeroAsPositive) {
  EXPECT_EQ(zSign(-0.0f), 1.0f);
  EXPECT_EQ(zSign(0.0f), 1.0f);
  EXPECT_EQ(zSign(-1e-30f), -1.0f);
  // Here a negative zero counts as positive, unlike in zCVec3::CopySign, which takes the sign bit
  // itself.
  EXPECT_EQ(zCopySign(2.0f, -0.0f), 2.0f);
  EXPECT_EQ(zCopySign(2.0f, -1.0f), -2.0f);
  // -0.0 equals 0.0, so only the sign bit shows that the result was negated.
  EXPECT_TRUE(std::signbit(zNegAbs(0.0f)));
  EXPECT_EQ(zNegAbs(3.0f), -3.0f);
}

TEST(zScalar, WrapAngleTakesOneStepIntoMinusPiToPi) {
  struct Case {
    zFloat in, out;
  } cases[] = {
      {zPI, -zPI}, {-zPI, -zPI}, {0.5f, 0.5f}, {4.0f, static_cast<zFloat>(4.0 - double(z2PI))},
      // One step only: 3.5 pi leaves the range.
      {3.5f * zPI, static_cast<zFloat>(double(3.5f * zPI) - double(z2PI))},
  };
  // The upper end is exclusive: pi itself becomes -pi. The expected values subtract in double and
  // round once, as 4 - 2 pi = -2.283 shows; subtracting in float could differ in the last bit.
  for (const Case& c : cases) EXPECT_EQ(zWrapAngle(c.in), c.out) << c.in;
}

TEST(zScalar, ExponentScalingBuildsTheFloatFromItsExponentField) {
  // The exponent field is 113 plus the argument, and the lowest mantissa bit is set. Bits are
  // compared because a field of 255 with that bit makes a NaN, which equals nothing.
  EXPECT_EQ(std::bit_cast<zUInt32>(zScaleExponent(0)), (113u << 23) | 1u);
  EXPECT_EQ(std::bit_cast<zUInt32>(zScaleExponent(-113)), 1u);
  // 113 + 500 = 613 is held at 255, the largest value the eight-bit field can take.
  EXPECT_EQ(std::bit_cast<zUInt32>(zScaleExponent(500)), (255u << 23) | 1u);
  EXPECT_EQ(std::bit_cast<zUInt32>(zScaleExponent(1.0f)), (113u << 23) | 1u);
  // 1e-38 lies below the smallest normal float, and the field ends at 0.
  EXPECT_EQ(std::bit_cast<zUInt32>(zScaleExponent(1e-38f)), 1u);
}

TEST(zScalar, RemapAndLerpBlendEnds) {
  EXPECT_FLOAT_EQ(zRemap(5.0f, 0.0f, 10.0f, 100.0f, 200.0f), 150.0f);
  EXPECT_FLOAT_EQ(zLerp(2.0f, 4.0f, 0.25f), 2.5f);
  // Unclamped, these two would give -0.5 and 1.5.
  EXPECT_EQ(zInvLerpClamped(-1.0f, 0.0f, 2.0f), 0.0f);
  EXPECT_EQ(zInvLerpClamped(3.0f, 0.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(zApproachFactor(10.0f, 0.0f, 1.0f), 5.0f);
  EXPECT_TRUE(zIsDigit(u'7'));
  // The slash is the character just before '0', so it probes the lower bound.
  EXPECT_FALSE(zIsDigit(u'/'));
  EXPECT_EQ(zDigitValue('7'), 7);
}

TEST(zScalar, ByteAndRecordHelpersFillBuildCopyAndClearExactly) {
  unsigned char bytes[6] = {1, 2, 3, 4, 5, 6};
  // The first and last bytes stay outside the range as guards against writing too far on either
  // side.
  zZeroBytes(bytes + 1, 4);
  const unsigned char zeroed[6] = {1, 0, 0, 0, 0, 6};
  EXPECT_EQ(std::memcmp(bytes, zeroed, 6), 0);
  zZeroBytes(nullptr, 0);  // nothing to fill, nothing touched

  const zSByteTriple t = zMakeByteTriple(0x10, 0x20, 0xFF);
  EXPECT_EQ(t.m_u8A, 0x10);
  EXPECT_EQ(t.m_u8B, 0x20);
  EXPECT_EQ(t.m_u8C, 0xFF);

  zSValueFloat a{7u, -0.0f};
  zSValueFloat b{1u, 2.5f};
  zCopyValueFloat(b, a);
  EXPECT_EQ(b.m_uValue, 7u);
  EXPECT_TRUE(std::signbit(b.m_fValue)) << "the float is copied as it is, sign bit included";
  zClearValueFloat(a);
  EXPECT_EQ(a.m_uValue, 0u);
  // The float started as -0.0, which would pass a comparison with 0; the bit pattern proves that
  // the sign was cleared as well.
  EXPECT_EQ(std::bit_cast<zUInt32>(a.m_fValue), 0u);
}

TEST(zVec3, SumsOfProductsAreEvaluatedInDoubleAndRoundedOnce) {
  // In float arithmetic 1e8 + 1 is 1e8 and the sum would cancel to 0.
  EXPECT_EQ(zCVec3::Dot({1e8f, 1.0f, -1e8f}, {1.0f, 1.0f, 1.0f}), 1.0f);
  ExpectVec(zCVec3::Cross(zCVec3::AxisX, zCVec3::Up), 0.0f, 0.0f, 1.0f);
}

TEST(zVec3, SafeNormalizeRefusesSquaredLengthsAtOrBelowTheTolerance) {
  struct Case {
    zCVec3 v;
    zBool ok;
  } cases[] = {
      {{0.001f, 0.001f, 0.0f}, false},  // squared length about 2e-6
      {{0.01f, 0.0f, 0.0f}, true},
      {{0.001f, 0.001f, 0.001f}, true}, // 3.0000003e-6 in double: just above
      {{0.001f, 0.0f, 0.0f}, false},
      {{1e-6f, 0.0f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    zCVec3 v = c.v;
    // The cases bracket the limit: a squared length of 2e-6 is refused and 3.0000003e-6 is
    // accepted.
    EXPECT_EQ(v.SafeNormalize(), c.ok) << c.v.m_fX;
    if (c.ok) {
      EXPECT_NEAR(v.GetNorm(), 1.0f, 1e-6f);
    } else {
      // A refused vector keeps its old components, so callers must look at the result before
      // treating it as a unit vector.
      EXPECT_EQ(v, c.v);
    }
  }
  zCVec3 v{0.01f, 0.0f, 0.0f};
  v.SafeNormalize();
  EXPECT_EQ(v, zCVec3(1.0f, 0.0f, 0.0f));
}

TEST(zVec3, SafeNormalizeToTestsTheLengthNotItsSquare) {
  zCVec3 dst{7.0f, 7.0f, 7.0f};
  // This vector's squared length of 1e-6 makes SafeNormalize refuse it, yet it passes here. The
  // return value is the length before normalizing.
  EXPECT_EQ(zCVec3(0.001f, 0.0f, 0.0f).SafeNormalizeTo(dst), 0.001f);
  EXPECT_EQ(dst, zCVec3(1.0f, 0.0f, 0.0f));

  dst = {7.0f, 7.0f, 7.0f};
  // Refusal is reported as length 0 and leaves the destination's sevens in place.
  EXPECT_EQ(zCVec3(1e-6f, 0.0f, 0.0f).SafeNormalizeTo(dst), 0.0f);
  EXPECT_EQ(dst, zCVec3(7.0f, 7.0f, 7.0f));
}

TEST(zVec3, IsNormalizedAllowsTheToleranceOnTheSquaredLength) {
  EXPECT_TRUE(zCVec3(1.000001f, 0.0f, 0.0f).IsNormalized());
  EXPECT_FALSE(zCVec3(1.01f, 0.0f, 0.0f).IsNormalized());
  // The components are not zero, but the vector is too short to count, just as SafeNormalize
  // refuses it.
  EXPECT_FALSE(zCVec3(0.001f, 0.001f, 0.0f).IsNonZero());
  EXPECT_TRUE(zCVec3(0.01f, 0.0f, 0.0f).IsNonZero());
}

TEST(zVec3, InfinityIsANumberButNaNIsNot) {
  const zFloat inf = std::numeric_limits<zFloat>::infinity();
  EXPECT_TRUE(zCVec3(inf, -inf, 0.0f).IsNumber());
  EXPECT_FALSE(zCVec3(0.0f, std::nanf(""), 0.0f).IsNumber());
}

TEST(zVec3, HeadingIsAtan2OfXAndZWithAFallbackNearZeroZ) {
  struct Case {
    zCVec3 v;
    zFloat yaw;
  } cases[] = {
      {{0.0f, 0.0f, 1.0f}, 0.0f},   {{1.0f, 0.0f, 0.0f}, zHALF_PI}, {{-1.0f, 0.0f, 0.0f}, -zHALF_PI},
      {{0.0f, 0.0f, -1.0f}, zPI},   {{0.0f, 5.0f, 0.0f}, zHALF_PI}, {{-1.0f, 0.0f, 5e-7f}, -zHALF_PI},
  };
  // Yaw is 0 along +Z and grows towards +X. With z near 0 the sign of x picks plus or minus a
  // quarter turn, and a vertical vector, with x = 0, gets the positive one.
  for (const Case& c : cases) EXPECT_EQ(c.v.GetYaw(), c.yaw) << c.v.m_fX << " " << c.v.m_fZ;
  // zHALF_PI is a rounded value, so its cosine need not be exactly 0 and is computed for the
  // comparison.
  ExpectVec(zCVec3::FromYaw(zHALF_PI), 1.0f, 0.0f, zCos(zHALF_PI));
}

TEST(zVec3, YawDeltaIsTheShortSignedTurn) {
  const zCVec3 a = zCVec3::FromYaw(3.0f), b = zCVec3::FromYaw(-3.0f);
  // The plain difference is -3 - 3 = -6; adding a full turn gives the short way, about 0.283.
  EXPECT_NEAR(zCVec3::GetYawDelta(a, b), 2.0 * M_PI - 6.0, 1e-5);
  EXPECT_NEAR(zCVec3::GetYawDelta(b, a), 6.0 - 2.0 * M_PI, 1e-5);
}

TEST(zVec3, IsNearMeasuresTheTrueDistance) {
  const zCVec3 o{1.0f, 2.0f, 3.0f};
  // The limit is inclusive, so a distance of 0 passes a tolerance of 0.
  EXPECT_TRUE(zCVec3::IsNear(o, o, 0.0f));
  EXPECT_FALSE(zCVec3::IsNear(o, {1.0f, 2.0f, std::nextafter(3.0f, 4.0f)}, 0.0f));
  // Each axis is within 1.5 but the diagonal (1.73) is not.
  EXPECT_FALSE(zCVec3::IsNear(zCVec3::Zero, {1.0f, 1.0f, 1.0f}, 1.5f));
  EXPECT_TRUE(zCVec3::IsNear(zCVec3::Zero, {1.0f, 1.0f, 1.0f}, 1.8f));
}

TEST(zVec3, GetDirectionFallsBackToForwardForCoincidentPoints) {
  // A gap of 3e-4 already counts as coincident, and the answer is +Z, not +X.
  ExpectVec(zGetDirection({3e-4f, 0.0f, 0.0f}, zCVec3::Zero), 0.0f, 0.0f, 1.0f);
  ExpectVec(zGetDirection({2.0f, 0.0f, 0.0f}, zCVec3::Zero), 1.0f, 0.0f, 0.0f);
  // The direction points from the second argument to the first: 2 - 5 is negative, hence -Z.
  ExpectVec(zCVec3::GetDirectionFrom({0.0f, 0.0f, 2.0f}, {0.0f, 0.0f, 5.0f}), 0.0f, 0.0f, -1.0f);
}

TEST(zVec3, SetLengthAndNormalizeGetLength) {
  zCVec3 v{3.0f, 0.0f, 4.0f};
  v.SetLength(10.0f);
  ExpectVec(v, 6.0f, 0.0f, 8.0f);
  // The length returned is the one before normalizing.
  EXPECT_FLOAT_EQ(v.NormalizeGetLength(), 10.0f);
  ExpectVec(v, 0.6f, 0.0f, 0.8f);
  ExpectVec(zCVec3::Clamp({-5.0f, 0.5f, 5.0f}, zCVec3::Zero, {1.0f, 1.0f, 1.0f}), 0.0f, 0.5f, 1.0f);
}

TEST(zVec2, PointInTriangleCountsEdgePointsByWinding) {
  const zCVec2 a{0.0f, 0.0f}, b{1.0f, 0.0f}, c{0.0f, 1.0f};
  EXPECT_TRUE(zIsPointInTriangle2d({0.25f, 0.25f}, a, b, c));
  EXPECT_TRUE(zIsPointInTriangle2d({0.25f, 0.25f}, a, c, b));
  EXPECT_FALSE(zIsPointInTriangle2d({1.0f, 1.0f}, a, b, c));
  // On the edge a-b: inside for one winding, outside for the other.
  EXPECT_TRUE(zIsPointInTriangle2d({0.5f, 0.0f}, a, b, c));
  // Swapping two corners reverses the winding, so triangles sharing an edge can disagree about a
  // point on it.
  EXPECT_FALSE(zIsPointInTriangle2d({0.5f, 0.0f}, a, c, b));
  // The sign is the opposite of the usual (b - a) x (c - a), which would be +1 for these corners.
  EXPECT_FLOAT_EQ(zCVec2::Cross(a, b, c), -1.0f);
}

TEST(zInt2, LerpTruncatesTowardZero) {
  EXPECT_EQ(zCInt2::Lerp({0, 0}, {3, 3}, 0.5f), zCInt2(1, 1));
  // -1.5 becomes -1; rounding down would give -2.
  EXPECT_EQ(zCInt2::Lerp({0, 0}, {-3, -3}, 0.5f), zCInt2(-1, -1));
  EXPECT_EQ(zCUInt2::Lerp({0, 0}, {3, 5}, 0.5f), zCUInt2(1, 2));
  EXPECT_EQ(zCUInt2(0, 7).AtLeastOne(), zCUInt2(1, 7));
  // Both components must pass: 2 > 1 holds, but 1 > 1 does not.
  EXPECT_FALSE(zCUInt2::AllGreater({2, 1}, {1, 1}));
  EXPECT_TRUE(zCUInt2::AllGreaterEqual({2, 1}, {1, 1}));
}

TEST(zVec3f, CopiesCarryTheFourthLane) {
  zCVec3f a{1.0f, 2.0f, 3.0f, 4.0f};
  const zCVec3f b = a;
  zCVec3f c;
  c = a;
  EXPECT_EQ(zCSimdVec(b).Lane(3), 4.0f);
  EXPECT_EQ(zCSimdVec(c).Lane(3), 4.0f);
  a.SetY(9.0f);
  EXPECT_EQ(a.GetX(), 1.0f);
  EXPECT_EQ(a.GetY(), 9.0f);
  EXPECT_EQ(a.GetZ(), 3.0f);
  EXPECT_EQ(zCSimdVec(a).Lane(3), 4.0f);
  const zCVec3f zero;
  EXPECT_EQ(zCSimdVec(zero).Lane(3), 0.0f);
}

TEST(zHex, HeadingsAreSixtyDegreeSteps) {
  // Headings keep growing up to 5/3 pi and are not wrapped to negative angles.
  for (zUInt k = 0; k < 6; ++k) EXPECT_NEAR(zGetHexHeading(k), k * M_PI / 3.0, 1e-6);
}

TEST(zVec3, NormalizingIntoAnotherVectorLeavesTheSourceAndChecksNothing) {
  const zCVec3 v(3, 0, -4);
  zCVec3 unit(9, 9, 9);
  v.NormalizeTo(unit);
  EXPECT_EQ(unit, zCVec3(0.6f, 0, -0.8f));
  EXPECT_EQ(v, zCVec3(3, 0, -4));
  // Far below the safe forms' threshold it still divides.
  zCVec3(1e-6f, 0, 0).NormalizeTo(unit);
  EXPECT_NEAR(unit.m_fX, 1.0f, 1e-6f);
  // A zero vector divides 0 by 0, so callers must rule it out themselves.
  zCVec3().NormalizeTo(unit);
  EXPECT_TRUE(std::isnan(unit.m_fX));
}
