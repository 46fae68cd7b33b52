/*
 * Implements the sound handles and the shared base of the audio modules. A handle forwards its
 * calls to a module: Play and SetPosition use the one stored in the handle, the other operations
 * ask for the current one. Start and Stop each draw a new run number from a count shared by all
 * modules, and a handle whose channel carries an older number is then refused as invalid. The base
 * versions of most operations do nothing or report failure, and back ends override what they
 * support.
 */
#include "engine/audio/zAudioModule.h"

#include "common/reflection/zSerializer.h"
#include "engine/app/zLanguage.h"
#include "engine/app/zLanguageListeners.h"

namespace {

// Not owned: the module's constructor sets it and its destructor clears it, so it can be null
// early and late in the program.
zIAudioModule* g_pAudioModule = nullptr;
zUInt32 g_uLastGeneration = 0;

// Start and Stop both build the listener here, so that the one removed has the same object and
// function as the one added.
zSLanguageChangeListener LanguageListener(zIAudioModule* pModule) {
  return zSLanguageChangeListener{pModule, &zIAudioModule::OnLanguageChanged};
}

}  // namespace

zIAudioModule* zGetAudioModule() { return g_pAudioModule; }

// --- Fades

void zSSoundFade::SetInDuration(zFloat fDuration) { m_fInDuration = fDuration > 0.0f ? fDuration : -1.0f; }

// Testing for above 0 also turns a NaN into -1.0.
void zSSoundFade::SetOutDuration(zFloat fDuration) { m_fOutDuration = fDuration > 0.0f ? fDuration : -1.0f; }

// The fade is not reflected, so it has no member list.
bool zSSoundFade::Serialize(zISerializer& serializer) {
  if (!zSerializeFloatMember(serializer, m_fInDuration, "fInDuration")) return false;
  if (!zSerializeFloatMember(serializer, m_fOutDuration, "fOutDuration")) return false;
  SetInDuration(m_fInDuration);
  SetOutDuration(m_fOutDuration);
  return true;
}

// --- Sound handles

zSSoundHandle::zSSoundHandle() : m_pModule(zGetAudioModule()) {}

zSSoundHandle::zSSoundHandle(zCSound* pSound) : m_pModule(zGetAudioModule()), m_hSound(pSound) {}

// Stamps the channel with the module's present run; with the default 0 it would count as invalid
// once the module has started.
zSSoundHandle::zSSoundHandle(zCSound* pSound, void* pChannel)
    : m_pModule(zGetAudioModule()),
      m_hSound(pSound),
      m_pChannel(pChannel),
      m_uGeneration(m_pModule ? m_pModule->m_uGeneration : 0) {}

zSSoundHandle::zSSoundHandle(zIAudioModule* pModule, zCSound* pSound) : m_pModule(pModule), m_hSound(pSound) {}

// Written out to leave out m_lAttachedNodes, since a node of an intrusive list can belong to one
// list only. A new field must be added both here and in the assignment below.
zSSoundHandle::zSSoundHandle(const zSSoundHandle& other)
    : m_pModule(other.m_pModule),
      m_hSound(other.m_hSound),
      m_pChannel(other.m_pChannel),
      m_uGeneration(other.m_uGeneration),
      m_uPlayNumber(other.m_uPlayNumber),
      m_fVolume(other.m_fVolume),
      m_fPitch(other.m_fPitch),
      m_iLoopCount(other.m_iLoopCount),
      m_oFade(other.m_oFade),
      m_bPlaying(other.m_bPlaying),
      m_bPauseAsked(other.m_bPauseAsked),
      m_bPaused(other.m_bPaused) {}

// The channel held before is replaced without a word to the module, so call Stop first if its
// sound should end. Nodes attached to this handle stay attached.
zSSoundHandle& zSSoundHandle::operator=(const zSSoundHandle& other) {
  m_pModule = other.m_pModule;
  m_hSound = other.m_hSound;
  m_pChannel = other.m_pChannel;
  m_uGeneration = other.m_uGeneration;
  m_uPlayNumber = other.m_uPlayNumber;
  m_fVolume = other.m_fVolume;
  m_fPitch = other.m_fPitch;
  m_iLoopCount = other.m_iLoopCount;
  m_oFade = other.m_oFade;
  m_bPlaying = other.m_bPlaying;
  m_bPauseAsked = other.m_bPauseAsked;
  m_bPaused = other.m_bPaused;
  return *this;
}

zSSoundHandle::~zSSoundHandle() { Release(); }

bool zSSoundHandle::IsPlaying() const {
  const zIAudioModule* pModule = zGetAudioModule();
  return m_pChannel && pModule && !pModule->IsInvalidHandle(*this);
}

void zSSoundHandle::Play() {
  // A handle built while no module existed stores null and stays silent, even if a module is
  // created later.
  if (m_pModule) m_pModule->PlaySound(*this);
}

void zSSoundHandle::SetFade(const zSSoundFade& oFade) {
  // Bypasses the setters, so a 0 is kept as 0; HasFadeIn and HasFadeOut still read it as no fade.
  m_oFade.m_fInDuration = oFade.m_fInDuration;
  m_oFade.m_fOutDuration = oFade.m_fOutDuration;
}

bool zSSoundHandle::SetVolume(zFloat fVolume) {
  if (!m_pChannel) return false;
  zIAudioModule* pModule = zGetAudioModule();
  if (!pModule || !pModule->SetHandleVolume(*this, fVolume)) return false;
  m_fVolume = fVolume;
  return true;
}

bool zSSoundHandle::Stop() {
  if (!m_pChannel) return true;
  zIAudioModule* pModule = zGetAudioModule();
  const bool bAnswer = pModule && pModule->StopHandle(*this);
  // Cleared only after the module has seen it, and even when the module answered false; a second
  // Stop therefore returns true at once.
  m_pChannel = nullptr;
  m_hSound.Release();
  return bAnswer;
}

void zSSoundHandle::Release() {
  // A handle may outlive every module (a static owner destroyed at exit): there is then nothing to
  // detach it from.
  if (zIAudioModule* pModule = zGetAudioModule()) pModule->ReleaseHandle(*this);
  m_hSound.Release();
}

void zSSoundHandle::Set(zCSound* pSound, zFloat fVolume) {
  m_hSound = pSound;
  m_fVolume = fVolume;
}

void zSSound3dHandle::Play() {
  // Hides the base Play and does not override it: a call through a zSSoundHandle reference runs
  // PlaySound, without the 3D data.
  if (m_pModule) m_pModule->PlaySound3d(*this);
}

bool zSSound3dHandle::SetPosition(const zCVec3& vPosition) {
  // Nothing is stored without a channel, so the starting position has to come from Set or the
  // field itself.
  if (!m_pChannel) return false;
  const bool bAnswer = m_pModule && m_pModule->SetHandle3dPosition(*this, vPosition);
  m_vPosition = vPosition;
  return bAnswer;
}

bool zSSound3dHandle::SetDistances(zFloat fMinDistance, zFloat fMaxDistance) {
  if (!m_pChannel) return false;
  zIAudioModule* pModule = zGetAudioModule();
  const bool bAnswer = pModule && pModule->SetHandle3dDistances(*this, fMinDistance, fMaxDistance);
  // Kept even when the module refuses, so these fields tell what was last asked for, not what the
  // channel uses.
  m_fMinDistance = fMinDistance;
  m_fMaxDistance = fMaxDistance;
  return bAnswer;
}

void zSSound3dHandle::Set(zCSound* pSound, const zCVec3& vPosition, zFloat fVolume, zFloat fMinDistance,
                          zFloat fMaxDistance) {
  m_hSound = pSound;
  m_fVolume = fVolume;
  m_fMinDistance = fMinDistance;
  m_fMaxDistance = fMaxDistance;
  m_vPosition = vPosition;
  // Clears what a reused handle had from its previous sound; channel, pitch, loop count and fade
  // are left as they were.
  m_vVelocity = zCVec3();
}

void zCSound::Play() {
  // Leaving the scope releases the handle.
  zSSoundHandle oHandle(this);
  if (zIAudioModule* pModule = zGetAudioModule()) pModule->PlaySound(oHandle);
}

// --- The module base

zIAudioModule::zIAudioModule() : m_iLanguage(zInt32(zGetCurrentLanguage())) { g_pAudioModule = this; }

zIAudioModule::~zIAudioModule() {
  // No earlier module is restored: with A built before B, destroying B leaves null, while
  // destroying A first leaves B current.
  if (g_pAudioModule == this) g_pAudioModule = nullptr;
}

void zIAudioModule::Start() {
  // If the first Start draws 1, Stop draws 2 and the next Start 3, so a channel stamped 1 never
  // matches again.
  m_uGeneration = ++g_uLastGeneration;
  zAddLanguageChangeListener(LanguageListener(this), zGetLanguageChangeListenerCount());
}

void zIAudioModule::Stop() {
  // Renewed here too, so that handles already count as invalid while the module is stopped.
  m_uGeneration = ++g_uLastGeneration;
  zRemoveLanguageChangeListener(LanguageListener(this));
  m_aiLanguages.Clear();
}

void zIAudioModule::SetSoundsVolume(zFloat fVolume) { m_fSoundsVolume = fVolume; }

void zIAudioModule::SetMusicsVolume(zFloat fVolume) { m_fMusicsVolume = fVolume; }

void zIAudioModule::SetListener(const zCVec3& vPosition, const zCVec3& vForward, const zCVec3& vUp,
                                const zCVec3& vVelocity) {
  m_vListenerPosition = vPosition;
  m_vListenerForward = vForward;
  m_vListenerUp = vUp;
  m_vListenerVelocity = vVelocity;
}

void zIAudioModule::SetLanguage(zInt32 iLanguage) {
  if (iLanguage == m_iLanguage) return;
  if (m_aiLanguages.Find(iLanguage, nullptr)) m_iLanguage = iLanguage;
}

// Defaults for a back end that lacks an operation: boolean ones answer false, so a missing
// LoadSound counts as a failed load, unlike in the null module. PlaySoundEx, SetChannelVolume and
// StopChannel have no default and must be written.
zFloat zIAudioModule::GetSoundLength(zCSound*) { return 0.0f; }
void zIAudioModule::PlaySound(zSSoundHandle&) {}
bool zIAudioModule::SetHandleVolume(zSSoundHandle&, zFloat) { return false; }
bool zIAudioModule::StopHandle(zSSoundHandle&) { return false; }
void zIAudioModule::ReleaseHandle(zSSoundHandle&) {}
bool zIAudioModule::SetHandle3dPosition(zSSound3dHandle&, const zCVec3&) { return false; }
bool zIAudioModule::SetHandle3dDistances(zSSound3dHandle&, zFloat, zFloat) { return false; }
bool zIAudioModule::LoadSound(zCSound*, const zCString&) { return false; }
void zIAudioModule::ReleaseSound(zCSound*) {}
void zIAudioModule::PlaySound3d(zSSound3dHandle&) {}
void zIAudioModule::SetSoundLoop(zCSound*, bool) {}
zUInt32 zIAudioModule::FindMusic(zCMusic*, zUInt32) { return 0; }
void zIAudioModule::PauseMusic(zCMusic*, bool) {}
void zIAudioModule::SetMusicVolume(zCMusic*, zFloat) {}
bool zIAudioModule::LoadMusic(zCMusic*, const zCString&) { return false; }
void zIAudioModule::ReleaseMusic(zCMusic*) {}
void zIAudioModule::PlayMusic(zCMusic*) {}
void zIAudioModule::StopMusic(zCMusic*) {}

void zIAudioModule::SafePlaySoundEx(zSSoundHandle& oHandle, zSSoundChannel* pChannel) {
  // When the module is unavailable, neither the handle nor the channel record is touched, so the
  // caller should pass a record whose channel is null.
  if (!m_bUnavailable) PlaySoundEx(oHandle, pChannel);
}

bool zIAudioModule::SafeSetChannelVolume(void* pChannel, zFloat fVolume) {
  if (m_bUnavailable) return false;
  SetChannelVolume(pChannel, fVolume);
  // True means only that the call was passed on, since SetChannelVolume reports nothing back.
  return true;
}

zFloat zIAudioModule::SafeGetSoundLength(zCSound* pSound) { return m_bUnavailable ? 0.0f : GetSoundLength(pSound); }

void zIAudioModule::OnLanguageChanged(void*, zUInt32 uOldLanguage, zUInt32 uNewLanguage) {
  zIAudioModule* pModule = zGetAudioModule();
  // A module set to a language of its own keeps it: on a change from 1 to 2, a module at 1 is
  // asked to follow and one at 3 is left alone. The listener's object is ignored in favour of the
  // current module.
  if (pModule && pModule->m_iLanguage == zInt32(uOldLanguage)) pModule->SetLanguage(zInt32(uNewLanguage));
}

zCString zCNullAudioModule::GetName() const { return GetStaticClassInfo(); }
