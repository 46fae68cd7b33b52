#include "game/records/zVhLocalSettings.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zFiles.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zEngine.h"
#include "engine/audio/zAudioModule.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/zRenderSettings.h"
#include "game/records/zSaveFolder.h"

#include <cerrno>
#include <algorithm>

namespace {

zIVhSpeechGroup* g_pSpeechGroup = nullptr;

}  // namespace

zIVhSpeechGroup* zVhSetSpeechGroup(zIVhSpeechGroup* pGroup) {
  zIVhSpeechGroup* old = g_pSpeechGroup;
  g_pSpeechGroup = pGroup;
  return old;
}

Z_MEMBER_LIST(zCVhLocalSettings,
  // Files of version 5 and older were written when player files were text: they keep being read as
  // text until the main menu's player scan rewrites them.
  zSinceOrCleared(6, Z_FIELD(m_bPlayerSaveBinary, 0, "Player save binary")),
  Z_FIELD(m_sLastPlayer, 0, "Last player"),
  zSince(1, Z_FIELD(m_fSfxVolume, 0, "Sfx volume")),
  zSince(1, Z_FIELD(m_fMusicVolume, 0, "Music volume")),
  zSince(5, Z_FIELD(m_fSpeechVolume, 0, "Speech volume")),
  zSince(2, Z_FIELD(m_bVSync, 0, "Vertical sync")),
  zSince(2, Z_FIELD(m_bShadow, 0, "Shadow")),
  // Version 3 alone stored one more flag after the shadows; it meant nothing later.
  zSince(3, zOnlyBefore(4, Z_DROPPED(bool, ""))),
  // Saved without a name of its own: its two values one level deeper.
  zSince(4, Z_FIELD(m_u2Resolution, 0, "Resolution")),
  zSince(4, Z_FIELD(m_sDisplayAdapterName, 0, "Display adapter")))
Z_SERIALIZE_MEMBER_LIST_WHOLE_ELSE(zCVhLocalSettings, [](zISerializer& loader, zCVhLocalSettings&) {
  // The game goes on with the settings it held (the defaults at start) and says why.
  zReportDamagedInput(loader, "the local settings are damaged or cut short");
})

void zCVhLocalSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul Local Settings"_zl);
  meta->SetVersion(1, 6);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhLocalSettings::ResetToDefaults() {
  const bool binary = m_bPlayerSaveBinary;
  *this = zCVhLocalSettings();
  m_bPlayerSaveBinary = binary;
}

void zVhGetLocalSettingsPath(zCString& out) {
  zGetSaveFolder(out);
  out.Append("LocalSettings.sav");
}

bool zCVhLocalSettings::Load() {
  zCString path;
  zVhGetLocalSettingsPath(path);
  const zCString shown = zShownPath(path);
  if (zIsDirectory(path)) {
    zLogF(zSLogLevel::Error, "%s is a folder, not the settings; the default settings stand", shown.GetText());
    return false;
  }
  // No file is the first start: nothing to tell.
  if (!zIsFile(path)) return false;
  zCString bytes;
  errno = 0;
  if (!zReadWholeFile(path, bytes)) {
    zLogF(zSLogLevel::Error, "%s cannot be read (%s); the default settings stand", shown.GetText(), zDescribeReadError(errno));
    return false;
  }
  zCString what;
  {
    // One line for the file, with what became of it, whatever the loader found.
    zCLoadReportsMuted muted;
    if (LoadFromMemory(bytes.GetText(), bytes.GetLength(), shown.GetText())) return true;
    what = muted.GetFirstReport();
  }
  // Set aside rather than saved over at the next change of an option: it is the player's file.
  zCString fate;
  zVhSetDamagedFileAside(path, fate);
  zLogF(zSLogLevel::Error, "%s: %s; the file %s; the default settings stand", shown.GetText(),
        what.IsEmpty() ? "is no settings file" : what.GetText(), fate.GetText());
  return false;
}

bool zCVhLocalSettings::LoadFromMemory(const void* pData, zSize uSize, zSz shownName) {
  return zLoadSaveFromMemory(pData, uSize, this, false, shownName);
}

bool zCVhLocalSettings::Save() {
  zCString folder;
  zGetSaveFolder(folder);
  if (!zCreateDirectoryPath(folder, false)) return false;
  zCString path;
  zVhGetLocalSettingsPath(path);
  return zWriteSaveFile(path.GetText(), this, false);
}

void zCVhLocalSettings::SetSpeechVolume(zFloat fVolume) {
  m_fSpeechVolume = fVolume;
  if (g_pSpeechGroup && zGetAudioModule()) g_pSpeechGroup->SetSpeechGroupVolume(std::clamp(fVolume, 0.0f, 1.0f));
}

void zCVhLocalSettings::SetSfxVolume(zFloat fVolume) {
  m_fSfxVolume = fVolume;
  if (zIAudioModule* audio = zGetAudioModule()) audio->SetSoundsVolume(fVolume);
}

void zCVhLocalSettings::SetMusicVolume(zFloat fVolume) {
  m_fMusicVolume = fVolume;
  if (zIAudioModule* audio = zGetAudioModule()) audio->SetMusicsVolume(fVolume);
}

void zCVhLocalSettings::SetShadow(bool bShadow) {
  m_bShadow = bShadow;
  if (auto* engine = dynamic_cast<zGlEngine*>(zGetEngine())) engine->SetShadowsEnabled(bShadow);
}

void zCVhLocalSettings::SetVSync(bool bVSync) {
  m_bVSync = bVSync;
  // The window engine applies it at the next frame.
  g_oRenderSettings.m_bVerticalSync = bVSync ? 1 : 0;
}
