#pragma once
// The engine's clocks and the processor time-stamp stopwatch.

#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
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

// A stopwatch with a name, for measurements reported by name. It copies the name (a literal is
// referenced, as every engine string does). Built started, it joins the running count; when it
// goes away a running one leaves the count.
class zCNamedStopwatch {
public:
  explicit zCNamedStopwatch(const zCStringView& name, bool bStart = false) : m_sName(name) {
    if (bStart) m_oWatch.Start();
  }
  ~zCNamedStopwatch() { m_oWatch.Reset(); }
  // Copies would leave the running count twice.
  zCNamedStopwatch(const zCNamedStopwatch&) = delete;
  zCNamedStopwatch& operator=(const zCNamedStopwatch&) = delete;

  zSTimeStampStopwatch m_oWatch;
  zCString m_sName;
};

// The performance counter: a monotonic count at zPERFORMANCE_FREQUENCY ticks per second.
inline constexpr zUInt64 zPERFORMANCE_FREQUENCY = 1000000;
zUInt64 zReadPerformanceCounter();
// Spins until the performance counter has advanced by the ticks given; answers the time-stamp
// ticks that passed meanwhile.
zUInt64 zBusyWaitPerformanceTicks(zUInt64 u64Ticks);

// The processor clock in time-stamp ticks per second, estimated by counting time-stamp ticks over
// 10 ms of the performance counter.
zDouble zMeasureProcessorClock();
// The same measured once, when first asked (processes that never ask pay nothing at start-up).
zDouble zGetProcessorClock();

// The frame time pair: advancing stores dt and adds it to the time; moving to a time stores the
// time and, as dt, how far it moved.
inline void zAdvanceTimePair(zSTimePair& pair, zFloat fDt) {
  pair.m_fDt = fDt;
  pair.m_fTime += fDt;
}
inline void zMoveTimePairTo(zSTimePair& pair, zFloat fTime) {
  pair.m_fDt = fTime - pair.m_fTime;
  pair.m_fTime = fTime;
}
