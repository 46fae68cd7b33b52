/*
 * Pure position arithmetic: the formations write into the caller's array, which needs room for
 * uCount entries, and keep no state.
 */
#include "game/records/zVhFormations.h"

#include <cmath>
#include <numbers>

namespace {

constexpr zUInt32 kMaxRings = 5;

}  // namespace

void zVhRowFormation(const zCVec3& origin, zCVec3* aOut, const zCVec3& forward, zUInt32 uCount, zUInt32 uPerRow,
                     zFloat fSideSpacing, zFloat fRowSpacing) {
  if (uPerRow == 0) return;
  const zCVec3 side(-forward.m_fZ, 0.0f, forward.m_fX);
  // Three per row at spacing 2 give a half width of 2 and columns at -2, 0 and 2. A short last row
  // fills from the first column and is not centred.
  const zFloat fHalfWidth = fSideSpacing * zFloat(uPerRow - 1) / 2.0f;
  for (zUInt32 k = 0; k < uCount; ++k) {
    const zFloat fColumn = zFloat(k % uPerRow);
    const zFloat fRow = zFloat(k / uPerRow);
    aOut[k] = origin + side * (fSideSpacing * fColumn - fHalfWidth) - forward * (fRowSpacing * fRow);
  }
}

zUInt32 zVhRingFormation(const zCVec3& centre, zCVec3* aOut, zUInt32 uCount, zUInt32 uFirstRing, zFloat fFirstRadius,
                         zFloat fRingSpacing) {
  zUInt32 uPlaced = 0;
  // With uFirstRing 6 the rings hold 6, 12, 18, 24 and 30, so at most 90 are placed; with 0 none
  // are.
  for (zUInt32 r = 0; r < kMaxRings && uPlaced < uCount; ++r) {
    const zUInt32 uInRing = uFirstRing * (r + 1);
    const zFloat fRadius = fFirstRadius + zFloat(r) * fRingSpacing;
    for (zUInt32 m = 0; m < uInRing && uPlaced < uCount; ++m) {
      const zFloat fTheta = -2.0f * std::numbers::pi_v<zFloat> * zFloat(m) / zFloat(uInRing);
      aOut[uPlaced++] = centre + zCVec3(std::sin(fTheta) * fRadius, 0.0f, std::cos(fTheta) * fRadius);
    }
  }
  return uPlaced;
}

zCVec3 zVhBezierPoint(const zCVec3& p0, const zCVec3& p1, const zCVec3& p2, const zCVec3& p3, zFloat t) {
  // The four weights sum to 1; t = 0 gives p0 and t = 1 gives p3.
  const zFloat u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}
