/*
 * Fires lasers, torpedoes and missiles into a small run and checks flight, hits, explosions,
 * trails and release. The fixture joins a scene, a run and a projectile manager, and Fire takes
 * settings from a test library by index. Step advances the manager, which updates its projectiles
 * and releases finished ones, so a pointer from Fire must not be used after that. Tests that
 * inspect a finished shot build one outside the manager, launch and update it themselves and then
 * release it. Recording bodies in the collision layers note the damage offered to them and the
 * contacts they receive.
 */
#include "game/run/zVhProjectile.h"

#include "common/core/zFrameUpdater.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/particles/zTrailGraphic3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhParticleGo.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// A library of projectile entries: an entry may be empty.
struct zSTestLibrary : zIVhProjectileLibrary {
  std::vector<zCVhProjectileSettings*> entries;
  // An index out of range and an empty entry both give null, so a caller cannot tell them apart.
  // The negative check comes first and keeps such an index away from the vector. The entries are
  // plain pointers that the library does not own.
  zCVhProjectileSettings* GetProjectileSettings(zInt32 index) const override {
    return index >= 0 && index < zInt32(entries.size()) ? entries[index] : nullptr;
  }
};

// A body that records the damage each hit offers it and absorbs up to its cap, and counts the steps
// in which it was handed contacts.
struct zSRecordingBody {
  zCVhCollisionSettings settings;
  zCVhCollisionBody body{this, nullptr, &settings};
  std::vector<zFloat> offered;
  std::vector<zFloat> contactDamage;
  // High enough that a body absorbs everything it is offered unless a test lowers it.
  zFloat cap = 1000.0f;
  int contactSteps = 0;

  zSRecordingBody(const zCVec3& position, zFloat radius = 1.0f) {
    settings.m_fRadius = radius;
    zVhCollisionBodyPlaceAt(body, position);
    body.m_oHitCallback = zCVhCollisionHitCallback::Bind<&zSRecordingBody::OnHit>(this);
    body.m_oContactCallback = zCVhCollisionContactCallback::Bind<&zSRecordingBody::OnContacts>(this);
  }
  // Records the damage before applying the cap, then returns what was absorbed: an offer of 10
  // with a cap of 4 is noted as 10 and returns 4.
  zFloat OnHit(const zSVhCollisionHitCall& call) {
    offered.push_back(call.m_pHit->m_fDamage);
    return std::min(call.m_pHit->m_fDamage, cap);
  }
  // Counts the call once and lists damage per contact, so a test can tell one step with several
  // contacts from several steps.
  void OnContacts(zCVhCollisionBody& b) {
    ++contactSteps;
    for (const zSVhCollisionContact& contact : b.m_aoContacts) contactDamage.push_back(zVhGetCollisionDamage(contact));
  }
};

// A run with a scene, its projectile manager pointed back at it, and a library of one laser, one
// torpedo and one missile.
struct zSProjectileRun : testing::Test {
  zCGameScene scene;
  zCVhRunManager run;
  zCVhProjectileManager manager;
  zCVhProjectileLaserSettings laser;
  zCVhProjectileTorpedoSettings torpedo;
  zCVhProjectileMissileSettings missile;
  zSTestLibrary library;
  std::vector<std::unique_ptr<zSRecordingBody>> bodies;

  // These match the order of the library entries filled in the constructor; kEmpty points at the
  // null entry.
  static constexpr zInt32 kLaser = 0, kTorpedo = 1, kMissile = 2, kEmpty = 3;

  zSProjectileRun() {
    zCVhProjectile::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    run.m_pScene = &scene;
    // The manager reaches the scene and the collision layers through the run, so this link must be
    // in place before the first shot.
    manager.m_pRunManager = &run;
    library.entries = {&laser, &torpedo, &missile, nullptr};
  }
  // Projectiles go first, while their settings, the scene and the collision layers still exist.
  // The remaining bodies are then taken out of their layers, because those layers refer to them by
  // address and the vector is about to destroy them.
  ~zSProjectileRun() override {
    manager.Clear();
    for (auto& b : bodies) {
      if (b->body.m_pLayer) RemoveFromItsLayer(*b);
    }
  }
  // A body knows its layer as a pointer, whereas removal takes an index, so the layers are
  // searched for the one with that address.
  void RemoveFromItsLayer(zSRecordingBody& b) {
    for (zUInt layer = 0; layer < zCVhRunCollisionManager::kLayerCount; ++layer) {
      if (&run.m_oCollisionManager.GetLayer(layer) == b.body.m_pLayer) run.m_oCollisionManager.RemoveBody(layer, &b.body);
    }
  }
  // The returned reference stays valid when more bodies are added, as growth of the vector moves
  // just the owning pointers.
  zSRecordingBody& AddBody(zUInt layer, const zCVec3& position, zFloat radius = 1.0f) {
    bodies.push_back(std::make_unique<zSRecordingBody>(position, radius));
    run.m_oCollisionManager.AddBody(layer, &bodies.back()->body);
    return *bodies.back();
  }
  // By default a shot leaves the origin along positive z for faction 1, so in most tests a body's
  // z is its distance along the flight.
  zCVhProjectile* Fire(zInt32 index, const zCVec3& from = {}, const zCVec3& direction = {0.0f, 0.0f, 1.0f},
                       zInt32 faction = 1, zIVhProjectileTarget* target = nullptr) {
    return manager.Fire(index, &library, from, direction, faction, target);
  }
  void Step(zFloat dt) { manager.Update({dt, 0.0f}); }
};

using zVhProjectileFire = zSProjectileRun;

// Every way of ending up without settings must return null and leave the list untouched: the empty
// entry, an index too high, a negative one and no library at all.
TEST_F(zVhProjectileFire, AnEmptyEntryOrMissingSettingsFiresNothing) {
  EXPECT_EQ(Fire(kEmpty), nullptr);
  EXPECT_EQ(Fire(42), nullptr);
  EXPECT_EQ(Fire(-1), nullptr);
  EXPECT_EQ(manager.Fire(kLaser, nullptr, {}, {0.0f, 0.0f, 1.0f}, 1, nullptr), nullptr);
  EXPECT_EQ(manager.GetCount(), 0u);
}

// In the table faction 1 uses layers 5 to 7, and factions 0 and 2 use the same layers plus 8. The
// death ray or from-the-sky flag moves the query layer from 5 to 7 (13 to 15) but not the
// explosion layer. A torpedo queries 6 or 14, the layer its explosion uses.
TEST_F(zVhProjectileFire, AFiredProjectileIsLiveAtFullDamageWithItsKindsLayers) {
  const struct {
    zInt32 index;
    zInt32 faction;
    bool special;
    zInt32 queryLayer;
    zInt32 explosionLayer;
  } cases[] = {
      {kLaser, 1, false, 5, 6},     {kLaser, 0, false, 13, 14},   {kLaser, 1, true, 7, 6},
      {kLaser, 2, true, 15, 14},    {kTorpedo, 1, false, 6, 6},   {kTorpedo, 2, false, 14, 14},
      {kMissile, 1, false, 5, 6},   {kMissile, 0, false, 13, 14}, {kMissile, 1, true, 7, 6},
      {kMissile, 0, true, 15, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " faction " << c.faction << " special " << c.special);
    // Both flags are set together, so one table column serves lasers and missiles; the torpedo
    // rows leave it false.
    laser.m_bDeathRay = missile.m_bFromTheSky = c.special;
    zCVhProjectile* p = Fire(c.index, {1.0f, 0.0f, 2.0f}, {1.0f, 0.0f, 0.0f}, c.faction);
    ASSERT_NE(p, nullptr);
    // A new shot is appended, so it is the last entry. The shots of earlier rows stay in the list
    // until the Clear below.
    EXPECT_EQ(manager.m_apProjectiles[manager.GetCount() - 1], p);
    EXPECT_EQ(p->m_fDamageFactor, 1.0f);
    EXPECT_FALSE(p->m_bDone);
    EXPECT_TRUE(p->IsInState(&zCVhProjectile::StateFlight));
    EXPECT_EQ(p->m_iQueryLayer, c.queryLayer);
    EXPECT_EQ(p->m_iExplosionLayer, c.explosionLayer);
    ASSERT_NE(p->GetNode(), nullptr);
    EXPECT_EQ(p->GetNode()->GetParent(), &scene.m_oSceneGraph.m_oRoot);
    zExpectRunVec(p->GetForward(), {1.0f, 0.0f, 0.0f});
  }
  manager.Clear();
  EXPECT_EQ(manager.GetCount(), 0u);
  EXPECT_EQ(scene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u) << "clearing releases the nodes";
}

// The order of the result is checked as well as its content, because it decides which of two
// equally distant bodies is hit.
TEST(zVhProjectileLayers, AQueryLayerSearchesTheOtherSideOfEveryPairHoldingIt) {
  const std::vector<zUInt8> expected5 = {9, 10, 11, 12, 16, 17};
  const zCTArray<zUInt8>& five = zCVhProjectile::GetPairedLayers(5);
  EXPECT_EQ(std::vector<zUInt8>(five.begin(), five.end()), expected5);
  // Layer 1 is the first of its pairs and the second of the pairs of 16 and 17.
  const zCTArray<zUInt8>& one = zCVhProjectile::GetPairedLayers(1);
  EXPECT_EQ(std::vector<zUInt8>(one.begin(), one.end()), (std::vector<zUInt8>{11, 12, 13, 15, 14, 16, 17}));
  EXPECT_TRUE(zCVhProjectile::GetPairedLayers(18).IsEmpty());
}

using zVhProjectileFlight = zSProjectileRun;

// Each step covers 100 times 0.07, or 7 units. Four steps reach 28; the fifth would reach 35 and
// must be held at the range of 30. After that step the manager has released the shot, so its
// pointer is no longer used.
TEST_F(zVhProjectileFlight, ALaserStopsAtItsRangeAndDies) {
  laser.m_fRange = 30.0f;
  laser.m_fSpeed = 100.0f;
  zCVhProjectile* p = Fire(kLaser);
  for (int i = 0; i < 4; ++i) Step(0.07f);
  ASSERT_EQ(manager.GetCount(), 1u);
  EXPECT_NEAR(p->GetPosition().m_fZ, 28.0f, 1e-4f);
  Step(0.07f);
  EXPECT_EQ(manager.GetCount(), 0u) << "a laser dying at its range is released in the same update";
  // The same step seen on a laser the manager does not own.
  zCVhProjectileLaser alone(&laser, &manager);
  alone.Launch({}, {0.0f, 0.0f, 1.0f}, 1, nullptr);
  for (int i = 0; i < 5; ++i) alone.Update({0.07f, 0.0f});
  EXPECT_NEAR(alone.GetPosition().m_fZ, 30.0f, 1e-4f);
  // An exact comparison: the travelled distance is set to the range itself, not left at a sum of
  // steps.
  EXPECT_EQ(alone.m_fDistance, 30.0f);
  EXPECT_TRUE(alone.IsInState(&zCVhProjectile::StateDying));
  // The manager never held this shot, so the test has to release it.
  alone.Release();
}

// Keeps the kills in full and the hits as a count, so one strike without a kill can be told from
// one with it.
struct zSStrikeTally {
  std::vector<zSVhProjectileKill> kills;
  int hits = 0;
  void OnKill(const zSVhProjectileKill& kill) { kills.push_back(kill); }
  void OnHit(zCVhProjectile*) { ++hits; }
};

// A ship hex goes through deferred calls: the strike that took its last life tells the shot's tally,
// a strike on a hex already at 0 does not, and every strike is counted.
TEST_F(zVhProjectileFlight, AShotHearsOfEachStrikeAndOfTheHexItsStrikeKilled) {
  laser.m_fDamagePoint = 10.0f;
  zCVhShipHexSettings kind;
  kind.m_oCollisionSettings.m_fRadius = 1.0f;
  zCVhShipHex hex(&kind);
  // One strike of 10 is more than the 5 lives, so the first shot kills. The hex stays in its
  // layer, and the second shot strikes it with no life left, giving two hits but one kill.
  hex.m_fLife = 5.0f;
  zCVhCollisionBody body(&hex, zCVhShipHex::GetStaticMetaClass(), &kind.m_oCollisionSettings);
  zVhCollisionBodyPlaceAt(body, {0.0f, 0.0f, 5.0f});
  body.m_oHitCallback = zCVhCollisionHitCallback::Bind<&zCVhShipHex::OnProjectileHit>(&hex);
  run.m_oCollisionManager.AddBody(9, &body);
  zSStrikeTally tally;
  for (int shot = 0; shot < 2; ++shot) {
    zCVhProjectile* p = Fire(kLaser);
    p->m_oKillCallback = zCVhProjectileKillCallback::Bind<&zSStrikeTally::OnKill>(&tally);
    p->m_oHitCallback = zCVhProjectileHitCallback::Bind<&zSStrikeTally::OnHit>(&tally);
    for (int i = 0; i < 4; ++i) Step(0.05f);
  }
  // The body is local to this test and unknown to the fixture's cleanup, so it must leave the
  // layer before it goes out of scope.
  run.m_oCollisionManager.RemoveBody(9, &body);
  EXPECT_EQ(tally.hits, 2);
  ASSERT_EQ(tally.kills.size(), 1u);
  EXPECT_EQ(tally.kills[0].m_pKilled, &hex);
  EXPECT_EQ(tally.kills[0].m_pClass, zCVhShipHex::GetStaticMetaClass());
}

// The step would cover 15 units but is held at 10. The body at 12 with radius 1 begins at 11, so
// it lies within the unshortened step and beyond the range; a hit on it would mean the step was
// tested before being cut.
TEST_F(zVhProjectileFlight, ATorpedoAtItsRangeGoesWithoutAHit) {
  torpedo.m_fRange = 10.0f;
  torpedo.m_fSpeed = 100.0f;
  zSRecordingBody& beyond = AddBody(9, {0.0f, 0.0f, 12.0f});
  zCVhProjectileTorpedo alone(&torpedo, &manager);
  alone.Launch({}, {0.0f, 0.0f, 1.0f}, 1, nullptr);
  alone.Update({0.15f, 0.0f});
  EXPECT_NEAR(alone.GetPosition().m_fZ, 10.0f, 1e-5f);
  EXPECT_TRUE(alone.m_bDone);
  EXPECT_TRUE(alone.IsInState(&zCVhProjectile::StateFlight)) << "done without dying: no impact";
  alone.Release();
  Fire(kTorpedo);
  Step(0.15f);
  EXPECT_EQ(manager.GetCount(), 0u);
  EXPECT_TRUE(beyond.offered.empty());
}

// Both bodies stand at the same spot, so the distance cannot decide and the one found later
// replaces the earlier. Layer 11 comes after 9 in the query order of layer 5, whichever body was
// added first.
TEST_F(zVhProjectileFlight, OfTwoBodiesAtOneDistanceTheLaterInQueryOrderIsHit) {
  const struct {
    const char* name;
    zUInt firstLayer;
    zUInt secondLayer;
    bool secondHit;
  } cases[] = {
      // A layer adds at its front: of two bodies of one layer the first added is found last.
      {"one layer", 9, 9, false},
      {"the later layer", 9, 11, true},
      {"the earlier layer", 11, 9, false},
  };
  laser.m_fDamagePoint = 2.5f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSRecordingBody& first = AddBody(c.firstLayer, {0.0f, 0.0f, 5.0f});
    zSRecordingBody& second = AddBody(c.secondLayer, {0.0f, 0.0f, 5.0f});
    zCVhProjectile* p = Fire(kLaser);
    // With 2.5 damage points, a factor of 2 gives the 5 expected below.
    p->m_fDamageFactor = 2.0f;
    Step(0.1f);
    EXPECT_EQ(manager.GetCount(), 0u);
    const zSRecordingBody& hit = c.secondHit ? second : first;
    const zSRecordingBody& missed = c.secondHit ? first : second;
    EXPECT_EQ(hit.offered, std::vector<zFloat>{5.0f}) << "damage points times the factor";
    EXPECT_TRUE(missed.offered.empty());
    // The bodies leave their layers so that they cannot be struck in the next case, but they stay
    // alive until the fixture ends.
    RemoveFromItsLayer(first);
    RemoveFromItsLayer(second);
  }
}

// The circle around 5 with radius 2 is entered at 3, and the shot stops there and not at the
// centre.
TEST_F(zVhProjectileFlight, TheHitStopsTheShotAtTheEntryPointOfTheCircle) {
  AddBody(9, {0.0f, 0.0f, 5.0f}, 2.0f);
  AddBody(9, {0.0f, 0.0f, 4.0f}, 0.0f);  // no radius: never hit
  AddBody(13, {0.0f, 0.0f, 2.0f});       // not a layer a player's laser searches
  zCVhProjectileLaser alone(&laser, &manager);
  alone.Launch({}, {0.0f, 0.0f, 1.0f}, 1, nullptr);
  alone.Update({0.1f, 0.0f});
  zExpectRunVec(alone.GetPosition(), {0.0f, 0.0f, 3.0f});
  EXPECT_TRUE(alone.m_bDone);
  EXPECT_EQ(bodies[1]->offered.size() + bodies[2]->offered.size(), 0u);
  alone.Release();
}

// Each body takes at most 4. The first is offered 10, the second the remaining 6, the third the
// remaining 2, which it absorbs whole. Nothing is left for the fourth, and the ray ends where it
// enters the third circle, at 15 minus 1. All of it happens within one update.
TEST_F(zVhProjectileFlight, ADeathRayIsOfferedWhatIsLeftUntilItsDamageIsSpent) {
  laser.m_bDeathRay = true;
  laser.m_fDamagePoint = 10.0f;
  for (zFloat z : {5.0f, 10.0f, 15.0f, 18.0f}) AddBody(9, {0.0f, 0.0f, z}).cap = 4.0f;
  zCVhProjectileLaser alone(&laser, &manager);
  alone.Launch({}, {0.0f, 0.0f, 1.0f}, 1, nullptr);
  alone.Update({0.2f, 0.0f});
  EXPECT_EQ(bodies[0]->offered, std::vector<zFloat>{10.0f});
  EXPECT_EQ(bodies[1]->offered, std::vector<zFloat>{6.0f});
  EXPECT_EQ(bodies[2]->offered, std::vector<zFloat>{2.0f});
  EXPECT_TRUE(bodies[3]->offered.empty());
  zExpectRunVec(alone.GetPosition(), {0.0f, 0.0f, 14.0f});
  EXPECT_TRUE(alone.IsInState(&zCVhProjectile::StateDying));
  alone.Release();
}

TEST_F(zVhProjectileFlight, AnExplosionHitsTheBodiesAroundItInOneStepOnly) {
  laser.m_bExplosive = true;
  laser.m_fExplosionRadius = 3.0f;
  laser.m_fExplosionDamage = 7.0f;
  zSRecordingBody& struck = AddBody(9, {0.0f, 0.0f, 5.0f});
  // Layer 8 is not among those a laser on layer 5 searches, so this body can be reached by the
  // blast alone. The shot stops at z 4, putting this body 2 units from the centre and the far one
  // 10, outside the radius of 3 even with its own radius of 1 added.
  zSRecordingBody& near = AddBody(8, {2.0f, 0.0f, 4.0f});
  zSRecordingBody& far = AddBody(8, {10.0f, 0.0f, 4.0f});
  Fire(kLaser);
  Step(0.1f);
  EXPECT_EQ(struck.offered.size(), 1u);
  ASSERT_EQ(manager.GetCount(), 1u) << "the projectile waits for its blast";
  // The collision manager runs before the projectile update, so the bodies receive their contacts
  // before the shot can take its blast away. Further rounds make sure the blast does not strike
  // again.
  for (int step = 0; step < 3; ++step) {
    run.m_oCollisionManager.Update();
    Step(0.1f);
  }
  EXPECT_EQ(near.contactSteps, 1);
  EXPECT_EQ(near.contactDamage, std::vector<zFloat>{7.0f});
  EXPECT_EQ(far.contactSteps, 0);
  EXPECT_EQ(manager.GetCount(), 0u);
  // An empty explosion layer shows that the blast body was removed along with its projectile.
  EXPECT_EQ(run.m_oCollisionManager.GetLayer(6).m_uCount, 0u);
}

// Without a target the aim is 100 units ahead of the muzzle at height 0.6, and the first velocity
// is the eject speed of 3 along the firing direction.
TEST_F(zVhProjectileFlight, AMissileWithoutTargetHeadsAHundredAheadAndStopsSteeringOnceThere) {
  missile.m_fEjectDuration = 0.2f;
  missile.m_fCruiseSpeed = 40.0f;
  missile.m_fTargetingRatio = 1.0f;
  auto* p = static_cast<zCVhProjectileMissile*>(Fire(kMissile, {0.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}));
  zExpectRunVec(p->m_v3Aim, {100.0f, 0.6f, 0.0f});
  zExpectRunVec(p->m_v3Velocity, {3.0f, 0.0f, 0.0f});
  Step(0.1f);
  // Still inside the eject time of 0.2, so the velocity must not change at all, hence the
  // tolerance of 0.
  zExpectRunVec(p->m_v3Velocity, {3.0f, 0.0f, 0.0f}, 0.0f);
  // Starts at 1 to count the step above, as the total is compared with the whole life time at the
  // end.
  int steps = 1;
  // The limit of 95 steps is 9.5 seconds, so the missile must arrive before its ten seconds of
  // flight are over.
  while (!p->m_bReached && steps < 95) {
    Step(0.1f);
    ++steps;
  }
  ASSERT_TRUE(p->m_bReached);
  EXPECT_GT(p->GetPosition().m_fX, 90.0f);
  const zCVec3 velocity = p->m_v3Velocity;
  Step(0.1f);
  zExpectRunVec(p->m_v3Velocity, velocity, 0.0f);
  while (manager.GetCount() > 0 && steps < 200) {
    Step(0.1f);
    ++steps;
  }
  EXPECT_EQ(manager.GetCount(), 0u) << "past its life time and its dying time it goes";
  // At 0.1 a step, ten seconds of flight and two of dying make 120 steps; the margin of 2 allows
  // for rounding in the summed time.
  EXPECT_NEAR(steps, 120, 2) << "ten seconds of flight, two of dying";
}

// At height 2.9 the missile strikes a body at height 0 whose radius is just 1, so the circles are
// compared flat and height counts only through this limit. The limit itself is excluded on both
// sides: 3 and -3 give no hit.
TEST_F(zVhProjectileFlight, AMissileFromTheSkyNeverHitsAtHeightThreeOrMore) {
  missile.m_bFromTheSky = true;
  // With an eject this long the missile does not steer during the test, so it keeps its launch
  // height. Ten steps at speed 10 carry it 10 units, past the body at 5.
  missile.m_fEjectDuration = 100.0f;  // coasting straight along its height
  missile.m_fEjectSpeed = 10.0f;
  AddBody(9, {0.0f, 0.0f, 5.0f});
  for (zFloat height : {2.9f, 3.0f, -3.0f, 10.0f}) {
    SCOPED_TRACE(height);
    // One body serves all the heights, so its record is emptied before each.
    bodies[0]->offered.clear();
    zCVhProjectileMissile alone(&missile, &manager);
    alone.Launch({0.0f, height, 0.0f}, {0.0f, 0.0f, 1.0f}, 1, nullptr);
    for (int i = 0; i < 10; ++i) alone.Update({0.1f, 0.0f});
    EXPECT_EQ(bodies[0]->offered.size(), height < 3.0f && height > -3.0f ? 1u : 0u);
    alone.Release();
  }
}

// A target standing still.
struct zSTestTarget final : zIVhProjectileTarget {
  zCVec3 position;
  zCVec3 GetProjectileTargetPosition() const override { return position; }
  zCVec3 GetProjectileTargetVelocity() const override { return {}; }
  // Walks the list of links that starts at the target; each missile aiming at it contributes one.
  zUInt32 IncomingCount() const {
    zUInt32 count = 0;
    for (const zSVhProjectileLink* link = m_pFirstIncoming; link; link = link->m_pNext) ++count;
    return count;
  }
};

// The link has to be undone from either end: releasing the missiles empties the target's list, and
// destroying the target clears the missile's pointer and marks the link as lost.
TEST_F(zVhProjectileFlight, AMissileLinksToItsTargetAndForgetsItWhenItGoes) {
  auto target = std::make_unique<zSTestTarget>();
  target->position = {20.0f, 0.0f, 10.0f};
  auto* p = static_cast<zCVhProjectileMissile*>(Fire(kMissile, {}, {0.0f, 0.0f, 1.0f}, 1, target.get()));
  Fire(kMissile, {}, {0.0f, 0.0f, 1.0f}, 1, target.get());
  EXPECT_EQ(target->IncomingCount(), 2u);
  zExpectRunVec(p->m_v3Aim, {20.0f, 0.6f, 10.0f});
  manager.Clear();
  EXPECT_EQ(target->IncomingCount(), 0u) << "a released missile leaves its target's list";
  p = static_cast<zCVhProjectileMissile*>(Fire(kMissile, {}, {0.0f, 0.0f, 1.0f}, 1, target.get()));
  // Destroyed while the missile is still flying. The steps below would reach a dead target if the
  // link had kept its pointer.
  target.reset();
  EXPECT_EQ(p->m_oTargetLink.m_pTarget, nullptr);
  EXPECT_TRUE(p->m_oTargetLink.m_bLost);
  for (int i = 0; i < 30; ++i) Step(0.1f);
  // It flies on to where it aimed.
  zExpectRunVec(p->m_v3Aim, {20.0f, 0.6f, 10.0f});
}

// A shot that finishes during its update goes in that update, like the torpedo after its one unit
// of range. A shot marked from outside goes at the start of the next.
TEST_F(zVhProjectileFlight, DoneProjectilesGoInTheSameOrTheNextUpdateAndClearEmptiesTheList) {
  torpedo.m_fRange = 1.0f;
  Fire(kLaser);
  Fire(kTorpedo);
  Fire(kMissile);
  EXPECT_EQ(manager.GetCount(), 3u);
  Step(0.1f);
  EXPECT_EQ(manager.GetCount(), 2u) << "the torpedo reached its range";
  manager.m_apProjectiles[0]->m_bDone = true;
  Step(0.1f);
  EXPECT_EQ(manager.GetCount(), 1u) << "one marked done is released before its update";
  manager.Clear();
  EXPECT_EQ(manager.GetCount(), 0u);
  EXPECT_EQ(scene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u);
}

// The materials of the draw records a view layer is offered; nothing is drawn.
class zCMaterialRecordingLayer : public zCViewRenderLayer {
 public:
  // Accepts each item after noting its material, so the test sees what would be drawn without a
  // renderer. The pointers are for comparison and hold no use of the material.
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    m_apMaterials.push_back(item.m_pMaterial);
    return true;
  }
  std::vector<const zCMaterial*> m_apMaterials;
};

TEST_F(zVhProjectileFlight, TorpedoAndMissileMeshesDrawInTheSettingsMaterialUntilReleased) {
  zCTResourceRef<zCMaterial> own, paint;
  zGetMaterial(own.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  zGetMaterial(paint.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  ASSERT_NE(paint.Peek(), nullptr);
  // Taken before any settings refer to the material, so the last check can show that each use was
  // given back.
  const zUInt paintUses = paint.Peek()->GetUseCount();
  {
    // One mesh in its own material, shared by both kinds' settings as a resolved reference.
    zCVhManualMesh hull;
    ASSERT_TRUE(hull.Create(nullptr, own, "ProjectileHull"_zl));
    hull.BuildArcBetween(zCVec3(0, 0, 0), 0.0f, 1.0f, 0.0f, 3.0f, 1, 0, 0, 0, zCColor(0, 1, 0, 1));
    for (zCTResourceRef<zCGeometry>* geometry : {&torpedo.m_rGeometry, &missile.m_rGeometry}) {
      *geometry = zCTResourceRef<zCGeometry>(">DYN"_zl, "ProjectileHull"_zl);
      geometry->GetHandle() = hull.m_hGeometry;
    }
    // Submits the mesh at the projectile's node to a fresh layer, so each call returns the
    // materials of that one submission. A missing mesh gives an empty list, which fails the
    // comparison instead of crashing.
    const auto drawn = [](zCVhProjectile* projectile, zCGraphic3dObject* mesh) {
      zCMaterialRecordingLayer layer;
      if (mesh) mesh->SubmitTo(layer, *projectile->GetNode());
      return layer.m_apMaterials;
    };
    using zCMaterials = std::vector<const zCMaterial*>;

    auto* plainTorpedo = static_cast<zCVhProjectileTorpedo*>(Fire(kTorpedo));
    auto* plainMissile = static_cast<zCVhProjectileMissile*>(Fire(kMissile));
    EXPECT_EQ(drawn(plainTorpedo, plainTorpedo->m_pMesh), zCMaterials{own.Peek()}) << "no material: the mesh's own";
    EXPECT_EQ(drawn(plainMissile, plainMissile->m_pMesh), zCMaterials{own.Peek()});
    // The plain shots are removed first, so the use counts below concern the painted ones alone.
    manager.Clear();

    for (zCTResourceRef<zCMaterial>* material : {&torpedo.m_rMaterial, &missile.m_rMaterial}) {
      *material = zCTResourceRef<zCMaterial>(">DYN"_zl, "Paint"_zl);
      material->GetHandle() = paint.GetHandle();
    }
    // Counted after both settings took their reference, so the rise of 2 comes from the two shots.
    const zUInt settingsUses = paint.Peek()->GetUseCount();
    auto* paintedTorpedo = static_cast<zCVhProjectileTorpedo*>(Fire(kTorpedo));
    auto* paintedMissile = static_cast<zCVhProjectileMissile*>(Fire(kMissile));
    EXPECT_EQ(drawn(paintedTorpedo, paintedTorpedo->m_pMesh), zCMaterials{paint.Peek()});
    EXPECT_EQ(drawn(paintedMissile, paintedMissile->m_pMesh), zCMaterials{paint.Peek()});
    EXPECT_EQ(paint.Peek()->GetUseCount(), settingsUses + 2) << "each flying projectile holds the material";
    Step(0.1f);
    EXPECT_EQ(drawn(paintedTorpedo, paintedTorpedo->m_pMesh), zCMaterials{paint.Peek()}) << "and keeps it in flight";
    manager.Clear();
    EXPECT_EQ(paint.Peek()->GetUseCount(), settingsUses) << "released, they let it go";
    // The settings belong to the fixture and outlive this block, so they let go of the material
    // and the geometry while the hull still exists.
    torpedo.m_rMaterial.Release();
    missile.m_rMaterial.Release();
    torpedo.m_rGeometry.Release();
    missile.m_rGeometry.Release();
  }
  EXPECT_EQ(paint.Peek()->GetUseCount(), paintUses);
}

TEST_F(zVhProjectileFlight, AMissilesTrailParticlesGoOnWithItsNodeAfterTheEject) {
  zCVhParticleGo smoke;
  // Binds a local effect directly, so the missile has trail particles without loading anything.
  missile.m_pParticleTrailFx.Bind(&smoke, 0);
  missile.m_fEjectDuration = 0.2f;
  missile.m_fTargetingRatio = 1.0f;
  auto* p = static_cast<zCVhProjectileMissile*>(Fire(kMissile, {}, {1.0f, 0.0f, 0.0f}));
  ASSERT_NE(p->m_pTrailParticles, nullptr);
  EXPECT_EQ(p->m_pTrailParticles->m_pNode, p->GetNode());
  // Ten steps make one second, well past the eject time of 0.2, so the checks below look at the
  // steering phase.
  for (int i = 0; i < 10; ++i) Step(0.1f);
  ASSERT_GT(p->m_fElapsed, missile.m_fEjectDuration);
  EXPECT_GT(p->GetPosition().m_fX, 1.0f) << "it flew on, steering";
  EXPECT_EQ(p->m_pTrailParticles->m_pNode, p->GetNode()) << "the particles stay on the node";
  zExpectRunVec(p->GetNode()->GetPosition(), p->GetPosition());
  manager.Clear();
  EXPECT_EQ(scene.m_oSceneGraph.m_oRoot.GetChildCount(), 0u) << "released with the node";
  // The effect is local and is destroyed before the fixture's settings, so the reference must be
  // undone here.
  missile.m_pParticleTrailFx.Unbind(0);
}

}  // namespace

namespace {

// Preparing the settings creates one trail graphic on the scene's root, and each shot adds its own
// head to it. Heads vanish with their shots; the graphic stays until the settings release it.
TEST_F(zVhProjectileFlight, PreparedSettingsDrawTrailsThatFollowTheirShotsAndEndAtRelease) {
  laser.PrepareResources(&scene);
  torpedo.PrepareResources(&scene);
  zCTrailGraphic3dObject* graphic = laser.m_oTrailSettings.GetGraphic();
  ASSERT_NE(graphic, nullptr);
  EXPECT_EQ(graphic->m_pNode, &scene.m_oSceneGraph.m_oRoot);
  // Preparing twice must keep the graphic, since a second one would split the trails and leave an
  // extra object on the root.
  laser.PrepareResources(&scene);
  EXPECT_EQ(laser.m_oTrailSettings.GetGraphic(), graphic) << "one graphic for every trail of the settings";

  auto* shot = static_cast<zCVhProjectileLaser*>(Fire(kLaser, {}, {1.0f, 0.0f, 0.0f}));
  Fire(kTorpedo);
  ASSERT_EQ(graphic->m_apHeads.GetCount(), 1u);
  EXPECT_EQ(torpedo.m_oTrailSettings.GetGraphic()->m_apHeads.GetCount(), 1u);
  Step(0.1f);
  const zSTrailHead& head = *graphic->m_apHeads[0];
  zExpectRunVec(head.m_oPoint.m_v3Position, shot->GetPosition());
  // Flat on the track across the flight, half the trail's width long.
  zExpectRunVec(head.m_oPoint.m_v3Side, {0.0f, 0.0f, -laser.m_oTrailSettings.m_fHalfWidth});
  // The shots are cleared before the resources are released, so no head is still in use when its
  // graphic goes.
  manager.Clear();
  EXPECT_EQ(graphic->m_apHeads.GetCount(), 0u);
  EXPECT_EQ(torpedo.m_oTrailSettings.GetGraphic()->m_apHeads.GetCount(), 0u);
  laser.ReleaseResources();
  torpedo.ReleaseResources();
  EXPECT_EQ(laser.m_oTrailSettings.GetGraphic(), nullptr);
  EXPECT_EQ(scene.m_oSceneGraph.m_oRoot.GetObjectCount(), 0u);
}

}  // namespace
