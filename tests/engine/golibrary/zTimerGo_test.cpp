// The timer driven through scene frames: what each frame fires, in what order, what the queries
// answer while it runs and after it ends, and how scripts, starts and stops change its run.

#include "engine/golibrary/zTimerGo.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zTestCalls.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registers the classes these tests create by type: the recording call, the timer and the timer's
// parent. It has to run before the first timer or call is made, so the scene fixture does it
// first, and the tests that build a bare timer without a scene call it themselves.
void PrepareTimerClasses() { zPrepareGameClasses<zCRecordingTestCall, zIImmaterialGo, zCTimerGo>(); }

// A started scene holding one timer whose signals each hold one recording call ("loop", "all").
struct zSTimerWorld : zSLogicTestWorld {
  // The settings and calls are in place before Start(), because a timer with m_bBeginOnGameStart
  // set begins its run during that start and takes its loop count and duration from these members.
  explicit zSTimerWorld(zUInt loops = 3, zFloat duration = 1.0f, bool beginOnStart = false) {
    PrepareTimerClasses();
    timer = world.Add<zCTimerGo>("Timer", 0);
    timer->m_uLoopsCount = loops;
    timer->m_fLoopDuration = duration;
    timer->m_bBeginOnGameStart = beginOnStart;
    timer->m_oOneLoopEndSignal.AddCall(zNewTestCall("loop"));
    timer->m_oAllLoopsEndSignal.AddCall(zNewTestCall("all"));
    Start();
  }

  // Writes the scene clock directly, so a test can begin a timer at a chosen time without running
  // a frame.
  void SetTime(zFloat now) { world.scene.m_oTime.m_fTime = now; }

  // One frame that ends at the scene time now; the calls it fired, in run order.
  zVRuns Frame(zFloat now) {
    // The clock is set before the frame runs, since the timer compares its loop end with the scene
    // time. The base frame gets zeros, and the time comes from here alone.
    SetTime(now);
    return zSLogicTestWorld::Frame({0.0f, 0.0f});
  }

  zCTimerGo* timer = nullptr;
};

// Idle has two faces: the stored run times are -1, while the queries turn that into 0. Checking
// both catches a stop that resets one member and forgets another.
void ExpectIdle(const zCTimerGo& timer) {
  EXPECT_FALSE(timer.Sc_IsRunning());
  EXPECT_EQ(timer.Sc_GetRunLoopsTotal(), 0u);
  EXPECT_EQ(timer.Sc_GetRunLoopsDone(), 0u);
  EXPECT_EQ(timer.Sc_GetEndTime(), 0.0f);
  EXPECT_EQ(timer.Sc_GetCurrentLoopEndTime(), 0.0f);
  EXPECT_EQ(timer.m_fRunEndTime, -1.0f);
  EXPECT_EQ(timer.m_fRunLoopEndTime, -1.0f);
  EXPECT_EQ(timer.m_fRunLoopDuration, -1.0f);
}

// With 3 loops of 1.0 begun at 10.0, the planned end is 10 + 3 * 1 = 13 and the first loop ends at
// 11.
TEST(zTimerGo, ThreeLoopsBegunAtTenFireOnePerLoopEndAndTheLastFiresBothThenGoesIdle) {
  zSTimerWorld w;
  w.SetTime(10.0f);
  w.timer->Sc_Begin();
  EXPECT_TRUE(w.timer->Sc_IsRunning());
  EXPECT_EQ(w.timer->Sc_GetEndTime(), 13.0f);
  EXPECT_EQ(w.timer->Sc_GetCurrentLoopEndTime(), 11.0f);
  EXPECT_EQ(w.timer->Sc_GetRunLoopsTotal(), 3u);
  // 10.99 is still short of the loop end at 11.0. Together with the next frame it pins the
  // comparison: reaching the end time counts, and nothing fires before it.
  EXPECT_EQ(w.Frame(10.99f), zVRuns{});
  EXPECT_EQ(w.Frame(11.0f), zVRuns{"loop"}) << "a frame at the loop's end ends it";
  EXPECT_EQ(w.timer->Sc_GetRunLoopsDone(), 1u);
  // Done and left add up to the total: 1 + 2 = 3.
  EXPECT_EQ(w.timer->Sc_GetRunLoopsLeft(), 2u);
  EXPECT_EQ(w.Frame(11.5f), zVRuns{});
  EXPECT_EQ(w.Frame(12.0f), zVRuns{"loop"});
  // Both fired in the one frame, one-loop first: with equal delays the scheduler runs the later
  // entry first.
  EXPECT_EQ(w.Frame(13.0f), (zVRuns{"all", "loop"}));
  ExpectIdle(*w.timer);
  // Once idle, the timer ignores later frames however far the clock moves. It does not begin again
  // by itself.
  EXPECT_EQ(w.Frame(20.0f), zVRuns{});
}

TEST(zTimerGo, UnevenFramesEndEachLoopAtTheFirstFrameOneDurationAfterTheFrameThatEndedTheLast) {
  zSTimerWorld w;
  w.SetTime(10.0f);
  w.timer->Sc_Begin();
  // A loop starts at the frame that ended the one before, so lateness carries over. The second
  // loop is due at 12.0 but ends in the 12.05 frame, which moves the third loop's end to 13.05.
  // The 13.0 frame therefore fires nothing and the 13.1 frame finishes the run.
  const struct {
    zFloat now;
    zVRuns fired;
  } frames[] = {
      {10.5f, {}},
      {11.0f, {"loop"}},
      {11.9f, {}},
      {12.05f, {"loop"}},  // the second loop ran from 11.0 to 12.0
      {13.0f, {}},         // the third runs from 12.05: the end planned at the beginning has passed
      {13.1f, {"all", "loop"}},
  };
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.now);
    EXPECT_EQ(w.Frame(frame.now), frame.fired);
    // Looks in the middle of the third loop. The reported end is still 13.0, planned when the run
    // began, although that loop really ends at 13.05. The next row sets the clock again, so this
    // time does not leak into it.
    if (frame.now == 12.05f) {
      w.SetTime(12.5f);
      EXPECT_EQ(w.timer->Sc_GetEndTime(), 13.0f);
    }
  }
  ExpectIdle(*w.timer);
}

TEST(zTimerGo, ALateFrameStartsTheNextLoopFromItselfAndALongFrameEndsOneLoopOnly) {
  zSTimerWorld w;
  w.SetTime(10.0f);
  w.timer->Sc_Begin();
  // The loop was due at 11.0 and ends 0.4 late, so the next one runs from 11.4 to 12.4 and not
  // from 11.0 to 12.0.
  EXPECT_EQ(w.Frame(11.4f), zVRuns{"loop"});
  // The expected value is added in double and then narrowed to float, so the comparison is exact
  // to the last bit.
  EXPECT_EQ(w.timer->Sc_GetCurrentLoopEndTime(), zFloat(double(1.0f) + double(11.4f)));
  EXPECT_EQ(w.timer->Sc_GetCurrentLoopEndTime(), 12.4f);
  EXPECT_EQ(w.timer->Sc_GetEndTime(), 13.0f) << "the end planned at the beginning stays";
  // Far past every planned end: still one loop per frame.
  EXPECT_EQ(w.Frame(50.0f), zVRuns{"loop"});
  // The jump to 50.0 passes the ends of both remaining loops, yet it is counted as one: 2 done, 1
  // left.
  EXPECT_EQ(w.timer->Sc_GetRunLoopsLeft(), 1u);
  EXPECT_EQ(w.Frame(50.0f), zVRuns{}) << "the next loop is measured from the frame that ended the last";
  // The last loop was measured from 50.0, so it is due at 50 + 1 = 51.
  EXPECT_EQ(w.Frame(51.0f), (zVRuns{"all", "loop"}));
}

TEST(zTimerGo, ScriptRequestsOnRunningAndIdleTimers) {
  {
    SCOPED_TRACE("a count of 0 begins nothing");
    zSTimerWorld w(0);
    // A refused begin must leave the idle values untouched. A run with no loops would otherwise
    // have no loop end at which to finish.
    w.timer->Sc_Begin();
    EXPECT_FALSE(w.timer->Sc_IsRunning());
    ExpectIdle(*w.timer);
    EXPECT_EQ(w.Frame(100.0f), zVRuns{});
  }
  {
    SCOPED_TRACE("adding loops");
    zSTimerWorld w(1);
    // The answer is the count of loops left after the change. An idle timer has no run to extend,
    // so it answers 0 and stays idle; the added loops are not kept for the next run.
    EXPECT_EQ(w.timer->Sc_AddRunLoopsLeft(2), 0u) << "an idle timer";
    ExpectIdle(*w.timer);
    w.timer->Sc_Begin();
    // 1 loop left plus 2 gives 3. Nothing is done yet, so the total is 3 as well.
    EXPECT_EQ(w.timer->Sc_AddRunLoopsLeft(2), 3u);
    EXPECT_EQ(w.timer->Sc_GetRunLoopsTotal(), 3u);
    // 32-bit, wrapping: a negative count takes loops away.
    EXPECT_EQ(w.timer->Sc_AddRunLoopsLeft(-1), 2u);
  }
  {
    SCOPED_TRACE("ending silently, then beginning again from loop 0");
    zSTimerWorld w;
    w.timer->Sc_Begin();
    EXPECT_EQ(w.Frame(1.0f), zVRuns{"loop"});
    // Ends the run after one of three loops. The frame at 10.0 then proves that neither the loop
    // under way nor the "all" signal fires later.
    w.timer->Sc_End();
    ExpectIdle(*w.timer);
    EXPECT_EQ(w.Frame(10.0f), zVRuns{});
    w.timer->Sc_Begin();
    EXPECT_EQ(w.timer->Sc_GetRunLoopsDone(), 0u);
    EXPECT_EQ(w.timer->Sc_GetRunLoopsLeft(), 3u);
    // The new run is measured from the scene time at the call, 10.0, and keeps nothing of the run
    // that was ended.
    EXPECT_EQ(w.timer->Sc_GetCurrentLoopEndTime(), 11.0f);
  }
  {
    SCOPED_TRACE("a restart fires nothing and starts over");
    zSTimerWorld w;
    w.timer->Sc_Begin();
    EXPECT_EQ(w.Frame(1.0f), zVRuns{"loop"});
    w.timer->Sc_Begin();
    EXPECT_EQ(w.timer->Sc_GetRunLoopsDone(), 0u);
    // The restart at 1.0 plans three fresh loops: 1 + 3 * 1 = 4. Its first loop ends at 2.0, which
    // is why the frame at 1.5 is silent.
    EXPECT_EQ(w.timer->Sc_GetEndTime(), 4.0f);
    EXPECT_EQ(w.Frame(1.5f), zVRuns{});
  }
}

TEST(zTimerGo, BeginOnStartRunsAtEveryStartAndAStopGoesIdleWithoutFiring) {
  zSTimerWorld w(2, 1.0f, true);
  EXPECT_TRUE(w.timer->Sc_IsRunning());
  // The run began with the scene at time 0, so two loops of 1.0 end at 2.0.
  EXPECT_EQ(w.timer->Sc_GetEndTime(), 2.0f);
  EXPECT_EQ(w.Frame(1.0f), zVRuns{"loop"});
  w.world.scene.Stop();
  ExpectIdle(*w.timer);
  // A fired call is recorded under its bare name, "loop" or "all". An entry with a space in it is
  // therefore some other record, and one without a space would be a call fired by the stop.
  for (const std::string& run : zTestCallRuns()) EXPECT_NE(run.find(' '), std::string::npos) << "fired at the stop: " << run;
  w.world.scene.Start();
  // Drops what the stop and the start recorded, so that the next frame is compared with its own
  // calls.
  zTestCallRuns().clear();
  EXPECT_TRUE(w.timer->Sc_IsRunning()) << "the restart began it again";
  EXPECT_EQ(w.timer->Sc_GetRunLoopsDone(), 0u);
  // A loop can be due at 1.0 only if the new run was measured from time 0, not from the 1.0 at
  // which the stopped run stood.
  EXPECT_EQ(w.Frame(1.0f), zVRuns{"loop"});

  // Without the switch, a start leaves it idle even when it ran before.
  w.timer->m_bBeginOnGameStart = false;
  w.world.scene.Stop();
  w.world.scene.Start();
  ExpectIdle(*w.timer);
}

TEST(zTimerGo, SavedIdsReachTheirMethodsAndBothIsRunningRecordsAnswer) {
  zSTimerWorld w;
  zCGameObject* caller = w.world.Add<zCGameObject>("Caller", 0);
  // Binds a delegate the way a saved script link is resolved: an owner in the scene, a method id
  // and the target's name, which must be the name the fixture gave the timer. The owner, id and
  // name are set before Bind(), which uses them. The caller has to Unbind() when done.
  const auto bind = [&](zCGoDelegate& delegate, zUInt32 id) {
    delegate.SetOwner(caller);
    delegate.m_uMethodId = id;
    delegate.m_oTarget.SetTargetName(zCString("Timer"));
    delegate.Bind();
    return delegate.GetBoundMethod();
  };
  // Two ids lead to Sc_IsRunning, since the class has two records for that method. Saved links may
  // hold either id, so both must keep resolving.
  const struct {
    zUInt32 id;
    const char* name;
  } cases[] = {{0x1fb2, "Sc_IsRunning"}, {0x1fbd, "Sc_IsRunning"}, {0x1fbc, "Sc_End"}, {0x1fb8, "Sc_AddRunLoopsLeft"},
               {0x1fb3, "Sc_Begin"},     {0x1fbb, "Sc_GetRunLoopsLeft"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCGoDelegate delegate;
    const zCMetaMethod* method = bind(delegate, c.id);
    ASSERT_NE(method, nullptr);
    EXPECT_STREQ(method->GetName().GetText(), c.name);
    delegate.Unbind();
  }

  // The timer has to run here: an idle one answers false, and a record that never reached the
  // method could go unnoticed.
  w.timer->Sc_Begin();
  for (zUInt32 id : {0x1fb2u, 0x1fbdu}) {
    zCGoDelegate delegate;
    const zCMetaMethod* method = bind(delegate, id);
    zCValueHolder result;
    ASSERT_TRUE(method->Invoke(delegate.GetBoundTarget(), zEmptyArguments(), &result));
    EXPECT_TRUE(*static_cast<const bool*>(result.GetInstance())) << id;
    delegate.Unbind();
  }
  zCGoDelegate add;
  const zCMetaMethod* method = bind(add, 0x1fb8);
  // The count is signed, as scripts pass it.
  zInt count = 2;
  zCTArray<zCValueHolder> arguments;
  // The holder refers to count and does not own it. Changing count further down therefore changes
  // the argument of the next call without building the array again.
  arguments.Append(zCValueHolder(zTMetaTypeOf<zInt>(), &count, false));
  zCValueHolder result;
  ASSERT_TRUE(method->Invoke(add.GetBoundTarget(), arguments, &result));
  // 3 loops left plus 2 is 5; the second call, with -3, brings it to 2. The method returns the new
  // count as unsigned although its argument is signed.
  EXPECT_EQ(*static_cast<const zUInt*>(result.GetInstance()), 5u);
  count = -3;
  ASSERT_TRUE(method->Invoke(add.GetBoundTarget(), arguments, &result));
  EXPECT_EQ(*static_cast<const zUInt*>(result.GetInstance()), 2u);
  add.Unbind();

  zCGoDelegate end;
  // Sc_End returns nothing, so there is no holder to fill and null is passed for the result.
  ASSERT_TRUE(bind(end, 0x1fbc)->Invoke(end.GetBoundTarget(), zEmptyArguments(), nullptr));
  ExpectIdle(*w.timer);
  EXPECT_EQ(w.Frame(100.0f), zVRuns{}) << "the end invoked through the old id fired nothing";
  end.Unbind();
}

// ---------------------------------------------------------------------------------------------------
// Saved form and class

TEST(zTimerGoSaved, DesignerMembersRoundTripInBothFormatsAndLoadingDoesNotClamp) {
  PrepareTimerClasses();
  zCTimerGo stored;
  // Both numbers lie outside what the editor accepts, which limits the duration to 1000 and raises
  // the count to at least 1. A load that applied those limits would change them and fail below.
  stored.m_fLoopDuration = 5000.0f;
  stored.m_uLoopsCount = 0;
  stored.m_bBeginOnGameStart = true;
  stored.m_bLog = true;
  stored.m_oOneLoopEndSignal.AddCall(zNewTestCall("loop"));
  stored.m_oAllLoopsEndSignal.AddCall(zNewTestCall("all", 0.5f));
  const std::string text = zTestSaveText(stored);
  ASSERT_LT(text.find("m_fLoopDuration"), text.find("m_uLoopsCount"));
  ASSERT_LT(text.find("m_bBeginOnGameStart"), text.find("m_bLog"));
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    zCTimerGo loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(stored)) : zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_fLoopDuration, 5000.0f) << "outside the editor's range, kept";
    EXPECT_EQ(loaded.m_uLoopsCount, 0u);
    EXPECT_TRUE(loaded.m_bBeginOnGameStart);
    EXPECT_TRUE(loaded.m_bLog);
    EXPECT_EQ(loaded.m_oOneLoopEndSignal.m_vpCalls.GetCount(), 1u);
    EXPECT_EQ(loaded.m_oAllLoopsEndSignal.m_vpCalls.GetCount(), 1u);
    // Saving the loaded timer again must give the same text, which also covers what the checks
    // above do not compare, such as the contents of the two calls.
    EXPECT_EQ(zTestSaveText(loaded), text);
  }
}

TEST(zTimerGoSaved, AFileCutInsideTheRecordOrCorruptedFailsWithOneErrorLine) {
  PrepareTimerClasses();
  zCTimerGo stored;
  stored.m_uLoopsCount = 4;
  stored.m_oOneLoopEndSignal.AddCall(zNewTestCall("loop"));
  const std::string file = zTestSaveText(stored);
  // The baseline already counts the call held by stored, which lives until the test ends.
  const int liveBefore = zTestLiveCalls();
  // The timer's own record starts after the opening brace and its line break, hence the + 2, and
  // runs to the last closing brace.
  const size_t bodyBegin = file.find("{\n", file.find("\nObject=")) + 2;
  const size_t bodyEnd = file.rfind("}");
  // Tries each shorter prefix from the empty file on. The prefix that lacks just the last
  // character is left out.
  for (size_t length = 0; length + 1 < file.size(); ++length) {
    zCTimerGo loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, file.substr(0, length));
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(ok) << length;
    // Strictly inside the record the load must report exactly one line. At its edges and in the
    // header a silent refusal is accepted too, but never a second line.
    if (length > bodyBegin && length + 1 < bodyEnd) ASSERT_EQ(zTestErrorLines(errors), 1) << length << "\n" << errors;
    else ASSERT_LE(zTestErrorLines(errors), 1) << length << "\n" << errors;
  }
  zCTimerGo loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, zTestReplace(file, "m_uLoopsCount=4", "m_uLoopsCount=four")));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_NE(errors.find("timer's data is damaged"), std::string::npos) << errors;
  // The last loaded timer is still in scope here, so a failed load must not leave a call alive in
  // it either.
  EXPECT_EQ(zTestLiveCalls(), liveBefore);
}

TEST(zTimerGoClass, FieldsCarryTheirHintsAndMethodsTheirTexts) {
  PrepareTimerClasses();
  zCMetaClass* meta = zCTimerGo::GetStaticMetaClass();
  EXPECT_STREQ(meta->GetLabel().GetText(), "Timer");
  EXPECT_TRUE(meta->HasFlags(zMETA_CALLABLE));
  EXPECT_EQ(meta->GetVersion().m_u16Major, 2);
  EXPECT_EQ(meta->GetVersion().m_u16Minor, 0);

  // The editor clamps into the hints.
  zCTimerGo timer;
  // 0x1fbd is the id of this field and also of a Sc_IsRunning method in the table below. Fields
  // and methods are looked up separately, so the two do not collide.
  const struct {
    zUInt32 id;
    const char* label;
  } fields[] = {{0x1faf, "Loop duration"}, {0x1fb0, "Loops count"}, {0x1fb1, "Begin on start"}, {0x1fbf, "Log"},
                {0x1fbd, "One loop end event"}, {0x1fbe, "All loops end event"}};
  for (const auto& f : fields) {
    zCMetaField* field = meta->FindFieldById(f.id, false);
    ASSERT_NE(field, nullptr) << f.label;
    EXPECT_STREQ(field->GetLabel().GetText(), f.label);
  }
  zFloat tooLong = 5000.0f;
  zUInt none = 0;
  // A value set through the member's hints is clamped: 5000 becomes 1000 and a count of 0 becomes
  // 1. Loading a file goes round these hints and keeps such values.
  ASSERT_TRUE(zSetMemberValue(*meta->FindFieldById(0x1faf, false), &timer, zCValueHolder(zTMetaTypeOf<zFloat>(), &tooLong, false), -1));
  ASSERT_TRUE(zSetMemberValue(*meta->FindFieldById(0x1fb0, false), &timer, zCValueHolder(zTMetaTypeOf<zUInt>(), &none, false), -1));
  EXPECT_EQ(timer.m_fLoopDuration, 1000.0f);
  EXPECT_EQ(timer.m_uLoopsCount, 1u);

  const struct {
    zUInt32 id;
    const char* name;
    const char* label;
    const char* help;
    const char* result;
  } methods[] = {
      {0x1fb2, "Sc_IsRunning", "Is running", "", ""},
      {0x1fb4, "Sc_GetEndTime", "Get end time", "", "0.0f if not running"},
      {0x1fb6, "Sc_GetRunLoopsTotal", "", "Get total loops count (done + left)", "0 if not running"},
      {0x1fbc, "Sc_End", "", "Stop the timer if it is running, without any notification", ""},
      {0x1fbd, "Sc_IsRunning", "", "Get whether this timer is currently running", ""},
      {0x1fb8, "Sc_AddRunLoopsLeft", "", "Add remaining loops count", ""},
  };
  for (const auto& m : methods) {
    SCOPED_TRACE(m.name);
    const zCMetaMethod* method = meta->FindMethodById(m.id, false);
    ASSERT_NE(method, nullptr);
    EXPECT_STREQ(method->GetName().GetText(), m.name);
    EXPECT_STREQ(method->GetLabel().GetText(), m.label);
    // The attribute may be absent, which gives null; the next line then compares an empty text
    // instead of reading through it.
    const zCMetaAttribute* help = method->FindOwnAttribute(zMETA_ATTR_HELP);
    EXPECT_STREQ(help ? help->m_sText.GetText() : "", m.help);
    EXPECT_STREQ(method->GetReturn().GetLabel().GetText(), m.result);
  }
}

}  // namespace
