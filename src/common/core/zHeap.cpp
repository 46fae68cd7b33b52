#include "common/core/zHeap.h"

#include <cstdlib>
#include <cstring>

// The C-runtime routing: sanitizer builds use it so that heap errors are seen by the sanitizer.
// Requests of 0xFFFFFFC0 bytes or more are refused as the engine heap refuses them.

namespace {
constexpr zSize kMaxRequest = 0xFFFFFFC0u;
}

void* zAlloc(zSize size) {
  if (size >= kMaxRequest) return nullptr;
  return std::aligned_alloc(16, (size + 15) & ~zSize(15) ? (size + 15) & ~zSize(15) : 16);
}

void zFree(void* block) { std::free(block); }

void* zRealloc(void* block, zSize size) {
  if (size >= kMaxRequest) return nullptr;
  if (!block) return zAlloc(size);
  void* p = std::realloc(block, size ? size : 1);
  return p;
}

void* zAllocAligned(zSize size, zSize alignment) {
  if (size >= kMaxRequest) return nullptr;
  zSize a = 16;
  while (a < alignment) a <<= 1;
  return std::aligned_alloc(a, ((size + a - 1) / a) * a ? ((size + a - 1) / a) * a : a);
}

void* zCalloc(zSize count, zSize size) {
  zSize total = 0;
  if (__builtin_mul_overflow(count, size, &total) || total >= kMaxRequest) return nullptr;
  void* p = zAlloc(total);
  if (p) std::memset(p, 0, total);
  return p;
}

void* zReallocOrAlloc(void* block, zSize size) { return block ? zRealloc(block, size) : zAlloc(size); }
