#pragma once
// The run's bonuses: the manager owns the live ones, holds the node under which their positioning
// nodes are linked (the bonuses find one another there), updates them each frame and deletes those
// collected.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "game/hud/zVhGlobalPositioningNode.h"

class zCVhBonus;
class zCVhDebugDrawSettings;
class zCVhRunManager;
class zIDebugDrawer;

class zCVhBonusManager {
  Z_REFLECT_OBJECT(zCVhBonusManager, zCNullClass, 0x4f82c86, concrete)

 public:
  // Run-time state only: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCVhBonusManager() = default;
  zCVhBonusManager(const zCVhBonusManager&) = delete;
  zCVhBonusManager& operator=(const zCVhBonusManager&) = delete;
  virtual ~zCVhBonusManager();

  // Takes the bonus over (spawned by the caller).
  void Add(zCVhBonus* pBonus);
  // Last first, so that a collected bonus is deleted without skipping the next one.
  void Update(const zSTimePair& time);
  // Destroys every bonus, last first.
  void Clear();

  // The content library's hex-nut bonus (its first entry) at the position with the velocity; nothing
  // without a library or without that entry.
  zCVhBonus* SpawnNutBonus(const zCVec3& position, const zCVec3& velocity);

  // Each bonus's debug view, with the settings.
  void DebugDraw(zIDebugDrawer& drawer, const zCVhDebugDrawSettings* pSettings);

  zCTArray<zCVhBonus*> m_apBonuses;
  // The parent of the bonuses' kind-6 nodes.
  zCVhGlobalPositioningNode m_oNode;
  zCVhRunManager* m_pRunManager = nullptr;
};
