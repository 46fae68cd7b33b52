// The abilities' design data: every stored version of the ability settings reads exactly what it
// holds, the repair amount and the starting ability's fake flag keep their defaults in the files
// that came before them, and cut input fails with one report.

#include "game/ship/zVhAbilitySettings.h"

#include "common/reflection/zMetaClassLister.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes ability settings files as text by hand, loads them and checks which fields came out
// filled and which kept their defaults. BaseBody picks the base's lines by minor version,
// SettingsText and Header wrap them into a file, and Filled gives an object whose saved text must
// equal the hand-written one. This function comes first in each test, because the classes have to
// be registered before an object can be saved or loaded. The last test leaves files aside and
// follows a starting ability that deletes itself through its owner.
void PrepareAbilitySettingsClasses() {
  zIVhAbilitySettings::GetStaticMetaClass();
  zCVhBuildHexAbilitySettings::GetStaticMetaClass();
  zCVhRepairAbilitySettings::GetStaticMetaClass();
  zCVhMissionStartingAbility::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
}

// A null reference reads as an empty string, so a test can compare a missing icon with "" and
// needs no branch.
std::string Stream(const zCTResourceRef<zCTexture>& ref) {
  return ref.IsNull() ? std::string() : std::string(ref.m_sStream.GetText());
}

// A reference takes three lines, one tab deeper than plain fields. The archive line holds two
// marks in a row: the first "=" ends the field's name and the value is ">DYN", the same archive
// Filled sets.
std::string RefText(const char* stream) {
  return std::string("\t\ttxt|m_sArchive=>DYN\n\t\ttxt|m_sStream=") + stream + "\n\t\ttxt|=\n";
}

// The order is shared: index i here is index i of the refs arrays below and of the lines in the
// file. Entries 0 to 3 are stored from 1.11 on, entries 4 and 5 from 1.12 on.
const char* const kIcons[] = {"enable.png", "enableHL.png", "disable.png", "disableHL.png", "on.png", "off.png"};

// The base's fields as files of that minor version hold them.
std::string BaseBody(int minor) {
  // The ranges overlap, so the order of these steps is the order of the lines in the file. Minor 8
  // gives the two draft values and three old icons, 9 the old icons alone, 10 the name and the old
  // icons, 12 the name and six new icons.
  std::string body;
  if (minor >= 10) body += "\ttxt|m_sAbilityName=Fix\n";
  if (minor <= 8) body += "\tuint|uTemp=7\n\tfloat|fTemp=1.500000\n";
  if (minor >= 8 && minor <= 10) body += RefText("old0.png") + RefText("old1.png") + RefText("old2.png");
  if (minor >= 11) {
    for (int i = 0; i < 4; ++i) body += RefText(kIcons[i]);
  }
  if (minor >= 12) body += RefText(kIcons[4]) + RefText(kIcons[5]);
  return body;
}

std::string Header(const std::string& object) { return "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\nObject=" + object; }

std::string SettingsText(int minor) {
  return Header("zIVhAbilitySettings[47861176](1." + std::to_string(minor) + ")|zISerializable[1941868](1.0)|\n{\n") +
         BaseBody(minor) + "}\n";
}

// Returns the object it was given, so a call can stand directly as an argument. The amount 250
// differs from the default 500, so a load that skips the field shows.
zCVhRepairAbilitySettings& Filled(zCVhRepairAbilitySettings& s) {
  s.m_sAbilityName = "Fix";
  zCTResourceRef<zCTexture>* refs[] = {&s.m_rIconEnableTex,    &s.m_rIconEnableHLTex, &s.m_rIconDisableTex,
                                       &s.m_rIconDisableHLTex, &s.m_rOnTex,           &s.m_rOffTex};
  for (int i = 0; i < 6; ++i) refs[i]->Set(">DYN"_zl, zCStringView::FromSz(kIcons[i]));
  s.m_fRepair = 250.0f;
  return s;
}

TEST(zVhAbilitySettings, RepairSettingsRoundTripInBothFormats) {
  PrepareAbilitySettingsClasses();
  zCVhRepairAbilitySettings source;
  Filled(source);
  // Saving uses the newest versions, 1.1 for the repair class and 1.12 for its base, and puts the
  // base's fields ahead of the class's own.
  EXPECT_EQ(zTestSaveText(source),
            Header("zCVhRepairAbilitySettings[45334759](1.1)|zIVhAbilitySettings[47861176](1.12)|"
                   "zISerializable[1941868](1.0)|\n{\n") +
                BaseBody(12) + "\tfloat|m_fRepair=250.000000\n}\n");
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    zCVhRepairAbilitySettings loaded;
    ASSERT_TRUE(format.pfnLoad(loaded, format.pfnSave(source)));
    EXPECT_STREQ(loaded.m_sAbilityName.GetText(), "Fix");
    // The off icon is the last of the base's fields and the amount follows it, so both are right
    // only if the reader kept its place through the whole base.
    EXPECT_EQ(Stream(loaded.m_rOffTex), "off.png");
    EXPECT_EQ(loaded.m_fRepair, 250.0f);
  }
}

TEST(zVhAbilitySettings, EachVersionReadsExactlyWhatItHolds) {
  PrepareAbilitySettingsClasses();
  for (int minor = 7; minor <= 12; ++minor) {
    SCOPED_TRACE(minor);
    zIVhAbilitySettings loaded;
    testing::internal::CaptureStderr();
    const bool ok = zTestLoadText(loaded, SettingsText(minor));
    // The capture ends before the first assertion: ASSERT_TRUE leaves the test at once and would
    // otherwise leave stderr redirected.
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_TRUE(ok) << errors;
    EXPECT_EQ(std::string(loaded.m_sAbilityName.GetText()), minor >= 10 ? "Fix" : "");
    const zCTResourceRef<zCTexture>* refs[] = {&loaded.m_rIconEnableTex,    &loaded.m_rIconEnableHLTex,
                                               &loaded.m_rIconDisableTex,   &loaded.m_rIconDisableHLTex,
                                               &loaded.m_rOnTex,            &loaded.m_rOffTex};
    for (int i = 0; i < 6; ++i) {
      // The old icons of 1.8 to 1.10 must be read past without landing in a new field. At 1.10 the
      // text has three textures, yet all six references stay null; at 1.11 the first four are set
      // and the last two are null.
      const bool held = i < 4 ? minor >= 11 : minor >= 12;
      EXPECT_EQ(Stream(*refs[i]), held ? kIcons[i] : "") << i;
      // Checked apart from the text, since Stream gives "" both for a null reference and for one
      // with an empty stream.
      EXPECT_EQ(refs[i]->IsNull(), !held) << i;
    }
  }
}

TEST(zVhAbilitySettings, AValueOfTheWrongVersionIsRefused) {
  PrepareAbilitySettingsClasses();
  // 1.9 holds the three old icons but no draft values: a file that still has them is damaged.
  std::string text = SettingsText(9);
  // The lines go in right behind the opening brace, which makes the body equal to BaseBody(8).
  // Only the version in the header makes it wrong.
  text.insert(text.find("{\n") + 2, "\tuint|uTemp=7\n\tfloat|fTemp=1.500000\n");
  zIVhAbilitySettings loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(zTestLoadText(loaded, text));
  EXPECT_LE(zTestErrorLines(testing::internal::GetCapturedStderr()), 1);
}

TEST(zVhAbilitySettings, CutInputFailsWithOneErrorLine) {
  PrepareAbilitySettingsClasses();
  zCVhRepairAbilitySettings repair;
  zExpectEveryCutFailsWithOneErrorLine(Filled(repair));
  zCVhBuildHexAbilitySettings build;
  build.m_iHexSettings = 12;
  zExpectEveryCutFailsWithOneErrorLine(build);
  zCVhMissionStartingAbility starting;
  starting.m_bFake = true;
  zExpectEveryCutFailsWithOneErrorLine(starting);
}

TEST(zVhAbilitySettings, TheFirstRepairFilesHoldTwoDraftValuesAndKeepTheDefaultAmount) {
  PrepareAbilitySettingsClasses();
  // Both draft values carry the same name and must be consumed one after the other. Neither 1 nor
  // 2 may end up in the repair amount, which stays at 500.
  const std::string text = Header("zCVhRepairAbilitySettings[45334759](1.0)|zIVhAbilitySettings[47861176](1.12)|"
                                  "zISerializable[1941868](1.0)|\n{\n") +
                           BaseBody(12) + "\tfloat|fTemp=1.000000\n\tfloat|fTemp=2.000000\n}\n";
  zCVhRepairAbilitySettings loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_fRepair, 500.0f);
  EXPECT_STREQ(loaded.m_sAbilityName.GetText(), "Fix");
}

TEST(zVhAbilitySettings, AStartingAbilitySavedAtOnePointZeroIsNotFake) {
  PrepareAbilitySettingsClasses();
  const std::string text =
      Header("zCVhMissionStartingAbility[433111486](1.0)|zISerializable[1941868](1.0)|\n{\n") +
      "\tuint|m_uCount=3\n\tint|m_iHexIndex=19\n}\n";
  zCVhMissionStartingAbility loaded;
  ASSERT_TRUE(zTestLoadText(loaded, text));
  EXPECT_EQ(loaded.m_uCount, 3u);
  EXPECT_EQ(loaded.m_iHexIndex, 19);
  EXPECT_FALSE(loaded.m_bFake);
}

// A mission as its starting abilities see it: it lets go of the entry it is asked to remove.
class zCTestMission : public zIVhStartingAbilityOwner {
 public:
  // Notes the entry even when it refuses, so a test can tell that the mission was asked. The
  // answer decides whether the entry may free itself.
  bool RemoveStartingAbility(zCVhMissionStartingAbility* pAbility) override {
    m_pRemoved = pAbility;
    return m_bHolds;
  }
  zCVhMissionStartingAbility* m_pRemoved = nullptr;
  bool m_bHolds = true;
};

TEST(zVhAbilitySettings, DeletingAStartingAbilityAsksItsMissionFirst) {
  PrepareAbilitySettingsClasses();
  const zCMetaClass& meta = *zCVhMissionStartingAbility::GetStaticMetaClass();
  // This entry lives on the stack, so it must survive both delete calls below; freeing it would be
  // an error in itself.
  zCVhMissionStartingAbility alone;
  alone.UiDeleteStartingAbility();  // no mission: nothing happens, the entry lives on

  zCTestMission mission;
  mission.m_bHolds = false;
  alone.m_pOwner = &mission;
  alone.UiDeleteStartingAbility();  // not in the mission's list: it stays
  EXPECT_EQ(mission.m_pRemoved, &alone);

  mission.m_bHolds = true;
  // Made on the heap through its meta class, because this time the mission agrees and the entry is
  // freed inside its own call. Nothing may read through the pointer afterwards; the last check
  // compares addresses only.
  auto* listed = static_cast<zCVhMissionStartingAbility*>(zNewInstance(meta));
  listed->m_pOwner = &mission;
  listed->UiDeleteStartingAbility();  // freed; a leak or a double free shows in the sanitizer run
  EXPECT_EQ(mission.m_pRemoved, listed);
}

}  // namespace
