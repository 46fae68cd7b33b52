#pragma once
// Clocks and sleeping.

#include <cstdint>

namespace zsys {

// A millisecond clock that only moves forward (the frame clock and timeouts use it).
std::uint32_t MilliClock();

// Microseconds of the same monotonic clock, for measurements finer than a millisecond.
std::uint64_t MicroClock();

// Gives up the processor for at least `ms` milliseconds; 0 only yields.
void Sleep(std::uint32_t ms);

// A calendar date and time of day, laid out like the system-time record the date texts read.
struct SystemTime {
  std::uint16_t year;
  std::uint16_t month;      // 1-12
  std::uint16_t dayOfWeek;  // 0 = Sunday
  std::uint16_t day;        // 1-31
  std::uint16_t hour;
  std::uint16_t minute;
  std::uint16_t second;
  std::uint16_t milliseconds;
};

// The wall clock in UTC.
SystemTime UtcNow();

}  // namespace zsys
