// The sound and music operations of the program's module on zsnd: sounds become samples of the
// "sound" group, musics streams of the "music" group, and channel ends come back through the
// callbacks below inside the mixer's update, on the main thread.

#include "common/files/zFiles.h"
#include "engine/audio/zFModModule.h"
#include "engine/audio/zSound.h"
#include "platform/audio/zsndCodec.h"

namespace {

zsnd::Vector ToMixerVector(const zCVec3& v) { return zsnd::Vector{v.m_fX, v.m_fY, v.m_fZ}; }

// Null for a null sound as well as for one that is not loaded, so callers need a single test.
zsnd::Sound* SampleOf(const zCSound* pSound) {
  return pSound ? static_cast<zsnd::Sound*>(pSound->m_pNativeData) : nullptr;
}

// The music's stream record, kept in its native data while it is loaded.
struct zSMusicStream {
  // Released by ReleaseMusic; when the whole mixer goes, it is left to the mixer.
  zsnd::Sound* m_pStream = nullptr;
  // Set by PlayMusic and cleared by MusicEnded. While it is null, pausing, volume and stopping do
  // nothing.
  zsnd::Channel* m_pChannel = nullptr;
  zUInt32 m_uUnused = 0;
};

zSMusicStream* StreamOf(const zCMusic* pMusic) {
  return pMusic ? static_cast<zSMusicStream*>(pMusic->m_pNativeData) : nullptr;
}

// The user data is the address of the handle that started the sound. That handle must stay where
// it is until the sound ends, or be detached by ReleaseHandle or StopChannel first; otherwise this
// writes to memory that is no longer a handle.
zsnd::Result SoundEnded(zsnd::Channel*, int iType, void* pUserData) {
  if (iType != zsnd::CHANNEL_CALLBACKTYPE_END) return zsnd::OK;
  if (pUserData) static_cast<zSSoundHandle*>(pUserData)->m_pChannel = nullptr;
  return zsnd::OK;
}

zsnd::Result MusicEnded(zsnd::Channel*, int iType, void* pUserData) {
  if (iType != zsnd::CHANNEL_CALLBACKTYPE_END || !pUserData) return zsnd::OK;
  zCMusic* pMusic = static_cast<zCMusic*>(pUserData);
  // Cleared before OnEnded, so that an OnEnded which plays the music again does not have its new
  // channel wiped.
  if (zSMusicStream* pStream = StreamOf(pMusic)) pStream->m_pChannel = nullptr;
  pMusic->OnEnded();
  return zsnd::OK;
}

// Decoded whole, by contents; null when the file cannot be read or the mixer refuses the sample.
zsnd::Sound* CreateSample(zsnd::System* pSystem, const zCString& sPath, zsnd::Mode uMode) {
  zsnd::DecodedAudio oAudio;
  // A file that decodes to zero frames counts as a failure too.
  if (!zsnd::DecodeFile(sPath.GetText(), &oAudio) || oAudio.Frames() == 0) return nullptr;
  zsnd::SampleData oData;
  // Only a pointer into oAudio, which therefore has to live until createSound has returned.
  oData.samples = oAudio.samples.data();
  oData.frames = unsigned(oAudio.Frames());
  oData.channels = oAudio.channels;
  oData.frequency = float(oAudio.rate);
  zsnd::Sound* pSample = nullptr;
  if (pSystem->createSound(oData, uMode, &pSample) != zsnd::OK) return nullptr;
  return pSample;
}

}  // namespace

bool zCFModModule::LoadSound(zCSound* pSound, const zCString& sPath) {
  if (m_bUnavailable || !m_pSystem || !m_pSoundGroup || !pSound) return false;
  if (!zIsFile(sPath) || zIsDirectory(sPath)) return false;
  // The flags are read once, at load. A looping 3D sound gives hardware, 3D and normal loop;
  // changing m_b2d later does not alter the sample.
  const zsnd::Mode uMode = zsnd::MODE_HARDWARE | (pSound->m_b2d ? zsnd::MODE_2D : zsnd::MODE_3D) |
                           (pSound->m_bLoop ? zsnd::MODE_LOOP_NORMAL : zsnd::MODE_LOOP_OFF);
  // A sample that cannot be made is a failed load, so that the resource gets default content
  // instead of a listed sound without sample.
  zsnd::Sound* pSample = CreateSample(m_pSystem, sPath, uMode);
  if (!pSample) return false;
  pSample->setSoundGroup(m_pSoundGroup);
  pSample->setMode(zsnd::MODE_3D_LOGROLLOFF);
  // The sound now carries the sample until ReleaseSound. Being in the list is what lets
  // ForgetLoadedResources clear this pointer before the mixer goes.
  pSound->m_pNativeData = pSample;
  m_apLoadedSounds.Append(pSound);
  return true;
}

void zCFModModule::ReleaseSound(zCSound* pSound) {
  if (m_bUnavailable || !pSound) return;
  zUInt uIndex = 0;
  if (m_apLoadedSounds.Find(pSound, &uIndex)) m_apLoadedSounds.RemoveAt(uIndex);
  // After Stop the native data is already null, so a late release, or a second one, frees nothing.
  if (zsnd::Sound* pSample = SampleOf(pSound)) pSample->release();
  pSound->m_pNativeData = nullptr;
}

void zCFModModule::SetSoundLoop(zCSound* pSound, bool bLoop) {
  if (m_bUnavailable) return;
  // A count of -1 repeats without end and 0 plays once. The sound's m_bLoop is not changed, and
  // StartHandle goes by that flag.
  if (zsnd::Sound* pSample = SampleOf(pSound)) pSample->setLoopCount(bLoop ? -1 : 0);
}

zFloat zCFModModule::GetSoundLength(zCSound* pSound) {
  unsigned uLength = 0;
  if (zsnd::Sound* pSample = SampleOf(pSound)) pSample->getLength(&uLength, zsnd::TIMEUNIT_MS);
  // Milliseconds to seconds: 2500 gives 2.5. Without a sample the length stays 0.
  return zFloat(uLength) * 0.001f;
}

// Prepares a play that its callers finish: PlaySoundEx and PlaySound3d must unpause the channel it
// returns, or the sound stays silent.
zsnd::Channel* zCFModModule::StartHandle(zSSoundHandle& oHandle, zSSoundChannel* pChannel) {
  zsnd::Sound* pSample = SampleOf(oHandle.m_hSound.Get());
  if (!m_pSystem || !pSample) return nullptr;
  zsnd::Channel* pMixerChannel = nullptr;
  // Started paused, so that volume, loop count and pitch are in place before anything is heard.
  // The -1 lets the mixer pick a free channel.
  if (m_pSystem->playSound(-1, pSample, true, &pMixerChannel) != zsnd::OK || !pMixerChannel) return nullptr;
  pMixerChannel->setVolume(m_fSoundsVolume * oHandle.m_fVolume);
  // The handle's loop count matters only for a sound marked as looping.
  if (oHandle.m_hSound->m_bLoop) pMixerChannel->setLoopCount(oHandle.m_iLoopCount);
  if (oHandle.m_fPitch != 1.0f) {
    float fFrequency = 0.0f;
    pSample->getDefaults(&fFrequency);
    // Pitch scales the sample's own rate: 1.5 on a 44100 Hz sample gives 66150 Hz.
    pMixerChannel->setFrequency(oHandle.m_fPitch * fFrequency);
  }
  oHandle.m_pChannel = pMixerChannel;
  oHandle.m_uGeneration = m_uGeneration;
  unsigned uPlay = 0;
  pMixerChannel->getPlayNumber(&uPlay);
  // The mixer can give the same channel to another sound later, so the pointer alone does not
  // identify this play. The play number does, and IsHandlesPlay compares it.
  oHandle.m_uPlayNumber = uPlay;
  if (pChannel) *pChannel = zSSoundChannel{pMixerChannel, this};
  // Attached while the channel is still paused, so even a very short sound cannot end unnoticed.
  pMixerChannel->setCallback(&SoundEnded);
  pMixerChannel->setUserData(&oHandle);
  return pMixerChannel;
}

void zCFModModule::PlaySoundEx(zSSoundHandle& oHandle, zSSoundChannel* pChannel) {
  if (zsnd::Channel* pMixerChannel = StartHandle(oHandle, pChannel)) pMixerChannel->setPaused(false);
}

void zCFModModule::PlaySound3d(zSSound3dHandle& oHandle) {
  if (m_bUnavailable) return;
  zsnd::Channel* pMixerChannel = StartHandle(oHandle, nullptr);
  if (!pMixerChannel) return;
  const zsnd::Vector oPosition = ToMixerVector(oHandle.m_vPosition), oVelocity = ToMixerVector(oHandle.m_vVelocity);
  // All 3D values are set before the unpause, so the sound is not heard from a wrong place first.
  pMixerChannel->set3DAttributes(&oPosition, &oVelocity);
  pMixerChannel->set3DMinMaxDistance(oHandle.m_fMinDistance, oHandle.m_fMaxDistance);
  pMixerChannel->set3DPanLevel(1.0f);
  pMixerChannel->set3DSpread(0.0f);
  pMixerChannel->setPaused(false);
}

bool zCFModModule::IsHandlesPlay(const zSSoundHandle& oHandle) const {
  unsigned uPlay = 0;
  // A handle that stored play number 17 answers false once its channel reports 18, because another
  // sound has taken the channel over.
  return static_cast<const zsnd::Channel*>(oHandle.m_pChannel)->getPlayNumber(&uPlay) == zsnd::OK &&
         uPlay == oHandle.m_uPlayNumber;
}

bool zCFModModule::SetHandleVolume(zSSoundHandle& oHandle, zFloat fVolume) {
  if (m_bUnavailable || IsInvalidHandle(oHandle)) return false;
  // The value goes to the channel only. The handle's m_fVolume stays, so its next start uses the
  // old volume again.
  SetChannelVolume(oHandle.m_pChannel, fVolume);
  return true;
}

bool zCFModModule::StopHandle(zSSoundHandle& oHandle) {
  if (m_bUnavailable || IsInvalidHandle(oHandle)) return false;
  StopChannel(oHandle.m_pChannel);
  return true;
}

void zCFModModule::ReleaseHandle(zSSoundHandle& oHandle) {
  // The nodes are let go even when the handle is invalid; only the channel is left alone then.
  oHandle.m_lAttachedNodes.Clear();
  if (IsInvalidHandle(oHandle)) return;
  auto* pMixerChannel = static_cast<zsnd::Channel*>(oHandle.m_pChannel);
  void* pUserData = nullptr;
  // Only the handle that started the sound is told of its end: a copy let go leaves it told.
  if (pMixerChannel && pMixerChannel->getUserData(&pUserData) == zsnd::OK && pUserData == &oHandle) {
    pMixerChannel->setCallback(nullptr);
    pMixerChannel->setUserData(nullptr);
  }
}

bool zCFModModule::SetHandle3dPosition(zSSound3dHandle& oHandle, const zCVec3& vPosition) {
  if (m_bUnavailable || IsInvalidHandle(oHandle)) return false;
  // SoundEnded clears the channel of a sound that ended, and moving such a handle still answers
  // true.
  if (auto* pMixerChannel = static_cast<zsnd::Channel*>(oHandle.m_pChannel)) {
    // The zero velocity replaces the one PlaySound3d gave the channel, so a sound moved this way
    // has no Doppler shift of its own.
    const zsnd::Vector oPosition = ToMixerVector(vPosition), oVelocity{};
    pMixerChannel->set3DAttributes(&oPosition, &oVelocity);
  }
  return true;
}

bool zCFModModule::SetHandle3dDistances(zSSound3dHandle& oHandle, zFloat fMinDistance, zFloat fMaxDistance) {
  // As with the position, the new distances reach the channel but are not stored in the handle.
  if (m_bUnavailable || IsInvalidHandle(oHandle)) return false;
  if (auto* pMixerChannel = static_cast<zsnd::Channel*>(oHandle.m_pChannel))
    pMixerChannel->set3DMinMaxDistance(fMinDistance, fMaxDistance);
  return true;
}

// --- Musics

bool zCFModModule::LoadMusic(zCMusic* pMusic, const zCString& sPath) {
  if (m_bUnavailable || !m_pSystem || !m_pMusicGroup || !pMusic) return false;
  if (!zIsFile(sPath) || zIsDirectory(sPath)) return false;
  const zsnd::Mode uMode =
      zsnd::MODE_SOFTWARE | zsnd::MODE_2D | (pMusic->m_bLoop ? zsnd::MODE_LOOP_NORMAL : zsnd::MODE_LOOP_OFF);
  zsnd::Sound* pStream = nullptr;
  // A file the mixer cannot recognise fails here, before the music has been changed or listed.
  if (m_pSystem->createStream(sPath.GetText(), uMode, &pStream) != zsnd::OK || !pStream) return false;
  pStream->setSoundGroup(m_pMusicGroup);
  unsigned uLength = 0;
  pStream->getLength(&uLength, zsnd::TIMEUNIT_MS);
  // Milliseconds to seconds: 184500 becomes 184.5.
  pMusic->m_fLength = zFloat(uLength) * 0.001f;
  // The record belongs to the music from here; ReleaseMusic or ForgetLoadedResources deletes it.
  // It has no channel until PlayMusic.
  pMusic->m_pNativeData = new zSMusicStream{pStream, nullptr, 0};
  m_apLoadedMusics.Append(pMusic);
  return true;
}

void zCFModModule::ReleaseMusic(zCMusic* pMusic) {
  if (m_bUnavailable || !pMusic) return;
  zUInt uIndex = 0;
  if (m_apLoadedMusics.Find(pMusic, &uIndex)) m_apLoadedMusics.RemoveAt(uIndex);
  if (zSMusicStream* pStream = StreamOf(pMusic)) {
    // The stream is reached through the record, so it is released before the record is deleted.
    if (pStream->m_pStream) pStream->m_pStream->release();
    delete pStream;
  }
  pMusic->m_pNativeData = nullptr;
}

// Called by Stop just before it closes the mixer. Samples and streams are not released here, since
// they go with the mixer, but the stream records were made by LoadMusic with new and have to be
// deleted.
void zCFModModule::ForgetLoadedResources() {
  for (zCSound* pSound : m_apLoadedSounds) pSound->m_pNativeData = nullptr;
  m_apLoadedSounds.Clear();
  for (zCMusic* pMusic : m_apLoadedMusics) {
    delete StreamOf(pMusic);
    pMusic->m_pNativeData = nullptr;
  }
  m_apLoadedMusics.Clear();
}

zUInt32 zCFModModule::FindMusic(zCMusic* pMusic, zUInt32) {
  if (m_bUnavailable) return 0;
  zUInt uIndex = 0;
  // With three loaded musics, an answer of 3 means not found. An unavailable module answers 0.
  return m_apLoadedMusics.Find(pMusic, &uIndex) ? zUInt32(uIndex) : zUInt32(m_apLoadedMusics.GetCount());
}

void zCFModModule::PlayMusic(zCMusic* pMusic) {
  zSMusicStream* pStream = StreamOf(pMusic);
  if (m_bUnavailable || !m_pSystem || !pStream || !pStream->m_pStream) return;
  zsnd::Channel* pChannel = nullptr;
  // Starts unpaused, unlike StartHandle: there is nothing to set before it is heard.
  if (m_pSystem->playSound(-1, pStream->m_pStream, false, &pChannel) != zsnd::OK || !pChannel) return;
  // Setting this after the start is early enough, because ends are raised only inside the mixer's
  // update.
  pChannel->setCallback(&MusicEnded);
  pChannel->setUserData(pMusic);
  pStream->m_pChannel = pChannel;
}

void zCFModModule::PauseMusic(zCMusic* pMusic, bool bPaused) {
  zSMusicStream* pStream = StreamOf(pMusic);
  // Acts on the current play only: a pause asked for while no channel plays is not remembered, and
  // PlayMusic starts unpaused.
  if (!m_bUnavailable && pStream && pStream->m_pChannel) pStream->m_pChannel->setPaused(bPaused);
}

void zCFModModule::SetMusicVolume(zCMusic* pMusic, zFloat fVolume) {
  zSMusicStream* pStream = StreamOf(pMusic);
  // Also for the current channel alone; PlayMusic does not carry the volume over to the next one.
  if (!m_bUnavailable && pStream && pStream->m_pChannel) pStream->m_pChannel->setVolume(fVolume);
}

void zCFModModule::StopMusic(zCMusic* pMusic) {
  zSMusicStream* pStream = StreamOf(pMusic);
  // Unlike StopChannel this leaves the callback attached, so an end raised by the stop reaches
  // MusicEnded, which clears m_pChannel and calls OnEnded.
  if (!m_bUnavailable && pStream && pStream->m_pChannel) pStream->m_pChannel->stop();
}
