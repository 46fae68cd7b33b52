#pragma once
// zsnd: the program's own mixer, in place of an audio middleware. It speaks the vocabulary the audio
// module expects (a system with drivers, channels, sound groups, DSP units, an event system) so that
// the module code reads as a list of middleware calls. Everything runs on the main thread: update()
// mixes about 80 ms ahead into an output, and end callbacks are raised inside update(), so no
// audio-thread code ever touches the module.
//
// Results are codes, OK (0) meaning success.

#include "platform/audio/zsndCodec.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zsnd {

using Result = int;
inline constexpr Result OK = 0;
inline constexpr Result ERR_INVALID_PARAM = 37;
inline constexpr Result ERR_INVALID_HANDLE = 36;
inline constexpr Result ERR_UNINITIALIZED = 67;
inline constexpr Result ERR_OUTPUT_INIT = 52;
inline constexpr Result ERR_CHANNEL_ALLOC = 8;
inline constexpr Result ERR_MEMORY = 43;
inline constexpr Result ERR_FILE_NOTFOUND = 23;
// The file is no audio this mixer decodes.
inline constexpr Result ERR_FORMAT = 25;
// The speaker mode the output was asked for could not be set; callers retry in stereo.
inline constexpr Result ERR_OUTPUT_SPEAKERMODE = 56;

// The version this mixer reports; the module refuses anything older than 0x44414.
inline constexpr unsigned kVersion = 0x00044414;
// The mix is always float stereo at this rate; the outputs take it as it is.
inline constexpr int kMixRate = 48000;
inline constexpr int kMaxChannels = 64;

// Driver capability bits.
inline constexpr unsigned CAPS_HARDWARE_EMULATED = 0x4;

// Sound and channel mode bits.
using Mode = unsigned;
inline constexpr Mode MODE_LOOP_OFF = 0x1;
inline constexpr Mode MODE_LOOP_NORMAL = 0x2;
inline constexpr Mode MODE_2D = 0x8;
inline constexpr Mode MODE_3D = 0x10;
inline constexpr Mode MODE_HARDWARE = 0x20;
inline constexpr Mode MODE_SOFTWARE = 0x40;
inline constexpr Mode MODE_3D_LOGROLLOFF = 0x100000;

// System init flags.
inline constexpr unsigned INIT_3D_RIGHTHANDED = 0x2;

inline constexpr int SPEAKERMODE_STEREO = 2;
inline constexpr int SOUND_FORMAT_PCMFLOAT = 5;
inline constexpr int RESAMPLER_LINEAR = 1;

inline constexpr int TIMEUNIT_MS = 1;
inline constexpr int TIMEUNIT_PCM = 2;

inline constexpr int DSP_TYPE_COMPRESSOR = 16;
// Compressor parameters.
inline constexpr int DSP_COMPRESSOR_THRESHOLD = 0;   // dB
inline constexpr int DSP_COMPRESSOR_ATTACK = 1;      // ms
inline constexpr int DSP_COMPRESSOR_RELEASE = 2;     // ms
inline constexpr int DSP_COMPRESSOR_GAINMAKEUP = 3;  // dB

struct Vector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
};

class Channel;
class Sound;
class SoundGroup;
class DSP;
class System;

// Channel end: the only callback type.
inline constexpr int CHANNEL_CALLBACKTYPE_END = 0;
// Raised inside System::update() on the calling thread, with the user data the channel carried
// when it ended (the channel may already be playing something else by then).
using ChannelCallback = Result (*)(Channel* channel, int type, void* userData);

// What the system asks of an output when it initialises.
struct OutputRequest {
  int driver = 0;
  int speakerMode = SPEAKERMODE_STEREO;
  // 0 in these: the output's own choice.
  int rate = 0;
  int format = 0;
  unsigned bufferLength = 0;
  int numBuffers = 0;
  int maxChannels = 0;
  unsigned flags = 0;
};

// Where the mix goes. Outputs are chosen at start-up: SDL in the program, the capture output in
// tests, the null output to have no driver at all.
class Output {
 public:
  virtual ~Output() = default;
  virtual int getNumDrivers() = 0;
  // False when the driver's name (cut to size - 1 bytes) or capabilities cannot be read.
  virtual bool getDriverName(int driver, char* name, int size) = 0;
  virtual bool getDriverCaps(int driver, unsigned* caps) = 0;
  // The version the system reports through this output.
  virtual unsigned getVersion() { return kVersion; }
  virtual Result open(const OutputRequest& request) = 0;
  virtual void close() = 0;
  // How many frames the update with this step should mix.
  virtual int framesToMix(float dt) = 0;
  // Interleaved stereo float frames.
  virtual void write(const float* samples, int frames) = 0;
};

// One driver "Capture" that keeps every frame written. An update with step dt mixes exactly
// round(dt * 48000) frames. Tests script the drivers, the version and the open results, and read
// the requests made.
class CaptureOutput : public Output {
 public:
  struct Driver {
    std::string name;
    bool nameReadable = true;
    bool capsReadable = true;
    unsigned caps = 0;
  };

  CaptureOutput() { drivers.push_back(Driver{"Capture"}); }

  int getNumDrivers() override { return int(drivers.size()); }
  bool getDriverName(int driver, char* name, int size) override;
  bool getDriverCaps(int driver, unsigned* caps) override;
  unsigned getVersion() override { return version; }
  Result open(const OutputRequest& request) override;
  void close() override { isOpen = false; }
  int framesToMix(float dt) override;
  void write(const float* samples, int frames) override;

  std::vector<Driver> drivers;
  unsigned version = kVersion;
  // Results of the coming opens, first first; OK once it is empty.
  std::vector<Result> openResults;
  std::vector<OutputRequest> requests;
  bool isOpen = false;
  // Every frame written, interleaved left, right.
  std::vector<float> samples;
};

// No driver at all.
class NullOutput : public Output {
 public:
  int getNumDrivers() override { return 0; }
  bool getDriverName(int, char*, int) override { return false; }
  bool getDriverCaps(int, unsigned*) override { return false; }
  Result open(const OutputRequest&) override { return ERR_OUTPUT_INIT; }
  void close() override {}
  int framesToMix(float) override { return 0; }
  void write(const float*, int) override {}
};

// The output that System_Create gives a new system. Installing null restores the SDL output;
// answers the output that was installed.
Output& CurrentOutput();
Output* SetOutput(Output* output);
// The SDL output: the audio devices SDL lists (or one "default" device when it lists none), opened
// for float stereo at 48 kHz and fed with queued audio, about 80 ms ahead.
Output& SdlOutput();

// The samples of a sound, copied at creation.
struct SampleData {
  const float* samples = nullptr;  // interleaved
  unsigned frames = 0;
  int channels = 1;  // 1 or 2
  float frequency = float(kMixRate);
};

class SoundGroup {
 public:
  Result setVolume(float volume);
  Result getVolume(float* volume) const;
  // Sounds of the group fall back to none.
  Result release();

 private:
  friend class System;
  friend class Sound;
  System* m_pSystem = nullptr;
  float m_fVolume = 1.0f;
};

// A sample held whole in memory, or a stream: a file decoded a block at a time as it plays, which
// plays on one channel at a time.
class Sound {
 public:
  Result setSoundGroup(SoundGroup* group);
  Result getSoundGroup(SoundGroup** group) const;
  // Only the roll-off bit may change after creation.
  Result setMode(Mode mode);
  Result getMode(Mode* mode) const;
  Result getLength(unsigned* length, int unit) const;
  Result getDefaults(float* frequency) const;
  // The loop count new channels of a looping sound start with: -1 endless, 0 once, n: n more times.
  Result setLoopCount(int count);
  // Channels still playing it stop (without end callbacks).
  Result release();

 private:
  friend class System;
  friend class Channel;
  friend class SoundGroup;
  // A stream's window of decoded frames, filled so that it holds `index` and the frame after it,
  // or, at the end of the data, with the length cut to what the file really held.
  void Fill(unsigned index);
  void RewindStream();
  const float* FrameAt(unsigned index) const {
    return m_afSamples.data() + std::size_t(index - m_uFirst) * std::size_t(m_iChannels);
  }
  System* m_pSystem = nullptr;
  // The decoded frames m_uFirst to m_uFirst + m_uCount - 1: the whole sound for a sample, a window
  // for a stream.
  std::vector<float> m_afSamples;
  unsigned m_uFirst = 0;
  unsigned m_uCount = 0;
  // A stream's decoder, which stands at frame m_uFirst + m_uCount; null for a sample.
  std::unique_ptr<Decoder> m_pDecoder;
  // A stream's first frame, which a loop blends into from its last one.
  float m_afHead[2] = {0.0f, 0.0f};
  unsigned m_uFrames = 0;
  int m_iChannels = 1;
  float m_fFrequency = float(kMixRate);
  Mode m_uMode = 0;
  int m_iLoopCount = -1;
  SoundGroup* m_pGroup = nullptr;
};

// One of the system's channels. A channel object is a slot: once its sound has ended every call
// answers ERR_INVALID_HANDLE until the slot plays again.
class Channel {
 public:
  Result setVolume(float volume);
  Result getVolume(float* volume) const;
  Result setLoopCount(int count);
  Result setFrequency(float frequency);
  Result getFrequency(float* frequency) const;
  Result set3DAttributes(const Vector* position, const Vector* velocity);
  Result set3DMinMaxDistance(float minDistance, float maxDistance);
  Result set3DPanLevel(float level);
  Result set3DSpread(float angle);
  Result setPaused(bool paused);
  Result getPaused(bool* paused) const;
  // Ends the channel; its end callback is raised in the next update.
  Result stop();
  Result setUserData(void* userData);
  Result getUserData(void** userData) const;
  Result setCallback(ChannelCallback callback);
  Result isPlaying(bool* playing) const;
  // Which start of a sound in this slot is the latest (1 for the first): a caller that kept the
  // slot of a sound that has since ended tells by it that the slot now plays another.
  Result getPlayNumber(unsigned* number) const;

 private:
  friend class System;
  friend class Sound;
  // Back to a free slot of its system; the count of starts goes on.
  void Clear() {
    System* system = m_pSystem;
    const unsigned plays = m_uPlays;
    *this = Channel();
    m_pSystem = system;
    m_uPlays = plays;
  }
  System* m_pSystem = nullptr;
  unsigned m_uPlays = 0;
  bool m_bInUse = false;
  Sound* m_pSound = nullptr;
  double m_dPosition = 0.0;  // in frames of the sound
  float m_fVolume = 1.0f;
  float m_fFrequency = 0.0f;
  int m_iLoopsLeft = 0;
  bool m_bPaused = false;
  Vector m_oPosition;
  Vector m_oVelocity;
  float m_fMinDistance = 1.0f;
  float m_fMaxDistance = 10000.0f;
  float m_fPanLevel = 1.0f;
  float m_fSpread = 0.0f;
  void* m_pUserData = nullptr;
  ChannelCallback m_pfnCallback = nullptr;
};

// The master compressor: a feed-forward limiter on the peak of both sides, with threshold (dB),
// attack and release (ms) and make-up gain (dB). It acts once added to the system and active, and
// not while bypassed.
class DSP {
 public:
  Result setBypass(bool bypass);
  Result getBypass(bool* bypass) const;
  Result setActive(bool active);
  Result getActive(bool* active) const;
  Result setParameter(int index, float value);
  Result getParameter(int index, float* value) const;
  Result release();

 private:
  friend class System;
  void Process(float* samples, int frames);
  System* m_pSystem = nullptr;
  int m_iType = 0;
  bool m_bBypass = false;
  bool m_bActive = false;
  bool m_bAdded = false;
  float m_afParams[4] = {0.0f, 50.0f, 50.0f, 0.0f};
  float m_fEnvelope = 0.0f;
};

class System {
 public:
  Result getVersion(unsigned* version) const;
  Result getNumDrivers(int* count) const;
  Result getDriverInfo(int driver, char* name, int size) const;
  Result getDriverCaps(int driver, unsigned* caps) const;
  Result setDriver(int driver);
  Result setSpeakerMode(int mode);
  Result setDSPBufferSize(unsigned length, int numBuffers);
  Result setSoftwareFormat(int rate, int format, int outputChannels, int maxInputChannels, int resampler);
  // Opens the output; ERR_OUTPUT_SPEAKERMODE (56) when the speaker mode could not be set.
  Result init(int maxChannels, unsigned flags, void* extraDriverData);
  Result set3DSettings(float dopplerScale, float distanceFactor, float rollOffScale);
  Result set3DListenerAttributes(int listener, const Vector* position, const Vector* velocity, const Vector* forward,
                                 const Vector* up);
  // Mixes the frames the output asks for this step, then raises the end callbacks of the channels
  // that ended.
  Result update(float dt);
  Result createSoundGroup(const char* name, SoundGroup** group);
  // A sample held in memory, with MODE_2D or MODE_3D and MODE_LOOP_OFF or MODE_LOOP_NORMAL.
  Result createSound(const SampleData& data, Mode mode, Sound** sound);
  // A stream of the file, decoded by its contents as it plays; its first block is decoded here.
  // ERR_FILE_NOTFOUND when the file cannot be opened, ERR_FORMAT when it holds no audio it reads.
  Result createStream(const char* path, Mode mode, Sound** sound);
  Result createDSPByType(int type, DSP** dsp);
  Result addDSP(DSP* dsp);
  // channelIndex -1 takes the lowest free channel. A stream starts from its beginning, taken from
  // the channel that played it before, which ends without an end callback.
  Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
  Result getChannelsPlaying(int* count) const;
  // Closes the output; channels stop without callbacks.
  Result close();
  // Frees everything the system made; the object is gone afterwards.
  Result release();

 private:
  friend Result System_Create(System** system);
  friend class Sound;
  friend class SoundGroup;
  friend class DSP;
  friend class Channel;
  System() {
    for (Channel& channel : m_aChannels) channel.m_pSystem = this;
  }
  ~System();
  void MixChannel(Channel& channel, float* out, int frames);
  void EndChannel(Channel& channel);

  Output* m_pOutput = nullptr;
  bool m_bInitialised = false;
  OutputRequest m_oRequest;
  int m_iNumChannels = 0;
  Channel m_aChannels[kMaxChannels];
  std::vector<SoundGroup*> m_apGroups;
  std::vector<Sound*> m_apSounds;
  std::vector<DSP*> m_apDsps;
  Vector m_oListenerPosition;
  Vector m_oListenerForward{0.0f, 0.0f, 1.0f};
  Vector m_oListenerUp{0.0f, 1.0f, 0.0f};
  struct PendingEnd {
    Channel* channel;
    ChannelCallback callback;
    void* userData;
  };
  std::vector<PendingEnd> m_aPendingEnds;
  std::vector<float> m_afMix;
};

// A system on the current output; not initialised.
Result System_Create(System** system);

}  // namespace zsnd
