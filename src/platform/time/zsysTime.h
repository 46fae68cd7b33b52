#pragma once
// Clocks and sleeping.

#include <cstdint>
#include <ctime>
#include <string>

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

// The wall clock: microseconds since 1970-01-01 00:00 UTC.
std::int64_t RealTimeMicroseconds();

// A time in seconds since 1970 as the user's local calendar time, formatted by strftime in the "C"
// locale (English day and month names whatever language the user runs) and cut to 255 characters.
// Empty when the time has no calendar form.
std::string FormatLocalTime(std::int64_t seconds, const char* format);

// A time in seconds since 1970 as the user's local calendar time (thread-safe); false, with out
// untouched, when the time has no calendar form.
bool LocalCalendarTime(std::int64_t seconds, std::tm& out);

}  // namespace zsys
