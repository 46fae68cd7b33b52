// The zsnd mixer against a plain float sum, in two scenes mixed through zsnd into the capture
// output, against a loop that adds the same decoded buffers into one stereo buffer with one gain
// per voice. Both produce the same number of frames per iteration, one second, in 60 Hz steps.
//   BM_MixVoices: 64 looping voices of one second each, half of them 3D at different places
//   around the listener.
//   BM_Mix3dAndStream: 32 looping 3D voices and one looping Ogg music streamed from its file (the
//   plain sum reads the music from its whole decode).
// Counters: voices mixed per second (voice-seconds of audio per second of CPU) for each, and
// zsnd's time over the plain sum's.
//
// The plain sum is the floor of any mixer: no resampling, no roll-off, no pan, no groups, no end
// handling, no decoding. The ratio says what those cost.
#include "zBenchTime.h"
#include "zsndBenchAudio.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kFrames = zsnd::kMixRate;  // one second per iteration
constexpr int kBlock = 800;              // one 60 Hz frame

struct Voice {
  const float* samples;  // interleaved
  int channels;
  std::size_t frames;
};

// One second of the voices added into a stereo buffer a block at a time.
float PlainSum(const std::vector<Voice>& voices, std::vector<float>& sum, std::size_t offset) {
  float sink = 0.0f;
  for (int done = 0; done < kFrames; done += kBlock) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    for (const Voice& voice : voices) {
      const float gain = 0.5f;
      for (int i = 0; i < kBlock; ++i) {
        const std::size_t frame = (offset + std::size_t(done + i)) % voice.frames;
        const float* at = voice.samples + frame * std::size_t(voice.channels);
        sum[std::size_t(i) * 2] += at[0] * gain;
        sum[std::size_t(i) * 2 + 1] += at[voice.channels - 1] * gain;
      }
    }
    sink += sum[0] + sum[sum.size() - 1];
  }
  return sink;
}

void Place(zsnd::Channel* channel, int v) {
  const zsnd::Vector position{std::cos(float(v)) * 40.0f, 0.0f, std::sin(float(v)) * 40.0f};
  channel->set3DAttributes(&position, nullptr);
  channel->set3DMinMaxDistance(25.0f, 100.0f);
}

void Report(benchmark::State& state, int voices, double mixerTime, double sumTime) {
  const double voiceSeconds = double(state.iterations()) * voices * double(kFrames) / zsnd::kMixRate;
  state.counters["zsnd_voices_per_s"] = voiceSeconds / mixerTime;
  state.counters["plainsum_voices_per_s"] = voiceSeconds / sumTime;
  state.counters["zsnd_over_plainsum"] = mixerTime / sumTime;
}

void BM_MixVoices(benchmark::State& state) {
  constexpr int kVoices = 64;
  std::vector<std::vector<float>> tones;
  std::vector<Voice> voices;
  for (int v = 0; v < kVoices; ++v) {
    tones.push_back(zbench::Tone(v));
    voices.push_back({tones.back().data(), 1, tones.back().size()});
  }

  zbench::DiscardingCapture output;
  zsnd::Output* previous = zsnd::SetOutput(&output);
  zsnd::System* system = nullptr;
  zsnd::System_Create(&system);
  system->init(kVoices, 0, nullptr);
  for (int v = 0; v < kVoices; ++v) {
    zsnd::SampleData data;
    data.samples = tones[std::size_t(v)].data();
    data.frames = unsigned(tones[std::size_t(v)].size());
    const bool is3d = v % 2 == 1;
    zsnd::Sound* sound = nullptr;
    system->createSound(data, (is3d ? zsnd::MODE_3D : zsnd::MODE_2D) | zsnd::MODE_LOOP_NORMAL, &sound);
    zsnd::Channel* channel = nullptr;
    system->playSound(-1, sound, false, &channel);
    if (is3d) Place(channel, v);
  }

  std::vector<float> sum(std::size_t(kBlock) * 2);
  double mixerTime = 0, sumTime = 0;
  float sink = 0;
  for (auto _ : state) {
    mixerTime += zbench::Seconds([&] {
      for (int done = 0; done < kFrames; done += kBlock) system->update(float(kBlock) / zsnd::kMixRate);
    });
    sumTime += zbench::Seconds([&] { sink += PlainSum(voices, sum, 0); });
  }
  benchmark::DoNotOptimize(sink);
  benchmark::DoNotOptimize(output.sink);
  Report(state, kVoices, mixerTime, sumTime);

  system->release();
  zsnd::SetOutput(previous);
}

void BM_Mix3dAndStream(benchmark::State& state) {
  constexpr int kSounds = 32;
  zbench::ScratchFolder folder;
  const std::string music = zbench::MakeStereoOgg(folder, 10.0f);
  zsnd::DecodedAudio decoded;
  if (music.empty() || !zsnd::DecodeFile(music.c_str(), &decoded)) {
    state.SkipWithError("the Ogg music could not be made");
    return;
  }
  std::vector<std::vector<float>> tones;
  std::vector<Voice> voices;
  for (int v = 0; v < kSounds; ++v) {
    tones.push_back(zbench::Tone(v));
    voices.push_back({tones.back().data(), 1, tones.back().size()});
  }
  voices.push_back({decoded.samples.data(), decoded.channels, decoded.Frames()});

  zbench::DiscardingCapture output;
  zsnd::Output* previous = zsnd::SetOutput(&output);
  zsnd::System* system = nullptr;
  zsnd::System_Create(&system);
  system->init(kSounds + 1, 0, nullptr);
  for (int v = 0; v < kSounds; ++v) {
    zsnd::SampleData data;
    data.samples = tones[std::size_t(v)].data();
    data.frames = unsigned(tones[std::size_t(v)].size());
    zsnd::Sound* sound = nullptr;
    system->createSound(data, zsnd::MODE_3D | zsnd::MODE_LOOP_NORMAL, &sound);
    zsnd::Channel* channel = nullptr;
    system->playSound(-1, sound, false, &channel);
    Place(channel, v);
  }
  zsnd::Sound* stream = nullptr;
  if (system->createStream(music.c_str(), zsnd::MODE_2D | zsnd::MODE_LOOP_NORMAL, &stream) != zsnd::OK) {
    state.SkipWithError("the music could not be streamed");
    system->release();
    zsnd::SetOutput(previous);
    return;
  }
  zsnd::Channel* channel = nullptr;
  system->playSound(-1, stream, false, &channel);
  channel->setLoopCount(-1);

  std::vector<float> sum(std::size_t(kBlock) * 2);
  double mixerTime = 0, sumTime = 0;
  float sink = 0;
  std::size_t offset = 0;
  for (auto _ : state) {
    mixerTime += zbench::Seconds([&] {
      for (int done = 0; done < kFrames; done += kBlock) system->update(float(kBlock) / zsnd::kMixRate);
    });
    sumTime += zbench::Seconds([&] { sink += PlainSum(voices, sum, offset); });
    offset += kFrames;
  }
  benchmark::DoNotOptimize(sink);
  benchmark::DoNotOptimize(output.sink);
  Report(state, kSounds + 1, mixerTime, sumTime);

  system->release();
  zsnd::SetOutput(previous);
}

}  // namespace

BENCHMARK(BM_MixVoices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mix3dAndStream)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
