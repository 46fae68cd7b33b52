#pragma once
// The camera: an eye looking at a target with an up direction, a field of view and a depth range,
// or an explicit view matrix; perspective or orthographic. Games keep one camera for the view they
// show and a free camera for looking around; the scene's view layer draws through one of them, and
// picking turns a screen position into a ray through it.

#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"

class zCCamera {
 public:
  zCCamera();

  // Points the camera at the point. With bUpdateDistance the look-at distance becomes the
  // eye-to-point distance, never below kMinDistance (later computations divide by it).
  void LookAt(const zCVec3& point, bool bUpdateDistance);

  // The camera's world transform (camera to world): rows 0-2 its x, y, z axes, row 3 the eye, with
  // z pointing from the target to the eye. An eye exactly on the target keeps the identity
  // rotation. With the explicit-matrix flag: the inverse of the explicit matrix (identity when it
  // cannot be inverted).
  void ComputeViewMatrix(zCMatrix4& out) const;
  // World to camera: the explicit matrix itself, or the inverse of ComputeViewMatrix.
  void GetViewMatrix(zCMatrix4& out) const;
  // The projection for a viewport of the size: the GL perspective of the field of view, or the
  // orthographic box m_fOrthoHeight high.
  void GetProjectionMatrix(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const;
  // GetViewMatrix x GetProjectionMatrix.
  void GetViewProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const;

  // The world points under a pixel of a viewport of the size (y grows downwards on screen): the
  // unprojected points at depths 0 and 1. An orthographic camera answers the points at the near
  // and far distances along its view direction, whatever the pixel.
  void ScreenToRay(const zCVec2& pixel, zUInt32 uWidth, zUInt32 uHeight, zCVec3& nearPoint, zCVec3& farPoint) const;

  // The view direction (eye to target) without its height, normalised; the X axis when nothing
  // horizontal is left (a camera looking straight up or down).
  zCVec3 GetHorizontalForward() const;
  // up x view direction without its height, normalised; when nothing horizontal is left, the side
  // of the horizontal forward (Y x forward), so that both stay usable.
  zCVec3 GetHorizontalSide() const;

  static constexpr zFloat kMinDistance = 1e-7f;

  zCVec3 m_v3Target;    // the point looked at
  zCVec3 m_v3Position;  // the eye
  zCVec3 m_v3Up;
  zFloat m_fDistance;   // the eye-to-target distance as last computed
  zFloat m_fFov;        // vertical, degrees
  zFloat m_fNear;
  zFloat m_fFar;
  zCMatrix4 m_m4Explicit;  // the view matrix while m_bExplicit is set
  bool m_bExplicit;
  bool m_bOrtho;
  zFloat m_fOrthoHeight;
};
