/*
 * Turns a 64-bit processor mask into the calling thread's kernel affinity set, unless an installed
 * hook takes the request instead.
 */
#include "platform/process/zsysThread.h"

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

namespace zsys {

namespace {
AffinityHook g_affinityHook = nullptr;
}

AffinityHook SetAffinityHook(AffinityHook hook) {
  AffinityHook previous = g_affinityHook;
  g_affinityHook = hook;
  return previous;
}

bool ApplyThreadAffinityMask(std::uint64_t mask) {
  long configured = sysconf(_SC_NPROCESSORS_CONF);
  if (configured <= 0) configured = 1;
  cpu_set_t set;
  CPU_ZERO(&set);
  bool any = false;
  // Stopping at 64 keeps the shift within the mask's width. With mask 0x5 and two configured
  // processors, bit 0 enters the set and bit 2 is dropped.
  for (int cpu = 0; cpu < 64 && cpu < configured && cpu < CPU_SETSIZE; ++cpu) {
    if (mask & (std::uint64_t{1} << cpu)) {
      CPU_SET(cpu, &set);
      any = true;
    }
  }
  // An empty set is always refused by the kernel; say so without asking.
  if (!any) return false;
  return pthread_setaffinity_np(pthread_self(), sizeof(set), &set) == 0;
}

bool SetCurrentThreadAffinityMask(std::uint64_t mask) {
  return g_affinityHook ? g_affinityHook(mask) : ApplyThreadAffinityMask(mask);
}

}  // namespace zsys
