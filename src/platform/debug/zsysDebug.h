#pragma once
// Stopping the process at once when the engine finds its own state damaged.

#include <cstddef>

namespace zsys {

// Writes `line` to the standard error stream with a single system call (no buffering, no allocation:
// the caller's heap may be the damaged part) and raises the debug-break signal, so that an attached
// debugger stops here and the crash handler sees the fault. Never returns, even when the signal is
// caught and its handler returns.
[[noreturn]] void StopWithDebugBreak(const char* line, std::size_t length);

}  // namespace zsys
