#pragma once
// Display services of the window engine: full-screen modes and monitors by device name, the gamma
// ramp of the program's window, and screen shots of the GL frame buffer.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "platform/window/zwinDisplay.h"

struct zSDisplayDevice;

// A full-screen mode; the bits per pixel are always 32.
struct zSDisplayMode {
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
  zUInt32 m_uRefreshRate = 0;
  zUInt32 m_uBitsPerPixel = 0;
};

// Appends the device's 32-bit modes (4 bytes a pixel), one per size in the order the sizes first
// come, each with the highest refresh rate offered for it. The lister is the window system's unless
// a test gives its own list.
void zEnumDisplayModes(const zCStringView& device, zCTArray<zSDisplayMode>& out,
                       const zwin::ModeLister& listModes = &zwin::ListDisplayModes);
// The same for a monitor record of zEnumDisplayDevices, by its device name.
void zEnumDisplayModes(const zSDisplayDevice& device, zCTArray<zSDisplayMode>& out,
                       const zwin::ModeLister& listModes = &zwin::ListDisplayModes);

// The monitor of a display device: its number, full and work rectangles. False for an unknown name.
bool zFindMonitorByName(const zCStringView& device, zwin::MonitorInfo& out);

// The ramp of a gamma factor: step = (16-bit truncation of factor x 255) + 128 and entry i =
// min(i x step, 65535), the same in the red, green and blue tables.
void zBuildGammaRamp(zFloat fFactor, zwin::GammaRamp& ramp);

// Reads the program's window's ramp into the saved one; false (nothing saved) when the display has
// no gamma control, as under a virtual X server.
bool zSaveGammaRamp();
// Writes the saved ramp back; false when none was saved or the display refuses it.
bool zRestoreGammaRamp();
// Sets the ramp of a factor (below 0 taken as 0) on the program's window, unless that factor is the
// one set last; the first call of the process always sets it.
void zSetGamma(zFloat fFactor);

// The calls that reach the display's ramp; tests give their own to watch what is written.
struct zSGammaRampApi {
  bool (*m_pfnGet)(zwin::GammaRamp& ramp) = nullptr;
  bool (*m_pfnSet)(const zwin::GammaRamp& ramp) = nullptr;

  // Installs the window system's calls (the window's gamma functions; there is no library to load
  // here) and probes them by reading the ramp; false, with no calls left, when the display has none.
  bool Load();
  // Back to no calls.
  void Release();
  // Whether reading the ramp succeeds; a record without calls loads them first.
  bool IsAvailable();
};
// Returns the calls it replaces; null restores the window system's.
const zSGammaRampApi* zSetGammaRampApi(const zSGammaRampApi* pApi);

// The names the options code uses.
inline bool zGammaSaveRamp() { return zSaveGammaRamp(); }
inline bool zGammaRestoreRamp() { return zRestoreGammaRamp(); }
inline void zGammaSetLevel(zFloat fLevel) { zSetGamma(fLevel); }

// Builds the ramp of a level (zBuildGammaRamp) and writes it through the calls of api, loading them
// when it has none; true when the display accepted it.
bool zGammaApplyLevel(zFloat fLevel, zSGammaRampApi& api);

// Writes the current GL read buffer (the back buffer until the swap) to an image file in the format
// its ending names. An empty name makes "ScreenShot_{0}-{1}.png" in the executable's folder from the
// time in seconds since 1970 and a count of such names made by the process. The name used is put in
// usedName; false, with no file left, when the image could not be written.
bool zSaveScreenShot(const zCStringView& name, zCString& usedName);
