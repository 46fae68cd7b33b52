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

}  // namespace zsys
