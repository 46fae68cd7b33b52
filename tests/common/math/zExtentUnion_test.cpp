/*
 * Checks the shape that can be a box, a sphere, a cylinder or a cone, using values small enough to
 * work out by hand. The tests cover point and segment queries, bounds, normals and depths, scaling
 * and growing, random points, drawing and loading. Sizes are half sizes around the shape's centre,
 * and a placed shape adds a matrix that carries its local frame into the world. Nothing is shared
 * between the tests, so they can run in any order.
 */
#include "common/math/zExtentUnion.h"

#include "common/math/zDebugDrawer.h"
#include "common/math/zShapes.h"
#include "common/reflection/zRecordingSerializer.h"
#include "zRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const zCVec3& a, const zCVec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.m_fX, b.m_fX, tol);
  EXPECT_NEAR(a.m_fY, b.m_fY, tol);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

// Two numbers given to the constructor make a cylinder, so a cone has to be set up through
// SetCone.
zCExtentUnion Cone(float halfAngle, float halfHeight) {
  zCExtentUnion e;
  zCExtentUnion::SetCone(e, halfAngle, halfHeight);
  return e;
}

} // namespace

TEST(zExtentUnion, PointTestsOfEveryKind) {
  // The cone's apex is at y = -1 and it widens upwards, with radius (y + 1) * tan(pi/4). At y = 0
  // that is 1, so x = 0.5 is inside and 1.1 outside. The point test has no upper end, which is why
  // y = 10 counts as inside.
  const zCExtentUnion box(zCVec3(1, 1, 1)), sphere(1.0f), cylinder(1.0f, 1.0f), cone = Cone(zPI / 4, 1.0f);
  struct Case {
    const char* name;
    const zCExtentUnion& e;
    zCVec3 p;
    bool inside;
  } const cases[] = {
      {"box inside", box, {0.99f, 0, 0}, true},
      {"box face (strict)", box, {1, 0, 0}, false},
      {"sphere surface", sphere, {1, 0, 0}, true},
      {"sphere outside", sphere, {0.8f, 0.8f, 0}, false},
      {"cylinder cap", cylinder, {0, 1, 0}, true},
      {"cylinder side", cylinder, {1, 0, 0}, true},
      {"cylinder above", cylinder, {0, 1.01f, 0}, false},
      {"cone far above the base", cone, {0, 10, 0}, true},
      {"cone middle", cone, {0.5f, 0, 0}, true},
      {"cone below the apex", cone, {0, -1.5f, 0}, false},
      {"cone outside the side", cone, {1.1f, 0, 0}, false},
  };
  for (const Case& c : cases) EXPECT_EQ(zCExtentUnion::IsInside(c.p, c.e), c.inside) << c.name;

  // The margin widens the half extent to 1.25, which takes in 1.2. The cylinder's cap below also
  // moves to 1.25 and leaves 1.3 outside.
  EXPECT_TRUE(zCExtentUnion::IsInsideWithMargin(box, {1.2f, 0, 0}, 0.25f));
  EXPECT_FALSE(zCExtentUnion::IsInsideWithMargin(sphere, {0.1f, 0, 0}, -2.0f)); // radius floored at 0
  // With the radius at 0 the centre itself still counts, because the sphere test includes its
  // surface.
  EXPECT_TRUE(zCExtentUnion::IsInsideWithMargin(sphere, {0, 0, 0}, -2.0f));
  EXPECT_FALSE(zCExtentUnion::IsInsideWithMargin(cylinder, {0, 1.3f, 0}, 0.25f));
}

TEST(zExtentUnion, BoxesNormalsAndDepths) {
  zCBox3 box;
  // The base lies 2 above the apex, so its radius is 2 * tan(pi/4) = 2, while the box stays
  // centred with y from -1 to 1.
  zCExtentUnion::GetBox(Cone(zPI / 4, 1.0f), box);
  ExpectNear(box.m_v3Min, {-2, -1, -2});
  ExpectNear(box.m_v3Max, {2, 1, 2});
  zCExtentUnion::GetBox(zCExtentUnion(zCVec3(-1, 2, 3)), box); // a negative size still gives an ordered box
  EXPECT_EQ(box, zCBox3(-1, -2, -3, 1, 2, 3));

  zCMatrix4 turnAndMove;
  // Each local axis is turned and made twice as long: x goes to +z, y stays y and z goes to -x.
  zCMatrix4::SetAxesAndPosition(turnAndMove, {0, 0, 2}, {0, 2, 0}, {-2, 0, 0}, {5, 0, 0});
  zCExtentUnion::GetWorldBox(zCExtentUnion(1.0f), box, turnAndMove); // the sphere ignores scale
  EXPECT_EQ(box, zCBox3(4, -1, -1, 6, 1, 1));
  // Local z with half size 3 becomes world x with 6, giving -1 to 11 around 5. Likewise y gives 4
  // and local x gives 2 along world z.
  zCExtentUnion::GetWorldBox(zCExtentUnion(zCVec3(1, 2, 3)), box, turnAndMove);
  EXPECT_EQ(box, zCBox3(-1, -4, -2, 11, 4, 2));

  zCVec3 n;
  const zCExtentUnion unit(zCVec3(1, 1, 1));
  // The nearest face decides: the point is 0.1 from -X but 0.8 from +Y.
  zCExtentUnion::GetNormal(unit, {-0.9f, 0.2f, 0}, n);
  EXPECT_EQ(n, zCVec3(-1, 0, 0));
  zCExtentUnion::GetNormal(unit, {0.1f, 0.2f, 0.8f}, n);
  EXPECT_EQ(n, zCVec3(0, 0, 1));
  // The centre of a sphere has no outward direction, so +Y is returned instead.
  zCExtentUnion::GetNormal(zCExtentUnion(2.0f), {0, 0, 0}, n);
  EXPECT_EQ(n, zCVec3(0, 1, 0));
  zCExtentUnion::GetNormal(zCExtentUnion(2.0f), {0, 0, -1}, n);
  EXPECT_EQ(n, zCVec3(0, 0, -1));
  const zCExtentUnion cylinder(1.0f, 2.0f);
  // The cap is 0.1 away and the side 0.8, so the normal is the cap's. In the next check the side
  // is nearer, and its normal has no Y part.
  zCExtentUnion::GetNormal(cylinder, {0, -1.9f, 0.2f}, n);
  EXPECT_EQ(n, zCVec3(0, -1, 0));
  zCExtentUnion::GetNormal(cylinder, {0, 0.5f, 0.9f}, n);
  ExpectNear(n, {0, 0, 1});

  // Depth is the distance to the nearest surface, positive inside and negative outside: 1 - 0.5 =
  // 0.5, then 1 - 3 = -2.
  EXPECT_FLOAT_EQ(zCExtentUnion::GetDepth({0.5f, 0, 0}, unit), 0.5f);
  EXPECT_FLOAT_EQ(zCExtentUnion::GetDepth({3, 0, 0}, unit), -2.0f);
  EXPECT_FLOAT_EQ(zCExtentUnion::GetDepth({0, 0, 0.5f}, zCExtentUnion(2.0f)), 1.5f);
  // The cap is 0.5 away and the side 0.8, and the smaller distance counts.
  EXPECT_FLOAT_EQ(zCExtentUnion::GetDepth({0, 1.5f, 0.2f}, cylinder), 0.5f);

  zCOExtentUnion placed;
  placed.m_oExtent = unit;
  placed.m_m4Frame = turnAndMove;
  // Taking off the position and the scale of 2 gives local x = 0.9. The result is row 0 as it
  // stands, of length 2, so a caller working with a scaled frame has to normalise it.
  zCOExtentUnion::GetNormal(placed, {5, 0, 1.8f}, n); // near local +X, carried by row 0
  EXPECT_EQ(n, zCVec3(0, 0, 2));
}

TEST(zExtentUnion, SegmentsEnterNearestB) {
  zCVec3 p;
  const zCExtentUnion box(zCVec3(1, 1, 1));
  // The first point is inside the box, so the hit is the face through which the segment leaves.
  ASSERT_TRUE(zCExtentUnion::IntersectSegment({0, 0, 0}, box, {3, 0, 0}, &p));
  ExpectNear(p, {1, 0, 0});
  EXPECT_FALSE(zCExtentUnion::IntersectSegment({0, 3, 0}, box, {3, 3, 0}, &p));
  const zCExtentUnion sphere(1.0f);
  // The segment crosses the sphere at x = -1 and x = 1, and the crossing nearer the second point
  // is returned.
  ASSERT_TRUE(zCExtentUnion::IntersectSegment({-3, 0, 0}, sphere, {3, 0, 0}, &p));
  ExpectNear(p, {1, 0, 0});
  EXPECT_TRUE(zCExtentUnion::IntersectSegment({-3, 0, 0}, sphere, {3, 0, 0}, nullptr));
  EXPECT_FALSE(zCExtentUnion::IntersectSegment({-3, 2, 0}, sphere, {3, 2, 0}, nullptr));
}

TEST(zExtentUnion, ScaleAndGrow) {
  struct Case {
    zCVec3 s;
    // A sphere has one radius, so the X or Z or Y factor furthest from 1 is used: 2 beats 0.5 by 1
    // to 0.5, and 0.2 beats 1.5 by 0.8 to 0.5.
    float factor;
  } const sphereCases[] = {{{0.5f, 2, 1}, 2.0f}, {{0.2f, 1.5f, 1}, 0.2f}, {{1, 1, 1}, 1.0f}};
  for (const Case& c : sphereCases) {
    zCExtentUnion e(3.0f);
    zCExtentUnion::Scale(c.s, e);
    EXPECT_FLOAT_EQ(e.m_fSphereRadius, 3.0f * c.factor);
  }
  zCExtentUnion cylinder(2.0f, 1.0f);
  // The radius takes 1.5, which is further from 1 than 0.9, and the height takes the Y factor 3.
  zCExtentUnion::Scale({1.5f, 3, 0.9f}, cylinder);
  EXPECT_FLOAT_EQ(cylinder.m_fCylinderRadius, 3.0f);
  EXPECT_FLOAT_EQ(cylinder.m_fCylinderHalfHeight, 3.0f);
  zCExtentUnion cone = Cone(zPI / 4, 1.0f);
  zCExtentUnion::Scale({1, 2, 1}, cone); // twice as tall, same base radius 2
  EXPECT_FLOAT_EQ(cone.m_fConeHalfHeight, 2.0f);
  // Keeping the base at 2 over a full height of 4 means that the half angle narrows to a tangent
  // of 0.5.
  EXPECT_NEAR(zCExtentUnion::GetConeBaseRadius(cone), 2.0f, 1e-5f);
  zCExtentUnion box(zCVec3(1, 2, 3));
  zCExtentUnion::Scale({2, 2, 2}, box);
  EXPECT_EQ(box.m_v3HalfExtents, zCVec3(2, 4, 6));

  // The sizes 2, 4 and 6 shrink by 3, and the first stops at 0 instead of becoming -1.
  zCExtentUnion::Grow(box, -3.0f);
  EXPECT_EQ(box.m_v3HalfExtents, zCVec3(0, 1, 3));
  zCExtentUnion coneGrown = Cone(0.5f, 1.0f);
  coneGrown.m_fCylinderRadius = 1.0f;
  zCExtentUnion::Grow(coneGrown, 0.5f); // a cone grows the cylinder's fields
  EXPECT_EQ(coneGrown.m_fCylinderRadius, 1.5f);
  EXPECT_EQ(coneGrown.m_fConeHalfHeight, 1.0f);
}

TEST(zExtentUnion, RandomPointsStayInsideAndUseThreeSteps) {
  const zCExtentUnion kinds[] = {zCExtentUnion(zCVec3(1, 2, 3)), zCExtentUnion(2.0f), zCExtentUnion(1.0f, 2.0f),
                                 Cone(0.5f, 1.0f)};
  for (const zCExtentUnion& e : kinds) {
    zUInt32 state = 12345, expected = 12345;
    // Steps the generator by hand, wrapping as unsigned arithmetic does. Each kind must use
    // exactly three steps, so the sequence after a call does not depend on the shape.
    for (int i = 0; i < 3; ++i) expected = expected * 214013u + 2531011u;
    zCVec3 p;
    zCExtentUnion::RandomPoint(&state, p, e);
    EXPECT_EQ(state, expected) << e.iType;
  }
  zUInt32 state = 7;
  bool belowZ = false;
  for (int i = 0; i < 500; ++i) {
    zCVec3 p;
    zCExtentUnion::RandomPoint(&state, p, kinds[0]);
    EXPECT_TRUE(std::fabs(p.m_fX) <= 1 && std::fabs(p.m_fY) <= 2 && std::fabs(p.m_fZ) <= 3);
    zCExtentUnion::RandomPoint(&state, p, kinds[1]);
    // The small allowance covers rounding in points that land on the surface.
    EXPECT_LE(p.GetNorm(), 2.0f + 1e-5f);
    belowZ = belowZ || p.m_fZ < -0.1f;
    zCExtentUnion::RandomPoint(&state, p, kinds[2]);
    EXPECT_TRUE(p.GetNormXZ() <= 1.0f + 1e-5f && std::fabs(p.m_fY) <= 2.0f);
  }
  // The whole sphere is reached, not only its z >= 0 half.
  EXPECT_TRUE(belowZ);
}

TEST(zExtentUnion, DrawsEachKindWithItsPrimitive) {
  zCMatrix4 m;
  zCMatrix4::SetTranslation(m, {0, 5, 0});
  zCStripRecordingDrawer drawer;
  for (const zCExtentUnion& e : {zCExtentUnion(zCVec3(1, 1, 1)), zCExtentUnion(2.0f), zCExtentUnion(1.0f, 2.0f),
                                 Cone(zPI / 4, 1.0f)}) {
    // The first call draws the shape itself and the second its flat footprint. A cone needs two
    // primitives for the first, which is why eight calls record nine operations.
    zCExtentUnion::DrawEither(e, m, drawer, true);
    zCExtentUnion::DrawEither(e, m, drawer, false);
  }
  EXPECT_EQ(drawer.Ops(), (std::vector<std::string>{"BoxCornersAt", "LineStrip", "Sphere", "CircleAxes", "Cylinder",
                                                    "CircleAxes", "LineStrip", "CircleAxes", "CircleAxes"}));
  // Four corners and the first one again, to close the outline at the height of the centre.
  EXPECT_EQ(drawer.calls[1].points.size(), 5u);
  EXPECT_EQ(drawer.calls[1].points[0], zCVec3(1, 5, 1));
  // This slot carries the two cap heights relative to the centre, not a position.
  EXPECT_EQ(drawer.calls[4].points[0], zCVec3(2, -2, 0)); // top and bottom
  EXPECT_EQ(drawer.calls[6].points[0], zCVec3(0, 4, 0));  // the cone's apex
  EXPECT_NEAR(drawer.calls[8].value, 2.0f, 1e-5f);        // footprint: the base radius at the centre
  EXPECT_EQ(drawer.calls[8].points[0], zCVec3(0, 5, 0));
}

TEST(zExtentUnion, OldFilesWithoutAVersionLoadSizesAsAbsoluteValues) {
  struct Case {
    zUInt16 minor;
    std::vector<std::string> input;
    float radius;
  } const cases[] = {{5, {"1", "-2"}, 2.0f}, {6, {"1", "1", "-2"}, -2.0f}};
  // Before minor version 6 the input starts with the kind, and -2 is loaded as 2. From 6 on one
  // more number comes first, and the sign is kept.
  for (const Case& c : cases) {
    zCExtentUnion e;
    e.m_fCylinderRadius = -4.0f; // another kind's field is left alone
    zCRecordingSerializer loader(false);
    loader.formatVersion = {1, c.minor};
    loader.Feed(c.input);
    ASSERT_TRUE(e.Serialize(loader)) << c.minor;
    EXPECT_EQ(e.m_fSphereRadius, c.radius) << c.minor;
    EXPECT_EQ(e.m_fCylinderRadius, -4.0f);
  }
  zCExtentUnion box;
  zCRecordingSerializer loader(false);
  loader.formatVersion = {1, 5};
  // Kind 0 is the box, whose three sizes each lose their sign.
  loader.Feed({"0", "-1", "2", "-3"});
  ASSERT_TRUE(box.Serialize(loader));
  EXPECT_EQ(box.m_v3HalfExtents, zCVec3(1, 2, 3));
}

TEST(zExtentUnion, TheHalfHeightIsTheExtentAboveTheCentreForEachKind) {
  struct Case {
    zCExtentUnion extent;
    zFloat halfHeight;
  };
  // For a box this is the Y half extent, 4, even where another axis could be larger. For a cone it
  // is half the distance from apex to base.
  const Case cases[] = {
      {zCExtentUnion(3.0f), 3.0f},
      {zCExtentUnion(2.0f, 1.5f), 1.5f},
      {Cone(zPI / 4, 2.5f), 2.5f},
      {zCExtentUnion(zCVec3(1, 4, 3)), 4.0f},
  };
  for (const Case& c : cases) EXPECT_EQ(zCExtentUnion::GetHalfHeight(c.extent), c.halfHeight) << c.extent.iType;
}

TEST(zExtentUnion, TheOrientedBoxKeepsTheFrameAndTheExtentsBox) {
  zCOExtentUnion oriented;
  oriented.m_oExtent = zCExtentUnion(2.0f, 1.0f);
  zCMatrix4::SetRotationEuler(oriented.m_m4Frame, {0.3f, 0.2f, 0.1f});
  zCMatrix4::SetTranslation(oriented.m_m4Frame, {5, 6, 7});
  zCOBox3 box;
  zCOExtentUnion::GetOBox(oriented, box);
  EXPECT_EQ(box.m_m4Transform, oriented.m_m4Frame);
  zCBox3 local;
  zCExtentUnion::GetBox(oriented.m_oExtent, local);
  EXPECT_EQ(box.m_b3Box, local);
  // The height stays 1, the cylinder's half height. Had the frame been applied to the box as well,
  // its position and rotation would count twice.
  EXPECT_EQ(box.m_b3Box.m_v3Max.m_fY, 1.0f) << "the box stays in the extent's own frame";
}
