// The zsnd mixer against a plain float sum: 64 looping voices of one second each (half of them 3D,
// at different places around the listener) mixed through zsnd into the capture output, against a
// loop that adds the same 64 decoded buffers into one stereo buffer with one gain per voice. Both
// produce the same number of frames per iteration. Counters: voices mixed per second (voice-seconds
// of audio per second of CPU) for each, and zsnd's time over the plain sum's.
//
// The plain sum is the floor of any mixer: no resampling, no roll-off, no pan, no groups, no end
// handling. The ratio says what those cost.
#include "platform/audio/zsndSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

namespace {

constexpr int kVoices = 64;
constexpr int kFrames = zsnd::kMixRate;  // one second per iteration
constexpr int kBlock = 800;              // one 60 Hz frame

std::vector<float> Tone(int voice) {
  std::vector<float> samples(zsnd::kMixRate);
  const float frequency = 110.0f + 7.0f * float(voice);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.01f * std::sin(6.2831853f * frequency * float(i) / zsnd::kMixRate);
  return samples;
}

// The capture output keeping only a checksum of what it is given, so that nothing grows over a run.
class DiscardingCapture : public zsnd::CaptureOutput {
 public:
  void write(const float* data, int frames) override {
    sink += data[0] + data[std::size_t(frames) * 2 - 1];
  }
  float sink = 0.0f;
};

void BM_MixVoices(benchmark::State& state) {
  std::vector<std::vector<float>> tones;
  for (int v = 0; v < kVoices; ++v) tones.push_back(Tone(v));

  DiscardingCapture output;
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
    if (is3d) {
      const zsnd::Vector position{std::cos(float(v)) * 40.0f, 0.0f, std::sin(float(v)) * 40.0f};
      channel->set3DAttributes(&position, nullptr);
      channel->set3DMinMaxDistance(25.0f, 100.0f);
    }
  }

  std::vector<float> sum(std::size_t(kBlock) * 2);
  std::vector<float> gains(kVoices, 0.5f);
  double mixerTime = 0, sumTime = 0;
  float sink = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < kFrames; done += kBlock) system->update(float(kBlock) / zsnd::kMixRate);
    mixerTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    start = std::chrono::steady_clock::now();
    for (int done = 0; done < kFrames; done += kBlock) {
      std::fill(sum.begin(), sum.end(), 0.0f);
      for (int v = 0; v < kVoices; ++v) {
        const float* tone = tones[std::size_t(v)].data() + done;
        const float gain = gains[std::size_t(v)];
        for (int i = 0; i < kBlock; ++i) {
          sum[std::size_t(i) * 2] += tone[i] * gain;
          sum[std::size_t(i) * 2 + 1] += tone[i] * gain;
        }
      }
      sink += sum[0] + sum[sum.size() - 1];
    }
    sumTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  benchmark::DoNotOptimize(sink);
  benchmark::DoNotOptimize(output.sink);
  const double voiceSeconds = double(state.iterations()) * kVoices * double(kFrames) / zsnd::kMixRate;
  state.counters["zsnd_voices_per_s"] = voiceSeconds / mixerTime;
  state.counters["plainsum_voices_per_s"] = voiceSeconds / sumTime;
  state.counters["zsnd_over_plainsum"] = mixerTime / sumTime;

  system->release();
  zsnd::SetOutput(previous);
}

}  // namespace

BENCHMARK(BM_MixVoices)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
