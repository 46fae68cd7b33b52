#pragma once
// The run's own bonuses (those not held as an entity's loot): it owns them, updates them each frame
// and lets the finished ones go.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/reflection/zReflect.h"
#include "game/hud/zVhGlobalPositioningNode.h"

class zCVhBonus;
class zCVhRunManager;

class zCVhBonusManager {
  Z_REFLECT_OBJECT(zCVhBonusManager, zCNullClass, 0x4f82c86, concrete)

 public:
  // Run-time state only: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCVhBonusManager() = default;
  zCVhBonusManager(const zCVhBonusManager&) = delete;
  zCVhBonusManager& operator=(const zCVhBonusManager&) = delete;
  virtual ~zCVhBonusManager();

  // Takes the bonus over.
  void Add(zCVhBonus* pBonus);
  // Last first, so that a finished bonus is removed without skipping the next one.
  void Update(const zSTimePair& time);
  // Stops and destroys every bonus, last first.
  void Clear();

  zCTArray<zCVhBonus*> m_apBonuses;
  zCVhGlobalPositioningNode m_oNode;
  zCVhRunManager* m_pRunManager = nullptr;
};
