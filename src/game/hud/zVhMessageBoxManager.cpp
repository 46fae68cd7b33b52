#include "game/hud/zVhMessageBoxManager.h"

#include "common/reflection/zMetaClass.h"

void zCVhMessageBoxManager::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Vh Message Box Manager"_zl); }

void zCVhMessageBoxManager::Update(const zSTimePair& time) {
  for (zUInt32 i = m_afRemaining.GetCount(); i-- > 0;) {
    m_afRemaining[i] -= time.m_fDt;
    if (m_afRemaining[i] <= 0.0f) m_afRemaining.RemoveAt(i);
  }
}
