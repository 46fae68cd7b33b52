#include "common/math/zFloatRect.h"

#include "common/math/zTriangle2d.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// The point of the line through p and q at x = X, and at y = Y.
zCVec2 AtX(const zCVec2& p, const zCVec2& q, zFloat x) {
  return {x, F(D(p.m_fY) + (D(x) - p.m_fX) * (D(q.m_fY) - p.m_fY) / (D(q.m_fX) - p.m_fX))};
}
zCVec2 AtY(const zCVec2& p, const zCVec2& q, zFloat y) {
  return {F(D(p.m_fX) + (D(y) - p.m_fY) * (D(q.m_fX) - p.m_fX) / (D(q.m_fY) - p.m_fY)), y};
}

} // namespace

zInt zCFloatRect::GetOutCode(const zCVec2& p) const {
  zInt code = 0;
  if (m_v2Min.m_fX > p.m_fX) {
    code |= OutLeft;
  } else if (p.m_fX > m_v2Max.m_fX) {
    code |= OutRight;
  }
  if (m_v2Min.m_fY > p.m_fY) {
    code |= OutBelow;
  } else if (p.m_fY > m_v2Max.m_fY) {
    code |= OutAbove;
  }
  return code;
}

// Clips against the two x borders, then the two y borders. Every clip moves an end that lies outside
// onto the border line, so a division never meets two ends on the same side.
zBool zCFloatRect::IntersectsSegment(zFloat x0, zFloat y0, zFloat x1, zFloat y1) const {
  zCVec2 p(x0, y0), q(x1, y1);
  const zInt c0 = GetOutCode(p), c1 = GetOutCode(q);
  if (c0 == 0 && c1 == 0) return true;
  if (c0 & c1) return false;

  if (c0 & OutLeft) {
    p = AtX(p, q, m_v2Min.m_fX);
  } else if (c1 & OutLeft) {
    q = AtX(p, q, m_v2Min.m_fX);
  }
  if (c0 & OutRight) {
    p = AtX(p, q, m_v2Max.m_fX);
  } else if (c1 & OutRight) {
    q = AtX(p, q, m_v2Max.m_fX);
  }

  const zInt c2 = GetOutCode(p), c3 = GetOutCode(q);
  if (c2 == 0 && c3 == 0) return true;
  if (c2 & c3) return false;

  if (c2 & OutBelow) {
    p = AtY(p, q, m_v2Min.m_fY);
  } else if (c3 & OutBelow) {
    q = AtY(p, q, m_v2Min.m_fY);
  }
  if (c2 & OutAbove) {
    p = AtY(p, q, m_v2Max.m_fY);
  } else if (c3 & OutAbove) {
    q = AtY(p, q, m_v2Max.m_fY);
  }

  return GetOutCode(p) == 0 || GetOutCode(q) == 0;
}

zBool zCFloatRect::IntersectsTriangle(const zCVec2& v0, const zCVec2& v1, const zCVec2& v2) const {
  const zCVec2 corners[4] = {m_v2Min, {m_v2Min.m_fX, m_v2Max.m_fY}, {m_v2Max.m_fX, m_v2Min.m_fY}, m_v2Max};
  for (const zCVec2& c : corners) {
    if (zCTriangle2d::ContainsPoint(c, v0, v1, v2)) return true;
  }
  if (IntersectsSegment(v0.m_fX, v0.m_fY, v1.m_fX, v1.m_fY) || IntersectsSegment(v1.m_fX, v1.m_fY, v2.m_fX, v2.m_fY) ||
      IntersectsSegment(v2.m_fX, v2.m_fY, v0.m_fX, v0.m_fY)) {
    return true;
  }
  return Contains(v0) || Contains(v1) || Contains(v2);
}

zCVec2 zCFloatRect::GroundCenterOf(const zCBox3& box) {
  return {F((D(box.m_v3Min.m_fX) + box.m_v3Max.m_fX) * 0.5), F((D(box.m_v3Min.m_fZ) + box.m_v3Max.m_fZ) * 0.5)};
}
