/*
 * Bonuses enter the list through Add, which SpawnNutBonus also uses, and leave it through Update
 * once collected or through Clear, which the destructor runs. On both ways out the visuals are
 * destroyed before the object is deleted.
 */
#include "game/run/zVhBonusManager.h"

#include "game/run/zVhBonus.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"

zCVhBonusManager::~zCVhBonusManager() { Clear(); }

void zCVhBonusManager::Add(zCVhBonus* pBonus) { m_apBonuses.Append(pBonus); }

void zCVhBonusManager::Update(const zSTimePair& time) {
  // The test reads i before lowering it, so the unsigned index stops at zero without wrapping:
  // three bonuses are visited as 2, 1, 0, and an empty list not at all.
  for (zUInt32 i = m_apBonuses.GetCount(); i-- > 0;) {
    zCVhBonus* bonus = m_apBonuses[i];
    bonus->Update(time);
    if (!bonus->IsCollected()) continue;
    m_apBonuses.RemoveAt(i);
    bonus->DestroyVisuals();
    delete bonus;
  }
}

void zCVhBonusManager::Clear() {
  for (zUInt32 i = m_apBonuses.GetCount(); i-- > 0;) {
    m_apBonuses[i]->DestroyVisuals();
    delete m_apBonuses[i];
  }
  m_apBonuses.Clear();
}

zCVhBonus* zCVhBonusManager::SpawnNutBonus(const zCVec3& position, const zCVec3& velocity) {
  zCVhBonusSettings* settings = m_pRunManager && m_pRunManager->m_pLibrary ? m_pRunManager->m_pLibrary->GetBonusSettings(0) : nullptr;
  zCVhBonus* bonus = settings ? settings->CreateBonus(this) : nullptr;
  if (!bonus) return nullptr;
  // Both are set before Spawn, so that it already finds them in place.
  bonus->m_v3Position = position;
  bonus->m_v3Velocity = velocity;
  bonus->Spawn(this);
  Add(bonus);
  return bonus;
}

void zCVhBonusManager::DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings) {
  for (zCVhBonus* bonus : m_apBonuses) bonus->DebugDraw(drawer, pSettings);
}
