// Decoding Ogg Vorbis: a 10 s 48 kHz stereo file (made by the project's own encoder) decoded whole
// from its file (in the page cache after the first pass) through zsnd's decoder, against a bare
// libvorbisfile loop over the same bytes in memory that writes every block into one preallocated
// buffer: ov_read (16-bit integers, the library's usual call) and ov_read_float (floats, what zsnd
// hands on). Counters: seconds of audio decoded per
// second of CPU for each, and zsnd's time over each bare loop's.
//
// The bare loops are the floor: no contents check, no per-block bookkeeping, no growing buffer.
#include "zBenchTime.h"
#include "zsndBenchAudio.h"

#include <benchmark/benchmark.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

namespace {

struct Bytes {
  const std::string* data;
  std::size_t at;
};

std::size_t ReadBytes(void* target, std::size_t size, std::size_t count, void* source) {
  Bytes* bytes = static_cast<Bytes*>(source);
  const std::size_t taken = std::min(size * count, bytes->data->size() - bytes->at);
  std::memcpy(target, bytes->data->data() + bytes->at, taken);
  bytes->at += taken;
  return size ? taken / size : 0;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
  Bytes* bytes = static_cast<Bytes*>(source);
  const ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(bytes->at) : ogg_int64_t(bytes->data->size());
  if (base + offset < 0 || base + offset > ogg_int64_t(bytes->data->size())) return -1;
  bytes->at = std::size_t(base + offset);
  return 0;
}

long TellBytes(void* source) { return long(static_cast<Bytes*>(source)->at); }

// The whole file through ov_read (asFloat false) or ov_read_float into `out`; answers the frames.
std::size_t BareLoop(const std::string& ogg, std::vector<char>& out, bool asFloat) {
  Bytes bytes{&ogg, 0};
  OggVorbis_File file;
  if (ov_open_callbacks(&bytes, &file, nullptr, 0, {ReadBytes, SeekBytes, nullptr, TellBytes}) != 0) return 0;
  const int channels = ov_info(&file, -1)->channels;
  std::size_t at = 0, frames = 0;
  int section = 0;
  for (;;) {
    long got;
    if (asFloat) {
      float** pcm = nullptr;
      got = ov_read_float(&file, &pcm, 4096, &section);
      if (got <= 0) break;
      float* target = reinterpret_cast<float*>(out.data() + at);
      for (long f = 0; f < got; ++f)
        for (int c = 0; c < channels; ++c) target[f * channels + c] = pcm[c][f];
      at += std::size_t(got) * std::size_t(channels) * sizeof(float);
      frames += std::size_t(got);
    } else {
      got = ov_read(&file, out.data() + at, int(std::min<std::size_t>(out.size() - at, 16384)), 0, 2, 1, &section);
      if (got <= 0) break;
      at += std::size_t(got);
      frames += std::size_t(got) / (2 * std::size_t(channels));
    }
  }
  ov_clear(&file);
  return frames;
}

void BM_DecodeOgg(benchmark::State& state) {
  zbench::ScratchFolder folder;
  const std::string path = zbench::MakeStereoOgg(folder, 10.0f);
  const std::string ogg = zbench::ReadBytes(path);
  if (ogg.empty()) {
    state.SkipWithError("the Ogg file could not be made");
    return;
  }
  std::vector<char> buffer(std::size_t(11 * zsnd::kMixRate) * 2 * sizeof(float));
  double zsndTime = 0, readTime = 0, floatTime = 0;
  std::size_t frames = 0, sink = 0;
  for (auto _ : state) {
    zsnd::DecodedAudio audio;
    zsndTime += zbench::Seconds([&] { zsnd::DecodeFile(path.c_str(), &audio); });
    frames = audio.Frames();
    readTime += zbench::Seconds([&] { sink += BareLoop(ogg, buffer, false); });
    floatTime += zbench::Seconds([&] { sink += BareLoop(ogg, buffer, true); });
    benchmark::DoNotOptimize(audio.samples.data());
  }
  benchmark::DoNotOptimize(sink);
  const double audioSeconds = double(state.iterations()) * double(frames) / zsnd::kMixRate;
  state.counters["zsnd_audio_s_per_s"] = audioSeconds / zsndTime;
  state.counters["ov_read_audio_s_per_s"] = audioSeconds / readTime;
  state.counters["ov_read_float_audio_s_per_s"] = audioSeconds / floatTime;
  state.counters["zsnd_over_ov_read"] = zsndTime / readTime;
  state.counters["zsnd_over_ov_read_float"] = zsndTime / floatTime;
}

}  // namespace

BENCHMARK(BM_DecodeOgg)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
