#pragma once
// A rectangle in a plane: min corner, then max corner. Also the ground-plane (x, z) view of a box.

#include "common/math/zBox3.h"

class zCFloatRect {
public:
  // Region codes of a point: one of left/right and one of below/above; 0 inside or on the border.
  enum EOutCode : zInt { OutLeft = 1, OutRight = 2, OutAbove = 4, OutBelow = 8 };

  zCVec2 m_v2Min;
  zCVec2 m_v2Max;

  constexpr zCFloatRect() = default;
  constexpr zCFloatRect(zFloat minX, zFloat minY, zFloat maxX, zFloat maxY) : m_v2Min(minX, minY), m_v2Max(maxX, maxY) {}
  constexpr zCFloatRect(const zCVec2& min, const zCVec2& max) : m_v2Min(min), m_v2Max(max) {}
  friend bool operator==(const zCFloatRect& a, const zCFloatRect& b) { return a.m_v2Min == b.m_v2Min && a.m_v2Max == b.m_v2Max; }
  void SetZero() { *this = zCFloatRect(); }

  // Borders included.
  zBool Contains(const zCVec2& p) const {
    return m_v2Min.m_fX <= p.m_fX && p.m_fX <= m_v2Max.m_fX && m_v2Min.m_fY <= p.m_fY && p.m_fY <= m_v2Max.m_fY;
  }
  zInt GetOutCode(const zCVec2& p) const;
  // The segment (x0, y0)-(x1, y1) meets the rectangle (border included).
  zBool IntersectsSegment(zFloat x0, zFloat y0, zFloat x1, zFloat y1) const;
  zBool IntersectsTriangle(const zCVec2& v0, const zCVec2& v1, const zCVec2& v2) const;

  // The ground plane: a box seen from above, (min x, min z) to (max x, max z).
  static zCFloatRect GroundRectOf(const zCBox3& box) {
    return {box.m_v3Min.m_fX, box.m_v3Min.m_fZ, box.m_v3Max.m_fX, box.m_v3Max.m_fZ};
  }
  static zCVec2 GroundCenterOf(const zCBox3& box);
  // All four values exactly equal.
  zBool IsGroundRectOf(const zCBox3& box) const { return *this == GroundRectOf(box); }

  // The min corner, then the max corner, each a 2-vector.
  bool Serialize(zISerializer& serializer);
};

static_assert(sizeof(zCFloatRect) == 16, "four floats");
