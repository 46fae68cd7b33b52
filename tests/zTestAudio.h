#pragma once
// Sound files made by the tests themselves: WAV of any sample format from float samples, tones,
// and small MP3 files written bit by bit (no encoder is needed, nor any recorded file).

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace ztest {

inline void PutLe(std::string& bytes, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) bytes += char((value >> (8 * i)) & 0xff);
}

// Interleaved samples in [-1, 1] as a WAV file: PCM of 8, 16, 24 or 32 bits, or float (format 3)
// when isFloat.
inline std::string WavBytes(const std::vector<float>& samples, int channels, int rate, int bits = 16,
                            bool isFloat = false) {
  std::string data;
  for (float value : samples) {
    if (isFloat) {
      std::uint32_t word = 0;
      static_assert(sizeof word == sizeof value);
      __builtin_memcpy(&word, &value, 4);
      PutLe(data, word, 4);
    } else if (bits == 8) {
      data += char(std::uint8_t(std::lround(128.0f + value * 127.0f)));
    } else {
      const double scale = double(1u << (bits - 1)) - 1.0;
      PutLe(data, std::uint32_t(std::int32_t(std::lround(double(value) * scale))), bits / 8);
    }
  }
  const int width = isFloat ? 4 : bits / 8;
  std::string wav = "RIFF";
  PutLe(wav, std::uint32_t(36 + data.size()), 4);
  wav += "WAVEfmt ";
  PutLe(wav, 16, 4);
  PutLe(wav, isFloat ? 3 : 1, 2);
  PutLe(wav, std::uint32_t(channels), 2);
  PutLe(wav, std::uint32_t(rate), 4);
  PutLe(wav, std::uint32_t(rate * channels * width), 4);
  PutLe(wav, std::uint32_t(channels * width), 2);
  PutLe(wav, std::uint32_t(isFloat ? 32 : bits), 2);
  wav += "data";
  PutLe(wav, std::uint32_t(data.size()), 4);
  return wav + data;
}

// A mono sine of the given length at 48 kHz.
inline std::vector<float> Sine(float seconds, float amplitude, float hz = 440.0f, int rate = 48000) {
  std::vector<float> samples(std::size_t(std::lround(seconds * float(rate))));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = amplitude * std::sin(6.2831853f * hz * float(i) / float(rate));
  return samples;
}

// A mono 1 kHz square wave at 48 kHz.
inline std::vector<float> Square(float seconds, float amplitude) {
  std::vector<float> samples(std::size_t(std::lround(seconds * 48000.0f)));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = (i / 24) % 2 ? -amplitude : amplitude;
  return samples;
}

// An MPEG-1 Layer III stream, mono, 48 kHz, 64 kbit/s: `frames` frames of 1152 samples, each
// granule holding one spectral line (`line`, a multiple of 4 below 576) of value 1 at the global
// gain given, everything else zero. Big values are left empty and the line is written in the
// count1 region with table B, whose codes are four plain bits: that is all the Huffman coding a
// tone needs. Each frame is 192 bytes: header, 17 bytes of side information, the main data, zeros.
inline std::string Mp3Bytes(int frames, int line = 20, int globalGain = 206) {
  std::string stream;
  for (int f = 0; f < frames; ++f) {
    std::vector<bool> bits;
    auto put = [&bits](std::uint32_t value, int count) {
      for (int i = count - 1; i >= 0; --i) bits.push_back(((value >> i) & 1u) != 0);
    };
    // Sync, MPEG-1, layer III, no CRC; 64 kbit/s, 48 kHz, no padding; mono.
    put(0xFFFB, 16);
    put(0x54, 8);
    put(0xC0, 8);
    const int quads = line / 4 + 1;
    const int granuleBits = quads * 4 + 1;  // the codes and the line's sign bit
    put(0, 9);                              // main data begins here
    put(0, 5);                              // private bits
    put(0, 4);                              // scale factor selection
    for (int granule = 0; granule < 2; ++granule) {
      put(std::uint32_t(granuleBits), 12);  // part2_3_length: no scale factors (compress 0)
      put(0, 9);                            // big values
      put(std::uint32_t(globalGain), 8);
      put(0, 4);   // scalefac_compress
      put(0, 1);   // no window switching: long blocks
      put(0, 15);  // table_select ×3
      put(0, 4);   // region0_count
      put(0, 3);   // region1_count
      put(0, 1);   // preflag
      put(0, 1);   // scalefac_scale
      put(1, 1);   // count1 table B
    }
    for (int granule = 0; granule < 2; ++granule) {
      // Table B codes a quadruple vwxy as 15 - vwxy; the sign of each non-zero value follows.
      for (int q = 0; q + 1 < quads; ++q) put(15, 4);
      put(15 - 8, 4);
      put(0, 1);
    }
    bits.resize(192 * 8, false);
    for (std::size_t i = 0; i < bits.size(); i += 8) {
      unsigned byte = 0;
      for (std::size_t b = 0; b < 8; ++b) byte = byte << 1 | (bits[i + b] ? 1u : 0u);
      stream += char(byte);
    }
  }
  return stream;
}

}  // namespace ztest
