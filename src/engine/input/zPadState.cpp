/*
 * Keeps the process's single pad state and turns stick, axis and hat readings into its values and
 * button bits. Sticks have to be stored through zApplyStickDeadZone before zUpdatePadDirections
 * runs, because the direction axes and bits are derived from the stored stick values.
 */
#include "engine/input/zPadState.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

void zSPadState::Reset() {
  // Passing (0, 0) gives zeros in whichever branch is taken and leaves m_fDeadZone alone.
  for (zSPadStick* pStick : {&m_oLeftStick, &m_oRightStick, &m_oTriggers}) zApplyStickDeadZone(*pStick, 0.0f, 0.0f);
  for (zSPadAxis& axis : m_aAxes) axis.m_fValue = 0.0f;
  m_fLeftMotor = m_fRightMotor = 0.0f;
  m_uButtons = 0;
}

zSPadState& zGetPadState() {
  static zSPadState s_state;
  return s_state;
}

void zApplyStickDeadZone(zSPadStick& stick, zFloat a, zFloat b) {
  const zFloat s = a * a + b * b;
  // Squared lengths are compared, so a root is needed only beyond length 1: (3, 4) has s = 25 and
  // becomes (0.6, 0.8).
  if (stick.m_fDeadZone * stick.m_fDeadZone > s) {
    stick.m_fX = stick.m_fY = 0.0f;
  } else if (s > 1.0f) {
    const zFloat fLength = std::sqrt(s);
    stick.m_fX = a / fLength;
    stick.m_fY = b / fLength;
  } else {
    stick.m_fX = a;
    stick.m_fY = b;
  }
}

void zApplyAxisDeadZone(zSPadAxis& axis, zFloat v) { axis.m_fValue = std::fabs(v) < axis.m_fDeadZone ? 0.0f : v; }

void zUpdatePadDirections(zSPadState& state, bool bSetBits) {
  zInt32 iAxis = zPAD_AXIS_LEFT_STICK_UP;
  for (const zSPadStick* pStick : {&state.m_oLeftStick, &state.m_oRightStick}) {
    // Up, down, left, right: the order of both the axes and the mask bits.
    const zFloat afDirections[4] = {std::max(-pStick->m_fY, 0.0f), std::max(pStick->m_fY, 0.0f),
                                    std::max(-pStick->m_fX, 0.0f), std::max(pStick->m_fX, 0.0f)};
    for (zFloat fDirection : afDirections) {
      zApplyAxisDeadZone(state.m_aAxes[iAxis], fDirection);
      if (bSetBits) {
        // The axis number doubles as the shift: right stick left is axis 6, so its bit is 0x10000
        // << 6 = 0x400000.
        const zUInt32 uBit = zUInt32(zPAD_BUTTON_LEFT_STICK_UP) << iAxis;
        if (fDirection > 0.5f)
          state.m_uButtons |= uBit;
        else
          state.m_uButtons &= ~uBit;
      }
      ++iAxis;
    }
  }
}

void zPovToDpadBits(zUInt32 uPov, zSPadState& state) {
  constexpr zUInt32 kUp = zPAD_BUTTON_DPAD_UP, kDown = zPAD_BUTTON_DPAD_DOWN;
  constexpr zUInt32 kLeft = zPAD_BUTTON_DPAD_LEFT, kRight = zPAD_BUTTON_DPAD_RIGHT;
  // Clockwise from up, one entry per 45 degrees.
  static constexpr zUInt32 kBits[8] = {kUp, kUp | kRight, kRight, kRight | kDown,
                                       kDown, kDown | kLeft, kLeft, kLeft | kUp};
  // 9000 picks entry 2, right; 36000 is also a multiple but would be entry 8, so the range test
  // drops it.
  if (uPov % 4500 == 0 && uPov / 4500 < 8) state.m_uButtons |= kBits[uPov / 4500];
}
