#include "game/run/zVhBonusManager.h"

#include "game/run/zVhBonus.h"

zCVhBonusManager::~zCVhBonusManager() { Clear(); }

void zCVhBonusManager::Add(zCVhBonus* pBonus) { m_apBonuses.Append(pBonus); }

void zCVhBonusManager::Update(const zSTimePair& time) {
  for (zUInt32 i = m_apBonuses.GetCount(); i-- > 0;) {
    zCVhBonus* bonus = m_apBonuses[i];
    if (!bonus->Update(time)) continue;
    bonus->Stop();
    delete bonus;
    m_apBonuses.RemoveAt(i);
  }
}

void zCVhBonusManager::Clear() {
  for (zUInt32 i = m_apBonuses.GetCount(); i-- > 0;) {
    m_apBonuses[i]->Stop();
    delete m_apBonuses[i];
  }
  m_apBonuses.Clear();
}
