#pragma once
// zsnd's decoders and its Ogg Vorbis encoder. Files are recognised by their contents (RIFF/WAVE,
// OggS, an MP3 frame or an ID3 tag), never by their names: cooked copies all end in ".gen".

#include <cstddef>
#include <cstdint>
#include <memory>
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

// Whether MP3 data can be decoded in this build (libmpg123 found when it was configured).
bool Mp3Supported();

// Audio read a block at a time, as interleaved float frames of one or two channels. Streams play
// through one of these, and whole decodes read one to its end.
class Decoder {
 public:
  virtual ~Decoder() = default;
  int Channels() const { return m_iChannels; }
  int Rate() const { return m_iRate; }
  // The length the data announces, in frames.
  std::uint64_t Frames() const { return m_uFrames; }
  // Up to `frames` frames into out (room for frames × Channels() floats). Fewer only at the end of
  // the data, or where it is damaged, after which Damaged() answers true and nothing more comes.
  virtual std::size_t Read(float* out, std::size_t frames) = 0;
  // Back to the first frame; false when that fails (the decoder is then at its end).
  virtual bool Rewind() = 0;
  bool Damaged() const { return m_bDamaged; }

 protected:
  int m_iChannels = 0;
  int m_iRate = 0;
  std::uint64_t m_uFrames = 0;
  bool m_bDamaged = false;
};

// A decoder chosen by the contents: of a file, kept open while the decoder lives, or of bytes in
// memory, which must outlive the decoder. Null, with *error set, on anything it cannot read. Never
// reads outside the bytes or the file.
std::unique_ptr<Decoder> OpenDecoder(const char* path, std::string* error = nullptr);
std::unique_ptr<Decoder> OpenDecoder(const void* bytes, std::size_t size, std::string* error = nullptr);

// Decodes WAV (PCM 8/16/24/32, float 32), Ogg Vorbis or, when built in, MP3 whole; false with
// *error set on anything it cannot read, damaged data included.
bool DecodeFile(const char* path, DecodedAudio* out, std::string* error = nullptr);

// Encodes the source file, decoded by its contents, as Ogg Vorbis (VBR, quality 0.5) into target.
// The bytes go to a temporary file beside the target, which is renamed over it only when everything
// worked and deleted otherwise, so that a failure never leaves a target that looks usable.
bool EncodeOggVorbis(const char* source, const char* target);

}  // namespace zsnd
