#include "common/math/zScalar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace {

// How many floats apart two floats of one sign are.
zInt64 FloatsApart(zFloat a, zFloat b) {
  return std::llabs(zInt64(std::bit_cast<zUInt32>(a)) - zInt64(std::bit_cast<zUInt32>(b)));
}

TEST(zScalar, TheArcCosineInFloatStepsIsTheLibrarysFloatArcCosine) {
  // The ends and the points where the steps change their formula come out exactly.
  const struct {
    zFloat fCosine;
    zUInt32 uAngleBits;
  } aExact[] = {
      {1.0f, 0x00000000u},          // 0
      {-1.0f, 0x40490fdbu},         // pi
      {0.0f, 0x3fc90fdbu},          // pi/2
      {-0.0f, 0x3fc90fdbu},
      {1.0e-9f, 0x3fc90fdbu},       // so small that the angle is pi/2
      {0.5f, 0x3f860a92u},          // pi/3
      {-0.5f, 0x40060a92u},         // 2pi/3
  };
  for (const auto& c : aExact) EXPECT_EQ(std::bit_cast<zUInt32>(zAcosSteps(c.fCosine)), c.uAngleBits) << c.fCosine;
  for (const zFloat fOutside : {1.0000001f, -1.0000001f, 2.0f, -1.0e30f, std::numeric_limits<zFloat>::infinity(),
                                std::numeric_limits<zFloat>::quiet_NaN()})
    EXPECT_TRUE(std::isnan(zAcosSteps(fOutside))) << fOutside;
  // Floats spread over [-1, 1], both signs: within a float of the angle in double precision
  // rounded once, and the very float that the C library's own float arc cosine gives, so that
  // nothing drawn from these angles moved when the steps took the library call's place.
  for (const zUInt32 uSign : {0u, 0x80000000u}) {
    for (zUInt32 u = 0; u <= 0x3f800000u; u += 331) {
      const zFloat x = std::bit_cast<zFloat>(u | uSign);
      const zFloat fSteps = zAcosSteps(x);
      ASSERT_LE(FloatsApart(fSteps, static_cast<zFloat>(std::acos(static_cast<zDouble>(x)))), 1) << x;
      ASSERT_EQ(std::bit_cast<zUInt32>(fSteps), std::bit_cast<zUInt32>(std::acos(x))) << x;
    }
  }
}

}  // namespace
