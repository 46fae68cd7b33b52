#pragma once
// A perspective view as a frame and four numbers, so that it can be drawn and reasoned about without a
// camera: rows 0-2 of the frame are right, up and forward (right x up = forward), row 3 the eye.

#include "common/math/zMatrix4.h"

struct zSViewVolume {
  zCMatrix4 m_m4Frame;
  zFloat m_fNear = 1.0f;
  zFloat m_fFar = 10.0f;
  // Width / height.
  zFloat m_fAspect = 1.3333334f;
  // The full vertical angle, radians.
  zFloat m_fFov = 0.0f;
  // Turn of right and up about forward, radians.
  zFloat m_fRoll = 0.0f;

  zSViewVolume(const zCVec3& eye, const zCVec3& direction, zFloat fov, zFloat roll);
  zSViewVolume(const zCVec3& eye, const zCVec3& direction, zFloat fov, zFloat roll, zFloat zNear, zFloat zFar);

  // Rebuilds the three axis rows from a viewing direction and the stored roll. Looking almost
  // straight up or down, right is +X exactly.
  void SetDirection(const zCVec3& direction);
  // The near rectangle (0-3), then the far one (4-7), each top right, top left, bottom left, bottom
  // right.
  void GetCorners(zCVec3 corners[8]) const;
};
