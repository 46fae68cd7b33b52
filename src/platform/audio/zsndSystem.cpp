/*
 * Mixes playing sounds into float stereo blocks and hands them to the output that was current when
 * the System was created, so SetOutput has to come before System_Create. Sounds either hold all
 * their samples or decode a moving window of a stream; playSound ties one to a channel slot, and
 * init must have succeeded first. Each update mixes the unpaused channels, runs the enabled DSPs
 * over the sum, writes the block and then calls the end callbacks queued so far. The System owns
 * its sounds, groups and DSPs, so their release methods leave its lists before deleting
 * themselves.
 */
#include "platform/audio/zsndSystem.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zsnd {

namespace {

// Null means that no output was set, and CurrentOutput then falls back to the SDL one.
Output* g_pOutput = nullptr;

// Cuts the text to size - 1 bytes and always terminates it: "speaker" with size 4 becomes "spe". A
// null buffer or a size below 1 leaves the buffer untouched.
void CopyName(const std::string& text, char* name, int size) {
  if (!name || size <= 0) return;
  const std::size_t n = std::min(text.size(), std::size_t(size - 1));
  std::memcpy(name, text.data(), n);
  name[n] = '\0';
}

float Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

Vector Cross(const Vector& a, const Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const Vector& v) { return std::sqrt(Dot(v, v)); }

// Frames mixed at once: bounds the scratch buffer, and the compressor follows the mix block by block.
constexpr int kBlockFrames = 1024;
// Frames a stream decodes at once: about 85 ms at 48 kHz, so a playing stream decodes once every few
// updates and holds 32 KB at most.
constexpr unsigned kStreamFrames = 4096;

}  // namespace

// --- Outputs

bool CaptureOutput::getDriverName(int driver, char* name, int size) {
  // A driver can be listed and still have an unreadable name; that case fails just as an index out
  // of range does.
  if (driver < 0 || driver >= int(drivers.size()) || !drivers[std::size_t(driver)].nameReadable) return false;
  CopyName(drivers[std::size_t(driver)].name, name, size);
  return true;
}

bool CaptureOutput::getDriverCaps(int driver, unsigned* caps) {
  if (driver < 0 || driver >= int(drivers.size()) || !drivers[std::size_t(driver)].capsReadable) return false;
  if (caps) *caps = drivers[std::size_t(driver)].caps;
  return true;
}

// Records every request, even one that is going to fail. The results in openResults are used up
// front first, one per call; once none are left, opening succeeds.
Result CaptureOutput::open(const OutputRequest& request) {
  requests.push_back(request);
  Result result = OK;
  if (!openResults.empty()) {
    result = openResults.front();
    openResults.erase(openResults.begin());
  }
  isOpen = result == OK;
  return result;
}

// Time alone decides the amount here, with no device queue involved: a dt of 0.016 s at 48 kHz
// gives 768 frames. Zero or negative time gives none.
int CaptureOutput::framesToMix(float dt) { return dt > 0.0f ? int(std::lround(double(dt) * kMixRate)) : 0; }

// A frame is two floats, left then right, so frames * 2 values are appended to what was captured
// before.
void CaptureOutput::write(const float* data, int frames) { samples.insert(samples.end(), data, data + std::size_t(frames) * 2); }

Output& CurrentOutput() { return g_pOutput ? *g_pOutput : SdlOutput(); }

// Returns the output in effect before the call, which is the SDL one rather than null if none was
// set. Passing null goes back to SDL. A System that already exists keeps the output it was created
// with.
Output* SetOutput(Output* output) {
  Output* old = &CurrentOutput();
  g_pOutput = output;
  return old;
}

// --- Sound groups

Result SoundGroup::setVolume(float volume) {
  // MixChannel reads this at every mix, so a change also reaches sounds that are already playing.
  m_fVolume = volume;
  return OK;
}

Result SoundGroup::getVolume(float* volume) const {
  if (!volume) return ERR_INVALID_PARAM;
  *volume = m_fVolume;
  return OK;
}

Result SoundGroup::release() {
  System* system = m_pSystem;
  // Sounds outlive their group. They must let go of it before the delete, because MixChannel reads
  // the volume through m_pGroup; afterwards they play at the channel's volume alone.
  for (Sound* sound : system->m_apSounds)
    if (sound->m_pGroup == this) sound->m_pGroup = nullptr;
  auto& groups = system->m_apGroups;
  groups.erase(std::remove(groups.begin(), groups.end(), this), groups.end());
  delete this;
  return OK;
}

// --- Sounds

Result Sound::setSoundGroup(SoundGroup* group) {
  m_pGroup = group;
  return OK;
}

Result Sound::getSoundGroup(SoundGroup** group) const {
  if (!group) return ERR_INVALID_PARAM;
  *group = m_pGroup;
  return OK;
}

Result Sound::setMode(Mode mode) {
  // Only the roll-off bit can change after creation. The 3D and loop bits keep the values given to
  // createSound or createStream.
  m_uMode = (m_uMode & ~MODE_3D_LOGROLLOFF) | (mode & MODE_3D_LOGROLLOFF);
  return OK;
}

Result Sound::getMode(Mode* mode) const {
  if (!mode) return ERR_INVALID_PARAM;
  *mode = m_uMode;
  return OK;
}

// Milliseconds come from the sound's own rate, not from a channel's: 22050 frames at 44100 Hz give
// 500. For a stream the length can shrink during playback, when Fill finds that the file ends
// early.
Result Sound::getLength(unsigned* length, int unit) const {
  if (!length) return ERR_INVALID_PARAM;
  if (unit == TIMEUNIT_PCM) *length = m_uFrames;
  else if (unit == TIMEUNIT_MS) *length = unsigned(double(m_uFrames) * 1000.0 / double(m_fFrequency));
  else return ERR_INVALID_PARAM;
  return OK;
}

Result Sound::getDefaults(float* frequency) const {
  if (frequency) *frequency = m_fFrequency;
  return OK;
}

Result Sound::setLoopCount(int count) {
  // playSound copies this to the channel, so a channel already playing keeps its own count. With a
  // looping mode, 0 plays the sound once, 2 plays it three times and a negative count repeats it
  // without end.
  m_iLoopCount = count;
  return OK;
}

Result Sound::release() {
  System* system = m_pSystem;
  // Channels point straight at their sound, so those playing it must be cleared before the delete.
  // This goes by Clear and not EndChannel, so no end callback is queued.
  for (Channel& channel : system->m_aChannels)
    if (channel.m_bInUse && channel.m_pSound == this) channel.Clear();
  auto& sounds = system->m_apSounds;
  sounds.erase(std::remove(sounds.begin(), sounds.end(), this), sounds.end());
  delete this;
  return OK;
}

// Decoder and window have to go back together: Fill takes the decoder to stand at m_uFirst +
// m_uCount. The window is left empty, which makes the next mixed frame call Fill.
void Sound::RewindStream() {
  m_pDecoder->Rewind();
  m_uFirst = 0;
  m_uCount = 0;
}

// Moves a stream's window so that it starts at frame index. Frames already decoded from index on
// are kept and the rest is read behind them. The decoder only runs forward, so an index before the
// window means starting again from frame 0.
void Sound::Fill(unsigned index) {
  const std::size_t width = std::size_t(m_iChannels);
  if (index < m_uFirst) RewindStream();
  const unsigned end = m_uFirst + m_uCount;
  unsigned keep = 0;
  // With a window of frames 0 to 4095 and index 4095, one frame is moved to the front and 4095 are
  // read after it; the new window is 4095 to 8190. The ranges can overlap, hence memmove.
  if (index < end) {
    keep = end - index;
    std::memmove(m_afSamples.data(), FrameAt(index), std::size_t(keep) * width * sizeof(float));
  } else {
    // Frames stepped over (a high pitch, a long update) are decoded and dropped.
    unsigned at = end;
    while (at < index) {
      // The sample buffer serves as scratch space here, so no more than kStreamFrames can be read
      // at once.
      const std::size_t wanted = std::min(index - at, kStreamFrames);
      const std::size_t got = m_pDecoder->Read(m_afSamples.data(), wanted);
      at += unsigned(got);
      // The file ended before index was reached. The length is lowered to the frames really found
      // and the window left empty; MixChannel sees the new length and then loops or ends the
      // channel.
      if (got < wanted) {
        m_uFrames = std::min(m_uFrames, at);
        m_uFirst = at;
        m_uCount = 0;
        return;
      }
    }
  }
  m_uFirst = index;
  const std::size_t wanted = kStreamFrames - keep;
  const std::size_t got = m_pDecoder->Read(m_afSamples.data() + std::size_t(keep) * width, wanted);
  m_uCount = keep + unsigned(got);
  // Decoders give fewer frames only at the end: the file held less than it announced.
  if (got < wanted) m_uFrames = std::min(m_uFrames, m_uFirst + m_uCount);
}

// --- Channels

#define Z_CHANNEL_IN_USE() \
  if (!m_bInUse) return ERR_INVALID_HANDLE

Result Channel::setVolume(float volume) {
  Z_CHANNEL_IN_USE();
  m_fVolume = volume;
  return OK;
}

Result Channel::getVolume(float* volume) const {
  Z_CHANNEL_IN_USE();
  if (volume) *volume = m_fVolume;
  return OK;
}

Result Channel::setLoopCount(int count) {
  Z_CHANNEL_IN_USE();
  // Replaces the repeats still to come for this play only; the sound's own count stays as it is.
  m_iLoopsLeft = count;
  return OK;
}

Result Channel::setFrequency(float frequency) {
  Z_CHANNEL_IN_USE();
  // Written as a negated comparison so that NaN is refused as well. Zero is allowed and holds the
  // channel at its position.
  if (!(frequency >= 0.0f)) return ERR_INVALID_PARAM;
  m_fFrequency = frequency;
  return OK;
}

Result Channel::getFrequency(float* frequency) const {
  Z_CHANNEL_IN_USE();
  if (frequency) *frequency = m_fFrequency;
  return OK;
}

Result Channel::set3DAttributes(const Vector* position, const Vector* velocity) {
  Z_CHANNEL_IN_USE();
  // A null pointer leaves the earlier value in place, so either vector can be set alone.
  if (position) m_oPosition = *position;
  if (velocity) m_oVelocity = *velocity;
  return OK;
}

Result Channel::set3DMinMaxDistance(float minDistance, float maxDistance) {
  Z_CHANNEL_IN_USE();
  // MixChannel divides by a distance held between these two limits. A positive minimum keeps the
  // divisor above zero, and a maximum no smaller than the minimum keeps the attenuation at 1 or
  // below. NaN fails both tests.
  if (!(minDistance > 0.0f) || !(maxDistance >= minDistance)) return ERR_INVALID_PARAM;
  m_fMinDistance = minDistance;
  m_fMaxDistance = maxDistance;
  return OK;
}

Result Channel::set3DPanLevel(float level) {
  Z_CHANNEL_IN_USE();
  // Scales the pan in MixChannel: 0 keeps a 3D sound centred wherever it is, 1 gives it the full
  // pan. Distance attenuation is not affected.
  m_fPanLevel = std::clamp(level, 0.0f, 1.0f);
  return OK;
}

Result Channel::set3DSpread(float angle) {
  Z_CHANNEL_IN_USE();
  m_fSpread = angle;
  return OK;
}

Result Channel::setPaused(bool paused) {
  Z_CHANNEL_IN_USE();
  // update skips a paused channel, so its position stands still. The slot remains in use and still
  // counts as playing.
  m_bPaused = paused;
  return OK;
}

Result Channel::getPaused(bool* paused) const {
  Z_CHANNEL_IN_USE();
  if (paused) *paused = m_bPaused;
  return OK;
}

Result Channel::stop() {
  Z_CHANNEL_IN_USE();
  // Takes the same way out as a sound that runs to its end, so a callback set on the channel is
  // called at the end of the next update and not from here.
  m_pSystem->EndChannel(*this);
  return OK;
}

Result Channel::setUserData(void* userData) {
  Z_CHANNEL_IN_USE();
  m_pUserData = userData;
  return OK;
}

Result Channel::getUserData(void** userData) const {
  Z_CHANNEL_IN_USE();
  if (userData) *userData = m_pUserData;
  return OK;
}

Result Channel::setCallback(ChannelCallback callback) {
  Z_CHANNEL_IN_USE();
  m_pfnCallback = callback;
  return OK;
}

Result Channel::isPlaying(bool* playing) const {
  if (playing) *playing = m_bInUse;
  return OK;
}

// playSound raises the number whenever it takes this slot. Unlike most channel calls, this one
// also answers when nothing is playing.
Result Channel::getPlayNumber(unsigned* number) const {
  if (!number) return ERR_INVALID_PARAM;
  *number = m_uPlays;
  return OK;
}

#undef Z_CHANNEL_IN_USE

// --- DSP

Result DSP::setBypass(bool bypass) {
  m_bBypass = bypass;
  return OK;
}

Result DSP::getBypass(bool* bypass) const {
  if (bypass) *bypass = m_bBypass;
  return OK;
}

Result DSP::setActive(bool active) {
  m_bActive = active;
  // Being active is not enough for the DSP to be heard: update also requires that it was added and
  // is not bypassed.
  return OK;
}

Result DSP::getActive(bool* active) const {
  if (active) *active = m_bActive;
  return OK;
}

Result DSP::setParameter(int index, float value) {
  if (index < 0 || index >= 4) return ERR_INVALID_PARAM;
  m_afParams[index] = value;
  return OK;
}

Result DSP::getParameter(int index, float* value) const {
  if (index < 0 || index >= 4 || !value) return ERR_INVALID_PARAM;
  *value = m_afParams[index];
  return OK;
}

Result DSP::release() {
  auto& dsps = m_pSystem->m_apDsps;
  dsps.erase(std::remove(dsps.begin(), dsps.end(), this), dsps.end());
  delete this;
  return OK;
}

// A compressor working in place on stereo frames. It follows the peak level and, above the
// threshold, scales the signal so that the followed level comes out at the threshold, times the
// make-up gain. With the threshold at 0 dB and no make-up, a level of 2.0 gives a gain of 0.5.
void DSP::Process(float* samples, int frames) {
  const float threshold = std::pow(10.0f, m_afParams[DSP_COMPRESSOR_THRESHOLD] / 20.0f);
  const float makeUp = std::pow(10.0f, m_afParams[DSP_COMPRESSOR_GAINMAKEUP] / 20.0f);
  // One-pole followers that cover 90% of a step in the attack, respectively release, time
  // (ln 10 time constants).
  const float attack = std::exp(-2.3026f / (std::max(m_afParams[DSP_COMPRESSOR_ATTACK], 0.01f) * 0.001f * kMixRate));
  // A release of 100 ms is 4800 frames, and this factor raised to the power 4800 is 0.1, so a
  // tenth of the step is left. The floor of 0.01 ms prevents a division by zero.
  const float release = std::exp(-2.3026f / (std::max(m_afParams[DSP_COMPRESSOR_RELEASE], 0.01f) * 0.001f * kMixRate));
  float envelope = m_fEnvelope;
  for (int i = 0; i < frames; ++i) {
    float* frame = samples + std::size_t(i) * 2;
    // Both sides share one peak and one gain, so compression does not shift the stereo balance.
    const float peak = std::max(std::fabs(frame[0]), std::fabs(frame[1]));
    const float k = peak > envelope ? attack : release;
    envelope = peak + k * (envelope - peak);
    const float gain = (envelope > threshold ? threshold / envelope : 1.0f) * makeUp;
    frame[0] *= gain;
    frame[1] *= gain;
  }
  // Kept for the next block; starting afresh each time would make the gain jump at block borders.
  m_fEnvelope = envelope;
}

// --- System

Result System_Create(System** system) {
  if (!system) return ERR_INVALID_PARAM;
  *system = new System();
  (*system)->m_pOutput = &CurrentOutput();
  return OK;
}

System::~System() {
  for (Sound* sound : m_apSounds) delete sound;
  for (SoundGroup* group : m_apGroups) delete group;
  for (DSP* dsp : m_apDsps) delete dsp;
}

Result System::getVersion(unsigned* version) const {
  if (!version) return ERR_INVALID_PARAM;
  *version = m_pOutput->getVersion();
  return OK;
}

Result System::getNumDrivers(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = m_pOutput->getNumDrivers();
  return OK;
}

Result System::getDriverInfo(int driver, char* name, int size) const {
  return m_pOutput->getDriverName(driver, name, size) ? OK : ERR_INVALID_PARAM;
}

Result System::getDriverCaps(int driver, unsigned* caps) const {
  return m_pOutput->getDriverCaps(driver, caps) ? OK : ERR_INVALID_PARAM;
}

// Only notes the choice. The output learns of it when init opens the device, as with the speaker
// mode, buffer size and format.
Result System::setDriver(int driver) {
  if (driver < 0 || driver >= m_pOutput->getNumDrivers()) return ERR_INVALID_PARAM;
  m_oRequest.driver = driver;
  return OK;
}

Result System::setSpeakerMode(int mode) {
  m_oRequest.speakerMode = mode;
  return OK;
}

Result System::setDSPBufferSize(unsigned length, int numBuffers) {
  m_oRequest.bufferLength = length;
  m_oRequest.numBuffers = numBuffers;
  return OK;
}

Result System::setSoftwareFormat(int rate, int format, int, int, int) {
  // The mix itself stays float stereo at 48 kHz; the request only tells the output.
  m_oRequest.rate = rate;
  m_oRequest.format = format;
  return OK;
}

Result System::init(int maxChannels, unsigned flags, void*) {
  // A second init changes nothing and ignores its arguments until close has been called. After a
  // failed open the system stays uninitialised, so init can be tried again.
  if (m_bInitialised) return OK;
  m_oRequest.maxChannels = maxChannels;
  m_oRequest.flags = flags;
  const Result result = m_pOutput->open(m_oRequest);
  if (result != OK) return result;
  // The output is told the number asked for, but the mixer must stay within the fixed m_aChannels
  // array.
  m_iNumChannels = std::clamp(maxChannels, 0, kMaxChannels);
  m_bInitialised = true;
  return OK;
}

Result System::set3DSettings(float, float, float) { return OK; }

Result System::set3DListenerAttributes(int listener, const Vector* position, const Vector*, const Vector* forward,
                                       const Vector* up) {
  if (listener != 0) return ERR_INVALID_PARAM;
  if (position) m_oListenerPosition = *position;
  if (forward) m_oListenerForward = *forward;
  // The right-handed flag is stored by init, so an up vector given earlier is kept without the
  // change of sign.
  if (up) {
    m_oListenerUp = *up;
    // Right-handed callers hand the up vector with its Y negated, the convention of the middleware
    // this mixer replaces; the pan works on the vectors as the caller meant them.
    if (m_oRequest.flags & INIT_3D_RIGHTHANDED) m_oListenerUp.y = -m_oListenerUp.y;
  }
  return OK;
}

Result System::createSoundGroup(const char* name, SoundGroup** group) {
  if (!group) return ERR_INVALID_PARAM;
  auto* created = new SoundGroup();
  created->m_pSystem = this;
  m_apGroups.push_back(created);
  *group = created;
  return OK;
}

Result System::createSound(const SampleData& data, Mode mode, Sound** sound) {
  if (!sound) return ERR_INVALID_PARAM;
  *sound = nullptr;
  // Zero frames with null samples are accepted; such a sound ends as soon as it is mixed.
  if ((data.channels != 1 && data.channels != 2) || !(data.frequency > 0.0f) || (data.frames && !data.samples))
    return ERR_INVALID_PARAM;
  auto* created = new Sound();
  created->m_pSystem = this;
  // The samples are copied, so the caller may free its buffer after the call.
  created->m_afSamples.assign(data.samples, data.samples + std::size_t(data.frames) * std::size_t(data.channels));
  created->m_uFrames = data.frames;
  created->m_uCount = data.frames;
  created->m_iChannels = data.channels;
  created->m_fFrequency = data.frequency;
  created->m_uMode = mode;
  m_apSounds.push_back(created);
  *sound = created;
  return OK;
}

Result System::createStream(const char* path, Mode mode, Sound** sound) {
  if (!sound) return ERR_INVALID_PARAM;
  *sound = nullptr;
  if (!path) return ERR_INVALID_PARAM;
  std::string error;
  std::unique_ptr<Decoder> decoder = OpenDecoder(path, &error);
  // A missing file is told from a bad one by this exact text, so it must stay equal to the message
  // OpenDecoder sets.
  if (!decoder) return error == "cannot read the file" ? ERR_FILE_NOTFOUND : ERR_FORMAT;
  auto* created = new Sound();
  created->m_pSystem = this;
  created->m_iChannels = decoder->Channels();
  created->m_fFrequency = float(decoder->Rate());
  created->m_uFrames = unsigned(std::min<std::uint64_t>(decoder->Frames(), 0xFFFFFFFFu));
  created->m_uMode = mode;
  created->m_pDecoder = std::move(decoder);
  created->m_afSamples.resize(std::size_t(kStreamFrames) * std::size_t(created->m_iChannels));
  // Decodes the first block at once. A file that opens but yields no frame is thus refused here
  // and not at play time, and playSound can start from frames that are ready.
  created->Fill(0);
  if (created->m_uCount == 0) {
    delete created;
    return ERR_FORMAT;
  }
  // The window moves on during playback, but the last frame of a looping stream is interpolated
  // towards the first one, so that frame is kept apart.
  for (int c = 0; c < created->m_iChannels; ++c) created->m_afHead[c] = created->m_afSamples[std::size_t(c)];
  m_apSounds.push_back(created);
  *sound = created;
  return OK;
}

Result System::createDSPByType(int type, DSP** dsp) {
  if (!dsp) return ERR_INVALID_PARAM;
  *dsp = nullptr;
  if (type != DSP_TYPE_COMPRESSOR) return ERR_INVALID_PARAM;
  auto* created = new DSP();
  created->m_pSystem = this;
  created->m_iType = type;
  // This list sets the processing order: update runs DSPs in the order they were created, not the
  // order they were added.
  m_apDsps.push_back(created);
  *dsp = created;
  return OK;
}

Result System::addDSP(DSP* dsp) {
  if (!dsp || dsp->m_pSystem != this) return ERR_INVALID_PARAM;
  dsp->m_bAdded = true;
  return OK;
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel) {
  if (channel) *channel = nullptr;
  if (!m_bInitialised) return ERR_UNINITIALIZED;
  if (!sound || sound->m_pSystem != this) return ERR_INVALID_PARAM;
  // A stream has one decoder and one window, so it can sound on one channel only; playing it again
  // takes it away from the channel that had it. If the window still starts at frame 0, the decoded
  // frames are used again without a rewind.
  if (sound->m_pDecoder) {
    for (Channel& other : m_aChannels)
      if (other.m_bInUse && other.m_pSound == sound) other.Clear();
    if (sound->m_uFirst != 0) sound->RewindStream();
  }
  Channel* slot = nullptr;
  // A negative index takes the first free slot and fails if there is none. A given index takes
  // that slot even when it is in use, and the sound it displaces gets no end callback.
  if (channelIndex < 0) {
    for (int i = 0; i < m_iNumChannels && !slot; ++i)
      if (!m_aChannels[i].m_bInUse) slot = &m_aChannels[i];
    if (!slot) return ERR_CHANNEL_ALLOC;
  } else {
    if (channelIndex >= m_iNumChannels) return ERR_INVALID_PARAM;
    slot = &m_aChannels[channelIndex];
  }
  slot->Clear();
  ++slot->m_uPlays;
  slot->m_bInUse = true;
  slot->m_pSound = sound;
  // Rate and loop count start from the sound's values; later changes through the channel do not
  // touch the sound.
  slot->m_fFrequency = sound->m_fFrequency;
  slot->m_iLoopsLeft = sound->m_iLoopCount;
  slot->m_bPaused = paused;
  if (channel) *channel = slot;
  return OK;
}

Result System::getChannelsPlaying(int* count) const {
  if (!count) return ERR_INVALID_PARAM;
  *count = int(std::count_if(std::begin(m_aChannels), std::end(m_aChannels), [](const Channel& c) { return c.m_bInUse; }));
  return OK;
}

void System::EndChannel(Channel& channel) {
  // The callback is not called here, since this can run in the middle of a mix. Callback and user
  // data are copied first, so the queued entry does not depend on the channel after Clear.
  if (channel.m_pfnCallback) m_aPendingEnds.push_back({&channel, channel.m_pfnCallback, channel.m_pUserData});
  channel.Clear();
}

// Adds the channel's next frames into out (stereo), resampling by linear interpolation. A 3D
// channel is heard as mono through its distance gain and its pan; a 2D one as it is. A stream
// decodes its next block whenever the frames it needs run past its window.
void System::MixChannel(Channel& channel, float* out, int frames) {
  Sound& sound = *channel.m_pSound;
  // Gains and pan are worked out once per call, so they stay constant over a block of at most 1024
  // frames.
  float gain = channel.m_fVolume;
  if (sound.m_pGroup) gain *= sound.m_pGroup->m_fVolume;
  float left = gain, right = gain;
  const bool is3d = (sound.m_uMode & MODE_3D) != 0;
  if (is3d) {
    const Vector offset{channel.m_oPosition.x - m_oListenerPosition.x, channel.m_oPosition.y - m_oListenerPosition.y,
                        channel.m_oPosition.z - m_oListenerPosition.z};
    const float distance = Length(offset);
    // Logarithmic roll-off: full below the minimum distance, min / d up to the maximum, then held.
    float attenuation = 1.0f;
    // With a minimum of 2 and a maximum of 10, a source at distance 4 is heard at 0.5, and one at
    // 50 at 0.2, the same as at 10.
    if (distance > channel.m_fMinDistance)
      attenuation = channel.m_fMinDistance / std::min(distance, channel.m_fMaxDistance);
    // Up (0,1,0) and forward (0,0,1) give (1,0,0), so +x is heard on the right. If the two are
    // parallel or zero there is no axis, and the pan stays centred.
    const Vector rightAxis = Cross(m_oListenerUp, m_oListenerForward);
    const float rightLength = Length(rightAxis);
    float pan = 0.0f;
    // This is the cosine of the angle between the source and the right axis: 1 fully right, -1
    // fully left, 0 ahead, behind or above.
    if (distance > 0.0f && rightLength > 0.0f) pan = Dot(offset, rightAxis) / (distance * rightLength);
    pan = std::clamp(pan * channel.m_fPanLevel, -1.0f, 1.0f);
    // Constant power: a centred source gives each side cos(pi/4).
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    // A pan of 1 gives an angle of pi/2, so left is about 0 and right is full; a pan of -1 gives
    // the reverse.
    left = gain * attenuation * std::cos(angle);
    right = gain * attenuation * std::sin(angle);
  }
  // Source frames per output frame: a channel at 24000 Hz advances by 0.5, so each source frame
  // spans two output frames.
  const double step = double(channel.m_fFrequency) / kMixRate;
  const bool loops = (sound.m_uMode & MODE_LOOP_NORMAL) != 0;
  const bool streamed = sound.m_pDecoder != nullptr;
  const int width = sound.m_iChannels;
  const float* head = streamed ? sound.m_afHead : sound.m_afSamples.data();
  double position = channel.m_dPosition;
  for (int i = 0; i < frames;) {
    // Read again on every turn, because Fill can lower the length while the loop runs.
    const unsigned length = sound.m_uFrames;
    if (position >= double(length)) {
      if (loops && length && channel.m_iLoopsLeft != 0) {
        // Subtracting, rather than going to 0, keeps the part stepped past the end: with 100
        // frames, position 100.5 continues at 0.5, so the loop keeps time.
        position -= double(length);
        if (channel.m_iLoopsLeft > 0) --channel.m_iLoopsLeft;
        // Needed when one step is longer than the sound: with 10 frames, position 35 becomes 25
        // and then 5. This uses up a single repeat.
        if (position >= double(length)) position = std::fmod(position, double(length));
        if (streamed) sound.RewindStream();
      } else {
        EndChannel(channel);
        return;
      }
    }
    const unsigned index = unsigned(position);
    const unsigned next = index + 1;
    // Interpolation needs index and next in the window, except that next may be missing at the
    // very end of the sound. With frames 0 to 4095 loaded from a longer stream, index 4095 already
    // calls for a refill.
    if (streamed && (index < sound.m_uFirst || next - sound.m_uFirst >= sound.m_uCount + (next >= length ? 1u : 0u))) {
      sound.Fill(index);
      // The file ended before the frame: the length is now known, and the loop or the end follows.
      if (index >= sound.m_uFrames) continue;
    }
    const float* a = sound.FrameAt(index);
    // Past the last frame there is nothing to blend with: a looping sound blends into its first
    // frame, others hold the last one.
    const float* b = next < sound.m_uFrames ? sound.FrameAt(next) : loops ? head : a;
    const float t = float(position - double(index));
    float l, r;
    if (width == 2) {
      l = a[0] + t * (b[0] - a[0]);
      r = a[1] + t * (b[1] - a[1]);
      if (is3d) l = r = 0.5f * (l + r);
    } else {
      l = r = a[0] + t * (b[0] - a[0]);
    }
    // Adds to what earlier channels left, which is why update zeroes the block first.
    out[i * 2] += l * left;
    out[i * 2 + 1] += r * right;
    position += step;
    ++i;
  }
  // Saved for the next block. A channel that ended has returned above and must not get its old
  // position back.
  channel.m_dPosition = position;
}

Result System::update(float dt) {
  if (!m_bInitialised) return ERR_UNINITIALIZED;
  // The output decides how much is due; with 2500 frames the loop below mixes blocks of 1024, 1024
  // and 452. With none due, the queued end callbacks are still called.
  int remaining = m_pOutput->framesToMix(dt);
  m_afMix.resize(std::size_t(kBlockFrames) * 2);
  while (remaining > 0) {
    const int frames = std::min(remaining, kBlockFrames);
    float* mix = m_afMix.data();
    std::fill(mix, mix + std::size_t(frames) * 2, 0.0f);
    for (int c = 0; c < m_iNumChannels; ++c) {
      Channel& channel = m_aChannels[c];
      if (channel.m_bInUse && !channel.m_bPaused) MixChannel(channel, mix, frames);
    }
    for (DSP* dsp : m_apDsps)
      if (dsp->m_bAdded && dsp->m_bActive && !dsp->m_bBypass) dsp->Process(mix, frames);
    m_pOutput->write(mix, frames);
    remaining -= frames;
  }
  // A callback may play or stop channels; the ends it causes wait for the next update.
  std::vector<PendingEnd> ends;
  // Swapping leaves the member list empty, so a callback that stops a channel adds to that list
  // and not to the one being walked.
  ends.swap(m_aPendingEnds);
  for (const PendingEnd& end : ends) end.callback(end.channel, CHANNEL_CALLBACKTYPE_END, end.userData);
  return OK;
}

Result System::close() {
  for (Channel& channel : m_aChannels) channel.Clear();
  // Ends still queued are dropped, so their callbacks are not called. Sounds, groups and DSPs
  // survive, and init can open the output again.
  m_aPendingEnds.clear();
  if (m_bInitialised) m_pOutput->close();
  m_bInitialised = false;
  return OK;
}

Result System::release() {
  close();
  // The destructor deletes every sound, group and DSP not yet released, so pointers to them are
  // invalid from here on.
  delete this;
  return OK;
}

}  // namespace zsnd
