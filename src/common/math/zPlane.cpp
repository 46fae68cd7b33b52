/*
 * Builds a plane from a triangle and drops points onto it, writing the plane's members only once
 * the normal has been normalised.
 */
#include "common/math/zPlane.h"

namespace {

zFloat Difference(zFloat a, zFloat b) { return static_cast<zFloat>(static_cast<zDouble>(a) - b); }
zFloat CrossTerm(zFloat a, zFloat b, zFloat c, zFloat d) {
  return static_cast<zFloat>(static_cast<zDouble>(a) * b - static_cast<zDouble>(c) * d);
}

}  // namespace

zBool zCPlane::SetFromPoints(const zCVec3& p0, const zCVec3& p1, const zCVec3& p2) {
  const zCVec3 a(Difference(p2.m_fX, p0.m_fX), Difference(p2.m_fY, p0.m_fY), Difference(p2.m_fZ, p0.m_fZ));
  const zCVec3 b(Difference(p1.m_fX, p0.m_fX), Difference(p1.m_fY, p0.m_fY), Difference(p1.m_fZ, p0.m_fZ));
  // With p0 (0, 0, 0), p1 (1, 0, 0) and p2 (0, 1, 0) this gives (0, 0, -1); swapping p1 and p2
  // flips it.
  zCVec3 n(CrossTerm(a.m_fY, b.m_fZ, a.m_fZ, b.m_fY), CrossTerm(a.m_fZ, b.m_fX, a.m_fX, b.m_fZ),
           CrossTerm(a.m_fX, b.m_fY, a.m_fY, b.m_fX));
  if (!n.SafeNormalize()) return false;
  m_v3Normal = n;
  m_fDistance = zCVec3::Dot(n, p0);
  return true;
}

zCVec3 zCPlane::ProjectPoint(const zCVec3& p) const {
  // Signed, so points on both sides move the right way: normal (0, 1, 0), distance 2 and p (3, 5,
  // 1) give 3 and the foot (3, 2, 1).
  const zFloat s = zCVec3::Dot(m_v3Normal, p) - m_fDistance;
  return p - m_v3Normal * s;
}
