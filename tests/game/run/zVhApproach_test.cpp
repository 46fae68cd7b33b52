#include "game/run/zVhApproach.h"

#include <gtest/gtest.h>

namespace {

struct zSApproachCase {
  const char* name;
  zFloat speed, value, target, minSpeed, brakeDist, maxSpeed, maxAcc, gain, dt;
  zFloat expectedSpeed, expectedValue;
  bool expectedAnswer;
};

// The run camera's filter settings are the first rows: minimum 0, braking 0.1, maximum 0.1, acc 1, gain 1.
const zSApproachCase kApproachCases[] = {
    {"far above: full speed aimed at, the change scaled by dt", 0, 0, 10, 0, 0.1f, 0.1f, 1, 1, 0.1f, 0.01f, 0.001f, true},
    {"far below: the same mirrored", 0, 0, -10, 0, 0.1f, 0.1f, 1, 1, 0.1f, -0.01f, -0.001f, false},
    {"inside the braking zone the wanted speed falls with the distance", 0, 0, 0.05f, 0, 0.1f, 0.1f, 1, 1, 1, 0.05f, 0.05f, true},
    {"the minimum speed is taken without its sign and bounds the braking", 0, 0, 0.01f, -0.02f, 1, 0.1f, 1, 1, 1, 0.021f, 0.021f, true},
    {"the change is held to the maximum acceleration", 0, 0, 100, 0, 0, 10, 2, 100, 0.5f, 1, 0.5f, true},
    {"the speed is held to the maximum speed", 9.9f, 0, 100, 0, 0, 10, 20, 100, 1, 10, 10, true},
    {"on the target: the answer is d >= 0", 0, 3, 3, 0, 0.1f, 0.1f, 1, 1, 0.1f, 0, 3, true},
    {"a zero maximum speed moves nothing", 3, 1, 5, 0, 0.1f, 0, 1, 1, 0.1f, 3, 1, true},
    {"a negative maximum speed moves nothing", -2, 1, -5, 0, 0.1f, -1, 1, 1, 0.1f, -2, 1, false},
};

TEST(zVhApproach, OneStepAimsAtTheWantedSpeedWithinItsLimits) {
  for (const zSApproachCase& c : kApproachCases) {
    SCOPED_TRACE(c.name);
    zFloat speed = c.speed, value = c.value;
    EXPECT_EQ(zVhApproachAngle(speed, value, c.target, c.minSpeed, c.brakeDist, c.maxSpeed, c.maxAcc, c.gain, c.dt),
              c.expectedAnswer);
    EXPECT_NEAR(speed, c.expectedSpeed, 1e-6f);
    EXPECT_NEAR(value, c.expectedValue, 1e-6f);
    // The forwarder is the same step.
    zFloat speed2 = c.speed, value2 = c.value;
    EXPECT_EQ(zVhDampedApproach(speed2, value2, c.target, c.minSpeed, c.brakeDist, c.maxSpeed, c.maxAcc, c.gain, c.dt),
              c.expectedAnswer);
    EXPECT_EQ(speed2, speed);
    EXPECT_EQ(value2, value);
  }
}

TEST(zVhApproach, AConstantTargetIsCaughtUp) {
  zFloat speed = 0, value = 0;
  for (int i = 0; i < 2000; ++i) zVhDampedApproach(speed, value, 0.5f, 0, 0.1f, 0.1f, 1, 1, 0.05f);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_NEAR(speed, 0.0f, 1e-3f);
}

}  // namespace
