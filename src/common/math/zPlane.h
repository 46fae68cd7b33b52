#pragma once
// A plane as a unit normal and a distance along it: the points p with n.p = d. A point lies in front
// when n.p > d and behind when n.p < d; a point on the plane is neither. Frustum planes use the same
// form with the normals pointing out of the view volume.

#include "common/math/zVec.h"

class zCPlane {
public:
  zCVec3 m_v3Normal;
  zFloat m_fDistance = 0.0f;

  constexpr zCPlane() = default;
  constexpr zCPlane(const zCVec3& normal, zFloat distance) : m_v3Normal(normal), m_fDistance(distance) {}
  void SetZero() { *this = zCPlane(); }
  // From a normal of any length and the distance measured in its units: both are divided by |n|
  // (one length, no zero check).
  void SetNormalized(const zCVec3& n, zFloat d) {
    const zFloat length = n.GetNorm();
    m_v3Normal = n / length;
    m_fDistance = static_cast<zFloat>(static_cast<zDouble>(d) / length);
  }
  // The plane through three points, its normal (p2 - p0) x (p1 - p0): the differences and the
  // products are taken in double and rounded to float, so that every caller builds the same plane
  // from the same triangle. Points that span no plane (|n|^2 not above the normalisation epsilon)
  // answer false and leave the plane as it was.
  zBool SetFromPoints(const zCVec3& p0, const zCVec3& p1, const zCVec3& p2);
  // The foot of p on the plane (the normal taken as unit length).
  zCVec3 ProjectPoint(const zCVec3& p) const;
  zBool IsInFront(const zCVec3& p) const { return zCVec3::Dot(m_v3Normal, p) > m_fDistance; }
  zBool IsBehind(const zCVec3& p) const { return zCVec3::Dot(m_v3Normal, p) < m_fDistance; }
};

static_assert(sizeof(zCPlane) == 16, "four floats: normal, then distance");
