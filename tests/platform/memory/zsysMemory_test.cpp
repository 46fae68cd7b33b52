#include "platform/memory/zsysMemory.h"

#include <gtest/gtest.h>

#include <sys/mman.h>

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
  EXPECT_FALSE(zsys::PreparePagesForWrite(p, size)) << "a released range is not there to prepare";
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

// Preparing pages for a write makes every page the range touches present, and keeps every byte
// they hold, its neighbours' bytes in the pages at either end too. It is only a hint (a system
// without it answers false), and refuses ranges that are not there.
TEST(zsysMemory, PreparingPagesForAWriteKeepsTheirBytes) {
  const std::size_t page = zsys::PageSize();
  const std::size_t size = 8 * page;
  auto* p = static_cast<unsigned char*>(zsys::ReserveMemory(size));
  ASSERT_NE(p, nullptr);
  p[0] = 0x11;
  p[3 * page + 5] = 0x22;
  p[size - 1] = 0x33;
  struct Case {
    std::size_t at, length;
  };
  for (const Case c : {Case{0, size}, Case{3, 2 * page}, Case{page + 7, 1}, Case{size - 1, 1}}) {
    SCOPED_TRACE(c.at);
    zsys::PreparePagesForWrite(p + c.at, c.length);
    EXPECT_EQ(p[0], 0x11);
    EXPECT_EQ(p[3 * page + 5], 0x22);
    EXPECT_EQ(p[size - 1], 0x33);
    EXPECT_EQ(p[page + 7], 0);
  }
  std::memset(p, 0x5A, size);
  EXPECT_EQ(p[size / 2], 0x5A);

  auto* fresh = static_cast<unsigned char*>(zsys::ReserveMemory(size));
  ASSERT_NE(fresh, nullptr);
  if (zsys::PreparePagesForWrite(fresh + page + 7, 3 * page)) {
    unsigned char present[8] = {};
    ASSERT_EQ(mincore(fresh, size, present), 0);
    for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(present[i] & 1, 1) << "page " << i;
    EXPECT_EQ(present[6] & 1, 0) << "a page outside the range is left to its first store";
  }
  EXPECT_EQ(fresh[2 * page], 0);
  EXPECT_TRUE(zsys::ReleaseMemory(fresh, size));

  EXPECT_FALSE(zsys::PreparePagesForWrite(nullptr, page));
  EXPECT_FALSE(zsys::PreparePagesForWrite(p, 0));
  EXPECT_TRUE(zsys::ReleaseMemory(p, size));
  EXPECT_FALSE(zsys::PreparePagesForWrite(p, size)) << "a released range is not there to prepare";
}
