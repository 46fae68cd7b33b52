// The invoke-method call wiring one logic object's signal to another's script method: when the
// method runs, what an unbound call does and says, how it describes itself; the argument record's
// saved forms; and the calls that an unregistering logic object's signals still had queued.

#include "engine/golibrary/zGoDelegateCall.h"

#include "common/reflection/zMetaBasicTypes.h"
#include "common/reflection/zMetaClass.h"
#include "common/core/zValidation.h"
#include "engine/golibrary/zBasicSignalGo.h"
#include "engine/golibrary/zScriptValueGo.h"
#include "engine/golibrary/zTimerGo.h"
#include "engine/golibrary/zToggleGo.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

namespace {

// Runs again for every zSWiredWorld, so one process goes through it many times and it has to bear
// repetition. The argument tests build no world and therefore call it themselves before they touch
// a meta type.
void PrepareCallClasses() {
  zPrepareGameClasses<zCRecordingTestCall, zCScriptedTestTest, zIImmaterialGo, zIGoState, zCToggleGoState, zCToggleGo,
                      zCMultiToggleGoState, zCMultiToggleGo, zCConditionGo, zCBasicSignalGo, zCTimerGo,
                      zIScriptValueGO<zInt>, zCCounterGoState, zCCounterGo, zCGoDelegateCall, zCGoDelegateCallArgument>();
}

// Made the way loaders make calls, so that the signal destroys it.
zCGoDelegateCall* NewDelegateCall(zUInt32 methodId, const char* target, zFloat delay = 0.0f) {
  // Until AddCall takes the new call nobody owns it, so each user below hands it to a signal
  // straight away. Only the target's name is stored here. Binding to an object happens later,
  // which is why a call may name something the scene does not hold, such as "Nobody".
  auto* call = static_cast<zCGoDelegateCall*>(zNewInstance(*zCGoDelegateCall::GetStaticMetaClass()));
  call->m_oDelegate.m_uMethodId = methodId;
  call->m_oDelegate.m_oTarget.SetTargetName(zCString(target));
  call->m_fDelay = delay;
  return call;
}

// The id under which a call stores its method; the method's name is never stored. The debug name
// test shows it resolving to "Sc_IncrementByOne" on a counter.
constexpr zUInt32 kIncrementByOne = 0x8142731;

// A started scene with a toggle "T" and a counter "C" (0, threshold 100) in one level, the
// toggle's true signal wired to the counter's "Sc_IncrementByOne" after half a second.
struct zSWiredWorld : zSLogicTestWorld {
  // The classes must be prepared before the objects are made. Both objects and the wired call are
  // in place before Start, because starting registers the toggle's signal, and that looks up "C"
  // by name. The threshold of 100 lies far above the highest count a test reaches, 4, so the
  // counter's own signal stays out of the way.
  zSWiredWorld() {
    PrepareCallClasses();
    toggle = world.Add<zCToggleGo>("T", 0);
    counter = world.Add<zCCounterGo>("C", 0);
    counter->m_iThreshold = 100;
    call = NewDelegateCall(kIncrementByOne, "C", 0.5f);
    toggle->m_oCallTrue.AddCall(call);
    Start();
  }

  // One frame that ends at the scene time now; what the recording calls ran.
  zVRuns FrameAt(zFloat now) {
    // The clock is set outright instead of being advanced, and the step handed on is zero. A test
    // can thus land exactly on a due time or just before it, as with 1.49 and 1.5.
    world.scene.m_oTime.m_fTime = now;
    return Frame({0.0f, 0.0f});
  }
  // Reads the counter itself, so a run shows up here whether it came from the queue or from a
  // direct Execute.
  zInt Count() const { return counter->Sc_GetCurrent(); }

  zCToggleGo* toggle = nullptr;
  zCCounterGo* counter = nullptr;
  // Borrowed: the toggle's true signal owns the call, so this pointer is good only as long as the
  // toggle keeps it.
  zCGoDelegateCall* call = nullptr;
};

TEST(zGoDelegateCall, ASignalRunsTheTargetsMethodAtTheFirstFrameAfterTheDelayOncePerFiring) {
  zSWiredWorld w;
  ASSERT_EQ(w.call->m_oDelegate.GetBoundTarget(), w.counter) << "registering the signal bound the call";
  w.FrameAt(1.0f);
  // Fired at scene time 1.0 with a delay of 0.5, the call falls due at 1.5. The frames at 1.25 and
  // 1.49 must leave it queued, and the one at exactly 1.5 must run it, so the due time itself
  // counts as due.
  w.toggle->Sc_SetValueOn();
  w.FrameAt(1.25f);
  w.FrameAt(1.49f);
  EXPECT_EQ(w.Count(), 0);
  w.FrameAt(1.5f);
  EXPECT_EQ(w.Count(), 1);
  w.FrameAt(3.0f);
  EXPECT_EQ(w.Count(), 1) << "one firing, one run";

  // Two firings at time 3.0 with no frame between them queue two separate runs of the same call,
  // both due at 3.5. One frame then takes the count from 1 to 3; if firings were merged, it would
  // stop at 2.
  zFireGoSignal(w.toggle->m_oCallTrue, w.toggle);
  zFireGoSignal(w.toggle->m_oCallTrue, w.toggle);
  w.FrameAt(3.5f);
  EXPECT_EQ(w.Count(), 3);

  // Running uses what registering bound: the id is not looked up again.
  w.call->m_oDelegate.m_uMethodId = 0;
  // Execute runs the method at once, with neither queue nor delay, so the count rises without a
  // frame.
  w.call->Execute();
  EXPECT_EQ(w.Count(), 4);
  // Registering again finds no method under id 0, and the call does nothing.
  w.call->Refresh();
  w.call->Execute();
  EXPECT_EQ(w.Count(), 4);
}

TEST(zGoDelegateCall, AnUnboundCallDoesNothingAndTheCheckReportsOnlyAMissingMethodId) {
  PrepareCallClasses();
  // The two reported rows give the same line: an id of 0, and an id for which the counter has no
  // method. An unresolved target stays silent although its call cannot run either. Mode 1 silences
  // even the row with id 0.
  const struct {
    const char* name;
    zUInt32 methodId;
    const char* target;
    zInt32 mode;
    const char* report;  // null: no line
  } cases[] = {
      {"no method id", 0, "C", 0, "Error on GameSignal C."},
      {"no method id, check skipped", 0, "C", 1, nullptr},
      {"an unresolved target", kIncrementByOne, "Nobody", 0, nullptr},
      {"a method the target lacks", 0x12345, "C", 0, "Error on GameSignal C."},
      {"a bound call", kIncrementByOne, "C", 0, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSWiredWorld w;
    // Added after the scene has started, so the binding has to come from AddCall and not from
    // Start. It goes to the false signal, which nothing here fires, so the only run is the direct
    // Execute below.
    auto* call = NewDelegateCall(c.methodId, c.target);
    w.toggle->m_oCallFalse.AddCall(call);
    zCValidationReport report;
    call->Validate(c.mode, &report);
    if (c.report) {
      ASSERT_EQ(report.GetMessages().GetCount(), 1u);
      EXPECT_EQ(report.GetMessages()[0].m_iSeverity, 1);
      EXPECT_EQ(zTestStr(report.GetMessages()[0].m_sText), c.report);
    } else {
      EXPECT_EQ(report.GetMessages().GetCount(), 0u);
    }
    call->Execute();
    // Of the five rows only "a bound call" has both a known method and a target that exists, so it
    // alone counts 1. The others must leave the counter at 0 without failing.
    EXPECT_EQ(w.Count(), c.methodId == kIncrementByOne && std::string(c.target) == "C" ? 1 : 0);

    // The toggle passes the check on to the calls of its signals.
    zCValidationReport fromToggle;
    // The toggle also checks the call on its true signal. That one is bound and adds no line, so
    // the total of 0 or 1 comes from the call under test alone.
    w.toggle->Validate(c.mode, &fromToggle);
    EXPECT_EQ(fromToggle.GetMessages().GetCount(), c.report ? 1u : 0u);
  }
}

TEST(zGoDelegateCall, TheDebugNameTellsAnUnresolvedTargetAndTheBoundMethod) {
  zSWiredWorld w;
  // The string starts with text in it, so the result shows whether the name is appended or
  // replaces what was there.
  zCString name("call: ");
  w.call->GetDebugName(name);
  EXPECT_EQ(zTestStr(name), "call: C.Sc_IncrementByOne") << "appended";

  // The method id is a valid one, yet nothing follows the dot in the result: with no target found
  // there is no method to name, and the stored target name is all that can be shown.
  auto* lost = NewDelegateCall(kIncrementByOne, "Nobody");
  w.toggle->m_oCallFalse.AddCall(lost);
  zCString lostName;
  lost->GetDebugName(lostName);
  EXPECT_EQ(zTestStr(lostName), "[not found]Nobody.");
}

TEST(zGoDelegateCall, ACopyKeepsDelayMethodAndTargetUnboundAndTheSavedFormsRoundTrip) {
  zSWiredWorld w;
  zCMetaClass& meta = *zCGoDelegateCall::GetStaticMetaClass();
  // The copy is built in memory taken from the meta class and joins no signal, which is why
  // GetSignal answers null. It stays the test's own until zDeleteInstance gives it back further
  // down.
  auto* copy = static_cast<zCGoDelegateCall*>(meta.CopyConstruct(meta.Alloc(), w.call));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->m_fDelay, 0.5f);
  EXPECT_EQ(copy->m_oDelegate.m_uMethodId, kIncrementByOne);
  EXPECT_EQ(zTestStr(copy->m_oDelegate.m_oTarget.GetTargetName()), "C");
  // The source call is bound to the counter at this point. The binding must not travel with the
  // copy; only the target's name does, and it can be looked up again later.
  EXPECT_EQ(copy->m_oDelegate.GetBoundTarget(), nullptr);
  EXPECT_EQ(copy->GetSignal(), nullptr);

  for (const auto& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    const std::string saved = format.pfnSave(*copy);
    // A fresh call for each format, so no value can be left over from the format before.
    zCGoDelegateCall loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, saved));
    EXPECT_EQ(loaded.m_fDelay, 0.5f);
    EXPECT_EQ(loaded.m_oDelegate.m_uMethodId, kIncrementByOne);
    EXPECT_EQ(zTestStr(loaded.m_oDelegate.m_oTarget.GetTargetName()), "C");
  }
  const std::string text = zTestSaveText(*copy);
  // Fixes the order of the fields in the text: delay, then method id, then target name. The cut
  // made below relies on the delay standing before the id.
  EXPECT_LT(text.find("m_fDelay"), text.find("m_uMethodId"));
  EXPECT_LT(text.find("m_uMethodId"), text.find("m_sTargetName"));
  zExpectEveryCutFailsWithOneErrorLine(*copy);
  zDeleteInstance(meta, copy);

  // A damaged file leaves a loaded call as it was.
  zCGoDelegateCall held;
  // All three values differ from those in the file (0.5, the increment id and "C"), so a single
  // field taken over from a damaged file would show.
  held.m_fDelay = 2.0f;
  held.m_oDelegate.m_uMethodId = 7;
  held.m_oDelegate.m_oTarget.SetTargetName(zCString("Held"));
  const std::string whole = zTestSaveText(*w.call);
  // Finds the last line break before "m_uMethodId" and keeps everything up to and including it.
  // The text then ends after a complete delay line, so the loader can read 0.5 before it fails,
  // and the held call must still say 2.0. The second damaged text is complete but has an id that
  // is not a number.
  const std::string cut = whole.substr(0, whole.rfind('\n', whole.find("m_uMethodId")) + 1);
  for (const std::string& damaged : {cut, zTestReplace(whole, "m_uMethodId=", "m_uMethodId=x")}) {
    SCOPED_TRACE(damaged);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadText(held, damaged));
    EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
    EXPECT_EQ(held.m_fDelay, 2.0f);
    EXPECT_EQ(held.m_oDelegate.m_uMethodId, 7u);
    EXPECT_EQ(zTestStr(held.m_oDelegate.m_oTarget.GetTargetName()), "Held");
  }

  // A call stored before delays existed keeps none.
  std::string old = zTestReplace(zTestSaveText(*w.call), "zIGameCall[8235](1.1)", "zIGameCall[8235](1.0)");
  // Start of the line that holds the delay: one past the line break before it. The erase below
  // runs from here through that line's own break, so the older form lacks the whole line and not
  // just its value.
  const size_t delayLine = old.rfind('\n', old.find("m_fDelay")) + 1;
  ASSERT_NE(old.find("zIGameCall[8235](1.0)"), std::string::npos);
  old.erase(delayLine, old.find('\n', delayLine) + 1 - delayLine);
  zCGoDelegateCall loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old));
  // The call saved had 0.5, so 0 shows that the version decided and that the field was not looked
  // for.
  EXPECT_EQ(loaded.m_fDelay, 0.0f);
  EXPECT_EQ(loaded.m_oDelegate.m_uMethodId, kIncrementByOne);
}

// ---------------------------------------------------------------------------------------------------
// Argument

TEST(zGoDelegateCallArgument, EachHeldKindRoundTripsWithItsClassIdAndAnEmptyOneStaysEmpty) {
  PrepareCallClasses();
  // The values are picked to expose a wrong width or sign: -1234 needs a signed 16-bit type, and
  // 200 would turn negative in a signed byte.
  const zFloat real = 1.5f;
  const zInt16 shortValue = -1234;
  const zUInt8 byte = 200;
  const zBool flag = true;
  const struct {
    zCMetaType* type;
    const void* value;
    zUInt32 size;
    zUInt32 classId;
    const char* savedName;
  } cases[] = {
      {zTMetaTypeOf<zFloat>(), &real, sizeof real, 15, "m_vValue.GrabValue<zFloat>()"},
      {zTMetaTypeOf<zInt16>(), &shortValue, sizeof shortValue, 6, "m_vValue.GrabValue<zInt16>()"},
      {zTMetaTypeOf<zUInt8>(), &byte, sizeof byte, 3, "m_vValue.GrabValue<zUInt8>()"},
      {zTMetaTypeOf<zBool>(), &flag, sizeof flag, 9, "m_vValue.GrabValue<zBool>()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savedName);
    zCGoDelegateCallArgument argument;
    ASSERT_TRUE(argument.m_vValue.SetCopy(c.type, c.value));
    const std::string text = zTestSaveText(argument);
    // The id is written beside the value because the loader has to know the type before it can
    // construct anything to read into.
    EXPECT_NE(text.find("uClassId=" + std::to_string(c.classId)), std::string::npos) << text;
    EXPECT_NE(text.find(c.savedName), std::string::npos) << text;
    for (const auto& format : kTestFormats) {
      SCOPED_TRACE(format.pszName);
      zCGoDelegateCallArgument loaded;
      ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(argument)));
      ASSERT_NE(loaded.m_vValue.GetType(), nullptr);
      EXPECT_EQ(loaded.m_vValue.GetType()->GetId(), c.classId);
      EXPECT_TRUE(loaded.m_vValue.IsOwned());
      // Compares raw bytes, with the size taken from the row, so one check serves all four types.
      EXPECT_EQ(std::memcmp(loaded.m_vValue.GetInstance(), c.value, c.size), 0);
    }
    zCGoDelegateCallArgument copy(argument);
    ASSERT_NE(copy.m_vValue.GetInstance(), argument.m_vValue.GetInstance()) << "a copy owns its own value";
    EXPECT_EQ(std::memcmp(copy.m_vValue.GetInstance(), c.value, c.size), 0);
  }

  zCGoDelegateCallArgument empty;
  zCGoDelegateCallArgument loaded;
  // Filled with a float first, so that the null type after loading proves the load cleared it and
  // was not just the initial state.
  ASSERT_TRUE(loaded.m_vValue.SetCopy(zTMetaTypeOf<zFloat>(), &real));
  ASSERT_TRUE(zTestLoadBinary(loaded, zTestSaveBinary(empty)));
  EXPECT_EQ(loaded.m_vValue.GetType(), nullptr) << "an empty argument loads empty";
}

TEST(zGoDelegateCallArgument, AStoredIdOfAnotherTypeFailsTheLoadAndConstructsNothing) {
  PrepareCallClasses();
  const zFloat real = 1.5f;
  zCGoDelegateCallArgument argument;
  ASSERT_TRUE(argument.m_vValue.SetCopy(zTMetaTypeOf<zFloat>(), &real));
  const std::string saved = zTestSaveText(argument);
  // 16 is zDouble's id, 4 zInt8's, 0x202f the argument's own class: none is held.
  for (const char* id : {"16", "4", "11", "8239", "4294967295"}) {
    SCOPED_TRACE(id);
    zCGoDelegateCallArgument loaded;
    // The argument holds a zInt of 7 before the load. Since the file carries a float, a failed
    // load that had already dropped or replaced the old value would change the type or the number.
    const zInt before = 7;
    ASSERT_TRUE(loaded.m_vValue.SetCopy(zTMetaTypeOf<zInt>(), &before));
    testing::internal::CaptureStderr();
    // Only the id is exchanged; the value in the text remains the float's.
    EXPECT_FALSE(zTestLoadText(loaded, zTestReplace(saved, "uClassId=15", std::string("uClassId=") + id)));
    EXPECT_EQ(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
    ASSERT_EQ(loaded.m_vValue.GetType(), zTMetaTypeOf<zInt>()) << "the held value stays";
    EXPECT_EQ(*static_cast<const zInt*>(loaded.m_vValue.GetInstance()), 7);
  }
  zExpectEveryCutFailsWithOneErrorLine(argument);
}

// ---------------------------------------------------------------------------------------------------
// Unregistering

// Each signal-holding logic object, made to fire one of its signals.
struct zSSignalHolderCase {
  const char* name;
  std::function<zCGameObject*(zSTestWorld&)> add;
  // The lambdas given here must spell out the reference as their return type. Left to deduction
  // they would return a copy of the signal, and calls added to it would never reach the object.
  std::function<zCGameCallSignal&(zCGameObject&)> signal;
  // Must make the object fire the very signal that the function above returns, with as little as
  // one action; otherwise the check that something was queued fails.
  std::function<void(zCGameObject&)> fire;
};

TEST(zLogicObjectUnregister, WhatTheSignalsStillHadQueuedIsCancelledAndTheTargetNeverSeesIt) {
  const zSSignalHolderCase cases[] = {
      {"toggle", [](zSTestWorld& w) { return w.Add<zCToggleGo>("O", 0); },
       [](zCGameObject& o) -> zCGameCallSignal& { return static_cast<zCToggleGo&>(o).m_oCallTrue; },
       [](zCGameObject& o) { static_cast<zCToggleGo&>(o).Sc_ToggleValue(); }},
      {"multi toggle", [](zSTestWorld& w) { return w.Add<zCMultiToggleGo>("O", 0); },
       [](zCGameObject& o) -> zCGameCallSignal& { return static_cast<zCMultiToggleGo&>(o).m_oCall1; },
       [](zCGameObject& o) { static_cast<zCMultiToggleGo&>(o).Sc_IncreaseValue(); }},
      {"condition", [](zSTestWorld& w) {
         auto* condition = w.Add<zCConditionGo>("O", 0);
         // The root test answers false, so triggering the condition fires its false signal, the
         // one this case watches.
         condition->m_oProbe.SetRootTest(zNewScriptedTest(false));
         return condition;
       },
       [](zCGameObject& o) -> zCGameCallSignal& { return static_cast<zCConditionGo&>(o).m_oCallFalse; },
       [](zCGameObject& o) { static_cast<zCConditionGo&>(o).Sc_TriggerIn(); }},
      {"basic signal", [](zSTestWorld& w) { return w.Add<zCBasicSignalGo>("O", 0); },
       [](zCGameObject& o) -> zCGameCallSignal& { return static_cast<zCBasicSignalGo&>(o).m_oSignal; },
       [](zCGameObject& o) { static_cast<zCBasicSignalGo&>(o).Sc_Trigger(); }},
      {"timer", [](zSTestWorld& w) {
         auto* timer = w.Add<zCTimerGo>("O", 0);
         // A single loop of 0.1 s: one step of that length finishes all loops and fires the end
         // signal.
         timer->m_fLoopDuration = 0.1f;
         timer->m_uLoopsCount = 1;
         return timer;
       },
       [](zCGameObject& o) -> zCGameCallSignal& { return static_cast<zCTimerGo&>(o).m_oAllLoopsEndSignal; },
       [](zCGameObject& o) {
         auto& timer = static_cast<zCTimerGo&>(o);
         timer.Sc_Begin();
         // The time pair passed to Update is zero, so the timer has to see its progress on the
         // scene clock, which is moved by 0.1 first. The clock goes from 1.0 to 1.1, and the
         // queued calls fall due around 2.1.
         const zSTimePair at{0.0f, 0.0f};
         o.m_pScene->m_oTime.m_fTime += 0.1f;
         timer.Update(&at);
       }},
      {"counter", [](zSTestWorld& w) {
         auto* counter = w.Add<zCCounterGo>("O", 0);
         // With a threshold of 1, a single increment from 0 reaches it.
         counter->m_iThreshold = 1;
         return counter;
       },
       [](zCGameObject& o) -> zCGameCallSignal& { return static_cast<zCCounterGo&>(o).m_oThresholdReached; },
       [](zCGameObject& o) { static_cast<zCCounterGo&>(o).Sc_IncrementByOne(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSWiredWorld w;
    // The wired world is already running. It is stopped so that the object gets its calls before
    // it is registered, and the Start below then registers everything together.
    w.world.scene.Stop();
    zCGameObject* object = c.add(w.world);
    // A delegate call to the counter "C" of the wired world, and a recording call, both due later.
    c.signal(*object).AddCall(NewDelegateCall(kIncrementByOne, "C", 1.0f));
    c.signal(*object).AddCall(zNewTestCall("queued", 1.0f));
    w.Start();
    w.FrameAt(1.0f);
    c.fire(*object);
    // Without this check an object that never fired would pass everything below. The wired toggle
    // is not fired here, so whatever is queued belongs to the object under test.
    ASSERT_EQ(w.world.scene.m_oCallScheduler.GetFirstDue() != nullptr, true) << "fired";

    w.world.scene.DetachObject(object);
    zUInt index = 0;
    // The index means something only when Find succeeds, so the removal depends on its answer.
    if (w.world.levels[0]->m_vpGos.Find(object, &index)) w.world.levels[0]->m_vpGos.RemoveAt(index);
    EXPECT_FALSE(object->IsRegistered());
    EXPECT_EQ(w.world.scene.m_oCallScheduler.GetFirstDue(), nullptr) << "nothing of it left in the queue";
    EXPECT_EQ(w.FrameAt(5.0f), zVRuns{}) << "the recording call did not run";
    EXPECT_EQ(w.Count(), 0) << "the target never saw the call";
  }
}

}  // namespace
