#include "common/core/zHeap.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(zHeap, BlocksAreSixteenByteAlignedAndHugeRequestsAreRefused) {
  void* a = zAlloc(1);
  void* b = zAlloc(100);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(a) % 16, 0u);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % 16, 0u);
  EXPECT_EQ(zAlloc(0xFFFFFFC0u), nullptr);
  EXPECT_EQ(zCalloc(0x10000, 0x10000), nullptr);
  zFree(a);
  zFree(b);
  zFree(nullptr);
}
