/*
 * Checks oriented boxes, bounding spheres, cone bounds and the list of collision shapes against
 * values worked out by hand. Box tests build a box with MakeOBox, often in the frame from
 * ScaledTurn, whose rows are not of unit length, so that a result which ignored scale or mixed up
 * axes would miss its number. Shape tests append shapes to a list, walk its links, merge the world
 * boxes and draw into a recording drawer whose logged calls are then compared. Results that pass
 * through rotation or tangents are compared with a tolerance, simple ones exactly.
 */
#include "common/math/zCollisionShape.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zShapes.h"

#include "common/core/zHeap.h"
#include "zRecordingDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

namespace {

// The tolerance is absolute and applies to each component on its own, so it suits the small
// coordinates used here.
void ExpectNear(const zCVec3& a, const zCVec3& b, float tol = 1e-5f) {
  EXPECT_NEAR(a.m_fX, b.m_fX, tol);
  EXPECT_NEAR(a.m_fY, b.m_fY, tol);
  EXPECT_NEAR(a.m_fZ, b.m_fZ, tol);
}

// Writes the two fields directly, so the bounds stay as given even when a minimum exceeds its
// maximum; the SortBounds check relies on that.
zCOBox3 MakeOBox(const zCBox3& box, const zCMatrix4& frame = zCMatrix4::Identity) {
  zCOBox3 o;
  o.m_m4Transform = frame;
  o.m_b3Box = box;
  return o;
}

// A frame turned a quarter about Y, rows of length 2, moved to (10, 0, 0).
zCMatrix4 ScaledTurn() {
  zCMatrix4 m;
  // Local (x, y, z) lands at (10 + 2z, 2y, -2x). The squared row length is 4, the divisor that
  // turns a dot product with a row back into a local coordinate.
  zCMatrix4::SetAxesAndPosition(m, {0, 0, -2}, {0, 2, 0}, {2, 0, 0}, {10, 0, 0});
  return m;
}

} // namespace

TEST(zOBox3, IsInsideIncludesTheBoundsAndDividesBySquaredRowLengths) {
  const zCOBox3 unit = MakeOBox({0, 0, 0, 1, 1, 1});
  EXPECT_TRUE(zCOBox3::IsInside({1, 1, 1}, unit));
  EXPECT_TRUE(zCOBox3::IsInside({0, 0, 0}, unit));
  EXPECT_FALSE(zCOBox3::IsInside({1.0001f, 0.5f, 0.5f}, unit));

  const zCOBox3 scaled = MakeOBox({0, 0, 0, 1, 1, 1}, ScaledTurn());
  // Local (1, 1, 1) is the world point (10, 0, 0) + (0, 0, -2) + (0, 2, 0) + (2, 0, 0).
  EXPECT_TRUE(zCOBox3::IsInside({12, 2, -2}, scaled));
  // The offset from the origin is (1, 1, -1). Its dot product with each row is 2, and 2 / 4 gives
  // local (0.5, 0.5, 0.5).
  EXPECT_TRUE(zCOBox3::IsInside({11, 1, -1}, scaled));
  // World x 12.01 is local z 2.01 * 2 / 4 = 1.005, just past the bound of 1.
  EXPECT_FALSE(zCOBox3::IsInside({12.01f, 1, -1}, scaled));
  zCVec3 closest;
  // World x 20 is local z 5, clamped to 1, which maps back to x 12. The other two coordinates are
  // already inside and stay.
  zCOBox3::ClosestPoint({20, 1, -1}, closest, scaled);
  ExpectNear(closest, {12, 1, -1});
}

TEST(zOBox3, CornersAndFaceCentresFollowTheirNumbering) {
  const zCOBox3 box = MakeOBox({0, 0, 0, 1, 2, 3}, ScaledTurn());
  zCVec3 corners[8];
  // The corner index works as three bits: 1 picks the maximum z and 4 the maximum x, and 7 has all
  // three at their maximum.
  zCOBox3::GetCorners(box, corners);
  ExpectNear(corners[0], {10, 0, 0});
  ExpectNear(corners[1], {16, 0, 0});  // max z only: 3 along the third row (2, 0, 0)
  ExpectNear(corners[4], {10, 0, -2}); // max x only
  ExpectNear(corners[7], {16, 4, -2});
  zCVec3 faces[6];
  zCOBox3::GetFaceCentres(box, faces);
  // The middle of the face at local x = 0 is local (0, 1, 1.5), which maps to (10 + 3, 2, 0).
  ExpectNear(faces[0], {13, 2, 0});  // -X face
  ExpectNear(faces[5], {16, 2, -1}); // +Z face
  zCVec3 centre;
  zCOBox3::GetCentre(centre, box);
  ExpectNear(centre, {13, 2, -1});
  zCVec3 diagonal;
  // Corner 7 minus corner 0 is (6, 4, -2), yet z is expected as +2: the result holds sizes along
  // the world axes, not a signed direction.
  zCOBox3::GetWorldDiagonal(box, diagonal);
  ExpectNear(diagonal, {6, 4, 2});
}

TEST(zOBox3, SpheresInsideAndTouchingTheBox) {
  const zCOBox3 box = MakeOBox({0, 0, 0, 2, 2, 2});
  // The centre is 1 away from all six faces, so radius 1 touches them and still counts as
  // contained.
  EXPECT_TRUE(zCOBox3::ContainsSphere({1, 1, 1}, box, 1.0f));
  EXPECT_FALSE(zCOBox3::ContainsSphere({1, 1, 1}, box, 1.01f));
  // The closest box point is (2, 1, 1), at distance 1, so mere contact counts as overlap.
  EXPECT_TRUE(zCOBox3::OverlapsSphere({3, 1, 1}, box, 1.0f));
  EXPECT_FALSE(zCOBox3::OverlapsSphere({3.01f, 1, 1}, box, 1.0f));
}

TEST(zOBox3, SegmentsGrowthAndWorldBounds) {
  const zCOBox3 box = MakeOBox({0, 0, 0, 1, 1, 1}, ScaledTurn());
  float t = -1.0f;
  // From B outside on the +X side (local +Z) through the box: enters at local z = 1.
  EXPECT_TRUE(zCOBox3::IntersectSegment({10, 1, -1}, {14, 1, -1}, box, &t));
  // Local z runs from 0 to 2 along the segment, so the face at z = 1 is met at world x 12,
  // halfway.
  EXPECT_NEAR(t, 0.5f, 1e-6f);
  // World y 5 is local y 2.5, above the box for the whole segment.
  EXPECT_FALSE(zCOBox3::IntersectSegment({10, 5, -1}, {14, 5, -1}, box, &t));

  zCBox3 world;
  zCOBox3::GetWorldBox(box, world);
  EXPECT_EQ(world, zCBox3(10, 0, -2, 12, 2, 0));
  float xz[4];
  // The four floats are min x, min z, max x, max z; height is dropped.
  zCOBox3::GetWorldBoxXZ(box, xz);
  EXPECT_EQ(xz[0], 10.0f);
  EXPECT_EQ(xz[1], -2.0f);
  EXPECT_EQ(xz[2], 12.0f);
  EXPECT_EQ(xz[3], 0.0f);
  EXPECT_TRUE(zCOBox3::OverlapsBox(box, zCBox3(12, 2, 0, 13, 3, 1))); // touching counts
  EXPECT_FALSE(zCOBox3::OverlapsOBoxBounds(box, MakeOBox({0, 0, 0, 1, 1, 1})));

  zCOBox3 grown = MakeOBox({0, 0, 0, 1, 1, 1});
  // Each side moves out by the full amount, so every edge gets longer by twice the amount, here
  // from 1 to 2.
  zCOBox3::Grow(grown, 0.5f);
  EXPECT_EQ(grown.m_b3Box, zCBox3(-0.5f, -0.5f, -0.5f, 1.5f, 1.5f, 1.5f));
  // Only x and z are reversed here; y is already in order and must stay, so each axis is sorted on
  // its own.
  zCOBox3 reversed = MakeOBox({1, 0, 1, 0, 1, 0});
  zCOBox3::SortBounds(reversed);
  EXPECT_EQ(reversed.m_b3Box, zCBox3(0, 0, 0, 1, 1, 1));
}

TEST(zOBox3, BoundingSpheresOfPointsAndCones) {
  zCSphere s;
  // The centre is the midpoint and the radius half the distance. The squared radius is stored as
  // well and has to match.
  zCSphere::SetFromPoints(s, {0, 0, 0}, {0, 4, 0});
  EXPECT_EQ(s.m_v3Center, zCVec3(0, 2, 0));
  EXPECT_EQ(s.m_fRadius, 2.0f);
  EXPECT_EQ(s.m_fSquareRadius, 4.0f);

  // A cone of no width: the sphere on its axis as diameter.
  zCSphere::SetFromCone(s, {1, 0, 0}, {0, 1, 0}, 0.0f, 6.0f);
  EXPECT_EQ(s.m_v3Center, zCVec3(1, 3, 0));
  EXPECT_EQ(s.m_fRadius, 3.0f);
  // A wide cone: the sphere passes through the apex and the rim.
  zCSphere::SetFromCone(s, {0, 0, 0}, {0, 1, 0}, 0.5f, 2.0f);
  EXPECT_NEAR(zCVec3::Distance(s.m_v3Center, {0, 0, 0}), s.m_fRadius, 1e-5f);
  // The angle is measured from the axis, so the rim has radius 2 * tan(0.5), about 1.093, at
  // height 2. A centre on the axis at height 1.298 is equally far from apex and rim.
  EXPECT_NEAR(zCVec3::Distance(s.m_v3Center, {2 * std::tan(0.5f), 2, 0}), s.m_fRadius, 1e-5f);

  zCVec3 min, max;
  // The length comes before the angle here, the reverse of SetFromCone. At 45 degrees the rim
  // radius equals the length, 2.
  zConeBounds({0, 0, 0}, {0, 1, 0}, 2.0f, zPI / 4, min, max);
  ExpectNear(min, {-2, 0, -2});
  ExpectNear(max, {2, 2, 2});

  zCVec3 points[2] = {{2, 0, 0}, {1, 0, 1}};
  zCQuaternion quarter;
  zCQuaternion::SetFromEuler(quarter, {0, zHALF_PI, 0});
  // Points are turned in place. The first is (1, 0, 0) from the pivot, which a quarter turn about
  // Y takes to (0, 0, -1), giving (1, 0, -1).
  zRotatePointsAboutPivot(quarter, {1, 0, 0}, points, 2);
  ExpectNear(points[0], {1, 0, -1});
  ExpectNear(points[1], {2, 0, 0});
}

namespace {

// A shape that logs its destruction.
class zCLoggingShape : public zCCollisionShape {
public:
  // Keeps a reference to the log, which must therefore outlive the shape, since the destructor
  // writes to it.
  zCLoggingShape(int id, std::vector<int>& log) : zCCollisionShape(0, zCMatrix4::Identity), m_iId(id), m_rLog(log) {}
  ~zCLoggingShape() override { m_rLog.push_back(m_iId); }
  void AddWorldBox(zCBox3&) const override {}
  int m_iId;
  std::vector<int>& m_rLog;
};

} // namespace

TEST(zCollisionShape, TheListOwnsItsShapesAndDestroysThemLastFirst) {
  zCCollisionShapeList list;
  zCCollisionShapeList::Clear(list); // empty: nothing happens
  EXPECT_EQ(list.m_uCount, 0u);

  std::vector<int> log;
  zCLoggingShape* shapes[3];
  for (int i = 0; i < 3; ++i) {
    // The list destroys the shapes it is given, so each one is built in zAlloc memory instead of
    // on the stack. The pointers kept in shapes dangle after Clear.
    shapes[i] = new (zAlloc(sizeof(zCLoggingShape))) zCLoggingShape(i, log);
    zCCollisionShapeList::Append(list, shapes[i]);
  }
  EXPECT_EQ(list.m_uCount, 3u);
  EXPECT_EQ(list.m_pFirst, shapes[0]);
  EXPECT_EQ(list.m_pLast, shapes[2]);
  EXPECT_EQ(shapes[1]->m_pPrev, shapes[0]);
  EXPECT_EQ(shapes[1]->m_pNext, shapes[2]);
  EXPECT_EQ(shapes[2]->m_pList, &list);

  // Leaves no shape that could still write to log, which goes out of scope before list does.
  zCCollisionShapeList::Clear(list);
  EXPECT_EQ(log, (std::vector<int>{2, 1, 0}));
  EXPECT_EQ(list.m_uCount, 0u);
  EXPECT_EQ(list.m_pFirst, nullptr);
  EXPECT_EQ(list.m_pLast, nullptr);
}

TEST(zCollisionShape, ShapesAddTheirWorldBoxesAndDrawThroughTheirFrames) {
  zCCollisionShapeList list;
  const zCBox3 unit(0, 0, 0, 1, 1, 1);
  // The returned reference points at the shape held by the list, so changing its frame afterwards
  // moves the listed shape.
  zCCollisionShapeBox& box = zCCollisionShapeList::AddBox(list, &unit);
  zCMatrix4::SetTranslation(box.m_m4Frame, {5, 0, 0});
  EXPECT_EQ(box.m_uType, zCCollisionShape::kBoxType);
  EXPECT_EQ(zCCollisionShapeList::AddBox(list).m_b3Box, zCBox3());

  zSTriangleMesh mesh;
  for (const zCVec3& p : {zCVec3(0, 0, 0), zCVec3(0, 3, 0), zCVec3(1, 0, 0)}) {
    zSVertex v;
    v.m_v3Position = p;
    mesh.m_aVertices.Append(v);
  }
  zCMatrix4 up;
  zCMatrix4::SetTranslation(up, {0, 1, 0});
  zCCollisionShapeMesh& meshShape = zCCollisionShapeList::AddMesh(list, up, mesh);
  EXPECT_EQ(meshShape.m_uType, zCCollisionShape::kMeshType);
  zCCollisionShapeList::AddMesh(list, up, zSTriangleMesh()); // no vertices, no bounds
  EXPECT_EQ(list.m_uCount, 4u);

  zCBox3 bounds = zCBox3::Empty;
  for (zCCollisionShape* s = list.m_pFirst; s; s = s->m_pNext) s->AddWorldBox(bounds);
  // The moved unit box covers x 5 to 6. The mesh, raised by 1, covers y 1 to 4, and its x starts
  // at 0.
  EXPECT_EQ(bounds, zCBox3(0, 0, 0, 6, 4, 1));

  // The shape frame applies first, then the drawing matrix.
  zCMatrix4 m;
  zCMatrix4::SetTranslation(m, {0, 0, 7});
  zSGoDrawParams go;
  go.m_cColor = {0, 0, 1, 1};
  go.m_oDrawParams.m_fWidth = 3.0f;
  zCRecordingDrawer drawer;
  box.Draw(m, drawer, go);
  meshShape.Draw(m, drawer, go);
  // Stops the test when a call is missing, because the checks below index into calls.
  ASSERT_EQ(drawer.Ops(), (std::vector<std::string>{"BoxCornersAt", "TriangleMeshAt"}));
  EXPECT_EQ(drawer.calls[0].matrix.GetTranslation(), zCVec3(5, 0, 7));
  EXPECT_EQ(drawer.calls[0].params.m_fWidth, 3.0f);
  EXPECT_EQ(drawer.calls[1].matrix.GetTranslation(), zCVec3(0, 1, 7));
  EXPECT_EQ(drawer.calls[1].params.m_cColor, zCColor(0, 0, 1, 1));
  // The mesh takes its colour from the m_cColor of go but not the width of 3, whereas the box
  // passes that width on.
  EXPECT_EQ(drawer.calls[1].params.m_fWidth, 1.0f);
}
