#include "platform/time/zsysTime.h"

#include <sched.h>
#include <time.h>

namespace zsys {

std::uint64_t MicroClock() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000u;
}

std::uint32_t MilliClock() { return static_cast<std::uint32_t>(MicroClock() / 1000u); }

void Sleep(std::uint32_t ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  timespec ts{static_cast<time_t>(ms / 1000u), static_cast<long>(ms % 1000u) * 1000000L};
  while (nanosleep(&ts, &ts) != 0) {
  }
}

SystemTime UtcNow() {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  tm t{};
  gmtime_r(&ts.tv_sec, &t);
  SystemTime st{};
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

}  // namespace zsys
