#pragma once
// The game calls of the engine itself: the log call, the conditional call, the call that chooses
// the scene's master level and the call that changes a multi-state store (the save-game progress).

#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zLogLevelMetaType.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zGameTest.h"
#include "engine/game/zGoPtr.h"

#include "engine/scene/zStateStore.h"

// "Log": a message and a level for the editor and the level files; running it does nothing.
class zCLogGameCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCLogGameCall, zIGameCall, 0x1f60, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  // A stored level above Fatal fails the load and leaves the field as it was.
  bool Serialize(zISerializer& serializer) override;
  void Execute() override {}

  zCString m_sMsg;
  zSLogLevel::EType m_eLevel = zSLogLevel::Info;
};

// "Conditional": evaluates its probe and fires the success or the failure signal with the context
// it was run with; nothing when the probe has no test or the test cannot be evaluated.
class zCConditionalGameCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCConditionalGameCall, zIGameCall, 0x22e4, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCConditionalGameCall();
  zCConditionalGameCall(const zCConditionalGameCall&) = delete;
  zCConditionalGameCall& operator=(const zCConditionalGameCall&) = delete;
  ~zCConditionalGameCall() override;

  bool Serialize(zISerializer& serializer) override;
  void Execute() override;
  // Starts the probe and both signals with the scene of the call's own signal.
  void Start() override;
  // Stops both signals (dropping their queued calls) and the probe.
  void Stop() override;
  // Refreshes the root test and every call of both signals.
  void Refresh() override;

  zCGameProbe m_oProbe;
  zCGameCallSignal m_oSignalSuccess;
  zCGameCallSignal m_oSignalFailure;
};

// "Set master level": asks the scene of the firing context to make a level its master level; a
// null reference stands for the sender's own level.
class zCSetMasterLevelGameCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCSetMasterLevelGameCall, zIGameCall, 0x5d2, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  bool Serialize(zISerializer& serializer) override;
  void Execute() override;
  // "This level" for the null reference, else the stream name.
  void GetDebugName(zCString& out) const override;

  zCResourceRef m_oLevelRef;
};

// "Progress modify": sets a multi-state store's value, and applies it at once when forced.
class zCMultiStateCall : public zIGameCall {
  Z_REFLECT_OBJECT(zCMultiStateCall, zIGameCall, 0x6aecd41, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCMultiStateCall();
  zCMultiStateCall(const zCMultiStateCall& other);

  bool Serialize(zISerializer& serializer) override;
  // Resolves the store without binding; nothing when the name names no store.
  void Execute() override;

  zCTGoPtr<zCMultiStateStoreGo> m_oTarget;
  zUInt32 m_uStateValue = 0;
  bool m_bForceApply = false;
};
