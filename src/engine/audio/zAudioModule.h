#pragma once
// The audio-module interface: everything in the program that makes a sound goes through the current
// audio module. The base keeps what every back end shares (volumes, listener, audio language, the
// loaded sounds and musics, the unavailable flag) and answers most operations by default; the null
// module plays nothing and answers success, so that game logic runs without sound. Sounds are
// played and steered through small value records, the sound handles.

#include "common/core/zArray.h"
#include "common/core/zEngineModule.h"
#include "common/core/zNodeList.h"
#include "common/core/zRef.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/audio/zSound.h"

class zISerializer;
class zIAudioModule;

// The module constructed last; null when no module exists.
zIAudioModule* zGetAudioModule();

// A pair of fade durations in seconds; -1.0 means no fade.
struct zSSoundFade {
  zFloat m_fInDuration = -1.0f;
  zFloat m_fOutDuration = -1.0f;

  // A duration that is not above 0 is stored as -1.0.
  void SetInDuration(zFloat fDuration);
  void SetOutDuration(zFloat fDuration);
  bool HasFadeIn() const { return m_fInDuration > 0.0f; }
  bool HasFadeOut() const { return m_fOutDuration > 0.0f; }
  // 0 none, 1 in, 2 out, 3 both.
  zInt32 GetKind() const { return 2 * zInt32(HasFadeOut()) + zInt32(HasFadeIn()); }

  // "fInDuration", then "fOutDuration", each one level deeper; stops at the first value that fails.
  // A loaded pair goes through the setters.
  bool Serialize(zISerializer& serializer);
};

// An object tied to a sound handle; the module unlinks them all when it releases the handle.
class zCSoundHandleNodes;
struct zSSoundHandleNode {
  zSSoundHandleNode* m_pNext = nullptr;
  zSSoundHandleNode* m_pPrev = nullptr;
  zCSoundHandleNodes* m_pOwner = nullptr;
};

class zCSoundHandleNodes : public zCTIntrusiveList<zSSoundHandleNode> {
 public:
  zCSoundHandleNodes() = default;
  // Nodes still linked are let go, so that none points back into a handle that is gone.
  ~zCSoundHandleNodes() { Clear(); }
  // Unlinks every node, clearing its links.
  void Clear() {
    while (!IsEmpty()) PopFront();
  }
};

// One sound that is, or is about to be, playing; a plain value owned by whoever plays it. A handle
// whose channel is not null is playing: the module writes the channel when playback starts and
// clears it when the channel ends. A channel outlives neither the mixer nor the module run it came
// from, so the handle also carries that run (see zIAudioModule::IsInvalidHandle).
struct zSSoundHandle {
  // For the current module, with no sound.
  zSSoundHandle();
  explicit zSSoundHandle(zCSound* pSound);
  // The channel counts as one of the current module's present run.
  zSSoundHandle(zCSound* pSound, void* pChannel);
  zSSoundHandle(zIAudioModule* pModule, zCSound* pSound);
  // A copy shares the sound and the channel; the attached nodes stay with the original.
  zSSoundHandle(const zSSoundHandle& other);
  zSSoundHandle& operator=(const zSSoundHandle& other);
  // Releases the handle.
  ~zSSoundHandle();

  // PlaySound of the handle's module.
  void Play();
  void SetFade(const zSSoundFade& oFade);
  // No channel: false without asking. Otherwise asks the current module; only when it agrees is
  // the volume stored.
  bool SetVolume(zFloat fVolume);
  // No channel: true at once, the sound kept. Otherwise the current module's StopHandle, which
  // answers false for an invalid handle; the channel and the sound are dropped either way, so the
  // handle needs its sound set again to play again.
  bool Stop();
  // The current module's ReleaseHandle, then the sound is dropped.
  void Release();
  // Takes a counted reference to the sound (dropping the previous one) and stores the volume.
  void Set(zCSound* pSound, zFloat fVolume);
  // A channel that the current module wrote in its present run.
  bool IsPlaying() const;

  zIAudioModule* m_pModule = nullptr;
  zCTRefPtr<zCSound> m_hSound;
  void* m_pChannel = nullptr;
  // The module run in which the channel was written (zIAudioModule::m_uGeneration).
  zUInt32 m_uGeneration = 0;
  // The channel's play that this handle's sound is: once the sound ends by itself the module clears
  // the channel of the handle that started it, but a kept copy still names the channel, which the
  // next sound may reuse (zIAudioModule::IsHandlesPlay).
  zUInt32 m_uPlayNumber = 0;
  zFloat m_fVolume = 1.0f;
  // A frequency multiplier: 1.0 plays at the sound's own frequency.
  zFloat m_fPitch = 1.0f;
  // 0 once, -1 until stopped, n > 0 n more times; only for sounds loaded looping.
  zInt32 m_iLoopCount = 0;
  zSSoundFade m_oFade;
  // The game's marks on a sound it plays: started, asked to pause, paused. The module neither
  // reads nor writes them.
  zUInt8 m_bPlaying = 0;
  zUInt8 m_bPauseAsked = 0;
  zUInt8 m_bPaused = 0;
  zCSoundHandleNodes m_lAttachedNodes;
};

struct zSSound3dHandle : zSSoundHandle {
  zSSound3dHandle() = default;

  // PlaySound3d of the handle's module.
  void Play();
  // No channel: false without asking. Otherwise asks the handle's own module and stores the
  // position whatever it answers.
  bool SetPosition(const zCVec3& vPosition);
  // No channel: false without asking. Otherwise asks the current module and stores both distances
  // whatever it answers.
  bool SetDistances(zFloat fMinDistance, zFloat fMaxDistance);
  // Takes a counted reference to the sound and stores the volume, the distances and the position;
  // the velocity becomes zero.
  void Set(zCSound* pSound, const zCVec3& vPosition, zFloat fVolume, zFloat fMinDistance, zFloat fMaxDistance);

  zFloat m_fMinDistance = 25.0f;
  zFloat m_fMaxDistance = 100.0f;
  zCVec3 m_vPosition;
  zCVec3 m_vVelocity;
};

// A playing channel and its module, for a caller that steers the channel without keeping the handle.
struct zSSoundChannel {
  void* m_pChannel = nullptr;
  zIAudioModule* m_pModule = nullptr;
};

class zIAudioModule : public zIEngineModule {
  Z_REFLECT_OBJECT(zIAudioModule, zCNullClass, 0x161d, abstract)

 public:
  // Becomes the current module.
  zIAudioModule();
  // Clears the current module only while it still names this one.
  ~zIAudioModule() override;

  // Adds OnLanguageChanged to the language-change listeners.
  void Start() override;
  // Removes the listener and frees the language list.
  void Stop() override;

  virtual void SetSoundsVolume(zFloat fVolume);
  virtual void SetMusicsVolume(zFloat fVolume);
  virtual void SetListener(const zCVec3& vPosition, const zCVec3& vForward, const zCVec3& vUp, const zCVec3& vVelocity);
  // A language that differs from the stored one and stands in the language list becomes the stored
  // one; any other leaves it.
  virtual void SetLanguage(zInt32 iLanguage);
  virtual zFloat GetSoundLength(zCSound* pSound);
  virtual void PlaySound(zSSoundHandle& oHandle);
  virtual void PlaySoundEx(zSSoundHandle& oHandle, zSSoundChannel* pChannel) = 0;
  virtual bool SetHandleVolume(zSSoundHandle& oHandle, zFloat fVolume);
  virtual void SetChannelVolume(void* pChannel, zFloat fVolume) = 0;
  virtual bool StopHandle(zSSoundHandle& oHandle);
  virtual void StopChannel(void* pChannel) = 0;
  virtual void ReleaseHandle(zSSoundHandle& oHandle);
  virtual bool SetHandle3dPosition(zSSound3dHandle& oHandle, const zCVec3& vPosition);
  virtual bool SetHandle3dDistances(zSSound3dHandle& oHandle, zFloat fMinDistance, zFloat fMaxDistance);
  virtual bool LoadSound(zCSound* pSound, const zCString& sPath);
  virtual void ReleaseSound(zCSound* pSound);
  virtual void PlaySound3d(zSSound3dHandle& oHandle);
  virtual void SetSoundLoop(zCSound* pSound, bool bLoop);
  // The second word is ignored.
  virtual zUInt32 FindMusic(zCMusic* pMusic, zUInt32 uUnused);
  virtual void PauseMusic(zCMusic* pMusic, bool bPaused);
  virtual void SetMusicVolume(zCMusic* pMusic, zFloat fVolume);
  virtual bool LoadMusic(zCMusic* pMusic, const zCString& sPath);
  virtual void ReleaseMusic(zCMusic* pMusic);
  virtual void PlayMusic(zCMusic* pMusic);
  virtual void StopMusic(zCMusic* pMusic);

  // The same operations guarded by the unavailable flag.
  void SafePlaySoundEx(zSSoundHandle& oHandle, zSSoundChannel* pChannel);
  bool SafeSetChannelVolume(void* pChannel, zFloat fVolume);
  zFloat SafeGetSoundLength(zCSound* pSound);

  // The language-change listener: passes the change on to the current module when that module's
  // stored language is the previous one.
  static void OnLanguageChanged(void* pObject, zUInt32 uOldLanguage, zUInt32 uNewLanguage);

  bool IsUnavailable() const { return m_bUnavailable != 0; }
  // The handle holds a channel, but not one written in this module's present run. Stop releases the
  // mixer with its channels and the next Start builds another, whose channels may lie where the old
  // ones did: such a channel is never touched, and the operations on the handle answer false.
  // Nor is a channel that now plays another sound than the handle's.
  bool IsInvalidHandle(const zSSoundHandle& oHandle) const {
    return oHandle.m_pChannel != nullptr && (oHandle.m_uGeneration != m_uGeneration || !IsHandlesPlay(oHandle));
  }
  // Whether the handle's channel, one of this run, still plays the handle's sound. A module whose
  // channels are reused by later sounds answers by the handle's play number.
  virtual bool IsHandlesPlay(const zSSoundHandle&) const { return true; }

  zCVec3 m_vListenerPosition;
  zCVec3 m_vListenerUp;
  zCVec3 m_vListenerForward;
  zCVec3 m_vListenerVelocity;
  // The audio language: the engine's language when the module was built.
  zInt32 m_iLanguage;
  // The languages the module may switch to; nothing fills it, so the stored language stays.
  zCTArray<zInt32> m_aiLanguages;
  // Set when the back end cannot be used: the module then answers calls and does nothing.
  zUInt8 m_bUnavailable = 0;
  zCTArray<zCSound*> m_apLoadedSounds;
  zCTArray<zCMusic*> m_apLoadedMusics;
  zFloat m_fSoundsVolume = 1.0f;
  zFloat m_fMusicsVolume = 1.0f;
  // The present run: a new number at each Start and Stop, drawn from one count that all modules
  // share, so that a channel of another module's run never matches either.
  zUInt32 m_uGeneration = 0;
};

// Plays nothing and answers true to every boolean operation, so that resources count as loaded.
// Made only through its meta class.
class zCNullAudioModule : public zIAudioModule {
  Z_REFLECT_OBJECT(zCNullAudioModule, zIAudioModule, 0x1615, concrete)

 public:
  zCString GetName() const override;
  void SetSoundsVolume(zFloat) override {}
  void SetMusicsVolume(zFloat) override {}
  void SetListener(const zCVec3&, const zCVec3&, const zCVec3&, const zCVec3&) override {}
  zFloat GetSoundLength(zCSound*) override { return 0.0f; }
  void PlaySound(zSSoundHandle&) override {}
  void PlaySoundEx(zSSoundHandle&, zSSoundChannel*) override {}
  bool SetHandleVolume(zSSoundHandle&, zFloat) override { return true; }
  void SetChannelVolume(void*, zFloat) override {}
  bool StopHandle(zSSoundHandle&) override { return true; }
  void StopChannel(void*) override {}
  void ReleaseHandle(zSSoundHandle&) override {}
  bool SetHandle3dPosition(zSSound3dHandle&, const zCVec3&) override { return true; }
  bool SetHandle3dDistances(zSSound3dHandle&, zFloat, zFloat) override { return true; }
  bool LoadSound(zCSound*, const zCString&) override { return true; }
  void ReleaseSound(zCSound*) override {}
  void PlaySound3d(zSSound3dHandle&) override {}
  void SetSoundLoop(zCSound*, bool) override {}
  zUInt32 FindMusic(zCMusic*, zUInt32) override { return 0; }
  void PauseMusic(zCMusic*, bool) override {}
  void SetMusicVolume(zCMusic*, zFloat) override {}
  bool LoadMusic(zCMusic*, const zCString&) override { return true; }
  void ReleaseMusic(zCMusic*) override {}
  void PlayMusic(zCMusic*) override {}
  void StopMusic(zCMusic*) override {}
};
