/*
 * Checks how a signal owns its calls: adding connects a call, letting go disconnects and destroys
 * it unless the caller asks to keep it, and firing runs the enabled ones. A subclass of the signal
 * and the calls themselves write into one shared log, so the order of their notifications can be
 * compared as text. The live-object counter, tested after each case, shows a call that was not
 * released. The last test sends a signal held by value through both stored formats.
 */
#include "common/reflection/zSerializableCall.h"

#include "common/reflection/zSerializationTestClasses.h"
#include "common/reflection/zValueHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ztest;

namespace {

using Events = std::vector<std::string>;

// The casts need every held call to be a TestCall. The destructor releases the calls itself,
// because once the base destructor runs, virtual calls no longer reach these overrides and the
// removals would go unlogged.
struct LoggingSignal : zCSerializableCallSignal0 {
  Events* log;
  explicit LoggingSignal(Events* l) : log(l) {}
  ~LoggingSignal() override { zDeleteChildObjects(*this); }
  void OnCallAdded(zISerializableCall0* call) override { log->push_back("added " + std::to_string(static_cast<TestCall*>(call)->m_iTag)); }
  void OnCallRemoved(zISerializableCall0* call) override { log->push_back("removed " + std::to_string(static_cast<TestCall*>(call)->m_iTag)); }
};

// Calls are made through their meta class, as a load makes them.
TestCall* MakeCall(int tag, Events* log) {
  auto* call = static_cast<TestCall*>(zNewInstance(*TestCall::GetStaticMetaClass()));
  // Tag and log are set before the call joins a signal, since OnConnected already writes the tag
  // into the log.
  call->m_iTag = tag;
  call->m_vsEvents = log;
  return call;
}

class zSerializableCallTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildTestRegistry(); }
  void TearDown() override { EXPECT_EQ(g_iLiveObjects, 0) << "the signal released every call"; }
};

TEST_F(zSerializableCallTest, ASignalTellsItsCallsLastToFirstAndDestroysThemWhenItLetsThemGo) {
  Events log;
  {
    LoggingSignal signal(&log);
    // Appending to the array directly notifies nobody, so the log below holds just what
    // zReconnectChildObjects causes.
    for (int tag : {1, 2, 3}) signal.m_vpCalls.Append(MakeCall(tag, &log));
    zReconnectChildObjects(signal);
    EXPECT_EQ(log, (Events{"connected 3", "added 3", "connected 2", "added 2", "connected 1", "added 1"}));

    log.clear();
    zDeleteChildObjects(signal);
    // Within each pair the signal's own hook runs before the call hears that it is disconnected.
    EXPECT_EQ(log, (Events{"removed 3", "disconnected 3", "removed 2", "disconnected 2", "removed 1", "disconnected 1"}));
    EXPECT_EQ(signal.m_vpCalls.GetCount(), 0u);
    EXPECT_EQ(g_iLiveObjects, 0);

    log.clear();
    signal.AddCall(MakeCall(4, &log));
    signal.AddCall(MakeCall(5, &log));
    EXPECT_EQ(log, (Events{"connected 4", "added 4", "connected 5", "added 5"}));
  }
  EXPECT_EQ(g_iLiveObjects, 0) << "a destroyed signal destroys the calls it still holds";
}

TEST_F(zSerializableCallTest, FiringRunsEveryEnabledCallAndRemovalMayKeepTheCall) {
  Events log;
  zCSerializableCallSignal0 signal;
  TestCall* first = MakeCall(1, &log);
  TestCall* second = MakeCall(2, &log);
  signal.AddCall(first);
  signal.AddCall(second);
  second->m_bEnable = false;
  signal.Fire();
  signal.Fire();
  EXPECT_EQ(first->m_iInvoked, 2);
  EXPECT_EQ(second->m_iInvoked, 0) << "a disabled call stays connected but does not run";

  // Two calls are held, so 2 is one past the last index and nothing is removed.
  EXPECT_FALSE(signal.RemoveCallAt(2, true));
  ASSERT_TRUE(signal.RemoveCallAt(0, false));
  EXPECT_EQ(signal.m_vpCalls.GetCount(), 1u);
  EXPECT_EQ(g_iLiveObjects, 2) << "the removed call is the caller's now";
  // A kept call is destroyed through its meta class, matching how MakeCall made it; the signal's
  // destructor releases the other one.
  zDeleteInstance(*first->GetMetaClass(), first);
}

TEST_F(zSerializableCallTest, TheCallBaseIsAnAbstractClassAtVersionOnePointOneAndTheSignalNoSerializableObject) {
  EXPECT_EQ(zISerializableCall0::GetStaticMetaClass()->GetVersion().m_u16Minor, 1);
  EXPECT_TRUE(zISerializableCall0::GetStaticMetaClass()->HasFlags(zMETA_ABSTRACT));
  EXPECT_EQ(zCSerializableCallSignal0::GetStaticMetaClass()->GetParent(), nullptr);
}

// A signal held by value, as game objects hold theirs.
class SignalOwner : public zISerializable {
  Z_REFLECT_OBJECT(SignalOwner, zISerializable, 0x7E571301, concrete)

 public:
  bool Serialize(zISerializer& s) override { return m_oSignal.Serialize(s); }
  zCSerializableCallSignal0 m_oSignal;
};

TEST_F(zSerializableCallTest, TheCallBaseDeclaresItsEnableField) {
  const zCMetaField* field = nullptr;
  for (const zCMetaField* f : zISerializableCall0::GetStaticMetaClass()->GetFields()) {
    if (f->GetName().Equals("m_bEnable"_zl)) field = f;
  }
  ASSERT_NE(field, nullptr);
  TestCall call;
  call.m_bEnable = false;
  zCValueHolder value;
  ASSERT_TRUE(field->GetValue(&call, value, -1));
  EXPECT_EQ(*static_cast<bool*>(value.GetInstance()), false);
}

TEST_F(zSerializableCallTest, ASignalSavesItsCallsAsObjectsOfTheTableAndLoadsThemBackInBothFormats) {
  Events log;
  for (bool binary : {true, false}) {
    SignalOwner owner;
    owner.m_oSignal.AddCall(MakeCall(1, &log));
    owner.m_oSignal.AddCall(MakeCall(2, &log));
    owner.m_oSignal.m_vpCalls[1]->m_bEnable = false;
    SignalOwner loaded;
    loaded.m_oSignal.AddCall(MakeCall(9, &log));  // replaced by the load, not leaked
    if (binary) {
      ASSERT_TRUE(LoadGraphBinary(SaveGraphBinary(&owner), &loaded));
    } else {
      ASSERT_TRUE(LoadGraph(SaveGraph(&owner), &loaded));
    }
    ASSERT_EQ(loaded.m_oSignal.m_vpCalls.GetCount(), 2u);
    EXPECT_TRUE(loaded.m_oSignal.m_vpCalls[0]->m_bEnable);
    EXPECT_FALSE(loaded.m_oSignal.m_vpCalls[1]->m_bEnable);
    // Two calls of the owner plus two loaded ones; had call 9 survived the load, this would be 5.
    EXPECT_EQ(g_iLiveObjects, 4) << binary;
  }
}

}  // namespace
