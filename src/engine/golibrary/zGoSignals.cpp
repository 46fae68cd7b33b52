/*
 * Carries an object's registration steps to its signals, in the order Set was given them.
 */
#include "engine/golibrary/zGoSignals.h"

#include "engine/game/zGameObject.h"
#include "engine/golibrary/zCancelQueuedCalls.h"

void zCGoSignalSet::Set(std::initializer_list<zCGameCallSignal*> signals) {
  m_uCount = 0;
  // The array holds five, so a sixth signal would be left out and get none of the passes below.
  for (zCGameCallSignal* signal : signals)
    if (m_uCount < kMaxSignals) m_apSignals[m_uCount++] = signal;
}

void zCGoSignalSet::Register(zCGameScene* scene) const {
  for (zUInt32 i = 0; i < m_uCount; ++i) m_apSignals[i]->Start(scene);
}

void zCGoSignalSet::PostRegister() const {
  for (zUInt32 i = 0; i < m_uCount; ++i) {
    // Goes from the last attached call back to the first. An invoke-method call unbinds and binds
    // again here, which finds targets registered after Register started it.
    for (zIGameCall* call = m_apSignals[i]->GetAttachedCalls().GetLast(); call; call = call->GetPreviousCall()) call->Refresh();
  }
}

void zCGoSignalSet::Validate(zInt32 mode, zCValidationReport* report) const {
  for (zUInt32 i = 0; i < m_uCount; ++i) {
    for (zISerializableCall0* call : m_apSignals[i]->m_vpCalls)
      if (zIGameCall* gameCall = zAsGameCall(call)) gameCall->Validate(mode, report);
  }
}

void zCGoSignalSet::Unregister() const { zCancelQueuedCalls(std::span<zCGameCallSignal* const>(m_apSignals, m_uCount)); }

bool zSerializeGoSignal(zISerializer& serializer, zCGameCallSignal& signal, zSz name) {
  return zSerializeSignalMember(signal, serializer, name);
}

void zFireGoSignal(zCGameCallSignal& signal, zCGameObject* object) {
  signal.Fire(zSGameCallContext::FromGameObject(object));
}
