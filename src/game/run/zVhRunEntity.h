#pragma once
// The base of everything that lives on the track: asteroids, starfighters, the player ship. For now
// it carries the speed that the run camera shakes with, its links in the run's entity list, the
// bonuses it drops and the out-of-order time the guns' aiming reads; the states, bodies and visuals
// join it with the entities.

#include "common/core/zArray.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "game/kit/zVhOutOfOrderTimer.h"

class zCGameObject;
class zCVhBonus;
class zCVhRunManager;

// The design data of a run-entity kind, as a run-entity game object wraps them and the content
// library's run-entity table reaches them. The kinds' fields and the entities they make come with
// the entities; the hooks run with the game object that holds the settings.
class zCVhRunEntitySettings {
 public:
  virtual ~zCVhRunEntitySettings() = default;

  virtual void Register(zCGameObject* owner) { m_pOwner = owner; }
  virtual void PostRegister(zCGameObject*) {}
  virtual void Unregister(zCGameObject*) {}

  // The game object holding the settings while it is registered.
  zCGameObject* m_pOwner = nullptr;
  // The settings' slot in the library's run-entity table, written when the library binds it; -1
  // outside the table. Not saved.
  zInt32 m_iLibraryIndex = -1;
};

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
  zSVhOutOfOrderTimer m_oOutOfOrder;

 protected:
  // Entities are made by their kinds from their settings, never through the meta class.
  zCVhRunEntity() = default;

 private:
  friend class zCTIntrusiveList<zCVhRunEntity>;

  zCVhRunEntity* m_pNext = nullptr;
  zCVhRunEntity* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhRunEntity>* m_pOwner = nullptr;
};
