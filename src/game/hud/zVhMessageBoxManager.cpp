#include "game/hud/zVhMessageBoxManager.h"

#include "common/reflection/zMetaClass.h"

void zCVhMessageBoxManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Message Box Manager"_zl); }

void zCVhMessageBoxManager::AddFloatingMessage(const zCString& text, zFloat fDuration) {
  m_asFloatingTexts.Append(text);
  m_afFloatingRemaining.Append(fDuration);
}

void zCVhMessageBoxManager::Update(const zSTimePair& time) {
  for (zUInt32 i = m_afRemaining.GetCount(); i-- > 0;) {
    m_afRemaining[i] -= time.m_fDt;
    if (m_afRemaining[i] <= 0.0f) m_afRemaining.RemoveAt(i);
  }
  for (zUInt32 i = m_afFloatingRemaining.GetCount(); i-- > 0;) {
    m_afFloatingRemaining[i] -= time.m_fDt;
    if (m_afFloatingRemaining[i] > 0.0f) continue;
    m_afFloatingRemaining.RemoveAt(i);
    m_asFloatingTexts.RemoveAt(i);
  }
}

void zCVhMessageBoxManager::Clear() {
  m_afRemaining.Clear();
  m_asFloatingTexts.Clear();
  m_afFloatingRemaining.Clear();
}
