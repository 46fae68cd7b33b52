/*
 * Lists full-screen modes, finds monitors, writes gamma ramps and saves screen shots. Ramps are
 * read and written through a pair of function pointers: saving, restoring and zSetGamma use the
 * pair held in one process-wide state, while zGammaApplyLevel uses the pair its caller passes. A
 * ramp must have been saved before it can be restored. Screen shots share nothing with the gamma
 * code but keep a count of their own for generated names.
 */
#include "engine/glengine/zDisplay.h"

#include "common/core/zFormatBraces.h"
#include "engine/app/zPlatformInfo.h"
#include "engine/glengine/zGlWindow.h"
#include "engine/render/zImage.h"
#include "platform/time/zsysTime.h"
#include "platform/window/zwinWindow.h"

// GLEW before the library header, which includes the system GL header when its GL calls are on.
#include <GL/glew.h>
#include <IL/ilut.h>

#include <algorithm>
#include <string>

namespace {

// The program's window is the main one, the first opened.
bool WindowGetRamp(zwin::GammaRamp& ramp) {
  // Without a main window both calls answer false, which callers treat like a display without
  // gamma control.
  const zwin::Window* pWindow = zwin::MainWindow();
  return pWindow && zwin::GetGammaRamp(*pWindow, ramp);
}

bool WindowSetRamp(const zwin::GammaRamp& ramp) {
  const zwin::Window* pWindow = zwin::MainWindow();
  return pWindow && zwin::SetGammaRamp(*pWindow, ramp);
}

constexpr zSGammaRampApi kWindowGammaApi{&WindowGetRamp, &WindowSetRamp};

struct zSGammaState {
  const zSGammaRampApi* m_pApi = &kWindowGammaApi;
  zwin::GammaRamp m_aSaved{};
  bool m_bSaved = false;
  // No factor gives -1, so the first zSetGamma always writes a ramp.
  zFloat m_fCurrent = -1.0f;
};

zSGammaState& GammaState() {
  static zSGammaState s_State;
  return s_State;
}

zUInt32 g_uScreenShotCount = 0;

bool SetLevelThrough(zFloat fLevel, const zSGammaRampApi& api) {
  zwin::GammaRamp ramp;
  zBuildGammaRamp(fLevel, ramp);
  return api.m_pfnSet(ramp);
}

}  // namespace

void zEnumDisplayModes(const zCStringView& device, zCTArray<zSDisplayMode>& out, const zwin::ModeLister& listModes) {
  for (const zwin::DisplayMode& m : listModes(std::string(device.GetText(), device.GetLength()))) {
    // The list counts the bytes a pixel takes: a 24-bit RGB mode in 32-bit words is listed as 32.
    if (m.bitsPerPixel != 32) continue;
    // The search covers all of out, including entries from before the call. A size listed at 60
    // and then at 144 stays one entry, with 144.
    zSDisplayMode* pSame = nullptr;
    for (zSDisplayMode& listed : out) {
      if (listed.m_uWidth == m.width && listed.m_uHeight == m.height) pSame = &listed;
    }
    if (pSame) {
      pSame->m_uRefreshRate = std::max(pSame->m_uRefreshRate, m.refreshRate);
      continue;
    }
    out.Append(zSDisplayMode{m.width, m.height, m.refreshRate, 32});
  }
}

void zEnumDisplayModes(const zSDisplayDevice& device, zCTArray<zSDisplayMode>& out, const zwin::ModeLister& listModes) {
  zEnumDisplayModes(static_cast<const zCStringView&>(device.m_sName), out, listModes);
}

bool zFindMonitorByName(const zCStringView& device, zwin::MonitorInfo& out) {
  return zwin::FindMonitor(std::string(device.GetText(), device.GetLength()), out);
}

void zBuildGammaRamp(zFloat fFactor, zwin::GammaRamp& ramp) {
  // The 16-bit truncation wraps large factors around, as the ramp always did.
  const zUInt32 uStep = zUInt32(zUInt16(zInt64(fFactor * 255.0f))) + 128u;
  // Factor 1 gives step 255 + 128 = 383: entry 171 is 65493, and from entry 172 on (65876) the
  // values are held at 65535. Factor 0 still gives step 128, a ramp that ends at 32640.
  for (zUInt32 i = 0; i < 256; ++i) {
    const zUInt16 uValue = zUInt16(std::min<zUInt32>(i * uStep, 65535u));
    ramp[i] = uValue;
    ramp[256 + i] = uValue;
    ramp[512 + i] = uValue;
  }
}

bool zSaveGammaRamp() {
  zSGammaState& state = GammaState();
  // A failed read also clears the flag, so a ramp saved earlier can no longer be restored.
  state.m_bSaved = state.m_pApi->m_pfnGet(state.m_aSaved);
  return state.m_bSaved;
}

bool zRestoreGammaRamp() {
  zSGammaState& state = GammaState();
  return state.m_bSaved && state.m_pApi->m_pfnSet(state.m_aSaved);
}

void zSetGamma(zFloat fFactor) {
  // A negative factor would wrap around in the step's truncation to a bright ramp.
  fFactor = std::max(fFactor, 0.0f);
  zSGammaState& state = GammaState();
  if (fFactor == state.m_fCurrent) return;
  state.m_fCurrent = fFactor;
  SetLevelThrough(fFactor, *state.m_pApi);
}

bool zSGammaRampApi::Load() {
  m_pfnGet = &WindowGetRamp;
  m_pfnSet = &WindowSetRamp;
  zwin::GammaRamp probe;
  // The probe goes through the pointer just installed; on failure both are cleared, so a later
  // call starts again from an empty record.
  if (m_pfnGet(probe)) return true;
  Release();
  return false;
}

void zSGammaRampApi::Release() {
  m_pfnGet = nullptr;
  m_pfnSet = nullptr;
}

bool zSGammaRampApi::IsAvailable() {
  if (!m_pfnGet) return Load();
  zwin::GammaRamp probe;
  return m_pfnGet(probe);
}

bool zGammaApplyLevel(zFloat fLevel, zSGammaRampApi& api) {
  // Only a missing setter triggers loading, so a caller's own setter is used without a probe.
  if (!api.m_pfnSet && !api.Load()) return false;
  return SetLevelThrough(fLevel, api);
}

const zSGammaRampApi* zSetGammaRampApi(const zSGammaRampApi* pApi) {
  zSGammaState& state = GammaState();
  const zSGammaRampApi* pOld = state.m_pApi;
  // The state keeps the pointer, not a copy, so the record must live until it is replaced.
  state.m_pApi = pApi ? pApi : &kWindowGammaApi;
  return pOld;
}

bool zSaveScreenShot(const zCStringView& name, zCString& usedName) {
  usedName.Clear();
  if (name.GetLength() != 0) {
    usedName = name;
  } else {
    // The count keeps names apart when several shots fall within the same second.
    ++g_uScreenShotCount;
    zGetExeFolder(usedName);
    const zInt64 iSeconds = zInt64(zsys::RealTimeMicroseconds() / 1000000);
    zFormatBraces("ScreenShot_{0}-{1}.png", usedName, iSeconds, g_uScreenShotCount);
  }
  zStartImageLibrary();
  // The lock is declared before the image, so the image is destroyed first, while the lock is
  // still held.
  zCImageLibraryLock lock;
  zCBoundImage image;
  // ilutGLScreen copies the frame buffer into the currently bound image, so the image must be
  // bound before it; nothing is saved when the copy fails.
  return ilutGLScreen() == IL_TRUE && zSaveBoundImage(usedName);
}
