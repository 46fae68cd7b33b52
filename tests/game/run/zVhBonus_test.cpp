// Bonuses: their settings' saved form, their catch (age, touch, the origin), what the catch credits,
// the mission rule that magnetizes them, their removal far out, their steering terms, and the
// manager that spawns and deletes them.

#include "game/run/zVhBonus.h"

#include "common/math/zRandom.h"
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/records/zVhPlayer.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhLibraryObjects.h"
#include "game/ship/zVhShip.h"
#include "engine/render/zParticle.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Asks for the four meta classes before the lister runs the static constructors. The fixture's
// constructor calls this for each test, so it has to bear being repeated within one process.
void PrepareBonusClasses() {
  zCVhBonusSettings::GetStaticMetaClass();
  zCVhBonus::GetStaticMetaClass();
  zCVhBonusGo::GetStaticMetaClass();
  zCGoCptParticle::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

using zCBonusJournal = std::vector<std::string>;

// Writes down the name of each sound asked for, so a test can check both which sounds a catch
// triggers and in what order.
class zCJournalLibrary : public zCVhLibraryGo {
 public:
  void PlaySoundComponent(const zCStringView& name) override { journal.emplace_back(name.GetText(), name.GetLength()); }
  zCBonusJournal journal;
};

// A run with a library, a player profile and a player ship, and one bonus kind worth 12.7.
struct zSBonusRun : testing::Test {
  // The run, the manager and the library are tied together by plain addresses of the fixture's own
  // members, so a bonus reaches ship, profile and library through the manager's run.
  zSBonusRun() {
    PrepareBonusClasses();
    run.m_pLibrary = &library;
    run.m_pPlayer = &player;
    run.m_pPlayerShip = &ship;
    manager.m_pRunManager = &run;
    settings.m_fBonusValue = 12.7f;
    // No flocking or braking: only the catch is under test unless a test turns them on.
    settings.m_oCohesionDef.m_fWeight = 0.0f;
    settings.m_oSeparationDef.m_fWeight = 0.0f;
    settings.m_fBrakeWeight = 0.0f;
  }
  // Deletes the remaining bonuses while everything they refer to still exists. Once this body
  // ends, members are destroyed in reverse order, settings first and the manager after them.
  ~zSBonusRun() override { manager.Clear(); }

  // Position and velocity are set before the bonus's own Spawn call, and the manager takes it over
  // last. The returned pointer outlives a catch in Behave, because the deletion waits for the
  // manager's Update or Clear.
  zCVhBonus* Spawn(const zCVec3& at, const zCVec3& velocity = zCVec3::Zero) {
    zCVhBonus* bonus = settings.CreateBonus(&manager);
    bonus->m_v3Position = at;
    bonus->m_v3Velocity = velocity;
    bonus->Spawn(&manager);
    manager.Add(bonus);
    return bonus;
  }

  zCJournalLibrary library;
  zCVhRunManager run;
  zCVhPlayer player;
  zCVhShip ship{nullptr};
  zCVhBonusManager manager;
  zCVhBonusSettings settings;
};

using zVhBonusCatch = zSBonusRun;

// The age test is strict: 0.05 + 0.05 gives 0.1 and no catch, and a further 0.01 gives 0.11 and
// the catch. The bonus lies about 0.71 from the origin, so only its age holds it back.
TEST_F(zVhBonusCatch, IsNotCollectableInItsFirstTenthAndThenCreditsShipAndProfile) {
  zCVhBonus* bonus = Spawn(zCVec3(0.5f, 0.0f, 0.5f));
  bonus->Behave(0.05f);
  bonus->Behave(0.05f);
  EXPECT_FALSE(bonus->IsCollected()) << "0.1 s is not past the first tenth";
  EXPECT_EQ(ship.m_fHexNuts, 0.0f);
  bonus->Behave(0.01f);
  ASSERT_TRUE(bonus->IsCollected()) << "within 2.0 of the origin";
  EXPECT_FLOAT_EQ(ship.m_fHexNuts, 12.7f);
  EXPECT_EQ(player.m_uHexNutLoot, 12u) << "the loot counts whole nuts";
  EXPECT_EQ(library.journal, (zCBonusJournal{"eUI_BonusCatch"}));
}

// The bonus ids of loot kind 0 (hex nuts, 0 to 2) go to the ship; those of kind 1 (space credits,
// 3 to 5) to the profile's credits, in whole credits, and neither to the ship nor to the nut loot.
TEST_F(zVhBonusCatch, ANutBonusPaysTheShipInNutsAndACreditBonusTheProfileInCredits) {
  // The profile starts each case with 100 credits, so 12.7 gives 112 after the fraction is
  // dropped. The ids -1 and 6 lie just outside the two known ranges and are paid out like nuts.
  const struct {
    zInt32 iBonusId;
    zFloat fNuts;
    zUInt32 uCredits;
    zUInt32 uLoot;
  } cases[] = {{-1, 12.7f, 100, 12}, {2, 12.7f, 100, 12}, {3, 0.0f, 112, 0}, {5, 0.0f, 112, 0}, {6, 12.7f, 100, 12}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iBonusId);
    ship.m_fHexNuts = 0.0f;
    player.m_uSpaceCredit = 100;
    player.m_uHexNutLoot = 0;
    library.journal.clear();
    settings.m_iBonusId = c.iBonusId;
    zCVhBonus* bonus = Spawn(zCVec3::Zero);
    // One step of 0.2 s takes the bonus past its first tenth and catches it in the same call.
    bonus->Behave(0.2f);
    ASSERT_TRUE(bonus->IsCollected());
    EXPECT_FLOAT_EQ(ship.m_fHexNuts, c.fNuts);
    EXPECT_EQ(player.m_uSpaceCredit, c.uCredits);
    EXPECT_EQ(player.m_uHexNutLoot, c.uLoot);
    EXPECT_EQ(library.journal, (zCBonusJournal{"eUI_BonusCatch"}));
  }
}

TEST_F(zVhBonusCatch, TheCollectionThatReachesTheLootThresholdCompletesTheAchievementOnce) {
  // Two catches of 12.7 add 12 each: 49990 becomes 50002 and then 50014. The first one crosses the
  // threshold, and its achievement sound comes before its catch sound.
  player.m_uHexNutLoot = 49990;
  for (int i = 0; i < 2; ++i) {
    zCVhBonus* bonus = Spawn(zCVec3::Zero);
    bonus->Behave(0.2f);
    ASSERT_TRUE(bonus->IsCollected());
  }
  EXPECT_EQ(player.m_uHexNutLoot, 50014u);
  EXPECT_TRUE(player.m_abAchievementComplete[zCVhBonus::kLootAchievement]);
  EXPECT_EQ(library.journal, (zCBonusJournal{"eUI_Achievement", "eUI_BonusCatch", "eUI_BonusCatch"}))
      << "the second collection asks again and changes nothing";
}

// The ship's float balance does take the negative value and ends at -3, while the unsigned loot
// stays at 7.
TEST_F(zVhBonusCatch, ANegativeValueFromAFileTakesNothingFromTheLifetimeLoot) {
  player.m_uHexNutLoot = 7;
  settings.m_fBonusValue = -3.0f;
  zCVhBonus* bonus = Spawn(zCVec3::Zero);
  bonus->Behave(0.2f);
  ASSERT_TRUE(bonus->IsCollected());
  EXPECT_EQ(player.m_uHexNutLoot, 7u) << "the unsigned count would wrap round";
  EXPECT_EQ(ship.m_fHexNuts, -3.0f);
}

// The hex's surface lies at 10 + 1 = 11 on the x axis, so the bonuses are 0.2 and 0.05 away from
// it. Both are far outside the 2.0 catch range of the origin, which leaves touch as the only way
// to be collected.
TEST_F(zVhBonusCatch, TouchingAHexOfThePlayersSideCollectsOnlyWithinATenthOfItsSurface) {
  zCVhGlobalPositioningNode hex;
  hex.m_iKind = 1;
  hex.m_bHasPosition = true;
  hex.m_v3Position = zCVec3(10.0f, 0.0f, 0.0f);
  hex.m_bHasRadius = true;
  hex.m_fRadius = 1.0f;
  zCVhGlobalPositioningNode::AddChild(run.GetFactionRoot(1), &hex);
  zCVhBonus* far = Spawn(zCVec3(11.2f, 0.0f, 0.0f));
  zCVhBonus* near = Spawn(zCVec3(11.05f, 0.0f, 0.0f));
  far->Behave(0.2f);
  near->Behave(0.2f);
  EXPECT_FALSE(far->IsCollected());
  EXPECT_TRUE(near->IsCollected());
  // The hex is a local and the faction root belongs to the fixture's run, so the node must leave
  // the list before the test ends. Unlink takes child then parent, the reverse of AddChild.
  zCVhGlobalPositioningNode::Unlink(&hex, run.GetFactionRoot(1));
}

// Each coordinate is below 100, but the distance is about 113, so the length decides and not a
// single axis. The step of 0.01 s shows that removal does not wait for the first tenth, and
// IsCollected also reports a bonus that merely went away.
TEST_F(zVhBonusCatch, BeyondTheUnspawnDistanceItGoesWithoutCredit) {
  zCVhRunTrack track;
  track.m_fUnspawnDist = 100.0f;
  run.m_pTrack = &track;
  zCVhBonus* bonus = Spawn(zCVec3(80.0f, 0.0f, 80.0f));
  bonus->Behave(0.01f);
  EXPECT_TRUE(bonus->IsCollected());
  EXPECT_EQ(ship.m_fHexNuts, 0.0f);
  EXPECT_EQ(player.m_uHexNutLoot, 0u);
  EXPECT_TRUE(library.journal.empty());
}

// The mission index selects from the library's list, where 0 is the plain mission and 1 the
// magnet. The indices -1, 2 and 1000 fall outside the two entries and must count as no magnet
// mission.
TEST_F(zVhBonusCatch, InAMissionOfType2ABonusMagnetizesItselfAfterOneSecond) {
  zCVhMissionDataGo magnet, plain;
  magnet.m_iMissionType = 2;
  plain.m_iMissionType = 1;
  library.m_apMissionData.Append(&plain);
  library.m_apMissionData.Append(&magnet);
  const struct {
    zInt32 mission;
    bool magnetizes;
  } cases[] = {{1, true}, {0, false}, {-1, false}, {2, false}, {1000, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mission);
    run.m_iMissionIndex = c.mission;
    zCVhBonus* bonus = Spawn(zCVec3(30.0f, 0.0f, 0.0f));
    // Nine steps of 0.1 and one of 0.09 make 0.99 s, and the next 0.02 passes the full second. At
    // 30 from the origin the bonus is not caught meanwhile.
    for (int i = 0; i < 9; ++i) bonus->Behave(0.1f);
    bonus->Behave(0.09f);
    EXPECT_FALSE(bonus->m_bMagnetized) << "0.99 s";
    bonus->Behave(0.02f);
    EXPECT_EQ(bonus->m_bMagnetized, c.magnetizes);
    manager.Clear();
  }
  // The list holds addresses of this test's locals while the library lives on in the fixture, so
  // it is emptied here.
  library.m_apMissionData.Clear();
}

// The ship node is 5 away, inside the radius of 10, on the positive x side, so the push is towards
// negative x. The age is written directly, which crosses the 0.2 s limit without moving the bonus.
TEST_F(zVhBonusCatch, KeepsApartFromThePlayersShipOnlyUntilItsFifthOfASecond) {
  settings.m_oSeparationDef.m_fWeight = 1.0f;
  settings.m_oSeparationDef.m_fRadius = 10.0f;
  zCVhGlobalPositioningNode shipNode;
  shipNode.m_iKind = 0;
  shipNode.m_bHasPosition = true;
  shipNode.m_v3Position = zCVec3(30.0f, 0.0f, 0.0f);
  zCVhGlobalPositioningNode::AddChild(run.GetFactionRoot(1), &shipNode);
  zCVhBonus* bonus = Spawn(zCVec3(25.0f, 0.0f, 0.0f));
  bonus->m_fAge = 0.15f;
  bonus->ComputeSteeringForce(0.0f);
  EXPECT_LT(bonus->m_v3Separation.m_fX, 0.0f) << "pushed away from the ship";
  bonus->m_fAge = 0.25f;
  bonus->ComputeSteeringForce(0.0f);
  // The earlier call left a push in this field, so the later one has to reset it and not just skip
  // the computation.
  EXPECT_EQ(bonus->m_v3Separation, zCVec3::Zero);
  // Magnetized and past the fifth: attracted towards the ship at the magnetize speed.
  bonus->StartMagnetize();
  bonus->ComputeSteeringForce(0.0f);
  EXPECT_NEAR(bonus->m_v3Attraction.m_fX, settings.m_fMagnetizeSpeed * settings.m_fMagnetizeWeight, 1e-3f);
  zCVhGlobalPositioningNode::Unlink(&shipNode, run.GetFactionRoot(1));
}

// The other bonus is 4 away, yet the expected pull is 1: the direction is normalised before the
// weight of 1 is applied.
TEST_F(zVhBonusCatch, BonusesFlockTogetherThroughTheManagersNode) {
  settings.m_oCohesionDef.m_fWeight = 1.0f;
  zCVhBonus* a = Spawn(zCVec3(20.0f, 0.0f, 0.0f));
  Spawn(zCVec3(24.0f, 0.0f, 0.0f));
  EXPECT_EQ(manager.m_oNode.m_oChildren.m_uCount, 2u);
  a->ComputeSteeringForce(0.0f);
  EXPECT_NEAR(a->m_v3Cohesion.m_fX, 1.0f, 1e-5f) << "a unit pull towards the other";
}

// The emitted offset (0.5, 0, 0) plus the bonus position gives (1.5, 2, 3). At a speed ratio of
// 0.5 the drift then takes 1 from z, leaving 2.
TEST_F(zVhBonusCatch, EmittedParticlesMoveToTheBonusAndFallBehindTheFlyingShip) {
  zCVhBonus* bonus = Spawn(zCVec3(1.0f, 2.0f, 3.0f));
  ship.m_fSpeedRatio = 0.5f;
  zSParticle particle;
  particle.m_v3Position = zCVec3(0.5f, 0.0f, 0.0f);
  zCVhBonus::OnParticleEmitted(bonus, particle);
  EXPECT_EQ(particle.m_v3Position, zCVec3(1.5f, 2.0f, 2.0f));
  run.m_pPlayerShip = nullptr;
  // The callback rewrites the particle's position in place, so the offset is set again before the
  // second call.
  particle.m_v3Position = zCVec3(0.5f, 0.0f, 0.0f);
  zCVhBonus::OnParticleEmitted(bonus, particle);
  EXPECT_EQ(particle.m_v3Position, zCVec3(1.5f, 2.0f, 3.0f)) << "no ship, no drift";
  run.m_pPlayerShip = &ship;
}

// Entry 0 of the library's bonuses supplies the nut. While it is unbound, SpawnNutBonus returns
// null and adds nothing to the manager.
TEST_F(zVhBonusCatch, TheManagerDeletesCollectedBonusesAndSpawnsNutsOnlyWithTheLibrarysEntry) {
  EXPECT_EQ(manager.SpawnNutBonus(zCVec3::Zero, zCVec3::Zero), nullptr) << "no hex-nut entry";
  EXPECT_TRUE(manager.m_apBonuses.IsEmpty());
  zCVhBonusGo nut;
  nut.m_oBonusSettings.m_fBonusValue = 2.0f;
  library.m_apBonuses[0].Bind(&nut, 0);
  zCVhBonus* spawned = manager.SpawnNutBonus(zCVec3(50.0f, 0.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f));
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->m_v3Velocity, zCVec3(1.0f, 0.0f, 0.0f));
  Spawn(zCVec3::Zero);
  ASSERT_EQ(manager.m_apBonuses.GetCount(), 2u);
  // Both bonuses age by 0.2 s, but the nut near x = 50 is out of catch range, so only the one at
  // the origin goes.
  manager.Update({0.2f, 0.2f});
  ASSERT_EQ(manager.m_apBonuses.GetCount(), 1u) << "the one at the origin was caught and deleted";
  EXPECT_EQ(manager.m_apBonuses[0], spawned);
  EXPECT_EQ(manager.m_oNode.m_oChildren.m_uCount, 1u) << "its node left the list";
  // The spawned bonus came from the entry bound to nut, a local of this test. The fixture's
  // destructor would clear the manager only after nut is gone.
  manager.Clear();
}

}  // namespace
