#include "common/core/zInitTerm.h"

#include <cassert>

namespace {

// Records register from static initialisers of any unit, possibly before this unit's own dynamic
// initialisation: the list must be ready from constant initialisation on.
constinit zSInitTermList g_InitTermList{0, nullptr, nullptr};
constinit bool g_bInitTermListExists = false;
// Set while a pass of callbacks runs.
constinit bool g_bInitTermRunning = false;

// Unlinks the first record of a list whose count the caller keeps.
zSInitTerm* TakeFirst(zSInitTermList& list) {
  zSInitTerm* pRecord = list.m_pFirst;
  list.m_pFirst = pRecord->m_pNext;
  if (list.m_pFirst == zInitTermEnd()) list.m_pLast = nullptr;
  else list.m_pFirst->m_pPrevious = nullptr;
  return pRecord;
}

// Links the record before the first one of lower or equal priority, or at the end when there is none.
void InsertSorted(zSInitTermList& list, zSInitTerm* pRecord) {
  zSInitTerm* pAt = list.m_pFirst;
  while (pAt != zInitTermEnd() && pAt->m_uPriority > pRecord->m_uPriority) pAt = pAt->m_pNext;
  pRecord->m_pList = &list;
  pRecord->m_pNext = pAt;
  if (pAt == zInitTermEnd()) {
    pRecord->m_pPrevious = list.m_pLast;
    list.m_pLast = pRecord;
  } else {
    pRecord->m_pPrevious = pAt->m_pPrevious;
    pAt->m_pPrevious = pRecord;
  }
  if (pRecord->m_pPrevious) pRecord->m_pPrevious->m_pNext = pRecord;
  else list.m_pFirst = pRecord;
}


}  // namespace

zSInitTerm::zSInitTerm(zFnCallback pfnCallback, zUInt32 uPriority, const zCharA* pszName) {
  zInitTermRegister(this, pfnCallback, uPriority, pszName);
}

zSInitTerm::~zSInitTerm() { zInitTermUnlink(this); }

zSInitTerm* zInitTermRegister(zSInitTerm* pRecord, zSInitTerm::zFnCallback pfnCallback, zUInt32 uPriority,
                              const zCharA* pszName) {
  pRecord->m_pNext = nullptr;
  pRecord->m_pPrevious = nullptr;
  pRecord->m_pList = nullptr;
  zInitTermPush(pRecord);
  pRecord->m_pfnCallback = pfnCallback;
  pRecord->m_uPriority = uPriority;
  pRecord->m_pszName = pszName;
  if (g_bInitTermRunning) {
    // The pass walks a sorted list: a record left at the front would be missed or run out of order.
    TakeFirst(g_InitTermList);
    InsertSorted(g_InitTermList, pRecord);
  }
  return pRecord;
}

void zInitTermPush(zSInitTerm* pRecord) {
  zSInitTermList& list = g_InitTermList;
  if (!g_bInitTermListExists) {
    list.m_uCount = 0;
    list.m_pFirst = zInitTermEnd();
    list.m_pLast = nullptr;
    g_bInitTermListExists = true;
  }
  pRecord->m_pList = &list;
  pRecord->m_pPrevious = nullptr;
  pRecord->m_pNext = list.m_pFirst;
  if (list.m_pFirst == zInitTermEnd()) list.m_pLast = pRecord;
  else list.m_pFirst->m_pPrevious = pRecord;
  list.m_pFirst = pRecord;
  ++list.m_uCount;
}

void zInitTermUnlink(zSInitTerm* pRecord) {
  zSInitTermList* pList = pRecord->m_pList;
  if (!pList) return;
  if (pRecord->m_pPrevious) pRecord->m_pPrevious->m_pNext = pRecord->m_pNext;
  else pList->m_pFirst = pRecord->m_pNext;
  if (pRecord->m_pNext != zInitTermEnd()) pRecord->m_pNext->m_pPrevious = pRecord->m_pPrevious;
  else pList->m_pLast = pRecord->m_pPrevious;
  pRecord->m_pNext = nullptr;
  pRecord->m_pPrevious = nullptr;
  pRecord->m_pList = nullptr;
  if (--pList->m_uCount == 0 && pList == &g_InitTermList) g_bInitTermListExists = false;
}

zSInitTermList* zInitTermGetList() { return g_bInitTermListExists ? &g_InitTermList : nullptr; }

void zInitTermSort() {
  zSInitTermList& list = g_InitTermList;
  if (!g_bInitTermListExists || list.m_uCount < 2) return;
  // The list holds the records in reverse registration order (every push goes to the front). Each
  // record taken off its front goes before the records of equal priority already placed, so equal
  // priorities end in registration order.
  zSInitTermList sorted{0, zInitTermEnd(), nullptr};
  while (list.m_pFirst != zInitTermEnd()) InsertSorted(sorted, TakeFirst(list));
  list.m_pFirst = sorted.m_pFirst;
  list.m_pLast = sorted.m_pLast;
  for (zSInitTerm* pRecord = list.m_pFirst; pRecord != zInitTermEnd(); pRecord = pRecord->m_pNext) pRecord->m_pList = &list;
}

zUInt32 zInitTermRunAll(bool bStart) {
  zSInitTermList& list = g_InitTermList;
  if (!g_bInitTermListExists || list.m_uCount == 0) return 0;
  const zUInt32 uCount = list.m_uCount;
  g_bInitTermRunning = true;
  // The following record is read after the callback returns, so that a record the callback registered
  // is reached when it lies ahead.
  if (bStart) {
    for (zSInitTerm* pRecord = list.m_pFirst; pRecord != zInitTermEnd(); pRecord = pRecord->m_pNext) {
      if (pRecord->m_pfnCallback) pRecord->m_pfnCallback(true);
      assert(pRecord->m_pList == &list && "an init-term callback unlinked its own record");
    }
  } else {
    for (zSInitTerm* pRecord = list.m_pLast; pRecord; pRecord = pRecord->m_pPrevious) {
      if (pRecord->m_pfnCallback) pRecord->m_pfnCallback(false);
      assert(pRecord->m_pList == &list && "an init-term callback unlinked its own record");
    }
  }
  g_bInitTermRunning = false;
  return uCount;
}
