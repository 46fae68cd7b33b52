#pragma once
// Routines that turn a value, a point or an angle towards a target at a limited speed, with or without
// acceleration, plus cosine interpolation, a lookup-scale mapping and the dominant axis of a vector.
// None of them overshoots: a step longer than the remaining distance lands exactly on the target.

#include "common/math/zVec.h"

// A value moving towards its target at a fixed speed.
struct zSApproach {
  zFloat m_fTarget = 0.0f;
  zFloat m_fCurrent = 0.0f;
  zFloat m_fSpeed = 0.0f;
};

// A value accelerating towards a target. The caller gives each acceleration its sign.
struct zSApproachAccel {
  zFloat m_fAccelUp = 0.0f;
  zFloat m_fAccelDown = 0.0f;
  zFloat m_fMaxSpeed = 0.0f;
  zFloat m_fVelocity = 0.0f;
};

// An angle accelerating towards a target angle the short way round.
struct zSAngleApproachAccel {
  zFloat m_fAccel = 0.0f;
  zFloat m_fMaxSpeed = 0.0f;
  zFloat m_fVelocity = 0.0f;
};

// min..max mapped onto 2048 table cells.
struct zSLookupScale {
  zFloat m_fOrigin = 0.0f;
  zFloat m_fScale = 0.0f;
  zInt m_iLastIndex = 0;
};

// a(1 - d) + bd with d = (1 - cos(t pi))/2.
zFloat zCosInterpolate(zFloat a, zFloat b, zFloat t);
// (value - min)/(max - min) clamped to 0..1; a zero-width range passes infinities or NaN through.
zFloat zInverseLerpClamped(zFloat min, zFloat max, zFloat value);
void zLookupScaleInit(zSLookupScale& out, zFloat min, zFloat max);

void zMoveTowards(const zCVec3& current, const zCVec3& target, zCVec3& out, zFloat speed, zFloat dt);
void zApproach(zSApproach& a, zFloat dt);
zFloat zApproachWithAcceleration(zSApproachAccel& a, zFloat target, zFloat current, zFloat dt);

// Angles in radians; each turns the short way and wraps once into [-pi, pi].
zFloat zApproachAngle(zFloat speed, zFloat target, zFloat current, zFloat dt);
// zApproachAngle under the older name used by the ship and starfighter code, which keeps its maximum
// speed behind a pointer.
inline zFloat zAngleDifference(const zFloat* pMaxSpeed, zFloat target, zFloat current, zFloat dt) {
  return zApproachAngle(*pMaxSpeed, target, current, dt);
}
zFloat zSmoothApproachAngle(zFloat current, zFloat target, zFloat rate, zFloat dt);
zFloat zApproachAngleWithAcceleration(zSAngleApproachAccel& a, zFloat target, zFloat current, zFloat dt);
// atan2(z2, x2) - atan2(z1, x1) wrapped into -pi..pi.
zFloat zSignedAngle2d(zFloat x1, zFloat z1, zFloat x2, zFloat z2);

// 0, 1 or 2: the component of largest magnitude (ties go to the later axis).
zInt zDominantAxis(const zCVec3& v);
// 0..5: +X, +Y, +Z, -X, -Y, -Z of the dominant component, the sign from its sign bit (-0.0 is negative).
zInt zDominantAxisDirection(const zCVec3& v);
