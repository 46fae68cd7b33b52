#pragma once
// One step of a damped approach of a value towards a target: the speed aims at the maximum speed
// and, inside the braking distance, at a speed falling with the distance left, changing by at most
// the maximum acceleration; the value then moves by the speed. The run camera's speed filter, the
// panel animation, the steering and the locators use it.

#include "common/core/zTypes.h"

// Answers whether the target lay at or above the value (d = target − value ≥ 0). A maximum speed of
// zero or less moves nothing: there is no speed to aim at, and the braking zone would divide by it.
bool zVhApproachAngle(zFloat& fSpeed, zFloat& fValue, zFloat fTarget, zFloat fMinSpeed, zFloat fBrakeDist,
                      zFloat fMaxSpeed, zFloat fMaxAcc, zFloat fGain, zFloat fDt);

// The name its callers know it by.
inline bool zVhDampedApproach(zFloat& fSpeed, zFloat& fValue, zFloat fTarget, zFloat fMinSpeed, zFloat fBrakeDist,
                              zFloat fMaxSpeed, zFloat fMaxAcc, zFloat fGain, zFloat fDt) {
  return zVhApproachAngle(fSpeed, fValue, fTarget, fMinSpeed, fBrakeDist, fMaxSpeed, fMaxAcc, fGain, fDt);
}
