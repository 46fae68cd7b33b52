/*
 * Checks how the drawing helpers break shapes down into a few primitives. Recording drawers stand
 * in for a renderer and note each primitive call with its name, points, colour, value and params,
 * and the tests compare those notes with geometry worked out by hand. The plain recorder leaves
 * line strips to the base class, which splits them into lines, while the strip recorder notes a
 * strip as one call. Further tests cover the timed sphere list, whose newest instance is reachable
 * through a global pointer.
 */
#include "common/math/zDebugDrawer.h"

#include "common/math/zLine3d.h"
#include "zRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const zCVec3& a, const zCVec3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.m_fX, b.m_fX, tol);
  EXPECT_NEAR(a.m_fY, b.m_fY, tol);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

// This colour differs from the ones passed as separate arguments, so a helper that mixes up the
// two is noticed.
const zSDrawParams kParams(zCColor(0.5f, 0.25f, 1.0f, 1.0f));

} // namespace

TEST(zDebugDrawer, BoxFormsDrawNothingForTheEmptyBoxAndAFlatOutlineForAFlatBox) {
  // The numbers are the minimum corner and then the maximum corner, so this box spans 2 by 3 with
  // both y values at 1. It has no height, yet it is not empty.
  const zCBox3 flat(0, 1, 0, 2, 1, 3);
  struct Case {
    const char* name;
    // The name under which the recorder notes the primitive that the form must end in. DrawBoxAt
    // and DrawOBox share one.
    const char* op;
    void (*draw)(zIDebugDrawer&, const zCBox3&);
  } const cases[] = {
      {"DrawBox", "BoxCorners", [](zIDebugDrawer& d, const zCBox3& b) { d.DrawBox(b, {1, 0, 0, 1}, kParams); }},
      {"DrawBoxWide", "BoxCornersWide",
       [](zIDebugDrawer& d, const zCBox3& b) { d.DrawBoxWide(b, {1, 0, 0, 1}, 3.0f, kParams); }},
      {"DrawBoxAt", "BoxCornersAt",
       [](zIDebugDrawer& d, const zCBox3& b) { d.DrawBoxAt(b, zCMatrix4::Identity, kParams); }},
      {"DrawOBox", "BoxCornersAt",
       [](zIDebugDrawer& d, const zCBox3& b) {
         zCOBox3 o;
         o.m_b3Box = b;
         d.DrawOBox(o, kParams);
       }},
  };
  for (const Case& c : cases) {
    zCRecordingDrawer empty;
    c.draw(empty, zCBox3::Empty);
    EXPECT_TRUE(empty.calls.empty()) << c.name;

    zCRecordingDrawer drawer;
    c.draw(drawer, flat);
    ASSERT_EQ(drawer.Ops(), std::vector<std::string>{c.op}) << c.name;
    EXPECT_EQ(drawer.calls[0].points[0], flat.m_v3Min) << c.name;
    EXPECT_EQ(drawer.calls[0].points[1], flat.m_v3Max) << c.name;
  }
}

TEST(zDebugDrawer, TheBaseLineStripDrawsOneLineBetweenEachNeighbourPair) {
  const zCVec3 points[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 1, 1}};
  for (zUInt n : {0u, 1u, 2u, 4u}) {
    zCRecordingDrawer drawer;
    drawer.DrawLineStrip({points, n}, kParams);
    // The count is unsigned, so n - 1 would wrap for n = 0; fewer than two points give no line.
    // Four points give three.
    ASSERT_EQ(drawer.calls.size(), n < 2 ? 0u : n - 1) << n;
    for (zUInt i = 0; i + 1 < n; ++i) {
      EXPECT_EQ(drawer.calls[i].op, "LineColoured");
      EXPECT_EQ(drawer.calls[i].points[0], points[i]);
      EXPECT_EQ(drawer.calls[i].points[1], points[i + 1]);
      EXPECT_EQ(drawer.calls[i].colour, kParams.m_cColor);
      // For a line, the recorded value is its width.
      EXPECT_EQ(drawer.calls[i].value, kParams.m_fWidth);
    }
  }
}

TEST(zDebugDrawer, LinePairsIgnoreAnOddLastPoint) {
  const zCVec3 points[5] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
  zCRecordingDrawer drawer;
  drawer.DrawLinePairs({points, 5}, 2.0f, {0, 1, 0, 1}, kParams);
  // Five points make the pairs 0-1 and 2-3, and point 4 has no partner. The width is the argument
  // 2, not that of the params.
  ASSERT_EQ(drawer.calls.size(), 2u);
  EXPECT_EQ(drawer.calls[1].points[0], points[2]);
  EXPECT_EQ(drawer.calls[1].points[1], points[3]);
  EXPECT_EQ(drawer.calls[1].value, 2.0f);
}

TEST(zDebugDrawer, APointMarkerIsOneSphereAndEighteenSpokesFromThePoint) {
  const zCVec3 p(1, 2, 3);
  zCRecordingDrawer drawer;
  drawer.DrawPointMarker(p, {1, 0, 0, 1}, 0.5f, 2.0f, kParams);
  // One sphere, six axis spokes and twelve diagonal ones make 19 calls.
  ASSERT_EQ(drawer.calls.size(), 19u);
  EXPECT_EQ(drawer.calls[0].op, "Sphere");
  EXPECT_EQ(drawer.calls[0].points[0], p);
  EXPECT_EQ(drawer.calls[0].value, 0.5f);
  for (zSize i = 1; i < 19; ++i) {
    const auto& c = drawer.calls[i];
    EXPECT_EQ(c.op, "LineColoured");
    EXPECT_EQ(c.points[0], p);
    const float length = zCVec3::Distance(c.points[0], c.points[1]);
    // Six along the axes, twelve along face diagonals.
    EXPECT_NEAR(length, i <= 6 ? 2.0f : 2.0f * std::sqrt(2.0f), 1e-5f) << i;
    EXPECT_EQ(c.value, 1.0f);
  }
  // The first diagonal spoke moves by the full length on two axes, so it is 2 x sqrt(2), about
  // 2.83 long, rather than being scaled back to 2.
  ExpectNear(drawer.calls[7].points[1], p + zCVec3(2, 2, 0));
}

TEST(zDebugDrawer, APyramidOfNinetyDegreesHasAFourByThreeBase) {
  zCRecordingDrawer drawer;
  drawer.DrawPyramid({0, 0, 0}, {0, 0, 10}, 90.0f, kParams);
  ASSERT_EQ(drawer.Count("Line"), 8u);
  // At distance 10 a 90 degree opening gives a half height of 10 x tan(45) = 10, and the 4:3 shape
  // widens that to 40/3 sideways.
  const float w = 40.0f / 3.0f;
  const zCVec3 corners[4] = {{w, 10, 10}, {-w, 10, 10}, {-w, -10, 10}, {w, -10, 10}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(drawer.calls[i].points[0], zCVec3::Zero);
    ExpectNear(drawer.calls[i].points[1], corners[i]);
    // Calls 0 to 3 join the apex to the corners and calls 4 to 7 go round the base; the modulo
    // closes the loop from corner 3 to corner 0.
    ExpectNear(drawer.calls[4 + i].points[0], corners[i]);
    ExpectNear(drawer.calls[4 + i].points[1], corners[(i + 1) % 4]);
  }
}

TEST(zDebugDrawer, AConeIsAStripOfNinePointsAndItsBaseCircle) {
  // The same shape has to come out along two different axes, which guards the choice of the side
  // vectors.
  for (const zCVec3& axis : {zCVec3(0, 1, 0), zCVec3(0, 0, 1)}) {
    zCStripRecordingDrawer drawer;
    drawer.DrawCone(zCCone({1, 1, 1}, axis, 2.0f, zPI / 4), kParams);
    ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"LineStrip", "CircleAxes"}));
    const auto& strip = drawer.calls[0].points;
    ASSERT_EQ(strip.size(), 9u);
    // The base centre lies the height of 2 along the axis, for example at (1, 3, 1) for the Y
    // axis. With a half angle of 45 degrees the base radius is 2 x tan(45) = 2 as well.
    const zCVec3 base = zCVec3(1, 1, 1) + axis * 2.0f;
    EXPECT_EQ(strip[0], zCVec3(1, 1, 1));
    EXPECT_EQ(strip[8], zCVec3(1, 1, 1));
    // The strip starts and ends at the apex and passes through the base centre; points 1 and 5 lie
    // on the rim.
    ExpectNear(strip[2], base);
    EXPECT_NEAR(zCVec3::Distance(strip[1], base), 2.0f, 1e-5f);
    EXPECT_NEAR(zCVec3::Distance(strip[5], base), 2.0f, 1e-5f);
    ExpectNear(drawer.calls[1].points[0], base);
    EXPECT_NEAR(drawer.calls[1].value, 2.0f, 1e-5f);
  }
}

TEST(zDebugDrawer, CircleAndLine2dKeepTheirQuirks) {
  // A normal along (1, 1, 1) gives zero axes.
  zCRecordingDrawer circle;
  circle.DrawCircle({0, 0, 0}, 1.0f, {2, 2, 2}, kParams);
  ASSERT_EQ(circle.calls.size(), 1u);
  EXPECT_TRUE(circle.calls[0].points[1].IsZero());
  EXPECT_TRUE(circle.calls[0].points[2].IsZero());

  // The width argument is not used; the line has the width of its params.
  zCRecordingDrawer line;
  line.DrawLine2d({1, 2}, {3, 4}, 7.0f, kParams);
  ASSERT_EQ(line.calls.size(), 1u);
  EXPECT_EQ(line.calls[0].points[0], zCVec3(1, 2, 0));
  EXPECT_EQ(line.calls[0].points[1], zCVec3(3, 4, 0));
  EXPECT_EQ(line.calls[0].value, kParams.m_fWidth);
}

TEST(zDebugDrawer, ADirectionConeIsASectorOfEighteenThinLines) {
  zCRecordingDrawer drawer;
  // The last argument is the whole opening angle, so pi/2 reaches pi/4 to either side of the
  // heading. Angles are measured from +Z towards +X, which is why x takes the sine and z the
  // cosine.
  zDrawDirectionCone({0, 0, 0}, drawer, {1, 0, 0}, {0, 1, 0, 1}, 2.0f, zHALF_PI);
  ASSERT_EQ(drawer.Count("LineColoured"), 18u);
  // Heading +X is pi/2: the arc runs from pi/4 to 3pi/4.
  ExpectNear(drawer.calls[0].points[1], {2 * std::sin(zPI / 4), 0, 2 * std::cos(zPI / 4)});
  // The first line leads to the start of the arc and the last one returns from its end to the
  // centre, which leaves sixteen in between.
  ExpectNear(drawer.calls[17].points[0], {2 * std::sin(3 * zPI / 4), 0, 2 * std::cos(3 * zPI / 4)});
  EXPECT_EQ(drawer.calls[17].points[1], zCVec3::Zero);
  EXPECT_EQ(drawer.calls[5].value, 0.1f);
}

TEST(zDebugDrawer, TimedSpheresMoveAndExpire) {
  zCTimedDebugSpheres list;
  EXPECT_EQ(g_pTimedDebugSpheres, &list); // the newest instance
  zSTimedDebugSphere moving;
  moving.m_v3EndPosition = {10, 0, 0};
  moving.m_fStartRadius = 1.0f;
  moving.m_fEndRadius = 3.0f;
  moving.m_fDuration = 2.0f;
  zSTimedDebugSphere instant;
  instant.m_fDuration = 0.0f;
  list.m_aSpheres.Append(moving);
  list.m_aSpheres.Append(instant);

  // A step of zero leaves both ages at 0. Removal asks for an age above the duration, so even the
  // sphere with duration 0 survives this update.
  zCTimedDebugSpheres::Update(list, 0.0f);
  EXPECT_EQ(list.m_aSpheres.GetCount(), 2u); // 0 does not exceed 0
  zCTimedDebugSpheres::Update(list, 1.0f);
  // At age 1 the instant sphere has passed its duration of 0 and is gone, while the moving one is
  // halfway through its 2.
  ASSERT_EQ(list.m_aSpheres.GetCount(), 1u);

  zCRecordingDrawer drawer;
  zCTimedDebugSpheres::Draw(drawer, list);
  ASSERT_EQ(drawer.calls.size(), 1u);
  // Halfway from x = 0 to 10 is 5, and halfway from radius 1 to 3 is 2.
  EXPECT_EQ(drawer.calls[0].points[0], zCVec3(5, 0, 0));
  EXPECT_EQ(drawer.calls[0].value, 2.0f);

  // The age becomes 2.5, which exceeds the duration of 2, so the list has nothing left to draw.
  zCTimedDebugSpheres::Update(list, 1.5f);
  zCRecordingDrawer after;
  zCTimedDebugSpheres::Draw(after, list);
  EXPECT_TRUE(after.calls.empty());
}

TEST(zDebugDrawer, ATimedSphereDrawnBeforeItsFirstUpdateIsANumber) {
  zCTimedDebugSpheres list;
  zSTimedDebugSphere s;
  s.m_fStartRadius = 1.0f;
  s.m_fEndRadius = 2.0f;
  list.m_aSpheres.Append(s);
  zCRecordingDrawer drawer;
  zCTimedDebugSpheres::Draw(drawer, list);
  ASSERT_EQ(drawer.calls.size(), 1u);
  // Without an update the sphere is drawn with its end radius, and its position must still be a
  // real number.
  EXPECT_EQ(drawer.calls[0].value, 2.0f);
  EXPECT_TRUE(drawer.calls[0].points[0].IsNumber());
}

TEST(zDebugDrawer, AListClearsTheGlobalPointerOnlyWhenItStillNamesIt) {
  // It lives on the heap so that it can be destroyed while the list created after it still exists.
  auto* older = new zCTimedDebugSpheres;
  {
    zCTimedDebugSpheres newer;
    EXPECT_EQ(g_pTimedDebugSpheres, &newer);
    delete older; // no longer the named list: the pointer stays
    EXPECT_EQ(g_pTimedDebugSpheres, &newer);
  }
  // The newer list was the named one, so its destructor resets the pointer to null.
  EXPECT_EQ(g_pTimedDebugSpheres, nullptr);
}

// The 2D forms are the 3D primitives with every point lifted to z = 0 and everything else passed on.
TEST(zDebugDrawer, TwoDimensionalFormsLiftTheirPointsToTheGroundPlane) {
  const zCVec3 la(1, 2, 0), lb(3, 4, 0), lc(5, 6, 0), ld(7, 8, 0);
  const zCColor green(0, 1, 0, 1);
  struct Case {
    // A plain function pointer takes lambdas without captures. They can use the namespace constant
    // kParams but not the local green, so the arrow row spells its colour out.
    void (*draw)(zIDebugDrawer&);
    const char* op;
    std::vector<zCVec3> points;
    // What this number means depends on the primitive: the radius for the circle, the first size
    // argument for the arrow, and 0 for the quad, which has none.
    zFloat value;
  };
  const Case cases[] = {
      {[](zIDebugDrawer& dr) { dr.DrawQuad2d({1, 2}, {3, 4}, {5, 6}, {7, 8}, kParams); }, "Quad", {la, lb, lc, ld}, 0},
      {[](zIDebugDrawer& dr) { dr.DrawCircle2d({1, 2}, 3.0f, kParams); }, "CircleAxes",
       {la, zCVec3::AxisX, {0, 1, 0}}, 3.0f},
      {[](zIDebugDrawer& dr) { dr.DrawArrow2d({1, 2}, {3, 4}, {0, 1, 0, 1}, 0.5f, 2.0f, kParams); }, "Arrow", {la, lb},
       0.5f},
  };
  for (const Case& k : cases) {
    zCRecordingDrawer drawer;
    k.draw(drawer);
    ASSERT_EQ(drawer.Ops(), std::vector<std::string>{k.op});
    EXPECT_EQ(drawer.calls[0].points, k.points) << k.op;
    EXPECT_EQ(drawer.calls[0].value, k.value) << k.op;
    EXPECT_EQ(drawer.calls[0].params.m_cColor, kParams.m_cColor) << k.op;
  }
  zCRecordingDrawer arrow;
  arrow.DrawArrow2d({1, 2}, {3, 4}, green, 0.5f, 2.0f, kParams);
  // The table has no column for the separate colour argument, so it is checked here.
  EXPECT_EQ(arrow.calls[0].colour, green);
}

TEST(zDebugDrawer, ARectangleIsAFlatBlendedQuadAndItsOutlineFourLines) {
  // Only compared, never read: the texture lives in the renderer.
  static const unsigned char kSomeTexture = 0;
  const auto* texture = reinterpret_cast<const zCTResourceRef<zCTexture>*>(&kSomeTexture);
  zSDrawParams params = kParams;
  // A width other than the default shows that the quad resets it to 1 instead of passing it on.
  params.m_fWidth = 3.0f;
  zCRecordingDrawer quad;
  quad.DrawRect2d({1, 2}, {3, 4}, texture, params);
  ASSERT_EQ(quad.Ops(), std::vector<std::string>{"Quad"});
  // The two arguments are opposite corners, not a position and a size: the far corner is (3, 4),
  // not (4, 6). The points start at the low x, high y corner.
  EXPECT_EQ(quad.calls[0].points, (std::vector<zCVec3>{{1, 4, 0}, {3, 4, 0}, {3, 2, 0}, {1, 2, 0}}));
  const zSDrawParams& used = quad.calls[0].params;
  EXPECT_EQ(used.m_pTexture, texture);
  // These four flags are the reverse of the defaults, so the helper has to set them itself;
  // texture and colour come from the caller's params.
  EXPECT_EQ(used.m_bDepthWrite, 0);
  EXPECT_EQ(used.m_bDepthTest, 0);
  EXPECT_EQ(used.m_bAlphaBlend, 1);
  EXPECT_EQ(used.m_bWireframe, 0);
  EXPECT_EQ(used.m_fWidth, 1.0f);
  EXPECT_EQ(used.m_cColor, kParams.m_cColor);

  zCRecordingDrawer outline;
  outline.DrawRectOutline2d({1, 2}, {3, 4}, 5.0f, kParams);
  ASSERT_EQ(outline.Count("Line"), 4u);
  // The outline starts at the first corner and runs round the other way from the quad.
  const zCVec3 corners[4] = {{1, 2, 0}, {3, 2, 0}, {3, 4, 0}, {1, 4, 0}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(outline.calls[i].points[0], corners[i]) << i;
    EXPECT_EQ(outline.calls[i].points[1], corners[(i + 1) % 4]) << i;
  }
}

TEST(zDebugDrawer, AModelWithoutAMatrixIsDrawnAtTheIdentity) {
  // Only the renderer's drawer reads the model; the base forwards the reference.
  alignas(std::max_align_t) static const unsigned char kNoModel[256] = {};
  zSDrawParams params = kParams;
  params.m_fWidth = 4.0f;
  zCRecordingDrawer drawer;
  // The buffer merely provides an address for the reference. The recorder must not look inside it,
  // since no mesh was ever constructed there.
  drawer.DrawModel(reinterpret_cast<const zCMesh&>(kNoModel), params);
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"ModelAt"});
  EXPECT_EQ(drawer.calls[0].matrix, zCMatrix4::Identity);
  EXPECT_EQ(drawer.calls[0].params.m_fWidth, 4.0f);
}

TEST(zDebugDrawer, ALineIsOneStripOfItsPoints) {
  zCLine3d line;
  for (const zCVec3& p : {zCVec3(0, 0, 0), zCVec3(1, 0, 0), zCVec3(1, 2, 0)}) line.AddPoint(p);
  zCStripRecordingDrawer drawer;
  zDrawLine3d(drawer, kParams, line);
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"LineStrip"});
  EXPECT_EQ(drawer.calls[0].points, (std::vector<zCVec3>{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}}));
  zCStripRecordingDrawer none;
  // A line without points still results in one strip call, with no points in it.
  zDrawLine3d(none, kParams, zCLine3d());
  ASSERT_EQ(none.calls.size(), 1u);
  EXPECT_TRUE(none.calls[0].points.empty());
}

TEST(zDebugDrawer, AFlatArrowHeadIsAClosedRedTriangleAlongItsDirection) {
  const zCColor red(1, 0, 0, 1);
  zCStripRecordingDrawer drawer;
  // The arrow head is centred on the position: width 2 puts the back corners at x = 1 and -1, and
  // length 4 puts the tip at z = 2 and the back at z = -2.
  zDrawFlatArrowHead({0, 0, 0}, {0, 0, 1}, drawer, 2.0f, 4.0f);
  ASSERT_EQ(drawer.Ops(), std::vector<std::string>{"LineStrip"});
  const auto& strip = drawer.calls[0].points;
  ASSERT_EQ(strip.size(), 4u);
  // Y x Z is X.
  ExpectNear(strip[0], {1, 0, -2});
  ExpectNear(strip[1], {0, 0, 2});
  ExpectNear(strip[2], {-1, 0, -2});
  // The first point is repeated at the end because a strip does not close itself.
  EXPECT_EQ(strip[3], strip[0]);
  EXPECT_EQ(drawer.calls[0].params.m_cColor, red);

  // Pointing straight up there is no side from Y: X stands in.
  zCStripRecordingDrawer up;
  // The cross product of Y with a direction along Y is zero, which would collapse the triangle to
  // a line.
  zDrawFlatArrowHead({0, 0, 0}, {0, 1, 0}, up, 2.0f, 4.0f);
  ExpectNear(up.calls[0].points[0], {1, -2, 0});
}

TEST(zDebugDrawer, TheFlatArrowOutlineIsTheSpatialOneOnTheGroundPlane) {
  zCStripRecordingDrawer flat, spatial;
  const zCColor blue(0, 0, 1, 1);
  zDrawArrowOutline2d({4, 0}, {0, 0}, blue, flat, 1.0f, 2.0f, 1.5f);
  zDrawArrowOutline({4, 0, 0}, {0, 0, 0}, blue, spatial, 1.0f, 2.0f, 1.5f);
  ASSERT_EQ(flat.calls.size(), 1u);
  EXPECT_EQ(flat.calls[0].points, spatial.calls[0].points);
  EXPECT_EQ(flat.calls[0].points.size(), 8u);
  // The point given first is the one the arrow points at, and it sits in the middle of the
  // outline.
  EXPECT_EQ(flat.calls[0].points[3], zCVec3(4, 0, 0));
  EXPECT_EQ(flat.calls[0].params.m_cColor, blue);
}
