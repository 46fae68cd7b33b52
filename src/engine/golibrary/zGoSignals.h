#pragma once
// The signals a logic object owns follow the object's registration: registering gives each signal
// the object's scene and starts its calls, post-registering lets every call bind what it names,
// unregistering drops what they queued and stops them. Firing builds the context from the object.

#include "common/core/zTypes.h"
#include "engine/game/zGameCall.h"

#include <initializer_list>

class zCGameObject;
class zCGameScene;
class zISerializer;

class zCGoSignalSet {
 public:
  // The object's signals, in the order it names them.
  void Set(std::initializer_list<zCGameCallSignal*> signals);
  // At the object's Register.
  void Start(zCGameScene* scene) const;
  // At the object's PostRegister.
  void Refresh() const;
  // At the object's Unregister.
  void Stop() const;
  zCGameCallSignal& operator[](zUInt32 index) const { return *m_apSignals[index]; }

 private:
  static constexpr zUInt32 kMaxSignals = 5;
  zCGameCallSignal* m_apSignals[kMaxSignals] = {};
  zUInt32 m_uCount = 0;
};

// The member-list routine of a signal field: its calls, one level deeper.
bool zSerializeGoSignal(zISerializer& serializer, zCGameCallSignal& signal, zSz name);
// Fires the signal with a context built from the object at the moment of the call.
void zFireGoSignal(zCGameCallSignal& signal, zCGameObject* object);
