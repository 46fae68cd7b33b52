#include "common/core/zFreeList.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

zCFreeListAllocator* Pool(zUInt32 uSize) {
  zCFreeListAllocator* pCache = nullptr;
  return zGetFreeListAllocator(uSize, &pCache);
}

zPtr Address(const void* p) { return reinterpret_cast<zPtr>(p); }

}  // namespace

// The pool table is one per process. Nothing else in this program takes items from it, so every
// test starts from, and leaves behind, a table with no record claimed: items a test still holds at
// its end are its own and die with it.
class zFreeList : public ::testing::Test {
 protected:
  void SetUp() override { UnclaimEveryRecord(); }
  void TearDown() override { UnclaimEveryRecord(); }

  static void UnclaimEveryRecord() {
    for (zUInt32 i = 0; i < zCFreeListAllocator::kTableSize; ++i) zGetFreeListAllocatorRecord(i)->ReleaseIfUsed();
    zSetFreeListAllocatorsLive(false);
  }
};
using zFreeListDeathTest = zFreeList;

TEST_F(zFreeList, BlocksHoldBetween16And256ItemsAndAsk40BytesBeyondThem) {
  struct Case {
    zUInt32 uItemSize, uItems;
    zSize uBlockBytes;
  };
  const Case cases[] = {{4, 256, 1064}, {8, 128, 1064}, {20, 51, 1060}, {64, 16, 1064}, {100, 16, 1640}, {2000, 16, 32040}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.uItemSize);
    EXPECT_EQ(zCFreeListAllocator::ItemsPerBlockFor(c.uItemSize), c.uItems);
    EXPECT_EQ(zCFreeListAllocator::BlockBytesFor(c.uItemSize), c.uBlockBytes);
  }

  zCFreeListAllocator* p = Pool(20);
  zHeapSpyReset();
  p->Take();
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  EXPECT_EQ(zHeapSpy().uLastAllocSize, 1060u);
}

TEST_F(zFreeList, ANewBlockIsTakenFromItsLastItemDownwardsAndAGivenBackItemComesBackFirst) {
  zCFreeListAllocator* p = Pool(20);  // odd size: free links sit at addresses that are not word-aligned
  void* a = p->Take();
  void* pBlock = p->GetFirstBlock();
  ASSERT_NE(pBlock, nullptr);
  EXPECT_EQ(p->GetBlockCount(), 1u);
  EXPECT_EQ(p->GetTotalItems(), 51u);
  EXPECT_EQ(p->GetFreeCount(), 50u);

  void* pFirst = p->GetItemOfBlock(pBlock, 0);
  EXPECT_EQ(Address(pFirst) % 32, 0u);
  EXPECT_GE(Address(pFirst), Address(pBlock) + 2 * sizeof(void*));
  EXPECT_LE(Address(pFirst) + 51 * 20, Address(pBlock) + 1060);

  EXPECT_EQ(a, p->GetItemOfBlock(pBlock, 50));
  void* b = p->Take();
  EXPECT_EQ(b, p->GetItemOfBlock(pBlock, 49));
  EXPECT_EQ(p->FindBlock(static_cast<char*>(b) + 3), pBlock);
  EXPECT_EQ(p->FindBlock(pBlock), nullptr);  // the header is not item area

  p->GiveBack(a);
  EXPECT_EQ(p->GetFreeCount(), 50u);
  EXPECT_EQ(p->Take(), a);

  // Emptying the chain adds a second block in front of the first.
  std::vector<void*> taken;
  while (p->GetFreeCount() != 0) taken.push_back(p->Take());
  EXPECT_EQ(taken.back(), pFirst);
  void* c = p->Take();
  EXPECT_EQ(p->GetBlockCount(), 2u);
  EXPECT_EQ(zCFreeListAllocator::NextBlock(p->GetFirstBlock()), pBlock);
  EXPECT_EQ(c, p->GetItemOfBlock(p->GetFirstBlock(), 50));
  EXPECT_EQ(p->FindBlock(c), p->GetFirstBlock());
}

TEST_F(zFreeList, EachSizeHasOneRecordThatEveryOwnerShares) {
  zCFreeListAllocator* pCache = nullptr;
  zCFreeListAllocator* p40 = zGetFreeListAllocator(40, &pCache);
  EXPECT_EQ(pCache, p40);
  EXPECT_EQ(p40->GetItemSize(), 40u);
  EXPECT_EQ(Pool(40), p40);
  EXPECT_NE(Pool(48), p40);
  EXPECT_EQ(Pool(1), Pool(8)) << "an item must hold the free link";
}

TEST_F(zFreeList, ReleaseFreesEveryReturnedPoolAndLeavesItsRecordForAnySize) {
  zCFreeListAllocator* p = Pool(24);
  void* a = p->Take();
  p->GiveBack(a);
  zCFreeListAllocator* pHeld = Pool(56);
  void* pItem = pHeld->Take();
  std::memset(pItem, 0x5a, 56);
  void* pHeldBlock = pHeld->GetFirstBlock();

  zSetFreeListAllocatorsLive(true);
  zHeapSpyReset();
  zReleaseAllFreeListAllocators();
  EXPECT_FALSE(zAreFreeListAllocatorsLive());
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(p->GetItemSize(), 0u);
  EXPECT_EQ(p->GetFirstBlock(), nullptr);
  EXPECT_EQ(p->GetTotalItems(), 0u);

  // A pool with an item still held keeps its memory: owners destroyed after shut-down may still
  // read the item and give it back.
  EXPECT_EQ(pHeld->GetItemSize(), 56u);
  EXPECT_EQ(pHeld->GetFirstBlock(), pHeldBlock);
  EXPECT_EQ(static_cast<unsigned char*>(pItem)[55], 0x5a);
  pHeld->GiveBack(pItem);
  EXPECT_EQ(pHeld->GetFreeCount(), pHeld->GetTotalItems());

  // The released record is claimed by the next new size; an owner whose cache still names it finds
  // its own size again.
  zCFreeListAllocator* pCache = p;
  EXPECT_EQ(Pool(72), p);
  EXPECT_EQ(p->GetItemSize(), 72u);
  zCFreeListAllocator* p24 = zGetFreeListAllocator(24, &pCache);
  EXPECT_NE(p24, p);
  EXPECT_EQ(p24->GetItemSize(), 24u);
  EXPECT_EQ(pCache, p24);
}

TEST_F(zFreeList, ReleaseIfUsedUnclaimsTheRecordWhileReleaseKeepsItsSize) {
  zCFreeListAllocator* p = Pool(32);
  p->Take();
  p->Release();
  EXPECT_EQ(p->GetItemSize(), 32u);
  EXPECT_EQ(p->GetFreeCount(), 0u);
  EXPECT_EQ(p->GetBlockCount(), 0u);
  p->Take();
  EXPECT_EQ(p->GetBlockCount(), 1u);
  zHeapSpyReset();
  p->ReleaseIfUsed();
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(p->GetItemSize(), 0u);
  p->ReleaseIfUsed();
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
}

// The record that runs this body is the engine's init-term table's (tested with the table).
TEST_F(zFreeList, TheInitTermMakesThePoolsLiveAtStartAndReleasesThemAtShutDown) {
  zCFreeListAllocator* p = Pool(88);
  p->GiveBack(p->Take());
  zInitTermAllFreeAllocators(true);
  EXPECT_TRUE(zAreFreeListAllocatorsLive());
  zInitTermAllFreeAllocators(false);
  EXPECT_FALSE(zAreFreeListAllocatorsLive());
  EXPECT_EQ(p->GetItemSize(), 0u);
}

TEST_F(zFreeListDeathTest, MoreSizesThanRecordsOrAFailedBlockStopTheProcessWithAMessage) {
  EXPECT_DEATH(
      {
        for (zUInt32 i = 0; i <= zCFreeListAllocator::kTableSize; ++i) Pool(8 * (i + 1));
      },
      "no free record for item size 264");
  EXPECT_DEATH(
      {
        zCFreeListAllocator* p = Pool(16);
        zHeapSpy().bFailNextAlloc = true;
        p->Take();
      },
      "cannot supply a block of 1064 bytes");
}

TEST_F(zFreeList, AlignedBufferRecordsKeepSizeAndAlignment) {
  zSAlignedBuffer record;
  ASSERT_EQ(zAllocAlignedBuffer(&record, 100, 64), &record);
  EXPECT_EQ(Address(record.m_pData) % 64, 0u);
  EXPECT_EQ(record.m_uSize, 100u);
  EXPECT_EQ(record.m_uAlignment, 64u);
  zFree(record.m_pData);

  void* p = zAllocAlignedFirst(128, 10);
  EXPECT_EQ(Address(p) % 128, 0u);
  zFree(p);
}

TEST_F(zFreeList, AnInlineBufferMovesToTheHeapAndBackAsItsSizeAndAlignmentDemand) {
  alignas(16) zSize aInline[4];  // 32 bytes at 16
  void* pData = aInline;
  const auto resize = [&](zSize size, zSize alignment) {
    return zResizeInlineAlignedBuffer(&pData, aInline, sizeof aInline, 16, size, alignment);
  };

  ASSERT_TRUE(resize(32, 8));
  EXPECT_EQ(pData, static_cast<void*>(aInline));

  ASSERT_TRUE(resize(100, 16));  // leaves the inline storage
  void* pHeap = pData;
  EXPECT_NE(pHeap, static_cast<void*>(aInline));
  EXPECT_EQ(aInline[0], 100u);
  EXPECT_EQ(aInline[1], 16u);
  std::memset(pHeap, 7, 100);

  ASSERT_TRUE(resize(60, 8));  // smaller: the block stays
  EXPECT_EQ(pData, pHeap);
  EXPECT_EQ(aInline[0], 100u);

  ASSERT_TRUE(resize(400, 16));  // grows, contents kept
  EXPECT_EQ(aInline[0], 400u);
  EXPECT_EQ(static_cast<unsigned char*>(pData)[99], 7);

  void* pBefore = pData;
  zHeapSpy().bFailNextAlloc = true;
  EXPECT_FALSE(resize(9000, 16)) << "a failed heap request changes nothing";
  EXPECT_EQ(pData, pBefore);
  EXPECT_EQ(aInline[0], 400u);
  EXPECT_EQ(static_cast<unsigned char*>(pData)[99], 7);

  ASSERT_TRUE(resize(400, 64));  // a larger alignment takes a new block
  EXPECT_EQ(Address(pData) % 64, 0u);
  EXPECT_EQ(aInline[1], 64u);
  std::memset(pData, 9, 400);

  ASSERT_TRUE(resize(5000, 32));  // growing keeps the larger alignment and the contents
  EXPECT_EQ(Address(pData) % 64, 0u);
  EXPECT_EQ(aInline[0], 5000u);
  EXPECT_EQ(aInline[1], 64u);
  EXPECT_EQ(static_cast<unsigned char*>(pData)[399], 9);

  pBefore = pData;
  zHeapSpyReset();
  ASSERT_TRUE(resize(16, 16));  // back inside: the block is freed
  EXPECT_EQ(pData, static_cast<void*>(aInline));
  EXPECT_EQ(zHeapSpy().pLastFreed, pBefore);
}
