#include "common/math/zFrustum.h"

#include "common/math/zMatrix4.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// n.p summed in double from the float inputs.
D DotD(const zCVec3& n, const zCVec3& p) { return D(n.m_fX) * p.m_fX + D(n.m_fY) * p.m_fY + D(n.m_fZ) * p.m_fZ; }

// A plane from the combination (a, b, c, e) whose positive side is the inside: the stored normal
// points out of the volume. The length is taken of the float-rounded squared sum, and 1/L is rounded
// before it multiplies.
zCPlane PlaneFromClipRow(D a, D b, D c, D e) {
  const zFloat fa = F(a), fb = F(b), fc = F(c), fe = F(e);
  const zFloat length = F(std::sqrt(D(F(D(fa) * fa + D(fb) * fb + D(fc) * fc))));
  const zFloat inv = F(1.0 / length);
  return {{F(-D(fa) * inv), F(-D(fb) * inv), F(-D(fc) * inv)}, F(D(fe) * inv)};
}

zCPlane PlaneThrough(const zCVec3& a, const zCVec3& b, const zCVec3& e, const zCVec3& p) {
  const zCVec3 n = zCVec3::CrossNormalized(a - b, e - b);
  return {n, zCVec3::Dot(n, p)};
}

} // namespace

void zCFrustum::SetFromMatrix(const zCMatrix4& m) {
  // Column j of the matrix is the clip coordinate j of a point.
  D k[4][4];
  for (zInt j = 0; j < 4; ++j) {
    for (zInt r = 0; r < 4; ++r) k[j][r] = m[4 * r + j];
  }
  auto plane = [&](zInt j, D sign) {
    return PlaneFromClipRow(k[3][0] + sign * k[j][0], k[3][1] + sign * k[j][1], k[3][2] + sign * k[j][2],
                            k[3][3] + sign * k[j][3]);
  };
  m_aPlanes[Left] = plane(0, 1.0);
  m_aPlanes[Right] = plane(0, -1.0);
  m_aPlanes[Top] = plane(1, -1.0);
  m_aPlanes[Bottom] = plane(1, 1.0);
  // z >= -w: the near plane of the projections this engine builds (depth -1..1). A z >= 0 plane
  // would sit at about twice the near distance and cull objects just in front of the camera.
  m_aPlanes[Near] = plane(2, 1.0);
  m_aPlanes[Far] = plane(2, -1.0);
}

void zCFrustum::SetFromCamera(const zCVec3& eye, const zCVec3& forward, const zCVec3& up, const zCVec3& right,
                              zFloat zNear, zFloat zFar, zFloat halfWidth, zFloat halfHeight) {
  const zCVec3 c = zCVec3::AddScaled(eye, forward, zNear);
  const zCVec3 uh = up * halfHeight, rw = right * halfWidth;
  const zCVec3 tr = c + uh + rw, tl = c + uh - rw, br = c - uh + rw, bl = c - uh - rw;
  m_aPlanes[0] = PlaneThrough(br, tr, eye, tr);
  m_aPlanes[1] = PlaneThrough(tl, bl, eye, bl);
  m_aPlanes[2] = PlaneThrough(tr, tl, eye, tl);
  m_aPlanes[3] = PlaneThrough(bl, br, eye, br);
  const zCVec3 back = -forward;
  m_aPlanes[4] = {back, zCVec3::Dot(back, c)};
  m_aPlanes[5] = {forward, zCVec3::Dot(forward, zCVec3::AddScaled(eye, forward, zFar))};
}

zBool zCFrustum::IsBoxOutside(const zCBox3& box) const {
  zCVec3 corners[8];
  box.GetCorners(corners);
  for (const zCPlane& plane : m_aPlanes) {
    const D d = plane.m_fDistance;
    zInt k = 0;
    while (k < 8 && DotD(plane.m_v3Normal, corners[k]) > d) ++k;
    if (k == 8) return true;
  }
  return false;
}

zBool zCFrustum::IsBoxOutside(const zCVec3& a, const zCVec3& b) const { return IsBoxOutside(zCBox3::FromPoints(a, b)); }

zBool zCFrustum::IsBoxOutside(const zCVec3& a, const zCVec3& b, zFloat margin) const {
  zCBox3 box = zCBox3::FromPoints(a, b);
  box.Grow(margin);
  return IsBoxOutside(box);
}

zBool zCFrustum::IsBoxOutside(const zCBox3& box, const zCMatrix4& m) const {
  zCBox3 t;
  zCBox3::Transform(m, box, t);
  return IsBoxOutside(t);
}

zBool zCFrustum::IsSphereOutside(const zCVec3& center, zFloat radius) const {
  for (const zCPlane& plane : m_aPlanes) {
    if (D(zCVec3::Dot(plane.m_v3Normal, center)) > D(plane.m_fDistance) + radius) return true;
  }
  return false;
}

zBool zCFrustum::IsSphereOutside(const zFloat sphere[4]) const {
  return IsSphereOutside(zCVec3(sphere[0], sphere[1], sphere[2]), sphere[3]);
}

zBool zCFrustum::IsConeOutside(const zCVec3& apex, const zCVec3& axis, zFloat length, zFloat halfAngle) const {
  zCVec3 center;
  zFloat radius;
  zGetConeBoundingSphere(apex, axis, length, halfAngle, center, radius);
  return IsSphereOutside(center, radius);
}

void zCFrustum::ProjectPoint(const zCVec3& p, zCVec3 out[6]) const {
  for (zInt k = 0; k < 6; ++k) {
    const zCPlane& plane = m_aPlanes[k];
    const zFloat s = zCVec3::Dot(plane.m_v3Normal, p) - plane.m_fDistance;
    out[k] = zCVec3::SubScaled(p, plane.m_v3Normal, s);
  }
}

void zGetConeBoundingSphere(const zCVec3& apex, const zCVec3& axis, zFloat length, zFloat halfAngle, zCVec3& center,
                            zFloat& radius) {
  // h (1 - tan t tan(pi/2 - 2t)) = h / (2 cos^2 t), written without a division.
  const zFloat t1 = zTan(halfAngle);
  const zFloat t2 = zTan(F(D(zHALF_PI) - 2.0 * halfAngle));
  radius = F(D(length) * (1.0 - D(t1) * t2));
  center = zCVec3::AddScaled(apex, axis, radius);
}
