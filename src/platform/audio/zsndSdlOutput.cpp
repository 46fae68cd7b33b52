// The SDL output: float stereo at 48 kHz, fed with SDL_QueueAudio from the main thread. No audio
// callback is installed, so nothing of the mixer runs on SDL's audio thread.

#include "platform/audio/zsndSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace zsnd {

namespace {

// About 80 ms stay queued: enough to ride over a slow frame, short enough for sounds to start on time.
constexpr int kLeadFrames = kMixRate * 80 / 1000;

class SdlAudioOutput final : public Output {
 public:
  ~SdlAudioOutput() override { close(); }

  int getNumDrivers() override {
    if (!StartSubsystem()) return 0;
    const int n = SDL_GetNumAudioDevices(0);
    // Some SDL drivers (the dummy one among them) list no devices but open the default one.
    return n > 0 ? n : 1;
  }

  bool getDriverName(int driver, char* name, int size) override {
    if (!name || size <= 0 || driver < 0 || driver >= getNumDrivers()) return false;
    const char* text = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(driver, 0) : "default";
    if (!text) return false;
    const std::size_t n = std::min(std::strlen(text), std::size_t(size - 1));
    std::memcpy(name, text, n);
    name[n] = '\0';
    return true;
  }

  bool getDriverCaps(int driver, unsigned* caps) override {
    if (driver < 0 || driver >= getNumDrivers()) return false;
    if (caps) *caps = 0;
    return true;
  }

  Result open(const OutputRequest& request) override {
    close();
    if (!StartSubsystem()) return ERR_OUTPUT_INIT;
    SDL_AudioSpec want{};
    want.freq = kMixRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = nullptr;
    const char* device = SDL_GetNumAudioDevices(0) > 0 ? SDL_GetAudioDeviceName(request.driver, 0) : nullptr;
    SDL_AudioSpec have{};
    m_uDevice = SDL_OpenAudioDevice(device, 0, &want, &have, 0);
    if (m_uDevice == 0) return ERR_OUTPUT_INIT;
    SDL_PauseAudioDevice(m_uDevice, 0);
    return OK;
  }

  void close() override {
    if (m_uDevice != 0) SDL_CloseAudioDevice(m_uDevice);
    m_uDevice = 0;
    if (m_bSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_bSubsystem = false;
  }

  int framesToMix(float) override {
    if (m_uDevice == 0) return 0;
    const int queued = int(SDL_GetQueuedAudioSize(m_uDevice) / (2 * sizeof(float)));
    return std::max(0, kLeadFrames - queued);
  }

  void write(const float* samples, int frames) override {
    if (m_uDevice != 0 && frames > 0) SDL_QueueAudio(m_uDevice, samples, Uint32(frames) * 2 * sizeof(float));
  }

 private:
  bool StartSubsystem() {
    if (!m_bSubsystem) m_bSubsystem = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    return m_bSubsystem;
  }

  SDL_AudioDeviceID m_uDevice = 0;
  bool m_bSubsystem = false;
};

}  // namespace

Output& SdlOutput() {
  static SdlAudioOutput s_oOutput;
  return s_oOutput;
}

}  // namespace zsnd
