/*
 * Derives the save paths from one root, the program folder unless an override is set, and looks it
 * up on each call, so a changed root counts from the next path built. Also vets player names and
 * moves damaged saves aside.
 */
#include "game/records/zSaveFolder.h"

#include "common/core/zPathText.h"
#include "common/files/zFiles.h"
#include "engine/app/zPlatformInfo.h"

#include <cerrno>
#include <cstring>

namespace {

zCString& SaveRootOverride() {
  static zCString s_sRoot;
  return s_sRoot;
}

}  // namespace

void zGetSaveFolder(zCString& out) {
  out.Clear();
  if (SaveRootOverride().IsEmpty()) {
    zGetExeFolder(out);
  } else {
    out = SaveRootOverride();
  }
  // Lines name save files from "Save/" on.
  zSetShownPathFolder(1, out);
  out.Append("Save/");
}

void zGetPlayerSaveFolder(zCString& out) {
  zGetSaveFolder(out);
  out.Append("Player/");
}

void zVhSetSaveRootFolder(const zCStringView& folder) { SaveRootOverride() = folder; }

bool zVhIsValidPlayerFileName(const zCStringView& name) {
  const zUInt32 length = name.GetLength();
  if (length == 0) return false;
  for (zUInt32 i = 0; i < length; ++i) {
    // Unsigned, so that bytes from 128 on are not taken for negative and refused as control bytes.
    const zUInt8 c = zUInt8(name[i]);
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
    if (c == '.' && i + 1 < length && name[i + 1] == '.') return false;
  }
  return true;
}

bool zVhSetDamagedFileAside(const zCString& path, zCString& fate) {
  int error = 0;
  for (zUInt32 i = 1; i <= 9; ++i) {
    zCString aside(path);
    aside.Append(".damaged"_zl);
    if (i > 1) aside.AppendFormat("%u", i);
    if (zIsFile(aside) || zIsDirectory(aside)) continue;
    errno = 0;
    if (zMoveFile(path, aside)) {
      fate.AssignJoin({"is set aside as "_zl, zShownPath(aside)});
      return true;
    }
    // Only a taken name leads on to the next number; a failed move ends the search. EIO fills in
    // for an errno left at 0, because error 0 below means that all nine names were taken.
    error = errno ? errno : EIO;
    break;
  }
  fate.Format("cannot be set aside (%s)", error ? std::strerror(error) : "nine set-aside copies are there already");
  return false;
}
