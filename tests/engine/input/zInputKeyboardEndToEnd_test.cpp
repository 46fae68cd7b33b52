// End to end under a display, with the keys of xdotool on the focused window: a key held is id 1
// down after one frame of the frame-updater list; a tap made between two frames goes down at the
// next and up at the one after; text typed while the loop runs below two frames a second arrives
// whole.

#include "engine/input/zInputModule.h"
#include "platform/window/zwinMessage.h"
#include "platform/window/zwinWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool HasXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

// A window of its own with the display's focus; 0 when it could not get it.
unsigned long FocusedWindow(zwin::Window& window) {
  if (!window.Create("keys", 320, 240)) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window.SdlWindow(), &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  // Without a window manager nobody gives the window the focus; xdotool does, and waits for it.
  const std::string focus = "xdotool windowfocus --sync " + std::to_string(info.info.x11.window);
  return std::system(focus.c_str()) == 0 ? info.info.x11.window : 0;
}

TEST(zInputKeyboardEndToEnd, AKeyPressedOnTheFocusedWindowIsDownWithWentDownAfterOneFrame) {
  if (!HasXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/bootstrap adds it): the key cannot be pressed";
  zwin::Window window;
  ASSERT_NE(FocusedWindow(window), 0u) << SDL_GetError();

  zCInputModule& module = *zGetInputModule();
  for (zSInputKey& key : module.m_aKeys) key = zSInputKey();
  module.Start();
  ASSERT_EQ(std::system("xdotool keydown a"), 0);
  const zSTimePair time{0.016f, 1.0f};
  (*zGetGlobalFrameUpdaters())->Run(&time);
  EXPECT_TRUE(module.GetKey(zKEY_A).m_bDown);
  EXPECT_TRUE(module.GetKey(zKEY_A).m_bWentDown);

  ASSERT_EQ(std::system("xdotool keyup a"), 0);
  (*zGetGlobalFrameUpdaters())->Run(&time);
  EXPECT_TRUE(module.GetKey(zKEY_A).m_bWentUp);
  module.Stop();
  for (zSInputKey& key : module.m_aKeys) key = zSInputKey();
  window.Destroy();
}

TEST(zInputKeyboardEndToEnd, ATapBetweenTwoFramesGoesDownAtTheNextAndUpAtTheOneAfter) {
  if (!HasXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/bootstrap adds it): the key cannot be pressed";
  zwin::Window window;
  ASSERT_NE(FocusedWindow(window), 0u);
  zCInputModule& module = *zGetInputModule();
  for (zSInputKey& key : module.m_aKeys) key = zSInputKey();
  module.Start();
  const zSTimePair time{0.5f, 1.0f};
  (*zGetGlobalFrameUpdaters())->Run(&time);
  // Pressed and let go before the next frame, as a player's tap is at two frames a second.
  ASSERT_EQ(std::system("xdotool key Escape"), 0);
  (*zGetGlobalFrameUpdaters())->Run(&time);
  EXPECT_TRUE(module.GetKey(zKEY_ESCAPE).m_bWentDown);
  (*zGetGlobalFrameUpdaters())->Run(&time);
  EXPECT_TRUE(module.GetKey(zKEY_ESCAPE).m_bWentUp);
  EXPECT_FALSE(module.GetKey(zKEY_ESCAPE).m_bDown);
  module.Stop();
  for (zSInputKey& key : module.m_aKeys) key = zSInputKey();
  window.Destroy();
}

std::string g_sTyped;
void KeepTypedText(zwin::Window&, const zwin::Message& message, void*) {
  if (message.kind == zwin::MessageKind::Char) g_sTyped += char(message.value);
}

TEST(zInputKeyboardEndToEnd, TextTypedWhileTheLoopRunsBelowTwoFramesASecondArrivesWhole) {
  if (!HasXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/bootstrap adds it): the keys cannot be typed";
  zwin::Window window;
  ASSERT_NE(FocusedWindow(window), 0u);
  window.SetMessageProc(&KeepTypedText, nullptr);
  zwin::PumpEvents();
  g_sTyped.clear();
  // Eleven characters 100 ms apart: more than a second between two pumps.
  ASSERT_EQ(std::system("xdotool type --delay 100 'Ann Hauler7'"), 0);
  zwin::PumpEvents();
  EXPECT_EQ(g_sTyped, "Ann Hauler7");
  window.SetMessageProc(nullptr, nullptr);
  window.Destroy();
}

}  // namespace
