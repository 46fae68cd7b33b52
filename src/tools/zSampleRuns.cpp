// The generator's runs: the delivery's run level with its zones, keys and markers, and its backdrop.

#include "tools/zSampleWriter.h"

#include "common/files/zLocalSentence.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhPattern.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunViewGos.h"
#include "game/run/zVhTestSpawners.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryObjects.h"

#include <algorithm>
#include <string>

namespace zsample {

namespace {

// --- The run levels

constexpr const char* kRunLevel = "Runs\\Run01.level.zt";
constexpr const char* kRunBackLevel = "BackScene\\Run01Bkg.level.zt";

// The run's view: the camera settings with the run camera's defaults, a run light above and
// behind the player's ship, pointing down at it, and the sun, without which whatever comes in beyond
// the run light's reach, rocks and fighters alike, shows black on the black of space.
void AddRunView(zCGameLevel& level) {
  NewLevelObject<zCVhCameraSettingsGo>(level, "Camera Settings");
  AddSun(level);
  auto* light = NewLevelObject<zCVhRunLightGo>(level, "Run Light");
  light->SetPosition(zCVec3(0.0f, 30.0f, -10.0f));
  zCVec3 down(0.0f, -30.0f, 10.0f);
  down.Normalize();
  zCQuaternion rotation;
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 0.0f, 1.0f), down, rotation);
  light->SetRotation(rotation);
  light->m_oSpot.SetDistance(80.0f);
}

// The run's keys: a floating tip near the start and, when the design asks for thrust, an objective
// looping the track's stretch until the ship has it, with their texts in the sentence tables.
void AddRunTrackKeys(zCGameLevel& level, const zSDeliveryRunDesign& design) {
  auto* tip = NewLevelObject<zCVhTrackMessageScreenGo>(level, "Tip Hex Nuts");
  tip->SetPosition(zCVec3(0.0f, 0.0f, 2.0f));
  tip->m_iMessageId = zCVhTrackMessageScreenGo::kTip;
  tip->m_fMsgTimer = 6.0f;
  SetSampleSentence(tip->m_lsMessage, kRunText, "RUN01_TIP");
  if (design.m_fThrustObjective <= 0.0f) return;
  // Early in the first stretch: a player who misses it learns it while the run is young.
  const zFloat quarter = (design.m_fStretch > 0.0f ? design.m_fStretch : design.m_fTrackLength) * 0.25f;
  auto* thrust = NewLevelObject<zCVhTrackObjectiveGo>(level, "Objective Thrust");
  thrust->SetPosition(zCVec3(0.0f, 0.0f, quarter));
  thrust->m_iObjectiveId = zCVhTrackObjectiveGo::kThrust;
  thrust->m_fThrustObj = design.m_fThrustObjective;
  thrust->m_fObjectiveLoopLength = quarter;
  SetSampleSentence(thrust->m_lsObjTitle, kCampaignText, "CAMP_THRUST_TITLE");
  SetSampleSentence(thrust->m_alsObjToolTip[0], kCampaignText, "CAMP_THRUST_TIP");
}

// How far ahead a zone's group comes in: well inside the track's unspawn distance (100), so that a
// whole formation, rings and scatter included, is not released the moment it appears.
constexpr zFloat kSpawnAhead = 50.0f;

// A pattern of one straight line along the spawn direction, at the speed given, then a wait, in the
// waypoint state given (1 makes fighters gunships on the way and through the wait).
void FlyStraight(zCVhPatternData& pattern, zFloat fDistance, zFloat fSpeed, zFloat fWait, zInt32 iState = 0) {
  pattern.UiAddWaypoint();
  zCVhPatternWaypoint& line = *pattern.m_vpWaypoints.GetLast();
  line.m_iWaypointState = iState;
  line.m_iWaypointType = zCVhPatternWaypoint::kLine;
  line.m_iLineDir = 0;
  line.m_fLineDist = fDistance;
  line.m_fSpeed = fSpeed;
  line.m_fWaitTime = fWait;
}

// A zone spawning the group of the name: the design's count of the group's entity kind, in the
// faction given, coming in from ahead with the sideways offset given.
void AddGroupZone(zCGameLevel& level, const std::string& zoneName, const std::string& group, const zSRunZone& z,
                  zInt32 iFaction, zFloat fDecal) {
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, zoneName.c_str());
  zone->SetPosition(zCVec3(0.0f, 0.0f, z.m_fTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_oSpawnData.m_fSpawnDist = kSpawnAhead;
  track.m_oSpawnData.m_fSpawnDecal = fDecal;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnEntityGroup;
  track.m_iFactionId = iFaction;
  track.m_uRunEntityCount = z.m_uCount;
  track.m_pEntityGroup.SetTargetName(ViewOf(group));
}

// A field of one of the library's four asteroid kinds (run-entity slots 5 to 8) in rings of three,
// coming from ahead (the spawn data's default heading) and drifting past the ship on one side or the
// other, or at it, each zone its own group.
void AddAsteroidZone(zCGameLevel& level, const zSRunZone& z, zUInt32 n) {
  const std::string group = "Asteroid Field " + std::to_string(n);
  zCVhRunEntityGroupSettings& settings = NewLevelObject<zCVhRunEntityGroupGo>(level, group.c_str())->m_oSettings;
  settings.m_iEntityIndex = z.m_iEntity;
  settings.m_bCircle = true;
  settings.m_uRowCount = 3;
  settings.m_fSpacing = 8.0f;
  settings.m_fRandRadius = 1.0f;
  FlyStraight(settings.m_oPatternData, 3.0f * kSpawnAhead, 6.0f, 0.0f);
  AddGroupZone(level, "Zone Asteroids " + std::to_string(n), group, z, 0, z.m_bHeadOn ? 0.0f : n % 2 ? 14.0f : -14.0f);
}

// The library's pirate boarder, coming from ahead along its pattern.
void AddAiShipZone(zCGameLevel& level, const zSRunZone& z, zUInt32 n) {
  const std::string name = "Zone Pirate " + std::to_string(n);
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, name.c_str());
  zone->SetPosition(zCVec3(0.0f, 0.0f, z.m_fTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnAiShip;
  track.m_iFactionId = 2;
  track.m_pAiShip.SetTargetName("Ship - AI Pirate"_zl);
}

// The library's relay station, neutral, placed ahead of the ship and off to the side of its course
// as the ship reaches the place on the track: the ship flies past it.
void AddStationZone(zCGameLevel& level, zFloat fTrackPos) {
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Station");
  zone->SetPosition(zCVec3(0.0f, 0.0f, fTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnAiShip;
  track.m_iFactionId = 0;
  track.m_oSpawnData.m_fSpawnDist = 60.0f;
  track.m_oSpawnData.m_fSpawnDecal = 22.0f;
  track.m_pAiShip.SetTargetName("Ship - Station"_zl);
}

// A wing of the library's starfighters side by side, hostile to the player, coming from ahead.
void AddStarfighterZone(zCGameLevel& level, const zSRunZone& z, zUInt32 n) {
  const std::string group = "Starfighter Wing " + std::to_string(n);
  zCVhRunEntityGroupSettings& settings = NewLevelObject<zCVhRunEntityGroupGo>(level, group.c_str())->m_oSettings;
  settings.m_iEntityIndex = z.m_iEntity;
  settings.m_uRowCount = 3;
  settings.m_fSpacing = 6.0f;
  settings.m_fRandRadius = 0.0f;
  // They close in nose first to a stretch ahead of the ship, well inside their shooting range, and
  // hold there as gunships (waypoint state 1), noses on the ship and leading it, for the zone's hold;
  // then they turn back the way they came and leave the run. A wing that engages already does so on
  // its way in.
  FlyStraight(settings.m_oPatternData, kSpawnAhead - 14.0f, 8.0f, 0.0f, z.m_bEngages ? 1 : 0);
  FlyStraight(settings.m_oPatternData, 2.0f, 8.0f, z.m_fHold, 1);
  FlyStraight(settings.m_oPatternData, 2.0f * kSpawnAhead, 12.0f, 0.0f);
  settings.m_oPatternData.m_vpWaypoints.GetLast()->m_iLineDir = 3;
  AddGroupZone(level, "Zone Starfighters " + std::to_string(n), group, z, 2, 0.0f);
}

// Space credits worth the value given, laid out as the library's credit bonuses (loot kind 1) beside
// the ship as the run starts: they drift in and are caught.
void AddCreditPurse(zCGameLevel& level, zFloat fValue) {
  auto* purse = NewLevelObject<zCVhSpawnFakeBonusGo>(level, "Credit Purse");
  purse->SetPosition(zCVec3(6.0f, 0.0f, 4.0f));
  purse->m_iBonusType = zCVhRunManager::kLootSpaceCredit;
  purse->m_fBonusValue = fValue;
}

// How near the track's end a zone may stand: its group must come in, and be flown past, before the
// end marker.
constexpr zFloat kLastZoneMargin = 6.0f;
// The most rocks a field holds: a ring of three rows is full at seven.
constexpr zUInt32 kFullField = 7;
// How long a wing of a pass after the first holds ahead of the ship: a burst of fire as it goes
// by. Held as long as the first pass's, wing after wing wears a ship without guns down to a wreck
// over minutes, and a ship that loses its thrusters so falls behind even the slowest marker.
constexpr zFloat kPassingHold = 2.0f;

}  // namespace

void LayOutZonePasses(std::span<const zSRunZone> stretch, zFloat fStretch, zFloat fTrack, std::vector<zSRunZone>& out,
                      zUInt32 uPassingWing) {
  for (zUInt32 pass = 0; fStretch > 0.0f && zFloat(pass) * fStretch < fTrack; ++pass)
    for (const zSRunZone& authored : stretch) {
      zSRunZone zone = authored;
      zone.m_fTrackPos += zFloat(pass) * fStretch;
      if (zone.m_uCount == 0 || zone.m_fTrackPos > fTrack - kLastZoneMargin) continue;
      if (pass > 0) {
        if (zone.m_iKind == zSRunZone::kPirate || zone.m_fHold >= kWingStays) continue;
        zone.m_bHeadOn = false;
        zone.m_bEngages = false;
        if (zone.m_iKind == zSRunZone::kStarfighters) {
          zone.m_uCount = std::min(zone.m_uCount, uPassingWing);
          if (zone.m_uCount == 0) continue;
          zone.m_fHold = std::min(zone.m_fHold, kPassingHold);
        }
        if (zone.m_iKind == zSRunZone::kAsteroids) zone.m_uCount = std::max(zone.m_uCount, std::min(zone.m_uCount + pass, kFullField));
      }
      out.push_back(zone);
    }
}

zCVhLevelSettingsGo* AddRunSettings(zCGameLevel& level, zFloat fTrackLength, zUInt32 uSide) {
  auto* settings = NewLevelObject<zCVhLevelSettingsGo>(level, "Level Settings");
  settings->m_oRunTrack.m_fTrackLength = fTrackLength;
  settings->m_pPlayerShipSettings.SetTargetName("Player Ship"_zl);
  auto* player = NewLevelObject<zCVhPlayerShipGo>(level, "Player Ship");
  zCHexShape& shape = player->m_oShipSettings.m_oShipShape;
  shape.m_oGrid.SetSize(zCUInt2(uSide, uSide));
  shape.m_oGrid.m_i2Center = zCInt2(zInt32(uSide / 2), zInt32(uSide / 2));
  shape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex = kCommandHexSlot;
  return settings;
}

zCVhPlayerShipGo* FindPlayerShip(zCGameLevel& level) {
  for (zCGameObject* go : level.m_vpGos)
    if (auto* ship = dynamic_cast<zCVhPlayerShipGo*>(go)) return ship;
  return nullptr;
}

namespace {

// A start and an end marker of the run, each showing its own instance of the beacon prefab beside
// the track.
void AddTrackMarkers(zCGameLevel& level) {
  const struct {
    zSz m_pszName;
    zSz m_pszPrefab;
    bool m_bStarting;
  } markers[] = {{"Track Start", "Beacon Start", true}, {"Track End", "Beacon End", false}};
  for (const auto& marker : markers) {
    auto* prefab = NewLevelObject<zCMultiGameObject>(level, marker.m_pszPrefab);
    prefab->m_oLevelRef.Set("Zt"_zl, zCStringView::FromSz(kBeaconPrefabLevel));
    auto* object = NewLevelObject<zCVhTrackObjectGo>(level, marker.m_pszName);
    object->SetPosition(zCVec3(12.0f, 0.0f, 0.0f));
    object->m_bStartingTrackObject = marker.m_bStarting;
    object->m_bEndingTrackObject = !marker.m_bStarting;
    object->m_pPrefab.SetTargetName(zCStringView::FromSz(marker.m_pszPrefab));
  }
}

// The delivery ship: a 5 x 5 design with the command bridge at its centre cell (0, 0), the cargo
// hexes beside it and empty hexes on every other cell, the build spots of the warm-up and the run.
// Its own thrust is below what the track's slowest marker flies at: the free modules make up for it.
void DesignDeliveryShip(zCGameLevel& level, const zSDeliveryRunDesign& design) {
  zCVhPlayerShipGo* player = FindPlayerShip(level);
  if (!player) return;
  zCVhPlayerShipSettings& ship = player->m_oShipSettings;
  ship.m_fShipThrustForce = design.m_fShipThrust;
  auto& grid = ship.m_oShipShape.m_oGrid;
  const zCInt2 cargo[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  for (zInt32 y = -2; y <= 2; ++y)
    for (zInt32 x = -2; x <= 2; ++x) {
      if (x == 0 && y == 0) continue;
      grid.GetCell(x, y).m_iHexLibraryIndex = kEmptyHexSlot;
    }
  for (zUInt32 i = 0; i < design.m_uCargo && i < std::size(cargo); ++i)
    grid.GetCell(cargo[i].m_iX, cargo[i].m_iY).m_iHexLibraryIndex = kCargoHexSlot;
}

}  // namespace

bool WriteDeliveryRun(zSSampleWriter& w, const zSDeliveryRunDesign& design) {
  zCGameLevel level;
  AddRunSettings(level, design.m_fTrackLength, 5);
  DesignDeliveryShip(level, design);
  AddRunView(level);
  AddRunTrackKeys(level, design);
  zUInt32 n = 0;
  for (const zSRunZone& zone : design.m_aoZones) {
    ++n;
    if (zone.m_iKind == zSRunZone::kAsteroids) AddAsteroidZone(level, zone, n);
    else if (zone.m_iKind == zSRunZone::kStarfighters) AddStarfighterZone(level, zone, n);
    else AddAiShipZone(level, zone, n);
  }
  if (design.m_fCredits > 0.0f) AddCreditPurse(level, design.m_fCredits);
  // Every delivery passes a station halfway through its first stretch, while even a delivery that
  // goes wrong early is still flown.
  AddStationZone(level, (design.m_fStretch > 0.0f ? design.m_fStretch : design.m_fTrackLength) * 0.5f);
  AddTrackMarkers(level);
  return SaveSampleLevel(w, design.m_pszFile, 0x52756e30, design.m_uIdLow, design.m_pszShortId, level);
}

// The first delivery: a stretch of two small rock fields and one wing of fighters flown six times,
// with a thrust objective the two free thrusters meet; a ship that places nothing is overtaken by
// the slowest marker and loses.
bool WriteRunLevel(zSSampleWriter& w) {
  zSDeliveryRunDesign design;
  design.m_pszFile = kRunLevel;
  design.m_pszShortId = "Run01";
  design.m_uIdLow = 0x31000001;
  design.m_fTrackLength = kFirstDeliveryTrack;
  design.m_fShipThrust = 0.7f;
  design.m_uCargo = kFirstDeliveryCargo;
  design.m_fThrustObjective = 2.0f;
  const zSRunZone stretch[] = {{zSRunZone::kAsteroids, 6.0f, 5, 7}, {zSRunZone::kStarfighters, 14.0f, 2, 0},
                               {zSRunZone::kAsteroids, 22.0f, 7, 5}};
  design.m_fStretch = 30.0f;
  LayOutZonePasses(stretch, design.m_fStretch, design.m_fTrackLength, design.m_aoZones);
  return WriteDeliveryRun(w, design);
}

namespace {

// A planet on the sample sphere, turning slowly about its own y axis.
void AddPlanet(zCGameLevel& level, const zCVec3& at, zFloat fScale) {
  auto* planet = NewLevelObject<zCVhPlanetGo>(level, "Planet");
  planet->SetPosition(at);
  planet->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
  planet->m_oGeometryCpt.m_v3Scale = zCVec3(fScale, fScale, fScale);
  planet->m_v3RotationSpeedOnAxis = zCVec3(0.0f, 2.0f, 0.0f);
}

}  // namespace

bool WriteDeliveryBackdrop(zSSampleWriter& w, const zSBackdropDesign& design) {
  zCGameLevel level;
  AddSun(level);
  AddSky(level, design.m_uIdLow >> 16);
  AddMesh(level, "Far Mesh", "Asteroid.zgeo", design.m_v3FarAt, design.m_fFarScale);
  AddPlanet(level, design.m_v3PlanetAt, design.m_fPlanetScale);
  return SaveSampleLevel(w, design.m_pszFile, 0x52756e30, design.m_uIdLow, design.m_pszShortId, level);
}

// The first delivery's background scene: a light, one rock far off and a planet.
bool WriteRunBackLevel(zSSampleWriter& w) {
  return WriteDeliveryBackdrop(w, {kRunBackLevel, "Run01Bkg", 0x31426b01, zCVec3(-120.0f, -60.0f, 400.0f), 80.0f,
                                   zCVec3(0.0f, -20.0f, 300.0f), 40.0f});
}

}  // namespace zsample
