#pragma once
// The pad state: one common picture of the current game pad, filled by the current pad every frame
// and read by everything that follows the pad (pad keys, direction scripts, virtual sticks).
// Positive x is right, positive y is down (towards the player).

#include "common/core/zTypes.h"

struct zSPadStick {
  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
  zFloat m_fDeadZone = 0.05f;
};

// One non-negative deflection value.
struct zSPadAxis {
  zFloat m_fValue = 0.0f;
  zFloat m_fDeadZone = 0.01f;
};

// The order of the ten axis values.
enum zEPadAxis : zInt32 {
  zPAD_AXIS_LEFT_STICK_UP = 0,
  zPAD_AXIS_LEFT_STICK_DOWN = 1,
  zPAD_AXIS_LEFT_STICK_LEFT = 2,
  zPAD_AXIS_LEFT_STICK_RIGHT = 3,
  zPAD_AXIS_RIGHT_STICK_UP = 4,
  zPAD_AXIS_RIGHT_STICK_DOWN = 5,
  zPAD_AXIS_RIGHT_STICK_LEFT = 6,
  zPAD_AXIS_RIGHT_STICK_RIGHT = 7,
  zPAD_AXIS_LEFT_TRIGGER = 8,
  zPAD_AXIS_RIGHT_TRIGGER = 9,
  zPAD_AXIS_COUNT = 10,
};

struct zSPadState {
  // Sticks, triggers and axis values 0, motors stopped, no button down; dead zones kept.
  void Reset();

  zSPadStick m_oLeftStick;
  zSPadStick m_oRightStick;
  zSPadStick m_oTriggers;  // x carries the triggers, y stays 0
  zSPadAxis m_aAxes[zPAD_AXIS_COUNT];
  zFloat m_fLeftMotor = 0.0f;  // 0 to 1
  zFloat m_fRightMotor = 0.0f;
  zUInt32 m_uButtons = 0;  // bit (key id - 93) for the pad key ids 93 to 116
};

// The one pad state of the process.
zSPadState& zGetPadState();
