#pragma once
// The run's projectile manager: it fires projectiles from the content library's entries, moves the
// live ones once per world step and lets the finished ones go. The run manager embeds it, points it
// back at itself while a run is initialised, updates it before the collision step and clears it when
// the run stops.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "game/ship/zVhProjectileLibrary.h"

class zCVhProjectile;
class zCVhProjectileSettings;
class zCVhRunManager;
class zIVhProjectileTarget;
struct zSTimePair;

class zCVhProjectileManager {
  Z_REFLECT_OBJECT(zCVhProjectileManager, zCNullClass, 0x54863ae, concrete)

 public:
  // Run-time state only: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // The collision queries answer for projectiles while a manager lives (the run has one; tests
  // make their own and must leave no answer behind).
  zCVhProjectileManager();
  zCVhProjectileManager(const zCVhProjectileManager&) = delete;
  zCVhProjectileManager& operator=(const zCVhProjectileManager&) = delete;
  // Clears: a projectile outliving its manager would keep bodies in the collision layers.
  // The last manager to go takes the projectiles' collision answers with it.
  virtual ~zCVhProjectileManager();

  // Creates the projectile of the library entry, launches it from the position along the direction
  // for the faction (towards the target, when one is given: only missiles home), sets its damage
  // factor to 1 and lists it. Null, and nothing fired, without a library, an entry or its settings,
  // or when the settings make nothing. The run manager's back pointer must be set: the projectile
  // finds the scene and the collision layers through it.
  zCVhProjectile* Fire(zInt32 iIndex, const zIVhProjectileLibrary* pLibrary, const zCVec3& position,
                       const zCVec3& direction, zInt32 iFaction, zIVhProjectileTarget* pTarget);
  // One world step: from last to first, a projectile not done is updated; one done before or after
  // its update is released, destroyed and unlisted.
  void Update(const zSTimePair& time);
  // Releases and destroys every live projectile, first to last, and empties the list.
  void Clear();

  zUInt32 GetCount() const { return m_apProjectiles.GetCount(); }

  zCTArray<zCVhProjectile*> m_apProjectiles;
  zCVhRunManager* m_pRunManager = nullptr;
};
