#pragma once
// The camera: an eye looking at a target with an up direction. Games keep one camera for the view
// they show and a free camera for looking around; the scene's view layer draws through one of them.

#include "common/math/zVec.h"

class zCCamera {
 public:
  zCCamera();

  // Points the camera at the point. With bUpdateDistance the look-at distance becomes the
  // eye-to-point distance, never below kMinDistance (later computations divide by it).
  void LookAt(const zCVec3& point, bool bUpdateDistance);

  static constexpr zFloat kMinDistance = 1e-7f;

  zCVec3 m_v3Target;    // the point looked at
  zCVec3 m_v3Position;  // the eye
  zCVec3 m_v3Up;
  zFloat m_fDistance;   // the eye-to-target distance as last computed
};
