/*
 * Checks how a camera turns an eye, a target and an up vector into world, view and projection
 * matrices, and how it turns pixels back into points in the scene. The tests set public fields or
 * call setters, ask for a matrix, vector or point, and compare it with fixed numbers or with the
 * answer of a related call. Matrices hold their axes in rows and the translation in row 3, so the
 * view stands before the projection in a product. The later tests log debug drawing through a
 * recording drawer and pass fog settings through a recording serializer.
 */
#include "engine/scene3d/zCamera.h"

#include "common/math/zFrustum.h"
#include "common/math/zShapes.h"
#include "common/math/zRecordingDrawer.h"
#include "common/reflection/zRecordingSerializer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

// The tolerance is absolute and applies to each component on its own. A tolerance of 0 demands
// equal values, which suits results handed on unchanged, such as the eye used as translation.
void ExpectNear(const zCVec3& v, const zCVec3& expected, zFloat tolerance) {
  EXPECT_NEAR(v.m_fX, expected.m_fX, tolerance);
  EXPECT_NEAR(v.m_fY, expected.m_fY, tolerance);
  EXPECT_NEAR(v.m_fZ, expected.m_fZ, tolerance);
}

// The eye is stored before LookAt runs, because LookAt also derives the stored distance from the
// eye to the target.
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
  // Row 0 is up x row 2: (0, 1, 0) x (k, k, k) = (k, 0, -k), which normalizes to (0.7071, 0,
  // -0.7071).
  ExpectNear(m.GetRow(0), zCVec3(std::sqrt(0.5f), 0.0f, -std::sqrt(0.5f)), 1e-6f);
  ExpectNear(m.GetTranslation(), zCVec3(10.0f, 10.0f, 10.0f), 0.0f);

  // With eye and target equal there is no direction to normalize, so the rotation must come out as
  // exact identity rows rather than NaN.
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
  // Depth 0 is the middle of the GL clip range -1 to 1, not the near plane. Solving for clip z = 0
  // gives z = -2nf / (n + f): with n = 0.1 and f = 100 that is about -0.2, twice the near
  // distance.
  ExpectNear(nearPoint, zCVec3(0.0f, 0.0f, -2.0f * n * f / (n + f)), 1e-5f);
  ExpectNear(farPoint, zCVec3(0.0f, 0.0f, -f), 1e-2f);

  // The top-left pixel looks left (-X) and up (+Y) at the edges of the field of view.
  const zFloat t = std::tan(35.0f * 0.01745329f);
  // The vertical half angle is 35 degrees, so t is about 0.7002. At f = 100 the corner lies 70.02
  // up and 70.02 * 640 / 480 = 93.36 to the left, giving about (-93.36, 70.02, -100).
  c.ScreenToRay(zCVec2(0.0f, 0.0f), 640, 480, nearPoint, farPoint);
  ExpectNear(farPoint, zCVec3(-f * t * 640.0f / 480.0f, f * t, -f), 1e-2f);
}

TEST(zCamera, AnOrthographicRayRunsAlongTheViewWhateverThePixel) {
  zCCamera c = Camera(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, -1.0f));
  c.m_bOrtho = true;
  zCVec3 nearPoint, farPoint;
  // The pixel is far from the centre, yet x and z stay 0: the ray starts on the eye's own axis.
  // Here depth 0 really is the near distance, unlike in the perspective case.
  c.ScreenToRay(zCVec2(5.0f, 7.0f), 640, 480, nearPoint, farPoint);
  ExpectNear(nearPoint, zCVec3(0.0f, 10.0f - c.m_fNear, 0.0f), 1e-5f);
  ExpectNear(farPoint, zCVec3(0.0f, 10.0f - c.m_fFar, 0.0f), 1e-2f);
}

TEST(zCamera, HorizontalForwardAndSideDropTheHeightAndStayUsableLookingStraightDown) {
  const zFloat h = std::sqrt(0.5f);
  // Side is normally Y x forward, which points to the left: forward (0, 0, -1) gives side (-1, 0,
  // 0). Looking straight down leaves no horizontal part, so forward falls back to +X, while side
  // still depends on the up vector. With up -Z the two are opposite, so callers cannot count on
  // them being perpendicular there.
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

namespace {

// The tolerance scales with the expected value, so tiny matrix elements are checked as strictly as
// large ones. An expected 0 gives a tolerance of 0 and must be met exactly.
void ExpectRelative(zFloat value, zFloat expected) {
  EXPECT_NEAR(value, expected, std::fabs(expected) * 1e-6f) << "expected " << expected;
}

void ExpectRow(const zCMatrix4& m, int row, const zCVec3& expected) {
  const zCVec3 v = m.GetRow(row);
  ExpectRelative(v.m_fX, expected.m_fX);
  ExpectRelative(v.m_fY, expected.m_fY);
  ExpectRelative(v.m_fZ, expected.m_fZ);
}

// A bitwise comparison is stricter than ==: 0.0 and -0.0 differ here. It fits results that must
// come from the same computation.
bool SameBytes(const zCMatrix4& a, const zCMatrix4& b) { return std::memcmp(a.value, b.value, sizeof(a.value)) == 0; }

zCMatrix4 Translation(zFloat x, zFloat y, zFloat z) {
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(3, zCVec3(x, y, z));
  return m;
}

}  // namespace

TEST(zCamera, TheDefaultCameraLooksAtTheOriginFromTenTenTen) {
  zCCamera c;
  zCMatrix4 world;
  c.GetWorldMatrix(world);
  ExpectRow(world, 0, zCVec3(0.70710677f, 0.0f, -0.70710677f));
  ExpectRow(world, 1, zCVec3(-0.40824831f, 0.81649661f, -0.40824831f));
  ExpectRow(world, 2, zCVec3(0.57735026f, 0.57735026f, 0.57735026f));
  ExpectRow(world, 3, zCVec3(10.0f, 10.0f, 10.0f));
  // ExpectRow sees only the first three columns, so the last column is spot-checked here: 0 for an
  // axis row, 1 for the translation row.
  EXPECT_EQ(world[3], 0.0f);
  EXPECT_EQ(world[15], 1.0f);
}

TEST(zCamera, TheFieldOfViewIsTheStoredVerticalAngleInDegrees) {
  zCCamera c;
  EXPECT_EQ(c.GetFov(), 70.0f);
  c.m_fFov = 45.5f;
  EXPECT_EQ(c.GetFov(), 45.5f);
}

TEST(zCamera, AnExplicitViewMatrixRulesUntilALookAtSetterRuns) {
  zCCamera c;
  zCMatrix4 lookAtWorld;
  c.ComputeViewMatrix(lookAtWorld);
  // The world matrix is the inverse of the view, so a translation of (1, -2, 3) must come back as
  // (-1, 2, -3).
  const zCMatrix4 view = Translation(1.0f, -2.0f, 3.0f);
  // A zero on the diagonal makes the determinant 0. Such a view has no inverse, and the world
  // matrix then falls back to identity.
  zCMatrix4 singular = zCMatrix4::Identity;
  singular[10] = 0.0f;

  // Each setter is given the value the camera already holds, so the only effect left to see is the
  // end of the explicit mode. The look-at frame must then return bit for bit, which also lets one
  // camera serve all the cases.
  const struct {
    const char* what;
    void (*leave)(zCCamera&);
  } leaves[] = {
      {"SetEye", [](zCCamera& cam) { cam.SetEye(cam.m_v3Position); }},
      {"SetUp", [](zCCamera& cam) { cam.SetUp(cam.m_v3Up); }},
      {"LookAt", [](zCCamera& cam) { cam.LookAt(cam.m_v3Target, false); }},
      {"SetTarget", [](zCCamera& cam) { cam.SetTarget(cam.m_v3Target, false); }},
  };
  for (const auto& leave : leaves) {
    SCOPED_TRACE(leave.what);
    c.SetViewMatrix(view);
    zCMatrix4 m, world;
    c.GetViewMatrix(m);
    EXPECT_TRUE(SameBytes(m, view));
    c.GetWorldMatrix(world);
    ExpectRow(world, 3, zCVec3(-1.0f, 2.0f, -3.0f));

    c.SetViewMatrix(singular);
    c.GetWorldMatrix(world);
    EXPECT_TRUE(SameBytes(world, zCMatrix4::Identity));

    leave.leave(c);
    EXPECT_FALSE(c.m_bExplicit);
    c.GetWorldMatrix(world);
    EXPECT_TRUE(SameBytes(world, lookAtWorld));
  }
}

TEST(zCamera, LookingAtTheEyeStoresTheLeastDistance) {
  zCCamera c;
  // The distance would be 0 here; a small positive floor is stored in its place.
  c.LookAt(c.m_v3Position, true);
  EXPECT_EQ(c.m_fDistance, 1e-7f);
}

TEST(zCamera, ProjectionsAreTheGlPerspectiveAndTheHalfSizeOrthographicBox) {
  zCCamera c;
  zCMatrix4 p;
  c.GetProjectionMatrix(800, 600, false, p);
  // Element 5 is 1 / tan(35 degrees) = 1.428148, and element 0 is that times 600 / 800 = 1.071111.
  // With n = 0.1 and f = 5000, element 14 is 2nf / (n - f) = 1000 / -4999.9 = -0.200004.
  const std::pair<int, zFloat> perspective[] = {{0, 1.0711110f}, {5, 1.4281480f}, {10, -1.00004f}, {11, -1.0f},
                                                 {14, -0.20000401f}};
  for (int i = 0; i < 16; ++i) {
    // Indices missing from the table must be exactly 0, so all 16 elements are checked.
    zFloat expected = 0.0f;
    for (const auto& [index, value] : perspective)
      if (index == i) expected = value;
    SCOPED_TRACE(i);
    ExpectRelative(p[i], expected);
  }

  c.m_bOrtho = true;
  c.GetProjectionMatrix(100, 100, false, p);
  // The value 0.08 is 2 / 25: a 100 pixel view spans 25 units. Element 10 is 1 / (n - f) and
  // element 14 is n / (n - f), which maps the near plane to depth 0 and the far plane to 1, not to
  // -1 and 1 as the perspective does.
  const std::pair<int, zFloat> ortho[] = {{0, 0.08f}, {5, 0.08f}, {10, -0.000200004f}, {14, -2.0000401e-05f},
                                           {15, 1.0f}};
  for (int i = 0; i < 16; ++i) {
    zFloat expected = 0.0f;
    for (const auto& [index, value] : ortho)
      if (index == i) expected = value;
    SCOPED_TRACE(i);
    ExpectRelative(p[i], expected);
  }
}

TEST(zCamera, AnEnabledFogLimitsOnlyTheProjectionThatAsksForIt) {
  zCCamera c;
  EXPECT_EQ(c.GetEffectiveFar(), 5000.0f);
  // Once the fog is on, its far distance of 400 replaces the camera's 5000 as the effective far.
  c.m_oFogSettings.m_bEnabled = true;
  EXPECT_EQ(c.GetEffectiveFar(), 400.0f);

  // Element 10 of the GL perspective is (n + f) / (n - f).
  zCMatrix4 p, view, viewProjection, expected;
  c.GetProjectionMatrix(800, 600, true, p);
  ExpectRelative(p[10], (0.1f + 400.0f) / (0.1f - 400.0f));
  // The fog is still enabled, but the flag is false, so the full range applies. This p is also the
  // one multiplied below, which pins that GetViewProjection ignores the fog.
  c.GetProjection(800, 600, p, false);
  ExpectRelative(p[10], (0.1f + 5000.0f) / (0.1f - 5000.0f));
  c.GetViewMatrix(view);
  zCMatrix4::MultiplyFull(view, p, expected);
  c.GetViewProjection(800, 600, viewProjection);
  EXPECT_TRUE(SameBytes(viewProjection, expected));
}

TEST(zCamera, TheDegreeFactorIsTheFloatOfTheDoubleFactor) {
  // The two constants differ by about 2.4e-9, while floats near 0.0175 are about 1.9e-9 apart, so
  // they round to different values. Swapping one for the other would shift exact results.
  EXPECT_EQ(zCCamera::kDegreesToRadians, zFloat(0.01745329238474369));
  EXPECT_NE(zCCamera::kDegreesToRadians, 0.01745329f);
}

TEST(zCamera, ARolledUpVectorTurnsTheUpAboutTheView) {
  zCVec3 up;
  const zCVec3 eye(0.0f, 0.0f, 10.0f), origin(0.0f, 0.0f, 0.0f);
  ExpectNear(zComputeRolledUp(origin, eye, 0.0f, up), kY, 0.0f);
  ExpectNear(zComputeRolledUp(zCVec3(3.0f, 1.0f, 0.0f), zCVec3(3.0f, 1.0f, 0.0f), 0.0f, up), kY, 0.0f);
  // A positive quarter turn takes the up from +Y to +X, which is clockwise as seen from the eye
  // looking along -Z.
  ExpectNear(zComputeRolledUp(origin, eye, 1.57079632679f, up), zCVec3(1.0f, 0.0f, 0.0f), 1e-6f);
  zCVec3 older;
  ExpectNear(zRollUpVector(origin, eye, 0.3f, older), zComputeRolledUp(origin, eye, 0.3f, up), 0.0f);
}

TEST(zCamera, TheFrustumHoldsWhatIsInFrontAndNotWhatIsBehindTheEye) {
  zCCamera c;
  zCFrustum f;
  c.GetFrustum(800, 600, f);
  EXPECT_FALSE(f.IsPointOutside(zCVec3(0.0f, 0.0f, 0.0f)));
  // The point lies on the same line as the origin and the eye, but beyond the eye, so only the
  // direction tells them apart.
  EXPECT_TRUE(f.IsPointOutside(zCVec3(20.0f, 20.0f, 20.0f)));
}

TEST(zCamera, AViewWithoutAreaPicksTheEyeInsteadOfInfinities) {
  zCCamera c;
  const zUInt32 sizes[][2] = {{0, 0}, {0, 600}, {800, 0}};
  for (const auto& size : sizes) {
    // The outputs start with values unlike the eye, so a call that returns without writing them
    // fails the test.
    zCVec3 nearPoint(1.0f, 2.0f, 3.0f), farPoint(4.0f, 5.0f, 6.0f), point;
    c.ScreenToRay(zCVec2(0.0f, 0.0f), size[0], size[1], nearPoint, farPoint);
    ExpectNear(nearPoint, c.m_v3Position, 0.0f);
    ExpectNear(farPoint, c.m_v3Position, 0.0f);
    c.Unproject(zCVec2(0.0f, 0.0f), 0.5f, size[0], size[1], point);
    ExpectNear(point, c.m_v3Position, 0.0f);
  }
  // A view-projection whose w is 0 everywhere (an all-zero explicit view) sends points to infinity.
  zCMatrix4 zero;
  for (zFloat& v : zero.value) v = 0.0f;
  c.SetViewMatrix(zero);
  zCVec3 nearPoint, farPoint;
  c.ScreenToRay(zCVec2(400.0f, 300.0f), 800, 600, nearPoint, farPoint);
  ExpectNear(nearPoint, c.m_v3Position, 0.0f);
  ExpectNear(farPoint, c.m_v3Position, 0.0f);
}

TEST(zCamera, TheUnprojectInfoIsTheInverseViewProjectionAndTheInverseSize) {
  zCCamera c;
  zSUnprojectInfo info;
  zCMatrix4 inverse;
  c.GetUnprojectInfo(800, 600, info);
  c.GetInverseViewProjection(800, 600, inverse);
  EXPECT_TRUE(SameBytes(info.m_m4InverseViewProjection, inverse));
  EXPECT_EQ(info.m_fInvWidth, 1.0f / 800.0f);
  EXPECT_EQ(info.m_fInvHeight, 1.0f / 600.0f);
  zCVec3 centre;
  c.Unproject(zCVec2(400.0f, 300.0f), 0.5f, 800, 600, centre);
  const zFloat k = 1.0f / std::sqrt(3.0f);
  // A cross product of zero with the view axis shows that the centre pixel's point lies on that
  // axis, without fixing how far along it.
  ExpectNear(zCVec3::Cross(centre - c.m_v3Position, zCVec3(k, k, k)), zCVec3(0.0f, 0.0f, 0.0f), 1e-4f);
}

TEST(zCamera, TheDirectionsAndForwardersAnswerWhatTheirTargetsAnswer) {
  const zFloat h = std::sqrt(0.5f);
  const zCCamera cameras[] = {zCCamera(), Camera(zCVec3(0.0f, 10.0f, 0.0f), zCVec3(0.0f, 0.0f, 0.0f), kY),
                              Camera(zCVec3(1.0f, 2.0f, 3.0f), zCVec3(1.0f, 2.0f, 3.0f), kY)};
  for (const zCCamera& c : cameras) {
    zCVec3 a, b;
    ExpectNear(c.GetHorizontalForward(), c.GetFlatForward(a), 0.0f);
    ExpectNear(c.GetHorizontalSide(), c.GetFlatRight(b), 0.0f);
    zCMatrix4 m1, m2;
    c.GetWorldMatrix(m1);
    c.ComputeViewMatrix(m2);
    EXPECT_TRUE(SameBytes(m1, m2));
    c.GetProjection(640, 480, m1, true);
    c.GetProjectionMatrix(640, 480, true, m2);
    EXPECT_TRUE(SameBytes(m1, m2));
  }
  zCVec3 v;
  // GetRight gives the negated row 0 of the default camera's frame, so it points to the left of
  // the view. With the eye on the target it gives the plain X axis, not a negated one.
  ExpectNear(zCCamera().GetRight(v), zCVec3(-h, 0.0f, h), 1e-6f);
  ExpectNear(cameras[2].GetRight(v), zCVec3(1.0f, 0.0f, 0.0f), 0.0f);  // eye on target
  ExpectNear(cameras[2].GetDirection(v), zCVec3(0.0f, 0.0f, 1.0f), 0.0f);
}

namespace {

// Logs the apex and the base centre as two points, so a test can check where the cone starts and
// ends.
class zCConeCountingDrawer : public zCRecordingDrawer {
 public:
  void DrawCone(const zCCone& cone, const zSDrawParams& params) override {
    Log("Cone", {cone.m_v3Apex, cone.GetBaseCenter()}, cone.m_fHalfAngle, params.m_cColor, {}, params);
  }
};

}  // namespace

TEST(zCamera, DebugDrawingIsTwoYellowLinesAndTheViewCone) {
  zCCamera c;
  zCConeCountingDrawer drawer;
  c.DrawDebug(drawer);
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"Line", "Line", "Cone"}));
  const zCColor yellow(1.0f, 1.0f, 0.0f, 1.0f);
  // Both lines must start at the eye; of their ends, only the second's is checked, at the target.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(drawer.calls[i].colour == yellow);
    EXPECT_EQ(drawer.calls[i].value, 0.3f);
    ExpectNear(drawer.calls[i].points[0], c.m_v3Position, 0.0f);
  }
  ExpectNear(drawer.calls[1].points[1], c.m_v3Target, 0.0f);
  ExpectNear(drawer.calls[2].points[0], c.m_v3Position, 0.0f);
  ExpectNear(drawer.calls[2].points[1], c.m_v3Target, 1e-5f);
}

TEST(zCamera, FogSettingsSaveAVersionWordThenTheirFieldsAndIgnoreTheVersionRead) {
  zCFogSettings fog;
  fog.m_cColor = zCColor(0.1f, 0.2f, 0.3f, 0.4f);
  fog.m_fNear = 12.0f;
  fog.m_fFar = 34.0f;
  fog.m_bEnabled = true;
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(fog.Serialize(saver));
  std::vector<std::string> names, values;
  for (const auto& op : saver.ops) {
    names.push_back(op.name);
    values.push_back(op.value);
  }
  // The colour is written as four separate values, so one settings object takes eight entries, the
  // version first.
  EXPECT_EQ(names, (std::vector<std::string>{"uVersion", "fR", "fG", "fB", "fA", "m_fNear", "m_fFar", "m_bEnabled"}));
  EXPECT_EQ(saver.depth, 0);

  for (const char* version : {"0", "7"}) {
    SCOPED_TRACE(version);
    values[0] = version;
    zCFogSettings loaded;
    zCRecordingSerializer loader(false);
    loader.Feed(values);
    ASSERT_TRUE(loaded.Serialize(loader));
    EXPECT_TRUE(loaded.m_cColor == fog.m_cColor);
    EXPECT_EQ(loaded.m_fNear, 12.0f);
    EXPECT_EQ(loaded.m_fFar, 34.0f);
    EXPECT_TRUE(loaded.m_bEnabled);
  }

  // Cut at every field: the load fails and keeps the values it had.
  for (std::size_t cut = 0; cut < values.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCFogSettings loaded;
    zCRecordingSerializer loader(false);
    loader.Feed(values);
    // The index counts entries in saved order: 0 fails on the version, 7 on the last flag. Even
    // that late failure must leave the earlier fields at their defaults.
    loader.failAt = int(cut);
    EXPECT_FALSE(loaded.Serialize(loader));
    const zCFogSettings fresh;
    EXPECT_TRUE(loaded.m_cColor == fresh.m_cColor);
    EXPECT_EQ(loaded.m_fNear, fresh.m_fNear);
    EXPECT_EQ(loaded.m_fFar, fresh.m_fFar);
    EXPECT_EQ(loaded.m_bEnabled, fresh.m_bEnabled);
  }
}

TEST(zCamera, TheDefaultCameraOnA1280By720ViewHasItsProjectionAndItsCentreNearPoint) {
  zCCamera c;
  zCMatrix4 p;
  c.GetProjectionMatrix(1280, 720, false, p);
  EXPECT_NEAR(p[0], 0.8033333f, 1e-6f);
  EXPECT_NEAR(p[5], 1.428148f, 1e-6f);
  // The centre pixel's ray meets the near plane straight ahead of the eye.
  zCVec3 depthZero, depthOne;
  c.ScreenToRay(zCVec2(640.0f, 360.0f), 1280, 720, depthZero, depthOne);
  // Depth 0 is not on the near plane, so only the ray's direction is used. Stepping 0.1 from the
  // eye moves each coordinate by 0.1 / sqrt(3) = 0.057735, from 10 to 9.942265.
  zCVec3 along = depthOne - depthZero;
  along.NormalizeGetLength();
  ExpectNear(c.m_v3Position + along * c.m_fNear, zCVec3(9.942265f, 9.942265f, 9.942265f), 1e-5f);
}

TEST(zCamera, FogStartsWhiteFromTwoToFourHundredAndOffAndTheClearColourIsTransparentBlack) {
  const zCCamera c;
  EXPECT_TRUE(c.m_oFogSettings.m_cColor == zCColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(c.m_oFogSettings.m_fNear, 200.0f);
  EXPECT_EQ(c.m_oFogSettings.m_fFar, 400.0f);
  EXPECT_FALSE(c.m_oFogSettings.m_bEnabled);
  EXPECT_TRUE(c.m_oClearSettings.m_cClearColor == zCColor(0.0f, 0.0f, 0.0f, 0.0f));
}
