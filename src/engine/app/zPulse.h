#pragma once
// The pulse: two colours that breathe slowly between two tints, for highlighted UI elements. The
// frame step advances it once per pass, whether or not the frame ran; the UI toolkit reads the
// colours when it draws.

#include "common/core/zTypes.h"
#include "common/math/zColor.h"

// A phase in [0, 1) that moves by rate x dt.
struct zSOscillator {
  zFloat m_fPhase;
  zFloat m_fRate;  // per second
};

struct zSPulse {
  zSOscillator m_oOscillator{0.0f, 0.5f};
  zCColor m_cColor1{1.0f, 1.0f, 1.0f, 1.0f};  // dark red to red
  zCColor m_cColor2{1.0f, 1.0f, 1.0f, 1.0f};  // yellow to white

  // Moves the phase by dt and recomputes both colours: with t = 0.5 + 0.5 sin(rate x phase x 2 pi)
  // each colour is its first tint x (1 - t) + its second tint x t, clamped to 0..1.
  void Advance(zFloat fDt);
};

// The one pulse of the process.
zSPulse& zGetPulse();
