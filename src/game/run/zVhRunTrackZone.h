#pragma once
// One place of the run track at which something enters the run: an AI ship or an entity group of a
// faction, with its number of entities, where it comes from and the path it flies first, and the
// cinematics of its spawn, victory and retreat. A track zone game object carries it; the run track
// lists it while the run waits for it, while what it spawned lives and once that is over.

#include "common/core/zNodeList.h"
#include "common/core/zTypes.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zUniqueNameAccess.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"

class zCCinematicGo;
class zCGameObject;
class zCVhLibraryGo;
class zCVhRunTrack;
class zIVhShipGo;

class zCVhRunTrackZone : public zISerializable {
  Z_REFLECT_OBJECT(zCVhRunTrackZone, zISerializable, 0x2c61780, concrete)
  Z_REFLECT_MEMBERS

 public:
  // What m_iTrackZoneSpawnId says the zone spawns; when spawning, any other value counts as a group.
  static constexpr zInt32 kSpawnAiShip = 0;
  static constexpr zInt32 kSpawnEntityGroup = 1;

  // Label "Run Track Zone", version 1.17, the editor's rows.
  static void StaticConstructor(zCMetaClass* meta);

  // The five pointers resolve through the zone's own access, which the zone game object points at
  // itself when it registers.
  zCVhRunTrackZone();
  zCVhRunTrackZone(const zCVhRunTrackZone&) = delete;
  zCVhRunTrackZone& operator=(const zCVhRunTrackZone&) = delete;
  // Out of whatever track list holds it.
  ~zCVhRunTrackZone() override;

  // Every layout from 1.0 on; the values older files held and nothing reads are read and dropped.
  bool Serialize(zISerializer& serializer) override;

  // Editor accessors of the type and of the two type-dependent pointers. Each setter clears the
  // spawn data's pattern and takes it again from what it set.
  zInt32 UI_GetTrackZoneSpawnId() const { return m_iTrackZoneSpawnId; }
  void UI_SetTrackZoneSpawnId(zInt32 iType);
  const zIGoPtr& UI_GetAiShipSettings() const { return m_pAiShip; }
  void UI_SetAiShipSettings(const zIGoPtr& target);
  const zIGoPtr& UI_GetEntityGroupSettings() const { return m_pEntityGroup; }
  void UI_SetEntityGroupSettings(const zIGoPtr& target);

  // The game object that holds the zone: the pointers resolve through it.
  void SetOwnerObject(zCGameObject* pOwner);
  // With a library: the spawn record takes it, the pattern follows the type, the spawn path is
  // built and the zone is prepared. Without one nothing happens.
  void Prepare();
  // Binds every named pointer not bound yet, then takes the pattern from the type again and, once
  // prepared, builds the spawn path from it.
  void BindPointers();
  // Lets go of the bound pointers (the holder's unregistration).
  void UnbindPointers();
  // Pushed first in the track's waiting zones; then the spawn record joins the run manager.
  void LinkToRun(zCVhRunTrack& track);
  // A prepared zone's spawn record joins the front of the track's run manager's spawns.
  void LinkSpawnToRun();
  // Out of its track list, the spawn record out of the run: the end of a run for the zone.
  void UnlinkFromRun();

  // Spawns what the zone holds into its record: nothing when disabled or without the settings of
  // its type. A group is told to come in once the current update is over.
  void Spawn();
  // Destroys the ships, then the groups, the record holds; a disabled zone keeps them.
  void DeleteSpawned();
  // An enabled zone's record destroys what it holds and leaves the run manager.
  void ReleaseSpawn();
  // ReleaseSpawn, then the zone forgets its track and leaves the list that holds it (it must be in
  // one of the track's lists).
  void Release(zCVhRunTrack& track);

  // The movement pattern of what the type spawns: the AI ship's design's, or the entity group's.
  // Null when the pointer is unbound or its object gives none.
  const zCVhPatternData* FindPattern(zInt32 iType) const;

  // Links in one of the run track's three zone lists.
  zCVhRunTrackZone* m_pNext = nullptr;
  zCVhRunTrackZone* m_pPrev = nullptr;
  zCTIntrusiveList<zCVhRunTrackZone>* m_pOwner = nullptr;

  // The pointers' owner: forwards their lookups to the zone game object.
  zCForwardingNameAccess m_oNameAccess;
  zCVhLibraryGo* m_pLibrary = nullptr;
  zCVhRunTrack* m_pTrack = nullptr;
  // Set once the spawn path has been built from a library's data.
  bool m_bPrepared = false;
  // Run-time only: a disabled zone spawns nothing, and the track leaves what it spawned alone.
  bool m_bEnabled = true;
  zCVhSpawn m_oSpawn;
  // A loop of the track back over the zone does not arm it again.
  bool m_bSpawnOnce = false;
  zCTGoPtr<zCCinematicGo> m_pSpawnCinematic;
  zCTGoPtr<zCCinematicGo> m_pVictoryCinematic;
  zCTGoPtr<zCCinematicGo> m_pRetreatCinematic;
  // 0, 1 or 2: the side of what the zone spawns.
  zInt32 m_iFactionId = 2;
  zInt32 m_iTrackZoneSpawnId = kSpawnEntityGroup;
  zCTGoPtr<zIVhShipGo> m_pAiShip;
  // The entity group's game object (a zCVhRunEntityGroupGo).
  zCTGoPtr<zCGameObject> m_pEntityGroup;
  zUInt32 m_uRunEntityCount = 5;
  // The zone game object's z keeps it.
  zFloat m_fPosOnTrack = 0.0f;
  zCVhSpawnData m_oSpawnData;
};
