// End to end under a display: a key pressed with xdotool on the focused window is id 1 down after
// one frame of the frame-updater list.

#include "engine/input/zInputModule.h"
#include "platform/window/zwinWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

bool HasXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

TEST(zInputKeyboardEndToEnd, AKeyPressedOnTheFocusedWindowIsDownWithWentDownAfterOneFrame) {
  if (!HasXdotool()) GTEST_SKIP() << "xdotool is not installed (scripts/bootstrap adds it): the key cannot be pressed";
  zwin::Window window;
  ASSERT_TRUE(window.Create("keys", 320, 240));
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(window.SdlWindow(), &info)) << SDL_GetError();
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  // Without a window manager nobody gives the window the focus; xdotool does, and waits for it.
  const std::string focus = "xdotool windowfocus --sync " + std::to_string(info.info.x11.window);
  ASSERT_EQ(std::system(focus.c_str()), 0);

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

}  // namespace
