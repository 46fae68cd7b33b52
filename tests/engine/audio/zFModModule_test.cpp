// The program's audio module on the mixer's capture output: the driver choice and the output
// request at Start, the too-old mixer, the master compressor from "zFMod.ini", sound groups,
// volumes, the listener's pan, the language and the per-frame update. No sound device is used.

#include "engine/audio/zFModModule.h"

#include "engine/audio/zSound.h"

#include "common/core/zFrameUpdater.h"
#include "common/files/zArchive.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zLanguageListeners.h"
#include "common/core/zLogCapture.h"
#include "zTestAudio.h"
#include "zTestFolder.h"
#include "zTestHook.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Driver = zsnd::CaptureOutput::Driver;

// A module on a capture output, with a settings file and a data root of its own; everything comes
// back as it was at the end.
class zFModModuleTest : public ::testing::Test {
 protected:
  // The data root is global to the process, so the old one is kept here and put back in TearDown.
  // The listener count taken now is the baseline that TearDown and the listener tests compare
  // with.
  void SetUp() override {
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(folder.Path().c_str()));
    m_sSettings = zCString(zCStringView::FromSz((folder / "EngineSettings.ini").c_str()));
    m_uListeners = zGetLanguageChangeListenerCount();
  }
  void TearDown() override {
    module.Stop();
    // Stop does nothing on an unavailable module, so its language listener would stay in the
    // global list and point at a module that is about to be destroyed. It is taken out by hand
    // before the count is compared.
    if (module.IsUnavailable()) zRemoveLanguageChangeListener({&module, &zIAudioModule::OnLanguageChanged});
    EXPECT_EQ(zGetLanguageChangeListenerCount(), m_uListeners);
    zSetDataRoot(m_sPreviousRoot);
  }

  // The settings file is written anew at every call, so a second Start in one test falls back to
  // an empty file unless settings are passed again. The module is given a pointer to the fixture's
  // path string, which therefore has to live as long as the module uses it.
  void Start(const std::string& settings = "") {
    zTestFolder::Write(folder / "EngineSettings.ini", settings);
    module.m_pSettingsFile = &m_sSettings;
    module.Start();
  }

  // One frame of the module's update: `frames` frames of mix.
  std::size_t Frame(int frames) {
    // The capture is interleaved stereo, two floats a frame, so half the sample count is the index
    // of the first frame this update will add. Callers pass that index to Peak or SoundingFrames.
    const std::size_t start = output.samples.size() / 2;
    // The time step matches the amount of sound asked for: 480 frames at 48000 a second are 0.01
    // s.
    const zSTimePair time{float(frames) / zsnd::kMixRate, 1.0f};
    module.Update(&time);
    return start;
  }

  // The largest absolute sample of one side, 0 for left and 1 for right. The range is cut at the
  // end of the capture, so a range with nothing mixed gives 0, just as silence does.
  float Peak(std::size_t first, std::size_t frames, int side) const {
    float peak = 0.0f;
    for (std::size_t i = first; i < first + frames && i < output.samples.size() / 2; ++i)
      peak = std::max(peak, std::fabs(output.samples[i * 2 + std::size_t(side)]));
    return peak;
  }

  // A full-scale 500 Hz sine of 4800 samples has a period of 96 samples, so exactly 50 periods fit
  // and the loop has no jump at its seam. The samples live in a member because the mixer is handed
  // a bare pointer to them. Needs a started module.
  zsnd::Sound* MakeTone(zsnd::Mode mode) {
    m_vTone.resize(4800);
    for (std::size_t i = 0; i < m_vTone.size(); ++i) m_vTone[i] = std::sin(2.0f * 3.14159265f * 500.0f * float(i) / 48000.0f);
    zsnd::SampleData data;
    data.samples = m_vTone.data();
    data.frames = unsigned(m_vTone.size());
    zsnd::Sound* sound = nullptr;
    EXPECT_EQ(module.m_pSystem->createSound(data, mode | zsnd::MODE_LOOP_NORMAL, &sound), zsnd::OK);
    return sound;
  }

  // The sound is started unpaused, so the next Frame already contains it.
  zsnd::Channel* Play(zsnd::Sound* sound) {
    zsnd::Channel* channel = nullptr;
    EXPECT_EQ(module.m_pSystem->playSound(-1, sound, false, &channel), zsnd::OK);
    return channel;
  }

  zsnd::CaptureOutput output;
  zTestFolder folder;
  // Declared after the output and the folder, so it is destroyed before both.
  zCFModModule module;
  zUInt32 m_uListeners = 0;

 private:
  zCString m_sPreviousRoot;
  zCString m_sSettings;
  std::vector<float> m_vTone;
  // Declared last, so it is constructed when the output already exists and destroyed before it.
  // The address given to SetOutput is thus valid for as long as the hook lives.
  const zCTestHook<zsnd::Output*> m_oOutput{&zsnd::SetOutput, &output};
};

TEST_F(zFModModuleTest, ItIsTheNamedCurrentModuleAndStartLinksItsUpdaterAtTwoHundredUntilStop) {
  EXPECT_EQ(std::string(module.GetName().GetText()), "FMOD audio module");
  EXPECT_EQ(zGetAudioModule(), &module);
  Start();
  zCFrameUpdaters* pList = *zGetGlobalFrameUpdaters();
  // The updater is recognised by its priority and by the list it says it belongs to, as the
  // module's own updater object is not compared here.
  bool bLinked = false;
  for (zIFrameUpdater* p = pList->Begin(); !zCFrameUpdaters::AtEnd(p); p = p->GetNext())
    if (p->GetPriority() == 200 && p->GetList() == pList) bLinked = true;
  EXPECT_TRUE(bLinked);
  EXPECT_EQ(zGetLanguageChangeListenerCount(), m_uListeners + 1);
  // Taken while the module runs, so that the check after Stop proves exactly one updater was
  // unlinked.
  const zUInt32 uCount = pList->GetCount();
  module.Stop();
  EXPECT_EQ(pList->GetCount(), uCount - 1);
  EXPECT_EQ(module.m_pSystem, nullptr);
  EXPECT_FALSE(output.isOpen);
}

struct DriverCase {
  const char* what;
  std::vector<Driver> drivers;
  const char* settings;
  int chosen;  // -1: no system
};

// Does not use the fixture, because each case needs a fresh output, folder and module.
TEST(zFModModuleStart, TheDriverIsTheFirstReadableOneUnlessALaterOneNamesTheDevice) {
  // In a driver entry the first flag says whether its name can be read and the second whether its
  // capabilities can. With Device=USB, "USB Headset" at index 1 is chosen over "Speakers" at index
  // 0, since part of the name is enough. When nothing matches, as with HDMI, the choice stays at
  // the first readable driver.
  const std::vector<DriverCase> cases = {
      {"no Device key", {{"Speakers"}, {"USB Headset"}}, "", 0},
      {"Device only in the second name", {{"Speakers"}, {"USB Headset"}}, "[Audio]\nDevice=USB\n", 1},
      {"the match is case-sensitive", {{"Speakers"}, {"USB Headset"}}, "[Audio]\nDevice=usb\n", 0},
      {"an empty Device matches all", {{"Speakers"}, {"USB Headset"}}, "[Audio]\nDevice=\n", 0},
      {"no name matches", {{"Speakers"}, {"USB Headset"}}, "[Audio]\nDevice=HDMI\n", 0},
      {"unreadable capabilities are never chosen", {{"USB Headset", true, false}, {"Speakers"}}, "[Audio]\nDevice=USB\n", 1},
      {"an unreadable name is never chosen", {{"USB Headset", false, true}, {"Speakers"}}, "", 1},
      {"no readable driver", {{"A", true, false}, {"B", false, true}}, "", -1},
      {"no driver", {}, "", -1},
  };
  for (const DriverCase& c : cases) {
    zsnd::CaptureOutput output;
    output.drivers = c.drivers;
    const zCTestHook installed(&zsnd::SetOutput, &output);
    zTestFolder folder;
    zTestFolder::Write(folder / "EngineSettings.ini", c.settings);
    const zCString settings(zCStringView::FromSz((folder / "EngineSettings.ini").c_str()));
    {
      // The inner block destroys the module before the settings string, the folder, the hook and
      // the output that it uses.
      zCFModModule module;
      module.m_pSettingsFile = &settings;
      module.Start();
      // Having no usable driver is not the same as being unavailable: the module then simply has
      // no system, while unavailability is the answer to a mixer that is too old.
      EXPECT_FALSE(module.IsUnavailable()) << c.what;
      EXPECT_EQ(module.m_pSystem != nullptr, c.chosen >= 0) << c.what;
      // Has to be an ASSERT, since the first request is read below. Without a readable driver the
      // output must not even be asked to open.
      ASSERT_EQ(output.requests.size(), c.chosen >= 0 ? 1u : 0u) << c.what;
      if (c.chosen >= 0) {
        const zsnd::OutputRequest& request = output.requests[0];
        EXPECT_EQ(request.driver, c.chosen) << c.what;
        EXPECT_EQ(request.speakerMode, zsnd::SPEAKERMODE_STEREO) << c.what;
        EXPECT_EQ(request.maxChannels, 64) << c.what;
        EXPECT_EQ(request.flags, zsnd::INIT_3D_RIGHTHANDED) << c.what;
      }
      module.Stop();
    }
  }
}

TEST_F(zFModModuleTest, AnEmulatedDriverGetsTenBuffersOf1024AndASigmaTelOneFloatAt48k) {
  // One driver carries both traits: the emulation flag accounts for the buffer length and count,
  // the name for the rate and the float format. The driver in the second half has neither, and its
  // request keeps the zeros.
  output.drivers = {{"SigmaTel HD Audio", true, true, zsnd::CAPS_HARDWARE_EMULATED}};
  Start();
  ASSERT_EQ(output.requests.size(), 1u);
  EXPECT_EQ(output.requests[0].bufferLength, 1024u);
  EXPECT_EQ(output.requests[0].numBuffers, 10);
  EXPECT_EQ(output.requests[0].rate, 48000);
  EXPECT_EQ(output.requests[0].format, zsnd::SOUND_FORMAT_PCMFLOAT);
  module.Stop();

  // The output keeps its requests across runs, so the old one is dropped before the second Start.
  // The drivers are swapped while the module is stopped because the choice is made in Start.
  output.requests.clear();
  output.drivers = {{"Plain Codec", true, true, 0}};
  Start();
  ASSERT_EQ(output.requests.size(), 1u);
  EXPECT_EQ(output.requests[0].bufferLength, 0u);
  EXPECT_EQ(output.requests[0].rate, 0) << "the output's own format";
}

TEST_F(zFModModuleTest, ASpeakerModeFailureGivesExactlyOneMoreInitWithSixtyFourChannels) {
  // One result is used up by each attempt to open. Two failures are queued so that a loop retrying
  // until success would show up as a third request.
  output.openResults = {zsnd::ERR_OUTPUT_SPEAKERMODE, zsnd::ERR_OUTPUT_SPEAKERMODE};
  Start();
  ASSERT_EQ(output.requests.size(), 2u) << "the second result is not read";
  for (const zsnd::OutputRequest& request : output.requests) {
    EXPECT_EQ(request.maxChannels, 64);
    EXPECT_EQ(request.speakerMode, zsnd::SPEAKERMODE_STEREO);
  }
  EXPECT_NE(module.m_pSystem, nullptr) << "the system is kept";
  module.Stop();

  output.requests.clear();
  // Now only the first attempt fails. The retry succeeds, and the 480 frames mixed afterwards
  // appear as 960 samples, which a mixer that was never initialised would not deliver.
  output.openResults = {zsnd::ERR_OUTPUT_SPEAKERMODE};
  Start();
  EXPECT_EQ(output.requests.size(), 2u);
  Frame(480);
  EXPECT_EQ(output.samples.size(), 960u) << "the retry initialised the mixer";
}

// A frame callback that counts its calls in the int its object pointer refers to.
void CountFrame(void* pCount, const zSTimePair*) { ++*static_cast<int*>(pCount); }

TEST_F(zFModModuleTest, AMixerOlderThanTheMinimumMakesTheModuleUnavailableAndEveryGuardedOperationRefuse) {
  // One below 0x44414, the lowest version accepted, which the next test uses. Together they pin
  // the boundary from both sides.
  output.version = 0x44413;
  Start();
  EXPECT_TRUE(module.IsUnavailable());
  EXPECT_TRUE(output.requests.empty());
  EXPECT_EQ(module.m_pSystem, nullptr);
  EXPECT_EQ(module.CreateSoundGroup(), nullptr);
  EXPECT_EQ(module.SafeGetSoundLength(nullptr), 0.0f);
  // The address of a plain int is passed as the channel. It is not null and not a channel either,
  // so the call has to refuse before it touches what it points to.
  int iChannel = 0;
  EXPECT_FALSE(module.SafeSetChannelVolume(&iChannel, 0.5f));
  int iFrames = 0;
  module.m_lFrameCallbacks.Add({&iFrames, &CountFrame});
  Frame(480);
  EXPECT_EQ(iFrames, 0) << "the update does nothing";
  const zUInt32 uListeners = zGetLanguageChangeListenerCount();
  module.Stop();
  EXPECT_EQ(zGetLanguageChangeListenerCount(), uListeners) << "Stop does nothing, the listener stays";
}

TEST_F(zFModModuleTest, TheMinimumVersionItselfIsNewEnough) {
  output.version = 0x44414;
  Start();
  EXPECT_FALSE(module.IsUnavailable());
  EXPECT_NE(module.m_pSystem, nullptr);
}

struct CompressorCase {
  const char* what;
  const char* ini;  // null: no file
  bool created;
  // In the order of the compressor's parameter indices 0 to 3: threshold, attack, release, gain
  // makeup.
  float params[4];
  bool bypass;
  const char* log;  // a text the log must hold; null: nothing logged
};

TEST_F(zFModModuleTest, TheMasterCompressorFollowsZFModIni) {
  // Keys that are absent come out as 0, 50, 50 and 0. A value that does not convert is logged and
  // gets that same default, without harming its neighbours: Threshold=abc gives 0 while Attack=20
  // next to it is taken. Active=2 switches the compressor on just as 1 does.
  const std::vector<CompressorCase> cases = {
      {"active with a threshold", "[MasterCompressorDsp]\nActive=1\nThreshold=-12\n", true, {-12, 50, 50, 0}, false, nullptr},
      {"all four keys", "[MasterCompressorDsp]\nActive=2\nThreshold=-6\nAttack=20\nRelease=300\nGainMakeup=3\n", true,
       {-6, 20, 300, 3}, false, nullptr},
      {"a key that does not convert", "[MasterCompressorDsp]\nActive=1\nThreshold=abc\nAttack=20\n", true, {0, 20, 50, 0},
       false, "[MasterCompressorDsp] Threshold=abc"},
      {"an empty value", "[MasterCompressorDsp]\nActive=1\nRelease=\n", true, {0, 50, 50, 0}, false, "Release="},
      {"inactive", "[MasterCompressorDsp]\nActive=0\nThreshold=-12\n", false, {}, false, nullptr},
      {"another section", "[Compressor]\nActive=1\n", false, {}, false, nullptr},
      {"no file", nullptr, false, {}, false, nullptr},
  };
  for (const CompressorCase& c : cases) {
    const std::string ini = folder / "zFMod.ini";
    // The cases share one folder, so the previous case's file has to go, or the case without a
    // file would read it.
    std::remove(ini.c_str());
    if (c.ini) zTestFolder::Write(ini, c.ini);
    // Set up before Start, because the file is read, and a bad value logged, during Start.
    zCLogCapture log;
    Start();
    // Ends the test on a mismatch, since the parameters below are read through this pointer.
    ASSERT_EQ(module.m_pMasterCompressor != nullptr, c.created) << c.what;
    const std::string written = log.Written();
    if (c.log) {
      EXPECT_NE(written.find(c.log), std::string::npos) << c.what << ": " << written;
      // Named as a player finds it: from the data root on.
      EXPECT_NE(written.find("zFMod.ini"), std::string::npos) << c.what << ": the line names the file";
      EXPECT_EQ(std::count(written.begin(), written.end(), '\n'), 1) << c.what;
    } else {
      EXPECT_EQ(written, "") << c.what;
    }
    if (c.created) {
      for (int i = 0; i < 4; ++i) {
        // A value no case expects, so a getParameter that wrote nothing would be noticed.
        float value = -99.0f;
        module.m_pMasterCompressor->getParameter(i, &value);
        EXPECT_EQ(value, c.params[i]) << c.what << ", parameter " << i;
      }
      // Both start as the opposite of what is expected, so the checks pass only if the getters
      // write their answer.
      bool bypass = true, active = false;
      module.m_pMasterCompressor->getBypass(&bypass);
      module.m_pMasterCompressor->getActive(&active);
      EXPECT_EQ(bypass, c.bypass) << c.what;
      EXPECT_TRUE(active) << c.what;
    }
    module.Stop();
    EXPECT_EQ(module.m_pMasterCompressor, nullptr) << "gone with the mixer";
  }
}

TEST_F(zFModModuleTest, ApplyingAgainBypassesOrResumesTheExistingCompressor) {
  const std::string ini = folder / "zFMod.ini";
  // Active without any other key, so the compressor exists and is not bypassed before the file
  // changes.
  zTestFolder::Write(ini, "[MasterCompressorDsp]\nActive=1\n");
  Start();
  zsnd::DSP* pCompressor = module.m_pMasterCompressor;
  ASSERT_NE(pCompressor, nullptr);
  const zCString path(zCStringView::FromSz(ini.c_str()));
  // Switching off and changing the threshold in one step shows that a bypassed compressor is still
  // given its parameters, and that Active=0 does not remove one that already exists.
  zTestFolder::Write(ini, "[MasterCompressorDsp]\nActive=0\nThreshold=-3\n");
  module.ApplyMasterCompressor(path);
  bool bypass = false;
  pCompressor->getBypass(&bypass);
  EXPECT_TRUE(bypass);
  float threshold = 0;
  pCompressor->getParameter(0, &threshold);
  EXPECT_EQ(threshold, -3.0f) << "an existing compressor still takes the parameters";
  zTestFolder::Write(ini, "[MasterCompressorDsp]\nActive=1\n");
  module.ApplyMasterCompressor(path);
  // The same pointer as before: switching on again lifts the bypass instead of adding a second
  // unit to the mixer.
  EXPECT_EQ(module.m_pMasterCompressor, pCompressor) << "no second compressor";
  pCompressor->getBypass(&bypass);
  EXPECT_FALSE(bypass);
}

TEST_F(zFModModuleTest, ACreatedSoundGroupScalesItsSoundsAndIsNullWithoutMixer) {
  EXPECT_EQ(module.CreateSoundGroup(), nullptr) << "not started";
  Start();
  zsnd::SoundGroup* pGroup = module.CreateSoundGroup();
  ASSERT_NE(pGroup, nullptr);
  EXPECT_NE(pGroup, module.m_pSoundGroup);
  zsnd::Sound* pSound = MakeTone(zsnd::MODE_2D);
  pSound->setSoundGroup(pGroup);
  Play(pSound);
  // 4800 frames are one full pass of the tone, so the measured range holds its peaks. The level of
  // the untouched group becomes the reference for the halved one.
  const float reference = Peak(Frame(4800), 4800, 0);
  ASSERT_GT(reference, 0.99f);
  pGroup->setVolume(0.5f);
  EXPECT_NEAR(Peak(Frame(4800), 4800, 0), 0.5f * reference, 1e-5f);
}

// The count is 1 in every run, so groups do not pile up over restarts. The second Stop in a row
// shows that stopping a stopped module changes nothing.
TEST_F(zFModModuleTest, EachStopReleasesTheExtraGroupsOfItsOwnRunOnly) {
  for (int run = 0; run < 3; ++run) {
    Start();
    ASSERT_NE(module.CreateSoundGroup(), nullptr) << run;
    EXPECT_EQ(module.m_apExtraGroups.GetCount(), 1u) << run;
    module.Stop();
    EXPECT_EQ(module.m_apExtraGroups.GetCount(), 0u) << run;
    module.Stop();
  }
}

TEST_F(zFModModuleTest, TheSoundsVolumeActsOnTheSoundGroupAndAgainOnChannelVolumes) {
  Start();
  zsnd::Sound* pSound = MakeTone(zsnd::MODE_2D);
  pSound->setSoundGroup(module.m_pSoundGroup);
  zsnd::Channel* pChannel = Play(pSound);
  const float reference = Peak(Frame(4800), 4800, 0);
  // From here the sounds volume counts twice for this channel: once on the group and once more
  // when a channel volume is set through the module. SetChannelVolume(0.5) stores 0.5 x 0.5 = 0.25
  // on the channel, and the group halves that again, so 0.125 of the reference is heard.
  module.SetSoundsVolume(0.5f);
  float volume = 0;
  module.m_pSoundGroup->getVolume(&volume);
  EXPECT_EQ(volume, 0.5f);
  module.SetChannelVolume(pChannel, 0.5f);
  pChannel->getVolume(&volume);
  EXPECT_EQ(volume, 0.25f);
  EXPECT_NEAR(Peak(Frame(4800), 4800, 0), 0.125f * reference, 1e-5f);

  // One call has to reach the music group, the music system and the module's own stored value.
  module.SetMusicsVolume(0.3f);
  module.m_pMusicGroup->getVolume(&volume);
  EXPECT_EQ(volume, 0.3f);
  module.m_pMusicSystem->getVolume(&volume);
  EXPECT_EQ(volume, 0.3f);
  EXPECT_EQ(module.m_fMusicsVolume, 0.3f);
}

TEST_F(zFModModuleTest, ASourceOnTheListenersRightIsHeardOnTheRight) {
  Start();
  zsnd::Channel* pChannel = Play(MakeTone(zsnd::MODE_3D));
  const zsnd::Vector position{10.0f, 0.0f, 0.0f};
  pChannel->set3DAttributes(&position, nullptr);
  // The source is 10 away, inside the minimum distance of 25, so distance does not lower its level
  // and the louder side can be compared with a fixed 0.5.
  pChannel->set3DMinMaxDistance(25.0f, 100.0f);
  struct Case {
    zCVec3 forward;
    int louder;  // 0 left, 1 right
  };
  // The source stays at +X and only the listener turns round: looking along +Z it is on the right,
  // looking along -Z on the left.
  for (const Case& c : {Case{zCVec3(0, 0, 1), 1}, Case{zCVec3(0, 0, -1), 0}}) {
    module.SetListener(zCVec3(), c.forward, zCVec3(0, 1, 0), zCVec3());
    const std::size_t start = Frame(4800);
    EXPECT_GT(Peak(start, 4800, c.louder), 0.5f) << c.forward.m_fZ;
    EXPECT_LT(Peak(start, 4800, 1 - c.louder), 0.01f) << c.forward.m_fZ;
  }
  EXPECT_EQ(module.m_vListenerUp.m_fY, 1.0f) << "the module keeps the vectors as given";
  // The mixer is opened right-handed, where the right side is forward x up. Forward +Z with up +Y
  // would put +X on the left; with up -Y the product is +X, so the source is heard on the right.
  // Dropping the negation would swap the two sides.
  EXPECT_EQ(module.m_pEventSystem->listenerUp.y, -1.0f) << "the mixers get up with Y negated";
}

// The projects' reload is observed in zFModEvent_test, where projects load.
TEST_F(zFModModuleTest, SetLanguageSetsTheRequestedCodeEvenWhenRefused) {
  Start();
  const zInt32 iStored = module.m_iLanguage;
  // The next language index, wrapping to 0 after the last, so it differs from the stored one and
  // is still a valid index for zGetLanguageCode.
  const zInt32 iOther = (iStored + 1) % zInt32(zLANGUAGE_COUNT);
  module.SetLanguage(iOther);
  // The two sides part here: the module keeps its old index, yet the event system has already been
  // given the code of the language asked for.
  EXPECT_EQ(module.m_iLanguage, iStored) << "refused: not in the list";
  char language[64] = {};
  module.m_pEventSystem->getLanguage(language, sizeof language);
  EXPECT_STREQ(language, zGetLanguageCode(zUInt32(iOther)).GetText());
  module.SetLanguage(iStored);
  module.m_pEventSystem->getLanguage(language, sizeof language);
  EXPECT_STREQ(language, zGetLanguageCode(zUInt32(iStored)).GetText());
}

TEST_F(zFModModuleTest, TheUpdateMixesKeepsTheTimeAndThenRunsTheFrameCallbacks) {
  int iFrames = 0;
  // Added before Start, to show that the callbacks depend neither on a running mixer nor on being
  // added after it came up.
  module.m_lFrameCallbacks.Add({&iFrames, &CountFrame});
  Frame(480);
  EXPECT_EQ(iFrames, 1) << "the callbacks run also without a mixer";
  Start();
  Frame(480);
  EXPECT_EQ(iFrames, 2);
  // Only the second frame had a mixer, so the capture holds 480 stereo frames and not 960.
  EXPECT_EQ(output.samples.size(), 960u);
  // 480 / 48000, the step that Frame passed in.
  EXPECT_EQ(module.m_oLastTime.m_fDt, 0.01f);
}

// The sockets this process has open.
int OpenSockets() {
  // Walks the process's own descriptors in /proc, which is specific to Linux, and counts those
  // whose link target begins with "socket:". If the folder cannot be opened the answer is 0. The
  // entries "." and ".." are no links, so readlink fails on them and they are skipped.
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (dirent* entry = readdir(dir)) {
      char target[256] = {};
      const std::string link = std::string("/proc/self/fd/") + entry->d_name;
      // readlink does not terminate its result, so the string is built from the returned length.
      const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
      if (n > 0 && std::string(target, std::size_t(n)).rfind("socket:", 0) == 0) ++count;
    }
    closedir(dir);
  }
  return count;
}

TEST_F(zFModModuleTest, StartOpensNoSocketAndNothingListensOnTheTweakingPort) {
  // Counted before Start and compared afterwards, because the test process may hold sockets of its
  // own.
  const int before = OpenSockets();
  Start();
  Frame(480);
  EXPECT_EQ(OpenSockets(), before);
  EXPECT_EQ(module.m_bNetEventSystem, 1) << "the call is recorded";
  // The kernel's tables write ports in upper-case hex after a colon, so ":464D " is port 17997,
  // and the space ends the number. They list the sockets of the whole network namespace, not only
  // those of this process.
  for (const char* table : {"/proc/self/net/tcp", "/proc/self/net/tcp6"}) {
    std::ifstream file(table);
    std::string line;
    while (std::getline(file, line)) EXPECT_EQ(line.find(":464D "), std::string::npos) << table << ": " << line;
  }
}

// --- Sounds on the mixer

// A 16-bit mono 1 kHz square wave at 48 kHz, written as WAV.
std::string SquareWav(float seconds, float amplitude = 0.5f) {
  // The peak equals the amplitude, which tests rely on when they expect 0.5. At 48 kHz, 0.1 s are
  // 4800 frames.
  return ztest::WavBytes(ztest::Square(seconds, amplitude), 1, 48000);
}

// Adds loading to the module fixture. The fixture owns the sounds and their streams, while a sound
// holds only a raw pointer to its stream.
class zFModSoundTest : public zFModModuleTest {
 protected:
  // A sound resource named as given, loaded by the module from a WAV of that length.
  zCSound* Load(const std::string& name, float seconds, zUInt32 flags = 0) {
    // Marks in the name decide how the file is loaded: "~L" makes it loop and "~2D" takes it out
    // of 3D. The module must have been started, since the load goes through it.
    zTestFolder::Write(folder / name, SquareWav(seconds));
    auto* pSound = new zCSound();
    // Recorded before the load is tried, so TearDown also deletes a sound that failed to load.
    m_vSounds.push_back(pSound);
    m_vStreams.emplace_back(new zSArchiveStream());
    m_vStreams.back()->m_sName = zCString(zCStringView::FromSz(name.c_str()));
    m_vStreams.back()->m_sFilePath = zCString(zCStringView::FromSz((folder / name).c_str()));
    // The streams are held through unique_ptr, so this address stays valid when the vector grows.
    // The stream and the flags have to be set before LoadFromSource, which works from them.
    pSound->m_pStream = m_vStreams.back().get();
    pSound->m_uLoadFlags = flags;
    EXPECT_TRUE(pSound->LoadFromSource()) << name;
    return pSound;
  }
  void TearDown() override {
    for (zCSound* pSound : m_vSounds) {
      // Sounds are unloaded while the module still runs; the base TearDown, which stops it, has to
      // come last. The stream pointer is cleared because the stream belongs to the fixture.
      pSound->Unload();
      pSound->m_pStream = nullptr;
      delete pSound;
    }
    zFModModuleTest::TearDown();
  }
  // Frames until the first frame after `from` whose left side is silent for a whole block.
  std::size_t SoundingFrames(std::size_t from) const {
    // Searches for the last audible frame: `last` ends one past the last left sample above 1e-4. A
    // gap in the middle counts as sounding, complete silence gives 0, and a sound that has not
    // ended gives nearly the whole rest of the capture.
    const std::size_t total = output.samples.size() / 2;
    std::size_t last = from;
    for (std::size_t i = from; i < total; ++i)
      if (std::fabs(output.samples[i * 2]) > 1e-4f) last = i + 1;
    return last - from;
  }

  std::vector<zCSound*> m_vSounds;
  std::vector<std::unique_ptr<zSArchiveStream>> m_vStreams;
};

TEST_F(zFModSoundTest, LoadSoundMakesASampleOfTheFlagsModeAndListsIt) {
  Start();
  struct Case {
    const char* name;
    zUInt32 flags;
    zsnd::Mode mode;
  };
  // The name and the flags both feed the mode. "Hit.wav" has no mark at all and loops only because
  // of flag 0x40, and without "~2D" a sound is 3D.
  const Case kCases[] = {
      {"Explosion~2D.wav", 0, zsnd::MODE_HARDWARE | zsnd::MODE_2D | zsnd::MODE_LOOP_OFF},
      {"Engine~L~2D.wav", 0, zsnd::MODE_HARDWARE | zsnd::MODE_2D | zsnd::MODE_LOOP_NORMAL},
      {"Wind~L.wav", 0, zsnd::MODE_HARDWARE | zsnd::MODE_3D | zsnd::MODE_LOOP_NORMAL},
      {"Hit.wav", 0x40, zsnd::MODE_HARDWARE | zsnd::MODE_3D | zsnd::MODE_LOOP_NORMAL},
  };
  for (const Case& c : kCases) {
    zCSound* pSound = Load(c.name, 0.1f, c.flags);
    auto* pSample = static_cast<zsnd::Sound*>(pSound->m_pNativeData);
    ASSERT_NE(pSample, nullptr) << c.name;
    zsnd::Mode mode = 0;
    pSample->getMode(&mode);
    // The logarithmic rolloff is expected for 2D samples too, so it is added here and not repeated
    // in the table.
    EXPECT_EQ(mode, c.mode | zsnd::MODE_3D_LOGROLLOFF) << c.name;
    zsnd::SoundGroup* pGroup = nullptr;
    pSample->getSoundGroup(&pGroup);
    EXPECT_EQ(pGroup, module.m_pSoundGroup);
    EXPECT_NEAR(module.GetSoundLength(pSound), 0.1f, 1e-3f);
  }
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 4u);
  // Unloading has to take the sound off the module's list, as Stop later works through what is
  // listed.
  m_vSounds.front()->Unload();
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 3u);
}

TEST_F(zFModSoundTest, AFolderOrAnUnreadableFileIsAFailedLoadThatListsNothing) {
  Start();
  // A folder that carries the name of a sound, so opening by name alone is not enough to tell it
  // from a file.
  std::filesystem::create_directory(folder / "Folder.wav");
  zTestFolder::Write(folder / "Foreign.wav", "not audio at all");
  for (const char* name : {"Folder.wav", "Foreign.wav", "Missing.wav"}) {
    zCSound oSound;
    EXPECT_FALSE(module.LoadSound(&oSound, zCString(zCStringView::FromSz((folder / name).c_str())))) << name;
    EXPECT_EQ(oSound.m_pNativeData, nullptr) << name;
  }
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 0u);
}

TEST_F(zFModSoundTest, LoopCountsActOnlyOnLoopingSamplesAndTheEndForgetsTheChannel) {
  Start();
  struct Case {
    const char* name;
    zInt32 loops;
    std::size_t frames;  // how long it sounds
  };
  // The count is the number of repeats after the first pass: with 2 the 4800 frames are heard
  // three times, 14400 in all. On a sample that does not loop even -1, endless, leaves a single
  // pass.
  const Case kCases[] = {{"Once~2D.wav", -1, 4800}, {"Beep~L~2D.wav", 2, 14400}};
  for (const Case& c : kCases) {
    zSSoundHandle oHandle(Load(c.name, 0.1f));
    oHandle.m_iLoopCount = c.loops;
    module.PlaySound(oHandle);
    ASSERT_NE(oHandle.m_pChannel, nullptr);
    const std::size_t start = Frame(480);
    // 41 blocks of 480 make 19680 frames, more than the longest case, so both sounds have ended by
    // then. The tolerance of 48 frames is one millisecond.
    for (int i = 0; i < 40; ++i) Frame(480);
    EXPECT_NEAR(double(SoundingFrames(start)), double(c.frames), 48.0) << c.name;
    EXPECT_EQ(oHandle.m_pChannel, nullptr) << c.name << ": the end callback forgets the channel";
    EXPECT_TRUE(module.StopHandle(oHandle)) << "stopping an ended sound does nothing";
  }
}

// The resource's own loop flag is cleared so that the channel keeps the sample's loop count.
TEST_F(zFModSoundTest, TheSoundLoopSwitchMakesALoadedSamplePlayOnceOrEndlessly) {
  Start();
  zCSound* pSound = Load("Beep~L~2D.wav", 0.1f);
  pSound->m_bLoop = false;
  // First off, then on, with the same loaded sample, so the switch is shown to work in both
  // directions without a reload.
  for (bool loop : {false, true}) {
    module.SetSoundLoop(pSound, loop);
    zSSoundHandle oHandle(pSound);
    module.PlaySound(oHandle);
    ASSERT_NE(oHandle.m_pChannel, nullptr);
    const std::size_t start = Frame(480);
    for (int i = 0; i < 40; ++i) Frame(480);
    if (loop) {
      EXPECT_NE(oHandle.m_pChannel, nullptr) << "a looping sample is still playing";
      // 41 blocks were mixed and 40 are demanded, which leaves room for the edges while still far
      // exceeding one pass of 4800 frames.
      EXPECT_GE(SoundingFrames(start), std::size_t(40 * 480));
      EXPECT_TRUE(module.StopHandle(oHandle));
    } else {
      EXPECT_NEAR(double(SoundingFrames(start)), 4800.0, 48.0);
      EXPECT_EQ(oHandle.m_pChannel, nullptr);
    }
  }
}

TEST_F(zFModSoundTest, PitchTwoHalvesTheLengthAndVolumesMultiply) {
  Start();
  zSSoundHandle oHandle(Load("Short~2D.wav", 0.1f));
  oHandle.m_fPitch = 2.0f;
  module.PlaySound(oHandle);
  const std::size_t start = Frame(480);
  for (int i = 0; i < 20; ++i) Frame(480);
  // Double pitch reads the 4800 frames in 2400. The tolerance is one block of 480.
  EXPECT_NEAR(double(SoundingFrames(start)), 2400.0, 480.0);

  module.SetSoundsVolume(0.5f);
  oHandle.m_fPitch = 1.0f;
  oHandle.m_fVolume = 0.5f;
  // The same handle is played again after its sound has ended. The sounds volume of 0.5 and the
  // handle's own 0.5 give 0.25 on the channel.
  module.PlaySound(oHandle);
  float fVolume = 0.0f;
  static_cast<zsnd::Channel*>(oHandle.m_pChannel)->getVolume(&fVolume);
  EXPECT_EQ(fVolume, 0.25f);
  float fFrequency = 0.0f;
  static_cast<zsnd::Channel*>(oHandle.m_pChannel)->getFrequency(&fFrequency);
  EXPECT_EQ(fFrequency, 48000.0f) << "pitch 1 leaves the frequency alone";
  module.StopHandle(oHandle);
}

TEST_F(zFModSoundTest, A3dSoundOnTheRightIsLouderThereAndFollowsItsNewPosition) {
  Start();
  zSSound3dHandle oHandle;
  oHandle.Set(Load("Hum~L.wav", 0.1f), zCVec3(10.0f, 0.0f, 0.0f), 1.0f, 1.0f, 100.0f);
  oHandle.m_iLoopCount = -1;
  module.SetListener(zCVec3(), zCVec3(0, 0, 1), zCVec3(0, 1, 0), zCVec3());
  module.PlaySound3d(oHandle);
  ASSERT_NE(oHandle.m_pChannel, nullptr);
  std::size_t start = Frame(4800);
  // The two sides are compared with each other, so the check does not depend on how much the
  // distance lowers the level.
  EXPECT_GT(Peak(start, 4800, 1), 10.0f * Peak(start, 4800, 0));
  // Only the handle is moved while the sound goes on playing; the listener stays where it was.
  EXPECT_TRUE(module.SetHandle3dPosition(oHandle, zCVec3(-10.0f, 0.0f, 0.0f)));
  start = Frame(4800);
  EXPECT_GT(Peak(start, 4800, 0), 10.0f * Peak(start, 4800, 1));
  module.StopHandle(oHandle);
}

TEST_F(zFModSoundTest, AReleasedHandlePlaysOnUntracked) {
  Start();
  zSSoundHandle oHandle(Load("Long~2D.wav", 0.1f));
  module.PlaySound(oHandle);
  void* pChannel = oHandle.m_pChannel;
  module.ReleaseHandle(oHandle);
  // 9600 frames, twice the length of the sound, so it has certainly ended when the pointer is
  // looked at.
  for (int i = 0; i < 20; ++i) Frame(480);
  EXPECT_EQ(oHandle.m_pChannel, pChannel) << "no callback reaches the released handle";
  // The pointer refers to a channel whose sound is over, so it is cleared before the handle goes
  // out of scope.
  oHandle.m_pChannel = nullptr;
}

TEST_F(zFModSoundTest, AMusicThatEndsByItselfRunsItsCallbackOnceAndForgetsItsChannel) {
  Start();
  zTestFolder::Write(folder / "Theme.wav", SquareWav(0.1f));
  zCMusic oMusic, oNeverLoaded;
  int iCalls = 0;
  // The callback gets this pointer back as its first argument, which lets a lambda without
  // captures count in a local variable.
  oMusic.m_oEndCallback.m_pObject = &iCalls;
  oMusic.m_oEndCallback.m_pfnCall = [](void* pObject, zCMusic*) { ++*static_cast<int*>(pObject); };
  // FindMusic answers an index, or the length of the list when the music is not in it. On an empty
  // list that is 0, the same number as the first index, so the result has to be compared with the
  // count.
  EXPECT_EQ(module.FindMusic(&oNeverLoaded, 0), 0u) << "an empty list";
  ASSERT_TRUE(module.LoadMusic(&oMusic, zCString(zCStringView::FromSz((folder / "Theme.wav").c_str()))));
  EXPECT_NEAR(oMusic.m_fLength, 0.1f, 1e-3f);
  EXPECT_EQ(module.FindMusic(&oMusic, 0), 0u);
  EXPECT_EQ(module.FindMusic(&oNeverLoaded, 0), 1u) << "absent: the count of loaded musics";
  oMusic.Play();
  for (int i = 0; i < 20; ++i) Frame(480);
  // Exactly one call although mixing went on for 9600 frames, twice the music's length.
  EXPECT_EQ(iCalls, 1);
  EXPECT_TRUE(oMusic.m_bEnded);

  // The channel the music ended on is free again and a sound takes it; the music's controls must
  // no longer reach it.
  zSSoundHandle oHandle(Load("Hum~L~2D.wav", 0.1f));
  oHandle.m_iLoopCount = -1;
  module.PlaySound(oHandle);
  ASSERT_NE(oHandle.m_pChannel, nullptr);
  // Pausing, muting and stopping in turn: had the music kept its old channel, any of these would
  // change what the new sound does.
  oMusic.Pause(true);
  oMusic.SetVolume(0.0f);
  oMusic.Stop();
  const std::size_t start = Frame(4800);
  EXPECT_NE(oHandle.m_pChannel, nullptr) << "the sound was not stopped through the music";
  EXPECT_NEAR(Peak(start, 4800, 0), 0.5f, 1e-3f) << "nor paused or silenced";
  EXPECT_EQ(iCalls, 1);
  module.StopHandle(oHandle);
  module.ReleaseMusic(&oMusic);
  EXPECT_EQ(oMusic.m_pNativeData, nullptr);
  EXPECT_EQ(module.FindMusic(&oMusic, 0), 0u);
}

TEST_F(zFModSoundTest, AnMp3MusicMarkedToLoopStreamsOnAndIgnores2d) {
  Start();
  zTestFolder::Write(folder / "Theme~L~2D.mp3", ztest::Mp3Bytes(5));
  zSArchiveStream oStream;
  oStream.m_sName = zCString("Theme~L~2D.mp3"_zl);
  oStream.m_sFilePath = zCString(zCStringView::FromSz((folder / "Theme~L~2D.mp3").c_str()));
  zCMusic oMusic;
  oMusic.m_pStream = &oStream;
  // Whether MP3 can be decoded depends on the build. Without it the load has to report failure,
  // and the rest of the test does not apply.
  if (!zsnd::Mp3Supported()) {
    EXPECT_FALSE(oMusic.LoadFromSource()) << "MP3 is reported unsupported";
    oMusic.m_pStream = nullptr;
    return;
  }
  ASSERT_TRUE(oMusic.LoadFromSource());
  EXPECT_TRUE(oMusic.m_bLoop);
  // An MP3 frame holds 1152 samples, so five are 5760, or 0.12 s. The 48 blocks mixed below are
  // 23040 samples, exactly four times that.
  EXPECT_NEAR(oMusic.m_fLength, 5 * 1152 / 48000.0f, 1e-3f);
  oMusic.Play();
  // Four times its length.
  for (int i = 0; i < 48; ++i) Frame(480);
  const std::size_t last = Frame(4800);
  EXPECT_GT(Peak(last, 4800, 0), 0.3f) << "still sounding";
  EXPECT_EQ(Peak(last, 4800, 0), Peak(last, 4800, 1)) << "2D: the same on both sides";
  EXPECT_FALSE(oMusic.m_bEnded);
  oMusic.Stop();
  oMusic.Unload();
  oMusic.m_pStream = nullptr;
  EXPECT_EQ(module.m_apLoadedMusics.GetCount(), 0u);
}

TEST_F(zFModSoundTest, StopLeavesNoLoadedSoundOrMusicPointingIntoTheMixerItReleased) {
  Start();
  zCSound* pSound = Load("Hum~L~2D.wav", 0.1f);
  zTestFolder::Write(folder / "Theme.wav", SquareWav(0.1f));
  zCMusic oMusic;
  ASSERT_TRUE(module.LoadMusic(&oMusic, zCString(zCStringView::FromSz((folder / "Theme.wav").c_str()))));
  oMusic.Play();
  Frame(480);
  // Stop is called with a loaded sound and a playing music, so the module has to clear their
  // native pointers itself: the objects outlive the mixer those pointers lead into.
  module.Stop();
  EXPECT_EQ(pSound->m_pNativeData, nullptr);
  EXPECT_EQ(oMusic.m_pNativeData, nullptr);
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 0u);
  EXPECT_EQ(module.m_apLoadedMusics.GetCount(), 0u);
  // Unloading and controlling them now reaches nothing that went with the mixer.
  pSound->Unload();
  oMusic.Pause(true);
  oMusic.Stop();
  oMusic.Unload();
  Start();
  EXPECT_TRUE(pSound->LoadFromSource()) << "a new mixer loads it again";
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 1u);
}

// --- Handles that outlive their mixer

// Every operation that a kept handle can be given, on the handle or through the module. Each row
// answers what the operation answers, or for those without an answer whether the handle still
// claims a channel afterwards: a handle of a mixer that is gone must answer false to all of them.
struct HandleOperation {
  const char* name;
  bool (*run)(zSSound3dHandle& handle, zCFModModule& module);
};

// The lambdas capture nothing, so they convert to plain function pointers. Release, Play and
// ReleaseHandle give no answer of their own; the comma runs them first and then asks IsPlaying.
// Stop is joined with IsPlaying so that either kind of wrong answer shows.
const HandleOperation kHandleOperations[] = {
    {"IsPlaying", [](zSSound3dHandle& h, zCFModModule&) { return h.IsPlaying(); }},
    {"a copy", [](zSSound3dHandle& h, zCFModModule&) { return zSSound3dHandle(h).IsPlaying(); }},
    {"SetVolume", [](zSSound3dHandle& h, zCFModModule&) { return h.SetVolume(0.0f); }},
    {"SetPosition", [](zSSound3dHandle& h, zCFModModule&) { return h.SetPosition(zCVec3(-10.0f, 0.0f, 0.0f)); }},
    {"SetDistances", [](zSSound3dHandle& h, zCFModModule&) { return h.SetDistances(50.0f, 60.0f); }},
    {"Stop", [](zSSound3dHandle& h, zCFModModule&) { return h.Stop() || h.IsPlaying(); }},
    {"Release", [](zSSound3dHandle& h, zCFModModule&) { return h.Release(), h.IsPlaying(); }},
    {"Play", [](zSSound3dHandle& h, zCFModModule&) { return h.Play(), h.IsPlaying(); }},
    {"the module's SetHandleVolume", [](zSSound3dHandle& h, zCFModModule& m) { return m.SetHandleVolume(h, 0.0f); }},
    {"the module's StopHandle", [](zSSound3dHandle& h, zCFModModule& m) { return m.StopHandle(h); }},
    {"the module's ReleaseHandle",
     [](zSSound3dHandle& h, zCFModModule& m) { return m.ReleaseHandle(h), h.IsPlaying(); }},
    {"the module's SetHandle3dPosition",
     [](zSSound3dHandle& h, zCFModModule& m) { return m.SetHandle3dPosition(h, zCVec3(-10.0f, 0.0f, 0.0f)); }},
    {"the module's SetHandle3dDistances",
     [](zSSound3dHandle& h, zCFModModule& m) { return m.SetHandle3dDistances(h, 50.0f, 60.0f); }},
};

class zFModStaleHandleTest : public zFModSoundTest {
 protected:
  // Plays a looping sound on the listener's right through a handle, and keeps a copy of it.
  void PlayAndKeep() {
    Start();
    m_oPlayed.Set(Load("Hum~L.wav", 0.1f), zCVec3(10.0f, 0.0f, 0.0f), 1.0f, 1.0f, 100.0f);
    m_oPlayed.m_iLoopCount = -1;
    m_oPlayed.Play();
    ASSERT_TRUE(m_oPlayed.IsPlaying());
    // Copied only after Play, so the copy names the same channel. The channel itself knows only
    // the handle that started it, which is why the two are tested separately.
    m_oKept = m_oPlayed;
    ASSERT_TRUE(m_oKept.IsPlaying()) << "a copy shares the channel";
    Frame(480);
  }

  // Each operation on its own copy of the kept handle (the copy is destroyed, so released, after
  // it): false, as from a module that refuses, and the copy not playing; `check` looks at the mixer.
  // `skip` names an operation left out.
  template <class Check>
  void ExpectEveryOperationInvalid(Check check, const char* skip = "") {
    for (const HandleOperation& operation : kHandleOperations) {
      if (std::strcmp(operation.name, skip) == 0) continue;
      {
        // A fresh copy for each operation, because some of them, such as Stop, change the handle
        // and would make the next one pass for the wrong reason.
        zSSound3dHandle oCopy = m_oKept;
        EXPECT_FALSE(operation.run(oCopy, module)) << operation.name;
        EXPECT_FALSE(oCopy.IsPlaying()) << operation.name;
        EXPECT_EQ(oCopy.m_fVolume, 1.0f) << operation.name << ": a refused volume is not stored";
      }
      // Called after the block, when the copy is gone, so the check also covers what destroying a
      // stale handle does to the mixer.
      check(operation.name);
    }
  }

  // The handles let their sound go before the fixture deletes it.
  void TearDown() override {
    // Both handles point at a sound that the next TearDown deletes, so they must let go of it
    // first.
    m_oPlayed.Release();
    m_oKept.Release();
    zFModSoundTest::TearDown();
  }

  zSSound3dHandle m_oPlayed;
  zSSound3dHandle m_oKept;
};

TEST_F(zFModStaleHandleTest, AfterStopEveryOperationOnAKeptHandleIsANoOpAnsweringInvalid) {
  PlayAndKeep();
  module.Stop();
  EXPECT_FALSE(m_oPlayed.IsPlaying()) << "the handle the channel knew";
  // No mixer exists at this point, so there is nothing for the check to look at.
  ExpectEveryOperationInvalid([](const char*) {});
  // The first Stop fails because the handle still names a channel of the stopped mixer, and it
  // drops that channel. The second finds none and answers true, as for a sound that has already
  // ended.
  EXPECT_FALSE(m_oKept.Stop());
  EXPECT_TRUE(m_oKept.Stop()) << "stopped once, it holds no channel any more";
}

TEST_F(zFModStaleHandleTest, AfterStopAndStartAnOldHandleNeverReachesAChannelOfTheNewMixer) {
  PlayAndKeep();
  module.Stop();
  Start();
  // The new mixer's first channel, the slot that the old handle named in the old mixer, plays on
  // the right as the old sound did.
  module.SetListener(zCVec3(), zCVec3(0, 0, 1), zCVec3(0, 1, 0), zCVec3());
  // Set up to be heard on the right at volume 1. The stale operations try to mute it, move it to
  // the left and change its distances, so a call that got through would alter something measured
  // below.
  zSSound3dHandle oLive;
  oLive.Set(Load("Live~L.wav", 0.1f), zCVec3(10.0f, 0.0f, 0.0f), 1.0f, 1.0f, 100.0f);
  oLive.m_iLoopCount = -1;
  oLive.Play();
  ASSERT_TRUE(oLive.IsPlaying());
  auto* pLive = static_cast<zsnd::Channel*>(oLive.m_pChannel);

  EXPECT_FALSE(m_oPlayed.IsPlaying());
  ExpectEveryOperationInvalid([&](const char* name) {
    bool bPlaying = false;
    float fVolume = 0.0f;
    void* pUserData = nullptr;
    pLive->isPlaying(&bPlaying);
    pLive->getVolume(&fVolume);
    pLive->getUserData(&pUserData);
    EXPECT_TRUE(bPlaying) << name;
    EXPECT_EQ(fVolume, 1.0f) << name;
    // The user data is how the channel finds the handle to inform at its end. A stale release that
    // cleared it would leave oLive pointing at a finished channel.
    EXPECT_EQ(pUserData, &oLive) << name << ": the live handle is still told when its channel ends";
  });
  int iPlaying = 0;
  module.m_pSystem->getChannelsPlaying(&iPlaying);
  EXPECT_EQ(iPlaying, 1) << "the old handle's Play started nothing: its sound went with the old mixer";
  const std::size_t start = Frame(4800);
  EXPECT_GT(Peak(start, 4800, 1), 10.0f * Peak(start, 4800, 0)) << "still on the right";
  EXPECT_TRUE(oLive.IsPlaying());
  EXPECT_TRUE(oLive.Stop());
}

TEST_F(zFModStaleHandleTest, AKeptCopyOfASoundThatEndedByItselfNeverReachesTheSoundThatReusesItsChannel) {
  Start();
  module.SetListener(zCVec3(), zCVec3(0, 0, 1), zCVec3(0, 1, 0), zCVec3());
  // 0.01 s is 480 frames, so the four blocks mixed below carry it past its end.
  m_oPlayed.Set(Load("Once.wav", 0.01f), zCVec3(10.0f, 0.0f, 0.0f), 1.0f, 1.0f, 100.0f);
  m_oPlayed.Play();
  m_oKept = m_oPlayed;
  // The slot is remembered to prove later that the new sound really took it. The kept copy is not
  // told of the end and goes on naming this slot.
  void* pSlot = m_oKept.m_pChannel;
  for (int i = 0; i < 4; ++i) Frame(480);
  ASSERT_EQ(m_oPlayed.m_pChannel, nullptr) << "the end callback tells the handle that started the sound";

  zSSound3dHandle oLive;
  oLive.Set(Load("Live~L.wav", 0.1f), zCVec3(10.0f, 0.0f, 0.0f), 1.0f, 1.0f, 100.0f);
  oLive.m_iLoopCount = -1;
  oLive.Play();
  // An ASSERT, as the rest means something only if the old copy and the live handle name the same
  // channel. The mixer is also the same one here, so neither the pointer nor a restart can tell
  // the two sounds apart.
  ASSERT_EQ(oLive.m_pChannel, pSlot) << "the next sound takes the freed slot";
  auto* pLive = static_cast<zsnd::Channel*>(oLive.m_pChannel);
  // Play is left out: the copy still holds its sound, and playing it is a new sound of its own.
  ExpectEveryOperationInvalid(
      [&](const char* name) {
        bool bPlaying = false;
        float fVolume = 0.0f;
        void* pUserData = nullptr;
        pLive->isPlaying(&bPlaying);
        pLive->getVolume(&fVolume);
        pLive->getUserData(&pUserData);
        EXPECT_TRUE(bPlaying) << name;
        EXPECT_EQ(fVolume, 1.0f) << name;
        EXPECT_EQ(pUserData, &oLive) << name << ": the live handle is still told when its channel ends";
      },
      "Play");
  const std::size_t start = Frame(4800);
  EXPECT_GT(Peak(start, 4800, 1), 10.0f * Peak(start, 4800, 0)) << "still on the right, where the live sound was put";
  EXPECT_TRUE(oLive.IsPlaying());
  EXPECT_TRUE(oLive.Stop());
}

TEST_F(zFModSoundTest, ACopyLetGoLeavesTheHandleThatStartedTheSoundToldOfItsEnd) {
  Start();
  zSSoundHandle oHandle(Load("Short~2D.wav", 0.01f));
  // The block destroys the copy at once, which releases it. That must not cut the link from the
  // channel to oHandle, or its pointer would never be cleared.
  module.PlaySound(oHandle);
  { zSSoundHandle oCopy = oHandle; }
  for (int i = 0; i < 4; ++i) Frame(480);
  EXPECT_EQ(oHandle.m_pChannel, nullptr);
}

// Sounds fetched by path from an archive "Sfx" of the data root, through their cooked copies.
class zFModResourceTest : public zFModSoundTest {
 protected:
  void SetUp() override {
    zFModSoundTest::SetUp();
    // Announces the base types along with the two resource types, so that sounds and musics can be
    // created by their meta class when fetched by path.
    static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),
                                                   Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCSound),
                                                   Z_META_ANNOUNCE(zCMusic)};
    zBuildTestRegistry(kRows);
    std::filesystem::create_directories(folder / "Sfx");
    zTestFolder::Write(folder / "Sfx/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  }
  void TearDown() override {
    // Resources are dropped while the module still runs, so that their sounds can be given back to
    // it. The base TearDown then stops it.
    zTestResetResources();
    zFModSoundTest::TearDown();
  }
  zCSound* Fetch(zCResourceHandle& handle, const char* name) {
    // Scanned at every fetch, so files written to the folder since the last scan are found. The
    // cast below holds because the reference asks for the meta class of zCSound.
    zScanArchiveFolders(zEmptyViewA);
    zGetSound(handle, zCResourceRef("Sfx"_zl, zCStringView::FromSz(name), zCSound::GetStaticMetaClass()), 0);
    return static_cast<zCSound*>(handle.Get());
  }
  std::string CookedPath(const char* name) {
    // The archive and the stream are used without a null test, so a scan that has seen the file
    // must come before this call.
    zSArchiveStream* stream = zFindArchive("Sfx"_zl, false)->FindStream(zCStringView::FromSz(name));
    return zCookedFileName(zCookedFilePath(*stream), *zCSound::GetStaticMetaClass()).GetText();
  }
};

TEST_F(zFModResourceTest, ACorruptWavFetchedByPathHoldsDefaultContentPlaysNothingAndLeavesNoCookedFile) {
  Start();
  std::string sCut = SquareWav(0.1f);
  // The header is left as it was, so the file still looks like a WAV and fails only when its
  // length is checked against the data.
  sCut.resize(sCut.size() / 2);  // the data chunk claims twice what is there
  zTestFolder::Write(folder / "Sfx/Bad.wav", sCut);
  zCResourceHandle oHandle;
  zCSound* pSound = Fetch(oHandle, "Bad.wav");
  EXPECT_TRUE(pSound->HoldsDefaultContent());
  EXPECT_EQ(pSound->m_pNativeData, nullptr);
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 0u);
  EXPECT_FALSE(std::filesystem::exists(CookedPath("Bad.wav")));
  // Neither the finished copy nor a half-written temporary one may remain, or a later run could
  // pick it up in place of the source.
  EXPECT_FALSE(std::filesystem::exists(CookedPath("Bad.wav") + ".tmp"));
  // Playing a sound without native data has to be harmless: the mix goes on and stays at exactly
  // 0.
  pSound->Play();
  EXPECT_EQ(Peak(Frame(4800), 4800, 0), 0.0f);
  EXPECT_EQ(zTestFolder::Read(folder / "Sfx/Bad.wav"), sCut) << "the source is left as it was";
  // The handle lets go before the manager destroys its resources.
  oHandle.Release();
  zTestResourceManager<zCSound>().DestroyAll();
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 0u);
}

TEST_F(zFModResourceTest, AMusicFetchedByPathIsOneLoadedMusicSharedByItsHandles) {
  Start();
  zTestFolder::Write(folder / "Sfx/Theme~L.wav", SquareWav(0.1f));
  zScanArchiveFolders(zEmptyViewA);
  const zCResourceRef ref("Sfx"_zl, "Theme~L.wav"_zl, zCMusic::GetStaticMetaClass());
  zCResourceHandle oFirst, oSecond;
  zGetMusic(oFirst, ref, 0);
  zGetMusic(oSecond, ref, 0);
  ASSERT_NE(oFirst.Get(), nullptr);
  // Two separate fetches have to end at the same object, so the music is loaded once however many
  // handles refer to it.
  EXPECT_EQ(oSecond.Get(), oFirst.Get());
  EXPECT_EQ(oFirst.Get()->GetMetaClass(), zCMusic::GetStaticMetaClass());
  auto* pMusic = static_cast<zCMusic*>(oFirst.Get());
  EXPECT_TRUE(pMusic->m_bLoop);
  EXPECT_NE(pMusic->m_pNativeData, nullptr);
  oFirst.Release();
  oSecond.Release();
  zTestResourceManager<zCMusic>().DestroyAll();
}

TEST_F(zFModResourceTest, ASoundLoadedAfterItsCookedCopyFailedIsGivenBackToTheModuleWhenDestroyed) {
  Start();
  const std::string sSource = SquareWav(0.1f);
  zTestFolder::Write(folder / "Sfx/Good~2D.wav", sSource);
  // CookedPath looks the stream up in the archive, so the scan is needed here already, ahead of
  // the one inside Fetch.
  zScanArchiveFolders(zEmptyViewA);
  const std::string sCooked = CookedPath("Good~2D.wav");
  std::filesystem::create_directories(std::filesystem::path(sCooked).parent_path());
  // Starts with the signature of an Ogg page but holds nothing that can be decoded, so the copy is
  // found and opened and only then fails.
  zTestFolder::Write(sCooked, "OggS, but cut short");
  zCResourceHandle oHandle;
  // Captured around the fetch alone, so the one line counted below can come only from the repair
  // of the cooked copy.
  testing::internal::CaptureStderr();
  zCSound* pSound = Fetch(oHandle, "Good~2D.wav");
  const std::string sLog = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(sLog.begin(), sLog.end(), '\n'), 1) << sLog;
  EXPECT_NE(sLog.find("Good~2D.wav.Sound.gen: "), std::string::npos) << sLog;
  EXPECT_NE(sLog.find(".damaged and cooked again from Sfx/Good~2D.wav"), std::string::npos) << sLog;
  // The damaged bytes are moved aside and not lost, and the new copy takes the original name.
  EXPECT_EQ(zTestFolder::Read(sCooked + ".damaged"), "OggS, but cut short");
  ASSERT_NE(pSound->m_pNativeData, nullptr) << "the rebuilt copy loaded";
  EXPECT_FALSE(pSound->HoldsDefaultContent());
  EXPECT_EQ(zTestFolder::Read(folder / "Sfx/Good~2D.wav"), sSource);
  pSound->Play();
  EXPECT_GT(Peak(Frame(4800), 4800, 0), 0.3f);
  // One entry, not two: the failed first attempt must leave nothing on the list. A leftover entry
  // would point at a destroyed sound once the manager has cleaned up.
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 1u);
  oHandle.Release();
  zTestResourceManager<zCSound>().DestroyAll();
  EXPECT_EQ(module.m_apLoadedSounds.GetCount(), 0u) << "released, not left listed behind a destroyed sound";
}

}  // namespace
