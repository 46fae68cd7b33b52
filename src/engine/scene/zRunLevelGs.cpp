/*
 * Ties a level's master reference to a game state's active time, with m_pRecord marking whether
 * there is a load to undo.
 */
#include "engine/scene/zRunLevelGs.h"

#include "common/core/zLog.h"
#include "engine/game/zGameScene.h"

void zCRunLevelGs::OnActivate(const zSTimePair* pTime) {
  zIGameState::OnActivate(pTime);
  if (!m_pScene || m_oLevelPath.IsNull()) {
    zLog(zSLogLevel::Warn, "zCRunLevelGs: no scene or no level to run; nothing is loaded");
    return;
  }
  m_pRecord = m_pScene->m_oLevelManager.LoadMaster(m_oLevelPath, true);
}

void zCRunLevelGs::OnDeactivate(const zSTimePair* pTime) {
  // Unloading goes by path, so m_oLevelPath must stay unchanged while active.
  if (m_pRecord && m_pScene) m_pScene->m_oLevelManager.UnloadMaster(m_oLevelPath, true);
  m_pRecord = nullptr;
  zIGameState::OnDeactivate(pTime);
}
