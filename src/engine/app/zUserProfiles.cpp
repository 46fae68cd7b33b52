/*
 * Holds the profile container and moves it between memory and one binary file. EnsureLoaded drives
 * the rest: it tries Load and, if the container is still empty, sets an unreadable file aside,
 * appends a fresh profile and saves. Load and Save share the root name and the member lists, so a
 * change to either affects files already written. Load and AddNew both make the last profile
 * current.
 */
#include "engine/app/zUserProfiles.h"

#include "common/core/zLog.h"
#include "common/core/zStdText.h"
#include "common/core/zUniqueId.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "common/streams/zMemoryStream.h"
#include "common/reflection/zBinaryLoader.h"
#include "common/reflection/zBinarySaver.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/app/zGame.h"
#include "engine/app/zSystemText.h"
#include "platform/files/zsysFiles.h"

#include <cstdio>

namespace {

constexpr zSz kRootName = "UserProfiles";
constexpr zCStringView kFileName = "UserProfiles.zb"_zl;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// zCUserProfile

void zCUserProfile::StaticConstructor(zCMetaClass* meta) { meta->SetVersion(1, 4); }

// The number in zSince is the minor version that brought the field, so a new field needs the next
// number here and in SetVersion above. A file of minor version 2 fills both names but leaves the
// volumes at 100 and 50.
Z_MEMBER_LIST(zCUserProfile,
  Z_SAVED(m_sGUID),
  Z_SAVED(m_sName),
  zSince(1, Z_SAVED(m_sPassword)),
  zSince(2, Z_SAVED(m_sFirstName)),
  zSince(2, Z_SAVED(m_sLastName)),
  zSince(3, Z_SAVED(m_uGlobalSoundVolume)),
  zSince(4, Z_SAVED(m_uGlobalMusicVolume)))
Z_SERIALIZE_MEMBER_LIST(zCUserProfile)

// ---------------------------------------------------------------------------------------------------
// zCLocalGameInfo

Z_MEMBER_LIST(zCLocalGameInfo, Z_SAVED(m_aProfiles))
Z_SERIALIZE_MEMBER_LIST(zCLocalGameInfo)

zCUserProfile* zCLocalGameInfo::GetCurrentProfile() {
  if (m_iCurrentProfile < 0 || zUInt32(m_iCurrentProfile) >= m_aProfiles.GetCount()) return nullptr;
  return &m_aProfiles[zUInt32(m_iCurrentProfile)];
}

zCLocalGameInfo* zGetLocalGameInfo() {
  // A function-local static is built by the first call, so static initialisers in other files may
  // call this whatever order they run in.
  static zCLocalGameInfo s_oInfo;
  return &s_oInfo;
}

namespace {
// Built with the static objects, before the program entry, as the engine's other singletons.
zCLocalGameInfo* const g_pLocalGameInfo = zGetLocalGameInfo();
}  // namespace

void zNewGuidString(zCString& out) {
  zCUniqueId id;
  id.CreateNew();
  out.Clear();
  zAppendUniqueIdText(out, id, true);
}

// ---------------------------------------------------------------------------------------------------
// Loading and saving

namespace zUserProfiles {

zCString GetFolder() {
  zCString folder = zGetAppDataFolder();
  // An empty result is passed on as it is; appending to it would yield a path relative to the
  // working directory.
  if (folder.IsEmpty()) return folder;
  folder.Append("zProject/"_zl);
  return folder;
}

namespace {

zCString FilePath() {
  zCString path = GetFolder();
  if (!path.IsEmpty()) path.Append(kFileName);
  return path;
}

}  // namespace

bool Load(zCLocalGameInfo& container) {
  const zCString path = FilePath();
  if (path.IsEmpty()) return false;
  // Read into a second container: a file that fails half-way changes nothing.
  zCLocalGameInfo read;
  zCBinaryLoader loader;
  loader.SetFreshTarget(&read, zCLocalGameInfo::GetStaticMetaClass());
  if (!loader.OpenFile(path.GetText()) || !loader.SerializeRoot(&read, kRootName)) return false;
  container.m_aProfiles = read.m_aProfiles;
  container.m_uReserved = read.m_uReserved;
  // Three profiles give index 2; an empty array gives -1, which GetCurrentProfile answers with
  // null.
  container.m_iCurrentProfile = zInt32(container.m_aProfiles.GetCount()) - 1;
  return true;
}

bool Save(zCLocalGameInfo& container) {
  const zCString folder = GetFolder();
  if (folder.IsEmpty() || !zCreateDirectoryPath(folder, false)) return false;
  // The whole image is built in memory first, so a failure to serialise returns before the file on
  // disk is touched.
  zCMemoryStream bytes;
  zCBinarySaver saver;
  if (!saver.Open(bytes) || !saver.SerializeRoot(&container, kRootName)) return false;
  saver.CloseFile();
  const zCString path = FilePath();
  return zsys::WritePrivateFileAtomic(path.GetText(), bytes.GetData(), bytes.GetSize());
}

void AddNew(zCLocalGameInfo& container) {
  zCUserProfile& profile = container.m_aProfiles.AppendDefault();
  zNewGuidString(profile.m_sGUID);
  // The answer is ignored: without a login name the profile is still added, with its default name.
  zGetUserName(profile.m_sName);
  container.m_iCurrentProfile = zInt32(container.m_aProfiles.GetCount()) - 1;
}

void EnsureLoaded(zCLocalGameInfo& container) {
  bool loaded = false;
  {
    // Muting lasts only for this block, so it is over before the messages below are logged.
    zCLoadReportsMuted held;
    loaded = Load(container);
  }
  // The test is on the array, not on the load's answer: profiles already in memory survive a
  // failed load, and a file that loads without profiles still gets one.
  if (!container.m_aProfiles.IsEmpty()) return;
  const zCString path = FilePath();
  if (!loaded && !path.IsEmpty() && zIsFile(path)) {
    // The unreadable file may still hold profiles worth recovering by hand.
    zCString aside(path);
    aside.Append(".bad"_zl);
    // Only the latest unreadable file is kept; an earlier one makes room for the move.
    zDeleteFile(aside);
    if (!zMoveFile(path, aside)) {
      zLogF(zSLogLevel::Error, "the unreadable profile file \"%s\" could not be set aside; it is kept",
            path.GetText());
      // Returning without a save protects the file that could not be moved; the container stays
      // empty, so callers must expect a null current profile.
      return;
    }
    zLogF(zSLogLevel::Error, "the profile file \"%s\" could not be read; it was kept as \"%s\"", path.GetText(),
          aside.GetText());
  }
  AddNew(container);
  Save(container);
}

void EnsureLoaded(zIGame& game) {
  if (game.m_pLocalGameInfo) EnsureLoaded(*game.m_pLocalGameInfo);
}

}  // namespace zUserProfiles
