#include "game/run/zVhSteering.h"

#include "game/kit/zVhDistances.h"

#include <algorithm>
#include <cmath>

namespace {

// Scales in double and stores each component as a float, as the step's callers expect.
zCVec3 ScaledD(const zCVec3& v, zDouble s) {
  return {static_cast<zFloat>(v.m_fX * s), static_cast<zFloat>(v.m_fY * s), static_cast<zFloat>(v.m_fZ * s)};
}

zDouble LengthD(const zCVec3& v) {
  return std::sqrt(static_cast<zDouble>(v.m_fX) * v.m_fX + static_cast<zDouble>(v.m_fY) * v.m_fY +
                   static_cast<zDouble>(v.m_fZ) * v.m_fZ);
}

}  // namespace

void zVhSteeringIntegrate(const zCVec3& force, zCVec3& velocity, zCVec3& position, zFloat fMass, zFloat fMaxForce,
                          zFloat fMaxSpeed, zFloat fDt) {
  zCVec3 f = force;
  const zDouble forceLength = LengthD(f);
  if (forceLength > fMaxForce) f = ScaledD(f, fMaxForce / forceLength);
  velocity += ScaledD(f, (1.0 / fMass) * fDt);
  const zDouble speed = LengthD(velocity);
  if (speed > fMaxSpeed) velocity = ScaledD(velocity, fMaxSpeed / speed);
  position += ScaledD(velocity, fDt);
}

zCVec3 zVhSeek(const zCVec3& target, const zCVec3& position, zFloat fSpeed) {
  zCVec3 out;
  if (!zVec3SetLength(target - position, out, fSpeed)) return {0.0f, 0.0f, fSpeed};
  return out;
}

zFloat zVhInterceptTime(const zCVec3& shooter, const zCVec3& target, const zCVec3& targetVelocity, zFloat fSpeed) {
  const zFloat s = std::max(fSpeed, 0.01f);
  zCVec3 toShooter = shooter - target;
  zCVec3 motion = targetVelocity;
  const zFloat distance = toShooter.GetNorm();
  const zFloat targetSpeed = motion.GetNorm();
  if (!toShooter.SafeNormalize() || !motion.SafeNormalize()) return 0.0f;
  const zDouble a = std::acos(std::clamp<zDouble>(zCVec3::Dot(toShooter, motion), -1.0, 1.0));
  const zDouble b = std::asin(std::clamp<zDouble>(targetSpeed / s * std::sin(a), -1.0, 1.0));
  const zDouble across = std::sin(3.14159265358979323846 - (a + b));
  if (across == 0.0) return 0.0f;
  return static_cast<zFloat>(distance * std::sin(a) / across / s);
}
