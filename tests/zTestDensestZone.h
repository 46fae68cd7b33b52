// The busiest run the sample root offers, staged inside the running program: the densest zone (the
// most entities) of the highest-numbered run level, loaded into the program's game scene beside
// whatever it shows, its group spawned and engaged, and the game's camera looking down on it from
// the height the sample run's views use. The image comparisons and the run frame's benchmark stage
// the same frame this way.
#pragma once

#include "common/files/zArchive.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/scene3d/zCamera.h"
#include "game/run/zVhGameScene.h"
#include "game/flow/zVhRootGs.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhTrackZoneGo.h"

#include <cstdio>
#include <filesystem>
#include <string>

// The run level of the highest number the root holds ("Runs/RunNN.level.zt"); empty without one.
inline std::string zTestLastRunLevel() {
  const std::string runs = std::string(zGetDataRoot().GetText()) + "Zt/Runs/";
  std::error_code error;
  int best = -1;
  std::string name;
  for (const auto& entry : std::filesystem::directory_iterator(runs, error)) {
    const std::string file = entry.path().filename().string();
    int number = -1, used = 0;
    if (std::sscanf(file.c_str(), "Run%d.level.zt%n", &number, &used) == 1 && used == int(file.size()) && number > best) {
      best = number;
      name = file;
    }
  }
  return name;
}

// The last run level joins the root state's game scene and its densest zone spawns its group,
// engaged. False when there is no such level or zone, or the group spawned nothing; else the zone's
// spawn point in centre.
inline bool zTestStageTheDensestZone(zIGame& game, zCVec3& centre) {
  zIGameState* root = game.GetState(0);
  zCVhGameScene* scene = root ? zGetRootGameScene(*root) : nullptr;
  const std::string file = zTestLastRunLevel();
  if (!scene || file.empty()) return false;
  zCResourceRefPath path;
  path.Set("Zt"_zl, zCStringView::FromSz(("Runs\\" + file).c_str()));
  zCStreamedLevel* record = scene->m_oLevelManager.LoadMaster(path, true);
  if (!record) return false;
  zCVhRunTrackZone* densest = nullptr;
  for (zCGameObject* go : record->m_oLevel.m_vpGos) {
    auto* zone = dynamic_cast<zCVhTrackZoneGo*>(go);
    if (!zone || !zone->m_oTrackZone.m_bPrepared || !dynamic_cast<zCVhRunEntityGroupGo*>(zone->m_oTrackZone.m_pEntityGroup.Get()))
      continue;
    if (!densest || zone->m_oTrackZone.m_uRunEntityCount > densest->m_uRunEntityCount) densest = &zone->m_oTrackZone;
  }
  if (!densest) return false;
  auto* groupGo = static_cast<zCVhRunEntityGroupGo*>(densest->m_pEntityGroup.Get());
  zCVhRunEntityGroup* group = zVhSpawnEntityGroup(densest->m_oSpawn, *groupGo->GetSettings(), densest->m_oSpawnData.m_v3SpawnPoint,
                                                  &densest->m_oSpawnData, densest->m_iFactionId);
  if (!group) return false;
  group->m_uEntityCount = densest->m_uRunEntityCount;
  group->SwitchState(&zCVhRunEntityGroup::Engaged);
  scene->FlushDeferredCalls();
  centre = densest->m_oSpawnData.m_v3SpawnPoint;
  return !group->m_apEntities.IsEmpty();
}

// The menu's state may move the game's camera every frame: it is put back over the zone each time.
inline void zTestLookDownAt(zIGame& game, const zCVec3& centre) {
  zCCamera& camera = *game.GetShownCamera();
  camera.m_v3Position = centre + zCVec3(0.0f, 60.0f, 0.0f);
  camera.m_v3Up = zCVec3(0.0f, 0.0f, 1.0f);
  camera.LookAt(centre, true);
}
