// Formatting with patterns that come from data: brace patterns, printf formats and scanf formats,
// narrow and wide. The first byte picks the routine (and, for printf, the buffer size); for scanf
// the rest is the text, a separator line, then the format.
//
// printf reads its arguments as the format names them, so the format decides what an argument must
// be. Every argument handed here is a pointer to a zeroed, aligned block: read as a text it is
// empty, as a number it is some number, "%n" writes into it, and a long double spans two. A format
// with more '%' than the arguments can serve is skipped.
#include "zFuzzSupport.h"

#include "common/core/zFormatBraces.h"
#include "common/core/zTextUtils.h"

#include <algorithm>
#include <cstring>

namespace {

// A conversion takes at most four argument slots: a '*' width, a '*' precision and a long double
// (two slots, aligned to two).
constexpr size_t kMaxConversions = 8;
// Scan formats whose widths would need larger targets are skipped.
constexpr size_t kMaxScanWidth = 1 << 16;

alignas(16) char g_aBlock[64];

template <class T>
size_t CountPercent(const T* format) {
  size_t n = 0;
  for (; *format; ++format) n += *format == T('%');
  return n;
}

template <class T>
void Print(const T* format, zUInt32 bufferSize) {
  if (CountPercent(format) > kMaxConversions) return;
  std::memset(g_aBlock, 0, sizeof g_aBlock);
  void* const b = g_aBlock;
#define zFUZZ_ARGS8 b, b, b, b, b, b, b, b
#define zFUZZ_ARGS b, b, zFUZZ_ARGS8, zFUZZ_ARGS8, zFUZZ_ARGS8, zFUZZ_ARGS8
  T buffer[300];
  zUInt32 length = 0;
  zFormatBounded(bufferSize, buffer, length, format, zFUZZ_ARGS);
  std::memset(g_aBlock, 0, sizeof g_aBlock);
  zCTString<T> text;
  text.Format(format, zFUZZ_ARGS);
#undef zFUZZ_ARGS
#undef zFUZZ_ARGS8
}

template <class T>
void Braces(const T* pattern) {
  zCTString<T> out;
  zFormatBraces(pattern, out, zInt32(-42), 2.5f, "text", true);
  zCTString<T> more;
  zFormatBraces(pattern, more, zUInt64(1) << 40, 'c');
}

// The largest field width of a scan format: a caller gives a text conversion room for its width
// (the sanitizer holds the C library's scanf to that), whatever the text.
template <class T>
size_t LargestScanWidth(const T* format) {
  size_t largest = 0;
  for (const T* p = format; *p; ++p) {
    if (*p != T('%')) continue;
    const T* q = p + 1;
    while (*q >= T('0') && *q <= T('9')) ++q;
    if (*q == T('$')) p = q;
    if (p[1] == T('*')) ++p;
    size_t width = 0;
    for (q = p + 1; *q >= T('0') && *q <= T('9') && width <= kMaxScanWidth; ++q) width = width * 10 + size_t(*q - T('0'));
    if (width > largest) largest = width;
  }
  return largest;
}

template <class T>
void Scan(const T* text, size_t textLength, const T* format) {
  const size_t width = LargestScanWidth(format);
  if (width > kMaxScanWidth) return;
  // A text conversion stores at most its width or the whole text, and "%ls" of the C library
  // stores 4 bytes a character.
  const size_t blockSize = (std::max(textLength, width) + 2) * 4 + 32;
  std::vector<std::vector<long double>> blocks(zSCANF_MAX_TARGETS, std::vector<long double>(blockSize / sizeof(long double) + 1));
#define zFUZZ_T(i) blocks[i].data()
  zSScanf(text, format, zFUZZ_T(0), zFUZZ_T(1), zFUZZ_T(2), zFUZZ_T(3), zFUZZ_T(4), zFUZZ_T(5), zFUZZ_T(6), zFUZZ_T(7),
          zFUZZ_T(8), zFUZZ_T(9), zFUZZ_T(10), zFUZZ_T(11), zFUZZ_T(12), zFUZZ_T(13), zFUZZ_T(14), zFUZZ_T(15),
          zFUZZ_T(16), zFUZZ_T(17), zFUZZ_T(18), zFUZZ_T(19));
#undef zFUZZ_T
}

std::u16string Wide(std::string_view bytes) {
  std::u16string text;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2)
    text.push_back(char16_t(zUInt8(bytes[i]) | (zUInt8(bytes[i + 1]) << 8)));
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const zUInt8 mode = data[0];
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  // Up to the first NUL, as a C text is read.
  const std::string narrow(rest.substr(0, rest.find('\0')));
  std::u16string wide = Wide(rest);
  wide = wide.substr(0, wide.find(u'\0'));
  const zUInt32 bufferSize = 1 + (mode >> 3) * 9;  // 1 to 289 characters
  switch (mode & 7) {
    case 0: Braces(narrow.c_str()); break;
    case 1: Braces(reinterpret_cast<const zCharW*>(wide.c_str())); break;
    case 2: Print(narrow.c_str(), bufferSize); break;
    case 3: Print(reinterpret_cast<const zCharW*>(wide.c_str()), bufferSize); break;
    case 4:
    case 5: {
      const std::vector<std::string_view> parts = zfuzz::SplitParts(data + 1, size - 1, 2);
      const std::string_view format = parts.size() > 1 ? parts[1] : std::string_view("%d %s %c");
      if ((mode & 7) == 4) {
        const std::string text(parts[0].substr(0, parts[0].find('\0')));
        const std::string f(format.substr(0, format.find('\0')));
        Scan(text.c_str(), text.size(), f.c_str());
      } else {
        std::u16string text = Wide(parts[0]);
        text = text.substr(0, text.find(u'\0'));
        std::u16string f = Wide(format);
        f = f.substr(0, f.find(u'\0'));
        Scan(reinterpret_cast<const zCharW*>(text.c_str()), text.size(), reinterpret_cast<const zCharW*>(f.c_str()));
      }
      break;
    }
    default: break;
  }
  return 0;
}
