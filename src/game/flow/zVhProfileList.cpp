/*
 * Finds the player files of the save folder, loads them into profiles, places the rows of the
 * profile list and checks the names typed for new profiles. zVhLoadProfiles takes its file names
 * from zVhListProfileFiles, whose byte order becomes the order of the profiles and so the meaning
 * of the index it answers. Typed text passes through zVhCorrectTypedName as it changes, and
 * zVhCanCreatePlayer then judges the whole name by the same byte rule and against the loaded
 * profiles.
 */
#include "game/flow/zVhProfileList.h"

#include "common/core/zLog.h"
#include "common/core/zPathText.h"
#include "common/files/zFiles.h"
#include "game/records/zSaveFolder.h"
#include "game/records/zVhLocalSettings.h"
#include "game/records/zVhPlayer.h"
#include "game/hud/zVhGameUiManager.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr zFloat kRowHeight = 96.0f;
constexpr zFloat kDeleteX = 512.0f;
constexpr zInt32 kContainerWidth = 570;
constexpr zUInt32 kMaxTypedNameLength = 12;

bool IsAllowedNameByte(zUInt8 c) {
  // The range test has to come first: strchr also finds the terminating zero, so a zero byte would
  // count as one of the listed characters.
  if (c < 32 || c > 126) return false;
  return std::strchr("\"*:<>?|/\\~^", c) == nullptr;
}

bool BytesLess(const zCString& a, const zCString& b) {
  const zUInt32 uShorter = std::min(a.GetLength(), b.GetLength());
  const int iOrder = std::memcmp(a.GetText(), b.GetText(), uShorter);
  // When one name is the start of the other, memcmp over the shorter length answers 0 and the
  // shorter one goes first: "Ann" before "Anna".
  return iOrder != 0 ? iOrder < 0 : a.GetLength() < b.GetLength();
}

}  // namespace

zInt32 zVhProfileRowY(const zCVhGameUiManager& hud, zUInt32 uIndex) { return hud.ScaleRounded(zFloat(uIndex) * kRowHeight); }

zSVhProfileListLayout zVhLayoutProfileList(const zCVhGameUiManager& hud, zUInt32 uProfileCount) {
  zSVhProfileListLayout layout;
  layout.m_iDeleteX = hud.ScaleRounded(kDeleteX);
  layout.m_iCreateY = zVhProfileRowY(hud, uProfileCount);
  // One row more than the profiles leaves room for the new-profile button: 3 profiles give 4 rows,
  // 384 units high before scaling.
  layout.m_oContainerSize =
      hud.ScaleSizeTruncated(zCInt2(kContainerWidth, zInt32(zFloat(uProfileCount + 1) * kRowHeight)));
  return layout;
}

bool zVhIsPlayerNameTaken(const zCVhPlayer* const* apProfiles, zUInt32 uCount, const zCStringView& name) {
  for (zUInt32 i = 0; i < uCount; ++i) {
    const zCString& other = apProfiles[i]->GetName();
    if (other.GetLength() == name.GetLength() &&
        std::memcmp(other.GetText(), name.GetText(), name.GetLength()) == 0)
      return true;
  }
  return false;
}

void zVhListProfileFiles(zCTArray<zCString>& out) {
  zCString folder;
  zGetPlayerSaveFolder(folder);
  // The pattern ignores letter case, while the extension must be ".sav" exactly.
  zCTArray<zSDirEntry> entries;
  zListDirectory(folder, entries, "*"_zl, false, false);
  const zCStringView kExtension = ".sav"_zl;
  // A folder where a player file belongs is no profile; said, so that a player who misses one
  // learns why.
  zCTArray<zSDirEntry> folders;
  zListDirectory(folder, folders, "*.sav"_zl, true, true);
  for (const zSDirEntry& entry : folders) {
    if (!entry.m_sName.EndsWith(kExtension)) continue;
    const zCStringView path(entry.m_sPath.GetText(), entry.m_sPath.GetLength() - 1);
    zLogF(zSLogLevel::Error, "%s is a folder, not a player file; it is left out", zShownPath(path).GetText());
  }
  // Only the names added by this call are sorted; whatever the caller already had in out keeps its
  // place.
  const zUInt32 uFirst = out.GetCount();
  for (const zSDirEntry& entry : entries) {
    const zCString& name = entry.m_sName;
    // The length test drops a file named just ".sav", whose stem would be empty.
    if (name.GetLength() <= kExtension.GetLength() || !name.EndsWith(kExtension)) continue;
    const zCStringView stem(name.GetText(), name.GetLength() - kExtension.GetLength());
    if (!zVhIsValidPlayerFileName(stem)) {
      zLogF(zSLogLevel::Warn, "Save/Player: \"%s\" is not a player name; the file is left out", zEscapedForLine(name).GetText());
      continue;
    }
    out.Append(name);
  }
  std::sort(out.begin() + uFirst, out.end(), BytesLess);
}

zInt32 zVhLoadProfiles(zCVhLocalSettings& settings, zCTArray<zCVhPlayer*>& out) {
  // Read once before the loop, so all files of this call are loaded in the same mode, even though
  // the setting may change at the end.
  const bool bBinary = settings.m_bPlayerSaveBinary;
  zCTArray<zCString> files;
  zVhListProfileFiles(files);
  const zUInt32 uFirst = out.GetCount();
  zInt32 iSelected = -1;
  bool bAllRewritten = true;
  for (const zCString& file : files) {
    zCVhPlayer* pProfile = new zCVhPlayer();
    pProfile->ResetProgress();
    const bool bLoaded = pProfile->Load(file, bBinary);
    if (!bBinary && bLoaded && !pProfile->Save()) bAllRewritten = false;
    // A damaged file was set aside: what was read of it is saved under its name at once, or a
    // start that ends before the next save would find the profile gone. A file that could not be
    // set aside is still in place, and is left to the next save to try again (Save never writes
    // over it).
    if (!bLoaded) {
      zCString path;
      zVhGetPlayerFilePath(pProfile->GetName(), path);
      if (!zIsFile(path)) pProfile->Save();
    }
    out.Append(pProfile);
    const zCString& name = pProfile->GetName();
    // The first match wins, and the index counts from this call's first profile, not from the
    // start of out.
    if (iSelected < 0 && name.GetLength() == settings.m_sLastPlayer.GetLength() &&
        std::memcmp(name.GetText(), settings.m_sLastPlayer.GetText(), name.GetLength()) == 0)
      iSelected = zInt32(out.GetCount() - 1 - uFirst);
  }
  // With no files at all nothing has failed either, so an empty folder also switches the settings
  // to binary.
  if (!bBinary && bAllRewritten) {
    settings.m_bPlayerSaveBinary = true;
    settings.Save();
  }
  if (iSelected < 0 && out.GetCount() > uFirst) iSelected = 0;
  return iSelected;
}

void zVhCorrectTypedName(zCString& name) {
  if (name.GetLength() > kMaxTypedNameLength) name.DropEnd(name.GetLength() - kMaxTypedNameLength);
  const zCharA* pText = name.GetText();
  for (zUInt32 i = 0; i < name.GetLength(); ++i) {
    if (IsAllowedNameByte(zUInt8(pText[i]))) continue;
    // The corrected text is built apart because pText points into name. Once name is assigned,
    // pText may no longer hold, so the loop ends there: "a*b?c" becomes "ab?c", and the '?' waits
    // for the next change.
    zCString corrected(zCStringView(pText, i));
    corrected.Append(zCStringView(pText + i + 1, name.GetLength() - i - 1));
    name = corrected;
    return;
  }
}

bool zVhCanCreatePlayer(const zCVhPlayer* const* apProfiles, zUInt32 uCount, const zCStringView& name) {
  if (name.GetLength() == 0 || !zVhIsValidPlayerFileName(name)) return false;
  for (zUInt32 i = 0; i < name.GetLength(); ++i)
    if (!IsAllowedNameByte(zUInt8(name.GetText()[i]))) return false;
  return !zVhIsPlayerNameTaken(apProfiles, uCount, name);
}
