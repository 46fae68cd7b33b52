/*
 * Runs a sentry hex inside a small simulated battle and checks its laser, ion canon, drones and
 * abilities. zSSentryRun holds the run: a test first changes the settings, then calls MakeSentry,
 * then places missiles, starfighters or ships relative to the sentry's origin and steps time with
 * Frames. Abilities are started by invoking their use call directly, and the results are read from
 * the sentry's counters, timers and current mode, or from the targets. Much of the work passes
 * through the scene's deferred calls, so a test that steps outside Frames must flush them itself.
 * Positioning nodes made on the stack have to be unlinked before they go.
 */
#include "game/ship/zVhShipHexSentry.h"

#include "common/math/zRandom.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhStarfighterEntity.h"
#include "zVhAnimatedHexModel.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace zvhsentry_test {

// Slot numbers in the library's hex settings. The same number goes to Slot when the settings are
// stored and to Add when a hex is built from them.
enum : zInt32 { kSentry = 28, kWeapon = 4, kPlain = 0 };
constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

// A player ship with a sentry facing +Z at cell (0, 0); stand-in missiles listed in the run's
// projectile list (never launched: the sentry only reads them), and hostile starfighters and ships
// under faction 2's root.
struct zSSentryRun : zSVhKindRun {
  zSSentryRun() {
    // The slot owns the settings, and this pointer lets a test edit them. The tests do so before
    // MakeSentry, so that the sentry starts with the final values.
    settings = &Slot(kSentry, std::make_unique<zCVhShipHexSentryGo>())->m_oShipHexSettings;
    manager.m_oProjectileManager.m_pRunManager = &manager;
    // A fixed seed makes the random draws, such as the ion shot's pitch, the same in every run.
    zSrand(1);
  }
  ~zSSentryRun() {
    // The order of this teardown matters. Nodes are taken out from under the faction root while
    // both they and the root still exist, and only then are their owners destroyed. A test that
    // unlinks an enemy itself must also remove it from the enemies list, or it would be unlinked
    // here a second time.
    for (zCVhShip* enemy : enemies) zCVhGlobalPositioningNode::Unlink(&enemy->m_oPositioningNode, enemy->m_oPositioningNode.m_pParent);
    enemyShips.clear();
    fighters.DestroyAllEntities();
    // The group's node has a parent only if AddFighters was used, so there may be nothing to
    // unlink.
    if (fighters.m_aoPositioningNodes[0].m_pParent) {
      zCVhGlobalPositioningNode::Unlink(&fighters.m_aoPositioningNodes[0], fighters.m_aoPositioningNodes[0].m_pParent);
    }
    ship.reset();
    manager.m_oProjectileManager.Clear();
    // Comes last so that calls queued while the objects above were going away are dropped and not
    // run on targets that no longer exist.
    scene.m_oDeferredCalls.Clear();
  }

  // Builds the player's ship with the sentry and runs the queued calls before reading the beam's
  // position. AddMissile and most target positions are measured from origin, so this has to be
  // called before them.
  zCVhShipHexSentry* MakeSentry() {
    ship = MakeShip();
    sentry = Add<zCVhShipHexSentry>(*ship, kSentry, 0, 0);
    scene.FlushDeferredCalls();
    origin = sentry->GetBeamMatrix().GetTranslation();
    return sentry;
  }
  // A missile of the faction at the distance ahead of the sentry and the angle from +Z.
  zCVhProjectileMissile* AddMissile(zFloat distance, zFloat angle = 0.0f, zInt32 faction = 2) {
    auto* missile = new zCVhProjectileMissile(&missileKind, &manager.m_oProjectileManager);
    missile->m_iFaction = faction;
    // The angle is measured from +Z towards +X. With 12 and 0.3 the missile lies about 3.5 to the
    // side and 11.5 ahead.
    missile->SetPosition(origin + zCVec3(std::sin(angle), 0.0f, std::cos(angle)) * distance);
    // The list now holds the raw pointer, and the destructor's Clear empties that list. The
    // missile refers to missileKind, which as a field of the run outlives it.
    manager.m_oProjectileManager.m_apProjectiles.Append(missile);
    return missile;
  }
  void Frames(int count, zFloat dt) {
    for (int i = 0; i < count; ++i) Frame(*ship, dt);
  }
  // A drone sentry (no laser) trying a spawn every half second, its drones the library's starfighter.
  void ReadyDrones() {
    settings->m_bMissileSentry = false;
    settings->m_bDroneSentry = true;
    settings->m_iPlayerDroneIndex = 0;
    // Two tries a second means one every four frames of 0.125 s, the step the drone tests use.
    settings->m_fDroneSpawnRate = 2.0f;
    library.m_apRunEntities[0].Bind(&fighterKind, 0);
  }
  // Sets the hex nut and power figures to zero, so that a test can invoke the use call without
  // first giving the ship resources.
  static void Enable(zCVhShipHexSpecialAbilitySettings& ability, zFloat duration) {
    ability.m_bEnable = true;
    ability.m_fDuration = duration;
    ability.m_fHexNut = 0.0f;
    ability.m_uPower = 0;
  }
  // Hostile starfighters alive at the places.
  void AddFighters(const std::vector<zCVec3>& places) {
    // The first call sets up the group and links it under faction 2's root, and later calls only
    // add fighters. The parent pointer tells whether this was done, and the destructor relies on
    // the same sign.
    if (!fighters.m_aoPositioningNodes[0].m_pParent) {
      library.m_apRunEntities[0].Bind(&fighterKind, 0);
      fighterKind.m_oSettings.m_iLibraryIndex = 0;
      fighters.m_iFaction = 2;
      fighters.m_pRunManager = &manager;
      zCVhGlobalPositioningNode::AddChild(manager.GetFactionRoot(2), &fighters.m_aoPositioningNodes[0]);
    }
    for (const zCVec3& at : places) {
      auto* fighter = static_cast<zCVhStarfighterEntity*>(zVhSpawnRunEntity(manager, 0, fighters, at, zCVec3(0, 0, 1)));
      ASSERT_NE(fighter, nullptr);
      // Puts the fighter straight into its alive state, so a test need not run frames until it
      // gets there.
      fighter->SwitchState(&zCVhRunEntity::StateAlive);
    }
  }
  // A hostile ship with a plain hex and a weapon-kind hex.
  zCVhShip* AddEnemyShip(const zCVec3& at) {
    // Only prepares the weapon slot, and only once, so a second ship leaves the settings in use
    // alone. The ship itself starts without hexes, and the test adds those it needs.
    if (!library.GetShipHexSettings(kWeapon)) Slot(kWeapon, std::make_unique<zCVhShipHexGo>());
    auto enemy = std::make_unique<zCVhShip>(&design);
    enemy->m_pLibrary = &library;
    enemy->m_iFaction = 2;
    enemy->m_v3Position = at;
    enemy->Build();
    enemy->m_pRunManager = &manager;
    enemy->m_bStartInStandby = false;
    enemy->EnterRun();
    zCVhGlobalPositioningNode::AddChild(manager.GetFactionRoot(2), &enemy->m_oPositioningNode);
    // The raw pointer has to be taken before the next line, because the move leaves the local
    // pointer empty.
    enemies.push_back(enemy.get());
    enemyShips.push_back(std::move(enemy));
    return enemies.back();
  }

  // Not owned: it points into the object stored in the library's slot.
  zCVhShipHexSentrySettings* settings = nullptr;
  zCVhProjectileMissileSettings missileKind;
  zCVhStarfighterEntityGo fighterKind;
  zCVhRunEntityGroup fighters{nullptr};
  // Owns the hostile ships, while enemies below lists the ones still linked under the faction
  // root. A test that takes a ship out early has to keep the two in step.
  std::vector<std::unique_ptr<zCVhShip>> enemyShips;
  std::vector<zCVhShip*> enemies;
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHexSentry* sentry = nullptr;
  zCVec3 origin;
};

TEST(zVhShipHexSentry, TheSearchTakesTheNearestQualifyingMissileAndTheFirstOfEqualOnes) {
  zStartProgramRegistry();
  zCVhProjectileMissileSettings kind;
  zCVhProjectileLaserSettings laserKind;
  zCVhProjectileManager manager;
  std::vector<std::unique_ptr<zCVhProjectile>> owned;
  // Pointers handed out here stay valid while the vector grows, since it moves the owners and not
  // the projectiles.
  const auto missile = [&](zFloat x, zFloat z, zInt32 faction = 2) {
    owned.push_back(std::make_unique<zCVhProjectileMissile>(&kind, &manager));
    owned.back()->m_iFaction = faction;
    owned.back()->SetPosition(zCVec3(x, 0.0f, z));
    return owned.back().get();
  };
  // The range is open at the near end and closed at the far end: with limits 5 and 25, a missile
  // at exactly 5 is refused and one at exactly 25 is taken.
  zCVhProjectile* atMin = missile(0, 5);
  zCVhProjectile* atMax = missile(0, 25);
  zCVhProjectile* ahead = missile(0, 10);
  zCVhProjectile* aside = missile(6, 8);  // also 10 away, within the sector
  zCVhProjectile* nearer = missile(0, 9);
  zCVhProjectile* own = missile(0, 7, 1);
  zCVhProjectile* behind = missile(0, -8);
  // Its angle from +Z is about 66 degrees, past the half angle of 60, while its distance of about
  // 9.8 is within range. Only the sector can refuse it.
  zCVhProjectile* wide = missile(9, 4);  // outside a 120-degree sector
  owned.push_back(std::make_unique<zCVhProjectileLaser>(&laserKind, &manager));
  zCVhProjectile* laser = owned.back().get();
  laser->m_iFaction = 2;
  laser->SetPosition(zCVec3(0, 0, 8));
  // Close, hostile and straight ahead, so its state is the only reason to pass over it. Each entry
  // of the last case fails for one reason of its own in the same way.
  zCVhProjectile* dying = missile(0, 6);
  dying->SetState(&zCVhProjectile::StateDying);
  struct zSCase {
    const char* what;
    std::vector<zCVhProjectile*> list;
    zCVhProjectile* expected;
  };
  const zSCase cases[] = {
      {"exactly at the minimum range", {atMin}, nullptr},
      {"exactly at the maximum range", {atMax}, atMax},
      {"two at the same distance: the first met", {ahead, aside}, ahead},
      {"two at the same distance, the other way round", {aside, ahead}, aside},
      {"a later one strictly nearer", {ahead, nearer}, nearer},
      {"own faction, behind, outside the sector, not a missile, dying", {own, behind, wide, laser, dying}, nullptr},
  };
  // The search compares cosines, so it is given the cosine of half the sector: for 120 degrees
  // that is cos 60, or 0.5.
  const zFloat cosHalf = std::cos(2.0943952f * 0.5f);
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zCTArray<zCVhProjectile*> list;
    // The search keeps the first of equal candidates, so the order of appending is part of the
    // case.
    for (zCVhProjectile* p : c.list) list.Append(p);
    EXPECT_EQ(zVhFindSentryMissile(list, zCVec3(0, 0, 0), zCVec3(0, 0, 1), cosHalf, 5.0f, 25.0f, 1), c.expected);
  }
}

TEST(zVhShipHexSentry, TheLaserFiresOnceASecondAndFourTimesDuringOverloadAndItsBeamShowsFor02s) {
  zSSentryRun run;
  run.Enable(run.settings->m_oOverloadAbilitySettings, 2.0f);
  auto* sentry = run.MakeSentry();
  ASSERT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateWorking);
  zCVhProjectileMissile* missile = run.AddMissile(15.0f);
  // The missile is always there: destroyed, it comes back for the next shot.
  const auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      run.Frames(1, 0.125f);
      // Clearing the state turns the missile from dying back into a valid target. Without this the
      // first shot would use it up and later shots would have nothing to aim at.
      missile->m_pfnState = nullptr;
    }
  };
  frames(1);
  EXPECT_EQ(sentry->m_uLaserShots, 1u);
  // In the frame of the shot the timer still has its full value. The next frame takes 0.125 off
  // and leaves 0.075, and the one after that stops at 0 and does not go negative.
  EXPECT_EQ(sentry->m_fLaserTimer, 0.2f);
  frames(1);
  EXPECT_FLOAT_EQ(sentry->m_fLaserTimer, 0.075f);
  frames(1);
  EXPECT_EQ(sentry->m_fLaserTimer, 0.0f) << "the beam is gone after 0.2 s";
  // This makes 16 frames, or 2 s, in all. Shots fall in frames 1 and 9, and the third would come
  // in frame 17.
  frames(13);
  EXPECT_EQ(sentry->m_uLaserShots, 2u) << "at 0 and 1 s";
  sentry->m_oOverloadRt.m_oUseCall.Invoke(nullptr);
  ASSERT_TRUE(zCVhShipHex::IsSpecialAbilityActive(sentry->m_oOverloadRt));
  const zUInt before = sentry->m_uLaserShots;
  // Eight frames are one second, and at four shots a second the laser fires every other frame. The
  // Overload lasts 2 s, so it covers the whole count.
  frames(8);
  EXPECT_EQ(sentry->m_uLaserShots - before, 4u) << "four a second while Overload runs";
}

TEST(zVhShipHexSentry, ALaserShotDestroysTheMissileOrWithDeviationSendsItStraightAheadForTheSentrysSide) {
  zSSentryRun run;
  run.Enable(run.settings->m_oDeviationAbilitySettings, 5.0f);
  auto* sentry = run.MakeSentry();
  zCVhProjectileMissile* first = run.AddMissile(15.0f);
  run.Frames(1, 0.125f);
  EXPECT_TRUE(first->IsInState(&zCVhProjectile::StateDying));

  sentry->m_oDeviationRt.m_oUseCall.Invoke(nullptr);
  // Clears the wait left by the first shot, so the next frame fires without a second passing.
  sentry->m_fLaserCoolDown = 0.0f;
  zCVhProjectileMissile* second = run.AddMissile(12.0f, 0.3f);
  run.Frames(1, 0.125f);
  EXPECT_FALSE(second->IsInState(&zCVhProjectile::StateDying)) << "turned, not destroyed";
  EXPECT_EQ(second->m_iFaction, 1);
  EXPECT_EQ(second->m_iQueryLayer, 5) << "it strikes what the player's shots strike";
  // No enemy was placed, so the missile is sent to a point 100 ahead of the sentry along its
  // flattened forward direction. Only X and Z follow the sentry, and the height is the fixed 0.6.
  const zCVec3 forward = zCVhShipHexSentry::FlatForward(sentry->GetBeamMatrix());
  EXPECT_NEAR(second->m_v3Aim.m_fX, run.origin.m_fX + 100.0f * forward.m_fX, 1e-3f);
  EXPECT_NEAR(second->m_v3Aim.m_fZ, run.origin.m_fZ + 100.0f * forward.m_fZ, 1e-3f);
  EXPECT_EQ(second->m_v3Aim.m_fY, 0.6f);
  // Two seconds would allow further shots at one a second. The count stays at 2 because the turned
  // missile now has the sentry's own faction.
  run.Frames(16, 0.125f);
  EXPECT_EQ(sentry->m_uLaserShots, 2u) << "a missile of its own side is no target";
}

TEST(zVhShipHexSentry, DronePlacesSpreadOverTheSectorAndOneDroneLeavesPerTry) {
  struct zSCase {
    zUInt count;
    std::vector<zFloat> degrees;
  };
  const zFloat half = 2.0943952f * 0.5f;
  // The first and last slots sit on the sector's edges and the rest divide it evenly, so the step
  // is 120 / (count - 1) degrees: 40 for four drones and 60 for three. Two is the lowest count the
  // settings let through.
  for (const zSCase& c : {zSCase{4, {-60, -20, 20, 60}}, zSCase{2, {-60, 60}}, zSCase{3, {-60, 0, 60}}}) {
    for (zUInt i = 0; i < c.count; ++i) {
      EXPECT_NEAR(zCVhShipHexSentry::GetDroneSlotAngle(i, c.count, -half, half) * 180.0f / kPi, c.degrees[i], 1e-3f);
    }
  }

  zSSentryRun run;
  run.ReadyDrones();
  auto* sentry = run.MakeSentry();
  run.Frames(1, 0.125f);
  EXPECT_EQ(sentry->m_uDronesSpawned, 1u) << "one drone per try";
  const zCVec3 forward = zCVhShipHexSentry::FlatForward(sentry->GetBeamMatrix());
  // Slot angles are relative to where the sentry faces, so its own heading is subtracted from each
  // measured direction.
  const zFloat ahead = std::atan2(forward.m_fX, forward.m_fZ);
  const zFloat expected[4] = {-60, -20, 20, 60};
  for (zUInt i = 0; i < 4; ++i) {
    const zCVec3 offset = sentry->m_aoSlots[i].m_v3Place - sentry->GetBeamMatrix().GetTranslation();
    EXPECT_NEAR(std::sqrt(offset.m_fX * offset.m_fX + offset.m_fZ * offset.m_fZ), 20.0f, 1e-3f);
    EXPECT_NEAR((std::atan2(offset.m_fX, offset.m_fZ) - ahead) * 180.0f / kPi, expected[i], 1e-2f) << i;
    // All four slots have a place and a group from the first frame, although only the first holds
    // a drone.
    ASSERT_NE(sentry->m_aoSlots[i].m_pGroup, nullptr);
  }
  EXPECT_FALSE(sentry->m_aoSlots[4].m_bUsed);
  EXPECT_EQ(sentry->m_aoSlots[0].m_pGroup->m_apEntities.GetCount(), 1u);
  run.Frames(4, 0.125f);
  EXPECT_EQ(sentry->m_uDronesSpawned, 2u) << "the next try half a second later fills the next slot";
  EXPECT_EQ(sentry->m_aoSlots[1].m_pGroup->m_apEntities.GetCount(), 1u);
  // Another 5 s would allow ten more tries, but the number stays at the default count of 4 because
  // every slot is taken.
  run.Frames(40, 0.125f);
  EXPECT_EQ(sentry->m_uDronesSpawned, 4u) << "no more drones than slots";
}

// A released drone's slot group hears of it through its activation before the drone does, both
// through the call queue.
TEST(zVhShipHexSentry, ReleasingADroneNotifiesItsSlotGroupAndThenTheDrone) {
  zSSentryRun run;
  run.ReadyDrones();
  auto* sentry = run.MakeSentry();
  // The first drone leaves in the first frame and the next try is due half a second later, so
  // after four frames the following update is the one that spawns.
  run.Frames(4, 0.125f);
  ASSERT_EQ(sentry->m_uDronesSpawned, 1u);
  // The next try, in a frame whose calls stay queued: without a model the drone leaves at once.
  run.ship->Update(zSTimePair{0.125f, 0.0f});
  ASSERT_EQ(sentry->m_uDronesSpawned, 2u);
  zCVhRunEntityGroup* group = sentry->m_aoSlots[1].m_pGroup;
  ASSERT_EQ(group->m_apEntities.GetCount(), 1u);
  zCVhRunEntity* drone = group->m_apEntities[0];
  std::vector<const void*> heard;
  const auto& calls = run.scene.m_oDeferredCalls;
  for (auto* node = calls.Begin(); !calls.AtEnd(node); node = node->m_pNext) {
    const void* target = node->GetPayload()->m_pTarget;
    // Other calls may be queued as well, so only the two of interest are recorded, in the order in
    // which they would run.
    if (target == &group->m_aoCallbacks[zCVhRunEntityGroup::kCallAlive] || target == &drone->m_oSpawnedCall) heard.push_back(target);
  }
  EXPECT_EQ(heard, (std::vector<const void*>{&group->m_aoCallbacks[zCVhRunEntityGroup::kCallAlive], &drone->m_oSpawnedCall}));
  // The group changes state only when its queued call runs, so the flush has to come before this
  // check.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(group->IsInState(&zCVhRunEntityGroup::Engaged));
}

// On a model, the ion canon's bone turns to the controller's angle and the "gatling" bone spins on
// top of it before the skinning; the range's pose stays the animation's own, and the firing point
// rides the spinning barrels.
TEST(zVhShipHexSentry, OnAModelTheCanonTurnsToTheAimAndTheGatlingSpinsWhileTheRangeStays) {
  zSSentryRun run;
  zSVhAnimatedHexModel model({{"root", -1, {0, 0, 0}}, {"weapon", 0, {0, 0.5f, 0}}, {"gatling", 1, {0, 0.5f, 0.5f}}},
                             {{"firing1", "gatling"}});
  // The model must be bound before the sentry is made, since the sentry looks up its bones and
  // firing point when it starts.
  model.Bind(*run.settings, run.ship);
  run.settings->m_bMissileSentry = false;
  run.settings->m_bIonCanon = true;
  run.settings->m_oIonShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
  auto* sentry = run.MakeSentry();
  ASSERT_TRUE(sentry->m_bAnimated);
  EXPECT_EQ(sentry->m_iGatlingBone, 2);
  // A bare positioning node serves as the enemy. It stands 20 away and 0.4 radians off the
  // sentry's forward direction.
  zCVhGlobalPositioningNode target;
  target.m_iKind = 4;
  target.m_bHasPosition = true;
  target.m_v3Position = sentry->GetWorldCentre() + zCVec3(std::sin(0.4f), 0.0f, std::cos(0.4f)) * 20.0f;
  zCVhGlobalPositioningNode::AddChild(run.manager.GetFactionRoot(2), &target);
  run.Frames(30, 0.05f);
  // The target is a local variable, so it is unlinked before the asserts below. A failing assert
  // returns from the test at once and would leave the faction root pointing at a dead node.
  zCVhGlobalPositioningNode::Unlink(&target, run.manager.GetFactionRoot(2));
  const zFloat a = sentry->m_oIonController.m_fAngle;
  const zFloat r = sentry->m_fGatlingAngle;
  // With an angle near zero the turned and unturned poses would agree, and the matrix checks below
  // would prove nothing.
  ASSERT_GT(std::fabs(a), 0.1f) << "the canon turned towards the target";
  ASSERT_GT(sentry->m_fGatlingSpeed, 0.0f) << "on target the barrels spin";
  const zCTArray<zCMatrix4>& bones = sentry->GetBodyPalette()->m_vMatrices;
  ASSERT_EQ(bones.GetCount(), 3u);
  // These are the X and Z axes after a turn by a about the vertical, and the rows of a bone matrix
  // are compared with them.
  const zCVec3 turnedX(std::cos(a), 0.0f, -std::sin(a)), turnedZ(std::sin(a), 0.0f, std::cos(a));
  zExpectNearVec(bones[1].GetRow(2), turnedZ, "the canon's forward follows the angle");
  // The barrels sit 0.5 above the root and 0.5 in front of the canon's bone. With a turn of 0.4
  // that is about (0.19, 0.5, 0.46), so the offset turns with the parent bone.
  zExpectNearVec(bones[2].GetTranslation(), zCVec3(0, 0.5f, 0) + turnedZ * 0.5f, "the barrels swing with the canon");
  // The spin is applied in the canon's turned frame: the barrels' X axis moves from the turned X
  // towards the vertical by r. If the spin ignored the turn, this axis would not agree.
  zExpectNearVec(bones[2].GetRow(0), turnedX * std::cos(r) + zCVec3(0, 1, 0) * std::sin(r), "the barrels spin about their length");
  zExpectNearVec(sentry->GetSecondPalette()->m_vMatrices[1].GetRow(2), zCVec3(0, 0, 1), "the range's pose is the animation's own");
  EXPECT_EQ(sentry->m_oWeapon.m_iBone, 1);
  EXPECT_EQ(sentry->m_oFiring.m_iBone, 2) << "the firing point rides the barrels";
}

TEST(zVhShipHexSentry, TheIonPitchRisesPerShotToTheCapAndIsDrawnAgainOffTarget) {
  zSSentryRun run;
  run.settings->m_bMissileSentry = false;
  run.settings->m_bIonCanon = true;
  // At 100 shots a second and frames of 0.01 s, a shot is due each frame, so the number of shots
  // equals the number of frames.
  run.settings->m_oIonShootSettings.m_fShootFreq = 100.0f;
  run.settings->m_oIonShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
  auto* sentry = run.MakeSentry();
  zCVhGlobalPositioningNode target;
  target.m_iKind = 4;
  target.m_bHasPosition = true;
  target.m_v3Position = run.origin + zCVec3(0.0f, 0.0f, 20.0f);
  zCVhGlobalPositioningNode::AddChild(run.manager.GetFactionRoot(2), &target);
  run.Frames(1, 0.01f);
  const zFloat first = sentry->m_fPitch;
  EXPECT_GE(first, 0.95f);
  run.Frames(1, 0.01f);
  EXPECT_NEAR(sentry->m_fPitch - first, 0.005f, 1e-6f);
  // From a start of at least 0.95, steps of 0.005 reach the cap of 1.05 in at most 20 shots, so 40
  // frames are more than enough.
  run.Frames(40, 0.01f);
  EXPECT_EQ(sentry->m_fPitch, 1.05f);
  EXPECT_EQ(sentry->m_uIonShots, 42u) << "one shot a frame at most";
  zCVhGlobalPositioningNode::Unlink(&target, run.manager.GetFactionRoot(2));
  // Without a target the pitch is drawn again from 0.95 up to but not including 1, and several
  // frames are checked because a single draw could fall in the range by chance.
  for (int i = 0; i < 20; ++i) {
    run.Frames(1, 0.01f);
    EXPECT_GE(sentry->m_fPitch, 0.95f);
    EXPECT_LT(sentry->m_fPitch, 1.0f);
  }
  EXPECT_EQ(sentry->m_uIonShots, 42u);
}

TEST(zVhShipHexSentry, DefenseBoostStrengthensTheIonShotsWhileItRuns) {
  for (bool boost : {false, true}) {
    SCOPED_TRACE(boost);
    zSSentryRun run;
    zCVhProjectileLaserGo laser;
    run.library.m_apProjectiles[0].Bind(&laser, 0);
    run.settings->m_bMissileSentry = false;
    run.settings->m_bIonCanon = true;
    run.settings->m_oIonShootSettings.m_iPlayerProjectileIndex = 0;
    run.settings->m_oIonShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
    run.settings->m_fParalyzeBoost = 1.5f;
    // A shot every frame: the passive ability is found usable at the end of the first.
    run.settings->m_oIonShootSettings.m_fShootFreq = 100.0f;
    zCVhShipHexSpecialAbilitySettings& defense = run.settings->m_oDefenseBoostAbilitySettings;
    run.Enable(defense, 0.0f);
    defense.m_bPassive = true;
    // Must follow Enable, which switches the ability on unconditionally. This line gives the run
    // without the boost its disabled state.
    defense.m_bEnable = boost;
    run.MakeSentry();
    zCVhGlobalPositioningNode target;
    target.m_iKind = 4;
    target.m_bHasPosition = true;
    target.m_v3Position = run.origin + zCVec3(0.0f, 0.0f, 20.0f);
    zCVhGlobalPositioningNode::AddChild(run.manager.GetFactionRoot(2), &target);
    // The first shot may leave before the ability counts as usable, so a second frame is needed
    // and the newest projectile is the one examined.
    run.Frames(2, 0.01f);
    zCVhGlobalPositioningNode::Unlink(&target, run.manager.GetFactionRoot(2));
    // Guards the index below, which would wrap around if the list were empty.
    ASSERT_GE(run.manager.m_oProjectileManager.GetCount(), 1u);
    EXPECT_EQ(run.manager.m_oProjectileManager.m_apProjectiles[run.manager.m_oProjectileManager.GetCount() - 1]->m_fDamageFactor,
              boost ? 1.5f : 1.0f);
  }
}

TEST(zVhShipHexSentry, AnEmpWaveReachesEveryHostileShipAndStarfighterHoweverFarAndOnlyWeaponHexes) {
  zSSentryRun run;
  run.Enable(run.settings->m_oEmpAbilitySettings, 2.5f);
  run.settings->m_fEmpWavePeriod = 1.0f;
  auto* sentry = run.MakeSentry();
  // Both targets stand far outside the weapons' ranges, and the fighter is also behind the sentry,
  // so neither distance nor sector may limit the wave.
  zCVhShip* enemy = run.AddEnemyShip(zCVec3(0.0f, 0.0f, 5000.0f));
  zCVhShipHex* weapon = run.Add<zCVhShipHex>(*enemy, kWeapon, 0, 0);
  zCVhShipHex* plain = run.Add<zCVhShipHex>(*enemy, kPlain, 1, 0);
  run.scene.FlushDeferredCalls();
  run.AddFighters({zCVec3(3000.0f, 0.0f, -3000.0f)});
  auto* fighter = static_cast<zCVhStarfighterEntity*>(run.fighters.m_apEntities[0]);
  // Confirms the fighter's normal state first, so that the disabled state seen later must come
  // from the wave.
  ASSERT_TRUE(fighter->m_pfnSubState == &zCVhStarfighterEntity::Behave);
  sentry->m_oEmpRt.m_oUseCall.Invoke(nullptr);
  EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateEmpWaves);
  EXPECT_EQ(sentry->m_uEmpWaves, 1u) << "a first wave at once";
  // The effects on the hexes and the fighter are looked for only after the queued calls have run,
  // while the wave counter rises within the use call itself.
  run.scene.FlushDeferredCalls();
  EXPECT_TRUE(weapon->IsWork(&zCVhShipHex::StateDisabled));
  EXPECT_FALSE(plain->IsWork(&zCVhShipHex::StateDisabled));
  EXPECT_TRUE(fighter->m_pfnSubState == &zCVhStarfighterEntity::BehaveDisabled);
  run.Frames(8, 0.125f);
  EXPECT_EQ(sentry->m_uEmpWaves, 2u) << "a wave each period";
  // With a duration of 2.5 s and a period of 1 s, waves go out at 0, 1 and 2 s. By now 3 s have
  // passed, and the ability ended before a fourth was due.
  run.Frames(16, 0.125f);
  EXPECT_EQ(sentry->m_uEmpWaves, 3u);
  EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateWorking) << "back to work once EMP ends";
}

TEST(zVhShipHexSentry, AnIffActivationJammingFiveStarfightersCompletesTheAchievementAndItsRangeGoesAfter1s) {
  // Four and five lie on either side of the achievement's threshold.
  for (zUInt count : {4u, 5u}) {
    SCOPED_TRACE(count);
    zSSentryRun run;
    run.Enable(run.settings->m_oIffJammerAbilitySettings, 3.0f);
    run.settings->m_bIonCanon = true;
    run.settings->m_oIonShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
    auto* sentry = run.MakeSentry();
    std::vector<zCVec3> places;
    for (zUInt i = 0; i < count; ++i) places.push_back(run.origin + zCVec3(zFloat(i) - 2.0f, 0.0f, 20.0f));
    // Added last, so it has the index count in the group's list, and the check after the loop can
    // show that it was left alone.
    places.push_back(run.origin + zCVec3(0.0f, 0.0f, -20.0f));  // behind: outside the sector
    run.AddFighters(places);
    sentry->m_oIffJammerRt.m_oUseCall.Invoke(nullptr);
    EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateIffJammer);
    // The tally leaves out the fighter behind. Otherwise the run with four would count five and
    // complete the achievement.
    EXPECT_EQ(sentry->m_uLastJammed, count);
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhShipHexSentry::kIffAchievement], count >= 5);
    for (zUInt i = 0; i < count; ++i) {
      EXPECT_TRUE(static_cast<zCVhStarfighterEntity*>(run.fighters.m_apEntities[i])->m_bConverted) << i;
    }
    EXPECT_FALSE(static_cast<zCVhStarfighterEntity*>(run.fighters.m_apEntities[count])->m_bConverted);
    // Seven frames make 0.875 s, and the eighth brings the time to exactly 1 s. The mode goes on
    // after that until the 3 s of the ability are over.
    run.Frames(7, 0.125f);
    EXPECT_GT(sentry->m_fModeTimer, 0.0f);
    run.Frames(1, 0.125f);
    EXPECT_LE(sentry->m_fModeTimer, 0.0f) << "the jammer's range clears after 1 s";
    run.Frames(20, 0.125f);
    EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateWorking);
  }
}

TEST(zVhShipHexSentry, TheSecondaryButtonOrEscapeLeavesTheGravityBeamAndAPickRefusesCommandHexes) {
  zSSentryRun run;
  run.Enable(run.settings->m_oGravityBeamAbilitySettings, 2.0f);
  run.settings->m_bIonCanon = true;
  run.settings->m_oIonShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
  auto* sentry = run.MakeSentry();
  sentry->m_oGravityBeamRt.m_oUseCall.Invoke(nullptr);
  EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateGravityBeam);
  EXPECT_TRUE(sentry->m_bTargeting);
  run.manager.m_oInput.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown = 1;
  run.Frames(1, 0.125f);
  EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateWorking);
  EXPECT_FALSE(sentry->m_bTargeting);
  // The test sets key states by hand and has to release them by hand. A key left down would end
  // the next targeting in its first frame.
  run.manager.m_oInput.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown = 0;

  // A primary click on nothing leaves too, and unpaid.
  sentry->m_oGravityBeamRt.m_oUseCall.Invoke(nullptr);
  // A point 500 ahead has no hex under it, so the click finds nothing to pick. The ability must
  // then not count as active.
  run.manager.m_oInput.m_v3GroundPoint = run.origin + zCVec3(0.0f, 0.0f, 500.0f);
  run.manager.m_oInput.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown = 1;
  run.Frames(1, 0.125f);
  EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateWorking);
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(sentry->m_oGravityBeamRt));
  run.manager.m_oInput.m_aoKeys[zSVhRunInput::kPrimary].m_bWentDown = 0;

  // Hexes of a hostile ship ahead: a plain one is picked and marked, none outside the canon's reach.
  zCVhShip* enemy = run.AddEnemyShip(run.origin + zCVec3(0.0f, 0.0f, 20.0f));
  zCVhShipHex* plain = run.Add<zCVhShipHex>(*enemy, kPlain, 0, 0);
  run.scene.FlushDeferredCalls();
  sentry->m_oGravityBeamRt.m_oUseCall.Invoke(nullptr);
  EXPECT_EQ(sentry->PickEnemyHex(plain->GetWorldCentre()), plain);
  // The same hex is hostile and present, but the point asked for lies 100 beyond it, so the pick
  // returns null.
  EXPECT_EQ(sentry->PickEnemyHex(plain->GetWorldCentre() + zCVec3(0.0f, 0.0f, 100.0f)), nullptr);
  run.manager.m_oInput.m_v3GroundPoint = plain->GetWorldCentre();
  run.Frames(1, 0.125f);
  EXPECT_EQ(sentry->m_pPickedHex, plain);
  EXPECT_TRUE(plain->m_bSelected);
  // The cursor is now over a window, and the secondary button must leave the targeting all the
  // same.
  run.manager.m_oInput.m_bCursorOverWindow = true;
  run.manager.m_oInput.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown = 1;
  run.Frames(1, 0.125f);
  EXPECT_TRUE(sentry->m_pfnMode == &zCVhShipHexSentry::StateWorking);
  EXPECT_EQ(sentry->m_pPickedHex, nullptr);
  EXPECT_FALSE(plain->m_bSelected) << "the pick is unmarked on leaving";
  run.manager.m_oInput.m_bCursorOverWindow = false;
  run.manager.m_oInput.m_aoKeys[zSVhRunInput::kSecondary].m_bWentDown = 0;

  // A picked hex whose ship goes is forgotten, never read again.
  sentry->m_oGravityBeamRt.m_oUseCall.Invoke(nullptr);
  run.Frames(1, 0.125f);
  ASSERT_EQ(sentry->m_pPickedHex, plain);
  zCVhGlobalPositioningNode::Unlink(&enemy->m_oPositioningNode, enemy->m_oPositioningNode.m_pParent);
  // The ship's node was unlinked on the line above, so the list is emptied to keep the run's
  // destructor from doing it again.
  run.enemies.clear();
  enemy->LeaveRun();
  enemy->Release();
  // The pick must be dropped when the ship is released, before it is destroyed on the next line.
  // The last frame then updates the sentry with the hex's memory gone.
  EXPECT_EQ(sentry->m_pPickedHex, nullptr);
  run.enemyShips.clear();
  run.Frames(1, 0.125f);
}

TEST(zVhShipHexSentry, DeviationAimsTheMissileAtTheNearestEnemyOfTheWidenedSector) {
  zSSentryRun run;
  run.Enable(run.settings->m_oDeviationAbilitySettings, 5.0f);
  auto* sentry = run.MakeSentry();
  sentry->m_oDeviationRt.m_oUseCall.Invoke(nullptr);
  // Beyond the laser's 25 m but within five times it; the farther one and the one behind lose.
  run.AddFighters({run.origin + zCVec3(0.0f, 0.0f, 110.0f), run.origin + zCVec3(10.0f, 0.0f, 60.0f),
                   run.origin + zCVec3(0.0f, 0.0f, -30.0f)});
  zCVhProjectileMissile* missile = run.AddMissile(12.0f);
  run.Frames(1, 0.125f);
  ASSERT_EQ(sentry->m_uLaserShots, 1u);
  // Index 1 follows from the order in which the fighters were added above.
  const zCVec3 nearest = run.fighters.m_apEntities[1]->m_v3Position;
  EXPECT_NEAR(missile->m_v3Aim.m_fX, nearest.m_fX, 1e-3f);
  EXPECT_NEAR(missile->m_v3Aim.m_fZ, nearest.m_fZ, 1e-3f);
  EXPECT_EQ(missile->m_v3Aim.m_fY, 0.6f);
}

zUInt32 Vertices(const zCVhManualMesh& mesh) {
  const auto* buffer = static_cast<const zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek());
  // A mesh without a buffer counts as having no vertices, so a caller can test a mesh that was
  // made but not yet filled.
  return buffer ? buffer->m_oTriMesh.m_aVertices.GetCount() : 0;
}

// The start makes the ion canon's and the drone launcher's range meshes on the hex's node in the
// library's materials of the ship's side (the range and angle materials differ by side, the full
// range is shared), the selected sentry shows the ion range, and the stop lets every mesh go.
TEST(zVhShipHexSentry, TheStartMakesTheControllersRangeMeshesInTheSidesMaterialsAndTheStopLetsThemGo) {
  struct zSCase {
    zInt32 faction;
    zInt32 slots[3];
  };
  // Each case lists the expected material slot for range, angle and full area in the order of the
  // controller's meshes. The last slot is 20 for both sides.
  for (const zSCase& c : {zSCase{1, {9, 10, 20}}, zSCase{2, {18, 19, 20}}}) {
    SCOPED_TRACE(c.faction);
    zSSentryRun run;
    const struct {
      zInt32 slot;
      const char* name;
    } materials[] = {{9, "range"}, {10, "angle"}, {18, "enemy range"}, {19, "enemy angle"}, {20, "area"}};
    // Each slot gets a material with a name of its own, so comparing pointers below can tell a
    // wrong slot from the right one.
    for (const auto& m : materials) {
      zGetMaterial(run.library.m_arMaterials[m.slot].GetHandle(),
                   zCResourceRef(">DYN"_zl, zCStringView::FromSz(m.name), zCMaterial::GetStaticMetaClass()));
    }
    run.settings->m_bIonCanon = true;
    run.settings->m_bDroneSentry = true;
    run.settings->m_oIonShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
    // Built by hand and not with MakeSentry, because the faction must be set before the sentry is
    // added and chooses its materials.
    run.ship = run.MakeShip();
    run.ship->m_iFaction = c.faction;
    auto* sentry = run.Add<zCVhShipHexSentry>(*run.ship, kSentry, 0, 0);
    run.scene.FlushDeferredCalls();
    zCVhWeaponController* controllers[2] = {&sentry->m_oIonController, &sentry->m_oDroneController};
    for (zCVhWeaponController* controller : controllers) {
      EXPECT_EQ(controller->m_pRunManager, &run.manager);
      EXPECT_EQ(controller->m_pHex, sentry);
      EXPECT_EQ(controller->m_oFollower.m_pNode, static_cast<zI3dGraphNode*>(sentry->m_pRootNode))
          << "the controller follows the hex's node";
      for (zUInt i = 0; i < 3; ++i) {
        // Stops here if a mesh is missing, since the next line reads its material.
        ASSERT_TRUE(controller->m_aMeshes[i].HasGeometry()) << i;
        const auto* mesh = static_cast<const zCMesh*>(controller->m_aMeshes[i].m_hMesh.Peek());
        EXPECT_EQ(mesh->m_hMaterial.Peek(), run.library.m_arMaterials[c.slots[i]].Peek()) << i;
      }
    }
    // The meshes exist from the start, and the vertices are checked only once the sentry is
    // selected and a frame has run.
    sentry->m_bSelected = true;
    run.Frames(1, 0.125f);
    EXPECT_GT(Vertices(sentry->m_oIonController.m_aMeshes[0]), 0u) << "the line from the minimum to the maximum range";
    EXPECT_GT(Vertices(sentry->m_oIonController.m_aMeshes[1]), 0u) << "the arc at the maximum range";
    sentry->ReleaseFx();
    for (zCVhWeaponController* controller : controllers) {
      for (const zCVhManualMesh& mesh : controller->m_aMeshes) EXPECT_FALSE(mesh.HasGeometry());
    }
  }
}

}  // namespace zvhsentry_test
