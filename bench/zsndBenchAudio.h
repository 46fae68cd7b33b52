// What the zsnd benchmarks share: tones, a 10 s stereo Ogg made by the project's own encoder, and a
// capture output that keeps nothing.
#pragma once

#include "platform/audio/zsndCodec.h"
#include "platform/audio/zsndSystem.h"

#include <stdlib.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace zbench {

// A mono tone of one second at 48 kHz, quiet enough that 64 of them never clip.
inline std::vector<float> Tone(int voice) {
  std::vector<float> samples(zsnd::kMixRate);
  const float frequency = 110.0f + 7.0f * float(voice);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = 0.01f * std::sin(6.2831853f * frequency * float(i) / zsnd::kMixRate);
  return samples;
}

// A folder of its own under the temporary folder, removed with its files.
class ScratchFolder {
 public:
  ScratchFolder() {
    char pattern[] = "/tmp/zsnd-bench-XXXXXX";
    if (mkdtemp(pattern)) m_sPath = pattern;
  }
  ~ScratchFolder() {
    for (const std::string& file : m_aFiles) std::remove(file.c_str());
    if (!m_sPath.empty()) std::remove(m_sPath.c_str());
  }
  std::string File(const std::string& name) {
    m_aFiles.push_back(m_sPath + "/" + name);
    return m_aFiles.back();
  }

 private:
  std::string m_sPath;
  std::vector<std::string> m_aFiles;
};

// Writes a stereo 16-bit WAV of `seconds` of two tones at 48 kHz, encodes it as Ogg Vorbis and
// answers the Ogg file's path (empty when the encoder failed).
inline std::string MakeStereoOgg(ScratchFolder& folder, float seconds) {
  const std::uint32_t frames = std::uint32_t(seconds * zsnd::kMixRate);
  std::string wav = "RIFF";
  const auto put = [&wav](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) wav += char((value >> (8 * i)) & 0xff);
  };
  put(36 + frames * 4, 4);
  wav += "WAVEfmt ";
  put(16, 4);
  put(1, 2);
  put(2, 2);
  put(zsnd::kMixRate, 4);
  put(zsnd::kMixRate * 4, 4);
  put(4, 2);
  put(16, 2);
  wav += "data";
  put(frames * 4, 4);
  for (std::uint32_t i = 0; i < frames; ++i) {
    const float t = float(i) / zsnd::kMixRate;
    put(std::uint16_t(std::int16_t(8000.0f * std::sin(6.2831853f * 330.0f * t))), 2);
    put(std::uint16_t(std::int16_t(8000.0f * std::sin(6.2831853f * 440.0f * t))), 2);
  }
  const std::string source = folder.File("music.wav"), target = folder.File("music.ogg");
  std::ofstream(source, std::ios::binary) << wav;
  return zsnd::EncodeOggVorbis(source.c_str(), target.c_str()) ? target : std::string();
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The capture output keeping only a checksum of what it is given, so that nothing grows over a run.
class DiscardingCapture : public zsnd::CaptureOutput {
 public:
  void write(const float* data, int frames) override { sink += data[0] + data[std::size_t(frames) * 2 - 1]; }
  float sink = 0.0f;
};

}  // namespace zbench
