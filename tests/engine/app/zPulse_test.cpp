/*
 * Drives a pulse forward in time and checks its phase and the two colours computed from it.
 * Advance adds rate times seconds to the phase, wraps it into the range from 0 up to but not
 * including 1, and derives both colours from the sine.
 */
#include "engine/app/zPulse.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// White is only the state before the first Advance. Phase 0 reached by advancing gives a red of
// 0.75 and a blue of 0.5 instead.
TEST(zPulse, StartsWhiteAtPhaseZeroAndHalfARevolutionPerSecond) {
  const zSPulse pulse;
  EXPECT_EQ(pulse.m_oOscillator.m_fPhase, 0.0f);
  EXPECT_EQ(pulse.m_oOscillator.m_fRate, 0.5f);
  EXPECT_EQ(pulse.m_cColor1, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(pulse.m_cColor2, zCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

TEST(zPulse, ColoursFollowTheSineOfThePhase) {
  struct Case {
    zFloat fDt;
    zFloat fPhase;
    zFloat fT;  // 0.5 + 0.5 sin(0.5 x phase x 2 pi)
  };
  // At the default rate of 0.5, 2.5 seconds make 1.25 turns, which wraps to 0.25. The sine is then
  // taken at a quarter of pi, hence the square root of one half.
  const Case cases[] = {
      {1.0f, 0.5f, 1.0f},                           // the top of the swing: red and white
      {0.5f, 0.25f, 0.5f + 0.5f * std::sqrt(0.5f)},
      {2.0f, 0.0f, 0.5f},                           // a whole turn: the phase wraps
      {2.5f, 0.25f, 0.5f + 0.5f * std::sqrt(0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fDt);
    zSPulse pulse;
    pulse.Advance(c.fDt);
    EXPECT_FLOAT_EQ(pulse.m_oOscillator.m_fPhase, c.fPhase);
    EXPECT_NEAR(pulse.m_cColor1.m_fR, 0.5f * (1.0f - c.fT) + c.fT, 1e-6f);
    EXPECT_EQ(pulse.m_cColor1.m_fG, 0.0f);
    EXPECT_EQ(pulse.m_cColor1.m_fB, 0.0f);
    EXPECT_EQ(pulse.m_cColor1.m_fA, 1.0f);
    EXPECT_EQ(pulse.m_cColor2.m_fR, 1.0f);
    EXPECT_EQ(pulse.m_cColor2.m_fG, 1.0f);
    EXPECT_NEAR(pulse.m_cColor2.m_fB, c.fT, 1e-6f);
    EXPECT_EQ(pulse.m_cColor2.m_fA, 1.0f);
  }
}

TEST(zPulse, AFastOscillatorKeepsEveryChannelWithinZeroAndOne) {
  zSPulse pulse;
  pulse.m_oOscillator.m_fRate = 7.3f;
  for (int i = 0; i < 200; ++i) {
    // Each step adds about 0.1 turn, so 200 steps wrap the phase about 20 times.
    pulse.Advance(0.0137f);
    for (const zCColor& c : {pulse.m_cColor1, pulse.m_cColor2})
      for (zFloat v : {c.m_fR, c.m_fG, c.m_fB, c.m_fA}) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
      }
    ASSERT_GE(pulse.m_oOscillator.m_fPhase, 0.0f);
    ASSERT_LT(pulse.m_oOscillator.m_fPhase, 1.0f);
  }
}

}  // namespace
