// Toggles and multi toggles: what scripts change and what each change fires, in the order the
// scheduler runs it; refused requests; what loads, restarts and restored states leave.

#include "engine/golibrary/zToggleGo.h"

#include "common/core/zLogCapture.h"
#include "common/math/zRandom.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGoDelegate.h"
#include "engine/game/zTestCalls.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Registers the state classes along with the toggles, because saving and applying a state needs
// them. Like the fixture, the tests that work on bare objects call this before they create one.
void PrepareToggleClasses() {
  zPrepareGameClasses<zCRecordingTestCall, zIImmaterialGo, zIGoState, zCToggleGoState, zCMultiToggleGoState, zCToggleGo,
                      zCMultiToggleGo>();
}

// A scene holding one toggle and one multi toggle whose signals each hold one recording call,
// named after the signal.
struct zSToggleWorld : zSLogicTestWorld {
  // The calls are added before Start(), so a signal fired by the start itself would show up in the
  // first frame. The objects' names, "T" and "M", are what delegates use to find them.
  zSToggleWorld() {
    PrepareToggleClasses();
    toggle = world.Add<zCToggleGo>("T", 0);
    multi = world.Add<zCMultiToggleGo>("M", 0);
    toggle->m_oCallToggle.AddCall(zNewTestCall("toggle"));
    toggle->m_oCallTrue.AddCall(zNewTestCall("true"));
    toggle->m_oCallFalse.AddCall(zNewTestCall("false"));
    multi->m_oCallToggle.AddCall(zNewTestCall("toggle"));
    // The index in this array is the value that fires the signal, so the call named "2" runs when
    // the multi toggle becomes 2.
    zCGameCallSignal* values[] = {&multi->m_oCall0, &multi->m_oCall1, &multi->m_oCall2, &multi->m_oCall3};
    for (int i = 0; i < 4; ++i) values[i]->AddCall(zNewTestCall(std::to_string(i).c_str()));
    Start();
  }

  // Runs the calls that fell due.
  zVRuns Fired() { return Frame({0.1f, 0.0f}); }

  zCToggleGo* toggle = nullptr;
  zCMultiToggleGo* multi = nullptr;
};

TEST(zToggleGo, EachChangeQueuesTheChangeSignalThenTheNewValuesAndTheValueSignalRunsFirst) {
  zSToggleWorld w;
  ASSERT_FALSE(w.toggle->Sc_GetValue());
  // Asking for the value the toggle already has is no change, so not even the change signal is
  // queued.
  w.toggle->Sc_SetValueOff();
  EXPECT_EQ(w.Fired(), zVRuns{}) << "already off";
  w.toggle->Sc_SetValueOn();
  // The value changes within the request, before any frame has run. The calls wait in the
  // scheduler until the next frame, so a script reading the value at once sees the new one.
  EXPECT_TRUE(w.toggle->Sc_GetValue());
  // Equal delays: the scheduler puts the later entry first.
  EXPECT_EQ(w.Fired(), (zVRuns{"true", "toggle"}));
  w.toggle->Sc_ToggleValue();
  EXPECT_FALSE(w.toggle->Sc_GetValue());
  EXPECT_EQ(w.Fired(), (zVRuns{"false", "toggle"}));
  w.toggle->Sc_SetValue(false);
  EXPECT_EQ(w.Fired(), zVRuns{}) << "setting the current value fires nothing";
  w.toggle->Sc_SetValue(true);
  EXPECT_EQ(w.Fired(), (zVRuns{"true", "toggle"}));
}

TEST(zToggleGo, TheChangeSignalWithTheShorterDelayRunsBeforeTheValueSignal) {
  zSToggleWorld w;
  // The recorded order is the scheduler's: a change signal due earlier runs earlier.
  zAsGameCall(w.toggle->m_oCallTrue.m_vpCalls[0])->m_fDelay = 0.05f;
  // The change signal's call is due at once and the "true" call 0.05 later, both inside the one
  // frame. The due time decides the order here; the rule that the later entry goes first applies
  // to equal times.
  w.toggle->Sc_SetValueOn();
  EXPECT_EQ(w.Fired(), (zVRuns{"toggle", "true"}));
}

TEST(zMultiToggleGo, ScriptRequestsChangeStepLoopOrAreRefusedSilently) {
  // Each row sets a maximum and a current value, makes one request through a member pointer, and
  // lists the value and calls expected. An empty list of calls means the request has to be refused
  // or change nothing.
  const struct {
    const char* name;
    zUInt32 max, start;
    void (zCMultiToggleGo::*request)();
    zUInt32 after;
    zVRuns fired;
  } cases[] = {
      {"increase at the maximum is refused", 3, 3, &zCMultiToggleGo::Sc_IncreaseValue, 3, {}},
      {"increase", 3, 1, &zCMultiToggleGo::Sc_IncreaseValue, 2, {"2", "toggle"}},
      {"increase loop wraps to 0", 3, 3, &zCMultiToggleGo::Sc_IncreaseValueLoop, 0, {"0", "toggle"}},
      {"decrease loop wraps to the maximum", 3, 0, &zCMultiToggleGo::Sc_DecreaseValueLoop, 3, {"3", "toggle"}},
      {"decrease at 0 is refused", 3, 0, &zCMultiToggleGo::Sc_DecreaseValue, 0, {}},
      {"decrease", 2, 2, &zCMultiToggleGo::Sc_DecreaseValue, 1, {"1", "toggle"}},
      {"increase loop with maximum 0 does nothing", 0, 0, &zCMultiToggleGo::Sc_IncreaseValueLoop, 0, {}},
      {"decrease loop with maximum 0 does nothing", 0, 0, &zCMultiToggleGo::Sc_DecreaseValueLoop, 0, {}},
      {"forced change with maximum 0 does nothing", 0, 0, &zCMultiToggleGo::Sc_RandomValueForceChange, 0, {}},
      {"random with maximum 0 draws the value it has", 0, 0, &zCMultiToggleGo::Sc_RandomValue, 0, {}},
      {"set 3 above maximum 2 is refused", 2, 0, &zCMultiToggleGo::Sc_SetValue3, 0, {}},
      {"set to the maximum", 2, 0, &zCMultiToggleGo::Sc_SetValueMax, 2, {"2", "toggle"}},
      {"set to the maximum it has", 2, 2, &zCMultiToggleGo::Sc_SetValueMax, 2, {}},
      {"set 1", 3, 0, &zCMultiToggleGo::Sc_SetValue1, 1, {"1", "toggle"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSToggleWorld w;
    // Writes the members directly after the start, which fires nothing, so the calls seen later
    // come from the request alone.
    w.multi->m_uMaxValue = c.max;
    w.multi->m_uCurrentValue = c.start;
    // Five repeats make sure that a refusal stays one: increasing from 3 with maximum 3 must still
    // give 3 and no calls after the fifth try. For requests that do change the value, the repeats
    // would move on, for example 1 to 3 instead of 1 to 2, so those rows are checked in a fresh
    // world below.
    for (int i = 0; i < 5; ++i) (w.multi->*c.request)();
    if (c.fired.empty()) {
      EXPECT_EQ(w.multi->Sc_GetValue(), c.after);
      EXPECT_EQ(w.Fired(), zVRuns{});
      continue;
    }
    // Only the first request is checked for what it fired; the repeats above show the refusals stay
    // refusals.
    zSToggleWorld once;
    once.multi->m_uMaxValue = c.max;
    once.multi->m_uCurrentValue = c.start;
    (once.multi->*c.request)();
    EXPECT_EQ(once.multi->Sc_GetValue(), c.after);
    EXPECT_EQ(once.Fired(), c.fired);
  }
}

TEST(zMultiToggleGo, SetValueAboveTheMaximumIsRefusedAndTheValueQueriesAnswerTheCurrentValue) {
  zSToggleWorld w;
  // The fixture's multi toggle has the maximum 3. A request for 5 is dropped whole and not lowered
  // to 3, unlike a start value or a restored state, which are lowered.
  w.multi->Sc_SetValue(5);
  EXPECT_EQ(w.multi->Sc_GetValue(), 0u);
  EXPECT_EQ(w.Fired(), zVRuns{});
  w.multi->Sc_SetValue(2);
  EXPECT_EQ(w.Fired(), (zVRuns{"2", "toggle"}));
  EXPECT_FALSE(w.multi->Sc_IsValue0());
  EXPECT_TRUE(w.multi->Sc_IsValue2());
  EXPECT_FALSE(w.multi->Sc_IsValue3());
}

TEST(zMultiToggleGo, RandomRequestsDrawFromZeroToTheMaximumAndTheForcedOneAlwaysChanges) {
  zSToggleWorld w;
  // A fixed seed makes the draws repeatable, so the counts checked below cannot vary from run to
  // run.
  zSrand(7);
  std::vector<int> seen(4, 0);
  for (int i = 0; i < 200; ++i) {
    const zUInt32 before = w.multi->Sc_GetValue();
    w.multi->Sc_RandomValueForceChange();
    ASSERT_NE(w.multi->Sc_GetValue(), before);
    // Also guards the line below: seen has four slots, and the assertion leaves the test before a
    // larger value could index past them.
    ASSERT_LE(w.multi->Sc_GetValue(), 3u);
    ++seen[w.multi->Sc_GetValue()];
  }
  // In 200 changes each of the four values must have come up, the maximum included. A draw modulo
  // the maximum itself would never reach 3.
  for (int count : seen) EXPECT_GT(count, 0);
  w.multi->m_uMaxValue = 1;
  w.multi->m_uCurrentValue = 0;
  // The plain random request may draw the value it already has, so only the bound is checked here
  // and not a change.
  for (int i = 0; i < 50; ++i) {
    w.multi->Sc_RandomValue();
    ASSERT_LE(w.multi->Sc_GetValue(), 1u);
  }
}

TEST(zMultiToggleGo, RandomRequestsTakeTheProgramsDrawsModuloTheCountOfValues) {
  zSToggleWorld w;
  // A maximum of 2 leaves three values, 0 to 2, hence the % 3 in the expected draws.
  w.multi->m_uMaxValue = 2;
  for (zUInt32 seed : {1u, 5u, 99u}) {
    SCOPED_TRACE(seed);
    // The draws the requests will see, recorded from the same generator and seed.
    zSrand(seed);
    // The plain request uses one draw and the forced one starts with the second, so first and
    // forced are taken from the sequence in that order.
    const zUInt32 first = zUInt32(zRand()) % 3;
    zUInt32 forced = zUInt32(zRand()) % 3;
    w.multi->m_uCurrentValue = 1;
    // Seeding again rewinds the generator, so the request sees the very draw recorded as first.
    zSrand(seed);
    w.multi->Sc_RandomValue();
    EXPECT_EQ(w.multi->Sc_GetValue(), first);
    // The value was set to 1 above, so a first draw of 1 changes nothing and fires nothing.
    EXPECT_EQ(w.Fired(), first == 1 ? zVRuns{} : (zVRuns{std::to_string(first), "toggle"})) << "a draw of the value it has fires nothing";

    zSrand(seed);
    zRand();
    zRand();
    // Works out what the forced request must end on. It starts from the value first and draws
    // until the result differs. Should the draws be 1, 1, 2, then first is 1, forced is 1 too, and
    // the list grows to 1, 2. The two skipped draws above place the generator at the third one.
    std::vector<zUInt32> draws{forced};
    while (draws.back() == first) draws.push_back(zUInt32(zRand()) % 3);
    zSrand(seed);
    zRand();
    // The generator was rewound and one draw skipped, so the request begins with the draw recorded
    // as forced.
    w.multi->Sc_RandomValueForceChange();
    EXPECT_EQ(w.multi->Sc_GetValue(), draws.back()) << draws.size() << " draws";
    EXPECT_EQ(w.Fired(), (zVRuns{std::to_string(draws.back()), "toggle"}));
  }
}

TEST(zMultiToggleGo, TheSharedOldIdStillReachesDecreaseAndTheRandomRequestHasItsOwn) {
  PrepareToggleClasses();
  zCMetaClass* meta = zCMultiToggleGo::GetStaticMetaClass();
  // Both ids must stay as they are, since saved links store the id and not the name. If 0x8339003
  // came to mean the random request, existing links would change what they do.
  ASSERT_NE(meta->FindMethodById(0x8339003, true), nullptr);
  EXPECT_STREQ(meta->FindMethodById(0x8339003, true)->GetName().GetText(), "Sc_DecreaseValue");
  ASSERT_NE(meta->FindMethodById(0x8339004, true), nullptr);
  EXPECT_STREQ(meta->FindMethodById(0x8339004, true)->GetName().GetText(), "Sc_RandomValue");

  // A delegate bound by the old shared id runs the decrease on its target.
  zSToggleWorld w;
  w.multi->m_uMaxValue = 3;
  w.multi->m_uCurrentValue = 2;
  // The order of the ids matters: the first pass decreases the value from 2 to 1, and the second
  // pass starts from that 1.
  for (zUInt32 id : {0x8339003u, 0x8339004u}) {
    zCGoDelegate delegate;
    // Any object of the scene can own the link. The toggle stands in as the caller here, and "M"
    // names the object the method runs on.
    delegate.SetOwner(w.toggle);
    delegate.m_uMethodId = id;
    delegate.m_oTarget.SetTargetName(zCString("M"));
    delegate.Bind();
    ASSERT_NE(delegate.GetBoundMethod(), nullptr);
    EXPECT_STREQ(delegate.GetBoundMethod()->GetName().GetText(), id == 0x8339003u ? "Sc_DecreaseValue" : "Sc_RandomValue");
    if (id == 0x8339003u) {
      ASSERT_TRUE(delegate.GetBoundMethod()->Invoke(delegate.GetBoundTarget(), zEmptyArguments(), nullptr));
      EXPECT_EQ(w.multi->Sc_GetValue(), 1u);
    } else {
      // A draw equal to the value changes nothing; within a few draws one differs.
      zSrand(11);
      for (int i = 0; i < 16 && w.multi->Sc_GetValue() == 1u; ++i)
        ASSERT_TRUE(delegate.GetBoundMethod()->Invoke(delegate.GetBoundTarget(), zEmptyArguments(), nullptr));
      // With the maximum 3, a changed value is 0, 2 or 3, whichever was drawn first.
      EXPECT_NE(w.multi->Sc_GetValue(), 1u);
      EXPECT_LE(w.multi->Sc_GetValue(), 3u);
    }
    delegate.Unbind();
  }
}

TEST(zToggleGo, StartTakesTheStartValueWithoutFiringAndEveryRestartDoesAgain) {
  zSToggleWorld w;
  // Start values are read when the scene starts, so they are changed while it is stopped and take
  // effect at the next Start().
  w.world.scene.Stop();
  w.toggle->m_bInitValue = true;
  w.multi->m_uInitValue = 3;
  w.multi->m_uMaxValue = 2;
  w.world.scene.Start();
  EXPECT_TRUE(w.toggle->Sc_GetValue());
  // The start value 3 is lowered to the maximum 2 when it is taken.
  EXPECT_EQ(w.multi->Sc_GetValue(), 2u) << "at most the maximum";
  EXPECT_EQ(w.Fired(), zVRuns{});
  // No frame runs between these changes and the stop, so their calls are still queued when the
  // scene goes down. The last check of the test relies on that.
  w.toggle->Sc_ToggleValue();
  w.multi->Sc_SetValue0();
  w.world.scene.Stop();
  w.world.scene.Start();
  EXPECT_TRUE(w.toggle->Sc_GetValue());
  EXPECT_EQ(w.multi->Sc_GetValue(), 2u);
  EXPECT_EQ(w.Fired(), zVRuns{}) << "the restart dropped the queued calls and fired none";
}

TEST(zToggleGo, AStateSavedAndAppliedRestoresTheValueWithoutFiring) {
  zSToggleWorld w;
  w.toggle->Sc_SetValueOn();
  w.multi->Sc_SetValue3();
  // Runs the calls queued by the changes above. Left in the queue, they would appear in a later
  // frame and look as if applying the state had fired them.
  w.Fired();
  zCToggleGoState toggleState;
  zCMultiToggleGoState multiState;
  // The class an object names here must be the one its SaveState and ApplyState work on, since
  // that is the type of state object they are handed below.
  EXPECT_EQ(w.toggle->GetStateMetaClass(), zCToggleGoState::GetStaticMetaClass());
  EXPECT_EQ(w.multi->GetStateMetaClass(), zCMultiToggleGoState::GetStaticMetaClass());
  w.toggle->SaveState(&toggleState);
  w.multi->SaveState(&multiState);
  EXPECT_TRUE(toggleState.m_bCurrentValue);
  EXPECT_EQ(multiState.m_uCurrentValue, 3u);

  // Moves both objects away from the saved values, so that the checks after ApplyState can tell a
  // restored value from an unchanged one.
  w.toggle->Sc_SetValueOff();
  w.multi->Sc_SetValue0();
  w.Fired();
  w.toggle->ApplyState(&toggleState);
  w.multi->ApplyState(&multiState);
  EXPECT_TRUE(w.toggle->Sc_GetValue());
  EXPECT_EQ(w.multi->Sc_GetValue(), 3u);
  EXPECT_EQ(w.Fired(), zVRuns{});

  // The level's maximum went down after the save.
  w.multi->m_uMaxValue = 2;
  // The saved 3 no longer fits, so applying it gives the maximum 2. It is lowered and not refused,
  // and it still fires nothing.
  w.multi->ApplyState(&multiState);
  EXPECT_EQ(w.multi->Sc_GetValue(), 2u);
  EXPECT_EQ(w.Fired(), zVRuns{});
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST(zMultiToggleGoSaved, ALoadLowersTheMaximumToThreeAndTheStartValueToTheMaximum) {
  PrepareToggleClasses();
  zCMultiToggleGo stored;
  stored.m_uMaxValue = 7;
  stored.m_uInitValue = 5;
  const std::string text = zTestSaveText(stored);
  EXPECT_NE(text.find("m_uMaxValue=7"), std::string::npos) << "saving writes what the object holds";
  zCMultiToggleGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  // The order of the two limits shows in the numbers. The maximum goes from 7 to 3 first, and then
  // the start value 5 is held to that 3. Measured against the stored maximum 7, the start value
  // would have stayed 5.
  EXPECT_EQ(loaded.m_uMaxValue, 3u);
  EXPECT_EQ(loaded.m_uInitValue, 3u);
  zCMultiToggleGo fromBinary;
  ASSERT_TRUE(zTestLoadBinary(fromBinary, zTestSaveBinary(stored)));
  EXPECT_EQ(fromBinary.m_uMaxValue, 3u);
  EXPECT_EQ(fromBinary.m_uInitValue, 3u);

  // Here the maximum is within its limit and stays 1, so the start value 2 is lowered by the
  // object's own maximum and not by the general limit of 3.
  stored.m_uMaxValue = 1;
  stored.m_uInitValue = 2;
  ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(stored)));
  EXPECT_EQ(loaded.m_uMaxValue, 1u);
  EXPECT_EQ(loaded.m_uInitValue, 1u);
}

TEST(zToggleGoSaved, AToggleOfVersionOneZeroLoadsWithoutTheChangeSignal) {
  PrepareToggleClasses();
  zCToggleGo stored;
  stored.m_bInitValue = true;
  stored.m_oCallToggle.AddCall(zNewTestCall("toggle"));
  stored.m_oCallTrue.AddCall(zNewTestCall("true"));
  const std::string current = zTestSaveText(stored);
  zCToggleGo again;
  // A file in the present form keeps the change signal. This is the counterpart to the older file
  // built below, which has none.
  ASSERT_TRUE(zTestLoadText(again, current));
  EXPECT_EQ(again.m_oCallToggle.m_vpCalls.GetCount(), 1u);
  EXPECT_EQ(zTestSaveText(again), current);

  // The 1.0 file: the class at minor 0 and no change signal's record, which a toggle whose change
  // signal is empty writes as its first vector.
  zCToggleGo older;
  older.m_bInitValue = true;
  older.m_oCallTrue.AddCall(zNewTestCall("true"));
  const std::string emptySignal = "\t\t\tuint|Vector.Length=0\n";
  std::string old = zTestSaveText(older);
  // A toggle writes its signals in a fixed order, and two of the three are empty here. This makes
  // sure that the first empty record precedes the filled "true" signal, so that it is the change
  // signal's.
  ASSERT_LT(old.find(emptySignal), old.find("Vector.Length=1"));
  // Removes the first match only. The other empty record, of the "false" signal, must stay,
  // because version 1.0 has it.
  old.erase(old.find(emptySignal), emptySignal.size());
  old = zTestReplace(old, "zCToggleGo[6110](1.1)", "zCToggleGo[6110](1.0)");
  // Makes sure the version really was replaced. Otherwise the load below would be reading a 1.1
  // file with a record missing.
  ASSERT_NE(old.find("zCToggleGo[6110](1.0)"), std::string::npos);
  zCToggleGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, old)) << old;
  EXPECT_EQ(loaded.m_oCallToggle.m_vpCalls.GetCount(), 0u);
  // The call must land in the "true" signal. A loader that still expected the change signal would
  // take this record for it and shift those that follow.
  EXPECT_EQ(loaded.m_oCallTrue.m_vpCalls.GetCount(), 1u);
  EXPECT_TRUE(loaded.m_bInitValue);
}

TEST(zToggleGoSaved, TruncatedOrCorruptedFilesFailWithOneErrorLine) {
  PrepareToggleClasses();
  zCToggleGo toggle;
  toggle.m_bInitValue = true;
  zCMultiToggleGo multi;
  multi.m_uMaxValue = 2;
  // Each row owns a fresh object to load into and a damaged copy of a good file. The loop deletes
  // the object at its end.
  const struct {
    const char* name;
    zISerializable* fresh;
    std::string text;
  } cases[] = {
      {"toggle cut in its last field", new zCToggleGo, [&] {
         // Cuts the text just before the field's name, so the record ends in the middle of its
         // last line.
         const std::string t = zTestSaveText(toggle);
         return t.substr(0, t.find("m_bInitValue"));
       }()},
      {"toggle value that is no boolean", new zCToggleGo, zTestReplace(zTestSaveText(toggle), "m_bInitValue=1", "m_bInitValue=yes")},
      {"multi toggle cut in its maximum", new zCMultiToggleGo, [&] {
         // The same cut for the other class: the text stops right where the name of the maximum
         // would begin.
         const std::string t = zTestSaveText(multi);
         return t.substr(0, t.find("m_uMaxValue"));
       }()},
      {"multi toggle maximum that is no number", new zCMultiToggleGo, zTestReplace(zTestSaveText(multi), "m_uMaxValue=2", "m_uMaxValue=two")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(*c.fresh, c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
    // The checks above are EXPECTs, which do not leave the loop, so this delete is reached even
    // when one of them fails.
    delete c.fresh;
  }
}

// ---------------------------------------------------------------------------------------------------
// Classes

TEST(zToggleGoSaved, AFileCutAtAnyLengthFailsAndACutInsideTheRecordSaysSoOnceAndLeaksNoCall) {
  PrepareToggleClasses();
  zCToggleGo toggle;
  toggle.m_bInitValue = true;
  toggle.m_oCallToggle.AddCall(zNewTestCall("toggle"));
  zCMultiToggleGo multi;
  multi.m_oCall2.AddCall(zNewTestCall("two"));
  // Counts the calls held by the two source objects, which outlive the loop. Any surplus at the
  // end must come from a failed load.
  const int liveBefore = zTestLiveCalls();
  // The casts give both objects the one base type that the list needs. The loop body then works
  // for either class through its meta class.
  for (zISerializable* source : {static_cast<zISerializable*>(&toggle), static_cast<zISerializable*>(&multi)}) {
    const std::string file = zTestSaveText(*source);
    // The object's own record: the toggle reads it and names itself when it ends early. Cuts in the
    // header, or after the record's last line, are the loader's to refuse.
    const size_t bodyBegin = file.find("{\n", file.find("\nObject=")) + 2;
    // The last closing brace ends the object's record, as bodyBegin marks where it starts. The two
    // limits separate cuts that the toggle must report from those left to the loader.
    const size_t bodyEnd = file.rfind("}");
    SCOPED_TRACE(file.substr(0, file.find('\n', file.find("\nObject=") + 1)));
    // The last character is the closing line break, without which the file is whole.
    for (size_t length = 0; length + 1 < file.size(); ++length) {
      zCMetaClass* meta = source->GetMetaClass();
      // A new object for each length, so that nothing read from an earlier prefix can hide a
      // missing value. It is made and destroyed through the source's meta class because the
      // concrete type is not known here.
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      zCLogCapture log;
      const bool ok = zTestLoadText(*loaded, file.substr(0, length));
      const std::string errors = log.Written();
      // The object goes before the assertions below, since a failing ASSERT leaves the test at
      // once and would leave it behind, together with the calls it had read.
      zDeleteInstance(*meta, loaded);
      ASSERT_FALSE(ok) << length;
      if (length > bodyBegin && length + 1 < bodyEnd) {
        ASSERT_EQ(zTestErrorLines(errors), 1) << length << "\n" << errors;
        // Both classes report under the same words, so this one text is expected for the multi
        // toggle as well.
        EXPECT_NE(errors.find("toggle's data is damaged"), std::string::npos) << errors;
      } else {
        ASSERT_LE(zTestErrorLines(errors), 1) << length << "\n" << errors;
      }
    }
  }
  EXPECT_EQ(zTestLiveCalls(), liveBefore) << "calls read before the cut are destroyed with the object";
}

TEST(zToggleGoClasses, TheFourClassesAreMadeByIdUnderTheirParentsWithVersionsAndTheScriptFlag) {
  PrepareToggleClasses();
  // The ids are what saved files store, and the table ties each to its class. The toggle is the
  // one at minor version 1, as its change signal came with 1.1; the other three are at 1.0.
  const struct {
    zUInt32 id;
    const char* name;
    const char* parent;
    const char* label;
    zUInt16 minor;
    bool scripted;
  } cases[] = {
      {0x17de, "zCToggleGo", "zIImmaterialGo", "Toggle", 1, true},
      {0x77183e8, "zCToggleGoState", "zIGoState", "Toggle state", 0, false},
      {0x8338f5d, "zCMultiToggleGo", "zIImmaterialGo", "Multi Toggle", 0, true},
      {0x8338fa0, "zCMultiToggleGoState", "zIGoState", "MultiToggle state", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Finds the class by its id among the registered ones, the way a loader must when it has no
    // C++ type at hand.
    zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->GetName().GetText(), c.name);
    EXPECT_STREQ(meta->GetParent()->GetName().GetText(), c.parent);
    EXPECT_STREQ(meta->GetLabel().GetText(), c.label);
    EXPECT_EQ(meta->GetVersion().m_u16Major, 1);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, c.minor);
    EXPECT_EQ(meta->HasFlags(zMETA_CALLABLE), c.scripted);
    // The icon and the category are checked for the two scene objects. The state classes are not
    // offered to scripts and are left out.
    if (c.scripted) {
      EXPECT_STREQ(meta->GetIcon().GetText(), "ui\\icon_toggle_32.png");
      EXPECT_STREQ(meta->GetCategory().m_sName.GetText(), "Script & structure");
    }
    for (const zCMetaMethod* method : meta->GetMethods()) EXPECT_TRUE(method->HasFlags(zMETA_CALLABLE));
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    ASSERT_NE(object, nullptr);
    // An instance made from a meta class must name that same meta class as its own. A class with a
    // wrong or missing reflection declaration would answer with its parent's.
    EXPECT_EQ(object->GetMetaClass(), meta);
    zDeleteInstance(*meta, object);
  }
  // A script method added to or removed from either class changes its count, and the number here
  // has to follow.
  EXPECT_EQ(zCToggleGo::GetStaticMetaClass()->GetMethods().GetCount(), 5u);
  EXPECT_EQ(zCMultiToggleGo::GetStaticMetaClass()->GetMethods().GetCount(), 17u);
}

TEST(zToggleGoClasses, GetValueThroughTheMethodRecordFillsAnOwnedCopyOrStoresNothing) {
  PrepareToggleClasses();
  zCMultiToggleGo multi;
  // Set directly, with no scene and no start, because reading the value through the record needs
  // nothing but the object.
  multi.m_uCurrentValue = 2;
  const zCMetaMethod* get = zTestFindOwnMethod(*zCMultiToggleGo::GetStaticMetaClass(), "Sc_GetValue");
  ASSERT_NE(get, nullptr);
  EXPECT_TRUE(get->IsConst());
  EXPECT_EQ(get->GetParameterCount(), 0u);
  zCValueHolder result;
  ASSERT_TRUE(get->Invoke(&multi, zEmptyArguments(), &result));
  ASSERT_TRUE(result.IsOwned());
  // The holder must point at storage of its own. Were it the member's address, the result would
  // change with the object and dangle once the object is gone.
  ASSERT_NE(result.GetInstance(), &multi.m_uCurrentValue);
  EXPECT_EQ(*static_cast<zUInt32*>(result.GetInstance()), 2u);
  multi.m_uCurrentValue = 1;
  EXPECT_EQ(*static_cast<zUInt32*>(result.GetInstance()), 2u) << "a copy, not the member";
  // The result holder is optional: with null the method still runs and reports success, and its
  // value is dropped.
  EXPECT_TRUE(get->Invoke(&multi, zEmptyArguments(), nullptr));

  zCToggleGo toggle;
  const zCMetaMethod* toggleGet = zTestFindOwnMethod(*zCToggleGo::GetStaticMetaClass(), "Sc_GetValue");
  ASSERT_NE(toggleGet, nullptr);
  zCValueHolder flag;
  // The same path with a bool, to show that the holder takes on the type the method returns.
  toggle.m_bCurrentValue = true;
  ASSERT_TRUE(toggleGet->Invoke(&toggle, zEmptyArguments(), &flag));
  EXPECT_TRUE(*static_cast<bool*>(flag.GetInstance()));
}

TEST(zToggleGoClasses, AOneParameterMethodListsExactlyOneParameterOfItsType) {
  PrepareToggleClasses();
  const struct {
    const zCMetaClass* meta;
    zCMetaType* type;
  } cases[] = {
      {zCToggleGo::GetStaticMetaClass(), zTMetaTypeOf<zBool>()},
      {zCMultiToggleGo::GetStaticMetaClass(), zTMetaTypeOf<zUInt32>()},
  };
  for (const auto& c : cases) {
    const zCMetaMethod* set = zTestFindOwnMethod(*c.meta, "Sc_SetValue");
    ASSERT_NE(set, nullptr);
    ASSERT_EQ(set->GetParameterCount(), 1u);
    // Types are compared by address, which works because a type has a single meta type object.
    EXPECT_EQ(set->GetParameter(0)->GetType(), c.type);
    EXPECT_STREQ(set->GetParameter(0)->GetName().GetText(), "NewValue");
    EXPECT_FALSE(set->IsConst());
  }
}

TEST(zToggleGoClasses, TheEditorKeepsTheMultiToggleValuesAtMostThree) {
  PrepareToggleClasses();
  // Both members carry a limit of their own, so each is tried on a new object whose other member
  // is untouched.
  for (const char* name : {"m_uInitValue", "m_uMaxValue"}) {
    SCOPED_TRACE(name);
    zCMetaMember* member = zTestFindOwnMember(*zCMultiToggleGo::GetStaticMetaClass(), name);
    ASSERT_NE(member, nullptr);
    zCMultiToggleGo multi;
    zUInt32 given = 7;
    // The value goes in through the member's hint, the way an edited one does, and 7 is lowered to
    // 3. A plain assignment to the member would keep the 7.
    ASSERT_TRUE(zSetMemberValue(*member, &multi, zCValueHolder(zTMetaTypeOf<zUInt32>(), &given, false), -1));
    EXPECT_EQ(std::string(name) == "m_uMaxValue" ? multi.m_uMaxValue : multi.m_uInitValue, 3u);
  }
}

// An immaterial logic object that declares no static constructor of its own.
class zCTestPlainLogicGo : public zIImmaterialGo {
  // Declares reflection and nothing else, so looking up StaticConstructor on this class finds the
  // one inherited from zIImmaterialGo.
  Z_REFLECT_OBJECT(zCTestPlainLogicGo, zIImmaterialGo, 0x7e57e71, concrete)
};

TEST(zToggleGoClasses, AClassWithoutAStaticConstructorOfItsOwnRegistersNoneAndItsParentsRunsOnce) {
  // Lists the parents as well, from the root down to the two classes under test, since a class is
  // registered together with the chain it derives from.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zIGameAtom),     Z_META_ANNOUNCE(zIGameComposite),
      Z_META_ANNOUNCE(zIGameObject),   Z_META_ANNOUNCE(zCGameObject),   Z_META_ANNOUNCE(zIImmaterialGo),
      Z_META_ANNOUNCE(zCToggleGo),     Z_META_ANNOUNCE(zCTestPlainLogicGo),
  };
  zAnnounceBuiltinMetaTypes();
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // The order of the steps matters: types are announced first, then registered here, and the
  // static constructors run last because they fill in classes that must already exist.
  lister.InitializeRegisteredMetaClasses();
  // This is the trap the test is about. By plain C++ lookup the derived class yields its parent's
  // function, so registering whatever the lookup finds would run the parent's constructor twice.
  EXPECT_EQ(zTStaticConstructorOf<zCTestPlainLogicGo>(), zTStaticConstructorOf<zIImmaterialGo>());

  // The lister keeps classes and static constructors under the same index, so the class's position
  // gives its constructor. A class that is not found fails the test, and does not pass for one
  // without a constructor.
  const auto constructorOf = [&](const zCMetaClass* meta) -> zFnStaticConstructor {
    for (zUInt i = 0; i < lister.GetClasses().GetCount(); ++i)
      if (lister.GetClasses()[i] == meta) return lister.GetStaticConstructor(i);
    ADD_FAILURE() << "not registered";
    return nullptr;
  };
  // Null means that the class has no constructor of its own: the registration noticed that the
  // function is the parent's.
  EXPECT_EQ(constructorOf(zCTestPlainLogicGo::GetStaticMetaClass()), nullptr);
  EXPECT_EQ(constructorOf(zIImmaterialGo::GetStaticMetaClass()), &zIImmaterialGo::StaticConstructor);
  EXPECT_EQ(constructorOf(zCToggleGo::GetStaticMetaClass()), &zCToggleGo::StaticConstructor);
  int immaterialRuns = 0;
  // Counts how often the parent's function stands in the list that will be run. It has to be there
  // once, for zIImmaterialGo itself.
  for (zFnStaticConstructor constructor : lister.GetStaticConstructors()) immaterialRuns += constructor == &zIImmaterialGo::StaticConstructor;
  EXPECT_EQ(immaterialRuns, 1);

  lister.InvokeStaticConstructors();
  EXPECT_STREQ(zIImmaterialGo::GetStaticMetaClass()->GetLabel().GetText(), "Immaterial game object");
  // The script flag is set by a class's own static constructor and is not passed down, so the
  // plain class lacks it while the toggle has it.
  EXPECT_FALSE(zCTestPlainLogicGo::GetStaticMetaClass()->HasFlags(zMETA_CALLABLE));
  EXPECT_TRUE(zCToggleGo::GetStaticMetaClass()->HasFlags(zMETA_CALLABLE));
}

TEST(zToggleGoClasses, TheLibrarysValueHintsClampEditedValuesIntoTheirBounds) {
  // The range ends one below the largest 32-bit value, so both of its ends can be overstepped: 0
  // is raised to 1, and 4294967295 is lowered to 4294967294.
  const struct {
    const char* name;
    zIFieldConstraint* hint;
    zUInt32 given, kept;
    const char* text;
  } cases[] = {
      {"range at its minimum", zNewValueRange<zUInt32>(1, 4294967294u), 0, 1, "clamp to range [1..4294967294]"},
      {"range at its maximum", zNewValueRange<zUInt32>(1, 4294967294u), 4294967295u, 4294967294u, nullptr},
      {"range inside", zNewValueRange<zUInt32>(1, 4294967294u), 12, 12, nullptr},
      {"maximum above", zNewValueMaximum<zUInt32>(3), 7, 3, "maximum 3"},
      {"maximum at", zNewValueMaximum<zUInt32>(3), 3, 3, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zUInt32 value = c.given;
    // The holder refers to the local value, so Apply changes it in place. It returns true whether
    // or not it had to change anything, as the rows with an unchanged value show.
    EXPECT_TRUE(c.hint->Apply(zCValueHolder(zTMetaTypeOf<zUInt32>(), &value, false)));
    EXPECT_EQ(value, c.kept);
    // The description depends on the bounds and not on the value given, so it is checked once for
    // each kind of hint.
    if (c.text) {
      zCString text;
      c.hint->Describe(text);
      EXPECT_STREQ(text.GetText(), c.text);
    }
    // The hints were allocated when the table was built, and nothing else takes them over, so the
    // loop frees them.
    delete c.hint;
  }
}

}  // namespace
