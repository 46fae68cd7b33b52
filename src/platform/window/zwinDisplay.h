#pragma once
// zwin: display devices, their modes, monitor rectangles, window placement and gamma ramps.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zwin {

class Window;

// One display device attached to the desktop, with its current mode.
struct DisplayDevice {
  std::string name;         // unique among the listed devices
  std::string description;  // the monitor's own name, as the window system gives it
  int width = 0;            // current mode
  int height = 0;
  int left = 0;  // desktop position of its monitor
  int top = 0;
  bool primary = false;
  int index = -1;  // the window system's display number
};

// A display mode. bitsPerPixel counts the bytes a pixel takes in memory (a 24-bit RGB mode stored
// in 32-bit words is a 32-bit mode), which is what full-screen choices compare against.
struct DisplayMode {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t refreshRate = 0;  // Hz; 0 when the display does not say
  std::uint32_t bitsPerPixel = 0;
  std::uint32_t format = 0;  // the window system's pixel format, needed to set the mode again
  int display = -1;
};

struct Rect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct MonitorInfo {
  std::string device;
  int display = -1;  // the window system's display number: the monitor's handle
  Rect full;  // the monitor's rectangle on the desktop
  Rect work;  // the part not taken by panels and docks
};

// Every display device, in the window system's order. Empty when there is no display.
std::vector<DisplayDevice> EnumDisplayDevices();

// Settles a raw device list: a name that occurs more than once gets "#<index>" appended on every
// device that carries it, and every device whose monitor starts at (0, 0) is primary (the first
// device when none does, so that "the primary device" always exists).
void SettleDisplayDevices(std::vector<DisplayDevice>& devices);

// The modes of a device, in the window system's order; an empty name means the primary device.
// Empty for an unknown device.
std::vector<DisplayMode> ListDisplayModes(const std::string& device);

// Among modes of exactly width x height at 32 bits per pixel keeps the first one, replaced by a later
// one only when that refreshes strictly faster. False when none matches.
bool ChooseFullscreenMode(const std::vector<DisplayMode>& modes, int width, int height, DisplayMode& out);

// The monitor of a device by name. False for an unknown name.
bool FindMonitor(const std::string& device, MonitorInfo& out);

// Where a window goes and how large its client area is.
struct Placement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool fullscreen = false;
  DisplayMode mode;  // the full-screen mode
};

using ModeLister = std::function<std::vector<DisplayMode>(const std::string& device)>;

// Full screen: the device named, or the first primary one for an empty name; a width or height of
// 0 takes its current size; the window sits at its desktop position ((0, 0) without a device).
// False when no mode of that size exists, and the caller falls back to a window.
bool PlanFullscreen(const std::vector<DisplayDevice>& devices, const std::string& device, int width,
                    int height, const ModeLister& listModes, Placement& out);

// Windowed: the device named, or the first listed one for an empty name; a width or height of 0
// takes its current size; centred with integer halves. An unknown device, or none at all, puts the
// window at (0, 0) with the size asked for.
Placement PlanWindowed(const std::vector<DisplayDevice>& devices, const std::string& device, int width,
                       int height);

// After a refused full-screen request: a window with the size and position of the first device.
Placement PlanFullscreenFallback(const std::vector<DisplayDevice>& devices, int width, int height);

// Gamma: three tables of 256 entries (red, green, blue), one after the other. Both answer false
// when the display has no gamma control or the window is not open.
using GammaRamp = std::array<std::uint16_t, 768>;
bool GetGammaRamp(const Window& window, GammaRamp& ramp);
bool SetGammaRamp(const Window& window, const GammaRamp& ramp);

// Keeps the display from blanking (screen saver, monitor power-down) while on.
// Also holds across windows opened later.
void KeepDisplayAwake(bool on);
// Whether the display may blank: false while it is kept awake.
bool IsScreenSaverEnabled();

}  // namespace zwin
