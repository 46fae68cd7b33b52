/*
 * Lists displays and their modes through SDL and works out where a window should go.
 * EnumDisplayDevices gathers raw data and SettleDisplayDevices then fixes names and primary flags,
 * so the name lookups here work on settled names. The three Plan functions touch no display
 * themselves: they compute a Placement from the device list and, for full screen, from the modes
 * that listModes returns. The usual order is to enumerate, try PlanFullscreen, and use another
 * plan when it answers false.
 */
#include "platform/window/zwinDisplay.h"

#include "platform/window/zwinVideo.h"
#include "platform/window/zwinWindow.h"

#include <SDL2/SDL.h>

#include <map>

namespace zwin {
namespace {

// The first primary device answers an empty name; -1 means that nothing matched. The devices are
// listed afresh on each call, so the index fits the current displays.
int DisplayIndexOf(const std::string& device) {
  std::vector<DisplayDevice> devices = EnumDisplayDevices();
  for (const DisplayDevice& d : devices) {
    if (device.empty() ? d.primary : d.name == device) return d.index;
  }
  return -1;
}

const DisplayDevice* FindDevice(const std::vector<DisplayDevice>& devices, const std::string& name) {
  for (const DisplayDevice& d : devices) {
    if (d.name == name) return &d;
  }
  return nullptr;
}

}  // namespace

void SettleDisplayDevices(std::vector<DisplayDevice>& devices) {
  std::map<std::string, int> uses;
  // Counting is finished before any name changes, so every bearer of a repeated name is seen as
  // repeated: two devices "A" with indexes 0 and 1 become "A#0" and "A#1", not "A" and "A#1".
  for (const DisplayDevice& d : devices) ++uses[d.name];
  for (DisplayDevice& d : devices) {
    if (uses[d.name] > 1) {
      d.name += '#';
      d.name += std::to_string(d.index);
    }
  }
  bool anyPrimary = false;
  for (DisplayDevice& d : devices) {
    // Mirrored displays can share the origin, so several devices may be primary at once; callers
    // that need one take the first.
    d.primary = d.left == 0 && d.top == 0;
    anyPrimary = anyPrimary || d.primary;
  }
  if (!anyPrimary && !devices.empty()) devices.front().primary = true;
}

std::vector<DisplayDevice> EnumDisplayDevices() {
  std::vector<DisplayDevice> devices;
  if (!detail::EnsureVideo()) return devices;
  int count = SDL_GetNumVideoDisplays();
  for (int i = 0; i < count; ++i) {
    DisplayDevice d;
    const char* name = SDL_GetDisplayName(i);
    d.name = name ? name : "display";
    // Copied before settling, so the description stays free of the "#<index>" suffix.
    d.description = d.name;
    d.index = i;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(i, &bounds) == 0) {
      d.left = bounds.x;
      d.top = bounds.y;
      d.width = bounds.w;
      d.height = bounds.h;
    }
    SDL_DisplayMode mode{};
    // The desktop mode's size replaces the one from the bounds when it can be read; the position
    // still comes from the bounds.
    if (SDL_GetDesktopDisplayMode(i, &mode) == 0) {
      d.width = mode.w;
      d.height = mode.h;
    }
    devices.push_back(std::move(d));
  }
  SettleDisplayDevices(devices);
  return devices;
}

std::vector<DisplayMode> ListDisplayModes(const std::string& device) {
  std::vector<DisplayMode> modes;
  if (!detail::EnsureVideo()) return modes;
  int display = DisplayIndexOf(device);
  if (display < 0) return modes;
  int count = SDL_GetNumDisplayModes(display);
  for (int k = 0; k < count; ++k) {
    SDL_DisplayMode m{};
    // A mode that cannot be read ends the listing, and the modes gathered so far are returned.
    if (SDL_GetDisplayMode(display, k, &m) != 0) break;
    DisplayMode mode;
    mode.width = static_cast<std::uint32_t>(m.w);
    mode.height = static_cast<std::uint32_t>(m.h);
    mode.refreshRate = static_cast<std::uint32_t>(m.refresh_rate);
    // The window system calls a 24-bit RGB mode in 32-bit words "24 bits"; what matters for a
    // full-screen choice is the memory a pixel takes.
    mode.bitsPerPixel = static_cast<std::uint32_t>(SDL_BYTESPERPIXEL(m.format)) * 8u;
    mode.format = m.format;
    mode.display = display;
    modes.push_back(mode);
  }
  return modes;
}

bool ChooseFullscreenMode(const std::vector<DisplayMode>& modes, int width, int height, DisplayMode& out) {
  bool found = false;
  for (const DisplayMode& m : modes) {
    if (static_cast<int>(m.width) != width || static_cast<int>(m.height) != height || m.bitsPerPixel != 32)
      continue;
    // The found test comes first so that whatever the caller left in out does not compete. With
    // rates 60, 144 and 144, the first 144 wins, because an equal rate does not replace it.
    // Without a match out is unchanged.
    if (!found || m.refreshRate > out.refreshRate) out = m;
    found = true;
  }
  return found;
}

bool FindMonitor(const std::string& device, MonitorInfo& out) {
  if (!detail::EnsureVideo()) return false;
  for (const DisplayDevice& d : EnumDisplayDevices()) {
    if (d.name != device) continue;
    SDL_Rect full{}, work{};
    if (SDL_GetDisplayBounds(d.index, &full) != 0) return false;
    // When the usable area cannot be had, the whole monitor counts as work area.
    if (SDL_GetDisplayUsableBounds(d.index, &work) != 0) work = full;
    out.device = d.name;
    out.display = d.index;
    // SDL gives position and size, Rect holds edges: x 1920 with width 1280 gives left 1920 and
    // right 3200, the right edge lying just outside.
    out.full = {full.x, full.y, full.x + full.w, full.y + full.h};
    out.work = {work.x, work.y, work.x + work.w, work.y + work.h};
    return true;
  }
  return false;
}

bool PlanFullscreen(const std::vector<DisplayDevice>& devices, const std::string& device, int width,
                    int height, const ModeLister& listModes, Placement& out) {
  const DisplayDevice* picked = nullptr;
  if (device.empty()) {
    for (const DisplayDevice& d : devices) {
      if (d.primary) {
        picked = &d;
        break;
      }
    }
  } else {
    picked = FindDevice(devices, device);
  }
  // One zero is enough to replace both sizes, so 800 x 0 takes the device's full size rather than
  // mixing the two.
  if (picked && (width == 0 || height == 0)) {
    width = picked->width;
    height = picked->height;
  }
  // The placement is filled in before modes are searched, so on false it still holds position and
  // size, with fullscreen off.
  out = Placement{};
  out.x = picked ? picked->left : 0;
  out.y = picked ? picked->top : 0;
  out.width = width;
  out.height = height;
  // An empty name lists the primary device's modes even when no device is listed as primary.
  if (!ChooseFullscreenMode(listModes(picked ? picked->name : device), width, height, out.mode)) return false;
  out.fullscreen = true;
  return true;
}

Placement PlanWindowed(const std::vector<DisplayDevice>& devices, const std::string& device, int width,
                       int height) {
  const DisplayDevice* picked = nullptr;
  if (device.empty()) {
    // An empty name means the first listed device here, not the primary one as in PlanFullscreen.
    if (!devices.empty()) picked = &devices.front();
  } else {
    picked = FindDevice(devices, device);
  }
  Placement p;
  p.width = width;
  p.height = height;
  if (!picked) return p;
  if (width == 0 || height == 0) {
    p.width = picked->width;
    p.height = picked->height;
  }
  // A 1280 wide window on a device at left 1920 with width 1920 goes to 1920 + 640 / 2 = 2240. A
  // window wider than the device gets a negative offset and overhangs on both sides.
  p.x = picked->left + (picked->width - p.width) / 2;
  p.y = picked->top + (picked->height - p.height) / 2;
  return p;
}

Placement PlanFullscreenFallback(const std::vector<DisplayDevice>& devices, int width, int height) {
  Placement p;
  p.width = width;
  p.height = height;
  // The requested size survives only when no device is listed; otherwise the first device's own
  // size is used.
  if (devices.empty()) return p;
  const DisplayDevice& d = devices.front();
  p.x = d.left;
  p.y = d.top;
  p.width = d.width;
  p.height = d.height;
  return p;
}

bool GetGammaRamp(const Window& window, GammaRamp& ramp) {
  SDL_Window* w = window.SdlWindow();
  if (!w) return false;
  // SDL takes one pointer per colour, so the offsets 0, 256 and 512 pick the red, green and blue
  // tables out of the single array.
  return SDL_GetWindowGammaRamp(w, ramp.data(), ramp.data() + 256, ramp.data() + 512) == 0;
}

bool SetGammaRamp(const Window& window, const GammaRamp& ramp) {
  SDL_Window* w = window.SdlWindow();
  if (!w) return false;
  return SDL_SetWindowGammaRamp(w, ramp.data(), ramp.data() + 256, ramp.data() + 512) == 0;
}

}  // namespace zwin
