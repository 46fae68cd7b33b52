/*
 * Checks how a window's place and display mode are chosen, first on made-up devices and modes
 * whose results can be worked out by hand, then on the machine's own displays. The planning
 * functions take the device list, and for fullscreen a mode lister, as arguments, so kDesk and
 * FakeModes replace the hardware. Equal modes are told apart by a tag kept in their format field.
 * The window tests collect shown messages in g_shown, which gathers over the process, so the test
 * that expects none stands before the one that expects exactly one.
 */
#include "platform/window/zwinDisplay.h"
#include "platform/window/zwinMessageBox.h"
#include "platform/window/zwinWindow.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using zwin::DisplayDevice;
using zwin::DisplayMode;

DisplayMode Mode(std::uint32_t w, std::uint32_t h, std::uint32_t hz, std::uint32_t bpp, std::uint32_t tag = 0) {
  DisplayMode m;
  m.width = w;
  m.height = h;
  m.refreshRate = hz;
  m.bitsPerPixel = bpp;
  m.format = tag;  // tells equal modes apart in the cases below
  return m;
}

DisplayDevice Device(const char* name, int left, int top, int width, int height, int index, bool primary = false) {
  DisplayDevice d;
  d.name = name;
  d.description = name;
  d.left = left;
  d.top = top;
  d.width = width;
  d.height = height;
  d.index = index;
  d.primary = primary;
  return d;
}

// Two monitors: the primary one on the right of the desktop, the first listed on the left.
const std::vector<DisplayDevice> kDesk = {Device("left", -1920, 0, 1920, 1080, 0),
                                          Device("main", 0, 0, 1280, 1024, 1, true)};

// 800x600 exists on both devices under different tags, 2 on main and 4 on left, so the tag in a
// plan shows whose list was searched. An unknown name gives no modes.
std::vector<DisplayMode> FakeModes(const std::string& device) {
  if (device == "main") return {Mode(1280, 1024, 60, 32, 1), Mode(800, 600, 60, 32, 2)};
  if (device == "left") return {Mode(1920, 1080, 60, 32, 3), Mode(800, 600, 75, 32, 4)};
  return {};
}

std::vector<std::string> g_shown;
void RecordMessage(const std::string& title, const std::string& text) { g_shown.push_back(title + "|" + text); }

}  // namespace

TEST(zwinDisplay, FullscreenModeIsTheFastestExact32BitMatchAndTheFirstAmongEquals) {
  struct Case {
    const char* what;
    std::vector<DisplayMode> modes;
    bool found;
    std::uint32_t tag;
  };
  // Rate decides only among modes of the exact size and 32 bits: 85 Hz at 16 bits loses to 60 Hz
  // at 32 bits, and a rate of 0 is still accepted.
  const Case cases[] = {
      {"60 then 75 Hz", {Mode(800, 600, 60, 32, 1), Mode(800, 600, 75, 32, 2)}, true, 2},
      {"75 then 60 Hz", {Mode(800, 600, 75, 32, 1), Mode(800, 600, 60, 32, 2)}, true, 1},
      {"equal rates keep the first", {Mode(800, 600, 60, 32, 1), Mode(800, 600, 60, 32, 2)}, true, 1},
      {"16-bit mode of the size never matches", {Mode(800, 600, 85, 16, 1)}, false, 0},
      {"faster 16-bit mode loses to a 32-bit one", {Mode(800, 600, 85, 16, 1), Mode(800, 600, 60, 32, 2)}, true, 2},
      {"other sizes never match", {Mode(800, 601, 60, 32, 1), Mode(801, 600, 60, 32, 2)}, false, 0},
      {"refresh unknown still matches", {Mode(800, 600, 0, 32, 1)}, true, 1},
      {"no modes", {}, false, 0},
  };
  for (const Case& c : cases) {
    // A fresh mode per row: rows without a match expect tag 0, so a refused choice must leave the
    // format at 0.
    DisplayMode out;
    EXPECT_EQ(zwin::ChooseFullscreenMode(c.modes, 800, 600, out), c.found) << c.what;
    EXPECT_EQ(out.format, c.tag) << c.what;
  }
}

TEST(zwinDisplay, FullscreenPlanPicksTheDeviceAndTakesItsCurrentSizeForZero) {
  struct Case {
    const char* what;
    std::string device;
    int width, height;
    bool found;
    int x, y, w, h;
    std::uint32_t tag;
  };
  // Either dimension being 0 replaces both: 640x0 on main becomes its current 1280x1024 and finds
  // the mode tagged 1. Without a match the plan still carries the requested size, but is not
  // fullscreen.
  const Case cases[] = {
      {"empty name takes the primary device, not the first", "", 800, 600, true, 0, 0, 800, 600, 2},
      {"named device", "left", 800, 600, true, -1920, 0, 800, 600, 4},
      {"size 0 takes the current size", "left", 0, 0, true, -1920, 0, 1920, 1080, 3},
      {"height 0 alone also does", "", 640, 0, true, 0, 0, 1280, 1024, 1},
      {"no such mode", "main", 1024, 768, false, 0, 0, 1024, 768, 0},
      {"unknown device sits at (0, 0) and finds no mode", "nowhere", 800, 600, false, 0, 0, 800, 600, 0},
  };
  for (const Case& c : cases) {
    zwin::Placement p;
    EXPECT_EQ(zwin::PlanFullscreen(kDesk, c.device, c.width, c.height, &FakeModes, p), c.found) << c.what;
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
    EXPECT_EQ(p.width, c.w) << c.what;
    EXPECT_EQ(p.height, c.h) << c.what;
    EXPECT_EQ(p.fullscreen, c.found) << c.what;
    EXPECT_EQ(p.mode.format, c.tag) << c.what;
  }
}

TEST(zwinDisplay, WindowedPlanCentresWithIntegerHalvesOnTheDevice) {
  struct Case {
    const char* what;
    std::vector<DisplayDevice> devices;
    std::string device;
    int width, height;
    int x, y, w, h;
  };
  // An empty name means the first listed device here, not the primary one as in fullscreen. Its x
  // is the device's left plus half the leftover width: -1920 + (1920 - 320) / 2 = -1120. With odd
  // leftovers, (1280 - 321) / 2 = 479 and (1024 - 241) / 2 = 391.
  const Case cases[] = {
      {"empty name takes the first listed device", kDesk, "", 320, 240, -1920 + 800, 420, 320, 240},
      {"named device", kDesk, "main", 320, 240, 480, 392, 320, 240},
      {"odd leftovers round towards the left and top", kDesk, "main", 321, 241, 479, 391, 321, 241},
      {"size 0 fills the device", kDesk, "main", 0, 0, 0, 0, 1280, 1024},
      {"unknown device", kDesk, "nowhere", 320, 240, 0, 0, 320, 240},
      {"no devices at all", {}, "", 320, 240, 0, 0, 320, 240},
  };
  for (const Case& c : cases) {
    zwin::Placement p = zwin::PlanWindowed(c.devices, c.device, c.width, c.height);
    EXPECT_EQ(p.x, c.x) << c.what;
    EXPECT_EQ(p.y, c.y) << c.what;
    EXPECT_EQ(p.width, c.w) << c.what;
    EXPECT_EQ(p.height, c.h) << c.what;
    EXPECT_FALSE(p.fullscreen) << c.what;
  }
}

TEST(zwinDisplay, RepeatedNamesGetTheirIndexAndTheMonitorAtTheOriginIsPrimary) {
  std::vector<DisplayDevice> devices = {Device("Panel", 1280, 0, 800, 600, 0), Device("Panel", 0, 0, 1280, 1024, 1),
                                        Device("TV", 0, 1024, 1920, 1080, 2)};
  // Both coordinates must be 0 for the origin: TV has left 0 but top 1024 and so is not primary.
  // Only a repeated name gets "#" and its index, and the description keeps the plain name.
  zwin::SettleDisplayDevices(devices);
  EXPECT_EQ(devices[0].name, "Panel#0");
  EXPECT_EQ(devices[1].name, "Panel#1");
  EXPECT_EQ(devices[2].name, "TV");
  EXPECT_EQ(devices[0].description, "Panel");
  EXPECT_FALSE(devices[0].primary);
  EXPECT_TRUE(devices[1].primary);
  EXPECT_FALSE(devices[2].primary);

  // With no monitor at the origin the first one stands in, so there is always a primary device.
  std::vector<DisplayDevice> shifted = {Device("A", 10, 0, 800, 600, 0), Device("B", 810, 0, 800, 600, 1)};
  zwin::SettleDisplayDevices(shifted);
  EXPECT_TRUE(shifted[0].primary);
  EXPECT_FALSE(shifted[1].primary);
}

TEST(zwinDisplay, RealDevicesAreUniqueAndListTheirCurrentModeAmongTheirModes) {
  std::vector<DisplayDevice> devices = zwin::EnumDisplayDevices();
  ASSERT_FALSE(devices.empty());
  std::set<std::string> names;
  int primaries = 0;
  for (const DisplayDevice& d : devices) {
    names.insert(d.name);
    primaries += d.primary ? 1 : 0;
    EXPECT_GT(d.width, 0) << d.name;
    EXPECT_GT(d.height, 0) << d.name;

    DisplayMode current;
    // A device's current size must be found as a 32-bit mode in its own list, because fullscreen
    // of size 0 asks for exactly that size.
    EXPECT_TRUE(zwin::ChooseFullscreenMode(zwin::ListDisplayModes(d.name), d.width, d.height, current)) << d.name;

    zwin::MonitorInfo monitor;
    ASSERT_TRUE(zwin::FindMonitor(d.name, monitor)) << d.name;
    EXPECT_EQ(monitor.display, d.index) << d.name;
    EXPECT_EQ(monitor.full.left, d.left);
    EXPECT_EQ(monitor.full.top, d.top);
    // Right and bottom lie one past the last pixel: a 1920-wide monitor at -1920 ends at 0.
    EXPECT_EQ(monitor.full.right, d.left + d.width);
    EXPECT_EQ(monitor.full.bottom, d.top + d.height);
  }
  // The set drops duplicates, so equal sizes mean that no two devices share a name.
  EXPECT_EQ(names.size(), devices.size());
  EXPECT_GE(primaries, 1);
  zwin::MonitorInfo none;
  EXPECT_FALSE(zwin::FindMonitor("no such device", none));
  EXPECT_TRUE(zwin::ListDisplayModes("no such device").empty());
}

TEST(zwinDisplay, FullscreenOfSizeZeroCoversThePrimaryDevice) {
  zwin::SetMessageHook(&RecordMessage);
  const DisplayDevice* primary = nullptr;
  std::vector<DisplayDevice> devices = zwin::EnumDisplayDevices();
  // The pointer refers into devices, so that vector must stay alive and unchanged until the last
  // check. The first device flagged primary is taken.
  for (const DisplayDevice& d : devices)
    if (d.primary && !primary) primary = &d;
  ASSERT_NE(primary, nullptr);

  // Width and height are not set, so the window must take the device's current size.
  zwin::WindowDesc desc;
  desc.caption = "full";
  desc.fullscreen = true;
  zwin::Window window;
  ASSERT_TRUE(window.Create(desc)) << zwin::LastError();
  EXPECT_TRUE(g_shown.empty());
  EXPECT_NE(SDL_GetWindowFlags(window.SdlWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
  EXPECT_EQ(window.ClientWidth(), primary->width);
  EXPECT_EQ(window.ClientHeight(), primary->height);
}

TEST(zwinDisplay, RefusedFullscreenSaysSoAndOpensWindowedOnTheFirstDevice) {
  zwin::SetMessageHook(&RecordMessage);
  std::vector<DisplayDevice> devices = zwin::EnumDisplayDevices();
  ASSERT_FALSE(devices.empty());

  zwin::WindowDesc desc;
  desc.caption = "Void Haul";
  desc.width = 641;  // no display offers this width
  desc.height = 479;
  desc.fullscreen = true;
  zwin::Window window;
  ASSERT_TRUE(window.Create(desc)) << zwin::LastError();
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_EQ(g_shown[0], "Void Haul|The Requested Fullscreen Mode Is Not Supported. Use Windowed Mode Instead.");
  EXPECT_EQ(SDL_GetWindowFlags(window.SdlWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
  // The refused size is dropped as well: the window fills the first listed device instead of
  // opening at 641x479.
  EXPECT_EQ(window.ClientWidth(), devices[0].width);
  EXPECT_EQ(window.ClientHeight(), devices[0].height);
}

// Gamma control is optional: either the ramp read can be written back and read again unchanged, or
// both calls answer false.
TEST(zwinDisplay, GammaRampRoundTripsOrIsRefusedWhole) {
  zwin::Window closed;
  zwin::GammaRamp ramp{};
  EXPECT_FALSE(zwin::GetGammaRamp(closed, ramp));
  EXPECT_FALSE(zwin::SetGammaRamp(closed, ramp));

  zwin::Window window;
  ASSERT_TRUE(window.Create("gamma", 32, 32)) << zwin::LastError();
  // Without gamma support the write must be refused as well, and there is nothing to compare.
  if (!zwin::GetGammaRamp(window, ramp)) {
    EXPECT_FALSE(zwin::SetGammaRamp(window, ramp));
    return;
  }
  ASSERT_TRUE(zwin::SetGammaRamp(window, ramp));
  zwin::GammaRamp again{};
  ASSERT_TRUE(zwin::GetGammaRamp(window, again));
  EXPECT_EQ(again, ramp);
}

TEST(zwinDisplay, DisplayKeptAwakeHoldsForWindowsOpenedLater) {
  // Called before the window exists: the request must still hold once the window is open, and the
  // later call must act on the open window at once.
  zwin::KeepDisplayAwake(true);
  {
    zwin::Window window;
    ASSERT_TRUE(window.Create("awake", 32, 32)) << zwin::LastError();
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    zwin::KeepDisplayAwake(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
  }
}
