#pragma once
// The two interlocked operations the engine's spin locks are made of, and whether the process has
// ever started a second thread (until it does, a lock guards against nobody).

#include <sys/single_threaded.h>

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

// True while the process has only ever had one thread. It turns false in the thread that starts
// the second one, before that thread runs, so a caller that saw true finishes its work before any
// other thread can touch the same data.
inline bool IsSingleThreaded() { return __libc_single_threaded != 0; }

}  // namespace zsys
