#pragma once
// The simple shapes and coordinate records: spheres, cones, oriented boxes, cylindrical and spherical
// coordinates and float intervals. All are plain values, zero by default unless stated.

#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"

class zCSphere {
public:
  Z_VALUE_CLASS_IDENTITY(0x001CBACE)

  zCVec3 m_v3Center;
  zFloat m_fRadius = 0.0f;
  // The radius squared, kept in step by SetRadius for the distance tests.
  zFloat m_fSquareRadius = 0.0f;

  constexpr zCSphere() = default;
  zCSphere(const zCVec3& center, zFloat radius) : m_v3Center(center) { SetRadius(radius); }
  zFloat GetRadius() const { return m_fRadius; }
  void SetRadius(zFloat r) {
    m_fRadius = r;
    m_fSquareRadius = r * r;
  }
};

// A cone from its apex along a unit axis; the half angle is in radians.
class zCCone {
public:
  Z_VALUE_CLASS_IDENTITY(0x000003A3)

  zCVec3 m_v3Apex;
  zCVec3 m_v3Axis;
  zFloat m_fHeight = 0.0f;
  zFloat m_fHalfAngle = 0.0f;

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
  Z_VALUE_CLASS_IDENTITY(0x0820AE2F)

  zCMatrix4 m_m4Transform;
  zCBox3 m_b3Box;
};

class zCCylindrical {
public:
  Z_VALUE_CLASS_IDENTITY(0x001CBAE3)

  zFloat m_fLongitude = 0.0f;
  zFloat m_fHeight = 0.0f;
  zFloat m_fRadius = 0.0f;
};

class zCSpherical {
public:
  Z_VALUE_CLASS_IDENTITY(0x001CBADD)

  zFloat m_fLongitude = 0.0f;
  zFloat m_fLatitude = 0.0f;
  zFloat m_fRadius = 0.0f;
};

// The two ends of an interval, in that order.
class zCFloatInterval {
public:
  Z_VALUE_CLASS_IDENTITY(0x04DE8660)

  zFloat m_fMin = 0.0f;
  zFloat m_fMax = 0.0f;
};
