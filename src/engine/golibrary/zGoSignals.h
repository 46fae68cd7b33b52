#pragma once
// The signals a logic object owns follow the object's registration: registering gives each signal
// the object's scene and starts its calls, post-registering lets every call bind what it names,
// unregistering drops what they queued and stops them. Firing builds the context from the object.

#include "common/core/zTypes.h"
#include "engine/game/zGameCall.h"
#include "engine/game/zPosRotGo.h"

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

// An immaterial logic object whose signals follow its registration. No reflected class of its own:
// the classes built on it name zIImmaterialGo as their reflected parent.
class zCSignalOwnerGo : public zIImmaterialGo {
 public:
  void Register() override;
  void PostRegister() override;
  void Unregister() override;

 protected:
  // The object's signals, in the order it names them.
  void SetSignals(std::initializer_list<zCGameCallSignal*> signals) { m_oSignals.Set(signals); }
  zCGameCallSignal& GetSignal(zUInt32 index) const { return m_oSignals[index]; }

 private:
  zCGoSignalSet m_oSignals;
};

// The member-list routine of a signal field: its calls, one level deeper.
bool zSerializeGoSignal(zISerializer& serializer, zCGameCallSignal& signal, zSz name);
// Fires the signal with a context built from the object at the moment of the call.
void zFireGoSignal(zCGameCallSignal& signal, zCGameObject* object);
