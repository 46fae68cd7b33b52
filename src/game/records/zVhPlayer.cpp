/*
 * Keeps one player's progress in memory and moves it to and from disk. Load sniffs the file's real
 * format, reads it, and on damage falls back to the backup or to the fields read so far; Save
 * turns the file it replaces into that backup. Both depend on m_bDamagedFileInPlace, which carries
 * a failed set-aside from Load to the next Save. The remaining methods read and change the fields
 * behind a shared index check, and the reputation total is cached until a level score changes.
 */
#include "game/records/zVhPlayer.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zFiles.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/app/zStoreLayer.h"
#include "engine/input/zInputModule.h"
#include "game/records/zSaveFolder.h"
#include "game/records/zVhAchievementIds.h"

#include <cerrno>
#include <cstring>
#include <iterator>

namespace {

// The accessor families whose indices are checked; each logs its first refused index only, since
// a caller that passes one bad index usually passes it every frame.
enum EVhPlayerIndexKind : zUInt32 {
  // These values index both arrays in VhPlayerIndexInRange. A new kind goes before
  // kIndexKindCount, with its name at the same place in kNames.
  kIndexLevel,
  kIndexHex,
  kIndexThreat,
  kIndexAiShipThreat,
  kIndexCompanyScreen,
  kIndexHelpScreen,
  kIndexAchievement,
  kIndexBinding,
  kIndexKindCount
};

// True when index is below count, so a count of 0 refuses every index. Callers test this before
// touching an array: GetHexUpgradeLevel(42) with 42 hex kinds logs "hex index 42 is out of range
// (42)" and answers 0.
bool VhPlayerIndexInRange(zUInt32 index, zUInt32 count, EVhPlayerIndexKind kind) {
  if (index < count) return true;
  // One mark per kind, shared by all profiles for the life of the process: a second bad hex index
  // stays silent, a first bad level index is still logged.
  static bool s_abLogged[kIndexKindCount] = {};
  static constexpr zSz kNames[kIndexKindCount] = {"level",          "hex",         "threat",      "AI-ship threat",
                                                  "company screen", "help screen", "achievement", "key binding"};
  if (!s_abLogged[kind]) {
    s_abLogged[kind] = true;
    const zCFormattedText message("Player profile: %s index %u is out of range (%u)", kNames[kind], index, count);
    zLog(zSLogLevel::Warn, message.GetText());
  }
  return false;
}

// The default keys and those of a French (AZERTY) keyboard; only the letters of bindings 12 to 19
// differ.
constexpr zUInt32 kDefaultKeys[zCVhControlSettings::kBindingCount] = {
    78, 59, 60, 61, 62, 75, 76, 18, 20, 28, 29, 30, 26, 24, 1, 19, 17, 23, 23, 26, 5, 4};
constexpr zUInt32 kFrenchKeys[zCVhControlSettings::kBindingCount] = {
    78, 59, 60, 61, 62, 75, 76, 18, 20, 28, 29, 30, 23, 24, 17, 19, 1, 26, 26, 23, 5, 4};

// The binary format starts with its version word (at most 0xFFFF) or, in its oldest layout, with an
// object record's begin word; the text format with its header comment.
enum class EVhSaveFormat { Unknown, Binary, Text };

// Judges by the first bytes alone. The text header is tested before the length-4 check and the
// word test, so text is never taken for a version word. Unknown leaves the choice of loader to the
// caller.
EVhSaveFormat VhSniffSaveFormat(const void* pData, zSize uSize) {
  static constexpr char kTextHeader[] = "//ZPROJECT";
  const auto* bytes = static_cast<const zUInt8*>(pData);
  if (uSize >= sizeof(kTextHeader) - 1 && std::memcmp(bytes, kTextHeader, sizeof(kTextHeader) - 1) == 0) {
    return EVhSaveFormat::Text;
  }
  if (uSize < 4) return EVhSaveFormat::Unknown;
  // The word is put together from single bytes, lowest first, so the result depends neither on the
  // alignment of pData nor on the byte order of the machine. Bytes 0A 00 01 00 give 0x1000A, which
  // is above 0xFFFF and so no version word.
  const zUInt32 word = zUInt32(bytes[0]) | zUInt32(bytes[1]) << 8 | zUInt32(bytes[2]) << 16 | zUInt32(bytes[3]) << 24;
  if (word <= 0xFFFF || word == zVECTOR_OLD_LAYOUT_WORD) return EVhSaveFormat::Binary;
  return EVhSaveFormat::Unknown;
}

zUInt32 StoredPlayerMinor(zISerializer& s) { return s.GetStoredClassVersion(zCVhPlayer::kClassId).m_uMinor; }

// Bindings stored before 1.10 were laid out for other actions: they are dropped.
bool ResetOldControlSettings(zISerializer& s, zCVhPlayer& player) {
  // Runs as the last step of the player's member list, after the stored bindings were read; placed
  // earlier, the read would overwrite the defaults. A file of minor 9 is reset, one of minor 10
  // keeps its keys.
  if (!s.IsSaving() && StoredPlayerMinor(s) <= 9) player.m_oControlSettings.ResetToDefaults();
  return true;
}

constexpr zSz kAchievementSound = "eUI_Achievement";

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Records

Z_MEMBER_LIST(zCVhLevelScore, Z_FIELD(m_uReputation, 0, "Reputation"))
Z_SERIALIZE_MEMBER_LIST(zCVhLevelScore)

void zCVhLevelScore::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul Level Score"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The unlock and the upgrade level are stored side by side and neither implies the other: raising
// a level does not unlock the hex.
Z_MEMBER_LIST(zCVhShipHexUnlock,
  Z_FIELD(m_bUnlocked, 0, "Unlocked"),
  Z_FIELD(m_uUpgradeLevel, 0, "Upgrade level"))
Z_SERIALIZE_MEMBER_LIST(zCVhShipHexUnlock)

void zCVhShipHexUnlock::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Ship Hex Unlock"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zCVhThreatUnlock,
  Z_FIELD(m_bUnlocked, 0, "Unlocked"),
  Z_FIELD(m_uKillCount, 0, "Kill count"))
Z_SERIALIZE_MEMBER_LIST(zCVhThreatUnlock)

void zCVhThreatUnlock::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Threat Unlock"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Controls

namespace {

// Damaged bindings all get their defaults, never half of them read: a key bound to nothing or to
// two actions would leave the player unable to fly. The mouse choice stays when it was read.
void ReportControlSettings(zISerializer& loader, zCVhControlSettings& controls) {
  // The constructor runs ResetToDefaults, so the keys copied below already suit the keyboard
  // layout in use.
  const zCVhControlSettings defaults;
  std::memcpy(controls.m_auKeybinding, defaults.m_auKeybinding, sizeof(controls.m_auKeybinding));
  // Load reads this mark to tell damaged bindings, where the rest of the profile is good, from
  // damage that calls for the backup.
  controls.m_bDefaultKeysStandIn = true;
  zReportDamagedInput(loader, "the player's key bindings are damaged or cut short; the default keys stand in");
}

// A failed profile keeps the fields read so far: what it held before the damage is progress. The
// loader puts a root it failed to read back as it was, so the profile as read so far is copied
// here first, for zCVhPlayer::Load to keep.
zCVhPlayer* g_pReadSoFar = nullptr;

// Runs when the profile's member list fails. The pointer is set only while Load reads the main
// file, so a damaged backup, or bytes given straight to LoadFromMemory, leave no copy behind.
void ReportPlayer(zISerializer& loader, zCVhPlayer& player) {
  if (g_pReadSoFar && g_pReadSoFar != &player) *g_pReadSoFar = player;
  zReportDamagedInput(loader, "the player profile is damaged or cut short");
}

// Tells where a damaged player file went, or that it stays and no save replaces it.
bool SetDamagedFileAside(const zCString& path) {
  const zCString shown = zShownPath(path);
  // Filled on success and on failure alike, since both log lines end with it.
  zCString fate;
  if (zVhSetDamagedFileAside(path, fate)) {
    zLogF(zSLogLevel::Warn, "%s %s", shown.GetText(), fate.GetText());
    return true;
  }
  zLogF(zSLogLevel::Error, "%s %s; it stays, and no save replaces it", shown.GetText(), fate.GetText());
  return false;
}

}  // namespace

// The mouse choice comes before the keys, so it has already been read when the keys turn out to be
// damaged. m_bDefaultKeysStandIn is left out and therefore never reaches a file.
Z_MEMBER_LIST(zCVhControlSettings,
  Z_FIELD(m_bInvertMouseButton, 0, "Invert mouse button"),
  Z_FIXED_ARRAY(m_auKeybinding, 0, "Key bindings"))
Z_SERIALIZE_MEMBER_LIST_ELSE(zCVhControlSettings, ReportControlSettings)

void zCVhControlSettings::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Vh Control Settings"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCVhControlSettings::ResetToDefaults() {
  m_bInvertMouseButton = false;
  // The layout is asked at each reset, not once at start, so a reset after a change of keyboard
  // layout can give other keys.
  const zUInt32* keys = zIsFrenchKeyboardLayout() ? kFrenchKeys : kDefaultKeys;
  for (zUInt32 i = 0; i < kBindingCount; ++i) m_auKeybinding[i] = keys[i];
}

zUInt32 zCVhControlSettings::GetKey(zUInt32 uIndex) const {
  return VhPlayerIndexInRange(uIndex, kBindingCount, kIndexBinding) ? m_auKeybinding[uIndex] : 0;
}

void zCVhControlSettings::SetKey(zUInt32 uIndex, zUInt32 uKey) {
  if (VhPlayerIndexInRange(uIndex, kBindingCount, kIndexBinding)) m_auKeybinding[uIndex] = uKey;
}

// ---------------------------------------------------------------------------------------------------
// The player

Z_MEMBER_LIST(zCVhPlayer,
  zSince(3, Z_FIELD(m_uNewGameState, 0, "New game state")),
  zSince(5, Z_FIELD(m_bAnalytic, 0, "Analytic")),
  zSince(1, Z_FIELD(m_sSessionId, 0, "Session id")),
  zSince(4, Z_FIXED_ARRAY(m_abCompanyScreenUnlock, 0, "Company screen unlock")),
  Z_FIELD(m_uSpaceCredit, 0, "Space credit"),
  Z_FIELD(m_aoLevelScore, 0, "Level scores"),
  Z_FIXED_ARRAY(m_aoShipHexUnlock, 0, "Ship hex unlock"),
  Z_FIXED_ARRAY(m_aoThreatEntityUnlock, 0, "Threat entity unlock"),
  Z_FIELD(m_aoAiShipThreatUnlock, 0, "AI ship threat unlock"),
  zSince(5, Z_FIELD(m_uHexNutLoot, 0, "Hex nut loot")),
  zSince(5, Z_FIELD(m_uDestroyedShip, 0, "Destroyed ships")),
  zSince(7, Z_FIXED_ARRAY(m_abAchievementComplete, 0, "Achievement complete")),
  zSince(8, Z_FIXED_ARRAY(m_abHelpScreenUnlock, 0, "Help screen unlock")),
  zSince(9, Z_FIELD(m_oControlSettings, 0, "Control settings")),
  Z_STEP(ResetOldControlSettings))
Z_SERIALIZE_MEMBER_LIST_ELSE(zCVhPlayer, ReportPlayer)

void zCVhPlayer::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Void Haul Player"_zl);
  // ResetOldControlSettings compares against this minor number: profiles written as 1.10 keep
  // their bindings, so the number must not fall back to 9 or below.
  meta->SetVersion(1, 10);
  zDeclareMemberList(meta, GetMemberList());
}

void zVhGetPlayerFilePath(const zCStringView& name, zCString& out) {
  zGetPlayerSaveFolder(out);
  out.Append(name);
  out.Append(".sav");
}

// The result tells whether the main file loaded whole, not whether the profile is usable: a
// profile taken from the backup or read in part also answers false.
bool zCVhPlayer::Load(const zCStringView& fileName, bool binary) {
  // More than four characters are needed so that a name remains after the cut: "Pilot.sav" gives
  // "Pilot", while ".sav" is refused.
  if (!zVhIsValidPlayerFileName(fileName) || fileName.GetLength() <= 4) return false;
  zCString name(fileName);
  name.DropEnd(4);
  // The shortened name is checked again because Save and DeleteFile build their paths from it.
  // m_sName changes only once both checks have passed.
  if (!zVhIsValidPlayerFileName(name)) return false;
  // Set before the file is looked for: when it is missing, Load answers false but a later Save
  // writes under this name.
  m_sName = name;
  m_bDamagedFileInPlace = false;
  zCString path;
  zGetPlayerSaveFolder(path);
  path.Append(fileName);
  const zCString shown = zShownPath(path);
  if (!zIsFile(path)) {
    if (zIsDirectory(path)) zLogF(zSLogLevel::Error, "%s is a folder, not a player file; the profile starts over", shown.GetText());
    return false;
  }
  zCString bytes;
  // Cleared first so that an error left by an earlier call is not blamed on this read. The value
  // is picked up right after the read, before other calls can change it, with EIO standing in when
  // none was set.
  errno = 0;
  const bool read = zReadWholeFile(path, bytes);
  const int readError = errno ? errno : EIO;
  // The state before any byte was read. The backup is loaded over a copy of it, so that no field
  // from the damaged file mixes with the backup's.
  const zCVhPlayer before = *this;
  // Clears the mark of an earlier load, so that after this one it speaks of this file only.
  m_oControlSettings.m_bDefaultKeysStandIn = false;
  // Starts as a copy of the profile, so when the file cannot be read at all, or the load fails
  // before ReportPlayer runs, copying it back changes nothing.
  zCVhPlayer readSoFar = *this;
  g_pReadSoFar = &readSoFar;
  const bool loaded = read && LoadFromMemory(bytes.GetText(), bytes.GetLength(), binary, shown.GetText());
  // Cleared before the backup is read, because that load calls ReportPlayer too when it fails, and
  // because readSoFar ends with this call.
  g_pReadSoFar = nullptr;
  if (loaded) return true;
  *this = readSoFar;
  if (!read) zLogF(zSLogLevel::Error, "%s cannot be read (%s)", shown.GetText(), zDescribeReadError(readError));

  // Damaged bindings alone cost nothing else: the rest of the file was read. Any other damage
  // makes a whole backup the better copy.
  if (!m_oControlSettings.m_bDefaultKeysStandIn) {
    // The backup is named after the full path, for example "Pilot.sav.bak".
    zCString backupPath(path);
    backupPath.Append(".bak"_zl);
    zCString backupBytes;
    zCVhPlayer fromBackup = before;
    const zCString shownBackup = zShownPath(backupPath);
    // Loaded into a separate object, so a backup that is damaged as well leaves the fields kept
    // above untouched.
    if (zIsFile(backupPath) && zReadWholeFile(backupPath, backupBytes) &&
        fromBackup.LoadFromMemory(backupBytes.GetText(), backupBytes.GetLength(), binary, shownBackup.GetText())) {
      *this = fromBackup;
      zLogF(zSLogLevel::Warn, "%s: the profile is read from %s", shown.GetText(), shownBackup.GetText());
    } else {
      zLogF(zSLogLevel::Warn, "%s: no whole copy is there; the profile keeps what could be read", shown.GetText());
    }
  }
  // Comes after the assignments to the whole profile, which would overwrite the mark. When the
  // set-aside works, the next Save finds no file at that path and so leaves the existing backup
  // alone.
  m_bDamagedFileInPlace = !SetDamagedFileAside(path);
  return false;
}

// The first bytes overrule the caller's flag; the flag decides only when they show neither format,
// as with fewer than four bytes.
bool zCVhPlayer::LoadFromMemory(const void* pData, zSize uSize, bool binary, zSz shownName) {
  // A folder half-way through a conversion to the binary format holds files of both formats while
  // the one flag names one: read with the other loader, a profile would come up reset and later be
  // saved over.
  switch (VhSniffSaveFormat(pData, uSize)) {
    case EVhSaveFormat::Binary: binary = true; break;
    case EVhSaveFormat::Text: binary = false; break;
    case EVhSaveFormat::Unknown: break;
  }
  return zLoadSaveFromMemory(pData, uSize, this, binary, shownName);
}

// Each step must succeed before the next: name, folder, then the old file moved aside or copied,
// and only then the write. An early false leaves the player's file as it was.
bool zCVhPlayer::Save() {
  if (!zVhIsValidPlayerFileName(m_sName)) return false;
  zCString folder;
  zGetPlayerSaveFolder(folder);
  if (!zCreateDirectoryPath(folder, false)) return false;
  zCString path;
  zVhGetPlayerFilePath(m_sName, path);
  if (zIsFile(path)) {
    if (m_bDamagedFileInPlace) {
      // A damaged file is moved away and not copied, because a copy would replace the last good
      // backup with damaged data.
      if (!SetDamagedFileAside(path)) return false;
      m_bDamagedFileInPlace = false;
    } else {
      // The file being replaced is whole: it becomes the backup a damaged save falls back to.
      zCString backup(path);
      backup.Append(".bak"_zl);
      // Overwrites the previous backup, so one older generation is kept. If the copy fails nothing
      // is written, since a failed write would then have no fresh copy behind it.
      if (!zCopyFile(path, backup, true)) return false;
    }
  }
  return zWriteSaveFile(path.GetText(), this, true);
}

// Only the ".sav" goes; a ".bak" beside it stays. Load does not pick that backup up by itself,
// because it returns before the fallback when the main file is missing.
bool zCVhPlayer::DeleteFile() {
  if (!zVhIsValidPlayerFileName(m_sName)) return false;
  zCString path;
  zVhGetPlayerFilePath(m_sName, path);
  return zIsFile(path) && zDeleteFile(path);
}

// The player name and m_bDamagedFileInPlace are left alone: they describe the file on disk, and
// the next Save still needs both. The store's achievements are not touched here; ResetAchievements
// does that.
void zCVhPlayer::ResetProgress() {
  m_bAnalytic = false;
  m_sSessionId = "Unset"_zl;
  m_uNewGameState = 0;
  m_uSpaceCredit = 0;
  for (bool& unlocked : m_abCompanyScreenUnlock) unlocked = false;
  for (zCVhLevelScore& score : m_aoLevelScore) score.m_uReputation = 0;
  // The scores were just cleared, so the cached sum no longer holds.
  m_bReputationValid = 0;
  for (zCVhShipHexUnlock& hex : m_aoShipHexUnlock) hex = zCVhShipHexUnlock();
  for (zUInt32 i = 0; i < kThreatKindCount; ++i) m_aoThreatEntityUnlock[i] = zCVhThreatUnlock();
  for (zCVhThreatUnlock& ship : m_aoAiShipThreatUnlock) ship = zCVhThreatUnlock();
  for (bool& complete : m_abAchievementComplete) complete = false;
  for (bool& unlocked : m_abHelpScreenUnlock) unlocked = false;
  m_oControlSettings.ResetToDefaults();
  m_uHexNutLoot = 0;
  m_uDestroyedShip = 0;
}

// Not const, because it fills the cache. With level scores 3, 0 and 5 the first call sums to 8 and
// marks the sum valid; later calls return 8 without the loop until SetLevelReputation or
// ResetProgress clears the mark.
zUInt32 zCVhPlayer::GetReputation() {
  if (!m_bReputationValid) {
    m_uReputationCache = 0;
    for (const zCVhLevelScore& score : m_aoLevelScore) m_uReputationCache += score.m_uReputation;
    m_bReputationValid = 1;
  }
  return m_uReputationCache;
}

zUInt32 zCVhPlayer::GetLevelReputation(zUInt32 uLevel) const {
  return VhPlayerIndexInRange(uLevel, m_aoLevelScore.GetCount(), kIndexLevel) ? m_aoLevelScore[uLevel].m_uReputation : 0;
}

void zCVhPlayer::SetLevelReputation(zUInt32 uLevel, zUInt32 uReputation) {
  if (!VhPlayerIndexInRange(uLevel, m_aoLevelScore.GetCount(), kIndexLevel)) return;
  m_aoLevelScore[uLevel].m_uReputation = uReputation;
  // Without this GetReputation would go on answering the old sum.
  m_bReputationValid = 0;
}

void zCVhPlayer::SpendSpaceCredit(zUInt32 uAmount) {
  // Compared before subtracting, because the unsigned credit would wrap to a huge sum: 100 less 30
  // leaves 70, 100 less 150 leaves 0.
  m_uSpaceCredit = uAmount < m_uSpaceCredit ? m_uSpaceCredit - uAmount : 0;
}

bool zCVhPlayer::IsHexUnlocked(zUInt32 uHex) const {
  return VhPlayerIndexInRange(uHex, kHexKindCount, kIndexHex) && m_aoShipHexUnlock[uHex].m_bUnlocked;
}

void zCVhPlayer::UnlockHex(zUInt32 uHex) {
  if (VhPlayerIndexInRange(uHex, kHexKindCount, kIndexHex)) m_aoShipHexUnlock[uHex].m_bUnlocked = true;
}

zUInt32 zCVhPlayer::GetHexUpgradeLevel(zUInt32 uHex) const {
  return VhPlayerIndexInRange(uHex, kHexKindCount, kIndexHex) ? m_aoShipHexUnlock[uHex].m_uUpgradeLevel : 0;
}

// The pointer leads into the profile itself, so a caller writing through it changes the level that
// is saved. Callers must be ready for null.
zUInt32* zCVhPlayer::IncrementHexUpgradeLevel(zUInt32 uHex) {
  if (!VhPlayerIndexInRange(uHex, kHexKindCount, kIndexHex)) return nullptr;
  zUInt32& level = m_aoShipHexUnlock[uHex].m_uUpgradeLevel;
  ++level;
  return &level;
}

void zCVhPlayer::SetHexUpgradeLevelMax(zUInt32 uHex) {
  if (VhPlayerIndexInRange(uHex, kHexKindCount, kIndexHex)) m_aoShipHexUnlock[uHex].m_uUpgradeLevel = kMaxHexUpgradeLevel;
}

// With uLevel 0 an upgrade level of 1 is enough; with uLevel 2 it takes 3.
bool zCVhPlayer::HasHexUpgradeAbove(zUInt32 uHex, zUInt32 uLevel) const {
  // Compared in 64 bits: level + 1 must not wrap to 0 for the largest level.
  return VhPlayerIndexInRange(uHex, kHexKindCount, kIndexHex) &&
         zUInt64(m_aoShipHexUnlock[uHex].m_uUpgradeLevel) >= zUInt64(uLevel) + 1;
}

bool zCVhPlayer::IsThreatUnlocked(zUInt32 uThreat) const {
  return VhPlayerIndexInRange(uThreat, kThreatEntityCount, kIndexThreat) && m_aoThreatEntityUnlock[uThreat].m_bUnlocked;
}

void zCVhPlayer::UnlockThreat(zUInt32 uThreat) {
  if (VhPlayerIndexInRange(uThreat, kThreatEntityCount, kIndexThreat)) m_aoThreatEntityUnlock[uThreat].m_bUnlocked = true;
}

bool zCVhPlayer::IsAiShipThreatUnlocked(zUInt32 uShip) const {
  return VhPlayerIndexInRange(uShip, m_aoAiShipThreatUnlock.GetCount(), kIndexAiShipThreat) &&
         m_aoAiShipThreatUnlock[uShip].m_bUnlocked;
}

bool zCVhPlayer::UnlockAiShipThreat(zUInt32 uShip, zUInt32 uShipCount) {
  // Grows but never shrinks, so marks beyond a smaller library are kept. This comes before the
  // index check and before the reference below is taken, since growing may move the elements.
  if (m_aoAiShipThreatUnlock.GetCount() < uShipCount) m_aoAiShipThreatUnlock.Resize(uShipCount);
  if (!VhPlayerIndexInRange(uShip, m_aoAiShipThreatUnlock.GetCount(), kIndexAiShipThreat)) return false;
  zCVhThreatUnlock& unlock = m_aoAiShipThreatUnlock[uShip];
  // A repeated call answers false, so the caller can tell a first meeting from later ones. A
  // refused index answers false as well.
  if (unlock.m_bUnlocked) return false;
  unlock.m_bUnlocked = true;
  return true;
}

void zCVhPlayer::UnlockAllThreats() {
  for (zUInt32 i = 0; i < kThreatKindCount; ++i) m_aoThreatEntityUnlock[i].m_bUnlocked = true;
  for (zCVhThreatUnlock& ship : m_aoAiShipThreatUnlock) ship.m_bUnlocked = true;
}

void zCVhPlayer::UnlockCompanyScreen(zUInt32 uScreen) {
  if (VhPlayerIndexInRange(uScreen, kCompanyScreenCount, kIndexCompanyScreen)) m_abCompanyScreenUnlock[uScreen] = true;
}

bool zCVhPlayer::IsCompanyScreenUnlocked(zUInt32 uScreen) const {
  return VhPlayerIndexInRange(uScreen, kCompanyScreenCount, kIndexCompanyScreen) && m_abCompanyScreenUnlock[uScreen];
}

void zCVhPlayer::UnlockHelpScreen(zUInt32 uScreen) {
  if (VhPlayerIndexInRange(uScreen, kHelpScreenCount, kIndexHelpScreen)) m_abHelpScreenUnlock[uScreen] = true;
}

bool zCVhPlayer::IsHelpScreenUnlocked(zUInt32 uScreen) const {
  return VhPlayerIndexInRange(uScreen, kHelpScreenCount, kIndexHelpScreen) && m_abHelpScreenUnlock[uScreen];
}

// ---------------------------------------------------------------------------------------------------
// Achievements

zCString zCVhPlayer::GetAchievementStoreId(zUInt32 uIndex) {
  // Checked against the identifier table's own length and without a log line, unlike the profile's
  // index checks.
  return uIndex < std::size(zVhAchievementIds) ? zCString(zVhAchievementIds[uIndex]) : zCString();
}

void zCVhPlayer::CompleteAchievement(zUInt32 uIndex, zIVhSoundLibrary* pLibrary) {
  if (!VhPlayerIndexInRange(uIndex, kAchievementCount, kIndexAchievement)) return;
  bool play = false;
  zCStoreLayer* store = zCStoreLayer::Get();
  // All three must hold before the store is trusted to know what is achieved. An empty list means
  // there is nothing to compare with, so the local flag decides.
  if (store->IsUp() && store->IsLoggedOn() && !store->GetAchievements().IsEmpty()) {
    // An identifier the filled list lacks is left to the local flag alone: no store call, no sound.
    zSStoreAchievement* record = store->FindAchievement(GetAchievementStoreId(uIndex));
    if (record && !record->m_bAchieved) {
      // The sound plays even when the platform refuses: the player did complete it.
      store->Unlock(*record);
      play = true;
    }
  } else {
    // Read before the flag is set at the end; setting it earlier would silence the sound for good.
    play = !m_abAchievementComplete[uIndex];
  }
  if (play && pLibrary) pLibrary->PlaySoundComponent(zCStringView::FromSz(kAchievementSound));
  m_abAchievementComplete[uIndex] = true;
}

void zCVhPlayer::ResetAchievements() {
  for (bool& complete : m_abAchievementComplete) complete = false;
  m_uHexNutLoot = 0;
  m_uDestroyedShip = 0;
  zCStoreLayer* store = zCStoreLayer::Get();
  // The local flags and totals are cleared even when this is skipped, so without a logged-on user
  // the store keeps its own record.
  if (store->IsUp() && store->IsLoggedOn()) store->ResetAllStats();
}
