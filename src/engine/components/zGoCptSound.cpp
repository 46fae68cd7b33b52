/*
 * Plays a game object's sound effects and music through the current audio module. Registering
 * binds the resource and unregistering releases it; a play that finds no bound resource returns
 * without effect. A sound play must first pass a time gate on the scene clock, then fills the
 * caller's handle or a temporary one, draws a pitch and passes the handle to the module. Music
 * instead keeps its playing state in the resource itself, and the module is called only when there
 * is native data to stream.
 */
#include "engine/components/zGoCptSound.h"

#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"

namespace {

// One state for every sound component in the process, so that two components never play the same
// run of pitches in step.
constexpr zUInt32 kFirstPitchState = 1;
zUInt32 g_uPitchState = kFirstPitchState;

// A linear congruential step that wraps at 32 bits. Bits 16 to 30 give 0 to 32767, so the result
// runs from 0 to 1 with both ends possible. From state 1 the new state is 2745024, the bits give
// 41 and the draw is about 0.00125.
zFloat NextPitchDraw() {
  g_uPitchState = g_uPitchState * 214013u + 2531011u;
  return zFloat((g_uPitchState >> 16) & 0x7fff) / 32767.0f;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Sound

Z_MEMBER_LIST(zCGoCptSound,
  Z_SAVED(m_oSoundRef),
  zSince(1, Z_SAVED(m_fGaspDuration)),
  zSince(1, Z_SAVED(m_fVolumeMultiplier)),
  zSince(3, Z_SAVED(m_fRadiusMin)),
  zSince(3, Z_SAVED(m_fRadiusMax)),
  zSince(4, Z_SAVED(m_fPitchMean)),
  zSince(4, Z_SAVED(m_fPitchBias)),
  zSince(2, zOnlyBefore(6, Z_DROPPED(bool, "m_bLoopPlayOnStart"))),
  zSince(5, Z_SAVED(m_oFade)),
  zSince(7, Z_SAVED(m_b2d)),
  zSince(8, Z_SAVED(m_bCanLoop)))

void zCGoCptSound::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Sound component"_zl);
  meta->SetIcon("@ui\\speaker-yellow.png"_zl);
  // The minor equals the highest gate in the member list; a new saved field needs the next minor
  // here and a matching gate there.
  meta->SetVersion(1, 8);
  zDeclareMemberList(meta, GetMemberList());
}

zCGoCptSound::~zCGoCptSound() { m_oHandle.Release(); }

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptSound, "a sound component's data is damaged or cut short")

void zCGoCptSound::ResetPitchGenerator() { g_uPitchState = kFirstPitchState; }

void zCGoCptSound::Register() {
  zCGoComponent::Register();
  AcquireSound();
}

void zCGoCptSound::Unregister() {
  m_oSoundRef.Release();
  zCGoComponent::Unregister();
}

void zCGoCptSound::Start() {
  zCGoComponent::Start();
  m_fLastPlayTime = 0.0f;
}

void zCGoCptSound::AcquireSound() {
  if (m_oSoundRef.IsNull()) return;
  zUInt32 flags = zRESOURCE_DEFAULT_FLAGS;
  flags = m_b2d ? flags | zSOUND_LOAD_2D : flags & ~zSOUND_LOAD_2D;
  // Both load bits are set or cleared explicitly, so the default flags cannot decide them.
  flags = m_bCanLoop ? flags | zSOUND_LOAD_LOOP : flags & ~zSOUND_LOAD_LOOP;
  m_oSoundRef.Bind(flags);
}

void zCGoCptSound::Set2d(bool value) {
  // Unregistered, the value is only stored: the next Register builds the load flags from it.
  if (!IsRegistered() || value == m_b2d) {
    m_b2d = value;
    return;
  }
  m_oSoundRef.Release();
  m_b2d = value;
  AcquireSound();
}

void zCGoCptSound::SetCanLoop(bool value) {
  if (!IsRegistered() || value == m_bCanLoop) {
    m_bCanLoop = value;
    return;
  }
  m_oSoundRef.Release();
  m_bCanLoop = value;
  AcquireSound();
}

zFloat zCGoCptSound::SceneTime() const { return m_pScene ? m_pScene->m_oTime.m_fTime : 0.0f; }

// With a gasp of 0.25, a play at 1.0 is taken, one at 1.2 is dropped and one at 1.25 passes. A
// dropped play leaves the last time alone, so repeated requests do not lengthen the wait.
bool zCGoCptSound::TakePlayTime() {
  const zFloat now = SceneTime();
  // The very first play of a scene comes at time 0 with no play before it: it must be heard.
  if (!(now == 0.0f && m_fLastPlayTime == 0.0f) && now - m_fLastPlayTime < m_fGaspDuration) return false;
  m_fLastPlayTime = now;
  return true;
}

void zCGoCptSound::FillPitchAndLoop(zSSoundHandle& handle, zInt32 loopCount) {
  const zFloat low = m_fPitchMean - m_fPitchBias;
  const zFloat high = m_fPitchMean + m_fPitchBias;
  // With mean 1, bias 0.1 and a draw of 0.25, the pitch is 0.9 + 0.25 * 0.2 = 0.95. A bias of 0
  // gives the mean but still advances the shared generator.
  handle.m_fPitch = low + NextPitchDraw() * (high - low);
  handle.m_iLoopCount = loopCount;
}

void zCGoCptSound::Play(zSSoundHandle* handle, zInt32 loopCount) {
  zCSound* sound = m_oSoundRef.Peek();
  // The sound is tested first, so a play without one does not use up the gasp interval.
  if (!sound || !TakePlayTime()) return;
  zSSoundHandle local;
  zSSoundHandle& played = handle ? *handle : local;
  played.Set(sound, m_fVolumeMultiplier);
  FillPitchAndLoop(played, loopCount);
  if (zIAudioModule* module = zGetAudioModule()) module->PlaySound(played);
  // Only the temporary handle is released; a handle given by the caller stays filled for the
  // caller to control.
  local.Release();
}

void zCGoCptSound::PlayAt(zSSound3dHandle* handle, const zCVec3& position, zInt32 loopCount) {
  zCSound* sound = m_oSoundRef.Peek();
  if (!sound || !TakePlayTime()) return;
  zSSound3dHandle local;
  zSSound3dHandle& played = handle ? *handle : local;
  played.Set(sound, position, m_fVolumeMultiplier, m_fRadiusMin, m_fRadiusMax);
  FillPitchAndLoop(played, loopCount);
  // Just the two durations are copied; whatever else the handle's fade holds is left as Set made
  // it.
  played.m_oFade.m_fInDuration = m_oFade.m_fInDuration;
  played.m_oFade.m_fOutDuration = m_oFade.m_fOutDuration;
  if (zIAudioModule* module = zGetAudioModule()) module->PlaySound3d(played);
  local.Release();
}

// ---------------------------------------------------------------------------------------------------
// Music

Z_MEMBER_LIST(zCGoCptMusic,
  Z_SAVED(m_oMusicRef),
  Z_FIELD(m_fVolumeMultiplier, 0x21593ed, "Volume multiplier"),
  Z_PROPERTY(UIGetMusicRef, UISetMusicRef, 0x21593f1, "Music"))

void zCGoCptMusic::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Music component"_zl);
  meta->SetIcon("@ui\\music-orange.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCGoCptMusic, "a music component's data is damaged or cut short")

void zCGoCptMusic::Register() {
  zCGoComponent::Register();
  if (!m_oMusicRef.IsNull()) m_oMusicRef.Bind();
}

void zCGoCptMusic::Unregister() {
  m_oMusicRef.Release();
  zCGoComponent::Unregister();
}

void zCGoCptMusic::Play() {
  zCMusic* music = m_oMusicRef.Peek();
  if (!music) return;
  // The flags are set even when nothing can be streamed, so IsPlaying reports what was asked for,
  // not what the module does.
  music->m_bPlaying = true;
  music->m_bPaused = false;
  music->m_bEnded = false;
  zIAudioModule* module = zGetAudioModule();
  const bool streaming = music->m_pNativeData != nullptr && module;
  if (streaming) module->PlayMusic(music);
  music->m_fVolume = m_fVolumeMultiplier;
  if (streaming) module->SetMusicVolume(music, m_fVolumeMultiplier);
}

void zCGoCptMusic::Stop() {
  zCMusic* music = m_oMusicRef.Peek();
  if (!music) return;
  zIAudioModule* module = zGetAudioModule();
  if (music->m_pNativeData && module) module->StopMusic(music);
  music->m_bPlaying = false;
  music->m_bPaused = false;
}

bool zCGoCptMusic::IsPlaying() const {
  const zCMusic* music = m_oMusicRef.Peek();
  return music && music->m_bPlaying;
}

void zCGoCptMusic::UISetMusicRef(const zCTResourceRef<zCMusic>& ref) {
  Unregister();
  // The assignment takes the names, the class and the null flag and lets the held music go.
  m_oMusicRef = ref;
  Register();
}
