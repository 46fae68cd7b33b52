/*
 * Checks that the local settings survive the trip to LocalSettings.sav and back, and that their
 * setters act at once on audio, speech, rendering and shadows without writing a file. The tests
 * save an object below a save root of their own, then read the bytes or load them into a second
 * object and compare. Files of older versions come from a writer that leaves out or adds members,
 * damaged ones from cutting or editing a good text. The root has to exist before a save or load by
 * path. Speech group, render settings and rename hook are global, so a test that changes one puts
 * it back.
 */
#include "game/records/zVhLocalSettings.h"

#include "engine/audio/zAudioModule.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderSettings.h"
#include "platform/files/zsysFiles.h"
#include "game/records/zRecordsTestSupport.h"
#include "zTestHook.h"
#include "zTestSerialize.h"
#include "zTestText.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The volumes 0.25, 0.125 and 0.75 are exact in binary floating point, so they can be compared
// with plain equality after a trip through the text form.
zCVhLocalSettings MakeChangedSettings() {
  zCVhLocalSettings s;
  s.m_bPlayerSaveBinary = false;
  s.m_sLastPlayer = "Ann"_zl;
  s.m_fSfxVolume = 0.25f;
  s.m_fMusicVolume = 0.125f;
  s.m_fSpeechVolume = 0.75f;
  s.m_bVSync = false;
  s.m_bShadow = false;
  s.m_u2Resolution = zCUInt2(1920, 1080);
  s.m_sDisplayAdapterName = "Second"_zl;
  return s;
}

// Floats are compared exactly, with no tolerance, so a save that rounds a volume fails here.
void ExpectSameSettings(const zCVhLocalSettings& a, const zCVhLocalSettings& b) {
  EXPECT_EQ(a.m_bPlayerSaveBinary, b.m_bPlayerSaveBinary);
  EXPECT_STREQ(a.m_sLastPlayer.GetText(), b.m_sLastPlayer.GetText());
  EXPECT_EQ(a.m_fSfxVolume, b.m_fSfxVolume);
  EXPECT_EQ(a.m_fMusicVolume, b.m_fMusicVolume);
  EXPECT_EQ(a.m_fSpeechVolume, b.m_fSpeechVolume);
  EXPECT_EQ(a.m_bVSync, b.m_bVSync);
  EXPECT_EQ(a.m_bShadow, b.m_bShadow);
  EXPECT_EQ(a.m_u2Resolution, b.m_u2Resolution);
  EXPECT_STREQ(a.m_sDisplayAdapterName.GetText(), b.m_sDisplayAdapterName.GetText());
}

// The file name is appended directly, so SaveFolder() has to end in a separator.
std::string SettingsPath(const zCFlowSaveRoot& root) { return root.SaveFolder() + "LocalSettings.sav"; }

// The file as a settings file of an older class version held it.
bool WriteOldSettings(const zCFlowSaveRoot& root, zCVhLocalSettings& settings, zUInt16 minor) {
  // A test may call this before anything was saved, when the folder does not exist yet.
  std::filesystem::create_directories(root.SaveFolder());
  zCOldVersionWriter writer(settings, zCVhLocalSettings::GetMemberList(), minor);
  // The flag's step writes it whatever the version: before 6 the files had none.
  if (minor < 6) writer.m_asSkip.push_back("SerializePlayerSaveBinary");
  // Only 1.3 files carry this extra flag. A loader that does not skip it would read the values
  // after it from the wrong place.
  if (minor == 3) writer.m_sExtraBoolAfter = "m_bShadow";
  // False picks the text form, which lets a test look for the version, such as "(1.3)", in the
  // file.
  return writer.Write(SettingsPath(root), false);
}

// Records the volumes that reach the audio module.
class zCVolumeRecordingModule : public zIAudioModule {
 public:
  zCString GetName() const override { return zCString(zLiteral("volume recording")); }
  void PlaySoundEx(zSSoundHandle&, zSSoundChannel*) override {}
  void SetChannelVolume(void*, zFloat) override {}
  void StopChannel(void*) override {}
};

class zCRecordingSpeechGroup : public zIVhSpeechGroup {
 public:
  void SetSpeechGroupVolume(zFloat fVolume) override { m_afVolumes.push_back(fVolume); }
  void AddSoundToSpeechGroup(zSSoundHandle&) override {}
  std::vector<zFloat> m_afVolumes;
};

}  // namespace

TEST(zVhLocalSettings, DefaultsSaveAsTextAtVersion16WithTenValuesAndLoadBack) {
  zCFlowSaveRoot root;
  zCVhLocalSettings defaults;
  ASSERT_TRUE(defaults.Save());
  const std::string text = zTestFolder::Read(SettingsPath(root));
  // rfind with position 0 can match only at the very start, so this means "begins with".
  EXPECT_EQ(text.rfind("//ZPROJECT zCTextSaver", 0), 0u) << text;
  EXPECT_NE(text.find("//V1.7"), std::string::npos);
  EXPECT_NE(text.find("Save=zCVhLocalSettings[40070876](1.6)"), std::string::npos) << text;
  // Nine members make ten values, because the resolution is stored as m_uX and m_uY.
  for (const char* field : {"m_bPlayerSaveBinary=", "m_sLastPlayer=", "m_fSfxVolume=", "m_fMusicVolume=", "m_fSpeechVolume=",
                            "m_bVSync=", "m_bShadow=", "m_uX=", "m_uY=", "m_sDisplayAdapterName="}) {
    EXPECT_NE(text.find(field), std::string::npos) << field;
  }
  // Ten values and no unnamed one: every value line carries a name.
  EXPECT_EQ(text.find("|="), std::string::npos) << text;

  // The second save replaces the file of defaults, and the object loaded from it starts fresh, so
  // the changed values can only come from the file.
  zCVhLocalSettings changed = MakeChangedSettings();
  ASSERT_TRUE(changed.Save());
  zCVhLocalSettings loaded;
  ASSERT_TRUE(loaded.Load());
  ExpectSameSettings(loaded, changed);
}

TEST(zVhLocalSettings, OlderVersionsKeepTheValuesTheyLacked) {
  zCFlowSaveRoot root;
  zCVhLocalSettings stored = MakeChangedSettings();
  // Stored as true, so the false expected after the old files are loaded cannot have come from
  // this object.
  stored.m_bPlayerSaveBinary = true;

  // Version 5 had no format flag: its player files were text.
  ASSERT_TRUE(WriteOldSettings(root, stored, 5));
  zCVhLocalSettings v5;
  ASSERT_TRUE(v5.Load());
  EXPECT_FALSE(v5.m_bPlayerSaveBinary);
  EXPECT_EQ(v5.m_fSpeechVolume, 0.75f);
  EXPECT_EQ(v5.m_u2Resolution, zCUInt2(1920, 1080));

  // Version 3 stored one more flag after the shadows; no speech volume, resolution or adapter.
  ASSERT_TRUE(WriteOldSettings(root, stored, 3));
  const std::string v3Text = zTestFolder::Read(SettingsPath(root));
  // Makes sure the file really claims 1.3. Otherwise the checks below would say nothing about old
  // versions.
  ASSERT_NE(v3Text.find("(1.3)"), std::string::npos);
  zCVhLocalSettings v3;
  v3.ResetToDefaults();
  ASSERT_TRUE(v3.Load());
  EXPECT_STREQ(v3.m_sLastPlayer.GetText(), "Ann");
  EXPECT_EQ(v3.m_fSfxVolume, 0.25f);
  EXPECT_FALSE(v3.m_bShadow);
  // The stored object has 0.75 here. Getting 0.8 shows that the file had no speech volume and the
  // default stayed.
  EXPECT_EQ(v3.m_fSpeechVolume, 0.8f);
  EXPECT_EQ(v3.m_u2Resolution, zCUInt2(0, 0));
  EXPECT_TRUE(v3.m_sDisplayAdapterName.IsEmpty());
  EXPECT_FALSE(v3.m_bPlayerSaveBinary);

  // Version 0 had the last player alone.
  ASSERT_TRUE(WriteOldSettings(root, stored, 0));
  zCVhLocalSettings v0;
  ASSERT_TRUE(v0.Load());
  EXPECT_STREQ(v0.m_sLastPlayer.GetText(), "Ann");
  // Stored were 0.25 for the effects and false for vertical sync, so 0.8 and true are the defaults
  // of a fresh object.
  EXPECT_EQ(v0.m_fSfxVolume, 0.8f);
  EXPECT_TRUE(v0.m_bVSync);
}

TEST(zVhLocalSettings, ResetKeepsTheFormatFlagAndAMissingFileKeepsTheDefaults) {
  zCFlowSaveRoot root;
  zCVhLocalSettings settings = MakeChangedSettings();
  settings.ResetToDefaults();
  zCVhLocalSettings expected;
  // Set by hand because the reset leaves this flag as it was, while the other fields must equal
  // those of a fresh object.
  expected.m_bPlayerSaveBinary = false;
  ExpectSameSettings(settings, expected);

  // Nothing was saved below this root, so the load finds no file and must leave the fields alone.
  EXPECT_FALSE(settings.Load());
  ExpectSameSettings(settings, expected);
}

TEST(zVhLocalSettings, BadFilesFailWithoutHarm) {
  zCFlowSaveRoot root;
  zCVhLocalSettings changed = MakeChangedSettings();
  ASSERT_TRUE(changed.Save());
  const std::string good = zTestFolder::Read(SettingsPath(root));
  // Every cut of the file: the loader never reads past what it was given.
  for (size_t length = 0; length < good.size(); ++length) {
    // The result is not looked at here. The loop runs the loader on lengths from 0 up to one byte
    // short of the whole.
    zCVhLocalSettings loaded;
    loaded.LoadFromMemory(good.data(), length);
  }
  // In order: no bytes, no header, a higher major version, a minor version above the class's own
  // 1.6, a letter where a number belongs, and half a file. So a newer minor version is refused
  // just like another major one.
  const std::string cases[] = {
      "",
      "garbage",
      zTestReplace(good, "(1.6)", "(2.6)"),
      zTestReplace(good, "(1.6)", "(1.7)"),
      zTestReplace(good, "m_fSfxVolume=", "m_fSfxVolume=x"),
      good.substr(0, good.size() / 2),
  };
  for (const std::string& bytes : cases) {
    zCVhLocalSettings loaded;
    EXPECT_FALSE(loaded.LoadFromMemory(bytes.data(), bytes.size())) << bytes;
  }
  // A folder where the file should be is no file.
  std::filesystem::remove(SettingsPath(root));
  // The file saved above had to be removed first, since a folder cannot be created over it.
  std::filesystem::create_directory(SettingsPath(root));
  zCVhLocalSettings loaded;
  EXPECT_FALSE(loaded.Load());
}

TEST(zVhLocalSettings, EveryCutFailsWithOneErrorLineAndLeavesTheSettingsAsTheyWere) {
  zBuildFlowTestRegistry();
  zCVhLocalSettings changed = MakeChangedSettings();
  // Comparing the binary saves compares the stored values in one step, so a member added to the
  // class later is covered without a change here.
  zExpectEveryCutFailsWithOneErrorLine(changed, 1, [](zISerializable& refused) {
    zCVhLocalSettings fresh;
    EXPECT_EQ(zTestSaveBinary(refused), zTestSaveBinary(fresh));
  });
}

TEST(zVhLocalSettings, AFailedSaveLeavesThePreviousFileAndNoTemporaryFile) {
  zCFlowSaveRoot root;
  zCVhLocalSettings settings = MakeChangedSettings();
  ASSERT_TRUE(settings.Save());
  const std::string before = zTestFolder::Read(SettingsPath(root));
  // One entry means that a successful save leaves no temporary file beside the settings.
  ASSERT_EQ(zFlowFolderEntries(root.SaveFolder()).size(), 1u);

  settings.m_sLastPlayer = "Bob"_zl;
  {
    // The hook runs between writing the temporary file and renaming it. With the file unlinked,
    // the rename has no source and fails. The hook is in force only until the end of the block, so
    // the save after it works again.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    EXPECT_FALSE(settings.Save());
  }
  // The new text went to the temporary file only, so the old file is still there byte for byte.
  EXPECT_EQ(zTestFolder::Read(SettingsPath(root)), before);
  EXPECT_EQ(zFlowFolderEntries(root.SaveFolder()), std::vector<std::string>{"LocalSettings.sav"});

  ASSERT_TRUE(settings.Save());
  const std::string after = zTestFolder::Read(SettingsPath(root));
  EXPECT_NE(after, before);
  // Even after replacing an older file the folder holds one entry: settings keep no backup, unlike
  // the player profiles.
  EXPECT_EQ(zFlowFolderEntries(root.SaveFolder()), std::vector<std::string>{"LocalSettings.sav"});

  // A rename that fails after the whole file was written: the temporary file goes too.
  settings.m_sLastPlayer = "Cid"_zl;
  {
    // This time the temporary file is still there when the rename fails, so the save itself has to
    // remove it. The previous settings end up under ".old", where their bytes are compared below.
    const zCTestHook blockedRename(&zsys::SetBeforeRenameHook, zFlowBlockRename);
    EXPECT_FALSE(settings.Save());
  }
  std::vector<std::string> left = zFlowFolderEntries(root.SaveFolder());
  // A folder is listed in no fixed order, so the names are sorted before they are compared.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"LocalSettings.sav", "LocalSettings.sav.old"}));
  EXPECT_EQ(zTestFolder::Read(SettingsPath(root) + ".old"), after);
}

TEST(zVhLocalSettings, ASaveFolderThatCannotBeMadeFailsTheSave) {
  zCFlowSaveRoot root;
  // A file where the folder should be; unlike a read-only folder it stops root too.
  zTestFolder::Write(root.Root() + "Save", "x");
  zCVhLocalSettings settings;
  EXPECT_FALSE(settings.Save());
  // The failed save must not have replaced or emptied the file in its way.
  EXPECT_EQ(zTestFolder::Read(root.Root() + "Save"), "x");
}

TEST(zVhLocalSettings, SettersApplyAtOnceAndWriteNothing) {
  zCFlowSaveRoot root;
  // The render settings are one global object. Resetting it at both ends keeps this test from
  // depending on others or affecting them.
  zResetRenderSettings();
  zCVhLocalSettings settings;
  // Without a speech group the value is only kept.
  zIVhSpeechGroup* old = zVhSetSpeechGroup(nullptr);
  // No group is registered at this point. The one that was is held in "old" and put back at the
  // end.
  settings.SetSpeechVolume(0.5f);
  EXPECT_EQ(settings.m_fSpeechVolume, 0.5f);

  zCRecordingSpeechGroup speech;
  zVhSetSpeechGroup(&speech);
  // Constructing the module is enough for the setters to reach it; it is passed to nothing.
  zCVolumeRecordingModule audio;

  settings.SetSfxVolume(0.3f);
  EXPECT_EQ(audio.m_fSoundsVolume, 0.3f);
  settings.SetMusicVolume(0.4f);
  EXPECT_EQ(audio.m_fMusicsVolume, 0.4f);
  // The limit applies on the way to the group only: 1.7 arrives as 1.0 and -1.0 as 0.0, while the
  // setting itself keeps the -1.0 it was given.
  settings.SetSpeechVolume(1.7f);
  settings.SetSpeechVolume(-1.0f);
  EXPECT_EQ(speech.m_afVolumes, (std::vector<zFloat>{1.0f, 0.0f}));
  EXPECT_EQ(settings.m_fSpeechVolume, -1.0f);

  settings.SetVSync(true);
  EXPECT_EQ(g_oRenderSettings.m_bVerticalSync, 1);
  settings.SetVSync(false);
  EXPECT_EQ(g_oRenderSettings.m_bVerticalSync, 0);
  {
    // As with the audio module, the setter finds the engine without being handed it, so it has to
    // live for as long as the shadow calls.
    zGlEngine engine;
    settings.SetShadow(true);
    EXPECT_TRUE(engine.GetShadowsEnabled());
    settings.SetShadow(false);
    EXPECT_FALSE(engine.GetShadowsEnabled());
  }
  settings.SetLastPlayer("Ann"_zl);
  EXPECT_STREQ(settings.m_sLastPlayer.GetText(), "Ann");
  EXPECT_FALSE(std::filesystem::exists(root.SaveFolder())) << "no setter saves";

  // The recording group is a local object, so it must be unregistered before the function returns
  // and destroys it.
  zVhSetSpeechGroup(old);
  zResetRenderSettings();
}

// What stands where the settings belong is said in one line naming the file from the save folder
// on; a missing file is the first start and says nothing.
TEST(zVhLocalSettings, EachUnusableSettingsFileIsToldOnceByItsPathFromTheSaveFolder) {
  // Each case prepares what stands at the path and gives the start of the expected line. The last
  // gives only the prefix, since the rest depends on where the loader stops.
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    const char* line;  // empty: nothing is told
  } cases[] = {
      {"missing", [](const std::string&) {}, ""},
      {"a folder", [](const std::string& path) { std::filesystem::create_directories(path); },
       "Error: Save/LocalSettings.sav is a folder, not the settings; the default settings stand\n"},
      {"a FIFO", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
       "Error: Save/LocalSettings.sav cannot be read (it is no regular file); the default settings stand\n"},
      {"cut in half",
       [](const std::string& path) {
         zCVhLocalSettings saved;
         // A failed assertion leaves only this lambda, not the test around it.
         ASSERT_TRUE(saved.Save());
         const std::string whole = zTestFolder::Read(path);
         zTestFolder::Write(path, whole.substr(0, whole.size() / 2));
       },
       "Error: Save/LocalSettings.sav: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    zCFlowSaveRoot root;
    // With the folder in place, the "missing" case is about the file alone.
    std::filesystem::create_directories(root.SaveFolder());
    c.make(SettingsPath(root));
    zCVhLocalSettings settings;
    // Differs from the default 0.8, so a load that reset the fields before failing would be
    // noticed.
    settings.m_fSfxVolume = 0.25f;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.Load());
    const std::string told = testing::internal::GetCapturedStderr();
    EXPECT_EQ(settings.m_fSfxVolume, 0.25f);
    EXPECT_EQ(told.substr(0, std::strlen(c.line)), c.line) << told;
    // Each message ends in a newline, so counting newlines counts messages: none for a missing
    // file, one for the others.
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), *c.line ? 1 : 0) << told;
  }
}

TEST(zVhLocalSettings, AnUnreadableSettingsFileIsToldOnceSetAsideWholeAndNeverSavedOver) {
  // The second case begins with zero bytes and needs its length given, or the string would be
  // empty. The third looks like a line of settings but has no header.
  const std::string cases[] = {"garbage\n\x01\x02", std::string("\0\0\0\x05", 4), "m_fSfxVolume=0.5\n"};
  for (const std::string& junk : cases) {
    SCOPED_TRACE(junk);
    zCFlowSaveRoot root;
    std::filesystem::create_directories(root.SaveFolder());
    zTestFolder::Write(SettingsPath(root), junk);
    zCVhLocalSettings settings;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(settings.Load());
    // The first load moved the file away, so the second finds nothing and stays silent. That is
    // why one line is expected for two loads.
    EXPECT_FALSE(settings.Load());
    const std::string told = testing::internal::GetCapturedStderr();
    ExpectSameSettings(settings, zCVhLocalSettings());
    EXPECT_EQ(told.rfind("Error: Save/LocalSettings.sav: ", 0), 0u) << told;
    EXPECT_NE(told.find("; the file is set aside as Save/LocalSettings.sav.damaged; the default settings stand\n"), std::string::npos) << told;
    EXPECT_EQ(std::count(told.begin(), told.end(), '\n'), 1) << told;
    // The path is free again, so saving works, and the bytes set aside must still be whole
    // afterwards.
    ASSERT_TRUE(settings.Save());
    EXPECT_EQ(zTestFolder::Read(SettingsPath(root) + ".damaged"), junk);
  }
}
