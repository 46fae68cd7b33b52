/*
 * Reads the monotonic and the wall clock and turns seconds into calendar fields or text.
 * MilliClock is derived from MicroClock, so both share one time line. The wall clock jumps when
 * the system time is set, so its values must not be mixed with theirs.
 */
#include "platform/time/zsysTime.h"

#include <locale.h>
#include <sched.h>
#include <time.h>

namespace zsys {

std::uint64_t MicroClock() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

// The cast keeps the low 32 bits, so the count wraps to 0 after 2^32 ms, about 49.7 days; unsigned
// 32-bit differences stay right across one wrap.
std::uint32_t MilliClock() { return static_cast<std::uint32_t>(MicroClock() / 1000u); }

void Sleep(std::uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec ts{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
  // A signal can end nanosleep early; it then stores the remaining time in ts, and the loop sleeps
  // just that rest.
  while (nanosleep(&ts, &ts) != 0) {
  }
}

SystemTime UtcNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  gmtime_r(&ts.tv_sec, &t);
  SystemTime st{};
  // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
  st.year = static_cast<std::uint16_t>(t.tm_year + 1900);
  st.month = static_cast<std::uint16_t>(t.tm_mon + 1);
  st.dayOfWeek = static_cast<std::uint16_t>(t.tm_wday);
  st.day = static_cast<std::uint16_t>(t.tm_mday);
  st.hour = static_cast<std::uint16_t>(t.tm_hour);
  st.minute = static_cast<std::uint16_t>(t.tm_min);
  st.second = static_cast<std::uint16_t>(t.tm_sec);
  st.milliseconds = static_cast<std::uint16_t>(ts.tv_nsec / 1000000L);
  return st;
}

std::int64_t RealTimeMicroseconds() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<std::int64_t>(ts.tv_sec) * 1000000 + ts.tv_nsec / 1000;
}

std::string FormatLocalTime(std::int64_t seconds, const char* format) {
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return {};
  // Made once and kept: the "C" locale object is never freed while the process may format.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  char buf[256];
  const std::size_t n = cLocale ? strftime_l(buf, sizeof(buf), format, &local, cLocale)
                                : strftime(buf, sizeof(buf), format, &local);
  return std::string(buf, n);
}

bool LocalCalendarTime(std::int64_t seconds, std::tm& out) {
  const time_t t = static_cast<time_t>(seconds);
  tm local{};
  if (localtime_r(&t, &local) == nullptr) return false;
  out = local;
  return true;
}

}  // namespace zsys
