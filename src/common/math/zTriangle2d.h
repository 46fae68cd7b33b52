#pragma once
// Triangles in a plane: overlap of two triangles and the strict inside test of one point.

#include "common/math/zVec.h"

class zCTriangle2d {
public:
  // True when the two closed triangles share at least one point: touching along an edge or at a
  // vertex counts. Orientation predicates only, no division; degenerate triangles are not rejected.
  static zBool Overlaps(const zCVec2& p1, const zCVec2& q1, const zCVec2& r1, const zCVec2& p2, const zCVec2& q2,
                        const zCVec2& r2);
  // Both barycentric weights strictly positive and their sum at most 1: a point on the edges from v0
  // is outside, a point on the opposite edge inside.
  static zBool ContainsPoint(const zCVec2& p, const zCVec2& v0, const zCVec2& v1, const zCVec2& v2);
};
