#pragma once
// The run manager, one per game scene: it coordinates a run. For now it holds the collision and HUD
// managers it embeds, the scene, the run camera, the track and the main entity, and attaches the
// camera to the scene's camera context; the update, the entities and the projectiles join it with
// the run.

#include "common/reflection/zReflect.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunCollision.h"

class zCGameScene;
class zCVhRunCamera;
class zCVhRunEntity;
class zCVhRunTrack;

class zCVhRunManager {
  Z_REFLECT_OBJECT(zCVhRunManager, zCNullClass, 0x3fb4656, concrete)

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunManager() = default;
  zCVhRunManager(const zCVhRunManager&) = delete;
  zCVhRunManager& operator=(const zCVhRunManager&) = delete;
  // Detaches the camera, whose modifier the scene's camera context would otherwise keep.
  virtual ~zCVhRunManager();

  // Points the camera back here, resets it for the warm-up and hands its view to the scene's camera
  // context; a camera attached before is detached first.
  void AttachCamera(zCVhRunCamera* pCamera);
  void DetachCamera();

  zCVhRunCollisionManager m_oCollisionManager;
  zCVhGameUiManager m_oHudManager;
  zCGameScene* m_pScene = nullptr;
  zCVhRunCamera* m_pCamera = nullptr;
  zCVhRunTrack* m_pTrack = nullptr;
  zCVhRunEntity* m_pMainEntity = nullptr;
  // The player's switch for the ranges and gauges that ships draw around their hexes.
  bool m_bRangeDisplay = true;
};
