#pragma once
// System memory for the engine heap: whole pages reserved and committed at once, released whole.

#include <cstddef>

namespace zsys {

// Size of one system page.
std::size_t PageSize();

// Size of one huge page: a range reserved in whole huge pages from a huge page's boundary is
// filled one huge page per fault. Fixed, and asked for every array a loader reads: known inline.
inline constexpr std::size_t kHugePageSize = 2 * 1024 * 1024;
inline std::size_t HugePageSize() { return kHugePageSize; }

// Unit in which the engine heap asks for system memory: 64 KiB (never below the page size). Asking in
// large units keeps the number of mappings small and lets neighbouring requests join into one range.
std::size_t AllocationGranularity();

// Reserves and commits `size` bytes of zeroed, read-write memory; null when the system refuses.
void* ReserveMemory(std::size_t size);

// Makes a whole range obtained from ReserveMemory `newSize` bytes long, keeping its contents (bytes
// added are zero); the range may move. Null when the system refuses, the old range then unchanged.
// A growing block moves without a copy and never needs the old and the new range at once.
void* ResizeMemory(void* base, std::size_t oldSize, std::size_t newSize);

// Makes the whole pages inside [p, p + size) present and writable in one call, for a writer about
// to fill all of them: a fresh range otherwise takes one fault per page as it is first written,
// each a slow exit on a virtual machine. Only a hint: false when the system does not do it, and
// the range is then as it was.
bool PreparePagesForWrite(void* p, std::size_t size);

// Releases a range obtained from ReserveMemory (or a whole-page part of one). False on failure.
bool ReleaseMemory(void* base, std::size_t size);

}  // namespace zsys
