/*
 * Tests how a ship hex takes damage from direct calls, projectiles and contacts, and what its
 * destruction sets off: neighbour damage, wrecks, loot and loss counts. The run fixture fills
 * library slots with test kinds whose settings are adjusted before hexes are placed on a ship.
 * Damage changes life and flags at once but merely posts the destruction, so the tests flush the
 * scene's deferred calls before they read states, neighbours or counts. Hits from one source are
 * remembered for a frame, which is why some tests step a frame of zero length between hits.
 */
#include "game/ship/zVhShipHex.h"

#include "game/run/zVhBonus.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunEntity.h"
#include "game/ship/zVhShipHexExt.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zVhKindRun.h"
#include "zVhParticleProbe.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A hex whose shield answers are the test's to set.
class zCDamageHex : public zCVhShipHex {
 public:
  using zCVhShipHex::zCVhShipHex;
  zFloat GetShieldPoints() const override { return m_fPoints; }
  zFloat GetShieldRadius() const override { return m_fRadius; }
  bool ShieldStopsBodies() const override { return m_bStopsBodies; }
  // With no points a hex covers nothing, so a placed hex stays out of the shield logic until a
  // test raises these values.
  zFloat m_fPoints = 0.0f;
  zFloat m_fRadius = 0.0f;
  bool m_bStopsBodies = false;
};

class zCDamageHexSettings : public zCVhShipHexSettings {
 public:
  // Makes slots 1 to 3 yield the type that Put asks for.
  zCVhShipHex* CreateHex() override { return new zCDamageHex(this); }
};

class zCDamageHexGo : public zIVhShipHexGo {
 public:
  // The pointer leads into this same object, so the object must stay where it was built; a copy
  // would still point at the original's settings.
  zCDamageHexGo() { m_pSettings = &m_oSettings; }
  zCDamageHexSettings m_oSettings;
};

// Library slots: 0 the empty hex, the others test kinds.
enum : zInt32 { kSlotEmpty = 0, kSlotVictim = 1, kSlotOther = 2, kSlotWide = 3, kSlotCount = 4 };

struct zSDamageRun : zSVhKindRun {
  zSDamageRun() {
    for (zInt32 k = 1; k < kSlotCount; ++k) Slot(k, std::make_unique<zCDamageHexGo>());
    // The breach test counts on this value: an overflow of 50 reaches it, one of 40 does not.
    Kind(kSlotEmpty).m_fStructurePoint = 50.0f;
  }

  // The settings are shared by the hexes of a kind. Structure points have to be set before Put,
  // because a hex takes its starting life from them.
  zCVhShipHexSettings& Kind(zInt32 k) { return *gos[zUInt(k)]->GetShipHexSettings(); }

  // A ship of the faction flying in the run (a ship outside the player's side would wait for the
  // track: it is entered without it).
  std::unique_ptr<zCVhShip> MakeShipOf(zInt32 faction) {
    if (faction == 1) return MakeShip();
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = faction;
    ship->Build();
    ship->m_pRunManager = &manager;
    manager.m_pTrack = nullptr;
    ship->EnterRun();
    // Put back right after the entry, since the loss counts and the effects' speed depend on the
    // track.
    manager.m_pTrack = &track;
    return ship;
  }

  zCDamageHex* Put(zCVhShip& ship, zInt32 kind, zInt x, zInt y) { return Add<zCDamageHex>(ship, kind, x, y); }

  // Counts the queued calls aimed at one receiver, compared by address. It has to be asked before
  // the flush, which runs the queue.
  int Posted(const void* receiver) {
    int n = 0;
    for (auto* call = scene.m_oDeferredCalls.Begin(); !zCTNodeList<zCDeferredCall>::AtEnd(call); call = call->m_pNext) {
      if (call->GetPayload()->m_pTarget == receiver) ++n;
    }
    return n;
  }
};

// The call holds just the address of the hit, so the hit must outlive it.
zSVhCollisionHitCall HitOf(zCVhShipHex& hex, const zSVhCollisionHit& hit) { return zSVhCollisionHitCall{hex.m_pCollisionEntry, &hit}; }

}  // namespace

TEST(zVhShipHexDamage, ReinforcementCountsMoreAndCostsLessAndTheOvershootIsTakenBack) {
  // With factor 2, damage 10 counts as 20 but costs 5 life, so 100 falls to 95. Damage 30 on a
  // life of 10 counts as 60 and costs 15; the overshoot of 5, doubled, is taken back and 50 is
  // returned. Without the factor, 25 on a life of 10 returns 25 - 15 = 10.
  const struct {
    const char* name;
    bool reinforced;
    zFloat factor, life, damage;
    zFloat returned, lifeAfter;
    bool destroyed;
  } cases[] = {
      {"reinforced and destroyed", true, 2.0f, 10.0f, 30.0f, 50.0f, 0.0f, true},
      {"reinforced and standing", true, 2.0f, 100.0f, 10.0f, 20.0f, 95.0f, false},
      {"a factor of 0 from a file acts as 1", true, 0.0f, 100.0f, 10.0f, 10.0f, 90.0f, false},
      {"a negative factor too", true, -2.0f, 100.0f, 10.0f, 10.0f, 90.0f, false},
      {"the factor needs the ability in effect", false, 2.0f, 100.0f, 10.0f, 10.0f, 90.0f, false},
      {"exactly the life left", false, 1.0f, 10.0f, 10.0f, 10.0f, 0.0f, true},
      {"a plain overshoot", false, 1.0f, 10.0f, 25.0f, 10.0f, 0.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSDamageRun run;
    run.Kind(kSlotVictim).m_fReinforcedLifeFactor = c.factor;
    auto ship = run.MakeShip();
    zCDamageHex* hex = run.Put(*ship, kSlotVictim, 0, 0);
    if (c.reinforced) {
      // Running: a timed ability has time left, a passive one was found usable.
      hex->m_oReinforcedRt.m_pAbilitySettings = &run.Kind(kSlotVictim).m_oReinforcedAbilitySettings;
      hex->m_oReinforcedRt.m_fRemaining = 1.0f;
      hex->m_oReinforcedRt.m_bUsable = true;
    }
    hex->m_fLife = c.life;
    EXPECT_FLOAT_EQ(hex->TakeDamage(c.damage), c.returned);
    EXPECT_FLOAT_EQ(hex->m_fLife, c.lifeAfter);
    EXPECT_EQ(hex->m_bDestroyed, c.destroyed);
    // m_bDestroyed is already set here, but the destruction itself is still waiting in the queue,
    // exactly once.
    EXPECT_EQ(run.Posted(&hex->m_aoReceivers[zCVhShipHex::kDestroyedCall]), c.destroyed ? 1 : 0);
    // The intensity follows the running ability and not the factor: the cases with factor 0 or -2
    // expect 0.8 as well.
    EXPECT_FLOAT_EQ(hex->m_fImpactIntensity, c.reinforced ? 0.8f : 0.3f);
    EXPECT_FLOAT_EQ(hex->m_fImpactTimer, 5.0f);
  }
}

// A hex's effects stay where the run leaves them: the impact's particles lose half the track speed
// along z, the destruction's the whole of it (the track speed is the player ship's speed ratio).
TEST(zVhShipHexDamage, TheImpactAndDestructionEffectsFallBehindWithTheTrack) {
  zSDamageRun run;
  zSTestFxProbe impact(run.scene), destruction(run.scene);
  run.Kind(kSlotVictim).m_fStructurePoint = 100.0f;
  run.Kind(kSlotVictim).m_pImpactFx.Bind(&impact.m_oFx, 0);
  run.Kind(kSlotVictim).m_pDestructionFx.Bind(&destruction.m_oFx, 0);
  {
    auto ship = run.MakeShip();
    run.manager.m_pPlayerShip = ship.get();
    ship->m_fSpeedRatio = 4.0f;
    zCDamageHex* hex = run.Put(*ship, kSlotVictim, 0, 0);
    run.Frame(*ship, 0.0f);
    const zSVhCollisionHit hit{&run, nullptr, zCVec3(), zCVec3(0.0f, -1.0f, 0.0f), 10.0f};
    hex->OnProjectileHit(HitOf(*hex, hit));
    // Two particles, each at half of the speed ratio 4 along negative z.
    EXPECT_EQ(impact.Take(), std::vector<zCVec3>(2, zCVec3(0.0f, 0.0f, -2.0f)));
    EXPECT_TRUE(destruction.Take().empty());
    hex->Post(zCVhShipHex::kDestroyedCall);
    run.scene.FlushDeferredCalls();
    EXPECT_EQ(destruction.Take(), std::vector<zCVec3>(2, zCVec3(0.0f, 0.0f, -4.0f)));

    // Without a track the run has no speed to lose.
    run.manager.m_pTrack = nullptr;
    zCDamageHex* other = run.Put(*ship, kSlotVictim, 1, 0);
    other->OnProjectileHit(HitOf(*other, hit));
    EXPECT_EQ(impact.Take(), std::vector<zCVec3>(2, zCVec3::Zero));
    run.manager.m_pTrack = &run.track;
    // The ship dies at the end of this block, so the manager must not keep pointing at it.
    run.manager.m_pPlayerShip = nullptr;
  }
  // The probes were declared after the run and are destroyed before it, so the settings have to
  // let go of their effects first.
  run.Kind(kSlotVictim).m_pImpactFx.Unbind(0);
  run.Kind(kSlotVictim).m_pDestructionFx.Unbind(0);
}

TEST(zVhShipHexDamage, EachSourceCountsOncePerFrameAndAnInvulnerableHexTakesNothing) {
  zSDamageRun run;
  run.Kind(kSlotVictim).m_fStructurePoint = 100.0f;
  run.Kind(kSlotOther).m_fStructurePoint = 20.0f;
  auto ship = run.MakeShip();
  auto enemy = run.MakeShipOf(2);
  zCDamageHex* hex = run.Put(*ship, kSlotVictim, 0, 0);
  zCDamageHex* rammer = run.Put(*enemy, kSlotOther, 0, 0);
  run.Frame(*ship, 0.0f);
  zCVhCollisionBody& body = *hex->m_pCollisionEntry;
  // Replaces the body's contacts with two on the same rammer. The damage is the rammer's 20
  // structure points, so the first touch takes the life from 100 to 80.
  const auto touch = [&] {
    body.m_aoContacts.Clear();
    for (int i = 0; i < 2; ++i) body.m_aoContacts.Append(zSVhCollisionContact{zCVec3(1.0f, 0.0f, 0.0f), 0.5f, rammer->m_pCollisionEntry});
    hex->ApplyContactDamage(body);
  };
  touch();
  EXPECT_FLOAT_EQ(hex->m_fLife, 80.0f) << "two contacts with one body, one damage";
  EXPECT_FALSE(hex->m_bHitByFaction1);
  const zSVhCollisionHit hit{&run, nullptr, zCVec3(), zCVec3(0.0f, -1.0f, 0.0f), 10.0f};
  EXPECT_FLOAT_EQ(hex->OnProjectileHit(HitOf(*hex, hit)), 10.0f);
  EXPECT_FLOAT_EQ(hex->OnProjectileHit(HitOf(*hex, hit)), 0.0f) << "the same source in the same frame";
  EXPECT_FLOAT_EQ(hex->m_fLife, 70.0f);
  EXPECT_TRUE(hex->m_bHitByFaction1) << "a source that is no projectile counts as the player's";
  // A frame of zero length forgets the sources already counted without letting any time pass.
  run.Frame(*ship, 0.0f);
  touch();
  EXPECT_FLOAT_EQ(hex->m_fLife, 50.0f) << "a new frame, a new hit";

  hex->m_bInvulnerable = true;
  run.Frame(*ship, 0.0f);
  touch();
  // The value returned is not damage dealt: an invulnerable hex reports this large number while
  // its life stays at 50.
  EXPECT_FLOAT_EQ(hex->OnProjectileHit(HitOf(*hex, hit)), 1000000.0f);
  EXPECT_FLOAT_EQ(hex->m_fLife, 50.0f);
}

// The damage factor of 1.5 leaves the hit's 30 points alone, so 100 falls to 70; it scales the
// disabling time, 2 x 1.5 = 3. A disabling hit costs no life and returns 0.
TEST(zVhShipHexDamage, AProjectileHitsForItsSideAndADisablingOneOnlyDisables) {
  const struct {
    const char* name;
    bool disabling;
    zInt32 faction;
    zFloat lifeAfter, returned;
    bool byFaction1, disabled;
  } cases[] = {
      {"the player's projectile", false, 1, 70.0f, 30.0f, true, false},
      {"a pirate's projectile", false, 2, 70.0f, 30.0f, false, false},
      {"a disabling projectile", true, 2, 100.0f, 0.0f, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSDamageRun run;
    auto ship = run.MakeShip();
    zCDamageHex* hex = run.Put(*ship, kSlotVictim, 0, 0);
    zCVhProjectileSettings settings;
    settings.m_bIonDamage = c.disabling;
    settings.m_fOutOfOrderDuration = 2.0f;
    zCVhProjectile projectile(&settings, &run.manager.m_oProjectileManager);
    projectile.m_iFaction = c.faction;
    projectile.m_fDamageFactor = 1.5f;
    // This hit names the class of its source, unlike those with a null class, so the projectile's
    // own faction decides m_bHitByFaction1.
    const zSVhCollisionHit hit{&projectile, zCVhProjectile::GetStaticMetaClass(), zCVec3(), zCVec3(0.0f, 0.0f, 1.0f), 30.0f};
    EXPECT_FLOAT_EQ(hex->OnProjectileHit(HitOf(*hex, hit)), c.returned);
    EXPECT_FLOAT_EQ(hex->m_fLife, c.lifeAfter);
    EXPECT_EQ(hex->m_bHitByFaction1, c.byFaction1);
    run.scene.FlushDeferredCalls();
    EXPECT_EQ(hex->IsWork(&zCVhShipHex::StateDisabled), c.disabled);
    if (c.disabled) {
      EXPECT_FLOAT_EQ(hex->m_fDisableDuration, 3.0f) << "the duration times the projectile's factor";
    }
  }
}

// Overflow is the contact damage beyond the victim's 100 points. A contact of 150 leaves 50, which
// meets the empty hex's 50 and is used up by the breach; 140 leaves 40, which stays on the cell as
// pending damage.
TEST(zVhShipHexDamage, AnOverflowAtTheEmptyHexsPointsBreachesTheHexIntoAWreck) {
  const struct {
    const char* name;
    bool emptyKind;
    zFloat contact;  // the other hex's structure points; the victim has 100
    bool breached;
    zFloat pending;
  } cases[] = {
      {"overflow at the empty hex's 50 points", true, 150.0f, true, 0.0f},
      {"overflow below them waits on the cell", true, 140.0f, false, 40.0f},
      {"without library hex 0 nothing breaches", false, 150.0f, false, 50.0f},
      {"no overflow", true, 60.0f, false, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSDamageRun run;
    run.Kind(kSlotVictim).m_fStructurePoint = 100.0f;
    run.Kind(kSlotOther).m_fStructurePoint = c.contact;
    auto ship = run.MakeShip();
    auto enemy = run.MakeShipOf(2);
    zCDamageHex* hex = run.Put(*ship, kSlotVictim, 0, 0);
    zCDamageHex* rammer = run.Put(*enemy, kSlotOther, 0, 0);
    run.Frame(*ship, 0.0f);
    // Unbound after the ships are built, so the missing empty kind affects the breach alone: the
    // 50 stay pending and the hex ends dead instead of as a wreck.
    if (!c.emptyKind) run.library.m_apShipHexes[kSlotEmpty].Unbind(0);
    hex->m_pCollisionEntry->m_aoContacts.Append(zSVhCollisionContact{zCVec3(1.0f, 0.0f, 0.0f), 0.5f, rammer->m_pCollisionEntry});
    hex->ApplyContactDamage(*hex->m_pCollisionEntry);
    EXPECT_EQ(hex->m_bWreckOnDestruction, c.breached);
    EXPECT_FLOAT_EQ(ship->m_oGrid.m_oGrid.GetCell(0, 0).m_fPendingDamage, c.pending);
    // A contact of 60 leaves the victim standing, so there is no final state to check.
    if (c.contact < 100.0f) continue;
    run.scene.FlushDeferredCalls();
    EXPECT_TRUE(hex->IsMain(c.breached ? &zCVhShipHex::StateWreck : &zCVhShipHex::StateDead));
  }
}

TEST(zVhShipHexDamage, ADestroyedHexDamagesEveryNeighbourOnceAndLeavesTheRestOnItsCell) {
  zSDamageRun run;
  // Raised from 50 so that the replacement hex, like the neighbours, ends at 100 - 30 = 70.
  run.Kind(kSlotEmpty).m_fStructurePoint = 100.0f;
  run.Kind(kSlotVictim).m_fDamageOnDestruction = 30.0f;
  run.Kind(kSlotOther).m_fStructurePoint = 100.0f;
  run.Kind(kSlotWide).m_fStructurePoint = 100.0f;
  run.Kind(kSlotWide).m_abShipHexExt[3] = true;
  auto ship = run.MakeShip();
  zCDamageHex* victim = run.Put(*ship, kSlotVictim, 0, 0);
  zCDamageHex* near = run.Put(*ship, kSlotOther, 0, 1);
  zCDamageHex* far = run.Put(*ship, kSlotOther, 0, 3);
  // The wide hex stands on two cells next to the victim's.
  zCDamageHex* wide = run.Put(*ship, kSlotWide, 1, 0);
  // Confirms that the second cell also touches 0,0; otherwise the single damage checked below
  // would prove nothing.
  ASSERT_EQ(wide->GetExtCell(*wide->m_apExt[0]), zCInt2(1, -1));
  victim->TakeDamage(1000.0f);
  run.scene.FlushDeferredCalls();
  EXPECT_FLOAT_EQ(near->m_fLife, 70.0f);
  EXPECT_FLOAT_EQ(wide->m_fLife, 70.0f) << "two cells next door, one hex, one damage";
  EXPECT_FLOAT_EQ(far->m_fLife, 100.0f);
  // The victim was not marked as a wreck, so an empty hex has taken over its cell.
  zCVhShipHex* replacement = ship->m_oGrid.m_oGrid.GetCell(0, 0).m_pHex;
  ASSERT_NE(replacement, nullptr);
  ASSERT_NE(replacement, victim);
  EXPECT_FLOAT_EQ(replacement->m_fLife, 70.0f) << "the empty hex on the cell takes the destruction's damage too";
}

TEST(zVhShipHexDamage, CutOffHexesFallAwayAsWrecksAndOnlyAnEnemyShipHitByThePlayerDropsLoot) {
  const struct {
    const char* name;
    zInt32 faction;
    bool hitByPlayer;
    zUInt loot;
  } cases[] = {
      {"an enemy ship the player hit", 2, true, 8},
      {"an enemy ship another enemy hit", 2, false, 0},
      {"the player's ship", 1, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSDamageRun run;
    zCVhBonusGo nut;
    nut.GetBonusSettings()->m_fBonusValue = 1.0f;
    run.library.m_apBonuses[0].Bind(&nut, 0);
    run.Kind(kSlotVictim).m_fBonusNut = 3.0f;
    run.Kind(kSlotOther).m_fBonusNut = 5.0f;
    auto ship = run.MakeShipOf(c.faction);
    zCDamageHex* root = run.Put(*ship, kSlotOther, 0, 0);
    zCDamageHex* side = run.Put(*ship, kSlotOther, 1, 0);
    zCDamageHex* wall = run.Put(*ship, kSlotVictim, 0, 1);
    // Its one link to the root at 0,0 runs through the wall at 0,1, whereas the side hex touches
    // the root directly.
    zCDamageHex* cut = run.Put(*ship, kSlotOther, 0, 2);
    // Set by hand here; in play an overflow that breaches the hex sets it.
    wall->m_bWreckOnDestruction = true;
    // Marked on the wall alone, yet the cut-off hex pays out too: 3 nuts from the wall and 5 from
    // the other give 8 bonuses of value 1.
    wall->m_bHitByFaction1 = c.hitByPlayer;
    wall->TakeDamage(1000.0f);
    run.scene.FlushDeferredCalls();
    EXPECT_TRUE(wall->IsMain(&zCVhShipHex::StateWreck));
    EXPECT_TRUE(cut->IsMain(&zCVhShipHex::StateWreck)) << "cut off from the root cell";
    EXPECT_TRUE(cut->m_bDestroyed);
    EXPECT_TRUE(root->IsMain(&zCVhShipHex::StateActive));
    EXPECT_TRUE(side->IsMain(&zCVhShipHex::StateActive));
    EXPECT_EQ(run.manager.m_oBonusManager.m_apBonuses.GetCount(), c.loot);
    // The bonus object dies before the run does, so the library must release it first.
    run.library.m_apBonuses[0].Unbind(0);
  }
}

TEST(zVhShipHexDamage, AWreckDrawsItsTimeFromTheHexesOwnGeneratorDriftsSlowsAndIsRemoved) {
  zSDamageRun run;
  auto ship = run.MakeShip();
  run.Put(*ship, kSlotOther, 0, 0);
  zCDamageHex* hex = run.Put(*ship, kSlotVictim, 1, 0);
  hex->m_bWreckOnDestruction = true;
  // The generator is shared by all hexes and keeps its state between tests, so it is seeded here
  // to make the draws known. Nothing else may draw from it before the second wreck below.
  zCVhShipHex::GetWreckRandom().m_uSeed = 1;
  hex->TakeDamage(1000.0f);
  run.scene.FlushDeferredCalls();
  ASSERT_TRUE(hex->IsMain(&zCVhShipHex::StateWreck));
  // The first draw of seed 1 is 41: 10 + 4 x 41 / 32767 - 2.
  EXPECT_NEAR(hex->m_fWreckTimer, 8.0050f, 1e-4f);
  const zCVec3 start = hex->GetWorldPosition();
  const zCVec3 offset = start - ship->m_pNode->GetPosition();
  // The wreck keeps the ship's velocity, is pushed outwards by twice its offset in x and z, and
  // gets 20 downwards.
  EXPECT_NEAR(hex->m_v3WreckVelocity.m_fX, ship->m_v3Velocity.m_fX + 2.0f * offset.m_fX, 1e-4f);
  EXPECT_NEAR(hex->m_v3WreckVelocity.m_fY, ship->m_v3Velocity.m_fY - 20.0f, 1e-4f);
  EXPECT_NEAR(hex->m_v3WreckVelocity.m_fZ, ship->m_v3Velocity.m_fZ + 2.0f * offset.m_fZ, 1e-4f);
  EXPECT_FLOAT_EQ(hex->m_fWreckSpin, 1.0471976f);
  EXPECT_EQ(hex->m_pRootNode->GetParent(), &run.scene.m_oSceneGraph.m_oRoot) << "the wreck leaves the ship's node";

  const zFloat speed = hex->m_v3WreckVelocity.GetNorm();
  const zFloat dt = 0.1f;
  run.Frame(*ship, dt);
  // The loss grows with the square of the speed: at 20 a frame of 0.1 s would take 0.3 x 400 x 0.1
  // = 12. The spin slows in the same way, from 1.0472 to about 0.8827.
  EXPECT_NEAR(hex->m_v3WreckVelocity.GetNorm(), speed - 0.3f * speed * speed * dt, 1e-3f);
  EXPECT_NEAR(hex->m_fWreckSpin, 1.0471976f - 1.5f * 1.0471976f * 1.0471976f * dt, 1e-5f);
  EXPECT_LT(hex->GetWorldPosition().m_fY, start.m_fY) << "it falls";
  // Compares addresses and never reads through the wanted pointer, so it can still be asked once
  // the hex has been removed.
  const auto listed = [&](const zCVhShipHex* wanted) {
    for (zCVhShipHex* h = ship->m_oHexes.Begin(); !zCVhShip::zCHexList::AtEnd(h); zCVhShip::zCHexList::NextOf(h)) {
      if (h == wanted) return true;
    }
    return false;
  };
  // With the frame above this makes 79 frames, or 7.9 s. The next one reaches 8.0 s, just short of
  // the timer's 8.005, and the one after passes it.
  for (int i = 0; i < 78; ++i) run.Frame(*ship, dt);
  // Slowed to the least speed and spin, neither falls further.
  hex->m_v3WreckVelocity = zCVec3(0.0f, 0.0f, 0.1f);
  hex->m_fWreckSpin = 0.01f;
  run.Frame(*ship, dt);
  // The tolerance is smaller than the 0.0003 that the slowing would take at this speed, so a
  // missing lower limit would show.
  EXPECT_NEAR(hex->m_v3WreckVelocity.GetNorm(), 0.1f, 1e-6f);
  EXPECT_NEAR(hex->m_fWreckSpin, 0.01f, 1e-7f);
  ASSERT_TRUE(listed(hex)) << "8.0 s of its 8.005";
  run.Frame(*ship, dt);
  EXPECT_FALSE(listed(hex)) << "removed once its time ran out";

  zCDamageHex* second = run.Put(*ship, kSlotVictim, 0, 1);
  second->m_bWreckOnDestruction = true;
  second->TakeDamage(1000.0f);
  run.scene.FlushDeferredCalls();
  // Gives about 10.254 s; the formula spans 8 to 12 s.
  EXPECT_NEAR(second->m_fWreckTimer, 10.0f + 4.0f * 18467.0f / 32767.0f - 2.0f, 1e-4f) << "the generator's second draw";
}

// The tenth is the position over the track length, times ten, rounded down: 250 of 1000 gives 2
// and 999 gives 9. At 1000 no tenth is counted, though the loss by kind still is.
TEST(zVhShipHexDamage, TheRunCountsLossesByKindAndTenthAndTheCrewMournsAllButTheBridgeAndTheBrain) {
  const struct {
    const char* name;
    zInt32 faction, kind;
    zFloat position;
    zInt tenth;  // -1: none counted
    bool voice;
  } cases[] = {
      {"a player's hex a quarter down the track", 1, 3, 250.0f, 2, true},
      {"the command bridge", 1, 1, 0.0f, 0, false},
      {"the AI's brain", 1, 36, 999.0f, 9, false},
      {"past the track's end", 1, 3, 1000.0f, -1, true},
      {"an enemy's hex", 2, 3, 250.0f, -1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSDamageRun run;
    // Kind 36 lies beyond the fixture's own slots. It holds the same test hex as the others, so
    // the crew's silence for kinds 1 and 36 depends on the kind number and not on the hex's class.
    if (c.kind >= kSlotCount) run.Slot(c.kind, std::make_unique<zCDamageHexGo>());
    run.track.m_fTrackLength = 1000.0f;
    run.track.m_fTrackPos = c.position;
    auto ship = run.MakeShipOf(c.faction);
    run.Put(*ship, c.kind, 0, 0)->TakeDamage(1000.0f);
    run.scene.FlushDeferredCalls();
    const zCVhRunData& data = run.manager.m_oRunData;
    EXPECT_EQ(data.m_auLostHexes[c.kind], c.faction == 1 ? 1u : 0u);
    EXPECT_EQ(data.m_auKilledHexes[c.kind], c.faction == 1 ? 0u : 1u);
    // Goes through all ten, so a loss booked in a wrong or second tenth fails too.
    for (zInt t = 0; t < 10; ++t) EXPECT_EQ(data.m_auLostHexesByTenth[t], t == c.tenth ? 1u : 0u) << t;
    EXPECT_EQ(!run.manager.m_sPendingVoice.IsEmpty(), c.voice);
  }
}

TEST(zVhShipHexDamage, OnlyAPoweredShieldWithPointsCoversAndOnlyAHardenedOneStopsBodies) {
  const struct {
    const char* name;
    zFloat points, radius;
    bool powered, hardened, entity, covered;
  } cases[] = {
      // The entry lies 1.2 sqrt 3 x 2 (17.28 squared) from the shield, radius 1.
      {"within reach", 5.0f, 6.0f, true, false, false, true},
      {"the reach less the entry's radius falls short", 5.0f, 5.0f, true, false, false, false},
      {"no points left", 0.0f, 6.0f, true, false, false, false},
      {"unpowered", 5.0f, 6.0f, false, false, false, false},
      {"a body passes a shield that does not stop bodies", 5.0f, 6.0f, true, false, true, false},
      {"a hardened shield stops it", 5.0f, 6.0f, true, true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zSDamageRun run;
    // This radius is subtracted from the shield's: 6 - 1 = 5 reaches 25 squared, more than 17.28,
    // while 5 - 1 = 4 reaches just 16.
    run.Kind(kSlotVictim).m_oCollisionSettings.m_fRadius = 1.0f;
    auto ship = run.MakeShip();
    zCDamageHex* shield = run.Put(*ship, kSlotOther, 0, 0);
    zCDamageHex* hex = run.Put(*ship, kSlotVictim, 0, 2);
    shield->m_fPoints = c.points;
    shield->m_fRadius = c.radius;
    shield->m_bStopsBodies = c.hardened;
    if (!c.powered) shield->SwitchWork(&zCVhShipHex::StateUnpowered);
    // The shield points are set by hand after placing, so the hex is also entered by hand among
    // the ship's shields.
    ship->AppendShieldHex(shield);
    // The class given here decides the last two cases: a run entity counts as a body and is held
    // by a hardened shield alone, while a contact of the hex class is covered without hardening.
    zCVhCollisionBody other(&run, c.entity ? zCVhRunEntity::GetStaticMetaClass() : zCVhShipHex::GetStaticMetaClass(), nullptr);
    const zSVhCollisionContact contact{zCVec3(1.0f, 0.0f, 0.0f), 0.5f, &other};
    EXPECT_EQ(zVhShieldCovers(*hex->m_pCollisionEntry, *hex, contact), c.covered);
  }
}
