#pragma once
// The time a hex or a run entity stays out of order after an ion hit or a jam: the duration it was
// ordered for and what is left of it. Aiming prefers targets whose paralysis is running out.

#include "common/core/zTypes.h"

struct zSVhOutOfOrderTimer {
  zFloat m_fRemaining = 0.0f;
  zFloat m_fDuration = 0.0f;

  // The share of the order still to run; 0 for an order too short to be counted down (it lasts
  // until something re-evaluates the state, so there is nothing to compare).
  zFloat GetRemainingShare() const { return m_fDuration > 0.001f ? m_fRemaining / m_fDuration : 0.0f; }
};
