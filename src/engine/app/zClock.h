#pragma once
// The engine's clocks and the processor time-stamp stopwatch.

#include "common/core/zTypes.h"

// The frame clock: a monotonic millisecond clock read in microseconds (always a multiple of 1000).
// 64 bits wide, so it never wraps; the run loop's wait for the clock to move relies on its
// millisecond steps.
zUInt64 zGetTimeMicroseconds();

// The wall clock: microseconds since 1970-01-01 00:00 UTC.
zInt64 zGetSystemTimeMicroseconds();

// The processor's time-stamp counter.
zUInt64 zReadTimeStamp();
// Ticks of a counter running at the given frequency (ticks per second) as seconds.
inline zDouble zTimeStampToSeconds(zUInt64 uTicks, zDouble dFrequency) { return zDouble(uTicks) / dFrequency; }

// A stopwatch on the time-stamp counter: the counter value at its start, 0 while stopped. Running
// stopwatches are counted process-wide.
struct zSTimeStampStopwatch {
  zUInt64 m_u64Start = 0;

  // Starts (again) from now; a stopped stopwatch joins the running count.
  void Start();
  // Stops; a running stopwatch leaves the running count.
  void Reset();
  bool IsRunning() const { return m_u64Start != 0; }
};

zUInt32 zGetRunningStopwatchCount();
