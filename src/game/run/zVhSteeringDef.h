#pragma once
// The settings of one flocking behaviour of a steering entity: who counts as a neighbour (a full
// circle, or a cone of the angle around the entity's heading, within the radius) and how much the
// behaviour's force weighs. For now only the values the forces read; the saved record joins it with
// the steering entities.

#include "common/core/zTypes.h"

class zCVhSteeringDef {
 public:
  bool m_bFullCircle = true;
  // The full field-of-view angle, in radians.
  zFloat m_fAngle = 6.2831855f;
  zFloat m_fRadius = 10.0f;
  zFloat m_fWeight = 1.0f;
  zFloat m_fSecurity = 0.0f;
};
