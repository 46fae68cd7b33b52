#pragma once
// The game's clock stepped a tenth of a second a frame (the longest step the loop takes), every
// frame drawn, and the loop's sleeps skipped, for as long as the object lives: a test flies a
// run's track of minutes in a few thousand frames of the software driver, whatever their real
// duration.

#include "engine/app/zFrameStep.h"

#include "zTestHook.h"

class zCVhSteppedClock {
 public:
  static constexpr zUInt64 kStepMicroseconds = 100000;

  zCVhSteppedClock() : m_oClock(&zSetFrameClock, &Step), m_oSleep(&zSetFrameSleep, &NoSleep) {}

 private:
  static zUInt64 Step() {
    static zUInt64 s_uNow = 0;
    return s_uNow += kStepMicroseconds;
  }
  static void NoSleep(zUInt32) {}

  const zCTestHook<zFnFrameClock> m_oClock;
  const zCTestHook<zFnFrameSleep> m_oSleep;
};
