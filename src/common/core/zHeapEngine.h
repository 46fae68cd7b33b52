#pragma once
// The engine heap itself, addressed directly. Engine code calls the entry points of zHeap.h, which
// use these in normal builds and the C runtime in sanitizer builds; tests and the heap's own
// tooling call these to reach the heap whatever the routing.
//
// One global heap of boundary-tagged chunks (bins of free chunks, size trees for large chunks,
// lists of small chunks given back and not yet merged, segments and own mappings from the system),
// locked by one spin lock. Every block is 16-byte
// aligned; a chunk carries an 8-byte head word in front of its block (16 bytes for a chunk with a
// mapping of its own), chunks are at least 32 bytes. Requests of 0xFFFFFFC0 bytes or more fail.

#include "common/core/zTypes.h"

#include <atomic>

// The statistics record: bytes in segments (sum of chunk sizes, the top and the space kept at the
// end of the newest segment), free chunks counting the top, two unused fields, bytes in own
// mappings, highest footprint, an unused field, bytes in use, free bytes, size of the top chunk.
struct zSHeapStats {
  zSize segmentBytes;
  zSize freeChunks;
  zSize unused0;
  zSize unused1;
  zSize mappedBytes;
  zSize maxFootprint;
  zSize unused2;
  zSize inUseBytes;
  zSize freeBytes;
  zSize topBytes;
};

// Codes of zheap::SetParam.
enum : int {
  zHEAP_PARAM_TRIM_THRESHOLD = -1,
  zHEAP_PARAM_GRANULARITY = -2,
  zHEAP_PARAM_MAP_THRESHOLD = -3,
};

// The spin lock of the heap: compare-and-exchange 0 -> 1, yielding the processor between tries;
// released by exchanging 0. Not recursive.
void zHeapSpinLock(std::atomic<int>& word);
void zHeapSpinUnlock(std::atomic<int>& word);

namespace zheap {

constexpr zSize kMaxRequest = 0xFFFFFFC0u;

void* Alloc(zSize size);
void Free(void* block);
void* Realloc(void* block, zSize size);
void* AllocAligned(zSize size, zSize alignment);
void* Calloc(zSize count, zSize size);

// The largest request of at least `bytes` whose mapping of its own fills whole huge pages (requests
// from the mapping threshold on), with nothing of the last huge page left over; `bytes` itself
// when no such request is below kMaxRequest.
zSize WholeHugePagesCapacity(zSize bytes);
// Chunk size less its overhead; 0 for null or for a chunk that is not in use.
zSize UsableSize(const void* block);

// Bytes currently obtained from the system, and the most ever held at once.
zSize Footprint();
zSize MaxFootprint();

// Gives memory at the end of the heap and wholly free segments back to the system, keeping `pad`
// bytes at the top; 1 when something was released. When nothing could be released, freeing no
// longer trims by itself until the top chunk is set up anew.
int Trim(zSize pad);

// Three lines on the log: maximum footprint, footprint, bytes in use.
void PrintStats();
zSHeapStats Stats();

// Sets the trim threshold, the granularity (a power of two, at least the page size) or the mapping
// threshold; 1 when set, 0 for a refused value or an unknown code.
int SetParam(int code, int value);

// Grouped allocation: one request carved into `count` adjacent blocks, each freed on its own. With
// no `array` the pointer array is carved after the blocks (and is a block itself). Null when the
// sizes overflow or memory runs out.
void** AllocGroup(zSize count, const zSize* sizes, void** array);
// The same with `count` blocks of one size, cleared.
void** CallocGroup(zSize count, zSize size, void** array);

// Blocks aligned on the page size; the second form first rounds the size up to whole pages.
void* AllocPageAligned(zSize size);
void* AllocPageRounded(zSize size);

}  // namespace zheap
