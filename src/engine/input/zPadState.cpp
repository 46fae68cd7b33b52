#include "engine/input/zPadState.h"

#include <initializer_list>

void zSPadState::Reset() {
  for (zSPadStick* pStick : {&m_oLeftStick, &m_oRightStick, &m_oTriggers}) pStick->m_fX = pStick->m_fY = 0.0f;
  for (zSPadAxis& axis : m_aAxes) axis.m_fValue = 0.0f;
  m_fLeftMotor = m_fRightMotor = 0.0f;
  m_uButtons = 0;
}

zSPadState& zGetPadState() {
  static zSPadState s_state;
  return s_state;
}
