#pragma once
// Path arithmetic on the point list of a polyline: length, the point at a distance, walking forwards
// and backwards by a distance, tangents, nearest points, straight lines and circles. Paths that
// objects follow, race lines and editor guides are zCLine3d point lists.

#include "common/core/zArray.h"
#include "common/math/zVec.h"

class zCLine3d;

using zCPointList = zCTArray<zCVec3>;

// A place on a path: segment i (from point i to point i + 1) and the parameter t in [0, 1] along it.
struct zSPathPosition {
  zInt m_iSegment = 0;
  zFloat m_fT = 0.0f;
};

// The sum of the segment lengths; 0 for fewer than two points.
zFloat zPathGetLength(const zCPointList& points);
// The point at distance x from the first point along the path: the first point for 0, the last one
// beyond the length (and for a one-point path). The path has at least one point.
void zPathGetPointAtDistance(const zCPointList& points, zCVec3& out, zFloat distance);
// Walks forwards by the distance; true when the last point is reached. A path of fewer than two
// points has nowhere to go: the position becomes {0, 0} and the end counts as reached.
zBool zPathAdvance(zSPathPosition& position, const zCPointList& points, zFloat distance);
// Walks backwards by the distance; true when the first point is reached. Fewer than two points as
// for zPathAdvance.
zBool zPathRetreat(zSPathPosition& position, const zCPointList& points, zFloat distance);
// P_i (1 - t) + P_{i+1} t.
void zPathGetPointAtPosition(zCVec3& out, const zSPathPosition& position, const zCPointList& points);
// The direction of the path at the position, blended from the directions at the segment's ends (not
// renormalised); zero for a path of fewer than two points.
void zPathGetTangent(const zCPointList& points, zCVec3& out, const zSPathPosition& position);
// The nearest point of the path to q, its segment and parameter; the answer is the squared distance
// (+FLT_MAX, outputs untouched, for fewer than two points).
zFloat zPathGetNearestPoint(const zCPointList& points, const zCVec3& q, zCVec3& out, zInt& segment, zFloat& t);
void zPathGetNearestPointOnly(const zCVec3& q, zCVec3& out, const zCPointList& points);
void zPathTranslate(const zCVec3& offset, zCPointList& points);
// n + 1 evenly spaced points from A to B (the storage released first).
void zPathSetStraight(zCPointList& points, const zCVec3& a, const zCVec3& b, zUInt segments);
inline zUInt zPathGetPointCount(const zCPointList& points) { return points.GetCount(); }
inline zUInt zPathGetSegmentCount(const zCPointList& points) {
  return points.GetCount() > 1 ? points.GetCount() - 1 : 0;
}
inline void zPathSetPoint(zUInt index, zCPointList& points, zFloat x, zFloat y, zFloat z) { points[index].Set(x, y, z); }
inline void zPathGetPoint(zUInt index, const zCPointList& points, zCVec3& out) { out = points[index]; }

// Appends count points of the circle c + b r sin(θ) + a r cos(θ) to the line, θ stepping by 2π/count
// from 0; closing adds c + a r once more.
void zGenerateCirclePoints(const zCVec3& a, const zCVec3& b, const zCVec3& centre, zCLine3d& sink, zFloat radius,
                           zUInt count, zBool closing);
// Ten points (r sin θ, 0, r cos θ) around the origin.
void zGenerateHorizontalCircle(zFloat radius, zCLine3d& sink);
// A circle in the plane perpendicular to the axis (whose axes are built from axis x (1, 1, 1)).
void zGenerateCircleAroundAxis(const zCVec3& axis, zCLine3d& sink, zFloat radius, const zCVec3& centre, zUInt count,
                               zBool closing);
