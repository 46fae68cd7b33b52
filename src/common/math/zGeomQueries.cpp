/*
 * Answers overlap, crossing and culling questions between segments, rays, planes, boxes, spheres,
 * cones and triangles, then builds mesh raycasts and a height lookup on the single-triangle ray
 * test. Planes are taken as n.x = distance, with the front where n.x is larger. Several functions
 * take the far end before the near end, or max before min, so argument order matters at each call.
 * Sums run in double and are rounded to float at chosen points; moving an F() can flip a
 * borderline answer.
 */
#include "common/math/zGeomQueries.h"

#include "common/math/zApproach.h"
#include "common/math/zTriangleMesh.h"

#include <algorithm>
#include <cfloat>
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// One slab of the segment-box test: narrows [t0, t1]; false when the segment misses the slab or the
// interval empties.
zBool Slab(zFloat a, zFloat b, zFloat lo, zFloat hi, zFloat& t0, zFloat& t1) {
  // The fraction runs from b (0) to a (1). With a = 10, b = 0, lo = 2 and hi = 4 the entry is 0.2
  // and the exit 0.4. When a == b the early return leaves only values within the slab, so no
  // division by a - b is reached.
  zFloat entry, exit;
  if (a > b) {
    if (b > hi || a < lo) return false;
    entry = b < lo ? F((D(lo) - b) / (D(a) - b)) : 0.0f;
    exit = a > hi ? F((D(hi) - b) / (D(a) - b)) : 1.0f;
  } else {
    if (a > hi || b < lo) return false;
    entry = b > hi ? F((D(hi) - b) / (D(a) - b)) : 0.0f;
    exit = a < lo ? F((D(lo) - b) / (D(a) - b)) : 1.0f;
  }
  if (entry > t0) t0 = entry;
  if (exit < t1) t1 = exit;
  return t0 <= t1;
}

zCVec3 Blend(const zCVec3& p, const zCVec3& q, zFloat t) {
  // p(1 - t) + qt
  return zCVec3::Lerp(p, q, t);
}

// Compares squares, so no root is needed: radius 5 and tol 0.5 accept 20.25 to 30.25, ends
// included. tol must not exceed radius, because squaring drops the sign of lo.
zBool RingDistanceFits(const zCVec3& p, const zCVec3& centre, zFloat radius, zFloat tol) {
  const D s = zCVec3::SquaredDistance(p, centre);
  const D lo = D(radius) - tol, hi = D(radius) + tol;
  return F(lo * lo) <= s && s <= F(hi * hi);
}

} // namespace

zBool zIntersectSegmentBox(const zCVec3& a, const zCVec3& max, const zCVec3& b, const zCVec3& min, zFloat* t) {
  zFloat t0 = 0.0f, t1 = 1.0f;
  for (zInt k = 0; k < 3; ++k) {
    if (!Slab(a[k], b[k], min[k], max[k], t0, t1)) return false;
  }
  // The entry fraction is measured from b and stays 0 when b is already inside the box. A miss
  // leaves *t unwritten.
  if (t) *t = t0;
  return true;
}

zBool zIntersectSegmentBox(const zCVec3& a, const zCBox3& box, const zCVec3& b, zFloat* t) {
  return zIntersectSegmentBox(a, box.m_v3Max, b, box.m_v3Min, t);
}

zInt zIntersectRayTriangle(const zCVec3& p0, const zCVec3& p1, const zCVec3& v0, const zCVec3& v1, const zCVec3& v2,
                           zFloat& t) {
  const zCVec3 e1 = v1 - v0, e2 = v2 - v0;
  const zCVec3 n = zCVec3::Cross(e1, e2);
  // Results are -1 for a triangle without area, 2 for a parallel ray lying in its plane, 0 for a
  // miss and 1 for a hit; t is written only for 1.
  if (n.IsZero()) return -1;
  const zCVec3 dir = p1 - p0;
  const zFloat a = zFlipSign(zCVec3::Dot(n, p0 - v0));
  const zFloat b = zCVec3::Dot(n, dir);
  if (D(zAbs(b)) < D(1e-8f)) return a == 0.0f ? 2 : 0;
  const zFloat r = F(D(a) / b);
  // Only the part behind p0 is cut off. r may exceed 1, so the ray runs on past p1.
  if (r < 0.0f) return 0;
  const zCVec3 i = zCVec3::AddScaled(p0, dir, r);
  const zCVec3 w = i - v0;
  // Solves w = s e1 + q e2 by dot products. For e1 = (1, 0, 0), e2 = (0, 0, 1) and w = (0.25, 0,
  // 0.5), det is -1, s is 0.25 and q is 0.5. The 0.01 slack keeps rays from slipping between
  // triangles that share an edge.
  const D uu = zCVec3::Dot(e1, e1), uv = zCVec3::Dot(e1, e2), vv = zCVec3::Dot(e2, e2);
  const D wu = zCVec3::Dot(w, e1), wv = zCVec3::Dot(w, e2);
  const D det = F(uv * uv - uu * vv);
  const D s = F((uv * wv - vv * wu) / det);
  if (s < D(-0.01f) || s > D(1.01f)) return 0;
  const D q = F((uv * wu - uu * wv) / det);
  if (q < D(-0.01f) || F(s + q) > D(1.01f)) return 0;
  t = r;
  return 1;
}

zBool zIntersectSegmentSphere(const zCVec3& centre, const zCVec3& p0, const zCVec3& p1, zFloat radius, zCVec3* out1,
                              zCVec3* out2) {
  const zCVec3 d = p1 - p0;
  // The line meets the sphere at the roots of a t^2 + b t + c, where c is |p0 - centre|^2 -
  // radius^2. For a unit sphere at the origin and x from -2 to 2, a = 16, b = -16, c = 3 and disc
  // = 64, so the roots are 0.25 and 0.75.
  const D a = d.GetSquaredNorm();
  if (D(zAbs(F(a))) < D(1e-5f)) return false;
  const D b = F(2.0 * zCVec3::Dot(p0 - centre, d));
  const D c = F(D(centre.GetSquaredNorm()) + p0.GetSquaredNorm() - D(radius) * radius -
                2.0 * zCVec3::Dot(centre, p0));
  const D disc = F(b * b - 4.0 * a * c);
  if (disc < 0.0) return false;
  if (!out1) {
    // Starts outside: b^2 > disc means c > 0. Ends inside: the root at t = 1 has the same sign.
    if (F(b * b) > disc) return false;
    const D e = F(2.0 * a + b);
    return !(disc > F(e * e));
  }
  if (!out2) {
    const zFloat t = F(-b / (2.0 * a));
    if (t >= 0.0f && t < 1.0f) *out1 = zCVec3::AddScaled(p0, d, t);
    return true;
  }
  const D s = std::sqrt(disc);
  const zFloat t1 = F((s - b) / (2.0 * a));
  // The larger root is the exit, so out1 is the far point and out2 the near one. Only the exit is
  // held to the segment: when p0 is inside the sphere, out2 lies behind p0.
  if (!(t1 >= 0.0f && t1 < 1.0f)) return false;
  *out1 = zCVec3::AddScaled(p0, d, t1);
  *out2 = zCVec3::AddScaled(p0, d, F((-b - s) / (2.0 * a)));
  return true;
}

// t runs from p0 to p1 although p1 comes first. With normal +Y, distance 3, p0 at height 1 and p1
// at height 5, m = 1, k = 4 and t = 0.5. A nearly parallel line leaves t untouched.
zBool zIntersectLinePlaneParameter(const zCVec3& p1, const zCVec3& p0, const zCPlane& plane, zFloat& t) {
  const zFloat m = zCVec3::Dot(plane.m_v3Normal, p0);
  const zFloat k = F(D(zCVec3::Dot(plane.m_v3Normal, p1)) - m);
  if (D(zAbs(k)) < D(1e-6f)) return false;
  t = F((D(plane.m_fDistance) - m) / k);
  return true;
}

zBool zIntersectSegmentPlane(const zCVec3& p1, const zCVec3& p0, const zCPlane& plane, zCVec3& out) {
  zFloat t;
  if (!zIntersectLinePlaneParameter(p1, p0, plane, t)) return false;
  // Written as a negation so that a NaN fraction counts as a miss.
  if (!(t >= 0.0f && t <= 1.0f)) return false;
  out = Blend(p0, p1, t);
  return true;
}

zBool zIntersectLinePlane(const zCVec3& p1, const zCVec3& p0, const zCPlane& plane, zCVec3& out) {
  zFloat t;
  if (!zIntersectLinePlaneParameter(p1, p0, plane, t)) return false;
  out = Blend(p0, p1, t);
  return true;
}

// Meets the line from a to b with the level plane through the centre. t is not held to 0..1 and is
// set even when the ring test fails, so callers that need the crossing between a and b must check
// it.
zBool zSegmentCrossesRing(const zCVec3& centre, const zCVec3& b, const zCVec3& a, zFloat radius, zFloat tol,
                          zFloat& t) {
  const zCVec3 n = zCVec3::Up;
  const zFloat m = zCVec3::Dot(n, a);
  const zFloat k = F(D(zCVec3::Dot(n, b)) - m);
  if (D(zAbs(k)) < D(1e-6f)) return false;
  t = F((D(zCVec3::Dot(n, centre)) - m) / k);
  return RingDistanceFits(Blend(a, b, t), centre, radius, tol);
}

zBool zSegmentCrossesArcGate(const zSArcGate& gate, const zCVec3& b, const zCVec3& a, zFloat tol, zFloat& t) {
  const zCVec3 n = zCVec3::CrossNormalized(gate.m_v3AxisU, gate.m_v3AxisV);
  const zFloat na = zCVec3::Dot(n, a);
  const zFloat k = F(D(zCVec3::Dot(n, b)) - na);
  if (D(zAbs(k)) < D(1e-6f)) return false;
  t = F((D(zCVec3::Dot(n, gate.m_v3Centre)) - na) / k);
  const zCVec3 p = Blend(a, b, t);
  if (!RingDistanceFits(p, gate.m_v3Centre, gate.m_fRadius, tol)) return false;
  const zCVec3 r = p - gate.m_v3Centre;
  const zFloat angle = zAtan2(zCVec3::Dot(r, gate.m_v3AxisU), zCVec3::Dot(r, gate.m_v3AxisV));
  // The limits are compared without wrapping the angle, so m_fMinAngle must not exceed
  // m_fMaxAngle.
  return gate.m_fMinAngle <= angle && angle <= gate.m_fMaxAngle;
}

// A box that touches or straddles the plane gives false both here and in zIsBoxInFrontOfPlane.
zBool zIsBoxBehindPlane(const zCBox3& box, const zCPlane& plane) {
  zCVec3 corners[8];
  box.GetCorners(corners);
  for (const zCVec3& c : corners) {
    if (!(zCVec3::Dot(plane.m_v3Normal, c) < plane.m_fDistance)) return false;
  }
  return true;
}

zBool zIsBoxInFrontOfPlane(const zCBox3& box, const zCPlane& plane) {
  zCVec3 corners[8];
  box.GetCorners(corners);
  for (const zCVec3& c : corners) {
    if (!(zCVec3::Dot(plane.m_v3Normal, c) > plane.m_fDistance)) return false;
  }
  return true;
}

zBool zBoxReachesBehindPlane(const zCVec3& n, const zCVec3& max, const zCVec3& min, zFloat d) {
  const zCVec3 c = (max + min) * 0.5f;
  const zCVec3 h = c - min;
  zCVec3 corner;
  // Picks the corner farthest against n, so one dot product replaces eight. For n = (1, -1, 0),
  // min (0, 0, 0) and max (2, 4, 1) it is (0, 4, 0), giving -4. n need not be a unit vector as
  // long as d is scaled with it.
  for (zInt k = 0; k < 3; ++k) corner[k] = std::signbit(n[k]) ? c[k] + h[k] : c[k] - h[k];
  return zCVec3::Dot(n, corner) < d;
}

zBool zBoxReachesBehindPlane(const zCPlane& plane, const zCBox3& box) {
  return zBoxReachesBehindPlane(plane.m_v3Normal, box.m_v3Max, box.m_v3Min, plane.m_fDistance);
}

zBool zBoxReachesBehindTriangle(const zCVec3& p0, const zCVec3& p1, const zCVec3& p3, const zCVec3& max,
                                const zCVec3& min) {
  // The front is the side of (p3 - p0) x (p1 - p0), so swapping p0 and p1 flips the answer. A
  // squared length below 0.01 means an area below 0.05, which is treated as no surface.
  const zCVec3 n = zCVec3::Cross(p3 - p1, p3 - p0);
  if (D(n.GetSquaredNorm()) < D(0.01f)) return false;
  return zBoxReachesBehindPlane(n, max, min, zCVec3::Dot(n, p3));
}

zBool zBoxReachesBehindTriangle(const zCVec3& p0, const zCVec3& p1, const zCVec3& p3, const zCBox3& box) {
  return zBoxReachesBehindTriangle(p0, p1, p3, box.m_v3Max, box.m_v3Min);
}

zBool zIsSphereInFrontOfPlane(const zCSphere& sphere, const zCPlane& plane) {
  return D(zCVec3::Dot(plane.m_v3Normal, sphere.m_v3Center)) > D(plane.m_fDistance) + sphere.m_fRadius;
}

zBool zSphereOverlapsBox(const zCVec3& min, const zCVec3& max, const zCVec3& centre, zFloat radius) {
  return zCBox3(min, max).IntersectsSphere(centre, radius);
}

zBool zIsConeInFrontOfPlane(const zCVec3& n, const zCVec3& axis, const zCVec3& apex, zFloat height, zFloat halfAngle,
                            zFloat d) {
  const zFloat g = zCVec3::Dot(n, apex);
  if (d >= g) return false;
  const zFloat e = zCVec3::Dot(n, axis);
  const zFloat b = F(D(e) * height + g);
  const zFloat rho = F(D(zTan(halfAngle)) * height);
  // n and axis must be unit vectors. The rim dips at most rho below the base centre, so passing
  // here settles the answer without a root.
  if (D(d) < D(b) - rho) return true;
  // The exact dip is rho times the sine of the angle between n and axis. With the axis across n,
  // apex at 5, height 3 and 45 degrees, the lowest rim point is 5 - 3 = 2. The clamp covers e
  // rounding past 1.
  D s2 = 1.0 - D(e) * e;
  if (s2 < 0.0) s2 = 0.0;
  return D(d) < D(b) - D(zSqrt(F(s2))) * rho;
}

zBool zConeReachesBehindPlane(const zCPlane& plane, const zCCone& cone) {
  return !zIsConeInFrontOfPlane(plane.m_v3Normal, cone.m_v3Axis, cone.m_v3Apex, cone.m_fHeight, cone.m_fHalfAngle,
                                plane.m_fDistance);
}

zBool zSphereOverlapsCone(const zCVec3& apex, const zCVec3& axis, const zCVec3& centre, zFloat radius, zFloat height,
                          zFloat halfAngle) {
  const zCVec3 v = centre - apex;
  const zFloat o = zCVec3::Dot(axis, v);
  if (D(o) < -D(radius) || D(o) > D(height) + radius) return false;
  const zFloat len = v.GetNorm();
  if (len == 0.0f) return true;
  // More than 90 degrees plus the half angle away from the axis, the apex is the cone's nearest
  // point.
  if (-D(len) * zSin(halfAngle) > D(o)) return len <= radius;
  const zFloat rho = F(D(zTan(halfAngle)) * height);
  const zFloat g = zCVec3::SubScaled(v, axis, o).GetSquaredNorm();
  // The centre is straight beyond the base disc, and the range check on o has already limited that
  // gap to the radius.
  if (o >= height && D(rho) * rho >= D(g)) return true;
  // On the axis o / len can round a hair above 1, and acos would answer NaN: every comparison below
  // would then fail and a sphere straight ahead of the apex would be judged outside.
  const zFloat phi = F(D(zAcos(std::clamp(F(D(o) / len), -1.0f, 1.0f))) - halfAngle);
  // phi is the angle from the side line to v, negative inside the cone. For 45 degrees, height 10
  // and a centre 2 along and 6 off the axis, the distance len sin(phi) is about 2.83. If the foot
  // lies past the slant length, the base rim is nearest instead.
  if (D(height) / zCos(halfAngle) >= D(len) * zCos(phi)) return D(radius) >= D(len) * zSin(phi);
  const D dh = D(o) - height, dr = D(zSqrt(g)) - rho;
  return D(radius) * radius >= F(dh * dh + dr * dr);
}

zBool zBoxMayOverlapCone(const zCVec3& min, const zCVec3& max, const zCVec3& apex, const zCVec3& axis, zFloat height,
                         zFloat halfAngle) {
  const zCBox3 box(min, max);
  if (!zCCone::IntersectsBox(axis, apex, box, height, halfAngle)) return false;
  // The second test swaps the box for its bounding sphere, which bulges past the faces, so true
  // means only that an overlap is possible.
  return zSphereOverlapsCone(apex, axis, box.GetCenter(), box.GetBoundingRadius(), height, halfAngle);
}

void zCSelectionPyramid::Build(const zCVec3& apex, const zCVec3& c1, const zCVec3& c2, const zCVec3& c3,
                               const zCVec3& c4, zCSelectionPyramid& out) {
  out.m_v3Apex = apex;
  out.m_av3Corners[0] = c1;
  out.m_av3Corners[1] = c2;
  out.m_av3Corners[2] = c3;
  out.m_av3Corners[3] = c4;
  for (zInt i = 0; i < 4; ++i) {
    // The corner order sets which way the normals face. With the apex at the origin, c1 = (1, 1,
    // 1) and c2 = (-1, 1, 1) give a normal along (0, -1, 1), into the pyramid. There is no plane
    // across the corners, so the volume is open away from the apex.
    const zCVec3 n =
        zCVec3::CrossNormalized(out.m_av3Corners[i] - apex, out.m_av3Corners[(i + 1) % 4] - apex);
    out.m_aPlanes[i] = zCPlane(n, zCVec3::Dot(n, apex));
  }
}

zBool zCSelectionPyramid::TouchesBox(const zCSelectionPyramid& pyramid, const zCBox3& box) {
  zCVec3 corners[8];
  box.GetCorners(corners);
  for (const zCPlane& plane : pyramid.m_aPlanes) {
    zBool allBehind = true;
    for (const zCVec3& c : corners) {
      if (!plane.IsBehind(c)) {
        allBehind = false;
        break;
      }
    }
    // One plane with the whole box behind it proves separation. A box near an edge can be outside
    // without any such plane and still counts as touching.
    if (allBehind) return false;
  }
  return true;
}

zBool zCSelectionPyramid::TouchesOBox(const zCOBox3& box, const zCSelectionPyramid& pyramid) {
  zCBox3 world;
  // The axis-aligned box around the turned one is larger, so this test can accept more than the
  // oriented box itself would.
  zCBox3::Transform(box.m_m4Transform, box.m_b3Box, world);
  return TouchesBox(pyramid, world);
}

zFloat zPointOnSegmentFraction(const zCVec3& a, const zCVec3& b, const zCVec3& p) {
  const zFloat len = zCVec3::Distance(b, a);
  const zFloat lb = zCVec3::Distance(p, b);
  const zFloat la = zCVec3::Distance(p, a);
  const zFloat cosine = zCVec3::Dot((p - a) / la, (p - b) / lb);
  // Seen from p the ends must lie nearly in line, and both distances below len keep p between
  // them. The fraction is measured from b: a = 0, b = 10, p = 2 gives 0.8. A point exactly on
  // either end gives -1.
  if (D(zAbs(cosine)) > D(0.99f) && lb < len && la < len) return F(D(lb) / len);
  return -1.0f;
}

zBool zIsInsidePolygonXZ(const zCVec3& p, const zCVec3* polygon, zUInt count) {
  if (count == 0) return false;
  D sum = 0.0;
  for (zUInt i = 0; i < count; ++i) {
    const zCVec3 u = polygon[i] - p;
    const zCVec3 v = polygon[(i + 1) % count] - p;
    sum = F(sum + zSignedAngle2d(u.m_fX, u.m_fZ, v.m_fX, v.m_fZ));
  }
  // The angles add up to a full turn either way round a point inside and to about 0 outside. Half
  // a turn separates the two despite rounding.
  return std::fabs(sum) >= D(zPI);
}

// Mesh queries.

namespace {

enum class ERaycast { Nearest, First, FrontFaces };

zBool Raycast(const zSTriangleMesh& mesh, const zCVec3& origin, const zCVec3& end, zCVec3& out, ERaycast mode) {
  zFloat best = FLT_MAX;
  const zCVec3 dir = end - origin;
  for (zUInt i = 0; i < mesh.m_aTriangles.GetCount(); ++i) {
    const zSTriangle& tri = mesh.m_aTriangles[i];
    const zCVec3& v0 = mesh.m_aVertices[tri.m_uIndex0].m_v3Position;
    const zCVec3& v1 = mesh.m_aVertices[tri.m_uIndex1].m_v3Position;
    const zCVec3& v2 = mesh.m_aVertices[tri.m_uIndex2].m_v3Position;
    const zCVec3 n = zCVec3::Cross(v1 - v0, v2 - v0);
    if (D(n.GetSquaredNorm()) <= D(9e-12f)) continue;
    if (mode == ERaycast::FrontFaces && !(zCVec3::Dot(n, dir) < 0.0f)) continue;
    zFloat t;
    if (zIntersectRayTriangle(origin, end, v0, v1, v2, t) != 1) continue;
    // First and FrontFaces stop at the first hit in list order, which need not be the nearest one.
    if (mode != ERaycast::Nearest) {
      out = zCVec3::Lerp(origin, end, t);
      return true;
    }
    if (t < best) best = t;
  }
  if (best == FLT_MAX) return false;
  out = zCVec3::Lerp(origin, end, best);
  return true;
}

} // namespace

zBool zSTriangleMesh::RaycastNearest(const zSTriangleMesh& mesh, const zCVec3& origin, const zCVec3& end,
                                     zCVec3& out) {
  return Raycast(mesh, origin, end, out, ERaycast::Nearest);
}

zBool zSTriangleMesh::RaycastFirst(const zSTriangleMesh& mesh, const zCVec3& origin, const zCVec3& end, zCVec3& out) {
  return Raycast(mesh, origin, end, out, ERaycast::First);
}

zBool zSTriangleMesh::RaycastFrontFaces(const zCVec3& end, const zSTriangleMesh& mesh, const zCVec3& origin,
                                        zCVec3& out) {
  return Raycast(mesh, origin, end, out, ERaycast::FrontFaces);
}

zBool zSTriangleMesh::GetHeightAt(const zSTriangleMesh& mesh, const zCVec3& q, zCVec3& out, zCColor* colour) {
  for (zUInt i = 0; i < mesh.m_aTriangles.GetCount(); ++i) {
    const zSTriangle& tri = mesh.m_aTriangles[i];
    const zSVertex& first = mesh.m_aVertices[tri.m_uIndex0];
    const zCVec3& v0 = first.m_v3Position;
    const zCVec3& v1 = mesh.m_aVertices[tri.m_uIndex1].m_v3Position;
    const zCVec3& v2 = mesh.m_aVertices[tri.m_uIndex2].m_v3Position;
    const zCVec3 n = zCVec3::Cross(v1 - v0, v2 - v0);
    if (n.IsZero()) continue;
    // Skips faces steeper than about 84 degrees. The zero check before it keeps this division
    // valid.
    if (D(zAbs(n.m_fY)) / n.GetNorm() < D(0.1f)) continue;
    if (!zIsPointInTriangle2d(zCVec2::FromXZ(q), zCVec2::FromXZ(v0), zCVec2::FromXZ(v1), zCVec2::FromXZ(v2))) continue;
    const zFloat top = F(D(v0.m_fY > v1.m_fY ? (v0.m_fY > v2.m_fY ? v0.m_fY : v2.m_fY)
                                             : (v1.m_fY > v2.m_fY ? v1.m_fY : v2.m_fY)) + 1.0);
    const zFloat bottom = F(D(v0.m_fY < v1.m_fY ? (v0.m_fY < v2.m_fY ? v0.m_fY : v2.m_fY)
                                                : (v1.m_fY < v2.m_fY ? v1.m_fY : v2.m_fY)) - 1.0);
    zFloat t;
    // The plane test above and the barycentric one of the ray differ in tolerance near edges: a
    // triangle whose vertical ray misses gives no height rather than an unset one.
    if (zIntersectRayTriangle({q.m_fX, top, q.m_fZ}, {q.m_fX, bottom, q.m_fZ}, v0, v1, v2, t) != 1) continue;
    out = {q.m_fX, zLerp(top, bottom, t), q.m_fZ};
    // The first matching triangle in list order wins, even if another lies higher. The colour is
    // that of its first vertex, not blended.
    if (colour) *colour = first.m_oColor;
    return true;
  }
  return false;
}
