/*
 * Moves values, points and angles towards targets by at most speed times dt, with a few helpers
 * for interpolation and axes. The angle routines wrap a difference by a single turn, so the angles
 * passed in should already lie within -pi..pi.
 */
#include "common/math/zApproach.h"
#include "common/math/zDoubleSteps.h"

namespace {

using namespace zdoublesteps;

constexpr D kPi = zPI;
constexpr D k2Pi = z2PI;

// One wrapping step of a difference of angles: [pi, ...) down, (..., -pi) up.
D WrapDiff(D diff) {
  // A difference of exactly pi becomes -pi, so a half turn is made downwards.
  if (diff >= kPi) return diff - k2Pi;
  if (diff < -kPi) return diff + k2Pi;
  return diff;
}

} // namespace

zFloat zCosInterpolate(zFloat a, zFloat b, zFloat t) {
  const zFloat d = F((1.0 - std::cos(D(t * zPI))) * 0.5);
  return F(D(a) * (1.0 - d) + D(b) * d);
}

zFloat zInverseLerpClamped(zFloat min, zFloat max, zFloat value) {
  const zFloat t = F((D(value) - min) / (D(max) - min));
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t;
}

void zLookupScaleInit(zSLookupScale& out, zFloat min, zFloat max) {
  out.m_fOrigin = min;
  // For 0..4 the scale is 512, so 3 lands at 1536. The value max itself lands at 2048, one past
  // the last cell, and has to be capped with m_iLastIndex. The range must not have zero width.
  out.m_fScale = F(2048.0 / (D(max) - min));
  out.m_iLastIndex = 2047;
}

void zMoveTowards(const zCVec3& current, const zCVec3& target, zCVec3& out, zFloat speed, zFloat dt) {
  // Written before target is read, so out may be the same object as current but not as target.
  out = current;
  if (current == target) return;
  const zCVec3 d = target - current;
  const zFloat step = speed * dt;
  const zFloat dd = d.GetSquaredNorm();
  // Comparing squares saves a root, and past this test the distance is above zero, so the division
  // below is defined.
  if (dd <= step * step) {
    out = target;
    return;
  }
  out = zCVec3::AddScaled(current, d, F(D(step) / d.GetNorm()));
}

void zApproach(zSApproach& a, zFloat dt) {
  if (a.m_fCurrent == a.m_fTarget) return;
  const zFloat step = a.m_fSpeed * dt;
  const zFloat gap = a.m_fTarget - a.m_fCurrent;
  if (zAbs(gap) <= step) {
    a.m_fCurrent = a.m_fTarget;
  } else if (gap >= 0.0f) {
    a.m_fCurrent += step;
  } else {
    a.m_fCurrent -= step;
  }
}

zFloat zApproachWithAcceleration(zSApproachAccel& a, zFloat target, zFloat current, zFloat dt) {
  if (target == current) return current;
  const zFloat gap = target - current;
  const zFloat accel = gap > 0.0f ? a.m_fAccelUp : a.m_fAccelDown;
  zFloat v = F(D(accel) * dt + a.m_fVelocity);
  if (v > a.m_fMaxSpeed) v = a.m_fMaxSpeed;
  if (v < -a.m_fMaxSpeed) v = -a.m_fMaxSpeed;
  a.m_fVelocity = v;
  const zFloat move = v * dt;
  // The velocity is kept on arrival and carries into the next move, whereas
  // zApproachAngleWithAcceleration clears it.
  if (zAbs(move) > zAbs(gap)) return target;
  return current + move;
}

zFloat zApproachAngle(zFloat speed, zFloat target, zFloat current, zFloat dt) {
  if (target == current) return current;
  const D diff = WrapDiff(D(target) - current);
  D step = F(D(speed) * dt);
  if (step > kPi) step = kPi;
  if (step < -kPi) step = -kPi;
  if (std::fabs(diff) <= step) return target;
  if (diff >= 0.0) {
    D r = F(D(current) + step);
    // From 3.0 towards -3.0 the difference -6.0 wraps to 0.283, so the angle rises; a step of 0.2
    // gives 3.2, which wraps to -3.083.
    if (r > kPi) r -= k2Pi;
    return F(r);
  }
  D r = F(D(current) - step);
  if (r < -kPi) r += k2Pi;
  return F(r);
}

zFloat zSmoothApproachAngle(zFloat current, zFloat target, zFloat rate, zFloat dt) {
  const D d = F(WrapDiff(D(target) - current));
  const D k = F(D(rate) * dt);
  // The share k / (k + 1) stays below 1 for k >= 0, so a long frame cannot overshoot: rate 2 and
  // dt 0.5 give k = 1 and halve the gap.
  return F(WrapDiff(F(current + d * k / (k + 1.0))));
}

zFloat zApproachAngleWithAcceleration(zSAngleApproachAccel& a, zFloat target, zFloat current, zFloat dt) {
  if (target == current) return current;
  const zFloat diff = F(WrapDiff(D(target) - current));
  zFloat accel = a.m_fAccel * dt;
  // Turns the acceleration towards the target, whichever sign m_fAccel has.
  if ((accel >= 0.0f) != (diff >= 0.0f)) accel = -accel;
  zFloat v = a.m_fVelocity + accel;
  if (v > a.m_fMaxSpeed) v = a.m_fMaxSpeed;
  if (v < -a.m_fMaxSpeed) v = -a.m_fMaxSpeed;
  const zFloat move = v * dt;
  if (zAbs(move) >= zAbs(diff)) {
    a.m_fVelocity = 0.0f;
    return target;
  }
  a.m_fVelocity = v;
  return F(WrapDiff(D(current) + move));
}

zFloat zSignedAngle2d(zFloat x1, zFloat z1, zFloat x2, zFloat z2) {
  D a = F(D(zAtan2(z2, x2)) - zAtan2(z1, x1));
  while (a > kPi) a = F(a - k2Pi);
  while (a < -kPi) a = F(a + k2Pi);
  return F(a);
}

zInt zDominantAxis(const zCVec3& v) {
  const zFloat ax = zAbs(v.m_fX), ay = zAbs(v.m_fY), az = zAbs(v.m_fZ);
  if (ay > ax) return ay > az ? 1 : 2;
  return ax > az ? 0 : 2;
}

zInt zDominantAxisDirection(const zCVec3& v) {
  const zInt axis = zDominantAxis(v);
  return std::signbit(v[axis]) ? axis + 3 : axis;
}
