#include "engine/scene3d/zCamera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const zCVec3& v, const zCVec3& expected, zFloat tolerance) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

zCCamera Camera(const zCVec3& eye, const zCVec3& target, const zCVec3& up) {
  zCCamera c;
  c.m_v3Position = eye;
  c.m_v3Up = up;
  c.LookAt(target, true);
  return c;
}

const zCVec3 kY(0.0f, 1.0f, 0.0f);

}  // namespace

TEST(zCamera, ALookAtFrameHasItsZAxisFromTheTargetToTheEyeAndTheEyeAsTranslation) {
  zCCamera c;  // (10, 10, 10) looking at the origin, up Y
  zCMatrix4 m;
  c.ComputeViewMatrix(m);
  const zFloat k = 1.0f / std::sqrt(3.0f);
  ExpectNear(m.GetRow(2), zCVec3(k, k, k), 1e-6f);
  ExpectNear(m.GetRow(0), zCVec3(std::sqrt(0.5f), 0.0f, -std::sqrt(0.5f)), 1e-6f);
  ExpectNear(m.GetTranslation(), zCVec3(10.0f, 10.0f, 10.0f), 0.0f);

  c.m_v3Target = c.m_v3Position;  // an eye on its target keeps the identity rotation
  c.ComputeViewMatrix(m);
  ExpectNear(m.GetRow(0), zCVec3(1.0f, 0.0f, 0.0f), 0.0f);
  ExpectNear(m.GetRow(2), zCVec3(0.0f, 0.0f, 1.0f), 0.0f);
}

TEST(zCamera, APixelTurnsIntoThePointsAtDepthZeroAndOneUnderItWithScreenYDownwards) {
  zCCamera c = Camera(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f), kY);
  c.m_fFar = 100.0f;  // a short range keeps the far point's float error small
  const zFloat n = c.m_fNear, f = c.m_fFar;
  zCVec3 nearPoint, farPoint;
  c.ScreenToRay(zCVec2(320.0f, 240.0f), 640, 480, nearPoint, farPoint);
  ExpectNear(nearPoint, zCVec3(0.0f, 0.0f, -2.0f * n * f / (n + f)), 1e-5f);
  ExpectNear(farPoint, zCVec3(0.0f, 0.0f, -f), 1e-2f);

  // The top-left pixel looks left (-X) and up (+Y) at the edges of the field of view.
  const zFloat t = std::tan(35.0f * 0.01745329f);
  c.ScreenToRay(zCVec2(0.0f, 0.0f), 640, 480, nearPoint, farPoint);
  ExpectNear(farPoint, zCVec3(-f * t * 640.0f / 480.0f, f * t, -f), 1e-2f);
}

TEST(zCamera, AnOrthographicRayRunsAlongTheViewWhateverThePixel) {
  zCCamera c = Camera(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f));
  c.m_bOrtho = true;
  zCVec3 nearPoint, farPoint;
  c.ScreenToRay(zCVec2(5.0f, 7.0f), 640, 480, nearPoint, farPoint);
  ExpectNear(nearPoint, zCVec3(0.0f, 10.0f - c.m_fNear, 0.0f), 1e-5f);
  ExpectNear(farPoint, zCVec3(0.0f, 10.0f - c.m_fFar, 0.0f), 1e-2f);
}

TEST(zCamera, HorizontalForwardAndSideDropTheHeightAndStayUsableLookingStraightDown) {
  const zFloat h = std::sqrt(0.5f);
  const struct {
    const char* what;
    zCCamera camera;
    zCVec3 forward;
    zCVec3 side;
  } cases[] = {
      {"default camera", zCCamera(), zCVec3(-h, 0.0f, -h), zCVec3(-h, 0.0f, h)},
      {"looking along -Z from above", Camera(zCVec3(0.0f, 5.0f, 10.0f), zCVec3(0.0f, 0.0f, 0.0f), kY),
       zCVec3(0.0f, 0.0f, -1.0f), zCVec3(-1.0f, 0.0f, 0.0f)},
      {"straight down, up Y", Camera(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), kY),
       zCVec3(1.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f)},
      {"straight down, up -Z", Camera(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f)),
       zCVec3(1.0f, 0.0f, 0.0f), zCVec3(-1.0f, 0.0f, 0.0f)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectNear(c.camera.GetHorizontalForward(), c.forward, 1e-6f);
    ExpectNear(c.camera.GetHorizontalSide(), c.side, 1e-6f);
  }
}
