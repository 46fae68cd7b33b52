/*
 * Checks the player profile: its files, its accessors, its key bindings and its achievements. The
 * file tests fill a profile, save it below a save root of their own, and load it back whole, cut,
 * edited or written as an older version, comparing field by field. They also pin down what a
 * damaged file leaves behind: the fields that could be read, or the backup, with the bad bytes set
 * aside. The achievement tests run the same call without a store and then against a file-backed
 * one. Save root, key source, rename hook and store backend are global, so they are set before use
 * and put back after.
 */
#include "game/records/zVhAchievementIds.h"
#include "game/records/zVhPlayer.h"

#include "engine/app/zStoreLayer.h"
#include "engine/input/zInputKeyNames.h"
#include "engine/input/zInputModule.h"
#include "platform/files/zsysFiles.h"
#include "platform/input/zinputKeys.h"
#include "platform/store/zstoreApi.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestHook.h"
#include "zTestSerialize.h"
#include "zTestStore.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Every field away from its default.
zCVhPlayer MakeFullPlayer() {
  zCVhPlayer p;
  p.SetName("Ann"_zl);
  p.m_bAnalytic = true;
  p.SetSessionId("session-42"_zl);
  p.m_uNewGameState = 2;
  p.m_uSpaceCredit = 1234;
  // The level scores and the AI ship threats are arrays whose length is set at run time, here 3
  // and 2. The others below have fixed lengths.
  p.m_aoLevelScore.Resize(3);
  for (zUInt32 i = 0; i < 3; ++i) p.m_aoLevelScore[i].m_uReputation = 10 * (i + 1);
  for (zUInt32 i = 0; i < zCVhPlayer::kCompanyScreenCount; ++i) p.m_abCompanyScreenUnlock[i] = i % 2 == 0;
  // Hexes and threats share one length, so one loop fills both. Neighbouring items differ, which
  // makes a read that slips by one item visible: upgrade levels run 0, 1, 2, 3, 0 and so on, kill
  // counts 0, 7, 14.
  for (zUInt32 i = 0; i < zCVhPlayer::kHexKindCount; ++i) {
    p.m_aoShipHexUnlock[i].m_bUnlocked = i % 3 == 0;
    p.m_aoShipHexUnlock[i].m_uUpgradeLevel = i % 4;
    p.m_aoThreatEntityUnlock[i].m_bUnlocked = i % 2 == 1;
    p.m_aoThreatEntityUnlock[i].m_uKillCount = i * 7;
  }
  p.m_aoAiShipThreatUnlock.Resize(2);
  p.m_aoAiShipThreatUnlock[1].m_bUnlocked = true;
  p.m_aoAiShipThreatUnlock[1].m_uKillCount = 9;
  for (zUInt32 i = 0; i < zCVhPlayer::kHelpScreenCount; ++i) p.m_abHelpScreenUnlock[i] = i != 3;
  p.m_oControlSettings.m_bInvertMouseButton = true;
  // Binding 21, the last, becomes 121, a number that a later test looks for.
  for (zUInt32 i = 0; i < zCVhControlSettings::kBindingCount; ++i) p.m_oControlSettings.m_auKeybinding[i] = 100 + i;
  for (zUInt32 i = 0; i < zCVhPlayer::kAchievementCount; ++i) p.m_abAchievementComplete[i] = i % 5 == 0;
  p.m_uHexNutLoot = 5000;
  p.m_uDestroyedShip = 77;
  return p;
}

// Compares the fields but not the name, because several tests store the same profile under another
// file name.
void ExpectSamePlayer(const zCVhPlayer& a, const zCVhPlayer& b) {
  EXPECT_EQ(a.m_bAnalytic, b.m_bAnalytic);
  EXPECT_STREQ(a.m_sSessionId.GetText(), b.m_sSessionId.GetText());
  EXPECT_EQ(a.m_uNewGameState, b.m_uNewGameState);
  EXPECT_EQ(a.m_uSpaceCredit, b.m_uSpaceCredit);
  // An assertion and not an expectation: with unequal lengths the loop after it would index beyond
  // the shorter array.
  ASSERT_EQ(a.m_aoLevelScore.GetCount(), b.m_aoLevelScore.GetCount());
  for (zUInt32 i = 0; i < a.m_aoLevelScore.GetCount(); ++i) EXPECT_EQ(a.m_aoLevelScore[i].m_uReputation, b.m_aoLevelScore[i].m_uReputation);
  // The array members are plain bools and integers without padding, so comparing their bytes
  // compares their values.
  EXPECT_EQ(0, std::memcmp(a.m_abCompanyScreenUnlock, b.m_abCompanyScreenUnlock, sizeof(a.m_abCompanyScreenUnlock)));
  for (zUInt32 i = 0; i < zCVhPlayer::kHexKindCount; ++i) {
    EXPECT_EQ(a.m_aoShipHexUnlock[i].m_bUnlocked, b.m_aoShipHexUnlock[i].m_bUnlocked) << i;
    EXPECT_EQ(a.m_aoShipHexUnlock[i].m_uUpgradeLevel, b.m_aoShipHexUnlock[i].m_uUpgradeLevel) << i;
    EXPECT_EQ(a.m_aoThreatEntityUnlock[i].m_bUnlocked, b.m_aoThreatEntityUnlock[i].m_bUnlocked) << i;
    EXPECT_EQ(a.m_aoThreatEntityUnlock[i].m_uKillCount, b.m_aoThreatEntityUnlock[i].m_uKillCount) << i;
  }
  ASSERT_EQ(a.m_aoAiShipThreatUnlock.GetCount(), b.m_aoAiShipThreatUnlock.GetCount());
  for (zUInt32 i = 0; i < a.m_aoAiShipThreatUnlock.GetCount(); ++i) {
    EXPECT_EQ(a.m_aoAiShipThreatUnlock[i].m_bUnlocked, b.m_aoAiShipThreatUnlock[i].m_bUnlocked);
    EXPECT_EQ(a.m_aoAiShipThreatUnlock[i].m_uKillCount, b.m_aoAiShipThreatUnlock[i].m_uKillCount);
  }
  EXPECT_EQ(0, std::memcmp(a.m_abHelpScreenUnlock, b.m_abHelpScreenUnlock, sizeof(a.m_abHelpScreenUnlock)));
  EXPECT_EQ(a.m_oControlSettings.m_bInvertMouseButton, b.m_oControlSettings.m_bInvertMouseButton);
  EXPECT_EQ(0, std::memcmp(a.m_oControlSettings.m_auKeybinding, b.m_oControlSettings.m_auKeybinding,
                           sizeof(a.m_oControlSettings.m_auKeybinding)));
  EXPECT_EQ(0, std::memcmp(a.m_abAchievementComplete, b.m_abAchievementComplete, sizeof(a.m_abAchievementComplete)));
  EXPECT_EQ(a.m_uHexNutLoot, b.m_uHexNutLoot);
  EXPECT_EQ(a.m_uDestroyedShip, b.m_uDestroyedShip);
}

std::string PlayerPath(const zCFlowSaveRoot& root, const std::string& name) { return root.PlayerFolder() + name + ".sav"; }

// Every path below the folder, to show that nothing was made, read into or deleted.
std::vector<std::string> TreeOf(const std::string& folder) {
  // The walk is recursive, so one list covers the root, the save folder and the player folder.
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) paths.push_back(entry.path().string());
  return paths;
}

// A player file of an older class version, in the given format.
bool WriteOldPlayer(const std::string& path, zCVhPlayer& player, zUInt16 minor, bool binary) {
  // The path's parent is the player folder, which nothing may have created yet.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  zCOldVersionWriter writer(player, zCVhPlayer::GetMemberList(), minor);
  return writer.Write(path, binary);
}

// A key source whose layout the test chooses.
class zCLayoutKeySource : public zinput::IKeySource {
 public:
  // Only the answer about the layout matters to the tests that use this source, so no key is ever
  // reported down.
  explicit zCLayoutKeySource(bool french) : m_bFrench(french) {}
  void Refresh() override {}
  bool IsDown(int) override { return false; }
  bool IsFrenchLayout() override { return m_bFrench; }
  bool m_bFrench;
};

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Files

TEST(zVhPlayer, AFullProfileSavesAsBinaryAndReloadsEqualWithIdenticalBytes) {
  zCFlowSaveRoot root;
  zCVhPlayer source = MakeFullPlayer();
  ASSERT_TRUE(source.Save());
  // The file is named after the player, "Ann" plus ".sav".
  const std::string bytes = zTestFolder::Read(PlayerPath(root, "Ann"));
  ASSERT_GE(bytes.size(), 4u);
  // The length 4 is given because the literal contains zero bytes and would otherwise end after
  // the first.
  EXPECT_EQ(std::string(bytes.data(), 4), std::string("\x07\0\0\0", 4)) << "the binary format's version word";

  zCVhPlayer loaded;
  loaded.ResetProgress();
  ASSERT_TRUE(loaded.Load("Ann.sav"_zl, true));
  // The name was never set on this object, so it arrives with the load.
  EXPECT_STREQ(loaded.GetName().GetText(), "Ann");
  ExpectSamePlayer(loaded, source);
  // This save finds a file in its place and turns it into the backup. Both saves hold the same
  // content, so "Ann.sav" and "Ann.sav.bak" must both equal the first bytes.
  ASSERT_TRUE(loaded.Save());
  EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann")), bytes);
  std::vector<std::string> entries = zFlowFolderEntries(root.PlayerFolder());
  std::sort(entries.begin(), entries.end());
  EXPECT_EQ(entries, (std::vector<std::string>{"Ann.sav", "Ann.sav.bak"})) << "no temporary file stays";
  EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann") + ".bak"), bytes) << "the file replaced is the backup";
}

TEST(zVhPlayer, TheFilesFirstBytesChooseTheLoaderWhenTheyShowTheOtherFormat) {
  zCFlowSaveRoot root;
  zCVhPlayer source = MakeFullPlayer();
  std::filesystem::create_directories(root.PlayerFolder());
  // Written directly, not through Save(), so that both the name and the format can be chosen. The
  // last argument is true for binary.
  ASSERT_TRUE(zWriteSaveFile(PlayerPath(root, "Text").c_str(), &source, false));
  ASSERT_TRUE(zWriteSaveFile(PlayerPath(root, "Binary").c_str(), &source, true));
  struct Case {
    const char* file;
    // The format the caller claims, true for binary. It is wrong in the second and fourth case,
    // and those loads must succeed all the same.
    bool flag;
  } const cases[] = {{"Text.sav", false}, {"Text.sav", true}, {"Binary.sav", true}, {"Binary.sav", false}};
  for (const Case& c : cases) {
    zCVhPlayer loaded;
    loaded.ResetProgress();
    ASSERT_TRUE(loaded.Load(zCStringView::FromSz(c.file), c.flag)) << c.file << " " << c.flag;
    ExpectSamePlayer(loaded, source);
  }
  // Neither header: the flag decides, and garbage fails either way.
  const std::string garbage = "\x01\x02\x03\x04\x05\x06";
  // Six bytes that begin like neither format, tried under both claims.
  for (bool flag : {false, true}) {
    zCVhPlayer loaded;
    EXPECT_FALSE(loaded.LoadFromMemory(garbage.data(), garbage.size(), flag));
  }
}

TEST(zVhPlayer, OlderVersionsReadWhatTheyHadAndKeepTheRest) {
  zCFlowSaveRoot root;
  zCVhPlayer stored = MakeFullPlayer();
  // The reference for fields that the load resets, as opposed to those it leaves alone.
  zCVhPlayer defaults;
  defaults.ResetProgress();

  // 1.9 stored bindings for other actions: they and the inversion go back to the defaults.
  ASSERT_TRUE(WriteOldPlayer(PlayerPath(root, "v9"), stored, 9, true));
  zCVhPlayer v9;
  v9.ResetProgress();
  ASSERT_TRUE(v9.Load("v9.sav"_zl, true));
  // The 1.9 file did hold an inversion of true and bindings from 100 up. False and the default
  // keys show that they were thrown away after reading.
  EXPECT_FALSE(v9.m_oControlSettings.m_bInvertMouseButton);
  EXPECT_EQ(0, std::memcmp(v9.m_oControlSettings.m_auKeybinding, defaults.m_oControlSettings.m_auKeybinding,
                           sizeof(defaults.m_oControlSettings.m_auKeybinding)));
  // Dropping the controls must not disturb the other fields of the same file.
  EXPECT_EQ(0, std::memcmp(v9.m_abHelpScreenUnlock, stored.m_abHelpScreenUnlock, sizeof(stored.m_abHelpScreenUnlock)));
  EXPECT_EQ(v9.m_uHexNutLoot, 5000u);

  // 1.4 had no analytics, totals, achievements, help screens or controls.
  zCVhPlayer before;
  // Marks that tell three sources apart. The loot is 3 here but 5000 in the stored profile, the
  // first binding 99 here but 100 there and 78 by default, so each value seen after the load names
  // its origin.
  before.ResetProgress();
  before.m_uHexNutLoot = 3;
  before.m_abAchievementComplete[2] = true;
  before.m_abHelpScreenUnlock[1] = true;
  before.m_oControlSettings.m_auKeybinding[0] = 99;
  ASSERT_TRUE(WriteOldPlayer(PlayerPath(root, "v4"), stored, 4, true));
  // Starts as a copy of the marked profile, so a field missing from the file must still equal
  // "before" afterwards.
  zCVhPlayer v4 = before;
  ASSERT_TRUE(v4.Load("v4.sav"_zl, true));
  // The stored profile has this set, so false means that the file did not carry it.
  EXPECT_FALSE(v4.m_bAnalytic);
  EXPECT_EQ(v4.m_uHexNutLoot, 3u);
  EXPECT_EQ(v4.m_uDestroyedShip, 0u);
  EXPECT_EQ(0, std::memcmp(v4.m_abAchievementComplete, before.m_abAchievementComplete, sizeof(before.m_abAchievementComplete)));
  EXPECT_EQ(0, std::memcmp(v4.m_abHelpScreenUnlock, before.m_abHelpScreenUnlock, sizeof(before.m_abHelpScreenUnlock)));
  // The controls were reset after the fields, as for every file before 1.10.
  EXPECT_EQ(v4.m_oControlSettings.m_auKeybinding[0], defaults.m_oControlSettings.m_auKeybinding[0]);
  // What 1.4 had is read.
  EXPECT_EQ(v4.m_uNewGameState, 2u);
  EXPECT_EQ(v4.m_uSpaceCredit, 1234u);
  EXPECT_STREQ(v4.m_sSessionId.GetText(), "session-42");
  EXPECT_TRUE(v4.m_abCompanyScreenUnlock[0]);
  EXPECT_EQ(v4.m_aoAiShipThreatUnlock.GetCount(), 2u);

  // 1.10 keeps the controls.
  ASSERT_TRUE(stored.Save());
  // Save() writes the current version, whose controls are kept: the inversion stays true and
  // binding 21 is 100 + 21 = 121.
  zCVhPlayer v10;
  ASSERT_TRUE(v10.Load("Ann.sav"_zl, true));
  EXPECT_TRUE(v10.m_oControlSettings.m_bInvertMouseButton);
  EXPECT_EQ(v10.m_oControlSettings.m_auKeybinding[21], 121u);
}

TEST(zVhPlayer, AStoredFixedArrayOfOtherLengthKeepsTheFieldsAfterItInPlace) {
  zCFlowSaveRoot root;
  zCVhPlayer stored = MakeFullPlayer();
  std::filesystem::create_directories(root.PlayerFolder());
  // The text form is used because its lengths and items can be edited as strings.
  ASSERT_TRUE(zWriteSaveFile(PlayerPath(root, "Text").c_str(), &stored, false));
  const std::string text = zTestFolder::Read(PlayerPath(root, "Text"));

  // The 42 ship-hex unlocks written as 50 (eight more copies of the last) and as 10.
  const std::string lengthLine = "uint|t_uLength=42";
  // The first length of 42 in the text belongs to the ship hexes. It is the line that both edits
  // change.
  const size_t first = text.find(lengthLine);
  ASSERT_NE(first, std::string::npos) << text;
  const size_t lastItem = text.find("m_aoShipHexUnlock[41]", first);
  ASSERT_NE(lastItem, std::string::npos);
  // Steps back to the start of the line on which item 41, the last, is named.
  const size_t itemStart = text.rfind('\n', lastItem) + 1;
  // The threat array has 42 items too, so the next length of 42 after the last ship hex is the
  // threat array's own.
  const size_t afterArray = text.find("t_uLength=42", lastItem);
  ASSERT_NE(afterArray, std::string::npos);
  // Goes back two line breaks from that length: the first ends the line before it, the second lies
  // ahead of that line. The result is the start of the line that introduces the threat array,
  // which has to stay with it.
  const size_t arrayEnd = text.rfind('\n', text.rfind('\n', afterArray) - 1) + 1;
  const std::string lastItemText = text.substr(itemStart, arrayEnd - itemStart);
  std::string longer = text.substr(0, arrayEnd);
  // 42 items and 8 copies make the 50 that the length line will claim. The copies still carry
  // index 41 in their names.
  for (int i = 0; i < 8; ++i) longer += lastItemText;
  longer += text.substr(arrayEnd);
  // Both numbers have two digits, so the replacement moves nothing and the positions found earlier
  // stay valid.
  longer.replace(first, lengthLine.size(), "uint|t_uLength=50");

  zCVhPlayer fromLonger;
  fromLonger.ResetProgress();
  ASSERT_TRUE(fromLonger.LoadFromMemory(longer.data(), longer.size(), false));
  // The eight surplus items must be read and dropped. If they were left unread, the threat array
  // and what follows would be read from the wrong place.
  ExpectSamePlayer(fromLonger, stored);

  // Ten stored: the first ten are read, the other 32 keep their values; the items after the
  // tenth are cut out of the text.
  const size_t eleventh = text.find("m_aoShipHexUnlock[10]", first);
  ASSERT_NE(eleventh, std::string::npos);
  // Cuts from the line of item 10 to the end of the array, which removes items 10 to 41, 32 in
  // all.
  const size_t cutFrom = text.rfind('\n', eleventh) + 1;
  std::string shorter = text.substr(0, cutFrom) + text.substr(arrayEnd);
  shorter.replace(first, lengthLine.size(), "uint|t_uLength=10");
  zCVhPlayer fromShorter;
  fromShorter.ResetProgress();
  // A mark that the file cannot supply, as item 41 was stored with 41 % 4 = 1.
  fromShorter.m_aoShipHexUnlock[41].m_uUpgradeLevel = 9;
  ASSERT_TRUE(fromShorter.LoadFromMemory(shorter.data(), shorter.size(), false));
  // Item 9 comes from the file with 9 % 4 = 1. Item 10 was stored as 2 but cut out, so it keeps 0,
  // and item 41 keeps its mark of 9.
  EXPECT_EQ(fromShorter.m_aoShipHexUnlock[9].m_uUpgradeLevel, stored.m_aoShipHexUnlock[9].m_uUpgradeLevel);
  EXPECT_EQ(fromShorter.m_aoShipHexUnlock[10].m_uUpgradeLevel, 0u);
  EXPECT_EQ(fromShorter.m_aoShipHexUnlock[41].m_uUpgradeLevel, 9u);
  // A field of the next array, 5 * 7 = 35, and a later total show that reading went on in the
  // right place after the short array.
  EXPECT_EQ(fromShorter.m_aoThreatEntityUnlock[5].m_uKillCount, 35u);
  EXPECT_EQ(fromShorter.m_uDestroyedShip, 77u);
}

TEST(zVhPlayer, DamagedFilesFailWithoutACrash) {
  zCFlowSaveRoot root;
  zCVhPlayer source = MakeFullPlayer();
  ASSERT_TRUE(source.Save());
  const std::string good = zTestFolder::Read(PlayerPath(root, "Ann"));
  for (size_t length = 0; length < good.size(); ++length) {
    zCVhPlayer loaded;
    // Unlike a whole file, each shorter piece has to be refused, whichever field the cut falls in.
    EXPECT_FALSE(loaded.LoadFromMemory(good.data(), length, true)) << length;
  }

  // The session id's length word, flipped high.
  const size_t session = good.find("session-42");
  // The text is preceded by its four-byte length, lowest byte first. The byte just before the text
  // is therefore the highest, and setting it to 0x80 claims more than two thousand million
  // characters.
  ASSERT_NE(session, std::string::npos);
  std::string flipped = good;
  flipped[session - 1] = char(0x80);

  // The class stored at 2.0.
  std::string major2 = good;
  const std::string name = "zCVhPlayer";
  const size_t classEntry = good.find(name);
  ASSERT_NE(classEntry, std::string::npos);
  // After the name: the class id, then the major and minor words.
  const size_t versionAt = classEntry + name.size() + 4;
  // Confirms that major 1 and minor 0x0a, version 1.10, stand there before they are overwritten.
  // If the layout changes, the test stops here instead of damaging some other bytes.
  ASSERT_EQ(std::memcmp(good.data() + versionAt, "\x01\0\0\0\x0a\0\0\0", 8), 0) << "layout of the class entry";
  major2.replace(versionAt, 8, std::string("\x02\0\0\0\0\0\0\0", 8));

  // A level-score count of 0xFFFFFFF0 in a small file.
  std::string hugeCount = good;
  // 1234 is 0x04D2, stored as d2 04 00 00. Searching for the credit and the count together avoids
  // hitting another 3 in the file.
  const std::string credit("\xd2\x04\0\0\x03\0\0\0", 8);  // 1234, then the three level scores
  const size_t count = good.find(credit);
  ASSERT_NE(count, std::string::npos);
  // Skips the credit's four bytes and overwrites the count. The loader must notice that the file
  // cannot hold so many items before it makes room for them.
  hugeCount.replace(count + 4, 4, std::string("\xf0\xff\xff\xff", 4));

  for (const std::string* bytes : {&flipped, &major2, &hugeCount}) {
    zCVhPlayer loaded;
    EXPECT_FALSE(loaded.LoadFromMemory(bytes->data(), bytes->size(), true));
  }
  zCVhPlayer missing;
  EXPECT_FALSE(missing.Load("Nobody.sav"_zl, true));
}

TEST(zVhPlayer, EveryCutOfAProfileFailsWithOneErrorLineAndKeepsNoHalfReadBindings) {
  zBuildFlowTestRegistry();
  zCVhPlayer source = MakeFullPlayer();
  // A cut keeps the fields read before it: each field is the source's or the fresh one, and the
  // bindings are never half read.
  zExpectEveryCutFailsWithOneErrorLine(source, 1, [](zISerializable& refused) {
    const auto& player = static_cast<zCVhPlayer&>(refused);
    // The lambda captures nothing, so it builds its own reference profile.
    const zCVhPlayer full = MakeFullPlayer();
    const zCVhControlSettings defaults;
    EXPECT_TRUE(player.m_uSpaceCredit == 0 || player.m_uSpaceCredit == full.m_uSpaceCredit);
    EXPECT_TRUE(player.m_uHexNutLoot == 0 || player.m_uHexNutLoot == full.m_uHexNutLoot);
    // The whole array is compared with one side or the other. A mixture, such as new keys up to
    // the cut and default keys after it, matches neither and fails.
    const zUInt32* keys = player.m_oControlSettings.m_auKeybinding;
    EXPECT_TRUE(std::memcmp(keys, defaults.m_auKeybinding, sizeof(defaults.m_auKeybinding)) == 0 ||
                std::memcmp(keys, full.m_oControlSettings.m_auKeybinding, sizeof(defaults.m_auKeybinding)) == 0);
  });
  // The same check for the controls saved on their own. Only the default keys are accepted after a
  // refusal, so the 77 put at binding 2 must not survive.
  zCVhControlSettings controls;
  controls.m_bInvertMouseButton = true;
  controls.SetKey(2, 77);
  // The bindings' last item is followed by two comment lines, which a cut leaves as comments.
  zExpectEveryCutFailsWithOneErrorLine(controls, 3, [](zISerializable& refused) {
    const zCVhControlSettings defaults;
    EXPECT_EQ(std::memcmp(static_cast<zCVhControlSettings&>(refused).m_auKeybinding, defaults.m_auKeybinding,
                          sizeof(defaults.m_auKeybinding)), 0);
  });
}

TEST(zVhPlayer, AFailedSaveLeavesThePreviousFileAndNoTemporaryFile) {
  zCFlowSaveRoot root;
  zCVhPlayer player = MakeFullPlayer();
  ASSERT_TRUE(player.Save());
  const std::string before = zTestFolder::Read(PlayerPath(root, "Ann"));

  // Changes the content, so a file written by the failing save could not be mistaken for the old
  // one.
  player.m_uSpaceCredit = 1;
  {
    // Only the save's own rename fails: the copy kept as the backup goes through.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char* target) {
      // The backup's name ends in ".bak" and does not match, so its rename goes ahead. Losing the
      // temporary file makes the profile's own rename fail.
      if (std::string(target).ends_with(".sav")) unlink(temp);
    });
    EXPECT_FALSE(player.Save());
  }
  EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann")), before);
  std::vector<std::string> left = zFlowFolderEntries(root.PlayerFolder());
  std::sort(left.begin(), left.end());
  // The backup is there although the save failed, which shows that it is made before the profile
  // is replaced.
  EXPECT_EQ(left, (std::vector<std::string>{"Ann.sav", "Ann.sav.bak"}));

  // A rename that fails after the whole file was written: the temporary file goes too.
  {
    const zCTestHook blockedRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char* target) {
      if (std::string(target).ends_with(".sav")) zFlowBlockRename(temp, target);
    });
    // Here the temporary file is whole when the rename fails, so the save has to clear it away.
    // The earlier profile is then found under ".old".
    EXPECT_FALSE(player.Save());
  }
  left = zFlowFolderEntries(root.PlayerFolder());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"Ann.sav", "Ann.sav.bak", "Ann.sav.old"}));
  EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann") + ".old"), before);

  // A player folder that cannot be made: a file stands in its place.
  zCFlowSaveRoot blocked;
  // The newly constructed root is the one in force from here on, so the save runs into the file
  // placed below it.
  std::filesystem::create_directories(blocked.SaveFolder());
  zTestFolder::Write(blocked.SaveFolder() + "Player", "x");
  EXPECT_FALSE(player.Save());
}

TEST(zVhPlayer, ANameThatCouldLeaveThePlayerFolderTouchesNoFile) {
  zCFlowSaveRoot root;
  std::filesystem::create_directories(root.PlayerFolder());
  // Bait outside the player folder for every escape the names try.
  zCVhPlayer bait = MakeFullPlayer();
  // The bait is a valid profile with a credit of 1234. A load that got out of the player folder
  // would succeed and replace the 5 set below.
  ASSERT_TRUE(zWriteSaveFile((root.SaveFolder() + "evil.sav").c_str(), &bait, true));
  ASSERT_TRUE(zWriteSaveFile((root.Root() + "evil.sav").c_str(), &bait, true));
  const std::vector<std::string> tree = TreeOf(root.Root());

  // Parent steps, both kinds of separator, a double dot inside a name, the empty name, control
  // characters and an embedded zero. "x..y" is refused too, because any double dot counts.
  const std::string names[] = {"../evil", "a/b", "a\\b", "..", "x..y", "", "x\x01y", "x\x7fy", std::string("x\0y", 3)};
  for (const std::string& name : names) {
    // Built with an explicit length so that the zero inside the last name is passed on and does
    // not end it early.
    const zCStringView view(name.data(), zUInt32(name.size()));
    zCVhPlayer player;
    player.SetName(view);
    EXPECT_FALSE(player.Save()) << name;
    EXPECT_FALSE(player.DeleteFile()) << name;
    const std::string file = name + ".sav";
    zCVhPlayer loaded;
    loaded.m_uSpaceCredit = 5;
    EXPECT_FALSE(loaded.Load(zCStringView(file.data(), zUInt32(file.size())), true)) << name;
    EXPECT_EQ(loaded.m_uSpaceCredit, 5u) << name;
  }
  // The same list of paths as before means that no save created a file and no delete removed the
  // bait.
  EXPECT_EQ(TreeOf(root.Root()), tree);

  // Names that must keep working: a single dot, a hyphen, an underscore and a space are allowed.
  for (const char* name : {"Ann", "A-b_c.1", "x y"}) {
    zCVhPlayer player = MakeFullPlayer();
    player.SetName(zCStringView::FromSz(name));
    ASSERT_TRUE(player.Save()) << name;
    zCVhPlayer loaded;
    ASSERT_TRUE(loaded.Load(zCStringView::FromSz((std::string(name) + ".sav").c_str()), true)) << name;
    EXPECT_STREQ(loaded.GetName().GetText(), name);
    EXPECT_TRUE(loaded.DeleteFile()) << name;
    EXPECT_FALSE(std::filesystem::exists(PlayerPath(root, name)));
  }
}

TEST(zVhPlayer, DeletingLeavesAFolderOfThePlayersFileName) {
  zCFlowSaveRoot root;
  std::filesystem::create_directories(PlayerPath(root, "Bob"));
  zCVhPlayer bob;
  bob.SetName("Bob"_zl);
  // The folder is empty, so a plain remove call would succeed on it. The delete has to check that
  // the path is a file.
  EXPECT_FALSE(bob.DeleteFile());
  EXPECT_TRUE(std::filesystem::is_directory(PlayerPath(root, "Bob")));
  zCVhPlayer loaded;
  EXPECT_FALSE(loaded.Load("Bob.sav"_zl, true));
}

// A damaged profile costs no progress: each case is a file as an unlucky player finds it, the
// backup beside it or not, and what the load must keep.
TEST(zVhPlayer, ADamagedProfileKeepsItsProgressAndItsFileIsSetAsideOnce) {
  const zCVhControlSettings defaults;
  struct SCase {
    const char* name;
    bool text;                                   // the damaged file is the text form, else binary
    std::string (*damage)(const std::string&);   // the bytes of the whole save, damaged
    bool backup;                                 // a whole backup (credit 999) lies beside it
    zUInt32 credit;                              // the credit the load keeps
    bool defaultKeys;                            // the bindings are the defaults, not the file's
  };
  // The cases show the order of rescue. When only the bindings are bad, the file's own progress
  // wins over the backup: 1234, with default keys. When the file is cut, a whole backup replaces
  // it: 999, with the backup's keys. Without one, the fields read before the cut are kept, which
  // include the credit but not the bindings. Garbage with no backup leaves the fresh profile and
  // its credit of 0.
  const SCase cases[] = {
      {"bindings counted beyond their items", true,
       [](const std::string& t) {
         std::string s = t;
         // The search starts at the controls, so the first length of 22 after that point is the
         // number of bindings.
         const size_t at = s.find("t_uLength=22", s.find("m_oControlSettings"));
         // Twelve is the length of "t_uLength=22". The new text claims 30 items where 22 follow.
         return at == std::string::npos ? s : s.replace(at, 12, "t_uLength=30");
       },
       true, 1234, true},
      {"a negative binding", true,
       [](const std::string& t) {
         std::string s = t;
         const size_t at = s.find("m_auKeybinding[3]=");
         // Replaces the text up to the end of the line, so the old value 103 goes along with the
         // name. Key numbers are unsigned, so -5 cannot be one.
         const size_t end = s.find('\n', at);
         return at == std::string::npos ? s : s.replace(at, end - at, "m_auKeybinding[3]=-5");
       },
       true, 1234, true},
      {"cut in half, with a backup", false, [](const std::string& b) { return b.substr(0, b.size() / 2); }, true, 999, false},
      {"cut in half, no backup", false, [](const std::string& b) { return b.substr(0, b.size() / 2); }, false, 1234, true},
      {"garbage, no backup", false, [](const std::string&) { return std::string(300, '\x5a'); }, false, 0, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    zCFlowSaveRoot root;
    std::filesystem::create_directories(root.PlayerFolder());
    zCVhPlayer full = MakeFullPlayer();
    if (c.backup) {
      zCVhPlayer older = MakeFullPlayer();
      // 999 against 1234 tells afterwards whether the credit came from the backup or from the
      // damaged file.
      older.m_uSpaceCredit = 999;
      ASSERT_TRUE(zWriteSaveFile((PlayerPath(root, "Ann") + ".bak").c_str(), &older, true));
    }
    // The profile is written whole first and damaged afterwards, so each case differs from a good
    // file only by its damage.
    ASSERT_TRUE(zWriteSaveFile(PlayerPath(root, "Ann").c_str(), &full, !c.text));
    const std::string damaged = c.damage(zTestFolder::Read(PlayerPath(root, "Ann")));
    zTestFolder::Write(PlayerPath(root, "Ann"), damaged);

    zCVhPlayer loaded;
    loaded.ResetProgress();
    testing::internal::CaptureStderr();
    // False reports the damage, even where most or all of the progress was recovered.
    EXPECT_FALSE(loaded.Load("Ann.sav"_zl, !c.text));
    const std::string lines = testing::internal::GetCapturedStderr();
    EXPECT_EQ(loaded.m_uSpaceCredit, c.credit);
    EXPECT_EQ(std::memcmp(loaded.m_oControlSettings.m_auKeybinding,
                          (c.defaultKeys ? defaults : full.m_oControlSettings).m_auKeybinding, sizeof(defaults.m_auKeybinding)),
              0);
    EXPECT_NE(lines.find("Save/Player/Ann.sav is set aside as Save/Player/Ann.sav.damaged"), std::string::npos) << lines;
    EXPECT_EQ(lines.find(root.Root()), std::string::npos) << "host paths stay out of the lines\n" << lines;
    // The bytes set aside must be exactly the damaged ones, not a repaired copy, and the original
    // name must be free again.
    EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann") + ".damaged"), damaged);
    EXPECT_FALSE(std::filesystem::exists(PlayerPath(root, "Ann")));

    // Play saves the profile as it stands; the damaged bytes stay where they were put, and the
    // next start reads the profile whole.
    ASSERT_TRUE(loaded.Save());
    // The second of two saves. It turns the file from the first into the backup, so a readable
    // backup exists even in the cases that began without one.
    ASSERT_TRUE(loaded.Save());
    EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann") + ".damaged"), damaged);
    zCVhPlayer again;
    // Loaded as binary whatever form the damaged file had, because Save() writes binary.
    EXPECT_TRUE(again.Load("Ann.sav"_zl, true));
    EXPECT_EQ(again.m_uSpaceCredit, c.credit);
    EXPECT_TRUE(again.Load("Ann.sav.bak"_zl, true)) << "the backup is the save before";
  }
}

TEST(zVhPlayer, ADamagedProfileThatCannotBeSetAsideIsNeverSavedOver) {
  zCFlowSaveRoot root;
  std::filesystem::create_directories(root.PlayerFolder());
  const std::string junk = "not a profile at all";
  zTestFolder::Write(PlayerPath(root, "Ann"), junk);
  zTestFolder::Write(PlayerPath(root, "Ann") + ".damaged", "1");
  // Together with the plain ".damaged" this takes the names up to ".damaged9", which leaves none
  // for setting the file aside.
  for (int i = 2; i <= 9; ++i) zTestFolder::Write(PlayerPath(root, "Ann") + ".damaged" + std::to_string(i), "1");
  zCVhPlayer loaded;
  testing::internal::CaptureStderr();
  EXPECT_FALSE(loaded.Load("Ann.sav"_zl, true));
  const std::string lines = testing::internal::GetCapturedStderr();
  EXPECT_NE(lines.find("Save/Player/Ann.sav cannot be set aside"), std::string::npos) << lines;
  loaded.m_uSpaceCredit = 5;
  // The unreadable file is still under the player's name, so the save has to fail and not replace
  // it. It must not become the backup either, as that could push out a good one.
  EXPECT_FALSE(loaded.Save());
  EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann")), junk);
  EXPECT_FALSE(std::filesystem::exists(PlayerPath(root, "Ann") + ".bak"));

  // Room made: the next save sets the file aside and then writes.
  std::filesystem::remove(PlayerPath(root, "Ann") + ".damaged5");
  ASSERT_TRUE(loaded.Save());
  // The one name made free is the one used, and the save that moved the junk there then wrote the
  // profile.
  EXPECT_EQ(zTestFolder::Read(PlayerPath(root, "Ann") + ".damaged5"), junk);
}

// ---------------------------------------------------------------------------------------------------
// Accessors

TEST(zVhPlayer, SpendingAndReputation) {
  zCVhPlayer p;
  // Spending more than there is stops at 0: 100 - 101 must not wrap round to 4294967295.
  struct Case {
    zUInt32 credit, spend, left;
  } const cases[] = {{100, 30, 70}, {100, 100, 0}, {100, 101, 0}, {0, 0, 0}, {5, 0xFFFFFFFFu, 0}};
  for (const Case& c : cases) {
    p.m_uSpaceCredit = c.credit;
    p.SpendSpaceCredit(c.spend);
    EXPECT_EQ(p.m_uSpaceCredit, c.left) << c.credit << " - " << c.spend;
  }
  // The last case left the credit at 0, so adding 7 gives 7.
  p.AddSpaceCredit(7);
  EXPECT_EQ(p.m_uSpaceCredit, 7u);

  p.m_aoLevelScore.Resize(3);
  p.m_aoLevelScore[0].m_uReputation = 1;
  p.m_aoLevelScore[2].m_uReputation = 4;
  // 1 + 0 + 4 = 5. This first call computes the sum that later calls return.
  EXPECT_EQ(p.GetReputation(), 5u);
  // Summed once: a change behind the setter's back is not seen.
  p.m_aoLevelScore[1].m_uReputation = 100;
  // The real sum is 105 by now. Code that changes a reputation therefore has to use the setter, or
  // the total goes stale.
  EXPECT_EQ(p.GetReputation(), 5u);
  p.SetLevelReputation(1, 2);
  EXPECT_EQ(p.GetLevelReputation(1), 2u);
  // The setter replaced the 100 by 2 and made the total fresh again: 1 + 2 + 4 = 7.
  EXPECT_EQ(p.GetReputation(), 7u);

  // ResetProgress keeps the array's length and starts the session over.
  p.ResetProgress();
  // The scores are cleared but not removed, so level indices stay valid after a reset.
  EXPECT_EQ(p.m_aoLevelScore.GetCount(), 3u);
  EXPECT_EQ(p.GetReputation(), 0u);
  EXPECT_STREQ(p.m_sSessionId.GetText(), "Unset");
}

TEST(zVhPlayer, HexUpgradesAndUnlocks) {
  zCVhPlayer p;
  EXPECT_FALSE(p.HasHexUpgradeAbove(4, 1));
  *p.IncrementHexUpgradeLevel(4) += 0;
  // The increment returns a pointer to the stored level. Adding 0 through it leaves the level at
  // 1.
  EXPECT_EQ(p.GetHexUpgradeLevel(4), 1u);
  EXPECT_FALSE(p.HasHexUpgradeAbove(4, 1));
  p.IncrementHexUpgradeLevel(4);
  // The comparison is strict: level 1 was not above 1, level 2 is.
  EXPECT_TRUE(p.HasHexUpgradeAbove(4, 1));
  EXPECT_TRUE(p.HasHexUpgradeAbove(4, 0));
  p.SetHexUpgradeLevelMax(5);
  // The highest upgrade level is 3.
  EXPECT_EQ(p.GetHexUpgradeLevel(5), 3u);
  // Guards against testing for "at least limit + 1": with the largest limit that sum wraps to 0,
  // and the answer would be true.
  EXPECT_FALSE(p.HasHexUpgradeAbove(5, 0xFFFFFFFFu));
  p.UnlockHex(41);
  EXPECT_TRUE(p.IsHexUnlocked(41));

  // This array has no fixed length, so it needs its two items before unlocking them all can reach
  // index 1.
  p.m_aoAiShipThreatUnlock.Resize(2);
  p.UnlockAllThreats();
  EXPECT_TRUE(p.IsThreatUnlocked(19));
  EXPECT_FALSE(p.IsThreatUnlocked(20)) << "the game uses the first 20";
  EXPECT_TRUE(p.IsAiShipThreatUnlocked(1));
  p.UnlockCompanyScreen(11);
  EXPECT_TRUE(p.IsCompanyScreenUnlocked(11));
  EXPECT_EQ(zCVhControlSettings::GetActionTextIndex(5), 130u);
}

TEST(zVhPlayer, IndicesOutOfRangeReadZeroAndWriteNothing) {
  zCVhPlayer p = MakeFullPlayer();
  const zCVhPlayer before = p;
  // The level scores have a length set at run time. This makes sure that 42 is out of range for
  // them as well as for the fixed arrays.
  ASSERT_LT(p.m_aoLevelScore.GetCount(), 42u);
  // 42 is the first index past the hexes and threats. The largest value would catch a range check
  // that adds 1 to the index and wraps to 0.
  for (zUInt32 bad : {42u, 1000u, 0xFFFFFFFFu}) {
    EXPECT_EQ(p.GetLevelReputation(bad), 0u);
    p.SetLevelReputation(bad, 5);
    EXPECT_FALSE(p.IsHexUnlocked(bad));
    p.UnlockHex(bad);
    EXPECT_EQ(p.GetHexUpgradeLevel(bad), 0u);
    // There is no level to point to, so callers have to test the result before they write through
    // it.
    EXPECT_EQ(p.IncrementHexUpgradeLevel(bad), nullptr);
    p.SetHexUpgradeLevelMax(bad);
    EXPECT_FALSE(p.HasHexUpgradeAbove(bad, 0));
    EXPECT_FALSE(p.IsThreatUnlocked(bad));
    EXPECT_FALSE(p.IsAiShipThreatUnlocked(bad));
    p.UnlockCompanyScreen(bad);
    EXPECT_FALSE(p.IsCompanyScreenUnlocked(bad));
    p.UnlockHelpScreen(bad);
    EXPECT_FALSE(p.IsHelpScreenUnlocked(bad));
    p.CompleteAchievement(bad, nullptr);
    EXPECT_EQ(p.m_oControlSettings.GetKey(bad), 0u);
    p.m_oControlSettings.SetKey(bad, 1);
  }
  // Comparing with the copy taken at the start shows that none of the writes above landed in a
  // neighbouring field.
  ExpectSamePlayer(p, before);
}

// The README's tables of controls for players: the first lists the default bindings in their
// order, the second the fixed keys and buttons; each names keys as the game does.
TEST(zVhPlayer, TheReadmesControlsTablesGiveTheDefaultBindingsInOrderAndKeysTheGameKnows) {
  std::ifstream readme(std::string(ZTEST_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(readme) << "README.md";
  std::vector<std::vector<std::string>> tables;  // the first cell of each row, table by table
  bool inTable = false;
  // A small state machine. A known header row opens a table, and the rows after it are collected
  // until a line that is not a row closes it. Tables with other headers are passed over.
  for (std::string line; std::getline(readme, line);) {
    const bool row = line.rfind("| ", 0) == 0;
    if (row && !inTable && (line.rfind("| Key |", 0) == 0 || line.rfind("| Key or button |", 0) == 0)) {
      tables.emplace_back();
      inTable = true;
      continue;
    }
    if (!row || !inTable) {
      // The dashes under the header begin with "|---" and no space, so they do not count as a row
      // but must not close the table.
      inTable = inTable && line.rfind("|---", 0) == 0;
      continue;
    }
    // Takes the text between the leading bar and the next one: "| Space | Fire |" has its next "
    // |" at 7, which gives 5 characters from position 2, "Space".
    tables.back().push_back(line.substr(2, line.find(" |", 2) - 2));
  }
  ASSERT_EQ(tables.size(), 2u) << "the bindings' table and the fixed keys' table";

  // The default keys depend on the keyboard layout, so it is fixed to the non-French one. The
  // constructor of the controls reads it, so the source only has to be in force for that one line.
  zCLayoutKeySource source(false);
  zinput::IKeySource* old = zinput::SetKeySource(&source);
  zCVhControlSettings controls;
  zinput::SetKeySource(old);
  ASSERT_EQ(tables[0].size(), std::size_t(zCVhControlSettings::kBindingCount));
  for (zUInt32 i = 0; i < zCVhControlSettings::kBindingCount; ++i) {
    const zCString& name = zGetKeyName(zInt32(controls.GetKey(i)));
    EXPECT_EQ(tables[0][i], std::string(name.GetText(), name.GetLength())) << "binding " << i;
  }
  ASSERT_FALSE(tables[1].empty());
  for (const std::string& key : tables[1])
    EXPECT_NE(zCInputModule::FindKeyByName(zCStringView::FromSz(key.c_str())), 0) << key;
}

TEST(zVhPlayer, DefaultBindingsFollowTheKeyboardLayout) {
  // Between the two layouts these six bindings swap 23 with 26 and 1 with 17. The others, checked
  // further down, are the same on both.
  struct Case {
    bool french;
    zUInt32 keys[6];  // bindings 12, 14, 16, 17, 18, 19
  } const cases[] = {{true, {23, 17, 1, 26, 26, 23}}, {false, {26, 1, 17, 23, 23, 26}}};
  for (const Case& c : cases) {
    zCLayoutKeySource source(c.french);
    zinput::IKeySource* old = zinput::SetKeySource(&source);
    zCVhControlSettings controls;
    // The old source goes back right after construction, since the local one is destroyed at the
    // end of each round.
    zinput::SetKeySource(old);
    const zUInt32 indices[6] = {12, 14, 16, 17, 18, 19};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(controls.GetKey(indices[i]), c.keys[i]) << c.french << " " << indices[i];
    const zUInt32 shared[] = {78, 59, 60, 61, 62, 75, 76, 18, 20, 28, 29, 30};
    // These twelve and the four below, with the six that follow the layout, make up the 22
    // bindings.
    for (zUInt32 i = 0; i < 12; ++i) EXPECT_EQ(controls.GetKey(i), shared[i]) << i;
    EXPECT_EQ(controls.GetKey(13), 24u);
    EXPECT_EQ(controls.GetKey(15), 19u);
    EXPECT_EQ(controls.GetKey(20), 5u);
    EXPECT_EQ(controls.GetKey(21), 4u);
    EXPECT_FALSE(controls.m_bInvertMouseButton);
  }
}

// ---------------------------------------------------------------------------------------------------
// Achievements

TEST(zVhPlayer, WithoutAStoreTheSoundPlaysOnTheFirstCompletionOnly) {
  zCStoreLayer layer;  // never started: no store
  zCRecordingSoundLibrary library;
  zCVhPlayer p;
  p.CompleteAchievement(3, &library);
  p.CompleteAchievement(3, &library);
  p.CompleteAchievement(29, &library);
  p.CompleteAchievement(0, nullptr);
  // Four calls, two sounds: the repeat of 3 is silent, and the last call has no library to play
  // from. Its flag is set all the same.
  EXPECT_EQ(library.m_asPlayed.size(), 2u);
  EXPECT_TRUE(p.m_abAchievementComplete[3]);
  EXPECT_TRUE(p.m_abAchievementComplete[29]);
  EXPECT_TRUE(p.m_abAchievementComplete[0]);

  p.m_uHexNutLoot = 4;
  p.m_uDestroyedShip = 5;
  // The reset also clears the two totals, not just the flags.
  p.ResetAchievements();
  for (bool complete : p.m_abAchievementComplete) EXPECT_FALSE(complete);
  EXPECT_EQ(p.m_uHexNutLoot, 0u);
  EXPECT_EQ(p.m_uDestroyedShip, 0u);
}

TEST(zVhPlayer, AchievementStoreIdentifiersFollowTheTable) {
  // The first and last index of each group: delivery 0 to 5, engineering 6 to 9, in-game 10 to 16,
  // ability 17 to 24, hidden 25 to 29. Index 30 is the first out of range and gives an empty text.
  struct Case {
    zUInt32 index;
    const char* id;
  } const cases[] = {{0, "ACHIEVEMENT_DELIVERY_1"},    {4, "ACHIEVEMENT_DELIVERY_5"}, {5, "ACHIEVEMENT_DELIVERY_6"},
                     {6, "ACHIEVEMENT_ENGINEERING_1"}, {9, "ACHIEVEMENT_ENGINEERING_4"}, {10, "ACHIEVEMENT_INGAME_1"},
                     {16, "ACHIEVEMENT_INGAME_7"},     {17, "ACHIEVEMENT_ABILITY_1"}, {24, "ACHIEVEMENT_ABILITY_8"},
                     {25, "ACHIEVEMENT_HIDDEN_1"},     {29, "ACHIEVEMENT_HIDDEN_5"},  {30, ""}};
  for (const Case& c : cases) EXPECT_STREQ(zCVhPlayer::GetAchievementStoreId(c.index).GetText(), c.id) << c.index;
  // The header's list and the lookup must agree in length and order, since other code may use
  // either.
  ASSERT_EQ(std::size(zVhAchievementIds), zSize(zCVhPlayer::kAchievementCount));
  for (zUInt32 i = 0; i < zCVhPlayer::kAchievementCount; ++i)
    EXPECT_STREQ(zCVhPlayer::GetAchievementStoreId(i).GetText(), zVhAchievementIds[i].GetText()) << i;
}

// The file-backed store with the 30 identifiers, "ACHIEVEMENT_INGAME_2" refused; up, logged on and
// its list received.
class zCVhPlayerWithStore : public ::testing::Test {
 protected:
  // The backend has to be in place before StartStore() starts the layer. The previous one is kept
  // for the destructor.
  zCVhPlayerWithStore() {
    std::vector<zstore::FileStore::Achievement> list;
    for (zUInt32 i = 0; i < zCVhPlayer::kAchievementCount; ++i) {
      zstore::FileStore::Achievement a;
      a.m_sApiName = zCVhPlayer::GetAchievementStoreId(i).GetText();
      a.m_bRefuseUnlock = a.m_sApiName == "ACHIEVEMENT_INGAME_2";
      list.push_back(a);
    }
    m_pStore = new zCTestFileStore(m_folder / "stats.txt", 480, list);
    m_pOld = zstore::SetBackend(m_pStore);
  }
  ~zCVhPlayerWithStore() override {
    // The order matters: the layer stops using the store, the old backend returns, and only then
    // is the store deleted. The layer is a member and is destroyed after this body, so without the
    // shutdown it would outlive the store it had started with.
    m_layer.Shutdown();
    zstore::SetBackend(m_pOld);
    delete m_pStore;
  }
  // The achievement list is not there when the request returns. It arrives when the callbacks run,
  // so the three calls belong together in this order.
  void StartStore() {
    ASSERT_TRUE(m_layer.Start());
    ASSERT_TRUE(m_layer.RequestStats());
    m_layer.RunCallbacks();
    ASSERT_EQ(m_layer.GetAchievements().GetCount(), zCVhPlayer::kAchievementCount);
  }
  // This is the layer's own copy of the state. The tests also ask the store directly, because the
  // two can differ.
  zSStoreAchievement* Record(zUInt32 index) { return m_layer.FindAchievement(zCVhPlayer::GetAchievementStoreId(index)); }

  zTestFolder m_folder;
  zCTestFileStore* m_pStore;
  zstore::Backend* m_pOld;
  zCStoreLayer m_layer;
  zCRecordingSoundLibrary m_library;
};

TEST_F(zCVhPlayerWithStore, AchievementZeroIsTheFirstDelivery) {
  StartStore();
  zCVhPlayer p;
  // Zero is a real achievement here, not a value for "none".
  p.CompleteAchievement(0, &m_library);
  bool achieved = false;
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_DELIVERY_1", &achieved));
  EXPECT_TRUE(achieved);
}

TEST_F(zCVhPlayerWithStore, TheFirstCompletionUnlocksOnTheStoreAndPlaysTheSound) {
  StartStore();
  zCVhPlayer p;
  p.CompleteAchievement(4, &m_library);
  // A completion leaves its mark in three places: the layer's record, the store and the profile's
  // flag.
  EXPECT_TRUE(Record(4)->m_bAchieved);
  bool achieved = false;
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_DELIVERY_5", &achieved));
  EXPECT_TRUE(achieved);
  EXPECT_EQ(m_library.m_asPlayed, std::vector<std::string>{"eUI_Achievement"});
  EXPECT_TRUE(p.m_abAchievementComplete[4]);

  // The store has it: no sound and no second unlock, even for a profile that lacks the flag.
  zCVhPlayer other;
  // Clears the store without telling the layer, whose record still says achieved. A second unlock
  // would therefore show up as achieved in the store again.
  m_pStore->ResetAllStats(true);
  other.CompleteAchievement(4, &m_library);
  EXPECT_EQ(m_library.m_asPlayed.size(), 1u);
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_DELIVERY_5", &achieved));
  EXPECT_FALSE(achieved) << "no unlock was asked";
  EXPECT_TRUE(other.m_abAchievementComplete[4]);
}

TEST_F(zCVhPlayerWithStore, ARefusedUnlockStillPlaysAndLeavesTheRecordNotAchieved) {
  StartStore();
  zCVhPlayer p;
  // Index 11 is the second in-game achievement, the one the fixture tells the store to refuse. The
  // player still hears the sound and keeps the local flag.
  p.CompleteAchievement(11, &m_library);
  EXPECT_FALSE(Record(11)->m_bAchieved);
  EXPECT_EQ(m_library.m_asPlayed.size(), 1u);
  EXPECT_TRUE(p.m_abAchievementComplete[11]);
}

TEST_F(zCVhPlayerWithStore, AnIdentifierMissingFromTheListOnlySetsTheLocalFlag) {
  StartStore();
  // Shortens only the layer's list. The store still knows the identifier, so it can be asked below
  // whether an unlock reached it.
  m_layer.m_aAchievements.RemoveLast();  // "ACHIEVEMENT_HIDDEN_5"
  zCVhPlayer p;
  p.CompleteAchievement(29, &m_library);
  EXPECT_TRUE(m_library.m_asPlayed.empty());
  EXPECT_TRUE(p.m_abAchievementComplete[29]);
  // Starts as true, so the false expected below must have been written by the call.
  bool achieved = true;
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_HIDDEN_5", &achieved));
  EXPECT_FALSE(achieved);
}

TEST_F(zCVhPlayerWithStore, ALoggedOffUserOrAnEmptyListFallsBackToTheLocalFlag) {
  StartStore();
  m_pStore->SetLoggedOn(false);
  zCVhPlayer p;
  p.CompleteAchievement(4, &m_library);
  p.CompleteAchievement(4, &m_library);
  // With nobody logged on, the profile's own flag decides, so the second completion is silent.
  EXPECT_EQ(m_library.m_asPlayed.size(), 1u);
  EXPECT_FALSE(Record(4)->m_bAchieved);

  m_pStore->SetLoggedOn(true);
  m_layer.m_aAchievements.Clear();
  // A fresh profile, since the first one has its flag set and would stay silent whatever the list
  // holds.
  zCVhPlayer q;
  q.CompleteAchievement(4, &m_library);
  EXPECT_EQ(m_library.m_asPlayed.size(), 2u);
  bool achieved = true;
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_DELIVERY_5", &achieved));
  // Neither the logged-off completion nor the one with an empty list asked the store for an
  // unlock.
  EXPECT_FALSE(achieved);
}

TEST_F(zCVhPlayerWithStore, ResettingAchievementsResetsTheStoresStatistics) {
  StartStore();
  zCVhPlayer p;
  p.CompleteAchievement(4, &m_library);
  bool achieved = false;
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_DELIVERY_5", &achieved));
  // The unlock has to be there first, or the reset would have nothing to undo.
  ASSERT_TRUE(achieved);
  p.ResetAchievements();
  ASSERT_TRUE(m_pStore->GetAchievement("ACHIEVEMENT_DELIVERY_5", &achieved));
  // The profile takes no store as an argument, yet its reset clears the store's achievement along
  // with the local flag.
  EXPECT_FALSE(achieved);
  EXPECT_FALSE(p.m_abAchievementComplete[4]);
}
