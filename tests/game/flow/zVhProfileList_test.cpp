// The profile list: its layout at the UI scale, the profiles found on disk and their conversion to
// the binary format, and the typed-name rule.

#include "game/flow/zVhProfileList.h"

#include "engine/ui/zUIWindow.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"
#include "platform/files/zsysFiles.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A file that is absent or can't be opened gives an empty string, the same as an empty file, so a
// missing file shows up as a failed comparison and not as an error here.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Creates the parent folders first, since opening an output stream doesn't. The unnamed stream
// closes at the end of its statement, so the bytes can be read back as soon as this returns.
void WriteBytes(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Copies the bytes because string data needn't be aligned for a word; the result is in the
// machine's byte order. Fewer than four bytes give 0, which can't pass for kBinaryFirstWord.
zUInt32 FirstWord(const std::string& bytes) {
  zUInt32 word = 0;
  if (bytes.size() >= 4) std::memcpy(&word, bytes.data(), 4);
  return word;
}

// A profile file in the text format, as files were written before the switch to binary.
void WriteTextProfile(const zCFlowSaveRoot& root, const char* name, zUInt32 uCredit) {
  std::filesystem::create_directories(root.PlayerFolder());
  // The player gets no name here, so the names that tests expect after a load come from the file
  // name.
  zCVhPlayer player;
  player.ResetProgress();
  player.m_uSpaceCredit = uCredit;
  // A failed ASSERT in a helper leaves only the helper: the test is marked failed but carries on.
  ASSERT_TRUE(zWriteSaveFile((root.PlayerFolder() + name + ".sav").c_str(), &player, false));
}

// The profiles a list load gives, freed with the fixture.
struct zSLoadedProfiles {
  // The load hands over raw pointers that the caller owns. A test that keeps a reference to a
  // profile must keep this object alive as long.
  ~zSLoadedProfiles() {
    for (zCVhPlayer* p : m_aProfiles) delete p;
  }
  // Returns the index of the profile to select, or -1 when there are none.
  zInt32 Load(zCVhLocalSettings& settings) { return zVhLoadProfiles(settings, m_aProfiles); }
  zCTArray<zCVhPlayer*> m_aProfiles;
};

std::vector<std::string> Names(const zCTArray<zCVhPlayer*>& profiles) {
  std::vector<std::string> names;
  for (const zCVhPlayer* p : profiles) names.emplace_back(p->GetName().GetText(), p->GetName().GetLength());
  return names;
}

// At full scale a row is 96 high and the container holds one row more than there are profiles: 3
// profiles give (3 + 1) * 96 = 384, and the create row starts at 3 * 96 = 288. At 1080 the scale
// is 0.75, so these become 288 and 216.
TEST(zVhProfileList, LayoutAtTheUiScale) {
  struct {
    zInt32 iScreenHeight;  // the UI scale is the height over 1440
    zUInt32 uCount;
    zInt32 iCreateY, iDeleteX, iWidth, iHeight, iRow2Y;
  } cases[] = {
      {1440, 3, 288, 512, 570, 384, 192},
      {1080, 3, 216, 384, 427, 288, 144},  // 427.5 wide: sizes truncate
      {1440, 0, 0, 512, 570, 96, 192},
      {720, 1, 48, 256, 285, 96, 96},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iScreenHeight);
    std::unique_ptr<zCUIWindow> root{zNewUIWindow()};
    root->SetSize(c.iScreenHeight * 16 / 9, c.iScreenHeight);
    zCVhGameUiManager hud;
    hud.m_bReadsCursorFile = false;
    hud.CreateLayers(root.get());
    const zSVhProfileListLayout layout = zVhLayoutProfileList(hud, c.uCount);
    EXPECT_EQ(layout.m_iCreateY, c.iCreateY);
    EXPECT_EQ(layout.m_iDeleteX, c.iDeleteX);
    EXPECT_EQ(layout.m_oContainerSize.m_iX, c.iWidth);
    EXPECT_EQ(layout.m_oContainerSize.m_iY, c.iHeight);
    // A row's position depends on its index and the scale alone, so row 2 has one even when the
    // list is empty.
    EXPECT_EQ(zVhProfileRowY(hud, 2), c.iRow2Y);
    // The layers were created under root, so they go while root still exists.
    hud.DestroyLayers();
  }
}

// The whole name must match, byte for byte: a different case, a prefix ("An") and a longer name
// ("Anne") are all free.
TEST(zVhProfileList, ANameIsTakenOnlyWhenSpelledTheSame) {
  zCVhPlayer ann, bob;
  ann.SetName("Ann"_zl);
  bob.SetName("Bob"_zl);
  const zCVhPlayer* profiles[] = {&ann, &bob};
  struct {
    const char* name;
    bool bTaken;
  } cases[] = {{"Bob", true}, {"Ann", true}, {"ann", false}, {"An", false}, {"Anne", false}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(zVhIsPlayerNameTaken(profiles, 2, zCStringView::FromSz(c.name)), c.bTaken) << c.name;
  // A null array is valid as long as the count is 0.
  EXPECT_FALSE(zVhIsPlayerNameTaken(nullptr, 0, "Ann"_zl));
}

TEST(zVhProfileList, ListsOnlyPlayerFilesInByteOrder) {
  const zCFlowSaveRoot root;
  // Four of these names must be left out: the extension is case-sensitive and must come last, the
  // part before it can't be empty, and a name with two dots in a row is refused. Byte order puts
  // "B" (0x42) before "a" (0x61).
  for (const char* name : {"b.sav", "a.sav", "c.SAV", "x..y.sav", "B.sav", "e.sav.bak", ".sav"})
    WriteBytes(root.PlayerFolder() + name, "x");
  // A folder whose name fits the pattern must not be listed either.
  std::filesystem::create_directories(root.PlayerFolder() + "d.sav");
  zCTArray<zCString> files;
  zVhListProfileFiles(files);
  std::vector<std::string> names;
  for (const zCString& f : files) names.emplace_back(f.GetText(), f.GetLength());
  EXPECT_EQ(names, (std::vector<std::string>{"B.sav", "a.sav", "b.sav"}));
}

TEST(zVhProfileList, SelectsTheLastPlayerElseTheFirstElseNone) {
  const zCFlowSaveRoot root;
  zCVhLocalSettings settings;
  settings.m_sLastPlayer = "Bob"_zl;
  {
    zSLoadedProfiles none;
    EXPECT_EQ(none.Load(settings), -1);
  }
  // Saved in the reverse of the expected order, so the sorting is what puts Ann first.
  for (const char* name : {"Cid", "Bob", "Ann"}) {
    zCVhPlayer p;
    p.ResetProgress();
    p.SetName(zCStringView::FromSz(name));
    ASSERT_TRUE(p.Save());
  }
  struct {
    const char* last;
    zInt32 iSelected;
  } cases[] = {{"Bob", 1}, {"Cid", 2}, {"bob", 0}, {"Bo", 0}, {"", 0}};
  // The last player is matched exactly, so "bob" and "Bo" fall back to index 0, just as an empty
  // name does.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.last);
    settings.m_sLastPlayer = zCStringView::FromSz(c.last);
    zSLoadedProfiles loaded;
    EXPECT_EQ(loaded.Load(settings), c.iSelected);
    EXPECT_EQ(Names(loaded.m_aProfiles), (std::vector<std::string>{"Ann", "Bob", "Cid"}));
  }
}

constexpr zUInt32 kBinaryFirstWord = 7;

TEST(zVhProfileList, OneLoadConvertsTextProfilesToBinary) {
  const zCFlowSaveRoot root;
  WriteTextProfile(root, "Ann", 11);
  WriteTextProfile(root, "Bob", 22);
  zCVhLocalSettings settings;
  settings.m_bPlayerSaveBinary = false;
  zSLoadedProfiles loaded;
  loaded.Load(settings);
  // Stops the test here if the count is wrong, since the next line indexes the array.
  ASSERT_EQ(loaded.m_aProfiles.GetCount(), 2u);
  EXPECT_EQ(loaded.m_aProfiles[1]->m_uSpaceCredit, 22u);
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Ann.sav")), kBinaryFirstWord);
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Bob.sav")), kBinaryFirstWord);
  EXPECT_TRUE(settings.m_bPlayerSaveBinary);
  // Starts with the flag off, so a true after Load can only have come from the settings file that
  // the conversion wrote.
  zCVhLocalSettings saved;
  saved.m_bPlayerSaveBinary = false;
  ASSERT_TRUE(saved.Load());
  EXPECT_TRUE(saved.m_bPlayerSaveBinary);
}

TEST(zVhProfileList, AnUnreadableProfileIsListedResetAndItsFileSetAside) {
  const zCFlowSaveRoot root;
  WriteTextProfile(root, "Ann", 11);
  const std::string kJunk = "not a profile at all";
  WriteBytes(root.PlayerFolder() + "Bob.sav", kJunk);
  zCVhLocalSettings settings;
  settings.m_bPlayerSaveBinary = false;
  zSLoadedProfiles loaded;
  loaded.Load(settings);
  ASSERT_EQ(Names(loaded.m_aProfiles), (std::vector<std::string>{"Ann", "Bob"}));
  // Zero credit shows that the profile was reset; its name, "Bob", can only come from the file
  // name.
  EXPECT_EQ(loaded.m_aProfiles[1]->m_uSpaceCredit, 0u);
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Ann.sav")), kBinaryFirstWord);
  EXPECT_EQ(ReadBytes(root.PlayerFolder() + "Bob.sav.damaged"), kJunk);
  // Saved under its name at once: a start that ends now still finds the profile at the next.
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Bob.sav")), kBinaryFirstWord);
  EXPECT_TRUE(settings.m_bPlayerSaveBinary);
  {
    // The second load must not list the ".damaged" file as a third profile.
    zSLoadedProfiles again;
    again.Load(settings);
    EXPECT_EQ(Names(again.m_aProfiles), (std::vector<std::string>{"Ann", "Bob"}));
  }

  // Saves write the profile; the bytes set aside stay as they were.
  zCVhPlayer& bob = *loaded.m_aProfiles[1];
  bob.m_uSpaceCredit = 5;
  // Saved twice, so that neither the first save after the reset nor a later one replaces the bytes
  // set aside.
  ASSERT_TRUE(bob.Save());
  ASSERT_TRUE(bob.Save());
  EXPECT_EQ(ReadBytes(root.PlayerFolder() + "Bob.sav.damaged"), kJunk);
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Bob.sav")), kBinaryFirstWord);
}

TEST(zVhProfileList, AFailedRewriteLeavesTheTextFileAndTheFlag) {
  const zCFlowSaveRoot root;
  WriteTextProfile(root, "Ann", 11);
  WriteTextProfile(root, "Bob", 22);
  const std::string bobText = ReadBytes(root.PlayerFolder() + "Bob.sav");
  zCVhLocalSettings settings;
  settings.m_bPlayerSaveBinary = false;
  {
    // Only Bob's rename fails: his temporary file is gone when the rename comes.
    const zCTestHook failBob(&zsys::SetBeforeRenameHook, [](const char* temp, const char* target) {
      if (std::string(target).ends_with("Bob.sav")) unlink(temp);
    });
    zSLoadedProfiles loaded;
    loaded.Load(settings);
  }
  // The new bytes go to a temporary file and reach the target only through the rename, so a
  // failure before that leaves the old text whole.
  EXPECT_EQ(ReadBytes(root.PlayerFolder() + "Bob.sav"), bobText);
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Ann.sav")), kBinaryFirstWord);
  // One failed file holds the flag back for the whole folder, although Ann is already binary, and
  // the settings aren't written. That is what makes the next load try again.
  EXPECT_FALSE(settings.m_bPlayerSaveBinary);
  EXPECT_FALSE(std::filesystem::exists(root.SaveFolder() + "LocalSettings.sav"));

  // The next start reads the half-converted folder whole, and finishes the conversion.
  zSLoadedProfiles again;
  again.Load(settings);
  ASSERT_EQ(again.m_aProfiles.GetCount(), 2u);
  EXPECT_EQ(again.m_aProfiles[0]->m_uSpaceCredit, 11u);
  EXPECT_EQ(again.m_aProfiles[1]->m_uSpaceCredit, 22u);
  // Ann's file is binary while the flag still says text. It must be read by its content and not
  // taken for a damaged one.
  EXPECT_FALSE(again.m_aProfiles[0]->m_bDamagedFileInPlace);
  EXPECT_TRUE(settings.m_bPlayerSaveBinary);
  EXPECT_EQ(FirstWord(ReadBytes(root.PlayerFolder() + "Bob.sav")), kBinaryFirstWord);
}

TEST(zVhProfileList, TypedNameRuleOneChangeAtATime) {
  // The name is judged after a single correction, so it can still be refused: "ab/cd?ef" loses the
  // slash, and "abcd?ef" can't be created until another call drops the question mark. "a..b" has
  // no disallowed byte and stays as typed, yet it can't be created.
  struct {
    const char* typed;
    const char* corrected;
    bool bCreatable;
  } cases[] = {
      {"abcdefghijklmno", "abcdefghijkl", true},  // 15 characters: the first 12
      {"ab/cd?ef", "abcd?ef", false},               // only the first disallowed byte goes
      {"abcd?ef", "abcdef", true},
      {"\xc3\xa9", "\xa9", false},                  // a two-byte letter loses one byte per change
      {"\xa9", "", false},
      {"..//x", "../x", false},
      {"a..b", "a..b", false},
      {"a b-c_d.e!#", "a b-c_d.e!#", true},
      {"", "", false},
      {"Ann", "Ann", false},  // taken
      {"ann", "ann", true},
      {"x\x7f", "x", true},
      {"~^|<>", "^|<>", false},
  };
  zCVhPlayer ann;
  ann.SetName("Ann"_zl);
  const zCVhPlayer* profiles[] = {&ann};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    zCString name(zCStringView::FromSz(c.typed));
    // Corrects the name in place, so the check below sees the corrected text.
    zVhCorrectTypedName(name);
    EXPECT_EQ(std::string(name.GetText(), name.GetLength()), c.corrected);
    EXPECT_EQ(zVhCanCreatePlayer(profiles, 1, name), c.bCreatable);
  }
}

}  // namespace
