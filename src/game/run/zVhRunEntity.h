#pragma once
// The base of everything that lives on the track: asteroids, starfighters, the player ship. For now
// it carries the speed that the run camera shakes with, its links in the run's entity list and the
// bonuses it drops; the states, bodies and visuals join it with the entities.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"

class zCVhBonus;
class zCVhRunManager;

class zCVhRunEntity {
  Z_REFLECT_OBJECT(zCVhRunEntity, zCNullClass, 0x5146457, concrete)

 public:
  // Registers the class version only, without a display name.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhRunEntity(const zCVhRunEntity&) = delete;
  zCVhRunEntity& operator=(const zCVhRunEntity&) = delete;
  // Destroys the loot it still holds.
  virtual ~zCVhRunEntity();

  virtual void Update(const zSTimePair& time);
  // Link and unlink the entity's visuals in the run's scene.
  virtual void AttachToScene() {}
  virtual void DetachFromScene() {}
  // Back to the state it started the run in (the run's restart).
  virtual void Reset() {}

  // Whether it is in the run's live-entity list.
  bool IsListed() const { return m_pOwner != nullptr; }

  // Metres per second along the track.
  zFloat m_fSpeed = 0.0f;
  zCVhRunManager* m_pRunManager = nullptr;
  // The bonuses spawned for it, owned.
  zCTArray<zCVhBonus*> m_apLoot;

 protected:
  // Entities are made by their kinds from their settings, never through the meta class.
  zCVhRunEntity() = default;

 private:
  friend class zCTIntrusiveList<zCVhRunEntity>;

  zCVhRunEntity* m_pNext = nullptr;
  zCVhRunEntity* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhRunEntity>* m_pOwner = nullptr;
};
