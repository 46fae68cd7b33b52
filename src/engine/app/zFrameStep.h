#pragma once
// Pieces of the run loop and the frame step that do not depend on the engine object: the clock and
// sleep the loop uses (replaceable, so that tests can drive time), the frame-rate cap, and the
// mouse record that the UI window manager receives each frame.

#include "common/core/zTypes.h"

class zCInputModule;

// The loop clock: microseconds of a monotonic millisecond clock (zGetTimeMicroseconds unless
// replaced). The loop busy-waits until it moves, so frames are at least a millisecond apart.
using zFnFrameClock = zUInt64 (*)();
zUInt64 zReadFrameClock();
// Installs a clock (null restores the default); returns the one it replaces.
zFnFrameClock zSetFrameClock(zFnFrameClock pfnClock);

// The loop's sleep: gives up the processor for whole milliseconds.
using zFnFrameSleep = void (*)(zUInt32 uMilliseconds);
void zFrameSleep(zUInt32 uMilliseconds);
zFnFrameSleep zSetFrameSleep(zFnFrameSleep pfnSleep);

// The longest step a pass may take: a stall (a breakpoint, a dragged window) never gives more.
inline constexpr zUInt64 zMAX_FRAME_STEP_US = 100000;

// What the frame-rate cap sleeps after a frame whose pass took dt seconds: the rest of the frame
// period 1 / uMaxFps in whole milliseconds, truncated; 0 when dt already fills it.
zUInt32 zFrameCapSleepMilliseconds(zUInt32 uMaxFps, zFloat fDt);

// What the frame step keeps from one pass to the next: the time that went by while frames were
// skipped for want of focus (the first pass starts it with its own dt).
struct zSFrameStepState {
  zFloat m_fNoFocusTime = 0.0f;
  zUInt8 m_bStarted = 0;
};
zSFrameStepState& zGetFrameStepState();

// One mouse button in the UI's mouse record.
struct zSUiMouseButton {
  zUInt8 m_bDown;
  zUInt8 m_bPressed;   // down now, up at the previous dispatch
  zUInt8 m_bReleased;  // up now, down at the previous dispatch
  zUInt8 m_bDoubleClicked;  // set only by the UI's double-click dispatch
};

// The mouse as the UI window manager receives it: left, right, middle, back, forward, then the
// wheel (+1 up, -1 down, 0 still).
struct zSUiMouseRecord {
  static constexpr zUInt32 kButtonCount = 5;
  zSUiMouseButton m_aButtons[kButtonCount];
  zInt32 m_iWheel;
};
// The UI toolkit's name of the record.
using zSUIMouseState = zSUiMouseRecord;

// Builds the record from the input module's key records and the button states of the previous
// call, which then take the current states. Wheel-down wins when both wheel keys are down.
void zBuildUiMouseRecord(const zCInputModule& input, zSUiMouseRecord& record);
