/*
 * Builds, grows, tests and transforms axis-aligned boxes kept as a minimum and a maximum corner. A
 * box whose minimum exceeds its maximum on some axis counts as empty, and collecting points starts
 * from such a box. The containment and overlap tests include the boundary, so boxes that only
 * touch overlap.
 */
#include "common/math/zBox3.h"

#include "common/math/zMatrix4.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

zFloat MaxOf(zFloat a, zFloat b) { return a > b ? a : b; }

} // namespace

zCBox3 zCBox3::FromPoints(const zCVec3& a, const zCVec3& b) { return {zCVec3::Min(a, b), zCVec3::Max(a, b)}; }

zCBox3 zCBox3::FromCenterRadius(const zCVec3& c, zFloat r) {
  zCBox3 box(c);
  box.m_v3Min -= r;
  box.m_v3Max += r;
  return box;
}

void zCBox3::SetEmpty() { *this = Empty; }

zBool zCBox3::IsEmpty() const {
  return m_v3Min.m_fX > m_v3Max.m_fX || m_v3Min.m_fY > m_v3Max.m_fY || m_v3Min.m_fZ > m_v3Max.m_fZ;
}

// Swaps each axis on its own. An empty box comes out as a filled one, so test IsEmpty first where
// that matters.
void zCBox3::Order() {
  for (zInt i = 0; i < 3; ++i) {
    if (m_v3Min[i] > m_v3Max[i]) {
      const zFloat t = m_v3Min[i];
      m_v3Min[i] = m_v3Max[i];
      m_v3Max[i] = t;
    }
  }
}

zCVec3 zCBox3::GetHalfExtent() const {
  zCVec3 h;
  for (zInt i = 0; i < 3; ++i) h[i] = F((D(m_v3Max[i]) - m_v3Min[i]) * 0.5);
  return h;
}

void zCBox3::AddPoint(const zCVec3& p) {
  m_v3Min.SetMin(p);
  m_v3Max.SetMax(p);
}

void zCBox3::AddBox(const zCBox3& b) {
  m_v3Min.SetMin(b.m_v3Min);
  m_v3Max.SetMax(b.m_v3Max);
}

void zCBox3::AddBoxOrSet(const zCBox3& b) {
  // A zero box is taken as not yet filled; adding to it would pull the origin into the result.
  if (IsZero()) {
    *this = b;
  } else {
    AddBox(b);
  }
}

void zCBox3::AddSegment(const zCVec3& a, const zCVec3& b) { AddBox(FromPoints(a, b)); }

void zCBox3::Grow(zFloat r) {
  m_v3Min -= r;
  m_v3Max += r;
}

void zCBox3::Grow(const zCVec3& v) {
  m_v3Min -= v;
  m_v3Max += v;
}

zBool zCBox3::Contains(const zCVec3& p) const {
  return zCVec3::AllGreaterEqual(p, m_v3Min) && zCVec3::AllGreaterEqual(m_v3Max, p);
}

zBool zCBox3::ContainsWithMargin(const zCVec3& p, zFloat r) const {
  for (zInt i = 0; i < 3; ++i) {
    // A margin above half the extent lets no point pass: for 0..4 and r = 3 it asks for 3 <= p <=
    // 1.
    if (!(m_v3Min[i] + r <= p[i] && p[i] <= m_v3Max[i] - r)) return false;
  }
  return true;
}

zBool zCBox3::Overlaps(const zCBox3& b) const {
  return zCVec3::AllGreaterEqual(m_v3Max, b.m_v3Min) && zCVec3::AllGreaterEqual(b.m_v3Max, m_v3Min);
}

zCVec3 zCBox3::ClampPoint(const zCVec3& p) const { return zCVec3::Clamp(p, m_v3Min, m_v3Max); }

zBool zCBox3::IntersectsSphere(const zCVec3& c, zFloat r) const { return zCVec3::IsNear(c, ClampPoint(c), r); }

zBool zCBox3::IsNearPoint(const zCVec3& p, zFloat r) const {
  for (zInt i = 0; i < 3; ++i) {
    // A cheap rejection by the box grown by r. It lets points near corners through, which the
    // distance below sorts out: for a box 0..1, the point (2, 2, 0.5) and r = 1.2, each axis
    // passes, but the squared distance 2 exceeds 1.44.
    if (!(D(p[i]) >= D(m_v3Min[i]) - r && D(p[i]) <= D(m_v3Max[i]) + r)) return false;
  }
  const zCVec3 q = ClampPoint(p);
  D sum = 0.0;
  for (zInt i = 0; i < 3; ++i) {
    const zFloat d = q[i] - p[i];
    sum += D(d) * d;
  }
  return D(r) * r >= sum;
}

void zCBox3::Transform(const zCMatrix4& m, const zCBox3& box, zCBox3& out) { Transform(m, box.m_v3Min, box.m_v3Max, out); }

void zCBox3::Transform(const zCMatrix4& m, const zCVec3& min, const zCVec3& max, zCBox3& out) {
  // The inputs may alias the output.
  const zCVec3 lo = min, hi = max;
  // Starts at the translation and adds, for each matrix entry, the smaller product to the minimum
  // and the larger to the maximum. This bounds all eight transformed corners without building
  // them. An entry of -2 with the range 1..3 gives -2 and -6, so -6 goes to the minimum. An empty
  // box does not stay empty here.
  zCBox3 r(m.GetTranslation(), m.GetTranslation());
  for (zInt i = 0; i < 3; ++i) {
    for (zInt j = 0; j < 3; ++j) {
      const zFloat a = lo[j] * m[4 * j + i];
      const zFloat b = hi[j] * m[4 * j + i];
      if (a < b) {
        r.m_v3Min[i] += a;
        r.m_v3Max[i] += b;
      } else {
        r.m_v3Min[i] += b;
        r.m_v3Max[i] += a;
      }
    }
  }
  out = r;
}

void zCBox3::AddTransformed(const zCBox3& box, const zCMatrix4& m, zCBox3& acc) {
  zCBox3 t;
  Transform(m, box, t);
  acc.AddBox(t);
}

void zCBox3::GetCorners(zCVec3 corners[8]) const {
  for (zInt k = 0; k < 8; ++k) {
    // The bits of k choose maximum or minimum, with x as the highest: k = 5 is max x, min y, max
    // z.
    corners[k] = {(k & 4) ? m_v3Max.m_fX : m_v3Min.m_fX, (k & 2) ? m_v3Max.m_fY : m_v3Min.m_fY,
                  (k & 1) ? m_v3Max.m_fZ : m_v3Min.m_fZ};
  }
}

void zCBox3::GetCornersYFirst(zCVec3 corners[8]) const {
  for (zInt k = 0; k < 8; ++k) {
    // Here y has the lowest bit, so k = 5 is max x, max y, min z.
    corners[k] = {(k & 4) ? m_v3Max.m_fX : m_v3Min.m_fX, (k & 1) ? m_v3Max.m_fY : m_v3Min.m_fY,
                  (k & 2) ? m_v3Max.m_fZ : m_v3Min.m_fZ};
  }
}

void zCBox3::FromPointArray(zUInt count, const zCVec3* points, zCBox3& out) {
  // With a count of 0 the result stays Empty.
  zCBox3 r = Empty;
  for (zUInt i = 0; i < count; ++i) r.AddPoint(points[i]);
  out = r;
}

zFloat zCBox3::GetBoundingRadius() const {
  const zCVec3 c = GetCenter();
  zCVec3 corners[8];
  GetCorners(corners);
  zFloat radius = 0.0f;
  for (const zCVec3& corner : corners) {
    const zFloat d = zSqrt(zCVec3::SquaredDistance(corner, c));
    radius = MaxOf(radius, d);
  }
  return radius;
}

void zCBox3::ScaleAboutCenter(const zCVec3& scale) {
  for (zInt i = 0; i < 3; ++i) {
    const zFloat c = F((D(m_v3Min[i]) + m_v3Max[i]) * 0.5);
    // For -2..6 and a scale of 0.5 the center is 2 and the half extent 2, giving 0..4. A negative
    // scale would put the minimum above the maximum.
    const zFloat h = F((D(m_v3Max[i]) - m_v3Min[i]) * 0.5 * scale[i]);
    m_v3Min[i] = c - h;
    m_v3Max[i] = c + h;
  }
}

void zCBox3::GetFaceCenters(zCVec3 centers[6]) const {
  const zCVec3 c = GetCenter();
  for (zInt axis = 0; axis < 3; ++axis) {
    // Even indices hold the minimum faces and odd ones the maximum faces, so index 3 is the face
    // at maximum y.
    centers[2 * axis] = c;
    centers[2 * axis][axis] = m_v3Min[axis];
    centers[2 * axis + 1] = c;
    centers[2 * axis + 1][axis] = m_v3Max[axis];
  }
}
