// Oriented boxes, bounding spheres and cone bounds.

#include "common/math/zGeomQueries.h"
#include "common/math/zShapes.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

zCVec3 ToWorld(const zCVec3& q, const zCMatrix4& m) {
  zCVec3 out;
  zCMatrix4::TransformPoint(out, q, m);
  return out;
}

// The inverse is exact only while the frame's rows are mutually perpendicular, and it needs rows
// of non-zero length. The point, segment and sphere queries below all rest on this.
zCVec3 ToLocal(const zCVec3& p, const zCMatrix4& m) {
  zCVec3 out;
  zCMatrix4::InverseTransformPoint(out, p, m);
  return out;
}

// Adding in double keeps two large floats from overflowing before the halving.
zCVec3 Middle(const zCVec3& a, const zCVec3& b) {
  return {F((D(a.m_fX) + b.m_fX) / 2.0), F((D(a.m_fY) + b.m_fY) / 2.0), F((D(a.m_fZ) + b.m_fZ) / 2.0)};
}

// The local radius: the world radius over the length of the frame's third row.
zFloat LocalRadius(const zCOBox3& box, zFloat radius) {
  // One row stands for all three, so the result is exact only when rows 0-2 have equal lengths.
  // With rows of length 2, a world radius of 3 becomes 1.5.
  return F(D(radius) / box.m_m4Transform.GetRow(2).GetNorm());
}

} // namespace

void zCOBox3::GetCorners(const zCOBox3& box, zCVec3 corners[8]) {
  box.m_b3Box.GetCorners(corners);
  for (zInt i = 0; i < 8; ++i) corners[i] = ToWorld(corners[i], box.m_m4Transform);
}

void zCOBox3::GetFaceCentres(const zCOBox3& box, zCVec3 centres[6]) {
  const zCVec3& lo = box.m_b3Box.m_v3Min;
  const zCVec3& hi = box.m_b3Box.m_v3Max;
  const zCVec3 c = Middle(lo, hi);
  // Faces come in pairs along the box's own axes, low side first: -X, +X, -Y, +Y, -Z, +Z.
  for (zInt axis = 0; axis < 3; ++axis) {
    zCVec3 low = c, high = c;
    low[axis] = lo[axis];
    high[axis] = hi[axis];
    centres[2 * axis] = ToWorld(low, box.m_m4Transform);
    centres[2 * axis + 1] = ToWorld(high, box.m_m4Transform);
  }
}

void zCOBox3::GetCentre(zCVec3& out, const zCOBox3& box) {
  out = ToWorld(Middle(box.m_b3Box.m_v3Min, box.m_b3Box.m_v3Max), box.m_m4Transform);
}

// Only the frame's translation row changes; the local box keeps its extents.
void zCOBox3::Translate(zCOBox3& box, const zCVec3& offset) { zCMatrix4::Translate(box.m_m4Transform, offset); }

void zCOBox3::GetWorldBox(const zCOBox3& box, zCBox3& out) { zCBox3::Transform(box.m_m4Transform, box.m_b3Box, out); }

void zCOBox3::GetWorldBoxXZ(const zCOBox3& box, zFloat out[4]) {
  zCBox3 world;
  GetWorldBox(box, world);
  // The order is min x, min z, max x, max z.
  out[0] = world.m_v3Min.m_fX;
  out[1] = world.m_v3Min.m_fZ;
  out[2] = world.m_v3Max.m_fX;
  out[3] = world.m_v3Max.m_fZ;
}

// Compares world-aligned bounds, so true does not prove contact. A box of half-size 1 turned 45
// degrees about Y has bounds of about 1.41 in x and z, which take in (1.3, 1.3) although the box
// itself does not reach it.
zBool zCOBox3::OverlapsBox(const zCOBox3& box, const zCBox3& other) {
  zCBox3 world;
  GetWorldBox(box, world);
  return world.Overlaps(other);
}

zBool zCOBox3::OverlapsOBoxBounds(const zCOBox3& a, const zCOBox3& b) {
  zCBox3 wa, wb;
  GetWorldBox(a, wa);
  GetWorldBox(b, wb);
  return wa.Overlaps(wb);
}

zBool zCOBox3::IsInside(const zCVec3& p, const zCOBox3& box) {
  const zCVec3 q = ToLocal(p, box.m_m4Transform);
  for (zInt k = 0; k < 3; ++k) {
    // Points on a face count as inside. The negated form also puts a NaN coordinate outside.
    if (!(box.m_b3Box.m_v3Min[k] <= q[k] && q[k] <= box.m_b3Box.m_v3Max[k])) return false;
  }
  return true;
}

// Clamps each coordinate in box space and carries the result back. Because the axes are
// perpendicular, clamping them one by one gives the nearest world point even when their scales
// differ. A point already inside comes back unchanged apart from rounding.
void zCOBox3::ClosestPoint(const zCVec3& p, zCVec3& out, const zCOBox3& box) {
  zCVec3 q = ToLocal(p, box.m_m4Transform);
  for (zInt k = 0; k < 3; ++k) {
    if (q[k] < box.m_b3Box.m_v3Min[k]) {
      q[k] = box.m_b3Box.m_v3Min[k];
    } else if (q[k] > box.m_b3Box.m_v3Max[k]) {
      q[k] = box.m_b3Box.m_v3Max[k];
    }
  }
  out = ToWorld(q, box.m_m4Transform);
}

zBool zCOBox3::IntersectSegment(const zCVec3& a, const zCVec3& b, const zCOBox3& box, zFloat* t) {
  // An affine map keeps proportions along a segment, so a fraction found in box space is equally
  // valid between the world points a and b.
  return zIntersectSegmentBox(ToLocal(a, box.m_m4Transform), box.m_b3Box, ToLocal(b, box.m_m4Transform), t);
}

zBool zCOBox3::OverlapsSphere(const zCVec3& centre, const zCOBox3& box, zFloat radius) {
  return box.m_b3Box.IntersectsSphere(ToLocal(centre, box.m_m4Transform), LocalRadius(box, radius));
}

zBool zCOBox3::ContainsSphere(const zCVec3& centre, const zCOBox3& box, zFloat radius) {
  const zCVec3 q = ToLocal(centre, box.m_m4Transform);
  const D r = LocalRadius(box, radius);
  for (zInt k = 0; k < 3; ++k) {
    // The centre must lie in the box shrunk by the radius: a side of -1..1 with r = 0.25 accepts
    // -0.75..0.75, ends included. If the sphere is wider than a side, the limits cross and no
    // centre passes.
    if (!(F(box.m_b3Box.m_v3Min[k] + r) <= q[k] && q[k] <= F(box.m_b3Box.m_v3Max[k] - r))) return false;
  }
  return true;
}

void zCOBox3::Grow(zCOBox3& box, zFloat d) {
  const zCMatrix4& m = box.m_m4Transform;
  for (zInt j = 0; j < 3; ++j) {
    const zFloat c = F(D(m[j]) + m[4 + j] + m[8 + j]);
    const zFloat e = zAbs(F(D(d) * c));
    box.m_b3Box.m_v3Min[j] -= e;
    box.m_b3Box.m_v3Max[j] += e;
  }
}

void zCOBox3::GetWorldDiagonal(const zCOBox3& box, zCVec3& out) {
  zCVec3 v;
  // Only the min-to-max diagonal is turned, so this is not the size of the world bounds. A 2 x 2 x
  // 2 box turned 45 degrees about Y gives about 2.83 in one of x and z and 0 in the other.
  zCMatrix4::TransformDirection(v, box.m_b3Box.m_v3Max - box.m_b3Box.m_v3Min, box.m_m4Transform);
  out = v.GetAbs();
}

void zRotatePointsAboutPivot(const zCQuaternion& q, const zCVec3& pivot, zCVec3* points, zUInt count) {
  zCMatrix4 r;
  zCMatrix4::SetRotationQuat(r, q);
  for (zUInt i = 0; i < count; ++i) {
    zCVec3 turned;
    zCMatrix4::TransformDirection(turned, points[i] - pivot, r);
    points[i] = turned + pivot;
  }
}

void zCSphere::SetFromPoints(zCSphere& out, const zCVec3& a, const zCVec3& b) {
  zFloat radius;
  zPointsBoundingSphere(out.m_v3Center, a, b, radius);
  out.SetRadius(radius);
}

void zCSphere::SetFromCone(zCSphere& out, const zCVec3& apex, const zCVec3& axis, zFloat halfAngle, zFloat height) {
  const D t = zTan(halfAngle);
  // This sphere passes through the apex and the base rim, from (h - r)^2 + (h t)^2 = r^2. Height 2
  // with a 45 degree half-angle gives r = 2, putting the centre on the base. The axis must have
  // unit length.
  const zFloat r = F(D(height) * (1.0 + t * t) / 2.0);
  out.m_v3Center = zCVec3::AddScaled(apex, axis, r);
  out.SetRadius(r);
}

void zPointsBoundingSphere(zCVec3& centre, const zCVec3& a, const zCVec3& b, zFloat& radius) {
  // The centre is written before the distance is measured, so it must not be the same object as a
  // or b.
  centre = Middle(a, b);
  radius = F(D(zCVec3::Distance(a, b)) / 2.0);
}

void zConeBounds(const zCVec3& apex, const zCVec3& axis, zFloat height, zFloat halfAngle, zCVec3& min, zCVec3& max) {
  const zCVec3 e = zCVec3::AddScaled(apex, axis, height);
  const D b = F(D(zTan(halfAngle)) * height);
  // Starting from the apex keeps it within the bounds; the loop only widens them to take in the
  // base disc.
  zCVec3 lo = apex, hi = apex;
  for (zInt k = 0; k < 3; ++k) {
    // A disc of radius b reaches b sqrt(1 - axis_k^2) along axis k, given a unit axis. For +Y, b =
    // 1 and height 2 from the origin, the bounds are (-1, 0, -1) to (1, 2, 1). Rounding can push
    // the square above 1, hence the clamp before the root.
    D s = 1.0 - D(axis[k]) * axis[k];
    if (s < 0.0) s = 0.0;
    const D extent = F(b * zSqrt(F(s)));
    const zFloat a = F(e[k] - extent), c = F(e[k] + extent);
    if (a < lo[k]) lo[k] = a;
    if (c > hi[k]) hi[k] = c;
  }
  // Written last, so min and max may share storage with the apex or the axis.
  min = lo;
  max = hi;
}
