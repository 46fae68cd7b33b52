/*
 * Turns a device reading into the common pad state, along two paths. An XInput pad maps its
 * reading by fixed rules and sends the motor speeds held in the state back to the device. A
 * joystick copies its raw buttons into the mask, then lets its profile choose the axes, the source
 * of the triggers and the raw button behind each mask bit. The state belongs to the caller and may
 * still hold the last poll's values, so mapped bits are cleared as well as set. A factory picks
 * the joystick class, and with it the profile, from the device ids.
 */
#include "engine/input/zInputPad.h"

#include "common/core/zFormatBraces.h"
#include "engine/input/zInputKeyNames.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// A raw axis value v (0 to 65535) becomes v * k - 1 with k = 65537 / 2^31, very nearly 1 / 32767.5.
constexpr zFloat kAxisScale = zFloat(65537.0 / 2147483648.0);
// A trigger byte b becomes b * 8421505 / 2^31, very nearly b / 255.
constexpr zFloat kTriggerByteScale = zFloat(8421505.0 / 2147483648.0);
// A raw trigger axis v (0 to 65535) becomes v * 65537 / 2^32, very nearly v / 65535.
constexpr zFloat kTriggerAxisScale = zFloat(65537.0 / 4294967296.0);

// The ends 0 and 65535 become -1 and, after rounding, 1. The middle, 32768, becomes 65537 / 65536
// - 1, about 0.000015, so a centred stick is not exactly 0 before its dead zone.
zFloat ScaledAxis(zUInt32 uValue) { return zFloat(uValue) * kAxisScale - 1.0f; }

zUInt32 RawAxis(const zpad::JoyInfoEx& info, zEJoyAxis eAxis) {
  switch (eAxis) {
    case zEJoyAxis::X: return info.dwXpos;
    case zEJoyAxis::Y: return info.dwYpos;
    case zEJoyAxis::Z: return info.dwZpos;
    case zEJoyAxis::R: return info.dwRpos;
    case zEJoyAxis::U: return info.dwUpos;
    case zEJoyAxis::V: return info.dwVpos;
  }
  // Reached only for a value outside the six enumerators; ScaledAxis turns this middle value into
  // nearly 0, an axis at rest.
  return 32768;
}

// Clears as well as sets, because the mask may already hold this bit from the last poll or from
// the copied raw buttons.
void SetBit(zUInt32& uMask, zUInt32 uBit, bool bSet) {
  if (bSet)
    uMask |= uBit;
  else
    uMask &= ~uBit;
}

// The trigger axis from one signed raw value; the triggers are its two sides after its dead zone.
void SetTriggersFromAxis(zSPadState& state, zFloat fX) {
  // Must come first, as the next two lines read the axis it writes. If -0.8 is left after this
  // dead zone, the left trigger is handed 0.8 and the right one 0; a shared axis can never hand
  // both a positive value.
  zApplyStickDeadZone(state.m_oTriggers, fX, 0.0f);
  zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER], std::max(-state.m_oTriggers.m_fX, 0.0f));
  zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_RIGHT_TRIGGER], std::max(state.m_oTriggers.m_fX, 0.0f));
}

// Stores the axis as given, without a dead zone, and leaves the two trigger values to the caller.
void SetTriggerAxis(zSPadState& state, zFloat fX) {
  state.m_oTriggers.m_fX = fX;
  state.m_oTriggers.m_fY = 0.0f;
}

// A motor speed of 0 to 1 as the 16-bit speed the device takes; anything else is cut to the range,
// since a float beyond the integer's range has no defined conversion.
zUInt16 MotorSpeed(zFloat fSpeed) {
  // The negated comparison also catches NaN, which a plain "<= 0" test would let through to the
  // conversion. In range, 0.5 gives 32767.5, cut to 32767.
  if (!(fSpeed > 0.0f)) return 0;
  return zUInt16(std::min(fSpeed, 1.0f) * 65535.0f);
}

constexpr zUInt32 kKeep = zSJoystickProfile::kKeepRaw;
// Works only with the InvertedZ and AxisU triggers. In the other modes the axis value that
// MapState tests stays 0, so a bit with this source would be cleared in every poll.
constexpr zUInt32 kAxis = zSJoystickProfile::kFromTriggerAxis;

// Mask bits 0 to 11 from: A, B, X, Y, left and right shoulder, left and right trigger, Back, Start,
// left and right stick press.
const zSJoystickProfile kX360Profile = {"X360"_zl, zEJoyAxis::U, zEJoyAxis::R, zEJoyTriggers::InvertedZ,
    {0x1, 0x2, 0x4, 0x8, 0x10, 0x20, kAxis, kAxis, 0x40, 0x80, 0x100, 0x200}, true};
// The position in the list is the mask bit, the value the raw button: B, at position 1, is read
// from raw 0x4, and X, at position 2, from raw 0x2.
const zSJoystickProfile kThrustmasterProfile = {"Thrustmaster Dual Analog 2"_zl, zEJoyAxis::R, zEJoyAxis::Z,
    zEJoyTriggers::RawButtons, {0x1, 0x4, 0x2, 0x8, 0x10, 0x40, 0x20, 0x80, 0x100, 0x200, 0x400, 0x800}, true};
// With no trigger source the triggers appear only as mask bits, from raw 0x20 and 0x80. The stick
// presses keep raw buttons 0x400 and 0x800, which already sit at mask bits 10 and 11.
const zSJoystickProfile kMadcatzProfile = {"Madcatz Fightpad"_zl, zEJoyAxis::Z, zEJoyAxis::R, zEJoyTriggers::None,
    {0x2, 0x4, 0x1, 0x8, 0x10, 0x40, 0x20, 0x80, 0x100, 0x200, kKeep, kKeep}, true};
const zSJoystickProfile kMotionJoyProfile = {"MotionJoy"_zl, zEJoyAxis::V, zEJoyAxis::R, zEJoyTriggers::InvertedZ,
    {0x4, 0x2, 0x8, 0x1, 0x10, 0x20, 0x40, 0x80, 0x100, 0x800, 0x200, 0x400}, true};
const zSJoystickProfile kDualShock4Profile = {"Dual Shock 4 Wireless"_zl, zEJoyAxis::Z, zEJoyAxis::R,
    zEJoyTriggers::SeparateAxes, {0x2, 0x4, 0x1, 0x8, 0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400, 0x800}, true};
// Every raw button of an unknown device maps to one pad key in order.
const zSJoystickProfile kGenericProfile = {"Generic"_zl, zEJoyAxis::R, zEJoyAxis::Z, zEJoyTriggers::AxisU,
    {kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep, kKeep}, false};

// Being constexpr, it can form case labels, so an id pair listed twice does not compile. The
// product must fit in 16 bits, or it would run into the manufacturer.
constexpr zUInt32 DeviceKey(zUInt32 uManufacturer, zUInt32 uProduct) { return (uManufacturer << 16) | uProduct; }

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Pads

zCString zIInputPad::GetProfileName() const { return zCString("<no label>"_zl); }

const zCString& zIInputPad::GetButtonName(zInt32 iBit) const { return zGetPadButtonGenericName(iBit); }

zCString zCXInputPad::GetDeviceName() const { return zCString("XInput: X360 Controller"_zl); }

zCString zCXInputPad::GetProfileName() const { return zCString("X360"_zl); }

const zCString& zCXInputPad::GetButtonName(zInt32 iBit) const { return zGetPadButtonX360Name(iBit); }

void zCXInputPad::Poll(zSPadState& state) {
  zpad::Backend& backend = zpad::Current();
  zpad::XInputState reading;
  if (backend.XInputGetState(zUInt32(m_iDeviceIndex), &reading)) zMapXInputGamepad(reading.Gamepad, state);
  zpad::XInputVibration vibration;
  // The motor fields are input here: the speeds come from the state and go out to the device.
  vibration.wLeftMotorSpeed = MotorSpeed(state.m_fLeftMotor);
  vibration.wRightMotorSpeed = MotorSpeed(state.m_fRightMotor);
  // A pad without motors answers "unsupported"; that changes nothing.
  backend.XInputSetState(zUInt32(m_iDeviceIndex), &vibration);
}

// Leaves the motor fields of the pad state alone, so a later Poll with nonzero fields starts the
// motors again.
void zCXInputPad::StopVibration() {
  zpad::XInputVibration vibration;
  zpad::Current().XInputSetState(zUInt32(m_iDeviceIndex), &vibration);
}

void zMapXInputGamepad(const zpad::XInputGamepad& pad, zSPadState& state) {
  // XInput's y grows upwards, the pad state's downwards.
  const auto thumb = [](zInt16 sValue) { return ScaledAxis(zUInt32(zInt32(sValue) + 32768)); };
  // Adding 32768 moves the signed range to 0 to 65535. Y is negated after scaling, as a float, so
  // -32768 becomes -1 and then 1.
  zApplyStickDeadZone(state.m_oLeftStick, thumb(pad.sThumbLX), -thumb(pad.sThumbLY));
  zApplyStickDeadZone(state.m_oRightStick, thumb(pad.sThumbRX), -thumb(pad.sThumbRY));
  // Needs both sticks already written, since it is given only the state to work from.
  zUpdatePadDirections(state, true);
  const zFloat fLeft = zFloat(pad.bLeftTrigger) * kTriggerByteScale;
  const zFloat fRight = zFloat(pad.bRightTrigger) * kTriggerByteScale;
  zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER], fLeft);
  zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_RIGHT_TRIGGER], fRight);

  static constexpr struct {
    zUInt32 m_uBit;
    zUInt16 m_uXInput;
  } kButtons[] = {
      {zPAD_BUTTON_A, zpad::kXInputA},
      {zPAD_BUTTON_B, zpad::kXInputB},
      {zPAD_BUTTON_X, zpad::kXInputX},
      {zPAD_BUTTON_Y, zpad::kXInputY},
      {zPAD_BUTTON_LEFT_SHOULDER, zpad::kXInputLeftShoulder},
      {zPAD_BUTTON_RIGHT_SHOULDER, zpad::kXInputRightShoulder},
      {zPAD_BUTTON_BACK, zpad::kXInputBack},
      {zPAD_BUTTON_START, zpad::kXInputStart},
      {zPAD_BUTTON_LEFT_THUMB, zpad::kXInputLeftThumb},
      {zPAD_BUTTON_RIGHT_THUMB, zpad::kXInputRightThumb},
      {zPAD_BUTTON_DPAD_UP, zpad::kXInputDpadUp},
      {zPAD_BUTTON_DPAD_DOWN, zpad::kXInputDpadDown},
      {zPAD_BUTTON_DPAD_LEFT, zpad::kXInputDpadLeft},
      {zPAD_BUTTON_DPAD_RIGHT, zpad::kXInputDpadRight},
  };
  for (const auto& b : kButtons) SetBit(state.m_uButtons, b.m_uBit, (pad.wButtons & b.m_uXInput) != 0);
  // Tests the value before its dead zone: byte 127 gives about 0.498 and leaves the bit clear, 128
  // gives about 0.502 and sets it.
  SetBit(state.m_uButtons, zPAD_BUTTON_LEFT_TRIGGER, fLeft > 0.5f);
  SetBit(state.m_uButtons, zPAD_BUTTON_RIGHT_TRIGGER, fRight > 0.5f);
}

// ---------------------------------------------------------------------------------------------------
// Joysticks

zCJoystickPad::zCJoystickPad(zInt32 iJoyId, const zpad::JoyCaps& caps, const zSJoystickProfile& profile)
    : zIInputPad(0, iJoyId), m_oCaps(caps), m_rProfile(profile) {
  // The product name need not be terminated within its 32 characters.
  char szProduct[sizeof(caps.szPname) + 1] = {};
  // The buffer is one character longer than the name and zero-filled, so the copy ends in a
  // terminator even when all 32 characters are used.
  std::memcpy(szProduct, caps.szPname, sizeof(caps.szPname));
  zFormatBraces("Pad {0} {1}: {2}", m_sName, iJoyId, static_cast<const char*>(szProduct), profile.m_sName);
}

void zCJoystickPad::Poll(zSPadState& state) {
  zpad::JoyInfoEx reading;
  reading.dwSize = sizeof(zpad::JoyInfoEx);
  // Asks for every field, as the profiles between them read all six axes, the buttons and the hat.
  reading.dwFlags = zpad::kJoyReturnAll;
  if (!zpad::Current().JoyGetPosEx(zUInt32(m_iDeviceIndex), &reading)) {
    state.Reset();
    return;
  }
  // Must precede MapState, which rewrites only the bits it maps; the others keep their raw buttons
  // through this copy.
  state.m_uButtons = reading.dwButtons;
  MapState(state, reading);
}

void zCJoystickPad::MapState(zSPadState& state, const zpad::JoyInfoEx& info) {
  const zSJoystickProfile& profile = m_rProfile;
  // The left stick is X and Y in every profile. Unlike XInput's, this Y is not negated.
  zApplyStickDeadZone(state.m_oLeftStick, ScaledAxis(info.dwXpos), ScaledAxis(info.dwYpos));
  zApplyStickDeadZone(state.m_oRightStick, ScaledAxis(RawAxis(info, profile.m_eRightX)),
                      ScaledAxis(RawAxis(info, profile.m_eRightY)));
  zUpdatePadDirections(state, profile.m_bStickDirectionBits);

  const zUInt32 uRaw = info.dwButtons;
  // The trigger axis before its dead zone, for the trigger bits.
  zFloat fTriggerAxis = 0.0f;
  switch (profile.m_eTriggers) {
    case zEJoyTriggers::None: break;
    case zEJoyTriggers::InvertedZ:
      // The limit keeps the unsigned subtraction from wrapping. Z at 0 gives +1, the right
      // trigger's side, and 65535 gives -1, the left one's.
      fTriggerAxis = ScaledAxis(65535u - std::min(info.dwZpos, 65535u));
      SetTriggersFromAxis(state, fTriggerAxis);
      break;
    case zEJoyTriggers::AxisU:
      fTriggerAxis = ScaledAxis(info.dwUpos);
      SetTriggersFromAxis(state, fTriggerAxis);
      break;
    case zEJoyTriggers::RawButtons: {
      zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER], (uRaw & 0x20) ? 1.0f : 0.0f);
      zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_RIGHT_TRIGGER], (uRaw & 0x80) ? 1.0f : 0.0f);
      const zUInt32 uPair = uRaw & 0xC0;
      SetTriggerAxis(state, uPair == 0x40 ? 1.0f : uPair == 0x80 ? -1.0f : 0.0f);
      break;
    }
    case zEJoyTriggers::SeparateAxes: {
      const zFloat fLeft = zFloat(info.dwVpos) * kTriggerAxisScale;
      const zFloat fRight = zFloat(info.dwUpos) * kTriggerAxisScale;
      zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_LEFT_TRIGGER], fLeft);
      zApplyAxisDeadZone(state.m_aAxes[zPAD_AXIS_RIGHT_TRIGGER], fRight);
      // Uses the values before their dead zones: left fully pulled and right released give -1,
      // both fully pulled cancel to 0.
      SetTriggerAxis(state, fRight - fLeft);
      break;
    }
  }

  for (zUInt32 uBit = 0; uBit < 12; ++uBit) {
    // Sources are tested against the reading, not the mask being rewritten. With the X360 profile,
    // raw 0x40 is Back: the copy in Poll put it at bit 6, where the trigger axis now replaces it,
    // and position 8 sets the Back bit.
    const zUInt32 uSource = profile.m_auRawBits[uBit];
    // Both special values must be caught before the mask test: 0 would always clear the bit, and
    // all ones would set it for any pressed button.
    if (uSource == zSJoystickProfile::kKeepRaw) continue;
    bool bSet;
    if (uSource == zSJoystickProfile::kFromTriggerAxis)
      bSet = (1u << uBit) == zPAD_BUTTON_LEFT_TRIGGER ? fTriggerAxis < -0.5f : fTriggerAxis > 0.5f;
    else
      bSet = (uRaw & uSource) != 0;
    SetBit(state.m_uButtons, 1u << uBit, bSet);
  }
  zPovToDpadBits(info.dwPOV, state);
}

// The base keeps only a reference to the profile, so the profile must outlive the pad; the
// constants above do.
zCJoystickPadX360::zCJoystickPadX360(zInt32 iJoyId, const zpad::JoyCaps& caps)
    : zCJoystickPad(iJoyId, caps, kX360Profile) {}

// The only joystick class with its own button names; the others answer the generic ones, although
// their profiles may map to the same layout.
const zCString& zCJoystickPadX360::GetButtonName(zInt32 iBit) const { return zGetPadButtonX360Name(iBit); }

zCJoystickPadThrustmaster::zCJoystickPadThrustmaster(zInt32 iJoyId, const zpad::JoyCaps& caps)
    : zCJoystickPad(iJoyId, caps, kThrustmasterProfile) {}

zCJoystickPadMadcatz::zCJoystickPadMadcatz(zInt32 iJoyId, const zpad::JoyCaps& caps)
    : zCJoystickPad(iJoyId, caps, kMadcatzProfile) {}

zCJoystickPadMotionJoy::zCJoystickPadMotionJoy(zInt32 iJoyId, const zpad::JoyCaps& caps)
    : zCJoystickPad(iJoyId, caps, kMotionJoyProfile) {}

zCJoystickPadDualShock4::zCJoystickPadDualShock4(zInt32 iJoyId, const zpad::JoyCaps& caps)
    : zCJoystickPad(iJoyId, caps, kDualShock4Profile) {}

zCJoystickPadGeneric::zCJoystickPadGeneric(zInt32 iJoyId, const zpad::JoyCaps& caps)
    : zCJoystickPad(iJoyId, caps, kGenericProfile) {}

// The caller owns the new pad. An unlisted device gets the generic profile, so no id pair is
// refused.
zCJoystickPad* zNewJoystickPad(zInt32 iJoyId, const zpad::JoyCaps& caps) {
  switch (DeviceKey(caps.wMid, caps.wPid)) {
    case DeviceKey(0x045E, 0x028E): return new zCJoystickPadX360(iJoyId, caps);
    case DeviceKey(0x044F, 0xB303): return new zCJoystickPadThrustmaster(iJoyId, caps);
    case DeviceKey(0x0738, 0x3285): return new zCJoystickPadMadcatz(iJoyId, caps);
    case DeviceKey(0x8888, 0x0308): return new zCJoystickPadMotionJoy(iJoyId, caps);
    case DeviceKey(0x054C, 0x05C4):
    case DeviceKey(0x054C, 0x0268): return new zCJoystickPadDualShock4(iJoyId, caps);
    default: return new zCJoystickPadGeneric(iJoyId, caps);
  }
}
