/*
 * Checks the list of start-up and shut-down records and the passes over it. A record links itself
 * in when constructed and out when destroyed; zInitTermSort puts the list in order and
 * zInitTermRunAll calls the callbacks, with true for start-up and false for shut-down. The list is
 * global and several tests expect none at their start, so each test's records must be gone by its
 * end. The tests of order use callbacks that append to a shared string.
 */
#include "common/core/zInitTerm.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

void Nothing(bool) {}

TEST(zInitTerm, RecordsArePushedAtTheFrontOfTheList) {
  zSInitTerm first(Nothing, 3000, "_zFirst");
  zSInitTerm second(Nothing, 10001, "_zSecond");
  zSInitTermList* pList = zInitTermGetList();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->m_uCount, 2u);
  EXPECT_EQ(pList->m_pFirst, &second);
  EXPECT_EQ(pList->m_pLast, &first);
  EXPECT_EQ(second.m_pPrevious, nullptr);
  EXPECT_EQ(second.m_pNext, &first);
  EXPECT_EQ(first.m_pPrevious, &second);
  // The last record points to this end marker, not to null, so a forward walk must stop at
  // zInitTermEnd().
  EXPECT_EQ(first.m_pNext, zInitTermEnd());
  EXPECT_EQ(first.m_pList, pList);
  EXPECT_EQ(second.m_uPriority, 10001u);
  EXPECT_STREQ(second.m_pszName, "_zSecond");
}

TEST(zInitTerm, RecordsUnlinkThemselvesAndTheListGoesWithTheLast) {
  EXPECT_EQ(zInitTermGetList(), nullptr);
  auto a = std::make_unique<zSInitTerm>(Nothing, 1, "_zA");
  auto b = std::make_unique<zSInitTerm>(Nothing, 2, "_zB");
  auto c = std::make_unique<zSInitTerm>(Nothing, 3, "_zC");
  // Read once here and used after the removals: the list object stays while a record is left. Its
  // order is now c, b, a.
  zSInitTermList* pList = zInitTermGetList();

  b.reset();  // from the middle
  EXPECT_EQ(pList->m_uCount, 2u);
  EXPECT_EQ(c->m_pNext, a.get());
  EXPECT_EQ(a->m_pPrevious, c.get());
  c.reset();  // the first
  EXPECT_EQ(pList->m_pFirst, a.get());
  EXPECT_EQ(a->m_pPrevious, nullptr);
  zInitTermUnlink(a.get());  // an explicit unlink leaves nothing for the destructor to do
  EXPECT_EQ(a->m_pList, nullptr);
  EXPECT_EQ(zInitTermGetList(), nullptr);
  a.reset();

  zSInitTerm again(Nothing, 600, "_zAgain");
  pList = zInitTermGetList();
  ASSERT_NE(pList, nullptr);
  EXPECT_EQ(pList->m_uCount, 1u);
  EXPECT_EQ(pList->m_pFirst, &again);
  EXPECT_EQ(pList->m_pLast, &again);
  EXPECT_EQ(again.m_pNext, zInitTermEnd());
}

}  // namespace

namespace {

// Every callback of these tests writes "<name><+|->" into one trace.
std::string g_trace;

// A callback gets only the flag, so the letter is a template argument and each letter has a
// function of its own.
template <char Name>
void Trace(bool bStart) {
  g_trace += Name;
  g_trace += bStart ? '+' : '-';
}

zSInitTerm::zFnCallback TraceOf(char cName) {
  switch (cName) {
    case 'A': return Trace<'A'>;
    case 'B': return Trace<'B'>;
    case 'C': return Trace<'C'>;
    case 'D': return Trace<'D'>;
    case 'E': return Trace<'E'>;
    case 'L': return Trace<'L'>;
    case 'H': return Trace<'H'>;
  }
  return nullptr;
}

struct zSOrderCase {
  const char* pszNames;                  // registration order
  std::initializer_list<zUInt32> priorities;
  const char* pszStart;                  // expected trace of the start-up pass
};

TEST(zInitTerm, PassesRunByDescendingUnsignedPriorityAndEqualPrioritiesInRegistrationOrder) {
  // In the first case B has the highest priority only when compared unsigned; as a signed number
  // 0xFFFFFFFF would be -1 and B would run last. A and D share 3000 and keep their order.
  const zSOrderCase cases[] = {
      {"ABCDE", {3000, 0xFFFFFFFFu, 600, 3000, 10001}, "B+E+A+D+C+"},
      {"LH", {100, 200}, "H+L+"},       // two records, the lower one registered first
      {"AB", {3000, 3000}, "A+B+"},
      {"A", {7}, "A+"},
  };
  for (const zSOrderCase& c : cases) {
    std::vector<std::unique_ptr<zSInitTerm>> records;
    const zUInt32* pPriority = c.priorities.begin();
    for (const char* p = c.pszNames; *p; ++p, ++pPriority)
      records.push_back(std::make_unique<zSInitTerm>(TraceOf(*p), *pPriority, "_zTest"));
    // New records go to the front, so before the sort A and B of equal priority lie as B, A; the
    // sort has to restore the registration order.
    zInitTermSort();

    g_trace.clear();
    EXPECT_EQ(zInitTermRunAll(true), records.size());
    EXPECT_EQ(g_trace, c.pszStart) << c.pszNames;

    // The shut-down pass is the start-up pass backwards.
    std::string expectedStop;
    // Takes the trace two characters at a time from the end: "H+L+" gives "L-H-".
    for (std::size_t i = std::strlen(c.pszStart); i >= 2; i -= 2) {
      expectedStop += c.pszStart[i - 2];
      expectedStop += '-';
    }
    g_trace.clear();
    EXPECT_EQ(zInitTermRunAll(false), records.size());
    EXPECT_EQ(g_trace, expectedStop) << c.pszNames;
  }
  EXPECT_EQ(zInitTermGetList(), nullptr);
}

TEST(zInitTerm, APassOverNoListCallsNothingAndAnswersZero) {
  zInitTermSort();
  EXPECT_EQ(zInitTermRunAll(true), 0u);
  {
    zSInitTerm once(Trace<'A'>, 1, "_zOnce");
  }
  ASSERT_EQ(zInitTermGetList(), nullptr);
  g_trace.clear();
  EXPECT_EQ(zInitTermRunAll(true), 0u);
  EXPECT_EQ(zInitTermRunAll(false), 0u);
  EXPECT_EQ(g_trace, "");
}

// Records registered from inside a callback of priority 3000.
std::vector<std::unique_ptr<zSInitTerm>> g_late;

void RegisterLate(bool bStart) {
  Trace<'R'>(bStart);
  // Registers only on the first call; in the later start-up pass, with the records already there,
  // this callback just leaves its trace.
  if (!g_late.empty()) return;
  g_late.push_back(std::make_unique<zSInitTerm>(Trace<'l'>, 2999, "_zLower"));
  g_late.push_back(std::make_unique<zSInitTerm>(Trace<'e'>, 3000, "_zEqual"));
  g_late.push_back(std::make_unique<zSInitTerm>(Trace<'h'>, 4000, "_zHigher"));
}

struct zSLateCase {
  bool bStart;
  const char* pszTrace;
};

TEST(zInitTerm, ARecordRegisteredDuringAPassIsReachedOnlyWhenItLiesAhead) {
  const zSLateCase cases[] = {
      // Start-up walks down the priorities: only the lower record lies ahead.
      {true, "H+R+l+L+"},
      // Shut-down walks up: the equal and the higher record lie ahead, the lower one behind.
      {false, "L-R-e-h-H-"},
  };
  for (const zSLateCase& c : cases) {
    g_late.clear();
    zSInitTerm low(Trace<'L'>, 1000, "_zLow");
    zSInitTerm running(RegisterLate, 3000, "_zRunning");
    zSInitTerm high(Trace<'H'>, 5000, "_zHigh");
    zInitTermSort();
    g_trace.clear();
    // Four callbacks run in the start-up case and five in the shut-down case, yet the answer is 3.
    EXPECT_EQ(zInitTermRunAll(c.bStart), 3u) << "the count the list had when the pass began";
    EXPECT_EQ(g_trace, c.pszTrace);
    EXPECT_EQ(zInitTermGetList()->m_uCount, 6u);

    // The late records sit at their sorted places: a further start-up pass runs all six in order.
    g_trace.clear();
    zInitTermRunAll(true);
    // The late record of equal priority stands before the running one, which is why the start-up
    // pass had already gone by its place and the shut-down pass still met it.
    EXPECT_EQ(g_trace, "H+h+e+R+l+L+");
    g_late.clear();
  }
}

zSInitTerm* g_pSelf = nullptr;
void UnlinkSelf(bool) { zInitTermUnlink(g_pSelf); }

// EXPECT_DEATH runs its block in a child process, so the records made there do not reach this
// process's list.
TEST(zInitTermDeathTest, ACallbackUnlinkingItsOwnRecordIsCaught) {
  EXPECT_DEATH(
      {
        zSInitTerm other(Nothing, 1, "_zOther");
        zSInitTerm self(UnlinkSelf, 2, "_zSelf");
        g_pSelf = &self;
        zInitTermSort();
        zInitTermRunAll(true);
      },
      "unlinked its own record");
}

}  // namespace
