#include "common/core/zFreeList.h"

#include "platform/debug/zsysDebug.h"

#include <cassert>
#include <cstdio>

namespace {

// All zero from constant initialisation: containers built by static initialisers of other units
// may take nodes before this unit's own initialisers run.
constinit zCFreeListAllocator g_aAllocators[zCFreeListAllocator::kTableSize];
constinit bool g_bLive = false;

// The first 32-byte boundary at or after the two header words.
constexpr zPtr kItemAlignment = 32;

[[noreturn]] void Stop(const char* pszFormat, unsigned long long uValue) {
  char line[160];
  int n = std::snprintf(line, sizeof line, pszFormat, uValue);
  if (n < 0) n = 0;
  if (n >= int(sizeof line)) n = int(sizeof line) - 1;
  zsys::StopWithDebugBreak(line, zSize(n));
}

}  // namespace

void zInitTermAllFreeAllocators(bool bStart) {
  if (bStart) zSetFreeListAllocatorsLive(true);
  else zReleaseAllFreeListAllocators();
}

void zCFreeListAllocator::AddBlock() {
  const zUInt32 n = GetItemsPerBlock();
  const zSize bytes = GetBlockBytes();
  void* pBlock = zAlloc(bytes);
  // A pool cannot hand out an item it does not have, and no caller checks for null.
  if (!pBlock) Stop("zCFreeListAllocator: the engine heap cannot supply a block of %llu bytes\n", bytes);

  void** pHeader = static_cast<void**>(pBlock);
  pHeader[0] = m_pFirstBlock;
  m_pFirstBlock = pBlock;
  const zPtr start = reinterpret_cast<zPtr>(pHeader + 2);
  char* pFirst = reinterpret_cast<char*>((start + kItemAlignment - 1) & ~(kItemAlignment - 1));
  pHeader[1] = pFirst;

  // In address order, each item linking to the one before it: the last item becomes the head.
  void* pPrevious = m_pFreeHead;
  for (zUInt32 i = 0; i < n; ++i) {
    void* pItem = pFirst + zSize(i) * m_uItemSize;
    WriteLink(pItem, pPrevious);
    pPrevious = pItem;
  }
  m_pFreeHead = pPrevious;
  m_uFreeCount += n;
  m_uTotalItems += n;
  ++m_uBlockCount;
}

void zCFreeListAllocator::Release() {
  void* pBlock = m_pFirstBlock;
  while (pBlock) {
    void* pNext = NextBlock(pBlock);
    zFree(pBlock);
    pBlock = pNext;
  }
  m_pFirstBlock = nullptr;
  m_pFreeHead = nullptr;
  m_uFreeCount = 0;
  m_uTotalItems = 0;
  m_uBlockCount = 0;
}

void zCFreeListAllocator::ReleaseIfUsed() {
  if (m_uItemSize == 0) return;
  Release();
  m_uItemSize = 0;
}

void* zCFreeListAllocator::FindBlock(const void* pAddress) const {
  const zPtr address = reinterpret_cast<zPtr>(pAddress);
  const zSize area = zSize(m_uItemSize) * GetItemsPerBlock();
  for (void* pBlock = m_pFirstBlock; pBlock; pBlock = NextBlock(pBlock)) {
    const zPtr first = reinterpret_cast<zPtr>(FirstItemOfBlock(pBlock));
    if (address >= first && address < first + area) return pBlock;
  }
  return nullptr;
}

zCFreeListAllocator* zFindFreeListAllocator(zUInt32 uItemSize) {
  zCFreeListAllocator* pUnclaimed = nullptr;
  for (zCFreeListAllocator& a : g_aAllocators) {
    if (a.GetItemSize() == uItemSize) return &a;
    if (!pUnclaimed && a.GetItemSize() == 0) pUnclaimed = &a;
  }
  // Every record serves another size: handing out a pool of the wrong size would corrupt memory.
  if (!pUnclaimed) Stop("zCFreeListAllocator: no free record for item size %llu, every one of the 32 serves another size\n", uItemSize);
  pUnclaimed->SetItemSize(uItemSize);
  return pUnclaimed;
}

zCFreeListAllocator* zGetFreeListAllocatorRecord(zUInt32 uIndex) { return &g_aAllocators[uIndex]; }

void zReleaseAllFreeListAllocators() {
  for (zCFreeListAllocator& a : g_aAllocators) {
    if (a.GetItemSize() != 0 && a.GetFreeCount() == a.GetTotalItems()) {
      a.Release();
      a.ClearRecord();
    }
  }
  g_bLive = false;
}

bool zAreFreeListAllocatorsLive() { return g_bLive; }
void zSetFreeListAllocatorsLive(bool bLive) { g_bLive = bLive; }

// ---------------------------------------------------------------------------------------------------
// Aligned buffer records

zSAlignedBuffer* zAllocAlignedBuffer(zSAlignedBuffer* pBuffer, zSize uSize, zSize uAlignment) {
  pBuffer->m_pData = zAllocAligned(uSize, uAlignment);
  pBuffer->m_uSize = uSize;
  pBuffer->m_uAlignment = uAlignment;
  return pBuffer;
}

bool zResizeInlineAlignedBuffer(void** ppData, void* pInline, zSize uInlineSize, zSize uInlineAlignment,
                                zSize uSize, zSize uAlignment) {
  assert(uInlineSize >= 2 * sizeof(zSize) && "the inline storage records the heap block's size and alignment");
  zSize* pRecord = static_cast<zSize*>(pInline);  // size and alignment of the heap block
  void* pData = *ppData;
  const bool bOnHeap = pData != pInline;

  if (uSize <= uInlineSize && uAlignment <= uInlineAlignment) {
    if (bOnHeap) zFree(pData);
    *ppData = pInline;
    return true;
  }

  void* pNew = nullptr;
  if (!bOnHeap || !pData) {
    pNew = zAllocAligned(uSize, uAlignment);
  } else if (uAlignment <= pRecord[1]) {
    if (uSize < pRecord[0]) return true;
    if (pRecord[1] <= 16) {
      pNew = zRealloc(pData, uSize);
    } else {
      // zRealloc only promises 16 bytes: a larger alignment is kept by moving to a new block.
      pNew = zAllocAligned(uSize, pRecord[1]);
      if (pNew) {
        std::memcpy(pNew, pData, pRecord[0]);
        zFree(pData);
      }
    }
    if (pNew) uAlignment = pRecord[1];
  } else {
    pNew = zAllocAligned(uSize, uAlignment);
    if (pNew) zFree(pData);
  }
  if (!pNew) return false;
  *ppData = pNew;
  pRecord[0] = uSize;
  pRecord[1] = uAlignment;
  return true;
}
