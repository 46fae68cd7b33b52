/*
 * Verifies how a view volume turns an eye, a direction, an opening angle and a roll into a frame
 * and eight corners. The constructor builds the frame matrix, and GetCorners combines it with the
 * near, far and aspect values held at the time of the call.
 */
#include "common/math/zViewVolume.h"

#include <gtest/gtest.h>

namespace {

void ExpectNear(const zCVec3& a, const zCVec3& b, zFloat tolerance) {
  EXPECT_NEAR(a.m_fX, b.m_fX, tolerance);
  EXPECT_NEAR(a.m_fY, b.m_fY, tolerance);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, tolerance);
}

} // namespace

TEST(zViewVolume, TheFrameFollowsTheDirectionAndTheRoll) {
  struct Case {
    zCVec3 direction;
    zFloat roll;
    zCVec3 right, up, forward;
  } const cases[] = {
      {{0, 0, 1}, 0.0f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 0, 7}, 0.0f, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{1, 0, 0}, 0.0f, {0, 0, -1}, {0, 1, 0}, {1, 0, 0}},
      {{0, 1, 0}, 0.0f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
      {{0, -2, 0}, 0.0f, {1, 0, 0}, {0, 0, 1}, {0, -1, 0}},
      {{0, 0.001f, 0}, 0.0f, {1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, // too short to normalise: straight up
      {{0, 0, 1}, zHALF_PI, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The direction need not have unit length, as the case of length 7 shows. A quarter roll
    // carries right onto the old up, and up onto the old left.
    const zSViewVolume v({5, 6, 7}, c.direction, 1.0f, c.roll);
    const zCMatrix4& m = v.m_m4Frame;
    ExpectNear(m.GetRow(0), c.right, 1e-6f);
    ExpectNear(m.GetRow(1), c.up, 1e-6f);
    ExpectNear(m.GetRow(2), c.forward, 1e-6f);
    // Right-handed: right x up = forward.
    ExpectNear(zCVec3::Cross(m.GetRow(0), m.GetRow(1)), m.GetRow(2), 1e-6f);
    EXPECT_EQ(m.GetTranslation(), zCVec3(5, 6, 7));
    // The last element of each axis row is 0 and the final one is 1, so the matrix stays affine.
    EXPECT_EQ(m[3], 0.0f);
    EXPECT_EQ(m[7], 0.0f);
    EXPECT_EQ(m[11], 0.0f);
    EXPECT_EQ(m[15], 1.0f);
  }
  // The almost vertical branch keeps right on +X exactly and forward exactly up.
  const zSViewVolume v({0, 0, 0}, {0, 0.001f, 0}, 1.0f, 0.0f);
  EXPECT_EQ(v.m_m4Frame.GetRow(2), zCVec3(0, 1, 0));
  EXPECT_EQ(v.m_m4Frame.GetRow(0), zCVec3(1, 0, 0));
}

TEST(zViewVolume, CornersSpanTheNearAndFarRectangles) {
  const zSViewVolume defaults({0, 0, 0}, {0, 0, 1}, 1.0f, 0.0f);
  EXPECT_EQ(defaults.m_fNear, 1.0f);
  EXPECT_EQ(defaults.m_fFar, 10.0f);
  EXPECT_EQ(defaults.m_fAspect, 1.3333334f);

  zSViewVolume v({0, 0, 0}, {0, 0, 1}, zHALF_PI, 0.0f, 1.0f, 10.0f);
  // The constructor takes no aspect, so it is set afterwards. The half angle is 45 degrees with
  // tangent 1, which makes each half extent equal to its distance: 1 near and 10 far.
  v.m_fAspect = 1.0f;
  zCVec3 corners[8];
  v.GetCorners(corners);
  // Near corners come first, then far, both in the order right-up, left-up, left-down, right-down.
  const zCVec3 expected[8] = {{1, 1, 1},     {-1, 1, 1},   {-1, -1, 1},  {1, -1, 1},
                              {10, 10, 10},  {-10, 10, 10}, {-10, -10, 10}, {10, -10, 10}};
  for (zInt k = 0; k < 8; ++k) EXPECT_EQ(corners[k], expected[k]) << k;

  // A wider aspect widens along right only; the eye moves every corner.
  zSViewVolume wide({0, 2, 0}, {1, 0, 0}, zHALF_PI, 0.0f, 1.0f, 10.0f);
  wide.m_fAspect = 2.0f;
  wide.GetCorners(corners);
  // Right is -Z here and the near half width is 1 * 2, so z = -2; y is the eye's 2 plus 1. Corner
  // 6 is far, left and down: y = 2 - 10, z = 20.
  ExpectNear(corners[0], {1, 3, -2}, 1e-6f);
  ExpectNear(corners[6], {10, -8, 20}, 1e-5f);
}
