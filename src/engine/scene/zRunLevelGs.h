#pragma once
// The level-running state: while it is on the game's state stack it keeps one level loaded as a
// master level of a scene. Its creator sets the scene and the level path before pushing it.

#include "common/files/zResource.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/app/zGameState.h"
#include "engine/game/zGameLevel.h"

class zCGameScene;
class zCStreamedLevel;

class zCRunLevelGs : public zIGameState {
  Z_REFLECT_OBJECT(zCRunLevelGs, zIGameState, 0x2e4, concrete)

 public:
  // Loads the level as a master with post-registration; without a scene or a level path it logs
  // and loads nothing.
  void OnActivate(const zSTimePair* pTime) override;
  // Gives back the master reference it took, if it took one.
  void OnDeactivate(const zSTimePair* pTime) override;

  zCGameScene* m_pScene = nullptr;
  zCStreamedLevel* m_pRecord = nullptr;  // the loaded level's record, not owned
  zCResourceRefPath m_oLevelPath;
  // Constructed and destroyed with the state and not otherwise used.
  zCGameLevel m_oLevel;
};

// The games' modes: a declared interface without instances in this program.
class zIGameMode : public zISerializable {
  Z_REFLECT_OBJECT(zIGameMode, zISerializable, 0x179b, abstract)
};
