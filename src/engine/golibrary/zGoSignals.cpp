#include "engine/golibrary/zGoSignals.h"

void zCGoSignalSet::Set(std::initializer_list<zCGameCallSignal*> signals) {
  m_uCount = 0;
  for (zCGameCallSignal* signal : signals)
    if (m_uCount < kMaxSignals) m_apSignals[m_uCount++] = signal;
}

void zCGoSignalSet::Register(zCGameScene* scene) {
  for (zUInt32 i = 0; i < m_uCount; ++i) m_apSignals[i]->Start(scene);
}

void zCGoSignalSet::PostRegister() {
  for (zUInt32 i = 0; i < m_uCount; ++i) {
    for (zIGameCall* call = m_apSignals[i]->GetAttachedCalls().GetLast(); call; call = call->GetPreviousCall()) call->Refresh();
  }
}

void zCGoSignalSet::Unregister() {
  for (zUInt32 i = 0; i < m_uCount; ++i) m_apSignals[i]->Stop();
}
