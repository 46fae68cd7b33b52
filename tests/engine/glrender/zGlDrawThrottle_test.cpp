#include "engine/glrender/zGlDrawThrottle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A fake driver's fences: numbered marks, and the calls in their order.
std::vector<std::string> g_fenceCalls;
int g_fenceCount = 0;
int g_fenceMarks[16];
bool g_driverHasFences = true;

void* FakePlaceFence() {
  g_fenceCalls.push_back("place " + std::to_string(g_fenceCount + 1));
  if (!g_driverHasFences) return nullptr;
  g_fenceMarks[g_fenceCount] = g_fenceCount + 1;
  return &g_fenceMarks[g_fenceCount++];
}
void FakeFinishFence(void* fence) { g_fenceCalls.push_back("finish " + std::to_string(*static_cast<int*>(fence))); }

const zCGlDrawThrottle::zSCalls kFakeFences = {&FakePlaceFence, &FakeFinishFence};

}  // namespace

class GlDrawThrottle : public testing::Test {
 protected:
  void SetUp() override {
    g_fenceCalls.clear();
    g_fenceCount = 0;
    g_driverHasFences = true;
  }
  static constexpr zUInt64 kSlice = zCGlDrawThrottle::kSliceTriangles;
};

TEST_F(GlDrawThrottle, each_slice_end_waits_for_the_slice_before_it_once_its_own_mark_is_placed) {
  zCGlDrawThrottle throttle(kFakeFences);
  throttle.Drawn(kSlice - 1);
  EXPECT_TRUE(g_fenceCalls.empty()) << "a slice not yet full places nothing";
  throttle.Drawn(1);
  EXPECT_EQ(g_fenceCalls, (std::vector<std::string>{"place 1"}));
  // Small draws add up; the wait comes only at the next slice's end, so that the driver rasters one
  // slice while the next is submitted.
  for (zUInt64 i = 0; i < kSlice / 720; ++i) throttle.Drawn(720);
  EXPECT_EQ(g_fenceCalls.size(), 1u);
  throttle.Drawn(kSlice);
  throttle.Drawn(3 * kSlice);  // one draw larger than a slice closes one slice
  EXPECT_EQ(g_fenceCalls, (std::vector<std::string>{"place 1", "place 2", "finish 1", "place 3", "finish 2"}));
}

TEST_F(GlDrawThrottle, forget_waits_for_the_open_mark_once_and_starts_a_new_slice) {
  zCGlDrawThrottle throttle(kFakeFences);
  throttle.Drawn(kSlice);
  throttle.Drawn(kSlice / 2);
  throttle.Forget();
  throttle.Forget();
  EXPECT_EQ(g_fenceCalls, (std::vector<std::string>{"place 1", "finish 1"}));
  // The half slice counted before is gone with it.
  throttle.Drawn(kSlice / 2);
  EXPECT_EQ(g_fenceCalls.size(), 2u);
  throttle.Drawn(kSlice / 2);
  EXPECT_EQ(g_fenceCalls.back(), "place 2");
}

TEST_F(GlDrawThrottle, without_fences_nothing_is_waited_for_afterwards) {
  g_driverHasFences = false;
  zCGlDrawThrottle throttle(kFakeFences);
  for (int i = 0; i < 3; ++i) throttle.Drawn(kSlice);
  throttle.Forget();
  EXPECT_EQ(g_fenceCalls, (std::vector<std::string>{"place 1", "place 1", "place 1"}));
}
