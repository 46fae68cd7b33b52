// The input module on SDL itself: a virtual joystick through the pad layer, presses that SDL queued
// between two polls, and the letters' scancodes.

#include "engine/input/zInputModule.h"
#include "engine/input/zInputPad.h"
#include "platform/input/zinputKeys.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
  ASSERT_EQ(module.GetPadCount(), 1u) << "a device is opened once";
  zIInputPad* pPad = module.GetPadSlots()[0];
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

// Events pushed on SDL's queue, as the window system's would be, without the key state that a real
// press would also move: what a press already let go of at the next poll leaves behind.
void PushKey(SDL_Scancode eScancode, Uint32 uType, Uint8 uRepeat = 0) {
  SDL_Event event;
  SDL_zero(event);
  event.type = uType;
  event.key.state = uType == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.key.repeat = uRepeat;
  event.key.keysym.scancode = eScancode;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}
void PushButton(Uint8 uButton, Uint32 uType) {
  SDL_Event event;
  SDL_zero(event);
  event.type = uType;
  event.button.button = uButton;
  event.button.state = uType == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

TEST(zInputSdlPolls, APressAndReleaseBetweenTwoPollsGoesDownAtTheNextPollAndUpAtTheOneAfter) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
  zCInputModule& module = *zGetInputModule();
  ResetInput();
  const zSTimePair time{0.5f, 1.0f};
  module.PollKeyboard(&time);

  // A tap of Escape and of Space, a short click of each button; Space's second press is the
  // keyboard's repeat of a held key, not a press of its own.
  PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYDOWN);
  PushKey(SDL_SCANCODE_ESCAPE, SDL_KEYUP);
  PushKey(SDL_SCANCODE_SPACE, SDL_KEYDOWN, 1);
  PushButton(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONDOWN);
  PushButton(SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
  PushButton(SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONDOWN);
  PushButton(SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP);
  const zInt32 aiTapped[] = {zKEY_ESCAPE, zKEY_MOUSE_LEFT, zKEY_MOUSE_RIGHT};
  module.PollKeyboard(&time);
  for (zInt32 iKey : aiTapped) {
    SCOPED_TRACE(iKey);
    EXPECT_TRUE(module.GetKey(iKey).m_bDown);
    EXPECT_TRUE(module.GetKey(iKey).m_bWentDown);
    EXPECT_EQ(module.GetKey(iKey).m_fPressTime, 1.0f);
  }
  EXPECT_FALSE(module.GetKey(zKEY_SPACE).m_bDown) << "a repeat is no press";

  // Every reader of one poll gets the same answer: a press queued after the poll waits for the next.
  PushKey(SDL_SCANCODE_A, SDL_KEYDOWN);
  EXPECT_FALSE(zinput::CurrentKeySource().IsDown('A'));
  EXPECT_TRUE(zinput::CurrentKeySource().IsDown(zinput::kVkEscape));

  module.PollKeyboard(&time);
  for (zInt32 iKey : aiTapped) {
    SCOPED_TRACE(iKey);
    EXPECT_FALSE(module.GetKey(iKey).m_bDown);
    EXPECT_TRUE(module.GetKey(iKey).m_bWentUp);
    EXPECT_EQ(module.GetKey(iKey).m_fTimeHeld, 0.5f) << "held for the one poll that saw it";
  }
  EXPECT_TRUE(module.GetKey(zKEY_A).m_bWentDown);
  module.PollKeyboard(&time);
  for (zInt32 iKey : aiTapped) {
    SCOPED_TRACE(iKey);
    EXPECT_FALSE(module.GetKey(iKey).m_bWentDown);
    EXPECT_FALSE(module.GetKey(iKey).m_bWentUp);
  }
  EXPECT_TRUE(module.GetKey(zKEY_A).m_bWentUp) << "the later press, let go, in its turn";

  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  ResetInput();
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// The keymap a case gives, read through a plain function as the mapping asks.
const std::vector<int>* g_pKeymap = nullptr;
int KeyAtCase(int iScancode) { return (*g_pKeymap)[std::size_t(iScancode)]; }

TEST(zInputSdlLetters, EachLetterGoesToTheFirstScancodeThatTypesItOrItsUsPositionWhenNoneDoes) {
  const auto us = [](std::vector<int>& keymap) {
    for (int i = 0; i < 26; ++i) keymap[std::size_t(4 + i)] = 'a' + i;
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<int>&)> edit;
    std::vector<std::pair<char, int>> expected;  // letter, scancode
  } cases[] = {
      {"the US layout", us, {{'a', 4}, {'q', 20}, {'z', 29}}},
      {"A and Q swapped", [&](std::vector<int>& k) { us(k); k[4] = 'q'; k[20] = 'a'; }, {{'a', 20}, {'q', 4}, {'b', 5}}},
      {"a letter typed by two keys", [&](std::vector<int>& k) { us(k); k[60] = 'b'; k[2] = 'b'; }, {{'b', 2}, {'c', 6}}},
      {"a letter no key types", [&](std::vector<int>& k) { us(k); k[29] = 'y'; }, {{'z', 29}, {'y', 28}}},
      // With 'd' missing too, the walk goes on past the second 'c'.
      {"a letter at scancode 0 and further on", [&](std::vector<int>& k) { us(k); k[6] = k[7] = 0; k[0] = 'c'; k[50] = 'c'; },
       {{'c', 6}, {'d', 7}, {'e', 8}}},
      {"an empty keymap", [](std::vector<int>&) {}, {{'a', 4}, {'z', 29}}},
  };
  for (const Case& c : cases) {
    std::vector<int> keymap(64, 0);
    c.edit(keymap);
    g_pKeymap = &keymap;
    std::uint16_t scancodes[26] = {};
    zinput::MapLetterScancodes(&KeyAtCase, int(keymap.size()), scancodes);
    for (const auto& [letter, scancode] : c.expected) EXPECT_EQ(scancodes[letter - 'a'], scancode) << c.what << ", " << letter;
  }
  g_pKeymap = nullptr;

  // SDL's own keymap, whatever the display gives, answers as SDL_GetScancodeFromKey does.
  const bool bVideo = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
  std::uint16_t scancodes[26] = {};
  zinput::MapLetterScancodes([](int i) { return int(SDL_GetKeyFromScancode(SDL_Scancode(i))); }, SDL_NUM_SCANCODES, scancodes);
  for (int i = 0; i < 26; ++i) {
    const SDL_Scancode e = SDL_GetScancodeFromKey(SDL_Keycode(SDLK_a + i));
    EXPECT_EQ(scancodes[i], e != SDL_SCANCODE_UNKNOWN ? e : SDL_SCANCODE_A + i) << char('a' + i);
  }
  if (bVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
