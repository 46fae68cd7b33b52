#pragma once
// The simple shapes and coordinate records: spheres, cones, oriented boxes, cylindrical and spherical
// coordinates and float intervals. All are plain values, zero by default unless stated.

#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"

class zCSphere {
public:
  Z_REFLECT(zCSphere, zCNullClass, 0x001CBACE, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCVec3 m_v3Center;
  zFloat m_fRadius = 0.0f;
  // The radius squared, kept in step by SetRadius for the distance tests.
  zFloat m_fSquareRadius = 0.0f;

  constexpr zCSphere() = default;
  zCSphere(const zCVec3& center, zFloat radius) : m_v3Center(center) { SetRadius(radius); }
  zFloat GetRadius() const { return m_fRadius; }
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
  void SetRadius(zFloat r) {
    m_fRadius = r;
    m_fSquareRadius = r * r;
  }

  // The sphere with the segment ab as diameter.
  static void SetFromPoints(zCSphere& out, const zCVec3& a, const zCVec3& b);
  // The sphere through the apex and the base rim of a cone: radius h / (2 cos^2 a) along the axis.
  static void SetFromCone(zCSphere& out, const zCVec3& apex, const zCVec3& axis, zFloat halfAngle, zFloat height);
};

// A point of the ball from three draws of the shared generator (zRandBias): the distance
// radius u1^(1/3), the latitude spread over [-pi/2, pi/2] by u2 and the longitude over [0, 2pi) by u3.
void zRandomPointInSphere(const zCSphere& sphere, zCVec3& out);

// Midpoint and half the distance of two points.
void zPointsBoundingSphere(zCVec3& centre, const zCVec3& a, const zCVec3& b, zFloat& radius);

// A cone from its apex along a unit axis; the half angle is in radians.
class zCCone {
public:
  Z_REFLECT(zCCone, zCNullClass, 0x000003A3, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCVec3 m_v3Apex;
  zCVec3 m_v3Axis;
  zFloat m_fHeight = 0.0f;
  zFloat m_fHalfAngle = 0.0f;

  constexpr zCCone() = default;
  constexpr zCCone(const zCVec3& apex, const zCVec3& axis, zFloat height, zFloat halfAngle)
      : m_v3Apex(apex), m_v3Axis(axis), m_fHeight(height), m_fHalfAngle(halfAngle) {}
  zCVec3 GetBaseCenter() const { return zCVec3::AddScaled(m_v3Apex, m_v3Axis, m_fHeight); }
  zFloat GetBaseRadius() const {
    return static_cast<zFloat>(static_cast<zDouble>(zTan(m_fHalfAngle)) * m_fHeight);
  }
  // True when the cone's bounding sphere (zGetConeBoundingSphere) reaches the box.
  static zBool IntersectsBox(const zCVec3& axis, const zCVec3& apex, const zCBox3& box, zFloat length,
                             zFloat halfAngle);
  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);

  // The point the axis aims at, as the editor's "At" property edits it: the axis direction. A vector
  // too short to give a direction leaves the axis as it was.
  const zCVec3& GetAt() const { return m_v3Axis; }
  void SetAt(const zCVec3& at) {
    const zFloat length = at.GetNorm();
    if (!(static_cast<zDouble>(at.m_fX) * at.m_fX + static_cast<zDouble>(at.m_fY) * at.m_fY +
              static_cast<zDouble>(at.m_fZ) * at.m_fZ >
          static_cast<zDouble>(zNORMALIZE_EPSILON))) {
      return;
    }
    m_v3Axis = {static_cast<zFloat>(static_cast<zDouble>(at.m_fX) / length),
                static_cast<zFloat>(static_cast<zDouble>(at.m_fY) / length),
                static_cast<zFloat>(static_cast<zDouble>(at.m_fZ) / length)};
  }
};

// A box in its own frame.
class zCOBox3 {
public:
  Z_REFLECT(zCOBox3, zCNullClass, 0x0820AE2F, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCMatrix4 m_m4Transform;
  zCBox3 m_b3Box;

  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);

  // A local point q is the world point q x M3 + T. World to local divides by the squared row lengths,
  // exact for perpendicular rows of any length. Corner i takes max.x when bit 2 is set, max.y for
  // bit 1, max.z for bit 0; face centres go -X, +X, -Y, +Y, -Z, +Z.
  static void GetCorners(const zCOBox3& box, zCVec3 corners[8]);
  static void GetFaceCentres(const zCOBox3& box, zCVec3 centres[6]);
  static void GetCentre(zCVec3& out, const zCOBox3& box);
  static void Translate(zCOBox3& box, const zCVec3& offset);
  static void GetWorldBox(const zCOBox3& box, zCBox3& out);
  // Min x, min z, max x, max z of the world box.
  static void GetWorldBoxXZ(const zCOBox3& box, zFloat out[4]);
  static zBool OverlapsBox(const zCOBox3& box, const zCBox3& other);
  static zBool OverlapsOBoxBounds(const zCOBox3& a, const zCOBox3& b);
  // Bounds included.
  static zBool IsInside(const zCVec3& p, const zCOBox3& box);
  static void ClosestPoint(const zCVec3& p, zCVec3& out, const zCOBox3& box);
  // The segment test of zIntersectSegmentBox in the box's frame: t runs from B towards A.
  static zBool IntersectSegment(const zCVec3& a, const zCVec3& b, const zCOBox3& box, zFloat* t);
  // The radius is carried into the frame by the length of the third row only.
  static zBool OverlapsSphere(const zCVec3& centre, const zCOBox3& box, zFloat radius);
  static zBool ContainsSphere(const zCVec3& centre, const zCOBox3& box, zFloat radius);
  static void SortBounds(zCOBox3& box) { box.m_b3Box.Order(); }
  // Each local axis j grows by |d (M[j] + M[4 + j] + M[8 + j])| on both sides.
  static void Grow(zCOBox3& box, zFloat d);
  // |(max - min) x M3| per component.
  static void GetWorldDiagonal(const zCOBox3& box, zCVec3& out);
};

// Turns each point about the pivot by the rotation q.
void zRotatePointsAboutPivot(const zCQuaternion& q, const zCVec3& pivot, zCVec3* points, zUInt count);
// The axis-aligned box of a cone's apex and base disc.
void zConeBounds(const zCVec3& apex, const zCVec3& axis, zFloat height, zFloat halfAngle, zCVec3& min, zCVec3& max);

class zCCylindrical {
public:
  Z_REFLECT(zCCylindrical, zCNullClass, 0x001CBAE3, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fLongitude = 0.0f;
  zFloat m_fHeight = 0.0f;
  zFloat m_fRadius = 0.0f;

  // (sin(longitude) radius, height, cos(longitude) radius).
  zCVec3 ToVec3() const;
};

class zCSpherical {
public:
  Z_REFLECT(zCSpherical, zCNullClass, 0x001CBADD, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fLongitude = 0.0f;
  zFloat m_fLatitude = 0.0f;
  zFloat m_fRadius = 0.0f;

  constexpr zCSpherical() = default;
  constexpr zCSpherical(zFloat longitude, zFloat latitude, zFloat radius)
      : m_fLongitude(longitude), m_fLatitude(latitude), m_fRadius(radius) {}

  // Longitude 0 points along +Z and pi/2 along +X; latitude pi/2 is +Y.
  zCVec3 ToVec3() const;
  // The inverse of ToVec3 with the longitude in (0, 2pi]: a vector along +Z gives 2pi, not 0. A
  // vector shorter than 1e-6 gives three zeros.
  static zCSpherical FromVec3(const zCVec3& v);
  // Longitude through fmod by 2pi (its sign kept); latitude clamped to [-pi/2, pi/2].
  void Normalize();
};

// A circular arc for gizmos and debug drawing: angles in radians measured from the cosine axis V
// towards the sine axis U.
struct zSArc {
  zFloat m_fRadius = 0.0f;
  zFloat m_fStartAngle = 0.0f;
  zFloat m_fEndAngle = 0.0f;
  zCVec3 m_v3Centre;
  zCVec3 m_v3AxisSin;
  zCVec3 m_v3AxisCos;

  // centre + U radius sin(a) + V radius cos(a); the scaled forms multiply the radius first.
  zCVec3 GetPoint(zFloat angle) const;
  zCVec3 GetPoint(zFloat angle, zFloat scale) const;
  // The point at t in [0, 1] between the start angle and the end angle.
  zCVec3 GetPointAt(zFloat t) const;
  zCVec3 GetPointAt(zFloat t, zFloat scale) const;
};

// The two ends of an interval, in that order.
class zCFloatInterval {
public:
  Z_REFLECT(zCFloatInterval, zCNullClass, 0x04DE8660, concrete)
  static void StaticConstructor(zCMetaClass* meta);

  zFloat m_fMin = 0.0f;
  zFloat m_fMax = 0.0f;

  constexpr zCFloatInterval() = default;
  constexpr zCFloatInterval(zFloat min, zFloat max) : m_fMin(min), m_fMax(max) {}
};
