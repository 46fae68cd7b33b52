#pragma once
// A group of run entities spawned together (a wave, a drone slot, the level's own entities). The
// group owns its entities: those alive and those marked for release, which it frees at the start of
// the run's next step, once nothing of the step that killed them still points at them.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/reflection/zReflect.h"
#include "game/hud/zVhGlobalPositioningNode.h"

class zCVhRunEntity;
class zCVhRunManager;

class zCVhRunEntityGroup {
  Z_REFLECT_OBJECT(zCVhRunEntityGroup, zCNullClass, 0x4bb87b9, concrete)

 public:
  // Run-time state only: nothing is saved or edited.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zCVhRunEntityGroup(const zCVhRunEntityGroup&) = delete;
  zCVhRunEntityGroup& operator=(const zCVhRunEntityGroup&) = delete;
  virtual ~zCVhRunEntityGroup();

  // Takes the entity over as a live member.
  void AddEntity(zCVhRunEntity* pEntity);
  // The member leaves the live list for the release list.
  void MarkForRelease(zCVhRunEntity* pEntity);
  // Frees the entities marked for release; they leave the run's live list first.
  void ReleaseDeadEntities();
  // Frees every entity of both lists.
  void DestroyEntities();

  // Whether it is in the run's group list.
  bool IsListed() const { return m_pOwner != nullptr; }

  zCTArray<zCVhRunEntity*> m_apEntities;
  zCTArray<zCVhRunEntity*> m_apDeadEntities;
  // The side its entities fight on: 1 the player's, 0 neutral, others hostile.
  zInt32 m_iFaction = 0;
  // The node its living entities link their positioning nodes under.
  zCVhGlobalPositioningNode m_oPositioningNode;

 protected:
  // Groups are made from their settings for a slot or a wave, never through the meta class.
  zCVhRunEntityGroup() = default;

 private:

  friend class zCTIntrusiveList<zCVhRunEntityGroup>;

  static void Release(zCTArray<zCVhRunEntity*>& entities);

  zCVhRunEntityGroup* m_pNext = nullptr;
  zCVhRunEntityGroup* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhRunEntityGroup>* m_pOwner = nullptr;
};
