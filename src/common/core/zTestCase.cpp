/*
 * Keeps the self-test cases in one intrusive doubly linked list and runs a chosen group of them.
 * Constructors link entries at the front and destructors unlink them, so a walk meets the newest
 * case first. RunSelected passes a callback to zSelectTestCases, which filters, counts and calls
 * back into the runner's RunOne.
 */
#include "common/core/zTestCase.h"

#include "common/core/zConsole.h"

#include <cstdio>
#include <cstring>

namespace {
// constinit guarantees that the list is set before any dynamic initialisation, so static test
// cases in other source files can link themselves whatever their order of construction.
constinit zSTestCaseList g_List{0, nullptr, nullptr, false};
}

zSTestCaseList* zGetTestCaseList() { return &g_List; }
zSTestCaseList* zGetTestCaseListIfInitialised() { return g_List.m_bInitialised ? &g_List : nullptr; }

zCTestCase::zCTestCase(const zCharA* pszName, zFnBody pfnBody, bool bSkip, zUInt32 uGroup) {
  // The first link replaces the null head with the end marker, which needs a pointer cast that
  // constant initialisation does not allow.
  if (!g_List.m_bInitialised) {
    g_List.m_uCount = 0;
    g_List.m_pFirst = zTestCaseEnd();
    g_List.m_pLast = nullptr;
    g_List.m_bInitialised = true;
  }
  m_pNext = g_List.m_pFirst;
  m_pPrevious = nullptr;
  m_pList = &g_List;
  // The end marker is not a real entry and must not be dereferenced. The forward chain ends with
  // it, the backward chain with null.
  if (g_List.m_pFirst != zTestCaseEnd())
    g_List.m_pFirst->m_pPrevious = this;
  else
    g_List.m_pLast = this;
  g_List.m_pFirst = this;
  ++g_List.m_uCount;
  m_uGroup = uGroup;
  m_pszName = pszName ? pszName : "";
  m_pfnBody = pfnBody;
  m_bSkip = bSkip;
}

zCTestCase::~zCTestCase() {
  zSTestCaseList* pList = m_pList;
  // A null list pointer marks an entry that is already unlinked.
  if (!pList) return;
  if (m_pPrevious)
    m_pPrevious->m_pNext = m_pNext;
  else
    pList->m_pFirst = m_pNext;
  if (m_pNext != zTestCaseEnd())
    m_pNext->m_pPrevious = m_pPrevious;
  else
    pList->m_pLast = m_pPrevious;
  m_pList = nullptr;
  // The next constructor then sets the list up afresh.
  if (--pList->m_uCount == 0) pList->m_bInitialised = false;
}

bool zTestNameFilter(const zCharA* const* apszExcluded, const zCharA* pszName, const zCharA* pszIncluded) {
  // Empty excluded texts are passed over because strstr finds "" in every name, which would
  // exclude all cases. Exclusion is decided before inclusion, and both are case-sensitive.
  if (apszExcluded)
    for (const zCharA* const* pp = apszExcluded; *pp; ++pp)
      if (**pp && std::strstr(pszName, *pp)) return false;
  return !pszIncluded || !*pszIncluded || std::strstr(pszName, pszIncluded);
}

void zSelectTestCases(zSTestCaseCounts& counts, zUInt32 uGroup, const zSTestCaseCallback& run,
                      const zSTestCaseCallback& skip, const zSTestCaseCallback& filter,
                      const zCharA* const* apszExcluded, const zCharA* pszIncluded) {
  counts = {0, 0, 0};
  // Before the first link the head is null, not the end marker, so the loop below would
  // dereference it.
  if (!g_List.m_bInitialised) return;
  for (zCTestCase* p = g_List.m_pFirst; p != zTestCaseEnd();) {
    // A callback may destroy its own entry but must leave the following one alive. Entries it
    // creates go to the front and are not visited in this walk.
    zCTestCase* pNext = p->m_pNext;  // a callback may run and destroy the entry
    if (p->m_uGroup == uGroup) {
      if (!zTestNameFilter(apszExcluded, p->m_pszName, pszIncluded)) {
        ++counts.m_uFiltered;
        filter(p);
      } else if (p->m_bSkip) {
        ++counts.m_uSkipped;
        skip(p);
      } else {
        ++counts.m_uRun;
        run(p);
      }
    }
    p = pNext;
  }
}

void zCTestRunner::RunSelected(const zCharA* const* apszExcluded, const zCharA* pszIncluded) {
  // A lambda without captures converts to the plain function pointer needed, so the runner travels
  // as the object pointer. RunOne is virtual, so a derived runner's version is used.
  const zSTestCaseCallback run{this, [](void* pRunner, zCTestCase* pEntry) {
                                 std::fprintf(zGetConsoleStream(), "Case %s\n", pEntry->m_pszName);
                                 static_cast<zCTestRunner*>(pRunner)->RunOne(pEntry, nullptr);
                               }};
  zSTestCaseCounts counts;
  zSelectTestCases(counts, m_uValue, run, {nullptr, nullptr}, {nullptr, nullptr}, apszExcluded, pszIncluded);
  Report(counts.m_uRun, counts.m_uSkipped, counts.m_uFiltered);
}
