/*
 * Reads time from the platform's microsecond clock and the processor's time-stamp counter, and
 * relates the two by spinning for a known interval. Stopwatches share one process-wide running
 * count.
 */
#include "engine/app/zClock.h"

#include "platform/time/zsysTime.h"

#include <x86intrin.h>

namespace {

zUInt32 g_uRunningStopwatches = 0;

}  // namespace

// Integer division drops the part below a millisecond: 1234567 becomes 1234000.
zUInt64 zGetTimeMicroseconds() { return zsys::MicroClock() / 1000u * 1000u; }

zInt64 zGetSystemTimeMicroseconds() { return zsys::RealTimeMicroseconds(); }

zUInt64 zReadTimeStamp() { return __rdtsc(); }

void zSTimeStampStopwatch::Start() {
  // Restarting a running stopwatch moves its start but must not count it twice.
  if (m_u64Start == 0) ++g_uRunningStopwatches;
  m_u64Start = zReadTimeStamp();
}

void zSTimeStampStopwatch::Reset() {
  if (m_u64Start == 0) return;
  --g_uRunningStopwatches;
  m_u64Start = 0;
}

zUInt32 zGetRunningStopwatchCount() { return g_uRunningStopwatches; }

zUInt64 zReadPerformanceCounter() { return zsys::MicroClock(); }

zUInt64 zBusyWaitPerformanceTicks(zUInt64 u64Ticks) {
  const zUInt64 u64StartStamp = zReadTimeStamp();
  const zUInt64 u64Start = zReadPerformanceCounter();
  while (zReadPerformanceCounter() - u64Start < u64Ticks) {
  }
  return zReadTimeStamp() - u64StartStamp;
}

zDouble zMeasureProcessorClock() {
  constexpr zUInt64 kWindow = zPERFORMANCE_FREQUENCY / 100;
  // The window is 10000 ticks, so 30000000 time stamps counted give 3000000000 per second.
  return zDouble(zBusyWaitPerformanceTicks(kWindow)) * zDouble(zPERFORMANCE_FREQUENCY) / zDouble(kWindow);
}

zDouble zGetProcessorClock() {
  // The first caller waits out the measurement.
  static const zDouble s_dClock = zMeasureProcessorClock();
  return s_dClock;
}
