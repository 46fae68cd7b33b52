// The sound owner's helpers on a module that records how it is asked to stop.

#include "game/records/zVhSoundOwner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The overrides append their names to one list in call order, so a test can compare the whole
// sequence. No test passes the module to the helpers; each one simply declares it before making a
// handle.
class zCStopRecordingAudioModule : public zCNullAudioModule {
 public:
  bool StopHandle(zSSoundHandle& handle) override {
    m_asCalls.push_back("StopHandle");
    // Kept apart from the handle, because the owner's handle pointer is already null when the test
    // looks at which channel was stopped.
    m_pStoppedChannel = handle.m_pChannel;
    return true;
  }
  void StopMusic(zCMusic*) override { m_asCalls.push_back("StopMusic"); }
  void ReleaseHandle(zSSoundHandle&) override { m_asCalls.push_back("ReleaseHandle"); }
  std::vector<std::string> m_asCalls;
  void* m_pStoppedChannel = nullptr;
};

// Only the address matters: it stands for a channel, and the number in it is not read here.
int g_iChannel = 0;

// A handle the module has started: its channel is written in the module's present run.
zSSoundHandle* PlayingHandle() { return new zSSoundHandle(nullptr, &g_iChannel); }

TEST(zVhSoundOwner, StoppingAPlayingSpeechStopsItsChannelAsASoundAndLetsTheHandleGo) {
  zCStopRecordingAudioModule module;
  zCVhSoundOwner speech;
  speech.m_pHandle = PlayingHandle();
  ASSERT_TRUE(zVhSoundIsPlaying(speech));
  zVhStopSound(speech);
  EXPECT_EQ(module.m_asCalls, (std::vector<std::string>{"StopHandle", "ReleaseHandle"})) << "never StopMusic";
  EXPECT_EQ(module.m_pStoppedChannel, &g_iChannel) << "the speech's own channel";
  EXPECT_EQ(speech.m_pHandle, nullptr);
  EXPECT_FALSE(zVhSoundIsPlaying(speech));
}

TEST(zVhSoundOwner, AMutedOwnerIsNeverPlayingAndIsLeftAsItIs) {
  zCStopRecordingAudioModule module;
  zCVhSoundOwner speech;
  speech.m_bMuted = 1;
  speech.m_pHandle = PlayingHandle();
  EXPECT_FALSE(zVhSoundIsPlaying(speech));
  // With the mute set, the stop neither stops nor releases, so the handle stays with its owner.
  zVhStopSound(speech);
  EXPECT_TRUE(module.m_asCalls.empty());
  EXPECT_NE(speech.m_pHandle, nullptr);
}

TEST(zVhSoundOwner, WithoutAHandleNothingPlaysAndStoppingDoesNothing) {
  zCStopRecordingAudioModule module;
  zCVhSoundOwner speech;
  EXPECT_FALSE(zVhSoundIsPlaying(speech));
  zVhStopSound(speech);
  EXPECT_TRUE(module.m_asCalls.empty());
  // A handle whose sound ended: released without a stop.
  speech.m_pHandle = new zSSoundHandle();
  // A default-made handle does not count as playing, so StopHandle is skipped, yet ReleaseHandle
  // must still come.
  zVhStopSound(speech);
  EXPECT_EQ(module.m_asCalls, std::vector<std::string>{"ReleaseHandle"});
}

TEST(zVhSoundOwner, OnlyAPlayingUnmutedSpeechMarkedPausedReportsPaused) {
  zCStopRecordingAudioModule module;
  struct Case {
    const char* what;
    bool handle, playing, muted, paused, expected;
  } cases[] = {
      {"playing and marked paused", true, true, false, true, true},
      {"playing, not marked", true, false, false, false, false},
      {"marked paused but ended", true, false, false, true, false},
      {"marked paused but muted", true, true, true, true, false},
      {"no handle", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zCVhSoundOwner speech;
    speech.m_bMuted = c.muted ? 1 : 0;
    if (c.handle) speech.m_pHandle = c.playing ? PlayingHandle() : new zSSoundHandle();
    // The paused mark lives on the handle, not on the owner, so a row without a handle cannot set
    // it.
    if (c.handle) speech.m_pHandle->m_bPaused = c.paused ? 1 : 0;
    EXPECT_EQ(zVhSoundIsPaused(speech), c.expected);
    // The muted row would otherwise leave its owner with the flag set, under which a stop leaves
    // the handle alone.
    speech.m_bMuted = 0;
  }
}

}  // namespace
