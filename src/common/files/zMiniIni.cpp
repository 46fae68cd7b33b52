#include "common/files/zMiniIni.h"

#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "common/core/zArray.h"
#include "common/streams/zStream.h"
#include "platform/files/zsysFiles.h"
#include "platform/locale/zsysLocale.h"

// File grammar, shared by the reader and the writer:
// - lines are read 511 characters at a time, line end included; a longer line is met as several;
// - blanks are the codes 1 to 32. Bytes 128 to 255 are never blanks: the files are plain ASCII,
//   and a name or value in another code page keeps all of its bytes;
// - "[name]" from the first non-blank character is a header; ";" or "#" there starts a comment;
// - any other line with "=" (else ":") is an entry: key before the separator, value after it,
//   cut at the first ";" or "#" outside double quotes.
// Files are opened in binary mode and every CR LF pair is read as one line feed, as the text
// mode the files were written in did; lines are written with CR LF.

namespace {

constexpr int kLineSize = 512;
// Room on one written line, without its line end.
constexpr int kLineRoom = kLineSize - 3;
constexpr int kKeyRoom = kLineSize - 4;
constexpr int kSectionRoom = kLineSize - 5;

bool IsBlank(zCharA c) {
  const auto u = static_cast<unsigned char>(c);
  return u >= 1 && u <= 32;
}

const zCharA* SkipBlanks(const zCharA* s) {
  while (IsBlank(*s)) ++s;
  return s;
}

// End of the text [s, end) without its trailing blanks.
const zCharA* TrimEnd(const zCharA* s, const zCharA* end) {
  while (end > s && IsBlank(end[-1])) --end;
  return end;
}

zCharA FoldAscii(zCharA c) { return (c >= 'A' && c <= 'Z') ? zCharA(c - 'A' + 'a') : c; }

bool EqualsNoCase(const zCharA* a, const zCharA* b, zSize n) {
  for (zSize i = 0; i < n; ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  return true;
}

// One line the way a text-mode read gives it: at most size - 1 characters, the line feed
// included, CR LF as one line feed. Answers the number of characters read (zero bytes count),
// 0 at the end of the file.
int ReadLine(std::FILE* fp, zCharA* buffer, int size) {
  int n = 0;
  while (n < size - 1) {
    int c = std::getc(fp);
    if (c == EOF) break;
    if (c == '\r') {
      int next = std::getc(fp);
      if (next == '\n') {
        c = '\n';
      } else if (next != EOF) {
        std::ungetc(next, fp);
      }
    }
    buffer[n++] = zCharA(c);
    if (c == '\n') break;
  }
  buffer[n] = 0;
  return n;
}

bool LineEnded(const zCharA* line, int n) { return n > 0 && line[n - 1] == '\n'; }

// "[" from the first non-blank character and a "]" after it.
bool IsHeader(const zCharA* s) { return *s == '[' && std::strchr(s + 1, ']') != nullptr; }

bool IsWantedHeader(const zCharA* s, zSz section, zSize sectionLength) {
  return *s == '[' && EqualsNoCase(s + 1, section, sectionLength) && s[1 + sectionLength] == ']';
}

// The separator of an entry line: the first "=", else the first ":", else null.
const zCharA* FindSeparator(const zCharA* s) {
  const zCharA* sep = std::strchr(s, '=');
  return sep != nullptr ? sep : std::strchr(s, ':');
}

bool KeyMatches(const zCharA* s, const zCharA* sep, zSz key, zSize keyLength) {
  const zCharA* end = TrimEnd(s, sep);
  return zSize(end - s) == keyLength && EqualsNoCase(s, key, keyLength);
}

// Cleans the value that starts at v (leading blanks already skipped) in place and answers it.
zCharA* CleanValue(zCharA* v) {
  bool quoted = false;
  zCharA* p = v;
  while (*p != 0) {
    if ((p[0] == '"' && p[1] == '"') || (p[0] == '\\' && p[1] == '"')) {
      p += 2;
      continue;
    }
    if (*p == '"') {
      quoted = !quoted;
    } else if (!quoted && (*p == ';' || *p == '#')) {
      *p = 0;
      break;
    }
    ++p;
  }
  zCharA* end = const_cast<zCharA*>(TrimEnd(v, v + std::strlen(v)));
  *end = 0;
  const zSize length = zSize(end - v);
  if (length >= 2 && v[0] == '"' && v[length - 1] == '"') {
    v[length - 1] = 0;
    ++v;
    zCharA* out = v;
    for (const zCharA* in = v; *in != 0; ++in) {
      if ((*in == '\\' || *in == '"') && in[1] == '"') continue;
      *out++ = *in;
    }
    *out = 0;
  }
  return v;
}

void CopyCut(zCharA* buffer, zUInt32 size, zSz text) {
  zSize n = std::strlen(text);
  if (n > size - 1) n = size - 1;
  std::memmove(buffer, text, n);
  buffer[n] = 0;
}

// Reads lines up to and including the wanted header; true when it was found. A null or empty
// section is the top of the file, always found.
bool LocateSection(std::FILE* fp, zSz section, zCharA* line) {
  if (section == nullptr || *section == 0) return true;
  const zSize length = std::strlen(section);
  while (ReadLine(fp, line, kLineSize)) {
    if (IsWantedHeader(SkipBlanks(line), section, length)) return true;
  }
  return false;
}

// Looks for the key (or, with a null key, the index-th entry) in the section. On success the
// line buffer holds the entry and `sep` points at its separator.
bool LocateEntry(std::FILE* fp, zSz section, zSz key, int index, zCharA* line, const zCharA** start,
                 const zCharA** sep) {
  if (!LocateSection(fp, section, line)) return false;
  const zSize keyLength = key != nullptr ? std::strlen(key) : 0;
  while (ReadLine(fp, line, kLineSize)) {
    const zCharA* s = SkipBlanks(line);
    if (*s == 0 || *s == ';' || *s == '#') continue;
    if (IsHeader(s)) return false;
    const zCharA* p = FindSeparator(s);
    if (p == nullptr) continue;
    if (key != nullptr) {
      if (!KeyMatches(s, p, key, keyLength)) continue;
    } else {
      // The enumeration ends at an entry without a name.
      if (TrimEnd(s, p) == s) return false;
      if (index-- > 0) continue;
    }
    *start = s;
    *sep = p;
    return true;
  }
  return false;
}

// The value of an entry located by LocateEntry, cleaned in the line buffer.
zCharA* EntryValue(const zCharA* sep) { return CleanValue(const_cast<zCharA*>(SkipBlanks(sep + 1))); }

// ---------------------------------------------------------------------------------------------------
// Writing

class zCIniWriter {
 public:
  explicit zCIniWriter(std::FILE* out) : m_pOut(out) {}

  void Raw(const zCharA* text, zSize n) {
    if (n != 0 && std::fwrite(text, 1, n, m_pOut) != n) m_bFailed = true;
  }
  void Raw(zSz text) { Raw(text, std::strlen(text)); }
  void LineFeed() { Raw("\r\n", 2); }

  // A line read from the source file, leading blanks already gone; when the read line had a
  // line end (even after a zero byte that cuts the text), it is written as CR LF.
  void Copy(const zCharA* s, bool ended) {
    zSize n = std::strlen(s);
    if (n != 0 && s[n - 1] == '\n') --n;
    Raw(s, n);
    if (ended) LineFeed();
  }

  void Header(zSz section) {
    zSize n = std::strlen(section);
    if (n > zSize(kSectionRoom)) n = kSectionRoom;
    Raw("[", 1);
    Raw(section, n);
    Raw("]", 1);
    LineFeed();
  }

  // key=value on one line of at most kLineRoom characters (limited) or of any length.
  void Entry(zSz key, zSz value, bool limited) {
    zSize used = std::strlen(key);
    if (limited && used > zSize(kKeyRoom)) used = kKeyRoom;
    Raw(key, used);
    Raw("=", 1);
    ++used;
    const zSize room = limited ? zSize(kLineRoom) - used : zSize(-1);
    const zSize length = std::strlen(value);
    const bool quote = std::strpbrk(value, "\";#") != nullptr || (length != 0 && value[length - 1] == ' ');
    if (!quote) {
      Raw(value, length < room ? length : room);
    } else if (room >= 2) {
      // The closing quote always fits: the text is cut where the room runs out.
      zSize left = room - 2;
      Raw("\"", 1);
      for (const zCharA* v = value; *v != 0; ++v) {
        const zSize need = *v == '"' ? 2 : 1;
        if (need > left) break;
        if (*v == '"') Raw("\\", 1);
        Raw(v, 1);
        left -= need;
      }
      Raw("\"", 1);
    }
    LineFeed();
  }

  bool Failed() const { return m_bFailed || std::ferror(m_pOut) != 0; }

 private:
  std::FILE* m_pOut;
  bool m_bFailed = false;
};

// Copies the rest of the file: blank lines dropped, leading blanks removed, an empty line before
// every header.
void CopyRest(std::FILE* fp, zCharA* line, zCIniWriter& w) {
  while (int n = ReadLine(fp, line, kLineSize)) {
    const zCharA* s = SkipBlanks(line);
    if (*s == 0) continue;
    if (IsHeader(s)) w.LineFeed();
    w.Copy(s, LineEnded(line, n));
  }
}

zInt WriteNewFile(zSz section, zSz key, zSz value, zSz file) {
  zsys::AtomicFileWriter out;
  if (!out.Open(file)) return 0;
  zCIniWriter w(out.File());
  if (section != nullptr && *section != 0) w.Header(section);
  w.Entry(key, value, true);
  if (w.Failed()) return 0;
  return out.Commit() ? 1 : 0;
}

}  // namespace

zUInt32 zMiniIniGets(zSz file, zSz section, zSz key, zSz defaultValue, zCharA* buffer, zUInt32 size) {
  if (buffer == nullptr || size < 1 || key == nullptr) return 0;
  zCharA line[kLineSize];
  const zCharA* start = nullptr;
  const zCharA* sep = nullptr;
  std::FILE* fp = file != nullptr ? zsys::OpenRegularFileStream(file, "rb") : nullptr;
  bool found = false;
  if (fp != nullptr) {
    found = LocateEntry(fp, section, key, -1, line, &start, &sep);
    std::fclose(fp);
  }
  CopyCut(buffer, size, found ? EntryValue(sep) : (defaultValue != nullptr ? defaultValue : ""));
  return zUInt32(std::strlen(buffer));
}

zUInt32 zMiniIniGetKey(zSz file, zSz section, zInt index, zCharA* buffer, zUInt32 size) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = 0;
  if (index < 0 || file == nullptr) return 0;
  std::FILE* fp = zsys::OpenRegularFileStream(file, "rb");
  if (fp == nullptr) return 0;
  zCharA line[kLineSize];
  const zCharA* start = nullptr;
  const zCharA* sep = nullptr;
  if (LocateEntry(fp, section, nullptr, index, line, &start, &sep)) {
    zCharA* end = const_cast<zCharA*>(TrimEnd(start, sep));
    *end = 0;
    CopyCut(buffer, size, start);
  }
  std::fclose(fp);
  return zUInt32(std::strlen(buffer));
}

zUInt32 zMiniIniGetSection(zSz file, zInt index, zCharA* buffer, zUInt32 size) {
  if (buffer == nullptr || size < 1) return 0;
  buffer[0] = 0;
  if (index < 0 || file == nullptr) return 0;
  std::FILE* fp = zsys::OpenRegularFileStream(file, "rb");
  if (fp == nullptr) return 0;
  zCharA line[kLineSize];
  while (ReadLine(fp, line, kLineSize)) {
    zCharA* s = const_cast<zCharA*>(SkipBlanks(line));
    if (!IsHeader(s)) continue;
    zCharA* close = std::strchr(s + 1, ']');
    // "[]" ends the enumeration.
    if (close == s + 1) break;
    if (index-- > 0) continue;
    *close = 0;
    CopyCut(buffer, size, s + 1);
    break;
  }
  std::fclose(fp);
  return zUInt32(std::strlen(buffer));
}

zInt zMiniIniPuts(zSz section, zSz key, zSz value, zSz file) {
  assert(file != nullptr && "Filename!=NULL");
  if (file == nullptr) return 0;
  const bool hasSection = section != nullptr && *section != 0;
  std::FILE* fp = zsys::OpenRegularFileStream(file, "rb");
  if (fp == nullptr) {
    if (key == nullptr || value == nullptr) return 1;  // nothing to change
    return WriteNewFile(section, key, value, file);
  }

  zCharA line[kLineSize];
  if (key != nullptr && value != nullptr) {
    // The same value again changes nothing: the file is not touched at all.
    const zCharA* start = nullptr;
    const zCharA* sep = nullptr;
    if (LocateEntry(fp, section, key, -1, line, &start, &sep) && std::strcmp(EntryValue(sep), value) == 0) {
      std::fclose(fp);
      return 1;
    }
    std::rewind(fp);
  }

  // The new contents go to a file of their own that replaces the old one only once complete:
  // a name made by changing the file's last character could be the file itself ("x.ini~").
  zsys::AtomicFileWriter out;
  if (!out.Open(file)) {
    std::fclose(fp);
    return 0;
  }
  zCIniWriter w(out.File());
  const zSize keyLength = key != nullptr ? std::strlen(key) : 0;
  bool inSection = !hasSection;
  if (hasSection) {
    const zSize sectionLength = std::strlen(section);
    bool first = true;
    while (int n = ReadLine(fp, line, kLineSize)) {
      const zCharA* s = SkipBlanks(line);
      if (*s == 0) continue;
      const bool header = IsHeader(s);
      if (header && IsWantedHeader(s, section, sectionLength)) {
        inSection = true;
        if (key == nullptr) break;  // the section goes, its header with it
      }
      if (header && !first) w.LineFeed();
      w.Copy(s, LineEnded(line, n));
      first = false;
      if (inSection) break;
    }
    if (!inSection && key != nullptr && value != nullptr) {
      w.LineFeed();
      w.Header(section);
      w.Entry(key, value, true);
    }
  }

  if (inSection) {
    bool met = false;
    bool atHeader = false;
    int n = 0;
    while ((n = ReadLine(fp, line, kLineSize)) != 0) {
      const zCharA* s = SkipBlanks(line);
      if (*s == 0) continue;
      if (IsHeader(s)) {
        atHeader = true;
        break;
      }
      const zCharA* sep = FindSeparator(s);
      if (key != nullptr && sep != nullptr && KeyMatches(s, sep, key, keyLength)) {
        if (value != nullptr) w.Entry(key, value, true);
        met = true;
        break;
      }
      if (key != nullptr) w.Copy(s, LineEnded(line, n));
    }
    if (!met) {
      if (atHeader) {
        if (key != nullptr && value != nullptr) {
          w.Entry(key, value, false);
          w.LineFeed();
        }
        w.Copy(SkipBlanks(line), LineEnded(line, n));
      } else if (key != nullptr && value != nullptr) {
        w.LineFeed();
        w.Entry(key, value, true);
      }
    }
    CopyRest(fp, line, w);
  }

  const bool readFailed = std::ferror(fp) != 0;
  std::fclose(fp);
  if (readFailed || w.Failed()) return 0;  // the writer's destructor drops the temporary file
  return out.Commit() ? 1 : 0;
}

long zMiniIniGetLong(zSz file, zSz section, zSz key, long defaultValue) {
  zCharA buffer[64];
  const zUInt32 n = zMiniIniGets(file, section, key, "", buffer, sizeof(buffer));
  if (n == 0) return defaultValue;
  // Out-of-range text saturates instead of overflowing.
  return std::strtol(buffer, nullptr, 10);
}

zInt zMiniIniPutLong(zSz section, zSz key, long number, zSz file) {
  zCharA buffer[32];
  std::snprintf(buffer, sizeof(buffer), "%ld", number);
  return zMiniIniPuts(section, key, buffer, file);
}

bool zMiniIniBrowse(zITextReader& reader, zMiniIniBrowseHandler handler, void* user) {
  static constexpr zUInt32 kBrowseLine = 65000;
  zCharA buffer[kBrowseLine];
  bool completed = true;
  while (!reader.IsEof()) {
    const zUInt32 n = reader.ReadLine(buffer, kBrowseLine);
    if (n == 0 && reader.IsEof()) break;
    if (!handler(zCString(buffer), user)) {
      completed = false;
      break;
    }
  }
  return completed;
}

// ---------------------------------------------------------------------------------------------------
// Typed getters

bool zMiniIniFind(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size) {
  if (buffer == nullptr || size < 1 || file.IsEmpty()) return false;
  // The sentinel must fit whole to be recognised, so small buffers read through a larger one.
  zCharA local[16];
  zCharA* target = size < sizeof(local) ? local : buffer;
  const zUInt32 targetSize = size < sizeof(local) ? zUInt32(sizeof(local)) : size;
  const zUInt32 n = zMiniIniGets(file.GetText(), section, key, zMINI_INI_NOT_FOUND, target, targetSize);
  if (std::strcmp(target, zMINI_INI_NOT_FOUND) == 0) return false;
  if (n + 2 >= size) return false;  // cut, or so close to the end that it may have been
  if (target == local) CopyCut(buffer, size, local);
  return true;
}

bool zMiniIniFindValue(const zCString& file, zSz section, zSz key, zCharA* buffer, zUInt32 size) {
  if (file.IsEmpty()) return false;
  if (section == nullptr || std::strchr(section, '|') == nullptr) return zMiniIniFind(file, section, key, buffer, size);
  zCharA part[kLineSize];
  for (const zCharA* p = section; *p != 0;) {
    const zCharA* bar = std::strchr(p, '|');
    const zSize n = bar != nullptr ? zSize(bar - p) : std::strlen(p);
    // Empty parts are dropped; a part longer than any header line can hold names nothing.
    if (n != 0 && n < sizeof(part)) {
      std::memcpy(part, p, n);
      part[n] = 0;
      if (zMiniIniFind(file, part, key, buffer, size)) return true;
    }
    p += n;
    if (*p == '|') ++p;
  }
  return false;
}

namespace {

constexpr zUInt32 kNumberBuffer = 128;

// Scans the key's value with a format of `count` conversions into the non-null targets.
// True when the converted values and the null targets together make `count`.
template <class T>
bool ScanValues(const zCString& file, zSz section, zSz key, zSz format, int count, T* a, T* b, T* c, T* d) {
  zCharA buffer[kNumberBuffer];
  if (!zMiniIniFindValue(file, section, key, buffer, kNumberBuffer)) return false;
  T dummy[4] = {};
  T* targets[4] = {a, b, c, d};
  int nulls = 0;
  for (int i = 0; i < count; ++i) {
    if (targets[i] == nullptr) {
      targets[i] = &dummy[i];
      ++nulls;
    }
  }
  zsys::CLocaleScope cLocale;
  const int converted = std::sscanf(buffer, format, targets[0], targets[1], targets[2], targets[3]);
  return converted + nulls == count;
}

template <class T>
bool ScanOne(const zCString& file, zSz section, zSz key, zSz format, T& out) {
  zCharA buffer[kNumberBuffer];
  if (!zMiniIniFindValue(file, section, key, buffer, kNumberBuffer)) return false;
  T value{};
  zsys::CLocaleScope cLocale;
  if (std::sscanf(buffer, format, &value) != 1) return false;
  out = value;
  return true;
}

}  // namespace

bool zMiniIniGetString(const zCString& file, zSz section, zSz key, zCString& out) {
  zCharA buffer[1024];
  if (!zMiniIniFindValue(file, section, key, buffer, sizeof(buffer))) return false;
  out.Assign(buffer);
  return true;
}

zCString zMiniIniGetStringOr(const zCString& file, zSz section, zSz key, const zCString& defaultValue) {
  zCharA buffer[1024];
  if (!zMiniIniFindValue(file, section, key, buffer, sizeof(buffer))) return zCString(defaultValue);
  return zCString(static_cast<const zCharA*>(buffer));
}

bool zMiniIniGetInt(const zCString& file, zSz section, zSz key, zInt& out) { return ScanOne(file, section, key, "%d", out); }

bool zMiniIniGetFloat(const zCString& file, zSz section, zSz key, zFloat& out) {
  return ScanOne(file, section, key, "%f", out);
}

zFloat zMiniIniGetFloatOr(const zCString& file, zSz section, zSz key, zFloat defaultValue) {
  zFloat value = defaultValue;
  zMiniIniGetFloat(file, section, key, value);
  return value;
}

bool zMiniIniGetBool(const zCString& file, zSz section, zSz key, bool& out) {
  zInt value = 0;
  if (!zMiniIniGetInt(file, section, key, value)) return false;
  out = value != 0;
  return true;
}

bool zMiniIniGetVec2(const zCString& file, zSz section, zSz key, zFloat& x, zFloat& y) {
  zCharA buffer[kNumberBuffer];
  if (!zMiniIniFindValue(file, section, key, buffer, kNumberBuffer)) return false;
  zFloat a = 0.0f, b = 0.0f;
  zsys::CLocaleScope cLocale;
  const int n = std::sscanf(buffer, "%f %f", &a, &b);
  if (n == 0) return false;
  // An empty value meets the end at once (EOF) and reads as 0, 0.
  x = a;
  y = n == 1 ? a : b;
  return true;
}

bool zMiniIniGetFloats(const zCString& file, zSz section, zSz key, zFloat* out1, zFloat* out2) {
  return ScanValues<zFloat>(file, section, key, "%f %f", 2, out1, out2, nullptr, nullptr);
}
bool zMiniIniGetFloats(const zCString& file, zSz section, zSz key, zFloat* out1, zFloat* out2, zFloat* out3) {
  return ScanValues<zFloat>(file, section, key, "%f %f %f", 3, out1, out2, out3, nullptr);
}
bool zMiniIniGetFloats(const zCString& file, zSz section, zSz key, zFloat* out1, zFloat* out2, zFloat* out3,
                       zFloat* out4) {
  return ScanValues<zFloat>(file, section, key, "%f %f %f %f", 4, out1, out2, out3, out4);
}
bool zMiniIniGetInts(const zCString& file, zSz section, zSz key, zInt* out1, zInt* out2) {
  return ScanValues<zInt>(file, section, key, "%d %d", 2, out1, out2, nullptr, nullptr);
}
bool zMiniIniGetInts(const zCString& file, zSz section, zSz key, zInt* out1, zInt* out2, zInt* out3) {
  return ScanValues<zInt>(file, section, key, "%d %d %d", 3, out1, out2, out3, nullptr);
}

bool zMiniIniListGetInt(const zCTArray<zCString>& files, zSz section, zSz key, zInt& out) {
  for (const zCString& file : files)
    if (zMiniIniGetInt(file, section, key, out)) return true;
  return false;
}

bool zMiniIniListGetFloat(const zCTArray<zCString>& files, zSz section, zSz key, zFloat& out) {
  for (const zCString& file : files)
    if (zMiniIniGetFloat(file, section, key, out)) return true;
  return false;
}

bool zMiniIniListGetString(const zCTArray<zCString>& files, zSz section, zSz key, zCString& out) {
  for (const zCString& file : files)
    if (zMiniIniGetString(file, section, key, out)) return true;
  return false;
}

bool zMiniIniListGetMeshBool(const zCTArray<zCString>& files, zSz key, bool& out) {
  zInt value = 0;
  if (!zMiniIniListGetInt(files, "Mesh", key, value)) return false;
  out = value != 0;
  return true;
}

bool zMiniIniAddExistingFile(zCTArray<zCString>& files, const zCString& path) {
  if (path.IsEmpty() || !zsys::IsFile(path.GetText())) return false;
  files.Append(path);
  return true;
}
