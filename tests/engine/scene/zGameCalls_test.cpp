/*
 * Runs the engine's game calls through a signal in a small test world and checks their effect,
 * their reflected types and their stored form. A call is added to a signal, the signal is started
 * and fired with a sender as context, and the scene's update then carries the call out. Classes
 * have to be prepared before calls are created or loaded, which the shared fixture or the test
 * itself does first. The serialization tests skip the scene: they feed hand-written values to a
 * loader or send a whole graph of calls through text and binary. The last test uses real level
 * files and full scene updates.
 */
#include "engine/scene/zGameCalls.h"

#include "common/reflection/zEnumMetaType.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zRecordingSerializer.h"
#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"
#include "engine/scene/zStateStore.h"
#include "zLevelFiles.h"

#include <gtest/gtest.h>

namespace {

using Runs = std::vector<std::string>;

// A store that notes each applied value in place of acting on it, so a test can tell a value that
// was merely set from one that was also applied.
class zCRecordingStoreGo : public zCMultiStateStoreGo {
  Z_REFLECT_OBJECT(zCRecordingStoreGo, zCMultiStateStoreGo, 0x7e57c020, concrete)

 public:
  void ApplyStateValue(zUInt32 value) override { applied.push_back(value); }
  std::vector<zUInt32> applied;
};

// The engine's calls and the store are announced before the framework's pass, as at start-up.
template <class... TExtra>
void zPrepareCallClasses() {
  // The results are dropped on purpose; calling the getters is what makes the classes known.
  // Test-only classes come in through the template arguments and join in the framework's pass.
  zSLogLevelMetaType::GetStaticMetaClass();
  zCMultiStateStoreGo::GetStaticMetaClass();
  zCLogGameCall::GetStaticMetaClass();
  zCConditionalGameCall::GetStaticMetaClass();
  zCSetMasterLevelGameCall::GetStaticMetaClass();
  zCMultiStateCall::GetStaticMetaClass();
  zPrepareGameClasses<TExtra...>();
}

// One world, one sender and one signal owned by it. The log of runs is shared by the whole
// program, so it is cleared here, or a test would see what earlier ones left.
struct zSCallFixture {
  zSCallFixture() {
    zPrepareCallClasses<zCRecordingTestCall, zCScriptedTestTest, zCRecordingStoreGo>();
    zTestCallRuns().clear();
    // The 1 puts the sender into the second level record, which the master level test reads back
    // as records[1].
    sender = world.Add("Sender", 1);
    signal.SetOwner(sender);
  }
  // Queues the call on a started signal of the sender and runs the scene once.
  void Run(zIGameCall* call) {
    // The call has to be in the signal and the signal started before it is fired; the updater pass
    // then runs what the firing queued. Both times are zero, so no time passes for the call.
    signal.AddCall(call);
    signal.Start(&world.scene);
    signal.Fire(zSGameCallContext::FromGameObject(sender));
    const zSTimePair pair{0.0f, 0.0f};
    world.scene.RunUpdaters(&pair);
  }

  // Declared before the signal, so the signal is destroyed while the scene it was started on and
  // its owner still exist.
  zSTestWorld world;
  zCGameObject* sender = nullptr;
  zCGameCallSignal signal{nullptr};
};

template <class T>
T* NewCall() {
  // Creates the object through its reflected class, as loading does, so T must have been prepared
  // beforehand.
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}

}  // namespace

TEST(GameCalls, AConditionalCallFiresTheSignalOfItsTestsValueWithItsOwnContext) {
  // The third row shows that negation swaps the outcome: a true result with negate set fires the
  // failure signal. In the last row the test cannot be evaluated, and then neither signal fires,
  // not even the one for failure.
  struct Case {
    bool evaluates, result, negate;
    Runs expected;
  } cases[] = {
      {true, true, false, {"Yes@Sender"}},
      {true, false, false, {"No@Sender"}},
      {true, true, true, {"No@Sender"}},
      {false, true, false, {}},
  };
  for (const Case& c : cases) {
    // A new fixture for each case empties the run log, so the expected lists do not build up.
    zSCallFixture f;
    auto* call = NewCall<zCConditionalGameCall>();
    call->m_oProbe.SetRootTest(zNewScriptedTest(c.result, c.negate, c.evaluates));
    call->m_oSignalSuccess.AddCall(zNewTestCall("Yes"));
    call->m_oSignalFailure.AddCall(zNewTestCall("No"));
    f.Run(call);
    // The first pass, inside Run, carries out the conditional call, which queues the inner one. It
    // takes this second pass to run "Yes" or "No".
    const zSTimePair pair{0.0f, 0.0f};
    f.world.scene.RunUpdaters(&pair);
    Runs runs;
    for (const std::string& run : zTestCallRuns()) {
      // Entries with a space are left out of the comparison. "Yes@Sender" has none, and its part
      // after the @ shows that the inner call received the outer call's context.
      if (run.find(' ') == std::string::npos) runs.push_back(run);
    }
    EXPECT_EQ(runs, c.expected);
    f.signal.Stop();
  }
}

TEST(GameCalls, AnEmptyMasterLevelReferenceChoosesTheSendersLevel) {
  zSCallFixture f;
  auto* call = NewCall<zCSetMasterLevelGameCall>();
  zCString name;
  call->GetDebugName(name);
  // The reference is still empty here, so the debug text names the sender's own level in place of
  // a path.
  EXPECT_TRUE(name.Equals("This level"_zl));
  f.Run(call);
  // The call puts the path of the sender's level into the scene's request; this test does not go
  // on to the actual change of level.
  EXPECT_TRUE(f.world.scene.m_oMasterRequest == f.world.records[1]->m_oPath);
}

TEST(GameCalls, ANamedMasterLevelReferenceIsCopied) {
  zSCallFixture f;
  auto* call = NewCall<zCSetMasterLevelGameCall>();
  call->m_oLevelRef.Set("Levels"_zl, "C.level.zt"_zl);
  f.Run(call);
  EXPECT_TRUE(f.world.scene.m_oMasterRequest.m_sStream.Equals("C.level.zt"_zl));
}

TEST(GameCalls, AProgressCallSetsTheStoresValueAndAppliesItOnlyWhenForced) {
  for (bool force : {false, true}) {
    zSCallFixture f;
    // The store sits in level 0 and the sender in level 1, so the call finds its target by name
    // across levels.
    auto* store = f.world.Add<zCRecordingStoreGo>("Progress", 0);
    auto* call = NewCall<zCMultiStateCall>();
    call->m_oTarget.SetTargetName(zCString("Progress"));
    call->m_uStateValue = 3;
    call->m_bForceApply = force;
    f.Run(call);
    // The value arrives with or without force. The flag decides just whether ApplyStateValue is
    // called as well, once and with the same 3.
    EXPECT_EQ(store->m_uStateValue, 3u);
    EXPECT_EQ(store->applied, force ? std::vector<zUInt32>{3} : std::vector<zUInt32>{});
  }
}

TEST(GameCalls, AProgressCallLeavesAnObjectThatIsNoStoreAlone) {
  zSCallFixture f;
  auto* call = NewCall<zCMultiStateCall>();
  // The name resolves to the sender, an ordinary object. Force is on, so a call that took it for a
  // store would try to set and to apply.
  call->m_oTarget.SetTargetName(zCString("Sender"));
  call->m_bForceApply = true;
  f.Run(call);
  EXPECT_TRUE(zTestCallRuns().empty());
}

TEST(GameCalls, ALogLevelAboveFatalFailsTheLoadAndKeepsTheField) {
  zPrepareCallClasses();
  zCLogGameCall call;
  // Starts from a level that differs from the stored one, so an unchanged Warn proves that the
  // refused number was not written.
  call.m_eLevel = zSLogLevel::Warn;
  zCRecordingSerializer loader(false);
  loader.storedVersions[zISerializableCall0::GetStaticClassId()] = {1, 1};
  loader.storedVersions[zIGameCall::GetStaticClassId()] = {1, 1};
  // Values are read in order, with the delay second, then the message and the level. Levels run
  // from 0 for Trace to 5 for Fatal, so 6 is the first number out of range.
  loader.Feed({"1", "0", "hello", "6"});
  EXPECT_FALSE(call.Serialize(loader));
  EXPECT_EQ(call.m_eLevel, zSLogLevel::Warn);
}

TEST(GameCalls, TheLogLevelIsAReflectedEnumerationOfSixLabelledLevels) {
  zPrepareCallClasses();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Counted after preparation, so asking for the type again must not add a class to the lister.
  const zUInt built = lister.GetClasses().GetCount();
  auto* type = dynamic_cast<zCEnumMetaType*>(zSLogLevelMetaType::GetStaticMetaClass());
  ASSERT_NE(type, nullptr);
  EXPECT_EQ(zSLogLevelMetaType::GetStaticMetaClass(), type) << "the getter builds the type once";
  EXPECT_EQ(lister.GetClasses().GetCount(), built);
  EXPECT_EQ(lister.FindById(type->GetId()), type);
  EXPECT_TRUE(type->GetLabel().Equals("Log level"_zl));
  EXPECT_EQ(type->GetSize(), 4u);
  ASSERT_NE(type->GetParent(), nullptr);
  EXPECT_TRUE(type->GetParent()->GetLabel().Equals("Enum super type"_zl));

  const char* const names[] = {"zSLogLevel::Trace", "zSLogLevel::Debug", "zSLogLevel::Info",
                               "zSLogLevel::Warn",  "zSLogLevel::Error", "zSLogLevel::Fatal"};
  const char* const labels[] = {"Trace", "Debug", "Info", "Warn", "Error", "Fatal"};
  ASSERT_EQ(type->GetValueCount(), 6u);
  for (zUInt i = 0; i < 6; ++i) {
    const zCMetaEnumValue* value = type->GetValueRecord(i);
    EXPECT_EQ(value->m_iValue, zInt32(i)) << i;
    // Ids follow the values in one unbroken run: Trace with value 0 has 2001 and Fatal with value
    // 5 has 2006. The lookup by index works because records are kept in value order.
    EXPECT_EQ(value->GetId(), 2001u + i) << i;
    EXPECT_TRUE(value->GetName().Equals(zCStringView::FromSz(names[i]))) << i;
    EXPECT_TRUE(value->GetLabel().Equals(zCStringView::FromSz(labels[i]))) << i;
  }
  // The type itself takes any number; the log call's load is what refuses levels above Fatal.
  zUInt32 stored = 0;
  type->WriteValue(&stored, 7);
  EXPECT_EQ(type->ReadValue(&stored), 7);
  // A number without a record gives null, so callers that look up a name for a stored value have
  // to allow for that.
  EXPECT_EQ(type->FindValue(7), nullptr);
}

TEST(GameCalls, TheLogCallsLevelIsAFieldOfTheLogLevelType) {
  zPrepareCallClasses();
  const zCMetaField* level = nullptr;
  for (const zCMetaField* field : zCLogGameCall::GetStaticMetaClass()->GetFields()) {
    if (field->GetName().Equals("m_eLevel"_zl)) level = field;
  }
  ASSERT_NE(level, nullptr);
  // Compares type objects by address, which works because the getter returns the same object each
  // time.
  EXPECT_EQ(level->GetType(), zSLogLevelMetaType::GetStaticMetaClass());
  EXPECT_TRUE(level->GetLabel().Equals("Level"_zl));
  zCLogGameCall call;
  // Measures the member's distance from the start of a real object. Reflection reaches the field
  // through this offset, so a wrong one would read or write other memory.
  EXPECT_EQ(level->m_uOffset, zUInt32(reinterpret_cast<const char*>(&call.m_eLevel) - reinterpret_cast<const char*>(&call)));
}

TEST(GameCalls, CallsStoredAtVersionOneZeroHaveNoDelay) {
  zPrepareCallClasses();
  zCLogGameCall call;
  // Set to a value that the stored data does not contain: if the loader took an entry for the
  // delay, the 2 would be lost.
  call.m_fDelay = 2.0f;
  zCRecordingSerializer loader(false);
  loader.storedVersions[zISerializableCall0::GetStaticClassId()] = {1, 1};
  loader.storedVersions[zIGameCall::GetStaticClassId()] = {1, 0};
  // One entry fewer than at version 1.1, since the delay is absent. The message therefore comes
  // second, and the 4 after it is Error.
  loader.Feed({"1", "msg", "4"});
  EXPECT_TRUE(call.Serialize(loader));
  EXPECT_EQ(call.m_fDelay, 2.0f);
  EXPECT_EQ(call.m_eLevel, zSLogLevel::Error);
}

TEST(GameCalls, EveryCallKindSurvivesTextAndBinaryRoundTrips) {
  zPrepareCallClasses();
  // The graph nests each kind of reference: a test tree two levels deep under the probe, one call
  // on the success signal and two on the failure signal, whose order is checked as well.
  auto* conditional = NewCall<zCConditionalGameCall>();
  conditional->m_fDelay = 0.5f;
  auto* combiner = static_cast<zCCombinerGameTest*>(zNewInstance(*zCCombinerGameTest::GetStaticMetaClass()));
  combiner->m_bAnd = true;
  combiner->m_bNegate = true;
  auto* method = static_cast<zCBoolGoDelegateGameTest*>(zNewInstance(*zCBoolGoDelegateGameTest::GetStaticMetaClass()));
  method->m_oDelegate.m_uMethodId = 77;
  method->m_oDelegate.m_oTarget.SetTargetName(zCString("level:Lever"));
  combiner->AddChild(method);
  conditional->m_oProbe.SetRootTest(combiner);
  auto* log = NewCall<zCLogGameCall>();
  log->m_sMsg = zCString("hello");
  log->m_eLevel = zSLogLevel::Fatal;
  conditional->m_oSignalSuccess.AddCall(log);
  auto* master = NewCall<zCSetMasterLevelGameCall>();
  master->m_oLevelRef.Set("Levels"_zl, "C.level.zt"_zl);
  conditional->m_oSignalFailure.AddCall(master);
  auto* progress = NewCall<zCMultiStateCall>();
  progress->m_oTarget.SetTargetName(zCString("Store"));
  progress->m_uStateValue = 9;
  progress->m_bForceApply = true;
  progress->m_bEnable = false;
  conditional->m_oSignalFailure.AddCall(progress);

  // Used for both copies. The casts rely on the stored order of calls, and a failed ASSERT leaves
  // the lambda but not the test.
  auto check = [](zCConditionalGameCall* copy) {
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->m_fDelay, 0.5f);
    auto* root = static_cast<zCCombinerGameTest*>(copy->m_oProbe.m_pRootTest);
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->m_bAnd && root->m_bNegate);
    ASSERT_EQ(root->m_vpTests.GetCount(), 1u);
    auto* child = static_cast<zCBoolGoDelegateGameTest*>(root->m_vpTests[0]);
    EXPECT_EQ(child->m_oDelegate.m_uMethodId, 77u);
    EXPECT_TRUE(child->m_oDelegate.m_oTarget.GetTargetName().Equals("level:Lever"_zl));
    ASSERT_EQ(copy->m_oSignalSuccess.m_vpCalls.GetCount(), 1u);
    auto* logCopy = static_cast<zCLogGameCall*>(copy->m_oSignalSuccess.m_vpCalls[0]);
    EXPECT_TRUE(logCopy->m_sMsg.Equals("hello"_zl));
    EXPECT_EQ(logCopy->m_eLevel, zSLogLevel::Fatal);
    // The address must be that of the copy's own signal; a pointer to the original's signal would
    // fail here.
    EXPECT_EQ(logCopy->GetSignal(), &copy->m_oSignalSuccess) << "loaded calls are attached";
    ASSERT_EQ(copy->m_oSignalFailure.m_vpCalls.GetCount(), 2u);
    auto* masterCopy = static_cast<zCSetMasterLevelGameCall*>(copy->m_oSignalFailure.m_vpCalls[0]);
    EXPECT_TRUE(masterCopy->m_oLevelRef.m_sStream.Equals("C.level.zt"_zl));
    auto* progressCopy = static_cast<zCMultiStateCall*>(copy->m_oSignalFailure.m_vpCalls[1]);
    EXPECT_TRUE(progressCopy->m_oTarget.GetTargetName().Equals("Store"_zl));
    EXPECT_EQ(progressCopy->m_uStateValue, 9u);
    EXPECT_TRUE(progressCopy->m_bForceApply);
    EXPECT_FALSE(progressCopy->m_bEnable);
  };

  zCString text;
  ASSERT_TRUE(zSaveGraphToText(conditional, text));
  // Loading from text fills an object that already exists, while the binary clone below creates
  // its own and returns it through the pointer.
  auto* fromText = NewCall<zCConditionalGameCall>();
  ASSERT_TRUE(zLoadGraphFromText(text, fromText)) << text.GetText();
  check(fromText);

  zISerializable* clone = nullptr;
  ASSERT_TRUE(zCloneThroughBinary(conditional, clone));
  check(static_cast<zCConditionalGameCall*>(clone));

  // Just the three roots are deleted, each through its own reflected class. The inner calls and
  // tests were handed to their parents and must not be deleted here too.
  for (zISerializable* object : {static_cast<zISerializable*>(conditional), static_cast<zISerializable*>(fromText), clone}) {
    zDeleteInstance(*object->GetMetaClass(), object);
  }
}

TEST(GameCalls, AnEmptyMasterLevelReferenceMakesTheSendersLevelTheMasterAtTheNextUpdate) {
  zlevelfiles::zSStreamingFixture levels({Z_META_ANNOUNCE(zIGameCall), Z_META_ANNOUNCE(zCGameCallSignal),
                                          Z_META_ANNOUNCE(zCSetMasterLevelGameCall)});
  // Comes after the fixture has been given its class announcements. No test classes are needed, so
  // the argument list is empty.
  zPrepareCallClasses<>();
  // A refers to B, so loading A as master brings B in too, and the sender can be taken from B
  // while A is still the master.
  levels.Write({{"A", {"B"}, {}}, {"B"}});
  ASSERT_NE(levels.manager.LoadMaster(zlevelfiles::LevelPath("A"), false), nullptr);
  zCGameObject* sender = levels.Record("B")->m_oLevel.m_vpGos[0];
  zCGameCallSignal signal{nullptr};
  signal.SetOwner(sender);
  signal.AddCall(NewCall<zCSetMasterLevelGameCall>());
  signal.Start(&levels.scene);
  signal.Fire(zSGameCallContext::FromGameObject(sender));
  const zSTimePair frame{0.0f, 0.0f};
  levels.scene.Update(&frame);
  // The first update runs the call, which leaves the request behind. The levels do not change
  // until the following update.
  EXPECT_TRUE(levels.scene.m_oMasterRequest == zlevelfiles::LevelPath("B"));

  levels.scene.Update(&frame);
  // The second update has used up the request: it is null again, B has taken A's place as the
  // single master, and A is no longer loaded.
  EXPECT_TRUE(levels.scene.m_oMasterRequest.IsNull());
  ASSERT_EQ(levels.manager.m_vMasterRefs.GetCount(), 1u);
  EXPECT_TRUE(levels.manager.m_vMasterRefs[0] == zlevelfiles::LevelPath("B"));
  EXPECT_EQ(levels.Loaded(), zlevelfiles::Log{"B"});
  // Stops the signal while the scene and the sender's level, which stayed loaded as the new
  // master, still exist.
  signal.Stop();
}
