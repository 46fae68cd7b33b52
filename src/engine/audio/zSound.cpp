/*
 * Ties sound and music resources to the current audio module. A load first works out the play
 * flags, then gives the module the file's path; Unload hands the module's data back and clears the
 * loaded state. m_bDefaultContent links the two: a cooked load that fails sets it, one that works
 * clears it, and Unload calls the module only when it is clear. The music controls keep their own
 * state whether or not the music is loaded, and pass a change on only while m_pNativeData is set.
 */
#include "engine/audio/zSound.h"

#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/files/zTextStream.h"
#include "engine/audio/zAudioModule.h"
#include "platform/audio/zsndCodec.h"

#include <cstdio>

namespace {

zCTResourceManager<zCSound> g_oSounds;
zCTResourceManager<zCMusic> g_oMusics;

// The name is returned by reference, so a resource without a stream needs an object that outlives
// the call; the static serves for that.
const zCString& StreamName(const zIResource& resource) {
  static const zCString kNone;
  return resource.GetStream() ? resource.GetStream()->m_sName : kNone;
}

const zCString& SourcePath(const zIResource& resource) {
  static const zCString kNone;
  return resource.GetStream() ? resource.GetStream()->m_sFilePath : kNone;
}

// A load that worked clears the default-content flag that an earlier try of the same load (a
// cooked copy that failed before it was rebuilt) set: with the flag left, Unload would never give
// the module's data back, and the module would keep listing a resource that is gone.
bool Loaded(zIResource& resource, bool ok) {
  if (ok) resource.m_bDefaultContent = 0;
  return ok;
}

}  // namespace

void zGetSound(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 flags) {
  zGetResource(path, g_oSounds, flags, handle);
}

void zGetMusic(zCResourceHandle& handle, const zCResourceRef& path, zUInt32 flags) {
  zGetResource(path, g_oMusics, flags, handle);
}

// Nothing of the source reaches a shell or another program, and the process's current folder is
// never touched: the conversion runs here, and the target appears whole or not at all.
bool zConvertSoundSource(const zCString& sSource, const zCString& sTarget) {
  // An Ogg source needs no second encoding, which would lose quality again. The file test comes
  // first, so a missing source returns before the copy can touch the target.
  if (sSource.GetLength() >= 4 && sSource.EndsWithNoCase(".ogg"_zl)) {
    if (!zIsFile(sSource)) return false;
    return zCopyFile(sSource, sTarget, true);
  }
  return zsnd::EncodeOggVorbis(sSource.GetText(), sTarget.GetText());
}

// --- Sounds

void zCSound::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Sound"_zl);
  meta->SetIcon("@ui\\speaker-yellow.png"_zl);
  zRegisterResourceFilePattern("*.mp3;*.wav;*.ogg"_zl, meta);
  zRefuseResourceCopies<zCSound>(meta);
}

void zCSound::ReadFlags() {
  const zCString& sName = StreamName(*this);
  // Either origin is enough: "wind~L~2D.wav" loops and plays without position even with no load
  // flags, and zSOUND_LOAD_LOOP loops a sound whose name has no marker.
  m_bLoop = (m_uLoadFlags & zSOUND_LOAD_LOOP) != 0 || sName.Contains("~L"_zl);
  m_b2d = (m_uLoadFlags & zSOUND_LOAD_2D) != 0 || sName.Contains("~2D"_zl);
}

bool zCSound::LoadFromSource() {
  // The flags are set before the module is handed the sound, so they are current for this load.
  ReadFlags();
  zIAudioModule* pModule = zGetAudioModule();
  return Loaded(*this, pModule && pModule->LoadSound(this, SourcePath(*this)));
}

bool zCSound::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  ReadFlags();
  zIAudioModule* pModule = zGetAudioModule();
  if (Loaded(*this, pModule && pModule->LoadSound(this, cookedPath))) return true;
  // From here Unload skips the module, since this load gave it nothing to release.
  MakeDefault();
  return false;
}

void zCSound::BuildCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  zConvertSoundSource(SourcePath(*this), cookedPath);
}

void zCSound::MakeDefault() { m_bDefaultContent = 1; }

zSz zCSound::GetStandInText() const { return "the sound stays silent"; }

void zCSound::Unload() {
  // The loaded and watching states below are reset in either case, even when there is no module to
  // call.
  if (!m_bDefaultContent)
    if (zIAudioModule* pModule = zGetAudioModule()) pModule->ReleaseSound(this);
  m_uLoaded = 0;
  m_uWatching = 0;
}

// --- Musics

void zCMusic::ReadFlags() { m_bLoop = StreamName(*this).Contains("~L"_zl); }

bool zCMusic::LoadFromSource() {
  ReadFlags();
  zIAudioModule* pModule = zGetAudioModule();
  return Loaded(*this, pModule && pModule->LoadMusic(this, SourcePath(*this)));
}

bool zCMusic::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  ReadFlags();
  zIAudioModule* pModule = zGetAudioModule();
  if (Loaded(*this, pModule && pModule->LoadMusic(this, cookedPath))) return true;
  MakeDefault();
  return false;
}

void zCMusic::BuildCookedCopy(zSArchiveStream*, const zCString& cookedPath) {
  zConvertSoundSource(SourcePath(*this), cookedPath);
}

void zCMusic::MakeDefault() { m_bDefaultContent = 1; }

zSz zCMusic::GetStandInText() const { return "the music stays silent"; }

void zCMusic::Unload() {
  if (!m_bDefaultContent)
    if (zIAudioModule* pModule = zGetAudioModule()) pModule->ReleaseMusic(this);
  m_uLoaded = 0;
  m_uWatching = 0;
}

void zCMusic::Play() {
  m_bPlaying = true;
  m_bPaused = false;
  m_bEnded = false;
  // The state above is recorded even for a music that is not loaded; only the module call depends
  // on its data.
  if (m_pNativeData)
    if (zIAudioModule* pModule = zGetAudioModule()) pModule->PlayMusic(this);
}

void zCMusic::Stop() {
  if (m_pNativeData)
    if (zIAudioModule* pModule = zGetAudioModule()) pModule->StopMusic(this);
  // m_bEnded is left alone, so a music that was stopped can be told from one that ran out.
  m_bPaused = false;
  m_bPlaying = false;
}

void zCMusic::Pause(bool bPaused) {
  // Repeating the same state returns here, so the module hears only of changes.
  if (m_bPaused == bPaused) return;
  m_bPaused = bPaused;
  if (m_pNativeData)
    if (zIAudioModule* pModule = zGetAudioModule()) pModule->PauseMusic(this, bPaused);
}

void zCMusic::SetVolume(zFloat fVolume) {
  m_fVolume = fVolume;
  if (m_pNativeData)
    if (zIAudioModule* pModule = zGetAudioModule()) pModule->SetMusicVolume(this, fVolume);
}

void zCMusic::OnEnded() {
  // IsSet also answers true when only the object is set, so the function pointer is tested by
  // itself before the call.
  if (m_oEndCallback.IsSet() && m_oEndCallback.m_pfnCall) m_oEndCallback.m_pfnCall(m_oEndCallback.m_pObject, this);
  m_bEnded = true;
}
