/*
 * Checks that a null or an empty argument makes opening fail.
 */
#include "common/core/zShellOpen.h"

#include <gtest/gtest.h>

TEST(zShellOpen, OpeningNothingFails) {
  EXPECT_FALSE(zShellOpen(nullptr));
  EXPECT_FALSE(zShellOpenInFolder("", "x"));
}
