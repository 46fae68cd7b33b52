// The small saved records many run objects embed: the debug-draw switches and the steering
// definitions.
#include "game/run/zVhDebugDrawSettings.h"
#include "game/run/zVhSteeringDef.h"
#include "game/run/zVhTrailSettings.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zValueHolder.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// The meta classes are requested before the lister runs the static constructors. Each test that
// loads or saves calls this itself, so it also works when run alone or after another test.
void PrepareRunSettingsClasses() {
  zCVhDebugDrawSettings::GetStaticMetaClass();
  zCVhSteeringDef::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A record of the class at the stored minor version holding the given field lines.
std::string RunSettingsText(const char* pszClass, unsigned uId, int minor, const std::string& fields) {
  // The text is both loaded and compared with what the saver writes, so tabs, line ends and digits
  // must match exactly. The id appears in decimal: 0x2a5be4a is written as 44416586.
  return "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=" + std::string(pszClass) + "[" + std::to_string(uId) +
         "](1." + std::to_string(minor) + ")|zISerializable[1941868](1.0)|\n{\n" + fields + "}\n";
}

// Every switch flipped from its default, so a field a version should not read shows.
std::string DebugDrawFields(int minor) {
  std::string text;
  // The field of 1.2 stands at the front, while those of 1.3 and 1.4 follow at the end; the order
  // of the lines is the layout's, not the order of the versions.
  if (minor >= 2) text += "\tbool|m_bHideMesh=1\n";
  text +=
      "\tbool|m_bCollision=1\n\tbool|m_bGpn=1\n\tfloat|m_fSteeringScale=2.500000\n\tbool|m_bSteering=1\n"
      "\tbool|m_bLocomotion=1\n\tbool|m_bAttack=1\n";
  if (minor >= 3) text += "\tbool|m_bAttackData=1\n";
  // Written as 0 because this switch is on by default, unlike the others.
  if (minor >= 4) text += "\tbool|m_bDrawPath=0\n";
  return text;
}

std::string DebugDrawText(int minor) { return RunSettingsText("zCVhDebugDrawSettings", 0x2c2f4f3, minor, DebugDrawFields(minor)); }

// The version and cut tests below rely on these defaults to tell a field that was read from one
// left alone.
TEST(zVhDebugDrawSettings, DefaultsDrawOnlyThePathAtScaleOne) {
  const zCVhDebugDrawSettings s;
  EXPECT_FALSE(s.m_bHideMesh || s.m_bCollision || s.m_bGpn || s.m_bSteering || s.m_bLocomotion || s.m_bAttack ||
               s.m_bAttackData);
  EXPECT_TRUE(s.m_bDrawPath);
  EXPECT_EQ(s.m_fSteeringScale, 1.0f);
}

TEST(zVhDebugDrawSettings, RoundTripsInBothFormatsAndSavesTheCurrentLayout) {
  PrepareRunSettingsClasses();
  zCVhDebugDrawSettings source;
  ASSERT_TRUE(zTestLoadText(source, DebugDrawText(4)));
  // Saving what was loaded from 1.4 must give the same text, which pins the field order and the
  // version written.
  EXPECT_EQ(zTestSaveText(source), DebugDrawText(4));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    // A new record starts from the defaults, and the values checked below differ from them, so
    // they can only come from the loaded data.
    zCVhDebugDrawSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_TRUE(loaded.m_bHideMesh && loaded.m_bAttackData && loaded.m_bLocomotion);
    EXPECT_FALSE(loaded.m_bDrawPath);
    EXPECT_EQ(loaded.m_fSteeringScale, 2.5f);
  }
}

TEST(zVhDebugDrawSettings, EachStoredVersionReadsExactlyItsOwnSwitches) {
  PrepareRunSettingsClasses();
  // Minor 0 and 1 share one layout here: neither m_bHideMesh, m_bAttackData nor m_bDrawPath is in
  // the text, so all three keep their defaults.
  for (int minor = 0; minor <= 4; ++minor) {
    SCOPED_TRACE(minor);
    zCVhDebugDrawSettings loaded;
    ASSERT_TRUE(zTestLoadText(loaded, DebugDrawText(minor)));
    EXPECT_EQ(loaded.m_bHideMesh, minor >= 2);
    EXPECT_TRUE(loaded.m_bCollision && loaded.m_bGpn && loaded.m_bSteering && loaded.m_bAttack);
    EXPECT_EQ(loaded.m_fSteeringScale, 2.5f);
    EXPECT_EQ(loaded.m_bAttackData, minor >= 3);
    EXPECT_EQ(loaded.m_bDrawPath, minor < 4) << "files before 1.4 keep the path drawn";
  }
}

TEST(zVhDebugDrawSettings, CutInputFailsWithOneErrorLineAndLeavesTheRecord) {
  PrepareRunSettingsClasses();
  zCVhDebugDrawSettings source;
  ASSERT_TRUE(zTestLoadText(source, DebugDrawText(4)));
  zExpectEveryCutFailsWithOneErrorLine(source);
  const std::string bytes = zTestSaveBinary(source);
  // Covers each proper prefix, from no bytes up to one byte short of the whole record.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCVhDebugDrawSettings loaded;
    // A failed load reports to stderr; capturing keeps these lines out of the test's output. Each
    // capture must be ended by GetCapturedStderr before the next begins.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut)));
    testing::internal::GetCapturedStderr();
    // The source has m_bCollision on and m_bDrawPath off, the reverse of the defaults, so values
    // copied before the failure would show in one of them.
    EXPECT_FALSE(loaded.m_bCollision);
    EXPECT_TRUE(loaded.m_bDrawPath);
  }
}

// Minor 0 holds the radius and weight alone. The angle of 1.1 and the circle flag of 1.2 go in
// front of them, the security of 1.3 behind.
std::string SteeringFields(int minor) {
  std::string text;
  if (minor >= 1) text += "\tfloat|m_fAngle=1.500000\n";
  if (minor >= 2) text += "\tbool|m_bFullCircle=0\n";
  text += "\tfloat|m_fRadius=4.000000\n\tfloat|m_fWeight=0.500000\n";
  if (minor >= 3) text += "\tfloat|m_fSecurity=2.000000\n";
  return text;
}

std::string SteeringText(int minor) {
  return RunSettingsText("zCVhSteeringDef", 0x2a5be4a, minor, SteeringFields(minor));
}

TEST(zVhSteeringDef, RoundTripsInBothFormatsWithTheAngleFirst) {
  PrepareRunSettingsClasses();
  zCVhSteeringDef source;
  source.m_fAngle = 1.5f;
  source.m_bFullCircle = false;
  source.m_fRadius = 4.0f;
  source.m_fWeight = 0.5f;
  source.m_fSecurity = 2.0f;
  // The source is filled member by member, not loaded, so the saved layout is checked without
  // relying on the reader.
  EXPECT_EQ(zTestSaveText(source), SteeringText(3));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhSteeringDef loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_FALSE(loaded.m_bFullCircle);
    EXPECT_EQ(loaded.m_fAngle, 1.5f);
    EXPECT_EQ(loaded.m_fRadius, 4.0f);
    EXPECT_EQ(loaded.m_fWeight, 0.5f);
    EXPECT_EQ(loaded.m_fSecurity, 2.0f);
  }
}

TEST(zVhSteeringDef, OlderVersionsKeepTheDefaultsOfTheFieldsTheyLack) {
  PrepareRunSettingsClasses();
  for (int minor = 0; minor <= 3; ++minor) {
    SCOPED_TRACE(minor);
    zCVhSteeringDef loaded;
    ASSERT_TRUE(zTestLoadText(loaded, SteeringText(minor)));
    // 6.2831855 is a full turn in radians. At minor 1 the angle is read as 1.5 while the circle
    // flag, not yet stored, stays true.
    EXPECT_EQ(loaded.m_fAngle, minor >= 1 ? 1.5f : 6.2831855f);
    EXPECT_EQ(loaded.m_bFullCircle, minor < 2);
    EXPECT_EQ(loaded.m_fRadius, 4.0f);
    EXPECT_EQ(loaded.m_fWeight, 0.5f);
    EXPECT_EQ(loaded.m_fSecurity, minor >= 3 ? 2.0f : 0.0f);
  }
}

TEST(zVhSteeringDef, CutInputFailsWithOneErrorLineAndLeavesTheDefinition) {
  PrepareRunSettingsClasses();
  zCVhSteeringDef source;
  ASSERT_TRUE(zTestLoadText(source, SteeringText(3)));
  zExpectEveryCutFailsWithOneErrorLine(source);
  const std::string bytes = zTestSaveBinary(source);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCVhSteeringDef loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut)));
    testing::internal::GetCapturedStderr();
    // The source has radius 4 and the circle flag off; the defaults 10 and true must survive a
    // load that fails at any length.
    EXPECT_EQ(loaded.m_fRadius, 10.0f);
    EXPECT_TRUE(loaded.m_bFullCircle);
  }
}

}  // namespace

// The editor shows the settings' lengths, times and angles in their units and keeps the view cone
// within a full turn and a trail's half width within 10 m; loading leaves values as saved.
TEST(zVhRunSettingsEditor, FieldsCarryTheirUnitsAndTheEditorKeepsTheRanges) {
  // PrepareRunSettingsClasses does not name the trail settings, so their meta class is requested
  // before it runs the static constructors.
  zCVhTrailSettings::GetStaticMetaClass();
  PrepareRunSettingsClasses();
  struct Case {
    const zCMetaClass* meta;
    const char* name;
    const zSPhysicalUnit* unit;
    zFloat high;  // what an edit of 100 becomes
  } const cases[] = {
      {zCVhSteeringDef::GetStaticMetaClass(), "m_fAngle", &zUnitRadian, 6.2831855f},
      {zCVhSteeringDef::GetStaticMetaClass(), "m_fRadius", &zUnitMeter, 100.0f},
      {zCVhSteeringDef::GetStaticMetaClass(), "m_fSecurity", &zUnitMeter, 100.0f},
      {zCVhTrailSettings::GetStaticMetaClass(), "m_fPersistence", &zUnitSecond, 100.0f},
      {zCVhTrailSettings::GetStaticMetaClass(), "m_fSegmentLengthMax", &zUnitMeter, 100.0f},
      {zCVhTrailSettings::GetStaticMetaClass(), "m_fHalfWidth", &zUnitMeter, 10.0f},
  };
  // Each field is given 100. Fields without a lower limit keep it, the angle is brought down to
  // 6.2831855 and the half width to 10.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const zCMetaMember* member = zTestFindOwnMember(*c.meta, c.name);
    ASSERT_NE(member, nullptr);
    EXPECT_EQ(member->GetUnits().storage, c.unit);
    zCVhSteeringDef def;
    zCVhTrailSettings trail;
    // Both arms become void* so that one expression can pick either object; its start is the base
    // for the field offset used below.
    void* object = c.meta == zCVhSteeringDef::GetStaticMetaClass() ? static_cast<void*>(&def) : &trail;
    zFloat given = 100.0f;
    // Setting reports success even when the value is limited, so only the stored value shows what
    // happened.
    ASSERT_TRUE(zSetMemberValue(*member, object, zCValueHolder(zTMetaTypeOf<zFloat>(), &given, false), -1));
    zFloat stored = 0.0f;
    // Reads the float straight from the object by the field's offset, without going through
    // reflection's own getter. The cast to zCMetaField requires that each name in the table is a
    // data field.
    std::memcpy(&stored, static_cast<char*>(object) + static_cast<const zCMetaField*>(member)->GetOffset(), sizeof(stored));
    EXPECT_EQ(stored, c.high);
  }
}
