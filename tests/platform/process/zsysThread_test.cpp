#include "platform/process/zsysThread.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <cstdint>
#include <thread>

namespace {

std::uint64_t g_seenMask = 0;
int g_calls = 0;
bool RecordMask(std::uint64_t mask) {
  g_seenMask = mask;
  ++g_calls;
  return true;
}

}  // namespace

TEST(zsysThread, AnInstalledHookSeesTheMaskAndRemovingItRestoresTheSystemCall) {
  g_calls = 0;
  EXPECT_EQ(zsys::SetAffinityHook(RecordMask), nullptr);
  EXPECT_TRUE(zsys::SetCurrentThreadAffinityMask(0x5));
  EXPECT_EQ(g_seenMask, 0x5u);
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(zsys::SetAffinityHook(nullptr), &RecordMask);
  // Without the hook an empty mask reaches the system routine, which refuses it.
  EXPECT_FALSE(zsys::SetCurrentThreadAffinityMask(0));
  EXPECT_EQ(g_calls, 1);
}

TEST(zsysThread, TheThreadIsPinnedToTheProcessorsOfTheMaskThatExist) {
  // Runs on its own thread so the test process keeps its affinity.
  std::thread worker([] {
    cpu_set_t allowed;
    ASSERT_EQ(sched_getaffinity(0, sizeof(allowed), &allowed), 0);
    int cpu = 0;
    while (cpu < 64 && !CPU_ISSET(cpu, &allowed)) ++cpu;
    ASSERT_LT(cpu, 64);
    long configured = sysconf(_SC_NPROCESSORS_CONF);

    // A bit above the machine's processors is left out instead of failing the whole mask.
    std::uint64_t mask = std::uint64_t{1} << cpu;
    if (configured < 64) mask |= std::uint64_t{1} << 63;
    ASSERT_TRUE(zsys::ApplyThreadAffinityMask(mask));
    cpu_set_t now;
    ASSERT_EQ(pthread_getaffinity_np(pthread_self(), sizeof(now), &now), 0);
    EXPECT_EQ(CPU_COUNT(&now), 1);
    EXPECT_TRUE(CPU_ISSET(cpu, &now));

    if (configured < 64) {
      EXPECT_FALSE(zsys::ApplyThreadAffinityMask(std::uint64_t{1} << 63));
    }
    EXPECT_FALSE(zsys::ApplyThreadAffinityMask(0));
  });
  worker.join();
}
