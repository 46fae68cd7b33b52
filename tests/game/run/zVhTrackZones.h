#pragma once
// Zones of a run track built in code for the run's tests: each spawns a group of the library's
// asteroid (slot 6) into its own spawn record, close by, and joins the list it is given.

#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhRunTrackZone.h"
#include "game/ship/zVhLibraryGo.h"

#include <memory>
#include <vector>

struct zSVhTrackZones {
  static constexpr zInt32 kRockSlot = 6;

  zSVhTrackZones(zCVhLibraryGo& library, zCVhRunManager& manager, zCVhRunTrack& track)
      : m_rLibrary(library), m_rManager(manager), m_rTrack(track) {
    track.m_pRunManager = &manager;
    rock.m_oSettings.m_iLibraryIndex = kRockSlot;
    library.m_apRunEntities[kRockSlot].Bind(&rock, 0);
    groupGo.GetSettings()->m_iEntityIndex = kRockSlot;
  }
  // What the zones spawned goes before the run it lives in.
  ~zSVhTrackZones() {
    m_rTrack.ReleaseZones();
    zones.clear();
  }

  // A zone at the track position, waiting (or in the list given), its record in the run.
  zCVhRunTrackZone& Zone(zFloat at, zCVhZoneList* list = nullptr, zUInt32 members = 3) {
    zones.push_back(std::make_unique<zCVhRunTrackZone>());
    zCVhRunTrackZone& zone = *zones.back();
    zone.m_fPosOnTrack = at;
    zone.m_uRunEntityCount = members;
    // Close by: members farther out than the track's unspawn distance would leave at once.
    zone.m_oSpawnData.m_fSpawnDist = 10.0f;
    zone.m_pEntityGroup.Bind(&groupGo, 0);
    zone.m_oSpawn.m_pLibrary = &m_rLibrary;
    zone.m_oSpawn.LinkToRunManager(m_rManager);
    zone.m_pTrack = &m_rTrack;
    (list ? *list : m_rTrack.m_oPendingZones).PushBackNode(&zone);
    return zone;
  }

  static zCVhRunEntityGroup* GroupOf(const zCVhRunTrackZone& zone) {
    return zone.m_oSpawn.m_apGroups.IsEmpty() ? nullptr : zone.m_oSpawn.m_apGroups[0];
  }

  // The zones' track positions in list order.
  static std::vector<zFloat> Places(const zCVhZoneList& list) {
    std::vector<zFloat> places;
    for (const zCVhRunTrackZone* zone = list.Begin(); !zCVhZoneList::AtEnd(zone); zone = zCVhZoneList::Next(zone))
      places.push_back(zone->m_fPosOnTrack);
    return places;
  }

  zCVhLibraryGo& m_rLibrary;
  zCVhRunManager& m_rManager;
  zCVhRunTrack& m_rTrack;
  zCVhAsteroidEntityGo rock;
  zCVhRunEntityGroupGo groupGo;
  std::vector<std::unique_ptr<zCVhRunTrackZone>> zones;
};
