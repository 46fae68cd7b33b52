/*
 * Checks a single step that moves a speed and a value, both passed by reference, towards a target.
 * The distance gives a wanted speed, the gain turns the missing speed into an acceleration, and
 * the limited speed then moves the value. A table runs each row through both entry points, and a
 * second one uses a gun's tuning. The last two tests feed speed and value back in step after step,
 * to check the limits and that the motion settles.
 */
#include "game/run/zVhApproach.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The inputs stand in the order of the call's arguments. The expected answer is true when the
// target is at or above the value, so equality counts as true.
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
    // Row four traced: the wanted speed is 0.02 + 0.1 * 0.01 / 1 = 0.021, and with gain and dt
    // both 1 it is reached in one step.
    EXPECT_EQ(zVhApproachAngle(speed, value, c.target, c.minSpeed, c.brakeDist, c.maxSpeed, c.maxAcc, c.gain, c.dt),
              c.expectedAnswer);
    EXPECT_NEAR(speed, c.expectedSpeed, 1e-6f);
    EXPECT_NEAR(value, c.expectedValue, 1e-6f);
    // The forwarder is the same step.
    zFloat speed2 = c.speed, value2 = c.value;
    EXPECT_EQ(zVhDampedApproach(speed2, value2, c.target, c.minSpeed, c.brakeDist, c.maxSpeed, c.maxAcc, c.gain, c.dt),
              c.expectedAnswer);
    // Compared exactly, without a tolerance, since the forwarder has to give the same floats.
    EXPECT_EQ(speed2, speed);
    EXPECT_EQ(value2, value);
  }
}

// A gun's own tuning: braking π/6, maximum π/2 rad/s, acceleration 8π rad/s², ratio 20, dt 0.1.
TEST(zVhApproach, AGunsStepFromRestTowardsAFarAndANearTarget) {
  const zFloat pi = 3.14159265f;
  struct {
    const char* name;
    zFloat target, arrival, expectedSpeed, expectedValue;
  } const cases[] = {
      {"beyond the braking zone: the maximum speed, reached within the acceleration", 1.0f, 0.0f, pi / 2, 0.15708f},
      {"inside it: a speed in proportion to the distance", 0.2f, 0.0f, 1.2f, 0.12f},
      {"arriving at the maximum speed leaves no braking zone: the maximum asked", 0.01f, pi / 2, pi / 2, 0.15708f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zFloat speed = 0.0f, value = 0.0f;
    // The near target traced: the wanted speed is (π/2) * 0.2 / (π/6) = 0.6, the gain makes it an
    // acceleration of 12, under the limit of 8π, and 0.1 s of that gives 1.2. The value then moves
    // by 0.12.
    EXPECT_TRUE(zVhApproachAngle(speed, value, c.target, c.arrival, pi / 6, pi / 2, 8 * pi, 20.0f, 0.1f));
    EXPECT_NEAR(speed, c.expectedSpeed, 1e-4f);
    EXPECT_NEAR(value, c.expectedValue, 1e-4f);
  }
}

// Whatever the targets, the speed stays within the maximum and changes by at most the acceleration
// over each step.
TEST(zVhApproach, TheSpeedNeverPassesItsMaximumNorChangesFasterThanTheAcceleration) {
  const zFloat maxSpeed = 1.5f, maxAcc = 4.0f, dt = 0.05f;
  const zFloat targets[] = {3.0f, -2.0f, 0.1f, 0.1f, -0.4f, 5.0f, 0.0f};
  zFloat speed = 0.0f, value = 0.0f;
  for (const zFloat target : targets) {
    // Speed and value carry over from one target to the next, so a new target also meets a value
    // already in motion.
    for (int step = 0; step < 40; ++step) {
      const zFloat before = speed;
      zVhApproachAngle(speed, value, target, 0.3f, 0.5f, maxSpeed, maxAcc, 50.0f, dt);
      EXPECT_LE(std::fabs(speed), maxSpeed + 1e-6f);
      // The bound is 4 * 0.05 = 0.2 per step, plus a little for rounding.
      EXPECT_LE(std::fabs(speed - before), maxAcc * dt + 1e-5f);
    }
  }
}

TEST(zVhApproach, AConstantTargetIsCaughtUp) {
  zFloat speed = 0, value = 0;
  // That is 100 s of steps, while 0.5 at the maximum speed of 0.1 takes about 5 s. Checking the
  // speed too rules out a value that is merely passing the target.
  for (int i = 0; i < 2000; ++i) zVhDampedApproach(speed, value, 0.5f, 0, 0.1f, 0.1f, 1, 1, 0.05f);
  EXPECT_NEAR(value, 0.5f, 1e-3f);
  EXPECT_NEAR(speed, 0.0f, 1e-3f);
}

}  // namespace
