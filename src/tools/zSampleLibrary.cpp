// The generator's content library: the level of the game objects the game reads its hexes, ships,
// entities, missions and fonts from.

#include "tools/zSampleWriter.h"

#include "engine/particles/zParticleEmitterKinds.h"
#include "game/flow/zVhCommunication.h"
#include "game/hud/zVhNameTables.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhParticleGo.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexFactory.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipHexPowerGenSettings.h"
#include "game/ship/zVhShipHexSentrySettings.h"
#include "game/ship/zVhShipHexShieldSettings.h"
#include "game/ship/zVhShipHexStdGunSettings.h"
#include "game/ship/zVhShipHexThrusterSettings.h"

#include <string>

namespace zsample {

namespace {

// --- The content library

constexpr const char* kLibraryLevel = "Library.level.zt";

// The hex kinds of the library's slots by the hex name table: the empty slot, the command bridge,
// the cargo, the mechanic's factory, the first power generator and the first thruster, each on the
// sample hex prism.
template <class TGo>
TGo* AddLibraryHexKind(zCGameLevel& level, zCVhLibraryGo& library, zInt32 iSlot, zSz name) {
  auto* go = NewLevelObject<TGo>(level, name);
  go->GetShipHexSettings()->m_rGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
  go->GetShipHexSettings()->m_rMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  library.m_apShipHexes[iSlot].SetTargetName(zCStringView::FromSz(name));
  return go;
}

// The "Starfighter Laser" of run-entity slot 0: the sample dart firing the library's small laser,
// leaving a pale blue trail drawn with the unlit vertex-colour material of the run's shapes.
void AddLibraryStarfighters(zCGameLevel& level, zCVhLibraryGo& library) {
  auto* fighter = NewLevelObject<zCVhStarfighterEntityGo>(level, "Starfighter Laser");
  zCVhStarfighterEntitySettings& settings = fighter->m_oSettings;
  settings.m_rGeometryRef.Set("Meshes"_zl, "Starfighter.zgeo"_zl);
  settings.m_oCollisionSettings.m_fRadius = 1.0f;
  settings.m_fStructurePoint = 30.0f;
  settings.m_iProjectileIndex = 0;
  settings.m_oTrailSettings.m_cColor = zCColor(0.4f, 0.7f, 1.0f, 1.0f);
  settings.m_oTrailSettings.m_fHalfWidth = 0.25f;
  settings.m_oTrailSettings.m_fSegmentLengthMax = 1.0f;
  settings.m_oTrailSettings.m_rMat.Set("Materials"_zl, "Run3DArea.mat.zt"_zl);
  library.m_apRunEntities[0].SetTargetName("Starfighter Laser"_zl);
}

// The sentry's two slots on the sample turret: the anti-missile laser and the ion canon firing the
// library's small laser.
void AddLibrarySentries(zCGameLevel& level, zCVhLibraryGo& library) {
  auto* laser = AddLibraryHexKind<zCVhShipHexSentryGo>(level, library, 28, "Hex Anti Missile");
  auto* ion = AddLibraryHexKind<zCVhShipHexSentryGo>(level, library, 29, "Hex Ion Canon");
  for (zCVhShipHexSentryGo* go : {laser, ion}) go->m_oShipHexSettings.m_rGeometryRef.Set("Meshes"_zl, "HexTurret.zgeo"_zl);
  zCVhShipHexSentrySettings& settings = ion->m_oShipHexSettings;
  settings.m_bMissileSentry = false;
  settings.m_bIonCanon = true;
  settings.m_oIonShootSettings.m_iPlayerProjectileIndex = 0;
  settings.m_oIonShootSettings.m_iEnemyProjectileIndex = 0;
}

void AddLibraryHexKinds(zCGameLevel& level, zCVhLibraryGo& library) {
  AddLibraryHexKind<zCVhShipHexEmptyGo>(level, library, 0, "Hex Empty");
  AddLibraryHexKind<zCVhShipHexCommandGo>(level, library, kCommandHexSlot, "Hex Command Bridge");
  // The cargo the deliveries carry, in the cargo category (only there a hex counts as cargo): a run
  // whose ship holds no cargo is lost at once.
  zCVhShipHexSettings* cargo = AddLibraryHexKind<zCVhShipHexCargoGo>(level, library, kCargoHexSlot, "Hex Cargo")->GetShipHexSettings();
  cargo->m_iCategory = 3;
  cargo->m_uCargoValue = 10;
  cargo->m_uSpaceCreditValue = 50;
  AddLibraryHexKind<zCVhShipHexFactoryGo>(level, library, 26, "Hex Factory");
  AddLibraryHexKind<zCVhShipHexPowerGenGo>(level, library, 16, "Hex Power Generator");
  // Each thruster doubles the delivery ship's own thrust and more.
  AddLibraryHexKind<zCVhShipHexThrusterGo>(level, library, kThrusterHexSlot, "Hex Thruster")->m_oShipHexSettings.m_fThrustForce = 2.0f;
  AddLibrarySentries(level, library);
}

// The three shield kinds of slots 13 to 15 ("ShieldT1" to "ShieldT3"), on the sample dome: each tier
// a wider shield with more points.
void AddLibraryShieldHexes(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 iSlot;
    zSz pszName;
    zFloat fRadius;
    zFloat fPoints;
  } tiers[] = {{13, "Hex Shield T1", 2.4f, 300.0f}, {14, "Hex Shield T2", 4.8f, 600.0f}, {15, "Hex Shield T3", 7.2f, 1000.0f}};
  for (const auto& tier : tiers) {
    zCVhShipHexShieldSettings& settings =
        AddLibraryHexKind<zCVhShipHexShieldGo>(level, library, tier.iSlot, tier.pszName)->m_oShipHexSettings;
    settings.m_rGeometryRef.Set("Meshes"_zl, "HexDome.zgeo"_zl);
    settings.m_fShieldRadius = tier.fRadius;
    settings.m_fShieldHp = tier.fPoints;
    settings.m_rShieldGeometryRef.Set("Meshes"_zl, "ShieldSphere.zgeo"_zl);
    settings.m_rShieldMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kShieldSphereMaterial));
  }
}

// The campaign's intro, after the other missions: a run of its own level, seen against the
// delivery's background but for its cinematic, which shows the intro's own backdrop.

void AddIntroMission(zCGameLevel& level) {
  auto* intro = NewLevelObject<zCVhMissionDataGo>(level, "Mission Intro");
  // Numbered after every delivery: the campaign's order is the deliveries'.
  intro->m_uMissionIndex = 99;
  intro->m_iMissionType = 0;
  intro->m_iCompanyIndex = -1;
  intro->m_uReputationRequirement = 0;
  intro->m_rMissionLevel.Set("Zt"_zl, zCStringView::FromSz(kIntroLevel));
  intro->m_rBackGroundLevel.Set("Zt"_zl, "BackScene\\Run01Bkg.level.zt"_zl);
  intro->m_rIntroBackGroundLevel.Set("Zt"_zl, zCStringView::FromSz(kIntroBackLevel));
}

// The particle objects of the slots whose effects the hexes play: each emits from a point, drifting
// at its own mean speed.
void AddLibraryParticles(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zFloat m_fRate;
    zCVec3 m_v3Speed;
  } particles[] = {{0, "Burn", 20.0f, zCVec3(0.0f, 2.0f, 0.0f)},
                   {2, "Thruster", 40.0f, zCVec3(0.0f, 0.0f, -6.0f)},
                   {7, "Low Life Orange", 10.0f, zCVec3(0.0f, 1.0f, 0.0f)},
                   {8, "Low Life Red", 15.0f, zCVec3(0.0f, 1.5f, 0.0f)}};
  for (const auto& p : particles) {
    auto* go = NewLevelObject<zCVhParticleGo>(level, p.m_pszName);
    zC3dParticleEmitterPointSettings emitter;
    emitter.m_fEmissionRate = p.m_fRate;
    emitter.m_fRandomRadius = 0.2f;
    emitter.m_v3SpeedMean = p.m_v3Speed;
    emitter.m_v3SpeedBias = zCVec3(0.3f, 0.3f, 0.3f);
    go->m_oParticleSetting.m_oEmitSettings.AddSettings(&emitter);
    library.m_apParticles[p.m_iSlot].SetTargetName(zCStringView::FromSz(p.m_pszName));
  }
}

// What the library's objects are called and how their cards describe them, by object name: keys of
// the sentence list.
struct zSLibraryTexts {
  zSz m_pszObject;
  zSz m_pszName;
  zSz m_pszDesc;  // null for kinds with a name only
};
constexpr zSLibraryTexts kLibraryTexts[] = {
    {"Hex Empty", "LIB_HEX_EMPTY", "LIB_HEX_EMPTY_DESC"},
    {"Hex Command Bridge", "LIB_HEX_BRIDGE", "LIB_HEX_BRIDGE_DESC"},
    {"Hex Cargo", "LIB_HEX_CARGO", "LIB_HEX_CARGO_DESC"},
    {"Hex Factory", "LIB_HEX_FACTORY", "LIB_HEX_FACTORY_DESC"},
    {"Hex Power Generator", "LIB_HEX_POWERGEN", "LIB_HEX_POWERGEN_DESC"},
    {"Hex Thruster", "LIB_HEX_THRUSTER", "LIB_HEX_THRUSTER_DESC"},
    {"Hex Anti Missile", "LIB_HEX_ANTIMISSILE", "LIB_HEX_ANTIMISSILE_DESC"},
    {"Hex Ion Canon", "LIB_HEX_IONCANNON", "LIB_HEX_IONCANNON_DESC"},
    {"Hex Shield T1", "LIB_HEX_SHIELD1", "LIB_HEX_SHIELD1_DESC"},
    {"Hex Shield T2", "LIB_HEX_SHIELD2", "LIB_HEX_SHIELD2_DESC"},
    {"Hex Shield T3", "LIB_HEX_SHIELD3", "LIB_HEX_SHIELD3_DESC"},
    {"Hex Std Gun", "LIB_HEX_GUN", "LIB_HEX_GUN_DESC"},
    {"Asteroid", "LIB_ASTEROID", nullptr},
    {"Asteroid Big", "LIB_ASTEROID_BIG", nullptr},
    {"Asteroid Small", "LIB_ASTEROID_SMALL", nullptr},
    {"Asteroid Huge", "LIB_ASTEROID_HUGE", nullptr},
    {"Starfighter Laser", "LIB_FIGHTER_LASER", nullptr},
    {"Ship - AI Pirate", "LIB_SHIP_PIRATE", nullptr},
    {"Mission Intro", "LIB_MISSION_INTRO", nullptr},
    {"Mission Delivery", "LIB_MISSION_DELIVERY", nullptr},
    {"Mission Company1 A", "LIB_MISSION_SUPPLY_A", nullptr},
    {"Mission Company1 B", "LIB_MISSION_SUPPLY_B", nullptr},
    {"Communication Welcome", "LIB_CALL_WELCOME", nullptr},
};

// Names the sentences of the library's objects listed above: a hex kind's name and card text, a
// threat's or a ship's name, a mission's name, a call's title and, line by line, its speakers and
// messages ("<title>_SPEAKER1", "<title>_LINE1" ...). An object without its sentences shows the
// placeholder of an unset sentence on every screen that names it; a sentence already named keeps
// its text.
void NameLibrarySentences(zCGameLevel& level) {
  const auto name = [](zCLocalSentence& sentence, const std::string& key) {
    if (sentence.GetSentenceId().IsEmpty()) SetListedSentence(sentence, key.c_str());
  };
  for (zCGameObject* object : level.m_vpGos) {
    const zSLibraryTexts* texts = nullptr;
    for (const zSLibraryTexts& entry : kLibraryTexts)
      if (object->m_sGoName.Equals(zCStringView::FromSz(entry.m_pszObject))) texts = &entry;
    if (!texts) continue;
    if (auto* hex = dynamic_cast<zIVhShipHexGo*>(object)) {
      name(hex->GetShipHexSettings()->m_lsShipHexName, texts->m_pszName);
      if (texts->m_pszDesc) name(hex->GetShipHexSettings()->m_lsShipHexDesc, texts->m_pszDesc);
    } else if (auto* entity = dynamic_cast<zIVhRunEntityGo*>(object)) {
      name(entity->GetSettings()->m_lsRunEntityName, texts->m_pszName);
    } else if (auto* ship = dynamic_cast<zIVhShipGo*>(object)) {
      name(ship->m_pSettings->m_lsShipName, texts->m_pszName);
    } else if (auto* mission = dynamic_cast<zCVhMissionDataGo*>(object)) {
      name(mission->GetMissionName(), texts->m_pszName);
    } else if (auto* call = dynamic_cast<zCVhCommunicationGo*>(object)) {
      name(call->m_lsTitle, texts->m_pszName);
      for (zUInt32 i = 0; i < call->m_apDialogLines.GetCount(); ++i) {
        const std::string line = std::to_string(i + 1);
        name(call->m_apDialogLines[i]->m_lsSpeaker, std::string(texts->m_pszName) + "_SPEAKER" + line);
        name(call->m_apDialogLines[i]->m_lsMessage, std::string(texts->m_pszName) + "_LINE" + line);
      }
    }
  }
}

}  // namespace

// The library at its default tuning, its sound components named by id (the interface's validation
// and the ship's ambiance on the sample sounds), the design objects it binds, the delivery missions
// of the sample campaign and its intro, and the HUD's fonts. Its slots name no file the data root lacks.
bool WriteLibraryLevel(zSSampleWriter& w) {
  zCGameLevel level;
  auto* library = NewLevelObject<zCVhLibraryGo>(level, "Library");
  library->m_aoSoundCpts[9].m_oSoundRef.Set("Sounds"_zl, zCStringView::FromSz(kBeep));
  library->m_aoSoundCpts[2].m_oSoundRef.Set("Sounds"_zl, zCStringView::FromSz(kHum));
  library->m_arMaterials[0].Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  library->m_arMaterials[1].Set("Materials"_zl, zCStringView::FromSz(kHologramMaterial));
  for (zUInt32 slot = kFirstRunMaterial; slot < std::size(zVhLibraryMaterialNames); ++slot)
    library->m_arMaterials[slot].Set("Materials"_zl, ViewOf(RunMaterialName(slot)));
  // The HUD takes its fonts from the library's slots.
  for (zUInt32 i = 0; i < kVhHudFontCount; ++i) {
    const std::string font = zVhHudFontStream(i);
    library->m_arFont[i].Set("Font"_zl, ViewOf(font));
  }
  for (const auto& picture : kLibraryUiPictures)
    library->m_arUiTextures[picture.m_iSlot].Set("White"_zl, zCStringView::FromSz(picture.m_pszStream));
  AddLibraryHexKinds(level, *library);
  AddLibraryParticles(level, *library);
  NewLevelObject<zCVhProjectileLaserGo>(level, "Laser_SmallRed");
  library->m_apProjectiles[0].SetTargetName("Laser_SmallRed"_zl);
  // The four asteroid kinds of slots 5 to 8, on the sample rock: the big one splits into small
  // ones, the huge one into big ones.
  const struct {
    zSz m_pszName;
    zFloat m_fRadius;
    zFloat m_fStructurePoint;
    bool m_bSmall;
    bool m_bBigOne;
    bool m_bSpawnBig;
  } asteroids[] = {{"Asteroid", 1.5f, 100.0f, false, false, false},
                   {"Asteroid Big", 2.5f, 200.0f, false, true, false},
                   {"Asteroid Small", 0.8f, 40.0f, true, false, false},
                   {"Asteroid Huge", 4.0f, 400.0f, false, true, true}};
  for (zUInt32 i = 0; i < std::size(asteroids); ++i) {
    auto* asteroid = NewLevelObject<zCVhAsteroidEntityGo>(level, asteroids[i].m_pszName);
    zCVhAsteroidEntitySettings& settings = asteroid->m_oSettings;
    settings.m_rGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
    settings.m_oCollisionSettings.m_fRadius = asteroids[i].m_fRadius;
    settings.m_fStructurePoint = asteroids[i].m_fStructurePoint;
    settings.m_bSmall = asteroids[i].m_bSmall;
    settings.m_bBigOne = asteroids[i].m_bBigOne;
    settings.m_bSpawnBig = asteroids[i].m_bSpawnBig;
    library->m_apRunEntities[5 + i].SetTargetName(zCStringView::FromSz(asteroids[i].m_pszName));
  }
  AddLibraryStarfighters(level, *library);
  // The three hex-nut bonuses of slots 0 to 2.
  const struct {
    zSz m_pszName;
    zFloat m_fValue;
  } nuts[] = {{"Small Nut", 1.0f}, {"Medium Nut", 5.0f}, {"Big Nut", 10.0f}};
  for (zUInt32 i = 0; i < std::size(nuts); ++i) {
    auto* nut = NewLevelObject<zCVhBonusGo>(level, nuts[i].m_pszName);
    nut->m_oBonusSettings.m_iBonusId = zInt32(i);
    nut->m_oBonusSettings.m_fBonusValue = nuts[i].m_fValue;
    nut->m_oBonusSettings.m_rGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
    library->m_apBonuses[i].SetTargetName(zCStringView::FromSz(nuts[i].m_pszName));
  }
  // The standard gun in the first weapon slot, on the sample turret, firing the small laser.
  auto* gun = NewLevelObject<zCVhShipHexStdGunGo>(level, "Hex Std Gun");
  gun->m_oShipHexSettings.m_rGeometryRef.Set("Meshes"_zl, "HexTurret.zgeo"_zl);
  gun->m_oShipHexSettings.m_rMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  gun->m_oShipHexSettings.m_oGunShootSettings.m_iPlayerProjectileIndex = 0;
  gun->m_oShipHexSettings.m_oGunShootSettings.m_iEnemyProjectileIndex = 0;
  library->m_apShipHexes[4].SetTargetName("Hex Std Gun"_zl);
  auto* mission = NewLevelObject<zCVhMissionDataGo>(level, "Mission Delivery");
  mission->m_uMissionIndex = 0;
  mission->m_iMissionType = 1;
  mission->m_iCompanyIndex = 0;
  mission->m_uReputationRequirement = 0;
  mission->m_rMissionLevel.Set("Zt"_zl, "Runs\\Run01.level.zt"_zl);
  mission->m_rBackGroundLevel.Set("Zt"_zl, "BackScene\\Run01Bkg.level.zt"_zl);
  SetSampleSentence(mission->m_lsMissionName, kCampaignText, "CAMP_RUN01_NAME");
  // The slowest rank marker flies at 0.84: faster than the ship on its own thrust (0.76), slower
  // than with the free thrusters on.
  const zFloat markers[3] = {2.0f, 1.2f, 0.8f};
  for (zUInt32 i = 0; i < 3; ++i) mission->m_afTrackObjThrust[i] = markers[i];
  // Two thrusters the player places for free in the warm-up: without them the ship is too slow.
  mission->UiAddStartingAbility();
  mission->m_vpStartingAbility[0]->m_uCount = 2;
  mission->m_vpStartingAbility[0]->m_iHexIndex = kThrusterHexSlot;
  AddCampaignMissions(level, *library);
  // The first company screen's communication: a line with speech, then one without.
  auto* communication = NewLevelObject<zCVhCommunicationGo>(level, "Communication Welcome");
  for (zUInt32 i = 0; i < 2; ++i) {
    auto* line = static_cast<zCVhDialogLine*>(zNewInstance(*zCVhDialogLine::GetStaticMetaClass()));
    line->m_bSpeakerOnTheRight = i == 1;
    if (i == 0) line->m_oSpeechRef.Set("Sounds"_zl, zCStringView::FromSz(kBeep));
    communication->m_apDialogLines.Append(line);
  }
  library->m_apCommunication[0].SetTargetName("Communication Welcome"_zl);
  // The library's one AI ship, which the game gathers first (discovery index 0): a pirate boarder
  // of three empty hexes in a row, following its pattern at the default speeds.
  auto* pirate = NewLevelObject<zCVhAIShipGo>(level, "Ship - AI Pirate");
  zCVhAIShipSettings& design = pirate->m_oShipSettings;
  design.m_oShipShape.m_oGrid.SetSize(zCUInt2(3, 1));
  design.m_oShipShape.m_oGrid.m_i2Center = zCInt2(1, 0);
  for (zInt x = -1; x <= 1; ++x) design.m_oShipShape.m_oGrid.GetCell(x, 0).m_iHexLibraryIndex = 0;
  design.m_bBoardingShip = true;
  design.m_oSeparationDef.m_fWeight = 1.0f;
  // Its approach: straight on along the spawn direction, to 15 short of the player's ship, attacking
  // (so it boards) over the last stretch.
  const struct {
    zFloat m_fDist;
    zInt32 m_iState;
  } legs[] = {{70.0f, 0}, {15.0f, 1}};
  for (const auto& leg : legs) {
    design.m_oPatternData.UiAddWaypoint();
    zCVhPatternWaypoint* waypoint = design.m_oPatternData.m_vpWaypoints.GetLast();
    waypoint->m_fLineDist = leg.m_fDist;
    waypoint->m_iWaypointState = leg.m_iState;
    waypoint->m_fSpeed = 10.0f;
  }
  AddIntroMission(level);
  AddLibraryShieldHexes(level, *library);
  NameLibrarySentences(level);
  return SaveSampleLevel(w, kLibraryLevel, 0x4c696272, 0x61720001, "Library", level);
}

}  // namespace zsample
