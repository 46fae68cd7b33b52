/*
 * Checks that the clocks move forward, that sleeping lasts long enough and that the calendar
 * fields stay in range.
 */
#include "platform/time/zsysTime.h"

#include <gtest/gtest.h>

TEST(zsysTime, ClocksNeverGoBackAndAgree) {
  std::uint64_t us0 = zsys::MicroClock();
  // Read after us0, so a tick may fall between the two: with us0 at 5999 the quotient is 5 while
  // ms0 may already be 6, which the + 1 below allows.
  std::uint32_t ms0 = zsys::MilliClock();
  std::uint64_t prev = us0;
  for (int i = 0; i < 1000; ++i) {
    std::uint64_t now = zsys::MicroClock();
    ASSERT_GE(now, prev);
    prev = now;
  }
  std::uint32_t ms1 = zsys::MilliClock();
  EXPECT_GE(ms1, ms0);
  // Both clocks read the same source: the millisecond clock is the microsecond clock divided.
  EXPECT_LE(static_cast<std::uint64_t>(ms0), us0 / 1000 + 1);
}

TEST(zsysTime, SleepOfOneMillisecondLetsTheMillisecondClockMove) {
  std::uint64_t before = zsys::MicroClock();
  zsys::Sleep(1);
  EXPECT_GE(zsys::MicroClock() - before, 1000u);
  zsys::Sleep(0);  // a plain yield returns
}

TEST(zsysTime, UtcNowIsAPlausibleCalendarDate) {
  const zsys::SystemTime t = zsys::UtcNow();
  EXPECT_GE(t.year, 2020);
  EXPECT_GE(t.month, 1);
  EXPECT_LE(t.month, 12);
  EXPECT_GE(t.day, 1);
  EXPECT_LE(t.day, 31);
  EXPECT_LE(t.hour, 23);
  EXPECT_LE(t.minute, 59);
  // 60 allows for a leap second.
  EXPECT_LE(t.second, 60);
  EXPECT_LE(t.milliseconds, 999);
}
