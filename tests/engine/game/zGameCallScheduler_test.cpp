/*
 * Checks when and in what order calls fired through a signal are run by the scene's scheduler.
 * Firing only queues entries with a due time; a later update runs those that are due, with entries
 * of equal time taken newest first. The tests read the shared record that the recording calls
 * append to, and clear it after starting a signal because starts and stops are recorded too. The
 * first part goes through scenes and signals, including calls that fire, stop or destroy others;
 * the last part compares the scheduler with a simple sorted list over thousands of random updates.
 */
#include "engine/game/zGameCallScheduler.h"

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Runs = std::vector<std::string>;

// A started signal owned by a sender in level A of a test scene.
struct zSSignalFixture {
  zSSignalFixture() {
    zPrepareGameClasses<zCRecordingTestCall>();
    // The record is shared by all tests in the process, so what an earlier one left has to go.
    zTestCallRuns().clear();
    sender = world.Add("Sender", 0);
    other = world.Add("Other", 0);
  }

  // Runs the scene's updaters with the given time and does not advance the scene's clock. Tests
  // that need the firing time to match set m_oTime themselves.
  void Update(zFloat time) {
    const zSTimePair pair{0.0f, time};
    world.scene.RunUpdaters(&pair);
  }

  // Declared before the signal, so the signal is destroyed first, while the scene it was started
  // in still exists.
  zSTestWorld world;
  zCGameObject* sender = nullptr;
  zCGameObject* other = nullptr;
  zCGameCallSignal signal{nullptr};
};

// A sender as level objects are: it starts its signal when it starts and stops it when it stops,
// and fires it from its update once the scene time has reached m_fFireAt.
class zCSignalSenderTestGo : public zCGameObject {
 public:
  // Without the flag the scene would not call Update and the signal would not fire.
  zCSignalSenderTestGo() { m_bNeedsUpdate = true; }
  void Start() override {
    zCGameObject::Start();
    m_oSignal.Start(m_pScene);
  }
  void Stop() override {
    // The reverse of Start: the signal is stopped while the object still counts as started.
    m_oSignal.Stop();
    zCGameObject::Stop();
  }
  void Update(const zSTimePair* time) override {
    // Fires once, in the first update at or after the set time; with the default of 0 that is the
    // first update of all.
    if (m_bFired || time->m_fTime < m_fFireAt) return;
    m_bFired = true;
    m_oSignal.Fire(zSGameCallContext::FromGameObject(this));
  }
  // The calls as a load leaves them: in the array in this order, then attached.
  void SetCalls(std::initializer_list<zIGameCall*> calls) {
    // Calls attached this way run in array order when due together, while calls added one at a
    // time with AddCall run newest first. Tests that compare an order depend on which way was
    // used.
    for (zIGameCall* call : calls) m_oSignal.m_vpCalls.Append(call);
    m_oSignal.AttachAllCalls();
  }

  zCGameCallSignal m_oSignal{this};
  zFloat m_fFireAt = 0.0f;
  bool m_bFired = false;
};

// Passes a step and leaves the time at 0: the scene adds the step to its own clock. This goes
// through the whole scene update, objects first and then the scheduler, unlike the fixture's
// Update.
void zUpdateScene(zCGameScene& scene, zFloat dt) {
  const zSTimePair pair{dt, 0.0f};
  scene.Update(&pair);
}

}  // namespace

TEST(GameCallScheduler, OnTheScenesTimeAZeroDelayRunsInTheFiringFrameAndADelayedCallWhenItsTimeComes) {
  zSSignalFixture f;
  auto* sender = f.world.Add<zCSignalSenderTestGo>("Clock", 0);
  // The delayed call stands first in the array, so "Now" running first is due to its time and not
  // its place.
  sender->SetCalls({zNewTestCall("Half", 0.5f), zNewTestCall("Now", 0.0f)});
  sender->m_fFireAt = 10.0f;
  f.world.scene.Start();
  zTestCallRuns().clear();
  zUpdateScene(f.world.scene, 5.0f);
  EXPECT_TRUE(zTestCallRuns().empty());
  // The clock reaches 10 and the sender fires. "Now" is due at 10 and runs in this update; "Half"
  // is due at 10.5, so the update at 10.25 passes it by and the one at 10.5 runs it.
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
  // The last argument is the due time itself, not a delay. Both entries are due at 1, and the
  // later one, B, is put in front of A.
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
  // Both firings take their due time from this clock, so all four entries are due at 1 and only
  // their order of queueing can separate them.
  f.world.scene.m_oTime.m_fTime = 1.0f;
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.other));
  f.Update(1.0f);
  // The second firing goes in front of the first as a whole, and within a firing B precedes A as
  // the newer call.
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
  // The exact comparison works because the double sum of 1 and the float 0.1 rounds to the float
  // nearest to 1.1.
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
  // A disabled call is left out when the signal fires; it does not wait in the queue to be skipped
  // when due.
  EXPECT_EQ(f.world.scene.m_oCallScheduler.GetEntryCount(), 0u);
}

TEST(GameCallScheduler, ASignalThatWasNotStartedQueuesNothing) {
  zSSignalFixture f;
  f.signal.AddCall(zNewTestCall("A"));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  // Far beyond any delay used here, so an entry that had been queued after all would run.
  f.Update(10.0f);
  EXPECT_TRUE(zTestCallRuns().empty());
}

TEST(GameCallScheduler, ACallFiredWithoutDelayByARunningCallRunsRightAfterItInTheSamePass) {
  zSSignalFixture f;
  zCGameCallSignal second(nullptr);
  second.AddCall(zNewTestCall("Next"));
  second.Start(&f.world.scene);
  zCRecordingTestCall* first = zNewTestCall("First");
  // When First runs it fires the second signal, which queues Next at the time being processed.
  // Next goes in front of Older, which is due at the same time but was queued before it, and the
  // running update picks it up.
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
  // The call fires its own signal, so each run queues the next one at the same time and the update
  // would not end without the cap.
  loop->m_pFireOnRun = &f.signal;
  f.signal.AddCall(loop);
  f.signal.Start(&f.world.scene);
  zTestCallRuns().clear();
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  // Capturing has to begin before the update, as the message is written while it runs.
  testing::internal::CaptureStderr();
  f.Update(0.0f);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestCallRuns().size(), zCGameCallScheduler::kMaxRunsPerUpdate);
  EXPECT_NE(log.find("zCGameCallScheduler"), std::string::npos);
  EXPECT_NE(f.world.scene.m_oCallScheduler.GetFirstDue(), nullptr) << "the rest waits for the next update";
  // The entry left over by the cap must not stay queued when the test ends.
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
  // Two firings queued two entries for each call. Destroying the call at index 0 first stops it
  // and takes both its entries out; the two for the other call stay.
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
  // Stopping goes through the calls in the same order as starting did, and their queued entries go
  // with them, so an update at 5 finds nothing to run.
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
    // Stops the signal from inside one of its own calls, while the scheduler is still in the
    // middle of its update.
    stopper->m_fnOnRun = [sender, stop] { stop(sender->m_oSignal); };
    sender->SetCalls({stopper, zNewTestCall("Same frame"), zNewTestCall("Later", 1.0f)});
    f.world.scene.Start();
    zTestCallRuns().clear();
    zUpdateScene(f.world.scene, 0.0f);
    // The clock is now at 2, past the due time of 1 that "Later" had, so its absence shows that it
    // was dropped and not merely waiting.
    zUpdateScene(f.world.scene, 2.0f);
    EXPECT_EQ(zTestCallRuns(), (Runs{"Stopper@Trigger", "Stopper stop", "Same frame stop", "Later stop"})) << what;
    // The context set for the running call has to be cleared even though the signal was stopped
    // before that call returned.
    EXPECT_EQ(sender->m_oSignal.m_pContext, nullptr) << what;
    EXPECT_FALSE(sender->m_oSignal.IsActive()) << what;
    EXPECT_EQ(f.world.scene.m_oCallScheduler.GetFirstDue(), nullptr) << what;
    f.world.scene.Stop();
  }
}

TEST(GameCallScheduler, ClearFreesEveryEntryAndUnscheduleKeepsThemUntilThen) {
  zSSignalFixture f;
  // The delay keeps both entries queued, as no update happens in this test.
  zCRecordingTestCall* call = zNewTestCall("A", 3.0f);
  f.signal.AddCall(call);
  f.signal.Start(&f.world.scene);
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  f.signal.Fire(zSGameCallContext::FromGameObject(f.sender));
  zCGameCallScheduler& scheduler = f.world.scene.m_oCallScheduler;
  scheduler.Unschedule(call);
  EXPECT_EQ(scheduler.GetFirstDue(), nullptr);
  // Unschedule takes the entries off the due list but does not free them; they count until Clear.
  // This is why the number of entries can exceed the length of the due list.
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
  // After firing, the context travels with the queued entry, and the signal itself has none until
  // the call runs.
  EXPECT_EQ(f.signal.m_pContext, nullptr);
  zTestCallRuns().clear();
  f.Update(0.0f);
  EXPECT_EQ(zTestCallRuns(), (Runs{"A@Moved"}));
  EXPECT_EQ(f.signal.m_pContext, nullptr);
}

namespace {

// The scheduler against the plainest list that has its order: entries kept in a vector, a new one
// inserted before the first entry not due earlier, the front run while it is due. Each call of a
// small pool does one thing when it runs (nothing, take another call's entries out, queue another
// call due now, or clear), so that the due list changes while an update walks it.
class zCModelledScheduler {
 public:
  static constexpr int kCalls = 12;
  struct zSEntry {
    zFloat m_fDue;
    int m_iCall;
  };

  class zCCall : public zIGameCall {
   public:
    // Real and modelled runs end in the same function, so both sides follow the same rules for
    // what a call does.
    void Execute() override { m_pOwner->Run(m_iId); }
    zCModelledScheduler* m_pOwner = nullptr;
    int m_iId = 0;
  };

  zCModelledScheduler() {
    for (int i = 0; i < kCalls; ++i) {
      m_aCalls[i].m_pOwner = this;
      m_aCalls[i].m_iId = i;
    }
  }
  // The calls are declared after the scheduler and so are destroyed before it. Clearing first
  // leaves no entry that points to a destroyed call.
  ~zCModelledScheduler() { m_oScheduler.Clear(); }

  void Schedule(int call, zFloat due) {
    m_oScheduler.Schedule(&m_aCalls[call], zSGameCallContext(), due);
    auto at = m_aModel.begin();
    while (at != m_aModel.end() && at->m_fDue < due) ++at;
    // Stopping at the first entry that is not earlier puts a new one ahead of those with an equal
    // time. A comparison with NaN is false, so an entry due at NaN goes to the very front, and
    // later entries are placed before it.
    m_aModel.insert(at, {due, call});
    ++m_uModelCount;
  }

  void Update(zFloat time) {
    m_fNow = time;
    m_aRealRuns.clear();
    m_aModelRuns.clear();
    m_bModelling = false;
    const zSTimePair pair{0.0f, time};
    // The real scheduler runs first and the model second, over the same time. The flag tells Run
    // which of the two it is working on.
    m_oScheduler.Update(&pair);
    m_bModelling = true;
    // A NaN at the front fails this test and holds up everything behind it until an entry is
    // queued before it or the list is cleared. The scheduler is expected to do the same.
    while (!m_aModel.empty() && m_aModel.front().m_fDue <= time) {
      const int call = m_aModel.front().m_iCall;
      // Taken out before it runs, since the call may erase, insert or clear and would invalidate
      // the front element.
      m_aModel.erase(m_aModel.begin());
      Run(call);
      // The running entry counts until its call has returned, as in the scheduler, and so is
      // subtracted only now.
      --m_uModelCount;
    }
  }

  std::vector<zSEntry> DueList() const {
    std::vector<zSEntry> list;
    for (const zSScheduledCall* e = m_oScheduler.GetFirstDue(); e; e = e->m_pNext)
      list.push_back({e->m_fDueTime, static_cast<const zCCall*>(e->m_pCall)->m_iId});
    return list;
  }

  zCGameCallScheduler m_oScheduler;
  std::vector<zSEntry> m_aModel;
  zUInt32 m_uModelCount = 0;
  std::vector<int> m_aRealRuns, m_aModelRuns;

 private:
  void Run(int call) {
    (m_bModelling ? m_aModelRuns : m_aRealRuns).push_back(call);
    // The partner is five places on, wrapping at 12, so call 9 acts on call 2.
    const int other = (call + 5) % kCalls;
    // Calls 2, 6 and 10 queue 7, 11 and 3 at the current time. Of those, 7 and 3 do nothing and 11
    // clears, so a chain ends after one step and an update cannot run on forever.
    switch (call % 4) {
      case 1:
        // The model's count stays as it is here, because entries taken out remain allocated.
        if (m_bModelling)
          std::erase_if(m_aModel, [other](const zSEntry& e) { return e.m_iCall == other; });
        else
          m_oScheduler.Unschedule(&m_aCalls[other]);
        break;
      case 2:
        // Due at the current time, so the new entry still runs in the update that is under way.
        if (m_bModelling) {
          auto at = m_aModel.begin();
          while (at != m_aModel.end() && at->m_fDue < m_fNow) ++at;
          m_aModel.insert(at, {m_fNow, other});
          ++m_uModelCount;
        } else {
          m_oScheduler.Schedule(&m_aCalls[other], zSGameCallContext(), m_fNow);
        }
        break;
      case 3:
        if (call != kCalls - 1) break;
        // The running entry is freed by its update, after this.
        if (m_bModelling) {
          m_aModel.clear();
          // One is left for the running entry; the subtraction after Run brings the count to zero.
          m_uModelCount = 1;
        } else {
          m_oScheduler.Clear();
        }
        break;
    }
  }

  zCCall m_aCalls[kCalls];
  zFloat m_fNow = 0.0f;
  bool m_bModelling = false;
};

}  // namespace

TEST(GameCallScheduler, RunsAndKeepsEntriesInTheOrderOfTheSortedListWithNewestFirstAmongEqualTimes) {
  struct Case {
    const char* what;
    int nanEvery;  // 0: never
  } cases[] = {{"times with many ties", 0}, {"now and then an entry due at NaN", 37}};
  for (const Case& c : cases) {
    zCModelledScheduler s;
    // A fixed seed gives the same sequence on each run and for both cases, so the round in a
    // failure message can be found again.
    zUInt32 seed = 7;
    const auto next = [&seed](zUInt32 n) {
      seed = seed * 1664525u + 1013904223u;
      // The low bits of such a generator repeat quickly, so eight of them are dropped before the
      // remainder is taken. The unsigned multiplication may wrap.
      return (seed >> 8) % n;
    };
    zFloat now = 0.0f;
    int scheduled = 0;
    for (int round = 0; round < 2000; ++round) {
      // Up to five new entries a round, with due times from half a unit before now to one and a
      // half after it. Old times must run at once, and shared ones test the order among equals.
      for (zUInt32 i = next(6); i > 0; --i) {
        // Quarter steps around now, so that most times are shared and some are already past.
        zFloat due = now + 0.25f * zFloat(int(next(9)) - 2);
        // The replacement comes after the random draw, so both cases use up the same numbers. The
        // counter moves only in the case that asks for NaN, and every 37th entry there gets it.
        if (c.nanEvery && ++scheduled % c.nanEvery == 0) due = std::nanf("");
        s.Schedule(int(next(zCModelledScheduler::kCalls)), due);
      }
      // The step may be 0, so some updates run at the same time as the one before.
      now += 0.25f * zFloat(next(3));
      s.Update(now);
      ASSERT_EQ(s.m_aRealRuns, s.m_aModelRuns) << c.what << ", round " << round;
      // Comparing the waiting entries as well finds a misplaced one in the round it happens, not
      // when it comes due much later.
      const auto list = s.DueList();
      ASSERT_EQ(list.size(), s.m_aModel.size()) << c.what << ", round " << round;
      for (std::size_t i = 0; i < list.size(); ++i) {
        ASSERT_EQ(list[i].m_iCall, s.m_aModel[i].m_iCall) << c.what << ", round " << round << ", entry " << i;
        // NaN is not equal to itself, so two such times have to be recognised separately.
        ASSERT_TRUE(list[i].m_fDue == s.m_aModel[i].m_fDue || (std::isnan(list[i].m_fDue) && std::isnan(s.m_aModel[i].m_fDue)));
      }
      // Entries taken out stay allocated until a clear.
      ASSERT_EQ(s.m_oScheduler.GetEntryCount(), s.m_uModelCount) << c.what << ", round " << round;
    }
  }
}
