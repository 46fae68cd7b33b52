// Asteroids: their settings' saved form, the tumble and drift of the alive state, and the split of a
// big one into pieces over its spread.

#include "game/run/zVhAsteroidEntity.h"

#include "common/math/zRandom.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunData.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestSerialize.h"
#include "zVhRunTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The meta classes are requested first and the static constructors run after that. Each test here
// goes through this before it saves, loads or spawns anything.
void PrepareAsteroidClasses() {
  zCVhAsteroidEntitySettings::GetStaticMetaClass();
  zCVhAsteroidEntity::GetStaticMetaClass();
  zCVhAsteroidEntityGo::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// The fields that came with later versions get values unlike their defaults, for example 5 pieces
// instead of 2, so a field that was not read shows up in the comparison.
zCVhAsteroidEntitySettings& FilledAsteroid(zCVhAsteroidEntitySettings& s) {
  s.m_fStructurePoint = 70.0f;
  s.m_bCrystaloid = true;
  s.m_fAsteroidRotSpeed = 2.0f;
  s.m_fAsteroidRollMaxSpeed = 0.25f;
  s.m_bBigOne = true;
  s.m_bSpawnBig = true;
  s.m_uSplitCount = 5;
  s.m_fRandSpreadAngle = 1.0f;
  return s;
}

// The saved form of a stored minor version: the current one edited back.
std::string AsteroidText(int version) {
  zCVhAsteroidEntitySettings source;
  std::string text = zTestSaveText(FilledAsteroid(source));
  // The base class name is part of the pattern so that the asteroid's own version number is edited
  // and not that of another record in the text.
  const std::string current = "](1.5)|zCVhRunEntitySettings";
  EXPECT_NE(text.find(current), std::string::npos) << text;
  text.replace(text.find(current), current.size(), "](1." + std::to_string(version) + ")|zCVhRunEntitySettings");
  // A failed ASSERT leaves only this lambda. The test is marked as failed, but AsteroidText goes
  // on with the line still in the text.
  const auto erase = [&text](const std::string& line) {
    const size_t at = text.find(line);
    ASSERT_NE(at, std::string::npos) << line << "\n" << text;
    text.erase(at, line.size());
  };
  // A line is taken out when the stored version is older than the one that brought the field.
  // Version 2, for example, loses the three lines tested against 4 and 3 but keeps the split
  // fields. Versions 4 and 5 differ in the number alone.
  if (version < 4) erase("\tfloat|=0.000000\n");
  if (version < 4) erase("\tbool|m_bSpawnBig=1\n");
  if (version < 3) erase("\tbool|m_bCrystaloid=1\n");
  if (version < 2) {
    erase("\tbool|m_bBigOne=1\n");
    erase("\tuint|m_uSplitCount=5\n");
    erase("\tfloat|m_fRandSpreadAngle=1.000000\n");
  }
  if (version < 1) erase("\tfloat|m_fAsteroidRollMaxSpeed=0.250000\n");
  return text;
}

TEST(zVhAsteroidEntitySettings, EachVersionReadsItsFieldsAndOlderOnesKeepTheDefaults) {
  PrepareAsteroidClasses();
  for (int version = 0; version <= 5; ++version) {
    SCOPED_TRACE(version);
    zCVhAsteroidEntitySettings loaded;
    ASSERT_TRUE(zTestLoadText(loaded, AsteroidText(version)));
    EXPECT_EQ(loaded.m_fStructurePoint, 70.0f);
    EXPECT_EQ(loaded.m_bCrystaloid, version >= 3);
    EXPECT_EQ(loaded.m_fAsteroidRotSpeed, 2.0f);
    // A text of version 1 has the roll limit, so 0.25 is read, but it lacks the split fields,
    // which stay at 2 pieces and a spread of π/2.
    EXPECT_EQ(loaded.m_fAsteroidRollMaxSpeed, version >= 1 ? 0.25f : 0.5f);
    EXPECT_EQ(loaded.m_bBigOne, version >= 2);
    EXPECT_EQ(loaded.m_bSpawnBig, version >= 4);
    EXPECT_EQ(loaded.m_uSplitCount, version >= 2 ? 5u : 2u);
    EXPECT_EQ(loaded.m_fRandSpreadAngle, version >= 2 ? 1.0f : 1.5707964f);
  }
  zCVhAsteroidEntitySettings source;
  // The version edits work on text only, so the other formats are checked with the current
  // version.
  for (const zSTestFormat& format : kTestFormats) {
    zCVhAsteroidEntitySettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(FilledAsteroid(source)))) << format.pszName;
    EXPECT_EQ(loaded.m_uSplitCount, 5u);
  }
}

TEST(zVhAsteroidEntitySettings, TruncatedInputFailsWithOneErrorLine) {
  PrepareAsteroidClasses();
  zCVhAsteroidEntitySettings source;
  zExpectEveryCutFailsWithOneErrorLine(FilledAsteroid(source));
}

// A run with a scene for the deferred calls, a hostile group, and the library's slots 6 (a big
// asteroid of radius 3) and 7 (a small one of radius 1).
struct zSAsteroidRun : testing::Test {
  zSAsteroidRun() {
    PrepareAsteroidClasses();
    run.m_pScene = &scene;
    run.m_pLibrary = &library;
    group.m_iFaction = 2;
    group.m_pRunManager = &run;
    big.m_oSettings.m_bSmall = false;
    big.m_oSettings.m_bBigOne = true;
    big.m_oSettings.m_oCollisionSettings.m_fRadius = 3.0f;
    big.m_oSettings.m_iLibraryIndex = 6;
    small.m_oSettings.m_oCollisionSettings.m_fRadius = 1.0f;
    small.m_oSettings.m_iLibraryIndex = 7;
    // The library slots refer to the fixture's own objects, so a test changes what the next spawn
    // sees by editing big or small.
    library.m_apRunEntities[6].Bind(&big, 0);
    library.m_apRunEntities[7].Bind(&small, 0);
  }
  // This body runs before any member is destroyed, so the entities go while the run, library and
  // scene they were spawned with still exist.
  ~zSAsteroidRun() override { group.DestroyAllEntities(); }

  // Spawned at the position with the velocity and made alive.
  zCVhAsteroidEntity* Alive(zInt32 slot, const zCVec3& at, const zCVec3& velocity) {
    zCVhRunEntity* entity = zVhSpawnRunEntity(run, slot, group, at, zCVec3(0.0f, 0.0f, 1.0f));
    entity->m_v3Velocity = velocity;
    // The state is switched directly, so a test need not flush the scene's deferred calls to get a
    // living rock.
    entity->SwitchState(&zCVhRunEntity::StateAlive);
    return static_cast<zCVhAsteroidEntity*>(entity);
  }

  zCGameScene scene;
  zCVhLibraryGo library;
  zCVhRunManager run;
  zCVhAsteroidEntityGo big, small;
  zCVhRunEntityGroup group{nullptr};
};

using zVhAsteroid = zSAsteroidRun;

TEST_F(zVhAsteroid, TumblesAndDriftsAtItsSpeedCappedAt1000) {
  zCVhAsteroidEntity* rock = Alive(6, zCVec3(0.0f, 0.0f, 0.0f), zCVec3(2.0f, 0.0f, -1.0f));
  // The roll speeds are checked by range only. The limit is the default of 0.5, as the fixture
  // does not set another.
  EXPECT_LE(std::fabs(rock->m_fRollSpeedY), 0.5f);
  EXPECT_LE(std::fabs(rock->m_fRollSpeedZ), 0.5f);
  const zCQuaternion before = rock->m_oBodyRotation;
  // The first number is the time step: (2, 0, -1) * 0.5 gives the expected position.
  rock->Update({0.5f, 0.5f});
  zExpectRunVec(rock->m_v3Position, zCVec3(1.0f, 0.0f, -0.5f));
  EXPECT_FALSE(rock->m_oBodyRotation == before) << "it turns";
  // A rotation has to stay a unit quaternion, or repeated turning would also scale the body.
  EXPECT_NEAR(zCQuaternion::Dot(rock->m_oBodyRotation, rock->m_oBodyRotation), 1.0f, 1e-5f);
  rock->m_v3Velocity = zCVec3(3000.0f, 0.0f, 0.0f);
  rock->Update({0.1f, 0.6f});
  EXPECT_NEAR(rock->m_v3Velocity.GetNorm(), 1000.0f, 1e-2f);
}

TEST_F(zVhAsteroid, ABigOneSplitsIntoOnePiecePerShareOfTheSpreadWithItsHorizontalSpeed) {
  zCVhAsteroidEntity* rock = Alive(6, zCVec3(10.0f, 0.0f, 20.0f), zCVec3(3.0f, 7.0f, 4.0f));
  // A fixed seed makes the pieces' angles the same in every run, though the checks below ask only
  // for ranges.
  zSrand(5);
  rock->SwitchState(&zCVhRunEntity::StateDestroyed);
  ASSERT_EQ(group.m_apEntities.GetCount(), 2u) << "the rock went to the release list";
  // The rock's library index is 6, and its kills are counted at 333 plus that index.
  EXPECT_EQ(run.m_oRunData.m_auCounters[333 + 6], 1u) << "the kill counts";
  // Pieces are spawned in order, piece 0 over [-π/4, 0) and piece 1 over [0, π/4).
  for (zUInt i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const zCVhRunEntity* piece = group.m_apEntities[i];
    // The rock may still be read here: it has left the group's list but waits in the release list,
    // which this test does not flush.
    const zCVec3 offset = piece->m_v3Position - rock->m_v3Position;
    // With x first, the angle is measured from +z towards +x. The default spread of π/2 over 2
    // pieces gives each a share of π/4.
    const zFloat angle = std::atan2(offset.m_fX, offset.m_fZ);
    // The distance of 2 equals the big radius less the small one, 3 - 1.
    EXPECT_NEAR(offset.GetNorm(), 2.0f, 1e-4f) << "the two radii apart";
    EXPECT_GE(angle, i == 0 ? -zPI / 4.0f : 0.0f);
    EXPECT_LT(angle, i == 0 ? 0.0f : zPI / 4.0f);
    // The rock's velocity (3, 7, 4) has a horizontal length of 5. Each piece takes that speed
    // along its own offset, and the vertical 7 is dropped.
    zExpectRunVec(piece->m_v3Velocity, zCVec3(5.0f * std::sin(angle), 0.0f, 5.0f * std::cos(angle)));
    EXPECT_TRUE(piece->IsInState(&zCVhRunEntity::StateSpawning));
  }
  // The switch to the alive state is a deferred call, so the pieces keep spawning until the scene
  // runs it.
  scene.FlushDeferredCalls();
  EXPECT_TRUE(group.m_apEntities[0]->IsInState(&zCVhRunEntity::StateAlive)) << "alive at the flush";
}

TEST_F(zVhAsteroid, NothingIsThrownBySmallRocksByEmptySlotsOrForNoShare) {
  const struct {
    const char* name;
    bool bigOne;
    zUInt32 split;
    bool crystaloid;  // slot 11: empty
  } cases[] = {{"not a big one", false, 2, false}, {"no share", true, 0, false}, {"an empty slot", true, 2, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All three settings are written in each turn because the cases share one object, and a value
    // left from the case before would blur which condition stops the split.
    big.m_oSettings.m_bBigOne = c.bigOne;
    big.m_oSettings.m_uSplitCount = c.split;
    big.m_oSettings.m_bCrystaloid = c.crystaloid;
    zCVhAsteroidEntity* rock = Alive(6, zCVec3::Zero, zCVec3(0.0f, 0.0f, 1.0f));
    // The counter keeps growing over the cases, so each one compares with the count just before
    // its own kill.
    const zUInt32 kills = run.m_oRunData.m_auCounters[333 + 6];
    rock->SwitchState(&zCVhRunEntity::StateDestroyed);
    EXPECT_TRUE(group.m_apEntities.IsEmpty());
    EXPECT_EQ(run.m_oRunData.m_auCounters[333 + 6], kills + 1);
    // Clears the destroyed rock out of the release list before the next case spawns another.
    group.FlushEntitiesToDestroy();
  }
}

}  // namespace
