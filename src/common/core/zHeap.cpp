/*
 * Gives the engine its process-wide allocation functions and the one allocator object that
 * containers can point to. ZENGINE_HEAP_MALLOC picks one of two bodies for the same functions:
 * thin forwards to zheap, or versions on the C runtime that rebuild the same limits and alignment
 * by hand. In the second, new blocks come from CrtAlloc and go back through free, whatever their
 * alignment. The zCrt pair at the end stands apart in both builds: its blocks carry a header and
 * must go back through zCrtFreeAligned, not zFree.
 */
#include "common/core/zHeap.h"

#include "common/core/zHeapEngine.h"
#include "platform/memory/zsysMemory.h"

#include <cstdlib>
#include <cstring>

#if ZENGINE_HEAP_MALLOC
#include <malloc.h>
#endif

namespace {

constexpr zSize kMaxRequest = zheap::kMaxRequest;
constexpr zSize kAlign = 16;

// Holds the allocator object without ever destroying it: containers that are destroyed late at
// exit may still free through it.
union AllocatorHolder {
  // A constexpr constructor lets the object be set up at compile time, so static initialisers
  // elsewhere can already use it.
  constexpr AllocatorHolder() : object() {}
  ~AllocatorHolder() {}
  zCEngineHeapAllocator object;
};
constinit AllocatorHolder s_allocator;

#if ZENGINE_HEAP_MALLOC
// The C-runtime routing keeps the engine heap's contract: 16-byte blocks, the request limit, the
// alignment rules, and null (old block kept) on failure.
void* CrtAlloc(zSize size, zSize alignment) {
  void* p = nullptr;
  // posix_memalign needs a power of two that is a multiple of the pointer size; callers pass 16 or
  // a power of two from 32 up. Size 0 becomes 1 because a zero-byte request may yield null, which
  // would read as failure.
  if (posix_memalign(&p, alignment, size ? size : 1) != 0) return nullptr;
  return p;
}
#endif

}  // namespace

zCEngineHeapAllocator* zGetEngineHeapAllocator() { return &s_allocator.object; }

#if ZENGINE_HEAP_MALLOC

void* zAlloc(zSize size) {
  if (size >= kMaxRequest) return nullptr;
  return CrtAlloc(size, kAlign);
}

void zFree(void* block) { std::free(block); }

void* zRealloc(void* block, zSize size) {
  if (!block) return zAlloc(size);
  if (size >= kMaxRequest) return nullptr;
  // Size 0 is raised to 1 because realloc with 0 may free the block and return null.
  void* p = std::realloc(block, size ? size : 1);
  if (!p || reinterpret_cast<zPtr>(p) % kAlign == 0) return p;
  // The C runtime promises less alignment than the engine heap does.
  void* aligned = CrtAlloc(size, kAlign);
  if (!aligned) return p;  // the old block is gone already: keep the contents rather than lose them
  std::memcpy(aligned, p, size);
  std::free(p);
  return aligned;
}

void* zAllocAligned(zSize size, zSize alignment) {
  if (alignment <= kAlign) return zAlloc(size);
  if (alignment >= kMaxRequest) return nullptr;
  // Rounds up to a power of two: 48 goes 32, then 64.
  zSize a = 32;
  while (a < alignment) a <<= 1;
  if (size >= kMaxRequest - a) return nullptr;
  return CrtAlloc(size, a);
}

void* zCalloc(zSize count, zSize size) {
  zSize total = 0;
  // The product is tested before use: 2^33 times 2^31 would wrap to 0 and yield a tiny block.
  if (__builtin_mul_overflow(count, size, &total) || total >= kMaxRequest) return nullptr;
  void* p = zAlloc(total);
  if (p) std::memset(p, 0, total);
  return p;
}

zSize zHeapUsableSize(const void* block) { return block ? malloc_usable_size(const_cast<void*>(block)) : 0; }
zSize zHeapWholeHugePagesCapacity(zSize bytes) { return bytes; }

namespace {
// Makes every element a separate block, so each can be freed alone. It is all or nothing: on
// failure the earlier blocks are freed, and a caller's array is left holding their stale pointers.
void** GroupAllocCrt(zSize count, const zSize* sizes, bool sameSize, void** array) {
  if (count == 0) return array ? array : static_cast<void**>(zAlloc(0));
  zSize arrayBytes = 0;
  if (!array && __builtin_mul_overflow(count, sizeof(void*), &arrayBytes)) return nullptr;
  void** out = array ? array : static_cast<void**>(zAlloc(arrayBytes));
  if (!out) return nullptr;
  for (zSize i = 0; i < count; ++i) {
    out[i] = sameSize ? zCalloc(1, sizes[0]) : zAlloc(sizes[i]);
    if (!out[i]) {
      while (i) zFree(out[--i]);
      if (!array) zFree(out);
      return nullptr;
    }
  }
  return out;
}
}  // namespace

void** zHeapAllocGroup(zSize count, const zSize* sizes, void** array) {
  return GroupAllocCrt(count, sizes, false, array);
}
void** zHeapCallocGroup(zSize count, zSize size, void** array) {
  zSize one[1] = {size};
  return GroupAllocCrt(count, one, true, array);
}
void* zHeapAllocPageAligned(zSize size) { return zAllocAligned(size, zsys::PageSize()); }
void* zHeapAllocPageRounded(zSize size) {
  // Checked before rounding, which could otherwise wrap a huge size to a small one.
  if (size >= kMaxRequest) return nullptr;
  return zAllocAligned(zRoundUpPow2(size, zsys::PageSize()), zsys::PageSize());
}

#else

void* zAlloc(zSize size) { return zheap::Alloc(size); }
void zFree(void* block) { zheap::Free(block); }
void* zRealloc(void* block, zSize size) { return zheap::Realloc(block, size); }
void* zAllocAligned(zSize size, zSize alignment) { return zheap::AllocAligned(size, alignment); }
void* zCalloc(zSize count, zSize size) { return zheap::Calloc(count, size); }

zSize zHeapUsableSize(const void* block) { return zheap::UsableSize(block); }
zSize zHeapWholeHugePagesCapacity(zSize bytes) { return zheap::WholeHugePagesCapacity(bytes); }
void** zHeapAllocGroup(zSize count, const zSize* sizes, void** array) { return zheap::AllocGroup(count, sizes, array); }
void** zHeapCallocGroup(zSize count, zSize size, void** array) { return zheap::CallocGroup(count, size, array); }
void* zHeapAllocPageAligned(zSize size) { return zheap::AllocPageAligned(size); }
void* zHeapAllocPageRounded(zSize size) { return zheap::AllocPageRounded(size); }

#endif

void* zReallocOrAlloc(void* block, zSize size) { return block ? zRealloc(block, size) : zAlloc(size); }

// ---- aligned blocks on the C runtime heap -------------------------------------------------------

namespace {
constexpr zSize kCrtHeader = 2 * sizeof(zSize);

// Returns 0 when no power of two is large enough, as the shift runs off the top bit.
zSize CrtAlignment(zSize alignment) {
  zSize a = 1;
  while (a < alignment && a != 0) a <<= 1;
  return a;
}
}  // namespace

void* zCrtAllocAligned(zSize size, zSize alignment) {
  const zSize a = CrtAlignment(alignment);
  zSize total;
  // Room for the header plus the worst shift: 100 bytes at alignment 64 ask for 179, and the block
  // starts at most 79 bytes in.
  if (a == 0 || __builtin_add_overflow(size, a + kCrtHeader - 1, &total)) return nullptr;
  auto* raw = static_cast<unsigned char*>(std::malloc(total));
  if (!raw) return nullptr;
  // The first boundary that leaves room for the two header words.
  auto* block = reinterpret_cast<unsigned char*>(zRoundUpPow2(reinterpret_cast<zPtr>(raw) + kCrtHeader, a));
  reinterpret_cast<zSize*>(block)[-2] = size;
  // The block usually differs from what malloc returned, so zCrtFreeAligned reads the raw pointer
  // back from here.
  reinterpret_cast<void**>(block)[-1] = raw;
  return block;
}

void zCrtFreeAligned(void* block) {
  if (block) std::free(static_cast<void**>(block)[-1]);
}
