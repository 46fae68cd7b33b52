// The player's ship, the AI ship and the station ship in a scripted run: a scene, a run manager, a
// spawn record and a library with one command hex kind.
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhPlayerShip.h"
#include "game/ship/zVhStationShip.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/components/zCinematicGo.h"
#include "engine/game/zGameScene.h"
#include "engine/ui/zUIManager.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhToolTip.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Answers true to IsCommandHex, so a ship built from this hex alone counts as destroyed as soon as
// the hex is gone.
class zCKindsCommandHex : public zCVhShipHex {
 public:
  explicit zCKindsCommandHex(const zCVhShipHexSettings* settings) : zCVhShipHex(settings) {}
  bool IsCommandHex() const override { return true; }
};

// CreateHex hands its own address to the new hex, so these settings have to outlive the hexes made
// from them. The fixture keeps them as a member for that reason.
class zCKindsCommandSettings : public zCVhShipHexSettings {
 public:
  zCVhShipHex* CreateHex() override { return new zCKindsCommandHex(this); }
};

// Carries the settings pointer in the form a library slot can bind, which is how a cell's library
// index leads to the settings that create the hex.
class zCKindsHexGo : public zIVhShipHexGo {
 public:
  explicit zCKindsHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

// One command hex at the centre of a 1 x 1 design.
void OneHex(zCVhShipSettings& design) {
  // The grid needs its size before cell (0, 0) can be written. The index 0 refers to slot 0 of the
  // library, which the run fixture binds to the command hex.
  design.m_oShipShape.m_oGrid.SetSize(zCUInt2(1, 1));
  design.m_oShipShape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex = 0;
}

// Wires scene, library, manager and spawn record together with plain pointers between the members,
// so the order of setup and teardown matters. Members are destroyed in reverse order of
// declaration, the scene last. The destructor body runs before that, while the designs and hex
// settings that ships point to still exist.
struct zSKindsRun {
  zSKindsRun() {
    // The reflection setup comes first, before the hex Go is made or any ship is spawned.
    zCVhShipHexSettings::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    go = std::make_unique<zCKindsHexGo>(&command);
    // Slot 0 is what index 0 in the designs' grids resolves to; without this binding the spawned
    // ships would have no command hex to create.
    library.m_apShipHexes[0].Bind(go.get(), 0);
    library.m_pScene = &scene;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    // The faction roots hang below the world root, so they are linked nodes by the time the spawn
    // record joins the run.
    for (zCVhGlobalPositioningNode& root : manager.m_aoFactionRoots) zCVhGlobalPositioningNode::AddChild(&manager.m_oWorldRoot, &root);
    spawn.m_pLibrary = &library;
    spawn.LinkToRunManager(manager);
    OneHex(player);
    OneHex(ai);
    // The navigation force and friction are given values other than zero so that steering can
    // produce an input and drag can act in the tests that move the ship.
    ai.m_fShipNavForce = 1.0f;
    ai.m_fShipNavFriction = 1.0f;
  }
  ~zSKindsRun() {
    // The spawn record lets go of the run first, while manager, library and designs are all still
    // alive.
    spawn.ReleaseFromRun();
    for (zCVhGlobalPositioningNode& root : manager.m_aoFactionRoots) {
      // Undoes the links made in the constructor. A root that no longer has a parent is skipped,
      // since there is nothing to unlink it from.
      if (root.m_pParent) zCVhGlobalPositioningNode::Unlink(&root, root.m_pParent);
    }
  }

  zCVhPlayerShip& SpawnPlayer() {
    // SpawnShip returns the base type. The downcast holds because a player design creates a
    // zCVhPlayerShip. The player flies for faction 1.
    return *static_cast<zCVhPlayerShip*>(spawn.SpawnShip(player, zCVec3::Zero, nullptr, 1, true));
  }
  // The default faction 2 is the one whose destroyed ships are counted as pirates. A null path
  // means that the ship has no spawn data to follow.
  zCVhAIShip& SpawnAi(const zCVec3& at, zCVhSpawnData* path = nullptr, zInt32 faction = 2) {
    return *static_cast<zCVhAIShip*>(spawn.SpawnShip(ai, at, path, faction, false));
  }
  // One world step of every ship, then the calls they posted.
  void Step(zFloat dt) {
    // The step is set on the scene as well as passed to the manager, because code such as the
    // hover timing reads the scene's time. Flushing afterwards lets calls posted during the update
    // take effect within the same Step.
    scene.m_oTime.m_fDt = dt;
    manager.UpdateShips(zSTimePair{dt, 0.0f});
    scene.FlushDeferredCalls();
  }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager manager;
  zCVhSpawn spawn;
  zCKindsCommandSettings command;
  std::unique_ptr<zCKindsHexGo> go;
  zCVhPlayerShipSettings player;
  zCVhAIShipSettings ai;
  zCVhPlayer profile;
};

// A straight path along +z from the origin: two points of the speed and state.
void StraightPath(zCVhSpawnData& data, zFloat speed, zInt32 state) {
  // Clearing first allows a second call on the same data. A ship already flying keeps reading that
  // data, so a test can change its speed or state in mid-flight.
  data.m_aPath.Clear();
  for (zFloat z : {0.0f, 100.0f}) {
    zCVhWaypoint point;
    point.m_v3Position = zCVec3(0.0f, 0.0f, z);
    point.m_fSpeed = speed;
    point.m_iState = state;
    data.m_aPath.Append(point);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// The designs make their own ships.

TEST(zVhShipKinds, EachDesignMakesItsShipAndOnlyTheStationsOwnCallMakesAStation) {
  zCVhPlayerShipSettings player;
  zCVhAIShipSettings ai;
  zCVhStationShipSettings station;
  // The station design is asked twice, through CreateShip and through CreateStationShip, because
  // the two calls give different classes.
  const std::unique_ptr<zCVhShip> a(player.CreateShip()), b(ai.CreateShip()), c(station.CreateShip());
  const std::unique_ptr<zCVhStationShip> d(station.CreateStationShip());
  EXPECT_EQ(a->GetMetaClass(), zCVhPlayerShip::GetStaticMetaClass());
  EXPECT_EQ(b->GetMetaClass(), zCVhAIShip::GetStaticMetaClass());
  EXPECT_EQ(c->GetMetaClass(), zCVhShip::GetStaticMetaClass()) << "spawn records make plain ships of stations";
  EXPECT_EQ(d->GetMetaClass(), zCVhStationShip::GetStaticMetaClass());
  EXPECT_EQ(a->m_pSettings, &player);
  EXPECT_EQ(b->m_pSettings, &ai);
  EXPECT_EQ(d->m_pSettings, &station);
}

// Ships need their design, so both reflection constructors return null even when given valid
// memory. The memory from Alloc therefore never holds an object and is freed without a destructor
// call.
TEST(zVhShipKinds, TheRegistryNeitherConstructsNorCopiesAShip) {
  zCVhStationShipSettings station;
  const std::unique_ptr<zCVhStationShip> ship(station.CreateStationShip());
  for (zCMetaClass* meta : {zCVhPlayerShip::GetStaticMetaClass(), zCVhAIShip::GetStaticMetaClass(), zCVhStationShip::GetStaticMetaClass()}) {
    SCOPED_TRACE(meta->GetName().GetText());
    void* memory = meta->Alloc();
    EXPECT_EQ(meta->Construct(memory), nullptr);
    // The source is a real station ship for all three classes, so the null result does not come
    // from a missing source.
    EXPECT_EQ(meta->CopyConstruct(memory, ship.get()), nullptr);
    meta->Free(memory);
  }
}

// ---------------------------------------------------------------------------------------------------
// The player's ship.

TEST(zVhPlayerShip, CrossingThrustTenFromBelowCompletesTheAchievementOnceACrossing) {
  zSKindsRun run;
  run.manager.m_pPlayer = &run.profile;
  zCVhPlayerShip& ship = run.SpawnPlayer();
  ASSERT_TRUE(ship.m_oPlayerState == &zCVhPlayerShip::StatePlayerNormal);
  // A reference into the profile, so it shows what the ship writes during a step and can be reset
  // from here.
  bool& done = run.profile.m_abAchievementComplete[zCVhPlayerShip::kThrustAchievement];
  // The frame's thrust comes from the design's thrust force × the factor 1.
  const struct {
    zFloat thrust;
    bool clearFirst, completed;
  } frames[] = {
      {9.0f, false, false}, {11.0f, false, true},  // crosses
      {12.0f, true, false},                         // stays above: not asked again
      {10.0f, false, false},                        // at 10 is not below
      {9.5f, false, false},  {10.0f, false, true},  // crosses again at exactly 10
  };
  for (const auto& f : frames) {
    SCOPED_TRACE(f.thrust);
    if (f.clearFirst) done = false;
    // The ship reads its design through a pointer, so changing the design between steps changes
    // the thrust of the next frame.
    run.player.m_fShipThrustForce = f.thrust;
    run.Step(0.01f);
    EXPECT_EQ(done, f.completed);
    // Reset after each frame, so that a true value in the next one can only come from a crossing
    // in that frame. From 12 down to 10 gives none, because the frame before was not below 10.
    done = false;
  }
  // In normal flight the shown speed is the plain ratio, with none of the scaling that the ending
  // state applies.
  EXPECT_EQ(ship.m_fDisplaySpeed, ship.m_fSpeedRatio);
}

TEST(zVhPlayerShip, AtTheEndTheShipBrakesThenCoastsWithATenthOfTheDistanceLeft) {
  zSKindsRun run;
  // With an ending distance of 100, the covered distance reads as a percentage in the cases below.
  run.library.m_fEndingDist = 100.0f;
  zCVhPlayerShip& ship = run.SpawnPlayer();
  ship.PostPlayerCall(zCVhPlayerShip::kEndRunCall);
  // PostPlayerCall only queues the call; the change of state happens when the scene flushes it.
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(ship.m_oPlayerState == &zCVhPlayerShip::StatePlayerEnding);
  EXPECT_EQ(ship.m_fThrustFactor, -1.0f);
  // The shown share is what remains of the distance: 1 - 89 / 100 = 0.11 is still above a tenth,
  // so the ship keeps braking at -1, while 1 - 95 / 100 = 0.05 is below it and the factor becomes
  // 0.
  const struct {
    zFloat covered, factor, shownShare;
  } cases[] = {{0.0f, -1.0f, 1.0f}, {89.0f, -1.0f, 0.11f}, {95.0f, 0.0f, 0.05f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.covered);
    // The covered distance is set by hand and the state's update called directly, so each case is
    // checked without flying the distance.
    ship.m_fEndCovered = c.covered;
    ship.StatePlayerEnding(zCVhShip::kUpdate, &run.scene.m_oTime);
    EXPECT_EQ(ship.m_fThrustFactor, c.factor);
    EXPECT_NEAR(ship.m_fDisplaySpeed, ship.m_fSpeedRatio * c.shownShare, 1e-5f);
  }
  // A library without an ending distance divides by nothing: the ship coasts at once.
  run.library.m_fEndingDist = 0.0f;
  ship.StatePlayerEnding(zCVhShip::kUpdate, &run.scene.m_oTime);
  EXPECT_EQ(ship.m_fThrustFactor, 0.0f);
  EXPECT_EQ(ship.m_fDisplaySpeed, 0.0f);
}

TEST(zVhPlayerShip, ADestroyedShipComesBackWithItsDesignsHexesAndWaitsUnpowered) {
  zSKindsRun run;
  zCVhPlayerShip& ship = run.SpawnPlayer();
  // A speed other than zero, so that the zero expected after the rebuild shows a real reset.
  ship.m_fSpeedRatio = 1.5f;
  ship.DestroyAllHexes();
  run.Step(0.01f);  // no command hex left: destroyed
  ASSERT_TRUE(ship.IsInState(&zCVhShip::StateDying));
  // 2000 steps of 0.01 are 20 s of dying, during which an expired ship would have had time to
  // reach the destroy queue.
  for (int i = 0; i < 2000; ++i) run.Step(0.01f);
  EXPECT_TRUE(run.spawn.m_apShipsToDestroy.IsEmpty()) << "the player's ship is never queued";

  ship.PostPlayerCall(zCVhPlayerShip::kPlayerRebuildCall);  // the warm-up starts
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(ship.IsInState(&zCVhShip::StateFlying));
  EXPECT_TRUE(ship.m_oPlayerState == &zCVhPlayerShip::StatePlayerRebuild) << "passed on in the same flush";
  // The single hex of the 1 x 1 design is back, although DestroyAllHexes had removed it.
  EXPECT_EQ(ship.m_oHexes.GetCount(), 1u);
  EXPECT_TRUE(ship.m_bPowerCut);
  EXPECT_EQ(ship.m_fThrustFactor, 0.0f);
  EXPECT_EQ(ship.m_fSpeedRatio, 0.0f);
  EXPECT_EQ(ship.m_fDisplaySpeed, 0.0f);
  // One second passes without a change of state: the rebuild has no timer that ends it within that
  // time, and the resume call below is what brings the ship back to normal flight.
  for (int i = 0; i < 10; ++i) run.Step(0.1f);
  EXPECT_TRUE(ship.m_oPlayerState == &zCVhPlayerShip::StatePlayerRebuild) << "waits for the mission";

  ship.PostPlayerCall(zCVhPlayerShip::kResumeFlightCall);
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(ship.m_oPlayerState == &zCVhPlayerShip::StatePlayerNormal);
  EXPECT_FALSE(ship.m_bPowerCut);
  EXPECT_EQ(ship.m_fThrustFactor, 1.0f);
}

TEST(zVhPlayerShip, ReleasingTheShipDropsThePlayersPendingCalls) {
  zSKindsRun run;
  zCVhPlayerShip& ship = run.SpawnPlayer();
  ship.PostPlayerCall(zCVhPlayerShip::kEndRunCall);
  ship.PostPlayerCall(zCVhPlayerShip::kPlayerRebuildCall);
  // Both calls are still queued when the ship is deleted. If they stayed, the next flush would
  // call into a ship that no longer exists.
  run.spawn.DeleteShip(&ship);
  EXPECT_EQ(run.scene.m_oDeferredCalls.GetCount(), 0u);
}

// ---------------------------------------------------------------------------------------------------
// The AI ship.

TEST(zVhAIShip, SteeringHoldsTheSpeedAgainstTheDragAndAddsTheWantedShare) {
  zCVhAIShipSettings design;
  design.m_fShipNavFriction = 1.0f;
  design.m_fShipNavForce = 1.0f;
  // In the first case the wanted share is 0.5 / 1 and holding the speed adds 0.125, giving 0.625.
  // Braking at the same speed gives -0.5 + 0.125 = -0.375. In the second case the thruster limit
  // of 0 silences the z axis although the navigation limit is 1.
  const struct {
    const char* what;
    zCVec3 force, velocity;
    zFloat maxThruster, maxNavigation, navForce;
    zCVec3 input;
  } cases[] = {
      {"forward push over a held speed", {0, 0, 0.5f}, {0, 0, 0.5f}, 1, 1, 1, {0, 0, 0.625f}},
      {"no limit on the axis steers nothing", {0, 0, 0.5f}, {0, 0, 0}, 0, 1, 1, {0, 0, 0}},
      {"a negative limit neither", {0.5f, 0, 0.5f}, {0, 0, 0}, -1, -2, 1, {0, 0, 0}},
      {"braking against the motion", {0, 0, -0.5f}, {0, 0, 0.5f}, 1, 1, 1, {0, 0, -0.375f}},
      {"lateral, clamped to full", {4, 0, 0}, {-1, 0, 0}, 1, 2, 1, {1, 0, 0}},
      {"no force: nothing held", {0, 0, 0}, {0, 0, 3}, 1, 1, 0.01f, {0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    design.m_fMaxThrusterSteering = c.maxThruster;
    design.m_fMaxNavigationSteering = c.maxNavigation;
    design.m_fShipNavForce = c.navForce;
    // A fresh ship per case, so no input or velocity carries over from the one before.
    zCVhAIShip ship(&design);
    ship.m_v3Velocity = c.velocity;
    ship.ApplySteering(c.force);
    EXPECT_NEAR(ship.m_v3NavInput.m_fX, c.input.m_fX, 1e-6f);
    EXPECT_EQ(ship.m_v3NavInput.m_fY, 0.0f);
    EXPECT_NEAR(ship.m_v3NavInput.m_fZ, c.input.m_fZ, 1e-6f);
  }
}

TEST(zVhAIShip, ItHeadsAlongThePathAtTheSpeedOfItsState) {
  // With a step of 0.1 at the point's speed 5 the follower leads by 0.5. State 0 uses the normal
  // speed: 2 × 0.5 / 10 = 0.1, so the weighted force is 2 × 5.1 = 10.2. State 1 uses the attack
  // speed: 0.2 × 0.5 / 10 = 0.01, giving 10.02.
  const struct {
    zInt32 state;
    zFloat arrive, thrustFactor;
  } cases[] = {{0, 0.1f, 1.0f}, {1, 0.01f, 0.6f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    zSKindsRun run;
    run.ai.m_fNormalSpeed = 2.0f;
    run.ai.m_fAttackSpeed = 0.2f;
    run.ai.m_fBrakingDist = 10.0f;
    run.ai.m_fTargetWeight = 2.0f;
    zCVhSpawnData data;
    StraightPath(data, 5.0f, c.state);
    zCVhAIShip& ship = run.SpawnAi(zCVec3::Zero, &data);
    ASSERT_TRUE(ship.IsInState(&zCVhShip::StateFlying)) << "no track: flies at once";
    run.Step(0.1f);
    // The follower ran 0.5 ahead: its motion at the point's speed, 5, plus the arrival toward it,
    // min(speed, speed × 0.5 / 10).
    EXPECT_NEAR(ship.m_v3TargetForce.m_fZ, 2.0f * (5.0f + c.arrive), 1e-4f);
    EXPECT_EQ(ship.m_iPathState, c.state);
    EXPECT_GT(ship.m_v3NavInput.m_fZ, 0.0f);
    // Five more seconds let the ship pick up speed, since a single step moves it too little to
    // show progress.
    for (int i = 0; i < 50; ++i) run.Step(0.1f);
    EXPECT_GT(ship.m_v3Position.m_fZ, 1.0f) << "it moved along the path";
    EXPECT_EQ(ship.m_fThrustFactor, c.thrustFactor);
  }
}

TEST(zVhAIShip, WithoutAPathPointOnlyTheNeighboursPush) {
  zSKindsRun run;
  run.ai.m_oSeparationDef.m_fWeight = 1.0f;
  run.ai.m_oSeparationDef.m_fRadius = 10.0f;
  run.ai.m_oSeparationDef.m_bFullCircle = true;
  // Spawn data without any points and no spawn data at all are both covered here; neither may
  // produce a target force.
  zCVhSpawnData empty;
  zCVhAIShip& alone = run.SpawnAi(zCVec3::Zero, &empty);
  // Two units away, well within the separation radius of 10, and of another faction: the push does
  // not depend on the ships being on the same side.
  zCVhAIShip& other = run.SpawnAi(zCVec3(2.0f, 0.0f, 0.0f), nullptr, 0);
  run.Step(0.1f);
  for (zCVhAIShip* ship : {&alone, &other}) {
    EXPECT_EQ(ship->m_v3TargetForce, zCVec3::Zero);
    EXPECT_EQ(ship->m_iPathState, 0);
  }
  EXPECT_LT(alone.m_v3SeparationForce.m_fX, 0.0f) << "pushed away from its neighbour";
  EXPECT_GT(other.m_v3SeparationForce.m_fX, 0.0f);
  // The target adds zero, so the total has to equal the separation force exactly.
  EXPECT_EQ(alone.m_v3SteeringTotal, alone.m_v3SeparationForce);
}

TEST(zVhAIShip, ABoardingShipThatStopsAttackingRetractsItsChainOverOneSecond) {
  zSKindsRun run;
  run.ai.m_bBoardingShip = true;
  zCVhPlayerShip& player = run.SpawnPlayer();
  zCVhSpawnData data;
  // Speed 0 keeps the path point from running ahead, and state 1 is the attacking one.
  StraightPath(data, 0.0f, 1);
  zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 30.0f), &data);
  EXPECT_EQ(run.manager.m_apBoardingShips.GetCount(), 1u);
  // Two seconds, enough for the chain to extend and tighten fully.
  for (int i = 0; i < 40; ++i) run.Step(0.05f);
  EXPECT_TRUE(ship.m_bBoarding);
  EXPECT_EQ(ship.m_fChainExtension, 1.0f);
  EXPECT_EQ(ship.m_fChainTension, 1.0f);
  ASSERT_EQ(player.m_apBoarders.GetCount(), 1u);

  // Rewrites the points in the data the ship is already following, so the change is seen at the
  // next step.
  StraightPath(data, 0.0f, 0);  // the path no longer attacks
  run.Step(0.05f);
  EXPECT_FALSE(ship.m_bBoarding);
  EXPECT_TRUE(player.m_apBoarders.IsEmpty());
  // With the step above this makes four steps of 0.05, so 0.2 s of retracting.
  for (int i = 0; i < 3; ++i) run.Step(0.05f);
  EXPECT_EQ(ship.m_fChainTension, 0.0f) << "slack within 0.2 s";
  EXPECT_GT(ship.m_fChainExtension, 0.0f);
  // 19 steps in all, 0.95 s; the one after them completes the second. The tolerance at the end
  // allows for rounding in the repeated additions.
  for (int i = 0; i < 15; ++i) run.Step(0.05f);
  EXPECT_GT(ship.m_fChainExtension, 0.0f) << "still out after 0.95 s";
  run.Step(0.05f);
  EXPECT_LE(ship.m_fChainExtension, 1e-5f) << "in after 1 s";
}

TEST(zVhAIShip, AnArrivalWaitsForTheSlotThenArrivesWithoutItsCinematic) {
  zSKindsRun run;
  zCVhRunTrack track;
  track.m_fTrackPos = 50.0f;
  // With a track in the run a spawned ship starts in the waiting state instead of flying at once.
  run.manager.m_pTrack = &track;
  zCCinematicGo arrival;
  zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
  ship.m_fTrackDistance = 10.0f;
  ship.m_pArrivalCinematic = &arrival;
  ASSERT_TRUE(ship.IsInState(&zCVhShip::StateWaiting));
  run.manager.m_bHold = true;  // another ship's cinematic plays
  for (int i = 0; i < 5; ++i) run.Step(0.1f);
  EXPECT_TRUE(ship.IsInState(&zCVhShip::StateWaiting));
  EXPECT_TRUE(ship.m_bCinematicPending);
  // Once the slot is free a single step is enough to arrive, yet the cinematic is not played and
  // the pending mark is cleared.
  run.manager.m_bHold = false;
  run.Step(0.1f);
  EXPECT_TRUE(ship.IsInState(&zCVhShip::StateFlying));
  EXPECT_FALSE(ship.m_bCinematicPending);
  EXPECT_FALSE(arrival.Sc_HasEverPlayed());
  EXPECT_EQ(ship.m_pPlayingCinematic, nullptr);
  ASSERT_EQ(run.manager.m_apEngagedEnemies.GetCount(), 1u) << "a ship that waited joins the fight";
}

TEST(zVhAIShip, AShipWithoutAnArrivalCinematicArrivesAtOnceAndStartsNoFight) {
  zSKindsRun run;
  zCVhRunTrack track;
  track.m_fTrackPos = 50.0f;
  run.manager.m_pTrack = &track;
  // Unlike a ship that waited with a cinematic, this one has none, so it arrives without being
  // added to the engaged enemies and without taking the cinematic slot.
  zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
  run.Step(0.1f);
  EXPECT_TRUE(ship.IsInState(&zCVhShip::StateFlying));
  EXPECT_TRUE(run.manager.m_apEngagedEnemies.IsEmpty()) << "the fight music does not start";
  EXPECT_FALSE(run.manager.m_bHold);
}

TEST(zVhAIShip, TheFirstMeetingOfADesignIsAnnouncedOncePerProfile) {
  zSKindsRun run;
  run.manager.m_pPlayer = &run.profile;
  zCVhAIShipGo a, b, c;
  for (zCVhAIShipGo* go : {&a, &b, &c}) run.library.m_apAIShips.Append(go);
  run.ai.m_iDiscoveryIndex = 2;  // beyond the profile's list, which a save may have left short
  // One entry, while index 2 needs three. The list has to grow to the library's three designs, and
  // only the entry of the met design may be set.
  run.profile.m_aoAiShipThreatUnlock.Resize(1);
  run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
  ASSERT_EQ(run.profile.m_aoAiShipThreatUnlock.GetCount(), 3u) << "grown to the library's list";
  EXPECT_FALSE(run.profile.IsAiShipThreatUnlocked(0));
  EXPECT_FALSE(run.profile.IsAiShipThreatUnlocked(1));
  EXPECT_TRUE(run.profile.IsAiShipThreatUnlocked(2));
  // Kept as a reference, so the later counts see boxes added by further spawns.
  const zCTArray<zCVhMessageBox*>& messages = run.manager.m_oMessageBoxManager.GetBoxes();
  ASSERT_EQ(messages.GetCount(), 1u);
  EXPECT_TRUE(messages[0]->IsFloating());
  EXPECT_TRUE(messages[0]->m_bMoreButton);
  EXPECT_EQ(messages[0]->m_fDisplayTime, 10.0f);
  // Index 2 after the 20 general pages gives 20 + 2 = 22.
  EXPECT_EQ(messages[0]->m_iHelpIndex, 22) << "the design's help page after the 20 general ones";
  run.SpawnAi(zCVec3(0.0f, 0.0f, 60.0f));
  EXPECT_EQ(messages.GetCount(), 1u) << "met before: no message";

  // Index 7 does not fit a library list of three, so it must neither grow the profile's list nor
  // open a message.
  run.ai.m_iDiscoveryIndex = 7;  // past the library's list: reported, nothing changes
  run.SpawnAi(zCVec3(0.0f, 0.0f, 80.0f));
  EXPECT_EQ(run.profile.m_aoAiShipThreatUnlock.GetCount(), 3u);
  EXPECT_EQ(messages.GetCount(), 1u);
}

TEST(zVhAIShip, TheTenthDestroyedShipCompletesTheAchievementAndPiratesCount) {
  zSKindsRun run;
  run.manager.m_pPlayer = &run.profile;
  // Starting at 8 puts the two kills on either side of the limit: 9 leaves the achievement open,
  // 10 completes it.
  run.profile.m_uDestroyedShip = 8;
  for (zUInt32 expected : {9u, 10u}) {
    zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
    // Entering the dying state does the counting, so no step is needed before the checks.
    ship.SwitchState(&zCVhShip::StateDying);
    EXPECT_EQ(run.profile.m_uDestroyedShip, expected);
    EXPECT_EQ(run.profile.m_abAchievementComplete[14], expected >= 10);
  }
  EXPECT_EQ(run.manager.m_oRunData.m_auCounters[zCVhRunData::kPiratesDestroyed], 2u);
  EXPECT_FALSE(run.profile.m_abAchievementComplete[15]) << "no boarding design";
}

TEST(zVhAIShip, ADestroyedEngagedShipLeavesNoPointerInTheRunsLists) {
  zSKindsRun run;
  run.ai.m_bBoardingShip = true;
  zCVhAIShip& first = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
  run.manager.AddEngagedEnemy(&first);
  run.manager.AddEngagedEnemy(&first);  // arriving twice lists it once
  ASSERT_EQ(run.manager.m_apEngagedEnemies.GetCount(), 1u);
  ASSERT_EQ(run.manager.m_apBoardingShips.GetCount(), 1u);
  run.manager.m_pHoveredShip = &first;
  // Queueing does not delete the ship yet; FlushSpawns does. After that the reference first
  // dangles and must not be used, and the engaged list, the boarding list and the hovered pointer
  // all have to be free of it.
  run.spawn.QueueShipToDestroy(&first);
  run.manager.FlushSpawns();
  EXPECT_TRUE(run.manager.m_apEngagedEnemies.IsEmpty());
  EXPECT_TRUE(run.manager.m_apBoardingShips.IsEmpty());
  EXPECT_EQ(run.manager.m_pHoveredShip, nullptr);
  zCVhAIShip& second = run.SpawnAi(zCVec3(0.0f, 0.0f, 60.0f));
  run.manager.AddEngagedEnemy(&second);
  // The step runs the manager over its lists again, which would touch the deleted ship if a
  // pointer to it had stayed behind.
  run.Step(0.1f);
  EXPECT_EQ(run.manager.m_apEngagedEnemies.GetCount(), 1u);
}

TEST(zVhAIShip, ADestroyedShipPlaysItsCinematicOnlyInAFreeSlotWithoutBoarders) {
  const struct {
    const char* what;
    bool slotTaken, boarder;
    bool plays;
  } cases[] = {{"free", false, false, true}, {"slot taken", true, false, false}, {"a boarder left", false, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zSKindsRun run;
    zCCinematicGo destroyed;
    zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
    ship.m_pDestroyedCinematic = &destroyed;
    // The hold flag stands for the slot being used by another ship's cinematic.
    run.manager.m_bHold = c.slotTaken;
    // One entry in the boarding list is enough to block the cinematic, even when it is the dying
    // ship itself.
    if (c.boarder) run.manager.AddBoardingShip(&ship);
    ship.SwitchState(&zCVhShip::StateDying);
    EXPECT_EQ(ship.m_pPlayingCinematic == &destroyed, c.plays);
    EXPECT_EQ(run.manager.m_pTargetShip == &ship, c.plays);
    EXPECT_EQ(run.manager.m_bHold, c.plays || c.slotTaken);
    // Whoever plays, the pirates' crew line waits for no cinematic of this ship.
    EXPECT_EQ(run.manager.m_sPendingVoice.IsEmpty(), c.plays || c.slotTaken);
    ship.SwitchState(nullptr);  // leaving the state stops it and frees the slot
    EXPECT_EQ(ship.m_pPlayingCinematic, nullptr);
    // Leaving the state may free only a slot that this ship took. Where the slot was taken
    // beforehand, the hold has to survive.
    EXPECT_EQ(run.manager.m_bHold, c.slotTaken);
    EXPECT_EQ(run.manager.m_pTargetShip, nullptr);
  }
}

TEST(zVhAIShip, AShipOfACompanyOrOfAnotherFactionTriggersNoPirateLine) {
  // A company's ship of faction 2 still counts as a pirate but sets no voice line; a ship of
  // faction 0 does neither.
  const struct {
    zInt32 faction, company;
    bool line;
    zUInt32 pirates;
  } cases[] = {{2, -1, true, 1}, {2, 3, false, 1}, {0, -1, false, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.faction << " " << c.company);
    zSKindsRun run;
    run.ai.m_iCompanyIndex = c.company;
    zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f), nullptr, c.faction);
    ship.SwitchState(&zCVhShip::StateDying);
    EXPECT_EQ(!run.manager.m_sPendingVoice.IsEmpty(), c.line);
    EXPECT_EQ(run.manager.m_oRunData.m_auCounters[zCVhRunData::kPiratesDestroyed], c.pirates);
  }
}

TEST(zVhAIShip, ADestroyedBoardingDesignCompletesItsAchievementWithAPlayerShip) {
  zSKindsRun run;
  run.manager.m_pPlayer = &run.profile;
  run.ai.m_bBoardingShip = true;
  // Destroyed before any player ship exists, so the same design is seen first without and then
  // with the achievement's condition.
  zCVhAIShip& alone = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f));
  alone.SwitchState(&zCVhShip::StateDying);
  EXPECT_FALSE(run.profile.m_abAchievementComplete[15]) << "no player ship in the run";
  run.SpawnPlayer();
  zCVhAIShip& boarder = run.SpawnAi(zCVec3(0.0f, 0.0f, 60.0f));
  boarder.SwitchState(&zCVhShip::StateDying);
  EXPECT_TRUE(run.profile.m_abAchievementComplete[15]);
}

TEST(zVhAIShip, ThePointerRestingPastTheDelayRaisesTheAlertAndLeavingItEndsTheHover) {
  zSKindsRun run;
  run.library.m_f3dHoverToolTipDelay = 0.3f;
  zCVhSpawnData data;
  StraightPath(data, 1.0f, 0);
  zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f), &data);
  // OnTargeted adds the scene's step to the hover time, so the step is set directly and no Step is
  // needed. Two calls reach 0.2 s, the third reaches the delay of 0.3.
  run.scene.m_oTime.m_fDt = 0.1f;
  for (int i = 0; i < 2; ++i) ship.OnTargeted(zCVec3::Zero, zCVec2(10.5f, 20.7f));
  EXPECT_EQ(run.manager.m_pHoveredShip, &ship);
  EXPECT_FALSE(ship.m_bHoverShown) << "0.2 s of the 0.3";
  ship.OnTargeted(zCVec3::Zero, zCVec2(10.5f, 20.7f));
  EXPECT_TRUE(ship.m_bHoverShown);
  // The alert goes out as a deferred call: the hover already shows, but m_bAlert is checked after
  // the flush.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(ship.m_bAlert) << "the alert receiver heard true";
  EXPECT_EQ(ship.m_fAlertTimer, zCVhAIShip::kAlertTime);

  run.manager.m_pHoveredShip = nullptr;  // the pointer moved on
  // The ship notices in its own update that the manager no longer points to it, and resets hover
  // time, alert and shown flag there.
  run.Step(0.1f);
  EXPECT_FALSE(ship.m_bHoverShown);
  EXPECT_FALSE(ship.m_bAlert);
  EXPECT_EQ(ship.m_fHoverTime, 0.0f);

  // The flag is read from the spawn data at the time of targeting, so setting it after the spawn
  // still takes effect.
  data.m_bHideIndicator = true;  // a hidden ship is never hovered
  ship.OnTargeted(zCVec3::Zero, zCVec2(0.0f, 0.0f));
  EXPECT_EQ(run.manager.m_pHoveredShip, nullptr);
}

// The card of the hovered ship's design is shown at the pointer, over the HUD's other windows and
// kept on the screen, and hidden when the pointer moves on.
TEST(zVhAIShip, ThePointerRestingPastTheDelayShowsTheDesignsCardAtThePointerOnTheScreen) {
  zCUIManager ui;  // outlives the run, whose ships' cards live in its windows
  auto* desktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
  desktop->SetSize(1280, 720);
  zSKindsRun run;
  run.manager.m_oHudManager.m_bReadsCursorFile = false;
  // The layers have to exist before the ship is spawned, because the ship's card is placed in one
  // of them.
  run.manager.m_oHudManager.CreateLayers(desktop);
  zCUIWindow* front = run.manager.m_oHudManager.GetLayer("FrontLayer"_zl);
  // Equal to the step used below, so a single OnTargeted call already shows the card.
  run.library.m_f3dHoverToolTipDelay = 0.1f;
  zCVhSpawnData data;
  StraightPath(data, 1.0f, 0);
  zCVhAIShip& ship = run.SpawnAi(zCVec3(0.0f, 0.0f, 40.0f), &data);
  zCUIWindow* card = ship.m_pShipPicto;
  ASSERT_NE(card, nullptr);
  EXPECT_FALSE(card->IsVisible());
  zCUIWindow::SetParent(zCVhToolTip::New(), front);  // a later window of the same layer
  // Follows the sibling links to the end marker. The last child is the one drawn on top, so this
  // tells whether the card was brought to the front.
  auto last = [&] {
    zCUIWindow* child = front->GetFirstChild();
    while (!zCUIWindow::IsEnd(child->m_pNextSibling)) child = child->m_pNextSibling;
    return child;
  };
  ASSERT_NE(last(), card);

  run.scene.m_oTime.m_fDt = 0.1f;
  ship.OnTargeted(zCVec3::Zero, zCVec2(10.5f, 20.7f));
  EXPECT_TRUE(card->IsVisible());
  // The pointer position is cut to whole pixels, not rounded: 10.5 becomes 10 and 20.7 becomes 20.
  EXPECT_EQ(card->GetX(), 10);
  EXPECT_EQ(card->GetY(), 20);
  EXPECT_EQ(last(), card) << "drawn on top";
  // At y = 715 only 5 pixels remain above the lower edge of the 720 high desktop, so the card is
  // moved up until its bottom meets that edge.
  ship.OnTargeted(zCVec3::Zero, zCVec2(600.0f, 715.0f));
  ASSERT_GT(card->GetHeight(), 0);
  EXPECT_EQ(card->GetY(), 720 - card->GetHeight()) << "kept on the screen";

  run.manager.m_pHoveredShip = nullptr;  // the pointer moved on
  // Clearing the pointer alone hides nothing; the ship's next update does.
  run.Step(0.1f);
  EXPECT_FALSE(card->IsVisible());
}

