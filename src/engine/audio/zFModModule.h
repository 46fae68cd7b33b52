#pragma once
// The audio module of the program, on the zsnd mixer. It is one static object: building it makes it
// the current audio module. Start brings the mixer up on the best driver, the per-frame update
// mixes and raises channel ends on the main thread, and Stop takes everything down again.

#include "common/core/zArray.h"
#include "common/core/zCallbackList.h"
#include "common/core/zFrameUpdater.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "engine/audio/zAudioModule.h"
#include "platform/audio/zsndEvents.h"

class zCFModModule : public zIAudioModule {
  // Never made through its meta class: the program has its one static object.
  Z_REFLECT_OBJECT(zCFModModule, zIAudioModule, 0x161f, abstract)

 public:
  zCFModModule();
  ~zCFModModule() override;

  zCString GetName() const override;
  void Start() override;
  void Stop() override;
  // Once per frame through the embedded updater: mixes, updates the event system, then runs the
  // per-frame callbacks (also when there is no mixer).
  void Update(const zSTimePair* pTime);

  // A new unnamed sound group that the module keeps and releases at Stop; null when the module is
  // unavailable, has no mixer, or the mixer refuses.
  zsnd::SoundGroup* CreateSoundGroup();
  // Section "MasterCompressorDsp" of the file: Active switches the compressor on (creating it) or
  // bypasses an existing one; Threshold, Attack, Release and GainMakeup set its parameters.
  void ApplyMasterCompressor(const zCString& sIniPath);

  // Stores the volume and sets the "sound" group to it.
  void SetSoundsVolume(zFloat fVolume) override;
  // Stores the volume and sets the "music" group and the event system's music to it.
  void SetMusicsVolume(zFloat fVolume) override;
  // Stores the vectors, then hands them to the mixer and the event system with up's Y negated.
  void SetListener(const zCVec3& vPosition, const zCVec3& vForward, const zCVec3& vUp, const zCVec3& vVelocity) override;
  // The base rule for the stored language; then the event projects are reloaded and the event
  // system's language set to the code of the requested language, even when the base refused it.
  void SetLanguage(zInt32 iLanguage) override;

  void PlaySound(zSSoundHandle& oHandle) override;
  // Starts the handle's sound on the lowest free channel (see StartHandle) and lets it play.
  void PlaySoundEx(zSSoundHandle& oHandle, zSSoundChannel* pChannel) override;
  // As PlaySoundEx, then the handle's position, zero velocity, its distances, full 3D pan and no
  // spread before the channel plays.
  void PlaySound3d(zSSound3dHandle& oHandle) override;
  // The handle operations answer false for an invalid handle (zIAudioModule::IsInvalidHandle) and
  // leave its channel alone: that channel went with an earlier mixer.
  bool IsHandlesPlay(const zSSoundHandle& oHandle) const override;
  bool SetHandleVolume(zSSoundHandle& oHandle, zFloat fVolume) override;
  bool StopHandle(zSSoundHandle& oHandle) override;
  // The attached nodes are let go and the channel forgets the handle: the sound plays on untracked.
  void ReleaseHandle(zSSoundHandle& oHandle) override;
  bool SetHandle3dPosition(zSSound3dHandle& oHandle, const zCVec3& vPosition) override;
  bool SetHandle3dDistances(zSSound3dHandle& oHandle, zFloat fMinDistance, zFloat fMaxDistance) override;
  // The file is decoded by its contents into a sample of the "sound" group, hardware, 2D or 3D and
  // looping or not from the sound's flags, with logarithmic roll-off. False, and nothing listed,
  // when the path is no file or the sample cannot be made.
  bool LoadSound(zCSound* pSound, const zCString& sPath) override;
  void ReleaseSound(zCSound* pSound) override;
  void SetSoundLoop(zCSound* pSound, bool bLoop) override;
  zFloat GetSoundLength(zCSound* pSound) override;
  // The music's file, recognised by its contents, as a 2D software stream of the "music" group that
  // decodes as it plays; its length is stored in the music and a stream record in its native data.
  // False, and nothing listed, when the path is no file or holds no audio the mixer reads.
  bool LoadMusic(zCMusic* pMusic, const zCString& sPath) override;
  void ReleaseMusic(zCMusic* pMusic) override;
  // Its index in the list of loaded musics, the count when it is not there.
  zUInt32 FindMusic(zCMusic* pMusic, zUInt32 uUnused) override;
  // Plays on the lowest free channel with the music as the end callback's user data.
  void PlayMusic(zCMusic* pMusic) override;
  void PauseMusic(zCMusic* pMusic, bool bPaused) override;
  // The channel's volume directly: the musics volume acts through the group only.
  void SetMusicVolume(zCMusic* pMusic, zFloat fVolume) override;
  void StopMusic(zCMusic* pMusic) override;
  // The channel's volume becomes the sounds volume times the value, on top of the "sound" group's
  // volume: the sounds volume so acts twice, as the game's mix was tuned with.
  void SetChannelVolume(void* pChannel, zFloat fVolume) override;
  // Detaches the channel from its handle (callback and user data cleared), then stops it.
  void StopChannel(void* pChannel) override;

  // When there is an event system: its reverb becomes the standard reverb-off set (environment -1).
  void ResetReverb();
  // The event system's category of the path; null when the module is unavailable, has no event
  // system, or the path names no category.
  zsnd::EventCategory* FindCategory(const zCString& sName);

  zsnd::System* m_pSystem = nullptr;
  zsnd::SoundGroup* m_pSoundGroup = nullptr;
  zsnd::SoundGroup* m_pMusicGroup = nullptr;
  zCTArray<zsnd::SoundGroup*> m_apExtraGroups;
  zsnd::EventSystem* m_pEventSystem = nullptr;
  // Whether the network interface was started (it offers nothing: no port is ever opened).
  zUInt8 m_bNetEventSystem = 1;
  zsnd::MusicSystem* m_pMusicSystem = nullptr;
  zsnd::DSP* m_pMasterCompressor = nullptr;
  zSTimePair m_oLastTime = {0.0f, 0.0f};
  // Run with the time pair after each update, by index: a callback may add or remove entries.
  zCTCallbackList<const zSTimePair*> m_lFrameCallbacks;

 private:
  class zCUpdater : public zIFrameUpdater {
   public:
    explicit zCUpdater(zCFModModule* pModule) : zIFrameUpdater(200), m_pModule(pModule) {}
    void Update(const zSTimePair* pTime) override { m_pModule->Update(pTime); }

   private:
    zCFModModule* m_pModule;
  };
  zCUpdater m_oUpdater;

  // The start steps shared by the 2D and 3D plays: the channel, still paused, or null.
  zsnd::Channel* StartHandle(zSSoundHandle& oHandle, zSSoundChannel* pChannel);
  // Before the mixer goes: the loaded sounds and musics lose their native data (the mixer frees
  // it) and leave the lists, so that unloading them later asks nothing of freed memory.
  void ForgetLoadedResources();
};

// The program's module (its static object).
zCFModModule& zGetFModModule();
// The current audio module when it is of this class; null otherwise.
zCFModModule* zGetCurrentFModModule();
// The event system of the current audio module when that is an available module of this class;
// null otherwise.
zsnd::EventSystem* zGetEventSystem();
