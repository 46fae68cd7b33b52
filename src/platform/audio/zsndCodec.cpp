/*
 * Opens WAV, Ogg Vorbis and, where libmpg123 was built in, MP3 data as decoders of interleaved
 * float frames, and turns decoded audio into Ogg Vorbis. Bytes come from a file or memory through
 * one small source interface; the first 12 bytes choose the format, then the source goes back to 0
 * and passes to the decoder, which owns it from there on. Opening fixes channels, rate and frame
 * count. After that, trouble shows as a short read plus a damaged flag, which a rewind can clear.
 */
#include "platform/audio/zsndCodec.h"

#include "platform/files/zsysFiles.h"

#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

// The build defines ZSND_HAVE_MPG123 to 1 when it found libmpg123.
#ifndef ZSND_HAVE_MPG123
#define ZSND_HAVE_MPG123 0
#endif
#if ZSND_HAVE_MPG123
#include <mpg123.h>
#endif

#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace zsnd {

namespace {

// Returns false in every case, so a failing step can report and leave in one statement. With a
// null error the text is dropped.
bool CodecFail(std::string* error, const char* text) {
  if (error) *error = text;
  return false;
}

// Built byte by byte, so neither the host's byte order nor the alignment of p matters: 44 AC 00 00
// gives 44100.
std::uint32_t ReadLe32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadLe16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// --- Where the bytes come from: a file or memory, read, sought and told as stdio does.

class ByteSource {
 public:
  // Virtual because the decoders destroy their source through a pointer to this base.
  virtual ~ByteSource() = default;
  // Returns the bytes delivered; fewer than asked means the end or a failed read.
  virtual std::size_t Read(void* target, std::size_t bytes) = 0;
  // False, the position unchanged, for a target outside [0, size].
  virtual bool Seek(std::int64_t offset, int whence) = 0;
  virtual std::int64_t Tell() const = 0;
  std::int64_t Size() const { return m_iSize; }

 protected:
  // Resolves a stdio-style offset to an absolute position, -1 when it falls outside [0, size]. The
  // forward test subtracts from the size instead of adding to the base, so a huge offset cannot
  // overflow: with size 100 and base 90, an offset of 20 compares 90 > 80 and is refused.
  std::int64_t Target(std::int64_t offset, int whence) const {
    const std::int64_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? Tell() : m_iSize;
    if (offset > 0 ? base > m_iSize - offset : base + offset < 0) return -1;
    return base + offset;
  }
  // Measured once when the source is set up; seeks stay bounded by it even if the file grows
  // later.
  std::int64_t m_iSize = 0;
};

class MemorySource final : public ByteSource {
 public:
  MemorySource(const void* bytes, std::size_t size) : m_pBytes(static_cast<const unsigned char*>(bytes)) {
    m_iSize = std::int64_t(size);
  }
  std::size_t Read(void* target, std::size_t bytes) override {
    // The position never passes the size, so the difference cannot turn negative and wrap when
    // made unsigned.
    const std::size_t taken = std::min(bytes, std::size_t(m_iSize - m_iAt));
    // An empty block may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (taken) std::memcpy(target, m_pBytes + m_iAt, taken);
    m_iAt += std::int64_t(taken);
    return taken;
  }
  bool Seek(std::int64_t offset, int whence) override {
    const std::int64_t target = Target(offset, whence);
    if (target < 0 || target > m_iSize) return false;
    m_iAt = target;
    return true;
  }
  std::int64_t Tell() const override { return m_iAt; }

 private:
  const unsigned char* m_pBytes;
  std::int64_t m_iAt = 0;
};

// Owns the stdio stream. Reading, seeking and telling use it unchecked, so they need a successful
// Open first.
class FileSource final : public ByteSource {
 public:
  ~FileSource() override {
    if (m_pFile) std::fclose(m_pFile);
  }
  bool Open(const char* path) {
    m_pFile = zsys::OpenRegularFileStream(path, "rb");
    // The size is found by seeking to the end, so a stream that cannot seek is refused here; the
    // last step returns to 0 for the first read.
    if (!m_pFile || fseeko(m_pFile, 0, SEEK_END) != 0) return false;
    m_iSize = ftello(m_pFile);
    return m_iSize >= 0 && fseeko(m_pFile, 0, SEEK_SET) == 0;
  }
  std::size_t Read(void* target, std::size_t bytes) override { return std::fread(target, 1, bytes, m_pFile); }
  bool Seek(std::int64_t offset, int whence) override {
    const std::int64_t target = Target(offset, whence);
    return target >= 0 && target <= m_iSize && fseeko(m_pFile, off_t(target), SEEK_SET) == 0;
  }
  std::int64_t Tell() const override { return ftello(m_pFile); }

 private:
  std::FILE* m_pFile = nullptr;
};

// --- WAV: the chunks are walked once at opening; the data chunk is then read as it plays.

class WavDecoder final : public Decoder {
 public:
  explicit WavDecoder(std::unique_ptr<ByteSource> source) : m_pSource(std::move(source)) {}

  // Walks the chunks from byte 12, behind the RIFF header that DetectFileType has matched, and
  // stops at the first data chunk. A format chunk must have come before it; unknown chunks are
  // skipped. No samples are read here, only their place and number noted.
  bool Open(std::string* error) {
    ByteSource& source = *m_pSource;
    const std::int64_t size = source.Size();
    if (size < 12) return CodecFail(error, "truncated WAV header");
    std::int64_t at = 12;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    while (at + 8 <= size) {
      unsigned char chunk[8];
      if (!source.Seek(at, SEEK_SET) || source.Read(chunk, 8) != 8) return CodecFail(error, "unreadable WAV chunk");
      const std::uint32_t length = ReadLe32(chunk + 4);
      const std::int64_t body = at + 8;
      // Compared in 64 bits with what is left, so a length near 4 GiB cannot wrap and the walk
      // stays inside the file.
      if (std::int64_t(length) > size - body) return CodecFail(error, "WAV chunk runs past the end of the file");
      if (std::memcmp(chunk, "fmt ", 4) == 0) {
        if (length < 16) return CodecFail(error, "WAV format chunk too short");
        // 26 bytes reach just far enough for the two sub-format bytes at offset 24; what a shorter
        // chunk lacks stays zero.
        unsigned char fmt[26] = {};
        const std::size_t wanted = std::min<std::size_t>(length, sizeof fmt);
        if (source.Read(fmt, wanted) != wanted) return CodecFail(error, "unreadable WAV format chunk");
        format = ReadLe16(fmt);
        channels = ReadLe16(fmt + 2);
        rate = ReadLe32(fmt + 4);
        bits = ReadLe16(fmt + 14);
        // WAVE_FORMAT_EXTENSIBLE: the real format opens the sub-format GUID.
        if (format == 0xFFFE && length >= 26) format = ReadLe16(fmt + 24);
        haveFormat = true;
      } else if (std::memcmp(chunk, "data", 4) == 0) {
        if (!haveFormat) return CodecFail(error, "WAV data before its format");
        if (channels != 1 && channels != 2) return CodecFail(error, "WAV with other than one or two channels");
        if (rate == 0 || rate > 384000) return CodecFail(error, "WAV rate out of range");
        // Tag 3 is IEEE float and tag 1 integer PCM. Past these checks the bit depth is 8, 16, 24
        // or 32, so the division by bytes per sample below cannot be by zero.
        m_bFloat = format == 3 && bits == 32;
        const bool isPcm = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
        if (!m_bFloat && !isPcm) return CodecFail(error, "unsupported WAV sample format");
        m_iBits = bits;
        m_iChannels = channels;
        m_iRate = int(rate);
        // Whole frames only: 1003 bytes of 16-bit stereo give 1003 / 2 = 501, then 501 / 2 = 250
        // frames, and the last 3 bytes are ignored.
        m_uFrames = length / std::uint32_t(bits / 8) / std::uint32_t(channels);
        m_iDataStart = body;
        m_uLeft = m_uFrames;
        return true;
      }
      // Chunks are padded to an even size and the pad is not counted in their length: a 5-byte
      // chunk at 12 has its body at 20 and its successor at 26.
      at = body + length + (length & 1);
    }
    return CodecFail(error, "WAV without data");
  }

  // Converts block by block and returns the frames written to out; fewer than asked means the end
  // of the data or damage.
  std::size_t Read(float* out, std::size_t frames) override {
    if (m_uLeft == 0) return 0;
    if (!m_bPositioned) {
      // The place follows from the frames already delivered, so the first play and one after a
      // rewind both start at the first frame of the data chunk.
      if (!m_pSource->Seek(m_iDataStart + std::int64_t(m_uFrames - m_uLeft) * FrameBytes(), SEEK_SET)) return Damage();
      m_bPositioned = true;
    }
    const std::size_t width = std::size_t(m_iBits / 8);
    std::size_t done = 0;
    while (done < frames && m_uLeft > 0) {
      // The cap keeps the byte buffer small: 4096 frames of 32-bit stereo take 32 KiB.
      const std::size_t count = std::size_t(std::min<std::uint64_t>({frames - done, m_uLeft, 4096}));
      m_aBytes.resize(count * std::size_t(FrameBytes()));
      // Not the normal end, since Open checked that the chunk fits the source. Blocks finished
      // before still count, as Damage adds 0.
      if (m_pSource->Read(m_aBytes.data(), m_aBytes.size()) != m_aBytes.size()) return done + Damage();
      const unsigned char* p = m_aBytes.data();
      float* target = out + done * std::size_t(m_iChannels);
      for (std::size_t i = 0; i < count * std::size_t(m_iChannels); ++i, p += width) target[i] = Sample(p);
      done += count;
      m_uLeft -= count;
    }
    return done;
  }

  // Resets the counters and leaves the seek to the next Read, so it cannot fail itself; a source
  // that will not seek shows up there as damage.
  bool Rewind() override {
    m_uLeft = m_uFrames;
    m_bDamaged = false;
    m_bPositioned = false;
    return true;
  }

 private:
  std::int64_t FrameBytes() const { return std::int64_t(m_iBits / 8) * m_iChannels; }

  // The file changed under the decoder, or cannot be read any more.
  std::size_t Damage() {
    m_bDamaged = true;
    // With nothing left, later reads return 0 until a rewind restores the count.
    m_uLeft = 0;
    return 0;
  }

  // Turns one little-endian sample into a float. Integer samples scale to about -1 to 1: 16-bit
  // 16384 gives 0.5. 8-bit WAV is unsigned around 128, so 0 gives -1 and 128 gives 0. Float
  // samples pass as they are, without clamping.
  float Sample(const unsigned char* p) const {
    if (m_bFloat) {
      const std::uint32_t word = ReadLe32(p);
      float value;
      // Copies the bit pattern; a plain conversion would turn the integer's value into a float
      // instead.
      std::memcpy(&value, &word, 4);
      return value;
    }
    switch (m_iBits) {
      case 8:
        return (float(p[0]) - 128.0f) / 128.0f;
      case 16:
        return float(std::int16_t(ReadLe16(p))) / 32768.0f;
      case 24:
        // The three bytes fill the top of a 32-bit word, which puts the sign bit in place: 00 00
        // C0 becomes 0xC0000000, that is -1073741824, and divided by 2147483648 gives -0.5.
        return float(std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24)) /
               2147483648.0f;
      default:
        return float(std::int32_t(ReadLe32(p))) / 2147483648.0f;
    }
  }

  std::unique_ptr<ByteSource> m_pSource;
  int m_iBits = 16;
  bool m_bFloat = false;
  std::int64_t m_iDataStart = 0;
  // Frames not delivered yet; 0 after the end and after damage.
  std::uint64_t m_uLeft = 0;
  // Whether the source stands where the next frame is (the walk through the chunks moved it).
  bool m_bPositioned = false;
  // Kept between reads so that its storage is reused.
  std::vector<unsigned char> m_aBytes;
};

// --- Ogg Vorbis through libvorbisfile, on the source through callbacks.

std::size_t OggRead(void* target, std::size_t size, std::size_t count, void* source) {
  // Follows fread in counting whole items, with a size of 0 answered before it could divide.
  return size ? static_cast<ByteSource*>(source)->Read(target, size * count) / size : 0;
}
int OggSeek(void* source, ogg_int64_t offset, int whence) {
  return static_cast<ByteSource*>(source)->Seek(offset, whence) ? 0 : -1;
}
long OggTell(void* source) { return long(static_cast<ByteSource*>(source)->Tell()); }

class OggDecoder final : public Decoder {
 public:
  explicit OggDecoder(std::unique_ptr<ByteSource> source) : m_pSource(std::move(source)) {}
  ~OggDecoder() override {
    // The library still holds a raw pointer to the source here. This body runs before the members
    // are destroyed, so the source outlives the clearing.
    if (m_bOpen) ov_clear(&m_oFile);
  }

  bool Open(std::string* error) {
    // The close callback is null because m_pSource, not the library, owns the source.
    const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    // On failure the library has cleared the file itself.
    if (ov_open_callbacks(m_pSource.get(), &m_oFile, nullptr, 0, callbacks) != 0)
      return CodecFail(error, "not a readable Ogg Vorbis stream");
    // Set before the format checks, so a stream refused below is still cleared by the destructor.
    m_bOpen = true;
    const vorbis_info* info = ov_info(&m_oFile, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0)
      return CodecFail(error, "Ogg Vorbis with other than one or two channels");
    m_iChannels = info->channels;
    m_iRate = int(info->rate);
    const ogg_int64_t total = ov_pcm_total(&m_oFile, -1);
    // A negative total means the library cannot tell the length; it is passed on as 0 frames.
    m_uFrames = total > 0 ? std::uint64_t(total) : 0;
    return true;
  }

  // The library returns as many frames as it has at hand, often fewer than asked, so the loop
  // gathers until out is full, the stream ends or damage is met.
  std::size_t Read(float* out, std::size_t frames) override {
    std::size_t done = 0;
    while (done < frames && !m_bDamaged) {
      float** pcm = nullptr;
      int section = 0;
      const long got = ov_read_float(&m_oFile, &pcm, int(std::min<std::size_t>(frames - done, 4096)), &section);
      if (got == 0) break;
      // A chained file may change its channel count from one link to the next; the blocks of such
      // a link would be read past their channel arrays.
      const vorbis_info* info = got > 0 ? ov_info(&m_oFile, -1) : nullptr;
      // A negative result, such as a gap in the data, leaves info null and ends here too; the
      // frames gathered before it are still returned.
      if (!info || info->channels != m_iChannels) {
        m_bDamaged = true;
        break;
      }
      float* target = out + done * std::size_t(m_iChannels);
      // The library gives one array per channel and out is interleaved: in stereo, frame 3 of
      // channel 1 lands at 3 * 2 + 1 = 7.
      for (long f = 0; f < got; ++f)
        for (int c = 0; c < m_iChannels; ++c) target[std::size_t(f) * std::size_t(m_iChannels) + std::size_t(c)] = pcm[c][f];
      done += std::size_t(got);
    }
    return done;
  }

  bool Rewind() override {
    // Going to byte 0 needs no search for a sample position. Success also clears earlier damage.
    m_bDamaged = ov_raw_seek(&m_oFile, 0) != 0;
    return !m_bDamaged;
  }

 private:
  std::unique_ptr<ByteSource> m_pSource;
  // Left uninitialised until the open succeeds; m_bOpen guards its clearing.
  OggVorbis_File m_oFile;
  bool m_bOpen = false;
};

#if ZSND_HAVE_MPG123

// --- MP3 (any MPEG audio layer) through libmpg123, decoding to float.

ssize_t Mp3Read(void* source, void* target, std::size_t bytes) {
  return ssize_t(static_cast<ByteSource*>(source)->Read(target, bytes));
}
off_t Mp3Seek(void* source, off_t offset, int whence) {
  ByteSource* bytes = static_cast<ByteSource*>(source);
  // Follows lseek: the new absolute position, or -1 on failure.
  return bytes->Seek(offset, whence) ? off_t(bytes->Tell()) : off_t(-1);
}

class Mp3Decoder final : public Decoder {
 public:
  explicit Mp3Decoder(std::unique_ptr<ByteSource> source) : m_pSource(std::move(source)) {}
  ~Mp3Decoder() override {
    if (m_pHandle) {
      // Runs after a failed Open as well, since the handle exists from mpg123_new on. The source
      // is destroyed after this, so the library never holds a dangling one.
      mpg123_close(m_pHandle);
      mpg123_delete(m_pHandle);
    }
  }

  bool Open(std::string* error) {
    // A no-op in this library's later versions, needed in the earlier ones; safe to repeat.
    static const int initialised = mpg123_init();
    // The result is kept for the whole run, so a failed start refuses each later MP3 too.
    if (initialised != MPG123_OK) return CodecFail(error, "the MP3 decoder cannot start");
    m_pHandle = mpg123_new(nullptr, nullptr);
    if (!m_pHandle) return CodecFail(error, "the MP3 decoder cannot start");
    mpg123_param(m_pHandle, MPG123_ADD_FLAGS, MPG123_QUIET, 0.0);
    // Float out, at the file's own rate and channel count: the mixer resamples.
    mpg123_format_none(m_pHandle);
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    // With all formats just forbidden, each rate the library offers is allowed again, but as
    // 32-bit float alone; Read relies on that sample type when it writes straight into out.
    for (std::size_t i = 0; i < count; ++i) mpg123_format(m_pHandle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_FLOAT_32);
    // The reader functions must be in place before the open that uses them. They get the source
    // pointer given to that open; the null cleanup leaves its ownership here.
    if (mpg123_replace_reader_handle(m_pHandle, &Mp3Read, &Mp3Seek, nullptr) != MPG123_OK ||
        mpg123_open_handle(m_pHandle, m_pSource.get()) != MPG123_OK)
      return CodecFail(error, "not a readable MP3 stream");
    long rate = 0;
    int channels = 0, encoding = 0;
    // Asking for the format makes the library look for the first frame, so data without one is
    // refused here.
    if (mpg123_getformat(m_pHandle, &rate, &channels, &encoding) != MPG123_OK || rate <= 0 ||
        (channels != 1 && channels != 2) || encoding != MPG123_ENC_FLOAT_32)
      return CodecFail(error, "not a readable MP3 stream");
    m_iChannels = channels;
    m_iRate = int(rate);
    // Without a header frame that tells it, the length is known only after a walk over the frames.
    mpg123_scan(m_pHandle);
    const off_t length = mpg123_length(m_pHandle);
    // A negative length means unknown and is passed on as 0 frames.
    m_uFrames = length > 0 ? std::uint64_t(length) : 0;
    return true;
  }

  // The library counts in bytes, so the loop does too, and the sum becomes whole frames at the
  // end.
  std::size_t Read(float* out, std::size_t frames) override {
    const std::size_t frameBytes = sizeof(float) * std::size_t(m_iChannels);
    unsigned char* target = reinterpret_cast<unsigned char*>(out);
    std::size_t done = 0;
    // Successful reads that bring nothing are borne 16 times per call; the 17th counts as damage,
    // so the loop cannot spin forever.
    int idle = 0;
    while (done < frames * frameBytes && !m_bDamaged && !m_bEnded) {
      std::size_t got = 0;
      const int result = mpg123_read(m_pHandle, target + done, frames * frameBytes - done, &got);
      // Added before the result is looked at, because the call that reports the end may still
      // deliver data.
      done += got;
      if (result == MPG123_DONE) {
        m_bEnded = true;
      } else if (result == MPG123_NEW_FORMAT) {
        long rate = 0;
        int channels = 0, encoding = 0;
        mpg123_getformat(m_pHandle, &rate, &channels, &encoding);
        // The report alone is no error: reading goes on while the channel count and sample type,
        // which the layout of out depends on, stay the same.
        if (channels != m_iChannels || encoding != MPG123_ENC_FLOAT_32) m_bDamaged = true;
      } else if (result != MPG123_OK || (got == 0 && ++idle > 16)) {
        m_bDamaged = true;
      }
    }
    return done / frameBytes;
  }

  // Opened anew rather than sought: a seek back to the start keeps what the synthesis filters
  // hold from the end, and a loop would then not sound like the first play.
  bool Rewind() override {
    m_bEnded = false;
    // Closing ends the stream but keeps the handle with its allowed formats and reader functions,
    // so opening it again is enough.
    mpg123_close(m_pHandle);
    long rate = 0;
    int channels = 0, encoding = 0;
    // The order matters: the source must stand at byte 0 before the library opens it, and the
    // format can be asked only after that.
    m_bDamaged = !m_pSource->Seek(0, SEEK_SET) || mpg123_open_handle(m_pHandle, m_pSource.get()) != MPG123_OK ||
                 mpg123_getformat(m_pHandle, &rate, &channels, &encoding) != MPG123_OK || channels != m_iChannels;
    return !m_bDamaged;
  }

 private:
  std::unique_ptr<ByteSource> m_pSource;
  mpg123_handle* m_pHandle = nullptr;
  bool m_bEnded = false;
};

#endif

// Builds and opens in one step, so no half-open decoder gets out: on failure the result is null
// and the source is destroyed with the decoder.
template <class T>
std::unique_ptr<Decoder> OpenAs(std::unique_ptr<ByteSource> source, std::string* error) {
  auto decoder = std::make_unique<T>(std::move(source));
  if (!decoder->Open(error)) return nullptr;
  return decoder;
}

// The contents decide, whatever the file is called. Input shorter than 12 bytes is fine, as the
// count actually read goes along to DetectFileType.
std::unique_ptr<Decoder> OpenByContents(std::unique_ptr<ByteSource> source, std::string* error) {
  unsigned char head[12];
  const std::size_t got = source->Read(head, sizeof head);
  // The look at the head moved the source; the decoders' libraries expect to start at the first
  // byte.
  if (!source->Seek(0, SEEK_SET)) {
    CodecFail(error, "cannot read the file");
    return nullptr;
  }
  switch (DetectFileType(head, got)) {
    case FileType::Wav:
      return OpenAs<WavDecoder>(std::move(source), error);
    case FileType::Ogg:
      return OpenAs<OggDecoder>(std::move(source), error);
    case FileType::Mp3:
#if ZSND_HAVE_MPG123
      return OpenAs<Mp3Decoder>(std::move(source), error);
#else
      CodecFail(error, "MP3 is not supported by this build");
      return nullptr;
#endif
    case FileType::Unknown:
      break;
  }
  CodecFail(error, "not a sound file this program reads");
  return nullptr;
}

// A null decoder stands for a failed open, whose reason is already in error. On damage the result
// is false, yet out keeps the samples decoded up to there.
bool DecodeWhole(Decoder* decoder, DecodedAudio* out, std::string* error) {
  if (!decoder) return false;
  out->channels = decoder->Channels();
  out->rate = decoder->Rate();
  out->samples.clear();
  // The announced length is only a hint: a damaged file may announce anything.
  out->samples.reserve(std::size_t(std::min<std::uint64_t>(decoder->Frames(), 1u << 20)) * std::size_t(out->channels));
  // Blocks go through a small buffer that stays in cache, so that the result is written once.
  constexpr std::size_t kBlock = 4096;
  std::vector<float> block(kBlock * std::size_t(out->channels));
  for (;;) {
    const std::size_t got = decoder->Read(block.data(), kBlock);
    out->samples.insert(out->samples.end(), block.begin(), block.begin() + std::ptrdiff_t(got * std::size_t(out->channels)));
    // A short block means the end or damage. Exactly 8192 frames take three reads: two full ones
    // and one that brings 0.
    if (got < kBlock) break;
  }
  if (decoder->Damaged()) return CodecFail(error, "damaged audio data");
  return true;
}

// A page part of size 0 counts as written.
bool WriteAll(std::FILE* file, const unsigned char* data, long size) {
  return size <= 0 || std::fwrite(data, 1, std::size_t(size), file) == std::size_t(size);
}

// Encodes in the order libvorbis asks for: settings, analysis state, three header packets, then
// the samples and an end mark. A failed write sets ok to false, which stops the loops but still
// reaches the clearing at the end.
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
  // The file holds a single logical stream, so a constant serial number is enough.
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
    // Flushing closes the page behind the headers, because Vorbis audio in Ogg must begin on a
    // fresh page.
    while (ok && ogg_stream_flush(&stream, &page) != 0)
      ok = WriteAll(file, page.header, page.header_len) && WriteAll(file, page.body, page.body_len);
  }
  const std::size_t frames = audio.Frames();
  std::size_t at = 0;
  bool eos = false;
  while (ok && !eos) {
    // 10000 frames go in as 4096, 4096 and 1808; the fourth pass has a count of 0.
    const std::size_t count = frames - at < 4096 ? frames - at : 4096;
    if (count == 0) {
      // Zero frames tell the encoder that the input is over, so it releases what it still holds
      // and marks the last packet as the end of the stream.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** buffer = vorbis_analysis_buffer(&dsp, int(count));
      for (std::size_t f = 0; f < count; ++f)
        for (int c = 0; c < audio.channels; ++c)
          buffer[c][f] = audio.samples[(at + f) * std::size_t(audio.channels) + std::size_t(c)];
      vorbis_analysis_wrote(&dsp, int(count));
      at += count;
    }
    // The encoder buffers its input, so one submission may yield no block or several; all that are
    // ready are drained before more goes in.
    while (ok && vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (ok && vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        // Gives out a page only once enough has gathered; the remainder waits for later packets or
        // the final flush.
        while (ok && ogg_stream_pageout(&stream, &page) != 0) {
          ok = WriteAll(file, page.header, page.header_len) && WriteAll(file, page.body, page.body_len);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
    // Ends the loop even if no page with the end mark came out yet; the flush below writes what is
    // still waiting.
    if (count == 0) eos = true;
  }
  while (ok && ogg_stream_flush(&stream, &page) != 0)
    ok = WriteAll(file, page.header, page.header_len) && WriteAll(file, page.body, page.body_len);
  // The block refers to the analysis state and that to the settings, so they are cleared in the
  // reverse order of their setup.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return ok;
}

}  // namespace

// Looks at no more than size bytes. RIFF also holds other kinds of data, so WAVE at byte 8 is
// required. For a bare MPEG frame, FF FB passes, as FB & 06 is 02, while FF F1, the start of an
// AAC stream, has layer bits 0 and is refused.
FileType DetectFileType(const void* data, std::size_t size) {
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) return FileType::Wav;
  if (size >= 4 && std::memcmp(bytes, "OggS", 4) == 0) return FileType::Ogg;
  if (size >= 3 && std::memcmp(bytes, "ID3", 3) == 0) return FileType::Mp3;
  // An MPEG audio frame: 11 sync bits, a layer that is not "reserved".
  if (size >= 2 && bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0 && (bytes[1] & 0x06) != 0) return FileType::Mp3;
  return FileType::Unknown;
}

bool Mp3Supported() { return ZSND_HAVE_MPG123 != 0; }

std::unique_ptr<Decoder> OpenDecoder(const char* path, std::string* error) {
  auto source = std::make_unique<FileSource>();
  // A null path is answered like a file that cannot be opened.
  if (!path || !source->Open(path)) {
    CodecFail(error, "cannot read the file");
    return nullptr;
  }
  return OpenByContents(std::move(source), error);
}

// The bytes are not copied: they must stay in place as long as the decoder is used.
std::unique_ptr<Decoder> OpenDecoder(const void* bytes, std::size_t size, std::string* error) {
  return OpenByContents(std::make_unique<MemorySource>(bytes, size), error);
}

bool DecodeFile(const char* path, DecodedAudio* out, std::string* error) {
  // The temporary decoder lives until the whole expression is done, so the raw pointer stays valid
  // throughout DecodeWhole.
  return DecodeWhole(OpenDecoder(path, error).get(), out, error);
}

// Decodes the whole source into memory before the target is opened, so an unreadable, damaged or
// empty source leaves the target alone.
bool EncodeOggVorbis(const char* source, const char* target) {
  DecodedAudio audio;
  if (!DecodeFile(source, &audio) || audio.Frames() == 0) return false;
  zsys::AtomicFileWriter writer;
  // Commit is reached only when each page was written; a failed encoding returns false without it.
  return writer.Open(target) && EncodeTo(audio, writer.File()) && writer.Commit();
}

}  // namespace zsnd
