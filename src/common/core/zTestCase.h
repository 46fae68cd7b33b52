#pragma once
// Self-test cases built into the program: each entry links itself into one list when it is built,
// and a runner selects the entries of a group by name.

#include "common/core/zTypes.h"

class zCTestCase;

// The list of test cases {count, first, last, initialised}. It is set up on the first link and
// stops being initialised whenever its count returns to 0. The forward chain ends with
// zTestCaseEnd().
struct zSTestCaseList {
  zUInt32 m_uCount;
  zCTestCase* m_pFirst;
  zCTestCase* m_pLast;
  bool m_bInitialised;
};

inline zCTestCase* zTestCaseEnd() { return reinterpret_cast<zCTestCase*>(~zPtr(0)); }

class zCTestCase {
 public:
  using zFnBody = void (*)(zCTestCase* pEntry, void* pArguments);

  // Links the entry at the front of the list, then stores its fields.
  zCTestCase(const zCharA* pszName, zFnBody pfnBody, bool bSkip, zUInt32 uGroup);
  // Unlinks the entry.
  virtual ~zCTestCase();
  zCTestCase(const zCTestCase&) = delete;
  zCTestCase& operator=(const zCTestCase&) = delete;

  virtual void SetUp() {}
  // Calls the body with the entry and the arguments.
  virtual void Run(void* pArguments) {
    if (m_pfnBody) m_pfnBody(this, pArguments);
  }
  virtual void TearDown() {}

  zCTestCase* m_pNext;
  zCTestCase* m_pPrevious;
  zSTestCaseList* m_pList;
  zUInt32 m_uGroup;
  const zCharA* m_pszName;
  zFnBody m_pfnBody;
  bool m_bSkip;
};

// The list's address.
zSTestCaseList* zGetTestCaseList();
// The list's address while it is initialised, else null.
zSTestCaseList* zGetTestCaseListIfInitialised();

// A bound callback {object, function}, called with the entry; skipped when both are null.
struct zSTestCaseCallback {
  void* m_pObject;
  void (*m_pfn)(void* pObject, zCTestCase* pEntry);
  void operator()(zCTestCase* pEntry) const {
    if (m_pfn) m_pfn(m_pObject, pEntry);
  }
};

struct zSTestCaseCounts {
  zUInt32 m_uRun;
  zUInt32 m_uSkipped;
  zUInt32 m_uFiltered;
};

// False when the name contains any non-empty excluded text (the array ends with a null entry; a
// null array excludes nothing); otherwise true when the included text is null or empty or the
// name contains it.
bool zTestNameFilter(const zCharA* const* apszExcluded, const zCharA* pszName, const zCharA* pszIncluded);

// Walks the entries of the group from the first: a name that fails the filter is counted as
// filtered (filter callback), else a skipped entry as skipped (skip callback), else as run (run
// callback). The counts stay 0 when the list is not initialised.
void zSelectTestCases(zSTestCaseCounts& counts, zUInt32 uGroup, const zSTestCaseCallback& run,
                      const zSTestCaseCallback& skip, const zSTestCaseCallback& filter,
                      const zCharA* const* apszExcluded, const zCharA* pszIncluded);

// Base of test runners: a runner runs the cases of its group (m_uValue).
class zCTestRunner {
 public:
  zCTestRunner() : m_uValue(0) {}
  explicit zCTestRunner(zUInt32 uValue) : m_uValue(uValue) {}
  virtual ~zCTestRunner() = default;
  // Runs every case of the group: RunSelected(nullptr, nullptr).
  virtual void RunAll() { RunSelected(nullptr, nullptr); }
  // Set-up, run and tear-down of one entry, in that order.
  virtual void RunOne(zCTestCase* pEntry, void* pArguments) {
    pEntry->SetUp();
    pEntry->Run(pArguments);
    pEntry->TearDown();
  }
  // The counts of a RunSelected: run, skipped, filtered. Nothing in the base.
  virtual void Report(zUInt32 uRun, zUInt32 uSkipped, zUInt32 uFiltered) {}

  // Selects the cases of the group with zSelectTestCases and the filter texts given; each case to
  // run is announced on the console as "Case <name>" and run by RunOne without arguments; then
  // Report gets the counts.
  void RunSelected(const zCharA* const* apszExcluded, const zCharA* pszIncluded);

  zUInt32 m_uValue;
};
