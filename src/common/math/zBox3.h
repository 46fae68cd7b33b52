#pragma once
// Axis-aligned box: min corner, then max corner. A default box is the zero box (a point at the origin),
// not the empty box; only the explicit operation that empties a box gives min +FLT_MAX, max -FLT_MAX.

#include "common/math/zVec.h"

class zCBox3 {
public:
  zCVec3 m_v3Min;
  zCVec3 m_v3Max;

  constexpr zCBox3() = default;
  constexpr zCBox3(const zCVec3& min, const zCVec3& max) : m_v3Min(min), m_v3Max(max) {}
  constexpr zCBox3(zFloat minX, zFloat minY, zFloat minZ, zFloat maxX, zFloat maxY, zFloat maxZ)
      : m_v3Min(minX, minY, minZ), m_v3Max(maxX, maxY, maxZ) {}
  friend bool operator==(const zCBox3& a, const zCBox3& b) { return a.m_v3Min == b.m_v3Min && a.m_v3Max == b.m_v3Max; }
};

static_assert(sizeof(zCBox3) == 24, "six floats");
