/*
 * Checks how the hex ability settings, the older four-value entry and the run-time state load,
 * save and start, using a recording serializer in place of files. A save becomes a list of lines,
 * Values strips them to bare texts, and a loader fed those texts reads them back in the same
 * order. The loader must be told the stored version before Serialize runs, because the layout it
 * reads depends on it. Saved lines also serve to compare two settings objects without naming each
 * field.
 */
#include "game/ship/zVhShipHexSpecialAbility.h"

#include "common/core/zLogCapture.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zRecordingSerializer.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The value texts of a recorded save, in order: a load fed them reads the same values back.
std::vector<std::string> Values(const std::vector<std::string>& lines) {
  // Only the first '=' splits a line, so a value holding '=' itself stays whole. A line without
  // one is kept entire, since npos + 1 wraps to 0.
  std::vector<std::string> out;
  for (const std::string& line : lines) out.push_back(line.substr(line.find('=') + 1));
  return out;
}

// Takes a non-const reference because the same Serialize both saves and loads. The check is
// EXPECT, not ASSERT, since ASSERT cannot be used in a function that returns a value.
std::vector<std::string> Saved(zCVhShipHexSpecialAbilitySettings& settings) {
  zCRecordingSerializer saver(true);
  EXPECT_TRUE(settings.Serialize(saver));
  return saver.Lines();
}

void MakeBoostAbility(zCVhShipHexSpecialAbilitySettings& s) {
  s.m_bEnable = true;
  s.m_sDebugName = "boost";
  s.m_lsAbilityName.m_sSentenceId = "ABILITY_BOOST";
  s.m_lsAbilityName.m_iSentenceIndex = 4;
  s.m_fHexNut = 12.5f;
  s.m_fCoolDown = 40.0f;
  s.m_uPower = 3;
  s.m_rEnableTex.Set("White"_zl, "UI\\boost_on.png"_zl);
  s.m_bPassive = true;
  s.m_bPassiveBlink = true;
  s.m_fDuration = 2.0f;
  s.m_bOneTimeActivation = true;
  s.m_bLogbook = true;
  s.m_uReputation = 7;
  s.m_fSpaceCredit = 20.0f;
}

// A loader of settings files written at the class version given.
void ScriptVersion(zCRecordingSerializer& loader, zUInt16 minor) {
  // Versions are looked up by class id, with 1 as the major number. The tests that feed back a
  // fresh save pass 31, so the layout read matches the one written.
  loader.storedVersions[zCVhShipHexSpecialAbilitySettings::GetStaticClassId()] = {1, minor};
}

// The three stored values of one picture. The version 25 input holds two pictures in a row, hence
// the two inserts there.
const std::vector<std::string> kPicture = {"White", "UI\\old.png", ""};

} // namespace

TEST(zVhShipHexSpecialAbility, SettingsSaveLoadAndSaveAgainToTheSameLines) {
  zCVhShipHexSpecialAbilitySettings first;
  MakeBoostAbility(first);
  const std::vector<std::string> lines = Saved(first);
  zCVhShipHexSpecialAbilitySettings loaded;
  zCRecordingSerializer loader(false);
  ScriptVersion(loader, 31);
  loader.Feed(Values(lines));
  ASSERT_TRUE(loaded.Serialize(loader));
  EXPECT_EQ(Saved(loaded), lines);
  EXPECT_STREQ(loaded.m_lsAbilityName.GetSentenceId().GetText(), "ABILITY_BOOST");
  EXPECT_TRUE(loaded.m_bPassiveBlink);
}

TEST(zVhShipHexSpecialAbility, OlderSettingsReadWhatTheirVersionHeld) {
  struct Case {
    zUInt16 minor;
    std::vector<std::string> input;
    zFloat hexNut;  // the data block's first value
    bool passive;
  };
  // Version 25: two plain strings where the texts are now, then the data without the passive
  // flags; version 22: one string and no data block at all.
  std::vector<std::string> v25 = {"old name", "old desc", "12", "40", "3"};
  // The finished list has 14 values: two strings, three numbers, two pictures of three values
  // each, then logbook, reputation and space credit.
  v25.insert(v25.end(), kPicture.begin(), kPicture.end());
  v25.insert(v25.end(), kPicture.begin(), kPicture.end());
  v25.insert(v25.end(), {"1", "7", "20"});
  const Case cases[] = {
      {25, v25, 12.0f, false},
      {22, {"old name", "1", "7", "20"}, 10.0f, false},
  };
  // The 22 input skips from the name straight to the logbook flag, so the hex nut keeps its
  // default of 10, while the 25 input gives 12.
  for (const Case& c : cases) {
    zCVhShipHexSpecialAbilitySettings loaded;
    zCRecordingSerializer loader(false);
    ScriptVersion(loader, c.minor);
    loader.Feed(c.input);
    ASSERT_TRUE(loaded.Serialize(loader)) << c.minor;
    EXPECT_FALSE(loaded.m_bEnable) << c.minor;
    EXPECT_TRUE(loaded.m_lsAbilityName.GetSentenceId().IsEmpty()) << "no texts before 28";
    EXPECT_EQ(loaded.m_fHexNut, c.hexNut) << c.minor;
    EXPECT_EQ(loaded.m_bPassive, c.passive) << c.minor;
    EXPECT_TRUE(loaded.m_bLogbook) << c.minor;
    EXPECT_EQ(loaded.m_uReputation, 7u) << c.minor;
    EXPECT_EQ(loaded.m_fSpaceCredit, 20.0f) << c.minor;
  }
}

TEST(zVhShipHexSpecialAbility, ACutOrDamagedLoadFailsOnceAndLeavesTheSettingsAsTheyWere) {
  zCVhShipHexSpecialAbilitySettings source;
  MakeBoostAbility(source);
  const std::vector<std::string> values = Values(Saved(source));
  std::vector<std::vector<std::string>> inputs;
  // Builds each strict prefix, from no values at all up to one value short. The complete list is
  // left out because it would load.
  for (size_t n = 0; n < values.size(); ++n) inputs.emplace_back(values.begin(), values.begin() + n);
  std::vector<std::string> damaged = values;
  damaged[6] = "not a number";  // the name text's sentence index
  inputs.push_back(damaged);
  for (const auto& input : inputs) {
    zCVhShipHexSpecialAbilitySettings loaded;
    // Taken from the object about to be loaded, so the later comparison shows a partial read that
    // leaked into any saved field.
    const std::vector<std::string> before = Saved(loaded);
    zCRecordingSerializer loader(false);
    ScriptVersion(loader, 31);
    loader.Feed(input);
    zBeginLoadReports(loader);
    zCLogCapture log;
    EXPECT_FALSE(loaded.Serialize(loader)) << input.size();
    const std::string written = log.Written();
    // Each log line ends in a newline, so counting newlines counts reports: none would hide the
    // failure, two would report it twice.
    EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << input.size() << ": " << written;
    EXPECT_EQ(Saved(loaded), before) << input.size();
  }
}

TEST(zVhShipHexSpecialAbility, TheOlderEntryReadsItsFourValues) {
  zCVhShipHexSpecialAbility old;
  zCRecordingSerializer loader(false);
  // The order is name, logbook flag, reputation, space credit. No stored version is set for this
  // class.
  loader.Feed({"Shield", "1", "3", "15"});
  ASSERT_TRUE(old.Serialize(loader));
  EXPECT_STREQ(old.m_sAbilityName.GetText(), "Shield");
  EXPECT_TRUE(old.m_bLogbook);
  EXPECT_EQ(old.m_uReputation, 3u);
  EXPECT_EQ(old.m_fSpaceCredit, 15.0f);
}

TEST(zVhShipHexSpecialAbility, EveryCutOfTheOlderEntryFailsWithOneLineAndLeavesItAsItWas) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCVhShipHexSpecialAbility)};
  zBuildTestRegistry(kRows);
  zCVhShipHexSpecialAbility old;
  old.m_sAbilityName = "Shield"_zl;
  old.m_bLogbook = true;
  old.m_uReputation = 3;
  old.m_fSpaceCredit = 15.0f;
  // The source holds non-default values, but the callback expects empty, false and 0: the refused
  // object must still have its defaults, with nothing taken from the cut input.
  zExpectEveryCutFailsWithOneErrorLine(old, 1, [](zISerializable& refused) {
    const auto& entry = static_cast<const zCVhShipHexSpecialAbility&>(refused);
    EXPECT_TRUE(entry.m_sAbilityName.IsEmpty());
    EXPECT_FALSE(entry.m_bLogbook);
    EXPECT_EQ(entry.m_uReputation, 0u);
  });
}

TEST(zVhShipHexSpecialAbility, RunTimeStateStartsEnabledAndIdle) {
  const zCVhShipHexSpecialAbilityRt rt;
  EXPECT_EQ(rt.m_pAbilitySettings, nullptr);
  EXPECT_TRUE(rt.m_bEnabled);
  EXPECT_FALSE(rt.m_bUsable);
  EXPECT_FALSE(rt.m_bBlocked);
  EXPECT_EQ(rt.m_pButton, nullptr);
  EXPECT_EQ(rt.m_fRemaining, 0.0f);
  EXPECT_EQ(rt.m_fCoolDownLeft, 0.0f);
  EXPECT_FALSE(rt.m_bActive);
  // Walks the whole array, so a slot added later is checked as well.
  for (zFloat v : rt.m_afValues) EXPECT_EQ(v, 0.0f);
}
