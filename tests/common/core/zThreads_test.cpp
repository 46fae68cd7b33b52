/*
 * Checks threads, semaphores and critical sections by passing each thread a pointer to a local
 * object and reading that object after zWaitAndFreeThread. The wait comes first for two reasons:
 * it orders the thread's writes before the checks, and it keeps the local alive for as long as the
 * thread uses it.
 */
#include "common/core/zThreads.h"

#include <gtest/gtest.h>

#include <atomic>

TEST(zThreads, ASuspendedThreadRunsItsEntryOnlyAfterItIsResumed) {
  std::atomic<int> ran{0};
  zCThread* pThread = zCreateThread({0, true}, [](void* p) { ++*static_cast<std::atomic<int>*>(p); }, &ran);
  ASSERT_NE(pThread, nullptr);
  EXPECT_EQ(ran.load(), 0);
  zResumeThread(pThread);
  zWaitAndFreeThread(pThread);
  EXPECT_EQ(ran.load(), 1);
  // Without an entry function no thread is made, and the result is null.
  EXPECT_EQ(zCreateThread({}, nullptr, nullptr), nullptr);
}

TEST(zThreads, ExitingAThreadSkipsTheRestOfItsEntryAndUnwindsItsStack) {
  struct Probe {
    int* pDestroyed;
    ~Probe() { ++*pDestroyed; }
  };
  struct State {
    int destroyed = 0;
    bool after = false;
  } state;
  zCThread* pThread = zCreateThread(
      {},
      [](void* p) {
        State& s = *static_cast<State*>(p);
        // Its destructor counts the unwinding: zExitThread leaves the entry so that locals are
        // still destroyed, but the assignment after it never runs.
        Probe probe{&s.destroyed};
        zExitThread();
        s.after = true;
      },
      &state);
  zWaitAndFreeThread(pThread);
  EXPECT_EQ(state.destroyed, 1);
  EXPECT_FALSE(state.after);
}

TEST(zThreads, ASemaphoreCountsUpToItsMaximumAndATimedWaitOnZeroFails) {
  // The argument is the maximum; the count starts at 0, so the first wait fails and the third
  // release is refused.
  zCSemaphore sem(2);
  EXPECT_FALSE(sem.Wait(0u));
  EXPECT_TRUE(sem.Release());
  EXPECT_TRUE(sem.Release());
  EXPECT_FALSE(sem.Release());
  EXPECT_EQ(sem.GetCount(), 2u);
  sem.Wait();
  EXPECT_TRUE(sem.Wait(0u));
  EXPECT_EQ(sem.GetCount(), 0u);

  zCSemaphore unbounded;
  for (zUInt32 i = 0; i < zCSemaphore::kDefaultMaximum; ++i) ASSERT_TRUE(unbounded.Release());
  EXPECT_FALSE(unbounded.Release());
}

TEST(zThreads, AReleaseFromAnotherThreadWakesAWaiter) {
  zCSemaphore sem;
  zCThread* pThread = zCreateThread({}, [](void* p) { static_cast<zCSemaphore*>(p)->Release(); }, &sem);
  sem.Wait();
  zWaitAndFreeThread(pThread);
  EXPECT_EQ(sem.GetCount(), 0u);
}

TEST(zThreads, ACriticalSectionIsReentrantForItsHolderAndRefusedToOthers) {
  zCCriticalSection cs;
  cs.Enter();
  EXPECT_TRUE(cs.TryEnter());
  struct Tries {
    zCCriticalSection* pCs;
    bool bTry = true, bTryFor = true;
  } tries{&cs};
  zWaitAndFreeThread(zCreateThread(
      {},
      [](void* p) {
        Tries& t = *static_cast<Tries*>(p);
        t.bTry = t.pCs->TryEnter();
        t.bTryFor = t.pCs->TryEnterFor(0);
      },
      &tries));
  EXPECT_FALSE(tries.bTry);
  EXPECT_FALSE(tries.bTryFor);
  // The holder entered twice, so it takes two calls to Leave before another thread can get in.
  cs.Leave();
  cs.Leave();

  zWaitAndFreeThread(zCreateThread(
      {},
      [](void* p) {
        Tries& t = *static_cast<Tries*>(p);
        t.bTryFor = t.pCs->TryEnterFor(1000);
        if (t.bTryFor) t.pCs->Leave();
      },
      &tries));
  // The first thread left this flag false, so true can only come from the second one.
  EXPECT_TRUE(tries.bTryFor);
}
