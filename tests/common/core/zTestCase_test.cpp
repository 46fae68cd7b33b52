/*
 * Exercises the linked list that zCTestCase objects join when constructed and leave when
 * destroyed, together with the selection and the runner that walk it. The list is shared by the
 * whole process, so the lifetime of local and heap entries decides what each test sees, and the
 * exact counts rely on no other entries being alive. Selection looks at the group first, then at
 * the name filter, then at the skip flag, and hands each entry of the group to the callback for
 * its outcome.
 */
#include "common/core/zTestCase.h"

#include "common/core/zConsole.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Collects the names that a selection hands out. Callback() stores the address of this object, so
// it must stay alive and unmoved until the selection returns.
struct Seen {
  std::vector<std::string> names;
  static void Add(void* p, zCTestCase* e) { static_cast<Seen*>(p)->names.push_back(e->m_pszName); }
  zSTestCaseCallback Callback() { return {this, &Seen::Add}; }
};

}  // namespace

TEST(zTestCase, TheNameFilterExcludesFirstThenNeedsTheIncludedText) {
  // Every name contains the empty text, so the leading "" must be passed over or "mesh" would be
  // excluded too. The null pointer ends the list.
  const zCharA* excluded[] = {"", "slow", nullptr};
  struct Case {
    const char* name;
    const char* included;
    bool pass;
  } cases[] = {
      {"mesh", nullptr, true},     {"mesh", "", true},          {"mesh_slow", nullptr, false},
      {"mesh_slow", "mesh", false}, {"mesh", "me", true},        {"mesh", "string", false},
  };
  for (const Case& c : cases) EXPECT_EQ(zTestNameFilter(excluded, c.name, c.included), c.pass) << c.name;
  EXPECT_TRUE(zTestNameFilter(nullptr, "anything", nullptr));
}

TEST(zTestCase, SelectionCountsRunSkippedAndFilteredEntriesOfTheGroupOnly) {
  // Starting at 9 shows that selection resets the counts itself, even when there is no list to
  // walk.
  zSTestCaseCounts counts{9, 9, 9};
  zSelectTestCases(counts, 1, {}, {}, {}, nullptr, nullptr);
  EXPECT_EQ(counts.m_uRun + counts.m_uSkipped + counts.m_uFiltered, 0u) << "no list yet";
  EXPECT_EQ(zGetTestCaseListIfInitialised(), nullptr);

  {
    zCTestCase run("run", nullptr, false, 1), skipped("skipped", nullptr, true, 1);
    zCTestCase slowSkipped("slow skipped", nullptr, true, 1), other("other group", nullptr, false, 2);
    ASSERT_NE(zGetTestCaseListIfInitialised(), nullptr);
    EXPECT_EQ(zGetTestCaseList()->m_uCount, 4u);

    Seen ran, skips, filtered;
    const zCharA* excluded[] = {"slow", nullptr};
    zSelectTestCases(counts, 1, ran.Callback(), skips.Callback(), filtered.Callback(), excluded, nullptr);
    EXPECT_EQ(counts.m_uRun, 1u);
    EXPECT_EQ(counts.m_uSkipped, 1u);
    EXPECT_EQ(counts.m_uFiltered, 1u);
    EXPECT_EQ(ran.names, std::vector<std::string>{"run"});
    EXPECT_EQ(skips.names, std::vector<std::string>{"skipped"});
    EXPECT_EQ(filtered.names, std::vector<std::string>{"slow skipped"}) << "filtering comes before the skip flag";
  }
  // Asking for the list while it has no entries must not bring it back, because the next check
  // still expects null.
  EXPECT_EQ(zGetTestCaseList()->m_uCount, 0u);
  EXPECT_EQ(zGetTestCaseListIfInitialised(), nullptr) << "the list ends with its last entry";
}

TEST(zTestCase, EntriesUnlinkInAnyOrderAndTheRunnerCallsTheBodyWithItsArguments) {
  // Entries link at the front, so the order becomes c, b, a. Deleting a removes the tail, deleting
  // c the head, and b is left as both ends.
  auto* a = new zCTestCase("a", nullptr, false, 0);
  int calls = 0;
  zCTestCase b("b", [](zCTestCase*, void* p) { ++*static_cast<int*>(p); }, false, 0);
  auto* c = new zCTestCase("c", nullptr, false, 0);
  delete a;  // the last
  EXPECT_EQ(zGetTestCaseList()->m_pLast, &b);
  delete c;  // the first
  EXPECT_EQ(zGetTestCaseList()->m_pFirst, &b);
  // Forward links end in zTestCaseEnd() and backward links in null, so a walk has to compare with
  // the end that fits its direction.
  EXPECT_EQ(b.m_pNext, zTestCaseEnd());
  EXPECT_EQ(b.m_pPrevious, nullptr);
  zCTestRunner runner;
  runner.RunOne(&b, &calls);
  EXPECT_EQ(calls, 1);
}

namespace {

// The RunOne override records the name instead of calling the body, which is why the cases below
// can have null bodies.
struct RecordingRunner : zCTestRunner {
  using zCTestRunner::zCTestRunner;
  std::vector<std::string> ran;
  zUInt32 report[3] = {9, 9, 9};
  void RunOne(zCTestCase* pEntry, void*) override { ran.push_back(pEntry->m_pszName); }
  void Report(zUInt32 uRun, zUInt32 uSkipped, zUInt32 uFiltered) override {
    report[0] = uRun;
    report[1] = uSkipped;
    report[2] = uFiltered;
  }
};

}  // namespace

TEST(zTestCase, TheRunnerRunsTheCasesOfItsGroupThatPassTheFilterAndReportsTheCounts) {
  // Built in reverse: each entry links itself at the front.
  zCTestCase neg("neg", nullptr, false, 7);
  zCTestCase slowDiv("slow_div", nullptr, true, 7);
  zCTestCase mul("mul", nullptr, true, 7);
  zCTestCase read("read", nullptr, false, 3);
  zCTestCase slowSub("slow_sub", nullptr, false, 7);
  zCTestCase add("add", nullptr, false, 7);

  char* pBuf = nullptr;
  size_t size = 0;
  std::FILE* pStream = open_memstream(&pBuf, &size);
  std::FILE* pOld = zSetConsoleStream(pStream);
  RecordingRunner runner(7);
  const zCharA* excluded[] = {"slow", nullptr};
  runner.RunSelected(excluded, nullptr);
  // The old stream goes back before fclose, so nothing can print to a closed stream. pBuf and size
  // are only read after fclose, which brings them up to date, and the buffer is then ours to free.
  zSetConsoleStream(pOld);
  std::fclose(pStream);
  const std::string console(pBuf, size);
  std::free(pBuf);

  // From the front the list reads add, slow_sub, read, mul, slow_div, neg. Group 3 drops read,
  // "slow" filters two and the flag skips mul, which leaves 2 run, 1 skipped and 2 filtered.
  EXPECT_EQ(runner.ran, (std::vector<std::string>{"add", "neg"}));
  EXPECT_EQ(runner.report[0], 2u);
  EXPECT_EQ(runner.report[1], 1u);
  EXPECT_EQ(runner.report[2], 2u) << "a filtered case counts as filtered even when it is skipped";
  EXPECT_EQ(console, "Case add\nCase neg\n");

  RecordingRunner all(7);
  // Without an exclusion list slow_sub runs as well, while mul and slow_div still stay out through
  // their skip flag.
  all.RunAll();
  EXPECT_EQ(all.ran, (std::vector<std::string>{"add", "slow_sub", "neg"}));
}
