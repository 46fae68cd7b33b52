#pragma once
// The two interlocked operations the engine's spin locks are made of.

#include <atomic>

namespace zsys {

// Stores `desired` when the value equals `expected`; returns the value seen before.
inline int AtomicCompareExchange(std::atomic<int>& target, int desired, int expected) {
  target.compare_exchange_strong(expected, desired, std::memory_order_acquire, std::memory_order_relaxed);
  return expected;
}

// Stores `value` and returns the previous value.
inline int AtomicExchange(std::atomic<int>& target, int value) {
  return target.exchange(value, std::memory_order_acq_rel);
}

}  // namespace zsys
