// Sound and music resources: the loop and 2D flags from the load flags and the name markers, the
// music controls and their guard on native data, unloading, and the in-process conversion of
// sources into cooked Ogg files.

#include "engine/audio/zSound.h"

#include "common/files/zArchive.h"
#include "engine/audio/zAudioModule.h"
#include "platform/audio/zsndCodec.h"
#include "platform/files/zsysFiles.h"
#include "zTestAudio.h"
#include "zTestFolder.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Records what reaches it; loads answer m_bLoadAnswer and fill the native data.
class zCRecordingModule : public zIAudioModule {
 public:
  zCString GetName() const override { return zCString(zLiteral("recording")); }
  void PlaySoundEx(zSSoundHandle&, zSSoundChannel*) override {}
  void SetChannelVolume(void*, zFloat) override {}
  void StopChannel(void*) override {}
  bool LoadSound(zCSound* pSound, const zCString& sPath) override {
    // The path goes into the entry, so a test can tell which file the resource asked for.
    m_vCalls.push_back("LoadSound " + std::string(sPath.GetText()));
    // The module's own address serves as a non-null token for native data; nothing here reads
    // through it. A refused load leaves the pointer untouched, which is how a test gets a sound
    // that has no native data to release.
    if (m_bLoadAnswer) pSound->m_pNativeData = this;
    return m_bLoadAnswer;
  }
  void ReleaseSound(zCSound* pSound) override {
    m_vCalls.push_back("ReleaseSound");
    pSound->m_pNativeData = nullptr;
  }
  bool LoadMusic(zCMusic* pMusic, const zCString& sPath) override {
    m_vCalls.push_back("LoadMusic " + std::string(sPath.GetText()));
    if (m_bLoadAnswer) pMusic->m_pNativeData = this;
    return m_bLoadAnswer;
  }
  // Unlike ReleaseSound this leaves m_pNativeData as it is, so a music's pointer stays set until
  // the test clears it.
  void ReleaseMusic(zCMusic*) override { m_vCalls.push_back("ReleaseMusic"); }
  void PlayMusic(zCMusic*) override { m_vCalls.push_back("PlayMusic"); }
  void StopMusic(zCMusic*) override { m_vCalls.push_back("StopMusic"); }
  // The pause state is part of the entry, so the order of pausing and resuming can be checked.
  void PauseMusic(zCMusic*, bool bPaused) override { m_vCalls.push_back(bPaused ? "PauseMusic 1" : "PauseMusic 0"); }
  void SetMusicVolume(zCMusic*, zFloat) override { m_vCalls.push_back("SetMusicVolume"); }

  bool m_bLoadAnswer = true;
  std::vector<std::string> m_vCalls;
};

// Gives a sound or music the stream its flags are read from. The resource keeps only the address
// of the stream, so a test must clear m_pStream before the stream goes out of scope.
template <class T>
void Name(T& resource, zSArchiveStream& stream, const char* name, zUInt32 flags) {
  stream.m_sName = zCString(zCStringView::FromSz(name));
  stream.m_sFilePath = zCString(zCStringView::FromSz(name));
  resource.m_pStream = &stream;
  resource.m_uLoadFlags = flags;
}

TEST(zSound, LoopAnd2dComeFromTheLoadFlagsOrTheCaseSensitiveMarkers) {
  zCRecordingModule oModule;
  struct Case {
    const char* name;
    zUInt32 flags;
    bool loop;
    bool is2d;
  };
  // Either source is enough: 0x40 loops "Hit.wav" without a marker, and "~L" loops "Wind~L.ogg"
  // with flags of 0. The last two rows hold the markers in lower case, which count for nothing.
  const Case kCases[] = {
      {"Explosion~2D.wav", 0, false, true},   {"Engine~L~2D.wav", 0, true, true},
      {"Wind~L.ogg", 0, true, false},         {"Hit.wav", 0x40, true, false},
      {"Hit.wav", 0, false, false},           {"Hit.wav", 0x20, false, true},
      {"Hit~l.wav", 0, false, false},         {"Hit~2d.wav", 0, false, false},
  };
  for (const Case& c : kCases) {
    zCSound oSound;
    zSArchiveStream oStream;
    Name(oSound, oStream, c.name, c.flags);
    EXPECT_TRUE(oSound.LoadFromSource()) << c.name;
    EXPECT_EQ(oSound.m_bLoop, c.loop) << c.name << " flags " << c.flags;
    EXPECT_EQ(oSound.m_b2d, c.is2d) << c.name << " flags " << c.flags;
    // The flags are read again at every load: a cooked load after a rename sees the new name.
    oStream.m_sName = zCString(zLiteral("Plain.wav"));
    // With neither bits nor markers left, both flags must come out false. "Engine~L~2D.wav" had
    // both set by the load above, so a load that only ever set flags, and did not clear them,
    // would fail here.
    oSound.m_uLoadFlags = 0;
    oSound.LoadCookedCopy(&oStream, zCString(zLiteral("cooked.gen")));
    EXPECT_FALSE(oSound.m_bLoop || oSound.m_b2d) << c.name;
    // The stream is declared after the sound and so is destroyed first; without this the sound
    // would hold a dangling pointer in its own destructor.
    oSound.m_pStream = nullptr;
  }
}

TEST(zSound, AMusicLoopsOnlyFromTheMarkerAndIgnoresTheSoundBitsAnd2d) {
  zCRecordingModule oModule;
  // 0x60 is 0x40 and 0x20 together, the two bits that give a sound its loop and 2D flags. On a
  // music they do nothing, so the second row must not loop. Each row pairs with the entry of
  // kLoops at the same index.
  const std::pair<const char*, zUInt32> kCases[] = {{"Theme~L~2D.mp3", 0}, {"Theme~2D.mp3", 0x60}, {"Theme~l.mp3", 0}};
  const bool kLoops[] = {true, false, false};
  for (int i = 0; i < 3; ++i) {
    zCMusic oMusic;
    zSArchiveStream oStream;
    Name(oMusic, oStream, kCases[i].first, kCases[i].second);
    EXPECT_TRUE(oMusic.LoadFromSource());
    EXPECT_EQ(oMusic.m_bLoop, kLoops[i]) << kCases[i].first;
    oMusic.m_pStream = nullptr;
  }
}

TEST(zSound, AFailedCookedLoadGivesDefaultContentAndUnloadThenAsksTheModuleForNothing) {
  zCRecordingModule oModule;
  oModule.m_bLoadAnswer = false;
  zCSound oSound;
  zSArchiveStream oStream;
  Name(oSound, oStream, "Bad.wav", 0);
  // The capture has to end before the first check on the log, or the messages of a failing
  // expectation would be caught as well.
  testing::internal::CaptureStderr();
  EXPECT_FALSE(oSound.LoadCookedCopy(&oStream, zCString(zLiteral("/c/Bad.wav.Sound.gen"))));
  const std::string sLog = testing::internal::GetCapturedStderr();
  EXPECT_EQ(sLog, "") << "the load that asked for the copy tells the failure with what it did about it";
  EXPECT_TRUE(oSound.HoldsDefaultContent());
  // Set by hand so that IsLoaded below shows Unload clearing it.
  oSound.m_uLoaded = 1;
  oSound.Unload();
  // The list ends at the refused load: with no native data, Unload must not add a ReleaseSound.
  EXPECT_EQ(oModule.m_vCalls, (std::vector<std::string>{"LoadSound /c/Bad.wav.Sound.gen"}));
  EXPECT_FALSE(oSound.IsLoaded());

  zCSound oLoaded;
  zSArchiveStream oOther;
  // The counterpart on the same module: a load that succeeds sets native data, and then Unload has
  // to release it.
  oModule.m_bLoadAnswer = true;
  Name(oLoaded, oOther, "Good.wav", 0);
  ASSERT_TRUE(oLoaded.LoadFromSource());
  oLoaded.Unload();
  EXPECT_EQ(oModule.m_vCalls.back(), "ReleaseSound");
  EXPECT_EQ(oLoaded.m_pNativeData, nullptr);
  oSound.m_pStream = oLoaded.m_pStream = nullptr;
}

TEST(zMusic, ControlsKeepTheirFlagsAndReachTheModuleOnlyWhileLoaded) {
  zCRecordingModule oModule;
  zCMusic oMusic;
  // Both flags start true without any native data, so Stop has something to clear while the module
  // must stay silent.
  oMusic.m_bPlaying = oMusic.m_bPaused = true;
  oMusic.Stop();
  EXPECT_FALSE(oMusic.m_bPlaying);
  EXPECT_FALSE(oMusic.m_bPaused);
  oMusic.SetVolume(0.3f);
  EXPECT_FLOAT_EQ(oMusic.m_fVolume, 0.3f);
  EXPECT_TRUE(oModule.m_vCalls.empty()) << "an unloaded music calls nothing";

  // Any non-null value opens the guard, so no load is needed and the call list starts empty.
  oMusic.m_pNativeData = &oModule;
  oMusic.m_bEnded = true;
  oMusic.Play();
  EXPECT_TRUE(oMusic.m_bPlaying);
  EXPECT_FALSE(oMusic.m_bEnded) << "Play clears ended";
  oMusic.Pause(true);
  // The repeated pause changes nothing and must not reach the module: the list below holds
  // "PauseMusic 1" once for two calls.
  oMusic.Pause(true);
  oMusic.Pause(false);
  oMusic.SetVolume(0.5f);
  oMusic.Stop();
  EXPECT_EQ(oModule.m_vCalls, (std::vector<std::string>{"PlayMusic", "PauseMusic 1", "PauseMusic 0", "SetMusicVolume",
                                                        "StopMusic"}));
  // The pointer was planted by the test and not by a load, so it is taken back before the music is
  // destroyed.
  oMusic.m_pNativeData = nullptr;
}

TEST(zMusic, OnEndedCallsTheCallbackWithTheMusicThenSetsEnded) {
  zCMusic oMusic;
  struct Seen {
    int calls = 0;
    // Starts at the wrong value, so the check below fails if the callback never runs.
    bool endedDuringCall = true;
    zCMusic* music = nullptr;
  } oSeen;
  oMusic.m_oEndCallback.m_pObject = &oSeen;
  // A lambda without captures converts to the plain function pointer the callback holds; what it
  // needs to reach comes in through m_pObject.
  oMusic.m_oEndCallback.m_pfnCall = [](void* pObject, zCMusic* pMusic) {
    Seen* pSeen = static_cast<Seen*>(pObject);
    ++pSeen->calls;
    pSeen->endedDuringCall = pMusic->m_bEnded;
    pSeen->music = pMusic;
  };
  oMusic.OnEnded();
  EXPECT_EQ(oSeen.calls, 1);
  // The callback still sees the music as not ended. Setting m_bEnded first would change what a
  // callback that reads the flag finds.
  EXPECT_FALSE(oSeen.endedDuringCall);
  EXPECT_EQ(oSeen.music, &oMusic);
  EXPECT_TRUE(oMusic.m_bEnded);
}

// --- Conversion

// A 16-bit mono sine of the given length and amplitude at 48 kHz.
std::string SineWav(float seconds, float amplitude) { return ztest::WavBytes(ztest::Sine(seconds, amplitude), 1, 48000); }

// Root mean square over all samples, used as a measure of loudness. An empty decode gives 0 / 0,
// which is NaN and fails the comparisons that use it, so the callers first assert that decoding
// worked.
double Rms(const zsnd::DecodedAudio& audio) {
  double sum = 0.0;
  for (float v : audio.samples) sum += double(v) * v;
  return std::sqrt(sum / double(audio.samples.size()));
}

bool ConvertFiles(const std::string& from, const std::string& to) {
  return zConvertSoundSource(zCString(zCStringView::FromSz(from.c_str())), zCString(zCStringView::FromSz(to.c_str())));
}

TEST(zSoundConversion, AnOggSourceOfAnyCaseIsCopiedByteForByteOverAnExistingTarget) {
  zTestFolder oFolder;
  // The length of 40 is given because the text holds a zero: 37 characters, the zero, the byte 1
  // and the literal's own terminator. A copy that stopped at the first zero would come out short.
  const std::string sBytes("OggS not really, but copies are blind\0\x01", 40);
  zTestFolder::Write(oFolder / "Theme.OGG", sBytes);
  zTestFolder::Write(oFolder / "Theme.OGG.Music.gen", "old");
  ASSERT_TRUE(ConvertFiles(oFolder / "Theme.OGG", oFolder / "Theme.OGG.Music.gen"));
  EXPECT_EQ(zTestFolder::Read(oFolder / "Theme.OGG.Music.gen"), sBytes);
  // A missing source must fail without creating an empty target.
  EXPECT_FALSE(ConvertFiles(oFolder / "Gone.ogg", oFolder / "Gone.ogg.Sound.gen"));
  EXPECT_FALSE(std::filesystem::exists(oFolder / "Gone.ogg.Sound.gen"));
}

TEST(zSoundConversion, AWavIsEncodedToAnOggOfTheSameLoudnessWhateverItsNameHolds) {
  zTestFolder oFolder;
  // ".ogg" inside the name is no Ogg; a name built to break a shell line stays a file name.
  for (const std::string& sName : {std::string("a.ogg.wav"), std::string("x\"$(touch pwned).wav")}) {
    const std::string sSource = oFolder / sName, sTarget = oFolder / (sName + ".Sound.gen");
    zTestFolder::Write(sSource, SineWav(1.0f, 0.5f));
    ASSERT_TRUE(ConvertFiles(sSource, sTarget)) << sName;
    // The type is judged from the bytes, since the target's name ends in ".gen" and says nothing
    // about the format.
    const std::string sCooked = zTestFolder::Read(sTarget);
    ASSERT_EQ(zsnd::DetectFileType(sCooked.data(), sCooked.size()), zsnd::FileType::Ogg) << sName;
    zsnd::DecodedAudio oSource, oCooked;
    ASSERT_TRUE(zsnd::DecodeFile(sSource.c_str(), &oSource));
    ASSERT_TRUE(zsnd::DecodeFile(sTarget.c_str(), &oCooked));
    EXPECT_EQ(oCooked.rate, 48000);
    // The ratio in decibels. A tolerance of 1 dB lets the amplitude differ by about 12 percent,
    // room for a lossy encoding but not for a wrong scale.
    EXPECT_NEAR(20.0 * std::log10(Rms(oCooked) / Rms(oSource)), 0.0, 1.0) << sName;
    EXPECT_FALSE(std::filesystem::exists(sTarget + ".tmp"));
  }
  // If the name reached a shell, the command in it would create "pwned" in that shell's working
  // directory, so both the test folder and the directory of the process are searched.
  EXPECT_FALSE(std::filesystem::exists(oFolder / "pwned"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::current_path() / "pwned"));
}

TEST(zSoundConversion, AnMp3SourceConvertsWhenBuiltInAndIsOtherwiseUnsupportedWithNoCookedFile) {
  zTestFolder oFolder;
  const std::string sSource = oFolder / "Theme~L~2D.mp3", sTarget = oFolder / "Theme~L~2D.mp3.Music.gen";
  zTestFolder::Write(sSource, ztest::Mp3Bytes(20));
  const bool bConverted = ConvertFiles(sSource, sTarget);
  // The test holds for builds with and without MP3 support: the result and the existence of the
  // target must both follow Mp3Supported.
  EXPECT_EQ(bConverted, zsnd::Mp3Supported());
  EXPECT_EQ(std::filesystem::exists(sTarget), zsnd::Mp3Supported());
  EXPECT_FALSE(std::filesystem::exists(sTarget + ".tmp"));
  if (!bConverted) return;
  const std::string sCooked = zTestFolder::Read(sTarget);
  ASSERT_EQ(zsnd::DetectFileType(sCooked.data(), sCooked.size()), zsnd::FileType::Ogg);
  zsnd::DecodedAudio oSource, oCooked;
  ASSERT_TRUE(zsnd::DecodeFile(sSource.c_str(), &oSource));
  ASSERT_TRUE(zsnd::DecodeFile(sTarget.c_str(), &oCooked));
  // The frame counts must match exactly, so the encoding neither pads nor trims; a loop would be
  // audible at its seam otherwise.
  EXPECT_EQ(oCooked.Frames(), oSource.Frames());
  EXPECT_NEAR(20.0 * std::log10(Rms(oCooked) / Rms(oSource)), 0.0, 1.0);
}

TEST(zSoundConversion, AnUnreadableSourceLeavesNoCookedFileNorATemporaryOne) {
  zTestFolder oFolder;
  std::string sCut = SineWav(0.5f, 0.5f);
  sCut.resize(50);  // the data chunk claims far more than is there
  const std::pair<std::string, std::string> kSources[] = {
      {"cut.wav", sCut}, {"text.wav", "hello"}, {"id3.mp3", zsnd::Mp3Supported() ? std::string("ID3") : "ID3\x04"}};
  // The three sources fail for different reasons, but each must leave neither the target nor its
  // ".tmp" neighbour.
  for (const auto& [sName, sBytes] : kSources) {
    zTestFolder::Write(oFolder / sName, sBytes);
    EXPECT_FALSE(ConvertFiles(oFolder / sName, oFolder / (sName + ".gen"))) << sName;
    EXPECT_FALSE(std::filesystem::exists(oFolder / (sName + ".gen"))) << sName;
    EXPECT_FALSE(std::filesystem::exists(oFolder / (sName + ".gen.tmp"))) << sName;
  }
}

TEST(zSoundConversion, AnEncodingWhoseRenameFailsKeepsTheOldCookedFileAndLeavesNothingElse) {
  zTestFolder oFolder;
  zTestFolder::Write(oFolder / "s.wav", SineWav(0.1f, 0.5f));
  zTestFolder::Write(oFolder / "s.wav.Sound.gen", "the copy of before");
  {
    // The hook deletes the finished temporary file just before it is renamed, so the rename has no
    // source and fails. The braces limit the hook to this one conversion.
    const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
    EXPECT_FALSE(ConvertFiles(oFolder / "s.wav", oFolder / "s.wav.Sound.gen"));
  }
  EXPECT_EQ(zTestFolder::Read(oFolder / "s.wav.Sound.gen"), "the copy of before");
  // Two files are expected, the source and the old target. Counting the whole folder finds a
  // leftover under any name, not just ".tmp".
  std::size_t uFiles = 0;
  for (const auto& entry : std::filesystem::directory_iterator(oFolder.Path())) uFiles += entry.is_regular_file();
  EXPECT_EQ(uFiles, 2u) << "no temporary file stays behind";
}

TEST(zSoundConversion, DecodersGoByContentsNotByName) {
  zTestFolder oFolder;
  zTestFolder::Write(oFolder / "s.wav", SineWav(0.2f, 0.25f));
  ASSERT_TRUE(ConvertFiles(oFolder / "s.wav", oFolder / "cooked.Sound.gen"));
  // The same Ogg bytes under a ".wav" name, and WAV bytes under ".gen".
  std::filesystem::copy_file(oFolder / "cooked.Sound.gen", oFolder / "liar.wav");
  // With this the three names cover Ogg bytes under ".gen" and ".wav", and WAV bytes under ".gen".
  std::filesystem::copy_file(oFolder / "s.wav", oFolder / "wave.Sound.gen");
  zsnd::DecodedAudio oAudio;
  for (const char* name : {"cooked.Sound.gen", "liar.wav", "wave.Sound.gen"}) {
    std::string sError;
    ASSERT_TRUE(zsnd::DecodeFile((oFolder / name).c_str(), &oAudio, &sError)) << name << ": " << sError;
    // 0.2 seconds at 48000 frames each are 9600. oAudio is reused in the loop, so a decode that
    // appended to old samples would show up here as a doubled count.
    EXPECT_NEAR(double(oAudio.Frames()), 0.2 * 48000.0, 1.0) << name;
  }
}

}  // namespace
