// The generator's runs: the delivery's run level with its zones, keys and markers, and its backdrop.

#include "tools/zSampleWriter.h"

#include "common/files/zLocalSentence.h"
#include "engine/components/zStaticMeshGo.h"
#include "engine/golibrary/zMultiGameObject.h"
#include "game/run/zVhLevelSettingsGo.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhTrackMessageGo.h"
#include "game/run/zVhTrackObjectGo.h"
#include "game/run/zVhTrackObjectiveGo.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhRunViewGos.h"

namespace zsample {

namespace {

// --- The run levels

constexpr const char* kRunLevel = "Runs\\Run01.level.zt";
constexpr const char* kRunBackLevel = "BackScene\\Run01Bkg.level.zt";

// The run's view: the camera settings with the run camera's defaults, and a run light above and
// behind the player's ship, pointing down at it.
void AddRunView(zCGameLevel& level) {
  NewLevelObject<zCVhCameraSettingsGo>(level, "Camera Settings");
  auto* light = NewLevelObject<zCVhRunLightGo>(level, "Run Light");
  light->SetPosition(zCVec3(0.0f, 30.0f, -10.0f));
  zCVec3 down(0.0f, -30.0f, 10.0f);
  down.Normalize();
  zCQuaternion rotation;
  zCQuaternion::SetLookRotation(zCVec3(0.0f, 0.0f, 1.0f), down, rotation);
  light->SetRotation(rotation);
  light->m_oSpot.SetDistance(80.0f);
}

// The run's keys: a floating tip near the start and a first objective, collecting hex nuts, with
// their texts in the run's sentence table.
void AddRunTrackKeys(zCGameLevel& level) {
  const auto text = [](zCLocalSentence& sentence, zSz id) { SetSampleSentence(sentence, kRunText, id); };
  auto* tip = NewLevelObject<zCVhTrackMessageScreenGo>(level, "Tip Hex Nuts");
  tip->SetPosition(zCVec3(0.0f, 0.0f, 10.0f));
  tip->m_iMessageId = zCVhTrackMessageScreenGo::kTip;
  tip->m_fMsgTimer = 6.0f;
  text(tip->m_lsMessage, "RUN01_TIP");
  auto* nuts = NewLevelObject<zCVhTrackObjectiveGo>(level, "Objective Hex Nuts");
  nuts->SetPosition(zCVec3(0.0f, 0.0f, 100.0f));
  nuts->m_iObjectiveId = zCVhTrackObjectiveGo::kHexNut;
  nuts->m_fHexNutObj = 20.0f;
  nuts->m_fObjectiveLoopLength = 50.0f;
  text(nuts->m_lsObjTitle, "RUN01_NUTS_TITLE");
  text(nuts->m_alsObjToolTip[0], "RUN01_NUTS_TIP");
}

// The run's first asteroid field, ahead of the start: seven of the library's plain asteroids in rings
// of three, coming from ahead (the spawn data's default heading).
constexpr zFloat kAsteroidZoneTrackPos = 60.0f;

void AddAsteroidZone(zCGameLevel& level) {
  auto* field = NewLevelObject<zCVhRunEntityGroupGo>(level, "Asteroid Field");
  zCVhRunEntityGroupSettings& group = field->m_oSettings;
  group.m_iEntityIndex = 5;
  group.m_bCircle = true;
  group.m_uRowCount = 3;
  group.m_fSpacing = 8.0f;
  group.m_fRandRadius = 1.0f;
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Asteroids");
  zone->SetPosition(zCVec3(0.0f, 0.0f, kAsteroidZoneTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnEntityGroup;
  track.m_iFactionId = 0;
  track.m_uRunEntityCount = 7;
  track.m_pEntityGroup.SetTargetName("Asteroid Field"_zl);
}

// The library's pirate boarder, coming from ahead along its pattern further down the track.
constexpr zFloat kAiShipZoneTrackPos = 250.0f;

void AddAiShipZone(zCGameLevel& level) {
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Pirate");
  zone->SetPosition(zCVec3(0.0f, 0.0f, kAiShipZoneTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnAiShip;
  track.m_iFactionId = 2;
  track.m_pAiShip.SetTargetName("Ship - AI Pirate"_zl);
}

// Three of the library's laser starfighters side by side, hostile to the player, coming from ahead
// between the asteroid field and the pirate.
constexpr zFloat kStarfighterZoneTrackPos = 150.0f;

void AddStarfighterZone(zCGameLevel& level) {
  auto* wing = NewLevelObject<zCVhRunEntityGroupGo>(level, "Starfighter Wing");
  zCVhRunEntityGroupSettings& group = wing->m_oSettings;
  group.m_iEntityIndex = 0;
  group.m_uRowCount = 3;
  group.m_fSpacing = 6.0f;
  group.m_fRandRadius = 0.0f;
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone Starfighters");
  zone->SetPosition(zCVec3(0.0f, 0.0f, kStarfighterZoneTrackPos));
  zCVhRunTrackZone& track = zone->m_oTrackZone;
  track.m_iTrackZoneSpawnId = zCVhRunTrackZone::kSpawnEntityGroup;
  track.m_iFactionId = 2;
  track.m_uRunEntityCount = 3;
  track.m_pEntityGroup.SetTargetName("Starfighter Wing"_zl);
}

}  // namespace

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

}  // namespace

// The delivery mission's run: its level settings with a track of 1000 and one zone halfway, and the
// player's ship, a 3 x 3 design with the command bridge at its centre cell (0, 0); then the zones of
// the asteroid field, of the starfighters and of the pirate, and the start and end markers.
bool WriteRunLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddRunSettings(level, 1000.0f, 3);
  auto* zone = NewLevelObject<zCVhTrackZoneGo>(level, "Zone 1");
  zone->SetPosition(zCVec3(0.0f, 0.0f, 500.0f));
  AddRunView(level);
  AddRunTrackKeys(level);
  AddAsteroidZone(level);
  AddStarfighterZone(level);
  AddAiShipZone(level);
  AddTrackMarkers(level);
  return SaveSampleLevel(w, kRunLevel, 0x52756e30, 0x31000001, "Run01", level);
}

namespace {

// A planet on the sample sphere, turning slowly about its own y axis.
void AddPlanet(zCGameLevel& level) {
  auto* planet = NewLevelObject<zCVhPlanetGo>(level, "Planet");
  planet->SetPosition(zCVec3(-120.0f, -60.0f, 400.0f));
  planet->m_oGeometryCpt.m_oGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
  planet->m_oGeometryCpt.m_v3Scale = zCVec3(80.0f, 80.0f, 80.0f);
  planet->m_v3RotationSpeedOnAxis = zCVec3(0.0f, 2.0f, 0.0f);
}

}  // namespace

// The run's background scene: a light, one mesh far off and a planet.
bool WriteRunBackLevel(zSSampleWriter& w) {
  zCGameLevel level;
  AddSun(level);
  AddMesh(level, "Far Mesh", "Asteroid.zgeo", zCVec3(0.0f, -20.0f, 300.0f), 40.0f);
  AddPlanet(level);
  return SaveSampleLevel(w, kRunBackLevel, 0x52756e30, 0x31426b01, "Run01Bkg", level);
}

}  // namespace zsample
