#include "engine/ui/zUICurve.h"

#include <gtest/gtest.h>

namespace {

zSCurveSamples zCurveTestSample(const zCVec2& p0, const zCVec2& p1, const zCVec2& p2, const zCVec2& p3,
                                zSCurveCoeffs* coeffsOut = nullptr) {
  zSCurveCoeffs coeffs;
  zCurveCoeffsCatmullRom(coeffs, p0, p1, p2, p3);
  if (coeffsOut) *coeffsOut = coeffs;
  zSCurveSamples samples;
  zCurveSample10(coeffs, samples);
  return samples;
}

TEST(zUICurve, CatmullRomCoefficientsAndSamplesOfABend) {
  zSCurveCoeffs c;
  const zSCurveSamples s = zCurveTestSample({0, 0}, {1, 0}, {2, 1}, {3, 1}, &c);
  // x runs along a straight line; y bends from 0 to 1.
  const zFloat expectedCoeffs[8] = {1, 0, 1, 0.5f, 0, 1.5f, 0, -1};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(c.m_af[i], expectedCoeffs[i]) << i;

  // y(t) = 0.5 t + 1.5 t^2 - t^3 evaluated in double as the reference.
  for (int k = 0; k < 10; ++k) {
    const double t = k / 9.0;
    EXPECT_NEAR(s.m_af[2 * k], 1.0 + t, 1e-6) << k;
    EXPECT_NEAR(s.m_af[2 * k + 1], 0.5 * t + 1.5 * t * t - t * t * t, 1e-6) << k;
  }
  EXPECT_NEAR(s.m_af[2], 1.111111, 1e-6);
  EXPECT_NEAR(s.m_af[3], 0.072702, 1e-6);
  // The first sample is the start point itself, bit for bit; the last is the end point.
  EXPECT_EQ(s.m_af[0], 1.0f);
  EXPECT_EQ(s.m_af[1], 0.0f);
  EXPECT_FLOAT_EQ(s.m_af[18], 2.0f);
  EXPECT_FLOAT_EQ(s.m_af[19], 1.0f);
}

TEST(zUICurve, EvenlySpacedCollinearPointsGiveEvenlySpacedSamples) {
  struct Case {
    zCVec2 start, step;
  };
  const Case cases[] = {{{0, 0}, {9, 0}}, {{-40, 12}, {4.5f, -9}}, {{100, 200}, {-18, 27}}};
  for (const Case& k : cases) {
    const zCVec2 p1 = k.start + k.step;
    const zSCurveSamples s = zCurveTestSample(k.start, p1, p1 + k.step, p1 + k.step + k.step);
    EXPECT_EQ(s.m_af[0], p1.m_fX);
    EXPECT_EQ(s.m_af[1], p1.m_fY);
    for (int i = 0; i < 10; ++i) {
      EXPECT_NEAR(s.m_af[2 * i], p1.m_fX + k.step.m_fX * i / 9.0f, 1e-4) << i;
      EXPECT_NEAR(s.m_af[2 * i + 1], p1.m_fY + k.step.m_fY * i / 9.0f, 1e-4) << i;
    }
  }
}

TEST(zUICurve, SamplesFollowTheFloatOrderOfEachStep) {
  // Coefficients chosen so that a different grouping of the sums would round differently.
  zSCurveCoeffs c;
  zCurveCoeffsCatmullRom(c, {0.1f, 1e7f}, {0.3f, -3.3f}, {0.7f, 1e-3f}, {1.9f, 7.77f});
  const zFloat p0 = 1e7f, p1 = -3.3f, p2 = 1e-3f, p3 = 7.77f;
  const zFloat c1 = (-0.5f * p0) + (0.5f * p2);
  const zFloat c2 = ((-2.5f * p1) + p0) + (2.0f * p2) + (-0.5f * p3);
  const zFloat c3 = ((-0.5f * p0) + (1.5f * p1)) + (-1.5f * p2) + (0.5f * p3);
  EXPECT_EQ(c.m_af[3], c1);
  EXPECT_EQ(c.m_af[5], c2);
  EXPECT_EQ(c.m_af[7], c3);
  zSCurveSamples s;
  zCurveSample10(c, s);
  const zFloat t = 4.0f / 9.0f;
  EXPECT_EQ(s.m_af[9], ((c3 * t + c2) * t + c1) * t + p1);
}

}  // namespace
