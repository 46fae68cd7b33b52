#pragma once
// Where the members of an entity group stand, the cubic curve the run's paths follow, and where the
// cursor's ray meets the run's ground.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"

// Rows of uPerRow members across the forward direction, centred on the origin, each row fSpacing
// behind the one before; the side axis is the forward direction turned a quarter about y.
void zVhRowFormation(const zCVec3& origin, zCVec3* aOut, const zCVec3& forward, zUInt32 uCount, zUInt32 uPerRow,
                     zFloat fSideSpacing, zFloat fRowSpacing);

// Up to five rings about the centre: ring r holds uFirstRing × (r + 1) members at radius
// fFirstRadius + r × fRingSpacing, the first member straight ahead (+z) and the others clockwise
// seen from above. Answers how many were placed; members beyond the five rings are left as they are.
zUInt32 zVhRingFormation(const zCVec3& centre, zCVec3* aOut, zUInt32 uCount, zUInt32 uFirstRing, zFloat fFirstRadius,
                         zFloat fRingSpacing);

// The point at t of the cubic Bézier curve with the four control points.
zCVec3 zVhBezierPoint(const zCVec3& p0, const zCVec3& p1, const zCVec3& p2, const zCVec3& p3, zFloat t);
