/*
 * Moves a value one time step towards a target, limiting acceleration and speed.
 */
#include "game/run/zVhApproach.h"

#include <algorithm>
#include <cmath>

bool zVhApproachAngle(zFloat& fSpeed, zFloat& fValue, zFloat fTarget, zFloat fMinSpeed, zFloat fBrakeDist,
                      zFloat fMaxSpeed, zFloat fMaxAcc, zFloat fGain, zFloat fDt) {
  const zFloat d = fTarget - fValue;
  if (fMaxSpeed <= 0.0f) return d >= 0.0f;
  const zFloat distance = std::fabs(d);
  const zFloat minSpeed = std::fabs(fMinSpeed);
  // With maximum 10, minimum 2 and braking distance 5 the zone is 4; at distance 2 the wanted
  // speed is 2 + 8 × 2 / 4 = 6. An empty zone is never divided by.
  const zFloat brakeZone = fBrakeDist * (fMaxSpeed - minSpeed) / fMaxSpeed;
  zFloat wanted = fMaxSpeed;
  if (distance < brakeZone) wanted = minSpeed + (fMaxSpeed - minSpeed) * distance / brakeZone;
  if (d < 0.0f) wanted = -wanted;
  // min and max rather than a clamp: a negative acceleration limit from data must not be undefined.
  const zFloat change = std::max(-fMaxAcc, std::min(fGain * (wanted - fSpeed), fMaxAcc)) * fDt;
  fSpeed = std::max(-fMaxSpeed, std::min(fSpeed + change, fMaxSpeed));
  fValue += fSpeed * fDt;
  return d >= 0.0f;
}
