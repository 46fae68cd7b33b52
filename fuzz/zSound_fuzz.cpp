// Sound files, recognised by their contents: WAV through the project's parser, Ogg Vorbis through
// libvorbisfile and MP3 through libmpg123 when built in. Each input is read as the mixer reads a
// music (uneven blocks, a rewind, the rest again), decoded whole when it is small, and streamed
// through the mixer at a pitch that steps over frames. Reads are capped: a damaged Ogg of a few
// kilobytes may announce hours.
#include "zFuzzSupport.h"

#include "platform/audio/zsndCodec.h"
#include "platform/audio/zsndSystem.h"

namespace {

constexpr std::size_t kMaxFrames = 1u << 21;

void ReadAsStream(zsnd::Decoder& decoder) {
  std::vector<float> block(997 * 2);
  for (int pass = 0; pass < 2; ++pass) {
    std::size_t total = 0, got;
    const std::size_t stop = pass == 0 ? kMaxFrames / 2 : kMaxFrames;
    while (total < stop && (got = decoder.Read(block.data(), 997 - std::size_t(pass) * 500)) > 0) total += got;
    decoder.Rewind();
  }
}

void Mix(const std::string& path) {
  zsnd::CaptureOutput output;
  zsnd::Output* previous = zsnd::SetOutput(&output);
  zsnd::System* system = nullptr;
  zsnd::System_Create(&system);
  system->init(4, 0, nullptr);
  zsnd::Sound* stream = nullptr;
  if (system->createStream(path.c_str(), zsnd::MODE_2D | zsnd::MODE_LOOP_NORMAL, &stream) == zsnd::OK) {
    zsnd::Channel* channel = nullptr;
    system->playSound(-1, stream, false, &channel);
    float frequency = 0.0f;
    stream->getDefaults(&frequency);
    channel->setFrequency(frequency * 3.3f);
    channel->setLoopCount(1);
    for (int i = 0; i < 10; ++i) system->update(0.02f);
  }
  system->release();
  zsnd::SetOutput(previous);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (std::unique_ptr<zsnd::Decoder> decoder = zsnd::OpenDecoder(data, size)) {
    ReadAsStream(*decoder);
    const std::string path = zfuzz::ScratchFolder() + "sound";
    if (zfuzz::WriteFile(path, std::string_view(reinterpret_cast<const char*>(data), size))) {
      if (size <= 4096) {
        zsnd::DecodedAudio audio;
        zsnd::DecodeFile(path.c_str(), &audio);
      }
      Mix(path);
    }
  }
  return 0;
}
