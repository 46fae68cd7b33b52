#pragma once
// For the few tests about what a new process starts with (a heap nothing has used yet, settings
// before the start-up pass) that no reset can give back: the test program shares one process among
// all its tests, in any order.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

// In the child: runs the body, prints its failures (a child's results are not printed by the
// runner) for the parent to show, and exits 0 only when it passed.
[[noreturn]] inline void zRunInChildThenExit(void (*body)()) {
  body();
  const ::testing::TestResult* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
  for (int i = 0; i < result->total_part_count(); ++i) {
    const ::testing::TestPartResult& part = result->GetTestPartResult(i);
    if (part.failed())
      std::fprintf(stderr, "%s:%d: %s\n", part.file_name() ? part.file_name() : "?", part.line_number(), part.message());
  }
  std::fflush(stderr);
  std::_Exit(result->Failed() ? 1 : 0);
}

// Runs `body` in this program started anew and fails when the body fails there. Forking would copy
// the process as the earlier tests left it; the re-executed child runs only the calling test, up to
// this call, before the body.
inline void zRunInAFreshProcess(void (*body)()) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(zRunInChildThenExit(body), ::testing::ExitedWithCode(0), "");
}
