#pragma once
// Smooth curves between two points (the links of a node graph, for one) drawn as a ten-point
// polyline: the cubic segment of a Catmull-Rom spline and its samples. Plain points in pixels; no
// windows, no drawing.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"

// c0, c1, c2, c3 of P(t) = c0 + c1 t + c2 t^2 + c3 t^3, each as (x, y).
struct zSCurveCoeffs {
  zFloat m_af[8];
};

// The samples at t = 0, 1/9, ..., 8/9, 1 as x, y, x, y, ...
struct zSCurveSamples {
  zFloat m_af[20];
};

// The segment from p1 to p2 of the Catmull-Rom spline through p0, p1, p2, p3. A caller that has
// only the end points and a direction at each end passes start + direction and end + direction as
// the outer points.
void zCurveCoeffsCatmullRom(zSCurveCoeffs& out, const zCVec2& p0, const zCVec2& p1, const zCVec2& p2,
                            const zCVec2& p3);

// Straight-line code, no loop and no allocation: links are sampled every frame for every
// connection of the graph shown.
void zCurveSample10(const zSCurveCoeffs& coeffs, zSCurveSamples& out);
