#pragma once
// Game pads: pads the system knows as game controllers (XInput-shaped) and other joysticks
// (WinMM-shaped), each reduced to the common pad state. A joystick's raw axes and buttons mean
// different things on different devices, so each joystick gets a profile, chosen from its
// manufacturer and product ids, that maps it onto the layout of an Xbox 360 pad.

#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "engine/input/zPadState.h"
#include "platform/pad/zpadApi.h"

// The kind of XInput-shaped pads; every other pad has kind 0.
inline constexpr zInt32 zINPUT_PAD_KIND_XINPUT = 4875;

class zIInputPad {
 public:
  zIInputPad(zInt32 iKind, zInt32 iDeviceIndex) : m_iKind(iKind), m_iDeviceIndex(iDeviceIndex) {}
  zIInputPad(const zIInputPad&) = delete;
  zIInputPad& operator=(const zIInputPad&) = delete;
  virtual ~zIInputPad() = default;

  virtual zCString GetDeviceName() const = 0;
  virtual zCString GetProfileName() const;
  // The name of a mask bit, 0 to 23 (not range checked): "Button 0" and so on.
  virtual const zCString& GetButtonName(zInt32 iBit) const;
  // Reads the device into the pad state.
  virtual void Poll(zSPadState& state) = 0;

  zInt32 m_iKind;
  zInt32 m_iDeviceIndex;  // the XInput user index or the joystick id
};

class zCXInputPad final : public zIInputPad {
 public:
  zCXInputPad(zInt32 iUserIndex, const zpad::XInputCapabilities& caps)
      : zIInputPad(zINPUT_PAD_KIND_XINPUT, iUserIndex), m_oCaps(caps) {}

  zCString GetDeviceName() const override;
  zCString GetProfileName() const override;
  const zCString& GetButtonName(zInt32 iBit) const override;
  // A failed read keeps the state as it was; the motor speeds are sent in any case, as the motors
  // are renewed every frame.
  void Poll(zSPadState& state) override;
  // Both motors to 0.
  void StopVibration();

  zpad::XInputCapabilities m_oCaps;
};

// One XInput reading into the pad state: sticks, directions, triggers and buttons. The trigger
// axis is not written.
void zMapXInputGamepad(const zpad::XInputGamepad& pad, zSPadState& state);

// A joystick's raw axes, by their names in the reading record.
enum class zEJoyAxis : zUInt8 { X, Y, Z, R, U, V };

// Where a profile takes the triggers from.
enum class zEJoyTriggers : zUInt8 {
  None,          // trigger axis and trigger values are left as they are
  InvertedZ,     // the trigger axis is 65535 - Z, the triggers its two sides
  AxisU,         // the trigger axis is U, the triggers its two sides
  RawButtons,    // the triggers are raw buttons 0x20 and 0x80
  SeparateAxes,  // left trigger V, right trigger U, the trigger axis right - left
};

// A row of the profile table. The raw bits give, for mask bits 0 to 11 (A, B, X, Y, shoulders,
// trigger bits, Back, Start, stick presses), the raw button that sets the bit; kKeepRaw leaves the
// raw button at that position, kFromTriggerAxis sets the trigger bit from the trigger axis.
struct zSJoystickProfile {
  static constexpr zUInt32 kKeepRaw = 0;
  static constexpr zUInt32 kFromTriggerAxis = ~zUInt32(0);

  zCStringView m_sName;
  zEJoyAxis m_eRightX;
  zEJoyAxis m_eRightY;
  zEJoyTriggers m_eTriggers;
  zUInt32 m_auRawBits[12];
  // The stick-direction bits come from the sticks; otherwise they stay raw buttons 17 to 24.
  bool m_bStickDirectionBits;
};

class zCJoystickPad : public zIInputPad {
 public:
  zCString GetDeviceName() const override { return m_sName; }
  zCString GetProfileName() const override { return zCString(m_rProfile.m_sName); }
  // A failed read resets the state; otherwise the mask takes the raw buttons and MapState maps
  // the reading.
  void Poll(zSPadState& state) override;
  // The profile's mapping: sticks through the dead zone, directions, triggers, the listed buttons,
  // then the hat as d-pad bits.
  virtual void MapState(zSPadState& state, const zpad::JoyInfoEx& info);

  const zSJoystickProfile& GetProfile() const { return m_rProfile; }

  zpad::JoyCaps m_oCaps;
  zCString m_sName;  // "Pad <id> <product name>: <profile name>"

 protected:
  zCJoystickPad(zInt32 iJoyId, const zpad::JoyCaps& caps, const zSJoystickProfile& profile);

 private:
  const zSJoystickProfile& m_rProfile;
};

// The profiles: 045E:028E, 044F:B303, 0738:3285, 8888:0308, 054C:05C4 and 054C:0268, any other.
class zCJoystickPadX360 final : public zCJoystickPad {
 public:
  zCJoystickPadX360(zInt32 iJoyId, const zpad::JoyCaps& caps);
  const zCString& GetButtonName(zInt32 iBit) const override;
};

class zCJoystickPadThrustmaster final : public zCJoystickPad {
 public:
  zCJoystickPadThrustmaster(zInt32 iJoyId, const zpad::JoyCaps& caps);
};

class zCJoystickPadMadcatz final : public zCJoystickPad {
 public:
  zCJoystickPadMadcatz(zInt32 iJoyId, const zpad::JoyCaps& caps);
};

class zCJoystickPadMotionJoy final : public zCJoystickPad {
 public:
  zCJoystickPadMotionJoy(zInt32 iJoyId, const zpad::JoyCaps& caps);
};

class zCJoystickPadDualShock4 final : public zCJoystickPad {
 public:
  zCJoystickPadDualShock4(zInt32 iJoyId, const zpad::JoyCaps& caps);
};

class zCJoystickPadGeneric final : public zCJoystickPad {
 public:
  zCJoystickPadGeneric(zInt32 iJoyId, const zpad::JoyCaps& caps);
};

// The pad of the profile that the capability record's (manufacturer << 16) | product selects.
zCJoystickPad* zNewJoystickPad(zInt32 iJoyId, const zpad::JoyCaps& caps);
