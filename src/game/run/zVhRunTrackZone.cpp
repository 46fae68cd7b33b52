/*
 * Carries a place on the run track from its saved form to the ship or entity group that enters the
 * run there. Loading fills the fields, Prepare and BindPointers derive the movement pattern and
 * path from the type, LinkToRun puts the zone in the track's waiting list and its spawn record
 * with the run manager, and Spawn fills that record. The pattern is borrowed from the settings of
 * the object the ship or group pointer resolves to, so it is taken again after the type or a
 * pointer changes and cleared before the pointers let go.
 */
#include "game/run/zVhRunTrackZone.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zCinematicGo.h"
#include "game/kit/zVhMemberRows.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipSettings.h"

namespace {

zSMemberRow Cinematic(zUInt16 place, zSMemberRow row) {
  return zVhShownIn("Cinematic", place, row);
}

}  // namespace

// Saved order; the editor shows them in the places given. Files before 1.9 end with the values the
// zone's first layouts held, read exactly from the versions that held them.
Z_MEMBER_LIST(zCVhRunTrackZone,
  Z_SAVED(m_oSpawn),
  zSince(11, zShownAt(0, Z_FIELD(m_bSpawnOnce, 0, "Spawn Once (in Loop)"))),
  zVhBetween(12, 12, Z_DROPPED(bool, "")),
  zVhBetween(14, 16, Z_DROPPED(bool, "")),
  zVhBetween(15, 16, Z_DROPPED(bool, "")),
  zSince(9, zShownAt(2, Z_FIELD(m_iFactionId, 0, "Faction"))),
  zSince(9, Z_SAVED(m_iTrackZoneSpawnId)),
  zShownAt(3, Z_PROPERTY(UI_GetTrackZoneSpawnId, UI_SetTrackZoneSpawnId, 0, "Type")),
  zSince(9, Z_SAVED_WITH(m_pAiShip, zVhSaveGoPtr<zCTGoPtr<zIVhShipGo>>)),
  zShownAt(4, Z_PROPERTY(UI_GetAiShipSettings, UI_SetAiShipSettings, 0, "Ai Ship")),
  zSince(9, Z_SAVED_WITH(m_pEntityGroup, zVhSaveGoPtr<zCTGoPtr<zCGameObject>>)),
  zShownAt(5, Z_PROPERTY(UI_GetEntityGroupSettings, UI_SetEntityGroupSettings, 0, "Entity Group")),
  zSince(9, zShownAt(6, Z_FIELD(m_uRunEntityCount, 0, "Entity Count"))),
  zSince(8, zShownAt(1, Z_FIELD(m_oSpawnData, 0, "Spawn Data"))),
  Z_SAVED(m_fPosOnTrack),
  zSince(16, Cinematic(7, Z_FIELD_WITH(m_pSpawnCinematic, 0, "Spawn", zVhSaveGoPtr<zCTGoPtr<zCCinematicGo>>))),
  zSince(16, Cinematic(8, Z_FIELD_WITH(m_pVictoryCinematic, 0, "Victory", zVhSaveGoPtr<zCTGoPtr<zCCinematicGo>>))),
  zSince(16, Cinematic(9, Z_FIELD_WITH(m_pRetreatCinematic, 0, "Retreat", zVhSaveGoPtr<zCTGoPtr<zCCinematicGo>>))),
  zOnlyBefore(6, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(6, 8, Z_DROPPED(zFloat, "")),
  zOnlyBefore(5, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(5, Z_DROPPED(zFloat, "fTemp")),
  zOnlyBefore(5, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(4, 8, Z_DROPPED(zInt32, "")),
  zOnlyBefore(7, Z_DROPPED(bool, "bTemp")),
  zVhBetween(1, 4, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(1, 4, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(2, 4, Z_DROPPED(zUInt32, "uTemp")),
  zVhBetween(3, 4, Z_DROPPED(zUInt32, "uTemp")),
  zVhBetween(5, 5, Z_DROPPED(zFloat, "fTemp")),
  zVhBetween(5, 5, Z_DROPPED(zUInt32, "uTemp")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCVhRunTrackZone, "a zone of a run track is damaged or cut short")

void zCVhRunTrackZone::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Run Track Zone"_zl);
  // The numbers in the member list's conditions are minor versions: 17 is the first without the
  // unnamed flags read from 14 to 16. A new saved row needs a higher number here and the same one
  // in its zSince, or older files are read out of step.
  meta->SetVersion(1, 17);
  zDeclareMemberList(meta, GetMemberList());
}

zCVhRunTrackZone::zCVhRunTrackZone() {
  // All five pointers are attached to this one member, so SetOwnerObject redirects them together
  // by setting its parent.
  zIUniqueNameAccess* access = &m_oNameAccess;
  zCTGoPtr<zCCinematicGo>::MakeAttached(&m_pSpawnCinematic, access);
  zCTGoPtr<zCCinematicGo>::MakeAttached(&m_pVictoryCinematic, access);
  zCTGoPtr<zCCinematicGo>::MakeAttached(&m_pRetreatCinematic, access);
  zCTGoPtr<zIVhShipGo>::MakeAttached(&m_pAiShip, access);
  zCTGoPtr<zCGameObject>::MakeAttached(&m_pEntityGroup, access);
}

// The list links are fields of the zone itself: destroyed while listed, it would leave its
// neighbours pointing at freed memory.
zCVhRunTrackZone::~zCVhRunTrackZone() { UnlinkFromRun(); }

const zCVhPatternData* zCVhRunTrackZone::FindPattern(zInt32 iType) const {
  // A type other than kSpawnAiShip is looked up as a group. The result points into the settings
  // object and is good only as long as that lives.
  if (iType == kSpawnAiShip) {
    const zIVhShipGo* ship = m_pAiShip.Get();
    const auto* settings = ship ? dynamic_cast<const zCVhAIShipSettings*>(ship->Ui_GetSettings()) : nullptr;
    return settings ? &settings->m_oPatternData : nullptr;
  }
  auto* group = dynamic_cast<zCVhRunEntityGroupGo*>(m_pEntityGroup.Get());
  return group ? &group->GetSettings()->m_oPatternData : nullptr;
}

// Also refreshes the pattern: Prepare and BindPointers pass the type the zone already has. A type
// outside the two constants, say 2, is kept with a null pattern; Spawn then treats it as a group
// and takes the pattern from the group's settings.
void zCVhRunTrackZone::UI_SetTrackZoneSpawnId(zInt32 iType) {
  m_iTrackZoneSpawnId = iType;
  m_oSpawnData.m_pPattern = nullptr;
  if (iType == kSpawnAiShip || iType == kSpawnEntityGroup) m_oSpawnData.m_pPattern = FindPattern(iType);
}

void zCVhRunTrackZone::UI_SetAiShipSettings(const zIGoPtr& target) {
  m_pAiShip.AssignFrom(target);
  m_pAiShip.Activate(zGOPTR_ACTIVATION);
  m_oSpawnData.m_pPattern = FindPattern(kSpawnAiShip);
}

void zCVhRunTrackZone::UI_SetEntityGroupSettings(const zIGoPtr& target) {
  m_pEntityGroup.AssignFrom(target);
  m_pEntityGroup.Activate(zGOPTR_ACTIVATION);
  m_oSpawnData.m_pPattern = FindPattern(kSpawnEntityGroup);
}

void zCVhRunTrackZone::SetOwnerObject(zCGameObject* pOwner) { m_oNameAccess.m_pParentAccess = pOwner; }

void zCVhRunTrackZone::Prepare() {
  if (!m_pLibrary) return;
  m_oSpawn.m_pLibrary = m_pLibrary;
  // The path is built from the pattern, so the pattern comes first. With the pointers still
  // unbound it is null here, and BindPointers builds the path again later.
  UI_SetTrackZoneSpawnId(m_iTrackZoneSpawnId);
  m_oSpawnData.BuildPath();
  m_bPrepared = true;
}

void zCVhRunTrackZone::BindPointers() {
  for (zIGoPtr* pointer : {static_cast<zIGoPtr*>(&m_pAiShip), static_cast<zIGoPtr*>(&m_pEntityGroup),
                           static_cast<zIGoPtr*>(&m_pSpawnCinematic), static_cast<zIGoPtr*>(&m_pVictoryCinematic),
                           static_cast<zIGoPtr*>(&m_pRetreatCinematic)}) {
    if (!pointer->GetTargetName().IsEmpty() && !pointer->IsBound()) pointer->Activate(zGOPTR_ACTIVATION);
  }
  UI_SetTrackZoneSpawnId(m_iTrackZoneSpawnId);
  // The zone was prepared at registration, before its pointers could resolve: the path its ship or
  // group flies is built now that the pattern is known (without one the path stays as it is).
  if (m_bPrepared) m_oSpawnData.BuildPath();
}

void zCVhRunTrackZone::UnbindPointers() {
  m_oSpawnData.m_pPattern = nullptr;
  for (zIGoPtr* pointer : {static_cast<zIGoPtr*>(&m_pAiShip), static_cast<zIGoPtr*>(&m_pEntityGroup),
                           static_cast<zIGoPtr*>(&m_pSpawnCinematic), static_cast<zIGoPtr*>(&m_pVictoryCinematic),
                           static_cast<zIGoPtr*>(&m_pRetreatCinematic)})
    pointer->Deactivate();
}

void zCVhRunTrackZone::LinkToRun(zCVhRunTrack& track) {
  // The zone has one pair of links and can be in one list at a time; linking it again moves it to
  // the front of the waiting ones. Pushing at the front turns the order round: zones linked as A,
  // B, C wait as C, B, A.
  if (m_pOwner) zCTIntrusiveList<zCVhRunTrackZone>::Unlink(this);
  track.m_oPendingZones.PushFrontNode(this);
  m_pTrack = &track;
  LinkSpawnToRun();
}

void zCVhRunTrackZone::LinkSpawnToRun() {
  zCVhRunManager* manager = m_pTrack ? m_pTrack->m_pRunManager : nullptr;
  if (m_bPrepared && manager) m_oSpawn.LinkToRunManager(*manager);
}

// Unlike Release, this takes the record out of the run even when the zone is disabled. A zone in
// no list is accepted, which the destructor relies on.
void zCVhRunTrackZone::UnlinkFromRun() {
  if (m_pOwner) zCTIntrusiveList<zCVhRunTrackZone>::Unlink(this);
  m_pTrack = nullptr;
  m_oSpawn.ReleaseFromRun();
}

void zCVhRunTrackZone::Spawn() {
  if (!m_bEnabled) return;
  if (m_iTrackZoneSpawnId != kSpawnAiShip) {
    auto* groupGo = dynamic_cast<zCVhRunEntityGroupGo*>(m_pEntityGroup.Get());
    zCVhRunEntityGroupSettings* settings = groupGo ? groupGo->GetSettings() : nullptr;
    if (!settings) return;
    m_oSpawnData.m_pPattern = &settings->m_oPatternData;
    m_oSpawnData.BuildPath();
    zCVhRunEntityGroup* group = zVhSpawnEntityGroupAt(m_oSpawnData, m_iFactionId, m_oSpawn, *settings);
    if (!group) return;
    group->m_fTrackPosition = m_fPosOnTrack;
    group->m_uEntityCount = m_uRunEntityCount;
    // Queued last, when the group already has its track position and its number of entities.
    group->QueueGoIncoming();
    return;
  }
  zIVhShipGo* shipGo = m_pAiShip.Get();
  if (!shipGo || !shipGo->m_pSettings) return;
  // FindPattern gives null for a ship whose settings are not AI ship settings; the spawn goes on
  // all the same, with no pattern in the spawn data.
  m_oSpawnData.m_pPattern = FindPattern(kSpawnAiShip);
  m_oSpawnData.BuildPath();
  zCVhShip* ship = m_oSpawn.SpawnShip(*shipGo->m_pSettings, m_oSpawnData.m_v3SpawnPoint, &m_oSpawnData, m_iFactionId, false);
  if (!ship) return;
  ship->m_fTrackDistance = m_fPosOnTrack;
  // Only a ship is given the zone's cinematics; the group branch has returned by now. Victory goes
  // with the ship's destruction, retreat with the end of a boarding.
  ship->m_pArrivalCinematic = m_pSpawnCinematic.Get();
  ship->m_pDestroyedCinematic = m_pVictoryCinematic.Get();
  ship->m_pBoardingEndCinematic = m_pRetreatCinematic.Get();
}

// The record stays with the run manager, so the zone can wait and spawn again; ReleaseSpawn also
// takes it out.
void zCVhRunTrackZone::DeleteSpawned() {
  if (m_bEnabled) m_oSpawn.DeleteSpawned();
}

void zCVhRunTrackZone::ReleaseSpawn() {
  if (m_bEnabled) m_oSpawn.ReleaseFromRun();
}

void zCVhRunTrackZone::Release(zCVhRunTrack& track) {
  ReleaseSpawn();
  m_pTrack = nullptr;
  // A zone whose list is neither the waiting nor the finished one counts as active.
  if (m_pOwner == &track.m_oPendingZones || m_pOwner == &track.m_oFinishedZones || m_pOwner == &track.m_oActiveZones)
    zCVhZoneList::Unlink(this);
}
