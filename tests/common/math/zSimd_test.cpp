/*
 * Checks four-lane float and integer vector operations against hand-computed values, and log, exp,
 * sine and cosine against the standard library in double precision. Results pass through two
 * helpers: one compares lanes as floats, the other stores the vector and compares raw bits. The
 * bit form is needed for masks, because a lane of all ones is a NaN when read as a float and
 * compares unequal even to itself.
 */
#include "common/math/zSimd.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

// With the default tolerance of 0 a lane must equal the expected number, though -0 still matches
// +0. A NaN lane fails at any tolerance.
void ExpectLanes(zCSimdVec v, float x, float y, float z, float w, float tolerance = 0.0f) {
  const float e[4] = {x, y, z, w};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(v.Lane(i), e[i], tolerance) << "lane " << i;
}

// Lane i read as an unsigned integer.
zUInt32 IntLane(zCSimdVec v, int i) {
  // The 16-byte alignment matches the size of the whole vector that is stored here.
  alignas(16) zUInt32 u[4];
  v.Store(u);
  return u[i];
}

void ExpectInts(zCSimdVec v, zUInt32 x, zUInt32 y, zUInt32 z, zUInt32 w) {
  const zUInt32 e[4] = {x, y, z, w};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(IntLane(v, i), e[i]) << "lane " << i;
}

} // namespace

TEST(zSimdLaneMasks, MaskKSetsTheLanesOfTheBitsOfK) {
  const zSTSimdTable<zSSimdLanes> table = zSimdLaneMaskTable();
  ASSERT_EQ(table.uCount, 16u);
  // 6 is binary 0110, so lanes 1 and 2 are set; bit 0 belongs to lane x.
  ExpectInts(zSimdLaneMask(6), 0, ~0u, ~0u, 0);
  for (zUInt32 k = 0; k < 16; ++k)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(table.pItems[k].m_au[i], (k >> i) & 1 ? ~0u : 0u) << k << " " << i;

  const zSTSimdTable<zSSimdShorts> patterns = zSimdShortPatternTable();
  const zSTSimdTable<zSSimdShorts> constants = zSimdShortConstantTable();
  EXPECT_EQ(patterns.uCount, 17u);
  EXPECT_EQ(constants.uCount, 18u);
  for (const zSTSimdTable<zSSimdShorts>& t : {patterns, constants}) {
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(t.pItems[0].m_au[i], 0);
      EXPECT_EQ(t.pItems[1].m_au[i], 0x8000);
      EXPECT_EQ(t.pItems[2].m_au[i], 0x7FFF);
      EXPECT_EQ(t.pItems[3].m_au[i], i);
    }
  }
}

TEST(zSimd, LaneOperationsFollowTheirDefinitions) {
  const zCSimdVec a(1.0f, -2.0f, 3.0f, -4.0f);
  const zCSimdVec b(0.5f, 0.5f, 4.0f, -5.0f);
  // The third operand is added after the product: lane w is -4 * -5 + 1 = 21.
  ExpectLanes(zSimdMulAdd(a, b, zCSimdVec::One()), 1.5f, 0.0f, 13.0f, 21.0f);
  // The product is subtracted from the third operand: lane w is 1 - 20 = -19.
  ExpectLanes(zSimdNegMulAdd(a, b, zCSimdVec::One()), 0.5f, 2.0f, -11.0f, -19.0f);
  ExpectLanes(zSimdAdd4(a, b, a, b), 3.0f, -3.0f, 14.0f, -18.0f);
  ExpectLanes(zSimdMul3(a, b, b), 0.25f, -0.5f, 48.0f, -100.0f);
  // Selection takes b where the mask is set; and-not keeps b's bits outside a.
  ExpectLanes(zSimdSelect(zSimdLess(a, b), a, b), 1.0f, 0.5f, 4.0f, -4.0f);
  // Lanes where a is less than b take the 9, the others become 0; only y and z satisfy -2 < 0.5
  // and 3 < 4.
  ExpectLanes(zSimdLessSelect(a, b, zCSimdVec::Splat(9.0f)), 0.0f, 9.0f, 9.0f, 0.0f);
  // Mask 5 covers lanes x and z, and the first operand is the one inverted, so y and w survive.
  ExpectInts(zSimdAndNot(zSimdLaneMask(5), zCSimdVec::AllOnes()), 0, ~0u, 0, ~0u);
  ExpectInts(zSimdLessEqual(a, zCSimdVec(1.0f, -3.0f, 3.0f, 0.0f)), ~0u, 0, ~0u, ~0u);
  ExpectInts(zSimdGreater(a, b), ~0u, 0, 0, ~0u);
  ExpectLanes(zSimdAbs(a), 1.0f, 2.0f, 3.0f, 4.0f);
  ExpectLanes(zSimdNeg(a), -1.0f, 2.0f, -3.0f, 4.0f);
  ExpectLanes(zSimdClamp(a, zCSimdVec::Splat(-1.0f), zCSimdVec::Two()), 1.0f, -1.0f, 2.0f, -1.0f);
  // Horizontal sums: w is left out of the first.
  ExpectLanes(zSimdSumXyz(a), 2.0f, 2.0f, 2.0f, 2.0f);
  ExpectLanes(zSimdSum4(a), -2.0f, -2.0f, -2.0f, -2.0f);
  ExpectLanes(zSimdSwapHalves(a), 3.0f, -4.0f, 1.0f, -2.0f);
  ExpectLanes(zSimdYxyx(a), -2.0f, 1.0f, -2.0f, 1.0f);
  ExpectLanes(zSimdReplaceY(a, b), 1.0f, 0.5f, 3.0f, -4.0f);
  ExpectLanes(zSimdBlendXyzW(a, b), 1.0f, -2.0f, 3.0f, -5.0f);
  ExpectLanes(a.SplatZ(), 3.0f, 3.0f, 3.0f, 3.0f);
  const zUInt8 bytes[4] = {0, 7, 0, 1};
  ExpectInts(zCSimdVec::MaskFromBytes(bytes), 0, ~0u, 0, ~0u);
}

TEST(zSimd, IntegerLanesShiftLogicallyAndConvertTowardZero) {
  const zCSimdVec v = zCSimdVec::Ints(-1, 1, 0x40000000, -8);
  // The shift fills with zeros even for negative lanes: -8 is 0xFFFFFFF8, and its top four bits
  // give 0xF rather than -1.
  ExpectInts(zSimdShiftRight(v, 28), 0xF, 0, 4, 0xF);
  // Bits pushed past the top are lost, so the single bit of 0x40000000 vanishes and that lane
  // becomes 0.
  ExpectInts(zSimdShiftLeft11(v), 0xFFFFF800u, 0x800, 0, 0xFFFFC000u);
  ExpectInts(zSimdShiftLeft(v, 1), 0xFFFFFFFEu, 2, 0x80000000u, 0xFFFFFFF0u);
  ExpectInts(zSimdAddInt(v, zCSimdVec::IntOne()), 0, 2, 0x40000001, 0xFFFFFFF9u);
  ExpectInts(zSimdEqualInt(v, zCSimdVec::Ints(-1, 2, 0x40000000, 0)), ~0u, 0, ~0u, 0);
  ExpectInts(zSimdFloatToInt(zCSimdVec(2.7f, -2.7f, 0.5f, -0.5f)), 2, zUInt32(-2), 0, 0);
  ExpectLanes(zSimdIntToFloat(v), -1.0f, 1.0f, 1073741824.0f, -8.0f);
}

TEST(zSimd, NormalisingScalesXyzAndKeepsW) {
  ExpectLanes(zSimdNormalizeXyz(zCSimdVec(3.0f, 4.0f, 0.0f, 7.0f)), 0.6f, 0.8f, 0.0f, 7.0f, 1e-6f);
  // A zero length has no direction: x, y and z come out non-finite, so callers must rule out zero
  // vectors themselves. Lane w is still kept.
  const zCSimdVec zero = zSimdNormalizeXyz(zCSimdVec(0.0f, 0.0f, 0.0f, 2.0f));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(std::isfinite(zero.Lane(i)));
  EXPECT_EQ(zero.Lane(3), 2.0f);
  // Lane x alone decides the reciprocal square root.
  ExpectLanes(zSimdRSqrtX(zCSimdVec(16.0f, 1.0f, 4.0f, 9.0f)), 0.25f, 0.25f, 0.25f, 0.25f, 0.25e-6f);
  // The refined estimate is close to single precision on any processor.
  for (float s = 0.001f; s < 1000.0f; s *= 1.37f) {
    // Multiplying the result by the true root should give 1, which turns the fixed tolerance into
    // a relative one across the whole range of s.
    const float r = zSimdRSqrtX(zCSimdVec::Splat(s)).X();
    EXPECT_NEAR(r * std::sqrt(s), 1.0f, 1e-6f) << s;
  }
}

TEST(zSimdLog, MatchesTheNaturalLogAndMarksNonPositiveLanes) {
  const zCSimdVec v = zSimdLog(zCSimdVec(1.0f, 0.0f, -3.0f, 0.5f));
  EXPECT_EQ(v.Lane(0), 0.0f);
  EXPECT_EQ(IntLane(v, 1), ~0u);
  EXPECT_EQ(IntLane(v, 2), ~0u);
  EXPECT_NEAR(v.Lane(3), std::log(0.5f), 1e-7f);
  for (float x = 1e-30f; x < 1e30f; x *= 1.91f) {
    const float got = zSimdLog(zCSimdVec::Splat(x)).X();
    // The error bound is absolute while the log's magnitude is below 1, where a relative bound
    // would shrink to nothing near x = 1, and relative beyond that.
    EXPECT_NEAR(got, std::log(double(x)), 2e-7 * std::max(1.0, std::fabs(std::log(double(x))))) << x;
  }
}

TEST(zSimdExp, MatchesExpAndClampsTheArgument) {
  const zCSimdVec high = zSimdExp(zCSimdVec(100.0f, 88.3762626647949f, -100.0f, -88.3762626647949f));
  // An argument of 100 must give the same bits as the limit 88.376..., which shows that it was
  // clamped; the next line does the same for the negative side.
  EXPECT_EQ(IntLane(high, 0), IntLane(high, 1));
  EXPECT_EQ(IntLane(high, 2), IntLane(high, 3));
  EXPECT_TRUE(std::isfinite(high.Lane(0)));
  for (float x = -80.0f; x < 80.0f; x += 0.73f) {
    const double expected = std::exp(double(x));
    EXPECT_NEAR(zSimdExp(zCSimdVec::Splat(x)).X(), expected, 3e-7 * expected) << x;
  }
  EXPECT_EQ(zSimdExp(zCSimdVec::Zero()).X(), 1.0f);
}

TEST(zSimdSin, SinesAndCosinesMatchOverManyPeriods) {
  // The float nearest to pi is about 8.7e-8 too large, so its sine is not exactly 0; the 1e-7
  // tolerance leaves room for that.
  ExpectLanes(zSimdSin(zCSimdVec(0.0f, kPi / 2, kPi, -kPi / 2)), 0.0f, 1.0f, 0.0f, -1.0f, 1e-7f);
  ExpectLanes(zSimdCos(zCSimdVec(0.0f, kPi / 2, kPi, -kPi)), 1.0f, 0.0f, -1.0f, -1.0f, 1e-7f);
  for (float x = -60.0f; x < 60.0f; x += 0.0917f) {
    const zCSimdVec v(x, -x, x + 0.03f, x * 0.5f);
    const zCSimdVec s = zSimdSin(v);
    const zCSimdVec c = zSimdCos(v);
    zCSimdVec s2, c2;
    zSimdSinCos(v, s2, c2);
    for (int i = 0; i < 4; ++i) {
      // The reference uses the lane's rounded float value, so the rounding of x + 0.03f does not
      // count as an error of the sine.
      EXPECT_NEAR(s.Lane(i), std::sin(double(v.Lane(i))), 6e-7) << v.Lane(i);
      EXPECT_NEAR(c.Lane(i), std::cos(double(v.Lane(i))), 6e-7) << v.Lane(i);
      // The combined routine must agree bit for bit with the separate ones, so callers can swap
      // one for the other without changing results.
      EXPECT_EQ(IntLane(s2, i), IntLane(s, i)) << v.Lane(i);
      EXPECT_EQ(IntLane(c2, i), IntLane(c, i)) << v.Lane(i);
    }
  }
}
