#pragma once
// Game calls and game signals: the actions of visual scripting and the events that queue them. An
// object fires a signal with a firing context built from itself; the signal queues each of its
// enabled calls in its scene's call scheduler at the scene time plus the call's delay, and the
// scheduler runs them when they fall due, each with the context it was queued with.

#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zSerializableCall.h"
#include "engine/game/zUniqueNameAccess.h"

class zIGame;
class zCGameScene;
class zCGameObject;
class zCGameCallSignal;
class zIGameCall;
class zCValidationReport;

// Who fired a chain of calls and where: copied into every queued call.
struct zSGameCallContext {
  zIGame* m_pGame = nullptr;
  zCGameScene* m_pScene = nullptr;
  zCGameObject* m_pSender = nullptr;
  zCVec3 m_vSenderPos;

  // The object's game, scene, the object itself and its position now.
  static zSGameCallContext FromGameObject(zCGameObject* object);
};

// The calls attached to a signal, in firing order.
class zCGameCallList : public zCTIntrusiveList<zIGameCall> {};

class zIGameCall : public zISerializableCall0, public zIUniqueNameAccess {
  Z_REFLECT_OBJECT(zIGameCall, zISerializableCall0, 0x202b, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1 added m_fDelay.
  static void StaticConstructor(zCMetaClass* meta);

  zIGameCall() = default;
  zIGameCall(const zIGameCall& other) : zISerializableCall0(other), zIUniqueNameAccess(), m_fDelay(other.m_fDelay) {}
  zIGameCall& operator=(const zIGameCall&) = delete;
  // Leaves its signal first, so that no queued entry outlives the call.
  ~zIGameCall() override;

  // The base's m_bEnable, then m_fDelay from data stored at 1.1 on (older data keeps 0).
  bool Serialize(zISerializer& serializer) override;

  // The action.
  virtual void Execute() = 0;
  // Joins the end of a game signal's attached calls; other signals are ignored.
  virtual void AttachToSignal(zCSerializableCallSignal0* signal);
  // Leaves the signal, dropping the entries queued for the call; the former signal.
  virtual zCGameCallSignal* DetachFromSignal();
  // The editor's reference check: with mode 0, adds what is wrong with what the call names to the
  // report; any other mode skips the check. Adds nothing here.
  virtual void Validate(zInt32 mode, zCValidationReport* report) {}
  virtual void Start() {}
  virtual void Stop() {}
  virtual void Refresh() {}

  // Lookups pass to the name access of the signal's owner; a detached call finds nothing.
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  zCGameCallSignal* GetSignal() const { return m_pSignal; }
  // The neighbour in the signal's attached calls: the one attached before.
  zIGameCall* GetPreviousCall() const { return m_pPrev; }
  // The context the call is run with; null outside its execution.
  const zSGameCallContext* GetContext() const;

  zFloat m_fDelay = 0.0f;

 private:
  friend class zCTIntrusiveList<zIGameCall>;
  friend class zCGameCallSignal;
  // The serializable call's entry points lead to the game call's.
  void Invoke() final { Execute(); }
  void OnConnected(zCSerializableCallSignal0* signal) final { AttachToSignal(signal); }
  void OnDisconnected(zCSerializableCallSignal0* signal) final { DetachFromSignal(); }

  zIGameCall* m_pNext = nullptr;
  zIGameCall* m_pPrev = nullptr;
  zCGameCallList* m_pOwner = nullptr;
  zCGameCallSignal* m_pSignal = nullptr;
};

// A signal is made only as a member of its holder, with the holder's name access: its meta class
// neither constructs nor copies one.
class zCGameCallSignal : public zCSerializableCallSignal0 {
  Z_REFLECT_OBJECT(zCGameCallSignal, zCSerializableCallSignal0, 0x2012, abstract)

 public:
  // Label "Game signal", its icon and the field m_vpCalls.
  static void StaticConstructor(zCMetaClass* meta);

  explicit zCGameCallSignal(zIUniqueNameAccess* owner = nullptr) : m_pOwner(owner) {}
  // Stops the calls' queued entries and destroys the calls.
  ~zCGameCallSignal() override;

  void OnCallAdded(zISerializableCall0* call) override;
  void OnCallRemoved(zISerializableCall0* call) override;

  // Queues every enabled attached call at the scene time plus its delay. A signal that has not
  // been started has no scene and queues nothing.
  void Fire(const zSGameCallContext& context);
  // Stores the scene and starts every attached call, last to first.
  void Start(zCGameScene* scene);
  // Drops the queued entries of every call, stops it, and forgets the scene.
  void Stop();
  // Drops the queued entries of every call, then detaches, destroys and frees it, last to first.
  void DestroyCalls();
  // Attaches every call of the array, last to first: after a load.
  void AttachAllCalls() { zReconnectChildObjects(*this); }
  // A signal value, or its call vector, written over this signal: the signal destroys its calls and
  // takes copies of the given ones, attached to it; owner, scene and state stay this signal's.
  // Sharing the calls would leave two signals destroying them. False, unchanged, when a copy fails.
  bool AssignFrom(const zCGameCallSignal& other) { return AssignCallsFrom(other.m_vpCalls); }
  bool AssignCallsFrom(const zCTArray<zISerializableCall0*>& calls);

  bool IsActive() const { return m_bActive != 0; }
  zCGameScene* GetScene() const { return m_pScene; }
  zIUniqueNameAccess* GetOwner() const { return m_pOwner; }
  void SetOwner(zIUniqueNameAccess* owner) { m_pOwner = owner; }
  const zCGameCallList& GetAttachedCalls() const { return m_oAttached; }

  const zSGameCallContext* m_pContext = nullptr;

 private:
  friend class zIGameCall;

  // Takes the call's entries out of the scene's queue; nothing is queued while the signal has no
  // scene.
  void UnscheduleCall(zIGameCall* call);

  zIUniqueNameAccess* m_pOwner = nullptr;
  zCGameScene* m_pScene = nullptr;
  zCGameCallList m_oAttached;
  zUInt8 m_bActive = 0;
};

// Older name used by the logic objects, which cancel what their signals queued when they
// unregister.
inline void zCancelScheduledCalls(zCGameCallSignal& signal) { signal.Stop(); }

// The call as a game call; null for null and for calls of other kinds.
zIGameCall* zAsGameCall(zISerializableCall0* call);

// A signal member of a holder: one level deeper, the signal's calls; after a load the signal
// attaches them. The member's name is not written.
bool zSerializeSignalMember(zCGameCallSignal& signal, zISerializer& serializer, zSz name);
