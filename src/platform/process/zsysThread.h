#pragma once
// Processor affinity of the calling thread.

#include <cstdint>

namespace zsys {

// Restricts the calling thread to the processors whose bits are set in `mask` (bit n = processor n).
// Bits of processors the machine does not have are ignored; false when no set bit names an existing
// processor or the system refuses. Callers treat a refusal as harmless: the thread keeps running
// where it ran before.
bool SetCurrentThreadAffinityMask(std::uint64_t mask);

// The routine above goes through this hook, so that tests can see the mask asked for without pinning
// the test process. Installing null restores the system call; the previous hook is returned.
using AffinityHook = bool (*)(std::uint64_t mask);
AffinityHook SetAffinityHook(AffinityHook hook);

// The system call itself (what the default hook does).
bool ApplyThreadAffinityMask(std::uint64_t mask);

}  // namespace zsys
