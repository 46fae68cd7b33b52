// A generated delivery run, loaded beside the generated library from a copy of the committed
// sample data root into a game scene and drawn from above in white by a module without shaders: what
// its zones spawn shows where the run put it, and the background shows between.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zLevelStream.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "game/run/zVhGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhAsteroidEntity.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhStarfighterEntity.h"
#include "game/run/zVhTrackZoneGo.h"
#include "game/run/zVhRunCamera.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhShipHexSentry.h"
#include "game/ship/zVhShipSettings.h"
#include "game/ship/zVhLibraryObjects.h"
#include "reflect/zProgramStartup.h"
#include "zComponentGlScene.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;
constexpr zFloat kStep = 0.05f;
// The first delivery holding every kind of zone: a ring of plain rocks, a wing of three fighters
// and the pirate boarder.
constexpr const char* kRunFile = "Zt/Runs/Run04.level.zt";

bool IsBackground(const std::array<int, 3>& pixel) { return pixel[0] < 16 && pixel[1] < 16 && pixel[2] < 16; }

// The program's classes with their resource loaders, the library and a generated run level in a
// started game scene, and a window looking straight down at a point of the run's plane.
class zVhSampleRunScene : public ::testing::Test {
 protected:
  explicit zVhSampleRunScene(const char* runFile)
      : m_pszRunFile(runFile),
        m_oRoot({"Zt/Library.level.zt", runFile, "Meshes/HexPrism.zgeo", "Meshes/Asteroid.zgeo",
                 "Meshes/Starfighter.zgeo", "Meshes/Missile.zgeo", "Meshes/HexPlate.zgeo", "Meshes/HexBridge.zgeo", "Meshes/HexCargo.zgeo",
                 "Meshes/HexDome.zgeo", "Meshes/HexGenerator.zgeo", "Meshes/HexFactory.zgeo",
                 "Materials/RunBoardingChain.mat.zt", "Textures/RunDots.png",
                 "_Cooking/Textures/RunDots.png.Texture.gen"}) {}

  void SetUp() override {
    zStartProgramRegistry();
    const zCTIntrusiveList<zIResourceManager>& managers = zGetResourceManagers();
    for (zIResourceManager* manager = managers.Begin(); !managers.AtEnd(manager); manager = manager->m_pNext)
      zAddResourceManagerAttribute(*manager);
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_oEngine, m_oModule, &m_oUi, kViewWidth, kViewHeight, &m_pView));
    m_oScene.m_oSceneGraph.m_pUpdateList = &m_oScene.m_oSceneGraph.m_oUpdaters;
    zTestAddGlSceneLayer(*m_pView, m_oScene.m_oSceneGraph, m_oCamera)->AddTransparentPass();
    const char* files[2] = {"Zt/Library.level.zt", m_pszRunFile};
    for (int i = 0; i < 2; ++i) {
      m_apLevels[i] = new zCGameLevel();
      zCGameLevelIdentifier id;
      zCGameLevelLinks links;
      const std::string path = std::string(zGetDataRoot().GetText()) + files[i];
      ASSERT_TRUE(zReadLevelStreamFromText(path.c_str(), &id, &links, m_apLevels[i])) << files[i];
      m_oScene.AddLevel(m_apLevels[i], i == 1);
    }
    ASSERT_NE(m_oScene.m_pLibrary, nullptr);
    m_oScene.GatherLibraryObjects();
    BeforeStart();
    m_oScene.Start();
    ASSERT_NE(Run().m_pPlayerShip, nullptr);
  }

  void TearDown() override {
    if (m_oScene.IsPlaying()) m_oScene.Stop();
    for (zCGameLevel* level : {m_apLevels[1], m_apLevels[0]}) {
      if (!level) continue;
      m_oScene.UnloadLevel(level);
      delete level;
    }
    // Every loaded resource goes while its managers all live: one left for the process's exit would
    // be destroyed after the managers its parts belong to.
    zTestResetResources();
    zTestCloseRenderWindow(m_oEngine, m_oModule);
  }

  zCVhRunManager& Run() { return m_oScene.GetRunManager(); }
  // The levels are read, the scene not started yet.
  virtual void BeforeStart() {}

  // The run level's zone of that name.
  zCVhRunTrackZone* Zone(const char* name) {
    for (zCGameObject* go : m_apLevels[1]->m_vpGos)
      if (auto* zone = dynamic_cast<zCVhTrackZoneGo*>(go); zone && zone->m_sGoName.Equals(zCStringView::FromSz(name)))
        return &zone->m_oTrackZone;
    return nullptr;
  }

  void LookDownAt(const zCVec3& point, zFloat fHeight) {
    m_oCamera.m_v3Position = point + zCVec3(0.0f, fHeight, 0.0f);
    m_oCamera.m_v3Up = zCVec3(0.0f, 0.0f, 1.0f);
    m_oCamera.LookAt(point, true);
    m_oCamera.m_fNear = 1.0f;
    m_oCamera.m_fFar = 200.0f;
  }
  void Draw() {
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  std::array<int, 3> PixelAt(const zCVec3& p) const { return zTestGlPixelAt(m_oCamera, kViewWidth, kViewHeight, p); }

  const char* m_pszRunFile;
  const zCTestSampleRoot m_oRoot;
  zIUIDesktop m_oUi;
  zCComponentGlModule m_oModule{true};
  zGlEngine m_oEngine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCVhGameScene m_oScene;
  zCGameLevel* m_apLevels[2] = {nullptr, nullptr};
};

class zVhSampleRunGl : public zVhSampleRunScene {
 protected:
  zVhSampleRunGl() : zVhSampleRunScene(kRunFile) {}

  // The zone's spawn, as the advance does it, its group made alive.
  zCVhRunEntityGroup* SpawnAlive(zCVhRunTrackZone& zone, zCVhRunEntityGroupGo& groupGo) {
    zCVhRunEntityGroup* group = zVhSpawnEntityGroup(zone.m_oSpawn, *groupGo.GetSettings(), zone.m_oSpawnData.m_v3SpawnPoint,
                                                    &zone.m_oSpawnData, zone.m_iFactionId);
    if (group == nullptr) return nullptr;
    group->m_uEntityCount = zone.m_uRunEntityCount;
    group->SwitchState(&zCVhRunEntityGroup::Engaged);
    m_oScene.FlushDeferredCalls();
    return group;
  }
};

// The run's asteroid zone, spawned as the track reaches it and its group made alive: each asteroid
// of the ring formation covers its own projected place, and the middle of the ring stays empty.
TEST_F(zVhSampleRunGl, TheAsteroidZoneShowsItsAsteroidsAtTheirRingPlacesWithTheBackgroundBetween) {
  zCVhRunTrackZone* zone = Zone("Zone Asteroids 1");
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(zone->m_bPrepared);
  auto* groupGo = dynamic_cast<zCVhRunEntityGroupGo*>(zone->m_pEntityGroup.Get());
  ASSERT_NE(groupGo, nullptr) << "the zone's group binds by name";
  ASSERT_FALSE(zone->m_oSpawnData.m_aPath.IsEmpty()) << "the field drifts along its group's pattern";
  EXPECT_LT(zone->m_oSpawnData.m_aPath.GetLast().m_v3Position.m_fZ, 0.0f) << "past the player's ship";

  zCVhRunEntityGroup* group = SpawnAlive(*zone, *groupGo);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_apEntities.GetCount(), 7u);

  const zCVec3 centre = zone->m_oSpawnData.m_v3SpawnPoint;
  LookDownAt(centre, 60.0f);
  Draw();
  for (zUInt i = 0; i < group->m_apEntities.GetCount(); ++i) {
    zCVhRunEntity* rock = group->m_apEntities[i];
    ASSERT_TRUE(rock->IsInState(&zCVhRunEntity::StateAlive)) << i;
    EXPECT_NE(dynamic_cast<zCVhAsteroidEntity*>(rock), nullptr) << "the library's plain asteroid";
    EXPECT_FALSE(IsBackground(PixelAt(rock->m_v3Position))) << "asteroid " << i << " at its place";
  }
  // Rings of three 8 apart about the group's place, of radii 4, 12 and 20, each asteroid scattered
  // by at most 1: the centre and the circle of radius 8 between the first two rings stay empty.
  for (const zCVec3& gap : {centre, centre + zCVec3(0.0f, 0.0f, 8.0f), centre + zCVec3(-8.0f, 0.0f, 0.0f)})
    EXPECT_TRUE(IsBackground(PixelAt(gap))) << gap.m_fX << ", " << gap.m_fZ;
}

// The run's starfighter zone spawns the library's three laser fighters side by side, hostile to the
// player: each shows its dart at its place, with the background between them.
TEST_F(zVhSampleRunGl, TheStarfighterZoneShowsItsThreeFightersSideBySide) {
  zCVhRunTrackZone* zone = Zone("Zone Starfighters 2");
  ASSERT_NE(zone, nullptr);
  ASSERT_TRUE(zone->m_bPrepared);
  auto* groupGo = dynamic_cast<zCVhRunEntityGroupGo*>(zone->m_pEntityGroup.Get());
  ASSERT_NE(groupGo, nullptr) << "the zone's group binds by name";
  EXPECT_EQ(zone->m_iFactionId, 2);

  zCVhRunEntityGroup* group = SpawnAlive(*zone, *groupGo);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_apEntities.GetCount(), 3u);

  const zCVec3 centre = zone->m_oSpawnData.m_v3SpawnPoint;
  LookDownAt(centre, 30.0f);
  Draw();
  for (zUInt i = 0; i < group->m_apEntities.GetCount(); ++i) {
    zCVhRunEntity* fighter = group->m_apEntities[i];
    ASSERT_TRUE(fighter->IsInState(&zCVhRunEntity::StateAlive)) << i;
    EXPECT_NE(dynamic_cast<zCVhStarfighterEntity*>(fighter), nullptr) << "the library's laser starfighter";
    EXPECT_FALSE(IsBackground(PixelAt(fighter->m_v3Position))) << "fighter " << i << " at its place";
    // Halfway to each other fighter the background shows, unless the third one sits there.
    for (zUInt j = 0; j < i; ++j) {
      const zCVec3 between = (fighter->m_v3Position + group->m_apEntities[j]->m_v3Position) * 0.5f;
      bool covered = false;
      for (zCVhRunEntity* other : group->m_apEntities) covered |= zCVec3::Distance(other->m_v3Position, between) < 2.5f;
      if (!covered) {
        EXPECT_TRUE(IsBackground(PixelAt(between))) << "between fighters " << j << " and " << i;
      }
    }
  }
}

// The same wing left to fly at the player's ship: it comes in nose first and holds its fire while
// every fighter is farther from the ship's hexes than its shooting range reaches; then it holds
// ahead of the ship as gunships, each nose on its target, and its lasers strike the ship's hexes,
// which lose life; after its hold it turns away and leaves the run, the ship still flying.
TEST_F(zVhSampleRunGl, TheStarfighterZonesWingHoldsFireOutOfRangeThenGunsThePlayersShipAndLeaves) {
  zCVhRunTrackZone* zone = Zone("Zone Starfighters 2");
  ASSERT_NE(zone, nullptr);
  auto* groupGo = dynamic_cast<zCVhRunEntityGroupGo*>(zone->m_pEntityGroup.Get());
  ASSERT_NE(groupGo, nullptr);
  zCVhRunEntityGroup* group = SpawnAlive(*zone, *groupGo);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->m_apEntities.GetCount(), 3u);
  const zCVhRunEntitySettings* kindSettings = group->m_apEntities[0]->m_pSettings;
  const auto& kind = static_cast<const zCVhStarfighterEntitySettings&>(*kindSettings);

  zCVhShip* ship = Run().m_pPlayerShip;
  const auto life = [&] {
    zFloat sum = 0.0f;
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
      sum += hex->m_fLife;
    return sum;
  };
  const auto nearestHex = [&](const zCVec3& p) {
    zFloat nearest = 1e9f;
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
      nearest = std::min(nearest, zCVec3::Distance(hex->GetWorldPosition(), p));
    return nearest;
  };
  // The wing's living fighters, wherever the run keeps its groups (the wing's own goes once empty).
  const auto fighters = [&] {
    std::vector<zCVhStarfighterEntity*> alive;
    for (zCVhRunEntityGroup* g = Run().m_oGroups.Begin(); !Run().m_oGroups.AtEnd(g); Run().m_oGroups.NextOf(g))
      for (zCVhRunEntity* e : g->m_apEntities)
        if (e->m_pSettings == kindSettings && e->IsInState(&zCVhRunEntity::StateAlive))
          alive.push_back(static_cast<zCVhStarfighterEntity*>(e));
    return alive;
  };
  const auto shots = [&] {
    zUInt32 count = 0;
    for (zUInt32 i = 0; i < Run().m_oProjectileManager.GetCount(); ++i)
      count += Run().m_oProjectileManager.m_apProjectiles[i]->m_iFaction == 2 ? 1u : 0u;
    return count;
  };
  // A fighter's reach: its range widened by its own radius and a hex's, and the most it flies in a
  // step.
  const zFloat reach = kind.m_fShootRange + kind.m_oCollisionSettings.m_fRadius + 2.0f + kind.m_fStarfigterSpeed * kStep;
  const zFloat lifeBefore = life();
  zFloat lifeAfterHold = lifeBefore;
  int outOfRange = 0, firedFromAfar = 0, holding = 0, nosesOn = 0;
  zFloat time = 0.0f;
  for (int step = 0; step < 800 && !fighters().empty(); ++step) {
    const std::vector<zCVhStarfighterEntity*> wing = fighters();
    bool allAfar = true;
    for (zCVhStarfighterEntity* fighter : wing) allAfar = allAfar && nearestHex(fighter->m_v3Position) > reach;
    const zUInt32 before = shots();
    time += kStep;
    Run().UpdateWorld(zSTimePair{kStep, time});
    m_oScene.FlushDeferredCalls();
    if (allAfar) {
      ++outOfRange;
      if (shots() > before) ++firedFromAfar;
    }
    if (group->GetWaypointState() == 1 && group->GetVelocity().IsZero()) {
      ++holding;
      bool on = wing.size() == 3;
      for (zCVhStarfighterEntity* fighter : wing) {
        if (!fighter->m_pTarget) {
          on = false;
          continue;
        }
        zCVec3 towards = fighter->m_pTarget->m_v3Position - fighter->m_v3Position;
        zCVec3 nose;
        zCQuaternion::GetAxisZ(fighter->GetRotation(), nose);
        on = on && towards.SafeNormalize() && zCVec3::Dot(nose, towards) > 0.95f;
      }
      nosesOn += on ? 1 : 0;
      lifeAfterHold = life();
    }
  }
  EXPECT_GT(outOfRange, 20) << "the wing came in from beyond its range";
  EXPECT_EQ(firedFromAfar, 0) << "no shot from beyond the range";
  EXPECT_NEAR(zFloat(holding) * kStep, 10.0f, 1.0f) << "the wing's hold ahead of the ship";
  EXPECT_GT(nosesOn, holding / 2) << "for most of its hold, every nose on its target";
  EXPECT_LT(lifeAfterHold, lifeBefore - 20.0f) << "its lasers struck the ship's hexes";
  EXPECT_TRUE(fighters().empty()) << "the wing left the run";
  EXPECT_FALSE(ship->m_oHexes.IsEmpty());
}

// The run's AI-ship zone spawns the library's pirate at the zone's spawn point: its hexes show where
// it flies, and once it has come along its pattern and boards, the chain's ribbon lights the pixels
// along the segment to the player's ship.
TEST_F(zVhSampleRunGl, TheAiShipZonesPirateShowsItsHexesAndThenItsChainToThePlayersShip) {
  zCVhRunTrackZone* zone = Zone("Zone Pirate 3");
  ASSERT_NE(zone, nullptr);
  zIVhShipGo* shipGo = zone->m_pAiShip.Get();
  ASSERT_NE(shipGo, nullptr) << "the zone's ship binds by name to the library's";
  auto* design = dynamic_cast<zCVhAIShipSettings*>(shipGo->Ui_GetSettings());
  ASSERT_NE(design, nullptr);
  EXPECT_EQ(design->m_iDiscoveryIndex, 0) << "the gather found it first";
  ASSERT_FALSE(zone->m_oSpawnData.m_aPath.IsEmpty()) << "the path is built from the design's pattern";

  auto* ship = dynamic_cast<zCVhAIShip*>(
      zone->m_oSpawn.SpawnShip(*design, zone->m_oSpawnData.m_v3SpawnPoint, &zone->m_oSpawnData, zone->m_iFactionId, false));
  ASSERT_NE(ship, nullptr);
  ASSERT_EQ(ship->m_oHexes.GetCount(), 3u);
  for (int i = 0; i < 40; ++i) {
    Run().UpdateShips(zSTimePair{kStep, 0.0f});
    m_oScene.FlushDeferredCalls();
  }
  LookDownAt(ship->m_v3Position, 30.0f);
  Draw();
  EXPECT_FALSE(IsBackground(PixelAt(ship->m_v3Position))) << "the ship's centre hex";
  EXPECT_TRUE(IsBackground(PixelAt(ship->m_v3Position + zCVec3(8.0f, 0.0f, 0.0f)))) << "beside the ship";
  EXPECT_FALSE(ship->m_bBoarding);

  for (int i = 0; i < 4000 && !ship->m_bBoarding; ++i) {
    Run().UpdateShips(zSTimePair{kStep, 0.0f});
    m_oScene.FlushDeferredCalls();
  }
  ASSERT_TRUE(ship->m_bBoarding) << "the pirate reached its attack leg and boarded";
  const zCVec3 pirate = ship->m_v3Position;
  ASSERT_GT(pirate.m_fZ, 8.0f) << "still ahead of the player's ship";
  LookDownAt(zCVec3(0.0f, 0.0f, pirate.m_fZ * 0.5f), 40.0f);
  Draw();
  // Away from both ships' hexes, along the chain: the ribbon hangs below the plane between them, but
  // seen from straight above it covers the segment.
  for (zFloat t : {0.35f, 0.5f, 0.65f}) EXPECT_FALSE(IsBackground(PixelAt(pirate * t))) << "along the chain at " << t;
  EXPECT_TRUE(IsBackground(PixelAt(pirate * 0.5f + zCVec3(6.0f, 0.0f, 0.0f)))) << "beside the chain";
}

// The relay station every delivery passes halfway, spawned by its zone as the track's advance does
// it, and seen through the run camera at its play height as the scene's camera takes it: it waits
// unseen until the track reaches its place, then comes into the view, and where it stands its hexes
// are drawn over the empty space around.
class zVhSampleStationGl : public zVhSampleRunScene {
 protected:
  zVhSampleStationGl() : zVhSampleRunScene("Zt/Runs/Run02.level.zt") {}
};

TEST_F(zVhSampleStationGl, TheStationComesIntoTheRunCamerasViewAndShowsThere) {
  zCVhRunTrack* track = Run().m_pTrack;
  ASSERT_NE(track, nullptr);
  zCVhRunCamera* camera = Run().m_pCamera;
  ASSERT_NE(camera, nullptr) << "the run level's camera settings gave the run its camera";
  zCVhRunTrackZone* zone = Zone("Zone Station");
  ASSERT_NE(zone, nullptr);
  zone->Spawn();
  ASSERT_EQ(zone->m_oSpawn.m_apShips.GetCount(), 1u);
  // Spawned, as every ship, through its design's CreateShip: a plain ship of the station's design.
  const zCVhShip* station = zone->m_oSpawn.m_apShips[0];
  ASSERT_NE(dynamic_cast<const zCVhStationShipSettings*>(station->m_pSettings), nullptr);
  EXPECT_EQ(station->m_oHexes.GetCount(), 15u) << "its core, bays, shields, generator, workshop and build spots";

  camera->Reset(false);
  zFloat time = 0.0f;
  const zFloat arrival = station->m_fTrackDistance;
  for (int step = 0; step < 40; ++step) {
    time += kStep;
    // The track reaches the station's place halfway through.
    track->m_fTrackPos = arrival + zFloat(step - 20) * 0.1f;
    Run().UpdateShips(zSTimePair{kStep, time});
    m_oScene.FlushDeferredCalls();
    camera->Update(zSTimePair{kStep, time});
    m_oCamera = camera->m_oCamera;
    Draw();
    const bool shown = !IsBackground(PixelAt(station->m_v3Position));
    if (step < 20) {
      EXPECT_FALSE(shown) << "waiting for the track, at step " << step;
    }
  }
  zCMatrix4 vp;
  m_oCamera.GetViewProjection(kViewWidth, kViewHeight, vp);
  const zFloat* m = vp.value;
  const zCVec3& p = station->m_v3Position;
  const zFloat x = p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12];
  const zFloat y = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13];
  const zFloat z = p.m_fX * m[2] + p.m_fY * m[6] + p.m_fZ * m[10] + m[14];
  const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
  // Well inside the edges, so that its hexes around the centre show too, and between the planes.
  ASSERT_GT(w, 0.0f);
  EXPECT_LE(std::fabs(x), 0.8f * w) << "at " << p.m_fX << ", " << p.m_fZ;
  EXPECT_LE(std::fabs(y), 0.8f * w) << "at " << p.m_fX << ", " << p.m_fZ;
  EXPECT_LE(std::fabs(z), w);
  EXPECT_FALSE(IsBackground(PixelAt(station->m_v3Position))) << "the station's core hex on screen";
  // Its hull is 5 hexes across: 12 beside it along the track is empty space.
  EXPECT_TRUE(IsBackground(PixelAt(station->m_v3Position + zCVec3(0.0f, 0.0f, 12.0f)))) << "ahead of the station";
}

// Each delivery after the first, flown along its whole track through the run's own spawn path at the
// speed of a ship at full thrust: every zone spawns as the track reaches it, its rocks and fighters
// come within sight of the player's ship, the pirate boarder of the runs that hold one comes out,
// and the track's end is reached with no zone left waiting.
struct zSFlownRun {
  const char* m_pszFile;
  bool m_bPirate;
};

class zVhSampleRunFlown : public zVhSampleRunScene, public ::testing::WithParamInterface<zSFlownRun> {
 protected:
  zVhSampleRunFlown() : zVhSampleRunScene(GetParam().m_pszFile) {}
};

TEST_P(zVhSampleRunFlown, EveryZoneSpawnsAndItsRocksAndFightersComeInSightBeforeTheTracksEnd) {
  zCVhRunTrack* track = Run().m_pTrack;
  ASSERT_NE(track, nullptr);
  track->m_bSpawning = true;
  // Within two fifths of the track's unspawn distance of the ship is in plain sight.
  const zFloat sight = 0.4f * track->m_fUnspawnDist;
  bool rocks = false, fighters = false, pirate = false;
  zFloat time = 0.0f;
  for (int step = 0; step < 20000 && track->m_fTrackPos < track->m_fTrackLength; ++step) {
    time += kStep;
    track->Advance(track->m_fTrackPos + 1.5f * kStep, zSTimePair{kStep, time});
    Run().UpdateWorld(zSTimePair{kStep, time});
    m_oScene.FlushDeferredCalls();
    for (zCVhRunEntityGroup* g = Run().m_oGroups.Begin(); !Run().m_oGroups.AtEnd(g); Run().m_oGroups.NextOf(g))
      for (zCVhRunEntity* e : g->m_apEntities) {
        if (!e->IsInState(&zCVhRunEntity::StateAlive) || e->m_v3Position.GetNorm() > sight) continue;
        rocks = rocks || dynamic_cast<zCVhAsteroidEntity*>(e) != nullptr;
        fighters = fighters || dynamic_cast<zCVhStarfighterEntity*>(e) != nullptr;
      }
    for (zCVhShip* ship : Run().m_apShips) pirate = pirate || dynamic_cast<zCVhAIShip*>(ship) != nullptr;
  }
  EXPECT_GE(track->m_fTrackPos, track->m_fTrackLength) << "the track's end reached";
  EXPECT_TRUE(track->m_oPendingZones.IsEmpty()) << "every zone spawned";
  EXPECT_TRUE(rocks) << "asteroids came within " << sight;
  EXPECT_TRUE(fighters) << "starfighters came within " << sight;
  EXPECT_EQ(pirate, GetParam().m_bPirate) << "the pirate boarder";
}

// The first delivery of the second tier. The wing of missile fighters it meets, spawned by its zone
// as the track's advance reaches it: fighters of the library's second kind, which close in and fire
// the library's homing missile. A missile shows its model in flight clear of the fighters and the
// ship, and one strikes a hex of the player's ship: it dies there and the ship loses life.
class zVhSampleSecondTierGl : public zVhSampleRunScene {
 protected:
  zVhSampleSecondTierGl() : zVhSampleRunScene("Zt/Runs/Run05.level.zt") {}
};

TEST_F(zVhSampleSecondTierGl, ItsFightersFireMissilesThatFlyOnScreenAndStrikeThePlayersShip) {
  zCVhRunTrack* track = Run().m_pTrack;
  ASSERT_NE(track, nullptr);
  const zCVhRunEntitySettings* missileFighter = m_oScene.m_pLibrary->GetRunEntitySettings(2);
  ASSERT_NE(missileFighter, nullptr);
  zCVhRunTrackZone* wing = nullptr;
  for (zCGameObject* go : m_apLevels[1]->m_vpGos)
    if (auto* zone = dynamic_cast<zCVhTrackZoneGo*>(go))
      if (auto* group = dynamic_cast<zCVhRunEntityGroupGo*>(zone->m_oTrackZone.m_pEntityGroup.Get()))
        if (group->GetSettings()->m_iEntityIndex == 2) wing = &zone->m_oTrackZone;
  ASSERT_NE(wing, nullptr) << "a zone of the missile fighters";
  EXPECT_EQ(wing->m_iFactionId, 2);

  zCVhShip* ship = Run().m_pPlayerShip;
  zFloat lifeBefore = 0.0f;
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
    lifeBefore += hex->m_fLife;
  const auto nearestHex = [&](const zCVec3& p) {
    zFloat nearest = 1e9f;
    for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
      nearest = std::min(nearest, zCVec3::Distance(hex->GetWorldPosition(), p));
    return nearest;
  };
  track->m_bSpawning = true;
  std::set<zCVhRunEntity*> fighters;
  std::set<zCVhProjectile*> dying;
  bool shown = false, struck = false;
  zFloat time = 0.0f;
  for (int step = 0; step < 1200 && !struck; ++step) {
    time += kStep;
    // The track runs on until the wing is out; then the ship holds where the wing engages it.
    if (fighters.empty()) track->Advance(track->m_fTrackPos + 1.5f * kStep, zSTimePair{kStep, time});
    Run().UpdateWorld(zSTimePair{kStep, time});
    m_oScene.FlushDeferredCalls();
    for (zCVhRunEntityGroup* g = Run().m_oGroups.Begin(); !Run().m_oGroups.AtEnd(g); Run().m_oGroups.NextOf(g))
      for (zCVhRunEntity* e : g->m_apEntities)
        if (e->m_pSettings == missileFighter) fighters.insert(e);
    for (zUInt32 i = 0; i < Run().m_oProjectileManager.GetCount(); ++i) {
      auto* missile = dynamic_cast<zCVhProjectileMissile*>(Run().m_oProjectileManager.m_apProjectiles[i]);
      if (!missile || missile->m_iFaction != 2) continue;
      const zCVec3 at = missile->GetPosition();
      if (missile->IsInState(&zCVhProjectile::StateDying)) {
        if (dying.insert(missile).second && nearestHex(at) < 2.0f) struck = true;
        continue;
      }
      // The darts span 2.4, the hexes 2: beyond 2 of every centre, what shows is the missile.
      bool clear = nearestHex(at) > 2.0f;
      for (zCVhRunEntity* fighter : fighters) clear = clear && zCVec3::Distance(fighter->m_v3Position, at) > 2.0f;
      if (shown || !clear) continue;
      LookDownAt(at, 10.0f);
      Draw();
      shown = !IsBackground(PixelAt(at));
    }
  }
  EXPECT_EQ(fighters.size(), wing->m_uRunEntityCount) << "the wing's fighters, of the library's second kind";
  EXPECT_TRUE(shown) << "a missile's model in flight";
  ASSERT_TRUE(struck) << "a missile died on a hex of the player's ship";
  zFloat lifeAfter = 0.0f;
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
    lifeAfter += hex->m_fLife;
  EXPECT_LT(lifeAfter, lifeBefore);
}

// The purse of space credits the same delivery lays out beside the ship: the library's credit
// bonuses, spawned as the run starts, drift in to the ship and are caught; the profile gains their
// worth in credits and the ship's hex nuts stay as they were.
TEST_F(zVhSampleSecondTierGl, ItsCreditPurseDriftsToTheShipAndPaysTheProfile) {
  zCVhBonusManager& bonuses = Run().m_oBonusManager;
  ASSERT_EQ(bonuses.m_apBonuses.GetCount(), 2u) << "worth 60: one of 50 and one of 10";
  for (zCVhBonus* bonus : bonuses.m_apBonuses) EXPECT_GT(bonus->m_v3Position.GetNorm(), 4.0f) << "beside the ship";
  zCVhPlayer player;
  player.m_uSpaceCredit = 5;
  Run().m_pPlayer = &player;
  const zFloat nuts = Run().m_pPlayerShip->m_fHexNuts;
  zFloat time = 0.0f;
  for (int step = 0; step < 2000 && !bonuses.m_apBonuses.IsEmpty(); ++step) {
    time += kStep;
    bonuses.Update(zSTimePair{kStep, time});
  }
  Run().m_pPlayer = nullptr;
  EXPECT_TRUE(bonuses.m_apBonuses.IsEmpty()) << "every coin caught";
  EXPECT_EQ(player.m_uSpaceCredit, 65u);
  EXPECT_EQ(Run().m_pPlayerShip->m_fHexNuts, nuts);
}

// The library's drone bay on a delivery ship, with a generator to power it: as the run goes it
// launches one drone of the library's drone kind after another into its slots, no more than its
// three, each a starfighter that flies with its slot's group and never fires; they show where they
// fly.
class zVhSampleDroneBayGl : public zVhSampleRunScene {
 protected:
  zVhSampleDroneBayGl() : zVhSampleRunScene("Zt/Runs/Run02.level.zt") {}
  void BeforeStart() override {
    for (zCGameObject* go : m_apLevels[1]->m_vpGos)
      if (auto* ship = dynamic_cast<zCVhPlayerShipGo*>(go)) {
        auto& grid = ship->m_oShipSettings.m_oShipShape.m_oGrid;
        grid.GetCell(2, 2).m_iHexLibraryIndex = 41;
        grid.GetCell(2, 1).m_iHexLibraryIndex = 16;
      }
  }
};

TEST_F(zVhSampleDroneBayGl, ItLaunchesTheLibrarysDronesIntoItsThreeSlotsAndTheyHoldFire) {
  zCVhShipHexSentry* bay = nullptr;
  zCVhShip* ship = Run().m_pPlayerShip;
  for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
    if (auto* sentry = dynamic_cast<zCVhShipHexSentry*>(hex)) bay = sentry;
  ASSERT_NE(bay, nullptr) << "the drone bay on the ship";
  const zCVhRunEntitySettings* droneKind = m_oScene.m_pLibrary->GetRunEntitySettings(16);
  ASSERT_NE(droneKind, nullptr);
  zFloat time = 0.0f;
  for (int step = 0; step < 300; ++step) {
    time += kStep;
    Run().UpdateWorld(zSTimePair{kStep, time});
    m_oScene.FlushDeferredCalls();
  }
  EXPECT_EQ(bay->m_uDronesSpawned, 3u);
  zUInt drones = 0, clear = 0;
  for (const auto& slot : bay->m_aoSlots) {
    if (!slot.m_bUsed) continue;
    ASSERT_NE(slot.m_pGroup, nullptr);
    for (zCVhRunEntity* entity : slot.m_pGroup->m_apEntities) {
      ++drones;
      auto* drone = dynamic_cast<zCVhStarfighterEntity*>(entity);
      ASSERT_NE(drone, nullptr);
      EXPECT_EQ(drone->m_pSettings, droneKind);
      EXPECT_TRUE(drone->m_bHoldFire);
      EXPECT_TRUE(drone->IsInState(&zCVhRunEntity::StateAlive));
      zFloat fromShip = 1e9f;
      for (zCVhShipHex* hex = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(hex); zCVhShip::zCHexList::NextOf(hex))
        fromShip = std::min(fromShip, zCVec3::Distance(hex->GetWorldPosition(), drone->m_v3Position));
      if (fromShip < 2.5f) continue;
      ++clear;
      LookDownAt(drone->m_v3Position, 10.0f);
      Draw();
      EXPECT_FALSE(IsBackground(PixelAt(drone->m_v3Position))) << "a drone where it flies";
    }
  }
  EXPECT_EQ(drones, 3u);
  EXPECT_GT(clear, 0u) << "a drone out clear of the ship";
  EXPECT_EQ(Run().m_oProjectileManager.GetCount(), 0u) << "nothing fired";
}

INSTANTIATE_TEST_SUITE_P(Deliveries, zVhSampleRunFlown,
                         ::testing::Values(zSFlownRun{"Zt/Runs/Run02.level.zt", false},
                                           zSFlownRun{"Zt/Runs/Run03.level.zt", false},
                                           zSFlownRun{"Zt/Runs/Run04.level.zt", true},
                                           zSFlownRun{"Zt/Runs/Run05.level.zt", false},
                                           zSFlownRun{"Zt/Runs/Run06.level.zt", true},
                                           zSFlownRun{"Zt/Runs/Run07.level.zt", true}));

}  // namespace
