#include "platform/memory/zsysMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

TEST(zsysMemory, ReservedMemoryIsPageAlignedZeroedAndWritable) {
  const std::size_t page = zsys::PageSize();
  ASSERT_GE(page, 4096u);
  ASSERT_EQ(page & (page - 1), 0u) << "page size is a power of two";

  const std::size_t size = 16 * page;
  auto* p = static_cast<unsigned char*>(zsys::ReserveMemory(size));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % page, 0u);
  for (std::size_t i = 0; i < size; i += 997) EXPECT_EQ(p[i], 0) << "at " << i;
  std::memset(p, 0xAB, size);
  EXPECT_EQ(p[size - 1], 0xAB);
  EXPECT_TRUE(zsys::ReleaseMemory(p, size));
}

// Only whole huge pages inside a range can be held as huge pages: a range of one or more starts on
// a huge page's boundary, and is still released whole or in whole-page parts.
TEST(zsysMemory, ARangeOfAHugePageOrMoreStartsOnAHugePageBoundary) {
  constexpr std::size_t kHugePage = 2 * 1024 * 1024;
  const std::size_t page = zsys::PageSize();
  for (const std::size_t size : {kHugePage, kHugePage + 100 * page + 17, 5 * kHugePage}) {
    SCOPED_TRACE(size);
    auto* p = static_cast<unsigned char*>(zsys::ReserveMemory(size));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHugePage, 0u);
    EXPECT_EQ(p[0], 0);
    EXPECT_EQ(p[size - 1], 0);
    std::memset(p, 0xCD, size);
    const std::size_t head = (size / 2) & ~(page - 1);
    EXPECT_TRUE(zsys::ReleaseMemory(p, head));
    EXPECT_EQ(p[size - 1], 0xCD);
    EXPECT_TRUE(zsys::ReleaseMemory(p + head, size - head));
  }
}

TEST(zsysMemory, RefusesEmptyRequests) {
  EXPECT_EQ(zsys::ReserveMemory(0), nullptr);
  EXPECT_FALSE(zsys::ReleaseMemory(nullptr, 4096));
}
