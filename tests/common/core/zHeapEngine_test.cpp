// The engine heap itself, reached directly so that these hold in the sanitizer build too. The heap
// is one per process and cannot be reset, so the tests that count on an unused heap (its layout,
// footprint and statistics) run in a new process of this program: see zRunInAFreshProcess.
#include "common/core/zHeapEngine.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t KiB = 1024;
constexpr std::size_t MiB = 1024 * KiB;
constexpr std::size_t kGranularity = 64 * KiB;

using zByte = unsigned char;

}  // namespace

TEST(zHeapEngine, ANeverUsedHeapReportsAllZeroStatistics) {
  zRunInAFreshProcess([] {
    const zSHeapStats stats = zheap::Stats();
    const zSHeapStats zero{};
    EXPECT_EQ(std::memcmp(&stats, &zero, sizeof stats), 0);
    EXPECT_EQ(zheap::Footprint(), 0u);
    EXPECT_EQ(zheap::MaxFootprint(), 0u);
  });
}

TEST(zHeapEngine, ChunksAreSixteenByteMultiplesWithAnEightByteHeadAndNeverBelow32Bytes) {
  zRunInAFreshProcess([] {
    struct Case {
      std::size_t request, usable;
    };
    const Case cases[] = {{0, 24}, {1, 24}, {23, 24}, {24, 24}, {25, 40}, {40, 40}, {41, 56},
                          {232, 232}, {233, 248}, {1000, 1000}, {1001, 1016}};
    for (const Case& c : cases) {
      void* p = zheap::Alloc(c.request);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(zheap::UsableSize(p), c.usable) << "request " << c.request;
      zheap::Free(p);
    }
    // Neighbours carved from the top lie one chunk apart: the smallest chunk takes 32 bytes.
    auto* a = static_cast<zByte*>(zheap::Alloc(1));
    auto* b = static_cast<zByte*>(zheap::Alloc(1));
    auto* c = static_cast<zByte*>(zheap::Alloc(25));
    auto* d = static_cast<zByte*>(zheap::Alloc(1));
    EXPECT_EQ(b - a, 32);
    EXPECT_EQ(c - b, 32);
    EXPECT_EQ(d - c, 48);
    for (void* p : {a, b, c, d}) zheap::Free(p);
    EXPECT_EQ(zheap::UsableSize(nullptr), 0u);
  });
}

TEST(zHeapEngine, ReallocStaysInPlaceWhereTheChunkAllows) {
  zRunInAFreshProcess([] {
    void* guard = zheap::Alloc(16);
    // Shrinking a segment block keeps its address and contents.
    auto* p = static_cast<zByte*>(zheap::Alloc(1000));
    std::memset(p, 0x5A, 1000);
    EXPECT_EQ(zheap::Realloc(p, 100), p);
    EXPECT_EQ(zheap::UsableSize(p), 104u);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0x5A);
    // The last block before the top grows into the top.
    EXPECT_EQ(zheap::Realloc(p, 20000), p);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(p[i], 0x5A);
    zheap::Free(p);

    // A block with its own mapping keeps it when the new size wastes at most two granularity units...
    auto* m = static_cast<zByte*>(zheap::Alloc(300 * KiB));
    std::memset(m, 0x33, 300 * KiB);
    EXPECT_EQ(zheap::Realloc(m, 200 * KiB), m);
    // ... and moves into a segment when it becomes small.
    auto* s = static_cast<zByte*>(zheap::Realloc(m, 100));
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s, m);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(s[i], 0x33);
    zheap::Free(s);
    zheap::Free(guard);
  });
}

// A block with a mapping of its own that grows or shrinks to another size of its own mapping
// resizes that mapping: the contents stay, and the old and the new range are never held at once.
TEST(zHeapEngine, ABlockWithAMappingOfItsOwnResizesItsMapping) {
  zRunInAFreshProcess([] {
    void* warm = zheap::Alloc(16);
    const std::size_t base = zheap::Footprint();
    auto* p = static_cast<zByte*>(zheap::Alloc(300 * KiB));
    ASSERT_NE(p, nullptr);
    for (std::size_t i = 0; i < 300 * KiB; ++i) p[i] = static_cast<zByte>(i * 7);
    struct Step {
      std::size_t size, footprint;  // the mapping: the size with its overhead, padded to whole units
    };
    const Step steps[] = {{3 * MiB, 3 * MiB + kGranularity}, {8 * MiB, 8 * MiB + kGranularity},
                          {1 * MiB, 1 * MiB + kGranularity}};
    std::size_t kept = 300 * KiB;
    for (const Step& step : steps) {
      SCOPED_TRACE(step.size);
      auto* q = static_cast<zByte*>(zheap::Realloc(p, step.size));
      ASSERT_NE(q, nullptr);
      p = q;
      for (std::size_t i = 0; i < kept; ++i) ASSERT_EQ(p[i], static_cast<zByte>(i * 7));
      EXPECT_EQ(zheap::Footprint() - base, step.footprint);
      EXPECT_EQ(zheap::UsableSize(p), step.footprint - 48);
      std::memset(p + kept, 0, step.size > kept ? step.size - kept : 0);
      kept = std::min(kept, step.size);
    }
    EXPECT_EQ(zheap::MaxFootprint(), base + 8 * MiB + kGranularity) << "no range was held twice";
    zheap::Free(p);
    EXPECT_EQ(zheap::Footprint(), base);
    zheap::Free(warm);
  });
}

TEST(zHeapEngine, BlocksOf256KiBGetAMappingOfTheirOwnAndSmallerOnesComeFromSegments) {
  zRunInAFreshProcess([] {
    void* warm = zheap::Alloc(16);
    const std::size_t base = zheap::Footprint();
    EXPECT_EQ(base, kGranularity);

    // 256 KiB + 8 bytes of head, padded, + the mapping's own overhead, rounded down after adding a
    // whole granularity unit: five units.
    void* big = zheap::Alloc(256 * KiB);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(zheap::Footprint() - base, 5 * kGranularity);
    EXPECT_EQ(zheap::UsableSize(big), 5 * kGranularity - 48);
    std::memset(big, 1, 256 * KiB);
    zheap::Free(big);
    EXPECT_EQ(zheap::Footprint(), base);

    // An aligned block with its own mapping keeps the whole mapping and gives it all back.
    void* aligned = zheap::AllocAligned(300 * KiB, 4096);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned) % 4096, 0u);
    EXPECT_GT(zheap::Footprint(), base);
    zheap::Free(aligned);
    EXPECT_EQ(zheap::Footprint(), base);

    // 255 KiB stays below the mapping threshold: the heap grows by a segment region and keeps it.
    void* seg = zheap::Alloc(255 * KiB);
    ASSERT_NE(seg, nullptr);
    EXPECT_EQ(zheap::UsableSize(seg), 255 * KiB + 8);
    const std::size_t grown = zheap::Footprint();
    EXPECT_EQ(grown - base, 4 * kGranularity);
    zheap::Free(seg);
    EXPECT_EQ(zheap::Footprint(), grown);
    EXPECT_EQ(zheap::MaxFootprint(), base + 5 * kGranularity) << "the highest footprint was with the mapping";
    zheap::Free(warm);
  });
}

TEST(zHeapEngine, ABlockOfTheWholeHugePagesCapacityTakesWholeHugePagesAndOneByteMoreTakesAnother) {
  zRunInAFreshProcess([] {
    void* warm = zheap::Alloc(16);
    const std::size_t base = zheap::Footprint();
    // The mapping's own overhead (its head, fence post and alignment) comes off the last huge page.
    struct Case {
      std::size_t bytes, capacity;
    };
    const Case cases[] = {{1, 2 * MiB - 72},          {300 * KiB, 2 * MiB - 72},    {2 * MiB - 72, 2 * MiB - 72},
                          {2 * MiB - 71, 4 * MiB - 72}, {2 * MiB, 4 * MiB - 72},        {5 * MiB + 3, 6 * MiB - 72}};
    for (const Case& c : cases) {
      SCOPED_TRACE(c.bytes);
      const std::size_t capacity = zheap::WholeHugePagesCapacity(c.bytes);
      EXPECT_EQ(capacity, c.capacity);
      void* block = zheap::Alloc(capacity);
      ASSERT_NE(block, nullptr);
      const std::size_t taken = zheap::Footprint() - base;
      EXPECT_EQ(taken % (2 * MiB), 0u) << "whole huge pages";
      EXPECT_GE(zheap::UsableSize(block), capacity);
      void* more = zheap::Alloc(capacity + 1);
      ASSERT_NE(more, nullptr);
      EXPECT_GT(zheap::Footprint() - base - taken, taken) << "one byte more takes part of another huge page";
      zheap::Free(more);
      zheap::Free(block);
      EXPECT_EQ(zheap::Footprint(), base);
    }
    zheap::Free(warm);
  });
}

TEST(zHeapEngine, TheGranularityIsAPowerOfTwoNoSmallerThanAPage) {
  zRunInAFreshProcess([] {
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    struct Case {
      int value, accepted;
    };
    const Case refused[] = {{static_cast<int>(page / 2), 0}, {static_cast<int>(page - 1), 0},
                            {static_cast<int>(3 * kGranularity), 0}, {3, 0}, {0, 0}, {-1, 0}};
    for (const Case& c : refused) EXPECT_EQ(zheap::SetParam(zHEAP_PARAM_GRANULARITY, c.value), c.accepted) << c.value;
    EXPECT_EQ(zheap::SetParam(-4, 1), 0) << "unknown code";

    // The refused values changed nothing: a mapping is still rounded to 64 KiB.
    std::size_t before = zheap::Footprint();
    void* p = zheap::Alloc(256 * KiB);
    EXPECT_EQ(zheap::Footprint() - before, 5 * kGranularity);
    zheap::Free(p);

    ASSERT_EQ(zheap::SetParam(zHEAP_PARAM_GRANULARITY, static_cast<int>(MiB)), 1);
    before = zheap::Footprint();
    p = zheap::Alloc(256 * KiB);
    EXPECT_EQ(zheap::Footprint() - before, MiB);
    zheap::Free(p);

    // The mapping threshold decides which requests get a mapping of their own.
    ASSERT_EQ(zheap::SetParam(zHEAP_PARAM_GRANULARITY, static_cast<int>(kGranularity)), 1);
    ASSERT_EQ(zheap::SetParam(zHEAP_PARAM_MAP_THRESHOLD, static_cast<int>(16 * KiB)), 1);
    before = zheap::Footprint();
    p = zheap::Alloc(20 * KiB);
    EXPECT_EQ(zheap::UsableSize(p), kGranularity - 48);
    zheap::Free(p);
    EXPECT_EQ(zheap::Footprint(), before);
  });
}

namespace {

// Makes sure nothing can be mapped at `page`: either it is taken already or we take it.
::testing::AssertionResult Occupy(zByte* page) {
  const std::size_t size = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* r = mmap(page, size, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED_NOREPLACE, -1, 0);
  if (r == page) return ::testing::AssertionSuccess();
  if (r == MAP_FAILED && errno == EEXIST) return ::testing::AssertionSuccess();
  if (r != MAP_FAILED) munmap(r, size);
  return ::testing::AssertionFailure() << "could not occupy " << static_cast<void*>(page);
}

}  // namespace

class zHeapEngineTrim : public ::testing::TestWithParam<bool> {};

// A heap with two segments: the first holds one small block, the second a 3 MiB block. Freeing the
// small block leaves the first segment wholly free; freeing the big one lifts the top above the trim
// threshold, which releases the first segment -- unless an earlier trim released nothing.
TEST_P(zHeapEngineTrim, AfterATrimThatReleasedNothingFreesNoLongerTrim) {
  static bool s_bTrimFirst;
  s_bTrimFirst = GetParam();
  zRunInAFreshProcess([] {
    const bool trimFirst = s_bTrimFirst;
    void* first = zheap::Alloc(16);
    ASSERT_EQ(zheap::Footprint(), kGranularity);
    zByte* segment = static_cast<zByte*>(first) - 16;
    // Keep the next region away from the first segment so that it cannot join it.
    ASSERT_TRUE(Occupy(segment - sysconf(_SC_PAGESIZE)));
    ASSERT_TRUE(Occupy(segment + kGranularity));
    ASSERT_EQ(zheap::SetParam(zHEAP_PARAM_MAP_THRESHOLD, 0x7FFFFFFF), 1);

    void* big = zheap::Alloc(3 * MiB);
    ASSERT_NE(big, nullptr);
    ASSERT_EQ(zheap::UsableSize(big), 3 * MiB + 8) << "the big block must come from a segment";

    if (trimFirst) {
      EXPECT_EQ(zheap::Trim(0), 0) << "nothing can be released while both segments are used";
    }
    zheap::Free(first);
    const std::size_t before = zheap::Footprint();
    zheap::Free(big);

    if (trimFirst) {
      EXPECT_EQ(zheap::Footprint(), before);
      EXPECT_EQ(zheap::Trim(0), 1) << "an explicit trim still releases the free segment";
      EXPECT_EQ(zheap::Footprint(), before - kGranularity);
    } else {
      EXPECT_EQ(zheap::Footprint(), before - kGranularity);
    }
    EXPECT_EQ(zheap::Trim(SIZE_MAX), 0);
  });
}

INSTANTIATE_TEST_SUITE_P(, zHeapEngineTrim, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "TrimmedFirst" : "NotTrimmedFirst"; });

TEST(zHeapEngine, StatisticsAddUpAndPrintAsThreeLines) {
  zRunInAFreshProcess([] {
    void* keep[6];
    for (int i = 0; i < 6; ++i) keep[i] = zheap::Alloc(100 + i * 300);
    void* mapped = zheap::Alloc(MiB);
    zheap::Free(keep[1]);
    zheap::Free(keep[3]);

    const zSHeapStats s = zheap::Stats();
    EXPECT_EQ(s.segmentBytes + s.mappedBytes, zheap::Footprint());
    EXPECT_EQ(s.inUseBytes + s.freeBytes, zheap::Footprint());
    EXPECT_EQ(s.maxFootprint, zheap::MaxFootprint());
    EXPECT_EQ(s.freeChunks, 3u) << "two freed blocks and the top";
    EXPECT_GE(s.mappedBytes, MiB);
    // The top, the 80 bytes kept at the end of the segment and the two freed chunks (416 and 1008).
    EXPECT_EQ(s.freeBytes, s.topBytes + 80 + 416 + 1008);
    EXPECT_EQ(s.unused0 + s.unused1 + s.unused2, 0u);

    testing::internal::CaptureStderr();
    zheap::PrintStats();
    const std::string printed = testing::internal::GetCapturedStderr();
    char expected[256];
    std::snprintf(expected, sizeof expected, "max system bytes = %10zu\nsystem bytes     = %10zu\nin use bytes     = %10zu\n",
                  s.maxFootprint, zheap::Footprint(), s.inUseBytes);
    EXPECT_EQ(printed, expected);

    zheap::Free(mapped);
    for (int i : {0, 2, 4, 5}) zheap::Free(keep[i]);
  });
}

TEST(zHeapEngine, GroupedBlocksAreAdjacentChunksOfOneRequest) {
  const std::size_t sizes[] = {10, 100, 200 * KiB, 200 * KiB};
  void** blocks = zheap::AllocGroup(4, sizes, nullptr);
  ASSERT_NE(blocks, nullptr);
  for (int i = 0; i < 3; ++i) {
    // Usable size plus the next chunk's 8-byte head.
    EXPECT_EQ(static_cast<zByte*>(blocks[i + 1]) - static_cast<zByte*>(blocks[i]),
              static_cast<std::ptrdiff_t>(zheap::UsableSize(blocks[i]) + 8));
  }
  // No block of a group has a mapping of its own, even when the group is larger than the threshold.
  EXPECT_EQ(zheap::UsableSize(blocks[2]), 200 * KiB + 8);
  EXPECT_EQ(static_cast<zByte*>(static_cast<void*>(blocks)) - static_cast<zByte*>(blocks[3]),
            static_cast<std::ptrdiff_t>(zheap::UsableSize(blocks[3]) + 8))
      << "the pointer array follows the last block";
  for (int i = 0; i < 4; ++i) zheap::Free(blocks[i]);
  zheap::Free(blocks);

  void* none = zheap::AllocGroup(0, sizes, nullptr);
  EXPECT_EQ(zheap::UsableSize(none), 24u);
  zheap::Free(none);
}

// ---- small blocks given back -------------------------------------------------------------------

TEST(zHeapEngine, ASmallBlockGivenBackServesTheNextRequestOfItsSizeFirst) {
  zRunInAFreshProcess([] {
    void* a = zheap::Alloc(100);
    void* b = zheap::Alloc(100);
    void* c = zheap::Alloc(100);
    void* guard = zheap::Alloc(100);
    zheap::Free(b);
    EXPECT_EQ(zheap::UsableSize(b), 0u) << "a block given back is no longer in use";
    void* other = zheap::Alloc(40);
    EXPECT_NE(other, b) << "a request of another size does not take it";
    EXPECT_EQ(zheap::Alloc(100), b);
    // The last given back is the first given out again.
    zheap::Free(a);
    zheap::Free(c);
    EXPECT_EQ(zheap::Alloc(100), c);
    EXPECT_EQ(zheap::Alloc(100), a);
    for (void* p : {a, b, c, guard, other}) zheap::Free(p);
  });
}

// 400 blocks of 100 bytes (112-byte chunks) fill most of the first 64 KiB region; given back, they
// wait unmerged, yet every other use of the heap finds their room before the heap grows.
TEST(zHeapEngine, SmallBlocksGivenBackMergeBeforeTheHeapGrowsOrCountsItsMemory) {
  zRunInAFreshProcess([] {
    constexpr int kCount = 400;
    std::vector<void*> blocks(kCount);
    for (void*& p : blocks) p = zheap::Alloc(100);
    const std::size_t footprint = zheap::Footprint();
    ASSERT_EQ(footprint, kGranularity);
    for (void* p : blocks) zheap::Free(p);

    // The statistics count them as free: all merged with the top again.
    zSHeapStats s = zheap::Stats();
    EXPECT_EQ(s.freeChunks, 1u);
    EXPECT_EQ(s.inUseBytes, 0u);

    // A large request takes their place.
    void* big = zheap::Alloc(40000);
    EXPECT_EQ(big, blocks[0]);
    EXPECT_EQ(zheap::Footprint(), footprint);
    zheap::Free(big);

    // So do small requests of another size, once the top is used up.
    for (void*& p : blocks) p = zheap::Alloc(100);
    for (void* p : blocks) zheap::Free(p);
    std::vector<void*> others(600);
    for (void*& p : others) {
      p = zheap::Alloc(50);
      ASSERT_NE(p, nullptr);
    }
    EXPECT_EQ(zheap::Footprint(), footprint);
    for (void* p : others) zheap::Free(p);
    s = zheap::Stats();
    EXPECT_EQ(s.freeChunks, 1u);
    EXPECT_EQ(s.inUseBytes, 0u);
  });
}

// The first segment filled with small blocks of many sizes, given back in random order while a big
// block keeps a second segment in use: freeing the big block lifts the top above the trim threshold,
// and the blocks waiting unmerged must merge into one free chunk for the first segment to go back.
TEST(zHeapEngine, ASegmentOfSmallBlocksGivenBackGoesBackToTheSystem) {
  zRunInAFreshProcess([] {
    std::vector<void*> blocks{zheap::Alloc(16)};
    ASSERT_EQ(zheap::Footprint(), kGranularity);
    zByte* segment = static_cast<zByte*>(blocks[0]) - 16;
    ASSERT_TRUE(Occupy(segment - sysconf(_SC_PAGESIZE)));
    ASSERT_TRUE(Occupy(segment + kGranularity));
    ASSERT_EQ(zheap::SetParam(zHEAP_PARAM_MAP_THRESHOLD, 0x7FFFFFFF), 1);

    std::mt19937 rng(20261215u);
    for (std::size_t used = 0; used < 50 * KiB;) {
      blocks.push_back(zheap::Alloc(16 + rng() % 217));
      used += zheap::UsableSize(blocks.back()) + 8;
    }
    ASSERT_EQ(zheap::Footprint(), kGranularity) << "every small block must lie in the first segment";
    void* big = zheap::Alloc(3 * MiB);
    ASSERT_EQ(zheap::UsableSize(big), 3 * MiB + 8) << "the big block must come from a segment";

    std::shuffle(blocks.begin(), blocks.end(), rng);
    for (void* p : blocks) zheap::Free(p);
    const std::size_t before = zheap::Footprint();
    zheap::Free(big);
    EXPECT_EQ(zheap::Footprint(), before - kGranularity);
  });
}

// ---- damage ------------------------------------------------------------------------------------

namespace {

alignas(16) zByte g_foreign[256];

constexpr char kStopLine[] = "engine heap: damaged heap structure, process stopped";

// A block outside the heap whose head and neighbour look like those of a block in use: only the
// address check can tell.
void* ForgedBlock() {
  std::size_t* words = reinterpret_cast<std::size_t*>(g_foreign + 48);
  words[1] = 32 | 3;  // size 32, in use, previous in use
  words[5] = 48 | 3;  // the next chunk records the forged one as in use
  return g_foreign + 64;
}

void FreeForeign() {
  zheap::Free(zheap::Alloc(32));
  zheap::Free(ForgedBlock());
}

void FreeTwice() {
  void* a = zheap::Alloc(100);
  void* b = zheap::Alloc(100);
  void* c = zheap::Alloc(100);
  zheap::Free(b);
  zheap::Free(b);
  zheap::Free(a);
  zheap::Free(c);
}

void FreeInsideABlock() {
  auto* p = static_cast<zByte*>(zheap::Alloc(256));
  std::memset(p, 0, 256);
  zheap::Free(p + 64);
}

void FreeAfterOverrun() {
  auto* a = static_cast<zByte*>(zheap::Alloc(24));
  void* b = zheap::Alloc(24);
  std::memset(a, 0, 32);  // 8 bytes past the block: the next chunk's head
  zheap::Free(a);
  zheap::Free(b);
}

void ReallocFreed() {
  void* a = zheap::Alloc(100);
  void* b = zheap::Alloc(100);
  zheap::Free(a);
  zheap::Realloc(a, 200);
  zheap::Free(b);
}

void ReallocForeign() {
  zheap::Free(zheap::Alloc(32));
  zheap::Realloc(ForgedBlock(), 100);
}

void TrapHandlerThatAllocates(int) {
  void* p = zheap::Alloc(64);
  static const char line[] = "allocated after the stop\n";
  ssize_t n = write(STDERR_FILENO, line, sizeof line - 1);
  (void)n;
  _exit(p ? 42 : 43);
}

}  // namespace

TEST(zHeapEngineDeathTest, DamageStopsTheProcess) {
  struct Case {
    const char* name;
    void (*run)();
  };
  const Case cases[] = {
      {"a pointer the heap never gave out", FreeForeign},
      {"a block freed twice", FreeTwice},
      {"a pointer into the middle of a block", FreeInsideABlock},
      {"a block whose neighbour's head was overwritten", FreeAfterOverrun},
      {"a reallocation of a foreign pointer", ReallocForeign},
      {"a reallocation of a block given back", ReallocFreed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_DEATH(c.run(), kStopLine);
  }
}

TEST(zHeapEngineDeathTest, TheStopReleasesTheHeapLockSoThatTheCrashHandlerCanAllocate) {
  EXPECT_EXIT(
      {
        std::signal(SIGTRAP, TrapHandlerThatAllocates);
        FreeForeign();
      },
      ::testing::ExitedWithCode(42), "damaged heap structure.*allocated after the stop");
}

// ---- threads -----------------------------------------------------------------------------------

TEST(zHeapEngine, ThreadsSharingTheHeapNeverSeeACorruptedByte) {
  constexpr int kThreads = 8;
  constexpr int kOps = 100000;
  constexpr int kSlots = 48;
  std::atomic<long> corrupted{0};
  std::atomic<long> failed{0};

  auto worker = [&](int id) {
    std::mt19937 rng(1234u + static_cast<unsigned>(id));
    struct Slot {
      zByte* p = nullptr;
      std::size_t size = 0;
      zByte tag = 0;
    };
    std::vector<Slot> slots(kSlots);
    auto pickSize = [&]() -> std::size_t {
      const unsigned r = rng() % 1000;
      if (r < 800) return rng() % 257;
      if (r < 960) return 257 + rng() % 8000;
      if (r < 995) return 8 * KiB + rng() % (100 * KiB);
      return 200 * KiB + rng() % (200 * KiB);
    };
    auto fill = [](Slot& s) {
      for (std::size_t i = 0; i < s.size; ++i) s.p[i] = static_cast<zByte>(s.tag + i);
    };
    auto intact = [](const Slot& s, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i)
        if (s.p[i] != static_cast<zByte>(s.tag + i)) return false;
      return true;
    };
    for (int op = 0; op < kOps; ++op) {
      Slot& s = slots[rng() % kSlots];
      if (s.p) {
        if (!intact(s, s.size)) ++corrupted;
        if (rng() % 3 == 0) {
          const std::size_t size = pickSize();
          auto* q = static_cast<zByte*>(zheap::Realloc(s.p, size));
          if (!q) {
            ++failed;
            continue;
          }
          s.p = q;
          if (!intact(s, std::min(size, s.size))) ++corrupted;
          s.size = size;
          fill(s);
        } else {
          zheap::Free(s.p);
          s.p = nullptr;
        }
      } else {
        s.size = pickSize();
        s.tag = static_cast<zByte>(id * 31 + op);
        const unsigned kind = rng() % 10;
        s.p = static_cast<zByte*>(kind == 0 ? zheap::AllocAligned(s.size, 64 << (rng() % 4))
                                  : kind == 1 ? zheap::Calloc(1, s.size)
                                              : zheap::Alloc(s.size));
        if (!s.p) {
          ++failed;
          continue;
        }
        fill(s);
      }
    }
    for (Slot& s : slots) {
      if (!s.p) continue;
      if (!intact(s, s.size)) ++corrupted;
      zheap::Free(s.p);
    }
  };

  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) threads.emplace_back(worker, i);
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(corrupted.load(), 0);
  EXPECT_EQ(failed.load(), 0);
}
