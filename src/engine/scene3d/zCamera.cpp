/*
 * Turns an eye, a target and an up vector, or a stored view matrix, into the matrices, rays and
 * directions that drawing and picking need. Matrices are recomputed from the fields on every
 * query, so a changed field shows at once. m_bExplicit picks the source of the view matrix, while
 * the direction helpers go on reading eye and target. The projection queries build on one another:
 * view times projection, then its inverse, then unprojected pixels and rays.
 */
#include "engine/scene3d/zCamera.h"

#include "common/core/zHeap.h"
#include "common/core/zPhysicalUnit.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zFrustum.h"
#include "common/math/zShapes.h"
#include "common/reflection/zReflectMembers.h"

#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------------------------------
// Fog and clear settings.

Z_MEMBER_LIST(zCFogSettings,
  Z_SHOWN(m_bEnabled, 0x2847918, "Enabled"),
  Z_SHOWN(m_fNear, 0x2847919, "Near"),
  Z_SHOWN(m_fFar, 0x284791a, "Far"),
  Z_SHOWN(m_cColor, 0x284791b, "Color"))

void zCFogSettings::StaticConstructor(zCMetaClass* meta) {
  zDeclareMemberList(meta, GetMemberList());
  for (zUInt32 id : {0x2847919u, 0x284791au}) {
    if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(id, false))) member->SetUnit(&zUnitMeter);
  }
}

// Not its member list: the fields sit a level deeper than a member walk puts them, the colour with them.
bool zCFogSettings::Serialize(zISerializer& serializer) {
  // Read into a copy: a record cut short keeps the values it had.
  zCFogSettings copy = *this;
  zUInt32 uVersion = 0;  // whatever a file holds here, the fields that follow are the same
  serializer.AddIndent(1);
  // The chain stops at the first field that fails, and its order is the saved order. The indent is
  // taken back below either way, so a failed read leaves the serializer's level balanced.
  const bool ok = zSerializeUIntMember(serializer, uVersion, "uVersion") && zSerialize(serializer, copy.m_cColor) &&
                  zSerializeFloatMember(serializer, copy.m_fNear, "m_fNear") &&
                  zSerializeFloatMember(serializer, copy.m_fFar, "m_fFar") &&
                  zSerialize(serializer, copy.m_bEnabled, "m_bEnabled");
  serializer.AddIndent(-1);
  if (ok) *this = copy;
  return ok;
}

Z_MEMBER_LIST(zCClearSettings, Z_SHOWN(m_cClearColor, 0x446f2d5, "Color"))

void zCClearSettings::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

// ---------------------------------------------------------------------------------------------------
// Camera.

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

// m_fDistance keeps its old value when the eye moves; call LookAt with bUpdateDistance afterwards
// to refresh it.
void zCCamera::SetEye(const zCVec3& point) {
  m_v3Position = point;
  m_bExplicit = false;
}

void zCCamera::SetUp(const zCVec3& vector) {
  m_v3Up = vector;
  m_bExplicit = false;
}

void zCCamera::LookAt(const zCVec3& point, bool bUpdateDistance) {
  m_v3Target = point;
  m_bExplicit = false;
  if (!bUpdateDistance) return;
  const zFloat d = zCVec3::Distance(m_v3Position, m_v3Target);
  m_fDistance = d > kMinDistance ? d : kMinDistance;
}

void zCCamera::SetViewMatrix(const zCMatrix4& view) {
  m_m4Explicit = view;
  m_bExplicit = true;
}

// Fog can only shorten the range: with far 5000 and fog far 400 the answer is 400, but a fog far
// of 9000 leaves 5000.
zFloat zCCamera::GetEffectiveFar() const {
  return m_oFogSettings.m_bEnabled ? std::min(m_fFar, m_oFogSettings.m_fFar) : m_fFar;
}

zCVec3& zCCamera::GetDirection(zCVec3& out) const {
  out = zGetDirection(m_v3Target, m_v3Position);
  return out;
}

void zCCamera::ComputeViewMatrix(zCMatrix4& out) const {
  if (m_bExplicit) {
    // The stored matrix maps world to camera, so the camera's world transform is its inverse.
    if (zCMatrix4::IsInvertible(m_m4Explicit)) zCMatrix4::Invert(m_m4Explicit, out);
    else out = zCMatrix4::Identity;
    return;
  }
  out = zCMatrix4::Identity;
  if (!(m_v3Position == m_v3Target)) {
    zCVec3 z = m_v3Position - m_v3Target;
    if (!z.SafeNormalize()) z = zCVec3(0.0f, 0.0f, 1.0f);
    // For the default eye (10, 10, 10), target at the origin and up Y, z is (0.577, 0.577, 0.577),
    // x becomes (0.707, 0, -0.707) and y (-0.408, 0.816, -0.408).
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

void zCCamera::GetProjectionMatrix(zUInt32 uWidth, zUInt32 uHeight, bool bLimitByFog, zCMatrix4& out) const {
  // The height must not be 0 here; Unproject checks the size before it gets this far.
  const zFloat fAspect = zFloat(uWidth) / zFloat(uHeight);
  const zFloat fFar = bLimitByFog ? GetEffectiveFar() : m_fFar;
  if (!m_bOrtho) {
    zCMatrix4::SetPerspective(out, m_fFov * kDegreesToRadians, fAspect, m_fNear, fFar);
    return;
  }
  for (zFloat& v : out.value) v = 0.0f;
  // With m_fOrthoHeight at 50 the y scale is 2 / 25 = 0.08, so heights from -12.5 to 12.5 fill the
  // view.
  out[0] = 2.0f / (0.5f * m_fOrthoHeight * fAspect);
  out[5] = 2.0f / (0.5f * m_fOrthoHeight);
  // The camera looks along its negative z: z = -near gives (-near + near) / (near - far) = 0, and
  // z = -far gives (near - far) / (near - far) = 1.
  out[10] = 1.0f / (m_fNear - fFar);
  out[14] = m_fNear / (m_fNear - fFar);
  out[15] = 1.0f;
}

void zCCamera::GetViewProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const {
  zCMatrix4 view, projection;
  GetViewMatrix(view);
  GetProjectionMatrix(uWidth, uHeight, false, projection);
  // Vectors are rows, with translation in row 3, so the view stands left of the projection and
  // acts first.
  zCMatrix4::MultiplyFull(view, projection, out);
}

void zCCamera::GetInverseViewProjection(zUInt32 uWidth, zUInt32 uHeight, zCMatrix4& out) const {
  zCMatrix4 viewProjection;
  GetViewProjection(uWidth, uHeight, viewProjection);
  zCMatrix4::Invert(viewProjection, out);
}

void zCCamera::GetUnprojectInfo(zUInt32 uWidth, zUInt32 uHeight, zSUnprojectInfo& out) const {
  GetInverseViewProjection(uWidth, uHeight, out.m_m4InverseViewProjection);
  out.m_fInvWidth = 1.0f / zFloat(uWidth);
  out.m_fInvHeight = 1.0f / zFloat(uHeight);
}

void zCCamera::GetFrustum(zUInt32 uWidth, zUInt32 uHeight, zCFrustum& out) const {
  zCMatrix4 viewProjection;
  GetViewProjection(uWidth, uHeight, viewProjection);
  out.SetFromMatrix(viewProjection);
}

namespace {

bool IsFinite(const zCVec3& v) { return std::isfinite(v.m_fX) && std::isfinite(v.m_fY) && std::isfinite(v.m_fZ); }

}  // namespace

void zCCamera::Unproject(const zCVec2& pixel, zFloat fDepth, zUInt32 uWidth, zUInt32 uHeight, zCVec3& out) const {
  // A viewport without area or a point at infinity would hand infinities or NaN to picking.
  out = m_v3Position;
  if (uWidth == 0 || uHeight == 0) return;
  zSUnprojectInfo info;
  GetUnprojectInfo(uWidth, uHeight, info);
  zCVec3 point;
  zCMatrix4::UnprojectScreenPoint(info, pixel, fDepth, point);
  if (IsFinite(point)) out = point;
}

void zCCamera::ScreenToRay(const zCVec2& pixel, zUInt32 uWidth, zUInt32 uHeight, zCVec3& nearPoint,
                           zCVec3& farPoint) const {
  if (m_bOrtho) {
    zCVec3 d = m_v3Target - m_v3Position;
    // The limit is on the squared distance, so an eye within about 0.0003 of its target looks
    // along +Z.
    if (d.GetSquaredNorm() < 1e-7f) d = zCVec3(0.0f, 0.0f, 1.0f);
    else d.Normalize();
    nearPoint = m_v3Position + d * m_fNear;
    farPoint = m_v3Position + d * m_fFar;
    return;
  }
  Unproject(pixel, 0.0f, uWidth, uHeight, nearPoint);
  Unproject(pixel, 1.0f, uWidth, uHeight, farPoint);
  // Unproject reports failure by answering the eye, hence the comparison. One failed end collapses
  // both, so callers get a ray of no length rather than one with a single valid end.
  if (nearPoint == m_v3Position || farPoint == m_v3Position) nearPoint = farPoint = m_v3Position;
}

zCVec3& zCCamera::GetRight(zCVec3& out) const {
  zCVec3 d;
  GetDirection(d);
  if (d == zCVec3(0.0f, 0.0f, 0.0f)) {
    out = zCVec3(1.0f, 0.0f, 0.0f);
    return out;
  }
  // The direction runs from eye to target, against the z axis of ComputeViewMatrix, so this vector
  // is the opposite of that matrix's x axis.
  out = zCVec3::Cross(m_v3Up, d);
  out.SafeNormalize();
  return out;
}

zCVec3& zCCamera::GetFlatForward(zCVec3& out) const {
  out = m_v3Target - m_v3Position;
  out.m_fY = 0.0f;
  if (!out.SafeNormalize()) out = zCVec3(1.0f, 0.0f, 0.0f);
  return out;
}

zCVec3& zCCamera::GetFlatRight(zCVec3& out) const {
  GetRight(out);
  out.m_fY = 0.0f;
  if (!out.SafeNormalize()) {
    zCVec3 forward;
    // An up vector rolled a quarter turn makes the right vector vertical while the forward is
    // still level: up X looking along +Z gives (0, -1, 0). Flattening leaves nothing, and Y x
    // forward gives (1, 0, 0) instead.
    out = zCVec3::Cross(zCVec3(0.0f, 1.0f, 0.0f), GetFlatForward(forward));
  }
  return out;
}

void zCCamera::DrawDebug(zIDebugDrawer& drawer) const {
  zCVec3 d;
  GetDirection(d);
  zSDrawParams params(zCColor(1.0f, 1.0f, 0.0f, 1.0f));
  params.m_fWidth = 0.3f;
  drawer.DrawLine(m_v3Position, m_v3Position + d, params);
  drawer.DrawLine(m_v3Position, m_v3Target, params);
  // The cone takes a half angle, so the default field of view of 70 degrees becomes 35 degrees in
  // radians.
  const zCCone cone(m_v3Position, d, zCVec3::Distance(m_v3Position, m_v3Target), 0.5f * m_fFov * kDegreesToRadians);
  drawer.DrawCone(cone, params);
}

zCVec3& zComputeRolledUp(const zCVec3& target, const zCVec3& eye, zFloat fRoll, zCVec3& out) {
  if (fRoll == 0.0f) {
    out = zCVec3(0.0f, 1.0f, 0.0f);
    return out;
  }
  const zCVec3 d = target - eye;
  zCVec3 r, u;
  // For d = (0, 0, 1), r is (1, 0, 0) and u is (0, 1, 0); a roll of a quarter turn then gives -r,
  // that is (-1, 0, 0).
  if (d.GetSquaredNorm() > 3e-6f) {
    r = zCVec3::Cross(zCVec3(0.0f, 1.0f, 0.0f), d);
    u = zCVec3::Cross(d, r);
    r.SafeNormalize();
  } else {
    r = zCVec3(1.0f, 0.0f, 0.0f);
    // This is d x r written out for r = X, matching the cross product of the other branch.
    u = zCVec3(0.0f, d.m_fZ, -d.m_fY);
  }
  u.SafeNormalize();
  out = u * std::cos(fRoll) - r * std::sin(fRoll);
  return out;
}

zCCamera* zNewCamera() {
  // The object is built in place in zAlloc memory, so it must go back through zDeleteCamera, not
  // delete. A failed allocation answers null.
  void* p = zAlloc(sizeof(zCCamera));
  return p ? ::new (p) zCCamera() : nullptr;
}

void zDeleteCamera(zCCamera* pCamera) {
  if (!pCamera) return;
  pCamera->~zCCamera();
  zFree(pCamera);
}
