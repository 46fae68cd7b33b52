#include "common/core/zProcess.h"

#include <gtest/gtest.h>

TEST(zProcess, WithoutAWindowTheProcessWindowSearchFindsNone) {
  EXPECT_EQ(zFindProcessWindow(), nullptr);
  zwin::Window* found = nullptr;
  EXPECT_TRUE(zFindProcessWindowProc(nullptr, &found));
  EXPECT_EQ(found, nullptr);
}
