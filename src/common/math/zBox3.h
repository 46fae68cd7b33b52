#pragma once
// Axis-aligned box: min corner, then max corner. A default box is the zero box (a point at the origin),
// not the empty box; only the explicit operation that empties a box gives min +FLT_MAX, max -FLT_MAX.

#include "common/math/zVec.h"

class zCBox3 {
public:
  Z_VALUE_CLASS_IDENTITY(0x028498F2)

  zCVec3 m_v3Min;
  zCVec3 m_v3Max;

  constexpr zCBox3() = default;
  constexpr zCBox3(const zCVec3& min, const zCVec3& max) : m_v3Min(min), m_v3Max(max) {}
  constexpr zCBox3(zFloat minX, zFloat minY, zFloat minZ, zFloat maxX, zFloat maxY, zFloat maxZ)
      : m_v3Min(minX, minY, minZ), m_v3Max(maxX, maxY, maxZ) {}
  friend bool operator==(const zCBox3& a, const zCBox3& b) { return a.m_v3Min == b.m_v3Min && a.m_v3Max == b.m_v3Max; }

  // The centre and extent accessors behind the editor's box properties. "Extent" is the full size,
  // max - min. Setting the centre moves both corners and keeps the size; setting the extent moves
  // both corners by half the change and keeps the centre.
  zCVec3 GetCenter() const { return {GetCenterX(), GetCenterY(), GetCenterZ()}; }
  void SetCenter(const zCVec3& c) { SetCenterX(c.m_fX); SetCenterY(c.m_fY); SetCenterZ(c.m_fZ); }
  zFloat GetCenterX() const { return CenterOf(0); }
  zFloat GetCenterY() const { return CenterOf(1); }
  zFloat GetCenterZ() const { return CenterOf(2); }
  void SetCenterX(zFloat c) { SetCenterOf(0, c); }
  void SetCenterY(zFloat c) { SetCenterOf(1, c); }
  void SetCenterZ(zFloat c) { SetCenterOf(2, c); }
  zCVec3 GetExtent() const { return m_v3Max - m_v3Min; }
  void SetExtent(const zCVec3& e) { SetExtentX(e.m_fX); SetExtentY(e.m_fY); SetExtentZ(e.m_fZ); }
  zFloat GetExtentX() const { return m_v3Max.m_fX - m_v3Min.m_fX; }
  zFloat GetExtentY() const { return m_v3Max.m_fY - m_v3Min.m_fY; }
  zFloat GetExtentZ() const { return m_v3Max.m_fZ - m_v3Min.m_fZ; }
  void SetExtentX(zFloat e) { SetExtentOf(0, e); }
  void SetExtentY(zFloat e) { SetExtentOf(1, e); }
  void SetExtentZ(zFloat e) { SetExtentOf(2, e); }

private:
  zFloat CenterOf(zInt axis) const {
    return static_cast<zFloat>((static_cast<zDouble>(m_v3Min[axis]) + m_v3Max[axis]) * 0.5);
  }
  void SetCenterOf(zInt axis, zFloat c) {
    const zFloat h = static_cast<zFloat>(static_cast<zDouble>(c) - CenterOf(axis));
    m_v3Min[axis] += h;
    m_v3Max[axis] += h;
  }
  void SetExtentOf(zInt axis, zFloat e) {
    const zFloat size = m_v3Max[axis] - m_v3Min[axis];
    const zFloat h = static_cast<zFloat>((static_cast<zDouble>(e) - size) * 0.5);
    m_v3Max[axis] += h;
    m_v3Min[axis] -= h;
  }
};

static_assert(sizeof(zCBox3) == 24, "six floats");
