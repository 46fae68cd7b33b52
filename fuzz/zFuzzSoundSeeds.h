// The seeds of the "sound" target: small files of every format its decoders read, made by the
// tests' own writers (WAV of each sample format, MP3 frames written bit by bit) and the project's
// Ogg Vorbis encoder. Shared by fuzz_seeds and nothing else.
#pragma once

#include "platform/audio/zsndCodec.h"
#include "zTestAudio.h"

#include <fstream>
#include <iterator>
#include <string>

namespace zfuzz {

// Calls seed(name, bytes) for each seed; scratch is a folder (ending with '/') for the encoder's
// files.
template <class F>
void WriteSoundSeeds(const std::string& scratch, F seed) {
  const std::vector<float> mono = ztest::Sine(0.02f, 0.5f);
  std::vector<float> stereo;
  for (std::size_t i = 0; i < 220; ++i) {
    stereo.push_back(mono[i]);
    stereo.push_back(-mono[i]);
  }
  const std::vector<float> shortMono(mono.begin(), mono.begin() + 100);
  seed("tone.wav", ztest::WavBytes(mono, 1, 48000));
  seed("stereo-float.wav", ztest::WavBytes(stereo, 2, 22050, 32, true));
  seed("pcm8.wav", ztest::WavBytes(shortMono, 1, 8000, 8));
  seed("pcm24.wav", ztest::WavBytes(shortMono, 1, 48000, 24));
  seed("tone.mp3", ztest::Mp3Bytes(3));
  seed("tagged.mp3", std::string("ID3\x04\0\0\0\0\0\x04", 10) + std::string(4, '\0') + ztest::Mp3Bytes(2));
  const std::string source = scratch + "seed.wav", target = scratch + "seed.ogg";
  std::ofstream(source, std::ios::binary) << ztest::WavBytes(ztest::Sine(0.05f, 0.5f), 1, 48000);
  if (zsnd::EncodeOggVorbis(source.c_str(), target.c_str())) {
    std::ifstream in(target, std::ios::binary);
    seed("tone.ogg", std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
}

}  // namespace zfuzz
