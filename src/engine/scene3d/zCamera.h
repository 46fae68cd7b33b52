#pragma once
// The camera: an eye looking at a target with an up direction, a field of view and a depth range,
// or an explicit view matrix; perspective or orthographic. Games keep one camera for the view they
// show and a free camera for looking around; the scene's view layer draws through one of them, and
// picking turns a screen position into a ray through it. A value object: owners embed and copy it.

#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"

class zCFrustum;
class zIDebugDrawer;
class zISerializer;

// The fog that goes with a view. The far distance also limits the projection when asked.
class zCFogSettings {
  Z_REFLECT(zCFogSettings, zCNullClass, 0x1691, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);
  // A version word leads the saved fields, so the member list is not the saved form.
  bool Serialize(zISerializer& serializer);

  zCColor m_cColor;
  zFloat m_fNear = 200.0f;
  zFloat m_fFar = 400.0f;
  bool m_bEnabled = false;
};

class zCClearSettings {
  Z_REFLECT(zCClearSettings, zCNullClass, 0x446f184, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCColor m_cClearColor{0.0f, 0.0f, 0.0f, 0.0f};
};

class zCCamera {
  Z_REFLECT_OBJECT(zCCamera, zCNullClass, 0x168f, concrete)
  // Nothing of a camera is saved or edited through reflection: its owners expose what they edit.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCCamera();
  zCCamera(const zCCamera&) = default;
  zCCamera& operator=(const zCCamera&) = default;
  virtual ~zCCamera() = default;

  // The three look-at setters leave an explicit view matrix behind.
  void SetEye(const zCVec3& point);
  void SetUp(const zCVec3& vector);
  // Points the camera at the point. With bUpdateDistance the look-at distance becomes the
  // eye-to-point distance, never below kMinDistance (later computations divide by it).
  void LookAt(const zCVec3& point, bool bUpdateDistance);
  // Older name used by the camera modifiers and cinematic blocs.
  void SetTarget(const zCVec3& point, bool bUpdateDistance) { LookAt(point, bUpdateDistance); }
  // From now on the view is this matrix, until a look-at setter runs.
  void SetViewMatrix(const zCMatrix4& view);

  void SetNear(zFloat fNear) { m_fNear = fNear; }
  void SetFar(zFloat fFar) { m_fFar = fFar; }
  zFloat GetNear() const { return m_fNear; }
  zFloat GetFar() const { return m_fFar; }
  zFloat GetFov() const { return m_fFov; }
  // The far distance, or the fog's far distance when the fog is on and nearer.
  zFloat GetEffectiveFar() const;
  // The unit direction from the eye to the target; (0, 0, 1) for an eye on its target.
  zCVec3& GetDirection(zCVec3& out) const;

  // The camera's world transform (camera to world): rows 0-2 its x, y, z axes, row 3 the eye, with
  // z pointing from the target to the eye. An eye exactly on the target keeps the identity
  // rotation. With the explicit-matrix flag: the inverse of the explicit matrix (identity when it
  // cannot be inverted).
  void ComputeViewMatrix(zCMatrix4& out) const;
  // Older name used by the camera modifiers.
  void GetWorldMatrix(zCMatrix4& out) const { ComputeViewMatrix(out); }
  // World to camera: the explicit matrix itself, or the inverse of ComputeViewMatrix.
  void GetViewMatrix(zCMatrix4& out) const;
  // The projection for a viewport of the size: the GL perspective of the field of view, or the
  // orthographic box whose visible height is half m_fOrthoHeight, depths near..far to 0..1. With
  // bLimitByFog an enabled fog's far distance limits the depth range.
  void GetProjectionMatrix(zUInt32 uWidth, zUInt32 uHeight, bool bLimitByFog, zCMatrix4& out) const;
  // Older name used by the renderer's views.
  void GetProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out, bool bLimitByFog) const {
    GetProjectionMatrix(uWidth, uHeight, bLimitByFog, out);
  }
  // GetViewMatrix x GetProjectionMatrix, never limited by the fog.
  void GetViewProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const;
  // The plain inverse of the view-projection: no singular check.
  void GetInverseViewProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const;
  void GetUnprojectInfo(zUInt32 uWidth, zUInt32 uHeight, zSUnprojectInfo& out) const;
  void GetFrustum(zUInt32 uWidth, zUInt32 uHeight, zCFrustum& out) const;

  // The world points under a pixel of a viewport of the size (y grows downwards on screen): the
  // unprojected points at depths 0 and 1. An orthographic camera answers the points at the near
  // and far distances along its view direction, whatever the pixel. A viewport without area, or a
  // point the projection sends to infinity, answers the eye for both points.
  void ScreenToRay(const zCVec2& pixel, zUInt32 uWidth, zUInt32 uHeight, zCVec3& nearPoint, zCVec3& farPoint) const;
  // The world point under a pixel at a depth of 0..1; the eye for a viewport without area or a
  // point at infinity.
  void Unproject(const zCVec2& pixel, zFloat fDepth, zUInt32 uWidth, zUInt32 uHeight, zCVec3& out) const;

  // up x view direction, normalised; X when the eye is on the target.
  zCVec3& GetRight(zCVec3& out) const;
  // The view direction (eye to target) without its height, normalised; the X axis when nothing
  // horizontal is left (a camera looking straight up or down).
  zCVec3& GetFlatForward(zCVec3& out) const;
  // GetRight without its height, normalised; when nothing horizontal is left, the side of the flat
  // forward (Y x forward), so that both stay usable.
  zCVec3& GetFlatRight(zCVec3& out) const;
  // Older names used by the game script functions.
  zCVec3 GetHorizontalForward() const { zCVec3 v; return GetFlatForward(v); }
  zCVec3 GetHorizontalSide() const { zCVec3 v; return GetFlatRight(v); }

  // Two yellow lines (a unit of the view direction, and eye to target) and the view cone.
  void DrawDebug(zIDebugDrawer& drawer) const;

  static constexpr zFloat kMinDistance = 1e-7f;
  // Degrees to radians: the float nearest this double, not the float literal 0.01745329f.
  static constexpr zFloat kDegreesToRadians = zFloat(0.01745329238474369);

  zCVec3 m_v3Target;    // the point looked at
  zCVec3 m_v3Position;  // the eye
  zCVec3 m_v3Up;
  zFloat m_fDistance;   // the eye-to-target distance as last computed
  zFloat m_fFov;        // vertical, degrees
  zFloat m_fNear;
  zFloat m_fFar;
  zCFogSettings m_oFogSettings;
  zCClearSettings m_oClearSettings;
  zCMatrix4 m_m4Explicit;  // the view matrix while m_bExplicit is set
  bool m_bExplicit;
  bool m_bOrtho;
  zFloat m_fOrthoHeight;
};

// An up vector for a camera at the eye looking at the target, rolled by the angle (radians).
zCVec3& zComputeRolledUp(const zCVec3& target, const zCVec3& eye, zFloat fRoll, zCVec3& out);
// Older name used by the cinematic camera blocs.
inline zCVec3& zRollUpVector(const zCVec3& target, const zCVec3& eye, zFloat fRoll, zCVec3& out) {
  return zComputeRolledUp(target, eye, fRoll, out);
}

// A camera with its defaults, in the engine heap, for owners that hold it by pointer; zDeleteCamera
// destroys it and gives the memory back.
zCCamera* zNewCamera();
void zDeleteCamera(zCCamera* pCamera);
