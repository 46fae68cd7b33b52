// zsnd's decoders on files the tests make: every WAV sample format, WAV files cut or built to
// mislead, Ogg Vorbis from the project's own encoder, MP3 written frame by frame, block-wise reads
// against whole decodes, and a file that shrinks under a stream.

#include "platform/audio/zsndCodec.h"

#include "zTestAudio.h"
#include "zTestFolder.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// Decodes the bytes whole as sounds are decoded: from a file that holds them.
bool DecodeBytes(const std::string& bytes, zsnd::DecodedAudio* audio, std::string* error = nullptr) {
  zTestFolder folder;
  const std::string path = folder / "sound.gen";
  zTestFolder::Write(path, bytes);
  return zsnd::DecodeFile(path.c_str(), audio, error);
}

// Every frame of the bytes read where they lie; false when they are refused or turn out damaged.
bool ReadsWhole(const void* bytes, std::size_t size) {
  std::unique_ptr<zsnd::Decoder> decoder = zsnd::OpenDecoder(bytes, size);
  if (!decoder) return false;
  std::vector<float> block(4096 * std::size_t(decoder->Channels()));
  while (decoder->Read(block.data(), 4096) == 4096) {
  }
  return !decoder->Damaged();
}

std::vector<float> StereoOf(const std::vector<float>& mono) {
  std::vector<float> stereo;
  for (float v : mono) {
    stereo.push_back(v);
    stereo.push_back(-0.5f * v);
  }
  return stereo;
}

TEST(zsndCodec, EveryWavSampleFormatDecodesToTheSamplesItHolds) {
  struct Case {
    int bits;
    bool isFloat;
    int channels;
    float tolerance;  // two steps of the format: the writer scales by 2^(n-1) - 1, the reader by 2^(n-1)
  };
  const Case kCases[] = {{8, false, 1, 2.0f / 128}, {16, false, 2, 2.0f / 32768}, {24, false, 1, 1e-6f},
                         {32, false, 2, 1e-6f},     {32, true, 1, 0.0f},          {32, true, 2, 0.0f}};
  const std::vector<float> mono = ztest::Sine(0.01f, 0.8f, 1000.0f, 22050);
  for (const Case& c : kCases) {
    const std::vector<float> samples = c.channels == 2 ? StereoOf(mono) : mono;
    const std::string wav = ztest::WavBytes(samples, c.channels, 22050, c.bits, c.isFloat);
    zsnd::DecodedAudio audio;
    std::string error;
    ASSERT_TRUE(DecodeBytes(wav, &audio, &error)) << c.bits << ": " << error;
    EXPECT_EQ(audio.channels, c.channels);
    EXPECT_EQ(audio.rate, 22050);
    ASSERT_EQ(audio.samples.size(), samples.size()) << c.bits;
    for (std::size_t i = 0; i < samples.size(); ++i)
      ASSERT_NEAR(audio.samples[i], samples[i], c.tolerance + 1e-7f) << c.bits << " bits, sample " << i;
  }
}

std::string Header(const std::string& fmtAndData) {
  std::string wav = "RIFF";
  ztest::PutLe(wav, std::uint32_t(4 + fmtAndData.size()), 4);
  return wav + "WAVE" + fmtAndData;
}

std::string Chunk(const char* id, const std::string& body, std::uint32_t claimed = ~0u) {
  std::string chunk = id;
  ztest::PutLe(chunk, claimed == ~0u ? std::uint32_t(body.size()) : claimed, 4);
  return chunk + body + (body.size() % 2 ? std::string(1, '\0') : std::string());
}

std::string Fmt(int format, int channels, std::uint32_t rate, int bits, int size = 16) {
  std::string body;
  ztest::PutLe(body, std::uint32_t(format), 2);
  ztest::PutLe(body, std::uint32_t(channels), 2);
  ztest::PutLe(body, rate, 4);
  ztest::PutLe(body, rate * std::uint32_t(channels * bits / 8), 4);
  ztest::PutLe(body, std::uint32_t(channels * bits / 8), 2);
  ztest::PutLe(body, std::uint32_t(bits), 2);
  body.resize(std::size_t(size), '\0');
  return Chunk("fmt ", body);
}

TEST(zsndCodec, WavFilesThatLieOrStopShortAreRefusedWithAReason) {
  const std::string data = Chunk("data", std::string(8, '\x10'));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case kCases[] = {
      {"data before fmt", Header(data + Fmt(1, 1, 48000, 16))},
      {"three channels", Header(Fmt(1, 3, 48000, 16) + data)},
      {"no channel", Header(Fmt(1, 0, 48000, 16) + data)},
      {"rate zero", Header(Fmt(1, 1, 0, 16) + data)},
      {"rate far too high", Header(Fmt(1, 1, 400000, 16) + data)},
      {"12-bit samples", Header(Fmt(1, 1, 48000, 12) + data)},
      {"64-bit float", Header(Fmt(3, 1, 48000, 64) + data)},
      {"compressed format", Header(Fmt(2, 1, 48000, 16) + data)},
      {"fmt of 14 bytes", Header(Fmt(1, 1, 48000, 16, 14) + data)},
      {"data longer than the file", Header(Fmt(1, 1, 48000, 16) + Chunk("data", std::string(8, '\0'), 0xFFFFFFF0u))},
      {"a chunk longer than the file", Header(Chunk("LIST", "abcd", 0x7FFFFFFFu) + Fmt(1, 1, 48000, 16) + data)},
      {"no data chunk", Header(Fmt(1, 1, 48000, 16))},
      {"only the RIFF words", "RIFF\x04\0\0\0WAVE"},
  };
  for (const Case& c : kCases) {
    zsnd::DecodedAudio audio;
    std::string error;
    EXPECT_FALSE(DecodeBytes(c.bytes, &audio, &error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  // Chunks the decoder does not know are stepped over, odd lengths with their pad byte, and the
  // extensible format counts by its sub-format.
  std::string extensible = Fmt(0xFFFE, 1, 48000, 32, 40);
  extensible[8 + 24] = 3;  // the sub-format GUID begins with the format: float
  zsnd::DecodedAudio audio;
  const std::string odd = Header(Chunk("junk", "abc") + extensible + Chunk("data", std::string(8, '\0')));
  ASSERT_TRUE(DecodeBytes(odd, &audio));
  EXPECT_EQ(audio.Frames(), 2u);
}

TEST(zsndCodec, AWavCutAtAnyLengthIsRefusedAndNeverReadPast) {
  const std::string wav = ztest::WavBytes(ztest::Sine(0.001f, 0.5f), 1, 48000);
  for (std::size_t cut = 0; cut < wav.size(); ++cut) {
    // A copy of exactly the cut length, so that a read past it is a read past the allocation.
    const std::vector<char> bytes(wav.begin(), wav.begin() + std::ptrdiff_t(cut));
    EXPECT_FALSE(ReadsWhole(bytes.data(), bytes.size())) << cut;
  }
}

// The source sine as a cooked Ogg file's bytes.
std::string OggOf(const zTestFolder& folder, const std::vector<float>& samples, int channels, const char* name) {
  zTestFolder::Write(folder / (std::string(name) + ".wav"), ztest::WavBytes(samples, channels, 48000));
  EXPECT_TRUE(zsnd::EncodeOggVorbis((folder / (std::string(name) + ".wav")).c_str(), (folder / name).c_str()));
  return zTestFolder::Read(folder / name);
}

TEST(zsndCodec, BlockWiseReadsGiveTheWholeDecodeAndARewindGivesItAgain) {
  zTestFolder folder;
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases = {
      {"wav", ztest::WavBytes(StereoOf(ztest::Sine(0.3f, 0.5f)), 2, 48000)},
      {"ogg", OggOf(folder, StereoOf(ztest::Sine(0.3f, 0.5f)), 2, "s.ogg")},
  };
  if (zsnd::Mp3Supported()) cases.push_back({"mp3", ztest::Mp3Bytes(12)});
  for (const Case& c : cases) {
    zsnd::DecodedAudio whole;
    ASSERT_TRUE(DecodeBytes(c.bytes, &whole)) << c.what;
    std::unique_ptr<zsnd::Decoder> decoder = zsnd::OpenDecoder(c.bytes.data(), c.bytes.size());
    ASSERT_NE(decoder, nullptr) << c.what;
    EXPECT_EQ(decoder->Frames(), whole.Frames()) << c.what << ": the announced length is the real one";
    for (int pass = 0; pass < 2; ++pass) {
      std::vector<float> read;
      // Block sizes that never line up with the formats' own blocks.
      for (std::size_t block = 1;; block = block * 3 + 7) {
        std::vector<float> part(block * std::size_t(decoder->Channels()));
        const std::size_t got = decoder->Read(part.data(), block);
        read.insert(read.end(), part.begin(), part.begin() + std::ptrdiff_t(got * std::size_t(decoder->Channels())));
        if (got < block) break;
      }
      EXPECT_FALSE(decoder->Damaged()) << c.what;
      ASSERT_EQ(read.size(), whole.samples.size()) << c.what << ", pass " << pass;
      EXPECT_TRUE(std::equal(read.begin(), read.end(), whole.samples.begin())) << c.what << ", pass " << pass;
      ASSERT_TRUE(decoder->Rewind()) << c.what;
    }
  }
}

// Where the sign of the signal changes, per second.
double Crossings(const zsnd::DecodedAudio& audio) {
  int count = 0;
  for (std::size_t i = 1; i < audio.samples.size(); ++i) count += (audio.samples[i - 1] < 0) != (audio.samples[i] < 0);
  return count * double(audio.rate) / double(audio.Frames());
}

TEST(zsndCodec, AnMp3DecodesWhenBuiltInAndIsReportedUnsupportedOtherwise) {
  const std::string mp3 = ztest::Mp3Bytes(10);
  zsnd::DecodedAudio audio;
  std::string error;
  if (!zsnd::Mp3Supported()) {
    EXPECT_FALSE(DecodeBytes(mp3, &audio, &error));
    EXPECT_NE(error.find("MP3 is not supported"), std::string::npos) << error;
    return;
  }
  ASSERT_TRUE(DecodeBytes(mp3, &audio, &error)) << error;
  EXPECT_EQ(audio.channels, 1);
  EXPECT_EQ(audio.rate, 48000);
  EXPECT_EQ(audio.Frames(), 10u * 1152u);
  const float peak = std::fabs(*std::max_element(audio.samples.begin(), audio.samples.end(),
                                                 [](float a, float b) { return std::fabs(a) < std::fabs(b); }));
  EXPECT_GT(peak, 0.3f);
  EXPECT_LT(peak, 0.8f);
  // Spectral line 20 of 576 over 24 kHz: about 850 Hz, so about 1700 crossings a second.
  EXPECT_NEAR(Crossings(audio) / 2.0, 854.0, 40.0);
  // An ID3 tag in front is stepped over.
  std::string tagged = std::string("ID3\x04\0\0\0\0\0\x0a", 10) + std::string(10, '\0') + mp3;
  ASSERT_TRUE(DecodeBytes(tagged, &audio, &error)) << error;
  EXPECT_EQ(audio.Frames(), 10u * 1152u);
}

// The Ogg file with every page given another stream serial number, so that it can follow a file
// of the same encoder as the next link of a chain.
std::string WithOtherSerial(const std::string& ogg) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(ogg.size()));
  std::memcpy(buffer, ogg.data(), ogg.size());
  ogg_sync_wrote(&sync, long(ogg.size()));
  std::string out;
  ogg_page page;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    page.header[14] ^= 0x55;  // the low byte of the serial number
    ogg_page_checksum_set(&page);
    out.append(reinterpret_cast<char*>(page.header), std::size_t(page.header_len));
    out.append(reinterpret_cast<char*>(page.body), std::size_t(page.body_len));
  }
  ogg_sync_clear(&sync);
  return out;
}

TEST(zsndCodec, AChainedOggWhoseNextLinkHasFewerChannelsIsDamagedNotReadPastItsChannels) {
  zTestFolder folder;
  const std::string stereo = OggOf(folder, StereoOf(ztest::Sine(0.2f, 0.5f)), 2, "st.ogg");
  const std::string mono = OggOf(folder, ztest::Sine(0.2f, 0.5f), 1, "mo.ogg");
  const std::string chain = stereo + WithOtherSerial(mono);
  zsnd::DecodedAudio audio;
  std::string error;
  EXPECT_FALSE(DecodeBytes(chain, &audio, &error));
  EXPECT_EQ(error, "damaged audio data");
  // The same links the other way round widen nothing either.
  const std::string reversed = mono + WithOtherSerial(stereo);
  EXPECT_FALSE(DecodeBytes(reversed, &audio, &error));
}

TEST(zsndCodec, AFileThatShrinksUnderAStreamEndsItAsDamaged) {
  zTestFolder folder;
  const std::string path = folder / "long.wav";
  zTestFolder::Write(path, ztest::WavBytes(ztest::Sine(1.0f, 0.5f), 1, 48000));
  std::unique_ptr<zsnd::Decoder> decoder = zsnd::OpenDecoder(path.c_str());
  ASSERT_NE(decoder, nullptr);
  std::vector<float> block(4800);
  ASSERT_EQ(decoder->Read(block.data(), 4800), 4800u);
  std::filesystem::resize_file(path, 44 + 2 * 9600);
  std::size_t total = 4800, got;
  while ((got = decoder->Read(block.data(), 4800)) > 0) total += got;
  EXPECT_TRUE(decoder->Damaged());
  EXPECT_LE(total, 9600u);
  EXPECT_EQ(zsnd::OpenDecoder((folder / "missing.wav").c_str()), nullptr);
}

}  // namespace
