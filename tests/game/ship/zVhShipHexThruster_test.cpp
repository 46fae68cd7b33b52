/*
 * Drives a ship with one thruster hex frame by frame and checks the thrust it adds, its exhausts
 * and start effects, and its six abilities down to their achievements. The fixture puts the
 * thruster kind and a flame projectile into a run's library. A test changes the shared settings
 * first, then makes the ship and steps it with a chosen frame time. Results are read from the
 * thruster's inner state, the ship's thrust sum and the run manager with its time factor, bonuses
 * and projectiles. The ship has to go before the objects its thruster refers to.
 */
#include "game/ship/zVhShipHexThruster.h"

#include "game/run/zVhBonus.h"
#include "game/run/zVhDesignDataGo.h"
#include "zVhKindRun.h"
#include "zVhParticleProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace zvhthruster_test {

enum : zInt32 { kThruster = 19 };

// A player ship flying forward with one thruster at (0, 0), a flame projectile in the library's
// slot 0 and the run's managers pointed back at the run. Only the first three abilities of a hex's
// list are updated: each test readies the ones it uses.
struct zSThrusterRun : zSVhKindRun {
  zSThrusterRun() {
    // The settings pointer leads into the kind just put in the library slot, so what a test writes
    // there before MakeThruster applies to the thruster it makes.
    settings = &Slot(kThruster, std::make_unique<zCVhShipHexThrusterGo>())->m_oShipHexSettings;
    settings->m_iFlameProjectileIndex = 0;
    library.m_apProjectiles[0].Bind(&flame, 0);
    manager.m_oProjectileManager.m_pRunManager = &manager;
    manager.m_oBonusManager.m_pRunManager = &manager;
    zSrand(1);
  }
  // The ship goes first because its hexes may still refer to the managers and the library. The
  // flame is a member of this struct and is destroyed before the base with its library, so the
  // slot has to let go of it here.
  ~zSThrusterRun() {
    ship.reset();
    manager.m_oProjectileManager.Clear();
    manager.m_oBonusManager.Clear();
    library.m_apProjectiles[0].Unbind(0);
    library.m_apBonuses[0].Unbind(0);
  }
  // Enabled, free, no cool-down, needing no power (the ship has none), lasting the duration.
  void Ready(zCVhShipHexSpecialAbilitySettings& ability, zFloat duration = 5.0f) {
    ability.m_bEnable = true;
    ability.m_fHexNut = 0.0f;
    ability.m_fDuration = duration;
    ability.m_fCoolDown = 0.0f;
    ability.m_uPower = 0;
  }
  // Full forward throttle is set before the thruster is added. Flushing the scene's deferred calls
  // lets the test begin with a thruster that has already entered its work state, without a frame
  // having run.
  zCVhShipHexThruster* MakeThruster() {
    ship = MakeShip();
    ship->m_fThrustFactor = 1.0f;
    thruster = Add<zCVhShipHexThruster>(*ship, kThruster, 0, 0);
    scene.FlushDeferredCalls();
    return thruster;
  }
  // The thrust the hexes added in one frame.
  zFloat Thrust(zFloat dt) {
    // The ship's sum is read after one whole frame, so 0 means that nothing pushed during it. The
    // sum does not grow with dt: the tests expect 1.0 for 0.25 s and for 0.5 s alike.
    Frame(*ship, dt);
    return ship->m_fThrustAccum;
  }
  void Frames(int count, zFloat dt) {
    for (int i = 0; i < count; ++i) Frame(*ship, dt);
  }

  zCVhShipHexThrusterSettings* settings = nullptr;
  zCVhProjectileLaserGo flame;
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHexThruster* thruster = nullptr;
};

TEST(zVhShipHexThruster, ItChargesBeforeThrustingUnlessStartedQuietlyOrReversing) {
  zSThrusterRun run;
  auto* thruster = run.MakeThruster();
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal)) << "a quiet start thrusts at once";
  EXPECT_EQ(run.Thrust(0.5f), 1.0f);
  // Clearing m_bPlaced before the restart takes away the quiet start that the freshly added
  // thruster had. Going to StateUnpowered and back to StatePowered makes it choose its inner state
  // again.
  thruster->m_bPlaced = false;
  thruster->SwitchWork(&zCVhShipHex::StateUnpowered);
  thruster->SwitchWork(&zCVhShipHex::StatePowered);
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerCharge));
  std::vector<zFloat> thrust;
  // Four frames of 0.5 s are the 2 s charge and give 0; the fifth is the first to give 1.
  for (int i = 0; i < 6; ++i) thrust.push_back(run.Thrust(0.5f));
  EXPECT_EQ(thrust, (std::vector<zFloat>{0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f})) << "nothing for 2 s";
  // The throttle is turned before the restart, since the choice between charging and thrusting
  // falls inside SwitchWork: no frame runs before the check.
  run.ship->m_fThrustFactor = -1.0f;
  thruster->SwitchWork(&zCVhShipHex::StateUnpowered);
  thruster->SwitchWork(&zCVhShipHex::StatePowered);
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal)) << "reversing needs no charge";
}

// The start effects and the Break and Burn exhausts fly with the ship; the thrust exhaust flies as
// fast as the throttle asks, backwards too.
TEST(zVhShipHexThruster, StartEffectsAndTheBurnExhaustFlyWithTheShipAndTheThrustExhaustWithTheThrottle) {
  zSThrusterRun run;
  zSTestPointsGeometry points({{"thruster1", zCVec3(0, 0, -1)}, {"retrothruster1", zCVec3(0, 0, 1)}});
  // The handle is bound to a local object, so it has to be released before points goes out of
  // scope.
  run.settings->m_rGeometryRef.GetHandle() = &points.m_oGeometry;
  zSTestFxProbe start(run.scene);
  // The probes' own particle velocities are 4 along z, backward for thrust and forward for retro.
  // The burn probe is given none, so its particles later show the ship's velocity alone.
  zSTestParticleProbe thrust(run.scene, zCVec3(0, 0, -4)), retro(run.scene, zCVec3(0, 0, 4)), burn(run.scene);
  run.settings->m_pThrustStartFx.Bind(&start.m_oFx, 0);
  run.settings->m_pThrustOnFx.Bind(&thrust.m_oGo, 0);
  run.settings->m_pRetroThrustOnFx.Bind(&retro.m_oGo, 0);
  run.settings->m_pBurnOnFx.Bind(&burn.m_oGo, 0);
  run.Ready(run.settings->m_oBurnAbilitySettings);
  run.settings->m_fThrustForce = 0.0f;
  run.settings->m_fThrustBoostForce = 0.0f;
  // Nothing slows the ship: it keeps the velocity the test gives it.
  run.design.m_fShipNavFriction = 0.0f;
  {
    auto* thruster = run.MakeThruster();
    const zCVec3 flight(2.0f, 0.0f, 6.0f);
    *run.ship->GetVelocity() = flight;
    // Reads the particles of a set's first instance and then clears them, so that the next call
    // sees just what was emitted in between. Calls whose result is dropped are there for the
    // clearing.
    const auto velocities = [&](zUInt set) {
      const std::vector<zCVec3> out = zTestParticleVelocities(thruster->m_aoSets[set].m_vpInstances[0]);
      thruster->m_aoSets[set].m_vpInstances[0]->ClearParticles();
      return out;
    };

    // The charge plays the start effect at the thruster point.
    thruster->m_bPlaced = false;
    thruster->SwitchWork(&zCVhShipHex::StateUnpowered);
    thruster->SwitchWork(&zCVhShipHex::StatePowered);
    ASSERT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerCharge));
    EXPECT_EQ(start.Take(), std::vector<zCVec3>(2, flight));

    // Throttle table: the thrust set below the throttle's share of its speed, the retro set likewise.
    run.Frames(5, 0.5f);
    ASSERT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal));
    // The fifth frame of 0.5 s already thrusts after the 2 s charge, so its particles are thrown
    // away before the table starts.
    velocities(zCVhShipHexThruster::kThrustSet);
    const struct {
      zFloat throttle;
      zUInt set;
      zCVec3 velocity;
    } cases[] = {{1.0f, zCVhShipHexThruster::kThrustSet, zCVec3(0, 0, -4)},
                 {0.25f, zCVhShipHexThruster::kThrustSet, zCVec3(0, 0, -1)},
                 {-0.5f, zCVhShipHexThruster::kRetroSet, zCVec3(0, 0, 2)}};
    // One frame of 0.5 s emits ten particles in the chosen set. Their speed is the probe's 4 times
    // the size of the throttle: 0.25 gives -4 * 0.25 = -1, and -0.5 gives 4 * 0.5 = 2 in the retro
    // set.
    for (const auto& c : cases) {
      SCOPED_TRACE(c.throttle);
      run.ship->m_fThrustFactor = c.throttle;
      run.Frames(1, 0.5f);
      EXPECT_EQ(velocities(c.set), std::vector<zCVec3>(10, c.velocity));
    }

    // Burn: after its start, its exhaust gets the ship's velocity.
    run.ship->m_fThrustFactor = 1.0f;
    thruster->m_oBurnRt.m_oUseCall.Invoke(nullptr);
    run.Frames(3, 0.5f);
    ASSERT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerBurn));
    velocities(zCVhShipHexThruster::kBurnSet);
    run.Frames(1, 0.5f);
    EXPECT_EQ(velocities(zCVhShipHexThruster::kBurnSet), std::vector<zCVec3>(10, flight));
    run.ship.reset();
  }
  // The settings live in run, which outlives the probes declared after it, so the pointers must be
  // unbound before the probes are destroyed.
  for (zCVhParticleGoPtr* pointer : {&run.settings->m_pThrustOnFx, &run.settings->m_pRetroThrustOnFx, &run.settings->m_pBurnOnFx})
    pointer->Unbind(0);
  run.settings->m_pThrustStartFx.Unbind(0);
  run.settings->m_rGeometryRef.Release();
}

TEST(zVhShipHexThruster, OptimizationMultipliesTheForceAlsoDuringBoost) {
  zSThrusterRun run;
  run.Ready(run.settings->m_oBoostAbilitySettings);
  run.Ready(run.settings->m_oOptimAbilitySettings);
  run.settings->m_oOptimAbilitySettings.m_bPassive = true;
  run.settings->m_oOptimAbilitySettings.m_fCoolDown = 100.0f;
  auto* thruster = run.MakeThruster();
  run.Frames(1, 0.25f);
  ASSERT_TRUE(zCVhShipHex::IsSpecialAbilityActive(thruster->m_oOptimRt));
  EXPECT_FLOAT_EQ(run.Thrust(0.25f), 1.2f);
  thruster->m_oBoostRt.m_oUseCall.Invoke(nullptr);
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerBoostStart));
  EXPECT_EQ(run.Thrust(0.25f), 0.0f) << "no thrust while the boost starts";
  // With the frame before, 1.5 s have passed since the use call and the start phase is over. The
  // boosted thrust is 3.0, and 3.0 * 1.2 = 3.6 shows that the factor applies to it as well.
  run.Frames(5, 0.25f);
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerBoost));
  EXPECT_FLOAT_EQ(run.Thrust(0.25f), 3.6f);
}

TEST(zVhShipHexThruster, ReversingEndsBoostAndTimeStretchAtOnceAndShowsTheRetroExhaust) {
  zSThrusterRun run;
  run.Ready(run.settings->m_oBoostAbilitySettings);
  run.Ready(run.settings->m_oTimeStretchAbilitySettings);
  auto* thruster = run.MakeThruster();
  run.Frames(2, 0.25f);
  EXPECT_EQ(thruster->m_auSetUpdates[zCVhShipHexThruster::kThrustSet], 2u);
  EXPECT_EQ(thruster->m_auSetUpdates[zCVhShipHexThruster::kRetroSet], 0u);
  run.ship->m_fThrustFactor = -1.0f;
  EXPECT_EQ(run.Thrust(0.25f), 1.0f) << "full force backwards too";
  EXPECT_EQ(thruster->m_auSetUpdates[zCVhShipHexThruster::kThrustSet], 2u);
  EXPECT_EQ(thruster->m_auSetUpdates[zCVhShipHexThruster::kRetroSet], 1u);
  run.ship->m_fThrustFactor = 0.0f;
  run.Frames(1, 0.25f);
  EXPECT_EQ(thruster->m_auSetUpdates[zCVhShipHexThruster::kRetroSet], 1u) << "neither set without throttle";

  run.ship->m_fThrustFactor = 1.0f;
  thruster->m_oBoostRt.m_oUseCall.Invoke(nullptr);
  // These 2 s are past the start of Boost and well within the 5 s it lasts, so reversing is what
  // ends it below.
  run.Frames(8, 0.25f);
  ASSERT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerBoost));
  run.ship->m_fThrustFactor = -1.0f;
  run.Frames(1, 0.25f);
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(thruster->m_oBoostRt));
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal));
  EXPECT_FALSE(thruster->m_bRecycleBlocked) << "the cut boost no longer holds the hex back";
  for (const zCVhShipHexSpecialAbilityRt* rt : thruster->m_apAbilityRt) EXPECT_FALSE(rt->m_bBlocked);

  run.ship->m_fThrustFactor = 1.0f;
  thruster->m_oTimeStretchRt.m_oUseCall.Invoke(nullptr);
  run.Frames(3, 0.25f);
  EXPECT_LT(run.manager.m_fTimeFactor, 1.0f);
  run.ship->m_fThrustFactor = -1.0f;
  run.Frames(1, 0.25f);
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(thruster->m_oTimeStretchRt));
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal));
  // Reversing skips the easing back: one frame returns both factors to 1.0 and gives up the hold
  // on the run's time.
  EXPECT_EQ(run.manager.m_fTimeFactor, 1.0f);
  EXPECT_EQ(run.scene.m_fTimeFactor, 1.0f);
  EXPECT_FALSE(run.manager.m_bTimeFactorHeld);
}

TEST(zVhShipHexThruster, TimeStretchEasesTheRunsTimeDownAndBack) {
  zSThrusterRun run;
  run.Ready(run.settings->m_oTimeStretchAbilitySettings, 10.0f);
  auto* thruster = run.MakeThruster();
  thruster->m_oTimeStretchRt.m_oUseCall.Invoke(nullptr);
  // Frames of 1/4 s; each sets the factor of the time left when it starts, so frame k stands for
  // the time 0.25 (k - 1) since the activation.
  std::map<int, zFloat> factors;
  // The 10 s are counted in the dt passed in, not in the slowed time: frame 41 starts 40 * 0.25 =
  // 10 s after the use call.
  for (int frame = 1; frame <= 41; ++frame) {
    run.Frames(1, 0.25f);
    factors[frame] = run.manager.m_fTimeFactor;
    EXPECT_EQ(run.scene.m_fTimeFactor, run.manager.m_fTimeFactor);
  }
  // The factor falls from 1.0 to 0.2 in the first second and rises again in the last. Frame 3
  // stands at 0.5 s, halfway down: 1.0 - 0.5 * 0.8 = 0.6. Frames 5 to 37, from 1 s to 9 s, stay at
  // 0.2, and frame 39 at 9.5 s mirrors frame 3.
  const std::map<int, zFloat> expected = {{1, 1.0f}, {3, 0.6f}, {5, 0.2f}, {21, 0.2f}, {37, 0.2f}, {39, 0.6f}, {41, 1.0f}};
  for (const auto& [frame, factor] : expected) EXPECT_NEAR(factors[frame], factor, 1e-5f) << "frame " << frame;
  EXPECT_FALSE(run.manager.m_bTimeFactorHeld);
  EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal));
  EXPECT_EQ(run.scene.m_fTimeFactor, 1.0f);
  EXPECT_NEAR(zCVhShipHexThruster::TimeStretchFactor(0.05f, 0.2f), 0.6f, 1e-6f);
}

TEST(zVhShipHexThruster, BreakEjectsOneNutBonusPerValueOfItsTotalAndThenCharges) {
  struct zSCase {
    bool entry;
    zFloat value;
    zUInt ejected;
  };
  // Break gathers 10 nuts a second for 5 s, 50 in all. A bonus worth 10 is thus ejected 50 / 10 =
  // 5 times; without a bonus in the library, or with one worth nothing, none comes out.
  const zSCase cases[] = {{true, 10.0f, 5u}, {false, 10.0f, 0u}, {true, 0.0f, 0u}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.value);
    zSThrusterRun run;
    zCVhBonusGo nut;
    nut.m_oBonusSettings.m_fBonusValue = c.value;
    if (c.entry) run.library.m_apBonuses[0].Bind(&nut, 0);
    run.Ready(run.settings->m_oBreakAbilitySettings);
    auto* thruster = run.MakeThruster();
    thruster->m_oBreakRt.m_oUseCall.Invoke(nullptr);
    ASSERT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerBreak));
    std::vector<zUInt> counts;
    for (int second = 0; second < 5; ++second) {
      EXPECT_EQ(run.Thrust(0.25f), 0.0f) << "no thrust while breaking";
      run.Frames(3, 0.25f);
      counts.push_back(run.manager.m_oBonusManager.m_apBonuses.GetCount());
    }
    if (c.ejected) {
      EXPECT_EQ(counts, (std::vector<zUInt>{1, 2, 3, 4, 5}));
    }
    EXPECT_EQ(run.manager.m_oBonusManager.m_apBonuses.GetCount(), c.ejected);
    if (!c.entry) {
      EXPECT_NEAR(thruster->m_fBreakNuts, 50.0f, 1e-3f) << "the hex nuts keep growing";
    }
    // The ability ran out in the last frame: the next one leaves the state.
    run.Frames(1, 0.25f);
    EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerCharge)) << "thrust resumes after a new charge";
    for (zCVhBonus* bonus : run.manager.m_oBonusManager.m_apBonuses) EXPECT_LT(bonus->m_v3Velocity.m_fZ, 0.0f) << "behind the ship";
  }
}

TEST(zVhShipHexThruster, BurnFiresAtItsRateWhateverTheFrameLengthAndAlwaysThrusts) {
  struct zSCase {
    zInt32 index;
    zFloat frequency;
    zFloat dt;
    zUInt minimum, maximum;
  };
  // At 20 a second, 3 s make 60 flames, with four to spare on either side. At dt 0.2 one frame has
  // to fire about four; at 1/60 about one frame in three fires. No flame comes with index -1, with
  // slot 3, where no projectile is bound, or with frequency 0.
  const zSCase cases[] = {{0, 20.0f, 0.05f, 56, 64}, {0, 20.0f, 0.2f, 56, 64}, {0, 20.0f, 1.0f / 60.0f, 56, 64},
                          {-1, 20.0f, 0.05f, 0, 0},  {0, 0.0f, 0.05f, 0, 0},    {3, 20.0f, 0.05f, 0, 0}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.index << " " << c.frequency << " " << c.dt);
    zSThrusterRun run;
    run.Ready(run.settings->m_oBurnAbilitySettings, 10.0f);
    run.settings->m_iFlameProjectileIndex = c.index;
    run.settings->m_fFlameShootFreq = c.frequency;
    auto* thruster = run.MakeThruster();
    thruster->m_oBurnRt.m_oUseCall.Invoke(nullptr);
    while (!thruster->IsInner(&zCVhShipHexThruster::InnerBurn)) run.Frames(1, c.dt);
    // Rounded, since a float quotient such as 3 / 0.05 may land just under the whole number and
    // would then be cut to 59.
    const int frames = int(std::lround(3.0f / c.dt));
    for (int i = 0; i < frames; ++i) EXPECT_EQ(run.Thrust(c.dt), 1.0f);
    EXPECT_GE(thruster->m_uFlamesFired, c.minimum);
    EXPECT_LE(thruster->m_uFlamesFired, c.maximum);
    EXPECT_EQ(run.manager.m_oProjectileManager.m_apProjectiles.GetCount() > 0, c.maximum > 0);
  }
}

TEST(zVhShipHexThruster, TheFifthFlameKillCompletesItsAchievement) {
  zSThrusterRun run;
  auto* thruster = run.MakeThruster();
  thruster->SwitchInner(&zCVhShipHexThruster::InnerBurn);
  for (int kill = 1; kill <= 5; ++kill) {
    // Checked before the hit is reported, so at kill 5 four hits have been counted and the
    // achievement is still open.
    EXPECT_FALSE(run.player.m_abAchievementComplete[zCVhShipHexThruster::kBurnAchievement]) << kill;
    thruster->OnFlameHit(nullptr);
  }
  EXPECT_TRUE(run.player.m_abAchievementComplete[zCVhShipHexThruster::kBurnAchievement]);
}

TEST(zVhShipHexThruster, BreakCompletesItsAchievementFromTheSecondUseOfTheThrustersFirstAbility) {
  for (const zUInt32 earlier : {0u, 1u, 2u}) {
    SCOPED_TRACE(earlier);
    zSThrusterRun run;
    run.Ready(run.settings->m_oBreakAbilitySettings);
    auto* thruster = run.MakeThruster();
    for (zUInt32 i = 0; i < earlier; ++i) run.manager.m_oRunData.CountAbilityUse(i % 2 ? 20 : 19, 0);
    // A use of the other ability slot, which must not count: with earlier = 0 there are two uses
    // in total, but the activation is the first of slot 0 and the achievement stays open.
    run.manager.m_oRunData.CountAbilityUse(19, 1);
    thruster->ActivateBreak();
    // The activation counts itself before the check: one earlier use makes the second.
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhShipHexThruster::kBreakAchievement], earlier >= 1);
  }
}

TEST(zVhShipHexThruster, HyperSpaceJumpsWhenItsWaitEndsOrABoardingShipComesAndNotWhenCancelled) {
  struct zSCase {
    const char* what;
    int ending;  // 0 the wait runs out, 1 a boarding ship comes, 2 the ship cancels, 3 the hex stops
    zUInt jumps;
  };
  const zSCase cases[] = {{"runs out", 0, 1}, {"boarding", 1, 1}, {"cancelled", 2, 0}, {"stops", 3, 0}};
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    zSThrusterRun run;
    run.manager.m_iMissionIndex = zCVhShipHexThruster::kJumpMission;
    run.Ready(run.settings->m_oHyperSpaceAbilitySettings);
    auto* thruster = run.MakeThruster();
    thruster->m_oHyperSpaceRt.m_oUseCall.Invoke(nullptr);
    ASSERT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerHyperSpace));
    EXPECT_EQ(run.Thrust(0.5f), 0.0f) << "no thrust while waiting";
    int boarding = 0;
    // The address of a local int is put in the list as a non-null entry, not as a ship, and the
    // list is cleared again before the int goes out of scope.
    if (c.ending == 1) run.manager.m_apBoardingShips.Append(reinterpret_cast<zCVhAIShip*>(&boarding));
    if (c.ending == 2) thruster->CancelSpecialAbilities();
    if (c.ending == 3) thruster->SwitchWork(&zCVhShipHex::StateUnpowered);
    // Twelve frames of 0.5 s, after the one above, are 6.5 s and outlast the 5 s given by Ready.
    // The other endings have to take effect within a single frame.
    run.Frames(c.ending == 0 ? 12 : 1, 0.5f);
    EXPECT_EQ(thruster->m_uJumps, c.jumps);
    EXPECT_EQ(run.ship->m_bBoosting, c.jumps > 0);
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhShipHexThruster::kJumpAchievement], c.jumps > 0);
    if (c.ending == 2) {
      EXPECT_TRUE(thruster->IsInner(&zCVhShipHexThruster::InnerNormal));
    }
    if (c.jumps) {
      EXPECT_EQ(run.manager.m_fTimeFactor, run.settings->m_fHyperSpaceRatio);
      run.scene.FlushDeferredCalls();
      EXPECT_TRUE(thruster->IsWork(&zCVhShipHex::StateIntangible));
    }
    run.manager.m_apBoardingShips.Clear();
  }
  // Not offered while a boarding ship is alive.
  zSThrusterRun run;
  run.Ready(run.settings->m_oHyperSpaceAbilitySettings);
  auto* thruster = run.MakeThruster();
  int boarding = 0;
  run.manager.m_apBoardingShips.Append(reinterpret_cast<zCVhAIShip*>(&boarding));
  run.Frames(1, 0.5f);
  EXPECT_FALSE(thruster->m_oHyperSpaceRt.m_bEnabled);
  EXPECT_FALSE(thruster->IsAbilityUsable(thruster->m_oHyperSpaceRt));
  run.manager.m_apBoardingShips.Clear();
}

TEST(zVhShipHexThruster, LatchedShipsStopTheThrusterUntilTheLastLetsGo) {
  zSThrusterRun run;
  auto* thruster = run.MakeThruster();
  zCVhShip first(nullptr), second(nullptr);
  run.ship->AddBoarder(&first);
  run.ship->AddBoarder(&second);
  run.Frames(2, 0.25f);
  EXPECT_TRUE(thruster->IsWork(&zCVhShipHex::StateDisabled));
  EXPECT_EQ(run.Thrust(0.25f), 0.0f);
  run.ship->RemoveBoarder(&first);
  run.Frames(3, 0.25f);
  EXPECT_TRUE(thruster->IsWork(&zCVhShipHex::StateDisabled)) << "one still holds on";
  run.ship->RemoveBoarder(&second);
  run.Frames(2, 0.25f);
  EXPECT_TRUE(thruster->IsWork(&zCVhShipHex::StatePowered));
  EXPECT_EQ(run.Thrust(0.25f), 1.0f);
  // While the run holds, the thruster waits.
  run.ship->AddBoarder(&first);
  // Latched again, then freed during the hold: the release alone does not bring the thruster back,
  // and it returns to StatePowered after m_bHold is cleared.
  run.Frames(2, 0.25f);
  run.manager.m_bHold = true;
  run.ship->RemoveBoarder(&first);
  run.Frames(3, 0.25f);
  EXPECT_TRUE(thruster->IsWork(&zCVhShipHex::StateDisabled));
  run.manager.m_bHold = false;
  run.Frames(2, 0.25f);
  EXPECT_TRUE(thruster->IsWork(&zCVhShipHex::StatePowered));
}

}  // namespace zvhthruster_test
