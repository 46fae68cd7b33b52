#include "common/files/zMiniIni.h"

#include <cstdio>
#include <cstring>

namespace {

// Lines are read 511 characters at a time; a longer physical line is met as several lines.
constexpr int kLineSize = 512;

// Blanks are the codes 1 to 32; the configuration files are plain ASCII.
bool IsBlank(zCharA c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

const zCharA* SkipBlanks(const zCharA* p) {
  while (IsBlank(*p)) ++p;
  return p;
}

zCharA Fold(zCharA c) { return (c >= 'a' && c <= 'z') ? zCharA(c - 'a' + 'A') : c; }

bool EqualNoCase(const zCharA* a, const zCharA* b, zSize n) {
  for (zSize i = 0; i < n; ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool IsHeader(const zCharA* p) { return p[0] == '[' && std::strchr(p + 1, ']') != nullptr; }

// The header of exactly the named section: blanks inside the brackets belong to the name.
bool IsWantedHeader(const zCharA* p, const zCharA* section, zSize length) {
  return p[0] == '[' && std::strlen(p + 1) > length && EqualNoCase(p + 1, section, length) && p[1 + length] == ']';
}

// Cuts the value at a comment outside quotes, strips trailing blanks and, when the whole value is
// quoted, removes the quotes and the escapes before inner quotes. Works in place; answers the
// value's length.
zSize CleanValue(zCharA* v) {
  bool inQuotes = false;
  zCharA* q = v;
  for (; *q; ++q) {
    if ((q[0] == '"' || q[0] == '\\') && q[1] == '"') {
      ++q;  // an escaped quote: stepped over as a pair
      continue;
    }
    if (*q == '"') {
      inQuotes = !inQuotes;
    } else if (!inQuotes && (*q == ';' || *q == '#')) {
      break;
    }
  }
  zSize length = zSize(q - v);
  while (length > 0 && IsBlank(v[length - 1])) --length;
  v[length] = 0;
  if (length >= 2 && v[0] == '"' && v[length - 1] == '"') {
    zSize out = 0;
    for (zSize i = 1; i + 1 < length; ++i) {
      if ((v[i] == '\\' || v[i] == '"') && v[i + 1] == '"' && i + 2 < length) continue;
      v[out++] = v[i];
    }
    length = out;
    v[length] = 0;
  }
  return length;
}

zUInt32 CopyOut(const zCharA* text, zSize length, zCharA* buffer, zUInt32 size) {
  if (length > size - 1) length = size - 1;
  std::memcpy(buffer, text, length);
  buffer[length] = 0;
  return zUInt32(length);
}

// Finds the entry in the open file and copies its value; false when it is not there.
bool FindEntry(std::FILE* f, zSz section, zSz key, zCharA* buffer, zUInt32 size, zUInt32* placed) {
  zCharA line[kLineSize];
  const zSize sectionLength = section ? std::strlen(section) : 0;
  if (sectionLength != 0) {
    bool found = false;
    while (!found && std::fgets(line, kLineSize, f)) found = IsWantedHeader(SkipBlanks(line), section, sectionLength);
    if (!found) return false;
  }

  const zSize keyLength = std::strlen(key);
  while (std::fgets(line, kLineSize, f)) {
    const zCharA* p = SkipBlanks(line);
    if (*p == 0 || *p == ';' || *p == '#') continue;
    if (IsHeader(p)) return false;
    const zCharA* separator = std::strchr(p, '=');
    if (!separator) separator = std::strchr(p, ':');
    if (!separator) continue;
    const zCharA* end = separator;
    while (end > p && IsBlank(end[-1])) --end;
    if (zSize(end - p) != keyLength || !EqualNoCase(p, key, keyLength)) continue;

    zCharA* value = line + (SkipBlanks(separator + 1) - line);
    const zSize length = CleanValue(value);
    *placed = CopyOut(value, length, buffer, size);
    return true;
  }
  return false;
}

}  // namespace

zUInt32 zMiniIniGets(zSz file, zSz section, zSz key, zSz defaultValue, zCharA* buffer, zUInt32 size) {
  if (!buffer || size < 1 || !key) return 0;
  if (file) {
    if (std::FILE* f = std::fopen(file, "r")) {
      zUInt32 placed = 0;
      const bool found = FindEntry(f, section, key, buffer, size, &placed);
      std::fclose(f);
      if (found) return placed;
    }
  }
  if (!defaultValue) defaultValue = "";
  return CopyOut(defaultValue, std::strlen(defaultValue), buffer, size);
}

bool zMiniIniFind(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size) {
  if (!buffer || size < 1) return false;
  // Small buffers read through a buffer of their own, so that a cut value never reaches the
  // caller's.
  zCharA local[16];
  zCharA* target = size < 16 ? local : buffer;
  const zUInt32 length = zMiniIniGets(file.GetText(), section, key, zMINI_INI_NOT_FOUND, target, size);
  if (std::strcmp(target, zMINI_INI_NOT_FOUND) == 0) return false;
  if (zInt64(length) >= zInt64(size) - 2) return false;
  if (target == local) CopyOut(local, length, buffer, size);
  return true;
}

bool zMiniIniFindValue(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size) {
  if (file.IsEmpty()) return false;
  if (!section || !std::strchr(section, '|')) return zMiniIniFind(file, section, key, buffer, size);
  for (const zCharA* part = section; *part;) {
    const zCharA* bar = std::strchr(part, '|');
    const zSize length = bar ? zSize(bar - part) : std::strlen(part);
    if (length != 0) {
      const zCString name(zCStringView(part, zUInt32(length)));
      if (zMiniIniFind(file, name.GetText(), key, buffer, size)) return true;
    }
    if (!bar) break;
    part = bar + 1;
  }
  return false;
}
