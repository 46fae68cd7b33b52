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

// The button mask bits.
enum zEPadButton : zUInt32 {
  zPAD_BUTTON_A = 0x1,
  zPAD_BUTTON_B = 0x2,
  zPAD_BUTTON_X = 0x4,
  zPAD_BUTTON_Y = 0x8,
  zPAD_BUTTON_LEFT_SHOULDER = 0x10,
  zPAD_BUTTON_RIGHT_SHOULDER = 0x20,
  zPAD_BUTTON_LEFT_TRIGGER = 0x40,
  zPAD_BUTTON_RIGHT_TRIGGER = 0x80,
  zPAD_BUTTON_BACK = 0x100,
  zPAD_BUTTON_START = 0x200,
  zPAD_BUTTON_LEFT_THUMB = 0x400,
  zPAD_BUTTON_RIGHT_THUMB = 0x800,
  zPAD_BUTTON_DPAD_UP = 0x1000,
  zPAD_BUTTON_DPAD_DOWN = 0x2000,
  zPAD_BUTTON_DPAD_LEFT = 0x4000,
  zPAD_BUTTON_DPAD_RIGHT = 0x8000,
  zPAD_BUTTON_LEFT_STICK_UP = 0x10000,  // the stick directions follow in the axis order
};

// The number of mask bits that are pad keys.
inline constexpr zInt32 zPAD_BUTTON_COUNT = 24;

// The radial dead zone: the stick takes (a, b), (0, 0) inside its dead zone, and length 1 beyond
// full travel. Values just outside the dead zone are not rescaled.
void zApplyStickDeadZone(zSPadStick& stick, zFloat a, zFloat b);
// The axis takes v, or 0 when |v| is below its dead zone.
void zApplyAxisDeadZone(zSPadAxis& axis, zFloat v);
// The eight stick-direction axes from the sticks, and with bSetBits their mask bits (16 to 23),
// each set only when its direction is strictly above 0.5 before the axis dead zone.
void zUpdatePadDirections(zSPadState& state, bool bSetBits);
// ORs the d-pad bits of a hat angle (hundredths of a degree, clockwise from up) into the mask;
// angles other than the eight multiples of 4500 add nothing, and no bit is ever cleared.
void zPovToDpadBits(zUInt32 uPov, zSPadState& state);
