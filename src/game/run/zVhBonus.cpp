#include "game/run/zVhBonus.h"

void zCVhBonus::Start(zCVhRunEntity* pEntity) { m_pEntity = pEntity; }

bool zCVhBonus::Update(const zSTimePair& time) {
  m_v3Position += m_v3Velocity * time.m_fDt;
  return false;
}

zCVhBonus* zCVhBonusSettings::CreateBonus(zCVhRunManager* pRunManager) const {
  auto* bonus = new zCVhBonus(this);
  bonus->m_pRunManager = pRunManager;
  return bonus;
}
