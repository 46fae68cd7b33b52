#pragma once
// zsnd's decoders and its Ogg Vorbis encoder. Files are recognised by their contents (RIFF/WAVE,
// OggS, an MP3 frame or an ID3 tag), never by their names: cooked copies all end in ".gen".

#include <cstddef>
#include <string>
#include <vector>

namespace zsnd {

enum class FileType { Unknown, Wav, Ogg, Mp3 };

// What the first bytes say the data is.
FileType DetectFileType(const void* bytes, std::size_t size);

// Whole audio as interleaved float frames.
struct DecodedAudio {
  std::vector<float> samples;
  int channels = 0;  // 1 or 2
  int rate = 0;
  std::size_t Frames() const { return channels ? samples.size() / std::size_t(channels) : 0; }
};

// Whether MP3 data can be decoded in this build.
bool Mp3Supported();

// Decodes WAV (PCM 8/16/24/32, float 32), Ogg Vorbis or, when built in, MP3 held in memory; false
// with *error set on anything it cannot read. Never reads outside the bytes.
bool DecodeMemory(const void* bytes, std::size_t size, DecodedAudio* out, std::string* error = nullptr);
bool DecodeFile(const char* path, DecodedAudio* out, std::string* error = nullptr);

// Encodes the source file, decoded by its contents, as Ogg Vorbis (VBR, quality 0.5) into target.
// The bytes go to target + ".tmp", which is renamed only when everything worked and deleted
// otherwise, so that a failure never leaves a target that looks usable.
bool EncodeOggVorbis(const char* source, const char* target);

}  // namespace zsnd
