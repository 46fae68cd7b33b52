/*
 * Builds save paths by appending fixed subfolders to a root, the executable's folder unless an
 * override is set, and tests whether a name can serve as a single file name.
 */
#include "game/flow/zSaveFolder.h"

#include "common/core/zPathText.h"
#include "engine/app/zPlatformInfo.h"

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
    const zUInt8 c = zUInt8(name[i]);
    if (c < 32 || c == 127 || c == '/' || c == '\\') return false;
    // Two dots in a row are refused anywhere: "a..b" fails, "a.b" passes. Testing i + 1 < length
    // first keeps the look-ahead inside the name.
    if (c == '.' && i + 1 < length && name[i + 1] == '.') return false;
  }
  return true;
}
