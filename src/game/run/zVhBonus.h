#pragma once
// A bonus: the hex nuts or space credits a destroyed thing leaves behind, flying off and caught by
// the player. For now a bonus keeps its settings, place and velocity and flies in a straight line;
// its visuals, catch and reward join it with the bonus code.

#include "common/core/zFrameUpdater.h"
#include "common/math/zVec.h"

class zCVhBonusSettings;
class zCVhRunEntity;
class zCVhRunManager;

class zCVhBonus {
 public:
  explicit zCVhBonus(const zCVhBonusSettings* pSettings) : m_pSettings(pSettings) {}
  zCVhBonus(const zCVhBonus&) = delete;
  zCVhBonus& operator=(const zCVhBonus&) = delete;
  virtual ~zCVhBonus() = default;

  // The entity whose loot it is; null for a bonus of the run itself.
  virtual void Start(zCVhRunEntity* pEntity);
  virtual void Stop() {}
  // True once the bonus is finished and may go.
  virtual bool Update(const zSTimePair& time);

  const zCVhBonusSettings* m_pSettings = nullptr;
  zCVhRunManager* m_pRunManager = nullptr;
  zCVhRunEntity* m_pEntity = nullptr;
  zCVec3 m_v3Position;
  zCVec3 m_v3Velocity;
};

// A bonus kind's design data: what one bonus is worth and how fast it is thrown out.
class zCVhBonusSettings {
 public:
  virtual ~zCVhBonusSettings() = default;

  // A new bonus of this kind for the run; the caller owns it.
  virtual zCVhBonus* CreateBonus(zCVhRunManager* pRunManager) const;

  zFloat m_fValue = 1.0f;
  zFloat m_fEjectSpeed = 1.0f;
};
