/*
 * Range test in the XZ plane and rescaling of a vector, with intermediate results rounded to float
 * at fixed points.
 */
#include "game/kit/zVhDistances.h"

#include "common/math/zScalar.h"

namespace {

zFloat AbsDifference(zFloat a, zFloat b) {
  return zAbs(static_cast<zFloat>(static_cast<zDouble>(a) - static_cast<zDouble>(b)));
}

}  // namespace

bool zVhIsWithinDistanceXZ(const zCVec3& a, const zCVec3& b, zFloat fRadius) {
  // The per-axis tests spare the squares for bodies far apart on one axis.
  const zFloat dx = AbsDifference(a.m_fX, b.m_fX);
  // Differences are absolute, so a negative radius already fails here.
  if (dx > fRadius) return false;
  const zFloat dz = AbsDifference(a.m_fZ, b.m_fZ);
  if (dz > fRadius) return false;
  const zFloat r2 = static_cast<zFloat>(static_cast<zDouble>(fRadius) * fRadius);
  // With radius 5, offsets 3 and 4 give 25 >= 25, which counts as within.
  return static_cast<zDouble>(r2) >= static_cast<zDouble>(dx) * dx + static_cast<zDouble>(dz) * dz;
}

bool zVec3SetLength(const zCVec3& source, zCVec3& out, zFloat fLength) {
  const zFloat s = source.GetSquaredNorm();
  // The negated comparison also rejects a NaN length.
  if (!(static_cast<zDouble>(s) > static_cast<zDouble>(zNORMALIZE_EPSILON))) return false;
  const zFloat f = static_cast<zFloat>(1.0 / static_cast<zDouble>(zSqrt(s)));
  const zFloat k = static_cast<zFloat>(static_cast<zDouble>(f) * fLength);
  // For (3, 0, 4) and length 10, f is 0.2 and k is 2, giving (6, 0, 8).
  out = {static_cast<zFloat>(static_cast<zDouble>(source.m_fX) * k),
         static_cast<zFloat>(static_cast<zDouble>(source.m_fY) * k),
         static_cast<zFloat>(static_cast<zDouble>(source.m_fZ) * k)};
  return true;
}
