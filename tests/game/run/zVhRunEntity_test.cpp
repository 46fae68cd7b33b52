/*
 * Covers a run entity from its settings file to its end in a run. Free functions for layers,
 * contact damage, the life gauge and the counters are tested by tables, then the settings' round
 * trip, old layouts and damaged files. The entity itself runs in a fixture with a scene and a run:
 * a spawn posts a call, the scene's flush makes the entity alive, hits lower its life, and a
 * killing hit posts the switch that the next flush carries out. Tests therefore flush between
 * cause and check. Groups own their entities, and the settings in the fixture outlive both.
 */
#include "game/run/zVhRunEntity.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/components/zFxGo.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zMemberCallback.h"
#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "common/math/zRecordingDrawer.h"
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhRunData.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "engine/render/zShaderParam.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zGeometry.h"
#include "common/files/zLocalText.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUIWindow.h"
#include "game/hud/zVhBlinkPicture.h"
#include "game/run/zVhRunCamera.h"
#include "game/run/zVhRunTrack.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexSettings.h"
#include "zTestResources.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// A small body takes the layer after that of a big one of its faction: 16 and 17, 3 and 4, 11 and
// 12. A faction that is neither 0 nor 1 shares the layers of faction 2, as -1 shows.
TEST(zVhRunEntityCollisionLayer, FollowsTheFactionAndTheSize) {
  struct Case {
    zInt32 faction;
    bool small;
    zInt32 layer;
  } const cases[] = {{0, false, 16}, {0, true, 17}, {1, false, 3}, {1, true, 4},
                     {2, false, 11}, {2, true, 12}, {-1, true, 12}};
  for (const Case& c : cases) EXPECT_EQ(zVhRunEntityCollisionLayer(c.faction, c.small), c.layer) << c.faction << c.small;
}

// A side is given as small or not, its life and its collision damage; the result is what the first
// side loses to the second. Between equals that is the other's life plus its collision damage, 10
// + 5 = 15 or 200 + 60 = 260. Between a small and a big body the sum is not used: the small one
// loses its 40, the big one just 25.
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

// The hex's life and strength are added, divided by the entity's own collision damage and
// multiplied by its full life: (30 + 100) / 50 x 100 = 260. With a hex strength of 0 this is 30 /
// 50 x 100 = 60. An own damage of 0 or below cannot divide, so the plain sum of 130 is taken.
TEST(zVhHexContactDamage, ScalesTheHexStrengthByTheOwnDamageAndTakesItWholeWithoutOne) {
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 100.0f, 50.0f, 100.0f), 260.0f);
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 0.0f, 50.0f, 100.0f), 60.0f) << "a hex wrecked on destruction";
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 100.0f, 0.0f, 100.0f), 130.0f);
  EXPECT_FLOAT_EQ(zVhHexContactDamage(30.0f, 100.0f, -5.0f, 100.0f), 130.0f);
}

TEST(zVhLifeGauge, IsHiddenAtFullLifeAndTurnsOrangeThenRed) {
  // The gauge is an arc from -half to +half radians around its middle, about 22 degrees to either
  // side.
  const zFloat half = std::asin(0.375f);
  EXPECT_NEAR(half, 0.3844f, 1e-4f);
  EXPECT_FALSE(zVhLifeGauge(100.0f, 100.0f).m_bVisible);
  // Life above the full value hides the gauge as well, so the split never runs past the end of the
  // arc.
  EXPECT_FALSE(zVhLifeGauge(120.0f, 100.0f).m_bVisible);
  struct Case {
    // The limits belong to the better colour: 75 is still green and 50 still orange, while 74 and
    // 49 fall to the next one.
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
    // The split moves in step with the life: at 0 it lies on the start of the arc, at 50 of 100 in
    // its middle at angle 0.
    EXPECT_NEAR(gauge.m_fSplit, -half + 2.0f * half * c.life / 100.0f, 1e-6f);
    EXPECT_FLOAT_EQ(gauge.m_fTo, half);
  }
  // The same formula in plain numbers: -0.3844 + 0.7688 x 0.49 is about -0.0077, just short of the
  // middle.
  EXPECT_NEAR(zVhLifeGauge(49.0f, 100.0f).m_fSplit, -0.3844f + 2 * 0.3844f * 0.49f, 1e-4f);
}

// The kind is added to the start of a block of counters: 313 for the living and 333 for the
// destroyed. Kind 19 ends at 332, directly before the second block, so there is room for 20 kinds.
// Faction 0 uses the same two blocks but leaves the hostile total alone.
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
    // The expectation is built as a whole array, so a counter raised by mistake fails the test
    // just as a missing one does.
    zCVhRunData expected;
    ++expected.m_auCounters[c.alive];
    ++expected.m_auCounters[c.destroyed];
    if (c.hostile) ++expected.m_auCounters[zCVhRunData::kHostileEntitiesDestroyed];
    for (zUInt32 i = 0; i < zCVhRunData::kCounterCount; ++i) EXPECT_EQ(data.m_auCounters[i], expected.m_auCounters[i]) << i;
  }
  // The player's side, and kinds the counters have no room for, change nothing.
  for (const auto& [faction, kind] : {std::pair{1, 3}, std::pair{2, 20}, std::pair{2, -1}, std::pair{0, 1000}}) {
    // Kind 20 of faction 2 would land on 333, the destroyed counter of kind 0, if it were not
    // refused; kind -1 would land before the block.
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

// The values differ from the defaults that the tests below expect of fresh settings, such as
// threat level 0, 100 structure points and small set to true, so a field that is not read cannot
// pass unnoticed.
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
  // Four different names, so that two pictures read in the wrong order would be seen.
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
    // The filler leaves the dictionary alone, so this entry comes from the settings themselves;
    // loading must neither lose it nor add a second one.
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
  // The search for the last line starts at the first one, so an earlier line with the same text
  // does not count, and the same word given twice removes one line. A missing first line is
  // reported and the text returned unchanged, because erasing from a position that was not found
  // would cut elsewhere.
  const size_t at = text.find(first);
  EXPECT_NE(at, std::string::npos) << first;
  if (at == std::string::npos) return text;
  // Before the first line end rfind finds nothing and returns npos, and npos + 1 wraps to 0, the
  // start of the text.
  const size_t begin = text.rfind('\n', at) + 1;
  const size_t end = text.find('\n', text.find(last, at)) + 1;
  return text.erase(begin, end - begin);
}

// Returns what the load wrote to stderr, so that tests can count the lines or show them with a
// failure, and passes the result through ok.
std::string LoadQuietly(zISerializable& object, const std::string& text, bool* ok) {
  testing::internal::CaptureStderr();
  *ok = zTestLoadText(object, text);
  return testing::internal::GetCapturedStderr();
}

// The text of version 0 is made from the current one by removing what came later, in the order of
// the fields, and setting the version last. Fields the file lacks must have their defaults, while
// those it always had, such as the structure points and the bonus, must still be read from their
// right places.
TEST(zVhRunEntitySettings, AFileOfVersion0KeepsTheDefaultsOfEveryLaterField) {
  PrepareSettingsClasses();
  zCVhRunEntitySettings source;
  FillEntitySettings(source);
  std::string text = zTestSaveText(source);
  // One cut takes the threat level and both pictures, as they stand next to each other.
  text = WithoutLines(text, "m_uThreatLevel=", "m_sStream=Off.tex");
  text = zTestReplace(text, "{\n\t\ttxt|=\n", "{\n");
  text = WithoutLines(text, "fR=", "fA=");
  text = WithoutLines(text, "m_fCollisionDamage=", "m_fCollisionDamage=");
  // Everything from m_bSmall on is newer, the life state pictures included, so the text is cut
  // there and the object closed again by hand.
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
  // 50 is the default and not the 12 of the source, whose row was removed above.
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
  // Gives the class its own version and declares its one field; the base's fields are declared by
  // the base.
  static void StaticConstructor(zCMetaClass* meta) {
    meta->SetVersion(1, 0);
    zDeclareMemberList(meta, GetMemberList());
  }
  bool Serialize(zISerializer& serializer) override;

  // Stored behind the base's fields, so it is read right only if the reader stands exactly at the
  // end of the picture array. Its default differs from the 6.5 the test saves.
  zFloat m_fTail = 1.0f;
};

Z_MEMBER_LIST(zCTailedEntitySettings, Z_FIELD(m_fTail, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCTailedEntitySettings, "tailed settings are damaged or cut short")

TEST(zVhRunEntitySettings, SurplusLifeStatePicturesAreDroppedAndAHugeCountFailsWithOneLine) {
  // Two more pictures are put into the saved text by copying the last item, and the count is
  // raised to match. The reader has room for four but must read past all six to find the field
  // that follows.
  PrepareSettingsClasses();
  zCTailedEntitySettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCTailedEntitySettings source;
  FillEntitySettings(source);
  source.m_fTail = 6.5f;
  const std::string text = zTestSaveText(source);
  // The last picture's item, from its archive line to the separator closing it.
  const size_t last = text.rfind('\n', text.find("m_sStream=Life3.tex")) ;
  // An item begins with its archive line, which stands directly above the stream line, so the
  // start is one line further back.
  const size_t itemBegin = text.rfind('\n', last - 1) + 1;
  // The item ends with a separator line after the one that closes its inner part; the 3 steps over
  // the two slashes and the line end.
  const size_t itemEnd = text.find("//\n", text.find("// \n", last)) + 3;
  const std::string item = text.substr(itemBegin, itemEnd - itemBegin);
  // The copies differ by name, so a surplus picture that overwrote one of the four would be seen.
  std::string six = text.substr(0, itemEnd) + zTestReplace(item, "Life3", "Life4") + zTestReplace(item, "Life3", "Life5") +
                    text.substr(itemEnd);
  six = zTestReplace(six, "t_uLength=4", "t_uLength=6");
  zCTailedEntitySettings loaded;
  bool ok = false;
  std::string errors = LoadQuietly(loaded, six, &ok);
  ASSERT_TRUE(ok) << errors << six;
  for (int i = 0; i < 4; ++i) EXPECT_EQ(loaded.m_arEntityLifeStateTex[i], source.m_arEntityLifeStateTex[i]) << i;
  EXPECT_EQ(loaded.m_fTail, 6.5f) << "the field after the array";

  // The text stops right after a count of a billion. Without any items behind it the load has to
  // fail at the first missing one, with a single message and not one for each element.
  const std::string huge = zTestReplace(text.substr(0, text.find('\n', text.find("t_uLength=")) + 1), "t_uLength=4",
                                        "t_uLength=1000000000");
  zCTailedEntitySettings refused;
  errors = LoadQuietly(refused, huge, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
}

TEST(zVhRunEntitySettings, EveryCutFailsWithOneErrorLineAndLeavesTheSettingsAsTheyWere) {
  PrepareSettingsClasses();
  zCVhRunEntitySettings source;
  FillEntitySettings(source);
  // The callback looks at the settings after a failed load. They began as fresh ones, so the
  // defaults must still be there, although a late cut has valid rows for most fields before it.
  zExpectEveryCutFailsWithOneErrorLine(source, 3, [](zISerializable& refused) {
    const auto& s = static_cast<const zCVhRunEntitySettings&>(refused);
    EXPECT_EQ(s.m_uThreatLevel, 0u);
    EXPECT_TRUE(s.m_rGeometryRef.IsNull());
    EXPECT_EQ(s.m_fStructurePoint, 100.0f);
    EXPECT_TRUE(s.m_bSmall);
    EXPECT_TRUE(s.m_arEntityLifeStateTex[3].IsNull());
  });

  // A record damaged near its end, read into settings that hold other values, takes nothing.
  std::string text = zTestSaveText(source);
  // m_bSmall stands behind most of the fields, so the rows before it are in order when the reader
  // meets the damage.
  text = zTestReplace(text, "bool|m_bSmall=0", "bool|m_bSmall=maybe");
  zCVhRunEntitySettings held;
  held.m_fStructurePoint = 5.0f;
  // Two fields hold values of their own and the others their defaults; neither may be replaced by
  // the good rows of the damaged record.
  held.m_pImpactFx.SetTargetName("Held"_zl);
  bool ok = true;
  const std::string errors = LoadQuietly(held, text, &ok);
  EXPECT_FALSE(ok);
  EXPECT_EQ(zTestErrorLines(errors), 1) << errors;
  EXPECT_EQ(held.m_fStructurePoint, 5.0f);
  EXPECT_EQ(held.m_uThreatLevel, 0u);
  EXPECT_TRUE(held.m_rGeometryRef.IsNull());
  EXPECT_EQ(held.m_pImpactFx.GetTargetName(), "Held"_zl);
}

}  // namespace

namespace {

// Entities read their faction from the group, so a group with nothing but a faction is enough to
// choose their collision layer and counters. It never enters the run itself.
class zCFactionGroup : public zCVhRunEntityGroup {
 public:
  explicit zCFactionGroup(zInt32 faction) { m_iFaction = faction; }
};

// A run with a scene whose deferred calls switch the entities' states, one group of a faction, and
// the kind's settings at library index 2.
struct zSEntityRun : testing::Test {
  // The scene is declared first and so destroyed last. Groups are locals of the tests and are gone
  // before the settings their entities point to.
  zCGameScene scene;
  zCVhRunManager run;
  zCVhRunEntitySettings small, big;

  // The library indices are the kinds of the counters: index 2 counts at 313 + 2 = 315, index 3 at
  // 316. The radii and strengths differ, so results tell which settings were used.
  zSEntityRun() {
    zCVhRunEntity::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    run.m_pScene = &scene;
    small.m_iLibraryIndex = 2;
    small.m_fStructurePoint = 40.0f;
    small.m_fCollisionDamage = 25.0f;
    big.m_iLibraryIndex = 3;
    big.m_bSmall = false;
    big.m_fStructurePoint = 300.0f;
    big.m_fCollisionDamage = 80.0f;
    small.m_oCollisionSettings.m_fRadius = 1.0f;
    big.m_oCollisionSettings.m_fRadius = 2.0f;
  }
  // Spawned into the group at the position, then alive after the scene's next flush.
  zCVhRunEntity* Spawn(zCVhRunEntityGroup& group, zCVhRunEntitySettings& settings, const zCVec3& at = {}) {
    // The steps follow those of a real spawn: join the group, get the run, attach to the scene,
    // then post the spawned call. The group owns the entity from AddEntity on, so the tests do not
    // delete it. After the return it is in StateSpawning until the scene is flushed.
    auto* entity = new zCVhRunEntity(&settings);
    entity->m_pGroup = &group;
    entity->m_v3Position = at;
    group.AddEntity(entity);
    // The group was never given a run, so the entity's own pointer is its way to the scene and
    // must be set before it is attached.
    entity->m_pRunManager = &run;
    entity->AttachToScene();
    zPostMemberCall(scene.m_oDeferredCalls, entity->m_oSpawnedCall, 0);
    return entity;
  }
  zUInt32 Counter(zUInt32 i) const { return run.m_oRunData.m_auCounters[i]; }
  // A strike of the source (of the class, when it is a projectile) for the damage.
  static zSVhCollisionHit Strike(void* source, zFloat damage, const zCMetaClass* sourceClass = nullptr) {
    // The source pointer serves as the identity of the striker, so the address of a plain int will
    // do. Without a class the strike is not treated as a projectile's.
    zSVhCollisionHit hit;
    hit.m_pHitter = source;
    hit.m_pHitterClass = sourceClass;
    hit.m_fDamage = damage;
    return hit;
  }
};

using zVhRunEntityLife = zSEntityRun;

// Follows one entity through its whole life and checks the counters, the layer and the group's
// list at each step.
TEST_F(zVhRunEntityLife, SpawnsBecomesAliveAtTheFlushAndIsDestroyedAtTheFlushAfterTheKillingHit) {
  zCFactionGroup hostile(2);
  auto* entity = new zCVhRunEntity(&small);
  EXPECT_TRUE(entity->IsInState(nullptr)) << "no state before it joins a run";
  delete entity;

  entity = Spawn(hostile, small, zCVec3(1, 5, 2));
  EXPECT_TRUE(entity->IsInState(&zCVhRunEntity::StateSpawning));
  // Nothing is counted for an entity that is still spawning; the counter 315 belongs to kind 2 and
  // rises on becoming alive.
  EXPECT_EQ(Counter(315), 0u);
  scene.FlushDeferredCalls();
  ASSERT_TRUE(entity->IsInState(&zCVhRunEntity::StateAlive));
  EXPECT_EQ(entity->m_fLife, 40.0f);
  // The spawn height of 5 is replaced when the entity becomes alive, while x and z are kept.
  EXPECT_EQ(entity->m_v3Position.m_fY, 0.6f) << "small bodies fly at the ship's height";
  EXPECT_EQ(entity->m_iCollisionLayer, 12);
  EXPECT_EQ(run.m_oCollisionManager.GetLayer(12).m_pFirst, entity->m_pCollisionEntry);
  EXPECT_EQ(Counter(315), 1u);

  entity->TakeDamage(40.0f);
  EXPECT_EQ(entity->m_fLife, 0.0f);
  EXPECT_TRUE(entity->IsInState(&zCVhRunEntity::StateAlive)) << "the switch waits for the flush";
  // The entity is dead but its switch is still pending. A further hit must neither take the life
  // below 0 nor post a second death, which the counters of 1 below confirm.
  entity->TakeDamage(5.0f);
  EXPECT_EQ(entity->m_fLife, 0.0f);
  scene.FlushDeferredCalls();
  EXPECT_TRUE(entity->IsInState(&zCVhRunEntity::StateDestroyed));
  EXPECT_EQ(run.m_oCollisionManager.GetLayer(12).m_uCount, 0u) << "out of its layer";
  ASSERT_EQ(hostile.m_apDeadEntities.GetCount(), 1u);
  EXPECT_EQ(Counter(335), 1u);
  EXPECT_EQ(Counter(zCVhRunData::kHostileEntitiesDestroyed), 1u);

  // Destroyed and beyond the unspawn distance in one frame: released once.
  zCVhRunTrack track;
  run.m_pTrack = &track;
  // One unit past the distance is enough for the update to ask for a release that the death has
  // already asked for.
  entity->m_v3Position = zCVec3(track.m_fUnspawnDist + 1.0f, 0, 0);
  entity->Update({0.1f, 0.1f});
  EXPECT_EQ(hostile.m_apDeadEntities.GetCount(), 1u);
  // The track is a local, so the run must not keep it. The release on the next line frees the
  // entity, whose pointer is then no longer valid.
  run.m_pTrack = nullptr;
  hostile.ReleaseDeadEntities();
  EXPECT_EQ(hostile.m_apDeadEntities.GetCount(), 0u);
}

TEST_F(zVhRunEntityLife, TheLayerFollowsTheFactionAndThePlayersSideCountsNothing) {
  struct Case {
    zInt32 faction;
    bool small;
    zInt32 layer;
  } const cases[] = {{0, true, 17}, {0, false, 16}, {1, true, 4}, {1, false, 3}, {2, false, 11}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.faction * 10 + c.small);
    zCFactionGroup group(c.faction);
    zCVhRunEntity* entity = Spawn(group, c.small ? small : big);
    scene.FlushDeferredCalls();
    EXPECT_EQ(entity->m_iCollisionLayer, c.layer);
    // Living entities are destroyed here without a death in between, so leaving the collision
    // layer must be part of the teardown as well.
    group.DestroyAllEntities();
    for (zUInt32 layer = 0; layer < zCVhRunCollisionManager::kLayerCount; ++layer)
      EXPECT_EQ(run.m_oCollisionManager.GetLayer(layer).m_uCount, 0u) << layer;
  }
  // Three of the five cases count: faction 0 small at 315, faction 0 big and faction 2 big both at
  // 316.
  EXPECT_EQ(Counter(314) + Counter(315) + Counter(316), 3u) << "factions 0 and 2, not 1";
}

using zVhRunEntityDamage = zSEntityRun;

// The collision test notes the contact at both bodies, and each entity then works out its own loss
// in OnCollisions. The centres are 0.5 apart with radii of 1 and 2, so the bodies overlap.
TEST_F(zVhRunEntityDamage, ASmallBodyDiesOnABigOneWhichTakesItsCollisionDamage) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* rock = Spawn(hostile, small, zCVec3(0, 0, 0));
  zCVhRunEntity* hulk = Spawn(hostile, big, zCVec3(0, 0, 0.5f));
  scene.FlushDeferredCalls();
  // Touching within the same layer pair is up to the manager; here the contact is handed over.
  zVhCollisionTest(*rock->m_pCollisionEntry, *hulk->m_pCollisionEntry);
  rock->OnCollisions(*rock->m_pCollisionEntry);
  // The rock has already lost its life when the hulk's turn comes, yet the hulk must still take
  // the 25, so the result does not depend on which of the two is handled first.
  hulk->OnCollisions(*hulk->m_pCollisionEntry);
  EXPECT_EQ(rock->m_fLife, 0.0f);
  EXPECT_EQ(hulk->m_fLife, 300.0f - 25.0f);
  EXPECT_TRUE(rock->m_aHitSources.IsEmpty()) << "contacts are no sources";
  scene.FlushDeferredCalls();
  EXPECT_TRUE(rock->IsInState(&zCVhRunEntity::StateDestroyed));
  EXPECT_TRUE(hulk->IsInState(&zCVhRunEntity::StateAlive));
  hostile.DestroyAllEntities();
}

// A source that has struck is remembered until the next update, so a body that overlaps for a
// whole frame does its damage once. OnHit returns the damage really taken, which is 0 for the
// repetition.
TEST_F(zVhRunEntityDamage, ASourceStrikesOncePerFrame) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, big);
  scene.FlushDeferredCalls();
  int source = 0;
  zSVhCollisionHit hit = Strike(&source, 10.0f);
  // The call holds a pointer to the hit, so a change of the hit's damage further down applies to
  // the same call.
  const zSVhCollisionHitCall call{entity->m_pCollisionEntry, &hit};
  EXPECT_EQ(entity->OnHit(call), 10.0f);
  EXPECT_EQ(entity->OnHit(call), 0.0f);
  EXPECT_EQ(entity->m_fLife, 290.0f);
  entity->Update({0.1f, 0.1f});
  EXPECT_EQ(entity->OnHit(call), 10.0f) << "again the next frame";
  EXPECT_EQ(entity->m_fLife, 280.0f);
  // Damage beyond the life left is taken only up to it.
  hit.m_fDamage = 1000.0f;
  entity->Update({0.1f, 0.1f});
  // 1000 is cut to the 280 left, and that is what the striker is told.
  EXPECT_EQ(entity->OnHit(call), 280.0f);
  EXPECT_EQ(entity->m_fLife, 0.0f);
  hostile.DestroyAllEntities();
}

TEST_F(zVhRunEntityDamage, AHexDealsItsStrengthOverTheOwnCollisionDamage) {
  zCFactionGroup hostile(2);
  // Raised before the spawn, since the entity takes its life from the settings on becoming alive.
  // With 1000 points it survives the 260 and the exact loss can be read.
  big.m_fStructurePoint = 1000.0f;
  big.m_fCollisionDamage = 500.0f;
  zCVhRunEntity* entity = Spawn(hostile, big);
  scene.FlushDeferredCalls();
  zCVhShipHexSettings hexSettings;
  hexSettings.m_fStructurePoint = 100.0f;
  zCVhShipHex hex(&hexSettings);
  // The contact uses the hex's life at the start of the frame, so damage the hex takes during the
  // frame does not change what it deals.
  hex.m_fLifeAtFrameStart = 30.0f;
  zCVhCollisionSettings circle;
  circle.m_fRadius = 1.0f;
  // The hex has no place in a layer here; a body with its class and a circle is all the collision
  // test needs to note the contact.
  zCVhCollisionBody hexBody(&hex, zCVhShipHex::GetStaticMetaClass(), &circle);
  zVhCollisionTest(*entity->m_pCollisionEntry, hexBody);
  entity->OnCollisions(*entity->m_pCollisionEntry);
  EXPECT_FLOAT_EQ(entity->m_fLife, 1000.0f - 260.0f) << "(30 + 100) / 500 x 1000";
  EXPECT_TRUE(entity->m_bKilledByPlayer) << "hexes are the player's side";
  hostile.DestroyAllEntities();
}

}  // namespace

namespace {

// The value arrives as an untyped pointer to a float and is copied during the call, as the storage
// belongs to the deferred call.
struct zSDisabledRecorder {
  std::vector<zFloat> durations;
  void On(const void* value) { durations.push_back(*static_cast<const zFloat*>(value)); }
};

// The strike's 50 damage is dropped for an ion shot. The duration comes from the projectile's
// settings and is scaled by the shot's damage factor: 4 x 1.5 = 6 seconds.
TEST_F(zVhRunEntityDamage, AnIonShotDealsNothingAndPostsTheDisabledCallForItsScaledDuration) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, big);
  scene.FlushDeferredCalls();
  zSDisabledRecorder recorder;
  // Takes the place of the entity's own call, so the duration is recorded and the entity's state
  // does not change.
  entity->m_oDisabledCall = zCMemberCallback::Make<zSDisabledRecorder, &zSDisabledRecorder::On>(&recorder);
  zCVhProjectileSettings ion;
  ion.m_bIonDamage = true;
  ion.m_fOutOfOrderDuration = 4.0f;
  zCVhProjectile shot(&ion, nullptr);
  shot.m_fDamageFactor = 1.5f;
  // The class is what lets OnHit treat the source as a projectile and read its settings.
  const zSVhCollisionHit hit = Strike(&shot, 50.0f, zCVhProjectile::GetStaticMetaClass());
  EXPECT_EQ(entity->OnHit({entity->m_pCollisionEntry, &hit}), 0.0f);
  EXPECT_EQ(entity->m_fLife, 300.0f);
  EXPECT_TRUE(recorder.durations.empty()) << "posted, not called";
  scene.FlushDeferredCalls();
  ASSERT_EQ(recorder.durations.size(), 1u);
  EXPECT_EQ(recorder.durations[0], 6.0f);
  hostile.DestroyAllEntities();
}

struct zSKillRecorder {
  std::vector<zSVhProjectileKill> kills;
  void On(const zSVhProjectileKill& kill) { kills.push_back(kill); }
};

// The shot is told during the strike and not at the flush, since the recorder is read without one.
// A strike that leaves life, here 1 of 40, must not report anything.
TEST_F(zVhRunEntityDamage, AProjectileHearsOfTheKillItsStrikeMadeAndOfNoOther) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, small);
  scene.FlushDeferredCalls();
  zSKillRecorder recorder;
  zCVhProjectileSettings settings;
  zCVhProjectile shot(&settings, nullptr);
  shot.m_oKillCallback = zCVhProjectileKillCallback::Bind<&zSKillRecorder::On>(&recorder);
  zSVhCollisionHit hit = Strike(&shot, 39.0f, zCVhProjectile::GetStaticMetaClass());
  entity->OnHit({entity->m_pCollisionEntry, &hit});
  EXPECT_TRUE(recorder.kills.empty()) << "1 life left";
  // Without an update in between the second strike of the same shot would be ignored.
  entity->Update({0.1f, 0.1f});
  hit.m_fDamage = 1.0f;
  entity->OnHit({entity->m_pCollisionEntry, &hit});
  ASSERT_EQ(recorder.kills.size(), 1u) << "damage equal to the life left kills";
  EXPECT_EQ(recorder.kills[0].m_pKilled, entity);
  EXPECT_EQ(recorder.kills[0].m_pClass, zCVhRunEntity::GetStaticMetaClass());

  // A shot without a tally kills all the same.
  zCVhRunEntity* other = Spawn(hostile, small);
  scene.FlushDeferredCalls();
  zCVhProjectile plain(&settings, nullptr);
  // The hit is used again with another source. That shot has no callback set, so the kill must go
  // through without calling one, and the first shot's recorder stays at one entry.
  hit.m_pHitter = &plain;
  hit.m_fDamage = 100.0f;
  EXPECT_EQ(other->OnHit({other->m_pCollisionEntry, &hit}), 40.0f);
  EXPECT_EQ(other->m_fLife, 0.0f);
  EXPECT_EQ(recorder.kills.size(), 1u);
  hostile.DestroyAllEntities();
}

TEST_F(zVhRunEntityDamage, AStrikePlaysTheImpactEffectAndTheDeathTheDestructionEffect) {
  zCFxGo impact, destruction;
  for (zCFxGo* fx : {&impact, &destruction}) {
    fx->m_oSignal.Start(&scene);
    // Hidden at first, so that the later visibility can come only from the effect being played.
    fx->SetVisible(false);
  }
  // The effects are bound by hand in place of a lookup by name, and before the spawn, so the
  // entity finds them from its first hit on.
  small.m_pImpactFx.Bind(&impact, zGOPTR_ACTIVATION);
  small.m_pDestructionFx.Bind(&destruction, zGOPTR_ACTIVATION);
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, small);
  scene.FlushDeferredCalls();
  int source = 0;
  zSVhCollisionHit hit = Strike(&source, 10.0f);
  hit.m_v3Direction = zCVec3(0, 0, 1);
  entity->OnHit({entity->m_pCollisionEntry, &hit});
  EXPECT_TRUE(impact.IsPlaying());
  EXPECT_FALSE(destruction.IsPlaying()) << "30 life left";
  // 30 is exactly the life left. The destruction effect starts with the killing hit itself, before
  // the flush changes the state.
  entity->TakeDamage(30.0f);
  EXPECT_TRUE(destruction.IsPlaying());
  EXPECT_TRUE(destruction.IsVisible());
  hostile.DestroyAllEntities();
  // The effects are locals while the settings belong to the fixture, so the settings must let go
  // of them first.
  small.m_pImpactFx.Unbind(zGOPTR_ACTIVATION);
  small.m_pDestructionFx.Unbind(zGOPTR_ACTIVATION);
}

}  // namespace

namespace {

using zVhRunEntityFrame = zSEntityRun;

struct zSStatusEndRecorder {
  int calls = 0;
  void On(const void*) { ++calls; }
};

// The flash lasts 0.3 s and the ratio is taken before the frame's time is subtracted. The first
// update of 0.1 s therefore gives 1, the second 0.2 / 0.3, and a zero appears only one update
// after the time has run out.
TEST_F(zVhRunEntityFrame, TheFlashFadesOverItsTimeAndTheStatusTimerPostsItsEndOnce) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, big);
  scene.FlushDeferredCalls();
  entity->TakeDamage(1.0f);
  entity->Update({0.1f, 0.1f});
  EXPECT_FLOAT_EQ(entity->m_fImpactRatio, 1.0f) << "taken before the time runs down";
  entity->Update({0.1f, 0.2f});
  EXPECT_FLOAT_EQ(entity->m_fImpactRatio, 2.0f / 3.0f);
  // This long frame still shows the rest of the flash and ends its time, so the following short
  // one brings the ratio to 0.
  entity->Update({0.5f, 0.7f});
  entity->Update({0.1f, 0.8f});
  EXPECT_EQ(entity->m_fImpactRatio, 0.0f);

  zSStatusEndRecorder recorder;
  entity->m_oStatusEndCall = zCMemberCallback::Make<zSStatusEndRecorder, &zSStatusEndRecorder::On>(&recorder);
  entity->m_fStatusDuration = entity->m_fStatusTime = 0.25f;
  // The timer of 0.25 s runs out in the third frame, at 0 and not below. Two more frames follow,
  // which must not post the end again.
  for (int frame = 0; frame < 5; ++frame) entity->Update({0.1f, 1.0f});
  scene.FlushDeferredCalls();
  EXPECT_EQ(entity->m_fStatusTime, 0.0f);
  EXPECT_EQ(recorder.calls, 1);
  hostile.DestroyAllEntities();
}

// Lines are drawn when the settings ask for them, but the life bar depends on the life alone, so
// the entity must be at full life for the first drawing to be empty.
TEST_F(zVhRunEntityFrame, DebugDrawsWhatTheSettingsAskAndTheLifeBarOnlyWhileHurt) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, big);
  scene.FlushDeferredCalls();
  entity->m_v3Velocity = zCVec3(0, 0, 2);
  zCVhDebugDrawSettings settings;
  zCRecordingDrawer quiet;
  entity->DebugDraw(quiet, &settings);
  // No settings at all must be accepted and count as nothing asked for.
  entity->DebugDraw(quiet, nullptr);
  EXPECT_TRUE(quiet.calls.empty()) << "nothing asked, full life";

  settings.m_bLocomotion = true;
  settings.m_fSteeringScale = 3.0f;
  zCRecordingDrawer line;
  entity->DebugDraw(line, &settings);
  ASSERT_EQ(line.calls.size(), 1u);
  // The line ends at the position plus the velocity times the scale: 2 x 3 = 6 along z.
  EXPECT_EQ(line.calls[0].points[1], entity->m_v3Position + zCVec3(0, 0, 6));

  settings.m_bLocomotion = false;
  // 200 of 300 points are left, so the gauge is no longer hidden.
  entity->TakeDamage(100.0f);
  zCRecordingDrawer bar;
  entity->DebugDraw(bar, &settings);
  EXPECT_FALSE(bar.calls.empty()) << "the life bar of a hurt entity";
  hostile.DestroyAllEntities();
}

}  // namespace

namespace {

using zVhRunEntityVisuals = zSEntityRun;

// References of the dynamic archive bind to fresh resources of their class.
void AddResourceLoaders() {
  for (zIResourceManager* manager : {&zGetGeometryManager(), &zGetMaterialManager(), &zGetTextureManager(),
                                     &zGetLocalTextManager(), &zTestResourceManager<zCAnimSet>(), &zGetAnimationManager()})
    zAddResourceManagerAttribute(*manager);
}

// The entity's parameter of that uniform name in its override.
template <class T>
T* Param(zCVhRunEntity& entity, zCStringView name) {
  // The cast is not checked, so the type asked for must be that of the uniform. A name that is not
  // in the override gives null.
  return static_cast<T*>(entity.m_oMaterialOverride.m_oPxParams.FindParam(zShaderParamId(name)));
}

// Checks the two stages in turn: CreateVisuals makes the nodes and the body without a scene, and
// AttachToScene hangs them in it. The fixture's Spawn would attach first, so the steps are written
// out here.
TEST_F(zVhRunEntityVisuals, TheBodyHangsInTheSceneWithTheTransformTheFlashAndTheAlimColour) {
  AddResourceLoaders();
  big.m_rGeometryRef.Set(">DYN"_zl, "Hulk"_zl);
  big.m_oAlimColor = zCColor(0.5f, 0.25f, 1.0f, 1.0f);
  zCFactionGroup hostile(2);
  auto* entity = new zCVhRunEntity(&big);
  entity->m_pRunManager = &run;
  entity->CreateVisuals();
  ASSERT_NE(entity->m_pRootNode, nullptr);
  ASSERT_NE(entity->m_pBody, nullptr);
  EXPECT_FALSE(entity->m_bAnimated) << "a geometry without bones";
  EXPECT_EQ(entity->m_pBodyNode->GetParent(), entity->m_pRootNode);
  EXPECT_EQ(entity->m_pBody->GetMaterialOverride(0), &entity->m_oMaterialOverride);
  // The nodes exist already, but the body is given its node only on being attached.
  EXPECT_EQ(entity->m_pBody->m_pNode, nullptr) << "the body waits for the scene";
  entity->SetPosition(zCVec3(3, 0, 4));
  EXPECT_EQ(entity->m_pRootNode->GetPosition(), zCVec3(3, 0, 4));
  auto* alim = Param<zCVec4ShaderParam>(*entity, "u_inAlimColor"_zl);
  ASSERT_NE(alim, nullptr);
  EXPECT_EQ(alim->m_tValue, zCVec4(0.5f, 0.25f, 1.0f, 1.0f));

  // From here on the steps are those of Spawn, with the visuals already made.
  entity->m_pGroup = &hostile;
  hostile.AddEntity(entity);
  entity->AttachToScene();
  EXPECT_EQ(entity->m_pRootNode->GetParent(), &scene.m_oSceneGraph.m_oRoot);
  EXPECT_EQ(entity->m_pBody->m_pNode, entity->m_pBodyNode);
  zPostMemberCall(scene.m_oDeferredCalls, entity->m_oSpawnedCall, 0);
  scene.FlushDeferredCalls();
  ASSERT_TRUE(entity->IsInState(&zCVhRunEntity::StateAlive));

  // The frame carries what moved to the node, and the flash to the body's shader.
  entity->m_v3Position = zCVec3(5, 0, 6);
  // The rotation is set in the field directly, like the position above, so the node can only have
  // it from the update.
  zCQuaternion::SetLookRotation(zCVec3(0, 1, 0), zCVec3(1, 0, 0), entity->m_oRotation);
  entity->TakeDamage(1.0f);
  entity->Update({0.1f, 0.1f});
  EXPECT_EQ(entity->m_pRootNode->GetPosition(), zCVec3(5, 0, 6));
  EXPECT_EQ(entity->m_pRootNode->m_qRotation, entity->m_oRotation);
  auto* impact = Param<zCFloatShaderParam>(*entity, "u_inImpactRatio"_zl);
  ASSERT_NE(impact, nullptr);
  EXPECT_FLOAT_EQ(impact->m_tValue, 1.0f);
  // 0.2 s of the flash are left after the first update. This frame still shows them and ends the
  // time, and the next one writes 0 to the same parameter.
  entity->Update({0.3f, 0.4f});
  entity->Update({0.1f, 0.5f});
  EXPECT_EQ(impact->m_tValue, 0.0f);

  // Detaching takes the node, the body and the collision entry out but keeps them, so the pointers
  // can still be read until DestroyVisuals clears them.
  entity->DetachFromScene();
  EXPECT_EQ(entity->m_pRootNode->GetParent(), nullptr);
  EXPECT_EQ(entity->m_pBody->m_pNode, nullptr);
  EXPECT_EQ(run.m_oCollisionManager.GetLayer(11).m_uCount, 0u) << "deactivated: out of its layer";
  entity->DestroyVisuals();
  EXPECT_EQ(entity->m_pRootNode, nullptr);
  EXPECT_EQ(entity->m_pBody, nullptr);
  EXPECT_EQ(entity->m_pCollisionEntry, nullptr);
  // The parameters go as well, so pointers such as alim and impact must not be used after this.
  EXPECT_TRUE(entity->m_oMaterialOverride.m_oPxParams.UiGetParams().IsEmpty());
  hostile.DestroyAllEntities();
  big.m_rGeometryRef.Release();
}

// Spawn has posted the spawned call, and the visuals are torn down before the flush. The call
// points to the entity, so if it stayed queued it could run on an entity that is being taken
// apart.
TEST_F(zVhRunEntityVisuals, TornDownVisualsCancelTheCallsPostedToTheEntity) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, small);
  entity->CreateVisuals();
  entity->DestroyVisuals();
  scene.FlushDeferredCalls();
  EXPECT_TRUE(entity->IsInState(&zCVhRunEntity::StateSpawning)) << "the spawned call was dropped";
  hostile.DestroyAllEntities();
}

// Each living entity hangs a node under its group's first node, with kind 5 for a small body and 4
// for a big one, so a search by kind finds just one of the two.
TEST_F(zVhRunEntityVisuals, ALivingEntityIsFoundUnderItsGroupByItsSizeKindAndLeavesWhenDestroyed) {
  zCFactionGroup hostile(2);
  zCVhRunEntity* rock = Spawn(hostile, small, zCVec3(1, 0, 2));
  zCVhRunEntity* hulk = Spawn(hostile, big, zCVec3(-3, 0, 4));
  EXPECT_EQ(rock->m_oPositioningNode.m_pParent, nullptr) << "spawning entities are not in the index";
  scene.FlushDeferredCalls();
  hulk->m_v3Velocity = zCVec3(0, 0, -2);
  // The velocity reaches the node with the update, so the one set above would not be found without
  // it.
  hulk->Update({0.1f, 0.1f});
  struct Case {
    zCVhRunEntity* entity;
    zInt32 kind;
    zFloat radius;
  } const cases[] = {{rock, 5, 1.0f}, {hulk, 4, 2.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    zCVhGlobalPositioningNode::zCNodeArray found;
    zCVhGlobalPositioningNode::CollectByKind(&hostile.m_aoPositioningNodes[0], found, nullptr, c.kind);
    ASSERT_EQ(found.GetCount(), 1u);
    const zCVhGlobalPositioningNode& node = *found[0];
    EXPECT_EQ(node.m_pOwner, c.entity);
    EXPECT_EQ(node.m_pOwnerMetaClass, zCVhRunEntity::GetStaticMetaClass());
    EXPECT_EQ(node.m_fRadius, c.radius);
    EXPECT_EQ(node.m_v3Position, c.entity->m_v3Position);
    EXPECT_EQ(node.m_v3Direction, zCVec3(0, 0, 1)) << "the identity looks along +Z";
  }
  EXPECT_EQ(hulk->m_oPositioningNode.m_v3Velocity, zCVec3(0, 0, -2));
  // New nodes go to the front of the list, and the hulk was spawned second.
  EXPECT_EQ(hostile.m_aoPositioningNodes[0].m_oChildren.m_pFirst, &hulk->m_oPositioningNode) << "the newest first";
  // More than its 40 points, so the rock dies at the flush and leaves the index there, while the
  // hulk's node stays.
  rock->TakeDamage(100.0f);
  scene.FlushDeferredCalls();
  EXPECT_EQ(rock->m_oPositioningNode.m_pParent, nullptr);
  EXPECT_EQ(hostile.m_aoPositioningNodes[0].m_oChildren.m_uCount, 1u);
  hostile.DestroyAllEntities();
  EXPECT_EQ(hostile.m_aoPositioningNodes[0].m_oChildren.m_uCount, 0u) << "freed entities leave the index";
}

// The entity stands at the origin and its indicator 0.4 above it. The camera looks straight at
// that point, so the indicator must be centred on the middle of the 1920 x 1080 desktop, at 960
// and 540.
TEST_F(zVhRunEntityVisuals, TheIndicatorShowsTheStatusTimerOverTheEntityAndGoesWithTheEntity) {
  // The HUD's pictures are loaded by the run's HUD, not here: their absence is told, quietly.
  testing::internal::CaptureStderr();
  zCUIManager ui;
  auto* desktop = static_cast<zCUIDesktop*>(ui.CreateDesktop(nullptr));
  desktop->SetSize(1920, 1080);
  // Set before the layers are made, so that the test needs no cursor file.
  run.m_oHudManager.m_bReadsCursorFile = false;
  run.m_oHudManager.CreateLayers(desktop);
  zCVhRunCamera camera;
  camera.m_oCamera.SetEye(zCVec3(0, 0.4f, 10));
  camera.m_oCamera.LookAt(zCVec3(0, 0.4f, 0), true);
  run.m_pCamera = &camera;
  zCFactionGroup hostile(2);
  zCVhRunEntity* entity = Spawn(hostile, big);
  scene.FlushDeferredCalls();
  zCVhActionIndicator* indicator = entity->m_pIndicator;
  ASSERT_NE(indicator, nullptr);
  EXPECT_EQ(indicator->GetParent(), run.m_oHudManager.GetLayer("BackLayer"_zl));
  EXPECT_EQ(indicator->m_pHudManager, &run.m_oHudManager);
  EXPECT_STREQ(indicator->m_arPictures[zCVhActionIndicator::Base].m_sStream.GetText(),
               "UI\\PictosActions56x56\\outoforder.png");
  EXPECT_STREQ(indicator->m_arPictures[zCVhActionIndicator::Ring].m_sStream.GetText(),
               "UI\\PictosActions56x56\\arc-full.png");
  entity->Update({0.1f, 0.1f});
  EXPECT_FALSE(indicator->IsVisible()) << "no status running";

  // A status of 2 s less one frame of 0.5 s leaves 1.5 s, and 1.5 / 2 gives the progress of 0.75.
  entity->m_fStatusDuration = entity->m_fStatusTime = 2.0f;
  entity->Update({0.5f, 0.6f});
  EXPECT_TRUE(indicator->IsVisible());
  EXPECT_FLOAT_EQ(indicator->m_fProgress, 0.75f);
  EXPECT_NEAR(indicator->GetX() + indicator->GetWidth() * 0.5f, 960.0f, 1.0f) << "0.4 over the entity, on the screen";
  EXPECT_NEAR(indicator->GetY() + indicator->GetHeight() * 0.5f, 540.0f, 1.0f);
  // Four frames of 0.5 s are more than the 1.5 s left, so the timer has ended before the last
  // frame.
  for (int frame = 0; frame < 4; ++frame) entity->Update({0.5f, 1.0f});
  EXPECT_FALSE(indicator->IsVisible()) << "the status ran out";

  entity->DetachFromScene();
  EXPECT_EQ(entity->m_pIndicator, nullptr);
  EXPECT_FALSE(run.m_oHudManager.GetLayer("BackLayer"_zl)->HasChildren());
  hostile.DestroyAllEntities();
  // The camera and the user interface are locals while the run belongs to the fixture. The run
  // must give up both before the test returns, and the layers go after the entity whose indicator
  // hung in one of them.
  run.m_pCamera = nullptr;
  run.m_oHudManager.DestroyLayers();
  testing::internal::GetCapturedStderr();
}

// All resources are named in the dynamic archive, so they load without files. Loading again must
// neither replace a bound resource nor register the name with its table a second time, since a
// double entry would outlast a single removal.
TEST(zVhRunEntitySettingsResources, LoadOnlyWhatIsNotLoadedTheNameFollowsItsTableAndAllIsLetGo) {
  PrepareSettingsClasses();
  AddResourceLoaders();
  zCVhRunEntitySettings settings;
  settings.m_rEnableTex.Set(">DYN"_zl, "On"_zl);
  settings.m_rDisableTex.Set(">DYN"_zl, "Off"_zl);
  settings.m_rGeometryRef.Set(">DYN"_zl, "Rock"_zl);
  settings.m_rMaterialRef.Set(">DYN"_zl, "Rock"_zl);
  settings.m_arEntityLifeStateTex[2].Set(">DYN"_zl, "Hurt"_zl);
  settings.m_lsRunEntityName.m_oTable.Set(">DYN"_zl, "Names"_zl);
  // Each named resource, and the name's table, bound or not.
  const auto bound = [&settings] {
    // Asks the references anew at each call, so the same list serves before and after Unregister.
    return std::vector<bool>{settings.m_rEnableTex.IsBound(),   settings.m_rDisableTex.IsBound(),
                             settings.m_rGeometryRef.IsBound(), settings.m_rMaterialRef.IsBound(),
                             settings.m_arEntityLifeStateTex[2].IsBound(), settings.m_lsRunEntityName.m_oTable.IsBound()};
  };
  // Register loads the resources by itself; the direct LoadResources call further down is the
  // repeated one.
  settings.Register(nullptr);
  EXPECT_EQ(bound(), std::vector<bool>(6, true));
  EXPECT_FALSE(settings.m_arEntityLifeStateTex[0].IsBound()) << "an empty picture stays empty";
  ASSERT_TRUE(settings.m_lsRunEntityName.m_oTable.IsBound());
  zCLocalText* table = settings.m_lsRunEntityName.m_oTable.Get();
  EXPECT_EQ(table->m_aListeners.GetCount(), 1u) << "the name listens to its table's reloads";
  // The address is kept to show that the second load leaves the same object bound.
  const zIResource* geometry = settings.m_rGeometryRef.Peek();
  settings.LoadResources();
  EXPECT_EQ(settings.m_rGeometryRef.Peek(), geometry) << "loaded once";
  EXPECT_EQ(table->m_aListeners.GetCount(), 1u) << "listening once";

  // Table is not used after this line, as the settings held a reference to it and have let it go.
  settings.Unregister(nullptr);
  EXPECT_EQ(bound(), std::vector<bool>(6, false));
}

}  // namespace
