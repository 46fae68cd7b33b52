// Stepping, segment and basis queries of 3-vectors.

#include "common/math/zMatrix4.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// Picks among the three components by a strict comparison, so ties keep the earlier axis.
template <class TBetter>
zInt Pick(zFloat x, zFloat y, zFloat z, TBetter better) {
  // The second axis must beat the first, and z must then beat the winner. With a greater-than
  // test, (2, 2, 1) gives 0.
  if (better(y, x)) return better(z, y) ? 2 : 1;
  return better(z, x) ? 2 : 0;
}

} // namespace

// Returns true once the point has arrived. From 0 towards 10 with a step of 4 it stops at 4, then
// 8; the last 2 are within the step, so it takes the target's exact value.
zBool zCVec3::StepTowards(const zCVec3& target, zCVec3& point, zFloat maxStep) {
  const zCVec3 d = target - point;
  const zFloat s = d.GetSquaredNorm();
  // Squares are compared, so the root is taken only for a real move. The tiny limit counts
  // near-coincident points as arrived even for a zero step, which keeps the division below away
  // from zero.
  if (D(maxStep) * maxStep >= s || D(s) <= D(1.0e-24f)) {
    point = target;
    return true;
  }
  point = AddScaled(point, d, F(D(maxStep) / std::sqrt(D(s))));
  return false;
}

zBool zCVec3::PushOutOfSphere(zCVec3& point, const zCVec3& center, zFloat radius) {
  const zCVec3 d = point - center;
  // One component beyond the radius already puts the point outside, without computing a norm.
  if (zAbs(d.m_fX) > radius || zAbs(d.m_fY) > radius || zAbs(d.m_fZ) > radius) return false;
  const zFloat s = d.GetSquaredNorm();
  // A point exactly on the surface counts as outside and stays where it is.
  if (D(radius) * radius <= s) return false;
  if (s == 0.0f) {
    // A point exactly at the centre has no direction away from it; it leaves forwards, as
    // coincident points do everywhere else, instead of becoming NaN.
    point = AddScaled(center, Forward, radius);
    return true;
  }
  // Stretches the offset to the radius: an offset of length 1 in a sphere of radius 2 is doubled.
  point = AddScaled(center, d, F(D(radius) / std::sqrt(D(s))));
  return true;
}

zInt zCVec3::ClosestPointOnSegment(const zCVec3& p, const zCVec3& a, const zCVec3& b, zCVec3& out) {
  const zCVec3 e = b - a;
  const zFloat o = Dot(p - a, e);
  // A segment of zero length also ends here, because its dot product is 0, so the division below
  // never sees a zero length.
  if (o <= 0.0f) {
    out = a;
    return 0;
  }
  const zFloat l = e.GetSquaredNorm();
  if (o > l) {
    out = b;
    return 1;
  }
  // The quotient can round to 0 or 1; those cases return the exact end point and its code, leaving
  // 2 for interior points.
  const zFloat t = o / l;
  if (t == 0.0f) {
    out = a;
    return 0;
  }
  if (t == 1.0f) {
    out = b;
    return 1;
  }
  out = Lerp(a, b, t);
  return 2;
}

zFloat zCVec3::GetSegmentParameter(const zCVec3& p, const zCVec3& a, const zCVec3& b) {
  const zCVec3 e = b - a;
  const zFloat o = Dot(p - a, e);
  if (o <= 0.0f) return 0.0f;
  const zFloat l = e.GetSquaredNorm();
  if (o > l) return 1.0f;
  return o / l;
}

zBool zCVec3::ArePerpendicular(const zCVec3& a, const zCVec3& b) {
  // The tolerance grows with the product of the two lengths, so long vectors are not held to the
  // limit of unit ones.
  const zFloat g = F(std::sqrt(D(a.GetSquaredNorm()) * b.GetSquaredNorm()));
  return zAbs(Dot(a, b)) < zScaleExponent(g);
}

zBool zCVec3::IsParallelToUp(const zCVec3& v) {
  const zFloat g = F(std::sqrt(D(v.GetSquaredNorm()) * Up.GetSquaredNorm()));
  // The floor of 1 keeps short vectors from shrinking the tolerance.
  const zFloat tolerance = zScaleExponent(g > 1.0f ? g : 1.0f);
  return zAbs(g - zAbs(Dot(v, Up))) < tolerance;
}

// Handedness is not tested: a mirrored triple passes as well.
zBool zCVec3::AreOrthonormal(const zCVec3& a, const zCVec3& b, const zCVec3& c) {
  return a.IsNormalized() && b.IsNormalized() && c.IsNormalized() && ArePerpendicular(a, b) &&
         ArePerpendicular(b, c) && ArePerpendicular(a, c);
}

zBool zCVec3::IsDotBelow(const zCVec3& a, const zCVec3& b, zFloat t) {
  return D(t) > D(a.m_fX) * b.m_fX + D(a.m_fY) * b.m_fY + D(a.m_fZ) * b.m_fZ;
}

zInt zCVec3::GetLargestAbsComponent(zFloat& value) const {
  const zInt i = Pick(zAbs(m_fX), zAbs(m_fY), zAbs(m_fZ), [](zFloat a, zFloat b) { return a > b; });
  // The value keeps its sign: (-5, 3, 4) gives index 0 and -5.
  value = (*this)[i];
  return i;
}

zInt zCVec3::GetSmallestAbsComponent() const {
  return Pick(zAbs(m_fX), zAbs(m_fY), zAbs(m_fZ), [](zFloat a, zFloat b) { return a < b; });
}

zInt zCVec3::GetLargestComponent() const {
  return Pick(m_fX, m_fY, m_fZ, [](zFloat a, zFloat b) { return a > b; });
}

zInt zCVec3::GetSmallestComponent() const {
  return Pick(m_fX, m_fY, m_fZ, [](zFloat a, zFloat b) { return a < b; });
}

zBool zCMatrix4::HasOrthonormalRows(const zCMatrix4& m) {
  return zCVec3::AreOrthonormal(m.GetRow(0), m.GetRow(1), m.GetRow(2));
}

zBool zCMatrix4::HasPerpendicularRows(const zCMatrix4& m) {
  const zCVec3 x = m.GetRow(0), y = m.GetRow(1), z = m.GetRow(2);
  return zCVec3::ArePerpendicular(x, y) && zCVec3::ArePerpendicular(y, z) && zCVec3::ArePerpendicular(x, z);
}
