/*
 * Checks that keeping the display awake is a flag and not a count, so one allow call undoes two
 * keep calls, and that the screen saver reads as its opposite.
 */
#include "common/core/zDisplayAwake.h"

#include <gtest/gtest.h>

TEST(zDisplayAwake, TheDisplayAwakeFlagChangesOnceEachWay) {
  EXPECT_FALSE(zIsDisplayKeptAwake());
  zKeepDisplayAwake();
  zKeepDisplayAwake();
  EXPECT_TRUE(zIsDisplayKeptAwake());
  zAllowDisplaySleep();
  EXPECT_FALSE(zIsDisplayKeptAwake());
}

TEST(zDisplayAwake, TheScreenSaverIsActiveExceptWhileTheDisplayIsKeptAwake) {
  EXPECT_TRUE(zIsScreenSaverActive());
  zKeepDisplayAwake();
  EXPECT_FALSE(zIsScreenSaverActive());
  zAllowDisplaySleep();
  EXPECT_TRUE(zIsScreenSaverActive());
}
