#include "common/core/zBits.h"

#include "common/core/zHeap.h"
#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <new>

TEST(zBits, BitNumbersWrapAtThirtyTwo) {
  struct Case {
    zUInt32 n, mask;
  } cases[] = {{0, 1u}, {1, 2u}, {31, 0x80000000u}, {32, 1u}, {33, 2u}, {95, 0x80000000u}};
  for (const Case& c : cases) {
    zSIdFlags r{7, 0};
    zSetFlagBit(r, c.n);
    EXPECT_EQ(r.m_uFlags, c.mask) << c.n;
    EXPECT_TRUE(zTestFlagBit(r, c.n)) << c.n;
    zSetFlagBit(r, c.n, false);
    EXPECT_EQ(r.m_uFlags, 0u) << c.n;
    EXPECT_EQ(r.m_uId, 7u);
  }
  zSIdFlags r{0, 0xFFu};
  zSetFlagBit1(r, false);
  zSetFlagBit2(r, false);
  EXPECT_EQ(r.m_uFlags, 0xF9u);
}

// Both counts, the one the processor runs and the arithmetic one, on the words where a count goes
// wrong first: none, one at either end, every other, every byte's top bit and all.
TEST(zBits, BothCountsOfSetBitsAgreeWithTheLibrary) {
  const std::uint64_t words[] = {0,
                                 1,
                                 0x8000000000000000ull,
                                 0x5555555555555555ull,
                                 0xAAAAAAAAAAAAAAAAull,
                                 0x8080808080808080ull,
                                 0x00000000FFFFFFFFull,
                                 0xFFFFFFFF00000000ull,
                                 0x0123456789ABCDEFull,
                                 ~std::uint64_t(0)};
  for (const std::uint64_t w : words) {
    EXPECT_EQ(zCountSetBits(w), std::popcount(w)) << std::hex << w;
    EXPECT_EQ(zCountSetBitsByArithmetic(w), std::popcount(w)) << std::hex << w;
  }
}

namespace {

// An engine object released by a deleting destructor: the destructor runs, and the memory goes back
// to the engine heap only when bit 0 of the argument is set.
struct HeapObject {
  Z_HEAP_OPERATORS
  static inline int s_iDestroyed = 0;
  virtual ~HeapObject() { ++s_iDestroyed; }
};

}  // namespace

TEST(zBits, ADeletingDestructorWithAnEvenArgumentDestroysWithoutFreeing) {
  HeapObject::s_iDestroyed = 0;
  HeapObject* p = new HeapObject;
  void* memory = p;
  zHeapSpyReset();
  EXPECT_EQ(zDeletingDestructor(p, 2), p);
  EXPECT_EQ(HeapObject::s_iDestroyed, 1);
  EXPECT_EQ(zHeapSpy().uFrees, 0u);
  p = new (memory) HeapObject;
  zDeletingDestructor(p, 1);
  EXPECT_EQ(HeapObject::s_iDestroyed, 2);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(zHeapSpy().pLastFreed, memory);
}
