#pragma once
// The spawn record of a track zone or of a level's starting spawn: what it spawned and what waits
// for its flush to be destroyed. Run-time state only: the saved form is empty, and files of the
// first versions still hold a few numbers that nothing reads.

#include "common/core/zArray.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zCVhDebugDrawSettings;
class zCVhLibraryGo;
class zCVhRunEntityGroup;
class zCVhRunManager;
class zCVhShip;
class zCVhShipSettings;
class zCVhSpawn;
class zCVhSpawnData;
class zIDebugDrawer;

template <class TNode>
class zCTIntrusiveList;

class zCVhSpawn : public zISerializable {
  Z_REFLECT_OBJECT(zCVhSpawn, zISerializable, 0x2c62943, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Spawn", version 1.9, class flag 4.
  static void StaticConstructor(zCMetaClass* meta);

  zCVhSpawn() = default;
  zCVhSpawn(const zCVhSpawn&) = delete;
  zCVhSpawn& operator=(const zCVhSpawn&) = delete;

  bool Serialize(zISerializer& serializer) override;

  // The design's ship, built with the record's library and the faction, listed first among the
  // record's ships, placed, and given the spawn data as the path it flies. The player's becomes the
  // run manager's player ship, any other joins the run manager's ships; then it enters the run.
  // Null when the design makes no ship.
  zCVhShip* SpawnShip(zCVhShipSettings& settings, const zCVec3& position, zCVhSpawnData* pSpawnData, zInt32 iFaction,
                      bool bPlayerShip);
  // The player ship leaves the run and the run manager forgets it; another is released by the run
  // manager. Then it leaves the record, is released and freed.
  void DestroyShip(zCVhShip* pShip);
  // The older name the run flow's callers use.
  void DeleteShip(zCVhShip* pShip) { DestroyShip(pShip); }

  // Nothing is destroyed before the record's next flush, so a ship may queue itself from its own
  // update. A dying or drifting ship asks on every step until then, and several world steps may
  // run before a flush: a ship is listed once, so that it is destroyed once.
  void QueueShipToDestroy(zCVhShip* pShip) { m_apShipsToDestroy.FindOrAdd(pShip); }
  void QueueGroupToDestroy(zCVhRunEntityGroup* pGroup) { m_apGroupsToDestroy.FindOrAdd(pGroup); }
  // Destroys the queued ships in queue order and empties the queue.
  void FlushShipsToDestroy();
  void DeleteArrayShips() { FlushShipsToDestroy(); }
  // Destroys every ship the record holds, queued or not.
  void DestroyAllShips();

  // The group leaves the run and the record, its pending calls are dropped, and it is freed.
  void DestroyGroup(zCVhRunEntityGroup* pGroup);
  // Destroys the queued groups in queue order and empties the queue.
  void FlushGroupsToDestroy();
  // Destroys every group the record holds, queued or not.
  void DestroyAllGroups();
  // Whether the record holds neither a ship nor a group.
  bool IsEmpty() const { return m_apShips.IsEmpty() && m_apGroups.IsEmpty(); }
  // Empties both lists, always taking the first left: the ships, then the groups.
  void DeleteSpawned();
  // The second half of DeleteSpawned alone: the groups.
  void DeleteRunObjects();
  // Destroys the queued groups; the queue is left empty.
  void DeleteArrayObjects() { FlushGroupsToDestroy(); }
  // The queued ships, then the queued groups.
  void DeleteArrays();
  // The live entities of all the record's groups.
  zUInt32 CountGroupEntities() const;
  // The debug view of every spawned ship, then of every spawned group.
  void DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings);

  // Pushed first in the run manager's spawn list, which the record then knows.
  void LinkToRunManager(zCVhRunManager& manager);
  // The end of a run for the record: its ships and groups destroyed, out of the spawn list, no run
  // manager.
  // Linked and released again, it serves the next run.
  void ReleaseFromRun();

  // Links in the run manager's spawn list.
  zCVhSpawn* m_pNext = nullptr;
  zCVhSpawn* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhSpawn>* m_pOwner = nullptr;

  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhRunManager* m_pRunManager = nullptr;
  // The live spawned ships, the latest first.
  zCTArray<zCVhShip*> m_apShips;
  // The live spawned groups, the latest first; the record owns them.
  zCTArray<zCVhRunEntityGroup*> m_apGroups;
  zCTArray<zCVhShip*> m_apShipsToDestroy;
  zCTArray<zCVhRunEntityGroup*> m_apGroupsToDestroy;
};
