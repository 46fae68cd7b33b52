/*
 * Steps a ship's standard gun through simulated frames and checks the shots it orders, the state
 * it is in and the meshes and poses it shows. The shared run holds settings, ship, gun and
 * targets: settings are adjusted first, MakeGun then builds the gun, and targets follow because
 * they are placed around it. Frames advances the ship and numbers the frames, while a sink on the
 * gun records each ordered shot with that number, so timing is read as frame indices times the
 * step. Ability tests activate a strike, confirm or cancel its choice by hand, and step past its
 * duration to see the gun return to its resting state.
 */
#include "game/ship/zVhShipHexStdGun.h"

#include "common/math/zRandom.h"
#include "engine/components/zFxGo.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhParticleGo.h"
#include "engine/scene3d/zLocator.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhProjectile.h"
#include "game/ship/zVhAIShip.h"
#include "game/ship/zVhAbility.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "zVhAnimatedHexModel.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

namespace zvhstdgun_test {

// The library slot that the run fills with the gun's settings and names again when it adds the
// hex, so both uses have to agree.
enum : zInt32 { kGun = 1 };

// Every shot the gun orders, with the frame it left in.
struct zSShotLog : zIVhGunShotSink {
  // Keeps a copy of the order and returns null, so no projectile results. Both lists grow
  // together, which lets index i stand for the same shot in each. A test that needs real
  // projectiles takes the sink off the gun first.
  zCVhProjectile* TakeShot(const zSVhGunShot& shot) override {
    shots.push_back(shot);
    frames.push_back(frame);
    return nullptr;
  }
  std::vector<zSVhGunShot> shots;
  std::vector<int> frames;
  // Advanced by the run after each frame has been stepped, so shots of the first frame carry 0.
  int frame = 0;
  // How many shots left in each frame that had any, in order.
  std::vector<int> Volleys() const {
    // Opens a new count whenever the frame differs from that of the shot before, which relies on
    // the frames being logged in rising order. Frames 7 7 7 11 11 11 15 15 give 3, 3, 2; an empty
    // log gives an empty list.
    std::vector<int> volleys;
    for (size_t i = 0; i < frames.size(); ++i) {
      if (i == 0 || frames[i] != frames[i - 1]) volleys.push_back(0);
      ++volleys.back();
    }
    return volleys;
  }
};

// A player ship with one standard gun facing +Z at cell (0, 0), library projectiles at 0, 6 and 7,
// bound firing locators 1 m apart in x, and hostile entities to aim at.
struct zSGunRun : zSVhKindRun {
  zSGunRun() {
    // The slot takes ownership of the settings object; the pointer kept here only refers to it.
    settings = &Slot(kGun, std::make_unique<zCVhShipHexStdGunGo>())->m_oShipHexSettings;
    settings->m_oGunShootSettings.m_iPlayerProjectileIndex = 0;
    // Occlusion is left out of the aiming, so targets standing one behind another do not change
    // what the gun fires at.
    settings->m_oGunShootSettings.m_oWeaponCtrlSettings.m_bDetectOcclusion = false;
    // One laser object serves all three entries, so tests tell projectiles apart by the index in
    // the order and not by the object.
    for (zInt32 index : {0, 6, 7}) library.m_apProjectiles[index].Bind(&laser, 0);
    // A fixed seed makes the random draws repeat from run to run.
    zSrand(1);
  }
  // The faction list holds raw pointers to the targets. They have to leave it here, before the
  // member vector frees them, because the manager in the base outlives that vector.
  ~zSGunRun() {
    for (auto& node : nodes) zCVhGlobalPositioningNode::Unlink(node.get(), &manager.m_aoFactionRoots[2]);
  }

  // Binds the first boundLocators firing points, at most 4 since that is the size of dummies; the
  // others stay unbound. Locator i stands i metres along x from the gun's centre, so a shot's x
  // offset tells which locator it left from. Tests with a bone model pass 0 and leave the firing
  // points to the model.
  zCVhShipHexStdGun* MakeGun(zUInt boundLocators = 4) {
    ship = MakeShip();
    gun = Add<zCVhShipHexStdGun>(*ship, kGun, 0, 0);
    // Set before the first frame, so that the log misses no shot.
    gun->m_pShotSink = &log;
    for (zUInt i = 0; i < boundLocators; ++i) {
      dummies[i].m_m4Transform = zCMatrix4::Identity;
      zCMatrix4::SetTranslation(dummies[i].m_m4Transform, gun->GetWorldCentre() + zCVec3(zFloat(i), 0.0f, 0.0f));
      gun->m_aoFiring[i].m_pDummy = &dummies[i];
    }
    return gun;
  }
  // A hostile entity ahead of the gun, at the distance and the angle from +Z.
  zCVhGlobalPositioningNode* AddTarget(zFloat distance, zFloat angle = 0.0f) {
    auto node = std::make_unique<zCVhGlobalPositioningNode>();
    node->m_iKind = 4;
    node->m_bHasPosition = true;
    // The angle is in radians and turns from +Z towards +X: 12 m at 2.0 rad lands at about x =
    // 10.9, z = -5.0, already behind the gun.
    node->m_v3Position = gun->GetWorldCentre() + zCVec3(std::sin(angle), 0.0f, std::cos(angle)) * distance;
    // Root 2 is a faction other than the gun's own, which is 1. The list keeps the node's address,
    // and the node's own heap allocation keeps that address fixed while the vector grows.
    zCVhGlobalPositioningNode::AddChild(&manager.m_aoFactionRoots[2], node.get());
    nodes.push_back(std::move(node));
    return nodes.back().get();
  }
  // Unlinks before freeing, or the faction list would point at dead nodes. Pointers returned
  // earlier by AddTarget are invalid afterwards.
  void RemoveTargets() {
    for (auto& node : nodes) zCVhGlobalPositioningNode::Unlink(node.get(), &manager.m_aoFactionRoots[2]);
    nodes.clear();
  }
  // The counter moves after the step, so a shot logged during the step gets the index of its own
  // frame. Repeated calls continue the numbering.
  void Frames(int count, zFloat dt) {
    for (int i = 0; i < count; ++i) {
      Frame(*ship, dt);
      ++log.frame;
    }
  }
  // The ability ready and long: free, and usable on the power the test ship gives (none).
  static void Enable(zCVhShipHexSpecialAbilitySettings& ability, zFloat duration) {
    // The tests call this before MakeGun, since the gun lists only the abilities it finds enabled.
    // The cool-down is left as the settings have it.
    ability.m_bEnable = true;
    ability.m_fDuration = duration;
    ability.m_fHexNut = 0.0f;
    ability.m_uPower = 0;
  }

  zCVhShipHexStdGunSettings* settings = nullptr;
  zCVhProjectileLaserGo laser;
  std::unique_ptr<zCVhShip> ship;
  zCVhShipHexStdGun* gun = nullptr;
  // The gun's firing points refer into this array, so it has to stay in place while the gun is in
  // use.
  zCLocator dummies[4];
  zSShotLog log;
  // Owns the targets; the faction list merely links them.
  std::vector<std::unique_ptr<zCVhGlobalPositioningNode>> nodes;
};

TEST(zVhShipHexStdGun, ANoCanonGunNeverFires) {
  zSGunRun run;
  run.settings->m_bNoCanon = true;
  auto* gun = run.MakeGun();
  // The target is straight ahead at 20 m, where the armed guns of the other tests do fire, so the
  // silence over these 2.5 s comes from the missing canon and not from a lack of something to aim
  // at.
  run.AddTarget(20.0f);
  run.Frames(20, 0.125f);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireIdle));
  EXPECT_TRUE(run.log.shots.empty());
}

TEST(zVhShipHexStdGun, AMagazineOfOneReloadsAfterEveryShot) {
  zSGunRun run;
  run.settings->m_uMunitionNb = 1;
  run.settings->m_fReloadTime = 0.5f;
  // At 8 shots a second the period is 0.125 s, exactly one frame, so the firing rate adds no wait
  // of its own and the spacing comes from the reload.
  run.settings->m_oGunShootSettings.m_fShootFreq = 8.0f;
  auto* gun = run.MakeGun();
  run.AddTarget(20.0f);
  run.Frames(1, 0.125f);
  // The switch to reloading happens in the same frame as the shot that empties the magazine, not
  // in the next one.
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireReload));
  EXPECT_EQ(gun->m_uMunitions, 0u);
  // Together with the first frame this makes 20, numbered 0 to 19. One shooting frame plus four
  // frames of reload repeat every 5, so the next shot would be due in frame 20, just outside.
  run.Frames(19, 0.125f);
  EXPECT_EQ(run.log.frames, (std::vector<int>{0, 5, 10, 15})) << "a shot, then 0.5 s of reload";
  EXPECT_EQ(run.log.shots[0].m_iProjectileIndex, 0);
  EXPECT_EQ(run.log.shots[0].m_iFaction, 1);
}

TEST(zVhShipHexStdGun, ContinuousFireRaisesThePitchToExactlyTheCapAndGoingOffTargetDrawsItAgain) {
  zSGunRun run;
  run.settings->m_bReload = false;
  // A period of 0.01 s equals the step used below, giving one shot in each frame.
  run.settings->m_oGunShootSettings.m_fShootFreq = 100.0f;
  auto* gun = run.MakeGun();
  run.AddTarget(20.0f);
  run.Frames(1, 0.01f);
  const zFloat first = gun->m_fPitch;
  run.Frames(1, 0.01f);
  // Each shot in a row adds 0.005 to the pitch.
  EXPECT_NEAR(gun->m_fPitch - first, 0.005f, 1e-6f);
  run.Frames(40, 0.01f);
  // From a first draw of at least 0.95 the cap is 0.1 away, which is 20 steps of 0.005, so 42
  // shots reach it with room to spare. The comparison is exact because the pitch is clamped to the
  // cap and must not settle beside it.
  EXPECT_EQ(gun->m_fPitch, 1.05f);
  EXPECT_EQ(run.log.shots.size(), 42u) << "one shot a frame at most";
  run.RemoveTargets();
  for (int i = 0; i < 20; ++i) {
    run.Frames(1, 0.01f);
    // Off target the pitch lies in the drawn range, 0.95 up to but not including 1.0, in each
    // frame and no longer at the raised value.
    EXPECT_GE(gun->m_fPitch, 0.95f);
    EXPECT_LT(gun->m_fPitch, 1.0f);
  }
  EXPECT_EQ(run.log.shots.size(), 42u);
}

TEST(zVhShipHexStdGun, HasteSpacesTheShotsByTheRaisedRate) {
  zSGunRun run;
  run.settings->m_bReload = false;
  run.settings->m_oGunShootSettings.m_fShootFreq = 2.0f;
  // The long duration keeps the haste running through the whole 5 s measured.
  zSGunRun::Enable(run.settings->m_oHasteAbilitySettings, 100.0f);
  auto* gun = run.MakeGun();
  run.AddTarget(20.0f);
  gun->ActivateAbility(gun->m_oHasteRt);
  // The raised rate is 2.0 * 1.2 = 2.4 shots a second. At 480 frames a second that period is 200
  // frames, so 2400 frames hold 12 shots when the first leaves in frame 0.
  const zFloat dt = 1.0f / 480.0f;
  run.Frames(480 * 5, dt);
  ASSERT_GE(run.log.frames.size(), 12u);
  // Each gap within a frame of the period, the frames' remainders carried over.
  for (size_t i = 1; i < run.log.frames.size(); ++i) {
    EXPECT_NEAR((run.log.frames[i] - run.log.frames[i - 1]) * dt, 1.0f / 2.4f, 1.01f * dt) << i;
  }
  const zFloat mean = (run.log.frames.back() - run.log.frames.front()) * dt / zFloat(run.log.frames.size() - 1);
  // The tolerance is under half a frame (a frame is about 0.0021 s). Losing the remainder at every
  // shot would shift the mean by up to a whole frame and fail here, even though each single gap
  // might still pass.
  EXPECT_NEAR(mean, 1.0f / 2.4f, 1e-3f);
}

TEST(zVhShipHexStdGun, TheAlternatingCanonCyclesItsLocatorsAndWrapsAtAnUnboundOne) {
  zSGunRun run;
  run.settings->m_bReload = false;
  run.settings->m_bAltCanon = true;
  run.settings->m_oGunShootSettings.m_fShootFreq = 8.0f;
  // Locators 0 to 2 are bound and the fourth is not, which is where the cycle has to turn back to
  // 0.
  auto* gun = run.MakeGun(3);
  run.AddTarget(20.0f);
  run.Frames(7, 0.125f);
  ASSERT_EQ(run.log.shots.size(), 7u);
  std::vector<int> used;
  // Locator i sits i metres from the centre, so the rounded x offset is the locator's index.
  for (const zSVhGunShot& shot : run.log.shots) used.push_back(int(std::lround(shot.m_v3Position.m_fX - gun->GetWorldCentre().m_fX)));
  EXPECT_EQ(used, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
}

TEST(zVhShipHexStdGun, TwinCanonsAddAShotFromTheSecondLocatorAndEnergyShotRaisesTheDamage) {
  zSGunRun run;
  run.settings->m_bReload = false;
  run.settings->m_bTwinCanon = true;
  run.settings->m_oGunShootSettings.m_fShootFreq = 8.0f;
  zSGunRun::Enable(run.settings->m_oEnergyShotAbilitySettings, 100.0f);
  auto* gun = run.MakeGun();
  run.AddTarget(20.0f);
  run.Frames(1, 0.125f);
  ASSERT_EQ(run.log.shots.size(), 2u);
  // Locators 0 and 1 are one metre apart, so this difference shows that the second shot left from
  // the second locator.
  EXPECT_EQ(run.log.shots[1].m_v3Position.m_fX - run.log.shots[0].m_v3Position.m_fX, 1.0f);
  EXPECT_EQ(run.log.shots[0].m_fDamageFactor, 1.0f);
  gun->ActivateAbility(gun->m_oEnergyShotRt);
  // One volley a frame: two shots were logged before the ability, so indices 2 and 3 belong to the
  // frame fired with it.
  run.Frames(1, 0.125f);
  ASSERT_EQ(run.log.shots.size(), 4u);
  EXPECT_EQ(run.log.shots[2].m_fDamageFactor, 1.2f);
}

TEST(zVhShipHexStdGun, TheHoldAndTheFiringBlockStopEveryShot) {
  // Round 0 uses the hold on the whole run, round 1 the block on the ship. Each round builds a
  // fresh run, so neither can mask the other.
  for (int block = 0; block < 2; ++block) {
    SCOPED_TRACE(block);
    zSGunRun run;
    run.settings->m_bReload = false;
    run.settings->m_oGunShootSettings.m_fShootFreq = 8.0f;
    run.MakeGun();
    run.AddTarget(20.0f);
    if (block == 0) run.manager.m_bHold = true;
    else run.ship->m_bFiringBlocked = true;
    // Eight frames at one shot a frame would fill the log if nothing held the gun back.
    run.Frames(8, 0.125f);
    EXPECT_TRUE(run.log.shots.empty());
  }
}

TEST(zVhShipHexStdGun, AnEmptyEntryOrIndexMinusOneFiresNothingAndTheAlternativeProfileTakesOver) {
  zSGunRun run;
  run.settings->m_bReload = false;
  run.settings->m_oGunShootSettings.m_fShootFreq = 8.0f;
  run.settings->m_oAlt1GunShootSettings.m_iPlayerProjectileIndex = 7;
  run.settings->m_oAlt1GunShootSettings.m_fShootFreq = 8.0f;
  // Loading takes 0.25 s, two of the four frames stepped below, so the remaining frames are enough
  // for shots from the new profile.
  run.settings->m_fLoadAmmo1Duration = 0.25f;
  zSGunRun::Enable(run.settings->m_oAlternativeAmmo1AbilitySettings, 100.0f);
  auto* gun = run.MakeGun();
  run.AddTarget(20.0f);
  gun->ActivateAlternativeAmmo(1);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireAmmoLoad));
  run.Frames(4, 0.125f);
  ASSERT_FALSE(run.log.shots.empty());
  EXPECT_EQ(run.log.shots.back().m_iProjectileIndex, 7);
  // Entry 3 is empty, -1 names none.
  for (zInt32 index : {3, -1}) {
    // The profile is changed while its ammunition is in use, so the gun has to read the index when
    // it fires and not keep the one it saw at activation.
    run.settings->m_oAlt1GunShootSettings.m_iPlayerProjectileIndex = index;
    // Shots of index 7 are already in the log, so the check compares counts around the four
    // frames.
    const size_t before = run.log.shots.size();
    run.Frames(4, 0.125f);
    EXPECT_EQ(run.log.shots.size(), before) << index;
  }
}

// The gun's abilities live on the hex's ability machinery: the enabled ones listed in the fixed
// order ahead of the hex's own (so that the hex times them), a running one blocking the others, and
// an ammunition's end posted by the hex when its duration runs out or the run cancels it.
TEST(zVhShipHexStdGun, TheHexListsTimesAndEndsTheGunsAbilities) {
  zSGunRun run;
  run.settings->m_bReload = false;
  // Enabled ahead of the ammunition on purpose of the check below: the list must still put the
  // ammunition first.
  zSGunRun::Enable(run.settings->m_oBarrageAbilitySettings, 1.0f);
  zSGunRun::Enable(run.settings->m_oAlternativeAmmo1AbilitySettings, 1.0f);
  run.settings->m_oAlternativeAmmo1AbilitySettings.m_fCoolDown = 3.0f;
  run.settings->m_fLoadAmmo1Duration = 0.25f;
  // The two profiles are told apart by address, so comparing the controller's settings pointer
  // shows which one it is using.
  const zCVhWeaponControllerSettings* normal = &run.settings->m_oGunShootSettings.m_oWeaponCtrlSettings;
  const zCVhWeaponControllerSettings* loaded = &run.settings->m_oAlt1GunShootSettings.m_oWeaponCtrlSettings;
  auto* gun = run.MakeGun();
  zUInt alt = 0, barrage = 0;
  ASSERT_TRUE(gun->m_apAbilityRt.Find(&gun->m_oAlt1Rt, &alt));
  ASSERT_TRUE(gun->m_apAbilityRt.Find(&gun->m_oBarrageRt, &barrage));
  EXPECT_LT(alt, barrage) << "the fixed order, whatever order they were enabled in";
  EXPECT_LT(barrage, zCVhShipHex::kTimedAbilities) << "both timed";
  EXPECT_FALSE(gun->m_apAbilityRt.Find(&gun->m_oHasteRt, nullptr)) << "disabled, not listed";

  gun->ActivateAlternativeAmmo(1);
  EXPECT_TRUE(zCVhShipHex::IsSpecialAbilityActive(gun->m_oAlt1Rt));
  EXPECT_TRUE(gun->m_oBarrageRt.m_bBlocked) << "a running timed ability holds the others back";
  EXPECT_EQ(gun->m_oMainController.m_pSettings, loaded);
  // Eight frames make the full second of the ammunition's duration.
  run.Frames(8, 0.125f);
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(gun->m_oAlt1Rt));
  EXPECT_EQ(gun->m_oMainController.m_pSettings, normal) << "the end came through the hex";
  EXPECT_FALSE(gun->m_oBarrageRt.m_bBlocked);
  // Of 3 s one has passed since activation, so the cool-down counts from the start of the ability
  // and not from its end.
  EXPECT_FLOAT_EQ(gun->m_oAlt1Rt.m_fCoolDownLeft, 2.0f);

  gun->ActivateAlternativeAmmo(1);
  run.Frames(1, 0.125f);
  EXPECT_EQ(gun->m_oMainController.m_pSettings, loaded);
  gun->CancelSpecialAbilities();
  // The cancel only posts the ammunition's end as a deferred call; the controller keeps the loaded
  // profile until the queue is flushed.
  run.scene.FlushDeferredCalls();
  EXPECT_EQ(gun->m_oMainController.m_pSettings, normal) << "the run's cancel ends the ammunition too";
}

// ---------------------------------------------------------------------------------------------------
// Strikes.

TEST(zVhShipHexStdGun, ABarrageOfEightTargetsLeavesVolleysOfThreeThreeAndTwoHalfASecondApart) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oBarrageAbilitySettings, 5.0f);
  // With index -1 the ordinary fire orders nothing, which leaves the barrage's shots alone in the
  // log.
  run.settings->m_oGunShootSettings.m_iPlayerProjectileIndex = -1;
  auto* gun = run.MakeGun(3);
  // Ten candidates for eight places, at 10 to 19 m and -0.1 to 0.08 rad, so the gun has to choose
  // and still has enough for distinct targets.
  for (int i = 0; i < 10; ++i) run.AddTarget(10.0f + zFloat(i), 0.02f * zFloat(i - 5));
  gun->ActivateBarrage();
  ASSERT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireBarrage));
  EXPECT_EQ(gun->m_apTargets.GetCount(), 8u);
  // 48 frames are 6 s, one more than the ability lasts, so its end is covered too.
  run.Frames(48, 0.125f);
  // Three bound locators fire together, so eight shots split into 3 + 3 + 2.
  EXPECT_EQ(run.log.Volleys(), (std::vector<int>{3, 3, 2}));
  // The targeting second spans eight frames of 0.125 s, and the eighth has index 7.
  EXPECT_EQ(run.log.frames.front(), 7) << "after the targeting second";
  // Entries 0, 3 and 6 are the first shots of the three volleys; 4 frames of 0.125 s make the half
  // second between them.
  EXPECT_EQ(run.log.frames[3] - run.log.frames[0], 4);
  EXPECT_EQ(run.log.frames[6] - run.log.frames[3], 4);
  std::set<zCVhGlobalPositioningNode*> targets;
  for (const zSVhGunShot& shot : run.log.shots) {
    EXPECT_EQ(shot.m_iProjectileIndex, 6);
    targets.insert(shot.m_pTarget);
  }
  // The set drops repeats, so a size of 8 means no target was used twice. A null would count as a
  // member as well, hence the separate check for it.
  EXPECT_EQ(targets.size(), 8u) << "distinct targets";
  EXPECT_EQ(targets.count(nullptr), 0u);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal)) << "back to firing once it ends";
  EXPECT_EQ(gun->m_apTargets.GetCount(), 0u);
}

TEST(zVhShipHexStdGun, ABarrageWithFewerCandidatesFiresTheRestWithoutATarget) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oBarrageAbilitySettings, 5.0f);
  run.settings->m_oGunShootSettings.m_iPlayerProjectileIndex = -1;
  auto* gun = run.MakeGun(4);
  zCVhGlobalPositioningNode* a = run.AddTarget(10.0f);
  zCVhGlobalPositioningNode* b = run.AddTarget(12.0f);
  // Out of the arc: never a candidate.
  run.AddTarget(12.0f, 2.0f);
  gun->ActivateBarrage();
  run.Frames(48, 0.125f);
  ASSERT_EQ(run.log.shots.size(), 8u);
  int without = 0;
  for (const zSVhGunShot& shot : run.log.shots) {
    if (!shot.m_pTarget) ++without;
    else EXPECT_TRUE(shot.m_pTarget == a || shot.m_pTarget == b);
  }
  // Two candidates fill two of the eight places. The others are fired without a target: neither is
  // a candidate used again nor is the barrage cut short.
  EXPECT_EQ(without, 6);
}

TEST(zVhShipHexStdGun, AFireRainOfAHundredShotsOverFiveSecondsFiresEveryFiftiethAndSeveralInALongFrame) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oFireRainAbilitySettings, 5.0f);
  run.settings->m_oGunShootSettings.m_iPlayerProjectileIndex = -1;
  auto* gun = run.MakeGun(4);
  run.AddTarget(15.0f);
  // Far beyond the gun's 35 m and nearly behind it, yet still open to the draw: unlike the
  // barrage, a fire rain does not limit its targets to the arc.
  run.AddTarget(200.0f, 3.0f);
  gun->ActivateFireRain();
  // The whole list is drawn at activation, one entry for each shot to come, so two nodes fill 100
  // places.
  EXPECT_EQ(gun->m_apTargets.GetCount(), 100u) << "drawn with repetition from every hostile node";
  // 100 shots over 5 s are one every 0.05 s, which makes 20 in this first second. The margin of
  // one allows for rounding at the edges.
  run.Frames(100, 0.01f);
  EXPECT_NEAR(zFloat(run.log.shots.size()), 20.0f, 1.0f) << "one every 0.05 s";
  // A long frame's time is owed at the next update: its shots leave together then.
  run.Frames(1, 0.2f);
  const size_t before = run.log.shots.size();
  run.Frames(1, 0.001f);
  // 0.2 s of owed time divided by 0.05 s gives four shots at once.
  EXPECT_NEAR(zFloat(run.log.shots.size() - before), 4.0f, 1.0f) << "several in one frame";
  for (const zSVhGunShot& shot : run.log.shots) EXPECT_EQ(shot.m_iProjectileIndex, 7);
  // Another 5 s, well past the 3.8 s or so still left of the ability.
  run.Frames(100, 0.05f);
  // The last shot falls due as the duration ends.
  EXPECT_GE(run.log.shots.size(), 99u);
  // The list of 100 targets is the upper bound; rounding may leave the last shot undone when the
  // duration runs out.
  EXPECT_LE(run.log.shots.size(), 100u);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));
}

TEST(zVhShipHexStdGun, TheTenthHitOfOneFireRainAndEveryLaterOneCompleteTheAchievement) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oFireRainAbilitySettings, 5.0f);
  auto* gun = run.MakeGun(4);
  gun->ActivateFireRain();
  for (int hit = 1; hit <= 12; ++hit) {
    // Cleared before every hit, so a set flag comes from that hit alone. This shows that hits 10,
    // 11 and 12 each complete it, not just the tenth.
    run.player.m_abAchievementComplete[zCVhShipHexStdGun::kFireRainAchievement] = false;
    gun->OnFireRainHit(nullptr);
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhShipHexStdGun::kFireRainAchievement], hit >= 10) << hit;
  }
  // A new fire rain counts from 0 again.
  gun->SwitchFire(&zCVhShipHexStdGun::FireNormal);
  gun->ActivateFireRain();
  run.player.m_abAchievementComplete[zCVhShipHexStdGun::kFireRainAchievement] = false;
  // A count carried over from the first rain would now reach 13 and set the flag; counted afresh,
  // this is hit 1.
  gun->OnFireRainHit(nullptr);
  EXPECT_FALSE(run.player.m_abAchievementComplete[zCVhShipHexStdGun::kFireRainAchievement]);
}

TEST(zVhShipHexStdGun, TheTwoLaserBladesSweepTheArcAndCoincideAtItsMiddleHalfWayThrough) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oLaserBladeAbilitySettings, 2.0f);
  auto* gun = run.MakeGun();
  gun->ActivateLaserBlade();
  ASSERT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireLaserBlade));
  // The hex times its abilities after the gun's work: the ninth frame starts with one second of two
  // passed, half the duration left.
  run.Frames(9, 0.125f);
  const zCVec3 origin = gun->GetWorldCentre();
  for (zUInt i = 0; i < 2; ++i) {
    // Both blades point along +Z at this moment, from 5 m to 35 m in front of the gun's centre.
    const zCVec3 along = gun->m_av3BladeEnd[i] - origin;
    EXPECT_NEAR(along.m_fX, 0.0f, 1e-3f) << i;
    EXPECT_NEAR(along.m_fZ, 35.0f, 1e-3f) << i;
    EXPECT_NEAR((gun->m_av3BladeStart[i] - origin).m_fZ, 5.0f, 1e-3f) << i;
  }
  // At the start they stand at the two edges.
  gun->ComputeLaserBlades(1.0f);
  // The arc is 60 degrees, written in radians, so each edge stands 30 degrees from the middle. The
  // argument 1.0 above is the share of the duration still left.
  const zFloat half = 1.0471976f * 0.5f;
  // atan2 of x over z measures the angle from +Z, positive towards +X. Blade 0 starts at the
  // positive edge and blade 1 at the negative one, so they sweep in opposite directions and cross
  // in the middle.
  EXPECT_NEAR(std::atan2((gun->m_av3BladeEnd[0] - origin).m_fX, (gun->m_av3BladeEnd[0] - origin).m_fZ), half, 1e-4f);
  EXPECT_NEAR(std::atan2((gun->m_av3BladeEnd[1] - origin).m_fX, (gun->m_av3BladeEnd[1] - origin).m_fZ), -half, 1e-4f);
  // 18 frames in total are 2.25 s, past the 2 s duration.
  run.Frames(9, 0.125f);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal)) << "back to firing once it ends";
}

TEST(zVhShipHexStdGun, ALaserBladeIsCutAtTheNearestBodyOfLayerTenAndDamagesWhatItTouches) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oLaserBladeAbilitySettings, 2.0f);
  auto* gun = run.MakeGun();
  zCVhCollisionSettings small;
  small.m_fRadius = 1.0f;
  // Adds up the damage a body receives. The callbacks are bound to the two objects by address, so
  // these have to live as long as the bodies can be hit.
  struct zSHits {
    zFloat OnHit(const zSVhCollisionHitCall& call) {
      damage += call.m_pHit->m_fDamage;
      return call.m_pHit->m_fDamage;
    }
    zFloat damage = 0.0f;
  } nearHits, farHits;
  zCVhCollisionBody nearBody(nullptr, nullptr, &small), farBody(nullptr, nullptr, &small);
  // Both bodies lie on the gun's forward line. Seen from its centre the near one covers about 3.8
  // degrees to each side and the far one about 2.3, so a blade that points at the far body meets
  // the near one first.
  nearBody.m_v3Position = gun->GetWorldCentre() + zCVec3(0.0f, 0.0f, 15.0f);
  farBody.m_v3Position = gun->GetWorldCentre() + zCVec3(0.0f, 0.0f, 25.0f);
  nearBody.m_oHitCallback = zCVhCollisionHitCallback::Bind<&zSHits::OnHit>(&nearHits);
  farBody.m_oHitCallback = zCVhCollisionHitCallback::Bind<&zSHits::OnHit>(&farHits);
  run.manager.m_oCollisionManager.AddBody(10, &nearBody);
  run.manager.m_oCollisionManager.AddBody(10, &farBody);
  gun->ActivateLaserBlade();
  // Half way through: both blades straight ahead.
  run.Frames(9, 0.125f);
  // The collision manager belongs to the run, which is declared first and therefore destroyed
  // after the bodies. They have to be taken out before they go out of scope.
  run.manager.m_oCollisionManager.RemoveBody(10, &nearBody);
  run.manager.m_oCollisionManager.RemoveBody(10, &farBody);
  // The body's centre is at 15 m and its radius is 1 m, so the blade stops at its near face, 14 m
  // out, and not at the full 35 m.
  EXPECT_NEAR((gun->m_av3BladeEnd[0] - gun->GetWorldCentre()).m_fZ, 14.0f, 1e-3f) << "cut at the near body";
  EXPECT_GT(nearHits.damage, 0.0f);
  EXPECT_EQ(farHits.damage, 0.0f) << "behind the cut";
}

TEST(zVhShipHexStdGun, ADeathRayFiresExactlyOneProjectileAfterItsLoadAndClosingTheChoiceReturnsToFiring) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oDeathRayAbilitySettings, 5.0f);
  run.settings->m_iDeathRayProjectileIndex = 6;
  run.settings->m_oGunShootSettings.m_iPlayerProjectileIndex = -1;
  // The launcher opens the choice that the death ray and the zone strike ask for, so it has to be
  // initialised before either is activated.
  run.manager.m_oAbilityLauncher.Init(&run.manager, &run.scene);
  auto* gun = run.MakeGun();
  gun->ActivateDeathRay();
  ASSERT_NE(gun->m_pDirSelectAbility, nullptr);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireDeathRayAiming));
  zCVhDirSelectAbility* ability = gun->m_pDirSelectAbility;
  // Stands in for the player's aiming: the angle is set on the choice, and calling its confirm
  // callback hands it to the gun.
  ability->m_fAngle = 0.25f;
  ability->GetOnConfirmed()->InvokeIfSet(ability);
  // The gun lets go of the choice as soon as it is confirmed, before the ray has fired.
  EXPECT_EQ(gun->m_pDirSelectAbility, nullptr);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireDeathRay));
  EXPECT_EQ(gun->m_fDeathRayDirection, 0.25f);
  // Seven frames are 0.875 s of the load; the eighth completes the second and releases the shot.
  run.Frames(7, 0.125f);
  EXPECT_TRUE(run.log.shots.empty()) << "still charging";
  run.Frames(1, 0.125f);
  ASSERT_EQ(run.log.shots.size(), 1u);
  EXPECT_EQ(run.log.shots[0].m_iProjectileIndex, 6);
  // Five more seconds run past the end of the ability, so a second shot within the same activation
  // would show up here.
  run.Frames(40, 0.125f);
  EXPECT_EQ(run.log.shots.size(), 1u) << "one per activation";
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));

  // Closing the choice: back to firing, the ability not activated.
  const zFloat nuts = run.ship->m_fHexNuts;
  // A price is set for this half, because a free ability would leave the hex nuts unchanged
  // whether or not it had been activated.
  run.settings->m_oDeathRayAbilitySettings.m_fHexNut = 5.0f;
  gun->ActivateDeathRay();
  ASSERT_NE(gun->m_pDirSelectAbility, nullptr);
  ability = gun->m_pDirSelectAbility;
  // Cancelling instead of confirming must leave the cost unpaid and the ability inactive.
  ability->GetOnCancelled()->InvokeIfSet(ability);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));
  EXPECT_FALSE(zCVhShipHex::IsSpecialAbilityActive(gun->m_oDeathRayRt));
  EXPECT_EQ(run.ship->m_fHexNuts, nuts);
  run.manager.m_oAbilityLauncher.Stop();
}

TEST(zVhShipHexStdGun, TheZoneStrikeLaunchesOnConfirmationAndItsEndReturnsToFiringOrIdle) {
  // The state the gun falls back to depends on its canon: without one it rests in FireIdle, with
  // one in FireNormal.
  for (bool noCanon : {false, true}) {
    SCOPED_TRACE(noCanon);
    zSGunRun run;
    zSGunRun::Enable(run.settings->m_oZoneStrikeAbilitySettings, 0.5f);
    run.settings->m_bNoCanon = noCanon;
    run.manager.m_oAbilityLauncher.Init(&run.manager, &run.scene);
    auto* gun = run.MakeGun();
    gun->ActivateZoneStrike();
    ASSERT_NE(gun->m_pZoneStrikeAbility, nullptr);
    zCVhZoneStrikeAbility* ability = gun->m_pZoneStrikeAbility;
    // Damage and radius are already on the choice when it opens, before anything is confirmed.
    EXPECT_EQ(ability->m_fDamage, 250.0f);
    EXPECT_EQ(ability->m_fRadius, 10.0f);
    ability->GetOnConfirmed()->InvokeIfSet(ability);
    EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireZoneStrike));
    EXPECT_EQ(gun->GetSpaceCreditValue(), run.settings->m_uSpaceCreditValue);
    // Five frames are 0.625 s, past the strike's 0.5 s.
    run.Frames(5, 0.125f);
    EXPECT_TRUE(gun->IsFiring(noCanon ? &zCVhShipHexStdGun::FireIdle : &zCVhShipHexStdGun::FireNormal));
    run.manager.m_oAbilityLauncher.Stop();
  }
}

TEST(zVhShipHexStdGun, GunsJoinTheirDirectionsWeaponRecordWithTheRangesOfTheirGuns) {
  zSGunRun run;
  auto* gun = run.MakeGun();
  zCVhShip::zSDirectionRecord& record = run.ship->m_aoDirections[0];
  EXPECT_EQ(record.m_uCount, 1u);
  // Both distances of the gun's entry are its maximum range of 35 m.
  EXPECT_EQ(record.m_afDistance[0], 35.0f);
  EXPECT_EQ(record.m_afDistance[1], 35.0f);
  // Leaving the powered state takes the gun out of the record again, so an unpowered gun no longer
  // counts for its direction.
  gun->StatePowered(zCVhShipHex::kLeave, &kZeroTimePair);
  EXPECT_EQ(record.m_uCount, 0u);
}

// ---------------------------------------------------------------------------------------------------
// What the gun shows.

const zSTriangleMesh* Strip(const zCVhManualMesh& mesh) {
  // The cast is unchecked: it relies on the handle holding a mesh buffer. A mesh without a buffer
  // yields null, which callers have to expect.
  const auto* buffer = static_cast<const zCMeshBuffer*>(mesh.m_hMeshBuffer.Peek());
  return buffer ? &buffer->m_oTriMesh : nullptr;
}
// Gives 0 both for a mesh that was emptied and for one that has no buffer. Where the difference
// matters, the tests ask HasGeometry instead.
zUInt32 Vertices(const zCVhManualMesh& mesh) { return Strip(mesh) ? Strip(mesh)->m_aVertices.GetCount() : 0; }

// A run whose meshes can be made by hand, for tests without library materials: it supplies the
// node and the in-memory material that they are created on.
struct zSShownGun : zSGunRun {
  zSShownGun() {
    zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  }
  // The meshes sit in the gun, held by the base, while the node and material they use are members
  // here and are destroyed sooner. Clearing them first leaves no mesh tied to either.
  ~zSShownGun() {
    for (zCVhManualMesh* mesh : meshes) mesh->Clear();
  }
  // A failed assertion returns from this function only, before the mesh is listed, so the
  // destructor clears just those that were created.
  void Create(zCVhManualMesh& mesh) {
    ASSERT_TRUE(mesh.Create(&node, material, "Shown"_zl));
    meshes.push_back(&mesh);
  }
  zCTResourceRef<zCMaterial> material;
  zCBasic3dGraphNode node;
  std::vector<zCVhManualMesh*> meshes;
};

TEST(zVhShipHexStdGun, WhileTheLaserBladeRunsBothMeshesHoldBeamsAlongTheCutBladesClearedWhenItEnds) {
  zSShownGun run;
  zSGunRun::Enable(run.settings->m_oLaserBladeAbilitySettings, 2.0f);
  auto* gun = run.MakeGun();
  for (zCVhManualMesh& mesh : gun->m_aoLaserBladeMeshes) run.Create(mesh);
  gun->ActivateLaserBlade();
  run.Frames(3, 0.125f);
  for (zUInt i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // A beam is one strip of four vertices: the first two span the blade's start, the last two its
    // end.
    ASSERT_EQ(Vertices(gun->m_aoLaserBladeMeshes[i]), 4u);
    const auto& v = Strip(gun->m_aoLaserBladeMeshes[i])->m_aVertices;
    // Both ends of the beam, 0.4 across, centred on the blade's ends.
    EXPECT_NEAR(zCVec3::DistanceXZ(v[0].m_v3Position, v[1].m_v3Position), zCVhShipHexStdGun::kLaserBladeWidth, 1e-4f);
    // The middle of each pair has to lie on the blade's end point, which ties the drawn beam to
    // the blades as they were cut and not to their full length.
    EXPECT_NEAR(zCVec3::DistanceXZ((v[0].m_v3Position + v[1].m_v3Position) * 0.5f, gun->m_av3BladeStart[i]), 0.0f, 1e-4f);
    EXPECT_NEAR(zCVec3::DistanceXZ((v[2].m_v3Position + v[3].m_v3Position) * 0.5f, gun->m_av3BladeEnd[i]), 0.0f, 1e-4f);
  }
  // 19 frames in total are 2.375 s, past the 2 s of the blades.
  run.Frames(16, 0.125f);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));
  EXPECT_EQ(Vertices(gun->m_aoLaserBladeMeshes[0]), 0u);
  EXPECT_EQ(Vertices(gun->m_aoLaserBladeMeshes[1]), 0u);
}

TEST(zVhShipHexStdGun, DeployedTheSplitControllersShowTheirRangesAndTheMainOneClearsItsOwn) {
  zSShownGun run;
  zSGunRun::Enable(run.settings->m_oDeployRegroupAbilitySettings, 0.0f);
  auto* gun = run.MakeGun();
  // The gun has one controller for its normal state and two that take over while it is deployed;
  // each gets its own set of range meshes.
  for (zCVhWeaponController* controller : {&gun->m_oMainController, &gun->m_aoSplitControllers[0], &gun->m_aoSplitControllers[1]}) {
    for (zCVhManualMesh& mesh : controller->m_aMeshes) run.Create(mesh);
  }
  run.Frames(1, 0.125f);
  EXPECT_GT(Vertices(gun->m_oMainController.m_aMeshes[1]), 0u) << "the main controller shows its range";
  gun->ActivateDeployRegroup();
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireTransition));
  // With no model and so no animation to wait for, two frames carry the gun through the
  // transition.
  run.Frames(2, 0.125f);
  ASSERT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireDeployed));
  EXPECT_TRUE(gun->m_aoSplitControllers[0].m_bEnabled);
  for (const zCVhWeaponController& split : gun->m_aoSplitControllers) EXPECT_GT(Vertices(split.m_aMeshes[1]), 0u);
  // The main controller has to empty its meshes on handing over, or its old range would stay
  // visible beside the split ones.
  for (const zCVhManualMesh& mesh : gun->m_oMainController.m_aMeshes) EXPECT_EQ(Vertices(mesh), 0u);
  // Regrouped: back to the main controller.
  gun->ActivateDeployRegroup();
  run.Frames(2, 0.125f);
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));
  EXPECT_FALSE(gun->m_bDeployed);
  // The same handover in reverse: after regrouping, the split controllers are the ones to clear.
  for (const zCVhWeaponController& split : gun->m_aoSplitControllers) EXPECT_EQ(Vertices(split.m_aMeshes[1]), 0u);
}

// The gun's start makes its three controllers' range meshes on the hex's node in the library's
// materials of the player's side, the main one shows the range in flight, and the stop lets every
// mesh go.
TEST(zVhShipHexStdGun, TheStartMakesTheControllersRangeMeshesInTheSidesMaterialsAndTheStopLetsThemGo) {
  zSGunRun run;
  // In the order of a controller's meshes: mesh 0 takes slot 9, mesh 1 slot 10 and mesh 2 slot 20.
  const zInt32 slots[3] = {9, 10, 20};
  for (zInt32 slot : slots) {
    // The materials have to be in the library before MakeGun, because the gun makes its meshes
    // from them as it starts.
    zGetMaterial(run.library.m_arMaterials[slot].GetHandle(),
                 zCResourceRef(">DYN"_zl, zCStringView::FromSz(slot == 20 ? "area" : slot == 9 ? "range" : "angle"),
                               zCMaterial::GetStaticMetaClass()));
  }
  auto* gun = run.MakeGun();
  zCVhWeaponController* controllers[3] = {&gun->m_oMainController, &gun->m_aoSplitControllers[0], &gun->m_aoSplitControllers[1]};
  for (zCVhWeaponController* controller : controllers) {
    EXPECT_EQ(controller->m_pRunManager, &run.manager);
    EXPECT_EQ(controller->m_pHex, gun);
    for (zUInt i = 0; i < 3; ++i) {
      ASSERT_TRUE(controller->m_aMeshes[i].HasGeometry()) << i;
      const auto* mesh = static_cast<const zCMesh*>(controller->m_aMeshes[i].m_hMesh.Peek());
      // Compares the material objects themselves, so a mesh with a different material of the same
      // kind would fail.
      EXPECT_EQ(mesh->m_hMaterial.Peek(), run.library.m_arMaterials[slots[i]].Peek()) << i;
    }
  }
  run.Frames(1, 0.125f);
  EXPECT_GT(Vertices(gun->m_oMainController.m_aMeshes[0]), 0u) << "the line from the minimum to the maximum range";
  EXPECT_GT(Vertices(gun->m_oMainController.m_aMeshes[1]), 0u) << "the arc at the maximum range";
  gun->ReleaseFx();
  for (zCVhWeaponController* controller : controllers) {
    // Releasing goes further than clearing: the meshes lose their geometry altogether instead of
    // being left without vertices.
    for (const zCVhManualMesh& mesh : controller->m_aMeshes) EXPECT_FALSE(mesh.HasGeometry());
  }
}

// With reload the hex's second gauge shows the magazine: munitions left in cyan, then the reload's
// progress in white; without reload the gun leaves the gauge alone.
TEST(zVhShipHexStdGun, TheSecondGaugeShowsTheMagazineInCyanAndTheReloadInWhite) {
  zSGunRun run;
  for (zInt32 slot : {13, 14}) {
    // Named, so that the hex's visuals take it; made in memory.
    const zCStringView name = zCStringView::FromSz(slot == 13 ? "gauge" : "gauge back");
    run.library.m_arMaterials[slot].Set(">DYN"_zl, name);
    zGetMaterial(run.library.m_arMaterials[slot].GetHandle(), zCResourceRef(">DYN"_zl, name, zCMaterial::GetStaticMetaClass()));
  }
  run.settings->m_uMunitionNb = 4;
  run.settings->m_fReloadTime = 2.0f;
  run.settings->m_oGunShootSettings.m_fShootFreq = 8.0f;
  auto* gun = run.MakeGun();
  run.AddTarget(20.0f);
  const zCColor cyan(0.0f, 1.0f, 1.0f, 1.0f), white(1.0f, 1.0f, 1.0f, 1.0f);
  zCColor colour;
  // Starts outside the range of a gauge, so a ratio that was never written cannot pass for a valid
  // one.
  zFloat ratio = -1.0f;
  // The steps run on from one another, so their order matters. One shot a frame leaves 3 of 4
  // munitions, 0.75; three more empty the magazine and start the reload at 0. Four frames are 0.5
  // s of 2 s, 0.25, and the last twelve add the missing 1.5 s.
  const struct {
    const char* name;
    int frames;
    zCColor colour;
    zFloat ratio;
  } steps[] = {{"one shot of four", 1, cyan, 0.75f},
               {"the fourth shot starts the reload", 3, white, 0.0f},
               {"a quarter of the reload", 4, white, 0.25f},
               {"refilled", 12, cyan, 1.0f}};
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    run.Frames(step.frames, 0.125f);
    ASSERT_TRUE(gun->GetMagazineGauge(colour, ratio));
    EXPECT_EQ(colour, step.colour);
    EXPECT_FLOAT_EQ(ratio, step.ratio);
  }
  // The frame draws it: the filled arc in the magazine's colour.
  run.Frames(1, 0.125f);
  ASSERT_GT(Vertices(gun->m_oSecondaryGaugeMesh), 0u);
  // The magazine was just refilled, so this frame is drawn from the munitions again and not from
  // the reload.
  EXPECT_EQ(Strip(gun->m_oSecondaryGaugeMesh)->m_aVertices[0].m_oColor, cyan);
  // Cutting the power has to empty the gauge at once, without a further frame.
  gun->StatePowered(zCVhShipHex::kLeave, &kZeroTimePair);
  EXPECT_EQ(Vertices(gun->m_oSecondaryGaugeMesh), 0u) << "unpowered, the gauge goes";

  zSGunRun plain;
  plain.settings->m_bReload = false;
  EXPECT_FALSE(plain.MakeGun()->GetMagazineGauge(colour, ratio));
}

TEST(zVhShipHexStdGun, TheZoneStrikeTakesTheGunsLookAndNuke) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oZoneStrikeAbilitySettings, 5.0f);
  // A flag of the gun's settings that has to reach the strike's choice along with the effects.
  run.settings->m_bNuke = true;
  zCVhParticleGo smoke, fire;
  zCFxGo explosion;
  run.settings->m_pZSFxSmoke.Bind(&smoke, 0);
  run.settings->m_pZSFxFire.Bind(&fire, 0);
  run.settings->m_pZSFxExplosion.Bind(&explosion, 0);
  run.manager.m_oAbilityLauncher.Init(&run.manager, &run.scene);
  auto* gun = run.MakeGun();
  gun->ActivateZoneStrike();
  ASSERT_NE(gun->m_pZoneStrikeAbility, nullptr);
  const zSVhZoneStrikeLook& look = gun->m_pZoneStrikeAbility->m_oLook;
  EXPECT_EQ(look.m_pLaunch, &smoke);
  EXPECT_EQ(look.m_pTrail, &fire);
  EXPECT_EQ(look.m_pImpactFx, &explosion);
  // Compared by address: the look refers to the dictionaries in the settings and does not hold
  // copies, so the settings have to outlive it.
  EXPECT_EQ(look.m_pLaunchAnims, &run.settings->m_oZSStartAnimDictionary);
  EXPECT_EQ(look.m_pZoneAnims, &run.settings->m_oZSEndAnimDictionary);
  EXPECT_TRUE(gun->m_pZoneStrikeAbility->m_bNuke);
  // Leaving the firing state closes the open choice and forgets it.
  gun->SwitchFire(&zCVhShipHexStdGun::FireIdle);
  EXPECT_EQ(gun->m_pZoneStrikeAbility, nullptr);
  run.scene.FlushDeferredCalls();
  run.manager.m_oAbilityLauncher.Stop();
  for (zIGoPtr* pointer : std::initializer_list<zIGoPtr*>{&run.settings->m_pZSFxSmoke, &run.settings->m_pZSFxFire,
                                                         &run.settings->m_pZSFxExplosion}) {
    // The three effects are local objects declared after the run, so they are destroyed before the
    // settings that point to them. Unbinding first leaves no pointer to them.
    pointer->Unbind(0);
  }
}

TEST(zVhShipHexStdGun, ADeathRayKillOfABoardingShipsFirstLibraryHexCompletesItsAchievement) {
  zSGunRun run;
  auto* gun = run.MakeGun();
  zCVhShipHexSettings boardingKind, otherKind;
  // Library index 1 is the one that counts; index 2 serves as the counterexample.
  boardingKind.m_iLibraryIndex = 1;
  otherKind.m_iLibraryIndex = 2;
  zCVhAIShipSettings boardingDesign, plainDesign;
  boardingDesign.m_bBoardingShip = true;
  zCVhAIShip boarding(&boardingDesign), plain(&plainDesign);
  struct zSCase {
    zCVhShip* ship;
    zCVhShipHexSettings* settings;
    bool completes;
  };
  // Both conditions have to hold, a boarding ship and library index 1. The other rows each break
  // one of them, the last by using the player's own ship.
  const zSCase cases[] = {{&boarding, &boardingKind, true}, {&boarding, &otherKind, false}, {&plain, &boardingKind, false},
                          {run.ship.get(), &boardingKind, false}};
  for (const zSCase& c : cases) {
    zCVhShipHex killed(c.settings);
    killed.m_pShip = c.ship;
    // Reset for each case, so a success in the first row cannot carry over into the later ones.
    run.player.m_abAchievementComplete[zCVhShipHexStdGun::kDeathRayAchievement] = false;
    gun->OnProjectileKill(zSVhProjectileKill{&killed, zCVhShipHex::GetStaticMetaClass()});
    EXPECT_EQ(run.player.m_abAchievementComplete[zCVhShipHexStdGun::kDeathRayAchievement], c.completes);
    // The link was set by hand and the ship does not list this hex, so it is undone before the hex
    // is destroyed at the end of the round.
    killed.m_pShip = nullptr;
  }
}

// The run's end frees the open choices without telling the gun: it touches them no more.
TEST(zVhShipHexStdGun, AChoiceFreedByTheRunsEndIsForgottenUntouched) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oDeathRayAbilitySettings, 5.0f);
  zSGunRun::Enable(run.settings->m_oZoneStrikeAbilitySettings, 5.0f);
  run.manager.m_oAbilityLauncher.Init(&run.manager, &run.scene);
  auto* gun = run.MakeGun();
  gun->ActivateDeathRay();
  ASSERT_NE(gun->m_pDirSelectAbility, nullptr);
  // Stopping the launcher frees the choice, so the gun's pointer now refers to a dead object. The
  // next frame has to drop it without calling into it.
  run.manager.m_oAbilityLauncher.Stop();
  run.Frames(1, 0.125f);
  EXPECT_EQ(gun->m_pDirSelectAbility, nullptr);
  gun->SwitchFire(&zCVhShipHexStdGun::FireNormal);
  gun->ActivateZoneStrike();
  ASSERT_NE(gun->m_pZoneStrikeAbility, nullptr);
  run.manager.m_oAbilityLauncher.Stop();
  // No frame passes after the second stop, so here leaving the state has to notice by itself that
  // the choice is gone instead of closing it.
  gun->SwitchFire(&zCVhShipHexStdGun::FireIdle);
  EXPECT_EQ(gun->m_pZoneStrikeAbility, nullptr);
  run.scene.FlushDeferredCalls();
}

// A fire rain's shots fly on after the gun: once its visuals go they call it no more.
TEST(zVhShipHexStdGun, TheShotsAGunLinkedForgetItWhenItsVisualsGo) {
  zSGunRun run;
  zSGunRun::Enable(run.settings->m_oFireRainAbilitySettings, 5.0f);
  // Real projectiles are made in this test, and their manager needs its way back to the run.
  run.manager.m_oProjectileManager.m_pRunManager = &run.manager;
  auto* gun = run.MakeGun(4);
  // Without the sink the shots become projectiles in the manager, whose callbacks can then be
  // examined.
  gun->m_pShotSink = nullptr;
  run.AddTarget(15.0f);
  gun->ActivateFireRain();
  run.Frames(1, 0.2f);
  // The 0.2 s of the frame before are owed at this update, so about four shots leave now.
  run.Frames(1, 0.001f);
  // Counts the projectiles whose hit callback still names this gun.
  const auto linked = [&] {
    int count = 0;
    for (zCVhProjectile* p : run.manager.m_oProjectileManager.m_apProjectiles) count += p->m_oHitCallback.m_pObject == gun;
    return count;
  };
  // Stops the test when no shot was linked, since a count of 0 afterwards would then prove
  // nothing.
  ASSERT_GT(linked(), 0);
  gun->ForgetLinkedShots();
  EXPECT_EQ(linked(), 0);
  // Removes the projectiles while the run they belong to is still whole.
  run.manager.m_oProjectileManager.Clear();
}

// A gun model: the "weapon" pivot over the root, the "gatling" barrel 0.5 ahead of it, a firing
// point on the barrel and a "mark" bone under the barrel.
zSVhAnimatedHexModel GunModel() {
  // Each bone gives its name, its parent's index (-1 for none) and its place in the model, not
  // relative to the parent. "mark" therefore stands 1 m above the barrel, far enough off its axis
  // for the roll to move it.
  return zSVhAnimatedHexModel({{"root", -1, {0, 0, 0}},
                               {"weapon", 0, {0, 0.5f, 0}},
                               {"gatling", 1, {0, 0.5f, 0.5f}},
                               {"mark", 2, {0, 1.5f, 0.5f}}},
                              {{"firing1", "gatling"}});
}

// Aiming at a target off to the side, the gun's pivot bone turns by the controller's angle about
// the up axis and the barrel rolls about its own length on top of it, before the skinning: the
// bones under them follow, the range's pose stays where the animation has it.
TEST(zVhShipHexStdGun, OnAModelThePivotTurnsToTheAimAndTheBarrelRollsWhileTheRangeStays) {
  zSGunRun run;
  zSVhAnimatedHexModel model = GunModel();
  model.Bind(*run.settings, run.ship);
  run.settings->m_bReload = false;
  run.settings->m_oGunShootSettings.m_bCanonRoll = true;
  run.settings->m_oGunShootSettings.m_fShootFreq = 4.0f;
  auto* gun = run.MakeGun(0);
  ASSERT_TRUE(gun->m_bAnimated);
  // The barrel is found by its bone's name: "gatling" is the third bone of the model, index 2.
  EXPECT_EQ(gun->m_iGatlingBone, 2);
  EXPECT_FALSE(static_cast<zCAnimGraphic3dObject*>(gun->m_pBody)->IsRegistered()) << "the hex steps its body";
  run.AddTarget(20.0f, 0.4f);
  // 1.5 s of frames, time for the gun to turn towards the target at 0.4 rad and for the barrel to
  // start rolling.
  run.Frames(30, 0.05f);
  // The expected pose is built from the gun's own angles after the last frame, so the checks below
  // test how the bones follow them and not how far the gun has turned.
  const zFloat a = gun->m_oMainController.m_fAngle;
  const zFloat r = gun->m_fRollAngle;
  ASSERT_GT(std::fabs(a), 0.1f) << "the gun turned towards the target";
  ASSERT_GT(gun->m_fRollSpeed, 0.0f) << "on target the barrel rolls";
  const zCTArray<zCMatrix4>& bones = gun->GetBodyPalette()->m_vMatrices;
  ASSERT_EQ(bones.GetCount(), 4u);
  // The model's X and Z axes turned about the up axis by a. For a = 0.4 the forward axis becomes
  // about (0.39, 0, 0.92). Rows 0 and 2 of a bone matrix hold these axes.
  const zCVec3 turnedX(std::cos(a), 0.0f, -std::sin(a)), turnedZ(std::sin(a), 0.0f, std::cos(a));
  zExpectNearVec(bones[1].GetRow(2), turnedZ, "the pivot's forward follows the angle");
  zExpectNearVec(bones[1].GetTranslation(), zCVec3(0, 0.5f, 0), "the pivot keeps its place");
  zExpectNearVec(bones[2].GetTranslation(), zCVec3(0, 0.5f, 0) + turnedZ * 0.5f, "the barrel swings with the pivot");
  // The roll comes on top of the turn: it tilts the already turned X axis towards up by r, with
  // the turned forward axis as its axle.
  zExpectNearVec(bones[2].GetRow(0), turnedX * std::cos(r) + zCVec3(0, 1, 0) * std::sin(r), "the barrel rolls about its length");
  zExpectNearVec(bones[2].GetRow(2), turnedZ, "rolling leaves the barrel's length where it points");
  zExpectNearVec(bones[3].GetTranslation() - bones[2].GetTranslation(),
             (turnedX * -std::sin(r) + zCVec3(0, 1, 0) * std::cos(r)), "the bone above the barrel rolls with it");
  zExpectNearVec(bones[0].GetRow(2), zCVec3(0, 0, 1), "the root is not turned");
  // The range has a palette of its own, so turning the gun's bones cannot disturb it.
  const zSBoneMatrices* range = gun->GetSecondPalette();
  ASSERT_NE(range, nullptr);
  zExpectNearVec(range->m_vMatrices[1].GetRow(2), zCVec3(0, 0, 1), "the range's pose is the animation's own");
  // The follower is refreshed after the skinning: its first pose is the turned pivot in the world.
  const zCMatrix4& world = gun->m_pBody->m_pNode->GetWorldMatrix();
  zCVec3 expected;
  // Only the place is compared, and the turn keeps the pivot in place, so its rest position taken
  // into the world is what the follower must show.
  zCMatrix4::TransformPoint(expected, zCVec3(0, 0.5f, 0), world);
  zExpectNearVec(gun->m_oMainController.m_oFollower.m_am4World[0].GetTranslation(), expected, "the follower stands on the pivot");
}

// The gun's animations: firing plays the model's "Static" looping, deploying plays "GunDeploy"
// once and then "GunDeployStatic" looping, regrouping "GunRegroup" once and then "Static" again.
TEST(zVhShipHexStdGun, DeployingAndRegroupingPlayTheGunsAnimationsOnTheModel) {
  zSGunRun run;
  zSVhAnimatedHexModel model = GunModel();
  model.Bind(*run.settings, run.ship);
  zSGunRun::Enable(run.settings->m_oDeployRegroupAbilitySettings, 0.0f);
  // The lengths decide the timing below: 0.5 s for deploying is 4 frames of 0.125 s, 0.25 s for
  // regrouping is 2.
  const zCAnimation* idle = &model.AddAnimation(*run.settings, "Static", 1.0f);
  const zCAnimation* deploy = &model.AddAnimation(*run.settings, "GunDeploy", 0.5f);
  const zCAnimation* deployed = &model.AddAnimation(*run.settings, "GunDeployStatic", 1.0f);
  const zCAnimation* regroup = &model.AddAnimation(*run.settings, "GunRegroup", 0.25f);
  auto* gun = run.MakeGun(0);
  auto* body = static_cast<zCAnimGraphic3dObject*>(gun->m_pBody);
  // Compares by address with the animations added above, so a clip of the same name from elsewhere
  // would not pass.
  const auto playing = [&] { return body->GetBlendNode().m_oCurrent.m_pAnimation.Get(); };
  const auto looping = [&] { return body->GetBlendNode().m_oCurrent.m_bLoop; };
  run.Frames(1, 0.125f);
  EXPECT_EQ(playing(), idle);
  EXPECT_TRUE(looping());
  struct zSStep {
    int frames;  // frames of 0.125 s after the step's start
    const zCAnimation* anim;
    bool loop;
    const char* what;
  };
  gun->ActivateDeployRegroup();
  // The waits add up: checks fall 0, 3, 4 and 12 frames after activation. Zero frames shows that
  // the clip starts at once; 3 frames are 0.375 s, still inside it; 4 reach its 0.5 s.
  for (const zSStep& step : {zSStep{0, deploy, false, "deploying"}, zSStep{3, deploy, false, "still deploying"},
                             zSStep{1, deployed, true, "deployed after 0.5 s"}, zSStep{8, deployed, true, "stays deployed"}}) {
    run.Frames(step.frames, 0.125f);
    EXPECT_EQ(playing(), step.anim) << step.what;
    EXPECT_EQ(looping(), step.loop) << step.what;
  }
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireDeployed));
  gun->ActivateDeployRegroup();
  // Checked after 0, 1 and 2 frames: 0.125 s is half way through the clip, and 0.25 s is its end,
  // where the looping idle takes over.
  for (const zSStep& step : {zSStep{0, regroup, false, "regrouping"}, zSStep{1, regroup, false, "still regrouping"},
                             zSStep{1, idle, true, "firing again after 0.25 s"}}) {
    run.Frames(step.frames, 0.125f);
    EXPECT_EQ(playing(), step.anim) << step.what;
    EXPECT_EQ(looping(), step.loop) << step.what;
  }
  EXPECT_TRUE(gun->IsFiring(&zCVhShipHexStdGun::FireNormal));
}

}  // namespace zvhstdgun_test
