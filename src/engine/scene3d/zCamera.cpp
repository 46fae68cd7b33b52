#include "engine/scene3d/zCamera.h"

#include <cmath>

zCCamera::zCCamera()
    : m_v3Target(0.0f, 0.0f, 0.0f),
      m_v3Position(10.0f, 10.0f, 10.0f),
      m_v3Up(0.0f, 1.0f, 0.0f),
      m_fDistance(1.0f),
      m_fFov(70.0f),
      m_fNear(0.1f),
      m_fFar(5000.0f),
      m_bExplicit(false),
      m_bOrtho(false),
      m_fOrthoHeight(50.0f) {}

void zCCamera::LookAt(const zCVec3& point, bool bUpdateDistance) {
  m_v3Target = point;
  if (!bUpdateDistance) return;
  const zFloat d = zCVec3::Distance(m_v3Position, m_v3Target);
  m_fDistance = d > kMinDistance ? d : kMinDistance;
}

void zCCamera::ComputeViewMatrix(zCMatrix4& out) const {
  if (m_bExplicit) {
    if (zCMatrix4::IsInvertible(m_m4Explicit)) zCMatrix4::Invert(m_m4Explicit, out);
    else out = zCMatrix4::Identity;
    return;
  }
  out = zCMatrix4::Identity;
  if (!(m_v3Position == m_v3Target)) {
    zCVec3 z = m_v3Position - m_v3Target;
    if (!z.SafeNormalize()) z = zCVec3(0.0f, 0.0f, 1.0f);
    zCVec3 x = zCVec3::Cross(m_v3Up, z);
    x.SafeNormalize();
    zCVec3 y = zCVec3::Cross(z, x);
    y.SafeNormalize();
    zCMatrix4::SetAxes(out, x, y, z);
  }
  out.SetRow(3, m_v3Position);
}

void zCCamera::GetViewMatrix(zCMatrix4& out) const {
  if (m_bExplicit) {
    out = m_m4Explicit;
    return;
  }
  zCMatrix4 world;
  ComputeViewMatrix(world);
  if (zCMatrix4::IsInvertible(world)) zCMatrix4::Invert(world, out);
  else out = zCMatrix4::Identity;
}

void zCCamera::GetProjectionMatrix(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const {
  const zFloat fAspect = zFloat(uWidth) / zFloat(uHeight);
  if (!m_bOrtho) {
    zCMatrix4::SetPerspective(out, m_fFov * 0.01745329f, fAspect, m_fNear, m_fFar);
    return;
  }
  for (zFloat& v : out.value) v = 0.0f;
  out[0] = 2.0f / (0.5f * m_fOrthoHeight * fAspect);
  out[5] = 2.0f / (0.5f * m_fOrthoHeight);
  out[10] = 1.0f / (m_fNear - m_fFar);
  out[14] = m_fNear / (m_fNear - m_fFar);
  out[15] = 1.0f;
}

void zCCamera::GetViewProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const {
  zCMatrix4 view, projection;
  GetViewMatrix(view);
  GetProjectionMatrix(uWidth, uHeight, projection);
  zCMatrix4::MultiplyFull(view, projection, out);
}

void zCCamera::ScreenToRay(const zCVec2& pixel, zUInt32 uWidth, zUInt32 uHeight, zCVec3& nearPoint,
                           zCVec3& farPoint) const {
  if (m_bOrtho) {
    zCVec3 d = m_v3Target - m_v3Position;
    if (d.GetSquaredNorm() < 1e-7f) d = zCVec3(0.0f, 0.0f, 1.0f);
    else d.Normalize();
    nearPoint = m_v3Position + d * m_fNear;
    farPoint = m_v3Position + d * m_fFar;
    return;
  }
  zSUnprojectInfo info;
  zCMatrix4 viewProjection;
  GetViewProjection(uWidth, uHeight, viewProjection);
  zCMatrix4::Invert(viewProjection, info.m_m4InverseViewProjection);
  info.m_fInvWidth = 1.0f / zFloat(uWidth);
  info.m_fInvHeight = 1.0f / zFloat(uHeight);
  zCMatrix4::UnprojectScreenPoint(info, pixel, 0.0f, nearPoint);
  zCMatrix4::UnprojectScreenPoint(info, pixel, 1.0f, farPoint);
}

zCVec3 zCCamera::GetHorizontalForward() const {
  zCVec3 forward = m_v3Target - m_v3Position;
  forward.m_fY = 0.0f;
  if (!forward.SafeNormalize()) return zCVec3(1.0f, 0.0f, 0.0f);
  return forward;
}

zCVec3 zCCamera::GetHorizontalSide() const {
  zCVec3 side = zCVec3::Cross(m_v3Up, m_v3Target - m_v3Position);
  side.SafeNormalize();
  side.m_fY = 0.0f;
  if (!side.SafeNormalize()) return zCVec3::Cross(zCVec3(0.0f, 1.0f, 0.0f), GetHorizontalForward());
  return side;
}
