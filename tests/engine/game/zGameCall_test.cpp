/*
 * Tests how a signal keeps its calls through saving, loading, truncation and removal. The tests
 * start with zPrepareSignalTests, which prepares the classes and empties the run log shared
 * between them. Four then fill a holder's signal with two unlike calls and save it, and three of
 * those load the result, whole, edited or cut short, into a new holder. The other two work on a
 * signal directly or ask its metaclass what it supports.
 */
#include "engine/game/zGameCall.h"

#include "engine/game/zGameTestWorld.h"
#include "engine/game/zTestCalls.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

namespace {

// An object holding a signal member, as the objects and calls that fire signals hold theirs.
class zCSignalHolderTest : public zISerializable {
  Z_REFLECT_OBJECT(zCSignalHolderTest, zISerializable, 0x7e57c030, concrete)

 public:
  zCSignalHolderTest() = default;
  // Takes nothing from the source: the copy's signal starts from its nullptr initializer.
  zCSignalHolderTest(const zCSignalHolderTest&) {}
  bool Serialize(zISerializer& serializer) override { return zSerializeSignalMember(m_oSignal, serializer, "m_oSignal"); }

  zCGameCallSignal m_oSignal{nullptr};
};

void zPrepareSignalTests() {
  zPrepareGameClasses<zCRecordingTestCall, zCSignalHolderTest>();
  zTestCallRuns().clear();
}

// A signal of two calls: the first delayed, the second disabled.
void zFillTestSignal(zCGameCallSignal& signal) {
  // The calls differ in delay and enabled state, so a swapped order or a lost field shows after a
  // reload.
  signal.AddCall(zNewTestCall("A", 0.5f));
  zCRecordingTestCall* b = zNewTestCall("B");
  b->m_bEnable = false;
  signal.AddCall(b);
}

}  // namespace

TEST(GameSignals, ASignalMemberSavesItsCallsOneLevelDeeperWithoutAName) {
  zPrepareSignalTests();
  zCSignalHolderTest holder;
  zFillTestSignal(holder.m_oSignal);
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&holder, text));
  // The calls are written first, as objects 0 and 1, and the holder last, linking to them as &0
  // and &1. The name m_oSignal does not appear; its vector lines have three tabs where a call's
  // own fields have one.
  EXPECT_EQ(zTestStr(text),
            "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=2\n"
            "*SingleObject0=zCRecordingTestCall[2119680001]\n*SingleObject1=zCRecordingTestCall[2119680001]\n"
            "SingleObject0=zCRecordingTestCall[2119680001](1.0)|zIGameCall[8235](1.1)|zISerializableCall0[8230](1.1)|"
            "zISerializable[1941868](1.0)|\n{\n\tbool|m_bEnable=1\n\tfloat|m_fDelay=0.500000\n}\n"
            "SingleObject1=zCRecordingTestCall[2119680001](1.0)|zIGameCall[8235](1.1)|zISerializableCall0[8230](1.1)|"
            "zISerializable[1941868](1.0)|\n{\n\tbool|m_bEnable=0\n\tfloat|m_fDelay=0.000000\n}\n"
            "Object=zCSignalHolderTest[2119680048](1.0)|zISerializable[1941868](1.0)|\n{\n"
            "\t\t\tuint|Vector.Length=2\n\t\t\tVector.Item[0]=&0\n\t\t\tVector.Item[1]=&1\n}\n");
}

TEST(GameSignals, LoadedSignalsHoldTheirCallsInOrderAttachedLastToFirst) {
  zPrepareSignalTests();
  zCSignalHolderTest source;
  zFillTestSignal(source.m_oSignal);
  zCString text;
  ASSERT_TRUE(zSaveGraphToText(&source, text));
  const std::string bytes = zTestSaveBinary(source);
  for (const char* format : {"text", "binary"}) {
    zCSignalHolderTest holder;
    ASSERT_TRUE(*format == 't' ? zLoadGraphFromText(text, &holder) : zTestLoadBinary(holder, bytes)) << format;
    const zCTArray<zISerializableCall0*>& calls = holder.m_oSignal.m_vpCalls;
    ASSERT_EQ(calls.GetCount(), 2u) << format;
    auto* first = static_cast<zIGameCall*>(calls[0]);
    auto* second = static_cast<zIGameCall*>(calls[1]);
    EXPECT_EQ(first->m_fDelay, 0.5f) << format;
    EXPECT_TRUE(first->m_bEnable) << format;
    EXPECT_FALSE(second->m_bEnable) << format;
    // The attached list runs opposite to m_vpCalls: it begins with call 1 and ends with call 0, so
    // the previous call of 0 is 1.
    EXPECT_EQ(holder.m_oSignal.GetAttachedCalls().Begin(), second) << format;
    EXPECT_EQ(holder.m_oSignal.GetAttachedCalls().GetLast(), first) << format;
    EXPECT_EQ(first->GetPreviousCall(), second) << format;
    EXPECT_EQ(first->GetSignal(), &holder.m_oSignal) << format;
  }
}

TEST(GameSignals, DataWithoutTheDelaysVersionLoadsEveryDelayAsZero) {
  zPrepareSignalTests();
  zCSignalHolderTest source;
  zFillTestSignal(source.m_oSignal);
  zCString saved;
  ASSERT_TRUE(zSaveGraphToText(&source, saved));
  // The calls as a file written before the delay existed holds them.
  std::string text = zTestStr(saved);
  // Both call records carry the version, hence two passes. The delay lines must go as well, since
  // a 1.0 record has no m_fDelay.
  for (int i = 0; i < 2; ++i) text = zTestReplace(text, "zIGameCall[8235](1.1)", "zIGameCall[8235](1.0)");
  text = zTestReplace(text, "\tfloat|m_fDelay=0.500000\n", "");
  text = zTestReplace(text, "\tfloat|m_fDelay=0.000000\n", "");
  zCSignalHolderTest holder;
  ASSERT_TRUE(zLoadGraphFromText(zCStringView::FromSz(text.c_str()), &holder));
  ASSERT_EQ(holder.m_oSignal.m_vpCalls.GetCount(), 2u);
  // The first call was saved with 0.5, so a zero there cannot come from the data.
  for (zISerializableCall0* call : holder.m_oSignal.m_vpCalls) EXPECT_EQ(static_cast<zIGameCall*>(call)->m_fDelay, 0.0f);
}

TEST(GameSignals, EveryTruncationOfASavedSignalFailsAndLeavesNoCall) {
  zPrepareSignalTests();
  zCSignalHolderTest source;
  zFillTestSignal(source.m_oSignal);
  const std::string bytes = zTestSaveBinary(source);
  // Counted while source still holds its calls, so each round must come back to this number.
  const int live = zTestLiveCalls();
  for (size_t n = 0; n < bytes.size(); ++n) {
    {
      // The holder sits in an inner block so that it is destroyed before the live calls are
      // counted.
      zCSignalHolderTest holder;
      EXPECT_FALSE(zTestLoadBinary(holder, bytes.substr(0, n))) << n;
      EXPECT_EQ(holder.m_oSignal.m_vpCalls.GetCount(), 0u) << n;
      EXPECT_EQ(holder.m_oSignal.GetAttachedCalls().GetCount(), 0u) << n;
    }
    ASSERT_EQ(zTestLiveCalls(), live) << n;
  }
}

TEST(GameSignals, ADetachedCallFindsNothingAndHasNoContext) {
  zPrepareSignalTests();
  zSTestWorld world;
  zCGameObject* owner = world.Add("Owner", 0);
  world.Add("Door", 0);
  zCGameCallSignal signal(owner);
  zCRecordingTestCall* call = zNewTestCall("A");
  signal.AddCall(call);
  EXPECT_EQ(call->FindObject(zCString("Door"), zCString("level")), world.objects[1].get()) << "an attached call asks the signal's owner";
  // False leaves the removed call alive and in the test's hands, which is why the test deletes it
  // at the end.
  ASSERT_TRUE(signal.RemoveCallAt(0, false));
  EXPECT_EQ(call->GetSignal(), nullptr);
  EXPECT_EQ(call->FindObject(zCString("Door"), zCString("level")), nullptr);
  EXPECT_EQ(call->GetScopeObjects(zCString("level")).GetCount(), 0u);
  EXPECT_EQ(call->GetContext(), nullptr);
  zDeleteInstance(*call->GetMetaClass(), call);
}

TEST(GameSignals, TheRegistryNeitherMakesNorCopiesASignal) {
  zPrepareSignalTests();
  zCMetaClass* meta = zCGameCallSignal::GetStaticMetaClass();
  EXPECT_EQ(zNewInstance(*meta), nullptr);
  EXPECT_EQ(meta->m_pfnCopy, nullptr);
}
