#pragma once
// The steering arithmetic the run's movers share: one integration step of a force, the seek
// velocity and the lead time of a shot at a target moving in a straight line. Missiles use them
// now; the steering entities, asteroids and starfighters join them with their classes.

#include "common/core/zTypes.h"
#include "common/math/zVec.h"

// One Euler step: the force is capped at fMaxForce, the velocity grows by force / mass × dt and is
// capped at fMaxSpeed, the position advances by velocity × dt. Products are formed in double and
// stored per component.
void zVhSteeringIntegrate(const zCVec3& force, zCVec3& velocity, zCVec3& position, zFloat fMass, zFloat fMaxForce,
                          zFloat fMaxSpeed, zFloat fDt);

// The wanted velocity towards the target at the speed; (0, 0, speed) when the target is too close
// to give a direction.
zCVec3 zVhSeek(const zCVec3& target, const zCVec3& position, zFloat fSpeed);

// When a shot of the speed (at least 0.01) from the shooter meets the target; 0 when the target
// stands still or sits on the shooter.
zFloat zVhInterceptTime(const zCVec3& shooter, const zCVec3& target, const zCVec3& targetVelocity, zFloat fSpeed);
