// Starfighters: their settings' saved forms, and a scripted group in a run with hostile targets:
// flight, gunship mode, banking, target choice, bursts from alternating muzzles, ion hits and
// conversion.

#include "game/run/zVhStarfighterEntity.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace zvhstarfighter_test {

constexpr zFloat kPi = std::numbers::pi_v<zFloat>;

void PrepareStarfighterClasses() {
  zCVhSteeringDef::GetStaticMetaClass();
  zCVhTrailSettings::GetStaticMetaClass();
  zCVhStarfighterEntitySettings::GetStaticMetaClass();
  zCVhStarfighterEntity::GetStaticMetaClass();
  zCVhStarfighterEntityGo::GetStaticMetaClass();
  zCVhProjectile::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// ---------------------------------------------------------------------------------------------------
// Settings

zCVhStarfighterEntitySettings& Tuned(zCVhStarfighterEntitySettings& s) {
  s.m_fStructurePoint = 60.0f;
  s.m_fStarfigterSpeed = 31.0f;
  s.m_fGunshipSpeed = 12.0f;
  s.m_fValidationDist = 4.0f;
  s.m_fMaxRollAngle = 0.5f;
  s.m_oSeparationDef.m_fRadius = 7.0f;
  s.m_oAlignementDef.m_fWeight = 0.25f;
  s.m_fTargetWeight = 2.0f;
  s.m_iProjectileIndex = 3;
  s.m_iRunEntityIndex = 4;
  s.m_fRunEntityShootSpeed = 15.0f;
  s.m_fShootRange = 44.0f;
  s.m_fShootFreq = 0.5f;
  s.m_uShootInARow = 7;
  s.m_fShootInARowPeriod = 0.3f;
  s.m_fAimingDistWeight = 3.0f;
  s.m_fAimingAngleWeight = 6.0f;
  s.m_oTrailSettings.m_fHalfWidth = 0.7f;
  s.m_pShootFx.SetTargetName("Muzzle Flash"_zl);
  s.m_pThrustParticles.SetTargetName("Thrust"_zl);
  return s;
}

// The line of the saved text that holds the name.
size_t LineOf(const std::string& text, const std::string& name) {
  const size_t at = text.find(name);
  return at == std::string::npos ? at : text.rfind('\n', at) + 1;
}

// The tuned settings' text as a file of the stored minor version holds it: the later fields gone,
// the values older files held and nothing reads put back in their places with values of their
// own (bool 1, floats 7 and 8, the unsigned 9).
std::string StarfighterText(int minor) {
  zCVhStarfighterEntitySettings source;
  std::string text = zTestSaveText(Tuned(source));
  const std::string current = "](1.23)|zCVhRunEntitySettings";
  EXPECT_NE(text.find(current), std::string::npos) << text;
  text.replace(text.find(current), current.size(), "](1." + std::to_string(minor) + ")|zCVhRunEntitySettings");
  const auto drop = [&text](const char* name) {
    const size_t start = LineOf(text, name);
    ASSERT_NE(start, std::string::npos) << name;
    text.erase(start, text.find('\n', start) + 1 - start);
  };
  const size_t rangeLine = LineOf(text, "m_fShootRange");
  const std::string indent = text.substr(rangeLine, text.find("float|", rangeLine) - rangeLine);
  std::string obsolete;
  if (minor >= 17 && minor <= 19) obsolete += indent + "bool|=1\n";
  if (minor == 18 || minor == 19) obsolete += indent + "float|=7.000000\n" + indent + "float|=8.000000\n";
  if (minor <= 17) obsolete += indent + "float|=7.000000\n" + indent + "float|=8.000000\n";
  text.insert(rangeLine, obsolete);
  if (minor <= 17) text.insert(LineOf(text, "m_uShootInARow") + text.substr(LineOf(text, "m_uShootInARow")).find('\n') + 1,
                               indent + "uint|=9\n");
  if (minor < 23) drop("m_fRunEntityShootSpeed");
  if (minor < 22) drop("m_iRunEntityIndex");
  if (minor < 21) {
    drop("m_fAimingDistWeight");
    drop("m_fAimingAngleWeight");
  }
  if (minor < 19) drop("m_iProjectileIndex");
  if (minor < 18) {
    drop("m_fGunshipSpeed");
    drop("m_fValidationDist");
  }
  return text;
}

TEST(zVhStarfighterEntitySettings, EachStoredVersionReadsItsFieldsAndDropsWhatNothingReadsInOrder) {
  PrepareStarfighterClasses();
  const zCVhStarfighterEntitySettings defaults;
  for (const int minor : {17, 18, 19, 20, 21, 22, 23}) {
    SCOPED_TRACE(minor);
    zCVhStarfighterEntitySettings loaded;
    const std::string text = StarfighterText(minor);
    ASSERT_TRUE(zTestLoadText(loaded, text)) << text;
    EXPECT_EQ(loaded.m_fStructurePoint, 60.0f);
    EXPECT_EQ(loaded.m_fStarfigterSpeed, 31.0f);
    EXPECT_EQ(loaded.m_fGunshipSpeed, minor >= 18 ? 12.0f : defaults.m_fGunshipSpeed);
    EXPECT_EQ(loaded.m_fValidationDist, minor >= 18 ? 4.0f : defaults.m_fValidationDist);
    EXPECT_EQ(loaded.m_fMaxRollAngle, 0.5f);
    EXPECT_EQ(loaded.m_oSeparationDef.m_fRadius, 7.0f);
    EXPECT_EQ(loaded.m_oAlignementDef.m_fWeight, 0.25f);
    EXPECT_EQ(loaded.m_fTargetWeight, 2.0f);
    EXPECT_EQ(loaded.m_fAimingDistWeight, minor >= 21 ? 3.0f : defaults.m_fAimingDistWeight);
    EXPECT_EQ(loaded.m_fAimingAngleWeight, minor >= 21 ? 6.0f : defaults.m_fAimingAngleWeight);
    EXPECT_EQ(loaded.m_iProjectileIndex, minor >= 19 ? 3 : -1);
    EXPECT_EQ(loaded.m_iRunEntityIndex, minor >= 22 ? 4 : -1);
    EXPECT_EQ(loaded.m_fRunEntityShootSpeed, minor >= 23 ? 15.0f : defaults.m_fRunEntityShootSpeed);
    // What follows the dropped values reads as it was saved.
    EXPECT_EQ(loaded.m_fShootRange, 44.0f);
    EXPECT_EQ(loaded.m_fShootFreq, 0.5f);
    EXPECT_EQ(loaded.m_fShootInARowPeriod, 0.3f);
    EXPECT_EQ(loaded.m_uShootInARow, 7u);
    EXPECT_EQ(loaded.m_oTrailSettings.m_fHalfWidth, 0.7f);
    EXPECT_EQ(loaded.m_pShootFx.GetTargetName(), "Muzzle Flash"_zl);
    EXPECT_EQ(loaded.m_pThrustParticles.GetTargetName(), "Thrust"_zl);
  }
}

TEST(zVhStarfighterEntitySettings, RoundTripsInBothFormatsUnderTheSavedNames) {
  PrepareStarfighterClasses();
  zCVhStarfighterEntitySettings source;
  Tuned(source);
  const std::string text = zTestSaveText(source);
  // The names files hold, spelling and all; the trail and the pointers without names of their own.
  for (const char* name : {"m_fStarfigterSpeed", "m_oAlignementDef", "m_fStarfigterRollSteeringRatio", "m_fHalfWidth"})
    EXPECT_NE(text.find(name), std::string::npos) << name;
  for (const char* name : {"m_oTrailSettings", "m_pShootFx", "m_pThrustParticles"})
    EXPECT_EQ(text.find(name), std::string::npos) << name;
  EXPECT_LT(text.find("m_fShootInARowPeriod"), text.find("m_uShootInARow"));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhStarfighterEntitySettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(loaded.m_fGunshipSpeed, 12.0f);
    EXPECT_EQ(loaded.m_uShootInARow, 7u);
    EXPECT_EQ(loaded.m_iRunEntityIndex, 4);
    EXPECT_EQ(loaded.m_oSeparationDef.m_fRadius, 7.0f);
    EXPECT_EQ(loaded.m_pThrustParticles.GetTargetName(), "Thrust"_zl);
  }
}

TEST(zVhStarfighterEntitySettings, ACutOrDamagedRecordFailsWithOneErrorLineAndKeepsWhatTheSettingsHeld) {
  PrepareStarfighterClasses();
  zCVhStarfighterEntitySettings source;
  zExpectEveryCutFailsWithOneErrorLine(Tuned(source), 1, [](zISerializable& refused) {
    const auto& s = static_cast<const zCVhStarfighterEntitySettings&>(refused);
    const zCVhStarfighterEntitySettings made;
    EXPECT_EQ(s.m_fStructurePoint, made.m_fStructurePoint);
    EXPECT_EQ(s.m_fStarfigterSpeed, made.m_fStarfigterSpeed);
    EXPECT_EQ(s.m_fShootRange, made.m_fShootRange);
    EXPECT_EQ(s.m_oTrailSettings.m_fHalfWidth, made.m_oTrailSettings.m_fHalfWidth);
  });
  // No number where the shoot range stands: refused, and the held values stay.
  std::string text = zTestSaveText(source);
  const size_t at = text.find("m_fShootRange=");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 14, "m_fShootRange=none");
  zCVhStarfighterEntitySettings held;
  held.m_fStarfigterSpeed = 5.0f;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(held, text));
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(held.m_fStarfigterSpeed, 5.0f);
  EXPECT_EQ(held.m_fShootRange, 20.0f);
}

TEST(zVhStarfighterEntitySettings, ANewerStoredVersionIsRefused) {
  PrepareStarfighterClasses();
  zCVhStarfighterEntitySettings source;
  std::string text = zTestSaveText(Tuned(source));
  const size_t at = text.find("(1.23)");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 6, "(1.99)");
  zCVhStarfighterEntitySettings loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, text));
  EXPECT_FALSE(testing::internal::GetCapturedStderr().empty());
  EXPECT_EQ(loaded.m_fStarfigterSpeed, 20.0f);
}

// ---------------------------------------------------------------------------------------------------
// A run: a scene for the deferred calls, a library with the starfighter kind in run-entity slot 0,
// an asteroid kind in slot 1 and a laser in projectile slot 0, a hostile group of faction 2 whose
// node stands under its faction's root, and positioning nodes standing in for targets.

struct zSTarget {
  zCVhGlobalPositioningNode node;
  zSTarget(zCVhGlobalPositioningNode* root, const zCVec3& at, zFloat radius, zInt32 kind = 1) {
    node.m_iKind = kind;
    node.m_bHasPosition = true;
    node.m_v3Position = at;
    node.m_bHasRadius = radius > 0.0f;
    node.m_fRadius = radius;
    zCVhGlobalPositioningNode::AddChild(root, &node);
  }
  ~zSTarget() {
    if (node.m_pParent) zCVhGlobalPositioningNode::Unlink(&node, node.m_pParent);
  }
};

struct zSStarfighterRun : testing::Test {
  zSStarfighterRun() {
    PrepareStarfighterClasses();
    run.m_pScene = &scene;
    run.m_pLibrary = &library;
    run.m_oProjectileManager.m_pRunManager = &run;
    for (zCVhGlobalPositioningNode& root : run.m_aoFactionRoots) zCVhGlobalPositioningNode::AddChild(&run.m_oWorldRoot, &root);
    group.m_iFaction = 2;
    group.m_pRunManager = &run;
    zCVhGlobalPositioningNode::AddChild(run.GetFactionRoot(2), &group.m_aoPositioningNodes[0]);
    zCVhStarfighterEntitySettings& s = fighterKind.m_oSettings;
    s.m_iLibraryIndex = 0;
    s.m_iProjectileIndex = 0;
    // A lone fighter steers by its target force only.
    s.m_oSeparationDef.m_fWeight = 0.0f;
    s.m_oShipSeparationDef.m_fWeight = 0.0f;
    s.m_oCohesionDef.m_fWeight = 0.0f;
    s.m_oAlignementDef.m_fWeight = 0.0f;
    s.m_fShootFreq = 0.1f;
    s.m_fShootInARowPeriod = 0.5f;
    s.m_uShootInARow = 5;
    library.m_apRunEntities[0].Bind(&fighterKind, 0);
    rockKind.m_oSettings.m_iLibraryIndex = 1;
    library.m_apRunEntities[1].Bind(&rockKind, 0);
    library.m_apProjectiles[0].Bind(&laser, 0);
    for (const char* name : {"firing1", "firing2"}) {
      zCLocator& muzzle = muzzles.m_vLocators.Append(zCLocator());
      muzzle.m_sName = zCStringView::FromSz(name);
      muzzle.m_m4Transform = zCMatrix4::Identity;
      muzzle.m_m4Transform.SetRow(3, zCVec3(name[6] == '1' ? 1.0f : -1.0f, 0.0f, 2.0f));
    }
  }
  ~zSStarfighterRun() override {
    group.DestroyAllEntities();
    run.m_oProjectileManager.Clear();
    scene.m_oDeferredCalls.Clear();
    zCVhGlobalPositioningNode::Unlink(&group.m_aoPositioningNodes[0], group.m_aoPositioningNodes[0].m_pParent);
    for (zCVhGlobalPositioningNode& root : run.m_aoFactionRoots) zCVhGlobalPositioningNode::Unlink(&root, &run.m_oWorldRoot);
  }

  // Spawned at the position looking along +z, its muzzles found, alive.
  zCVhStarfighterEntity* Alive(const zCVec3& at = zCVec3(0.0f, 0.0f, 0.0f)) {
    auto* fighter = static_cast<zCVhStarfighterEntity*>(zVhSpawnRunEntity(run, 0, group, at, zCVec3(0.0f, 0.0f, 1.0f)));
    fighter->FindMuzzles(&muzzles);
    fighter->SwitchState(&zCVhRunEntity::StateAlive);
    return fighter;
  }
  void Frames(zCVhStarfighterEntity* fighter, int count, zFloat dt) {
    for (int i = 0; i < count; ++i) {
      fighter->Update({dt, dt});
      scene.FlushDeferredCalls();
    }
  }
  zCVhGlobalPositioningNode* Root(zInt32 faction) { return run.GetFactionRoot(faction); }
  std::vector<zCVec3> Shots() const {
    std::vector<zCVec3> at;
    // The manager lists the newest last.
    for (zUInt32 i = 0; i < run.m_oProjectileManager.GetCount(); ++i)
      at.push_back(run.m_oProjectileManager.m_apProjectiles[i]->GetPosition());
    return at;
  }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager run;
  zCVhStarfighterEntityGo fighterKind;
  zCVhAsteroidEntityGo rockKind;
  zCVhProjectileLaserGo laser;
  zCGeometry muzzles;
  zCVhRunEntityGroup group{nullptr};
};

using zVhStarfighter = zSStarfighterRun;

zFloat Yaw(const zCVec3& v) { return std::atan2(v.m_fX, v.m_fZ); }
zCVec3 Forward(const zCQuaternion& q) {
  zCVec3 f;
  zCQuaternion::GetAxisZ(q, f);
  return f;
}

TEST_F(zVhStarfighter, FliesWithItsGroupFacingItsVelocityAtStarfighterSpeedAndSlowsToGunshipSpeedInState1) {
  group.SetPosition(zCVec3(300.0f, 0.0f, 300.0f));
  zCVhStarfighterEntity* fighter = Alive();
  Frames(fighter, 200, 0.05f);
  const zCVec3 v = fighter->m_v3Velocity;
  EXPECT_NEAR(v.GetNorm(), 20.0f, 0.05f);
  EXPECT_NEAR(Yaw(Forward(fighter->GetRotation())), Yaw(v), 1e-3f);
  EXPECT_NEAR(Yaw(v), kPi / 4, 1e-2f) << "towards the group";

  // State 1: gunship speed, and the nose on a target that keeps beside it while it flies on.
  zSTarget target(Root(1), fighter->m_v3Position, 1.0f);
  group.m_iWaypointState = 1;
  const zCVec3 beside(5.0f, 0.0f, 12.0f);
  for (int frame = 0; frame < 200; ++frame) {
    group.SetPosition(fighter->m_v3Position + zCVec3(0.0f, 0.0f, 50.0f));
    target.node.m_v3Position = fighter->m_v3Position + beside;
    Frames(fighter, 1, 0.05f);
  }
  EXPECT_NEAR(fighter->m_v3Velocity.GetNorm(), 10.0f, 0.05f);
  ASSERT_EQ(fighter->m_pTarget, &target.node);
  EXPECT_NEAR(Yaw(Forward(fighter->GetRotation())), Yaw(beside), 0.05f);
  EXPECT_NEAR(Yaw(fighter->m_v3Velocity), 0.0f, 0.01f) << "it flies on, its nose off its course";
}

TEST_F(zVhStarfighter, AtAStandstillItTurnsAtOnePercentOfItsOrientationSpeed) {
  zCVhStarfighterEntity* fighter = Alive();
  group.SetPosition(fighter->m_v3Position);
  // Too slow to count as moving is too slow to give a heading: it keeps its own.
  fighter->m_v3Velocity = zCVec3(0.001f, 0.0f, 0.0f);
  Frames(fighter, 1, 0.1f);
  EXPECT_FLOAT_EQ(fighter->m_fTurnSpeed, 0.01f * kPi);
  EXPECT_FLOAT_EQ(fighter->m_fYaw, 0.0f);
  // Slow enough for the lowest rate, fast enough to turn towards: 1 % of π per second.
  fighter->m_v3Velocity = zCVec3(0.002f, 0.0f, 0.0f);
  Frames(fighter, 1, 0.1f);
  EXPECT_NEAR(fighter->m_fYaw, 0.01f * kPi * 0.1f, 1e-6f);
  // A starfighter speed of 0 gives no ratio: the full rate, never a division by zero.
  fighterKind.m_oSettings.m_fStarfigterSpeed = 0.0f;
  fighter->m_v3Velocity = zCVec3(0.002f, 0.0f, 0.0f);
  const zFloat before = fighter->m_fYaw;
  Frames(fighter, 1, 0.1f);
  EXPECT_NEAR(fighter->m_fYaw - before, kPi * 0.1f, 1e-5f);
}

TEST_F(zVhStarfighter, HardBrakingRollsItFullyAndAppliesTheFullLateralForce) {
  zCVhStarfighterEntity* fighter = Alive();
  fighter->m_v3Velocity = zCVec3(0.0f, 0.0f, 20.0f);
  // The group stands right there and flies backwards: the force asked for is straight back.
  group.SetPosition(fighter->m_v3Position);
  group.SetVelocity(zCVec3(0.0f, 0.0f, -20.0f));
  Frames(fighter, 1, 0.02f);
  const zCVec3 right(1.0f, 0.0f, 0.0f);
  EXPECT_LT(zCVec3::Dot(fighter->m_v3TotalForce, zCVec3(0.0f, 0.0f, 1.0f)), -5.0f);
  EXPECT_FLOAT_EQ(zCVec3::Dot(fighter->m_v3LimitedForce, right), 10.0f);
  EXPECT_FLOAT_EQ(fighter->m_v3LimitedForce.m_fZ, -5.0f) << "braking held to the maximum";
  // Held in that state (no lateral force asked: the roll goes to the right's side), it rolls all
  // the way to the maximum and settles there.
  const zCVec3 start = group.GetPosition();
  zFloat deepest = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    fighter->SetPosition(start);
    fighter->m_v3Velocity = zCVec3(0.0f, 0.0f, 20.0f);
    fighter->m_fYaw = 0.0f;
    Frames(fighter, 1, 0.02f);
    deepest = std::min(deepest, fighter->m_fRoll);
  }
  EXPECT_LE(deepest, -kPi / 4);
  EXPECT_NEAR(fighter->m_fRoll, -kPi / 4, 1e-3f);
  ASSERT_NE(fighter->m_pBodyNode, nullptr);
  EXPECT_NEAR(fighter->m_pBodyNode->m_qRotation.m_fZ, std::sin(-kPi / 8), 1e-3f);
}

// A lateral limit of 0 leaves nothing to bank by (the ratio would divide by zero) and no sideways
// push, in either flight mode.
TEST_F(zVhStarfighter, ALateralLimitOfZeroNeitherBanksNorPushesSideways) {
  fighterKind.m_oSettings.m_fMaxLateralForce = 0.0f;
  for (const zInt32 state : {0, 1}) {
    SCOPED_TRACE(state);
    zCVhStarfighterEntity* fighter = Alive();
    group.m_iWaypointState = state;
    group.SetPosition(fighter->m_v3Position + zCVec3(30.0f, 0.0f, 0.0f));
    Frames(fighter, 20, 0.05f);
    EXPECT_EQ(fighter->m_fRoll, 0.0f);
    EXPECT_NEAR(zCVec3::Dot(fighter->m_v3LimitedForce, zCVec3(std::cos(fighter->m_fYaw), 0.0f, -std::sin(fighter->m_fYaw))),
                0.0f, 1e-4f);
    EXPECT_TRUE(std::isfinite(fighter->m_v3Position.m_fX));
    group.DestroyAllEntities();
  }
}

// A gunship with a target crossing its front: its nose leads the target by the target's velocity at
// the laser's speed, and each shot of its burst passes within the target's radius, widened by the
// muzzle's one unit off the nose, of where the target then is; aimed where the target stood, a shot
// would pass some six units behind it. Its nose is never on where the target stands.
TEST_F(zVhStarfighter, InState1ItLeadsAMovingTargetAndEveryShotOfTheBurstMeetsIt) {
  constexpr zFloat kShotSpeed = 30.0f;
  laser.m_oProjectileSettings.m_fSpeed = kShotSpeed;
  fighterKind.m_oSettings.m_fShootRange = 40.0f;
  zCVhStarfighterEntity* fighter = Alive();
  group.m_iWaypointState = 1;
  const zCVec3 velocity(8.0f, 0.0f, 0.0f);
  zSTarget target(Root(1), zCVec3(-12.0f, 0.0f, 20.0f), 1.2f);
  target.node.m_bHasVelocity = true;
  target.node.m_v3Velocity = velocity;
  constexpr zFloat kDt = 0.05f;
  zUInt32 shots = 0;
  for (int frame = 0; frame < 60; ++frame) {
    group.SetPosition(fighter->m_v3Position);
    Frames(fighter, 1, kDt);
    for (; shots < run.m_oProjectileManager.GetCount(); ++shots) {
      SCOPED_TRACE(shots);
      // The shot and the target each fly straight on: their nearest approach from now on.
      const zCVhProjectile* shot = run.m_oProjectileManager.m_apProjectiles[shots];
      const zCVec3 gap = shot->GetPosition() - target.node.m_v3Position;
      const zCVec3 closing = shot->GetForward() * kShotSpeed - velocity;
      const zFloat t = std::max(0.0f, -zCVec3::Dot(gap, closing) / zCVec3::Dot(closing, closing));
      EXPECT_LE((gap + closing * t).GetNormXZ(), target.node.m_fRadius + 1.0f) << "at frame " << frame;
      const zFloat noseOnTarget = Yaw(target.node.m_v3Position - fighter->m_v3Position);
      EXPECT_GT(Yaw(Forward(fighter->GetRotation())) - noseOnTarget, 0.1f) << "ahead of the target, not on it";
    }
    target.node.m_v3Position += velocity * kDt;
  }
  EXPECT_EQ(shots, 5u) << "one whole burst";
}

TEST_F(zVhStarfighter, ABurstAlternatesTheMuzzlesEveryPeriodAndTheNextStartsOneOverTheFrequencyLater) {
  zCVhStarfighterEntity* fighter = Alive();
  group.SetPosition(fighter->m_v3Position);
  zSTarget target(Root(1), zCVec3(0.0f, 0.6f, 12.0f), 1.0f);
  std::vector<std::pair<zFloat, zFloat>> shots;  // time, muzzle x
  zUInt32 seen = 0;
  for (int frame = 0; frame < 48; ++frame) {
    Frames(fighter, 1, 0.25f);
    const std::vector<zCVec3> at = Shots();
    for (; seen < at.size(); ++seen) shots.emplace_back(0.25f * zFloat(frame), at[seen].m_fX);
  }
  const std::vector<std::pair<zFloat, zFloat>> expected = {{0.0f, 1.0f}, {0.5f, -1.0f}, {1.0f, 1.0f}, {1.5f, -1.0f},
                                                           {2.0f, 1.0f}, {10.0f, 1.0f}, {10.5f, -1.0f}, {11.0f, 1.0f},
                                                           {11.5f, -1.0f}};
  ASSERT_EQ(shots.size(), expected.size());
  for (size_t i = 0; i < shots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(shots[i].first, expected[i].first);
    EXPECT_NEAR(shots[i].second, expected[i].second, 1e-4f);
  }
  // The shots leave from the muzzles, ahead of the fighter, along its nose, on its enemies' side.
  const zCVhProjectile* first = run.m_oProjectileManager.m_apProjectiles[0];
  EXPECT_NEAR(first->GetPosition().m_fZ, 2.0f, 1e-4f);
  EXPECT_EQ(first->m_iFaction, 2);
}

// What keeps a fighter with a target in line from ever starting a burst.
TEST_F(zVhStarfighter, NoBurstForADroneOnHoldAZeroFrequencyAHeldRunOrATargetWithoutRadius) {
  struct {
    const char* name;
    bool holdFire, heldRun;
    zFloat frequency, targetRadius;
  } const cases[] = {{"a drone holding fire", true, false, 0.1f, 1.0f},
                     {"a frequency of 0", false, false, 0.0f, 1.0f},
                     {"a negative frequency", false, false, -1.0f, 1.0f},
                     {"the run holding fire", false, true, 0.1f, 1.0f},
                     {"a target without radius", false, false, 0.1f, 0.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fighterKind.m_oSettings.m_fShootFreq = c.frequency;
    run.m_bHold = c.heldRun;
    zCVhStarfighterEntity* fighter = Alive();
    fighter->m_bHoldFire = c.holdFire;
    group.SetPosition(fighter->m_v3Position);
    zSTarget target(Root(1), zCVec3(0.0f, 0.6f, 12.0f), c.targetRadius);
    Frames(fighter, 20, 0.25f);
    EXPECT_EQ(fighter->m_pTarget, &target.node) << "it still picks its target";
    EXPECT_EQ(run.m_oProjectileManager.GetCount(), 0u);
    if (!c.holdFire) {
      EXPECT_EQ(fighter->m_fVolleyTimer, 0.0f) << "a new target is tried the next frame";
    }
    group.DestroyAllEntities();
  }
}

TEST_F(zVhStarfighter, PicksTheFirstBestScoringCandidateAndFactionZerosTreeScoresOneLess) {
  fighterKind.m_oSettings.m_fShootRange = 20.0f;
  struct {
    const char* name;
    zCVec3 a;
    zInt32 aFaction;
    zCVec3 b;
    zInt32 bFaction;
    int expected;  // 0 a, 1 b, -1 none
  } const cases[] = {
      {"equal places: the one outside faction 0's tree", {5, 0, 5}, 0, {-5, 0, 5}, 1, 1},
      {"equal scores: the first found", {5, 0, 5}, 1, {-5, 0, 5}, 1, 0},
      {"the bonus of one outweighs nearness", {0, 0, 2}, 0, {0, 0, 19}, 1, 1},
      {"nearer wins among equals", {0, 0, 15}, 1, {0, 0, 5}, 1, 1},
      {"more ahead wins", {10, 0, 0}, 1, {0, 0, 10}, 1, 1},
      {"behind at the range's edge in faction 0's tree scores nothing", {0, 0, -20}, 0, {0, 0, -20}, 0, -1},
      {"own side is no candidate", {0, 0, 5}, 2, {0, 0, 6}, 2, -1},
      {"beyond the range", {0, 0, 25}, 1, {0, 0, -25}, 0, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhStarfighterEntity* fighter = Alive();
    group.SetPosition(fighter->m_v3Position);
    // Linked at the head: b is found first unless linked first.
    zSTarget b(Root(c.bFaction), c.b + zCVec3(0, 0.6f, 0), 0.5f, 4);
    zSTarget a(Root(c.aFaction), c.a + zCVec3(0, 0.6f, 0), 0.5f, 4);
    const zCVhGlobalPositioningNode* expected = c.expected == 0 ? &a.node : (c.expected == 1 ? &b.node : nullptr);
    EXPECT_EQ(fighter->FindTarget(fighter->m_v3Position, zCVec3(0.0f, 0.0f, 1.0f)), expected);
    group.DestroyAllEntities();
  }
}

TEST_F(zVhStarfighter, AConvertedFighterHuntsTheEnemiesOfThePlayersSideAndFiresAsIt) {
  zCVhStarfighterEntity* fighter = Alive();
  group.SetPosition(fighter->m_v3Position);
  zSTarget player(Root(1), zCVec3(0.0f, 0.6f, 8.0f), 1.0f);
  zSTarget pirate(Root(2), zCVec3(0.0f, 0.6f, 12.0f), 1.0f);
  Frames(fighter, 1, 0.1f);
  EXPECT_EQ(fighter->m_pTarget, &player.node);
  fighter->m_pIndicator = zCVhActionIndicator::New();
  fighter->Convert(3.0f);
  EXPECT_EQ(fighter->m_pIndicator->m_cTint, zCVhStarfighterEntity::kConvertedTint);
  const zUInt32 before = run.m_oProjectileManager.GetCount();
  fighter->m_fVolleyTimer = 0.0f;
  Frames(fighter, 1, 0.1f);
  EXPECT_EQ(fighter->m_pTarget, &pirate.node);
  ASSERT_GT(run.m_oProjectileManager.GetCount(), before);
  EXPECT_EQ(run.m_oProjectileManager.m_apProjectiles[run.m_oProjectileManager.GetCount() - 1]->m_iFaction, 1);
  // A second conversion renews the time; the end gives the indicator back the kind's colour.
  fighter->Convert(1.0f);
  EXPECT_FLOAT_EQ(fighter->m_fConversionTime, 1.0f);
  fighterKind.m_oSettings.m_oAlimColor = zCColor(0.2f, 0.3f, 0.4f, 1.0f);
  Frames(fighter, 11, 0.1f);
  EXPECT_FALSE(fighter->m_bConverted);
  EXPECT_EQ(fighter->m_fConversionTime, 0.0f);
  EXPECT_EQ(fighter->m_pIndicator->m_cTint, zCColor(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(fighter->m_pTarget, &player.node);
}

TEST_F(zVhStarfighter, AnIonHitDisablesTargetingAndFireUntilTheStatusTimeEnds) {
  zCVhStarfighterEntity* fighter = Alive();
  group.SetPosition(fighter->m_v3Position);
  zSTarget target(Root(1), zCVec3(0.0f, 0.6f, 12.0f), 1.0f);
  zPostMemberCall(scene.m_oDeferredCalls, fighter->m_oDisabledCall, 2.0f);
  scene.FlushDeferredCalls();
  ASSERT_TRUE(fighter->m_pfnSubState == &zCVhStarfighterEntity::BehaveDisabled);
  EXPECT_EQ(fighter->m_fStatusTime, 2.0f);
  Frames(fighter, 5, 0.25f);
  EXPECT_EQ(fighter->m_pTarget, nullptr);
  EXPECT_EQ(run.m_oProjectileManager.GetCount(), 0u);
  // A second hit only starts the time over.
  zPostMemberCall(scene.m_oDeferredCalls, fighter->m_oDisabledCall, 2.0f);
  scene.FlushDeferredCalls();
  EXPECT_EQ(fighter->m_fStatusTime, 2.0f);
  Frames(fighter, 7, 0.25f);
  EXPECT_TRUE(fighter->m_pfnSubState == &zCVhStarfighterEntity::BehaveDisabled);
  Frames(fighter, 1, 0.25f);
  EXPECT_TRUE(fighter->m_pfnSubState == &zCVhStarfighterEntity::Behave);
  Frames(fighter, 1, 0.25f);
  EXPECT_EQ(fighter->m_pTarget, &target.node);
  EXPECT_GT(run.m_oProjectileManager.GetCount(), 0u);
}

TEST_F(zVhStarfighter, WithoutAProjectileItLaunchesItsRunEntityAlongItsNose) {
  fighterKind.m_oSettings.m_iProjectileIndex = -1;
  fighterKind.m_oSettings.m_iRunEntityIndex = 1;
  fighterKind.m_oSettings.m_fRunEntityShootSpeed = 15.0f;
  zCVhStarfighterEntity* fighter = Alive();
  group.SetPosition(fighter->m_v3Position);
  zSTarget target(Root(1), zCVec3(0.0f, 0.6f, 12.0f), 1.0f);
  Frames(fighter, 1, 0.1f);
  ASSERT_EQ(group.m_apEntities.GetCount(), 2u);
  const zCVhRunEntity* launched = group.m_apEntities[0] == fighter ? group.m_apEntities[1] : group.m_apEntities[0];
  zExpectRunVec(launched->m_v3Velocity, zCVec3(0.0f, 0.0f, 15.0f));
  EXPECT_TRUE(launched->IsInState(&zCVhRunEntity::StateAlive)) << "made alive by the deferred call";
  EXPECT_EQ(run.m_oProjectileManager.GetCount(), 0u);
  // Neither index: the cycle runs without firing anything.
  fighterKind.m_oSettings.m_iRunEntityIndex = -1;
  Frames(fighter, 4, 0.5f);
  EXPECT_EQ(group.m_apEntities.GetCount(), 2u);
}

TEST_F(zVhStarfighter, LeavingTheRunEndsItsTrailAndDropsItsCalls) {
  fighterKind.m_oSettings.m_oTrailSettings.CreateGraphic(&scene.m_oSceneGraph.m_oRoot);
  zCVhStarfighterEntity* fighter = Alive();
  ASSERT_NE(fighter->m_pTrail, nullptr);
  zPostMemberCall(scene.m_oDeferredCalls, fighter->m_oDisabledCall, 2.0f);
  fighter->SwitchState(&zCVhRunEntity::StateDestroyed);
  EXPECT_EQ(fighter->m_pTrail, nullptr);
  EXPECT_EQ(fighter->m_pfnSubState, nullptr);
  scene.FlushDeferredCalls();
  EXPECT_EQ(fighter->m_fStatusTime, 0.0f) << "the pending disabled call reached nothing";
  group.DestroyAllEntities();
  fighterKind.m_oSettings.m_oTrailSettings.ReleaseGraphic();
}

}  // namespace zvhstarfighter_test
