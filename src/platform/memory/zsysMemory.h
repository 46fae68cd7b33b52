#pragma once
// System memory for the engine heap: whole pages reserved and committed at once, released whole.

#include <cstddef>

namespace zsys {

// Size of one system page.
std::size_t PageSize();

// Unit in which the engine heap asks for system memory: 64 KiB (never below the page size). Asking in
// large units keeps the number of mappings small and lets neighbouring requests join into one range.
std::size_t AllocationGranularity();

// Reserves and commits `size` bytes of zeroed, read-write memory; null when the system refuses.
void* ReserveMemory(std::size_t size);

// Releases a range obtained from ReserveMemory (or a whole-page part of one). False on failure.
bool ReleaseMemory(void* base, std::size_t size);

}  // namespace zsys
