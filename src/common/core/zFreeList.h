#pragma once
// Free-list allocators: pools of equal-sized items shared by every container whose nodes have that
// size. Items are carved from blocks of the engine heap, recycled through a singly linked free
// chain (the first word of a free item links to the next one) and go back to the heap only when all
// pools are released at shut-down. Taking and giving back are a few pointer moves and take no lock:
// the pools belong to the main thread.
//
// The same unit holds the aligned buffer records: heap blocks that remember their size and alignment.

#include "common/core/zHeap.h"
#include "common/core/zTypes.h"

#include <cstring>

// One pool, bound to an item size the first time that size is asked for.
class zCFreeListAllocator {
 public:
  // Number of records in the process-wide table: at most this many distinct item sizes at once.
  static constexpr zUInt32 kTableSize = 32;
  // An item holds the free link while it is free.
  static constexpr zUInt32 kMinItemSize = sizeof(void*);
  // Bytes a block asks beyond its items: the two header words and the slack up to the first
  // 32-byte boundary (at most start + 32, since heap blocks are 16-byte aligned).
  static constexpr zUInt32 kBlockSlack = 40;

  // 1024 / item size, kept between 16 and 256: one heap call feeds many nodes, and a pool of large
  // items does not ask for huge blocks.
  static constexpr zUInt32 ItemsPerBlockFor(zUInt32 uItemSize) {
    const zUInt32 n = uItemSize ? 1024 / uItemSize : 256;
    return n <= 16 ? 16 : (n >= 256 ? 256 : n);
  }
  static constexpr zSize BlockBytesFor(zUInt32 uItemSize) {
    return zSize(uItemSize) * ItemsPerBlockFor(uItemSize) + kBlockSlack;
  }

  // The free head, after a new block when the chain is empty. A heap failure stops the process.
  void* Take() {
    if (m_uFreeCount == 0) AddBlock();
    void* pItem = m_pFreeHead;
    m_pFreeHead = ReadLink(pItem);
    --m_uFreeCount;
    return pItem;
  }
  // The item becomes the free head. Only items of this pool are given back.
  void GiveBack(void* pItem) {
    WriteLink(pItem, m_pFreeHead);
    m_pFreeHead = pItem;
    ++m_uFreeCount;
  }

  // Carves one more block into the free chain; its last item becomes the free head.
  void AddBlock();
  // Frees every block; the record keeps its item size.
  void Release();
  // Release, then the record is unclaimed (item size 0). Nothing happens to an unclaimed record.
  void ReleaseIfUsed();
  // The block whose item area holds the address; null when none does.
  void* FindBlock(const void* pAddress) const;

  // Record accessors.
  void ClearRecord() { *this = zCFreeListAllocator(); }
  zUInt32 GetItemSize() const { return m_uItemSize; }
  void SetItemSize(zUInt32 uItemSize) { m_uItemSize = uItemSize; }
  zUInt32 GetItemsPerBlock() const { return ItemsPerBlockFor(m_uItemSize); }
  zSize GetBlockBytes() const { return BlockBytesFor(m_uItemSize); }
  void* GetItemOfBlock(void* pBlock, zUInt32 uIndex) const {
    return static_cast<char*>(FirstItemOfBlock(pBlock)) + zSize(uIndex) * m_uItemSize;
  }
  void* GetFirstBlock() const { return m_pFirstBlock; }
  zUInt32 GetFreeCount() const { return m_uFreeCount; }
  zUInt32 GetTotalItems() const { return m_uTotalItems; }
  zUInt32 GetBlockCount() const { return m_uBlockCount; }

  // Block header: word 0 links to the previous block, word 1 holds the first item's address.
  static void* NextBlock(void* pBlock) { return static_cast<void**>(pBlock)[0]; }
  static void* FirstItemOfBlock(void* pBlock) { return static_cast<void**>(pBlock)[1]; }

 private:
  // Free links are read and written bytewise: an odd item size leaves items at addresses that are
  // not pointer-aligned.
  static void* ReadLink(const void* pItem) {
    void* p;
    std::memcpy(&p, pItem, sizeof p);
    return p;
  }
  static void WriteLink(void* pItem, void* pNext) { std::memcpy(pItem, &pNext, sizeof pNext); }

  void* m_pFirstBlock = nullptr;  // newest block
  void* m_pFreeHead = nullptr;    // first free item
  zUInt32 m_uFreeCount = 0;       // items on the free chain
  zUInt32 m_uTotalItems = 0;      // items carved so far
  zUInt32 m_uBlockCount = 0;
  zUInt32 m_uItemSize = 0;        // 0: unclaimed record
};

// The pool for an item size, through a cache that the owner keeps (a container's header, a static
// of a node type) so that the table is scanned only once per owner. A cached record that no longer
// has this size (the pools were released meanwhile) is looked up again. Sizes below the minimum
// share the minimum's pool. A 33rd distinct size stops the process with a message.
zCFreeListAllocator* zFindFreeListAllocator(zUInt32 uItemSize);
inline zCFreeListAllocator* zGetFreeListAllocator(zUInt32 uItemSize, zCFreeListAllocator** ppCache) {
  if (uItemSize < zCFreeListAllocator::kMinItemSize) uItemSize = zCFreeListAllocator::kMinItemSize;
  zCFreeListAllocator* p = *ppCache;
  if (!p || p->GetItemSize() != uItemSize) *ppCache = p = zFindFreeListAllocator(uItemSize);
  return p;
}

// Record i of the table (i < zCFreeListAllocator::kTableSize).
zCFreeListAllocator* zGetFreeListAllocatorRecord(zUInt32 uIndex);

// Frees the blocks of every claimed record whose items have all come back, unclaims it, then
// clears the live flag. A record with items still held keeps its blocks and its size: owners that
// outlive shut-down (static containers destroyed after the init-terms) go on reading and giving
// back valid memory.
void zReleaseAllFreeListAllocators();

// Set at start-up by the init-term `_zInitTermAllFreeAlloctors`, cleared by the release above.
bool zAreFreeListAllocatorsLive();
void zSetFreeListAllocatorsLive(bool bLive);

// Body of the init-term `_zInitTermAllFreeAlloctors` (priority 10000, in the engine's init-term
// table): the pools go live at start-up and are released at shut-down.
void zInitTermAllFreeAllocators(bool bStart);

// ---------------------------------------------------------------------------------------------------
// Aligned buffer records

struct zSAlignedBuffer {
  void* m_pData;
  zSize m_uSize;
  zSize m_uAlignment;
};

// Fills the record with a new block of zAllocAligned (null on failure) and returns it.
zSAlignedBuffer* zAllocAlignedBuffer(zSAlignedBuffer* pBuffer, zSize uSize, zSize uAlignment);
// zAllocAligned with the alignment given first.
inline void* zAllocAlignedFirst(zSize uAlignment, zSize uSize) { return zAllocAligned(uSize, uAlignment); }

// Resizes a buffer whose pointer `*ppData` names either its inline storage `pInline` (uInlineSize
// bytes aligned to uInlineAlignment, at least two words) or a heap block. While on the heap, the first
// two words of the inline storage hold the block's size and alignment. A request within the inline
// capacity returns to the inline storage; a smaller or equal size at no larger alignment keeps the
// block; otherwise a larger block replaces it. Contents are carried over only when the block grows
// in place of the old one; a block for a larger alignment starts with undefined contents. On a heap
// failure nothing changes and false is returned.
bool zResizeInlineAlignedBuffer(void** ppData, void* pInline, zSize uInlineSize, zSize uInlineAlignment,
                                zSize uSize, zSize uAlignment);
