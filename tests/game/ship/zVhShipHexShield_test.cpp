/*
 * Puts a shield hex on a ship, runs it through frames and collision calls, and checks its points,
 * collision bodies, sphere, range ring, particles and the protection it gives. zSShieldRun
 * supplies the ship, the scene and the settings; a test adjusts the settings, adds the shield,
 * then mixes frames with direct calls such as Absorb, a delivered hit or an ability's use call.
 * Settings that registration reads, such as the radii and the enabled abilities, have to be in
 * place before the shield is added. Effects, geometry and meshes that belong to a test are
 * detached before they go out of scope, because the settings and the shield can outlive them.
 */
#include "game/ship/zVhShipHexShield.h"

#include "common/math/zApproach.h"
#include "common/math/zNoise.h"
#include "engine/components/zFxGo.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhRunCollision.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zVhAnimatedHexModel.h"
#include "zVhKindRun.h"
#include "zVhParticleProbe.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace zvhshield_test {

enum : zInt32 { kPlain = 0, kShield = 13 };

// What the player sees of the shield: its sphere's node, shown.
bool SphereShown(const zCVhShipHexShield& shield) { return shield.m_pSphereNode && shield.m_pSphereNode->IsVisible(); }

// A player ship with a shield of 100 points (radius 2.4, 5 s before reloading at 10 a second) and
// plain hexes. Only the first three abilities of a hex's list are updated: each test readies the
// ones it uses (free, needing no power) before adding the shield.
struct zSShieldRun : zSVhKindRun {
  zSShieldRun() {
    // Slot takes over the new game object, so settings is a borrowed pointer to a member of it and
    // must not be deleted here.
    settings = &Slot(kShield, std::make_unique<zCVhShipHexShieldGo>())->m_oShipHexSettings;
    settings->m_fShieldHp = 100.0f;
    plain = library.GetShipHexSettings(kPlain);
    ship = MakeShip();
  }
  ~zSShieldRun() {
    // The ship goes first, and its hexes with it, since they still use the settings that are
    // unregistered next.
    ship.reset();
    if (registered) settings->Unregister(nullptr);
  }
  // Makes an ability usable at once and again right after it ends: no cost, no cooldown, no power.
  // It has to be called before AddShield, because registration lists just the abilities that are
  // enabled at that moment.
  static void Ready(zCVhShipHexSpecialAbilitySettings& ability, zFloat fDuration) {
    ability.m_bEnable = true;
    ability.m_fHexNut = 0.0f;
    ability.m_fCoolDown = 0.0f;
    ability.m_fDuration = fDuration;
    ability.m_uPower = 0;
  }
  zCVhShipHexShield* AddShield(zInt x = 0, zInt y = 0) {
    // The collision spheres take their radii at registration.
    if (!registered) settings->Register(nullptr);
    registered = true;
    auto* shield = Add<zCVhShipHexShield>(*ship, kShield, x, y);
    // Runs the calls that adding the hex put off, so that a test can use the shield without
    // running a frame first.
    scene.FlushDeferredCalls();
    return shield;
  }
  void Frames(int count, zFloat dt) {
    for (int i = 0; i < count; ++i) Frame(*ship, dt);
  }
  const zSVhCollisionLayer* Layer(zInt32 list) const { return &manager.m_oCollisionManager.GetLayer(zUInt(list)); }

  zCVhShipHexShieldSettings* settings = nullptr;
  zCVhShipHexSettings* plain = nullptr;
  std::unique_ptr<zCVhShip> ship;
  // True once the settings are registered, also when a test did it itself; the destructor
  // unregisters them only then.
  bool registered = false;
};

// With k the share of the damage that the active reductions let through, the points lose d x k and
// the answer is d / k, the damage the shield can account for in full. Hardened at 0.5 and
// Resilience at 0.2 give k = 0.5 x 0.8 = 0.4, so 30 damage costs 12 points and answers 75.
TEST(zVhShipHexShield, AbsorbingTakesTheReducedDamageOffThePointsAndAnswersForTheWholeHit) {
  struct zSCase {
    const char* name;
    bool hardened, resilience;
    zFloat hardenedReduction, resilienceReduction, damage, points, reported;
  };
  // In the emptied case with both abilities, 400 x 0.4 = 160 takes 100 points to -60, and -60 /
  // 0.4 + 400 / 0.4 = 850; the points are then stored as 0. A reduction of 0.99 leaves k = 0.01,
  // so 30 damage costs 0.3 points and answers 3000. The 4.0 of the last case is limited to the
  // same 0.99.
  const zSCase cases[] = {
      {"no ability", false, false, 0.5f, 0.2f, 30.0f, 70.0f, 30.0f},
      {"emptied", false, false, 0.5f, 0.2f, 150.0f, 0.0f, 100.0f},
      {"hardened", true, false, 0.5f, 0.2f, 30.0f, 85.0f, 60.0f},
      {"hardened and resilience", true, true, 0.5f, 0.2f, 30.0f, 88.0f, 75.0f},
      // Past empty: (points / k) + d / k, the points as the damage left them.
      {"hardened and resilience, emptied", true, true, 0.5f, 0.2f, 400.0f, 0.0f, 850.0f},
      // A whole reduction counts as 0.99: the shield still pays a little and answers a finite value.
      {"whole reduction", true, false, 1.0f, 0.2f, 30.0f, 99.7f, 3000.0f},
      {"more than whole", false, true, 0.5f, 4.0f, 30.0f, 99.7f, 3000.0f},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.name);
    zSShieldRun run;
    run.settings->m_fHardenedDmgReduction = c.hardenedReduction;
    run.settings->m_fResilienceDmgReduction = c.resilienceReduction;
    run.settings->m_oResilienceAbilitySettings.m_bPassive = true;
    auto* shield = run.AddShield();
    ASSERT_EQ(shield->m_fPoints, 100.0f);
    // The ability states are written straight into the records, so neither a use call nor a frame
    // can change anything else before Absorb runs.
    shield->m_oHardenedRt.m_fRemaining = c.hardened ? 1.0f : 0.0f;
    shield->m_oResilienceRt.m_bUsable = c.resilience;
    // Cleared so that the last check proves that Absorb itself restarted the wait.
    shield->m_fReloadDelay = 0.0f;
    const zFloat reported = shield->Absorb(c.damage);
    EXPECT_NEAR(shield->m_fPoints, c.points, 1e-3f);
    // The tolerance grows with the answer, from 0.003 for 30 to 0.3 for 3000, because dividing by
    // a small k enlarges the rounding error.
    EXPECT_NEAR(reported, c.reported, c.reported * 1e-4f);
    EXPECT_TRUE(std::isfinite(reported));
    EXPECT_EQ(shield->m_fFlash, 1.0f);
    EXPECT_EQ(shield->m_fReloadDelay, run.settings->m_fTimeBeforeReload);
  }
}

TEST(zVhShipHexShield, EachObjectIsAbsorbedOnceAFrameAndEveryHitShowsItsImpact) {
  zSShieldRun run;
  zCFxGo impact;
  run.settings->m_pImpactShielFx.Bind(&impact, 0);
  // A touching hex costs the shield the structure points found in its settings, here 30, so 100
  // goes down to 70. The last part of the test sets the same value below zero.
  run.plain->m_fStructurePoint = 30.0f;
  auto* shield = run.AddShield();
  zCVhShipHex* other = run.Add<zCVhShipHex>(*run.ship, kPlain, 2, 0);
  run.Frames(1, 0.1f);
  ASSERT_NE(shield->m_pRegisteredBody, nullptr);
  zCVhCollisionBody& sphere = *shield->m_pRegisteredBody;

  // Two bodies of one owner touch the sphere in one step: the owner costs points once.
  zCVhCollisionBody second(other, zCVhShipHex::GetStaticMetaClass(), &run.plain->m_oCollisionSettings);
  // The contacts are filled in by hand, so the outcome does not depend on where the collision step
  // finds the hexes.
  sphere.m_aoContacts.Clear();
  sphere.m_aoContacts.Append(zSVhCollisionContact{zCVec3(1, 0, 0), 0.1f, other->m_pCollisionEntry});
  sphere.m_aoContacts.Append(zSVhCollisionContact{zCVec3(1, 0, 0), 0.1f, &second});
  zVhCollisionBodyNotify(sphere);
  EXPECT_EQ(shield->m_fPoints, 70.0f);

  // A hit by an object absorbed this frame answers 0, and still shows its impact.
  int hitter = 0;
  EXPECT_EQ(zVhCollisionDeliverHit(sphere, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 20.0f), 20.0f);
  EXPECT_TRUE(impact.IsPlaying());
  // Stopped first, so that finding it playing after the second hit means that this hit started it
  // again.
  impact.StopSoftly();
  EXPECT_EQ(zVhCollisionDeliverHit(sphere, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 20.0f), 0.0f);
  EXPECT_TRUE(impact.IsPlaying()) << "the second hit shows its impact too";
  EXPECT_EQ(shield->m_fPoints, 50.0f);

  // The next frame absorbs them again.
  run.Frames(1, 0.1f);
  EXPECT_EQ(zVhCollisionDeliverHit(sphere, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 20.0f), 20.0f);
  zVhCollisionBodyNotify(sphere);
  // 50 less 20 for the hit and 30 for the contact is 0, so both the hitter and the hex were
  // absorbed anew after the frame.
  EXPECT_EQ(shield->m_fPoints, 0.0f);

  // A contact of negative damage costs nothing and is not counted as absorbed.
  run.Frames(1, 0.1f);
  shield->m_fPoints = 50.0f;
  run.plain->m_fStructurePoint = -5.0f;
  zVhCollisionBodyNotify(sphere);
  EXPECT_EQ(shield->m_fPoints, 50.0f);
  // The frame before emptied the list of absorbed objects, so an entry here could only come from
  // the negative contact.
  EXPECT_TRUE(shield->m_aShieldHits.IsEmpty());
  // The contacts still point to the second body, a local that is destroyed before the shield's
  // ship, so they are removed while it exists.
  sphere.m_aoContacts.Clear();
  run.settings->m_pImpactShielFx.Unbind(0);
}

// Follows the points through the wait, the normal reload and the Recharge ability. The frame steps
// are chosen so that the expected points can be worked out by hand.
TEST(zVhShipHexShield, PointsReloadAfterTheDelayAndRechargeOnlyWorksOnAShieldThatIsNotFull) {
  zSShieldRun run;
  zSShieldRun::Ready(run.settings->m_oRechargeAbilitySettings, 2.0f);
  run.settings->m_fTimeBeforeReload = 1.0f;
  run.settings->m_fShieldReloadSpeed = 10.0f;
  run.settings->m_fRechargeSpeed = 40.0f;
  auto* shield = run.AddShield();
  run.Frames(1, 0.1f);
  EXPECT_FALSE(shield->m_oRechargeRt.m_bEnabled) << "nothing to recharge on a full shield";
  EXPECT_FALSE(shield->CanUseSpecialAbility(shield->m_oRechargeRt));

  shield->Absorb(60.0f);
  // Three frames of 0.25 s make 0.75 s, short of the 1 s wait, so the points stay at 100 - 60 =
  // 40.
  run.Frames(3, 0.25f);
  EXPECT_EQ(shield->m_fPoints, 40.0f) << "waiting";
  EXPECT_TRUE(shield->m_oRechargeRt.m_bEnabled);
  // The fourth frame completes the wait and already reloads for its own length: 40 + 10 x 0.25 =
  // 42.5.
  run.Frames(1, 0.25f);
  EXPECT_EQ(shield->m_fPoints, 42.5f) << "the wait ends after 1 s, then 10 a second";
  run.Frames(3, 0.25f);
  EXPECT_EQ(shield->m_fPoints, 50.0f);
  // GetShieldPoints answers the value taken at the start of the frame, which is one step of 2.5
  // behind m_fPoints.
  EXPECT_EQ(shield->GetShieldPoints(), 47.5f) << "the points as the frame began";

  // Recharge: no wait, 40 a second, never past full, and a full shield keeps its points.
  shield->Absorb(20.0f);
  ASSERT_TRUE(shield->CanUseSpecialAbility(shield->m_oRechargeRt));
  shield->m_oRechargeRt.m_oUseCall.Invoke(nullptr);
  EXPECT_EQ(shield->m_fReloadDelay, 0.0f);
  // From 50 - 20 = 30, five frames at 40 a second add 20. The normal reload adds nothing
  // meanwhile, or the result would be 55.
  run.Frames(5, 0.1f);
  EXPECT_NEAR(shield->m_fPoints, 50.0f, 1e-3f);
  EXPECT_EQ(shield->m_fReloadDelay, run.settings->m_fTimeBeforeReload) << "held while an ability runs";
  // At 40 a second these 1.3 s would add 52 to 50, so the points have to stop at 100. Recharge has
  // then run 1.8 s of its 2 s and is still active.
  run.Frames(13, 0.1f);
  EXPECT_TRUE(shield->IsRunning(shield->m_oRechargeRt));
  EXPECT_EQ(shield->m_fPoints, 100.0f);
  EXPECT_TRUE(shield->m_oRechargeRt.m_bEnabled) << "stays usable while it runs";
  run.Frames(10, 0.1f);
  EXPECT_FALSE(shield->IsRunning(shield->m_oRechargeRt));
  EXPECT_EQ(shield->m_fPoints, 100.0f);
  EXPECT_FALSE(shield->m_oRechargeRt.m_bEnabled);
}

// Using Collapse spends the remaining points, and the sphere then shrinks towards the radius at
// which the ship becomes protected. The protection reaches the other hexes through queued calls
// and is taken back when the ability ends.
TEST(zVhShipHexShield, CollapseLastsByThePointsLeftAndProtectsTheShipOnceTheSphereIsSmall) {
  zSShieldRun run;
  zSShieldRun::Ready(run.settings->m_oCollapseAbilitySettings, 4.0f);
  // A wait this long keeps the normal reload from changing the points during the test.
  run.settings->m_fTimeBeforeReload = 100.0f;
  auto* shield = run.AddShield();
  zCVhShipHex* other = run.Add<zCVhShipHex>(*run.ship, kPlain, 2, 0);
  run.settings->m_fMeshRadiusMaxSpeed = 10.0f;
  run.settings->m_fMeshRadiusMaxAcc = 50.0f;
  run.Frames(1, 0.05f);
  shield->m_fPoints = 50.0f;
  shield->m_fReloadDelay = 100.0f;
  run.Frames(1, 0.05f);
  ASSERT_TRUE(shield->CanUseSpecialAbility(shield->m_oCollapseRt));
  shield->m_oCollapseRt.m_oUseCall.Invoke(nullptr);
  // 4 s x 50 / 100 points = 2 s.
  EXPECT_FLOAT_EQ(shield->m_oCollapseRt.m_fRemaining, 2.0f) << "half the points, half the duration";
  EXPECT_EQ(shield->m_fPoints, 0.0f);
  bool wasProtected = false;
  int frames = 0;
  // The count of 100 frames keeps the loop from running forever if the sphere never gets small
  // enough; the assertion after it then fails.
  while (!shield->m_bShipProtected && frames < 100) {
    EXPECT_FALSE(other->m_bInvulnerable) << frames;
    // The radius is taken before the frame. If it was still above the limit and the ship is
    // protected afterwards, the protection started in the very frame that crossed the limit.
    const zFloat before = shield->m_fRadius;
    run.Frames(1, 0.05f);
    ++frames;
    if (shield->m_bShipProtected) {
      wasProtected = true;
      EXPECT_GT(before, zCVhShipHexShield::kCollapseProtectRadius) << "protected in the frame it got small";
    } else {
      EXPECT_TRUE(SphereShown(*shield)) << "shrinking";
      // The shield has no points by now, which would normally hide its sphere; while it shrinks it
      // stays visible at full opacity.
      EXPECT_EQ(shield->GetOpacity(), 1.0f);
    }
  }
  ASSERT_TRUE(wasProtected);
  EXPECT_FALSE(SphereShown(*shield));
  EXPECT_EQ(shield->m_pRegisteredBody, nullptr);
  run.Frames(1, 0.05f);
  EXPECT_TRUE(other->m_bInvulnerable) << "through the call queue";
  EXPECT_TRUE(shield->IsRunning(shield->m_oCollapseRt));
  // 40 frames of 0.05 s are the whole 2 s, and the shrinking has already used up part of them, so
  // the ability has certainly ended.
  run.Frames(40, 0.05f);
  EXPECT_FALSE(shield->IsRunning(shield->m_oCollapseRt));
  EXPECT_FALSE(shield->m_bShipProtected);
  EXPECT_FALSE(other->m_bInvulnerable) << "unprotected at its end";
}

// A shield has one body for its normal radius and one for the inflated radius, and at most one of
// them stands in a collision list at a time. Each side has a list for normal spheres and another
// for hardened ones.
TEST(zVhShipHexShield, TheSphereJoinsTheListOfItsSideAndMovesWithHardenedAndInflate) {
  struct zSCase {
    zInt32 faction;
    zInt32 normal, hardened;
  };
  for (const zSCase& c : {zSCase{1, 2, 1}, zSCase{2, 10, 9}}) {
    SCOPED_TRACE(c.faction);
    zSShieldRun run;
    zSShieldRun::Ready(run.settings->m_oInflateAbilitySettings, 1.0f);
    zSShieldRun::Ready(run.settings->m_oHardenedAbilitySettings, 2.0f);
    run.settings->m_fHardenedChargeDuration = 0.5f;
    // The side is set before the shield is added, since the list that its body joins depends on
    // it.
    run.ship->m_iFaction = c.faction;
    // Enemy ships list no abilities: the test starts them through the records.
    auto* shield = run.AddShield();
    run.Frames(1, 0.1f);
    ASSERT_NE(shield->m_pRegisteredBody, nullptr);
    EXPECT_EQ(shield->m_pRegisteredBody, shield->m_pNormalBody);
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, run.Layer(c.normal));
    EXPECT_EQ(shield->m_pNormalBody->GetRadius(), run.settings->m_fShieldRadius);

    if (c.faction != 1) continue;
    shield->m_oHardenedRt.m_oUseCall.Invoke(nullptr);
    // The shield counts as hardened from the moment of use, but its body changes lists only when
    // the charge of 0.5 s is over: not after 0.3 s, but after 0.6 s.
    EXPECT_TRUE(shield->IsShieldHardened());
    run.Frames(3, 0.1f);
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, run.Layer(c.normal)) << "charging";
    run.Frames(3, 0.1f);
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, run.Layer(c.hardened)) << "charged";
    // 2.6 s since the use, which is past the charge and the duration of 2 s added together.
    run.Frames(20, 0.1f);
    EXPECT_FALSE(shield->IsShieldHardened());
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, run.Layer(c.normal)) << "back at its end";

    shield->m_oInflateRt.m_oUseCall.Invoke(nullptr);
    // The bodies change places within the use call itself, without a frame, so there is no step in
    // which neither or both of them are listed.
    EXPECT_EQ(shield->m_pInflateBody->m_pLayer, run.Layer(c.normal));
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, nullptr);
    EXPECT_EQ(shield->GetShieldRadius(), run.settings->m_fInflateRadius);
    EXPECT_EQ(shield->m_pInflateBody->GetRadius(), run.settings->m_fInflateRadius);
    run.Frames(15, 0.1f);
    EXPECT_EQ(shield->GetShieldRadius(), run.settings->m_fShieldRadius);
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, run.Layer(c.normal));
    EXPECT_EQ(shield->m_pInflateBody->m_pLayer, nullptr);

    // Unpowered while Hardened still charges: the sphere leaves the list it stands in (the normal
    // one), not the hardened one it has not reached.
    shield->m_oHardenedRt.m_oUseCall.Invoke(nullptr);
    run.Frames(2, 0.1f);
    ASSERT_TRUE(shield->IsShieldHardened());
    shield->SwitchWork(&zCVhShipHex::StateUnpowered);
    EXPECT_EQ(shield->m_pNormalBody->m_pLayer, nullptr);
    // The list is counted as well, because a body could forget its layer and still be left
    // standing in it.
    EXPECT_EQ(run.Layer(c.normal)->m_uCount, 0u);
  }
}

// Follows a shield through set-up, loss of power, a start during play and an empty state. In each
// state the body's place in a list and the visible sphere have to agree.
TEST(zVhShipHexShield, OnlyAPoweredShieldThatHasStartedHasABodyAndAShownSphere) {
  zSShieldRun run;
  run.settings->m_fShieldStartingDuration = 1.0f;
  auto* shield = run.AddShield();
  run.Frames(1, 0.1f);
  EXPECT_TRUE(SphereShown(*shield)) << "a ship being set up shows its shields at once";
  EXPECT_EQ(shield->m_fRadius, run.settings->m_fShieldRadius);

  // Unpowered: no body, no sphere.
  shield->SwitchWork(&zCVhShipHex::StateUnpowered);
  run.Frames(1, 0.1f);
  EXPECT_FALSE(SphereShown(*shield));
  EXPECT_EQ(shield->m_pRegisteredBody, nullptr);
  EXPECT_EQ(shield->m_pNormalBody->m_pLayer, nullptr);

  // Powered again after the set-up: it starts over its starting time, from no radius.
  shield->m_bPlaced = false;
  shield->SwitchWork(&zCVhShipHex::StatePowered);
  // 0.5 s of the starting time of 1 s; the six frames that follow bring it to 1.1 s.
  run.Frames(5, 0.1f);
  EXPECT_FALSE(SphereShown(*shield));
  EXPECT_EQ(shield->m_pNormalBody->m_pLayer, nullptr);
  run.Frames(6, 0.1f);
  EXPECT_TRUE(SphereShown(*shield));
  EXPECT_NE(shield->m_pNormalBody->m_pLayer, nullptr);
  EXPECT_LT(shield->m_fRadius, run.settings->m_fShieldRadius) << "the spring grows it";

  // Emptied: hidden, and the body leaves until the points come back.
  shield->DrainShield();
  EXPECT_EQ(shield->m_fPoints, 0.0f);
  EXPECT_EQ(shield->m_fReloadDelay, run.settings->m_fTimeBeforeReload);
  run.Frames(1, 0.1f);
  EXPECT_FALSE(SphereShown(*shield));
  EXPECT_EQ(shield->m_pNormalBody->m_pLayer, nullptr);
}

// The flicker term subtracted below 66 % of the points.
zFloat Flicker(zFloat clock, zFloat fraction) {
  // The noise takes 50 steps a second of the clock, and between the whole steps i and i + 1 it is
  // blended by the fraction n - i.
  const zFloat n = 50.0f * clock;
  const zFloat i = std::floor(n);
  const zFloat noise = zCosInterpolate(zSmoothNoise1(zInt32(i)), zSmoothNoise1(zInt32(i) + 1), n - i);
  // The noise is moved from -1..1 to 0..1 and scaled by how far the points lie below 66 %. With 10
  // % left, the term reaches at most 0.56 x 0.4 = 0.224.
  return (noise + 1.0f) * 0.5f * (0.66f - fraction) * 0.4f;
}

TEST(zVhShipHexShield, TheSpheresScaleFollowsTheRadiusAndItsOpacityFlashesAndFlickers) {
  zSShieldRun run;
  auto* shield = run.AddShield();
  run.Frames(3, 0.1f);
  ASSERT_TRUE(SphereShown(*shield));
  EXPECT_EQ(shield->m_pSphereNode->m_v3Scale.m_fX, shield->m_fRadius);
  EXPECT_FLOAT_EQ(shield->GetOpacity(), 0.4f) << "full, no flash";
  ASSERT_NE(shield->m_pOpacityParam, nullptr);
  EXPECT_FLOAT_EQ(shield->m_pOpacityParam->m_tValue, 0.4f) << "into the material's parameter";

  int hitter = 0;
  zVhCollisionDeliverHit(*shield->m_pRegisteredBody, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 10.0f);
  // A frame of no length recomputes the opacity without letting the flash fade.
  run.Frames(1, 0.0f);
  EXPECT_FLOAT_EQ(shield->GetOpacity(), 1.0f) << "the flash right after a hit";
  run.Frames(1, 0.5f);
  // Half a second takes the flash from 1 to 0.5, which gives 0.5 x 0.6 + 0.4 = 0.7. The hit left
  // 90 points, above the 66 % limit, so no flicker is mixed in yet.
  EXPECT_FLOAT_EQ(shield->GetOpacity(), 0.5f * 0.6f + 0.4f);
  run.Frames(1, 0.5f);

  shield->m_fPoints = 10.0f;
  shield->m_fReloadDelay = 100.0f;
  for (int i = 0; i < 4; ++i) {
    // 0.013 s is 0.65 of a noise step, so the samples also fall between whole steps and the
    // interpolation is tested.
    run.Frames(1, 0.013f);
    // The spring advances the clock again after the opacity took it.
    const zFloat expected = std::clamp(0.4f - Flicker(shield->m_fNoiseClock - 0.013f, 0.1f), 0.0f, 1.0f);
    EXPECT_NEAR(shield->GetOpacity(), expected, 1e-4f) << i;
    EXPECT_LT(shield->GetOpacity(), 0.4f);
  }

  shield->m_fPoints = 0.0f;
  run.Frames(1, 0.1f);
  EXPECT_FALSE(SphereShown(*shield)) << "no points";
  shield->m_fPoints = 100.0f;
  run.Frames(1, 0.1f);
  EXPECT_TRUE(SphereShown(*shield));
  shield->SwitchWork(&zCVhShipHex::StateUnpowered);
  // Leaving the powered state hides the sphere in the switch itself, since no frame has run in
  // between.
  EXPECT_FALSE(SphereShown(*shield)) << "out of the powered state";
}

// The target speed depends on the share of points left, and the real speed moves towards it by at
// most pi x dt a frame. An unpowered shield gets a target of 0 and slows down by the same rule.
TEST(zVhShipHexShield, TheSpinSpeedChasesItsTargetByAtMostPiASecondAndTheAngleWraps) {
  zSShieldRun run;
  auto* shield = run.AddShield();
  constexpr zFloat kPi = 3.14159265f;
  run.Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(shield->m_fSpinTarget, kPi) << "full points: (1 x 0.9 + 0.1) x pi";
  EXPECT_FLOAT_EQ(shield->m_fSpinSpeed, 0.1f * kPi) << "pi x dt at most";
  // Thirteen steps of 0.1 pi would make 1.3 pi, so the speed has to stop at the target of pi.
  run.Frames(12, 0.1f);
  EXPECT_FLOAT_EQ(shield->m_fSpinSpeed, kPi) << "takes the target rather than pass it";
  shield->m_fPoints = 50.0f;
  shield->m_fReloadDelay = 100.0f;
  run.Frames(1, 0.1f);
  EXPECT_FLOAT_EQ(shield->m_fSpinTarget, (0.5f * 0.9f + 0.1f) * kPi);
  run.Frames(20, 0.1f);
  EXPECT_GE(shield->m_fSpinAngle, 0.0f);
  EXPECT_LE(shield->m_fSpinAngle, 2.0f * kPi);
  shield->SwitchWork(&zCVhShipHex::StateUnpowered);
  EXPECT_EQ(shield->m_fSpinTarget, 0.0f);
  // The speed is 0.55 pi by now, so at pi a second it needs 0.55 s to stop, well within these 2 s.
  run.Frames(20, 0.1f);
  EXPECT_EQ(shield->m_fSpinSpeed, 0.0f) << "winds down unpowered";
}

// On a model, the spin turns the "Shield" bone about the vertical axis before the skinning: the
// bone under it goes round with it, the root stays.
TEST(zVhShipHexShield, OnAModelTheShieldBoneSpinsByTheSpinAngleAndCarriesItsChildren) {
  zSShieldRun run;
  // Each bone has a name, the index of its parent (-1 for none) and a position in the model's
  // space. The rim lies one unit along z from the Shield bone, so it has to circle at radius 1 and
  // stay at height 1.
  zSVhAnimatedHexModel model({{"root", -1, {0, 0, 0}}, {"Shield", 0, {0, 1, 0}}, {"rim", 1, {0, 1, 1}}});
  model.Bind(*run.settings, run.ship);
  auto* shield = run.AddShield();
  ASSERT_TRUE(shield->m_bAnimated);
  EXPECT_EQ(shield->m_iShieldBone, 1);
  // A reference to the palette's own array, so each pass of the loop sees the matrices of the
  // latest frame.
  const zCTArray<zCMatrix4>& bones = shield->GetBodyPalette()->m_vMatrices;
  for (const int frames : {3, 7, 40}) {
    run.Frames(frames, 0.1f);
    const zFloat a = shield->m_fSpinAngle;
    ASSERT_EQ(bones.GetCount(), 3u);
    // Row 2 is the bone's z axis. Turning (0, 0, 1) about the vertical by the angle a gives (sin
    // a, 0, cos a), and the rim's offset from the bone turns in the same way.
    const zCVec3 z = bones[1].GetRow(2), rim = bones[2].GetTranslation();
    EXPECT_NEAR(z.m_fX, std::sin(a), 1e-4f) << frames;
    EXPECT_NEAR(z.m_fY, 0.0f, 1e-4f) << frames;
    EXPECT_NEAR(z.m_fZ, std::cos(a), 1e-4f) << frames;
    EXPECT_NEAR(rim.m_fX, std::sin(a), 1e-4f) << frames;
    EXPECT_NEAR(rim.m_fY, 1.0f, 1e-4f) << frames;
    EXPECT_NEAR(rim.m_fZ, std::cos(a), 1e-4f) << frames;
    EXPECT_EQ(bones[0].GetRow(2), zCVec3(0, 0, 1)) << frames;
  }
  // A shield that never turned would have passed the checks above with an angle of 0, so the speed
  // has to be above 0 too.
  EXPECT_GT(shield->m_fSpinSpeed, 0.0f);
  EXPECT_LE(shield->m_fSpinAngle, 2.0f * 3.14159265f) << "kept within a turn";
}

// Answers null when the mesh has no buffer at all; the vertex count in the next test treats that
// the same as an empty mesh.
const zSTriangleMesh* Strip(const zCVhManualMesh& mesh) {
  const auto* buffer = static_cast<const zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek());
  return buffer ? &buffer->m_oTriMesh : nullptr;
}

TEST(zVhShipHexShield, TheRingShowsTheRadiusInTheSidesColourWhileTheRangesAreShown) {
  zSShieldRun run;
  zCTResourceRef<zCMaterial> material;
  zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  auto* shield = run.AddShield();
  zCBasic3dGraphNode node;
  ASSERT_TRUE(shield->m_oRadiusMesh.Create(&node, material, "ShieldRadiusMesh"_zl));
  const auto vertices = [&] { return Strip(shield->m_oRadiusMesh) ? Strip(shield->m_oRadiusMesh)->m_aVertices.GetCount() : 0u; };
  run.Frames(1, 0.1f);
  // Each step round the ring has an inner and an outer vertex. The first position is repeated at
  // the end, with its own texture coordinate, which explains the + 1.
  ASSERT_EQ(vertices(), 2u * (zCVhShipHexShield::kRingSegments + 1));
  const zSTriangleMesh& ring = *Strip(shield->m_oRadiusMesh);
  const zSVertex& first = ring.m_aVertices[0];
  EXPECT_NEAR(first.m_v3Position.GetNorm(), 2.4f - 0.1f, 1e-4f) << "0.2 wide round the radius";
  EXPECT_NEAR(ring.m_aVertices[1].m_v3Position.GetNorm(), 2.4f + 0.1f, 1e-4f);
  EXPECT_EQ(first.m_oColor, zCColor(0.0f, 1.0f, 0.9294f, 1.0f)) << "the player's colour";
  // asin(1 / 2.4) = 0.4298: the pattern repeats 14 whole times round the ring.
  EXPECT_NEAR(ring.m_aVertices[2 * zCVhShipHexShield::kRingSegments].m_v2TexCoord.m_fX, 1.0f - 14.0f, 1e-3f);

  shield->m_fPoints = 0.0f;
  shield->m_fReloadDelay = 100.0f;
  run.Frames(1, 0.1f);
  EXPECT_EQ(Strip(shield->m_oRadiusMesh)->m_aVertices[0].m_oColor, zCColor(0.75f, 0.75f, 0.75f, 1.0f)) << "grey when empty";
  run.manager.m_bRangeDisplay = false;
  run.Frames(1, 0.1f);
  EXPECT_EQ(vertices(), 0u) << "cleared while the ranges are hidden";
  // The ranges are switched on again first, so that the hidden ship is the only reason left for an
  // empty ring.
  run.manager.m_bRangeDisplay = true;
  run.ship->SetShown(false);
  run.Frames(1, 0.1f);
  EXPECT_EQ(vertices(), 0u) << "and while the ship is";
  // The shield outlives the local node and material, so the ring has to let go of both before they
  // are destroyed.
  shield->m_oRadiusMesh.Clear();
  material.Release();
}

// The geometry of this shield has no "fx1" point to place effects on. The three effects are bound
// in the settings all the same, so their silence is due to the missing point and not to a missing
// effect.
TEST(zVhShipHexShield, WithoutAnFx1PointNoEffectPlaysAndTheShieldStillWorks) {
  zSShieldRun run;
  zSShieldRun::Ready(run.settings->m_oRechargeAbilitySettings, 1.0f);
  zSShieldRun::Ready(run.settings->m_oHardenedAbilitySettings, 1.0f);
  zCFxGo empty, recharge, hardened;
  run.settings->m_pShieldEmptyFx.Bind(&empty, 0);
  run.settings->m_pShieldRechargeFx.Bind(&recharge, 0);
  run.settings->m_pHardenedFx.Bind(&hardened, 0);
  auto* shield = run.AddShield();
  run.Frames(1, 0.1f);
  EXPECT_FALSE(shield->m_oFx1.IsBound());
  // The shield had 100 points and no reduction, so it answers for 100 of the 500.
  EXPECT_EQ(shield->Absorb(500.0f), 100.0f);
  EXPECT_EQ(shield->m_fPoints, 0.0f);
  run.Frames(1, 0.1f);
  shield->m_oRechargeRt.m_oUseCall.Invoke(nullptr);
  run.Frames(2, 0.1f);
  EXPECT_GT(shield->m_fPoints, 0.0f) << "recharging";
  shield->m_oHardenedRt.m_oUseCall.Invoke(nullptr);
  EXPECT_FALSE(empty.IsPlaying());
  EXPECT_FALSE(recharge.IsPlaying());
  EXPECT_FALSE(hardened.IsPlaying());
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{&run.settings->m_pShieldEmptyFx, &run.settings->m_pShieldRechargeFx,
                                                         &run.settings->m_pHardenedFx}) {
    pointer->Unbind(0);
  }
}

// The shield's particles leave at twice their own speed (three times while Recharge runs) and fly
// on with the ship: the idle set while the shield is not reloading, the boost set while it is.
TEST(zVhShipHexShield, ItsParticlesLeaveFasterWhileRechargingAndFlyOnWithTheShip) {
  zSShieldRun run;
  zSShieldRun::Ready(run.settings->m_oRechargeAbilitySettings, 5.0f);
  // Without a wait, the shield is reloading in the first frame after it is hit, which the second
  // case needs.
  run.settings->m_fTimeBeforeReload = 0.0f;
  // Registered first: the registration binds the geometry by its name, which this one has not.
  run.settings->Register(nullptr);
  run.registered = true;
  zSTestPointsGeometry points({{"fx1", zCVec3(0.0f, 0.5f, 0.0f)}});
  // The reference is given a geometry that lives in this test. It is released at the end, before
  // the local geometry is destroyed.
  run.settings->m_rGeometryRef.GetHandle() = &points.m_oGeometry;
  const zCVec3 own(0.0f, 1.0f, 0.0f);
  zSTestParticleProbe idle(run.scene, own), boost(run.scene, own);
  run.settings->m_pShielOnFx.Bind(&idle.m_oGo, 0);
  run.settings->m_pShielOnBoostFx.Bind(&boost.m_oGo, 0);
  // Nothing slows the ship: it keeps the velocity the test gives it.
  run.design.m_fShipNavFriction = 0.0f;
  {
    auto* shield = run.AddShield();
    ASSERT_TRUE(shield->m_oFx1.IsBound());
    const zCVec3 flight(2.0f, 0.0f, 6.0f);
    *run.ship->GetVelocity() = flight;
    // Reads the velocities of the first instance's particles and then clears them, so that each
    // call returns just what was emitted since the last one. A set without instances gives an
    // empty list.
    const auto take = [](zCVhParticlesOnLocator& set) {
      zCParticlesEmitter3dObject* instance = set.m_vpInstances.IsEmpty() ? nullptr : set.m_vpInstances[0];
      const std::vector<zCVec3> out = zTestParticleVelocities(instance);
      if (instance) instance->ClearParticles();
      return out;
    };
    // The particles of this first frame are thrown away, so that the cases start from empty sets.
    run.Frames(1, 0.5f);
    take(shield->m_oIdleSet);
    take(shield->m_oBoostSet);
    const struct {
      const char* name;
      zFloat absorbed;
      bool recharge;
      zCVhParticlesOnLocator* set;
      zFloat factor;
    } cases[] = {{"full: the idle set", 0.0f, false, &shield->m_oIdleSet, 2.0f},
                 {"reloading: the boost set", 60.0f, false, &shield->m_oBoostSet, 2.0f},
                 {"recharging: the boost set, faster", 0.0f, true, &shield->m_oBoostSet, 3.0f}};
    for (const auto& c : cases) {
      SCOPED_TRACE(c.name);
      if (c.absorbed > 0.0f) shield->Absorb(c.absorbed);
      if (c.recharge) {
        ASSERT_TRUE(shield->CanUseSpecialAbility(shield->m_oRechargeRt));
        shield->m_oRechargeRt.m_oUseCall.Invoke(nullptr);
      }
      run.Frames(1, 0.5f);
      ASSERT_EQ(shield->m_bReloading, c.set == &shield->m_oBoostSet);
      // Ten particles leave in half a second. With a factor of 2 their velocity is (0, 2, 0) + (2,
      // 0, 6) = (2, 2, 6), with 3 it is (2, 3, 6).
      EXPECT_EQ(take(*c.set), std::vector<zCVec3>(10, own * c.factor + flight));
      zCVhParticlesOnLocator& other = c.set == &shield->m_oIdleSet ? shield->m_oBoostSet : shield->m_oIdleSet;
      EXPECT_TRUE(take(other).empty()) << "one set at a time";
    }
    // The ship and its shield go first, while the probes that their particle sets use are still
    // bound and alive.
    run.ship.reset();
  }
  run.settings->m_pShielOnFx.Unbind(0);
  run.settings->m_pShielOnBoostFx.Unbind(0);
  run.settings->m_rGeometryRef.Release();
}

// Like a hex's own impacts, the shield's sparks lose half the track speed along z (the track speed
// is the player ship's speed ratio), and keep still without a track.
TEST(zVhShipHexShield, ItsImpactSparksFallBehindWithTheTrack) {
  zSShieldRun run;
  zSTestFxProbe impact(run.scene);
  run.settings->m_pImpactShielFx.Bind(&impact.m_oFx, 0);
  {
    auto* shield = run.AddShield();
    run.Frames(1, 0.1f);
    ASSERT_NE(shield->m_pRegisteredBody, nullptr);
    // The track speed is read from the manager's player ship, so the ship has to be made known
    // there before the hit.
    run.manager.m_pPlayerShip = run.ship.get();
    run.ship->m_fSpeedRatio = 4.0f;
    int hitter = 0;
    zVhCollisionDeliverHit(*shield->m_pRegisteredBody, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 10.0f);
    // Half of the speed ratio of 4, against the direction of flight: -2 along z for both sparks.
    EXPECT_EQ(impact.Take(), std::vector<zCVec3>(2, zCVec3(0.0f, 0.0f, -2.0f)));
    run.manager.m_pTrack = nullptr;
    zVhCollisionDeliverHit(*shield->m_pRegisteredBody, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 10.0f);
    EXPECT_EQ(impact.Take(), std::vector<zCVec3>(2, zCVec3::Zero));
    run.manager.m_pTrack = &run.track;
    // Cleared before the ship is destroyed, so that the manager is not left pointing to it.
    run.manager.m_pPlayerShip = nullptr;
    run.ship.reset();
  }
  run.settings->m_pImpactShielFx.Unbind(0);
}

TEST(zVhShipHexShield, TheShipsContactTestAndTheQueriesSeeTheShield) {
  zSShieldRun run;
  auto* shield = run.AddShield();
  zCVhShipHex* inside = run.Add<zCVhShipHex>(*run.ship, kPlain, 1, 0);
  run.Frames(1, 0.1f);
  ASSERT_EQ(run.ship->m_apShieldHexes.GetCount(), 1u);
  EXPECT_EQ(shield->GetShieldPoints(), 100.0f);
  EXPECT_EQ(shield->GetShieldRadius(), run.settings->m_fShieldRadius);
  // A body without an owner stands for an obstacle that touches the inner hex.
  zCVhCollisionBody rock(nullptr, nullptr, &run.plain->m_oCollisionSettings);
  const zSVhCollisionContact contact{zCVec3(1, 0, 0), 0.1f, &rock};
  EXPECT_TRUE(zVhShieldCovers(*inside->m_pCollisionEntry, *inside, contact)) << "2.08 from the shield, radius 2.4";

  shield->m_fLife = 10.0f;
  shield->ResetLife();
  EXPECT_EQ(shield->m_fLife, run.settings->m_fStructurePoint);
  shield->m_fReloadDelay = 0.0f;
  // The hex itself is hit here and not its sphere, but the wait for the reload starts again all
  // the same.
  shield->TakeDamage(1.0f);
  EXPECT_EQ(shield->m_fReloadDelay, run.settings->m_fTimeBeforeReload) << "damage to the hex restarts the wait";

  shield->DrainShield();
  run.Frames(1, 0.1f);
  run.Frames(1, 0.1f);
  EXPECT_EQ(shield->GetShieldPoints(), 0.0f);
  EXPECT_FALSE(zVhShieldCovers(*inside->m_pCollisionEntry, *inside, contact)) << "an empty shield covers nothing";
}

}  // namespace zvhshield_test
