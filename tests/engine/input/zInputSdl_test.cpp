// The input module on SDL itself: a virtual joystick through the pad layer, and (under a display,
// with xdotool) a key pressed on a focused window.

#include "engine/input/zInputModule.h"
#include "engine/input/zInputPad.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Puts the key records and the pad state back as a new process has them.
void ResetInput() {
  for (zSInputKey& key : zGetInputModule()->m_aKeys) key = zSInputKey();
  zGetPadState() = zSPadState();
}

TEST(zInputSdlPads, AVirtualJoystickWithAPlayStationIdUsesTheDualShock4ProfileAndItsButtonReachesKey93) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 6;
  desc.nbuttons = 15;
  desc.nhats = 1;
  desc.vendor_id = 0x054C;
  desc.product_id = 0x0268;
  desc.name = "Virtual pad";
  const int iDevice = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(iDevice, 0) << SDL_GetError();
  SDL_Joystick* pJoystick = SDL_JoystickOpen(iDevice);
  ASSERT_NE(pJoystick, nullptr) << SDL_GetError();

  zCInputModule& module = *zGetInputModule();
  ResetInput();
  module.Start();
  zIInputPad* pPad = module.GetCurrentPad();
  ASSERT_NE(pPad, nullptr);
  EXPECT_EQ(module.GetPadCount(), 1u) << "a device is opened once";
  EXPECT_EQ(pPad->m_iKind, 0) << "a joystick, not a game controller";
  EXPECT_STREQ(pPad->GetProfileName().GetText(), "Dual Shock 4 Wireless");
  EXPECT_STREQ(pPad->GetDeviceName().GetText(), "Pad 0 Virtual pad: Dual Shock 4 Wireless");

  // SDL's button 1 is the raw button 0x2, the profile's A.
  ASSERT_EQ(SDL_JoystickSetVirtualButton(pJoystick, 1, SDL_PRESSED), 0) << SDL_GetError();
  const zSTimePair time{0.016f, 1.0f};
  module.PollKeyboard(&time);
  EXPECT_TRUE(module.GetKey(zKEY_PAD_FIRST).m_bDown);
  EXPECT_TRUE(module.GetKey(zKEY_PAD_FIRST).m_bWentDown);
  EXPECT_FALSE(module.GetKey(zKEY_PAD_FIRST + 1).m_bDown);

  module.Stop();
  ResetInput();
  SDL_JoystickClose(pJoystick);
  SDL_JoystickDetachVirtual(iDevice);
  SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
}

}  // namespace
