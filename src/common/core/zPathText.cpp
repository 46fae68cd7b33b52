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
  if (n > 0 && IsSeparator(p[n - 1])) --n;
  const zInt last = LastSeparator(p, 0, n);
  out.Assign(zCStringView(p, zUInt32(last + 1)));
}

void zGetLastFolderName(const zCStringView& path, zCString& out) {
  const zCharA* p = path.GetText();
  const zInt n = zInt(path.GetLength());
  const zInt last = LastSeparator(p, 1, n);
  if (last < 0) {
    out.Clear();
    return;
  }
  const zInt before = LastSeparator(p, 0, last);
  out.Assign(zCStringView(p + before + 1, zUInt32(last - before)));
}
