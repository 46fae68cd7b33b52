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

}  // namespace zsys
