// The hex's special abilities on a running player ship: binding, usability, timing, blocking,
// cool-downs, passives, the free builds of the slots and the run's reset.

#include "game/ship/zVhAbility.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The library slot of the tested hex. The same number indexes the run's ability use counts and the
// player's unlock records.
enum : zInt32 { kAbilityHex = 3 };

// Counts the calls a receiver gets and keeps whether the last one carried a set flag.
struct zSProbe {
  // A null argument and a false flag both leave flag at false, and each call overwrites the last.
  // Tests therefore read the flag together with the call count.
  void On(const void* argument) {
    ++calls;
    flag = argument && *static_cast<const bool*>(argument);
  }
  // The callback holds this probe's address, so the probe must not move while a hex can still call
  // it.
  zCMemberCallback Receiver() { return zCMemberCallback::Make<zSProbe, &zSProbe::On>(this); }
  int calls = 0;
  bool flag = false;
};

// Takes power and hex-nut cost out of the ability slots, so that neither keeps an ability from
// being used unless a test sets one again. The tests finish the settings before they add the hex,
// since its abilities are bound from them.
struct zSAbilityRun : zSVhKindRun {
  zSAbilityRun() {
    settings = Slot(kAbilityHex, std::make_unique<zCVhShipHexGo>())->GetShipHexSettings();
    for (zCVhShipHexSpecialAbilitySettings* ability : settings->GetAbilitySlots()) {
      ability->m_uPower = 0;
      ability->m_fHexNut = 0.0f;
    }
  }
  zCVhShipHexSpecialAbilitySettings& Ability(zUInt k) { return settings->m_aoBuildAbilitySettings[k]; }
  // Timed slot k: duration d and cool-down c.
  void Timed(zUInt k, zFloat d, zFloat c) {
    Ability(k).m_bEnable = true;
    Ability(k).m_fDuration = d;
    Ability(k).m_fCoolDown = c;
  }
  // The frame of zero length lets the hex start up and bind its abilities without any duration or
  // cool-down running, so a test can read its ability list at once.
  zCVhShipHex* AddHex(zCVhShip& ship) {
    zCVhShipHex* hex = Add<zCVhShipHex>(ship, kAbilityHex, 0, 0);
    Frame(ship, 0.0f);
    return hex;
  }
  // The side is set before Build and EnterRun, so a hex added later finds it in place. The ship
  // points into this run's design, library and manager and must be destroyed before the run.
  std::unique_ptr<zCVhShip> MakeShipOf(zInt32 faction) {
    auto ship = std::make_unique<zCVhShip>(&design);
    ship->m_pLibrary = &library;
    ship->m_iFaction = faction;
    ship->Build();
    ship->m_pRunManager = &manager;
    ship->EnterRun();
    return ship;
  }
  zCVhShipHexSettings* settings = nullptr;
};

}  // namespace

TEST(zVhShipHexAbilities, ATimedAbilityBlocksTheOthersAndTheWorkUntilItEnds) {
  // Run in plain time, and in a boost that stretches time by half: the abilities run unscaled.
  struct zSCase {
    bool boosting;
    zFloat factor;
    int framesToEnd;
  };
  // A duration of 2 in frames of 0.5 takes 4 frames. The factor of 0.5 changes nothing without a
  // boost; with one, each frame counts as 0.5 / 0.5 = 1, so 2 frames are enough.
  for (const zSCase c : {zSCase{false, 1.0f, 4}, zSCase{false, 0.5f, 4}, zSCase{true, 0.5f, 2}}) {
    SCOPED_TRACE(c.framesToEnd);
    zSAbilityRun run;
    run.Timed(0, 2.0f, 10.0f);
    run.Timed(1, 0.0f, 3.0f);
    run.Timed(2, 1.0f, 3.0f);
    // The cost of 30 fits the ship's 50 once. The 20 left cannot pay for a second use, which the
    // last check of the loop relies on.
    run.Ability(0).m_fHexNut = 30.0f;
    auto ship = run.MakeShip();
    ship->m_fHexNuts = 50.0f;
    zCVhShipHex* hex = run.AddHex(*ship);
    run.manager.m_bBoosting = c.boosting;
    run.manager.m_fTimeFactor = c.factor;
    zSProbe effect;
    hex->m_aoAbilityRt[0].m_oEffectCall = effect.Receiver();
    ASSERT_EQ(hex->m_apAbilityRt.GetCount(), 3u);
    ASSERT_TRUE(hex->CanUseSpecialAbility(hex->m_aoAbilityRt[0]));

    hex->ActivateSpecialAbility(hex->m_aoAbilityRt[0]);
    EXPECT_EQ(ship->m_fHexNuts, 20.0f) << "paid";
    EXPECT_EQ(hex->m_fAbilityCoolDown, 10.0f);
    // The blocks are set by the activation itself, before any frame runs. The instant slot 1 is
    // held back just as the timed slot 2 is, while the running ability does not block itself.
    EXPECT_TRUE(hex->m_aoAbilityRt[1].m_bBlocked);
    EXPECT_TRUE(hex->m_aoAbilityRt[2].m_bBlocked);
    EXPECT_FALSE(hex->m_aoAbilityRt[0].m_bBlocked);
    EXPECT_TRUE(hex->m_bRecycleBlocked);
    EXPECT_TRUE(hex->m_bRepairBlocked);
    EXPECT_EQ(run.manager.m_oRunData.m_auAbilityUses[kAbilityHex][0], 1u);
    // m_bUsable and the action state are read after a frame has run. This frame already counts
    // towards the duration, which is why the counter below starts at 1.
    run.Frame(*ship, 0.5f);
    EXPECT_FALSE(hex->CanUseSpecialAbility(hex->m_aoAbilityRt[1]));
    EXPECT_FALSE(hex->m_aoAbilityRt[1].m_bUsable);
    EXPECT_TRUE(zCVhShipHex::IsSpecialAbilityActive(hex->m_aoAbilityRt[0]));
    EXPECT_EQ(hex->m_iActionState, zCVhShipHex::kActionAbility);
    EXPECT_EQ(effect.calls, 0);

    int frames = 1;
    // The limit of 10 keeps the test from hanging if the ability does not end; the frame count
    // then fails.
    while (zCVhShipHex::IsSpecialAbilityActive(hex->m_aoAbilityRt[0]) && frames < 10) {
      run.Frame(*ship, 0.5f);
      ++frames;
    }
    EXPECT_EQ(frames, c.framesToEnd);
    EXPECT_EQ(effect.calls, 1) << "the effect ends once";
    // An effect that runs its full time is told so with a set flag; the run's reset makes the call
    // with a cleared one.
    EXPECT_TRUE(effect.flag);
    EXPECT_EQ(hex->m_iActionState, zCVhShipHex::kActionNone);
    EXPECT_FALSE(hex->m_aoAbilityRt[1].m_bBlocked);
    EXPECT_TRUE(hex->m_aoAbilityRt[1].m_bUsable);
    EXPECT_FALSE(hex->m_bRecycleBlocked);
    EXPECT_FALSE(hex->m_bRepairBlocked);
    EXPECT_FALSE(hex->m_aoAbilityRt[0].m_bUsable) << "cooling down and too dear now";
  }
}

TEST(zVhShipHexAbilities, LosingPowerEndsATimedAbilityAtOnceAndTellsItsEffect) {
  zSAbilityRun run;
  run.Timed(0, 5.0f, 1.0f);
  auto ship = run.MakeShip();
  zCVhShipHex* hex = run.AddHex(*ship);
  zSProbe effect;
  hex->m_aoAbilityRt[0].m_oEffectCall = effect.Receiver();
  hex->ActivateSpecialAbility(hex->m_aoAbilityRt[0]);
  run.Frame(*ship, 0.1f);
  ASSERT_TRUE(zCVhShipHex::IsSpecialAbilityActive(hex->m_aoAbilityRt[0]));
  // The ability had almost 5 left, so the single frame below ends it because of the lost power,
  // not because its time ran out. The effect gets the same set flag as at a normal end, and the
  // repair block is lifted.
  hex->SwitchWork(&zCVhShipHex::StateUnpowered);
  run.Frame(*ship, 0.1f);
  EXPECT_EQ(hex->m_aoAbilityRt[0].m_fRemaining, 0.0f);
  EXPECT_EQ(effect.calls, 1);
  EXPECT_TRUE(effect.flag);
  EXPECT_FALSE(hex->m_bRepairBlocked);
}

TEST(zVhShipHexAbilities, CoolDownsOfOneTimeInstantAndPassiveAbilities) {
  zSAbilityRun run;
  // Slot 0: used once a run. Slot 1: an instant one. Slot 2: a passive one firing every frame.
  run.Timed(0, 0.0f, 5.0f);
  run.Ability(0).m_bOneTimeActivation = true;
  run.Timed(1, 0.0f, 2.0f);
  run.Timed(2, 0.0f, 0.0f);
  run.Ability(2).m_bPassive = true;
  auto ship = run.MakeShip();
  zCVhShipHex* hex = run.AddHex(*ship);
  zSProbe effects[2];
  zSProbe periodic;
  for (zUInt k = 0; k < 2; ++k) hex->m_aoAbilityRt[k].m_oEffectCall = effects[k].Receiver();
  // The passive slot is watched through its use call, the others through their effect calls. The
  // receiver is set after the frame in AddHex, so that frame is not among the 30 counted below.
  hex->m_aoAbilityRt[2].m_oUseCall = periodic.Receiver();
  ASSERT_TRUE(hex->m_aoAbilityRt[2].m_bUsable);

  // Both have no duration, so the first does not block the second and both can be used in a row.
  for (zUInt k = 0; k < 2; ++k) hex->ActivateSpecialAbility(hex->m_aoAbilityRt[k]);
  // 30 frames of 0.5 make 15, longer than both cool-downs. Slot 1 gets from 2 down to 0 and is
  // usable again, while slot 0 still shows its full 5 and stays unusable.
  for (int i = 0; i < 30; ++i) run.Frame(*ship, 0.5f);
  EXPECT_EQ(effects[0].calls, 1) << "an instant ability fires its effect once";
  EXPECT_TRUE(effects[0].flag);
  EXPECT_EQ(effects[1].calls, 1);
  EXPECT_EQ(hex->m_aoAbilityRt[0].m_fCoolDownLeft, 5.0f) << "a one-time ability never cools down";
  EXPECT_FALSE(hex->m_aoAbilityRt[0].m_bUsable);
  EXPECT_EQ(hex->m_aoAbilityRt[1].m_fCoolDownLeft, 0.0f);
  EXPECT_TRUE(hex->m_aoAbilityRt[1].m_bUsable);
  EXPECT_EQ(periodic.calls, 30) << "a passive with no cool-down is used every frame";
  EXPECT_TRUE(zCVhShipHex::IsSpecialAbilityActive(hex->m_aoAbilityRt[2]));
}

TEST(zVhShipHexAbilities, WhatBindsBySideTurnAndUpgrade) {
  struct zSCase {
    const char* name;
    zInt32 faction;
    bool reorient;
    bool profile;
    zUInt32 upgrade;
    // The expected list: -1 the turn, 0 to 2 the slots.
    std::vector<int> listed;
  };
  // The logbook slot 1 is left out at level 1 and listed at level 2. Without a profile even level
  // 0 lists it. The turn comes before the slots, and a ship of the other side lists nothing,
  // however far the upgrade.
  const zSCase cases[] = {
      {"player side, no upgrades", 1, false, true, 1, {0, 2}},
      {"upgraded far enough", 1, false, true, 2, {0, 1, 2}},
      {"no profile: no upgrade test", 1, false, false, 0, {0, 1, 2}},
      {"the turn goes first", 1, true, true, 2, {-1, 0, 1, 2}},
      {"other side", 2, true, true, 3, {}},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.name);
    zSAbilityRun run;
    for (zUInt k = 0; k < 3; ++k) {
      run.Timed(k, 1.0f, 1.0f);
      run.settings->m_apActiveAbilities.Append(&run.Ability(k));
    }
    // The second record is a logbook one: it needs upgrade level 2.
    run.Ability(1).m_bLogbook = true;
    run.settings->m_oReorientAbilitySettings.m_bEnable = c.reorient;
    run.settings->m_oReorientAbilitySettings.m_uPower = 0;
    run.player.m_aoShipHexUnlock[kAbilityHex].m_uUpgradeLevel = c.upgrade;
    if (!c.profile) run.manager.m_pPlayer = nullptr;
    auto ship = run.MakeShipOf(c.faction);
    zCVhShipHex* hex = run.AddHex(*ship);
    std::vector<int> listed;
    for (zCVhShipHexSpecialAbilityRt* rt : hex->m_apAbilityRt) {
      // The turn's record is a member of its own, so it is tested first. Subtracting pointers is
      // defined just for elements of the same array, here m_aoAbilityRt.
      listed.push_back(rt == &hex->m_oReorientRt ? -1 : int(rt - hex->m_aoAbilityRt));
    }
    EXPECT_EQ(listed, c.listed);
    if (c.reorient && c.faction == 1) {
      // Only the first three time and take calls: slot 2 is left out.
      EXPECT_EQ(hex->GetAbilityCallTarget(2), &hex->m_aoAbilityRt[1].m_oUseCall);
      // Call targets count along the bound list, where the turn is 0 and slots 0 to 2 are 1 to 3.
      // Target 2 is therefore slot 1, and target 3, which would be slot 2, goes to the hex's own
      // receiver instead.
      EXPECT_EQ(hex->GetAbilityCallTarget(3), &hex->m_aoReceivers[zCVhShipHex::kDestroyNowCall]);
      hex->ActivateSpecialAbility(hex->m_aoAbilityRt[2]);
      run.Frame(*ship, 0.5f);
      // The activation gave slot 2 its duration of 1, and a frame of 0.5 would have left 0.5 if it
      // were timed.
      EXPECT_EQ(hex->m_aoAbilityRt[2].m_fRemaining, 1.0f) << "not timed";
      EXPECT_FALSE(hex->m_aoAbilityRt[0].m_bBlocked) << "nor blocking";
    }
    if (c.faction != 1) {
      EXPECT_EQ(hex->GetAbilityCallTarget(0), nullptr);
      EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(hex->m_oReinforcedRt));
    }
  }
}

TEST(zVhShipHexAbilities, AFreeBuildDestroysItsHexOnlyWhenPlaced) {
  for (const bool confirmed : {false, true}) {
    SCOPED_TRACE(confirmed);
    zSAbilityRun run;
    run.manager.m_oAbilityLauncher.Init(&run.manager, &run.scene);
    run.Timed(0, 0.0f, 4.0f);
    run.settings->m_aiBuildHexId[0] = 0;
    run.settings->m_abBuildHexDestroy[0] = true;
    auto ship = run.MakeShip();
    zCVhShipHex* hex = run.AddHex(*ship);
    // Goes through the use call rather than ActivateSpecialAbility. It opens the build and marks
    // slot 0 as in use; the cool-down waits for the build's outcome.
    hex->m_aoAbilityRt[0].m_oUseCall.Invoke(nullptr);
    ASSERT_EQ(hex->m_iAbilityInUse, 0);
    zCVhBuildHexAbility* build = hex->m_pBuildAbility;
    ASSERT_NE(build, nullptr);
    EXPECT_TRUE(build->m_bFree);
    run.Frame(*ship, 0.1f);
    EXPECT_EQ(hex->m_pBuildAbility, build) << "the slot waits for the build";
    // Either callback makes the hex drop its build at once, without a frame. The local pointer is
    // not used after this.
    if (confirmed) build->m_oOnConfirmed.Invoke(build);
    else build->m_oOnCancelled.Invoke(build);
    EXPECT_EQ(hex->m_pBuildAbility, nullptr);
    // Read before the frames: a placed build's hex gives way and is freed in them.
    EXPECT_EQ(hex->m_aoAbilityRt[0].m_fCoolDownLeft > 0.0f, confirmed) << "only a placed build is paid for";
    // These frames let a placed build remove the hex. In that case hex may point to freed memory,
    // so the check below compares its address and does not read through it.
    for (int i = 0; i < 3; ++i) run.Frame(*ship, 0.1f);
    if (confirmed) {
      EXPECT_NE(ship->m_oGrid.m_oGrid.GetCell(0, 0).m_pHex, hex) << "the slot's hex gave way";
    } else {
      EXPECT_EQ(ship->m_oGrid.m_oGrid.GetCell(0, 0).m_pHex, hex);
      EXPECT_TRUE(hex->IsMain(&zCVhShipHex::StateActive));
      EXPECT_EQ(hex->m_iAbilityInUse, -1) << "back to ready";
    }
    // The launcher was set up with this run's manager and scene, so it is stopped while both still
    // exist.
    run.manager.m_oAbilityLauncher.Stop();
  }
}

TEST(zVhShipHexAbilities, TheRunsResetStopsWhatRunsTellsTheEffectsAndFreesTheOthers) {
  zSAbilityRun run;
  run.Timed(0, 5.0f, 1.0f);
  run.Timed(1, 0.0f, 1.0f);
  run.Timed(2, 5.0f, 1.0f);
  auto ship = run.MakeShip();
  zCVhShipHex* hex = run.AddHex(*ship);
  zSProbe effects[3];
  for (zUInt k = 0; k < 3; ++k) hex->m_aoAbilityRt[k].m_oEffectCall = effects[k].Receiver();
  // Slot 0 is running and slots 1 and 2 are blocked by it when the reset comes, so just one effect
  // has something to be told.
  hex->ActivateSpecialAbility(hex->m_aoAbilityRt[0]);
  run.Frame(*ship, 0.5f);
  ASSERT_EQ(hex->m_iActionState, zCVhShipHex::kActionAbility);
  ship->ResetHexAbilities();
  // Runs the calls the reset may have put off in the scene, so that the checks below see its whole
  // result without a frame passing.
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(effects[0].calls, 1);
  EXPECT_FALSE(effects[0].flag) << "an empty call: cancelled";
  EXPECT_EQ(effects[1].calls, 0) << "the blocked instant one was not running";
  EXPECT_EQ(effects[2].calls, 0);
  EXPECT_EQ(hex->m_aoAbilityRt[0].m_fRemaining, 0.0f);
  // Slot 0 no longer reaches its normal end, where it would have lifted this block, so the reset
  // has to lift it.
  EXPECT_FALSE(hex->m_aoAbilityRt[2].m_bBlocked) << "nothing else would free it";
  EXPECT_EQ(hex->m_iActionState, zCVhShipHex::kActionNone);
  EXPECT_FALSE(hex->m_bRecycleBlocked);
  run.Frame(*ship, 0.5f);
  EXPECT_TRUE(hex->CanUseSpecialAbility(hex->m_aoAbilityRt[2]));

  // A kind that ends its timed effect early tells nobody.
  hex->ActivateSpecialAbility(hex->m_aoAbilityRt[2]);
  // The third way to end a timed ability: the effect gets no call at all, neither with a set flag
  // nor an empty one. The blocks on the other slots and on repair are still lifted.
  hex->EndTimedAbility(hex->m_aoAbilityRt[2]);
  run.Frame(*ship, 0.5f);
  EXPECT_EQ(effects[2].calls, 0);
  EXPECT_FALSE(hex->m_aoAbilityRt[0].m_bBlocked);
  EXPECT_FALSE(hex->m_bRepairBlocked);
}
