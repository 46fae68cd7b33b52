/*
 * Checks that user profiles survive saving and loading, that old or damaged data is handled, and
 * that GUIDs and registry copies are sound. The fixture builds the type registry first, because
 * serialization and the meta classes depend on it, then points XDG_DATA_HOME at a fresh folder,
 * where zUserProfiles puts the file that File() names. Most tests fill their own zCLocalGameInfo
 * through Add; EnsureLoaded works on the process-wide one, which TearDown empties.
 */
#include "engine/app/zUserProfiles.h"

#include "common/streams/zMemoryStream.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "zRecordingStates.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),
      Z_META_ANNOUNCE(zCUserProfile),
      Z_META_ANNOUNCE(zCLocalGameInfo),
  };
  zBuildTestRegistry(kRows);
}

// The user's data folder is a fresh folder for each test.
class UserProfiles : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildRegistry();
    // The last argument 1 replaces a value already in the environment, so the tests never touch
    // the real user's profiles.
    setenv("XDG_DATA_HOME", m_home.Path().c_str(), 1);
  }
  // The program's own profile list is process-wide: the next test finds it as a new program does.
  void TearDown() override {
    zGetLocalGameInfo()->m_aProfiles.Clear();
    // -1 stands for no current profile.
    zGetLocalGameInfo()->m_iCurrentProfile = -1;
  }
  std::string File() const { return m_home / "zProject/UserProfiles.zb"; }
  // The result refers into the array, so use it before the next Add, which may move the elements.
  // The current index is left alone.
  static zCUserProfile& Add(zCLocalGameInfo& info, const char* name) {
    zCUserProfile& p = info.m_aProfiles.AppendDefault();
    p.m_sName = zCStringView::FromSz(name);
    zNewGuidString(p.m_sGUID);
    return p;
  }

  zTestFolder m_home;
};

TEST_F(UserProfiles, AVersionOneTwoProfileKeepsTheDefaultVolumes) {
  zCUserProfile source;
  source.m_sGUID = "{g}"_zl;
  source.m_sName = "name"_zl;
  source.m_sPassword = "secret"_zl;
  source.m_sFirstName = "First"_zl;
  source.m_sLastName = "Last"_zl;
  // 7 and 8 differ from the defaults 100 and 50, so a volume that slipped through the load would
  // show.
  source.m_uGlobalSoundVolume = 7;
  source.m_uGlobalMusicVolume = 8;
  zCString saved;
  ASSERT_TRUE(zSaveObjectToText(&source, saved));
  std::string text = saved.GetText();
  // Relabels the saved text as version 1.2. The search needs the class to save as 1.4: after a
  // version change find returns npos and replace throws, so this text must be kept in step.
  text.replace(text.find("(1.4)"), 5, "(1.2)");
  for (const char* field : {"m_uGlobalSoundVolume", "m_uGlobalMusicVolume"}) {
    const size_t at = text.find(field);
    ASSERT_NE(at, std::string::npos);
    // Cuts the field's whole line, newline included. On the first line rfind gives npos, and npos
    // + 1 wraps to 0, the start of the text. In "a\nfield\n" the field is at 2, start is 2 and six
    // characters go.
    const size_t start = text.rfind('\n', at) + 1;
    text.erase(start, text.find('\n', at) + 1 - start);
  }
  zCUserProfile loaded;
  ASSERT_TRUE(zLoadObjectFromText(&loaded, zCStringView::FromSz(text.c_str()))) << text;
  EXPECT_STREQ(loaded.m_sGUID.GetText(), "{g}");
  EXPECT_STREQ(loaded.m_sName.GetText(), "name");
  EXPECT_STREQ(loaded.m_sPassword.GetText(), "secret");
  EXPECT_STREQ(loaded.m_sFirstName.GetText(), "First");
  EXPECT_STREQ(loaded.m_sLastName.GetText(), "Last");
  EXPECT_EQ(loaded.m_uGlobalSoundVolume, 100u);
  EXPECT_EQ(loaded.m_uGlobalMusicVolume, 50u);
}

TEST_F(UserProfiles, SavedLoadedAndSavedAgainTheFileIsTheSameAndTheLastProfileIsCurrent) {
  zCLocalGameInfo info;
  Add(info, "first");
  Add(info, "second").m_sPassword = "pw"_zl;
  ASSERT_TRUE(zUserProfiles::Save(info));
  const std::string bytes = zTestFolder::Read(File());
  // The word struct is required, because stat is also the name of the function called below.
  struct stat st {};
  ASSERT_EQ(stat(File().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u) << "the password is in the file";

  zCLocalGameInfo loaded;
  ASSERT_TRUE(zUserProfiles::Load(loaded));
  ASSERT_EQ(loaded.m_aProfiles.GetCount(), 2u);
  ASSERT_NE(loaded.GetCurrentProfile(), nullptr);
  // Add never set a current profile, so Load itself must have chosen the last one.
  EXPECT_STREQ(loaded.GetCurrentProfile()->m_sName.GetText(), "second");
  EXPECT_STREQ(loaded.GetCurrentProfile()->m_sPassword.GetText(), "pw");
  ASSERT_TRUE(zUserProfiles::Save(loaded));
  // Equal bytes also show that loading keeps the GUIDs instead of making new ones.
  EXPECT_EQ(zTestFolder::Read(File()), bytes);

  // The current profile stays right while the array grows.
  zUserProfiles::AddNew(loaded);
  // AddNew makes the new third profile current. The address is compared with the array as it is
  // now, so a pointer kept from before the growth would fail.
  EXPECT_EQ(loaded.GetCurrentProfile(), &loaded.m_aProfiles[2]);
}

TEST_F(UserProfiles, DamagedFilesLoadNothingAndLeaveTheContainerAsItWas) {
  zCLocalGameInfo info;
  // Exactly one profile, because the search below looks for a length word of 1.
  Add(info, "one");
  ASSERT_TRUE(zUserProfiles::Save(info));
  const std::string good = zTestFolder::Read(File());
  // The vector length sits right after the root's class entries; find it as the first word 1
  // followed by the profile's begin word.
  const std::string oneThenBegin("\x01\0\0\0\x11\x11\xBB\xAA", 8);
  // The pattern is built with an explicit length of 8; without it the text would end at its first
  // zero byte.
  const size_t at = good.find(oneThenBegin);
  ASSERT_NE(at, std::string::npos);
  std::string huge = good;
  // Overwrites only the four length bytes, so the file claims 4294967295 profiles while its size
  // stays the same.
  huge.replace(at, 4, "\xFF\xFF\xFF\xFF");
  // An impossible count, an end cut by three bytes, a file stopping after ten bytes, and an empty
  // file.
  for (const std::string& bytes : {huge, good.substr(0, good.size() - 3), good.substr(0, 10), std::string()}) {
    zTestFolder::Write(File(), bytes);
    zCLocalGameInfo kept;
    Add(kept, "kept");
    // Index 0 differs from the unset -1, so a Load that reset the index before failing would be
    // noticed.
    kept.m_iCurrentProfile = 0;
    EXPECT_FALSE(zUserProfiles::Load(kept));
    ASSERT_EQ(kept.m_aProfiles.GetCount(), 1u);
    EXPECT_STREQ(kept.m_aProfiles[0].m_sName.GetText(), "kept");
    EXPECT_EQ(kept.GetCurrentProfileIndex(), 0);
  }
}

TEST_F(UserProfiles, EnsureLoadedSetsAnUnreadableFileAsideBeforeWritingANewOne) {
  std::filesystem::create_directories(m_home / "zProject");
  zTestFolder::Write(File(), "damaged");
  zCRecordingGame game;
  // Attaching comes first: it connects the game to the process-wide information that EnsureLoaded
  // fills.
  game.AttachEngine();
  ASSERT_EQ(game.m_pLocalGameInfo, zGetLocalGameInfo());
  zUserProfiles::EnsureLoaded(game);
  EXPECT_EQ(zTestFolder::Read(File() + ".bad"), "damaged");
  ASSERT_EQ(zGetLocalGameInfo()->m_aProfiles.GetCount(), 1u);
  EXPECT_EQ(zGetLocalGameInfo()->GetCurrentProfileIndex(), 0);

  // Reading into a separate container proves that the new profile reached the disk, with the same
  // GUID as in memory.
  zCLocalGameInfo reread;
  ASSERT_TRUE(zUserProfiles::Load(reread));
  ASSERT_EQ(reread.m_aProfiles.GetCount(), 1u);
  EXPECT_STREQ(reread.m_aProfiles[0].m_sGUID.GetText(), zGetLocalGameInfo()->m_aProfiles[0].m_sGUID.GetText());
}

TEST_F(UserProfiles, NewGuidsAreDifferentRegistryFormTexts) {
  zCString a, b;
  zNewGuidString(a);
  zNewGuidString(b);
  for (const zCString* g : {&a, &b}) {
    const std::string text = g->GetText();
    // 32 hexadecimal digits, 4 hyphens and 2 braces make 38.
    ASSERT_EQ(text.size(), 38u) << text;
    EXPECT_EQ(text.front(), '{');
    EXPECT_EQ(text.back(), '}');
    EXPECT_EQ(std::count(text.begin(), text.end(), '-'), 4);
    EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos) << "lower-case digits";
  }
  EXPECT_STRNE(a.GetText(), b.GetText());
}

// The registry's callbacks of the profile and the local information copy member by member and own
// what they copy: a copy outlives and ignores its source.
TEST_F(UserProfiles, RegistryCopiesOfProfilesAndLocalInformationAreWholeAndIndependent) {
  zCUserProfile source;
  source.m_sGUID = "{g}"_zl;
  source.m_sName = "name"_zl;
  source.m_sPassword = "secret"_zl;
  source.m_uGlobalSoundVolume = 7;
  source.m_uGlobalMusicVolume = 8;
  source.m_sFirstName = "First"_zl;
  source.m_sLastName = "Last"_zl;
  zCMetaClass& profileMeta = *zCUserProfile::GetStaticMetaClass();
  // CopyConstruct builds the copy in memory that Alloc supplies; zDeleteInstance below gives up
  // both object and memory.
  auto* copy = static_cast<zCUserProfile*>(profileMeta.CopyConstruct(profileMeta.Alloc(), &source));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->m_sGUID.GetText(), "{g}");
  EXPECT_STREQ(copy->m_sName.GetText(), "name");
  EXPECT_STREQ(copy->m_sPassword.GetText(), "secret");
  EXPECT_EQ(copy->m_uGlobalSoundVolume, 7u);
  EXPECT_EQ(copy->m_uGlobalMusicVolume, 8u);
  EXPECT_STREQ(copy->m_sFirstName.GetText(), "First");
  EXPECT_STREQ(copy->m_sLastName.GetText(), "Last");
  zDeleteInstance(profileMeta, copy);

  zCMetaClass& infoMeta = *zCLocalGameInfo::GetStaticMetaClass();
  auto* info = static_cast<zCLocalGameInfo*>(zNewInstance(infoMeta));
  ASSERT_NE(info, nullptr);
  for (const char* name : {"A", "B", "C"}) Add(*info, name);
  auto* infoCopy = static_cast<zCLocalGameInfo*>(infoMeta.CopyConstruct(infoMeta.Alloc(), info));
  ASSERT_NE(infoCopy, nullptr);
  ASSERT_EQ(infoCopy->m_aProfiles.GetCount(), 3u);
  // Only the copy's middle profile changes; if the two shared storage, the source would lose its
  // "B".
  infoCopy->m_aProfiles[1].m_sName = "changed"_zl;
  EXPECT_STREQ(info->m_aProfiles[1].m_sName.GetText(), "B");
  // Destroying the source with its three profiles leaves the copy whole (the sanitizer tree
  // checks that every profile's strings are freed once).
  zDeleteInstance(infoMeta, info);
  EXPECT_STREQ(infoCopy->m_aProfiles[0].m_sName.GetText(), "A");
  // The GUID is random, so only its opening brace can be checked.
  EXPECT_STREQ(infoCopy->m_aProfiles[2].m_sGUID.GetText()[0] == '{' ? "guid" : "none", "guid");
  zDeleteInstance(infoMeta, infoCopy);
}

}  // namespace
