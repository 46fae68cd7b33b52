#pragma once
// The simple shapes and coordinate records: spheres, cones, oriented boxes, cylindrical and spherical
// coordinates and float intervals. All are plain values, zero by default unless stated.

#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"

class zCSphere {
public:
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
  zCVec3 m_v3Apex;
  zCVec3 m_v3Axis;
  zFloat m_fHeight = 0.0f;
  zFloat m_fHalfAngle = 0.0f;
};

// A box in its own frame.
class zCOBox3 {
public:
  zCMatrix4 m_m4Transform;
  zCBox3 m_b3Box;
};

class zCCylindrical {
public:
  zFloat m_fLongitude = 0.0f;
  zFloat m_fHeight = 0.0f;
  zFloat m_fRadius = 0.0f;
};

class zCSpherical {
public:
  zFloat m_fLongitude = 0.0f;
  zFloat m_fLatitude = 0.0f;
  zFloat m_fRadius = 0.0f;
};

// The two ends of an interval, in that order.
class zCFloatInterval {
public:
  zFloat m_fMin = 0.0f;
  zFloat m_fMax = 0.0f;
};
