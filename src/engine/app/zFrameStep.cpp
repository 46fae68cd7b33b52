/*
 * Supplies the run loop with its clock, its sleep, the frame-cap arithmetic and the UI's mouse
 * record. The setters turn null into the default, so the two function pointers are called without
 * a test. The pass state and the previous button states are shared by the whole process.
 */
#include "engine/app/zFrameStep.h"

#include "engine/app/zClock.h"
#include "engine/input/zInputModule.h"
#include "platform/time/zsysTime.h"

namespace {

void SleepDefault(zUInt32 uMilliseconds) { zsys::Sleep(uMilliseconds); }

zFnFrameClock g_pfnClock = &zGetTimeMicroseconds;
zFnFrameSleep g_pfnSleep = &SleepDefault;

// The buttons of the record, in its order.
constexpr zInt32 kButtonKeys[zSUiMouseRecord::kButtonCount] = {zKEY_MOUSE_LEFT, zKEY_MOUSE_RIGHT, zKEY_MOUSE_MIDDLE,
                                                               zKEY_MOUSE_BACK, zKEY_MOUSE_FORWARD};
zUInt8 g_abPreviousDown[zSUiMouseRecord::kButtonCount] = {};

}  // namespace

zSFrameStepState& zGetFrameStepState() {
  static zSFrameStepState s_state;
  return s_state;
}

zUInt64 zReadFrameClock() { return g_pfnClock(); }

zFnFrameClock zSetFrameClock(zFnFrameClock pfnClock) {
  const zFnFrameClock pfnOld = g_pfnClock;
  g_pfnClock = pfnClock ? pfnClock : &zGetTimeMicroseconds;
  return pfnOld;
}

void zFrameSleep(zUInt32 uMilliseconds) { g_pfnSleep(uMilliseconds); }

zFnFrameSleep zSetFrameSleep(zFnFrameSleep pfnSleep) {
  const zFnFrameSleep pfnOld = g_pfnSleep;
  g_pfnSleep = pfnSleep ? pfnSleep : &SleepDefault;
  return pfnOld;
}

zUInt32 zFrameCapSleepMilliseconds(zUInt32 uMaxFps, zFloat fDt) {
  const zFloat fPeriod = 1.0f / zFloat(uMaxFps ? uMaxFps : 1);
  // Keeps a negative rest out of the unsigned conversion. At 60 frames per second and a dt of 0.01
  // s, about 0.00667 s remain and the answer is 6.
  if (!(fPeriod > fDt)) return 0;
  return zUInt32((fPeriod - fDt) * 1000.0f);
}

void zBuildUiMouseRecord(const zCInputModule& input, zSUiMouseRecord& record) {
  for (zUInt32 i = 0; i < zSUiMouseRecord::kButtonCount; ++i) {
    const zUInt8 bDown = input.m_aKeys[kButtonKeys[i]].m_bDown ? 1 : 0;
    const zUInt8 bWasDown = g_abPreviousDown[i];
    record.m_aButtons[i] = {bDown, zUInt8(bDown && !bWasDown), zUInt8(!bDown && bWasDown), 0};
    // Each call uses up the edges: a press gives {1, 1, 0, 0}, a second call with the button still
    // held {1, 0, 0, 0}.
    g_abPreviousDown[i] = bDown;
  }
  record.m_iWheel = 0;
  if (input.m_aKeys[zKEY_WHEEL_UP].m_bDown) record.m_iWheel = 1;
  if (input.m_aKeys[zKEY_WHEEL_DOWN].m_bDown) record.m_iWheel = -1;
}
