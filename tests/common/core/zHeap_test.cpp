// The entry points' contract. These hold in every build, also when the entry points are routed to
// the C runtime for the sanitizers; the engine heap's own geometry is in zHeapEngine_test.cpp.
#include "common/core/zHeap.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <stdexcept>
#include <vector>

namespace {

bool AlignedTo(const void* p, std::size_t a) { return reinterpret_cast<std::uintptr_t>(p) % a == 0; }

// Writes the pattern that Holds checks with the same seed: seed, seed + 7, seed + 14 and so on,
// wrapped to a byte. Neighbouring bytes differ and the pattern repeats only every 256 bytes, so
// contents moved by a few bytes do not pass.
void Fill(void* p, std::size_t n, unsigned char seed) {
  auto* b = static_cast<unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<unsigned char>(seed + i * 7);
}

bool Holds(const void* p, std::size_t n, unsigned char seed) {
  auto* b = static_cast<const unsigned char*>(p);
  for (std::size_t i = 0; i < n; ++i)
    if (b[i] != static_cast<unsigned char>(seed + i * 7)) return false;
  return true;
}

}  // namespace

TEST(zHeap, ZeroByteRequestsGiveDistinctAlignedBlocksAndFreeingNullDoesNothing) {
  std::set<void*> seen;
  for (int i = 0; i < 8; ++i) {
    void* p = zAlloc(0);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AlignedTo(p, 16));
    EXPECT_TRUE(seen.insert(p).second) << "block handed out twice";
  }
  zFree(nullptr);
  for (void* p : seen) zFree(p);
}

TEST(zHeap, RequestsAtTheLimitFailAndAFailedReallocKeepsTheBlock) {
  // 0xFFFFFFC0 is 64 bytes short of 4 GiB and is itself already refused. Cut to 32 bits,
  // 0x100000000 would become 0 and pass as a zero-byte request, which succeeds.
  EXPECT_EQ(zAlloc(0xFFFFFFC0u), nullptr);
  EXPECT_EQ(zAlloc(0x100000000u), nullptr);
  EXPECT_EQ(zAlloc(SIZE_MAX), nullptr);
  // The size alone is under the limit; with the 64 bytes of alignment it reaches 0xFFFFFFC0
  // exactly.
  EXPECT_EQ(zAllocAligned(0xFFFFFFC0u - 64, 64), nullptr);

  void* p = zAlloc(100);
  ASSERT_NE(p, nullptr);
  Fill(p, 100, 3);
  // The result is not stored in p: after a failed call the old block still belongs to the caller,
  // who frees it once after the loop.
  for (std::size_t size : {std::size_t(0xFFFFFFC0u), std::size_t(SIZE_MAX)}) {
    EXPECT_EQ(zRealloc(p, size), nullptr);
    EXPECT_EQ(zReallocOrAlloc(p, size), nullptr);
    EXPECT_TRUE(Holds(p, 100, 3));
  }
  zFree(p);
}

TEST(zHeap, AlignedBlocksMeetTheirAlignmentRaisedToAPowerOfTwo) {
  struct Case {
    std::size_t size, alignment, expected;
  };
  // The third number is the alignment to expect: 8 is raised to the minimum of 16, 24 to 32, 48 to
  // 64 and 100 to 128, while powers of two from 16 up stay as they are. The zero-byte case must be
  // aligned too.
  const Case cases[] = {
      {100, 8, 16}, {100, 16, 16}, {100, 24, 32}, {100, 48, 64}, {1, 64, 64},
      {5000, 100, 128}, {100, 4096, 4096}, {300 * 1024, 4096, 4096}, {0, 256, 256},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "size " << c.size << " alignment " << c.alignment);
    void* p = zAllocAligned(c.size, c.alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AlignedTo(p, c.expected));
    EXPECT_GE(zHeapUsableSize(p), c.size);
    Fill(p, c.size, 9);
    EXPECT_TRUE(Holds(p, c.size, 9));
    zFree(p);
  }
  // Alignments up to 16 are those of a plain request.
  void* a = zAllocAligned(40, 8);
  void* b = zAlloc(40);
  EXPECT_EQ(zHeapUsableSize(a), zHeapUsableSize(b));
  zFree(a);
  zFree(b);
}

TEST(zHeap, CallocClearsItsBlockAndRefusesProductsThatOverflow) {
  // Leave dirty memory behind so that a reused block would show.
  void* dirty = zAlloc(15);
  std::memset(dirty, 0xFF, 15);
  zFree(dirty);

  void* p = zCalloc(3, 5);
  ASSERT_NE(p, nullptr);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(static_cast<unsigned char*>(p)[i], 0) << i;
  zFree(p);

  struct Case {
    std::size_t count, size;
  };
  // The overflow has to be found before the product is used: 2^32 x 2^32 wraps to 0, which would
  // otherwise be served like the zero-byte request further down.
  const Case overflowing[] = {
      {0x10000, 0x10000},                 // 4 GiB: beyond the request limit
      {0x100000000u, 0x100000000u},       // wraps to 0 in 64 bits
      {(SIZE_MAX >> 1) + 1, 2},           // wraps to 0 in 64 bits
      {3, SIZE_MAX / 2},                  // wraps to a small size
  };
  for (const Case& c : overflowing) EXPECT_EQ(zCalloc(c.count, c.size), nullptr) << c.count << " x " << c.size;

  void* none = zCalloc(0, 5);
  EXPECT_NE(none, nullptr);
  zFree(none);
}

TEST(zHeap, ReallocCarriesTheContentsAcrossSizes) {
  void* p = zReallocOrAlloc(nullptr, 10);
  ASSERT_NE(p, nullptr);
  Fill(p, 10, 1);
  std::size_t kept = 10;
  for (std::size_t size : {std::size_t(5000), std::size_t(300 * 1024), std::size_t(200), std::size_t(4)}) {
    p = zRealloc(p, size);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AlignedTo(p, 16));
    // Only the smaller of the old and new size survives a resize. Starting from 10 bytes, the
    // checked lengths are 10, 5000, 200 and 4, because each round refills the whole new block.
    kept = std::min(kept, size);
    EXPECT_TRUE(Holds(p, kept, 1)) << "after resizing to " << size;
    Fill(p, size, 1);
    kept = size;
  }
  zFree(p);
}

TEST(zHeap, GroupedBlocksAreFreedOneByOne) {
  const std::size_t sizes[] = {10, 100, 1000, 300 * 1024};
  // With null as the last argument the array of pointers is itself a heap block, so it is freed
  // too, and last, since the loop still reads the other addresses from it.
  void** blocks = zHeapAllocGroup(4, sizes, nullptr);
  ASSERT_NE(blocks, nullptr);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(AlignedTo(blocks[i], 16));
    EXPECT_GE(zHeapUsableSize(blocks[i]), sizes[i]);
    Fill(blocks[i], sizes[i], static_cast<unsigned char>(i));
  }
  // Checked only after all four are filled, so a block that reaches into its neighbour shows as a
  // damaged pattern.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Holds(blocks[i], sizes[i], static_cast<unsigned char>(i))) << i;
  for (int i = 3; i >= 0; --i) zFree(blocks[i]);
  zFree(blocks);

  void* mine[3] = {};
  // Given an array, the call fills it and returns it; here only the three blocks are freed, as the
  // array lives on the stack.
  ASSERT_EQ(zHeapCallocGroup(3, 40, mine), mine);
  for (void* b : mine) {
    for (int i = 0; i < 40; ++i) EXPECT_EQ(static_cast<unsigned char*>(b)[i], 0);
    zFree(b);
  }
  EXPECT_EQ(zHeapCallocGroup(0, 40, mine), mine);

  // Sizes that add up past the address space must not yield a small block carved too far.
  const std::size_t huge[] = {SIZE_MAX / 2, SIZE_MAX / 2, 64};
  EXPECT_EQ(zHeapAllocGroup(3, huge, nullptr), nullptr);
  EXPECT_EQ(zHeapCallocGroup(SIZE_MAX / 8, 64, nullptr), nullptr);
}

TEST(zHeap, PageAlignedBlocks) {
  void* a = zHeapAllocPageAligned(100);
  void* b = zHeapAllocPageRounded(100);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(AlignedTo(a, 4096));
  EXPECT_TRUE(AlignedTo(b, 4096));
  EXPECT_GE(zHeapUsableSize(b), 4096u);
  zFree(a);
  zFree(b);
  EXPECT_EQ(zHeapAllocPageRounded(SIZE_MAX - 10), nullptr);
}

// ---- the allocator object ----------------------------------------------------------------------

namespace {

// Records the pointers given to the one-argument Free. That override would hide the longer forms
// of the base, which the using line brings back into view.
struct CountingAllocator : zIAllocator {
  using zIAllocator::Free;
  void* Alloc(zSize size, zSize alignment) override { return nullptr; }
  void* Realloc(void*, zSize, zSize, zSize) override { return nullptr; }
  void Free(void* block) override { freed.push_back(block); }
  std::vector<void*> freed;
};

}  // namespace

TEST(zIAllocator, TheLongerFreeFormsPassOnlyThePointer) {
  CountingAllocator counting;
  zIAllocator& a = counting;
  int x = 0, y = 0;
  a.Free(&x, 1, 2);
  a.Free(&y, 3);
  ASSERT_EQ(counting.freed.size(), 2u);
  EXPECT_EQ(counting.freed[0], &x);
  EXPECT_EQ(counting.freed[1], &y);
}

TEST(zCEngineHeapAllocator, OneInstanceServesAlignedAllocationAndReallocation) {
  zIAllocator* a = zGetEngineHeapAllocator();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, zGetEngineHeapAllocator());

  void* p = a->Alloc(100, 64);
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(AlignedTo(p, 64));
  Fill(p, 100, 5);
  p = a->Realloc(p, 100, 5000, 64);  // old size and alignment are not used
  ASSERT_NE(p, nullptr);
  EXPECT_TRUE(Holds(p, 100, 5));
  a->Free(p, 5000, 64);

  void* q = a->Realloc(nullptr, 0, 50, 0);
  ASSERT_NE(q, nullptr);
  a->Free(q, 50);
  void* r = a->Alloc(8, 0);
  a->Free(r);
}

// ---- engine objects ----------------------------------------------------------------------------

namespace {

int g_destroyed = 0;

// First has a virtual destructor, and so its own table pointer and data in front of Second; a
// Second pointer into EngineThing therefore differs from the object's address.
struct First {
  virtual ~First() = default;
  int a = 1;
};
struct Second {
  virtual ~Second() { ++g_destroyed; }
  int b = 2;
};
// The second base does not start where the object starts.
struct EngineThing : zCHeapObject, First, Second {
  char payload[40] = {};
};

}  // namespace

TEST(zHeap, AnEngineObjectIsReleasedByItsDestructorAndThenFreedFromItsStart) {
  g_destroyed = 0;
  Second* thing = new EngineThing;
  // Makes sure the case is the hard one: were both addresses equal, freeing the pointer as passed
  // would go unnoticed.
  ASSERT_NE(static_cast<void*>(thing), static_cast<void*>(dynamic_cast<EngineThing*>(thing)));
  zDeleteHeapObject(thing);
  EXPECT_EQ(g_destroyed, 1);

  // The same memory is also released by "destructor, then zFree" on the object's address.
  auto* other = new EngineThing;
  other->~EngineThing();
  zFree(other);
  EXPECT_EQ(g_destroyed, 2);

  auto* viaDelete = new EngineThing;
  delete viaDelete;
  EXPECT_EQ(g_destroyed, 3);
}

namespace {

int g_constructed = 0;

// A game class's constructor that fails halfway.
struct ThrowingThing : zCHeapObject {
  explicit ThrowingThing(bool bThrow) {
    // Counted before the throw, so the counter tells whether the constructor was entered at all.
    ++g_constructed;
    if (bThrow) throw std::runtime_error("settings missing");
  }
  char payload[24] = {};
};

}  // namespace

TEST(zHeap, AConstructorThatThrowsGivesItsBlockBack) {
  zHeapSpyReset();
  // When a constructor throws, the new expression calls the class's matching operator delete,
  // which accounts for the one zFree.
  EXPECT_THROW(new ThrowingThing(true), std::runtime_error);
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  EXPECT_EQ(zHeapSpy().uFrees, 1u) << "the live-block count is what it was";
}

TEST(zHeap, AnObjectTheHeapCannotHoldIsNeverConstructed) {
  g_constructed = 0;
  zHeapSpyReset();
  zHeapSpy().bFailNextAlloc = true;
  EXPECT_THROW(new ThrowingThing(false), std::bad_alloc);
  EXPECT_EQ(g_constructed, 0) << "no constructor runs on null";
  EXPECT_EQ(zHeapSpy().uFrees, 0u);
}

TEST(zHeap, DeletingThroughTheSecondBaseFreesTheObjectsBlockOnce) {
  g_destroyed = 0;
  auto* thing = new EngineThing;
  Second* second = thing;
  zHeapSpyReset();
  delete second;
  EXPECT_EQ(g_destroyed, 1);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(zHeapSpy().pLastFreed, static_cast<void*>(thing)) << "the block starts at the object, not at the base";
}

// ---- aligned blocks on the C runtime heap ------------------------------------------------------

TEST(zHeap, RuntimeAlignedBlocksSitOnTheirAlignmentRaisedToAPowerOfTwo) {
  struct Case {
    std::size_t alignment, expected;
  };
  // Here 1 and 8 are not expected to be raised to 16, unlike in zAllocAligned; only 48 goes up, to
  // 64.
  const Case cases[] = {{1, 1}, {8, 8}, {16, 16}, {48, 64}, {64, 64}, {4096, 4096}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alignment);
    void* p = zCrtAllocAligned(100, c.alignment);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(AlignedTo(p, c.expected));
    Fill(p, 100, 11);
    EXPECT_TRUE(Holds(p, 100, 11)) << "the header words sit in front of the block, not in it";
    zCrtFreeAligned(p);
  }
  zCrtFreeAligned(nullptr);
  EXPECT_EQ(zCrtAllocAligned(SIZE_MAX - 8, 64), nullptr);
  // The second argument is the power of two to round to a multiple of: 100 becomes 2 x 64, and 128
  // already is one and stays.
  EXPECT_EQ(zRoundUpPow2(100, 64), 128u);
  EXPECT_EQ(zRoundUpPow2(128, 64), 128u);
}
