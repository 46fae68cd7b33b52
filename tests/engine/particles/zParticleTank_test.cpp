// The particle tank: taking, killing and simulating records in both memory modes, its bounds, its
// saved form and loads of damaged input, and the resource hooks.

#include "engine/particles/zParticleTank.h"

#include "common/core/zFrameUpdater.h"
#include "common/core/zLogCapture.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zRecordingSerializer.h"
#include "engine/render/zNullRenderModule.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A tank whose records hold the given lives.
void FillTank(zCParticleTank& tank, const std::vector<zFloat>& lives) {
  // A record counts as living when its life is above zero, so lives of {1, 2, 0, 3, -1} give a
  // count of 3. The x position repeats the life, which lets a test tell later which record it is
  // looking at.
  zUInt living = 0;
  for (zFloat life : lives) {
    zSParticle record;
    record.m_fLife = life;
    record.m_v3Position.Set(life, 0, 0);
    tank.m_aParticles.Append(record);
    if (life > 0.0f) ++living;
  }
  // Appending straight to the array goes round the tank's own bookkeeping, so the living count has
  // to be set by hand.
  tank.m_uLivingParticles = zUInt32(living);
}

}  // namespace

// Each row takes one record from a filled tank. In either mode the living count rises by one, the
// life becomes 1 and the bounds flag drops. Scattered mode finds the place by looking for a dead
// record, compact mode by using the living count as the index.
TEST(zCParticleTank, AllocParticleReusesADeadRecordOrAppends) {
  struct Case {
    const char* what;
    zInt32 memory;
    std::vector<zFloat> lives;
    zUInt32 living;  // set after filling when not the count of living records
    zUInt expected;
  } cases[] = {
      {"scattered: the first dead record", 0, {1.0f, 2.0f, 0.0f, 3.0f, -1.0f}, 0, 2},
      {"scattered: every record living", 0, {1.0f, 2.0f}, 0, 2},
      {"scattered: empty tank", 0, {}, 0, 0},
      {"compact: the record at the living count", 1, {1.0f, 2.0f, 0.0f, 0.0f}, 0, 2},
      {"compact: every record living", 1, {1.0f}, 0, 1},
      {"compact: a stale life is overwritten", 1, {1.0f, 5.0f}, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCParticleTank tank;
    tank.m_eMemoryMgmt = c.memory;
    FillTank(tank, c.lives);
    // Used by the stale-life row: its lives 1 and 5 are both above zero, so FillTank counts 2.
    // Lowering the count to 1 puts the record with life 5 behind the living ones, where compact
    // mode must treat it as free whatever its life says.
    if (c.living) tank.m_uLivingParticles = c.living;
    const zUInt32 before = tank.m_uLivingParticles;
    const zUInt count = tank.m_aParticles.GetCount();
    // Raised first, so that the 0 expected below can come only from AllocParticle.
    tank.m_bBoundsValid = 1;
    const zUInt index = tank.AllocParticle();
    EXPECT_EQ(index, c.expected);
    EXPECT_EQ(tank.m_uLivingParticles, before + 1);
    EXPECT_EQ(tank.m_aParticles[index].m_fLife, 1.0f);
    EXPECT_EQ(tank.m_bBoundsValid, 0);
    // Index 2 in a tank of five records leaves the array at 5; index 2 in a tank of two is one
    // past the end and makes it 3.
    EXPECT_EQ(tank.m_aParticles.GetCount(), index < count ? count : count + 1);
    // Taking a record does not reset its position, so x still equals the life it was filled with.
    // Whoever takes a record has to set the values it depends on.
    if (index < count && c.lives[index] != 5.0f) {
      EXPECT_EQ(tank.m_aParticles[index].m_v3Position.m_fX, c.lives[index]) << "a reused record keeps its values";
    }
  }
}

TEST(zCParticleTank, AGrownRecordStartsWhiteAtUnitSizeAndFactor) {
  zCParticleTank tank;
  // An empty tank has no record to reuse, so the one read here shows the defaults of a new record
  // and not the leavings of an earlier particle. The reference is into the tank's array, and
  // nothing is appended while it is in use.
  const zSParticle& p = tank.m_aParticles[tank.AllocParticle()];
  EXPECT_EQ(p.m_eOrient, 0u);
  EXPECT_EQ(p.m_cColor.m_fR, 1.0f);
  EXPECT_EQ(p.m_cColor.m_fA, 1.0f);
  EXPECT_EQ(p.m_v2Size.m_fX, 1.0f);
  EXPECT_EQ(p.m_v2Size.m_fY, 1.0f);
  EXPECT_EQ(p.m_v2Extra.m_fX, 0.0f);
  EXPECT_EQ(p.m_fSizeFactor, 1.0f);
  EXPECT_EQ(p.m_fRotation, 0.0f);
  EXPECT_EQ(tank.m_fParticleMaxSize, -1.0f);
  EXPECT_EQ(tank.GetClassId(), 0x16C2u);
}

namespace {

// Records whose position is (x, 0, 0), velocity (1, 2, 3) and rotation speed 1.
zSParticle Moving(zFloat life, zFloat x) {
  zSParticle p;
  p.m_fLife = life;
  p.m_fLifeMax = 2.0f;
  p.m_v3Position.Set(x, 0, 0);
  // Three different components, so that mixed-up axes would show: a step of 0.5 moves a record by
  // (0.5, 1, 1.5).
  p.m_v3Velocity.Set(1, 2, 3);
  p.m_fRotationSpeed = 1.0f;
  return p;
}

zSTimePair Step(zFloat dt) { return zSTimePair{dt, 0.0f}; }

}  // namespace

// A step of 0.1 leaves the first record about 0.0001 of life and the second about 0.0002. The
// first already counts as dead, so the limit lies between the two and not at zero.
TEST(zCParticleTank, ARecordDiesWhenItsLifeIsWithinATenthOfAMillisecondOfTheStep) {
  for (zInt32 memory : {0, 1}) {
    SCOPED_TRACE(memory ? "compact" : "scattered");
    zCParticleTank tank;
    tank.m_eMemoryMgmt = memory;
    tank.m_aParticles.Append(Moving(0.1001f, 0.0f));
    tank.m_aParticles.Append(Moving(0.1002f, 10.0f));
    tank.m_uLivingParticles = 2;
    tank.m_bBoundsValid = 1;
    tank.Simulate(Step(0.1f));
    EXPECT_EQ(tank.m_bBoundsValid, 0);
    ASSERT_EQ(tank.m_uLivingParticles, 1u);
    // Compact mode moves the survivor onto the dead record's place.
    const zSParticle& survivor = tank.m_aParticles[memory ? 0 : 1];
    EXPECT_NEAR(survivor.m_fLife, 0.0002f, 1e-6f);
    // Exact, unlike the tolerance above: the same subtraction on the same operands rounds the same
    // way.
    EXPECT_EQ(survivor.m_fLife, 0.1002f - 0.1f) << "float arithmetic, as the step does it";
    // In scattered mode the dead record is where it always was, at index 0. In compact mode it is
    // the place at index 1 that the survivor left, which must not keep a copy with life in it.
    EXPECT_EQ(tank.m_aParticles[memory ? 1 : 0].m_fLife, 0.0f);
  }
}

// Records change places during the compact walk, so one pulled into a freed place could be
// advanced twice or missed. The test gives every record a start of its own and works back to it
// afterwards.
TEST(zCParticleTank, CompactSimulateKeepsTheLivingFirstAndAdvancesEachOnce) {
  zCParticleTank tank;
  tank.m_eMemoryMgmt = 1;
  // Index: 0 dies, 1 lives, 2 dies, 3 lives, 4 (the last) dies: it is copied onto itself.
  const zFloat lives[] = {0.05f, 1.0f, 0.0f, 1.5f, 0.1f};
  for (zUInt i = 0; i < 5; ++i) tank.m_aParticles.Append(Moving(lives[i], zFloat(i)));
  // The count includes index 2, whose life is already 0, so the walk has to end that record just
  // like those whose life runs out in the step.
  tank.m_uLivingParticles = 5;
  tank.Simulate(Step(0.5f));
  ASSERT_EQ(tank.m_uLivingParticles, 2u);
  // Each survivor moved by velocity x dt exactly once from its own start.
  std::vector<zFloat> starts;
  for (zUInt i = 0; i < 2; ++i) {
    const zSParticle& p = tank.m_aParticles[i];
    // Taking off the 1 x 0.5 of the step gives the x the record started from, which is also its
    // index in lives.
    starts.push_back(p.m_v3Position.m_fX - 0.5f);
    EXPECT_EQ(p.m_v3Position.m_fY, 1.0f) << i;
    EXPECT_EQ(p.m_v3Position.m_fZ, 1.5f) << i;
    EXPECT_EQ(p.m_fRotation, 0.5f) << i;
    // A survivor now at x = 1.5 started at 1 and has 1.0 - 0.5 = 0.5 of life left; one at 3.5
    // started at 3 and has 1.5 - 0.5 = 1.0. A second advance would break the match.
    EXPECT_EQ(p.m_fLife, lives[zUInt(starts.back())] - 0.5f) << i;
  }
  // Sorted because the order among the survivors is left open; what counts is that records 1 and 3
  // are both there, once each.
  std::sort(starts.begin(), starts.end());
  EXPECT_EQ(starts, (std::vector<zFloat>{1.0f, 3.0f}));
  // Places behind the living ones must hold no life, or a moved record would leave a second copy
  // that looks alive.
  for (zUInt i = 2; i < 5; ++i) EXPECT_LE(tank.m_aParticles[i].m_fLife, 0.0f) << i;
}

// In scattered mode the living count is a number of living records to meet, not a range of
// indices. With a count of 3 the walk passes 0, advances 1, ends 2, passes 3, advances 4 and
// stops.
TEST(zCParticleTank, ScatteredSimulateVisitsOnlyTheLivingCountAndLeavesHoles) {
  zCParticleTank tank;
  // Dead, living, dying, dead, living, and a record past the living count that must not move.
  const zFloat lives[] = {0.0f, 1.0f, 0.01f, -1.0f, 2.0f, 3.0f};
  for (zUInt i = 0; i < 6; ++i) tank.m_aParticles.Append(Moving(lives[i], zFloat(i)));
  // One fewer than the four records with a life above zero, which is what leaves index 5 out of
  // reach.
  tank.m_uLivingParticles = 3;
  tank.Simulate(Step(0.25f));
  EXPECT_EQ(tank.m_uLivingParticles, 2u);
  EXPECT_EQ(tank.m_aParticles[1].m_v3Position.m_fX, 1.25f);
  // The life of a dying record is set to 0 and not left at 0.01 - 0.25 = -0.24.
  EXPECT_EQ(tank.m_aParticles[2].m_fLife, 0.0f);
  EXPECT_EQ(tank.m_aParticles[2].m_v3Position.m_fX, 2.0f) << "a dying record does not move";
  // Record 4 is reached only because the walk goes by the count it began with. Index 2 dies on the
  // way and lowers the count to 2; a walk that followed the lowered count would stop after indices
  // 1 and 2.
  EXPECT_EQ(tank.m_aParticles[4].m_v3Position.m_fX, 4.25f);
  EXPECT_EQ(tank.m_aParticles[5].m_v3Position.m_fX, 5.0f) << "the walk stops after the living count";
  EXPECT_EQ(tank.m_aParticles[0].m_v3Position.m_fX, 0.0f);
}

// Killing index 0 of lives {1, 2, 3} in compact mode copies the last living record there and ends
// its old place, giving {3, 2, 0}. An index kept from before a kill may therefore name another
// particle afterwards, while in scattered mode the other records keep theirs.
TEST(zCParticleTank, KillParticleEndsARecordInEitherMode) {
  struct Case {
    const char* what;
    zInt32 memory;
    zUInt index;
    std::vector<zFloat> expectedLives;
  } const cases[] = {
      {"compact: the last living moves onto the killed", 1, 0, {3.0f, 2.0f, 0.0f}},
      {"compact: the last living is copied onto itself", 1, 2, {1.0f, 2.0f, 0.0f}},
      {"scattered: the record stays in place, dead", 0, 0, {0.0f, 2.0f, 3.0f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCParticleTank tank;
    tank.m_eMemoryMgmt = c.memory;
    FillTank(tank, {1.0f, 2.0f, 3.0f});
    tank.m_bBoundsValid = 1;
    tank.KillParticle(c.index);
    EXPECT_EQ(tank.m_uLivingParticles, 2u);
    EXPECT_EQ(tank.m_bBoundsValid, 0);
    for (zUInt i = 0; i < 3; ++i) EXPECT_EQ(tank.m_aParticles[i].m_fLife, c.expectedLives[i]) << i;
  }
}

// The margin is the whole max size on each side. In the last row the living records sit at x = 2
// and x = 4, so with 0.5 the box runs from 1.5 to 4.5 in x and from -0.5 to 0.5 in y and z. With
// nothing living the box stays empty and gets no margin.
TEST(zCParticleTank, BoundsAreTheLivingPositionsGrownByTheMaxSize) {
  struct Case {
    const char* what;
    zInt32 memory;
    std::vector<zFloat> lives;  // the record at index i sits at (life, 0, 0)
    zCBox3 expected;
  } const cases[] = {
      {"empty: the empty box, no margin", 1, {}, zCBox3::Empty},
      {"scattered, only dead records", 0, {0.0f, -1.0f}, zCBox3::Empty},
      {"compact: the first living records", 1, {1.0f, 3.0f}, zCBox3(0.5f, -0.5f, -0.5f, 3.5f, 0.5f, 0.5f)},
      {"scattered: living records among dead ones", 0, {0.0f, 2.0f, -4.0f, 4.0f}, zCBox3(1.5f, -0.5f, -0.5f, 4.5f, 0.5f, 0.5f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCParticleTank tank;
    tank.m_eMemoryMgmt = c.memory;
    tank.m_fParticleMaxSize = 0.5f;
    FillTank(tank, c.lives);
    EXPECT_EQ(tank.GetBounds(), c.expected);
    // An empty result is marked valid as well, so a tank without living records is not walked
    // again on each call.
    EXPECT_EQ(tank.m_bBoundsValid, 1);
  }
  zCParticleTank one;
  one.m_fParticleMaxSize = 0.5f;
  one.AllocParticle();
  EXPECT_EQ(one.GetBounds(), zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f));
  // Writing a position directly does not drop the flag, so the box still ends at 0.5 and not at
  // 9.5. Code that moves records by hand has to clear m_bBoundsValid if the box is to follow.
  one.m_aParticles[0].m_v3Position.Set(9, 9, 9);
  EXPECT_EQ(one.GetBounds().m_v3Max.m_fX, 0.5f) << "a valid box is not computed again";
}

TEST(zCParticleTank, ClearFreesTheRecords) {
  zCParticleTank tank;
  FillTank(tank, {1.0f, 2.0f});
  tank.m_bBoundsValid = 1;
  tank.Clear();
  EXPECT_EQ(tank.m_aParticles.GetCount(), 0u);
  // The capacity is checked besides the count, because Clear gives the memory back and does not
  // just forget the records.
  EXPECT_EQ(tank.m_aParticles.GetCapacity(), 0u);
  EXPECT_EQ(tank.m_uLivingParticles, 0u);
  EXPECT_EQ(tank.m_bBoundsValid, 0);
}

namespace {

void BuildTankRegistry() {
  // The tests that save and load through the test formats need these classes registered first. The
  // one that checks the saved lines calls Serialize directly and does without.
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                 Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCParticleTank)};
  zBuildTestRegistry(kRows);
}

// A record with every saved field set to a value of its own.
zSParticle Distinct(zFloat k) {
  zSParticle p;
  p.m_eOrient = 2;
  p.m_v3Position.Set(k, k + 1, k + 2);
  p.m_v3Velocity.Set(k + 3, k + 4, k + 5);
  p.m_v3Axis1.Set(k + 6, k + 7, k + 8);
  p.m_v3Axis2.Set(k + 9, k + 10, k + 11);
  // These fractions, like the whole numbers in the other fields, are exact in binary, so the
  // comparisons after a load can ask for equality in the text format too.
  p.m_cColor = zCColor(0.125f * k, 0.25f, 0.5f, 0.75f);
  p.m_v2Size = zCVec2(k + 12, k + 13);
  p.m_v2Extra = zCVec2(k + 14, k + 15);
  p.m_fSizeFactor = k + 16;
  p.m_fLife = k + 17;
  p.m_fLifeMax = k + 18;
  p.m_fUvSlide = k + 19;
  p.m_fRotation = k + 20;
  p.m_fRotationSpeed = k + 21;
  return p;
}

void ExpectSameSaved(const zSParticle& a, const zSParticle& b) {
  // A field that joins the saved form has to be added both here and in Distinct, or its loss in a
  // load would go unnoticed.
  EXPECT_EQ(a.m_eOrient, b.m_eOrient);
  EXPECT_EQ(a.m_v3Position, b.m_v3Position);
  EXPECT_EQ(a.m_v3Velocity, b.m_v3Velocity);
  EXPECT_EQ(a.m_v3Axis1, b.m_v3Axis1);
  EXPECT_EQ(a.m_v3Axis2, b.m_v3Axis2);
  EXPECT_EQ(a.m_cColor, b.m_cColor);
  EXPECT_EQ(a.m_v2Size.m_fX, b.m_v2Size.m_fX);
  EXPECT_EQ(a.m_v2Size.m_fY, b.m_v2Size.m_fY);
  EXPECT_EQ(a.m_v2Extra.m_fX, b.m_v2Extra.m_fX);
  EXPECT_EQ(a.m_v2Extra.m_fY, b.m_v2Extra.m_fY);
  EXPECT_EQ(a.m_fSizeFactor, b.m_fSizeFactor);
  EXPECT_EQ(a.m_fLife, b.m_fLife);
  EXPECT_EQ(a.m_fLifeMax, b.m_fLifeMax);
  EXPECT_EQ(a.m_fUvSlide, b.m_fUvSlide);
  EXPECT_EQ(a.m_fRotation, b.m_fRotation);
  EXPECT_EQ(a.m_fRotationSpeed, b.m_fRotationSpeed);
}

// A scattered tank: three living records (k = 1, 2, 3) with dead ones before, between and after.
void FillScattered(zCParticleTank& tank) {
  tank.m_uParticleFixedHeight = 32;
  tank.m_fParticleMaxSize = 0.75f;
  tank.m_eInstanciationMode = 2;
  // Five, although six records are appended below. A load sizes the array by this number, which
  // gives the three living records and two dead ones as padding.
  tank.m_uParticleCount = 5;
  // Dead by its life alone: the other values come from k = 50, so a dead record that got into the
  // saved form would stand out from those of k = 1 to 3.
  zSParticle dead = Distinct(50.0f);
  dead.m_fLife = 0.0f;
  tank.m_aParticles.Append(dead);
  tank.m_aParticles.Append(Distinct(1.0f));
  tank.m_aParticles.Append(dead);
  tank.m_aParticles.Append(Distinct(2.0f));
  tank.m_aParticles.Append(Distinct(3.0f));
  tank.m_aParticles.Append(dead);
  tank.m_uLivingParticles = 3;
}

// The 27 values of one stored record, all "1" but the life.
std::vector<std::string> RecordValues(const char* life) {
  std::vector<std::string> values(27, "1");
  // The life follows 22 values: the orientation, four vectors of three, four colour parts, two
  // pairs and the size factor, 1 + 12 + 4 + 4 + 1.
  values[22] = life;
  return values;
}

}  // namespace

TEST(zCParticleTank, TheSavedFormIsTheCountsThenExactlyTheLivingRecords) {
  // The version word is one for the process: the last tank load sets what every save writes.
  zCParticleTank empty;
  // Version 7 and six zeros, one for each further header value. The living count is the last of
  // them, and at zero no record values are expected. Loading this first keeps the version checked
  // below from depending on which tests ran before.
  zCScriptedLoader loader({"7", "0", "0", "0", "0", "0", "0"});
  ASSERT_TRUE(empty.Serialize(loader));

  zCParticleTank tank;
  FillScattered(tank);
  zCRecordingSerializer saver(true);
  ASSERT_TRUE(tank.Serialize(saver));
  const std::vector<std::string>& lines = saver.Lines();
  const std::vector<std::string> head = {"\tuint c_uParticleTankVersion=7", "\tuint m_uParticleFixedHeight=32",
                                         "\tfloat m_fParticleMaxSize=0.75",  "\tint m_eInstanciationMode=2",
                                         "\tint m_eMemoryMgmt=0",            "\tuint m_uParticleCount=5",
                                         "\tuint m_uLivingParticles=3"};
  // Checked before the slice below, which would run past the end of a shorter list.
  ASSERT_GE(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  // Seven header lines and 81 record lines make 88. The tank holds six records, so a dead one
  // written by mistake would add another 27.
  ASSERT_EQ(lines.size(), 7u + 3u * 27u) << "three records of 27 values";
  const std::vector<std::string> record = {
      "\tuint m_eOrient=2", "\t\tfloat m_fX=1", "\t\tfloat m_fY=2", "\t\tfloat m_fZ=3"};
  EXPECT_EQ(std::vector<std::string>(lines.begin() + 7, lines.begin() + 11), record);
  // Seven header lines, then index 22 within the record: Distinct(1) has a life of 1 + 17 = 18.
  EXPECT_EQ(lines[7 + 22], "\tfloat m_fLife=18");
  EXPECT_EQ(lines[7 + 27 + 22], "\tfloat m_fLife=19") << "the second living record follows the first";
  // The list ends with the last field of the third record, 3 + 21 = 24, so nothing follows the
  // records.
  EXPECT_EQ(lines.back(), "\tfloat m_fRotationSpeed=24");
}

TEST(zCParticleTank, ALoadedTankHoldsTheLivingRecordsFirstAndIsPaddedWithDeadOnes) {
  BuildTankRegistry();
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    zCParticleTank saved;
    FillScattered(saved);
    const std::string data = f.pfnSave(saved);
    zCParticleTank loaded;
    loaded.AllocParticle();  // a load replaces what the tank held
    ASSERT_TRUE(f.pfnLoad(loaded, data));
    EXPECT_EQ(loaded.m_uParticleFixedHeight, 32u);
    EXPECT_EQ(loaded.m_fParticleMaxSize, 0.75f);
    EXPECT_EQ(loaded.m_eInstanciationMode, 2);
    EXPECT_EQ(loaded.m_eMemoryMgmt, 0);
    EXPECT_EQ(loaded.m_uParticleCount, 5u);
    EXPECT_EQ(loaded.m_uLivingParticles, 3u);
    // The array gets the saved particle count as its size, not the six records the saved tank
    // held. Saving again still gives equal bytes, because dead records are not written.
    ASSERT_EQ(loaded.m_aParticles.GetCount(), 5u);
    for (zUInt i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      // The living records keep their order, so index i holds the one made with k = i + 1,
      // whatever place it had between the dead ones.
      ExpectSameSaved(loaded.m_aParticles[i], Distinct(zFloat(i + 1)));
    }
    // Padding carries a life of -1, where a record that was killed or ran out has 0. Both count as
    // dead.
    EXPECT_EQ(loaded.m_aParticles[3].m_fLife, -1.0f);
    EXPECT_EQ(loaded.m_aParticles[4].m_fLife, -1.0f);

    // Saved again, the loaded tank gives the same bytes.
    EXPECT_EQ(f.pfnSave(loaded), data);
  }
}

TEST(zCParticleTank, DamagedInputFailsTheLoadWithOneErrorLineAndAWalkableTank) {
  BuildTankRegistry();
  for (const zSTestFormat& f : kTestFormats) {
    SCOPED_TRACE(f.pszName);
    zCParticleTank saved;
    FillScattered(saved);
    const std::string data = f.pfnSave(saved);
    // Tries every cut from empty input to one byte short of the whole, each with a fresh tank and
    // a fresh log, so that no cut sees the leavings of another.
    for (std::size_t length = 0; length < data.size(); ++length) {
      zCParticleTank loaded;
      zCLogCapture log;
      const bool ok = f.pfnLoad(loaded, data.substr(0, length));
      const std::string errors = log.Written();
      EXPECT_LE(std::count(errors.begin(), errors.end(), '\n'), 1) << length << ": " << errors;
      if (ok) continue;  // a cut text may end inside its closing lines only
      // The living count decides how far a walk goes, so even after a failed load it must not
      // exceed the records held. The two calls below then walk the tank.
      EXPECT_LE(loaded.m_uLivingParticles, loaded.m_aParticles.GetCount()) << length;
      loaded.GetBounds();
      loaded.Simulate(Step(0.1f));
    }
  }

  // Three records announced, two and a part given: the two stand, and the tank walks only them.
  std::vector<std::string> input = {"7", "0", "0.5", "0", "1", "3", "3"};
  for (const char* life : {"5", "6"}) {
    const std::vector<std::string> record = RecordValues(life);
    input.insert(input.end(), record.begin(), record.end());
  }
  // The third record breaks off after its orientation and two parts of its position.
  input.insert(input.end(), {"1", "2", "3"});
  zCParticleTank tank;
  zCScriptedLoader loader(input);
  zBeginLoadReports(loader);
  testing::internal::CaptureStderr();
  EXPECT_FALSE(tank.Serialize(loader));
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  EXPECT_NE(errors.find("particle tank"), std::string::npos) << errors;
  // The count drops from the announced 3 to the 2 records read whole; the partial third is not
  // kept with half its fields filled.
  EXPECT_EQ(tank.m_uLivingParticles, 2u);
  ASSERT_EQ(tank.m_aParticles.GetCount(), 2u);
  EXPECT_EQ(tank.m_aParticles[1].m_fLife, 6.0f);
  // Without a margin the box is just the positions, and both records have 1 in every coordinate,
  // so it shrinks to a single point.
  tank.m_fParticleMaxSize = 0.0f;
  EXPECT_EQ(tank.GetBounds(), zCBox3(1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f));
  tank.Simulate(Step(0.5f));
  // Lives of 5 and 6 outlast a step of 0.5.
  EXPECT_EQ(tank.m_uLivingParticles, 2u);
}

TEST(zCParticleTank, CountsBeyondTheInputAreRefusedBeforeAnythingGrows) {
  BuildTankRegistry();
  struct Case {
    const char* what;
    zUInt32 living;
    zUInt32 count;
  } const cases[] = {
      {"a living count of 0xFFFFFFFF", 0xFFFFFFFFu, 0},
      {"a record count of 0xFFFFFFFF", 0, 0xFFFFFFFFu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Saving writes the records that live, none here: the file is only the header and the counts.
    zCParticleTank saved;
    saved.m_uLivingParticles = c.living;
    saved.m_uParticleCount = c.count;
    const std::string data = zTestSaveBinary(saved);
    EXPECT_LE(data.size(), 200u);
    zCParticleTank loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, data));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
    // A capacity of zero shows that no memory was taken on the word of the count. A file of at
    // most 200 bytes could otherwise ask for over four billion records.
    EXPECT_EQ(loaded.m_aParticles.GetCapacity(), 0u);
    EXPECT_EQ(loaded.m_uLivingParticles, 0u);
  }
}

// Two states move separately here: the tank counts as locked from Lock to Unlock, while the byte
// flag is up only from OnReady to Unlock. Lock also copies the particle count, so the locked count
// keeps the number from that moment.
TEST(zCParticleTank, LockReadyAndUnlockMoveTheByteFlagAndTheCountCopy) {
  zCNullRenderModule module;
  zCParticleTank tank;
  tank.m_uParticleCount = 7;
  // Starts raised, so that the 0 after Lock shows it being cleared.
  tank.m_bLockedFlag = 1;
  tank.Lock();
  EXPECT_TRUE(tank.IsLocked());
  EXPECT_EQ(tank.m_bLockedFlag, 0);
  EXPECT_EQ(tank.m_uLockedParticleCount, 7u);
  tank.OnReady();
  EXPECT_EQ(tank.m_bLockedFlag, 1);
  tank.Unlock();
  EXPECT_FALSE(tank.IsLocked());
  EXPECT_EQ(tank.m_bLockedFlag, 0);
  EXPECT_TRUE(module.Calls(zRENDER_CALL_CREATE_PARTICLE_TANK).IsEmpty()) << "not loaded: no render data";
  // Marked loaded by hand. The same Lock and Unlock pair that made no render call above now makes
  // exactly one.
  tank.m_uLoaded = 1;
  tank.Lock();
  tank.Unlock();
  EXPECT_EQ(module.Calls(zRENDER_CALL_CREATE_PARTICLE_TANK).GetCount(), 1u);
  EXPECT_TRUE(tank.LoadFromSource()) << "a tank is always ready";
}

TEST(zCParticleTank, TanksComeFromTheirManager) {
  zIResourceManager& manager = zGetParticleTankManager();
  EXPECT_EQ(manager.GetResourceClass(), zCParticleTank::GetStaticMetaClass());
  zCResourceHandle handle;
  zGetResource(zCResourceRef(">DYN"_zl, ""_zl, zCParticleTank::GetStaticMetaClass()), manager, 0, handle);
  ASSERT_FALSE(handle.IsEmpty());
  zCResourceHandle other;
  zGetResource(zCResourceRef(">DYN"_zl, ""_zl, zCParticleTank::GetStaticMetaClass()), manager, 0, other);
  EXPECT_NE(handle.Peek(), other.Peek()) << "every unnamed tank is a new one";
  EXPECT_EQ(handle.Peek()->GetClassId(), 0x16C2u);
  // Both handles let go before the purge, since a tank still held would count as used and outlive
  // the test.
  handle.Clear();
  other.Clear();
  manager.PurgeUnusedAll(false);
}
