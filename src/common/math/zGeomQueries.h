#pragma once
// The geometric questions of physics, picking, ground following, gameplay gates and editor selection:
// segments against boxes, spheres, planes, rings and arc gates; rays against triangles; boxes, spheres
// and cones against planes and each other; points in polygons.
//
// A plane here is {n, d} with n unnormalised unless stated: in front means n.p > d, behind n.p < d.

#include "common/math/zPlane.h"
#include "common/math/zShapes.h"

// Slab test of segment BA against the box. t (written only on a hit, when given) is measured from B
// towards A: the entry point is B + t(A - B), and t = 0 when B lies inside.
zBool zIntersectSegmentBox(const zCVec3& a, const zCVec3& max, const zCVec3& b, const zCVec3& min, zFloat* t);
zBool zIntersectSegmentBox(const zCVec3& a, const zCBox3& box, const zCVec3& b, zFloat* t);

// The ray from P0 through P1 against a triangle, with a barycentric tolerance of 0.01 (points just
// outside an edge hit). -1: degenerate triangle; 0: no hit; 1: hit at P0 + t(P1 - P0), t >= 0 with no
// upper bound; 2: the ray lies in the triangle's plane (t not written).
zInt zIntersectRayTriangle(const zCVec3& p0, const zCVec3& p1, const zCVec3& v0, const zCVec3& v1, const zCVec3& v2,
                           zFloat& t);

// Segment P0P1 against a sphere. Three questions by the outputs given:
// - none: the segment starts inside or on the sphere and ends on or outside it;
// - only the first: the line meets the sphere at all (true whenever it does); the first output gets the
//   point of the line nearest the centre when that lies in [P0, P1);
// - both: the exit crossing lies in [P0, P1); the first output gets the exit, the second the entry.
zBool zIntersectSegmentSphere(const zCVec3& centre, const zCVec3& p0, const zCVec3& p1, zFloat radius, zCVec3* out1,
                              zCVec3* out2);

// Crossing of the plane with segment P0P1 (false outside it), with the line through them (false only
// when parallel), and the line parameter t = (d - n.P0)/(n.P1 - n.P0) alone.
zBool zIntersectSegmentPlane(const zCVec3& p1, const zCVec3& p0, const zCPlane& plane, zCVec3& out);
zBool zIntersectLinePlane(const zCVec3& p1, const zCVec3& p0, const zCPlane& plane, zCVec3& out);
zBool zIntersectLinePlaneParameter(const zCVec3& p1, const zCVec3& p0, const zCPlane& plane, zFloat& t);

// Where the line from A through B crosses the horizontal plane of a ring, within tol of radius R. The
// parameter t (from A towards B) is written whenever the line is not parallel, and not range-checked.
zBool zSegmentCrossesRing(const zCVec3& centre, const zCVec3& b, const zCVec3& a, zFloat radius, zFloat tol, zFloat& t);

// A gate: a ring in the plane of U and V, open between two angles atan2(r.U, r.V).
struct zSArcGate {
  zFloat m_fRadius = 0.0f;
  zFloat m_fMinAngle = 0.0f;
  zFloat m_fMaxAngle = 0.0f;
  zCVec3 m_v3Centre;
  zCVec3 m_v3AxisU;
  zCVec3 m_v3AxisV;
};
zBool zSegmentCrossesArcGate(const zSArcGate& gate, const zCVec3& b, const zCVec3& a, zFloat tol, zFloat& t);

// Every corner strictly behind / in front.
zBool zIsBoxBehindPlane(const zCBox3& box, const zCPlane& plane);
zBool zIsBoxInFrontOfPlane(const zCBox3& box, const zCPlane& plane);
// Some point of the box lies strictly behind the plane n.p = d.
zBool zBoxReachesBehindPlane(const zCVec3& n, const zCVec3& max, const zCVec3& min, zFloat d);
zBool zBoxReachesBehindPlane(const zCPlane& plane, const zCBox3& box);
// The same for the plane of a triangle (normal (P3 - P1) x (P3 - P0)); false for a degenerate one.
zBool zBoxReachesBehindTriangle(const zCVec3& p0, const zCVec3& p1, const zCVec3& p3, const zCVec3& max,
                                const zCVec3& min);
zBool zBoxReachesBehindTriangle(const zCVec3& p0, const zCVec3& p1, const zCVec3& p3, const zCBox3& box);
// n.c > d + r.
zBool zIsSphereInFrontOfPlane(const zCSphere& sphere, const zCPlane& plane);
zBool zSphereOverlapsBox(const zCVec3& min, const zCVec3& max, const zCVec3& centre, zFloat radius);

// Cones: apex, unit axis, height along it, half angle in radians.
zBool zIsConeInFrontOfPlane(const zCVec3& n, const zCVec3& axis, const zCVec3& apex, zFloat height, zFloat halfAngle,
                            zFloat d);
zBool zConeReachesBehindPlane(const zCPlane& plane, const zCCone& cone);
zBool zSphereOverlapsCone(const zCVec3& apex, const zCVec3& axis, const zCVec3& centre, zFloat radius, zFloat height,
                          zFloat halfAngle);
// Conservative: may answer true for a box near the cone that does not touch it.
zBool zBoxMayOverlapCone(const zCVec3& min, const zCVec3& max, const zCVec3& apex, const zCVec3& axis, zFloat height,
                         zFloat halfAngle);

// The volume the editor selects with: an apex and the four corners of a rectangle, with the four side
// planes (plane i through the apex and corners i, i + 1). The corners are given in the order that puts
// the volume in front of every plane.
class zCSelectionPyramid {
public:
  zCVec3 m_v3Apex;
  zCVec3 m_av3Corners[4];
  zCPlane m_aPlanes[4];

  static void Build(const zCVec3& apex, const zCVec3& c1, const zCVec3& c2, const zCVec3& c3, const zCVec3& c4,
                    zCSelectionPyramid& out);
  // False only when all eight corners lie strictly behind one side plane.
  static zBool TouchesBox(const zCSelectionPyramid& pyramid, const zCBox3& box);
  static zBool TouchesOBox(const zCOBox3& box, const zCSelectionPyramid& pyramid);
};

// The fraction along B -> A of a point lying (within about 8 degrees) on segment AB, else -1.
zFloat zPointOnSegmentFraction(const zCVec3& a, const zCVec3& b, const zCVec3& p);
// Winding test in the ground plane (x, z); the polygon is closed implicitly.
zBool zIsInsidePolygonXZ(const zCVec3& p, const zCVec3* polygon, zUInt count);
