// The generator's sounds: a beep and a hum made in code, the audio layer's event project, and their
// cooked copies.

#include "tools/zSampleWriter.h"

#include "engine/audio/zSound.h"
#include "platform/audio/zsndCodec.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace zsample {

namespace {

// --- Sounds and the event project

// A 16-bit mono PCM WAV file of the samples (-1..1).
std::string WavBytes(const std::vector<float>& samples, zUInt32 rate) {
  std::string out;
  auto u32 = [&](zUInt32 v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
  };
  auto u16 = [&](zUInt32 v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
  };
  const zUInt32 data = zUInt32(samples.size() * 2);
  out += "RIFF";
  u32(36 + data);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(data);
  for (float s : samples) u16(zUInt32(zUInt16(std::int16_t(std::lround(s * 32767.0f)))));
  return out;
}

constexpr zUInt32 kSampleRate = 22050;

// A short beep with soft edges, so that it starts and ends without a click.
std::vector<float> BeepSamples() {
  const zUInt32 count = kSampleRate * 2 / 5;
  const zUInt32 edge = kSampleRate / 50;
  std::vector<float> samples(count);
  for (zUInt32 i = 0; i < count; ++i) {
    const double envelope = std::min({1.0, double(i) / edge, double(count - 1 - i) / edge});
    samples[i] = float(0.5 * envelope * std::sin(2 * kPi * 660.0 * i / kSampleRate));
  }
  return samples;
}

// One second of a low hum with whole periods of every partial, so that it loops without a seam.
std::vector<float> HumSamples() {
  std::vector<float> samples(kSampleRate);
  for (zUInt32 i = 0; i < kSampleRate; ++i) {
    const double t = double(i) / kSampleRate;
    samples[i] = float(0.35 * std::sin(2 * kPi * 110.0 * t) + 0.15 * std::sin(2 * kPi * 220.0 * t) +
                       0.05 * std::sin(2 * kPi * 330.0 * t));
  }
  return samples;
}

constexpr const char* kEventProject = "Sample.fev";

}  // namespace

bool WriteSounds(zSSampleWriter& w) {
  if (!w.WriteText(std::string("Sounds/") + kBeep, WavBytes(BeepSamples(), kSampleRate), zESampleFileKind::Sound))
    return false;
  // The Ogg file is the audio layer's own encoding of a WAV that is written only for it.
  const std::string ogg = std::string("Sounds/") + kHum;
  const std::string wav = w.Full(ogg + ".wav");
  const std::string bytes = WavBytes(HumSamples(), kSampleRate);
  const bool encoded = zsys::WriteFileAtomic(wav.c_str(), bytes.data(), bytes.size()) &&
                       zsnd::EncodeOggVorbis(wav.c_str(), w.Full(ogg).c_str());
  std::remove(wav.c_str());
  if (!encoded) return w.Fail(ogg, "could not be encoded");
  w.Record(ogg, zESampleFileKind::Sound);

  const std::string project =
      "; The sample project of the audio layer: a menu beep on the tone bank and the looping hum.\n"
      "[Project]\n"
      "Name=Sample\n"
      "[Group Menu]\n"
      "[Event Menu/Beep]\n"
      "Bank=Tones\n"
      "LengthMs=400\n"
      "Mode=2D\n"
      "[Event Menu/Hum]\n"
      "Bank=Tones\n"
      "LengthMs=1000\n"
      "Mode=3D\n"
      "MinDistance=2\n"
      "MaxDistance=60\n"
      "[Category Menu]\n"
      "Volume=0.8\n";
  return w.WriteText(std::string("Sounds/") + kEventProject, project, zESampleFileKind::EventProject);
}

// Sounds are cooked into Ogg Vorbis files by the sound resources' own conversion.
bool CookSounds(zSSampleWriter& w) {
  for (const char* name : {kBeep, kHum}) {
    std::string cooked;
    if (!w.CookedPathOf("Sounds", name, *zCSound::GetStaticMetaClass(), cooked)) return false;
    if (!zConvertSoundSource(zCString(ViewOf(w.Full(std::string("Sounds/") + name))), zCString(ViewOf(w.Full(cooked)))))
      return w.Fail(cooked, "was not cooked");
    w.Record(cooked, zESampleFileKind::CookedSound);
  }
  return true;
}

}  // namespace zsample
