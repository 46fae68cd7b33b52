/*
 * Keeps init-term records in one intrusive doubly linked list without allocating: each record
 * carries its own links and must stay at its address while linked. Construction registers a record
 * at the front, destruction unlinks it. The forward chain ends at zInitTermEnd(), the backward
 * chain at null.
 */
#include "engine/app/core/zInitTerm.h"

namespace {

// Records register from static initialisers of any unit, possibly before this unit's own dynamic
// initialisation: the list must be ready from constant initialisation on.
constinit zSInitTermList g_InitTermList{0, nullptr, nullptr};
constinit bool g_bInitTermListExists = false;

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
  // Pushing does not read the priority, so list order is newest first: registering A, then B gives
  // B, A.
  zInitTermPush(pRecord);
  pRecord->m_pfnCallback = pfnCallback;
  pRecord->m_uPriority = uPriority;
  pRecord->m_pszName = pszName;
  return pRecord;
}

void zInitTermPush(zSInitTerm* pRecord) {
  zSInitTermList& list = g_InitTermList;
  // The first push, or the first after the list ran empty, sets the end marker that later
  // comparisons rely on.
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
  // A null list means already unlinked, so the destructor may follow an explicit unlink.
  if (!pList) return;
  if (pRecord->m_pPrevious) pRecord->m_pPrevious->m_pNext = pRecord->m_pNext;
  else pList->m_pFirst = pRecord->m_pNext;
  if (pRecord->m_pNext != zInitTermEnd()) pRecord->m_pNext->m_pPrevious = pRecord->m_pPrevious;
  else pList->m_pLast = pRecord->m_pPrevious;
  pRecord->m_pNext = nullptr;
  pRecord->m_pPrevious = nullptr;
  pRecord->m_pList = nullptr;
  // Once the last record leaves, zInitTermGetList answers null until the next push.
  if (--pList->m_uCount == 0 && pList == &g_InitTermList) g_bInitTermListExists = false;
}

zSInitTermList* zInitTermGetList() { return g_bInitTermListExists ? &g_InitTermList : nullptr; }
