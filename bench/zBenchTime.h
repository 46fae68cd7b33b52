// A stopwatch for one step of a benchmark that times two ways of doing the same work in turns.
#pragma once

#include <chrono>

namespace zbench {

template <class F>
double Seconds(F work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace zbench
