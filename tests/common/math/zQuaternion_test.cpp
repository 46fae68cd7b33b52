/*
 * Fixes the conventions for quaternions and their agreement with matrices: component order x, y,
 * z, w, right-handed turns, and Euler angles applied about fixed X, then Y, then Z. Most tests
 * build rotations from Euler angles and compare their effect on probe vectors, which avoids the
 * question of sign, since q and -q are the same rotation. Others go for the delicate inputs: the
 * poles, half turns, near-parallel interpolation and a forward direction parallel to up.
 */
#include "common/math/zMatrix4.h"
#include "common/math/zQuaternion.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNearVec(const zCVec3& v, const zCVec3& e, zFloat tol = 1e-5f) {
  EXPECT_NEAR(v.m_fX, e.m_fX, tol);
  EXPECT_NEAR(v.m_fY, e.m_fY, tol);
  EXPECT_NEAR(v.m_fZ, e.m_fZ, tol);
}

// Compares component by component, so q and -q count as different; a caller for whom they are
// equal has to align the signs first.
void ExpectNearQuat(const zCQuaternion& q, const zCQuaternion& e, zFloat tol = 1e-5f) {
  EXPECT_NEAR(q.m_fX, e.m_fX, tol);
  EXPECT_NEAR(q.m_fY, e.m_fY, tol);
  EXPECT_NEAR(q.m_fZ, e.m_fZ, tol);
  EXPECT_NEAR(q.m_fW, e.m_fW, tol);
}

zCQuaternion FromEuler(zFloat x, zFloat y, zFloat z) {
  zCQuaternion q;
  zCQuaternion::SetFromEuler(q, {x, y, z});
  return q;
}

zCVec3 Rotated(const zCQuaternion& q, const zCVec3& v) {
  zCVec3 out;
  zCQuaternion::Rotate(out, v, q);
  return out;
}

// The three axes fix a rotation completely; the fourth vector mixes signs and lengths.
const zCVec3 kProbes[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.3f, -2.0f, 1.5f}};

} // namespace

TEST(zQuaternion, RotationsAreRightHanded) {
  EXPECT_EQ(FromEuler(0.0f, 0.0f, 0.0f), zCQuaternion(0.0f, 0.0f, 0.0f, 1.0f));
  const zFloat h = std::sqrt(0.5f);
  // A quaternion holds half the angle: for 90 degrees both sine and cosine of 45 degrees are
  // sqrt(0.5).
  ExpectNearQuat(FromEuler(0.0f, zHALF_PI, 0.0f), {0.0f, h, 0.0f, h}, 1e-6f);
  // About Y +Z turns towards +X, about X +Y towards +Z, about Z +X towards +Y.
  ExpectNearVec(Rotated(FromEuler(0.0f, zHALF_PI, 0.0f), zCVec3::Forward), {1.0f, 0.0f, 0.0f}, 1e-6f);
  ExpectNearVec(Rotated(FromEuler(zHALF_PI, 0.0f, 0.0f), zCVec3::Up), {0.0f, 0.0f, 1.0f}, 1e-6f);
  ExpectNearVec(Rotated(FromEuler(0.0f, 0.0f, zHALF_PI), zCVec3::AxisX), {0.0f, 1.0f, 0.0f}, 1e-6f);
}

TEST(zQuaternion, EulerMatrixAndQuaternionAgree) {
  // The last set has its Y angle at a pole. Building a rotation still works there; only reading
  // the angles back becomes ambiguous.
  const zCVec3 angles[] = {{0.3f, -0.4f, 1.1f}, {-2.0f, 0.7f, 0.2f}, {1.2f, 1.4f, -2.9f}, {0.0f, -zHALF_PI, 0.5f}};
  for (const zCVec3& e : angles) {
    zCQuaternion q;
    zCQuaternion::SetFromEuler(q, e);
    zCMatrix4 m;
    zCMatrix4::SetRotationEuler(m, e);
    zCMatrix4 mq;
    zCMatrix4::SetRotationQuat(mq, q);
    for (const zCVec3& p : kProbes) {
      zCVec3 byMatrix;
      zCMatrix4::TransformDirection(byMatrix, p, m);
      ExpectNearVec(byMatrix, Rotated(q, p));
      // Euler order X, then Y, then Z about the fixed axes.
      const zCVec3 stepwise = Rotated(FromEuler(0, 0, e.m_fZ), Rotated(FromEuler(0, e.m_fY, 0), Rotated(FromEuler(e.m_fX, 0, 0), p)));
      ExpectNearVec(stepwise, Rotated(q, p));
    }
    for (zInt i = 0; i < 12; ++i) {
      // Leaves out indices 3, 7 and 11, the fourth element of each row, which carries no rotation.
      if (i % 4 != 3) {
        EXPECT_NEAR(m[i], mq[i], 1e-6f) << i;
      }
    }
  }
}

TEST(zQuaternion, GetEulerInvertsSetFromEulerAndStaysFiniteAtThePoles) {
  zCVec3 e;
  zCQuaternion::GetEuler(FromEuler(0.3f, -0.4f, 1.1f), e);
  ExpectNearVec(e, {0.3f, -0.4f, 1.1f});
  EXPECT_EQ(FromEuler(0.3f, -0.4f, 1.1f).ComputeEuler(), e);

  // At the poles yaw and roll are not separable; the sine is clamped so the angles stay numbers.
  for (zFloat pitch : {zHALF_PI, -zHALF_PI, std::nextafter(zHALF_PI, 2.0f)}) {
    for (const zCVec3& other : {zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.2f, 0.0f, -0.6f)}) {
      zCQuaternion::GetEuler(FromEuler(other.m_fX, pitch, other.m_fZ), e);
      EXPECT_TRUE(e.IsNumber()) << pitch;
      // The arc sine is very steep near 1: an error of 1e-7 in the sine moves the angle by about
      // 4.5e-4, hence the wide tolerance.
      EXPECT_NEAR(std::fabs(e.m_fY), zHALF_PI, 1e-3f);
    }
  }
  // Rounded a hair long: the sine of the pitch comes out as 1.0000001 before the clamp.
  zCQuaternion::GetEuler({0.0f, 0.7071068f, 0.0f, 0.7071068f}, e);
  EXPECT_TRUE(e.IsNumber());
  EXPECT_EQ(e.m_fY, zHALF_PI);
}

TEST(zQuaternion, SlerpTakesTheShorterArc) {
  const zCQuaternion q = FromEuler(0.4f, 0.1f, -0.3f);
  zCQuaternion minus;
  zCQuaternion::Negate(minus, q);
  for (zFloat t : {0.0f, 0.3f, 1.0f}) {
    zCQuaternion out;
    zCQuaternion::Slerp(q, minus, out, t);
    // The dot product of q and -q is -1, so the first input is negated before blending. The result
    // therefore has the sign of the second input, even at t = 0.
    ExpectNearQuat(out, minus, 1e-6f);
  }

  const zCQuaternion a = FromEuler(0.0f, 0.0f, 0.0f), b = FromEuler(0.0f, zHALF_PI, 0.0f);
  zCQuaternion out;
  zCQuaternion::Slerp(a, b, out, 0.0f);
  ExpectNearQuat(out, a, 1e-6f);
  zCQuaternion::Slerp(a, b, out, 0.5f);
  // Halfway through a quarter turn is an eighth of a turn, and the result keeps unit length.
  ExpectNearQuat(out, FromEuler(0.0f, zPI / 4.0f, 0.0f), 1e-6f);
  EXPECT_NEAR(zCQuaternion::Dot(out, out), 1.0f, 1e-6f);
}

TEST(zQuaternion, SlerpNearParallelBlendsLinearlyWithoutRenormalising) {
  const zCQuaternion a = FromEuler(0.0f, 0.0f, 0.0f), b = FromEuler(0.0f, 0.2f, 0.0f);
  zCQuaternion out;
  zCQuaternion::Slerp(a, b, out, 0.5f);
  // The inputs have a dot product of cos(0.1), about 0.995, close enough to 1 for a plain average
  // to be used.
  ExpectNearQuat(out, zCQuaternion::Scale(zCQuaternion::Add(a, b), 0.5f), 1e-7f);
  // The average has a squared length of cos(0.05) squared, about 0.9975, so callers that need unit
  // length must normalise.
  EXPECT_LT(zCQuaternion::Dot(out, out), 1.0f - 1e-5f);
}

TEST(zQuaternion, SetFromMatrixRecoversTheRotationInEveryBranch) {
  zCMatrix4 m;
  // The other elements come from the default matrix, an identity. With w = 0 a formula that
  // divides by w would fail, so the largest component has to be found first.
  m.value[5] = -1.0f;
  m.value[10] = -1.0f; // 180 degrees about X: trace + 1 is 0
  zCQuaternion q;
  zCQuaternion::SetFromMatrix(q, m);
  EXPECT_EQ(q, zCQuaternion(1.0f, 0.0f, 0.0f, 0.0f));

  // Each of w, x, y and z dominant once.
  const zCQuaternion cases[] = {FromEuler(0.2f, 0.3f, 0.1f), FromEuler(3.0f, 0.1f, 0.2f), FromEuler(0.1f, 3.0f, 0.2f),
                                FromEuler(0.2f, 0.1f, 3.0f)};
  for (const zCQuaternion& c : cases) {
    zCMatrix4::SetRotationQuat(m, c);
    zCQuaternion::SetFromMatrix(q, m);
    // The matrix cannot tell q from -q, so the sign is aligned before comparing components.
    if (zCQuaternion::Dot(q, c) < 0.0f) zCQuaternion::Negate(q, q);
    ExpectNearQuat(q, c);
  }
}

TEST(zQuaternion, LookRotationPutsZOnForwardAndFallsBackWhenParallelToUp) {
  zCQuaternion q;
  // The up direction comes first, then forward.
  zCQuaternion::SetLookRotation(zCVec3::Up, zCVec3::Forward, q);
  ExpectNearQuat(q, zCQuaternion::Identity, 1e-7f);

  // Up and forward point the same way, so their cross product is zero and gives no side axis. The
  // fallback keeps forward and takes world X as the side. Neither input needs unit length.
  zCQuaternion::SetLookRotation({0.0f, 2.0f, 0.0f}, {0.0f, 3.0f, 0.0f}, q);
  zCVec3 x, y, z;
  zCQuaternion::GetAxes(q, x, y, z);
  ExpectNearVec(x, {1.0f, 0.0f, 0.0f}, 1e-6f);
  ExpectNearVec(z, {0.0f, 1.0f, 0.0f}, 1e-6f);

  zCQuaternion::SetLookRotation(zCVec3::Up, {1.0f, 1.0f, 0.0f}, q);
  zCQuaternion::GetAxes(q, x, y, z);
  const zFloat h = std::sqrt(0.5f);
  ExpectNearVec(z, {h, h, 0.0f});
  // Up is only a hint: the y axis has to be perpendicular to forward, but still leans upwards.
  EXPECT_GT(y.m_fY, 0.0f);
}

TEST(zQuaternion, AngleHeadingAndInverse) {
  const zCQuaternion q = FromEuler(0.3f, 0.5f, -0.2f);
  zCQuaternion minus;
  zCQuaternion::Negate(minus, q);
  EXPECT_NEAR(zCQuaternion::GetAngleTo(q, q), 0.0f, 1e-3f);
  // The sign counts here: a dot product of -1 gives a full turn, not 0, although both are the same
  // rotation. The arc cosine is steep at both ends, hence the tolerance.
  EXPECT_NEAR(zCQuaternion::GetAngleTo(q, minus), z2PI, 1e-3f);
  EXPECT_NEAR(zCQuaternion::GetAngleTo(zCQuaternion::Identity, FromEuler(0.0f, 1.0f, 0.0f)), 1.0f, 1e-5f);

  EXPECT_NEAR(zCQuaternion::GetHeading(FromEuler(0.0f, 1.0f, 0.0f)), 1.0f, 1e-6f);
  // Beyond a quarter turn the sign and quadrant must survive, so the heading depends on both x and
  // z of the turned forward axis.
  EXPECT_NEAR(zCQuaternion::GetHeading(FromEuler(0.0f, -2.5f, 0.0f)), -2.5f, 1e-6f);
  // +Z pitched straight down: no heading, answered as +pi/2.
  EXPECT_EQ(zCQuaternion::GetHeading(FromEuler(zHALF_PI, 0.0f, 0.0f)), zHALF_PI);

  zCVec3 back;
  zCQuaternion::InverseRotate(back, Rotated(q, kProbes[3]), q);
  ExpectNearVec(back, kProbes[3]);
}

TEST(zQuaternion, MatrixFramesCarryRotations) {
  const zCQuaternion q = FromEuler(0.3f, -0.2f, 0.9f), r = FromEuler(-0.5f, 1.1f, 0.4f);
  zCMatrix4 m;
  zCMatrix4::SetRotationTranslation(r, {5.0f, 6.0f, 7.0f}, m);

  zCQuaternion moved;
  zCQuaternion::RotateByMatrix(m, q, moved);
  // The matrix rotation applies after q, and the matrix translation plays no part.
  for (const zCVec3& p : kProbes) ExpectNearVec(Rotated(moved, p), Rotated(r, Rotated(q, p)));

  zCQuaternion local;
  // Undoes RotateByMatrix with the same matrix. Comparing turned vectors allows either sign of the
  // quaternion.
  zCQuaternion::ToLocalFrame(moved, local, m);
  for (const zCVec3& p : kProbes) ExpectNearVec(Rotated(local, p), Rotated(q, p));
}

TEST(zQuaternion, NormalizeLeavesUnitLengthAlone) {
  zCQuaternion q{0.0f, 0.0f, 0.0f, 1.0f};
  q.Normalize();
  // An exact comparison: a quaternion of unit length must come back without any rounding.
  EXPECT_EQ(q, zCQuaternion::Identity);
  q.Set(0.0f, 3.0f, 0.0f, 4.0f);
  // The length is 5, so 3 and 4 become 0.6 and 0.8.
  q.Normalize();
  ExpectNearQuat(q, {0.0f, 0.6f, 0.0f, 0.8f}, 1e-7f);
  zCQuaternion c;
  zCQuaternion::Conjugate(c, q);
  EXPECT_EQ(c, zCQuaternion(-0.0f, -q.m_fY, -0.0f, q.m_fW));
  // Comparing floats treats -0 and 0 as equal, so the sign bit is checked separately to show that
  // a zero component is really negated.
  EXPECT_TRUE(std::signbit(c.m_fX));
  zCQuaternion::SetRotationZ(c, zHALF_PI);
  ExpectNearVec(Rotated(c, zCVec3::AxisX), zCVec3::Up, 1e-6f);
}
