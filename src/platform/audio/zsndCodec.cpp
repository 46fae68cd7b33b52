#include "platform/audio/zsndCodec.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zsnd {

namespace {

bool Fail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

std::uint32_t U32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool DecodeWav(const unsigned char* bytes, std::size_t size, DecodedAudio* out, std::string* error) {
  if (size < 12) return Fail(error, "truncated WAV header");
  std::size_t at = 12;
  int format = 0, channels = 0, bits = 0;
  std::uint32_t rate = 0;
  bool haveFormat = false;
  while (at + 8 <= size) {
    const unsigned char* chunk = bytes + at;
    const std::uint32_t length = U32(chunk + 4);
    const std::size_t body = at + 8;
    if (length > size - body) return Fail(error, "WAV chunk runs past the end of the file");
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) return Fail(error, "WAV format chunk too short");
      format = U16(bytes + body);
      channels = U16(bytes + body + 2);
      rate = U32(bytes + body + 4);
      bits = U16(bytes + body + 14);
      if (format == 0xFFFE && length >= 26) format = U16(bytes + body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      if (!haveFormat) return Fail(error, "WAV data before its format");
      if (channels != 1 && channels != 2) return Fail(error, "WAV with other than one or two channels");
      if (rate == 0 || rate > 384000) return Fail(error, "WAV rate out of range");
      const bool isFloat = format == 3 && bits == 32;
      const bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
      if (!isFloat && !isPcm) return Fail(error, "unsupported WAV sample format");
      const std::size_t width = std::size_t(bits / 8);
      const std::size_t count = length / width / std::size_t(channels) * std::size_t(channels);
      out->channels = channels;
      out->rate = int(rate);
      out->samples.resize(count);
      const unsigned char* p = bytes + body;
      for (std::size_t i = 0; i < count; ++i, p += width) {
        float value = 0.0f;
        if (isFloat) {
          std::uint32_t word = U32(p);
          std::memcpy(&value, &word, 4);
        } else if (bits == 8) {
          value = (float(p[0]) - 128.0f) / 128.0f;
        } else if (bits == 16) {
          value = float(std::int16_t(U16(p))) / 32768.0f;
        } else if (bits == 24) {
          const std::int32_t word = std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 |
                                                 std::uint32_t(p[2]) << 24);
          value = float(word) / 2147483648.0f;
        } else {
          value = float(std::int32_t(U32(p))) / 2147483648.0f;
        }
        out->samples[i] = value;
      }
      return true;
    }
    at = body + length + (length & 1);
  }
  return Fail(error, "WAV without data");
}

struct MemoryReader {
  const unsigned char* bytes;
  std::size_t size;
  std::size_t at;
};

std::size_t ReadMemory(void* target, std::size_t size, std::size_t count, void* source) {
  MemoryReader* reader = static_cast<MemoryReader*>(source);
  const std::size_t wanted = size * count;
  const std::size_t left = reader->size - reader->at;
  const std::size_t taken = wanted < left ? wanted : left;
  std::memcpy(target, reader->bytes + reader->at, taken);
  reader->at += taken;
  return size ? taken / size : 0;
}

int SeekMemory(void* source, ogg_int64_t offset, int whence) {
  MemoryReader* reader = static_cast<MemoryReader*>(source);
  ogg_int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? ogg_int64_t(reader->at) : ogg_int64_t(reader->size);
  const ogg_int64_t target = base + offset;
  if (target < 0 || target > ogg_int64_t(reader->size)) return -1;
  reader->at = std::size_t(target);
  return 0;
}

long TellMemory(void* source) { return long(static_cast<MemoryReader*>(source)->at); }

bool DecodeOgg(const unsigned char* bytes, std::size_t size, DecodedAudio* out, std::string* error) {
  MemoryReader reader{bytes, size, 0};
  OggVorbis_File file;
  const ov_callbacks callbacks{ReadMemory, SeekMemory, nullptr, TellMemory};
  if (ov_open_callbacks(&reader, &file, nullptr, 0, callbacks) != 0) return Fail(error, "not a readable Ogg Vorbis stream");
  const vorbis_info* info = ov_info(&file, -1);
  if (!info || (info->channels != 1 && info->channels != 2)) {
    ov_clear(&file);
    return Fail(error, "Ogg Vorbis with other than one or two channels");
  }
  out->channels = info->channels;
  out->rate = int(info->rate);
  out->samples.clear();
  for (;;) {
    float** pcm = nullptr;
    int section = 0;
    const long frames = ov_read_float(&file, &pcm, 4096, &section);
    if (frames == 0) break;
    if (frames < 0) {
      ov_clear(&file);
      return Fail(error, "damaged Ogg Vorbis stream");
    }
    const std::size_t start = out->samples.size();
    out->samples.resize(start + std::size_t(frames) * std::size_t(out->channels));
    for (long f = 0; f < frames; ++f)
      for (int c = 0; c < out->channels; ++c) out->samples[start + std::size_t(f) * std::size_t(out->channels) + std::size_t(c)] = pcm[c][f];
  }
  ov_clear(&file);
  return true;
}

bool ReadWhole(const char* path, std::vector<unsigned char>* bytes) {
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return false;
  unsigned char buffer[65536];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes->insert(bytes->end(), buffer, buffer + got);
  const bool ok = std::ferror(file) == 0;
  std::fclose(file);
  return ok;
}

bool WriteAll(std::FILE* file, const unsigned char* data, long size) {
  return size <= 0 || std::fwrite(data, 1, std::size_t(size), file) == std::size_t(size);
}

bool EncodeTo(const DecodedAudio& audio, std::FILE* file) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, audio.channels, audio.rate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 0x7a736e64);
  bool ok = true;
  ogg_page page;
  ogg_packet packet;
  {
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ok && ogg_stream_flush(&stream, &page) != 0)
      ok = WriteAll(file, page.header, page.header_len) && WriteAll(file, page.body, page.body_len);
  }
  const std::size_t frames = audio.Frames();
  std::size_t at = 0;
  bool eos = false;
  while (ok && !eos) {
    const std::size_t count = frames - at < 4096 ? frames - at : 4096;
    if (count == 0) {
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(count));
      for (std::size_t f = 0; f < count; ++f)
        for (int c = 0; c < audio.channels; ++c)
          buffer[c][f] = audio.samples[(at + f) * std::size_t(audio.channels) + std::size_t(c)];
      vorbis_analysis_wrote(&dsp, int(count));
      at += count;
    }
    while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ok && ogg_stream_pageout(&stream, &page) != 0) {
          ok = WriteAll(file, page.header, page.header_len) && WriteAll(file, page.body, page.body_len);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    if (count == 0) eos = true;
  }
  while (ok && ogg_stream_flush(&stream, &page) != 0)
    ok = WriteAll(file, page.header, page.header_len) && WriteAll(file, page.body, page.body_len);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return ok;
}

}  // namespace

FileType DetectFileType(const void* data, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) return FileType::Wav;
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return FileType::Ogg;
  if (size >= 3 && std::memcmp(bytes, "ID3", 3) == 0) return FileType::Mp3;
  // An MPEG audio frame: 11 sync bits, a layer that is not "reserved".
  if (size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0) return FileType::Mp3;
  return FileType::Unknown;
}

bool Mp3Supported() { return false; }

bool DecodeMemory(const void* data, std::size_t size, DecodedAudio* out, std::string* error) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  switch (DetectFileType(data, size)) {
    case FileType::Wav:
      return DecodeWav(bytes, size, out, error);
    case FileType::Ogg:
      return DecodeOgg(bytes, size, out, error);
    case FileType::Mp3:
      return Fail(error, "MP3 is not supported by this build");
    case FileType::Unknown:
      break;
  }
  return Fail(error, "not a sound file this program reads");
}

bool DecodeFile(const char* path, DecodedAudio* out, std::string* error) {
  std::vector<unsigned char> bytes;
  if (!ReadWhole(path, &bytes)) return Fail(error, "cannot read the file");
  return DecodeMemory(bytes.data(), bytes.size(), out, error);
}

bool EncodeOggVorbis(const char* source, const char* target) {
  DecodedAudio audio;
  if (!DecodeFile(source, &audio) || audio.Frames() == 0) return false;
  const std::string temporary = std::string(target) + ".tmp";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (!file) return false;
  bool ok = EncodeTo(audio, file);
  ok = std::fclose(file) == 0 && ok;
  if (ok && std::rename(temporary.c_str(), target) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace zsnd
