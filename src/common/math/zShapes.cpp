/*
 * Coarse cone-against-box test through a sphere, so near misses can count as hits.
 */
#include "common/math/zShapes.h"

#include "common/math/zFrustum.h"

zBool zCCone::IntersectsBox(const zCVec3& axis, const zCVec3& apex, const zCBox3& box, zFloat length,
                            zFloat halfAngle) {
  zCVec3 center;
  zFloat radius;
  zGetConeBoundingSphere(apex, axis, length, halfAngle, center, radius);
  // Clamping the centre gives the box point nearest to it.
  return zCVec3::IsNear(center, box.ClampPoint(center), radius);
}
