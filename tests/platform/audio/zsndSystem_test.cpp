// The mixer on the capture output at 48 kHz, float stereo, on tones the tests generate: the gain
// chain, centring, pause, loop counts, resampling, channel ends, the compressor and 3D roll-off.
// Every expectation is computed from the generated tone, never from a recorded output.

#include "platform/audio/zsndSystem.h"

#include "zTestAudio.h"
#include "zTestFolder.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr float kPi = 3.14159265358979f;

// One full-scale period at 1000 Hz is 48 frames, with the top at frame 12. The tones in this file
// have a whole number of periods in their length, such as 44 for 440 Hz in 0.1 s, so a looped one
// joins without a jump that could disturb a peak.
std::vector<float> Sine(float frequency, float seconds, float amplitude = 1.0f) {
  std::vector<float> samples(std::size_t(seconds * zsnd::kMixRate));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(2.0f * kPi * frequency * float(i) / zsnd::kMixRate);
  return samples;
}

// A level other than zero makes AudibleFrames an exact count of the frames played, which a sine
// with its zero crossings would not give.
std::vector<float> Constant(unsigned frames, float value) { return std::vector<float>(frames, value); }

// A system on its own capture output; the previous output comes back at the end.
class zsndMix : public ::testing::Test {
 protected:
  // The capture output is already installed here, because the hook is a member and is built before
  // SetUp runs. init therefore opens on the capture and not on a real device.
  void SetUp() override {
    ASSERT_EQ(zsnd::System_Create(&system), zsnd::OK);
    ASSERT_EQ(system->init(64, 0, nullptr), zsnd::OK);
  }
  // Runs before the members are destroyed, so the system is released while its output still exists
  // and is still installed.
  void TearDown() override {
    system->release();
  }

  // Sets just the samples and their number and leaves channels and frequency at the defaults of
  // SampleData, which the tests count on being mono at the mix rate. Some callers pass a temporary
  // vector that is gone before the first mix, so they rely on the sound having its own samples
  // after createSound.
  zsnd::Sound* MakeSound(const std::vector<float>& mono, zsnd::Mode mode) {
    zsnd::SampleData data;
    data.samples = mono.data();
    data.frames = unsigned(mono.size());
    zsnd::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(data, mode, &sound), zsnd::OK);
    return sound;
  }

  // The -1 leaves the choice of channel to the system. Nothing sounds until the next Mix, so a
  // test can still set volume, pitch or a callback from the first frame on.
  zsnd::Channel* Play(zsnd::Sound* sound, bool paused = false) {
    zsnd::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(-1, sound, paused, &channel), zsnd::OK);
    return channel;
  }

  // Mixes `frames` more frames and answers where they start in the capture.
  std::size_t Mix(int frames) {
    // The capture holds left and right in turn and grows with each update, so half its size is the
    // number of frames so far.
    const std::size_t start = output.samples.size() / 2;
    system->update(float(frames) / zsnd::kMixRate);
    // The frame count goes through a time in seconds and back, 4800 as 0.1 s for example. This
    // check catches a rounding slip that would shift the windows the tests look at.
    EXPECT_EQ(output.samples.size() / 2, start + std::size_t(frames));
    return start;
  }

  // The largest absolute value on one side, 0 for left and 1 for right; frame i lies at 2i and 2i
  // + 1. The window must have been mixed already, because the capture is read without a bounds
  // check.
  float Peak(std::size_t firstFrame, std::size_t frames, int side) const {
    float peak = 0.0f;
    for (std::size_t i = firstFrame; i < firstFrame + frames; ++i)
      peak = std::max(peak, std::fabs(output.samples[i * 2 + std::size_t(side)]));
    return peak;
  }

  // Counts from firstFrame to the end of the capture, not just one Mix. A frame counts when either
  // side differs from exact zero, so even the faintest remainder of a sound shows up.
  std::size_t AudibleFrames(std::size_t firstFrame) const {
    std::size_t count = 0;
    for (std::size_t i = firstFrame; i < output.samples.size() / 2; ++i)
      if (output.samples[i * 2] != 0.0f || output.samples[i * 2 + 1] != 0.0f) ++count;
    return count;
  }

  // Declared before the hook and so destroyed after it: the previous output is back in place
  // before this one goes away.
  zsnd::CaptureOutput output;
  zsnd::System* system = nullptr;

 private:
  const zCTestHook<zsnd::Output*> m_oOutput{&zsnd::SetOutput, &output};
};

TEST_F(zsndMix, TheChannelVolumeAndTheGroupVolumeMultiplyThePeak) {
  const std::vector<float> tone = Sine(1000.0f, 0.1f);
  // Looped because the tone lasts just 4800 frames and the test mixes five windows of that length.
  zsnd::Sound* sound = MakeSound(tone, zsnd::MODE_2D | zsnd::MODE_LOOP_NORMAL);
  zsnd::SoundGroup* group = nullptr;
  ASSERT_EQ(system->createSoundGroup("sound", &group), zsnd::OK);
  ASSERT_EQ(sound->setSoundGroup(group), zsnd::OK);

  zsnd::Channel* channel = Play(sound);
  // Measured before either volume is touched, and required to be near full scale, so the ratios
  // below compare with an undamped tone.
  const float reference = Peak(Mix(4800), 4800, 0);
  ASSERT_GT(reference, 0.99f);

  struct Case {
    float channelVolume, groupVolume, ratio;
  };
  // The last case multiplies 2.0 by 0.5 and expects 1.0, which fails if the channel volume is
  // limited to 1 before the group volume is applied.
  for (const Case& c : {Case{0.5f, 0.5f, 0.25f}, Case{0.25f, 1.0f, 0.25f}, Case{1.0f, 0.0f, 0.0f}, Case{2.0f, 0.5f, 1.0f}}) {
    channel->setVolume(c.channelVolume);
    group->setVolume(c.groupVolume);
    // The new volumes have to hold almost from the first frame. A slow fade from a louder setting
    // would leave too high a peak at the start of the window.
    const std::size_t start = Mix(4800);
    EXPECT_NEAR(Peak(start, 4800, 0), c.ratio * reference, 1e-5f) << c.channelVolume << " x " << c.groupVolume;
    EXPECT_NEAR(Peak(start, 4800, 1), c.ratio * reference, 1e-5f) << c.channelVolume << " x " << c.groupVolume;
  }
}

TEST_F(zsndMix, ACentred2dSoundIsTheSameOnBothSides) {
  zsnd::Sound* sound = MakeSound(Sine(440.0f, 0.1f, 0.7f), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF);
  Play(sound);
  const std::size_t start = Mix(4800);
  // Without this a silent output would pass the comparison of the two sides below.
  EXPECT_GT(Peak(start, 4800, 0), 0.69f);
  for (std::size_t i = start; i < start + 4800; ++i) ASSERT_EQ(output.samples[i * 2], output.samples[i * 2 + 1]) << i;
}

TEST_F(zsndMix, APausedChannelAddsSilenceAndResumesWhereItStopped) {
  const std::vector<float> tone = Sine(440.0f, 0.2f);
  zsnd::Sound* sound = MakeSound(tone, zsnd::MODE_2D | zsnd::MODE_LOOP_OFF);
  zsnd::Channel* channel = Play(sound, true);
  EXPECT_EQ(AudibleFrames(Mix(2400)), 0u);

  channel->setPaused(false);
  // Plays frames 0 to 2399 of the tone. The pause that follows mixes 2400 silent frames without
  // moving the position, so the second window has to begin at frame 2400.
  const std::size_t first = Mix(2400);
  channel->setPaused(true);
  EXPECT_EQ(AudibleFrames(Mix(2400)), 0u);
  channel->setPaused(false);
  const std::size_t second = Mix(2400);
  for (std::size_t i = 0; i < 2400; ++i) {
    ASSERT_FLOAT_EQ(output.samples[(first + i) * 2], tone[i]) << i;
    ASSERT_FLOAT_EQ(output.samples[(second + i) * 2], tone[2400 + i]) << i;
  }
}

// What the end callback saw.
struct EndRecord {
  // The defaults are values that a real end would not leave: no call, a type of -1, no user data
  // and the id of no thread.
  int calls = 0;
  int type = -1;
  void* userData = nullptr;
  std::thread::id thread;
  bool insideUpdate = false;
};
// Set by the test around its Mix calls and copied by RecordEnd. It is how the callback can tell
// that it runs inside an update.
bool g_bInUpdate = false;

// The record is a local of the test, set through setUserData, so it has to live as long as the
// channel can still report an end.
zsnd::Result RecordEnd(zsnd::Channel*, int type, void* userData) {
  // The user data names the record itself.
  auto* record = static_cast<EndRecord*>(userData);
  ++record->calls;
  record->type = type;
  record->userData = userData;
  record->thread = std::this_thread::get_id();
  record->insideUpdate = g_bInUpdate;
  return zsnd::OK;
}

TEST_F(zsndMix, TheEndCallbackRunsInsideTheUpdateThatMixesPastTheEndOnTheCallingThread) {
  zsnd::Sound* sound = MakeSound(Constant(4800, 0.5f), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF);
  zsnd::Channel* channel = Play(sound);
  EndRecord record;
  channel->setUserData(&record);
  channel->setCallback(&RecordEnd);

  g_bInUpdate = true;
  // Leaves 800 of the 4800 frames unplayed, so no end may be reported yet.
  Mix(4000);
  g_bInUpdate = false;
  EXPECT_EQ(record.calls, 0);

  g_bInUpdate = true;
  // Mixes 800 frames of sound and 200 of silence, which puts the end in the middle of this update.
  Mix(1000);
  g_bInUpdate = false;
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.type, zsnd::CHANNEL_CALLBACKTYPE_END);
  EXPECT_EQ(record.userData, &record);
  EXPECT_EQ(record.thread, std::this_thread::get_id());
  EXPECT_TRUE(record.insideUpdate);
  bool playing = true;
  channel->isPlaying(&playing);
  EXPECT_FALSE(playing);
  // Once ended, the channel pointer is still valid to call but refuses changes, so callers have to
  // expect this result from a handle they kept.
  EXPECT_EQ(channel->setVolume(1.0f), zsnd::ERR_INVALID_HANDLE) << "an ended channel answers nothing";
  // Counts over both updates: the whole sound is heard once, with nothing lost at the border
  // between them and nothing after the end.
  EXPECT_EQ(AudibleFrames(0), 4800u);

  Mix(1000);
  EXPECT_EQ(record.calls, 1) << "one end, one call";
}

TEST_F(zsndMix, AStoppedChannelReportsItsEndInTheNextUpdate) {
  zsnd::Channel* channel = Play(MakeSound(Constant(4800, 0.5f), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF));
  EndRecord record;
  channel->setUserData(&record);
  channel->setCallback(&RecordEnd);
  channel->stop();
  // stop itself makes no call; the end waits for the next update. The 10 frames mixed below serve
  // just to run one.
  EXPECT_EQ(record.calls, 0);
  Mix(10);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(AudibleFrames(0), 0u);
}

TEST_F(zsndMix, LoopCountsRepeatOnlySoundsMadeLooping) {
  struct Case {
    zsnd::Mode loop;
    int loopCount;
    std::size_t audibleFrames;  // of a 480-frame sound, mixed for a second
  };
  // The count gives the repeats after the first play: 2 makes three plays, 3 x 480 = 1440 frames,
  // and 0 makes one. -1 repeats without end and fills the whole second. A sound made without
  // looping plays its 480 frames once, whatever the count.
  for (const Case& c : {Case{zsnd::MODE_LOOP_NORMAL, 2, 1440}, Case{zsnd::MODE_LOOP_NORMAL, 0, 480},
                        Case{zsnd::MODE_LOOP_OFF, -1, 480}, Case{zsnd::MODE_LOOP_OFF, 3, 480},
                        Case{zsnd::MODE_LOOP_NORMAL, -1, 48000}}) {
    // Taken anew for each case, because the capture keeps the frames of the cases before it.
    const std::size_t start = output.samples.size() / 2;
    zsnd::Channel* channel = Play(MakeSound(Constant(480, 0.5f), zsnd::MODE_2D | c.loop));
    channel->setLoopCount(c.loopCount);
    Mix(48000);
    EXPECT_EQ(AudibleFrames(start), c.audibleFrames) << "loop mode " << c.loop << ", count " << c.loopCount;
    // Needed for the endless case, which would otherwise sound on into whatever is mixed next.
    channel->stop();
  }
}

TEST_F(zsndMix, DoublingTheFrequencyPlaysTheSoundInHalfTheTime) {
  zsnd::Sound* sound = MakeSound(Constant(4800, 0.5f), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF);
  float frequency = 0.0f;
  sound->getDefaults(&frequency);
  zsnd::Channel* channel = Play(sound);
  channel->setFrequency(2.0f * frequency);
  // Twice as long as the sound at its normal speed, so a frequency change without effect would
  // show as 4800 audible frames and not be cut off at the expected 2400.
  Mix(9600);
  EXPECT_EQ(AudibleFrames(0), 2400u);
}

TEST_F(zsndMix, ChannelsAreTakenLowestFirstAndRunOut) {
  zsnd::Sound* sound = MakeSound(Constant(48, 0.0f), zsnd::MODE_2D | zsnd::MODE_LOOP_NORMAL);
  std::vector<zsnd::Channel*> channels;
  for (int i = 0; i < zsnd::kMaxChannels; ++i) channels.push_back(Play(sound));
  // An invalid pointer that is not null, so that the check below proves the failed call cleared
  // it.
  zsnd::Channel* none = reinterpret_cast<zsnd::Channel*>(1);
  EXPECT_EQ(system->playSound(-1, sound, false, &none), zsnd::ERR_CHANNEL_ALLOC);
  EXPECT_EQ(none, nullptr);
  // The slot is free again at once, with no update in between. As all others are taken, the next
  // sound has to land on it.
  channels[5]->stop();
  EXPECT_EQ(Play(sound), channels[5]);
}

// A slot that plays a later sound tells a caller who kept it for an earlier one, whose sound ended
// by itself or was stopped, that it plays another now.
TEST_F(zsndMix, ASlotsPlayNumberCountsItsStartsThroughEndsAndStops) {
  zsnd::Sound* sound = MakeSound(Constant(48, 0.5f), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF);
  zsnd::Channel* first = Play(sound);
  unsigned number = 0;
  ASSERT_EQ(first->getPlayNumber(&number), zsnd::OK);
  EXPECT_EQ(number, 1u);
  Mix(480);
  // This call still answers after the sound has ended, unlike setVolume, so a caller can compare
  // the number with the one it kept.
  ASSERT_EQ(first->getPlayNumber(&number), zsnd::OK);
  EXPECT_EQ(number, 1u) << "an end by itself is no new start";
  // The same slot is taken because it is the lowest free one, and the new start raises its number
  // to 2.
  EXPECT_EQ(Play(sound), first);
  first->getPlayNumber(&number);
  EXPECT_EQ(number, 2u);
  first->stop();
  Mix(10);
  EXPECT_EQ(Play(sound), first);
  first->getPlayNumber(&number);
  EXPECT_EQ(number, 3u);
  EXPECT_EQ(first->getPlayNumber(nullptr), zsnd::ERR_INVALID_PARAM);
}

TEST_F(zsndMix, TheCompressorBringsALoudSineDownAfterItsAttackAndBypassRestoresIt) {
  // A full-scale sine is 12 dB over a threshold of -12 dB.
  zsnd::Sound* sound = MakeSound(Sine(500.0f, 0.1f), zsnd::MODE_2D | zsnd::MODE_LOOP_NORMAL);
  zsnd::DSP* compressor = nullptr;
  ASSERT_EQ(system->createDSPByType(zsnd::DSP_TYPE_COMPRESSOR, &compressor), zsnd::OK);
  system->addDSP(compressor);
  compressor->setActive(true);
  compressor->setParameter(zsnd::DSP_COMPRESSOR_THRESHOLD, -12.0f);
  compressor->setParameter(zsnd::DSP_COMPRESSOR_ATTACK, 10.0f);
  compressor->setParameter(zsnd::DSP_COMPRESSOR_RELEASE, 100.0f);
  Play(sound);

  // 480 frames are 10 ms at 48 kHz. They are left out of the measurement because the gain is still
  // coming down.
  Mix(480);  // the attack time
  const float settled = Peak(Mix(4800), 4800, 0);
  // 10^(-6/20) is about 0.501, so the peak may reach half of full scale at most. The lower limit
  // below keeps a muted output from passing.
  EXPECT_LE(settled, std::pow(10.0f, -6.0f / 20.0f)) << "at least 6 dB down";
  EXPECT_GT(settled, 0.1f) << "still sounding";

  compressor->setBypass(true);
  // The full level has to be back within this window, so bypass must not wait for the compressor
  // to let go.
  EXPECT_NEAR(Peak(Mix(4800), 4800, 0), 1.0f, 1e-3f);
}

TEST_F(zsndMix, ThreeDGainHalvesFromTheMinimumDistanceToTwiceItAndAPositiveXSourceIsOnTheRight) {
  // The listener as built: at the origin facing +Z with up +Y.
  zsnd::Sound* sound = MakeSound(Sine(300.0f, 0.1f), zsnd::MODE_3D | zsnd::MODE_LOOP_NORMAL);
  zsnd::Channel* channel = Play(sound);
  channel->set3DMinMaxDistance(25.0f, 100.0f);
  struct Case {
    float x;
    float gain;  // the distance attenuation, against the gain at the minimum distance
  };
  float reference = 0.0f;
  // The gain is the minimum distance over the distance: 25/50 = 0.5 and 25/100 = 0.25. Nearer than
  // 25 it stays at 1, and beyond 100 it stays at 0.25, so a far source does not fall silent. The
  // case at 25 has to come first, since it sets the reference for the others.
  for (const Case& c : {Case{25.0f, 1.0f}, Case{10.0f, 1.0f}, Case{50.0f, 0.5f}, Case{100.0f, 0.25f}, Case{400.0f, 0.25f}}) {
    const zsnd::Vector position{c.x, 0.0f, 0.0f};
    channel->set3DAttributes(&position, nullptr);
    const std::size_t start = Mix(4800);
    const float left = Peak(start, 4800, 0), right = Peak(start, 4800, 1);
    if (reference == 0.0f) reference = right;
    // An absolute check beside the ratio below: a source fully to the right keeps the whole level
    // on that side and loses none to panning.
    EXPECT_GT(right, 0.99f * c.gain) << c.x;
    EXPECT_LT(left, 1e-4f) << "fully right at " << c.x;
    EXPECT_NEAR(right / reference, c.gain, 1e-4f) << c.x;
  }
}

// --- Streams

// A sample of the file's whole decode, for comparison with its stream.
zsnd::Sound* WholeSampleOf(zsnd::System* system, const std::string& path, zsnd::Mode mode, zsnd::DecodedAudio* audio) {
  EXPECT_TRUE(zsnd::DecodeFile(path.c_str(), audio)) << path;
  zsnd::SampleData data;
  data.samples = audio->samples.data();
  data.frames = unsigned(audio->Frames());
  data.channels = audio->channels;
  data.frequency = float(audio->rate);
  zsnd::Sound* sound = nullptr;
  EXPECT_EQ(system->createSound(data, mode, &sound), zsnd::OK);
  return sound;
}

// The right side is half the left, so swapped or merged sides would show in a comparison.
std::vector<float> StereoTone(float seconds) {
  std::vector<float> stereo;
  for (float v : ztest::Sine(seconds, 0.6f, 700.0f)) {
    stereo.push_back(v);
    stereo.push_back(0.5f * v);
  }
  return stereo;
}

TEST_F(zsndMix, AStreamSoundsExactlyLikeItsFileDecodedWholeAtAnyPitchAndThroughItsLoops) {
  zTestFolder folder;
  zTestFolder::Write(folder / "tone.wav", ztest::WavBytes(StereoTone(0.25f), 2, 48000));
  // The Ogg data gets the extension .gen, which says nothing about its format, so it has to be
  // recognised by its content.
  ASSERT_TRUE(zsnd::EncodeOggVorbis((folder / "tone.wav").c_str(), (folder / "tone.gen").c_str()));
  std::vector<std::string> files = {"tone.wav", "tone.gen"};
  if (zsnd::Mp3Supported()) {
    zTestFolder::Write(folder / "tone.mp3", ztest::Mp3Bytes(11));
    files.push_back("tone.mp3");
  }
  struct Case {
    float pitch;
    zsnd::Mode loop;
    int loopCount;
  };
  // Pitches that land between frames, and 3.3, which steps over frames at the ends of the blocks.
  const Case kCases[] = {{1.0f, zsnd::MODE_LOOP_OFF, 0}, {0.61f, zsnd::MODE_LOOP_OFF, 0},
                         {1.37f, zsnd::MODE_LOOP_NORMAL, 2}, {3.3f, zsnd::MODE_LOOP_NORMAL, 3}};
  for (const std::string& name : files) {
    for (const Case& c : kCases) {
      const zsnd::Mode mode = zsnd::MODE_2D | c.loop;
      zsnd::DecodedAudio audio;
      zsnd::Sound* whole = WholeSampleOf(system, folder / name, mode, &audio);
      zsnd::Sound* stream = nullptr;
      ASSERT_EQ(system->createStream((folder / name).c_str(), mode, &stream), zsnd::OK) << name;
      unsigned wholeLength = 0, streamLength = 0;
      whole->getLength(&wholeLength, zsnd::TIMEUNIT_PCM);
      stream->getLength(&streamLength, zsnd::TIMEUNIT_PCM);
      EXPECT_EQ(streamLength, wholeLength) << name;
      std::vector<float> heard[2];
      for (zsnd::Sound* sound : {whole, stream}) {
        // In samples and not in frames, because it serves directly as an offset into the capture.
        const std::size_t start = output.samples.size();
        zsnd::Channel* channel = Play(sound, true);
        channel->setFrequency(c.pitch * float(audio.rate));
        channel->setLoopCount(c.loopCount);
        channel->setPaused(false);
        // Four times the length at the lowest pitch: everything has ended by then.
        for (int i = 0; i < 80; ++i) Mix(800);
        // The comparison serves as the index: 0 for the whole sample, 1 for the stream.
        heard[sound == stream].assign(output.samples.begin() + std::ptrdiff_t(start), output.samples.end());
      }
      // Looks at the last 64000 frames, those of the stream, since two silent recordings would
      // also be equal.
      EXPECT_GT(AudibleFrames(output.samples.size() / 2 - 64000), 0u) << name;
      ASSERT_EQ(heard[0].size(), heard[1].size());
      std::size_t differing = 0;
      // Compares for exact equality, with no tolerance, and counts the differences so that a
      // failure gives one number and not thousands of lines.
      for (std::size_t i = 0; i < heard[0].size(); ++i) differing += heard[0][i] != heard[1][i];
      EXPECT_EQ(differing, 0u) << name << " at pitch " << c.pitch << ", loop count " << c.loopCount;
      whole->release();
      stream->release();
    }
  }
}

TEST_F(zsndMix, AStreamReadsItsFileAsItPlaysAndEndsWhereTheFileNowEnds) {
  zTestFolder folder;
  const std::string path = folder / "long.wav";
  zTestFolder::Write(path, ztest::WavBytes(std::vector<float>(48000, 0.5f), 1, 48000));
  zsnd::Sound* stream = nullptr;
  ASSERT_EQ(system->createStream(path.c_str(), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF, &stream), zsnd::OK);
  zsnd::Channel* channel = Play(stream);
  EndRecord record;
  channel->setUserData(&record);
  channel->setCallback(&RecordEnd);
  Mix(4800);
  // The file loses all but its first 0.2 s while the stream is at 0.1 s.
  std::filesystem::resize_file(path, 44 + 2 * 9600);
  // 96000 frames, twice the file's first length, so the stream has ended wherever it stops.
  for (int i = 0; i < 20; ++i) Mix(4800);
  EXPECT_EQ(record.calls, 1) << "the end comes with its callback";
  const std::size_t heard = AudibleFrames(0);
  EXPECT_GE(heard, 4800u);
  // The file now holds 9600 frames. A stream that had decoded the whole file in advance would be
  // heard for 48000.
  EXPECT_LE(heard, 9600u) << "nothing past the new end, nothing decoded ahead beyond a block";
  stream->release();
}

TEST_F(zsndMix, PlayingAStreamAgainRestartsItAndTakesItFromItsChannelWithoutAnEndCallback) {
  zTestFolder folder;
  std::vector<float> ramp(12000);
  // Each sample has a value of its own, so one output sample tells the position in the file.
  // Starting at 1/12000 and not at zero keeps the first frame from looking like silence.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i + 1) / float(ramp.size());
  // Written as 32-bit float so that the file holds the ramp's values without rounding to integer
  // steps.
  zTestFolder::Write(folder / "ramp.wav", ztest::WavBytes(ramp, 1, 48000, 32, true));
  zsnd::Sound* stream = nullptr;
  ASSERT_EQ(system->createStream((folder / "ramp.wav").c_str(), zsnd::MODE_2D | zsnd::MODE_LOOP_OFF, &stream), zsnd::OK);
  zsnd::Channel* first = Play(stream);
  EndRecord record;
  first->setUserData(&record);
  first->setCallback(&RecordEnd);
  Mix(6000);
  // The stream is halfway through its 12000 frames. It has one reading position, so a second play
  // cannot run beside the first and takes the stream over.
  zsnd::Channel* second = Play(stream);
  int playing = 0;
  system->getChannelsPlaying(&playing);
  EXPECT_EQ(playing, 1);
  const std::size_t start = Mix(100);
  EXPECT_FLOAT_EQ(output.samples[start * 2], ramp[0]) << "from the beginning";
  EXPECT_FLOAT_EQ(output.samples[(start + 99) * 2], ramp[99]);
  for (int i = 0; i < 10; ++i) Mix(4800);
  // The second play has ended by now but was given no callback. The count stays at 0 only if the
  // takeover reports nothing and the first play's callback does not pass on to the second.
  EXPECT_EQ(record.calls, 0) << "the first play was taken over, not ended";
  bool stillPlaying = true;
  second->isPlaying(&stillPlaying);
  EXPECT_FALSE(stillPlaying);
}

TEST_F(zsndMix, AStreamOfAMissingOrForeignFileIsRefused) {
  zTestFolder folder;
  zTestFolder::Write(folder / "text.ogg", "plain text, no audio");
  // A WAV header without a single sample: the format is known, but there is nothing to play, which
  // is refused like a foreign file.
  zTestFolder::Write(folder / "empty.wav", ztest::WavBytes({}, 1, 48000));
  struct Case {
    const char* name;
    zsnd::Result result;
  };
  for (const Case& c : {Case{"missing.ogg", zsnd::ERR_FILE_NOTFOUND}, Case{"text.ogg", zsnd::ERR_FORMAT},
                        Case{"empty.wav", zsnd::ERR_FORMAT}}) {
    // Not null to begin with, so that the check below shows a refused stream is cleared.
    zsnd::Sound* stream = reinterpret_cast<zsnd::Sound*>(1);
    EXPECT_EQ(system->createStream((folder / c.name).c_str(), zsnd::MODE_2D, &stream), c.result) << c.name;
    EXPECT_EQ(stream, nullptr) << c.name;
  }
}

TEST(zsndOutputs, TheCaptureOutputMixesExactlyTheStepsFramesAndTheNullOutputHasNoDriver) {
  zsnd::CaptureOutput capture;
  // 0.0166 s comes to 796.8 frames and has to round to 797; cutting off the fraction would give
  // 796. The sixtieth of a second gives 800.
  for (float dt : {0.0f, 1.0f / 60.0f, 0.1f, 0.0166f})
    EXPECT_EQ(capture.framesToMix(dt), int(std::lround(double(dt) * 48000))) << dt;
  zsnd::NullOutput none;
  // Declared after the output it installs, so it is destroyed first and puts the previous output
  // back while this one still exists.
  const zCTestHook installed(&zsnd::SetOutput, &none);
  zsnd::System* system = nullptr;
  ASSERT_EQ(zsnd::System_Create(&system), zsnd::OK);
  int drivers = -1;
  system->getNumDrivers(&drivers);
  EXPECT_EQ(drivers, 0);
  // Without a driver init has to fail, and the system is still released afterwards.
  EXPECT_NE(system->init(64, 0, nullptr), zsnd::OK);
  system->release();
}

}  // namespace

namespace {

// The real SDL output, on SDL's dummy driver so that no sound device is needed.
TEST(zsndOutputs, TheSdlOutputOpensForFloatStereoAndKeepsAtMostEightyMillisecondsQueued) {
  const char* previous = std::getenv("SDL_AUDIODRIVER");
  // A copy, because the setenv below may make the pointer from getenv invalid. The pointer itself
  // is kept just to tell a variable that was not set from an empty one.
  const std::string saved = previous ? previous : "";
  // Has to come before the output first opens SDL's audio, which reads the variable to choose its
  // driver.
  setenv("SDL_AUDIODRIVER", "dummy", 1);

  // Installing null selects the default output, which the check below expects to be the SDL one.
  const zCTestHook defaultOutput(&zsnd::SetOutput, nullptr);
  zsnd::Output& sdl = zsnd::CurrentOutput();
  EXPECT_EQ(&sdl, &zsnd::SdlOutput()) << "the output by default";
  ASSERT_GE(sdl.getNumDrivers(), 1);
  char name[128] = {};
  EXPECT_TRUE(sdl.getDriverName(0, name, sizeof name));
  unsigned caps = 99;
  EXPECT_TRUE(sdl.getDriverCaps(0, &caps));

  zsnd::System* system = nullptr;
  ASSERT_EQ(zsnd::System_Create(&system), zsnd::OK);
  ASSERT_EQ(system->init(64, 0, nullptr), zsnd::OK);
  // Asked with a step of zero, the capture output wants no frames, but this one does: it goes by
  // the room left in its queue. The upper limit is 48000 x 80 / 1000 = 3840 frames.
  const int wanted = sdl.framesToMix(0.0f);
  EXPECT_GT(wanted, 0);
  EXPECT_LE(wanted, zsnd::kMixRate * 80 / 1000);
  EXPECT_EQ(system->update(1.0f / 60.0f), zsnd::OK);
  system->release();
  EXPECT_EQ(sdl.framesToMix(0.0f), 0) << "closed";

  // Puts the environment back for the tests that follow, and removes the variable if it was not
  // set before.
  if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
