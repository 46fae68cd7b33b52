#include "game/run/zVhRunEntity.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhRunData.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(zVhRunEntityCollisionLayer, FollowsTheFactionAndTheSize) {
  struct Case {
    zInt32 faction;
    bool small;
    zInt32 layer;
  } const cases[] = {{0, false, 16}, {0, true, 17}, {1, false, 3}, {1, true, 4},
                     {2, false, 11}, {2, true, 12}, {-1, true, 12}};
  for (const Case& c : cases) EXPECT_EQ(zVhRunEntityCollisionLayer(c.faction, c.small), c.layer) << c.faction << c.small;
}

TEST(zVhEntityContactDamage, ASmallBodyDiesOnABigOneWhichTakesOnlyItsCollisionDamage) {
  const zSVhEntityContactSide small{true, 40.0f, 25.0f};
  const zSVhEntityContactSide otherSmall{true, 10.0f, 5.0f};
  const zSVhEntityContactSide big{false, 300.0f, 80.0f};
  const zSVhEntityContactSide otherBig{false, 200.0f, 60.0f};
  EXPECT_EQ(zVhEntityContactDamage(small, big), 40.0f) << "its whole life";
  EXPECT_EQ(zVhEntityContactDamage(big, small), 25.0f) << "the small one's collision damage";
  EXPECT_EQ(zVhEntityContactDamage(small, otherSmall), 15.0f) << "other's life + its collision damage";
  EXPECT_EQ(zVhEntityContactDamage(big, otherBig), 260.0f) << "other's life + its collision damage";
}

TEST(zVhHexContactDamage, ScalesTheHexStrengthByTheOwnDamageAndTakesItWholeWithoutOne) {
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 100.0f, 50.0f, 100.0f), 260.0f);
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 0.0f, 50.0f, 100.0f), 60.0f) << "a hex wrecked on destruction";
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 100.0f, 0.0f, 100.0f), 130.0f);
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 100.0f, -5.0f, 100.0f), 130.0f);
}

TEST(zVhLifeGauge, IsHiddenAtFullLifeAndTurnsOrangeThenRed) {
  const zFloat half = std::asin(0.375f);
  EXPECT_NEAR(half, 0.3844f, 1e-4f);
  EXPECT_FALSE(zVhLifeGauge(100.0f, 100.0f).m_bVisible);
  EXPECT_FALSE(zVhLifeGauge(120.0f, 100.0f).m_bVisible);
  struct Case {
    zFloat life;
    zCColor colour;
  } const cases[] = {{99.0f, zCColor(0, 1, 0, 1)},    {80.0f, zCColor(0, 1, 0, 1)}, {75.0f, zCColor(0, 1, 0, 1)},
                     {74.0f, zCColor(1, 0.6f, 0, 1)}, {50.0f, zCColor(1, 0.6f, 0, 1)},
                     {49.0f, zCColor(1, 0, 0, 1)},    {0.0f, zCColor(1, 0, 0, 1)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.life);
    const zSVhLifeGauge gauge = zVhLifeGauge(c.life, 100.0f);
    EXPECT_TRUE(gauge.m_bVisible);
    EXPECT_EQ(gauge.m_oColour, c.colour);
    EXPECT_FLOAT_EQ(gauge.m_fFrom, -half);
    EXPECT_NEAR(gauge.m_fSplit, -half + 2.0f * half * c.life / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(gauge.m_fTo, half);
  }
  EXPECT_NEAR(zVhLifeGauge(49.0f, 100.0f).m_fSplit, -0.3844f + 2 * 0.3844f * 0.49f, 1e-4f);
}

TEST(zVhRunEntityStatistics, CountOtherFactionsByKindAndHostilesApart) {
  struct Case {
    zInt32 faction, kind;
    zUInt32 alive, destroyed;
    bool hostile;
  } const cases[] = {
      {0, 2, 315, 335, false}, {2, 0, 313, 333, true}, {2, 19, 332, 352, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faction * 100 + c.kind);
    zCVhRunData data;
    zVhCountEntityAlive(data, c.faction, c.kind);
    zVhCountEntityDestroyed(data, c.faction, c.kind);
    zCVhRunData expected;
    ++expected.m_auCounters[c.alive];
    ++expected.m_auCounters[c.destroyed];
    if (c.hostile) ++expected.m_auCounters[zCVhRunData::kHostileEntitiesDestroyed];
    for (zUInt32 i = 0; i < zCVhRunData::kCounterCount; ++i) EXPECT_EQ(data.m_auCounters[i], expected.m_auCounters[i]) << i;
  }
  // The player's side, and kinds the counters have no room for, change nothing.
  for (const auto& [faction, kind] : {std::pair{1, 3}, std::pair{2, 20}, std::pair{2, -1}, std::pair{0, 1000}}) {
    zCVhRunData data;
    zVhCountEntityAlive(data, faction, kind);
    zVhCountEntityDestroyed(data, faction, kind);
    for (zUInt32 counter : data.m_auCounters) EXPECT_EQ(counter, 0u) << faction << " " << kind;
  }
}

}  // namespace

namespace {

void PrepareSettingsClasses() {
  zCVhRunEntitySettings::GetStaticMetaClass();
  zCVhCollisionSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

void FillEntitySettings(zCVhRunEntitySettings& s) {
  s.m_uThreatLevel = 3;
  s.m_rEnableTex.Set("Ui.zar"_zl, "On.tex"_zl);
  s.m_rDisableTex.Set("Ui.zar"_zl, "Off.tex"_zl);
  s.m_rGeometryRef.Set("Rocks.zar"_zl, "Rock.geo"_zl);
  s.m_rMaterialRef.Set("Rocks.zar"_zl, "Rock.mat"_zl);
  s.m_oAlimColor = zCColor(0.5f, 0.25f, 1.0f, 1.0f);
  s.m_oCollisionSettings.m_fRadius = 3.0f;
  s.m_fStructurePoint = 40.0f;
  s.m_fBonus = 7.0f;
  s.m_fCollisionDamage = 12.0f;
  s.m_bSmall = false;
  s.m_pImpactFx.SetTargetName("Spark"_zl);
  s.m_pDestructionFx.SetTargetName("Blast"_zl);
  for (int i = 0; i < 4; ++i) {
    zCString name;
    name.Format("Life%d.tex", i);
    s.m_arEntityLifeStateTex[i].Set("Ui.zar"_zl, name);
  }
}

TEST(zVhRunEntitySettings, RoundTripsEveryField) {
  PrepareSettingsClasses();
  zCVhRunEntitySettings source;
  FillEntitySettings(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhRunEntitySettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_EQ(loaded.m_uThreatLevel, 3u);
    EXPECT_EQ(loaded.m_rEnableTex, source.m_rEnableTex);
    EXPECT_EQ(loaded.m_rDisableTex, source.m_rDisableTex);
    EXPECT_EQ(loaded.m_rGeometryRef, source.m_rGeometryRef);
    EXPECT_EQ(loaded.m_rMaterialRef, source.m_rMaterialRef);
    ASSERT_EQ(loaded.m_oAnimDictionary.m_vEntries.GetCount(), 1u);
    EXPECT_EQ(loaded.m_oAnimDictionary.m_vEntries[0].m_sEntryName, "Static"_zl);
    EXPECT_EQ(loaded.m_oAlimColor, source.m_oAlimColor);
    EXPECT_EQ(loaded.m_oCollisionSettings.m_fRadius, 3.0f);
    EXPECT_EQ(loaded.m_fStructurePoint, 40.0f);
    EXPECT_EQ(loaded.m_fBonus, 7.0f);
    EXPECT_EQ(loaded.m_fCollisionDamage, 12.0f);
    EXPECT_FALSE(loaded.m_bSmall);
    EXPECT_EQ(loaded.m_pImpactFx.GetTargetName(), "Spark"_zl);
    EXPECT_EQ(loaded.m_pDestructionFx.GetTargetName(), "Blast"_zl);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.m_arEntityLifeStateTex[i], source.m_arEntityLifeStateTex[i]) << i;
  }
}

}  // namespace
