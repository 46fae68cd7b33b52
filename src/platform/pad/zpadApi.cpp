/*
 * Serves pads and joysticks through one replaceable back end, with SDL as the default. Open lists
 * the devices once, and a position in a list is the index callers use. Asking for a device's
 * capabilities opens it; the state, rumble and position calls use only a handle already opened, so
 * the capabilities call has to come first. Readings are converted from SDL's ranges to the XInput
 * and WinMM ones as they are copied out.
 */
#include "platform/pad/zpadApi.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <vector>

namespace zpad {

namespace {

// SDL's axes run -32768 to 32767 with y positive downwards; XInput's y grows upwards, and negating
// -32768 must stay within 16 bits.
std::int16_t UpwardsAxis(Sint16 sValue) { return std::int16_t(std::min(-int(sValue), 32767)); }

// SDL's triggers run 0 to 32767.
std::uint8_t TriggerByte(Sint16 sValue) { return std::uint8_t(std::max(int(sValue), 0) * 255 / 32767); }

// SDL gives each diagonal a value of its own: up with right becomes 4500, which is 45 degrees
// clockwise. A value outside the eight directions reads as centred.
std::uint32_t HatToPov(Uint8 uHat) {
  switch (uHat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return kJoyPovCentered;
  }
}

// SDL's joysticks and game controllers. Open takes the devices present and parts them: the game
// controllers become XInput user indices in SDL's order, the other joysticks WinMM ids in SDL's
// order. A device is opened when its capabilities are first asked, and kept until Close.
class SdlBackend final : public Backend {
 public:
  // Starting with Close makes a second Open build the lists afresh and keeps the subsystem's
  // reference count balanced. When SDL fails to start, both lists stay empty, so every index is
  // refused.
  void Open() override {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    m_bSubsystem = true;
    const int iCount = SDL_NumJoysticks();
    for (int i = 0; i < iCount; ++i) {
      if (SDL_IsGameController(i)) {
        // A controller beyond the fourth is dropped; it does not fall through to the joystick
        // list.
        if (m_aControllers.size() < kMaxXInputPads) m_aControllers.push_back({i, nullptr});
      } else {
        m_aJoysticks.push_back({i, nullptr});
      }
    }
  }

  // Handles are closed before the subsystem they belong to is quit, and the flag lets Close run
  // twice or without an Open.
  void Close() override {
    for (Controller& c : m_aControllers)
      if (c.m_pHandle) SDL_GameControllerClose(c.m_pHandle);
    for (Joystick& j : m_aJoysticks)
      if (j.m_pHandle) SDL_JoystickClose(j.m_pHandle);
    m_aControllers.clear();
    m_aJoysticks.clear();
    if (m_bSubsystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    m_bSubsystem = false;
  }

  // This call opens the device that the state and rumble calls rely on. A failed open leaves the
  // handle null, so the next request tries again.
  bool XInputGetCapabilities(std::uint32_t uUserIndex, std::uint32_t, XInputCapabilities* pCaps) override {
    SDL_GameController* pController = OpenController(uUserIndex);
    if (!pController || !pCaps) return false;
    *pCaps = XInputCapabilities();
    pCaps->Type = kXInputDevTypeGamepad;
    pCaps->SubType = kXInputDevSubTypeGamepad;
    return true;
  }

  bool XInputGetState(std::uint32_t uUserIndex, XInputState* pState) override {
    SDL_GameController* pController = OpenedController(uUserIndex);
    // An unplugged controller keeps its handle but fails the attached check, and the caller's
    // record is then left untouched.
    if (!pController || !pState || !SDL_GameControllerGetAttached(pController)) return false;
    const auto axis = [pController](SDL_GameControllerAxis e) { return SDL_GameControllerGetAxis(pController, e); };
    XInputGamepad& pad = pState->Gamepad;
    pad.sThumbLX = axis(SDL_CONTROLLER_AXIS_LEFTX);
    pad.sThumbLY = UpwardsAxis(axis(SDL_CONTROLLER_AXIS_LEFTY));
    pad.sThumbRX = axis(SDL_CONTROLLER_AXIS_RIGHTX);
    pad.sThumbRY = UpwardsAxis(axis(SDL_CONTROLLER_AXIS_RIGHTY));
    pad.bLeftTrigger = TriggerByte(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    pad.bRightTrigger = TriggerByte(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    static constexpr struct {
      SDL_GameControllerButton m_eButton;
      std::uint16_t m_uBit;
    } kButtons[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_UP, kXInputDpadUp},       {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kXInputDpadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kXInputDpadLeft},   {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kXInputDpadRight},
        {SDL_CONTROLLER_BUTTON_START, kXInputStart},          {SDL_CONTROLLER_BUTTON_BACK, kXInputBack},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, kXInputLeftThumb},  {SDL_CONTROLLER_BUTTON_RIGHTSTICK, kXInputRightThumb},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, kXInputLeftShoulder},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, kXInputRightShoulder},
        {SDL_CONTROLLER_BUTTON_A, kXInputA},                  {SDL_CONTROLLER_BUTTON_B, kXInputB},
        {SDL_CONTROLLER_BUTTON_X, kXInputX},                  {SDL_CONTROLLER_BUTTON_Y, kXInputY},
    };
    // The bits are gathered with |= into the caller's record, so the buttons of the last poll must
    // go first.
    pad.wButtons = 0;
    for (const auto& b : kButtons)
      if (SDL_GameControllerGetButton(pController, b.m_eButton)) pad.wButtons |= b.m_uBit;
    ++pState->dwPacketNumber;
    return true;
  }

  bool XInputSetState(std::uint32_t uUserIndex, XInputVibration* pVibration) override {
    SDL_GameController* pController = OpenedController(uUserIndex);
    if (!pController || !pVibration) return false;
    // The speeds are renewed every frame; the duration only needs to outlast one frame, and stops
    // the motors soon after the program stops sending.
    return SDL_GameControllerRumble(pController, pVibration->wLeftMotorSpeed, pVibration->wRightMotorSpeed, 200) == 0;
  }

  std::uint32_t JoyGetNumDevs() override { return std::uint32_t(m_aJoysticks.size()); }

  // As with the controllers, this opens the device; JoyGetPosEx fails until that has happened.
  bool JoyGetDevCaps(std::uint32_t uJoyId, JoyCaps* pCaps) override {
    SDL_Joystick* pJoystick = OpenJoystick(uJoyId);
    if (!pJoystick || !pCaps) return false;
    *pCaps = JoyCaps();
    pCaps->wMid = SDL_JoystickGetVendor(pJoystick);
    pCaps->wPid = SDL_JoystickGetProduct(pJoystick);
    // At most 31 characters go into the freshly cleared record, so the name stays zero-terminated.
    if (const char* pszName = SDL_JoystickName(pJoystick))
      std::strncpy(pCaps->szPname, pszName, sizeof(pCaps->szPname) - 1);
    // SDL answers a negative count on failure, which would turn into a huge number once unsigned.
    const std::uint32_t uAxes = std::uint32_t(std::max(SDL_JoystickNumAxes(pJoystick), 0));
    const std::uint32_t uButtons = std::uint32_t(std::max(SDL_JoystickNumButtons(pJoystick), 0));
    // The minimums stay 0 from the reset, which gives the 0 to 65535 range that JoyGetPosEx
    // produces.
    for (std::uint32_t* pMax : {&pCaps->wXmax, &pCaps->wYmax, &pCaps->wZmax, &pCaps->wRmax, &pCaps->wUmax, &pCaps->wVmax})
      *pMax = 65535;
    pCaps->wNumAxes = std::min(uAxes, 6u);
    pCaps->wMaxAxes = 6;
    pCaps->wNumButtons = std::min(uButtons, 32u);
    pCaps->wMaxButtons = 32;
    return true;
  }

  bool JoyGetPosEx(std::uint32_t uJoyId, JoyInfoEx* pInfo) override {
    SDL_Joystick* pJoystick = uJoyId < m_aJoysticks.size() ? m_aJoysticks[uJoyId].m_pHandle : nullptr;
    if (!pJoystick || !pInfo || !SDL_JoystickGetAttached(pJoystick)) return false;
    // Axes 0 to 5 in the evdev order X, Y, Z, Rx, Ry, Rz.
    std::uint32_t* apAxes[6] = {&pInfo->dwXpos, &pInfo->dwYpos, &pInfo->dwZpos,
                                &pInfo->dwUpos, &pInfo->dwVpos, &pInfo->dwRpos};
    // Adding 32768 makes SDL's signed range start at 0: -32768 gives 0 and 32767 gives 65535. An
    // axis the device lacks counts as 0 and so reads 32768, the centre, rather than a stick pushed
    // to one end.
    const int iAxes = SDL_JoystickNumAxes(pJoystick);
    for (int i = 0; i < 6; ++i)
      *apAxes[i] = std::uint32_t((i < iAxes ? int(SDL_JoystickGetAxis(pJoystick, i)) : 0) + 32768);
    pInfo->dwButtons = 0;
    pInfo->dwButtonNumber = 0;
    // The mask has 32 bits, so later buttons are left out. With SDL buttons 0 and 5 held,
    // dwButtons is 0x21 and dwButtonNumber is 2, the count of buttons held.
    const int iButtons = std::min(SDL_JoystickNumButtons(pJoystick), 32);
    for (int i = 0; i < iButtons; ++i) {
      if (!SDL_JoystickGetButton(pJoystick, i)) continue;
      pInfo->dwButtons |= 1u << i;
      ++pInfo->dwButtonNumber;
    }
    pInfo->dwPOV = SDL_JoystickNumHats(pJoystick) > 0 ? HatToPov(SDL_JoystickGetHat(pJoystick, 0)) : kJoyPovCentered;
    return true;
  }

 private:
  struct Controller {
    int m_iDevice;
    SDL_GameController* m_pHandle;
  };
  struct Joystick {
    int m_iDevice;
    SDL_Joystick* m_pHandle;
  };

  SDL_GameController* OpenController(std::uint32_t uIndex) {
    if (uIndex >= m_aControllers.size()) return nullptr;
    Controller& c = m_aControllers[uIndex];
    if (!c.m_pHandle) c.m_pHandle = SDL_GameControllerOpen(c.m_iDevice);
    return c.m_pHandle;
  }
  // Never opens anything: null covers an index out of range as well as a device not opened yet.
  SDL_GameController* OpenedController(std::uint32_t uIndex) {
    return uIndex < m_aControllers.size() ? m_aControllers[uIndex].m_pHandle : nullptr;
  }
  SDL_Joystick* OpenJoystick(std::uint32_t uId) {
    if (uId >= m_aJoysticks.size()) return nullptr;
    Joystick& j = m_aJoysticks[uId];
    if (!j.m_pHandle) j.m_pHandle = SDL_JoystickOpen(j.m_iDevice);
    return j.m_pHandle;
  }

  std::vector<Controller> m_aControllers;
  std::vector<Joystick> m_aJoysticks;
  bool m_bSubsystem = false;
};

SdlBackend& SdlPads() {
  static SdlBackend s_backend;
  return s_backend;
}

Backend* g_pBackend = nullptr;

}  // namespace

Backend& Current() { return g_pBackend ? *g_pBackend : SdlPads(); }

// The old back end is read before the pointer changes. When none was installed that is the SDL
// one, so the answer is never null and can be passed back later to restore it.
Backend* SetBackend(Backend* pBackend) {
  Backend* pPrevious = &Current();
  g_pBackend = pBackend;
  return pPrevious;
}

}  // namespace zpad
