/*
 * Brings ships into a run for one spawn record and takes down the ships and groups it holds.
 * SpawnShip files a ship with both the record and the run manager, and DestroyShip undoes both
 * before freeing it. The flushes and whole-record teardowns are loops that hand element 0 to
 * DestroyShip or DestroyGroup, so they end because the destroyed item leaves the list they read. A
 * run goes LinkToRunManager, then spawning and flushing, then ReleaseFromRun.
 */
#include "game/run/zVhSpawn.h"

#include "common/core/zNodeList.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipSettings.h"

// Files up to 1.8 held five numbers of the record's first design, read and dropped.
Z_MEMBER_LIST(zCVhSpawn,
  zOnlyBefore(9, Z_DROPPED(zInt32, "")),
  zOnlyBefore(9, Z_DROPPED(zInt32, "")),
  zSince(6, zOnlyBefore(9, Z_DROPPED(zInt32, ""))),
  zOnlyBefore(9, Z_DROPPED(zInt32, "")),
  zSince(8, zOnlyBefore(9, Z_DROPPED(zInt32, ""))))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhSpawn, "a spawn record is damaged or cut short")

void zCVhSpawn::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Spawn"_zl);
  // Version 9 separates the empty record saved now from older files, whose dropped numbers the
  // member list still has to step over.
  meta->SetVersion(1, 9);
  meta->SetFlags(zMETA_CALLABLE, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhShip* zCVhSpawn::SpawnShip(zCVhShipSettings& settings, const zCVec3& position, zCVhSpawnData* pSpawnData,
                                zInt32 iFaction, bool bPlayerShip) {
  zCVhShip* ship = settings.CreateShip();
  if (!ship) return nullptr;
  ship->m_pLibrary = m_pLibrary;
  ship->m_iFaction = iFaction;
  ship->Build();
  m_apShips.Insert(0, ship);
  ship->m_pSpawn = this;
  ship->m_v3Position = position;
  ship->m_pPath = pSpawnData;
  if (bPlayerShip) {
    ship->m_bPlayerShip = true;
    if (m_pRunManager) m_pRunManager->m_pPlayerShip = ship;
  } else if (m_pRunManager) {
    m_pRunManager->m_apShips.Insert(0, ship);
  }
  // The ship has its record, position, path and run manager before EnterRun is called.
  ship->m_pRunManager = m_pRunManager;
  ship->EnterRun();
  return ship;
}

void zCVhSpawn::DestroyShip(zCVhShip* pShip) {
  if (!pShip) return;
  if (m_pRunManager && m_pRunManager->m_pPlayerShip == pShip) {
    pShip->LeaveRun();
    m_pRunManager->m_pPlayerShip = nullptr;
  } else if (m_pRunManager) {
    m_pRunManager->m_apShips.RemoveValue(pShip);
  }
  m_apShips.RemoveValue(pShip);
  // A ship destroyed outside the flush leaves no stale entry for it.
  m_apShipsToDestroy.RemoveValue(pShip);
  // The ship loses its pointer to the record before Release, when neither of the record's lists
  // names it any longer.
  pShip->m_pSpawn = nullptr;
  pShip->Release();
  delete pShip;
}

void zCVhSpawn::FlushShipsToDestroy() {
  // Each destruction takes its ship off the queue.
  while (!m_apShipsToDestroy.IsEmpty()) DestroyShip(m_apShipsToDestroy[0]);
}

void zCVhSpawn::DestroyAllShips() {
  while (!m_apShips.IsEmpty()) DestroyShip(m_apShips[0]);
  // Destroying a ship already took it off the queue, so what is left here are ships the record
  // does not hold, and they are forgotten without being freed.
  m_apShipsToDestroy.Clear();
}

void zCVhSpawn::LinkToRunManager(zCVhRunManager& manager) {
  // A node has one pair of links, so it must leave its present list before it is pushed into
  // another.
  if (m_pOwner) zCTIntrusiveList<zCVhSpawn>::Unlink(this);
  manager.m_oSpawns.PushFrontNode(this);
  m_pRunManager = &manager;
}

void zCVhSpawn::DestroyGroup(zCVhRunEntityGroup* pGroup) {
  // One way out for a group: its calls still queued on the scene go before it is freed.
  if (pGroup) zVhUnlinkAndDeleteMember(pGroup, this);
}

void zCVhSpawn::FlushGroupsToDestroy() {
  while (!m_apGroupsToDestroy.IsEmpty()) DestroyGroup(m_apGroupsToDestroy[0]);
}

void zCVhSpawn::DestroyAllGroups() {
  while (!m_apGroups.IsEmpty()) DestroyGroup(m_apGroups[0]);
  // A queued group the record never held is not its to free.
  m_apGroupsToDestroy.Clear();
}

void zCVhSpawn::DeleteSpawned() {
  while (!m_apShips.IsEmpty()) DestroyShip(m_apShips[0]);
  DeleteRunObjects();
}

void zCVhSpawn::DeleteRunObjects() {
  while (!m_apGroups.IsEmpty()) DestroyGroup(m_apGroups[0]);
}

void zCVhSpawn::DeleteArrays() {
  DeleteArrayShips();
  DeleteArrayObjects();
}

zUInt32 zCVhSpawn::CountGroupEntities() const {
  zUInt32 count = 0;
  for (const zCVhRunEntityGroup* group : m_apGroups) count += group->m_apEntities.GetCount();
  return count;
}

void zCVhSpawn::DrawDebug(zIDebugDrawer& drawer, const zCVhDebugDrawSettings& settings) {
  for (zCVhShip* ship : m_apShips) ship->DrawDebug(drawer, settings);
  for (zCVhRunEntityGroup* group : m_apGroups) group->DrawDebug(drawer, &settings);
}

// The run manager pointer is cleared last, because DestroyShip needs it to take ships out of the
// manager.
void zCVhSpawn::ReleaseFromRun() {
  DestroyAllShips();
  DestroyAllGroups();
  if (m_pOwner) zCTIntrusiveList<zCVhSpawn>::Unlink(this);
  m_pRunManager = nullptr;
}
