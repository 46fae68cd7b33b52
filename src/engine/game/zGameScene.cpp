#include "engine/game/zGameScene.h"

#include "engine/game/zGameObject.h"

zCGameScene::zCGameScene() {
  m_oScheduler.SetPriority(kSchedulerPriority);
  m_oUpdaters.Insert(&m_oScheduler);
}

zCGameScene::~zCGameScene() {
  m_oScheduler.Clear();
  if (m_oScheduler.GetList()) m_oUpdaters.Remove(&m_oScheduler);
}

const zCGoArray& zCGameScene::GetObjects() {
  m_vpAllObjects.Clear();
  for (zUInt32 i = 0; i < m_aLevels.GetCount(); ++i) {
    const zCGameLevel* level = m_aLevels[i].m_pLevel;
    if (!level) continue;
    for (zUInt32 j = 0; j < level->m_vpGos.GetCount(); ++j) m_vpAllObjects.Append(level->m_vpGos[j]);
  }
  return m_vpAllObjects;
}

zCGameObject* zCGameScene::FindGo(const zCStringView& name) const {
  for (zUInt32 i = 0; i < m_aLevels.GetCount(); ++i) {
    const zCGameLevel* level = m_aLevels[i].m_pLevel;
    if (zCGameObject* object = level ? level->FindGo(name) : nullptr) return object;
  }
  return nullptr;
}

zCGameLevel* zCGameScene::FindLevel(const zCStringView& shortId) const {
  for (zUInt32 i = 0; i < m_aLevels.GetCount(); ++i) {
    zCGameLevel* level = m_aLevels[i].m_pLevel;
    if (level && level->m_sShortId.Equals(shortId)) return level;
  }
  return nullptr;
}
