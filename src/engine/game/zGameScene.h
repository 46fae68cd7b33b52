#pragma once
// Scenes as far as the visual scripting needs them: a scene keeps its time, its own frame-updater
// list with the call scheduler in it, its master-level request and its levels.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "engine/game/zGameCallScheduler.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zUniqueNameAccess.h"

class zCGameObject;

// One level of a scene with the reference it was loaded from.
struct zSGameSceneLevel {
  zCGameLevel* m_pLevel = nullptr;
  zCResourceRef m_oRef;
};
Z_DECLARE_RELOCATABLE(zSGameSceneLevel);

class zCGameScene {
 public:
  static constexpr zInt32 kSchedulerPriority = -1000;

  // Links the scheduler into the scene's updater list.
  zCGameScene();
  zCGameScene(const zCGameScene&) = delete;
  zCGameScene& operator=(const zCGameScene&) = delete;
  ~zCGameScene();

  // Every object of every level, in level order.
  const zCGoArray& GetObjects();
  zCGameObject* FindGo(const zCStringView& name) const;
  // The scene's level with the short id; null when none has it.
  zCGameLevel* FindLevel(const zCStringView& shortId) const;
  // Runs the scene's updaters with its time pair.
  void RunUpdaters(const zSTimePair* pTime) { m_oUpdaters.Run(pTime); }

  zFloat m_fTime = 0.0f;
  zCFrameUpdaters m_oUpdaters;
  zCGameCallScheduler m_oScheduler;
  zCResourceRef m_oMasterLevelRef;
  zCTArray<zSGameSceneLevel> m_aLevels;

 private:
  zCGoArray m_vpAllObjects;
};
