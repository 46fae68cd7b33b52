/*
 * Checks the time sources and the small time helpers built on them: a frame clock in steps of
 * whole milliseconds, the wall clock, the performance counter and the processor clock. Stopwatches
 * share one global count of running watches, which Start and Reset change only when the watch's
 * state really changes. A named stopwatch also leaves that count when destroyed.
 */
#include "engine/app/zClock.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(zClock, TheFrameClockCountsWholeMillisecondsInMicrosecondsAndNeverGoesBack) {
  zUInt64 previous = zGetTimeMicroseconds();
  for (int i = 0; i < 10000; ++i) {
    const zUInt64 now = zGetTimeMicroseconds();
    ASSERT_EQ(now % 1000, 0u);
    ASSERT_GE(now, previous);
    previous = now;
  }
}

TEST(zClock, TheWallClockIsTheSystemsRealTimeInMicroseconds) {
  timespec before{}, after{};
  clock_gettime(CLOCK_REALTIME, &before);
  const zInt64 now = zGetSystemTimeMicroseconds();
  clock_gettime(CLOCK_REALTIME, &after);
  // The two system readings bracket the engine's own. Cutting nanoseconds to whole microseconds
  // rounds down, so equality is allowed at both ends.
  EXPECT_GE(now, zInt64(before.tv_sec) * 1000000 + before.tv_nsec / 1000);
  EXPECT_LE(now, zInt64(after.tv_sec) * 1000000 + after.tv_nsec / 1000);
}

TEST(zClock, StopwatchesJoinAndLeaveTheRunningCountOnce) {
  zSTimeStampStopwatch a, b;
  EXPECT_EQ(zGetRunningStopwatchCount(), 0u);
  a.Start();
  a.Start();
  b.Start();
  EXPECT_TRUE(a.IsRunning());
  EXPECT_EQ(zGetRunningStopwatchCount(), 2u);
  a.Reset();
  a.Reset();
  EXPECT_FALSE(a.IsRunning());
  EXPECT_EQ(zGetRunningStopwatchCount(), 1u);
  EXPECT_DOUBLE_EQ(zTimeStampToSeconds(3000, 1000.0), 3.0);
  b.Reset();  // a plain stopwatch leaves the count only when stopped
}

TEST(zClock, ANamedStopwatchKeepsACopyOfItsNameAndLeavesTheRunningCountWhenDestroyed) {
  char name[] = "load";
  // Counts are compared with this starting value, so the test does not depend on the global count
  // being 0.
  const zUInt32 uBefore = zGetRunningStopwatchCount();
  {
    zCNamedStopwatch stopped(zCStringView::FromSz(name));
    EXPECT_FALSE(stopped.m_oWatch.IsRunning());
    EXPECT_EQ(zGetRunningStopwatchCount(), uBefore);
    {
      zCNamedStopwatch running(zCStringView::FromSz(name), true);
      // Changing the caller's buffer after construction shows that the name was copied and not
      // referenced.
      name[0] = 'r';
      EXPECT_STREQ(running.m_sName.GetText(), "load");
      EXPECT_TRUE(running.m_oWatch.IsRunning());
      EXPECT_EQ(zGetRunningStopwatchCount(), uBefore + 1);
    }
    EXPECT_EQ(zGetRunningStopwatchCount(), uBefore);
  }
  EXPECT_EQ(zGetRunningStopwatchCount(), uBefore) << "a stopwatch that never ran leaves nothing";
}

TEST(zClock, ATimePairAdvancesByDtOrMovesToATimeRecordingTheStep) {
  zSTimePair pair{0.0f, 1.0f};
  zAdvanceTimePair(pair, 0.25f);
  EXPECT_FLOAT_EQ(pair.m_fDt, 0.25f);
  EXPECT_FLOAT_EQ(pair.m_fTime, 1.25f);
  // The pair stands at 1.25, so moving it to 1.0 records a step of 1.0 - 1.25 = -0.25.
  zMoveTimePairTo(pair, 1.0f);  // backwards: a negative step
  EXPECT_FLOAT_EQ(pair.m_fDt, -0.25f);
  EXPECT_FLOAT_EQ(pair.m_fTime, 1.0f);
}

TEST(zClock, ABusyWaitLastsUntilThePerformanceCounterHasMovedOn) {
  const zUInt64 u64Before = zReadPerformanceCounter();
  const zUInt64 u64Stamps = zBusyWaitPerformanceTicks(50);
  EXPECT_GE(zReadPerformanceCounter() - u64Before, 50u);
  EXPECT_GT(u64Stamps, 0u);
}

TEST(zClock, TheProcessorClockIsMeasuredOnceAndKept) {
  const zDouble dClock = zGetProcessorClock();
  EXPECT_GT(dClock, 0.0);
  EXPECT_EQ(zGetProcessorClock(), dClock);
}
