// The generator's content library: the level of the game objects the game reads its hexes, ships,
// entities, missions and fonts from.

#include "tools/zSampleWriter.h"

#include "engine/components/zFxGo.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleRenderers.h"
#include "game/records/zVhCommunication.h"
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
// The library's projectile slots of the homing missile and the torpedo, and its run-entity slot of
// the drone a drone sentry launches.
constexpr zInt32 kMissileShotSlot = 12, kTorpedoShotSlot = 9, kPlayerDroneSlot = 16;

// The hex kinds of the library's slots by the hex name table: the empty slot, the command bridge,
// the cargo, the mechanic's factory, the first power generator and the first thruster, each on the
// sample hex prism. A built hex's collision body covers most of its prism (the cells stand 2.08
// apart), so that a shot flying into the prism from a fighter's muzzle (0.6 off its nose) strikes it
// rather than passing beside a point; an empty build spot keeps the default point.
constexpr zFloat kHexCollisionRadius = 0.9f;
template <class TGo>
TGo* AddLibraryHexKind(zCGameLevel& level, zCVhLibraryGo& library, zInt32 iSlot, zSz name) {
  auto* go = NewLevelObject<TGo>(level, name);
  go->GetShipHexSettings()->m_rGeometryRef.Set("Meshes"_zl, "HexPrism.zgeo"_zl);
  go->GetShipHexSettings()->m_rMaterialRef.Set("Materials"_zl, zCStringView::FromSz(kBuildingHexMaterial));
  if (iSlot != kEmptyHexSlot) go->GetShipHexSettings()->m_oCollisionSettings.m_fRadius = kHexCollisionRadius;
  library.m_apShipHexes[iSlot].SetTargetName(zCStringView::FromSz(name));
  return go;
}

// The library slot of the fighters' own laser.
constexpr zInt32 kFighterProjectileSlot = 1;

// A trail of the colour and width given, drawn with the unlit vertex-colour material of the run's
// shapes.
void DressTrail(zCVhTrailSettings& trail, const zCColor& colour, zFloat fHalfWidth, zFloat fSegment) {
  trail.m_cColor = colour;
  trail.m_fHalfWidth = fHalfWidth;
  trail.m_fSegmentLengthMax = fSegment;
  trail.m_rMat.Set("Materials"_zl, "Run3DArea.mat.zt"_zl);
}

// The library's starfighter kinds, each a dart leaving a trail of its own colour: the "Starfighter
// Laser" of run-entity slot 0 firing the small laser in short bursts (two shots a quarter of a second
// apart, a burst every two and a half seconds while its nose is on its target: a wing of three
// holding ahead of a ship for ten seconds wears most of a module down); the "Starfighter Missile" of
// slot 2, sturdier, firing the homing missile more slowly; and the "Player Drone" of slot 16, the
// small dart a drone bay keeps round the ship (it never fires: a drone bay holds its drones' fire),
// worth no loot.
void AddLibraryStarfighters(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zSz m_pszModel;
    zFloat m_fRadius;
    zFloat m_fStructure;
    zInt32 m_iShot;
    zFloat m_fShootFreq;
    zUInt32 m_uBurst;
    zFloat m_fBurstPeriod;
    zFloat m_fLoot;
    zCColor m_cTrail;
    zFloat m_fTrailHalfWidth;
  } fighters[] = {{0, "Starfighter Laser", "Starfighter.zgeo", 1.0f, 30.0f, kFighterProjectileSlot, 0.4f, 2, 0.25f, 10.0f,
                   {0.4f, 0.7f, 1.0f, 1.0f}, 0.25f},
                  {2, "Starfighter Missile", "Starfighter.zgeo", 1.2f, 50.0f, kMissileShotSlot, 0.4f, 5, 2.0f, 10.0f,
                   {1.0f, 0.55f, 0.2f, 1.0f}, 0.25f},
                  {kPlayerDroneSlot, "Player Drone", "Missile.zgeo", 0.6f, 15.0f, 0, 2.5f, 5, 2.0f, 0.0f, {0.4f, 1.0f, 0.5f, 1.0f}, 0.15f}};
  for (const auto& kind : fighters) {
    zCVhStarfighterEntitySettings& settings = NewLevelObject<zCVhStarfighterEntityGo>(level, kind.m_pszName)->m_oSettings;
    settings.m_rGeometryRef.Set("Meshes"_zl, zCStringView::FromSz(kind.m_pszModel));
    settings.m_oCollisionSettings.m_fRadius = kind.m_fRadius;
    settings.m_fStructurePoint = kind.m_fStructure;
    settings.m_iProjectileIndex = kind.m_iShot;
    settings.m_fShootFreq = kind.m_fShootFreq;
    settings.m_uShootInARow = kind.m_uBurst;
    settings.m_fShootInARowPeriod = kind.m_fBurstPeriod;
    settings.m_fBonus = kind.m_fLoot;
    DressTrail(settings.m_oTrailSettings, kind.m_cTrail, kind.m_fTrailHalfWidth, 4.0f * kind.m_fTrailHalfWidth);
    library.m_apRunEntities[kind.m_iSlot].SetTargetName(zCStringView::FromSz(kind.m_pszName));
  }
}

// A shot that flies a mesh: the sample missile with an orange trail, bound to its projectile slot.
template <class TGo>
auto& AddMeshShot(zCGameLevel& level, zCVhLibraryGo& library, zInt32 iSlot, zSz name, zFloat fDamage) {
  auto& shot = NewLevelObject<TGo>(level, name)->m_oProjectileSettings;
  shot.m_fDamagePoint = fDamage;
  shot.m_rGeometry.Set("Meshes"_zl, "Missile.zgeo"_zl);
  shot.m_rMaterial.Set("Materials"_zl, "Hull.mat.zt"_zl);
  DressTrail(shot.m_oTrailSettings, zCColor(1.0f, 0.6f, 0.2f, 1.0f), 0.12f, 0.5f);
  library.m_apProjectiles[iSlot].SetTargetName(zCStringView::FromSz(name));
  return shot;
}

// The shots that fly a mesh: the homing missile of slot 12 ("Missile_SmallRed"), ejected for half a
// second before it steers, and the straight torpedo of slot 9 ("Torpedo_MediumGreen"), slower than
// a laser but hitting harder.
void AddLibraryMeshShots(zCGameLevel& level, zCVhLibraryGo& library) {
  zCVhProjectileMissileSettings& homing =
      AddMeshShot<zCVhProjectileMissileGo>(level, library, kMissileShotSlot, "Missile_SmallRed", 3.0f);
  homing.m_fEjectSpeed = 4.0f;
  homing.m_fEjectDuration = 0.5f;
  homing.m_fCruiseSpeed = 18.0f;
  homing.m_fTargetingRatio = 2.0f;
  zCVhProjectileTorpedoSettings& straight =
      AddMeshShot<zCVhProjectileTorpedoGo>(level, library, kTorpedoShotSlot, "Torpedo_MediumGreen", 12.0f);
  straight.m_fSpeed = 30.0f;
  straight.m_fRange = 40.0f;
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
  // The defence complex of slot 41: a drone launcher keeping up to three drones round the ship.
  zCVhShipHexSentrySettings& drones =
      AddLibraryHexKind<zCVhShipHexSentryGo>(level, library, 41, "Hex Drone Sentry")->m_oShipHexSettings;
  drones.m_bMissileSentry = false;
  drones.m_bDroneSentry = true;
  drones.m_iPlayerDroneIndex = kPlayerDroneSlot;
  drones.m_iEnemyDroneIndex = kPlayerDroneSlot;
  drones.m_uMaxDroneCount = 3;
  drones.m_fDroneSpawnRate = 0.5f;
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

// The higher tiers of the gun, the thruster and the power generator, on their first tier's model:
// the standard gun's slots 5 and 6 ("LaserT2", "LaserT3") fire faster, the thrusters of slots 20
// and 21 push harder, the generator of slot 17 powers two modules.
void AddLibraryHexTiers(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zFloat m_fShootFreq;
  } guns[] = {{5, "Hex Laser T2", 1.6f}, {6, "Hex Laser T3", 2.4f}};
  for (const auto& tier : guns) {
    zCVhShipHexStdGunSettings& gun = AddLibraryHexKind<zCVhShipHexStdGunGo>(level, library, tier.m_iSlot, tier.m_pszName)->m_oShipHexSettings;
    gun.m_oGunShootSettings.m_iPlayerProjectileIndex = 0;
    gun.m_oGunShootSettings.m_iEnemyProjectileIndex = 0;
    gun.m_oGunShootSettings.m_fShootFreq = tier.m_fShootFreq;
  }
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zFloat m_fThrust;
  } thrusters[] = {{20, "Hex Thruster T2", 3.0f}, {21, "Hex Thruster T3", 4.0f}};
  for (const auto& tier : thrusters)
    AddLibraryHexKind<zCVhShipHexThrusterGo>(level, library, tier.m_iSlot, tier.m_pszName)->m_oShipHexSettings.m_fThrustForce = tier.m_fThrust;
  AddLibraryHexKind<zCVhShipHexPowerGenGo>(level, library, 17, "Hex Power Generator T2")->m_oShipHexSettings.m_uPowerGenerated = 2;
  AddLibraryHexKind<zCVhShipHexPowerGenGo>(level, library, 18, "Hex Power Generator T3")->m_oShipHexSettings.m_uPowerGenerated = 3;
  // The launchers of slots 7 to 9 ("MissileT1" to "MissileT3") and 10 to 12 ("TorpedoT1" to
  // "TorpedoT3"): guns firing the mesh shots, each tier faster.
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zInt32 m_iShot;
    zFloat m_fShootFreq;
  } launchers[] = {{7, "Hex Missile T1", kMissileShotSlot, 0.5f},   {8, "Hex Missile T2", kMissileShotSlot, 0.8f},
                   {9, "Hex Missile T3", kMissileShotSlot, 1.2f},   {10, "Hex Torpedo T1", kTorpedoShotSlot, 0.8f},
                   {11, "Hex Torpedo T2", kTorpedoShotSlot, 1.2f}, {12, "Hex Torpedo T3", kTorpedoShotSlot, 1.6f}};
  for (const auto& launcher : launchers) {
    zCVhShipHexStdGunSettings& gun =
        AddLibraryHexKind<zCVhShipHexStdGunGo>(level, library, launcher.m_iSlot, launcher.m_pszName)->m_oShipHexSettings;
    gun.m_oGunShootSettings.m_iPlayerProjectileIndex = launcher.m_iShot;
    gun.m_oGunShootSettings.m_iEnemyProjectileIndex = launcher.m_iShot;
    gun.m_oGunShootSettings.m_fShootFreq = launcher.m_fShootFreq;
  }
}

// How each kind a player builds is built, by its object's name (the build spot, the bridge and the
// cargo are the ship's own and keep their defaults): the build menu's category (0 weapon, 1 defence,
// 2 tool) and place in it, the cost in hex nuts, the build time, the power it
// needs, its life, and its unlock in the logbook (the reputation it needs and its price in space
// credits). The starting kinds cost nothing to unlock; the second tier needs reputation 2, the
// third 6, as the campaign's companies open. Only the better shields draw power: a ship without a
// generator builds everything else.
struct zSHexKindRule {
  zSz m_pszObject;
  zInt m_iCategory;
  zUInt m_uBuildIndex;
  zFloat m_fHexNutCost;
  zFloat m_fBuildTime;
  zUInt m_uPowerNeeded;
  zFloat m_fStructurePoint;
  zUInt m_uReputation;
  zFloat m_fSpaceCredit;
};
constexpr zSHexKindRule kHexKindRules[] = {
    {"Hex Std Gun", 0, 0, 30.0f, 2.0f, 0, 100.0f, 0, 0.0f},
    {"Hex Ion Canon", 0, 1, 60.0f, 3.0f, 1, 120.0f, 6, 60.0f},
    {"Hex Shield T1", 1, 0, 40.0f, 2.0f, 0, 100.0f, 0, 10.0f},
    {"Hex Shield T2", 1, 1, 70.0f, 3.0f, 1, 140.0f, 2, 30.0f},
    {"Hex Shield T3", 1, 2, 110.0f, 4.0f, 2, 180.0f, 6, 60.0f},
    {"Hex Anti Missile", 1, 3, 40.0f, 2.0f, 0, 90.0f, 2, 20.0f},
    {"Hex Power Generator", 2, 0, 40.0f, 3.0f, 0, 120.0f, 2, 20.0f},
    {"Hex Thruster", 2, 1, 25.0f, 2.0f, 0, 100.0f, 0, 0.0f},
    {"Hex Factory", 2, 2, 50.0f, 3.0f, 0, 100.0f, 0, 10.0f},
    {"Hex Laser T2", 0, 2, 45.0f, 2.5f, 1, 120.0f, 2, 30.0f},
    {"Hex Laser T3", 0, 3, 70.0f, 3.0f, 2, 150.0f, 6, 60.0f},
    {"Hex Thruster T2", 2, 3, 40.0f, 2.5f, 0, 120.0f, 2, 20.0f},
    {"Hex Thruster T3", 2, 4, 60.0f, 3.0f, 1, 140.0f, 6, 40.0f},
    {"Hex Power Generator T2", 2, 5, 60.0f, 3.5f, 0, 150.0f, 6, 40.0f},
    {"Hex Missile T1", 0, 4, 55.0f, 3.0f, 1, 120.0f, 2, 40.0f},
    {"Hex Torpedo T1", 0, 5, 65.0f, 3.0f, 1, 130.0f, 6, 50.0f},
    {"Hex Drone Sentry", 1, 4, 80.0f, 4.0f, 1, 140.0f, 6, 60.0f},
    // Past the six places the build keys reach: built by a click on their buttons.
    {"Hex Power Generator T3", 2, 6, 90.0f, 4.0f, 0, 180.0f, 6, 70.0f},
    {"Hex Missile T2", 0, 6, 75.0f, 3.5f, 1, 140.0f, 6, 60.0f},
    {"Hex Missile T3", 0, 7, 100.0f, 4.0f, 2, 160.0f, 6, 80.0f},
    {"Hex Torpedo T2", 0, 8, 85.0f, 3.5f, 1, 150.0f, 6, 70.0f},
    {"Hex Torpedo T3", 0, 9, 110.0f, 4.0f, 2, 170.0f, 6, 90.0f},
};

// Every hex kind of the library on its own model with its two pictures, and the kinds a player
// builds with the rule they are built by, listed in the logbook.
void DescribeHexKinds(zCGameLevel& level) {
  for (zCGameObject* object : level.m_vpGos) {
    auto* hex = dynamic_cast<zIVhShipHexGo*>(object);
    if (!hex) continue;
    zCVhShipHexSettings& settings = *hex->GetShipHexSettings();
    for (const zSHexKindLook& look : kHexKindLooks) {
      if (!object->m_sGoName.Equals(zCStringView::FromSz(look.m_pszObject))) continue;
      settings.m_rGeometryRef.Set("Meshes"_zl, zCStringView::FromSz(look.m_pszModel));
      settings.m_rEnableTex.Set("White"_zl, zCStringView::FromSz(look.m_pszIcon));
      settings.m_rDisableTex.Set("White"_zl, zCStringView::FromSz(look.m_pszIconOff));
    }
    for (const zSHexKindRule& rule : kHexKindRules) {
      if (!object->m_sGoName.Equals(zCStringView::FromSz(rule.m_pszObject))) continue;
      settings.m_iCategory = rule.m_iCategory;
      settings.m_uBuildIndex = rule.m_uBuildIndex;
      settings.m_fHexNutCost = rule.m_fHexNutCost;
      settings.m_fBuildTime = rule.m_fBuildTime;
      settings.m_uPowerNeeded = rule.m_uPowerNeeded;
      settings.m_fStructurePoint = rule.m_fStructurePoint;
      settings.m_uReputation = rule.m_uReputation;
      settings.m_fSpaceCredit = rule.m_fSpaceCredit;
      settings.m_bLogbook = true;
    }
  }
}

// The relay station a run passes, which a zone places like an AI ship: unarmed, the command core
// between cargo bays, shields, a generator and a workshop, each on its own model, on the build
// spots of a 5 x 3 hull.
void AddLibraryStation(zCGameLevel& level) {
  auto* station = NewLevelObject<zCVhStationShipGo>(level, "Ship - Station");
  auto& grid = station->m_oShipSettings.m_oShipShape.m_oGrid;
  grid.SetSize(zCUInt2(5, 3));
  grid.m_i2Center = zCInt2(2, 1);
  for (zInt32 y = -1; y <= 1; ++y)
    for (zInt32 x = -2; x <= 2; ++x) grid.GetCell(x, y).m_iHexLibraryIndex = kEmptyHexSlot;
  const struct {
    zInt32 m_iX, m_iY, m_iSlot;
  } modules[] = {{0, 0, kCommandHexSlot}, {-1, 0, kCargoHexSlot}, {1, 0, kCargoHexSlot}, {0, -1, 13},
                 {0, 1, 13},            {-2, 0, 16},           {2, 0, 26}};
  for (const auto& m : modules) grid.GetCell(m.m_iX, m.m_iY).m_iHexLibraryIndex = m.m_iSlot;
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

// Particles a player sees: each drawn as glowing dots of the spark material, of the size given, in
// the colour given at birth fading out to nothing over their life.
void DressParticles(zC3dParticleEffectSetting& setting, const zCColor& colour, zFloat fSize) {
  zC3dParticleEffectorColorRampSettings fade;
  fade.m_oColorOverTime.SetKey(0.0f, colour);
  fade.m_oColorOverTime.SetKey(1.0f, zCColor(colour.m_fR * 0.3f, colour.m_fG * 0.3f, colour.m_fB * 0.3f, 0.0f));
  setting.m_oEffectorSettings.AddSettings(&fade);
  zC3dParticleEffectorSizeConstantSettings size;
  size.m_fSize = fSize;
  setting.m_oEffectorSettings.AddSettings(&size);
  zI3dBillboardParticleRendererSettings billboard;
  billboard.m_rMaterial.Set("Materials"_zl, zCStringView::FromSz(kSparkMaterial));
  setting.m_oRenderSettings.AddSettings(&billboard);
}

// The particle objects of the slots whose effects the hexes play: each emits from a point, drifting
// at its own mean speed.
void AddLibraryParticles(zCGameLevel& level, zCVhLibraryGo& library) {
  const struct {
    zInt32 m_iSlot;
    zSz m_pszName;
    zFloat m_fRate;
    zCVec3 m_v3Speed;
    zCColor m_cColour;
  } particles[] = {{0, "Burn", 20.0f, zCVec3(0.0f, 2.0f, 0.0f), zCColor(1.0f, 0.5f, 0.15f, 1.0f)},
                   {2, "Thruster", 40.0f, zCVec3(0.0f, 0.0f, -6.0f), zCColor(0.5f, 0.8f, 1.0f, 1.0f)},
                   {7, "Low Life Orange", 10.0f, zCVec3(0.0f, 1.0f, 0.0f), zCColor(1.0f, 0.6f, 0.1f, 1.0f)},
                   {8, "Low Life Red", 15.0f, zCVec3(0.0f, 1.5f, 0.0f), zCColor(1.0f, 0.15f, 0.1f, 1.0f)}};
  for (const auto& p : particles) {
    auto* go = NewLevelObject<zCVhParticleGo>(level, p.m_pszName);
    zC3dParticleEmitterPointSettings emitter;
    emitter.m_fEmissionRate = p.m_fRate;
    emitter.m_fRandomRadius = 0.2f;
    emitter.m_v3SpeedMean = p.m_v3Speed;
    emitter.m_v3SpeedBias = zCVec3(0.3f, 0.3f, 0.3f);
    go->m_oParticleSetting.m_oEmitSettings.AddSettings(&emitter);
    DressParticles(go->m_oParticleSetting, p.m_cColour, 0.3f);
    library.m_apParticles[p.m_iSlot].SetTargetName(zCStringView::FromSz(p.m_pszName));
  }
}

// The effects of hits, explosions and building: each one burst of particles flying out from where it
// plays. Hits are small and quick, explosions many, big and slow to fade.
struct zSLibraryEffect {
  zSz m_pszName;
  zInt32 m_iSlot;  // in the library's effect table; -1: named by the objects that play it
  zCColor m_cColour;
  zUInt32 m_uCount;
  zFloat m_fSpeed;
  zFloat m_fLife;
  zFloat m_fSize;
};
constexpr zSLibraryEffect kLibraryEffects[] = {
    {"Hex Impact", 0, {1.0f, 0.6f, 0.2f, 1.0f}, 12, 4.0f, 0.4f, 0.35f},
    {"Hex Destruction", 1, {1.0f, 0.45f, 0.1f, 1.0f}, 40, 6.0f, 1.2f, 0.9f},
    {"Hex Build Start", 2, {0.3f, 0.9f, 1.0f, 1.0f}, 16, 2.0f, 0.6f, 0.3f},
    {"Hex Build End", 3, {0.4f, 1.0f, 0.5f, 1.0f}, 24, 3.0f, 0.6f, 0.35f},
    {"Starfighter Destruction", 6, {1.0f, 0.75f, 0.25f, 1.0f}, 30, 7.0f, 0.9f, 0.7f},
    {"Starfighter Impact", 7, {0.7f, 0.85f, 1.0f, 1.0f}, 8, 4.0f, 0.3f, 0.3f},
    {"Hex AdjacentDestruction", 8, {1.0f, 0.55f, 0.2f, 1.0f}, 16, 4.0f, 0.6f, 0.5f},
    {"Laser Impact", -1, {1.0f, 0.3f, 0.2f, 1.0f}, 10, 5.0f, 0.3f, 0.3f},
    {"Rock Debris", -1, {0.75f, 0.65f, 0.5f, 1.0f}, 30, 5.0f, 1.0f, 0.6f},
};

void AddLibraryEffects(zCGameLevel& level, zCVhLibraryGo& library) {
  for (const zSLibraryEffect& effect : kLibraryEffects) {
    auto* fx = NewLevelObject<zCFxGo>(level, effect.m_pszName);
    zC3dParticleEffectSetting& setting = fx->AddParticleEffect()->m_oParticleSetting;
    zC3dParticleEmitterPointSettings burst;
    burst.m_fEmissionRate = 0.0f;
    burst.m_uEmissionBatch = effect.m_uCount;
    burst.m_uEmissionBatchBias = effect.m_uCount / 2;
    burst.m_oLifeTime = zCFloatInterval(effect.m_fLife * 0.6f, effect.m_fLife);
    burst.m_fRandomRadius = 0.2f;
    burst.m_v3SpeedBias = zCVec3(effect.m_fSpeed, effect.m_fSpeed, effect.m_fSpeed);
    setting.m_oEmitSettings.AddSettings(&burst);
    DressParticles(setting, effect.m_cColour, effect.m_fSize);
    if (effect.m_iSlot >= 0) library.m_apFx[effect.m_iSlot].SetTargetName(zCStringView::FromSz(effect.m_pszName));
  }
}

// Who plays which effect: every hex its impact and destruction, the fighters and the rocks theirs,
// the laser its impact; the laser's shot is its trail, a red streak.
void BindLibraryEffects(zCGameLevel& level) {
  for (zCGameObject* object : level.m_vpGos) {
    if (auto* hex = dynamic_cast<zIVhShipHexGo*>(object)) {
      hex->GetShipHexSettings()->m_pImpactFx.SetTargetName("Hex Impact"_zl);
      hex->GetShipHexSettings()->m_pDestructionFx.SetTargetName("Hex Destruction"_zl);
    } else if (auto* fighter = dynamic_cast<zCVhStarfighterEntityGo*>(object)) {
      fighter->m_oSettings.m_pImpactFx.SetTargetName("Starfighter Impact"_zl);
      fighter->m_oSettings.m_pDestructionFx.SetTargetName("Starfighter Destruction"_zl);
    } else if (auto* rock = dynamic_cast<zCVhAsteroidEntityGo*>(object)) {
      rock->m_oSettings.m_pImpactFx.SetTargetName("Starfighter Impact"_zl);
      rock->m_oSettings.m_pDestructionFx.SetTargetName("Rock Debris"_zl);
    } else if (auto* laser = dynamic_cast<zCVhProjectileLaserGo*>(object)) {
      zCVhProjectileLaserSettings& shot = laser->m_oProjectileSettings;
      shot.m_pImpactFx.SetTargetName("Laser Impact"_zl);
      DressTrail(shot.m_oTrailSettings, zCColor(1.0f, 0.25f, 0.15f, 1.0f), 0.15f, 0.5f);
    } else if (auto* meshShot = dynamic_cast<zIVhProjectileGo*>(object)) {
      meshShot->GetSettings()->m_pImpactFx.SetTargetName("Laser Impact"_zl);
    }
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
    {"Hex Laser T2", "LIB_HEX_GUN2", "LIB_HEX_GUN2_DESC"},
    {"Hex Laser T3", "LIB_HEX_GUN3", "LIB_HEX_GUN3_DESC"},
    {"Hex Thruster T2", "LIB_HEX_THRUSTER2", "LIB_HEX_THRUSTER2_DESC"},
    {"Hex Thruster T3", "LIB_HEX_THRUSTER3", "LIB_HEX_THRUSTER3_DESC"},
    {"Hex Power Generator T2", "LIB_HEX_POWERGEN2", "LIB_HEX_POWERGEN2_DESC"},
    {"Hex Power Generator T3", "LIB_HEX_POWERGEN3", "LIB_HEX_POWERGEN3_DESC"},
    {"Hex Missile T1", "LIB_HEX_MISSILE", "LIB_HEX_MISSILE_DESC"},
    {"Hex Torpedo T1", "LIB_HEX_TORPEDO", "LIB_HEX_TORPEDO_DESC"},
    {"Hex Missile T2", "LIB_HEX_MISSILE2", "LIB_HEX_MISSILE2_DESC"},
    {"Hex Missile T3", "LIB_HEX_MISSILE3", "LIB_HEX_MISSILE3_DESC"},
    {"Hex Torpedo T2", "LIB_HEX_TORPEDO2", "LIB_HEX_TORPEDO2_DESC"},
    {"Hex Torpedo T3", "LIB_HEX_TORPEDO3", "LIB_HEX_TORPEDO3_DESC"},
    {"Hex Drone Sentry", "LIB_HEX_DRONES", "LIB_HEX_DRONES_DESC"},
    {"Asteroid", "LIB_ASTEROID", nullptr},
    {"Asteroid Big", "LIB_ASTEROID_BIG", nullptr},
    {"Asteroid Small", "LIB_ASTEROID_SMALL", nullptr},
    {"Asteroid Huge", "LIB_ASTEROID_HUGE", nullptr},
    {"Starfighter Laser", "LIB_FIGHTER_LASER", nullptr},
    {"Starfighter Missile", "LIB_FIGHTER_MISSILE", nullptr},
    {"Player Drone", "LIB_DRONE", nullptr},
    {"Ship - AI Pirate", "LIB_SHIP_PIRATE", nullptr},
    {"Ship - Station", "LIB_SHIP_STATION", nullptr},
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

// The library at its default tuning but for the speed ratios, its sound components named by id
// (the interface's validation and the ship's ambiance on the sample sounds), the design objects it
// binds, the delivery missions of the sample campaign and its intro, and the HUD's fonts. Its slots
// name no file the data root lacks.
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
  // The score's credit tool tip promises rank B twice and rank A three times what the cargo pays;
  // the ratios, indexed by speed rank (0 is rank A, the fastest), keep that promise.
  library->m_afSpeedCreditRatio[0] = 3.0f;
  library->m_afSpeedCreditRatio[1] = 2.0f;
  library->m_afSpeedCreditRatio[2] = 1.0f;
  AddLibraryHexKinds(level, *library);
  AddLibraryParticles(level, *library);
  // The player's guns and sentries fire the small red laser, which takes a fighter down in three
  // hits; the fighters fire their own, weaker but in bursts, which wears a ship nobody defends down
  // to its cargo.
  NewLevelObject<zCVhProjectileLaserGo>(level, "Laser_SmallRed")->m_oProjectileSettings.m_fDamagePoint = 10.0f;
  library->m_apProjectiles[0].SetTargetName("Laser_SmallRed"_zl);
  AddLibraryMeshShots(level, *library);
  NewLevelObject<zCVhProjectileLaserGo>(level, "Laser_Fighter")->m_oProjectileSettings.m_fDamagePoint = 3.0f;
  library->m_apProjectiles[kFighterProjectileSlot].SetTargetName("Laser_Fighter"_zl);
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
  // The three space-credit bonuses of slots 3 to 5, bonus ids 3 to 5 (loot kind 1), on the hex plate:
  // coins of the lane.
  const struct {
    zSz m_pszName;
    zFloat m_fValue;
  } credits[] = {{"Small SpaceCredit", 10.0f}, {"Medium SpaceCredit", 50.0f}, {"Big SpaceCredit", 100.0f}};
  for (zUInt32 i = 0; i < std::size(credits); ++i) {
    auto* coin = NewLevelObject<zCVhBonusGo>(level, credits[i].m_pszName);
    coin->m_oBonusSettings.m_iBonusId = zInt32(3 + i);
    coin->m_oBonusSettings.m_fBonusValue = credits[i].m_fValue;
    // Thrown out slowly enough to come back to the ship by themselves within a stretch of the run.
    coin->m_oBonusSettings.m_fMagnetizeSpeed = 8.0f;
    coin->m_oBonusSettings.m_rGeometryRef.Set("Meshes"_zl, "HexPlate.zgeo"_zl);
    library->m_apBonuses[3 + i].SetTargetName(zCStringView::FromSz(credits[i].m_pszName));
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
  AddCarriedCargo(*mission, kFirstDeliveryCargo);
  // A new player's first briefing: what the warm-up asks and what the run is for.
  mission->m_pStartingCommunication.SetTargetName(AddBriefing(level, "RUN01")->m_sGoName);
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
  AddLibraryStation(level);
  AddIntroMission(level);
  AddLibraryShieldHexes(level, *library);
  AddLibraryHexTiers(level, *library);
  DescribeHexKinds(level);
  AddLibraryEffects(level, *library);
  BindLibraryEffects(level);
  NameLibrarySentences(level);
  return SaveSampleLevel(w, kLibraryLevel, 0x4c696272, 0x61720001, "Library", level);
}

}  // namespace zsample
