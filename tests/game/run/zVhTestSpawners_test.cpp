/*
 * Runs the test spawners and the particle object inside a small game scene and checks what they
 * put into the run and take out again. The level fixture registers the classes, creates objects by
 * name, starts the scene and cleans up; tests bind references by target name before the level
 * enters the scene, then drive single frames by calling Update themselves. Work that the scene
 * defers happens only when the test flushes it. Further tests compare recorded debug drawing, save
 * and load the objects in each test format, and edit saved text to look like older versions.
 */
#include "game/run/zVhTestSpawners.h"

#include "common/math/zRecordingDrawer.h"
#include "reflect/zProgramStartup.h"
#include "engine/game/zGameLevel.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "game/run/zVhGameScene.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunEntityGroupGo.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHex.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace zvhtestspawners_test {

// The program's registry: the spawners' saved forms name the classes they embed.
void PrepareClasses() { zStartProgramRegistry(); }

// A game scene with one level; objects added by name, a library when asked.
struct zSTestLevel {
  // The registry must be ready before Add, which creates objects through their meta class.
  explicit zSTestLevel(bool withLibrary = false) {
    PrepareClasses();
    if (withLibrary) Add<zCVhLibraryGo>("Library");
  }
  // A playing scene is stopped first so that the objects can withdraw what they spawned, and only
  // then is the level taken out. The flag is needed because some tests never add the level or
  // remove it themselves.
  ~zSTestLevel() {
    if (scene.IsPlaying()) scene.Stop();
    if (added) scene.RemoveLevel(&level);
  }
  template <class T>
  T* Add(zSz name) {
    // The instance is created through the reflection system, the way objects come into being by
    // class, and then cast back to the type whose meta class was asked for. Name and level are set
    // before the object joins the level's list.
    auto* object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    object->m_sGoName = zCStringView::FromSz(name);
    object->m_pLevel = &level;
    level.m_vpGos.Append(object);
    return object;
  }
  // Objects have to be added before this call. Tests that need the state between registering and
  // playing make the same steps by hand and must then set the flag themselves.
  void Start() {
    scene.AddLevel(&level, true);
    added = true;
    scene.Start();
  }
  zCVhRunManager& Run() { return scene.GetRunManager(); }

  // Members are destroyed in reverse order, so the level goes before the scene; the destructor
  // therefore has to take it out of the scene first.
  zCVhGameScene scene;
  zCGameLevel level;
  bool added = false;
};

// ---------------------------------------------------------------------------------------------------

TEST(zVhSpawnFakeGpnGo, WithoutSpeedTheNodeFollowsTheObjectWithSpeedItDriftsAhead) {
  // With speed 0 the node ends where the object was moved to. With speed 2 it starts from the old
  // place (1, 0, 0), ignores the move and covers 2 × 1 s along +z, giving (1, 0, 2).
  struct {
    zFloat fSpeed;
    zCVec3 v3After;  // after the object moved to (10, 0, 0) and one second passed
  } cases[] = {{0.0f, zCVec3(10.0f, 0.0f, 0.0f)}, {2.0f, zCVec3(1.0f, 0.0f, 2.0f)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fSpeed);
    zSTestLevel world;
    auto* spawner = world.Add<zCVhSpawnFakeGpnGo>("Gpn");
    spawner->SetPosition(zCVec3(1.0f, 0.0f, 0.0f));
    spawner->m_iFactionId = 2;
    spawner->m_iGpId = 7;
    spawner->m_fSpeed = c.fSpeed;
    world.Start();
    const zCVhGlobalPositioningNode& node = spawner->m_oNode;
    EXPECT_EQ(node.m_pParent, world.Run().GetFactionRoot(2));
    EXPECT_EQ(node.m_iKind, 7);
    EXPECT_EQ(node.m_fRadius, 10.0f);
    EXPECT_EQ(node.m_v3Velocity, zCVec3(0.0f, 0.0f, c.fSpeed));
    spawner->SetPosition(zCVec3(10.0f, 0.0f, 0.0f));
    // Two halves make the second; 0.5 is exact in binary, so the positions can be compared for
    // equality.
    const zSTimePair half{0.5f, 0.5f};
    spawner->Update(&half);
    spawner->Update(&half);
    EXPECT_EQ(node.m_v3Position, c.v3After);
    // Stopping unlinks the node from the faction's tree, which the missing parent shows.
    world.scene.Stop();
    EXPECT_EQ(node.m_pParent, nullptr);
  }
  // A faction below 0 takes the root above the factions.
  zSTestLevel world;
  auto* spawner = world.Add<zCVhSpawnFakeGpnGo>("Gpn");
  world.Start();
  EXPECT_EQ(spawner->m_oNode.m_pParent, &world.Run().m_oWorldRoot);
}

TEST(zVhSpawnFakeRaycastGo, TheHitDistanceIsTheNearestBodyOrTheRayLength) {
  zSTestLevel world;
  auto* ray = world.Add<zCVhSpawnFakeRaycastGo>("Ray");
  world.Start();
  const zSTimePair frame{0.02f, 0.02f};
  ray->Update(&frame);
  EXPECT_EQ(ray->m_fHitDistance, 1.0f) << "layer -1 tests nothing";

  // The settings are declared before the bodies that point to them, so they outlive them.
  zCVhCollisionSettings settings;
  settings.m_fRadius = 1.0f;
  zCVhCollisionBody nearBody(nullptr, nullptr, &settings), farBody(nullptr, nullptr, &settings);
  nearBody.m_v3Position = zCVec3(0.0f, 0.0f, 6.0f);
  farBody.m_v3Position = zCVec3(0.0f, 0.0f, 8.0f);
  // The ray starts at the origin and runs along +z. It meets the surface, not the centre: 8 - 1 =
  // 7 here, and 6 - 1 = 5 once the nearer body joins.
  world.Run().m_oCollisionManager.AddBody(4, &farBody);
  ray->m_iCollisionLayer = 4;
  ray->Update(&frame);
  EXPECT_FLOAT_EQ(ray->m_fHitDistance, 7.0f);
  // Added after the farther body, so the result must come from comparing distances and not from
  // keeping an earlier hit.
  world.Run().m_oCollisionManager.AddBody(4, &nearBody);
  ray->Update(&frame);
  EXPECT_FLOAT_EQ(ray->m_fHitDistance, 5.0f) << "the nearest of two";
  // The nearest surface lies at 5, beyond a length of 4, so the length itself is reported.
  ray->m_fRayLength = 4.0f;
  ray->Update(&frame);
  EXPECT_EQ(ray->m_fHitDistance, 4.0f) << "no body within the length";
  // The bodies are locals declared after the world and die before it, so the manager must let go
  // of them here.
  world.Run().m_oCollisionManager.RemoveBody(4, &nearBody);
  world.Run().m_oCollisionManager.RemoveBody(4, &farBody);
}

TEST(zVhSpawnFakeCollisionGo, TheBodyFollowsTheObjectAndChangesLayersAndLeavesOnStop) {
  zSTestLevel world;
  auto* spawner = world.Add<zCVhSpawnFakeCollisionGo>("Body");
  spawner->m_iCollisionLayer = 3;
  spawner->SetPosition(zCVec3(1.0f, 0.0f, 1.0f));
  world.Start();
  const zCVhRunCollisionManager& manager = world.Run().m_oCollisionManager;
  ASSERT_NE(spawner->m_pBody, nullptr);
  EXPECT_EQ(manager.GetLayer(3).m_pFirst, spawner->m_pBody);
  // At the start the previous position equals the present one, so the body does not seem to have
  // swept in from the origin.
  EXPECT_EQ(spawner->m_pBody->m_v3PrevPosition, zCVec3(1.0f, 0.0f, 1.0f));
  spawner->SetPosition(zCVec3(2.0f, 0.0f, 1.0f));
  const zSTimePair frame{0.02f, 0.02f};
  // A frame first hands the present position on as the previous one and then takes the object's,
  // so the two span the movement of that frame.
  spawner->Update(&frame);
  EXPECT_EQ(spawner->m_pBody->m_v3PrevPosition, zCVec3(1.0f, 0.0f, 1.0f));
  EXPECT_EQ(spawner->m_pBody->m_v3Position, zCVec3(2.0f, 0.0f, 1.0f));
  // The setter moves the body between layers at once; no frame is run in between.
  spawner->UI_SetCollisionLayer(5);
  EXPECT_EQ(manager.GetLayer(3).m_uCount, 0u);
  EXPECT_EQ(manager.GetLayer(5).m_pFirst, spawner->m_pBody);
  spawner->UI_SetCollisionLayer(-1);
  EXPECT_EQ(manager.GetLayer(5).m_uCount, 0u);
  // An index out of range is stored as -1, so later code sees only a valid layer or none.
  spawner->UI_SetCollisionLayer(40);
  EXPECT_EQ(spawner->UI_GetCollisionLayer(), -1) << "a layer the manager does not have is none";
  // The body goes back into a layer so that the stop below has something to take out.
  spawner->UI_SetCollisionLayer(5);
  world.scene.Stop();
  EXPECT_EQ(manager.GetLayer(5).m_uCount, 0u);
  EXPECT_EQ(spawner->m_pBody, nullptr);
}

TEST(zVhSpawnFakePlayerShipGo, HidingDestroysTheShipNextFrameAndShowingSpawnsANewOne) {
  zSTestLevel world(true);
  auto* spawner = world.Add<zCVhSpawnFakePlayerShipGo>("Spawner");
  world.Add<zCVhPlayerShipGo>("Player");
  // The reference holds only a name, which is matched with the object called Player in the level.
  spawner->m_pShipSettings.SetTargetName("Player"_zl);
  spawner->SetPosition(zCVec3(0.0f, 0.0f, 5.0f));
  world.Start();
  ASSERT_NE(spawner->m_pShip, nullptr);
  EXPECT_EQ(world.Run().m_pPlayerShip, spawner->m_pShip);
  EXPECT_EQ(spawner->m_pShip->m_v3Position, zCVec3(0.0f, 0.0f, 5.0f));
  const zSTimePair frame{0.02f, 0.02f};
  // Changing the visibility only leaves a wish; the next Update carries it out. The ship and the
  // run's pointer to it have to go together, or the run would keep a ship that no longer exists.
  spawner->SetVisible(false);
  EXPECT_NE(spawner->m_pShip, nullptr) << "nothing before the next frame";
  spawner->Update(&frame);
  EXPECT_EQ(spawner->m_pShip, nullptr);
  EXPECT_EQ(world.Run().m_pPlayerShip, nullptr);
  spawner->SetVisible(true);
  // The old ship was destroyed, so this is a new one, and the run must point to it again.
  spawner->Update(&frame);
  ASSERT_NE(spawner->m_pShip, nullptr);
  EXPECT_EQ(world.Run().m_pPlayerShip, spawner->m_pShip);
  world.scene.Stop();
  EXPECT_EQ(spawner->m_pShip, nullptr);
  EXPECT_EQ(world.Run().m_pPlayerShip, nullptr);
}

TEST(zVhSpawnFakePlayerShipGo, WithoutALibraryOrATargetNothingSpawns) {
  // Each pass lacks exactly one of the two: the first has the target but no library, the second
  // the library but no target.
  for (const bool library : {false, true}) {
    zSTestLevel world(library);
    auto* spawner = world.Add<zCVhSpawnFakePlayerShipGo>("Spawner");
    world.Add<zCVhPlayerShipGo>("Player");
    if (!library) spawner->m_pShipSettings.SetTargetName("Player"_zl);
    world.Start();
    EXPECT_EQ(spawner->m_pShip, nullptr) << library;
  }
}

TEST(zVhSpawnFakeEntityGo, TheSpawnWaitsForTheFirstFrameThatReachesTheDelay) {
  zSTestLevel world(true);
  auto* spawner = world.Add<zCVhSpawnFakeEntityGo>("Spawner");
  world.Add<zCVhAIShipGo>("Pirate");
  spawner->m_pAiShipSettings.SetTargetName("Pirate"_zl);
  // With frames of 0.5 s the clock reads 0.5 and 1.0 after the first two, so nothing spawns. The
  // third reaches exactly 1.5, which already counts.
  spawner->m_fSpawnDelay = 1.5f;
  world.Start();
  // The spawn joins the run's list at the start, long before it holds a ship.
  EXPECT_EQ(world.Run().m_oSpawns.Begin(), &spawner->m_oSpawn);
  const zSTimePair frame{0.5f, 0.5f};
  for (int i = 0; i < 2; ++i) {
    spawner->Update(&frame);
    EXPECT_TRUE(spawner->m_oSpawn.m_apShips.IsEmpty()) << i;
  }
  spawner->Update(&frame);
  ASSERT_EQ(spawner->m_oSpawn.m_apShips.GetCount(), 1u) << "1.5 s reached";
  zCVhShip* ship = spawner->m_oSpawn.m_apShips[0];
  EXPECT_EQ(ship->m_iFaction, 2);
  EXPECT_FALSE(ship->m_bPlayerShip);
  EXPECT_EQ(ship->m_v3Position, spawner->m_oSpawnData.m_v3SpawnPoint);
  // The delay stays exceeded from here on, so without a memory of having spawned each further
  // frame would add another ship.
  spawner->Update(&frame);
  EXPECT_EQ(spawner->m_oSpawn.m_apShips.GetCount(), 1u) << "once";
  world.scene.Stop();
  // Stopping empties the spawn and clears its pointers to the run and the library, so it holds
  // nothing of the ended run.
  EXPECT_TRUE(spawner->m_oSpawn.m_apShips.IsEmpty());
  EXPECT_EQ(spawner->m_oSpawn.m_pRunManager, nullptr);
  EXPECT_EQ(spawner->m_oSpawn.m_pLibrary, nullptr);
}

TEST(zVhSpawnFakeEntityGo, WithoutDelayTheShipSpawnsAtStart) {
  zSTestLevel world(true);
  auto* spawner = world.Add<zCVhSpawnFakeEntityGo>("Spawner");
  world.Add<zCVhAIShipGo>("Pirate");
  spawner->m_pAiShipSettings.SetTargetName("Pirate"_zl);
  // No frame is run: with the delay left at its default of 0 the ship must be there as soon as the
  // scene has started.
  world.Start();
  EXPECT_EQ(spawner->m_oSpawn.m_apShips.GetCount(), 1u);
}

// Without a ship design the spawner tests a group: the group object's pattern gives the path, the
// group takes the spawner's entity count and comes alive at the next flush without an approach;
// a ship design, when bound too, is spawned instead.
TEST(zVhSpawnFakeEntityGo, AGroupObjectSpawnsAGroupThatComesAliveAtTheNextFlush) {
  zSTestLevel world;
  auto* library = world.Add<zCVhLibraryGo>("Library");
  world.Add<zCVhAsteroidEntityGo>("Rock");
  // The group's settings name their entity by its slot in the library, so this index and the one
  // set on the group object below must agree.
  library->m_apRunEntities[6].SetTargetName("Rock"_zl);
  auto* groupGo = world.Add<zCVhRunEntityGroupGo>("Rocks");
  groupGo->m_oSettings.m_iEntityIndex = 6;
  auto* spawner = world.Add<zCVhSpawnFakeEntityGo>("Spawner");
  spawner->m_pEntityGroupSettings.SetTargetName("Rocks"_zl);
  spawner->m_uEntityCount = 3;
  world.Start();
  // The spawn data points at the group object's own pattern rather than a copy, so the group
  // object has to outlive its use.
  EXPECT_EQ(spawner->m_oSpawnData.m_pPattern, &groupGo->m_oSettings.m_oPatternData);
  EXPECT_TRUE(spawner->m_oSpawn.m_apShips.IsEmpty());
  ASSERT_EQ(spawner->m_oSpawn.m_apGroups.GetCount(), 1u);
  zCVhRunEntityGroup* group = spawner->m_oSpawn.m_apGroups[0];
  EXPECT_EQ(group->m_pSettings, &groupGo->m_oSettings);
  EXPECT_EQ(group->m_iFaction, 2);
  EXPECT_EQ(group->m_uEntityCount, 3u);
  EXPECT_EQ(group->m_pSpawnData, &spawner->m_oSpawnData);
  EXPECT_EQ(group->m_v3Position, spawner->m_oSpawnData.m_v3SpawnPoint);
  EXPECT_EQ(world.Run().m_oGroups.Begin(), group) << "among the run's groups";
  // Starting only creates the group. It waits without being engaged until the deferred calls run,
  // and the three entities are counted only after that.
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::WaitAtSpawn));
  world.scene.FlushDeferredCalls();
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged)) << "no approach";
  EXPECT_EQ(group->m_apEntities.GetCount(), 3u);
  world.scene.Stop();
  EXPECT_TRUE(spawner->m_oSpawn.m_apGroups.IsEmpty());
  EXPECT_TRUE(world.Run().m_oGroups.IsEmpty());
  EXPECT_EQ(spawner->m_oSpawn.m_pLibrary, nullptr);

  // With a ship design bound as well, the ship goes and no group.
  zSTestLevel both(true);
  both.Add<zCVhRunEntityGroupGo>("Rocks");
  both.Add<zCVhAIShipGo>("Pirate");
  auto* second = both.Add<zCVhSpawnFakeEntityGo>("Spawner");
  second->m_pEntityGroupSettings.SetTargetName("Rocks"_zl);
  second->m_pAiShipSettings.SetTargetName("Pirate"_zl);
  both.Start();
  // Both references are bound, yet only the ship list is filled: the ship design takes precedence
  // over the group.
  EXPECT_EQ(second->m_oSpawn.m_apShips.GetCount(), 1u);
  EXPECT_TRUE(second->m_oSpawn.m_apGroups.IsEmpty());
}

// A recorder that also sees the mark a group draws at its position.
class zCMarkRecordingDrawer : public zCRecordingDrawer {
 public:
  void DrawPointMarker(const zCVec3& p, const zCColor& colour, zFloat, zFloat size, const zSDrawParams&) override {
    Log("PointMarker", {p}, size, colour);
  }
};

// Whether the drawing begins with the expected calls, the same primitives at the same points.
bool BeginsWith(const zCRecordingDrawer& drawn, const zCRecordingDrawer& expected) {
  if (drawn.calls.size() < expected.calls.size()) return false;
  for (size_t i = 0; i < expected.calls.size(); ++i) {
    const auto& a = drawn.calls[i];
    const auto& b = expected.calls[i];
    if (a.op != b.op || a.points != b.points || !(a.colour == b.colour)) return false;
  }
  return true;
}

// The path switch shows the group pattern's preview while the level is edited and the path the
// group was sent along once the scene plays; the spawned group then draws itself after it.
TEST(zVhSpawnFakeEntityGo, ThePathViewPreviewsThePatternWhileEditedAndShowsTheBuiltPathOncePlayed) {
  zSTestLevel world;
  auto* library = world.Add<zCVhLibraryGo>("Library");
  world.Add<zCVhAsteroidEntityGo>("Rock");
  library->m_apRunEntities[6].SetTargetName("Rock"_zl);
  auto* groupGo = world.Add<zCVhRunEntityGroupGo>("Rocks");
  groupGo->m_oSettings.m_iEntityIndex = 6;
  zCVhPatternData& pattern = groupGo->m_oSettings.m_oPatternData;
  pattern.UiAddWaypoint();
  pattern.m_vpWaypoints[0]->m_iWaypointState = 2;
  auto* spawner = world.Add<zCVhSpawnFakeEntityGo>("Spawner");
  spawner->m_pEntityGroupSettings.SetTargetName("Rocks"_zl);
  spawner->m_oSpawnData.m_iSpawnDirIndex = 1;
  // The level is added but not started, so the spawner is registered and its pattern is bound
  // while nothing has been spawned. The flag is set by hand because Start of the fixture is not
  // used.
  world.scene.AddLevel(&world.level, true);
  world.added = true;
  ASSERT_EQ(spawner->m_oSpawnData.m_pPattern, &pattern);

  zCMarkRecordingDrawer edited;
  spawner->DrawDebug(edited);
  zCRecordingDrawer preview;
  // The expected drawing comes from the spawn data itself, with the preview switched on by the
  // third argument; the spawner must pass on the same calls.
  spawner->m_oSpawnData.DrawDebug(preview, zCVec3::Zero, true, 1.0f);
  ASSERT_EQ(preview.Count("Quad"), 2u) << "the spawn point's mark and the preview's";
  ASSERT_EQ(preview.Count("LineColoured"), 1u);
  EXPECT_TRUE(BeginsWith(edited, preview));
  // Equal lengths together with the matching beginning mean the two drawings agree call for call.
  EXPECT_EQ(edited.calls.size(), preview.calls.size()) << "nothing spawned yet";

  // With the switch off the spawner must draw nothing at all, not even the mark of the spawn
  // point.
  spawner->m_oDebugDrawnSettings.m_bDrawPath = false;
  zCMarkRecordingDrawer hidden;
  spawner->DrawDebug(hidden);
  EXPECT_TRUE(hidden.calls.empty());
  spawner->m_oDebugDrawnSettings.m_bDrawPath = true;

  world.scene.Start();
  // The flush is what brings the group to life, and the path must have points before the
  // comparison below says anything.
  world.scene.FlushDeferredCalls();
  ASSERT_EQ(spawner->m_oSpawn.m_apGroups.GetCount(), 1u);
  ASSERT_GT(spawner->m_oSpawnData.m_aPath.GetCount(), 0u);
  zCMarkRecordingDrawer played;
  spawner->DrawDebug(played);
  zCRecordingDrawer path;
  spawner->m_oSpawnData.DrawDebug(path, zCVec3::Zero, false, 1.0f);
  EXPECT_EQ(path.Count("Quad"), 1u) << "no preview once played";
  // The built path is drawn with as many lines as it has points, while the quad that belonged to
  // the preview is gone.
  EXPECT_EQ(path.Count("LineColoured"), spawner->m_oSpawnData.m_aPath.GetCount());
  EXPECT_TRUE(BeginsWith(played, path));
  const zCVhRunEntityGroup* group = spawner->m_oSpawn.m_apGroups[0];
  bool groupMarked = false;
  // Everything up to the length of the path drawing has been matched already, so the search for
  // the group's mark begins right behind it. The position is compared exactly, since the group
  // draws the value it holds.
  for (size_t i = path.calls.size(); i < played.calls.size(); ++i)
    groupMarked |= played.calls[i].op == "PointMarker" && played.calls[i].points[0] == group->m_v3Position;
  EXPECT_TRUE(groupMarked) << "the spawned group's view follows";
}

// The hex's list of abilities hands the test tool its use receivers; the fourth entry is the
// destroy-now receiver.
TEST(zVhSpawnFakeShipHexGo, TheAbilityCallTargetsAreTheListedUseReceiversAndDestroyNow) {
  PrepareClasses();
  // The hex belongs to no ship here and is given two abilities by hand. The first three indices
  // stand for abilities, whether present or not, so index 3 keeps its fixed meaning: with two
  // abilities index 2 gives null instead of moving the destroy receiver down.
  zCVhShipHex hex(nullptr);
  zCVhShipHexSpecialAbilityRt first, second;
  hex.m_apAbilityRt.Append(&first);
  hex.m_apAbilityRt.Append(&second);
  EXPECT_EQ(hex.GetAbilityCallTarget(0), &first.m_oUseCall);
  EXPECT_EQ(hex.GetAbilityCallTarget(1), &second.m_oUseCall);
  EXPECT_EQ(hex.GetAbilityCallTarget(2), nullptr) << "ability 3 of a hex with two";
  EXPECT_EQ(hex.GetAbilityCallTarget(3), &hex.m_aoReceivers[zCVhShipHex::kDestroyNowCall]);
  EXPECT_EQ(hex.GetAbilityCallTarget(4), nullptr);
  // The two abilities are declared after the hex and destroyed before it, so its list must drop
  // their addresses first.
  hex.m_apAbilityRt.Clear();
}

TEST(zVhSpawnFakeShipHexGo, TheOneHexShipEntersTheRunAndLeavesOnStop) {
  zSTestLevel world(true);
  auto* spawner = world.Add<zCVhSpawnFakeShipHexGo>("Hex");
  spawner->m_iFactionId = 1;
  spawner->m_uCurrentPower = 12;
  spawner->SetPosition(zCVec3(3.0f, 0.0f, 4.0f));
  world.Start();
  ASSERT_NE(spawner->m_pShip, nullptr);
  // The spawner prepares a 5 by 5 grid around the centre (3, 3). No hex was chosen, so the origin
  // cell holds -1 and the ship enters the run without a hex there.
  const zCTHexGrid<zCHexCell>& shape = spawner->m_oShipHexSettings.m_oShipShape.m_oGrid;
  EXPECT_EQ(shape.m_u2Size, zCUInt2(5, 5));
  EXPECT_EQ(shape.m_i2Center, zCInt2(3, 3));
  EXPECT_EQ(shape.GetCell(0, 0).m_iHexLibraryIndex, -1);
  EXPECT_EQ(spawner->m_pShip->m_iFaction, 1);
  EXPECT_EQ(spawner->m_pShip->m_uShipPower, 12u);
  EXPECT_EQ(world.Run().m_apShips[0], spawner->m_pShip);
  EXPECT_EQ(spawner->m_pShip->m_v3Position, zCVec3(3.0f, 0.0f, 4.0f));
  // Without a hex on the origin cell the buttons queue nothing.
  const zUInt32 calls = world.scene.m_oDeferredCalls.GetCount();
  // The count of deferred calls is taken before and after, since a button press would show up
  // there and not in a direct effect.
  spawner->UI_SetAbility3(true);
  EXPECT_EQ(world.scene.m_oDeferredCalls.GetCount(), calls);
  EXPECT_FALSE(spawner->UI_GetAbility());
  spawner->SetPosition(zCVec3(8.0f, 0.0f, 4.0f));
  spawner->m_uCurrentPower = 20;
  const zSTimePair frame{0.02f, 0.02f};
  // One frame carries both edits over to the ship that already exists; it is not spawned anew.
  spawner->Update(&frame);
  EXPECT_EQ(spawner->m_pShip->m_v3Position, zCVec3(8.0f, 0.0f, 4.0f));
  // Only the sum is fixed: the ship may hold part of the 20 as its own power and the rest as
  // infused power.
  EXPECT_EQ(spawner->m_pShip->m_uShipPower + spawner->m_pShip->m_uInfusedPower, 20u);
  world.scene.Stop();
  EXPECT_EQ(spawner->m_pShip, nullptr);
  EXPECT_TRUE(world.Run().m_apShips.IsEmpty());
}

// ---------------------------------------------------------------------------------------------------
// Saved forms

TEST(zVhTestSpawners, RoundTripInBothFormatsAndEveryCutFailsWithOneLine) {
  PrepareClasses();
  // The source objects get distinct values for the fields checked below, and each load goes into a
  // new object, so a field that was not written or not read would show its default.
  zCVhSpawnFakeGpnGo gpn;
  gpn.m_iFactionId = 1;
  gpn.m_iGpId = 4;
  gpn.m_fSpeed = 2.5f;
  gpn.m_fRadius = 3.0f;
  gpn.SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  zCVhSpawnFakeBonusGo bonus;
  bonus.m_iBonusType = 1;
  bonus.m_fBonusValue = 25.0f;
  bonus.m_oDebugDrawnSettings.m_bDrawPath = false;  // not saved
  zCVhSpawnFakeShipHexGo hex;
  hex.m_bIdleShip = true;
  hex.m_iFactionId = 2;
  hex.m_iShipHexId = 9;
  hex.m_uCurrentPower = 3;
  hex.m_uHexAngle = 4;
  // The same switch as on the bonus spawner, but here it belongs to the saved form, so the loaded
  // hex spawner must have it off.
  hex.m_oDebugDrawnSettings.m_bDrawPath = false;
  zCVhSpawnFakePlayerShipGo ship;
  ship.m_pShipSettings.SetTargetName("Player"_zl);
  zCVhSpawnFakeCollisionGo collision;
  collision.m_iCollisionLayer = 6;
  collision.m_oCollisionSettings.m_fRadius = 4.0f;
  zCVhSpawnFakeRaycastGo ray;
  ray.m_iCollisionLayer = 2;
  ray.m_fRayLength = 30.0f;
  zCVhSpawnFakeEntityGo entity;
  entity.m_oSpawnData.m_fSpawnDist = 55.0f;
  entity.m_fSpawnDelay = 1.5f;
  entity.m_pAiShipSettings.SetTargetName("Pirate"_zl);
  entity.m_pEntityGroupSettings.SetTargetName("Swarm"_zl);
  entity.m_uEntityCount = 6;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhSpawnFakeGpnGo gpn2;
    ASSERT_TRUE(format.pfnLoad(gpn2, format.pfnSave(gpn)));
    EXPECT_EQ(gpn2.m_iFactionId, 1);
    EXPECT_EQ(gpn2.m_iGpId, 4);
    EXPECT_EQ(gpn2.m_fSpeed, 2.5f);
    EXPECT_EQ(gpn2.m_fRadius, 3.0f);
    EXPECT_EQ(gpn2.GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
    zCVhSpawnFakeBonusGo bonus2;
    ASSERT_TRUE(format.pfnLoad(bonus2, format.pfnSave(bonus)));
    EXPECT_EQ(bonus2.m_iBonusType, 1);
    EXPECT_EQ(bonus2.m_fBonusValue, 25.0f);
    // The source had the switch off; the loaded object shows its default of true because nothing
    // about it was written.
    EXPECT_TRUE(bonus2.m_oDebugDrawnSettings.m_bDrawPath) << "the bonus spawner's drawing is not saved";
    zCVhSpawnFakeShipHexGo hex2;
    ASSERT_TRUE(format.pfnLoad(hex2, format.pfnSave(hex)));
    EXPECT_TRUE(hex2.m_bIdleShip);
    EXPECT_EQ(hex2.m_iFactionId, 2);
    EXPECT_EQ(hex2.m_iShipHexId, 9);
    EXPECT_EQ(hex2.m_uCurrentPower, 3u);
    EXPECT_EQ(hex2.m_uHexAngle, 4u);
    EXPECT_FALSE(hex2.m_oDebugDrawnSettings.m_bDrawPath);
    zCVhSpawnFakePlayerShipGo ship2;
    ASSERT_TRUE(format.pfnLoad(ship2, format.pfnSave(ship)));
    EXPECT_STREQ(ship2.m_pShipSettings.GetTargetName().GetText(), "Player");
    zCVhSpawnFakeCollisionGo collision2;
    ASSERT_TRUE(format.pfnLoad(collision2, format.pfnSave(collision)));
    EXPECT_EQ(collision2.m_iCollisionLayer, 6);
    EXPECT_EQ(collision2.m_oCollisionSettings.m_fRadius, 4.0f);
    zCVhSpawnFakeRaycastGo ray2;
    ASSERT_TRUE(format.pfnLoad(ray2, format.pfnSave(ray)));
    EXPECT_EQ(ray2.m_iCollisionLayer, 2);
    EXPECT_EQ(ray2.m_fRayLength, 30.0f);
    // The hit distance is a result and not a setting; a loaded object that has not been updated
    // starts at 1.
    EXPECT_EQ(ray2.m_fHitDistance, 1.0f);
    zCVhSpawnFakeEntityGo entity2;
    ASSERT_TRUE(format.pfnLoad(entity2, format.pfnSave(entity)));
    EXPECT_EQ(entity2.m_oSpawnData.m_fSpawnDist, 55.0f);
    EXPECT_EQ(entity2.m_fSpawnDelay, 1.5f);
    EXPECT_STREQ(entity2.m_pAiShipSettings.GetTargetName().GetText(), "Pirate");
    EXPECT_STREQ(entity2.m_pEntityGroupSettings.GetTargetName().GetText(), "Swarm");
    EXPECT_EQ(entity2.m_uEntityCount, 6u);
  }
  zExpectEveryCutFailsWithOneErrorLine(gpn);
  zExpectEveryCutFailsWithOneErrorLine(bonus);
  zExpectEveryCutFailsWithOneErrorLine(collision);
  zExpectEveryCutFailsWithOneErrorLine(ray);
  zExpectEveryCutFailsWithOneErrorLine(entity);
}

// Older spawners held values nothing reads: an unnamed number (ship spawner up to 1.1, entity
// spawner 1.2 and 1.3).
TEST(zVhTestSpawners, OlderFilesReadAndDropTheirObsoleteNumbers) {
  PrepareClasses();
  {
    zCVhSpawnFakePlayerShipGo ship;
    std::string text = zTestSaveText(ship);
    // The first version mark in the text is replaced by one of the same length. If the mark were
    // not there, find would give npos and replace would throw, so the test cannot go on with an
    // unaged text.
    text.replace(text.find("(1.3)"), 5, "(1.1)");
    // The pointer's two lines (its version and its target's name) become the old number.
    const size_t pointer = text.find("\t\tint|iVersion=");
    ASSERT_NE(pointer, std::string::npos) << text;
    // The inner search ends at the line break of the first line, the outer one at that of the
    // second; adding 1 takes this break along, so exactly two whole lines are replaced.
    const size_t end = text.find('\n', text.find('\n', pointer) + 1) + 1;
    // The old number stands one tab less deep than the lines it replaces, as a field of the
    // spawner itself and without a name. The value 77 must be read past and leave no trace, so the
    // ship reference stays empty.
    text.replace(pointer, end - pointer, "\tint|=77\n");
    SCOPED_TRACE(text);
    zCVhSpawnFakePlayerShipGo loaded;
    EXPECT_TRUE(zTestLoadText(loaded, text));
    EXPECT_TRUE(loaded.m_pShipSettings.GetTargetName().IsEmpty());
  }
  {
    zCVhSpawnFakeEntityGo entity;
    // A value other than the default, so the 0 expected after loading shows that the field really
    // was absent from the aged text.
    entity.m_fSpawnDelay = 2.0f;
    std::string text = zTestSaveText(entity);
    text.replace(text.find("(1.5)"), 5, "(1.3)");
    const size_t delay = text.find("\tfloat|m_fSpawnDelay=");
    ASSERT_NE(delay, std::string::npos) << text;
    text.erase(delay, text.find('\n', delay) + 1 - delay);
    // Both pointers' two lines each.
    for (int pointer = 0; pointer < 2; ++pointer) {
      const size_t at = text.rfind("\t\tint|iVersion=");
      ASSERT_NE(at, std::string::npos) << text;
      text.erase(at, text.find('\n', text.find('\n', at) + 1) + 1 - at);
    }
    const size_t count = text.find("\tuint|m_uEntityCount=");
    ASSERT_NE(count, std::string::npos) << text;
    text.erase(count, text.find('\n', count) + 1 - count);
    const size_t data = text.find("\tm_oSpawnData=");
    ASSERT_NE(data, std::string::npos) << text;
    // The unnamed number goes right in front of the spawn data. The fields are read in a fixed
    // order, so its place matters as much as its form.
    text.insert(data, "\tint|=5\n");
    SCOPED_TRACE(text);
    zCVhSpawnFakeEntityGo loaded;
    EXPECT_TRUE(zTestLoadText(loaded, text));
    EXPECT_EQ(loaded.m_fSpawnDelay, 0.0f);
  }
}

// ---------------------------------------------------------------------------------------------------
// Particle game object

TEST(zVhParticleGo, RegisteringMakesTheSoundLoopable) {
  zSTestLevel world;
  auto* particles = world.Add<zCVhParticleGo>("Smoke");
  particles->m_oSoundCpnt.m_bCanLoop = false;
  // Adding the level is enough to register the object; the scene is not started. The flag was
  // cleared above, so it can only have been set by that step.
  world.scene.AddLevel(&world.level, true);
  world.added = true;
  EXPECT_TRUE(particles->m_oSoundCpnt.m_bCanLoop);
  EXPECT_EQ(particles->m_pPreview, nullptr) << "a played scene shows no preview";
}

TEST(zVhParticleGo, AFileOfVersion1_0KeepsTheSoundDefaults) {
  PrepareClasses();
  zCVhParticleGo source;
  source.m_oSoundCpnt.m_fVolumeMultiplier = 0.9f;
  source.m_oSoundCpnt.m_bCanLoop = true;
  std::string text = zTestSaveText(source);
  // The whole class header is searched for, not just the version, so the version of a nested
  // record cannot be hit by mistake. Its 29 characters are 14 for the name, 10 for the bracketed
  // number and 5 for the version.
  text.replace(text.find("zCVhParticleGo[91804306](1.1)"), 29, "zCVhParticleGo[91804306](1.0)");
  // The record runs from this line to a closing brace behind a single tab. Braces of records
  // nested deeper have more tabs and do not match, and adding 4, the length of the searched text,
  // takes the brace's own line along.
  const size_t sound = text.find("\tm_oSoundCpnt=");
  ASSERT_NE(sound, std::string::npos) << text;
  // The component's record closes at the first brace back at its own depth.
  const size_t end = text.find("\n\t}\n", sound) + 4;
  text.erase(sound, end - sound);
  SCOPED_TRACE(text);
  zCVhParticleGo loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  // Compared with a newly made component rather than fixed numbers, so the test holds even if the
  // defaults change; only looping is expected to be off outright.
  const zCGoCptSound defaults;
  EXPECT_EQ(loaded.m_oSoundCpnt.m_fVolumeMultiplier, defaults.m_fVolumeMultiplier);
  EXPECT_FALSE(loaded.m_oSoundCpnt.m_bCanLoop);
}

TEST(zVhParticleGo, TheEditedScenesPreviewFollowsTheObjectAndGoesAtUnregister) {
  zSTestLevel world;
  // Must be set before the level is added, because the preview is made while the object registers.
  world.scene.m_bEditMode = true;
  auto* particles = world.Add<zCVhParticleGo>("Smoke");
  world.scene.AddLevel(&world.level, true);
  world.added = true;
  zCParticlesEmitter3dObject* preview = particles->m_pPreview;
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->m_pNode, &world.scene.m_oSceneGraph.m_oRoot);
  EXPECT_TRUE(preview->IsEmitting());
  // A second call must keep the existing preview; otherwise the root would hold two objects and
  // the first would be left behind.
  particles->ShowPreview();
  EXPECT_EQ(particles->m_pPreview, preview) << "made once";
  EXPECT_EQ(world.scene.m_oSceneGraph.m_oRoot.GetObjectCount(), 1u);
  particles->SetPosition(zCVec3(1.0f, 2.0f, 3.0f));
  EXPECT_EQ(particles->GetPosition(), zCVec3(1.0f, 2.0f, 3.0f));
  const zSTimePair frame{0.02f, 0.02f};
  particles->Update(&frame);
  // The test removes the level itself to see the preview go, and clears the flag so that the
  // fixture does not remove it a second time.
  world.scene.RemoveLevel(&world.level);
  world.added = false;
  EXPECT_EQ(particles->m_pPreview, nullptr);
  EXPECT_EQ(world.scene.m_oSceneGraph.m_oRoot.GetObjectCount(), 0u);
}

TEST(zVhParticleGo, WithoutAPreviewMovingChangesOnlyTheObjectAndTheBoundsAreAUnitBox) {
  PrepareClasses();
  zCVhParticleGo particles;
  // A unit quaternion, as 0.36 + 0.64 = 1, so it can be compared with what comes back without any
  // change of length in between.
  const zCQuaternion turn(0.0f, 0.6f, 0.0f, 0.8f);
  particles.SetPosition(zCVec3(4.0f, 5.0f, 6.0f));
  particles.SetRotation(turn);
  EXPECT_EQ(particles.GetPosition(), zCVec3(4.0f, 5.0f, 6.0f));
  EXPECT_EQ(particles.GetRotation(), turn);
  EXPECT_EQ(particles.m_pPreview, nullptr);
  zSBounds bounds;
  // The box reaches 0.5 to each side of the position. The turn about y does not widen it, so the
  // bounds follow the position alone.
  particles.GetBounds(bounds);
  EXPECT_EQ(bounds.m_oBox.m_v3Min, zCVec3(3.5f, 4.5f, 5.5f));
  EXPECT_EQ(bounds.m_oBox.m_v3Max, zCVec3(4.5f, 5.5f, 6.5f));
}

}  // namespace zvhtestspawners_test
