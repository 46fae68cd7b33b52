#pragma once
// The serializable bases of the visual-scripting calls and of the signals that hold them. A signal
// owns its calls (made through their meta classes when a file is read) and tells each call when it
// is connected to or disconnected from it.

#include "common/core/zArray.h"
#include "common/reflection/zSerializable.h"

class zCSerializableCallSignal0;

class zISerializableCall0 : public zISerializable {
  Z_REFLECT_OBJECT(zISerializableCall0, zISerializable, 0x2026, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.1 added m_bEnable.
  static void StaticConstructor(zCMetaClass* meta);

  // m_bEnable, read only from data stored at 1.1 on: older data leaves the call enabled.
  bool Serialize(zISerializer& serializer) override;
  // The call itself.
  virtual void Invoke() = 0;
  virtual void OnConnected(zCSerializableCallSignal0* signal) {}
  virtual void OnDisconnected(zCSerializableCallSignal0* signal) {}

  // A disabled call stays connected but is not run when its signal fires.
  bool m_bEnable = true;
};

class zCSerializableCallSignal0 {
  Z_REFLECT_OBJECT(zCSerializableCallSignal0, zCNullClass, 0x2027, concrete)

 public:
  zCSerializableCallSignal0() = default;
  zCSerializableCallSignal0(const zCSerializableCallSignal0&) = delete;
  zCSerializableCallSignal0& operator=(const zCSerializableCallSignal0&) = delete;
  // Destroys the calls still connected.
  virtual ~zCSerializableCallSignal0();
  // The calls one level deeper, as an array of links: each call is an object of the file's table.
  // A load destroys the calls the signal held before, and claims the ones it reads
  // (zISerializer::ClaimLinkedObject): a call another object owns, or one that owns this signal's
  // holder, fails the load, and the signal keeps only the calls it claimed.
  virtual bool Serialize(zISerializer& serializer);
  virtual void OnCallAdded(zISerializableCall0* call) {}
  virtual void OnCallRemoved(zISerializableCall0* call) {}

  // Runs every enabled call, in array order.
  void Fire();
  // Takes ownership of the call and connects it.
  void AddCall(zISerializableCall0* call);
  // Disconnects the call at the index and destroys it when asked; false for an index out of range.
  bool RemoveCallAt(zUInt32 index, bool destroy);

  zCTArray<zISerializableCall0*> m_vpCalls;
};

// Disconnects and destroys every call, last to first (the signal and the call are told first).
void zDeleteChildObjects(zCSerializableCallSignal0& signal);
// Tells every call and the signal again that they are connected, last to first: after a load.
void zReconnectChildObjects(zCSerializableCallSignal0& signal);
