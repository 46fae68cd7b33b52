#include "engine/app/zStaticUnits.h"

#include "common/core/zInitTerm.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

std::string g_trace;
void FromUnitOne(bool bStart) { g_trace += bStart ? "one+ " : "one- "; }
void FromUnitTwo(bool bStart) { g_trace += bStart ? "two+ " : "two- "; }

void ConstructUnitOne() { static zSInitTerm s_record(FromUnitOne, 3000, "_zUnitOne"); }
void ConstructUnitTwo() { static zSInitTerm s_record(FromUnitTwo, 3000, "_zUnitTwo"); }

// The units' records are statics that stay on the process-wide list: a new process each time.
TEST(zStaticUnits, RecordsOfEqualPriorityRunInUnitListOrderAndShutDownInReverse) {
  zRunInAFreshProcess([] {
    // The list, not the order of definition, decides.
    const zSStaticUnit units[] = {{"two", ConstructUnitTwo}, {"one", ConstructUnitOne}};
    zConstructStaticUnits(units);
    zInitTermSort();
    zInitTermRunAll(true);
    zInitTermRunAll(false);
    EXPECT_EQ(g_trace, "two+ one+ one- two- ");
  });
}

void CheckListGone() { _exit(zInitTermGetList() == nullptr ? 0 : 3); }
void ConstructUnitThree() { static zSInitTerm s_record(nullptr, 1, "_zUnitThree"); }
void ConstructUnitFour() { static zSInitTerm s_record(nullptr, 2, "_zUnitFour"); }

// Exit handlers run in the reverse order of their registration, static destructors among them: the
// check registered first runs after the units' records have been destroyed.
[[noreturn]] void ConstructUnitsThenExit() {
  std::atexit(CheckListGone);
  const zSStaticUnit units[] = {{"three", ConstructUnitThree}, {"four", ConstructUnitFour}};
  zConstructStaticUnits(units);
  if (!zInitTermGetList() || zInitTermGetList()->m_uCount != 2) _exit(2);
  std::exit(1);
}

TEST(zStaticUnitsDeathTest, TheInitTermListIsGoneOnceTheStaticsAreDestroyed) {
  // Re-executed rather than forked: a fork would carry the records earlier tests put on the list.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ConstructUnitsThenExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
