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

// A sender as level objects are: it starts its signal when it starts and stops it when it stops,
// and fires it from its update once the scene time has reached m_fFireAt.
class zCSignalSenderTestGo : public zCGameObject {
 public:
  zCSignalSenderTestGo() { m_bNeedsUpdate = true; }
  void Start() override {
    zCGameObject::Start();
    m_oSignal.Start(m_pScene);
  }
  void Stop() override {
    m_oSignal.Stop();
    zCGameObject::Stop();
  }
  void Update(const zSTimePair* time) override {
    if (m_bFired || time->m_fTime < m_fFireAt) return;
    m_bFired = true;
    m_oSignal.Fire(zSGameCallContext::FromGameObject(this));
  }
  // The calls as a load leaves them: in the array in this order, then attached.
  void SetCalls(std::initializer_list<zIGameCall*> calls) {
    for (zIGameCall* call : calls) m_oSignal.m_vpCalls.Append(call);
    m_oSignal.AttachAllCalls();
  }

  zCGameCallSignal m_oSignal{this};
  zFloat m_fFireAt = 0.0f;
  bool m_bFired = false;
};

void zUpdateScene(zCGameScene& scene, zFloat dt) {
  const zSTimePair pair{dt, 0.0f};
  scene.Update(&pair);
}

}  // namespace

TEST(GameCallScheduler, OnTheScenesTimeAZeroDelayRunsInTheFiringFrameAndADelayedCallWhenItsTimeComes) {
  zSSignalFixture f;
  auto* sender = f.world.Add<zCSignalSenderTestGo>("Clock", 0);
  sender->SetCalls({zNewTestCall("Half", 0.5f), zNewTestCall("Now", 0.0f)});
  sender->m_fFireAt = 10.0f;
  f.world.scene.Start();
  zTestCallRuns().clear();
  zUpdateScene(f.world.scene, 5.0f);
  EXPECT_TRUE(zTestCallRuns().empty());
  zUpdateScene(f.world.scene, 5.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"Now@Clock"})) << "fired at 10, run by the same update";
  zUpdateScene(f.world.scene, 0.25f);
  EXPECT_EQ(zTestCallRuns().size(), 1u);
  zUpdateScene(f.world.scene, 0.25f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"Now@Clock", "Half@Clock"})) << "at 10.5";
  f.world.scene.Stop();
}

TEST(GameCallScheduler, CallsOfOneSignalDueTogetherRunInArrayOrderAndCallsQueuedOneByOneNewestFirst) {
  zSSignalFixture f;
  auto* sender = f.world.Add<zCSignalSenderTestGo>("Switch", 0);
  zCRecordingTestCall* a = zNewTestCall("A");
  zCRecordingTestCall* b = zNewTestCall("B");
  sender->SetCalls({a, b});
  f.world.scene.Start();
  zTestCallRuns().clear();
  zUpdateScene(f.world.scene, 0.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"A@Switch", "B@Switch"}));

  zTestCallRuns().clear();
  const zSGameCallContext context = zSGameCallContext::FromGameObject(sender);
  f.world.scene.m_oCallScheduler.Schedule(a, context, 1.0f);
  f.world.scene.m_oCallScheduler.Schedule(b, context, 1.0f);
  zUpdateScene(f.world.scene, 1.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"B@Switch", "A@Switch"}));
  f.world.scene.Stop();
}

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

TEST(GameCallScheduler, FiringRunsNothingAndTheDueTimeIsTheDelayAddedInDoublePrecision) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("Tenth", 0.1f));
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.world.scene.m_oTime.m_fTime = 1.0f;
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  EXPECT_TRUE(zTestCallRuns().empty());
  const zSScheduledCall* entry = f.world.scene.m_oCallScheduler.GetFirstDue();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->m_fDueTime, 1.1f);
  f.signal.Stop();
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

TEST(GameCallScheduler, ACallFiredWithoutDelayByARunningCallRunsRightAfterItInTheSamePass) {
  zSSignalFixture f;
  zCGameCallSignal second(nullptr);
  second.AddCall(zNewTestCall("Next"));
  second.Start(&f.world.scene);
  zCRecordingTestCall* first = zNewTestCall("First");
  first->m_pFireOnRun = &second;
  f.signal.AddCall(zNewTestCall("Older"));
  f.signal.AddCall(first);
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.Update(0.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"First@Sender", "Next@Sender", "Older@Sender"})) << "before the older entry due with it";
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

TEST(GameCallScheduler, ACallThatStopsItsSignalDropsTheSignalsCallsDueInTheSameFrame) {
  struct Case {
    const char* what;
    void (*stop)(zCGameCallSignal&);
  } cases[] = {
      {"Stop", [](zCGameCallSignal& signal) { signal.Stop(); }},
      {"zCancelScheduledCalls", [](zCGameCallSignal& signal) { zCancelScheduledCalls(signal); }},
  };
  for (const Case& c : cases) {
    const char* what = c.what;
    void (*stop)(zCGameCallSignal&) = c.stop;
    zSSignalFixture f;
    auto* sender = f.world.Add<zCSignalSenderTestGo>("Trigger", 0);
    zCRecordingTestCall* stopper = zNewTestCall("Stopper");
    stopper->m_fnOnRun = [sender, stop] { stop(sender->m_oSignal); };
    sender->SetCalls({stopper, zNewTestCall("Same frame"), zNewTestCall("Later", 1.0f)});
    f.world.scene.Start();
    zTestCallRuns().clear();
    zUpdateScene(f.world.scene, 0.0f);
    zUpdateScene(f.world.scene, 2.0f);
    EXPECT_EQ(zTestCallRuns(), (Runs{"Stopper@Trigger", "Stopper stop", "Same frame stop", "Later stop"})) << what;
    EXPECT_EQ(sender->m_oSignal.m_pContext, nullptr) << what;
    EXPECT_FALSE(sender->m_oSignal.IsActive()) << what;
    EXPECT_EQ(f.world.scene.m_oCallScheduler.GetFirstDue(), nullptr) << what;
    f.world.scene.Stop();
  }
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
