#pragma once
// zpad: game pads and joysticks in the two shapes the pad code is written for. Pads that the
// system knows as game controllers come as XInput-shaped pads (user indices 0 to 3); every other
// joystick comes as a WinMM-shaped joystick (ids from 0) with raw axes, buttons and a hat. A device
// appears on one route only. The calls go to one back end: SDL's joysticks and game controllers by
// default; tests install their own.

#include <cstdint>

namespace zpad {

// --- The XInput shape

inline constexpr std::uint32_t kMaxXInputPads = 4;
inline constexpr std::uint32_t kXInputFlagGamepad = 0x1;
inline constexpr std::uint8_t kXInputDevTypeGamepad = 0x1;
inline constexpr std::uint8_t kXInputDevSubTypeGamepad = 0x1;

// wButtons bits.
inline constexpr std::uint16_t kXInputDpadUp = 0x0001;
inline constexpr std::uint16_t kXInputDpadDown = 0x0002;
inline constexpr std::uint16_t kXInputDpadLeft = 0x0004;
inline constexpr std::uint16_t kXInputDpadRight = 0x0008;
inline constexpr std::uint16_t kXInputStart = 0x0010;
inline constexpr std::uint16_t kXInputBack = 0x0020;
inline constexpr std::uint16_t kXInputLeftThumb = 0x0040;
inline constexpr std::uint16_t kXInputRightThumb = 0x0080;
inline constexpr std::uint16_t kXInputLeftShoulder = 0x0100;
inline constexpr std::uint16_t kXInputRightShoulder = 0x0200;
inline constexpr std::uint16_t kXInputA = 0x1000;
inline constexpr std::uint16_t kXInputB = 0x2000;
inline constexpr std::uint16_t kXInputX = 0x4000;
inline constexpr std::uint16_t kXInputY = 0x8000;

// Thumb sticks -32768 to 32767 with y positive upwards; triggers 0 to 255.
struct XInputGamepad {
  std::uint16_t wButtons = 0;
  std::uint8_t bLeftTrigger = 0;
  std::uint8_t bRightTrigger = 0;
  std::int16_t sThumbLX = 0;
  std::int16_t sThumbLY = 0;
  std::int16_t sThumbRX = 0;
  std::int16_t sThumbRY = 0;
};

struct XInputState {
  std::uint32_t dwPacketNumber = 0;
  XInputGamepad Gamepad;
};

struct XInputVibration {
  std::uint16_t wLeftMotorSpeed = 0;
  std::uint16_t wRightMotorSpeed = 0;
};

struct XInputCapabilities {
  std::uint8_t Type = 0;
  std::uint8_t SubType = 0;
  std::uint16_t Flags = 0;
  XInputGamepad Gamepad;
  XInputVibration Vibration;
};

// --- The WinMM joystick shape

inline constexpr std::uint32_t kJoyReturnAll = 0xFF;
inline constexpr std::uint32_t kJoyPovCentered = 0xFFFF;

// The joystick capability record, laid out as the system's 404-byte one.
struct JoyCaps {
  std::uint16_t wMid = 0;  // manufacturer (USB vendor id)
  std::uint16_t wPid = 0;  // product
  char szPname[32] = {};
  std::uint32_t wXmin = 0, wXmax = 0, wYmin = 0, wYmax = 0, wZmin = 0, wZmax = 0;
  std::uint32_t wNumButtons = 0, wPeriodMin = 0, wPeriodMax = 0;
  std::uint32_t wRmin = 0, wRmax = 0, wUmin = 0, wUmax = 0, wVmin = 0, wVmax = 0;
  std::uint32_t wCaps = 0, wMaxAxes = 0, wNumAxes = 0, wMaxButtons = 0;
  char szRegKey[32] = {};
  char szOEMVxD[260] = {};
};
static_assert(sizeof(JoyCaps) == 404, "the capability record is the system's size");

// One reading: axes 0 to 65535 (32768 centred), one bit per button (0x1 is button 1), the hat in
// hundredths of a degree clockwise from up, kJoyPovCentered when centred.
struct JoyInfoEx {
  std::uint32_t dwSize = sizeof(JoyInfoEx);
  std::uint32_t dwFlags = kJoyReturnAll;
  std::uint32_t dwXpos = 0, dwYpos = 0, dwZpos = 0, dwRpos = 0, dwUpos = 0, dwVpos = 0;
  std::uint32_t dwButtons = 0;
  std::uint32_t dwButtonNumber = 0;
  std::uint32_t dwPOV = kJoyPovCentered;
  std::uint32_t dwReserved1 = 0, dwReserved2 = 0;
};
static_assert(sizeof(JoyInfoEx) == 52, "the reading record is the system's size");

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens the device layer and takes the list of devices present now; devices arriving later are
  // seen only after the next Open. Close forgets them.
  virtual void Open() = 0;
  virtual void Close() = 0;

  // Each answers true on success.
  virtual bool XInputGetCapabilities(std::uint32_t uUserIndex, std::uint32_t uFlags, XInputCapabilities* pCaps) = 0;
  virtual bool XInputGetState(std::uint32_t uUserIndex, XInputState* pState) = 0;
  virtual bool XInputSetState(std::uint32_t uUserIndex, XInputVibration* pVibration) = 0;

  virtual std::uint32_t JoyGetNumDevs() = 0;
  virtual bool JoyGetDevCaps(std::uint32_t uJoyId, JoyCaps* pCaps) = 0;
  virtual bool JoyGetPosEx(std::uint32_t uJoyId, JoyInfoEx* pInfo) = 0;
};

// The back end every call goes to. Installing null restores the SDL one; answers the back end that
// was installed.
Backend& Current();
Backend* SetBackend(Backend* pBackend);

}  // namespace zpad
