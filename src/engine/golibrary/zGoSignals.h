#pragma once
// The signal members of a logic object follow the object's registration: they take its scene and
// start their calls when it registers, let their calls bind what they name once its level is
// registered, pass the editor's reference check on to their calls, and drop what they queued when
// it unregisters. One set per object, naming the object's own members. Firing builds the context
// from the object.

#include "common/core/zTypes.h"
#include "engine/game/zGameCall.h"

#include <initializer_list>

class zCGameObject;
class zCGameScene;
class zCValidationReport;
class zISerializer;

class zCGoSignalSet {
 public:
  zCGoSignalSet() = default;
  // The members point into their holder: a copy would name another object's signals.
  zCGoSignalSet(const zCGoSignalSet&) = delete;
  zCGoSignalSet& operator=(const zCGoSignalSet&) = delete;

  // The object's signals, in the order it names them.
  void Set(std::initializer_list<zCGameCallSignal*> signals);
  zCGameCallSignal& operator[](zUInt32 i) const { return *m_apSignals[i]; }

  // Gives every signal the scene and starts its calls.
  void Register(zCGameScene* scene) const;
  // Lets every call bind what it names.
  void PostRegister() const;
  // Every call of every signal, in member order, checks what it names.
  void Validate(zInt32 mode, zCValidationReport* report) const;
  // Drops what the signals queued and stops their calls (zCancelQueuedCalls).
  void Unregister() const;

 private:
  static constexpr zUInt32 kMaxSignals = 5;
  zCGameCallSignal* m_apSignals[kMaxSignals] = {};
  zUInt32 m_uCount = 0;
};

// A logic object over TBase whose signals follow its registration: the object names its signal
// members once (m_oSignals.Set), and registering, post-registering and unregistering carry them.
// No reflected class of its own: the classes built on it name TBase as their reflected parent.
template <class TBase>
class zTGoWithSignals : public TBase {
 public:
  void Register() override {
    TBase::Register();
    m_oSignals.Register(this->m_pScene);
  }
  void PostRegister() override {
    TBase::PostRegister();
    m_oSignals.PostRegister();
  }
  // The object leaves first; then what its signals queued goes before it can run.
  void Unregister() override {
    TBase::Unregister();
    m_oSignals.Unregister();
  }
  void Validate(zInt32 mode, zCValidationReport* report) override {
    TBase::Validate(mode, report);
    m_oSignals.Validate(mode, report);
  }

 protected:
  zCGoSignalSet m_oSignals;
};

// A signal member's row routine (Z_FIELD_WITH, Z_SAVED_WITH): the signal's calls, one level deeper.
bool zSerializeGoSignal(zISerializer& serializer, zCGameCallSignal& signal, zSz name);
// Fires the signal with a context built from the object at the moment of the call.
void zFireGoSignal(zCGameCallSignal& signal, zCGameObject* object);
