/*
 * Checks how camera modifiers change a camera, first one at a time and then as a list run by
 * zApplyCameraModifiers. Most tests apply a modifier to a freshly made camera and compare eye,
 * target, up vector and field of view with values worked out by hand or with a second camera. The
 * explicit view flag shows whether a modifier touched the camera at all, since a real change drops
 * a view matrix set earlier. The list tests add order and lifetime: modifiers act in array order
 * on the same camera, and expired ones are taken out without being destroyed.
 */
#include "engine/scene3d/zCameraModifier.h"

#include "common/math/zMatrix4.h"
#include "common/math/zNoise.h"
#include "engine/scene3d/zCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A tolerance of 0 demands equal values, which some callers use to show that nothing was
// recomputed.
void ExpectNear(const zCVec3& v, const zCVec3& expected, zFloat tolerance) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

// Leaves out the explicit view flag and the look-at distance, which the tests check separately
// where they matter.
void ExpectSameView(const zCCamera& a, const zCCamera& b, zFloat tolerance) {
  ExpectNear(a.m_v3Position, b.m_v3Position, tolerance);
  ExpectNear(a.m_v3Target, b.m_v3Target, tolerance);
  ExpectNear(a.m_v3Up, b.m_v3Up, tolerance);
  EXPECT_NEAR(a.m_fFov, b.m_fFov, tolerance);
}

// A camera looking along -Z from (0, 0, 10), with a stale explicit view to show it is dropped.
zCCamera Camera() {
  zCCamera c;
  c.m_v3Position = zCVec3(0.0f, 0.0f, 10.0f);
  c.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  c.SetViewMatrix(zCMatrix4::Identity);
  return c;
}

// A step of 0.016 s at time 2.5 s. The noise depends on the time, so using the same pair twice
// gives the same shake.
const zSTimePair kTime{0.016f, 2.5f};

}  // namespace

// A remaining time of -1 means no time limit, as the lifetime test further down shows.
TEST(zCameraModifier, EveryModifierStartsWithoutALifetimeAndWithItsDefaults) {
  const zCNoiseCameraModifier noise;
  const zCPositionCameraModifier position;
  const zCDecalCameraModifier decal;
  EXPECT_EQ(noise.m_fRemainingTime, -1.0f);
  EXPECT_EQ(position.m_fRemainingTime, -1.0f);
  EXPECT_EQ(decal.m_fRemainingTime, -1.0f);
  EXPECT_EQ(noise.m_fWeight, 1.0f);
  EXPECT_EQ(position.m_fWeight, 1.0f);
  EXPECT_EQ(position.m_fFov, 70.0f);
}

TEST(zCameraModifier, NoiseOfWeightZeroOrWithoutAmplitudeLeavesTheView) {
  zCNoiseCameraModifier noise;
  noise.m_v3MoveAmount = zCVec3(1.0f, 2.0f, 3.0f);
  noise.m_v3RollAmount = zCVec3(0.1f, 0.2f, 0.3f);
  // A weight of zero makes Apply leave before it touches anything, so even the stale explicit view
  // stays.
  noise.m_fWeight = 0.0f;
  zCCamera c = Camera();
  noise.Apply(&kTime, &c);
  EXPECT_TRUE(c.m_bExplicit);  // untouched altogether
  ExpectSameView(c, Camera(), 0.0f);

  // Full weight but no amplitude: the camera is written again with the same view, so the explicit
  // view is dropped and tiny rounding is allowed.
  zCNoiseCameraModifier still;
  still.m_v3MoveFrequency = zCVec3(3.0f, 4.0f, 5.0f);
  c = Camera();
  still.Apply(&kTime, &c);
  EXPECT_FALSE(c.m_bExplicit);
  ExpectSameView(c, Camera(), 1e-6f);
  EXPECT_EQ(c.m_fDistance, 10.0f);
}

TEST(zCameraModifier, NoiseMovesEyeAndTargetAlongTheCameraAxes) {
  zCNoiseCameraModifier noise;
  noise.m_v3MoveAmount = zCVec3(1.0f, 0.0f, 0.0f);
  zCCamera c;  // the default camera: its right axis is not a world axis
  zCMatrix4 world;
  // The right axis is taken before Apply, because the modifier moves the camera it would be read
  // from.
  c.GetWorldMatrix(world);
  const zCVec3 shift = world.GetRow(0) * zSmoothNoise1(50);
  noise.Apply(&kTime, &c);
  // The default eye is (10, 10, 10) and the default target the origin. Both get the same shift, so
  // the direction of view stays.
  ExpectNear(c.m_v3Position, zCVec3(10.0f, 10.0f, 10.0f) + shift, 1e-5f);
  ExpectNear(c.m_v3Target, shift, 1e-5f);
}

TEST(zCameraModifier, HalfWeightTurnsTheLookByHalfAndRollsTheUpByAQuarter) {
  zCNoiseCameraModifier noise;
  noise.m_v3RollAmount = zCVec3(0.0f, 0.0f, 0.8f);
  noise.m_fWeight = 0.5f;
  const zFloat az = zCameraNoiseChannel(0.8f, 0.0f, 131.0f, kTime.m_fTime);
  // With a zero angle every expectation below would hold for a camera that had not been turned at
  // all.
  ASSERT_NE(az, 0.0f);

  zCCamera c = Camera();
  noise.Apply(&kTime, &c);
  zCMatrix4 turn;
  zCMatrix4::SetRotationEuler(turn, zCVec3(0.0f, 0.0f, 0.5f * az));
  zCVec3 look;
  zCMatrix4::TransformDirection(look, zCVec3(0.0f, 0.0f, -10.0f), turn);
  // The expected target is the eye plus the turned look vector; the eye stays put because no move
  // amount is set.
  ExpectNear(c.m_v3Target, zCVec3(0.0f, 0.0f, 10.0f) + look, 1e-5f);
  // Looking along -Z, the rolled up vector is (sin, cos) of the roll angle about the view.
  const zFloat roll = 0.25f * az;
  ExpectNear(c.m_v3Up, zCVec3(std::sin(roll), std::cos(roll), 0.0f), 1e-5f);
}

// At weight 0.25 the eye's X is 0.25 * 4 = 1 and the field of view 70 + 0.25 * (30 - 70) = 60. The
// up vector becomes (0.25, 0.75, 0), blended without being normalised. Weights above 1 act like 1,
// while zero and negative weights leave the camera alone, explicit view included.
TEST(zCameraModifier, APositionModifierBlendsTowardsItsViewByItsWeight) {
  zCPositionCameraModifier position;
  position.m_v3Position = zCVec3(4.0f, 0.0f, 10.0f);
  position.m_v3Target = zCVec3(4.0f, 0.0f, 0.0f);
  position.m_v3Up = zCVec3(1.0f, 0.0f, 0.0f);
  position.m_fFov = 30.0f;
  const struct {
    zFloat weight;
    zCVec3 eye, target, up;
    zFloat fov;
    bool changed;
  } cases[] = {
      {1.0f, {4.0f, 0.0f, 10.0f}, {4.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 30.0f, true},
      {2.0f, {4.0f, 0.0f, 10.0f}, {4.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 30.0f, true},
      {0.25f, {1.0f, 0.0f, 10.0f}, {1.0f, 0.0f, 0.0f}, {0.25f, 0.75f, 0.0f}, 60.0f, true},
      {0.0f, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 70.0f, false},
      {-1.0f, {0.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, 70.0f, false},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.weight);
    position.m_fWeight = k.weight;
    zCCamera c = Camera();
    position.Apply(&kTime, &c);
    ExpectNear(c.m_v3Position, k.eye, 1e-6f);
    ExpectNear(c.m_v3Target, k.target, 1e-6f);
    ExpectNear(c.m_v3Up, k.up, 1e-6f);
    EXPECT_NEAR(c.m_fFov, k.fov, 1e-5f);
    EXPECT_EQ(c.m_bExplicit, !k.changed);
  }
}

TEST(zCameraModifier, TheDecalAddsItsOffsetToTheShakenCamera) {
  zCDecalCameraModifier decal;
  decal.m_v3Offset = zCVec3(1.0f, 2.0f, 3.0f);
  zCCamera c = Camera();
  decal.Apply(nullptr, &c);  // the time pair is never read
  ExpectNear(c.m_v3Position, zCVec3(1.0f, 2.0f, 13.0f), 0.0f);
  ExpectNear(c.m_v3Target, zCVec3(1.0f, 2.0f, 3.0f), 0.0f);
  EXPECT_FALSE(c.m_bExplicit);

  zCNoiseCameraModifier noise;
  noise.m_v3MoveAmount = zCVec3(0.5f, 0.5f, 0.5f);
  noise.m_v3MoveFrequency = zCVec3(1.0f, 2.0f, 3.0f);
  zCCamera shaken = Camera();
  noise.Apply(&kTime, &shaken);
  // A second camera gets the same noise and then the decal, so the two cameras may differ only by
  // the offset.
  zCCamera both = Camera();
  noise.Apply(&kTime, &both);
  decal.Apply(&kTime, &both);
  ExpectNear(both.m_v3Position, shaken.m_v3Position + decal.m_v3Offset, 1e-6f);
  ExpectNear(both.m_v3Target, shaken.m_v3Target + decal.m_v3Offset, 1e-6f);
}

namespace {

// Counts its applications and moves the eye by its step, so that order and count show on the camera.
class CountingCameraModifier : public zICameraModifier {
 public:
  void Apply(const zSTimePair*, zCCamera* pCamera) override {
    ++m_iApplied;
    // Works like appending a digit: from 0, step 1 and then step 2 give 12, while the opposite
    // order would give 21.
    pCamera->m_v3Position.m_fX = pCamera->m_v3Position.m_fX * 10.0f + m_fStep;
  }
  int m_iApplied = 0;
  zFloat m_fStep = 0.0f;
};

}  // namespace

// The lifetime is reduced after the modifier has been applied, so the frame that uses it up still
// counts. From 0.5, steps of 0.2 leave 0.3, 0.1 and -0.1, which makes three applications before it
// goes.
TEST(zCameraModifier, AContextsModifiersCountDownTheirLifetimeAndLeaveWithoutBeingDestroyed) {
  const struct {
    zFloat remaining;
    int applied;  // of three frames of 0.2 s
    bool stays;
  } cases[] = {
      {0.5f, 3, false},  // 0.3, 0.1, then below 0 after the third frame
      {0.2f, 1, false},  // exactly 0 leaves
      {0.7f, 3, true},
      {-1.0f, 3, true},  // unlimited
      {0.0f, 3, true},   // unlimited too
  };
  const zSTimePair frame{0.2f, 1.0f};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.remaining);
    // Made anew for each case, since both the count and the remaining time change while the frames
    // run. They live on the stack, so the list may drop its pointers but must not delete them.
    CountingCameraModifier timed, next;
    timed.m_fRemainingTime = k.remaining;
    timed.m_fStep = 1.0f;
    next.m_fStep = 2.0f;
    zCTArray<zICameraModifier*> modifiers;
    modifiers.Append(&timed);
    modifiers.Append(&next);
    for (int f = 0; f < 3; ++f) {
      zCCamera c = Camera();
      // X starts from 0 in every frame, so the result shows that frame's modifiers alone.
      c.m_v3Position.m_fX = 0.0f;
      zApplyCameraModifiers(modifiers, &frame, &c);
      // Array order: the timed one first while it is there (x = 12), else the next alone (x = 2).
      EXPECT_EQ(c.m_v3Position.m_fX, f < k.applied ? 12.0f : 2.0f) << "frame " << f;
    }
    EXPECT_EQ(timed.m_iApplied, k.applied);
    EXPECT_EQ(next.m_iApplied, 3) << "the one behind a leaving modifier is never skipped";
    EXPECT_EQ(modifiers.GetCount(), k.stays ? 2u : 1u);
    EXPECT_EQ(modifiers[modifiers.GetCount() - 1], &next);
  }
}

// Goes through the list instead of calling Apply by hand, and both modifiers must still be in it
// afterwards because neither has a lifetime.
TEST(zCameraModifier, ANoiseRegisteredBeforeADecalIsOffsetByIt) {
  zCNoiseCameraModifier noise;
  noise.m_v3MoveAmount = zCVec3(0.5f, 0.5f, 0.5f);
  noise.m_v3MoveFrequency = zCVec3(1.0f, 2.0f, 3.0f);
  zCDecalCameraModifier decal;
  decal.m_v3Offset = zCVec3(1.0f, 2.0f, 3.0f);
  zCTArray<zICameraModifier*> modifiers;
  modifiers.Append(&noise);
  modifiers.Append(&decal);
  zCCamera shaken = Camera();
  noise.Apply(&kTime, &shaken);
  zCCamera both = Camera();
  zApplyCameraModifiers(modifiers, &kTime, &both);
  ExpectNear(both.m_v3Position, shaken.m_v3Position + decal.m_v3Offset, 1e-6f);
  ExpectNear(both.m_v3Target, shaken.m_v3Target + decal.m_v3Offset, 1e-6f);
  EXPECT_EQ(modifiers.GetCount(), 2u);
}

// Eye and target both move up by 1, so the distance between them stays 10, in the stored value as
// well as measured.
TEST(zCameraModifier, AnUpwardDecalKeepsTheLookAtDistance) {
  zCDecalCameraModifier decal;
  decal.m_v3Offset = zCVec3(0.0f, 1.0f, 0.0f);
  zCCamera c = Camera();
  const zFloat distance = c.m_fDistance;
  decal.Apply(nullptr, &c);
  EXPECT_EQ(c.m_fDistance, distance);
  EXPECT_NEAR(zCVec3::Distance(c.m_v3Position, c.m_v3Target), distance, 1e-6f);
}
