// Script values and the counter: what scripts change, when the counter's threshold signal fires
// (only on counting up by one onto it), signed wrapping arithmetic, starts and restarts, the
// counter's state, their saved forms and the one meta class all values share.

#include "engine/golibrary/zScriptValueGo.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

// Registers the classes these tests create, along with their bases and the recording call. One
// instance of the value template is enough here, because zInt, zBool and zFloat all answer the
// same meta class. The world's constructor calls this itself, while tests that build values on the
// stack have to call it first.
void PrepareValueClasses() {
  zPrepareGameClasses<zCRecordingTestCall, zIImmaterialGo, zIGoState, zIScriptValueGO<zInt>, zCBoolScriptValueGO,
                      zCIntScriptValueGO, zCFloatScriptValueGO, zCCounterGoState, zCCounterGo>();
}

// A started scene with one value of each kind; the counter's signal holds one recording call.
struct zSValueWorld : zSLogicTestWorld {
  // The defaults put the counter one step below its threshold, so a single Sc_IncrementByOne fires
  // the signal: 4 + 1 = 5. The pointers filled in here refer to objects added to the world and are
  // not deleted by this struct.
  explicit zSValueWorld(zInt initial = 4, zInt threshold = 5) {
    PrepareValueClasses();
    counter = world.Add<zCCounterGo>("Counter", 0);
    flag = world.Add<zCBoolScriptValueGO>("Flag", 0);
    number = world.Add<zCIntScriptValueGO>("Number", 1);
    real = world.Add<zCFloatScriptValueGO>("Real", 1);
    counter->m_tInitialValue = initial;
    counter->m_iThreshold = threshold;
    counter->m_oThresholdReached.AddCall(zNewTestCall("reached"));
    // Starting comes last because a start copies the initial value into the current one. An
    // initial value set after it would stay hidden until the next reset or start.
    Start();
  }

  // Runs the calls that fell due, with their sender.
  zVRuns Fired() { return Frame({0.1f, 0.0f}, true); }

  zCCounterGo* counter = nullptr;
  zCBoolScriptValueGO* flag = nullptr;
  zCIntScriptValueGO* number = nullptr;
  zCFloatScriptValueGO* real = nullptr;
};

// Walks the counter through 4, 5, 6, 5, 4, 5 and looks at the signal on the way. Both arrivals
// from below by one fire, while leaving 5 upwards or coming down onto it does not.
TEST(zCounterGo, OnlyCountingUpByOneOntoTheThresholdFires) {
  zSValueWorld w(4, 5);
  EXPECT_EQ(w.counter->Sc_GetCurrent(), 4);
  w.counter->Sc_IncrementByOne();
  EXPECT_EQ(w.counter->Sc_GetCurrent(), 5);
  // Fired() runs a frame and returns what ran in it, so each check covers just the requests made
  // since the one before it.
  EXPECT_EQ(w.Fired(), zVRuns{"reached@Counter"});
  w.counter->Sc_IncrementByOne();
  EXPECT_EQ(w.Fired(), zVRuns{}) << "6 passes the threshold";
  w.counter->Sc_DecrementByOne();
  EXPECT_EQ(w.counter->Sc_GetCurrent(), 5);
  EXPECT_EQ(w.Fired(), zVRuns{}) << "down onto it";
  // No frame runs between these two steps. The single expected entry therefore covers both: 5 to 4
  // adds nothing and 4 to 5 adds one call.
  w.counter->Sc_DecrementByOne();
  w.counter->Sc_IncrementByOne();
  EXPECT_EQ(w.Fired(), zVRuns{"reached@Counter"}) << "from 4 again";

  // Ways to reach 5 from 0 other than counting by one, plus the reset. Decrementing by -5 gives 0
  // - (-5) = 5, so the value lands exactly on the threshold and the missing signal can't be put
  // down to a miss.
  const struct {
    const char* name;
    void (*request)(zCCounterGo&);
  } others[] = {
      {"increment by an amount", [](zCCounterGo& c) { c.Sc_Increment(5); }},
      {"set current", [](zCCounterGo& c) { c.Sc_SetCurrent(5); }},
      {"decrement by an amount", [](zCCounterGo& c) { c.Sc_Decrement(-5); }},
      {"reset", [](zCCounterGo& c) { c.Sc_Reset(); }},
  };
  for (const auto& o : others) {
    SCOPED_TRACE(o.name);
    // A fresh world for each request, so neither the value nor a pending call carries over from
    // the case before.
    zSValueWorld zero(0, 5);
    o.request(*zero.counter);
    // A reset goes back to the initial 0 and so does not reach 5 in this table. The block after
    // the loop covers a reset that does land on the threshold.
    if (std::string(o.name) != "reset") {
      EXPECT_EQ(zero.counter->Sc_GetCurrent(), 5);
    }
    EXPECT_EQ(zero.Fired(), zVRuns{});
  }
  {
    SCOPED_TRACE("an initial value on the threshold");
    // With 5 as both initial value and threshold, the start and the reset each write the threshold
    // value, yet neither counts as a step up by one.
    zSValueWorld on(5, 5);
    EXPECT_EQ(on.counter->Sc_GetCurrent(), 5);
    EXPECT_EQ(on.Fired(), zVRuns{});
    on.counter->Sc_Reset();
    EXPECT_EQ(on.Fired(), zVRuns{});
  }
}

// Each row lists the expected answers in the order of the six questions below. The rows with
// negative values separate signed from unsigned comparison: read as unsigned, -1 would be
// 4294967295 and lie above 0, and INT_MIN would lie above INT_MAX.
TEST(zCounterGo, ThresholdComparisonsAreSigned) {
  const struct {
    zInt current, threshold;
    bool ge, gt, le, lt, eq, ne;
  } cases[] = {
      {-1, 0, false, false, true, true, false, true},
      {0, 0, true, false, true, false, true, false},
      {1, 0, true, true, false, false, false, true},
      {INT_MIN, INT_MAX, false, false, true, true, false, true},
  };
  zSValueWorld w;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.current);
    w.counter->Sc_SetCurrent(c.current);
    // The threshold is changed on a running counter after its value is set. The questions have to
    // read both members when asked, not an answer kept from the time of Sc_SetCurrent.
    w.counter->m_iThreshold = c.threshold;
    EXPECT_EQ(w.counter->Sc_IsGreaterOrEqualThreshold(), c.ge);
    EXPECT_EQ(w.counter->Sc_IsGreaterThreshold(), c.gt);
    EXPECT_EQ(w.counter->Sc_IsLowerOrEqualThreshold(), c.le);
    EXPECT_EQ(w.counter->Sc_IsLowerThreshold(), c.lt);
    EXPECT_EQ(w.counter->Sc_IsEqualThreshold(), c.eq);
    EXPECT_EQ(w.counter->Sc_IsNotEqualThreshold(), c.ne);
  }
}

// Integer values must wrap modulo 2^32 in both directions. Plain signed overflow is undefined in
// C++, so the results expected here can't be left to an ordinary int addition or subtraction.
TEST(zScriptValueGO, IntegerArithmeticWrapsAndFloatArithmeticGoesThroughDouble) {
  zSValueWorld w;
  w.number->Sc_SetCurrent(INT_MAX);
  w.number->Sc_Increment(1);
  EXPECT_EQ(w.number->Sc_GetCurrent(), INT_MIN);
  w.number->Sc_Decrement(1);
  EXPECT_EQ(w.number->Sc_GetCurrent(), INT_MAX);
  // Wraps by a large amount instead of by one: -2147483648 - 2147483647 is -4294967295, and adding
  // 2^32 gives 1.
  w.number->Sc_SetCurrent(INT_MIN);
  w.number->Sc_Decrement(INT_MAX);
  EXPECT_EQ(w.number->Sc_GetCurrent(), 1);

  // The signal compares the value after the wrap. INT_MAX + 1 becomes INT_MIN, which equals this
  // threshold, so the step counts as arriving on it even though the number went down.
  w.counter->m_iThreshold = INT_MIN;
  w.counter->Sc_SetCurrent(INT_MAX);
  w.counter->Sc_IncrementByOne();
  EXPECT_EQ(w.counter->Sc_GetCurrent(), INT_MIN);
  EXPECT_EQ(w.Fired(), zVRuns{"reached@Counter"}) << "wrapped onto the threshold";
  w.counter->Sc_DecrementByOne();
  EXPECT_EQ(w.counter->Sc_GetCurrent(), INT_MAX);

  // Both operands are widened to double, combined there and rounded once when stored as a float.
  // The comparisons are exact, so a different order of rounding could show up as a failure.
  w.real->Sc_SetCurrent(0.1f);
  w.real->Sc_Increment(0.2f);
  EXPECT_EQ(w.real->Sc_GetCurrent(), zFloat(double(0.1f) + double(0.2f)));
  w.real->Sc_Decrement(0.2f);
  // The inner zFloat stands for the rounding that happened when the sum was stored. The
  // subtraction starts from that float and not from the unrounded double sum.
  EXPECT_EQ(w.real->Sc_GetCurrent(), zFloat(double(zFloat(double(0.1f) + double(0.2f))) - double(0.2f)));
}

TEST(zScriptValueGO, BooleanRequestsAndResets) {
  zSValueWorld w;
  // Changing the initial value of a running object leaves its current value alone. The reset on
  // the next line is what carries the new value over.
  w.flag->m_tInitialValue = true;
  w.flag->Sc_Reset();
  EXPECT_TRUE(w.flag->Sc_GetCurrent());
  w.flag->Sc_Toggle();
  EXPECT_FALSE(w.flag->Sc_GetCurrent());
  w.flag->Sc_Toggle();
  EXPECT_TRUE(w.flag->Sc_GetCurrent());
  w.flag->Sc_SetFalse();
  EXPECT_FALSE(w.flag->Sc_GetCurrent());
  w.flag->Sc_SetTrue();
  EXPECT_TRUE(w.flag->Sc_GetCurrent());
  w.flag->Sc_SetCurrent(false);
  EXPECT_FALSE(w.flag->Sc_GetCurrent());
  // Toggling and setting touch the current value alone. The initial value is still true, which is
  // why the reset that follows turns false back into true.
  EXPECT_TRUE(w.flag->Sc_GetInitial());
  w.flag->Sc_Reset();
  EXPECT_TRUE(w.flag->Sc_GetCurrent());
}

TEST(zScriptValueGO, EveryStartPutsEveryValueBackToItsInitialValue) {
  zSValueWorld w(2, 5);
  // The scene is stopped so that the new initial values are in place before the next start picks
  // them up.
  w.world.scene.Stop();
  w.flag->m_tInitialValue = true;
  w.number->m_tInitialValue = -7;
  w.real->m_tInitialValue = 2.5f;
  w.world.scene.Start();
  // The first round checks the values after the start above, then changes each one and restarts.
  // The second round shows that none of those changes survives: the number, for example, went from
  // -7 to 93 and is -7 again.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_TRUE(w.flag->Sc_GetCurrent());
    EXPECT_EQ(w.number->Sc_GetCurrent(), -7);
    EXPECT_EQ(w.real->Sc_GetCurrent(), 2.5f);
    EXPECT_EQ(w.counter->Sc_GetCurrent(), 2);
    w.flag->Sc_Toggle();
    w.number->Sc_Increment(100);
    w.real->Sc_SetCurrent(-1.0f);
    // Goes from 2 to 12, jumping over the threshold 5. The check after the loop expects that
    // neither this jump nor the restarts left a call waiting.
    w.counter->Sc_Increment(10);
    w.world.scene.Stop();
    w.world.scene.Start();
  }
  EXPECT_EQ(w.Fired(), zVRuns{});
}

TEST(zCounterGo, TheStateKeepsTheCurrentValueAndGivesItBackWithoutFiring) {
  zSValueWorld w(0, 7);
  EXPECT_EQ(w.counter->GetStateMetaClass(), zCCounterGoState::GetStaticMetaClass());
  // The counter has a state class of its own, while the three plain values must answer something
  // else. The list needs its explicit element type because the three pointers differ in type.
  for (zCGameObject* plain : std::initializer_list<zCGameObject*>{w.flag, w.number, w.real})
    EXPECT_NE(plain->GetStateMetaClass(), zCCounterGoState::GetStaticMetaClass()) << "the plain values are not in the state save";
  w.counter->Sc_SetCurrent(7);
  zCCounterGoState state;
  w.counter->SaveState(&state);
  EXPECT_EQ(state.m_iCurrentValue, 7);

  // Through both saved forms of the state.
  for (const bool binary : {false, true}) {
    // A default state is loaded in each round, so the 7 has to come from the saved form and not
    // from an earlier round.
    zCCounterGoState loaded;
    ASSERT_TRUE(binary ? zTestLoadBinary(loaded, zTestSaveBinary(state)) : zTestLoadText(loaded, zTestSaveText(state)));
    EXPECT_EQ(loaded.m_iCurrentValue, 7);
  }
  zCCounterGoState copy(state);
  EXPECT_EQ(copy.m_iCurrentValue, 7);

  // Puts the counter one below the threshold, so that applying the saved 7 makes the same move as
  // a count by one. No frame has run since the world started, so the empty list below also covers
  // the earlier Sc_SetCurrent(7).
  w.counter->Sc_SetCurrent(6);
  w.counter->ApplyState(&state);
  EXPECT_EQ(w.counter->Sc_GetCurrent(), 7);
  EXPECT_EQ(w.Fired(), zVRuns{}) << "landing on the threshold through a state fires nothing";
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST(zScriptValueGOSaved, InitialValuesThresholdAndSignalRoundTripInBothFormats) {
  PrepareValueClasses();
  zCBoolScriptValueGO flag;
  flag.m_tInitialValue = true;
  // The current value differs from the initial one here, so saving the wrong member would change
  // the text.
  flag.m_tCurrentValue = false;
  zCIntScriptValueGO number;
  // The lowest integer has no positive counterpart, which makes it the edge case for reading a
  // signed number back.
  number.m_tInitialValue = INT_MIN;
  zCFloatScriptValueGO real;
  real.m_tInitialValue = 0.1f;
  zCCounterGo counter;
  counter.m_tInitialValue = -3;
  counter.m_iThreshold = 12;
  counter.m_oThresholdReached.AddCall(zNewTestCall("reached"));
  for (zISerializable* source : std::initializer_list<zISerializable*>{&flag, &number, &real, &counter}) {
    zCMetaClass* meta = source->GetMetaClass();
    SCOPED_TRACE(meta->GetName().GetText());
    const std::string text = zTestSaveText(*source);
    EXPECT_NE(text.find("m_tInitialValue"), std::string::npos);
    EXPECT_EQ(text.find("m_tCurrentValue"), std::string::npos) << "the current value is not saved";
    for (const bool binary : {false, true}) {
      // The object is made through its meta class because the loop knows the source just by its
      // base. It has to be released with zDeleteInstance and the same meta class.
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      ASSERT_TRUE(binary ? zTestLoadBinary(*loaded, zTestSaveBinary(*source)) : zTestLoadText(*loaded, text));
      // Saving the loaded object again and comparing texts checks every saved member without
      // knowing the concrete type.
      EXPECT_EQ(zTestSaveText(*loaded), text);
      zDeleteInstance(*meta, loaded);
    }
  }
  // Equal texts would not reveal a member that is missing from both, so the counter's members are
  // also checked by value.
  zCCounterGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, zTestSaveText(counter)));
  EXPECT_EQ(loaded.m_tInitialValue, -3);
  EXPECT_EQ(loaded.m_iThreshold, 12);
  EXPECT_EQ(loaded.m_oThresholdReached.m_vpCalls.GetCount(), 1u);
  const std::string text = zTestSaveText(counter);
  // The inherited value is written ahead of the counter's own threshold. The order matters to
  // files that are read in sequence.
  EXPECT_LT(text.find("m_tInitialValue"), text.find("m_iThreshold"));
}

TEST(zScriptValueGOSaved, ACutOrDamagedRecordFailsWithOneErrorLine) {
  PrepareValueClasses();
  zCCounterGo counter;
  counter.m_iThreshold = 12;
  counter.m_oThresholdReached.AddCall(zNewTestCall("reached"));
  zCFloatScriptValueGO real;
  real.m_tInitialValue = 1.5f;
  // Taken after the counter received its own call, so that one is part of the base number. An
  // equal count at the end means the failed loads left no calls alive.
  const int liveBefore = zTestLiveCalls();
  for (zISerializable* source : std::initializer_list<zISerializable*>{&counter, &real}) {
    const std::string file = zTestSaveText(*source);
    // The first position inside the record's body: the search starts at the object line, so an
    // earlier brace is not picked up, and the 2 skips the brace and its line break.
    const size_t bodyBegin = file.find("{\n", file.find("\nObject=")) + 2;
    // A cut inside the record's last value can leave a number that still reads ("1.5" cut to "1"):
    // the record then ends early, which is the loader's to tell.
    const size_t lastValue = file.rfind('=', file.rfind("}")) + 1;
    zCMetaClass* meta = source->GetMetaClass();
    // Tries each prefix from the empty file up to the one lacking two characters. The prefix
    // lacking just the final character is left out, as is the whole file.
    for (size_t length = 0; length + 1 < file.size(); ++length) {
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      zCLogCapture log;
      const bool ok = zTestLoadText(*loaded, file.substr(0, length));
      const std::string errors = log.Written();
      // The instance is released before the checks, because a failing ASSERT leaves the test at
      // once and would skip the release.
      zDeleteInstance(*meta, loaded);
      ASSERT_FALSE(ok) << length;
      // A cut between the start of the body and the last value must be reported exactly once.
      // Elsewhere the load still has to fail, but it may do so without an error line.
      if (length > bodyBegin && length < lastValue) ASSERT_EQ(zTestErrorLines(errors), 1) << length << "\n" << errors;
      else ASSERT_LE(zTestErrorLines(errors), 1) << length << "\n" << errors;
    }
  }
  zCCounterGo loaded;
  testing::internal::CaptureStderr();
  // The record is complete here and one value is not a number, so the failure comes from reading
  // the threshold and not from a missing end.
  EXPECT_FALSE(zTestLoadText(loaded, zTestReplace(zTestSaveText(counter), "m_iThreshold=12", "m_iThreshold=twelve")));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_NE(errors.find("counter's data is damaged"), std::string::npos) << errors;
  // The counter loaded above is still alive at this point, so the count also shows that the failed
  // load left no call in its signal.
  EXPECT_EQ(zTestLiveCalls(), liveBefore);
}

// ---------------------------------------------------------------------------------------------------
// Classes

TEST(zScriptValueGOClasses, EveryInstanceOfTheTemplateAnswersTheOneScriptValueClass) {
  PrepareValueClasses();
  // One meta class serves the whole template, so its address can't tell which value type an object
  // holds. The concrete classes below do that.
  zCMetaClass* shared = zIScriptValueGO<zInt>::GetStaticMetaClass();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(zIScriptValueGO<zBool>::GetStaticMetaClass(), shared);
  EXPECT_EQ(zIScriptValueGO<zFloat>::GetStaticMetaClass(), shared);
  EXPECT_STREQ(shared->GetName().GetText(), "zIScriptValueGO");
  EXPECT_EQ(shared->GetId(), 0x2a15451u);
  EXPECT_STREQ(shared->GetLabel().GetText(), "Script value");
  EXPECT_TRUE(shared->HasFlags(zMETA_ABSTRACT));
  EXPECT_STREQ(shared->GetParent()->GetName().GetText(), "zIImmaterialGo");

  const struct {
    zCMetaClass* meta;
    zUInt32 id;
    const char* label;
  } cases[] = {
      {zCBoolScriptValueGO::GetStaticMetaClass(), 0x53bff0, "Boolean script value"},
      {zCIntScriptValueGO::GetStaticMetaClass(), 0x53bff1, "Integer script value"},
      {zCFloatScriptValueGO::GetStaticMetaClass(), 0x53bff2, "Float script value"},
      {zCCounterGo::GetStaticMetaClass(), 0x8142728, "Counter"},
  };
  // Each class is checked against each of the others and is a kind of itself alone. A counter
  // works on integers, yet asking whether it is a zCIntScriptValueGO answers no; the shared parent
  // is what the four have in common.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.meta->GetParent(), shared) << "no base class of its own value type";
    EXPECT_EQ(c.meta->GetId(), c.id);
    EXPECT_STREQ(c.meta->GetLabel().GetText(), c.label);
    EXPECT_TRUE(c.meta->HasFlags(zMETA_CALLABLE));
    EXPECT_EQ(c.meta->GetVersion().m_u16Major, 1);
    EXPECT_EQ(c.meta->GetVersion().m_u16Minor, 0);
    EXPECT_EQ(c.meta->GetFields().GetCount(), 0u) << "the values are reached only through the saved form";
    for (const auto& other : cases)
      EXPECT_EQ(other.meta->IsKindOf(c.meta), other.meta == c.meta) << other.label;
  }
  zCCounterGo counter;
  EXPECT_EQ(counter.GetMetaClass(), zCCounterGo::GetStaticMetaClass());
  EXPECT_TRUE(counter.GetMetaClass()->IsKindOf(shared));
}

// The six names and the three id tables run in step, so one index describes one method. At index
// 2, Sc_SetCurrent is 0x814272d on the counter, 0x2a10c0f on the integer value and 0x2a10c7a on
// the float value.
TEST(zScriptValueGOClasses, TheCounterListsTheIntegerMethodsUnderItsOwnIdsThenItsOwn) {
  PrepareValueClasses();
  const zCMetaClass* counter = zCCounterGo::GetStaticMetaClass();
  const char* const names[] = {"Sc_GetInitial", "Sc_GetCurrent", "Sc_SetCurrent", "Sc_Reset", "Sc_Increment", "Sc_Decrement"};
  const zUInt32 counterIds[] = {0x814272b, 0x814272c, 0x814272d, 0x814272e, 0x814272f, 0x8142730};
  const zUInt32 intIds[] = {0x2a10c0d, 0x2a10c0e, 0x2a10c0f, 0x2a10c10, 0x2a10c11, 0x2a10c12};
  const zUInt32 floatIds[] = {0x2a10c78, 0x2a10c79, 0x2a10c7a, 0x2a10c7b, 0x2a10c7c, 0x2a10c7d};
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(names[i]);
    // The casts give the three pairs the same type, without which the braced list would not
    // compile.
    for (const auto& [meta, id] : {std::pair{counter, counterIds[i]}, std::pair{(const zCMetaClass*)zCIntScriptValueGO::GetStaticMetaClass(), intIds[i]},
                                   std::pair{(const zCMetaClass*)zCFloatScriptValueGO::GetStaticMetaClass(), floatIds[i]}}) {
      const zCMetaMethod* method = meta->FindMethodById(id, false);
      ASSERT_NE(method, nullptr) << std::hex << id;
      EXPECT_STREQ(method->GetName().GetText(), names[i]);
    }
  }
  // The counter's own methods continue straight after the six shared ones: the last of those is
  // 0x8142730.
  const zCMetaMethod* byOne = counter->FindMethodById(0x8142731, false);
  ASSERT_NE(byOne, nullptr);
  EXPECT_STREQ(byOne->GetName().GetText(), "Sc_IncrementByOne");
  const zCMetaAttribute* help = byOne->FindOwnAttribute(zMETA_ATTR_HELP);
  ASSERT_NE(help, nullptr);
  EXPECT_STREQ(help->m_sText.GetText(), "Increment the current value by one");
  // This is the id at index 2 of the counter's table, so the method found is the counter's
  // Sc_SetCurrent.
  const zCMetaMethod* set = counter->FindMethodById(0x814272d, false);
  ASSERT_EQ(set->GetParameterCount(), 1u);
  EXPECT_STREQ(set->GetParameter(0)->GetName().GetText(), "NewValue");
  EXPECT_STREQ(set->GetLabel().GetText(), "Set the current value");
  EXPECT_EQ(zCBoolScriptValueGO::GetStaticMetaClass()->FindMethodById(0x2a10baa, false)->GetParameterCount(), 0u);
}

}  // namespace
