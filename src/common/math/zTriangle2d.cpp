#include "common/math/zTriangle2d.h"
#include "common/math/zDoubleSteps.h"

// The two-dimensional triangle overlap test of Guigue and Devillers: both triangles are turned
// counter-clockwise, then the position of the first triangle's vertex p1 against the three edges of
// the second decides which of two tests runs: one for p1 in a region facing a vertex of the second
// triangle, one for p1 in a region facing an edge.

namespace {

using namespace zdoublesteps;

// Positive when a, b, c turn counter-clockwise.
D Orient(const zCVec2& a, const zCVec2& b, const zCVec2& c) {
  return (D(a.m_fX) - c.m_fX) * (D(b.m_fY) - c.m_fY) - (D(a.m_fY) - c.m_fY) * (D(b.m_fX) - c.m_fX);
}

// p1 lies in the region facing vertex p2 of the second triangle.
bool VertexTest(const zCVec2& p1, const zCVec2& q1, const zCVec2& r1, const zCVec2& p2, const zCVec2& q2,
                const zCVec2& r2) {
  if (Orient(r2, p2, q1) >= 0.0) {
    if (Orient(r2, q2, q1) <= 0.0) {
      if (Orient(p1, p2, q1) > 0.0) return Orient(p1, q2, q1) <= 0.0;
      return Orient(p1, p2, r1) >= 0.0 && Orient(q1, r1, p2) >= 0.0;
    }
    return Orient(p1, q2, q1) <= 0.0 && Orient(r2, q2, r1) <= 0.0 && Orient(q1, r1, q2) >= 0.0;
  }
  if (Orient(r2, p2, r1) >= 0.0) {
    if (Orient(q1, r1, r2) >= 0.0) return Orient(p1, p2, r1) >= 0.0;
    return Orient(q1, r1, q2) >= 0.0 && Orient(r2, r1, q2) >= 0.0;
  }
  return false;
}

// p1 lies in the region facing edge p2-q2 of the second triangle.
bool EdgeTest(const zCVec2& p1, const zCVec2& q1, const zCVec2& r1, const zCVec2& p2, const zCVec2& q2,
              const zCVec2& r2) {
  (void)q2;
  if (Orient(r2, p2, q1) >= 0.0) {
    if (Orient(p1, p2, q1) >= 0.0) return Orient(p1, q1, r2) >= 0.0;
    return Orient(q1, r1, p2) >= 0.0 && Orient(r1, p1, p2) >= 0.0;
  }
  if (Orient(r2, p2, r1) >= 0.0) {
    if (Orient(p1, p2, r1) >= 0.0) return Orient(p1, r1, r2) >= 0.0 || Orient(q1, r1, r2) >= 0.0;
  }
  return false;
}

// Both triangles counter-clockwise.
bool OverlapCcw(const zCVec2& p1, const zCVec2& q1, const zCVec2& r1, const zCVec2& p2, const zCVec2& q2,
                const zCVec2& r2) {
  if (Orient(p2, q2, p1) >= 0.0) {
    if (Orient(q2, r2, p1) >= 0.0) {
      if (Orient(r2, p2, p1) >= 0.0) return true; // p1 inside the second triangle
      return EdgeTest(p1, q1, r1, p2, q2, r2);
    }
    if (Orient(r2, p2, p1) >= 0.0) return EdgeTest(p1, q1, r1, r2, p2, q2);
    return VertexTest(p1, q1, r1, p2, q2, r2);
  }
  if (Orient(q2, r2, p1) >= 0.0) {
    if (Orient(r2, p2, p1) >= 0.0) return EdgeTest(p1, q1, r1, q2, r2, p2);
    return VertexTest(p1, q1, r1, q2, r2, p2);
  }
  return VertexTest(p1, q1, r1, r2, p2, q2);
}

} // namespace

zBool zCTriangle2d::Overlaps(const zCVec2& p1, const zCVec2& q1, const zCVec2& r1, const zCVec2& p2, const zCVec2& q2,
                             const zCVec2& r2) {
  const bool cw1 = Orient(p1, q1, r1) < 0.0;
  const bool cw2 = Orient(p2, q2, r2) < 0.0;
  if (cw1) {
    return cw2 ? OverlapCcw(p1, r1, q1, p2, r2, q2) : OverlapCcw(p1, r1, q1, p2, q2, r2);
  }
  return cw2 ? OverlapCcw(p1, q1, r1, p2, r2, q2) : OverlapCcw(p1, q1, r1, p2, q2, r2);
}

zBool zCTriangle2d::ContainsPoint(const zCVec2& p, const zCVec2& v0, const zCVec2& v1, const zCVec2& v2) {
  const zCVec2 e1 = v1 - v0, e2 = v2 - v0, d = p - v0;
  const zFloat den = static_cast<zFloat>(D(e2.m_fY) * e1.m_fX - D(e1.m_fY) * e2.m_fX);
  const zFloat v = static_cast<zFloat>(D(d.m_fX) * e2.m_fY - D(d.m_fY) * e2.m_fX) / den;
  const zFloat u = static_cast<zFloat>(D(d.m_fY) * e1.m_fX - D(d.m_fX) * e1.m_fY) / den;
  return v > 0.0f && u > 0.0f && u + v <= 1.0f;
}
