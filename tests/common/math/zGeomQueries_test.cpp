#include "common/math/zGeomQueries.h"

#include "common/math/zTriangleMesh.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const zCVec3& a, const zCVec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.m_fX, b.m_fX, tol);
  EXPECT_NEAR(a.m_fY, b.m_fY, tol);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

zSTriangleMesh MakeMesh(std::initializer_list<zCVec3> positions, std::initializer_list<zSTriangle> triangles) {
  zSTriangleMesh mesh;
  for (const zCVec3& p : positions) {
    zSVertex v;
    v.m_v3Position = p;
    mesh.m_aVertices.Append(v);
  }
  for (const zSTriangle& t : triangles) mesh.m_aTriangles.Append(t);
  return mesh;
}

} // namespace

TEST(zGeomQueries, SegmentBoxMeasuresTheEntryFromB) {
  const zCBox3 box(0, 0, 0, 1, 1, 1);
  struct Case {
    zCVec3 a, b;
    bool hit;
    float t;
  } const cases[] = {
      {{5, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.0f},   // B inside
      {{0.5f, 0.5f, 0.5f}, {-1, 0.5f, 0.5f}, true, 2.0f / 3.0f}, // enters at x = 0
      {{-1, 0.5f, 0.5f}, {3, 0.5f, 0.5f}, true, 0.5f},     // through, from the +X side
      {{0.5f, 2, 0.5f}, {0.5f, 3, 0.5f}, false, 0.0f},     // wholly above the Y slab
      {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, true, 0.0f}, // a point inside
  };
  for (const Case& c : cases) {
    float t = -7.0f;
    EXPECT_EQ(zIntersectSegmentBox(c.a, box, c.b, &t), c.hit);
    EXPECT_NEAR(t, c.hit ? c.t : -7.0f, 1e-6f); // a miss leaves t alone
  }
  EXPECT_TRUE(zIntersectSegmentBox({5, 0.5f, 0.5f}, box, {0.5f, 0.5f, 0.5f}, nullptr));
}

TEST(zGeomQueries, RayTriangleHasATolerantEdgeAndFourCodes) {
  const zCVec3 v0(0, 0, 0), v1(1, 0, 0), v2(0, 0, 1);
  struct Case {
    zCVec3 p0, p1;
    int code;
  } const cases[] = {
      {{0.25f, 1, 0.25f}, {0.25f, -1, 0.25f}, 1},   // inside
      {{0, 1, 0.5f}, {0, -1, 0.5f}, 1},             // on the edge x = 0
      {{-0.005f, 1, 0.5f}, {-0.005f, -1, 0.5f}, 1}, // just beyond it
      {{-0.02f, 1, 0.5f}, {-0.02f, -1, 0.5f}, 0},   // beyond the tolerance
      {{0.25f, -1, 0.25f}, {0.25f, -2, 0.25f}, 0},  // starts on the far side, points away
      {{-1, 0, 0.2f}, {2, 0, 0.2f}, 2},             // in the plane
      {{0.25f, 1, 0.25f}, {0.25f, 0.5f, 0.25f}, 1}, // no upper bound: t = 2
  };
  for (const Case& c : cases) {
    float t = -1.0f;
    EXPECT_EQ(zIntersectRayTriangle(c.p0, c.p1, v0, v1, v2, t), c.code) << c.p0.m_fX << " " << c.p0.m_fY;
  }
  float t = 0.0f;
  zIntersectRayTriangle({0.25f, 1, 0.25f}, {0.25f, 0.5f, 0.25f}, v0, v1, v2, t);
  EXPECT_FLOAT_EQ(t, 2.0f);
  EXPECT_EQ(zIntersectRayTriangle({0, 1, 0}, {0, -1, 0}, v0, v1, {2, 0, 0}, t), -1);
}

TEST(zGeomQueries, SegmentSphereAnswersThreeQuestions) {
  const zCVec3 c(0, 0, 0);
  // Beside the sphere: no crossing for any form.
  zCVec3 o1, o2;
  EXPECT_FALSE(zIntersectSegmentSphere(c, {-2, 2, 0}, {2, 2, 0}, 1.0f, nullptr, nullptr));
  EXPECT_FALSE(zIntersectSegmentSphere(c, {-2, 2, 0}, {2, 2, 0}, 1.0f, &o1, nullptr));
  EXPECT_FALSE(zIntersectSegmentSphere(c, {-2, 2, 0}, {2, 2, 0}, 1.0f, &o1, &o2));

  // No outputs: starts inside and ends outside.
  EXPECT_TRUE(zIntersectSegmentSphere(c, {0, 0, 0}, {2, 0, 0}, 1.0f, nullptr, nullptr));
  EXPECT_FALSE(zIntersectSegmentSphere(c, {-2, 0, 0}, {2, 0, 0}, 1.0f, nullptr, nullptr));
  EXPECT_FALSE(zIntersectSegmentSphere(c, {0, 0, 0}, {0.5f, 0, 0}, 1.0f, nullptr, nullptr));

  // The first output only: any line meeting the sphere, the nearest point to the centre.
  zCVec3 nearest(9, 9, 9);
  EXPECT_TRUE(zIntersectSegmentSphere(c, {-2, 0.5f, 0}, {2, 0.5f, 0}, 1.0f, &nearest, nullptr));
  ExpectNear(nearest, {0, 0.5f, 0});
  nearest = {9, 9, 9};
  EXPECT_TRUE(zIntersectSegmentSphere(c, {2, 0, 0}, {3, 0, 0}, 1.0f, &nearest, nullptr));
  EXPECT_EQ(nearest, zCVec3(9, 9, 9));

  // Both outputs: exit first, entry second.
  EXPECT_TRUE(zIntersectSegmentSphere(c, {-2, 0, 0}, {2, 0, 0}, 1.0f, &o1, &o2));
  ExpectNear(o1, {1, 0, 0});
  ExpectNear(o2, {-1, 0, 0});
}

TEST(zGeomQueries, SegmentsCrossPlanesRingsAndGates) {
  const zCPlane floor({0, 1, 0}, 1.0f);
  zCVec3 out;
  EXPECT_TRUE(zIntersectSegmentPlane({0, 3, 0}, {0, -1, 0}, floor, out));
  EXPECT_EQ(out, zCVec3(0, 1, 0));
  EXPECT_FALSE(zIntersectSegmentPlane({0, 3, 0}, {0, 2, 0}, floor, out));
  EXPECT_TRUE(zIntersectLinePlane({0, 3, 0}, {0, 2, 0}, floor, out));
  EXPECT_EQ(out, zCVec3(0, 1, 0));
  EXPECT_FALSE(zIntersectLinePlane({1, 2, 0}, {0, 2, 0}, floor, out));

  const zCVec3 centre(0, 5, 0);
  float t = -1.0f;
  // Parallel to the ring's plane.
  EXPECT_FALSE(zSegmentCrossesRing(centre, {3, 5, 0}, {-3, 5, 0}, 2.0f, 0.5f, t));
  // Crossings at R - tol, R + tol count; just beyond does not.
  for (float x : {1.5f, 2.5f}) {
    EXPECT_TRUE(zSegmentCrossesRing(centre, {x, 4, 0}, {x, 6, 0}, 2.0f, 0.5f, t)) << x;
    EXPECT_FLOAT_EQ(t, 0.5f);
  }
  EXPECT_FALSE(zSegmentCrossesRing(centre, {2.6f, 4, 0}, {2.6f, 6, 0}, 2.0f, 0.5f, t));

  // A gate in the XY plane open over angles 0..pi/2 of atan2(r.U, r.V).
  zSArcGate gate;
  gate.m_fRadius = 2.0f;
  gate.m_fMinAngle = 0.0f;
  gate.m_fMaxAngle = zHALF_PI;
  gate.m_v3AxisU = {1, 0, 0};
  gate.m_v3AxisV = {0, 1, 0};
  EXPECT_TRUE(zSegmentCrossesArcGate(gate, {1.414f, 1.414f, 1}, {1.414f, 1.414f, -1}, 0.1f, t));
  EXPECT_FALSE(zSegmentCrossesArcGate(gate, {-1.414f, 1.414f, 1}, {-1.414f, 1.414f, -1}, 0.1f, t));
}

TEST(zGeomQueries, BoxesAgainstPlanesAndTriangles) {
  const zCBox3 box(0, 0, 0, 1, 1, 1);
  EXPECT_TRUE(zIsBoxBehindPlane(box, zCPlane({1, 0, 0}, 1.5f)));
  EXPECT_FALSE(zIsBoxBehindPlane(box, zCPlane({1, 0, 0}, 1.0f))); // touching is not behind
  EXPECT_TRUE(zIsBoxInFrontOfPlane(box, zCPlane({0, 1, 0}, -0.5f)));
  EXPECT_FALSE(zIsBoxInFrontOfPlane(box, zCPlane({0, 1, 0}, 0.0f)));
  EXPECT_TRUE(zBoxReachesBehindPlane(zCPlane({-1, 0, 0}, -0.5f), box));
  EXPECT_FALSE(zBoxReachesBehindPlane(zCPlane({-1, 0, 0}, -1.0f), box));
  EXPECT_TRUE(zBoxReachesBehindTriangle({0, 0.5f, 0}, {0, 0.5f, 1}, {1, 0.5f, 0}, box));
  EXPECT_FALSE(zBoxReachesBehindTriangle({0, 0, 0}, {0.01f, 0, 0}, {0.02f, 0, 0}, box)); // degenerate
  EXPECT_TRUE(zSphereOverlapsBox(box.m_v3Min, box.m_v3Max, {2, 0.5f, 0.5f}, 1.0f));
  EXPECT_FALSE(zSphereOverlapsBox(box.m_v3Min, box.m_v3Max, {2.01f, 0.5f, 0.5f}, 1.0f));
  EXPECT_TRUE(zIsSphereInFrontOfPlane(zCSphere({0, 3, 0}, 1.0f), zCPlane({0, 1, 0}, 1.5f)));
  EXPECT_FALSE(zIsSphereInFrontOfPlane(zCSphere({0, 3, 0}, 1.0f), zCPlane({0, 1, 0}, 2.0f)));
}

TEST(zGeomQueries, ConesAgainstPlanesSpheresAndBoxes) {
  // An upright cone from the origin, height 2, half angle 45 degrees: base radius 2 at y = 2.
  const zCVec3 apex(0, 0, 0), up(0, 1, 0);
  const float h = 2.0f, a = zPI / 4;
  EXPECT_TRUE(zIsConeInFrontOfPlane({0, 1, 0}, up, apex, h, a, -0.5f));
  EXPECT_FALSE(zIsConeInFrontOfPlane({0, 1, 0}, up, apex, h, a, 0.0f));
  EXPECT_FALSE(zIsConeInFrontOfPlane({1, 0, 0}, up, apex, h, a, -1.0f)); // the rim reaches x = -2
  EXPECT_TRUE(zIsConeInFrontOfPlane({1, 0, 0}, up, apex, h, a, -2.5f));
  EXPECT_TRUE(zConeReachesBehindPlane(zCPlane({1, 0, 0}, -1.0f), zCCone(apex, up, h, a)));

  EXPECT_TRUE(zSphereOverlapsCone(apex, up, {0, 1, 0}, 0.1f, h, a));    // on the axis
  EXPECT_TRUE(zSphereOverlapsCone(apex, up, {1.5f, 1, 0}, 0.4f, h, a)); // reaches the side
  EXPECT_FALSE(zSphereOverlapsCone(apex, up, {2, 1, 0}, 0.5f, h, a));   // beside the side
  EXPECT_FALSE(zSphereOverlapsCone(apex, up, {0, 3, 0}, 0.5f, h, a));   // above the base
  EXPECT_TRUE(zSphereOverlapsCone(apex, up, {0, -0.5f, 0}, 0.6f, h, a)); // round the apex

  EXPECT_TRUE(zBoxMayOverlapCone({-0.1f, 0.9f, -0.1f}, {0.1f, 1.1f, 0.1f}, apex, up, h, a));
  EXPECT_FALSE(zBoxMayOverlapCone({5, 5, 5}, {6, 6, 6}, apex, up, h, a));
}

// Spheres and boxes centred on a slanted cone's axis, where the cosine of the angle off the axis
// rounds above 1: each lies straight ahead of the apex, well within the height.
TEST(zGeomQueries, ASphereOrBoxOnASlantedConesAxisOverlapsIt) {
  const struct {
    zCVec3 apex;
    zCVec3 target;
    float radius;
  } cases[] = {
      {{0, 30, 30}, {0, 0, 40}, 1.06f},  // a light above and behind a ship, pointing down at it
      {{0, 30, -10}, {0, 0, 0}, 0.5f},
      {{3, 7, -2}, {-4, 1, 5}, 0.2f},
      {{-120, 60, 400}, {0, 0, 0}, 2.0f},
  };
  for (const auto& c : cases) {
    zCVec3 axis = c.target - c.apex;
    const float distance = axis.GetNorm();
    axis.Normalize();
    for (const float halfAngle : {0.1f, 0.392699f, 1.0f}) {
      SCOPED_TRACE(::testing::Message() << "apex " << c.apex.m_fX << ", " << c.apex.m_fY << ", " << c.apex.m_fZ
                                        << " half angle " << halfAngle);
      EXPECT_TRUE(zSphereOverlapsCone(c.apex, axis, c.target, c.radius, 2.0f * distance, halfAngle));
      const zCVec3 half(c.radius, c.radius, c.radius);
      EXPECT_TRUE(zBoxMayOverlapCone(c.target - half, c.target + half, c.apex, axis, 2.0f * distance, halfAngle));
    }
  }
}

TEST(zGeomQueries, ASelectionPyramidTouchesBoxesInsideIt) {
  zCSelectionPyramid pyramid;
  zCSelectionPyramid::Build({0, 0, 0}, {-1, -1, 5}, {1, -1, 5}, {1, 1, 5}, {-1, 1, 5}, pyramid);
  for (const zCPlane& p : pyramid.m_aPlanes) EXPECT_NEAR(p.m_v3Normal.GetNorm(), 1.0f, 1e-6f);
  EXPECT_TRUE(zCSelectionPyramid::TouchesBox(pyramid, zCBox3(-0.1f, -0.1f, 2, 0.1f, 0.1f, 3)));
  EXPECT_FALSE(zCSelectionPyramid::TouchesBox(pyramid, zCBox3(3, -0.1f, 2, 4, 0.1f, 3)));
  zCOBox3 moved;
  moved.m_b3Box = zCBox3(3, -0.1f, 2, 4, 0.1f, 3);
  zCMatrix4::SetTranslation(moved.m_m4Transform, {-3.5f, 0, 0});
  EXPECT_TRUE(zCSelectionPyramid::TouchesOBox(moved, pyramid));
}

TEST(zGeomQueries, PointsOnSegmentsAndInPolygons) {
  EXPECT_FLOAT_EQ(zPointOnSegmentFraction({0, 0, 0}, {4, 0, 0}, {1, 0, 0}), 0.75f);
  EXPECT_EQ(zPointOnSegmentFraction({0, 0, 0}, {4, 0, 0}, {1, 1, 0}), -1.0f);
  EXPECT_EQ(zPointOnSegmentFraction({0, 0, 0}, {4, 0, 0}, {5, 0, 0}), -1.0f);

  const zCVec3 square[4] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
  EXPECT_TRUE(zIsInsidePolygonXZ({1, 7, 1}, square, 4));
  EXPECT_FALSE(zIsInsidePolygonXZ({3, 0, 1}, square, 4));
  EXPECT_FALSE(zIsInsidePolygonXZ({1, 0, 1}, square, 0));
}

TEST(zGeomQueries, MeshRaycastsFindTheNearestTheFirstAndTheFrontFaces) {
  // Two floors: y = 0 then y = 1 in triangle order, both wound to face +Y... and one degenerate.
  const zSTriangleMesh mesh = MakeMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, -1},
                                        {0, 0, 0}},
                                       {{6, 6, 6}, {0, 1, 2}, {3, 4, 5}});
  zCVec3 out;
  ASSERT_TRUE(zSTriangleMesh::RaycastNearest(mesh, {-0.5f, 5, -0.5f}, {-0.5f, -5, -0.5f}, out));
  ExpectNear(out, {-0.5f, 1, -0.5f});
  ASSERT_TRUE(zSTriangleMesh::RaycastFirst(mesh, {-0.5f, 5, -0.5f}, {-0.5f, -5, -0.5f}, out));
  ExpectNear(out, {-0.5f, 0, -0.5f});
  // From below both floors face away.
  EXPECT_FALSE(zSTriangleMesh::RaycastFrontFaces({-0.5f, 5, -0.5f}, mesh, {-0.5f, -5, -0.5f}, out));
  ASSERT_TRUE(zSTriangleMesh::RaycastFrontFaces({-0.5f, -5, -0.5f}, mesh, {-0.5f, 5, -0.5f}, out));
  ExpectNear(out, {-0.5f, 0, -0.5f});
  EXPECT_FALSE(zSTriangleMesh::RaycastNearest(zSTriangleMesh(), {0, 5, 0}, {0, -5, 0}, out));
}

TEST(zGeomQueries, HeightUnderAPointComesFromTheFirstFlatEnoughTriangle) {
  zSTriangleMesh floor = MakeMesh({{-5, 2, -5}, {-5, 2, 5}, {5, 2, -5}}, {{0, 1, 2}});
  floor.m_aVertices[0].m_oColor = {0.5f, 0.5f, 0.5f, 1};
  zCVec3 out;
  zCColor colour;
  ASSERT_TRUE(zSTriangleMesh::GetHeightAt(floor, {-1, 40, -1}, out, &colour));
  ExpectNear(out, {-1, 2, -1});
  EXPECT_EQ(colour, zCColor(0.5f, 0.5f, 0.5f, 1));
  EXPECT_FALSE(zSTriangleMesh::GetHeightAt(floor, {4, 0, 4}, out));

  const zSTriangleMesh wall = MakeMesh({{0, 0, -5}, {0, 5, -5}, {0.01f, 0, 5}}, {{0, 1, 2}});
  EXPECT_FALSE(zSTriangleMesh::GetHeightAt(wall, {0, 0, 0}, out));
}
