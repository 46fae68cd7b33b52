// Basic signals and conditions: when a signal fires (on request, at start, every frame), what a
// condition fires for each answer of its probe, and the files of each version.

#include "engine/golibrary/zBasicSignalGo.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zClassCategory.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zCameraStagingGo.h"
#include "engine/golibrary/zDetectorGo.h"
#include "zLogicTestWorld.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using zVSignalRuns = std::vector<std::string>;

// Gathers the classes that the tests share: the recording call, the scripted test and the game
// objects with their parents. Tests that build objects without a zSSignalWorld must call this
// themselves before they make the first one.
void PrepareSignalClasses() {
  zPrepareGameClasses<zCRecordingTestCall, zCScriptedTestTest, zIImmaterialGo, zCPosRotGo, zCBasicSignalGo, zCConditionGo,
                      zCDetectorGo>();
}

// A scene with a basic signal "S" and a condition "C"; every signal holds one recording call named
// after it.
struct zSSignalWorld {
  zSSignalWorld() {
    // The classes are prepared before the first Add, because the objects and the calls hung on
    // them are made from this point on.
    PrepareSignalClasses();
    signal = world.Add<zCBasicSignalGo>("S", 0);
    condition = world.Add<zCConditionGo>("C", 0);
    // The call's name is what Frame reports, so a result of {"true"} shows that the condition's
    // true signal ran and its false signal did not.
    signal->m_oSignal.AddCall(zNewTestCall("signal"));
    condition->m_oCallTrue.AddCall(zNewTestCall("true"));
    condition->m_oCallFalse.AddCall(zNewTestCall("false"));
  }
  ~zSSignalWorld() {
    zTestEndWorld(world);
  }

  // One frame: the lists run, then the calls that fell due; the calls' runs in run order.
  zVSignalRuns Frame() {
    return zTestFrameRuns(world.scene);
  }
  zUInt32 Listed() const { return zTestListed<zCBasicSignalGoList>(world.scene); }

  zSTestWorld world;
  zCBasicSignalGo* signal = nullptr;
  zCConditionGo* condition = nullptr;
};

// Follows one signal through start, request, enable and disable. The start firing is not held back
// by the inactive state, whereas Sc_Trigger is dropped unless the signal is enabled at that
// moment.
TEST(zBasicSignalGo, FiringOnStartIgnoresTheStartActivityAndRequestsWaitForEnable) {
  zSSignalWorld w;
  w.signal->m_bActiveOnStart = false;
  w.signal->m_bTriggerSignalOnStart = true;
  w.world.scene.Start();
  EXPECT_EQ(w.Frame(), zVSignalRuns{"signal"});
  w.signal->Sc_Trigger();
  // The empty result proves two things: the request made while inactive was ignored, and the start
  // firing did not repeat in the second frame.
  EXPECT_EQ(w.Frame(), zVSignalRuns{});
  w.signal->Sc_Enable();
  w.signal->Sc_Trigger();
  EXPECT_EQ(w.Frame(), zVSignalRuns{"signal"});
  w.signal->Sc_Disable();
  w.signal->Sc_Trigger();
  EXPECT_EQ(w.Frame(), zVSignalRuns{});
  // Every-frame firing was left off, so the signal has no entry in the per-scene list even after
  // starting and firing.
  EXPECT_EQ(w.Listed(), 0u);
}

TEST(zBasicSignalGo, EveryFrameFiringGoesOnWhenDisabledAndARestartStillFiresOncePerFrame) {
  zSSignalWorld w;
  // Set before the scene starts, since the signal is expected in the list as soon as Start
  // returns.
  w.signal->m_bTriggerEveryFrame = true;
  w.world.scene.Start();
  EXPECT_EQ(w.Listed(), 1u);
  EXPECT_EQ(w.Frame(), zVSignalRuns{"signal"});
  w.signal->Sc_Disable();
  // Disabling stops requests but not the list, which keeps firing the signal without asking
  // whether it is active.
  EXPECT_EQ(w.Frame(), zVSignalRuns{"signal"});

  // Restarted without unregistering in between, directly and through the scene.
  w.signal->Start();
  w.world.scene.Stop();
  w.world.scene.Start();
  EXPECT_EQ(w.Listed(), 1u);
  EXPECT_EQ(w.Frame(), zVSignalRuns{"signal"});
  EXPECT_TRUE(w.signal->m_bActive) << "each start takes the start activity again";

  // Unregistering takes it out of its list, which goes with it.
  w.world.scene.Stop();
  w.world.scene.RemoveLevel(w.world.levels[0]);
  // The signal is still read through its pointer, so removing the level must unregister it without
  // destroying it.
  EXPECT_FALSE(w.signal->IsListed());
  EXPECT_EQ(zCBasicSignalGoList::Find(w.world.scene), nullptr);
}

// Every-frame firing is driven by the scene's signal list, so the object does not ask for an
// update of its own.
TEST(zBasicSignalGo, ItTakesNoPartInThePerObjectUpdate) {
  PrepareSignalClasses();
  zCBasicSignalGo signal;
  EXPECT_FALSE(signal.NeedsUpdate());
}

// When the probe can be evaluated, the answer is the raw result flipped by the negation: raw true
// with negate true gives false and fires the false signal. A failed evaluation is a third outcome
// and must not be taken for false, which is why that row expects no signal at all.
TEST(zConditionGo, TheProbesAnswerAndTheRootTestsNegationChooseTheSignal) {
  const struct {
    const char* name;
    bool hasTest, evaluates, raw, negate;
    zVSignalRuns fired;
  } cases[] = {
      {"true", true, true, true, false, {"true"}},
      {"false", true, true, false, false, {"false"}},
      {"negated true fires false", true, true, true, true, {"false"}},
      {"negated false fires true", true, true, false, true, {"true"}},
      {"a test that cannot be evaluated fires nothing", true, false, true, false, {}},
      {"no root test fires nothing", false, true, true, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each row keeps calls recorded for one case out of the next.
    zSSignalWorld w;
    if (c.hasTest) {
      auto* test = static_cast<zCScriptedTestTest*>(zNewInstance(*zCScriptedTestTest::GetStaticMetaClass()));
      test->m_bEvaluates = c.evaluates;
      test->m_bResult = c.raw;
      test->m_bNegate = c.negate;
      w.condition->m_oProbe.SetRootTest(test);
    }
    w.world.scene.Start();
    // Triggering queues the chosen signal's calls; they show up in the result once Frame has run
    // them.
    w.condition->Sc_TriggerIn();
    EXPECT_EQ(w.Frame(), c.fired);
  }
}

TEST(zConditionGo, TheRootTestIsBoundWhileTheConditionIsRegistered) {
  zSSignalWorld w;
  auto* test = static_cast<zCScriptedTestTest*>(zNewInstance(*zCScriptedTestTest::GetStaticMetaClass()));
  // Registered again, now with its root test.
  w.world.scene.DetachObject(w.condition);
  EXPECT_FALSE(w.condition->m_oProbe.IsActive());
  w.condition->m_oProbe.SetRootTest(test);
  w.world.scene.AddObject(w.condition);
  EXPECT_TRUE(w.condition->m_oProbe.IsActive());
  EXPECT_EQ(test->m_iBinds, 1);
  EXPECT_EQ(test->GetOwner(), &w.condition->m_oProbe);
  w.world.scene.Stop();
  w.world.scene.RemoveLevel(w.world.levels[0]);
  EXPECT_FALSE(w.condition->m_oProbe.IsActive());
  // The test's counter is read after the level is gone, so the condition and the root test it
  // holds must outlive their removal from the scene.
  EXPECT_EQ(test->m_iUnbinds, 1);
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST(zBasicSignalGoSaved, BothClassesComeBackInBothFormatsAndVersionOneZeroLacksTheLastAddition) {
  PrepareSignalClasses();
  zCBasicSignalGo signal;
  // A signal starts active unless told otherwise, so saving false here shows that the value came
  // from the file and not from a fresh object.
  signal.m_bActiveOnStart = false;
  signal.m_bTriggerSignalOnStart = true;
  signal.m_bTriggerEveryFrame = true;
  signal.m_oSignal.AddCall(zNewTestCall("signal"));
  zCConditionGo condition;
  condition.m_oCallTrue.AddCall(zNewTestCall("true"));
  condition.m_oCallFalse.AddCall(zNewTestCall("false"));
  auto* test = static_cast<zCScriptedTestTest*>(zNewInstance(*zCScriptedTestTest::GetStaticMetaClass()));
  test->m_bNegate = true;
  condition.m_oProbe.SetRootTest(test);

  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCBasicSignalGo loadedSignal;
    ASSERT_TRUE(format.pfnLoad(loadedSignal, format.pfnSave(signal)));
    EXPECT_FALSE(loadedSignal.m_bActiveOnStart);
    EXPECT_TRUE(loadedSignal.m_bTriggerSignalOnStart);
    EXPECT_TRUE(loadedSignal.m_bTriggerEveryFrame);
    EXPECT_EQ(loadedSignal.m_oSignal.m_vpCalls.GetCount(), 1u);
    // Saving the loaded object again and comparing the whole output also catches fields that the
    // checks above do not name.
    EXPECT_EQ(format.pfnSave(loadedSignal), format.pfnSave(signal));
    zCConditionGo loadedCondition;
    ASSERT_TRUE(format.pfnLoad(loadedCondition, format.pfnSave(condition)));
    EXPECT_EQ(loadedCondition.m_oCallFalse.m_vpCalls.GetCount(), 1u);
    ASSERT_NE(loadedCondition.m_oProbe.m_pRootTest, nullptr);
    EXPECT_TRUE(loadedCondition.m_oProbe.m_pRootTest->m_bNegate);
    EXPECT_EQ(format.pfnSave(loadedCondition), format.pfnSave(condition));
  }

  // Version 1.0 files: the signal without every-frame firing, the condition without a false signal.
  const std::string everyFrame = "\tbool|m_bTriggerEveryFrame=1\n";
  std::string oldSignal = zTestSaveText(signal);
  // Without this check a change in the text layout would leave the replacement with nothing to
  // remove, and the test would no longer exercise the old layout.
  ASSERT_NE(oldSignal.find(everyFrame), std::string::npos) << oldSignal;
  // Both edits are needed: the field's line goes and the record's version drops from 1.1 to 1.0,
  // so the reader knows not to expect that field.
  oldSignal = zTestReplace(zTestReplace(oldSignal, everyFrame, ""), "zCBasicSignalGo[8100](1.1)", "zCBasicSignalGo[8100](1.0)");
  zCBasicSignalGo loadedSignal;
  ASSERT_TRUE(zTestLoadText(loadedSignal, oldSignal)) << oldSignal;
  // The signal was saved with this flag on, so false can only be the value a new object starts
  // with.
  EXPECT_FALSE(loadedSignal.m_bTriggerEveryFrame);
  EXPECT_EQ(loadedSignal.m_oSignal.m_vpCalls.GetCount(), 1u);

  // Emptying the false signal shrinks its saved form to a single length line that one replacement
  // can cut out. The true signal still holds a call, so its own length is 1 and its line does not
  // match.
  condition.m_oCallFalse.DestroyCalls();
  const std::string emptySignal = "\t\t\tuint|Vector.Length=0\n";
  std::string oldCondition = zTestSaveGraphText(condition);
  ASSERT_NE(oldCondition.find(emptySignal), std::string::npos) << oldCondition;
  oldCondition = zTestReplace(zTestReplace(oldCondition, emptySignal, ""), "zCConditionGo[8240](1.1)", "zCConditionGo[8240](1.0)");
  zCConditionGo loadedCondition;
  ASSERT_TRUE(zTestLoadGraphText(loadedCondition, oldCondition)) << oldCondition;
  EXPECT_EQ(loadedCondition.m_oCallTrue.m_vpCalls.GetCount(), 1u);
  EXPECT_EQ(loadedCondition.m_oCallFalse.m_vpCalls.GetCount(), 0u);
  ASSERT_NE(loadedCondition.m_oProbe.m_pRootTest, nullptr) << "the probe is read after the true signal";
}

TEST(zLogicObjectSaved, AFileCutInsideTheRecordFailsWithOneLineNamingTheObjectAndLeaksNoCall) {
  PrepareSignalClasses();
  zCBasicSignalGo signal;
  signal.m_bTriggerEveryFrame = true;
  signal.m_oSignal.AddCall(zNewTestCall("signal"));
  zCConditionGo condition;
  condition.m_oCallFalse.AddCall(zNewTestCall("false"));
  condition.m_oProbe.SetRootTest(static_cast<zIGameTest*>(zNewInstance(*zCScriptedTestTest::GetStaticMetaClass())));
  zCDetectorGo detector;
  detector.m_pTarget.SetTargetName(zCString("Ship"));
  detector.m_oTargetIsIn.AddCall(zNewTestCall("isin"));
  const struct {
    zISerializable* object;
    const char* what;
  } cases[] = {{&signal, "basic signal's data"}, {&condition, "condition's data"}, {&detector, "detector's data"}};
  // Counted after the three objects have been given their calls, so those are part of the baseline
  // and any surplus at the end comes from the loads.
  const int liveBefore = zTestLiveCalls();
  for (const auto& c : cases) {
    const std::string file = zTestSaveGraphText(*c.object);
    SCOPED_TRACE(c.what);
    // Cuts inside the object's own record, from its first field to its last line.
    const size_t bodyBegin = file.find("{\n", file.find("\nObject=")) + 2;
    // Only a closing brace at the very start of a line matches, so indented braces of nested
    // records do not end the body early.
    const size_t bodyEnd = file.find("\n}", bodyBegin);
    // Tries each length in turn. With a body from 100 to 140 the files kept are 101 to 139
    // characters long, so the shortest holds one character of the first field and the longest
    // lacks the last character of the last line.
    for (size_t length = bodyBegin + 1; length < bodyEnd; ++length) {
      zCMetaClass* meta = c.object->GetMetaClass();
      auto* loaded = static_cast<zISerializable*>(zNewInstance(*meta));
      // A new capture for each cut, so that the count of one error line applies to a single load.
      zCLogCapture log;
      const bool ok = zTestLoadGraphText(*loaded, file.substr(0, length));
      const std::string errors = log.Written();
      // The partly loaded object is deleted before the assertions, because a failing ASSERT leaves
      // the test at once and would otherwise leak it along with its calls.
      zDeleteInstance(*meta, loaded);
      ASSERT_FALSE(ok) << length;
      ASSERT_EQ(zTestErrorLines(errors), 1) << length << "\n" << errors;
      EXPECT_NE(errors.find(c.what), std::string::npos) << errors;
    }
  }
  EXPECT_EQ(zTestLiveCalls(), liveBefore) << "calls read before the cut are destroyed with the object";
}

// ---------------------------------------------------------------------------------------------------
// Classes

TEST(zLogicObjectClasses, EachIsMadeByIdUnderItsParentWithItsTextsVersionAndMethodIcons) {
  PrepareSignalClasses();
  // Adds the classes that the signal tests do not need but the table below looks up.
  zPrepareGameClasses<zIGoState, zCGoStateDetectorGo, zCCameraGameObject, zCCameraStagingGoState, zCCameraStagingGO,
                      zCCameraSceneContextDebugObject>();
  // The minor number has to follow the saved layout: the 1 listed for the basic signal and the
  // condition is the 1.1 that the saved-form test lowers to 1.0.
  const struct {
    zUInt32 id;
    const char* name;
    const char* parent;
    const char* label;
    const char* category;
    const char* icon;
    zUInt16 minor;
    bool scripted;
  } cases[] = {
      {0x201c, "zCDetectorGo", "zCPosRotGo", "Detector", "Script & structure", "@ui\\icon_radar_32.png", 2, true},
      {0x6e65d74, "zCGoStateDetectorGo", "zIGoState", "Detector state", "Default", "", 0, false},
      {0x1fa4, "zCBasicSignalGo", "zIImmaterialGo", "Basic signal", "Script & structure", "ui\\icon_signal_go_32.png", 1, true},
      {0x2030, "zCConditionGo", "zIImmaterialGo", "Condition", "Script & structure", "ui\\icon_question_32.png", 1, true},
      {0x2849207, "zCCameraStagingGO", "zCGameObject", "Camera staging", "Level building", "@ui\\camera-staging-go.png", 7, true},
      {0x1606, "zCCameraStagingGoState", "zIGoState", "Camera staging state", "Default", "", 0, false},
      {0x8095825, "zCCameraSceneContextDebugObject", "zISerializable", "", "Default", "@ui\\camera-go.png", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCMetaClass* meta = zCMetaClassLister::Get().FindById(c.id);
    ASSERT_NE(meta, nullptr);
    EXPECT_STREQ(meta->GetName().GetText(), c.name);
    EXPECT_STREQ(meta->GetParent()->GetName().GetText(), c.parent);
    EXPECT_STREQ(meta->GetLabel().GetText(), c.label);
    EXPECT_STREQ(meta->GetCategory().m_sName.GetText(), c.category);
    EXPECT_STREQ(meta->GetIcon().GetText(), c.icon);
    EXPECT_EQ(meta->GetVersion().m_u16Minor, c.minor);
    EXPECT_EQ(meta->HasFlags(zMETA_CALLABLE), c.scripted);
    // Creation goes through the class found by id, and the new object must report that same class.
    // It is deleted through it as well, so creation and destruction stay paired.
    auto* object = static_cast<zISerializable*>(zNewInstance(*meta));
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetMetaClass(), meta);
    zDeleteInstance(*meta, object);
  }
  const struct {
    zCMetaClass* meta;
    zUInt32 id;
    const char* icon;
  } icons[] = {
      {zCDetectorGo::GetStaticMetaClass(), 0x646b0a1, "@ui\\icon_power_green_32.png"},
      {zCDetectorGo::GetStaticMetaClass(), 0x646b0a3, "ui\\icon_power_red_32.png"},
      {zCDetectorGo::GetStaticMetaClass(), 0x646b0a4, ""},
      {zCBasicSignalGo::GetStaticMetaClass(), 0x1fa8, "@ui\\icon_power_green_32.png"},
      {zCBasicSignalGo::GetStaticMetaClass(), 0x1fa9, "ui\\icon_power_red_32.png"},
      {zCBasicSignalGo::GetStaticMetaClass(), 0x1faa, "@ui\\16-arrow-right.png"},
      {zCConditionGo::GetStaticMetaClass(), 0x2033, ""},
  };
  for (const auto& c : icons) {
    const zCMetaMethod* method = c.meta->FindMethodById(c.id, false);
    // The id is streamed in hexadecimal so that a failure can be matched with the table as it is
    // written.
    ASSERT_NE(method, nullptr) << std::hex << c.id;
    EXPECT_STREQ(method->GetIcon().GetText(), c.icon) << method->GetName().GetText();
    EXPECT_TRUE(method->HasFlags(zMETA_CALLABLE));
  }
}

}  // namespace
