/*
 * Builds the axes of a view from a direction and a roll, and derives the corners of its visible
 * volume. The constructors store the roll before they call SetDirection, which reads it.
 * GetCorners then works from the finished frame, so a changed roll shows only after SetDirection
 * has run again.
 */
#include "common/math/zViewVolume.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

// a c + b s, one rounding per component.
zCVec3 Blend(const zCVec3& a, zFloat c, const zCVec3& b, zFloat s) {
  return {F(D(a.m_fX) * c + D(b.m_fX) * s), F(D(a.m_fY) * c + D(b.m_fY) * s), F(D(a.m_fZ) * c + D(b.m_fZ) * s)};
}

} // namespace

zSViewVolume::zSViewVolume(const zCVec3& eye, const zCVec3& direction, zFloat fov, zFloat roll)
    : m_fFov(fov), m_fRoll(roll) {
  zCMatrix4::SetTranslation(m_m4Frame, eye);
  SetDirection(direction);
}

zSViewVolume::zSViewVolume(const zCVec3& eye, const zCVec3& direction, zFloat fov, zFloat roll, zFloat zNear,
                           zFloat zFar)
    : m_fNear(zNear), m_fFar(zFar), m_fFov(fov), m_fRoll(roll) {
  zCMatrix4::SetTranslation(m_m4Frame, eye);
  SetDirection(direction);
}

void zSViewVolume::SetDirection(const zCVec3& d) {
  zCVec3 forward, right, up;
  // The direction is not normalized yet, so a short one lands here too: (0.02, 0, 0.02) gives
  // 0.0008, and with no height it becomes Up.
  if (D(d.m_fX) * d.m_fX + D(d.m_fZ) * d.m_fZ < D(0.001f)) {
    // Up or down: the ground-plane heading is meaningless, so right stays on +X.
    if (zAbs(d.m_fY) < 0.01f) {
      forward = zCVec3::Up;
    } else {
      forward = d;
      forward.Normalize();
    }
    right = zCVec3::AxisX;
    up = zCVec3::CrossNormalized(forward, zCVec3::AxisX);
  } else {
    forward = d;
    forward.Normalize();
    right = zCVec3::CrossNormalized(zCVec3::Up, forward);
    up = zCVec3::CrossNormalized(forward, right);
  }
  if (m_fRoll != 0.0f) {
    const zFloat c = zCos(m_fRoll), s = zSin(m_fRoll);
    // The new right waits in r because the next line still needs the old one.
    const zCVec3 r = Blend(right, c, up, s);
    up = Blend(up, c, right, zFlipSign(s));
    right = r;
  }
  zCMatrix4::SetAxes(m_m4Frame, right, up, forward);
}

void zSViewVolume::GetCorners(zCVec3 corners[8]) const {
  const zCVec3 right = m_m4Frame.GetRow(0), up = m_m4Frame.GetRow(1), forward = m_m4Frame.GetRow(2);
  const zCVec3 eye = m_m4Frame.GetTranslation();
  // Half the height at distance 1. With a 90 degree angle this is 1, so distance 10 gives a half
  // height of 10.
  const zFloat t = zTan(F(D(m_fFov) * 0.5));
  const zFloat distances[2] = {m_fNear, m_fFar};
  for (zInt k = 0; k < 2; ++k) {
    const zFloat dist = distances[k];
    const zCVec3 c = eye + forward * dist;
    const zFloat h = dist * t;
    const zFloat w = m_fAspect * h;
    const zCVec3 uh = up * h, rw = right * w;
    zCVec3* out = corners + 4 * k;
    out[0] = c + uh + rw;
    out[1] = c + uh - rw;
    out[2] = c - uh - rw;
    out[3] = c - uh + rw;
  }
}
