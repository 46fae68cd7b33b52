#include "game/run/zVhRunEntity.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zReflectMembers.h"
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
namespace {

// The text with the lines from the one holding first to the one holding last (inclusive) removed.
std::string WithoutLines(std::string text, const std::string& first, const std::string& last) {
  const size_t at = text.find(first);
  EXPECT_NE(at, std::string::npos) << first;
  if (at == std::string::npos) return text;
  const size_t begin = text.rfind('\n', at) + 1;
  const size_t end = text.find('\n', text.find(last, at)) + 1;
  return text.erase(begin, end - begin);
}

std::string LoadQuietly(zISerializable& object, const std::string& text, bool* ok) {
  testing::internal::CaptureStderr();
  *ok = zTestLoadText(object, text);
  return testing::internal::GetCapturedStderr();
}

TEST(zVhRunEntitySettings, AFileOfVersion0KeepsTheDefaultsOfEveryLaterField) {
  PrepareSettingsClasses();
  zCVhRunEntitySettings source;
  FillEntitySettings(source);
  std::string text = zTestSaveText(source);
  text = WithoutLines(text, "m_uThreatLevel=", "m_sStream=Off.tex");
  text = zTestReplace(text, "{\n\t\ttxt|=\n", "{\n");
  text = WithoutLines(text, "fR=", "fA=");
  text = WithoutLines(text, "m_fCollisionDamage=", "m_fCollisionDamage=");
  text = text.substr(0, text.rfind('\n', text.find("m_bSmall=")) + 1) + "}\n";
  text = zTestReplace(text, "zCVhRunEntitySettings[85611487](1.7)", "zCVhRunEntitySettings[85611487](1.0)");
  zCVhRunEntitySettings loaded;
  bool ok = false;
  const std::string errors = LoadQuietly(loaded, text, &ok);
  ASSERT_TRUE(ok) << errors << text;
  EXPECT_EQ(loaded.m_uThreatLevel, 0u);
  EXPECT_TRUE(loaded.m_rEnableTex.IsNull());
  EXPECT_TRUE(loaded.m_rDisableTex.IsNull());
  EXPECT_EQ(loaded.m_rGeometryRef, source.m_rGeometryRef);
  EXPECT_EQ(loaded.m_oAlimColor, zCColor(1, 1, 1, 1));
  EXPECT_EQ(loaded.m_fStructurePoint, 40.0f);
  EXPECT_EQ(loaded.m_fCollisionDamage, 50.0f);
  EXPECT_EQ(loaded.m_fBonus, 7.0f);
  EXPECT_EQ(loaded.m_pDestructionFx.GetTargetName(), "Blast"_zl);
  EXPECT_TRUE(loaded.m_bSmall);
  for (const auto& picture : loaded.m_arEntityLifeStateTex) EXPECT_TRUE(picture.IsNull());
}

// Settings a kind derives with a field of its own after the base's, as the asteroid's do.
class zCTailedEntitySettings : public zCVhRunEntitySettings {
  Z_REFLECT_OBJECT(zCTailedEntitySettings, zCVhRunEntitySettings, 0x7e57e1a5, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta) {
    meta->SetVersion(1, 0);
    zDeclareMemberList(meta, GetMemberList());
  }
  bool Serialize(zISerializer& serializer) override;

  zFloat m_fTail = 1.0f;
};

Z_MEMBER_LIST(zCTailedEntitySettings, Z_FIELD(m_fTail, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCTailedEntitySettings, "tailed settings are damaged or cut short")

TEST(zVhRunEntitySettings, SurplusLifeStatePicturesAreDroppedAndAHugeCountFailsWithOneLine) {
  PrepareSettingsClasses();
  zCTailedEntitySettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCTailedEntitySettings source;
  FillEntitySettings(source);
  source.m_fTail = 6.5f;
  const std::string text = zTestSaveText(source);
  // The last picture's item, from its archive line to the separator closing it.
  const size_t last = text.rfind('\n', text.find("m_sStream=Life3.tex")) ;
  const size_t itemBegin = text.rfind('\n', last - 1) + 1;
  const size_t itemEnd = text.find("//\n", text.find("// \n", last)) + 3;
  const std::string item = text.substr(itemBegin, itemEnd - itemBegin);
  std::string six = text.substr(0, itemEnd) + zTestReplace(item, "Life3", "Life4") + zTestReplace(item, "Life3", "Life5") +
                    text.substr(itemEnd);
  six = zTestReplace(six, "t_uLength=4", "t_uLength=6");
  zCTailedEntitySettings loaded;
  bool ok = false;
  std::string errors = LoadQuietly(loaded, six, &ok);
  ASSERT_TRUE(ok) << errors << six;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.m_arEntityLifeStateTex[i], source.m_arEntityLifeStateTex[i]) << i;
  EXPECT_EQ(loaded.m_fTail, 6.5f) << "the field after the array";

  const std::string huge = zTestReplace(text.substr(0, text.find('\n', text.find("t_uLength=")) + 1), "t_uLength=4",
                                        "t_uLength=1000000000");
  zCTailedEntitySettings refused;
  errors = LoadQuietly(refused, huge, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
}

TEST(zVhRunEntitySettings, EveryCutFailsWithOneErrorLine) {
  PrepareSettingsClasses();
  zCVhRunEntitySettings source;
  FillEntitySettings(source);
  zExpectEveryCutFailsWithOneErrorLine(source, 3);
}

}  // namespace
