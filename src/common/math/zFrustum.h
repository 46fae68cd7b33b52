#pragma once
// The six planes of a view volume and the culling tests against them. A shape is outside when it lies
// wholly on the outer side of at least one plane; every comparison is strict, so a shape that touches
// a plane counts as inside. The test is conservative: a shape near a corner of the volume that is
// outside the volume but not wholly outside any one plane counts as visible.

#include "common/math/zBox3.h"
#include "common/math/zPlane.h"

class zCMatrix4;

class zCFrustum {
public:
  // From a view-projection matrix: left, right, top, bottom, near, far.
  enum EPlane : zInt { Left = 0, Right = 1, Top = 2, Bottom = 3, Near = 4, Far = 5 };

  zCPlane m_aPlanes[6];

  // The planes of clip space (clip = v x M = (x, y, z, w)): -w <= x <= w, -w <= y <= w, -w <= z <= w.
  void SetFromMatrix(const zCMatrix4& viewProjection);
  // From a camera frame and its near rectangle, in the order right, left, top, bottom, near, far.
  void SetFromCamera(const zCVec3& eye, const zCVec3& forward, const zCVec3& up, const zCVec3& right, zFloat zNear,
                     zFloat zFar, zFloat halfWidth, zFloat halfHeight);

  zBool IsBoxOutside(const zCBox3& box) const;
  // The box spanned by two points, optionally grown by a margin on every side.
  zBool IsBoxOutside(const zCVec3& a, const zCVec3& b) const;
  zBool IsBoxOutside(const zCVec3& a, const zCVec3& b, zFloat margin) const;
  // The box carried through a matrix first.
  zBool IsBoxOutside(const zCBox3& box, const zCMatrix4& m) const;
  zBool IsSphereOutside(const zCVec3& center, zFloat radius) const;
  // The sphere as centre x, y, z and radius.
  zBool IsSphereOutside(const zFloat sphere[4]) const;
  zBool IsPointOutside(const zCVec3& p) const { return IsSphereOutside(p, 0.0f); }
  // Tested through the cone's bounding sphere.
  zBool IsConeOutside(const zCVec3& apex, const zCVec3& axis, zFloat length, zFloat halfAngle) const;
  // The orthogonal projection of p onto each of the six planes.
  void ProjectPoint(const zCVec3& p, zCVec3 out[6]) const;
};

// The sphere through the apex and the rim of the base of a cone (apex, unit axis, length, half
// angle): radius h / (2 cos^2 t), centre apex + axis * radius.
void zGetConeBoundingSphere(const zCVec3& apex, const zCVec3& axis, zFloat length, zFloat halfAngle, zCVec3& center,
                            zFloat& radius);
