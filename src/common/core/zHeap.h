#pragma once
// The engine heap: one process-wide allocator behind strings, arrays and engine objects.
// Blocks are 16-byte aligned; exhaustion gives null; every entry point is safe from any thread.
// Requests of 0xFFFFFFC0 bytes or more fail. Sanitizer builds (ZENGINE_HEAP_MALLOC) route the entry
// points to the C runtime so that the sanitizer sees every heap error; the contract stays the same.

#include "common/core/zTypes.h"

#include <new>
#include <type_traits>

void* zAlloc(zSize size);
// A null block is ignored.
void zFree(void* block);
// Keeps the old contents up to the smaller of old usable size and new size. On failure (null) the old
// block stays valid and unchanged.
void* zRealloc(void* block, zSize size);
// Alignments of 16 or less are those of zAlloc; others are raised to a power of two. Freed by zFree.
void* zAllocAligned(zSize size, zSize alignment);
// count x size cleared bytes; null when the product overflows.
void* zCalloc(zSize count, zSize size);
// zAlloc for a null block, else zRealloc.
void* zReallocOrAlloc(void* block, zSize size);

// Further operations on blocks of the entry points above.
// Bytes the block can hold (at least what was asked); 0 for null.
zSize zHeapUsableSize(const void* block);
// The block size of at least `bytes` to ask for when a block grows to about that size: one whose
// memory from the system is whole huge pages, filled a huge page per fault, with nothing of the
// last one left over. `bytes` itself when the C runtime holds the blocks (sanitizer builds).
zSize zHeapWholeHugePagesCapacity(zSize bytes);
// Grouped allocation: `count` blocks of the given sizes out of one request, each freed with zFree on
// its own. The pointers go into `array`, or, when it is null, into a pointer array carved after the
// blocks (itself freed with zFree). Count 0 returns `array`, or a minimum block when it is null.
void** zHeapAllocGroup(zSize count, const zSize* sizes, void** array);
// The same with `count` cleared blocks of one size.
void** zHeapCallocGroup(zSize count, zSize size, void** array);
// Blocks aligned on the page size; the second form first rounds the size up to whole pages.
void* zHeapAllocPageAligned(zSize size);
void* zHeapAllocPageRounded(zSize size);

// Aligned blocks on the C runtime heap (for memory that must not live in the engine heap). The size
// and the raw block sit in the two words in front of the returned block. Alignments are powers of
// two (others are raised to one).
void* zCrtAllocAligned(zSize size, zSize alignment);
void zCrtFreeAligned(void* block);
// `size` rounded up to a multiple of `alignment`, a power of two.
constexpr zSize zRoundUpPow2(zSize size, zSize alignment) { return (size + alignment - 1) & ~(alignment - 1); }

// An abstract allocator that containers hold a pointer to. Slot order: destructor, Alloc, Realloc and
// the three Free forms; the two longer Free forms drop their extra words.
class zIAllocator {
 public:
  constexpr zIAllocator() = default;
  virtual ~zIAllocator() = default;
  virtual void* Alloc(zSize size, zSize alignment) = 0;
  virtual void* Realloc(void* block, zSize oldSize, zSize newSize, zSize alignment) = 0;
  virtual void Free(void* block, zSize word1, zSize word2) { Free(block); }
  virtual void Free(void* block, zSize word) { Free(block); }
  virtual void Free(void* block) = 0;
};

// The allocator over the engine heap. Realloc ignores the old size and the alignment.
class zCEngineHeapAllocator final : public zIAllocator {
 public:
  using zIAllocator::Free;
  constexpr zCEngineHeapAllocator() = default;
  void* Alloc(zSize size, zSize alignment) override { return zAllocAligned(size, alignment); }
  void* Realloc(void* block, zSize oldSize, zSize newSize, zSize alignment) override {
    return block ? zRealloc(block, newSize) : zAlloc(newSize);
  }
  void Free(void* block) override { zFree(block); }
};

// The one instance, alive from static initialisation until the process ends.
zCEngineHeapAllocator* zGetEngineHeapAllocator();

// Class-level operators that put a class's objects in the engine heap, so that code which releases
// an engine object by "destructor, then zFree" (lists that own their entries) is given memory that
// zFree accepts. Allocation failure throws std::bad_alloc, as the global operator does.
#define Z_HEAP_OPERATORS                                                               \
  static void* operator new(std::size_t size) {                                        \
    if (void* p = ::zAlloc(size)) return p;                                            \
    throw std::bad_alloc();                                                            \
  }                                                                                    \
  static void* operator new[](std::size_t size) {                                      \
    if (void* p = ::zAlloc(size)) return p;                                            \
    throw std::bad_alloc();                                                            \
  }                                                                                    \
  static void* operator new(std::size_t, void* where) noexcept { return where; }       \
  static void operator delete(void* p) noexcept { ::zFree(p); }                        \
  static void operator delete[](void* p) noexcept { ::zFree(p); }                      \
  static void operator delete(void*, void*) noexcept {}

// A base for engine classes whose objects live in the engine heap.
class zCHeapObject {
 public:
  Z_HEAP_OPERATORS
};

// Releases an engine object that lives in the engine heap: its destructor runs (without a deleting
// step), then its memory goes back with zFree. Null is ignored.
template <class T>
void zDeleteHeapObject(T* object) {
  if (!object) return;
  void* block;
  if constexpr (std::is_polymorphic_v<T>)
    block = dynamic_cast<void*>(object);  // the start of the most derived object
  else
    block = object;
  object->~T();
  zFree(block);
}
