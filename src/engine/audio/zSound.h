#pragma once
// Sound and music resources. Neither holds audio itself: loading hands the file to the current
// audio module, which keeps its own object in the native-data word, and unloading asks the module
// to let it go. Sources (.wav, .mp3, .ogg) are cooked into Ogg Vorbis files in process before they
// are loaded; the module opens those by their contents.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"

// Load flags the sound reads: loop and non-positional, whatever the file name says.
inline constexpr zUInt32 zSOUND_LOAD_LOOP = 0x40;
inline constexpr zUInt32 zSOUND_LOAD_2D = 0x20;

class zCSound : public zIResource {
  Z_REFLECT_OBJECT(zCSound, zIResource, 0x1626, concrete)

 public:
  // Label "Sound", the speaker icon, patterns "*.mp3;*.wav;*.ogg"; copies refused.
  static void StaticConstructor(zCMetaClass* meta);

  // Plays the sound once without tracking it: a handle of the sound for the current module, played
  // and released at once.
  void Play();

  bool LoadFromSource() override;
  void MakeDefault() override;
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  void BuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  // The cooked copy is the converted audio, never the object itself.
  void SaveCookedCopy(zSArchiveStream*, const zCString&) override {}
  zSz GetStandInText() const override;

  // Loop from load flag 0x40 or "~L" in the stream name, 2D from 0x20 or "~2D".
  void ReadFlags();

  // The module's sample; null while the sound is not loaded.
  void* m_pNativeData = nullptr;
  // The sound repeats.
  bool m_bLoop = false;
  // The sound is heard without position.
  bool m_b2d = false;
};

// Zero argument: the end callback of a music, called on its object with the music.
class zCMusic;
struct zSMusicEndCallback {
  void* m_pObject = nullptr;
  void (*m_pfnCall)(void* pObject, zCMusic* pMusic) = nullptr;
  bool IsSet() const { return m_pObject != nullptr || m_pfnCall != nullptr; }
};

class zCMusic : public zIResource {
  Z_REFLECT_OBJECT(zCMusic, zIResource, 0x1622, concrete)

 public:
  // No static constructor: a music keeps the resource's label, icon and file patterns. Copies are
  // refused by the class itself, so its meta class has no copy operation.
  zCMusic() = default;
  zCMusic(const zCMusic&) = delete;
  zCMusic& operator=(const zCMusic&) = delete;

  bool LoadFromSource() override;
  void MakeDefault() override;
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  void BuildCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  void SaveCookedCopy(zSArchiveStream*, const zCString&) override {}
  zSz GetStandInText() const override;

  // Each calls the current module only while the music is loaded.
  void Play();
  void Stop();
  void Pause(bool bPaused);
  void SetVolume(zFloat fVolume);
  // The end callback, then ended; the module does the same when the channel ends.
  void OnEnded();

  // Loop only from "~L" in the stream name; the sound's bits and "~2D" mean nothing here.
  void ReadFlags();

  // The module's stream record; null while the music is not loaded.
  void* m_pNativeData = nullptr;
  zFloat m_fVolume = 1.0f;
  zFloat m_fLength = 0.0f;
  bool m_bPlaying = false;
  bool m_bPaused = false;
  bool m_bEnded = false;
  bool m_bLoop = false;
  bool m_bUnused1 = false;
  bool m_bUnused2 = false;
  zSMusicEndCallback m_oEndCallback;
};

// The typed forms of zGetResource for the two managers.
void zGetSound(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 flags);
void zGetMusic(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 flags);

// Cooks a sound or music source: an ".ogg" source (by its last four letters, any case) is copied
// over the target; anything else is decoded and encoded in process. False, with no target left
// behind, when the source cannot be read or converted.
bool zConvertSoundSource(const zCString& sSource, const zCString& sTarget);
