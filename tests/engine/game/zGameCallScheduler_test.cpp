#include "engine/game/zGameCallScheduler.h"

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::string>;

// A started signal owned by a sender in level A of a test scene.
struct zSSignalFixture {
  zSSignalFixture() {
    zPrepareGameClasses<zCRecordingTestCall>();
    zTestCallRuns().clear();
    sender = world.Add("Sender", 0);
    other = world.Add("Other", 0);
  }

  void Update(zFloat time) {
    const zSTimePair pair{0.0f, time};
    world.scene.RunUpdaters(&pair);
  }

  zSTestWorld world;
  zCGameObject* sender = nullptr;
  zCGameObject* other = nullptr;
  zCGameCallSignal signal{nullptr};
};

}  // namespace

TEST(GameCallScheduler, CallsDueAtTheSameTimeRunNewestFirst) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("A"));
  f.signal.AddCall(zNewTestCall("B"));
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.world.scene.m_oTime.m_fTime = 1.0f;
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.other));
  f.Update(1.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"B@Other", "A@Other", "B@Sender", "A@Sender"}));
  EXPECT_EQ(f.world.scene.m_oCallScheduler.GetFirstDue(), nullptr);
  EXPECT_EQ(f.world.scene.m_oCallScheduler.GetEntryCount(), 0u);
}

TEST(GameCallScheduler, ADelayedCallRunsInTheFirstUpdateAtOrAfterItsDueTime) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("Late", 1.5f));
  f.signal.AddCall(zNewTestCall("Now", 0.0f));
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.world.scene.m_oTime.m_fTime = 1.0f;
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  EXPECT_TRUE(zTestCallRuns().empty()) << "firing runs nothing by itself";
  f.Update(1.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"Now@Sender"}));
  f.Update(2.49f);
  EXPECT_EQ(zTestCallRuns().size(), 1u);
  f.Update(2.5f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"Now@Sender", "Late@Sender"}));
}

TEST(GameCallScheduler, ADisabledCallIsNeverQueued) {
  zSSignalFixture f;
  zCRecordingTestCall* call = zNewTestCall("Off");
  call->m_bEnable = false;
  f.signal.AddCall(call);
  f.signal.Start(&f.world.scene);
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  EXPECT_EQ(f.world.scene.m_oCallScheduler.GetEntryCount(), 0u);
}

TEST(GameCallScheduler, ASignalThatWasNotStartedQueuesNothing) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("A"));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.Update(10.0f);
  EXPECT_TRUE(zTestCallRuns().empty());
}

TEST(GameCallScheduler, ACallQueuedDuringAnUpdateRunsInItWhenDue) {
  zSSignalFixture f;
  zCGameCallSignal second(nullptr);
  second.AddCall(zNewTestCall("Next"));
  second.Start(&f.world.scene);
  zCRecordingTestCall* first = zNewTestCall("First");
  first->m_pFireOnRun = &second;
  f.signal.AddCall(first);
  f.signal.AddCall(zNewTestCall("Older"));
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.Update(0.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"Older@Sender", "First@Sender", "Next@Sender"}));
}

TEST(GameCallScheduler, ACycleWithoutDelayEndsTheUpdateAfterTheCap) {
  zSSignalFixture f;
  zCRecordingTestCall* loop = zNewTestCall("Loop");
  loop->m_pFireOnRun = &f.signal;
  f.signal.AddCall(loop);
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  testing::internal::CaptureStderr();
  f.Update(0.0f);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestCallRuns().size(), zCGameCallScheduler::kMaxRunsPerUpdate);
  EXPECT_NE(log.find("zCGameCallScheduler"), std::string::npos);
  EXPECT_NE(f.world.scene.m_oCallScheduler.GetFirstDue(), nullptr) << "the rest waits for the next update";
  f.signal.Stop();
}

TEST(GameCallScheduler, DestroyingAQueuedCallLeavesNothingToRun) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("Doomed"));
  f.signal.AddCall(zNewTestCall("Kept"));
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  ASSERT_TRUE(f.signal.RemoveCallAt(0, true));
  f.Update(0.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"Doomed stop", "Kept@Sender", "Kept@Sender"}));
}

TEST(GameCallScheduler, StoppingASignalDropsItsQueuedCallsAndStopsThem) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("A"));
  f.signal.AddCall(zNewTestCall("B"));
  f.signal.Start(&f.world.scene);
  EXPECT_EQ(zTestCallRuns(), (Runs{"B start", "A start"}));
  zTestCallRuns().clear();
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.signal.Stop();
  EXPECT_EQ(zTestCallRuns(), (Runs{"B stop", "A stop"}));
  zTestCallRuns().clear();
  f.Update(5.0f);
  EXPECT_TRUE(zTestCallRuns().empty());
  EXPECT_FALSE(f.signal.IsActive());
}

TEST(GameCallScheduler, ClearFreesEveryEntryAndUnscheduleKeepsThemUntilThen) {
  zSSignalFixture f;
  zCRecordingTestCall* call = zNewTestCall("A", 3.0f);
  f.signal.AddCall(call);
  f.signal.Start(&f.world.scene);
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  zCGameCallScheduler& scheduler = f.world.scene.m_oCallScheduler;
  scheduler.Unschedule(call);
  EXPECT_EQ(scheduler.GetFirstDue(), nullptr);
  EXPECT_EQ(scheduler.GetEntryCount(), 2u);
  scheduler.Clear();
  EXPECT_EQ(scheduler.GetEntryCount(), 0u);
}

TEST(GameCallScheduler, TheContextIsSetOnTheSignalOnlyWhileACallRuns) {
  zSSignalFixture f;
  zCRecordingTestCall* call = zNewTestCall("A");
  f.signal.AddCall(call);
  f.signal.Start(&f.world.scene);
  f.sender->m_sGoName = zCString("Moved");
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  EXPECT_EQ(f.signal.m_pContext, nullptr);
  zTestCallRuns().clear();
  f.Update(0.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"A@Moved"}));
  EXPECT_EQ(f.signal.m_pContext, nullptr);
}
