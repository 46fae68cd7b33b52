/*
 * Checks that projectile settings survive a save and load in the test formats, and that a record
 * of an older minor version sets just the fields it holds. Helpers fill an object with values
 * unlike the defaults, save it or spell out its text, then relabel the record and cut or insert
 * lines to imitate an older version. The result is loaded into another object and compared field
 * by field, so a skipped or misread field shows up as a default or a wrong value. Input that is
 * cut short has to be refused without changing the target. Each test prepares the reflection
 * classes before it saves or loads.
 */
#include "game/run/zVhProjectileSettings.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhRunCollision.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>
#include <string>

namespace {

// The metaclasses are requested first and the static constructors run last, so that the pass
// covers all six classes. The collision settings are included because old records embed one,
// although current settings no longer store it.
void PrepareClasses() {
  zCVhProjectileSettings::GetStaticMetaClass();
  zCVhProjectileLaserSettings::GetStaticMetaClass();
  zCVhProjectileTorpedoSettings::GetStaticMetaClass();
  zCVhProjectileMissileSettings::GetStaticMetaClass();
  zCVhTrailSettings::GetStaticMetaClass();
  zCVhCollisionSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// Every value here differs from the default that the tests expect on a fresh object, for instance
// 7 against 5 for the explosion radius, so a field that a load skips can be told from one it read.
// The impact effect is left to the caller. Returning the argument lets a test chain a further
// setting or pass the result straight on.
zCVhProjectileSettings& Filled(zCVhProjectileSettings& s) {
  s.m_fDamagePoint = 3.5f;
  s.m_bExplosive = true;
  s.m_fExplosionRadius = 7.0f;
  s.m_fExplosionDamage = 12.0f;
  s.m_bIonDamage = true;
  s.m_fOutOfOrderDuration = 4.0f;
  return s;
}

// Expects the values of Filled for the fields that the given minor version holds and the class
// defaults for the rest. With version 3 the explosion is on with 7 and 12, while ion damage stays
// false and its duration stays 2. The damage is in every version, so it is compared without a
// condition.
void ExpectDefaultsFrom(const zCVhProjectileSettings& s, int version) {
  EXPECT_EQ(s.m_fDamagePoint, 3.5f);
  EXPECT_EQ(s.m_bExplosive, version >= 3);
  EXPECT_EQ(s.m_fExplosionRadius, version >= 3 ? 7.0f : 5.0f);
  EXPECT_EQ(s.m_fExplosionDamage, version >= 3 ? 12.0f : 10.0f);
  EXPECT_EQ(s.m_bIonDamage, version >= 4);
  EXPECT_EQ(s.m_fOutOfOrderDuration, version >= 4 ? 4.0f : 2.0f);
}

// A settings record of a minor version as files of that version hold it; extra is put after the
// damage, where the first version kept its collision circle.
std::string SettingsText(int version, const std::string& extra = "") {
  std::string text = "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=zCVhProjectileSettings[45998176](1." +
                     std::to_string(version) + ")|zISerializable[1941868](1.0)|\n{\n\tfloat|m_fDamagePoint=3.500000\n" +
                     extra;
  // Each later version only appends to the record, so the conditions accumulate: version 3 gets
  // the effect name and the explosion, but not the ion damage.
  if (version >= 2) text += "\t\tint|iVersion=2\n\t\ttxt|m_sTargetName=Boom\n";
  if (version >= 3) text += "\tbool|m_bExplosive=1\n\tfloat|m_fExplosionRadius=7.000000\n\tfloat|m_fExplosionDamage=12.000000\n";
  if (version >= 4) text += "\tbool|m_bIonDamage=1\n\tfloat|m_fOutOfOrderDuration=4.000000\n";
  return text + "}\n";
}

// The collision circle of the first files, as they stored it.
const std::string kOldCircle =
    "\toSettings=zCVhCollisionSettings[45971176](1.1)|zISerializable[1941868](1.0)|\n\t{\n"
    "\t\tfloat|m_fRadius=2.500000\n\t\tfloat|m_fWeightFactor=3.000000\n\t\tfloat|m_fBounceFactor=0.500000\n"
    "\t\tbool|m_bStatic=1\n\t}\n";

// The effect is saved as a target name alone, so the loaded object has to give back "Boom" without
// any effect having been bound.
TEST(zVhProjectileSettings, RoundTripsInBothFormatsAndSavesTheImpactEffectByName) {
  PrepareClasses();
  zCVhProjectileSettings source;
  Filled(source).m_pImpactFx.SetTargetName("Boom"_zl);
  // This exact comparison ties the handwritten text to what the saver writes. The older records in
  // the next test come from the same helper, so they rest on a layout proven here.
  EXPECT_EQ(zTestSaveText(source), SettingsText(4));
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhProjectileSettings loaded;
    // Save and load come from the same table entry, so each format reads its own output.
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    ExpectDefaultsFrom(loaded, 4);
    EXPECT_EQ(loaded.m_pImpactFx.GetTargetName(), "Boom"_zl);
  }
}

// The refused cases matter as much as the accepted ones: a reader that merely tolerated a missing
// or surplus circle would pass the good records and still be wrong about which version owns which
// member.
TEST(zVhProjectileSettings, EachVersionReadsExactlyItsOwnFields) {
  PrepareClasses();
  const struct {
    const char* name;
    int version;
    std::string text;
    bool ok;
  } cases[] = {
      {"1.0 with its collision circle", 0, SettingsText(0, kOldCircle), true},
      {"1.0 without it is cut short", 0, SettingsText(0), false},
      {"1.1 has no circle", 1, SettingsText(1), true},
      {"1.1 with a circle has members too many", 1, SettingsText(1, kOldCircle), false},
      {"1.2 adds the impact effect", 2, SettingsText(2), true},
      {"1.3 adds the explosion", 3, SettingsText(3), true},
      {"1.4 adds the ion damage", 4, SettingsText(4), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhProjectileSettings loaded;
    // The capture has to end before the assertion below, because a failed ASSERT leaves the test
    // at once and would otherwise leave stderr captured.
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ok, c.ok) << errors;
    if (!ok) {
      EXPECT_LE(zTestErrorLines(errors), 1) << errors;
      // A refused record has no loaded values to compare, so the loop moves to the next case.
      continue;
    }
    ExpectDefaultsFrom(loaded, c.version);
    // Versions 0 and 1 carry no effect, so the name stays empty as on a fresh object.
    EXPECT_EQ(loaded.m_pImpactFx.GetTargetName(), c.version >= 2 ? "Boom"_zl : ""_zl);
  }
}

TEST(zVhProjectileSettings, TruncatedInputFailsWithOneErrorLineAndLeavesTheObject) {
  PrepareClasses();
  zCVhProjectileSettings source;
  zExpectEveryCutFailsWithOneErrorLine(Filled(source));
  const std::string bytes = zTestSaveBinary(source);
  // The loop stops one byte short of the full size, because the complete record is valid and would
  // load.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCVhProjectileSettings loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut)));
    // The text is thrown away, but the call is still needed: it ends this round's capture so that
    // the next round can start its own.
    testing::internal::GetCapturedStderr();
    // The source holds 3.5 and 4 in these two fields, near the start and at the end of the record,
    // so a load that wrote fields before noticing the cut would show here.
    EXPECT_EQ(loaded.m_fDamagePoint, 1.0f) << "a refused load leaves the object as it was";
    EXPECT_EQ(loaded.m_fOutOfOrderDuration, 2.0f);
  }
}

}  // namespace

namespace {

// A laser record of a minor version: the base fields as 1.4 holds them, then its own.
std::string LaserText(int version) {
  // Starts from a default laser, so the saved death ray flag is 0, which the erase below relies
  // on.
  std::string text = zTestSaveText(*std::make_unique<zCVhProjectileLaserSettings>());
  const std::string from = "zCVhProjectileLaserSettings[48464376](1.2)";
  EXPECT_NE(text.find(from), std::string::npos) << text;
  text.replace(text.find(from), from.size(), "zCVhProjectileLaserSettings[48464376](1." + std::to_string(version) + ")");
  // The searched line is exactly 20 characters with its tab and newline, so the erase removes that
  // whole line and nothing of its neighbours.
  if (version < 2) text.erase(text.find("\tbool|m_bDeathRay=0\n"), 20);
  return text;
}

TEST(zVhProjectileLaserSettings, RoundTripsAndOnlyVersion2OnHoldsTheDeathRay) {
  PrepareClasses();
  zCVhProjectileLaserSettings source;
  Filled(source);
  source.m_fSpeed = 80.0f;
  source.m_fRange = 12.0f;
  source.m_bDeathRay = true;
  source.m_oTrailSettings.m_fHalfWidth = 0.75f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhProjectileLaserSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    ExpectDefaultsFrom(loaded, 4);
    EXPECT_EQ(loaded.m_fSpeed, 80.0f);
    EXPECT_EQ(loaded.m_fRange, 12.0f);
    EXPECT_TRUE(loaded.m_bDeathRay);
    EXPECT_EQ(loaded.m_oTrailSettings.m_fHalfWidth, 0.75f);
  }
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    zCVhProjectileLaserSettings loaded;
    // The flag is set against the 0 in the record. Reading 1.2 turns it false, while 1.1 has no
    // such line and leaves it true; starting from the default false, both would look alike.
    loaded.m_bDeathRay = true;
    ASSERT_TRUE(zTestLoadText(loaded, LaserText(version)));
    EXPECT_EQ(loaded.m_bDeathRay, version < 2) << "1.1 leaves the flag alone, 1.2 reads it";
  }
}

TEST(zVhProjectileLaserSettings, TruncatedInputFailsWithOneErrorLine) {
  PrepareClasses();
  zCVhProjectileLaserSettings source;
  zExpectEveryCutFailsWithOneErrorLine(source, 4);
}

}  // namespace

namespace {

// Finds the last newline at or before the position and steps past it. On the first line rfind
// gives npos, and adding one wraps to 0, the start of the text.
size_t LineStart(const std::string& text, size_t at) { return text.rfind('\n', at) + 1; }

// A record saved at the class's version, relabelled as an older minor version and with the lines
// that version does not hold taken out (and any it alone holds put in before `before`).
std::string OlderText(zISerializable& source, const std::string& label, int newest, int version,
                      const std::vector<std::string>& absent, const std::string& before = "",
                      const std::string& extra = "") {
  std::string text = zTestSaveText(source);
  const std::string from = label + "(1." + std::to_string(newest) + ")";
  // Fails early if the class label or its newest version has changed, as the replacement needs
  // this text to be there.
  EXPECT_NE(text.find(from), std::string::npos) << text;
  text.replace(text.find(from), from.size(), label + "(1." + std::to_string(version) + ")");
  for (const std::string& line : absent) {
    const size_t at = text.find(line);
    EXPECT_NE(at, std::string::npos) << line;
    // The start is one past the preceding newline and the length is the distance between the two
    // newlines, so the line goes together with its own newline. With newlines at 10 and 25, 15
    // characters from 11 on are erased.
    if (at != std::string::npos) text.erase(text.rfind('\n', at) + 1, text.find('\n', at) - text.rfind('\n', at));
  }
  // The extra text goes in at the start of the first line containing the marker, so it must bring
  // its own newline. Without a marker, extra is ignored.
  if (!before.empty()) text.insert(text.rfind('\n', text.find(before)) + 1, extra);
  return text;
}

// Sets the base fields through Filled and then the missile's own, again unlike the defaults: 60
// against 100 for the altitude, true against false for the sky flag.
zCVhProjectileMissileSettings& FilledMissile(zCVhProjectileMissileSettings& m) {
  Filled(m);
  m.m_fEjectSpeed = 4.0f;
  m.m_fEjectDuration = 1.5f;
  m.m_fCruiseSpeed = 20.0f;
  m.m_fPropulsionRatio = 2.0f;
  m.m_fTargetingRatio = 0.5f;
  m.m_bFromTheSky = true;
  m.m_fFromTheSkyAltitude = 60.0f;
  m.m_pParticleTrailFx.SetTargetName("Smoke"_zl);
  m.m_oTrailSettings.m_fHalfWidth = 0.5f;
  return m;
}

// The base is always expected at version 4, because relabelling changes just the missile's own
// version and leaves the base fields in the record. Without the sky fields the altitude falls back
// to 100, not the 60 of the source.
void ExpectMissile(const zCVhProjectileMissileSettings& m, bool fromTheSky) {
  ExpectDefaultsFrom(m, 4);
  EXPECT_EQ(m.m_fEjectSpeed, 4.0f);
  EXPECT_EQ(m.m_fEjectDuration, 1.5f);
  EXPECT_EQ(m.m_fCruiseSpeed, 20.0f);
  EXPECT_EQ(m.m_fPropulsionRatio, 2.0f);
  EXPECT_EQ(m.m_fTargetingRatio, 0.5f);
  EXPECT_EQ(m.m_bFromTheSky, fromTheSky);
  EXPECT_EQ(m.m_fFromTheSkyAltitude, fromTheSky ? 60.0f : 100.0f);
  EXPECT_EQ(m.m_pParticleTrailFx.GetTargetName(), "Smoke"_zl) << "the fields after the dropped ones are in step";
  EXPECT_EQ(m.m_oTrailSettings.m_fHalfWidth, 0.5f);
}

// The collision circle that missiles of 1.3 and older stored, under no name.
const std::string kUnnamedCircle =
    "\t=zCVhCollisionSettings[45971176](1.3)|zISerializable[1941868](1.0)|\n\t{\n"
    "\t\tfloat|m_fRadius=2.500000\n\t\tfloat|m_fWeightFactor=3.000000\n\t\tfloat|m_fBounceFactor=0.500000\n"
    "\t\tbool|m_bStatic=1\n\t}\n";

TEST(zVhProjectileMissileSettings, RoundTripsInBothFormats) {
  PrepareClasses();
  zCVhProjectileMissileSettings source;
  FilledMissile(source);
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhProjectileMissileSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    ExpectMissile(loaded, true);
  }
}

TEST(zVhProjectileMissileSettings, OlderVersionsReadExactlyTheirFields) {
  PrepareClasses();
  zCVhProjectileMissileSettings source;
  FilledMissile(source);
  const std::string label = "zCVhProjectileMissileSettings[44578776]";
  // The trailing equals signs make each fragment match its own member, as the lookup takes the
  // first line that contains it.
  const std::vector<std::string> noSky = {"m_bFromTheSky=", "m_fFromTheSkyAltitude="};
  const struct {
    const char* name;
    std::string text;
    bool ok;
  } cases[] = {
      {"1.4 holds no from-the-sky fields", OlderText(source, label, 5, 4, noSky), true},
      {"1.3 holds an unnamed collision circle, dropped", OlderText(source, label, 5, 3, noSky, "m_sArchive=", kUnnamedCircle), true},
      {"1.3 without the circle is out of step", OlderText(source, label, 5, 3, noSky), false},
      {"1.4 with a circle is out of step", OlderText(source, label, 5, 4, noSky, "m_sArchive=", kUnnamedCircle), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    zCVhProjectileMissileSettings loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, c.text);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(ok, c.ok) << errors << c.text;
    if (ok) ExpectMissile(loaded, false);
    else EXPECT_LE(zTestErrorLines(errors), 1) << errors;
  }
}

// Older torpedo records are made by cutting the tail off a current one, since the later versions
// added their fields at the end.
TEST(zVhProjectileTorpedoSettings, RoundTripsAndOlderVersionsReadExactlyTheirFields) {
  PrepareClasses();
  zCVhProjectileTorpedoSettings source;
  Filled(source);
  source.m_fSpeed = 40.0f;
  source.m_fRange = 25.0f;
  source.m_pParticleTrailFx.SetTargetName("Smoke"_zl);
  source.m_oTrailSettings.m_fHalfWidth = 0.5f;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhProjectileTorpedoSettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    ExpectDefaultsFrom(loaded, 4);
    EXPECT_EQ(loaded.m_fSpeed, 40.0f);
    EXPECT_EQ(loaded.m_fRange, 25.0f);
    EXPECT_EQ(loaded.m_pParticleTrailFx.GetTargetName(), "Smoke"_zl);
    EXPECT_EQ(loaded.m_oTrailSettings.m_fHalfWidth, 0.5f);
  }
  // The torpedo's own record after the range: geometry (3 lines), material (3), trail effect (2),
  // trail (to the end). 1.2 ends before the trail, 1.1 holds the geometry alone.
  const std::string label = "zCVhProjectileTorpedoSettings[48682246]";
  const std::string full = zTestSaveText(source);
  const size_t geometry = LineStart(full, full.find("m_sArchive="));
  // The search resumes 20 characters into the geometry's first line, past the match already found;
  // from the line start it would return the geometry again.
  const size_t material = LineStart(full, full.find("m_sArchive=", geometry + 20));
  const size_t trail = LineStart(full, full.find("u16Version="));
  // The last closing brace is the record's own. It is joined back on after the cut, so the
  // shortened record still ends properly.
  const size_t end = full.rfind("}\n");
  for (int version : {1, 2}) {
    SCOPED_TRACE(version);
    std::string record = full.substr(0, version >= 2 ? trail : material) + full.substr(end);
    // The 5 added to the label length covers "(1.3)", so the old version is replaced along with
    // its brackets.
    record.replace(record.find(label + "(1.3)"), label.size() + 5, label + "(1." + std::to_string(version) + ")");
    zCVhProjectileTorpedoSettings loaded;
    // A name set beforehand shows the difference between not reading the effect and reading an
    // empty one: 1.1 must leave "Kept", 1.2 must replace it with "Smoke".
    loaded.m_pParticleTrailFx.SetTargetName("Kept"_zl);
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, record);
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << errors << record;
    EXPECT_EQ(loaded.m_fRange, 25.0f);
    EXPECT_EQ(loaded.m_pParticleTrailFx.GetTargetName(), version >= 2 ? "Smoke"_zl : "Kept"_zl);
    EXPECT_EQ(loaded.m_oTrailSettings.m_fHalfWidth, 0.2f) << "no trail before 1.3";
  }
}

TEST(zVhProjectileBodySettings, TruncatedInputFailsWithOneErrorLine) {
  PrepareClasses();
  zCVhProjectileTorpedoSettings torpedo;
  zExpectEveryCutFailsWithOneErrorLine(torpedo, 4);
  zCVhProjectileMissileSettings missile;
  zExpectEveryCutFailsWithOneErrorLine(FilledMissile(missile), 4);
  const std::string bytes = zTestSaveBinary(missile);
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    zCVhProjectileMissileSettings loaded;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(zTestLoadBinary(loaded, bytes.substr(0, cut)));
    testing::internal::GetCapturedStderr();
    // The source holds 4, true and "Smoke" here, so these defaults show that nothing was taken
    // over from a partial record.
    EXPECT_EQ(loaded.m_fEjectSpeed, 3.0f) << "a refused load leaves the object as it was";
    EXPECT_FALSE(loaded.m_bFromTheSky);
    EXPECT_EQ(loaded.m_pParticleTrailFx.GetTargetName(), ""_zl);
  }
}

TEST(zVhProjectileBodySettings, TheGeometrySetterTakesTheNamesAndTheNullFlag) {
  PrepareClasses();
  zCVhProjectileTorpedoSettings torpedo;
  EXPECT_TRUE(torpedo.UI_GetGeometryRef().IsNull());
  // This reference has names but no loaded geometry, so the setter is checked on the names alone.
  zCTResourceRef<zCGeometry> mesh("meshes"_zl, "torpedo.geo"_zl);
  torpedo.UI_SetGeometryRef(mesh);
  EXPECT_FALSE(torpedo.UI_GetGeometryRef().IsNull());
  EXPECT_EQ(torpedo.UI_GetGeometryRef().m_sStream, mesh.m_sStream);
  // Passing an empty reference is the way to clear the geometry, and it must turn the null flag
  // back on.
  torpedo.UI_SetGeometryRef(zCTResourceRef<zCGeometry>());
  EXPECT_TRUE(torpedo.UI_GetGeometryRef().IsNull());
  EXPECT_FALSE(torpedo.m_rGeometry.IsBound()) << "a null reference resolves nothing";
}

}  // namespace
