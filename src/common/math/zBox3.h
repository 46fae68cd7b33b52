#pragma once
// Axis-aligned box: min corner, then max corner. A default box is the zero box (a point at the origin),
// not the empty box; only the explicit operation that empties a box gives min +FLT_MAX, max -FLT_MAX.

#include "common/math/zVec.h"

class zCMatrix4;

class zCBox3 {
public:
  Z_REFLECT(zCBox3, zCNullClass, 0x028498F2, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCVec3 m_v3Min;
  zCVec3 m_v3Max;

  constexpr zCBox3() = default;
  constexpr zCBox3(const zCVec3& min, const zCVec3& max) : m_v3Min(min), m_v3Max(max) {}
  constexpr zCBox3(zFloat minX, zFloat minY, zFloat minZ, zFloat maxX, zFloat maxY, zFloat maxZ)
      : m_v3Min(minX, minY, minZ), m_v3Max(maxX, maxY, maxZ) {}
  // A point box.
  constexpr explicit zCBox3(const zCVec3& p) : m_v3Min(p), m_v3Max(p) {}
  friend bool operator==(const zCBox3& a, const zCBox3& b) { return a.m_v3Min == b.m_v3Min && a.m_v3Max == b.m_v3Max; }

  // Construction and state. The empty box (min +FLT_MAX, max -FLT_MAX) is the neutral start of a
  // union; a box is empty when min exceeds max on any axis.
  static zCBox3 FromPoints(const zCVec3& a, const zCVec3& b);
  static zCBox3 FromCenterRadius(const zCVec3& c, zFloat r);
  static const zCBox3 Empty;
  void SetEmpty();
  zBool IsEmpty() const;
  void SetZero() { *this = zCBox3(); }
  // True only when all six values are exactly 0.
  zBool IsZero() const { return m_v3Min.IsZero() && m_v3Max.IsZero(); }
  // Swaps min and max on every axis where min > max.
  void Order();
  zCVec3 GetHalfExtent() const;

  // Growth and union.
  void AddPoint(const zCVec3& p);
  void AddBox(const zCBox3& b);
  // A zero box takes b whole: owners start from the default box and would otherwise always contain
  // the origin.
  void AddBoxOrSet(const zCBox3& b);
  void AddSegment(const zCVec3& a, const zCVec3& b);
  void Grow(zFloat r);
  void Grow(const zCVec3& v);

  // Tests, inclusive unless noted.
  zBool Contains(const zCVec3& p) const;
  // p lies in the box shrunk by r on every side.
  zBool ContainsWithMargin(const zCVec3& p, zFloat r) const;
  zBool Overlaps(const zCBox3& b) const;
  // The nearest point of the box to p.
  zCVec3 ClampPoint(const zCVec3& p) const;
  zBool IntersectsSphere(const zCVec3& c, zFloat r) const;
  // p lies within distance r of the box.
  zBool IsNearPoint(const zCVec3& p, zFloat r) const;

  // Matrices, corners and derived points. Transform gives the tight axis-aligned box of the
  // transformed box; the corners may be passed separately. Corner k takes x from max when bit 2 of
  // k is set, y when bit 1 is set, z when bit 0 is set.
  static void Transform(const zCMatrix4& m, const zCBox3& box, zCBox3& out);
  static void Transform(const zCMatrix4& m, const zCVec3& min, const zCVec3& max, zCBox3& out);
  // Grows acc by the transformed box; an empty acc becomes the transformed box.
  static void AddTransformed(const zCBox3& box, const zCMatrix4& m, zCBox3& acc);
  void GetCorners(zCVec3 corners[8]) const;
  // The same corners listed with y taken from bit 0 and z from bit 1 (x still from bit 2):
  // (min,min,min), (min,max,min), (min,min,max), (min,max,max), then the same with max x.
  void GetCornersYFirst(zCVec3 corners[8]) const;
  // The bounds of the points; no point gives the empty box.
  static void FromPointArray(zUInt count, const zCVec3* points, zCBox3& out);
  // Half the diagonal: the sphere about the centre through the corners.
  zFloat GetBoundingRadius() const;
  void ScaleAboutCenter(const zCVec3& scale);
  // -x, +x, -y, +y, -z, +z.
  void GetFaceCenters(zCVec3 centers[6]) const;

  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);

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

inline constexpr zCBox3 zCBox3::Empty{FLT_MAX, FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX, -FLT_MAX};
