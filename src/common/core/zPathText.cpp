/*
 * Splits paths at their last separator and shortens them for display. The splitting functions
 * share one backward search whose -1 result makes "last + 1" work as a start or length even
 * without a separator. Shown paths lose the first matching folder of a small static table, then
 * have their control bytes escaped.
 */
#include "common/core/zPathText.h"

namespace {

inline bool IsSeparator(zCharA c) { return c == '/' || c == '\\'; }

// Index of the last separator in [from, end), or -1.
zInt LastSeparator(const zCharA* p, zInt from, zInt end) {
  for (zInt i = end - 1; i >= from; --i)
    if (IsSeparator(p[i])) return i;
  return -1;
}

}  // namespace

zCStringView zGetFileNameView(const zCStringView& path) {
  const zInt n = zInt(path.GetLength());
  const zInt last = LastSeparator(path.GetText(), 0, n);
  return path.ViewFrom(zUInt32(last + 1));
}

void zGetFolderPart(const zCStringView& path, zCString& out) {
  const zCharA* p = path.GetText();
  zInt n = zInt(path.GetLength());
  // Steps over one trailing separator so a folder gives its parent: "a/b/" is searched as "a/b"
  // and yields "a/".
  if (n > 0 && IsSeparator(p[n - 1])) --n;
  const zInt last = LastSeparator(p, 0, n);
  out.Assign(zCStringView(p, zUInt32(last + 1)));
}

namespace {

constexpr zUInt32 kShownPathSlots = 2;

zCString& ShownPathFolder(zUInt32 uSlot) {
  // Built on first use, so the slots are ready whenever another unit's static constructor asks.
  static zCString s_asFolders[kShownPathSlots];
  return s_asFolders[uSlot];
}

}  // namespace

void zSetShownPathFolder(zUInt32 uSlot, const zCStringView& folder) {
  if (uSlot < kShownPathSlots) ShownPathFolder(uSlot) = folder;
}

const zCString* zGetShownPathFolder(zUInt32 uSlot) { return uSlot < kShownPathSlots ? &ShownPathFolder(uSlot) : nullptr; }

zCString zShownPath(const zCStringView& path) {
  for (zUInt32 i = 0; i < kShownPathSlots; ++i) {
    const zCString& folder = ShownPathFolder(i);
    // Slot 0 is tried first. A path equal to the folder is shown whole, not as nothing.
    if (!folder.IsEmpty() && path.GetLength() > folder.GetLength() && path.StartsWith(folder))
      return zEscapedForLine(path.ViewFrom(folder.GetLength()));
  }
  return zEscapedForLine(path);
}

zCString zEscapedForLine(const zCStringView& text) {
  zCString out;
  for (zUInt32 i = 0; i < text.GetLength(); ++i) {
    // Unsigned, so bytes from 128 up do not turn negative and get escaped.
    const zUInt8 c = zUInt8(text[i]);
    if (c < 32 || c == 127) out.AppendFormat("\\x%02x", unsigned(c));
    else out.AppendChar(zCharA(c));
  }
  return out;
}

void zGetLastFolderName(const zCStringView& path, zCString& out) {
  const zCharA* p = path.GetText();
  const zInt n = zInt(path.GetLength());
  const zInt last = LastSeparator(p, 1, n);
  if (last < 0) {
    out.Clear();
    return;
  }
  // For "a/b/c.txt" last is 3 and before is 1, giving "b/"; with no earlier separator before is -1
  // and the copy starts at index 0.
  const zInt before = LastSeparator(p, 0, last);
  out.Assign(zCStringView(p + before + 1, zUInt32(last - before)));
}
