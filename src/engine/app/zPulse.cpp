#include "engine/app/zPulse.h"

#include <cmath>

void zSPulse::Advance(zFloat fDt) {
  zSOscillator& o = m_oOscillator;
  // The sum is taken in double and rounded once, then wrapped in single precision.
  const zFloat fSum = zFloat(zDouble(o.m_fPhase) + zDouble(o.m_fRate) * zDouble(fDt));
  o.m_fPhase = std::fmod(fSum, 1.0f);
  const zFloat t = 0.5f + 0.5f * std::sin(o.m_fRate * o.m_fPhase * 6.2831855f);
  m_cColor1 = zCColor::Lerp(zCColor(0.5f, 0.0f, 0.0f, 1.0f), zCColor(1.0f, 0.0f, 0.0f, 1.0f), t);
  m_cColor2 = zCColor::Lerp(zCColor(1.0f, 1.0f, 0.0f, 1.0f), zCColor(1.0f, 1.0f, 1.0f, 1.0f), t);
}

zSPulse& zGetPulse() {
  static zSPulse s_pulse;
  return s_pulse;
}
