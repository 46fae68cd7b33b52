// Small text routines: the engine's printf and scanf for 8-bit and 16-bit text, bounded formatting,
// typed number readers, file-name characters, bounded copy, byte comparison and case-insensitive
// character search.

#include "common/core/zTextUtils.h"

#include "common/core/zHeap.h"
#include "common/core/zNumberText.h"
#include "common/core/zStringPrivate.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <string>
#include <new>

namespace {

// ---------------------------------------------------------------------------------------------------
// Conversion specifications

// Length modifiers, MSVC's spellings folded onto the standard ones. Long is the engine's 32-bit long.
enum class zELength { None, HH, H, L32, LL, LongDouble, J, Z, T };

struct zSSpec {
  char aFlags[8] = {};
  int iFlags = 0;
  bool bLeft = false;
  int iWidth = -1;      // -1: none; -2: taken from the arguments
  int iPrecision = -1;  // -1: none; -2: taken from the arguments
  zELength eLength = zELength::None;
  bool bNarrowMod = false;  // 'h' before s, c, S, C
  bool bWideMod = false;    // 'l' or 'w' before s, c, S, C
  char cConv = 0;
  bool bValid = false;
};

template <class T>
bool IsAsciiDigit(T c) {
  return c >= T('0') && c <= T('9');
}

int ReadNumber(const auto*& p) {
  long long v = 0;
  while (IsAsciiDigit(*p)) {
    if (v < INT_MAX / 2) v = v * 10 + (*p - '0');
    ++p;
  }
  return int(v);
}

// Reads a specification from just after '%'. p is left after the conversion character; an invalid
// specification leaves p after what could be read.
template <class T>
zSSpec ParseSpec(const T*& p) {
  zSSpec s;
  for (;; ++p) {
    const T c = *p;
    if (c == '-' || c == '+' || c == ' ' || c == '#' || c == '0' || c == '\'') {
      if (c == '-') s.bLeft = true;
      if (s.iFlags < 7) s.aFlags[s.iFlags++] = char(c);
    } else {
      break;
    }
  }
  if (*p == '*') {
    s.iWidth = -2;
    ++p;
  } else if (IsAsciiDigit(*p)) {
    s.iWidth = ReadNumber(p);
  }
  if (*p == '.') {
    ++p;
    if (*p == '*') {
      s.iPrecision = -2;
      ++p;
    } else {
      s.iPrecision = ReadNumber(p);
    }
  }
  switch (*p) {
    case 'h':
      ++p;
      if (*p == 'h') {
        s.eLength = zELength::HH;
        ++p;
      } else {
        s.eLength = zELength::H;
      }
      s.bNarrowMod = true;
      break;
    case 'l':
      ++p;
      if (*p == 'l') {
        s.eLength = zELength::LL;
        ++p;
      } else {
        s.eLength = zELength::L32;
        s.bWideMod = true;
      }
      break;
    case 'w':
      ++p;
      s.bWideMod = true;
      break;
    case 'q':
      ++p;
      s.eLength = zELength::LL;
      break;
    case 'L':
      ++p;
      s.eLength = zELength::LongDouble;
      break;
    case 'j':
      ++p;
      s.eLength = zELength::J;
      break;
    case 'z':
      ++p;
      s.eLength = zELength::Z;
      break;
    case 't':
      ++p;
      s.eLength = zELength::T;
      break;
    case 'I':
      if (p[1] == '6' && p[2] == '4') {
        p += 3;
        s.eLength = zELength::LL;
      } else if (p[1] == '3' && p[2] == '2') {
        p += 3;
        s.eLength = zELength::L32;
      } else {
        ++p;
        s.eLength = zELength::Z;
      }
      break;
    default:
      break;
  }
  const T c = *p;
  if (c == 0 || unsigned(c) > 0x7F) return s;
  ++p;
  s.cConv = char(c);
  s.bValid = true;
  return s;
}

const char* LengthText(zELength e, bool bFloat) {
  if (bFloat) return e == zELength::LongDouble ? "L" : "";
  switch (e) {
    case zELength::HH: return "hh";
    case zELength::H: return "h";
    case zELength::LL:
    case zELength::LongDouble: return "ll";
    case zELength::J: return "j";
    case zELength::Z: return "z";
    case zELength::T: return "t";
    default: return "";
  }
}

bool IsIntConv(char c) { return c == 'd' || c == 'i' || c == 'o' || c == 'u' || c == 'x' || c == 'X'; }
bool IsFloatConv(char c) {
  return c == 'e' || c == 'E' || c == 'f' || c == 'F' || c == 'g' || c == 'G' || c == 'a' || c == 'A';
}

// ---------------------------------------------------------------------------------------------------
// printf

template <class T>
struct zSOut {
  T* pBuffer;
  zSize uSize;
  zSize n = 0;

  void Put(T c) {
    if (n + 1 < uSize) pBuffer[n] = c;
    ++n;
  }
  void Pad(int iCount) {
    for (; iCount > 0; --iCount) Put(T(' '));
  }
  void PutBytes(const char* p, zSize uLen) {
    for (zSize i = 0; i < uLen; ++i) Put(T(static_cast<unsigned char>(p[i])));
  }
};

// Text of either width into output of either width: 8-bit text widens as Latin-1, 16-bit text keeps
// the characters up to 0xFF and shows the others as '?'.
template <class T, class S>
T ConvertChar(S c) {
  if constexpr (sizeof(T) == sizeof(S)) {
    return T(c);
  } else if constexpr (sizeof(T) > sizeof(S)) {
    return T(static_cast<unsigned char>(c));
  } else {
    return c <= 0xFF ? T(static_cast<unsigned char>(c)) : T('?');
  }
}

template <class T, class S>
void PutText(zSOut<T>& out, const zSSpec& spec, int iWidth, int iPrecision, const S* pText) {
  static const S aNull[] = {S('('), S('n'), S('u'), S('l'), S('l'), S(')'), S(0)};
  if (!pText) pText = aNull;
  int iLen = 0;
  while ((iPrecision < 0 || iLen < iPrecision) && pText[iLen]) ++iLen;
  const int iPad = iWidth > iLen ? iWidth - iLen : 0;
  if (!spec.bLeft) out.Pad(iPad);
  for (int i = 0; i < iLen; ++i) out.Put(ConvertChar<T>(pText[i]));
  if (spec.bLeft) out.Pad(iPad);
}

template <class T, class S>
void PutOneChar(zSOut<T>& out, const zSSpec& spec, int iWidth, S c) {
  const int iPad = iWidth > 1 ? iWidth - 1 : 0;
  if (!spec.bLeft) out.Pad(iPad);
  out.Put(ConvertChar<T>(c));
  if (spec.bLeft) out.Pad(iPad);
}

// One conversion handed to the C library's snprintf with a ready value.
template <class T, class V>
void PutDelegated(zSOut<T>& out, const char* pszSpec, V value) {
  char aTmp[128];
  const int r = std::snprintf(aTmp, sizeof aTmp, pszSpec, value);
  if (r < 0) return;
  if (zSize(r) < sizeof aTmp) {
    out.PutBytes(aTmp, zSize(r));
    return;
  }
  char* pLarge = static_cast<char*>(zAlloc(zSize(r) + 1));
  if (!pLarge) throw std::bad_alloc();
  std::snprintf(pLarge, zSize(r) + 1, pszSpec, value);
  out.PutBytes(pLarge, zSize(r));
  zFree(pLarge);
}

void StoreCount(const zSSpec& spec, void* p, zSize n) {
  switch (spec.eLength) {
    case zELength::HH: *static_cast<signed char*>(p) = static_cast<signed char>(n); break;
    case zELength::H: *static_cast<short*>(p) = static_cast<short>(n); break;
    case zELength::LL:
    case zELength::LongDouble: *static_cast<long long*>(p) = static_cast<long long>(n); break;
    case zELength::J: *static_cast<intmax_t*>(p) = static_cast<intmax_t>(n); break;
    case zELength::Z: *static_cast<zSize*>(p) = n; break;
    case zELength::T: *static_cast<ptrdiff_t*>(p) = static_cast<ptrdiff_t>(n); break;
    default: *static_cast<int*>(p) = static_cast<int>(n); break;
  }
}

// Room beyond the buffer that a width or precision keeps: more than the longest conversion has
// without them (a long double in "%Lf" runs to about 4,950 digits).
constexpr zSize kShownSlack = 8192;

// Widths and precisions may come from data ("%99999999999s"), and output past the buffer is only
// counted, so one is cut to the buffer's capacity plus the slack: the characters that fit stay the
// same and a text that did not fit still does not, yet a format costs no more than what it shows.
int ClampToShown(int iValue, zSize uSize) {
  const zSize uLimit = uSize + kShownSlack;
  return iValue > 0 && zSize(iValue) > uLimit && uLimit < zSize(INT_MAX) ? int(uLimit) : iValue;
}

template <class T>
int PrintImpl(T* pBuffer, zSize uSize, const T* pszFormat, va_list args) {
  constexpr bool kWide = sizeof(T) == 2;
  zSOut<T> out{pBuffer, uSize};
  const T* p = pszFormat;
  while (*p) {
    if (*p != '%') {
      out.Put(*p++);
      continue;
    }
    const T* pStart = p++;
    if (*p == '%') {
      out.Put(T('%'));
      ++p;
      continue;
    }
    zSSpec spec = ParseSpec(p);
    if (!spec.bValid) {
      while (pStart != p) out.Put(*pStart++);
      continue;
    }
    int iWidth = spec.iWidth;
    int iPrecision = spec.iPrecision;
    if (iWidth == -2) {
      iWidth = va_arg(args, int);
      if (iWidth < 0) {
        spec.bLeft = true;
        if (spec.iFlags < 7) spec.aFlags[spec.iFlags++] = '-';
        iWidth = iWidth == INT_MIN ? INT_MAX : -iWidth;
      }
    }
    if (iPrecision == -2) {
      iPrecision = va_arg(args, int);
      if (iPrecision < 0) iPrecision = -1;
    }
    iWidth = ClampToShown(iWidth, uSize);
    iPrecision = ClampToShown(iPrecision, uSize);
    const char c = spec.cConv;
    if (c == 's' || c == 'S' || c == 'c' || c == 'C') {
      // The format's own width unless the conversion or its modifier names the other one.
      bool bWideArg = (c == 's' || c == 'c') ? kWide : !kWide;
      if (spec.bNarrowMod) bWideArg = false;
      if (spec.bWideMod) bWideArg = true;
      if (c == 's' || c == 'S') {
        if (bWideArg) PutText(out, spec, iWidth, iPrecision, va_arg(args, const zCharW*));
        else PutText(out, spec, iWidth, iPrecision, va_arg(args, const zCharA*));
      } else {
        const int v = va_arg(args, int);
        if (bWideArg) PutOneChar(out, spec, iWidth, zCharW(v));
        else PutOneChar(out, spec, iWidth, zCharA(v));
      }
      continue;
    }
    if (c == 'n') {
      StoreCount(spec, va_arg(args, void*), out.n);
      continue;
    }
    const bool bInt = IsIntConv(c);
    const bool bFloat = IsFloatConv(c);
    if (!bInt && !bFloat && c != 'p') {
      while (pStart != p) out.Put(*pStart++);
      continue;
    }
    char aSpec[64];
    int k = std::snprintf(aSpec, sizeof aSpec, "%%%.*s", spec.iFlags, spec.aFlags);
    if (iWidth >= 0) k += std::snprintf(aSpec + k, sizeof aSpec - k, "%d", iWidth);
    if (iPrecision >= 0) k += std::snprintf(aSpec + k, sizeof aSpec - k, ".%d", iPrecision);
    std::snprintf(aSpec + k, sizeof aSpec - k, "%s%c", c == 'p' ? "" : LengthText(spec.eLength, bFloat), c);
    if (c == 'p') {
      PutDelegated(out, aSpec, va_arg(args, void*));
    } else if (bFloat) {
      if (spec.eLength == zELength::LongDouble) PutDelegated(out, aSpec, va_arg(args, long double));
      else PutDelegated(out, aSpec, va_arg(args, double));
    } else {
      switch (spec.eLength) {
        case zELength::LL:
        case zELength::LongDouble: PutDelegated(out, aSpec, va_arg(args, long long)); break;
        case zELength::J: PutDelegated(out, aSpec, va_arg(args, intmax_t)); break;
        case zELength::Z: PutDelegated(out, aSpec, va_arg(args, zSize)); break;
        case zELength::T: PutDelegated(out, aSpec, va_arg(args, ptrdiff_t)); break;
        default: PutDelegated(out, aSpec, va_arg(args, int)); break;
      }
    }
  }
  if (uSize) pBuffer[out.n < uSize ? out.n : uSize - 1] = 0;
  return out.n > zSize(INT_MAX) ? INT_MAX : int(out.n);
}

// True when a narrow format can go to vsnprintf unchanged: no text of the other width, no 'l',
// 'w' or 'I' modifier, whose meaning differs from the C library's here, no width or precision
// that the buffer cannot show or that comes from the arguments (the C library would pad it out
// character by character), and every conversion complete and known: the C library leaves a
// damaged one undefined, while the walk here shows it as text.
bool IsPlainNarrowFormat(const zCharA* p, zSize uSize) {
  while ((p = std::strchr(p, '%')) != nullptr) {
    ++p;
    if (*p == '%') {
      ++p;
      continue;
    }
    while (*p && std::strchr("-+ #0'*.0123456789", *p)) {
      // A width or precision from the arguments is known only when it is read.
      if (*p == '*') return false;
      if (IsAsciiDigit(*p) && *p != '0') {
        const int iNumber = ReadNumber(p);
        if (ClampToShown(iNumber, uSize) != iNumber) return false;
        continue;
      }
      ++p;
    }
    while (*p && std::strchr("hlwqLjztI", *p)) {
      if (*p == 'l' || *p == 'w' || *p == 'I') return false;
      ++p;
    }
    if (*p == 0 || !std::strchr("diouxXeEfFgGaAcspn", *p)) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------------
// scanf

// A scratch byte buffer from the engine heap.
struct zSScratch {
  char* p = nullptr;
  explicit zSScratch(zSize n) {
    p = static_cast<char*>(zAlloc(n ? n : 1));
    if (!p) throw std::bad_alloc();
  }
  ~zSScratch() { zFree(p); }
  zSScratch(const zSScratch&) = delete;
  zSScratch& operator=(const zSScratch&) = delete;
};

// Characters above 0xFF become 0x1A when a 16-bit text is read by the 8-bit scanner: no numeric
// conversion accepts it; text conversions copy the original characters instead.
inline char NarrowForScan(zCharA c) { return c; }
inline char NarrowForScan(zCharW c) { return c <= 0xFF ? char(static_cast<unsigned char>(c)) : char(0x1A); }

bool IsScanSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// scanf walked conversion by conversion over a narrow copy of the text, each conversion handed to
// sscanf with "%n" to learn how much it read. Used for 16-bit text and for text conversions of the
// other width.
template <class T>
int ScanImpl(const T* pszText, const T* pszFormat, va_list args) {
  constexpr bool kWide = sizeof(T) == 2;
  const zSize uTextLen = zStringDetail::SzLength(pszText);
  zSScratch narrow(uTextLen + 1);
  for (zSize i = 0; i <= uTextLen; ++i) narrow.p[i] = NarrowForScan(pszText[i]);
  // A text conversion stores at most what is left of the text, and its width is cut to one more
  // than that (which reads the same), so the scratch holds any of them with its terminator.
  zSScratch scratch(uTextLen + 2);

  int iCount = 0;
  zSize uPos = 0;
  const T* f = pszFormat;
  auto Failed = [&]() { return iCount == 0 && narrow.p[uPos] == 0 ? EOF : iCount; };
  while (*f) {
    if (unsigned(*f) <= 0x7F && IsScanSpace(int(*f))) {
      while (unsigned(*f) <= 0x7F && IsScanSpace(int(*f))) ++f;
      while (IsScanSpace(static_cast<unsigned char>(narrow.p[uPos]))) ++uPos;
      continue;
    }
    if (*f != '%' || f[1] == '%') {
      if (*f == '%') {
        ++f;
        while (IsScanSpace(static_cast<unsigned char>(narrow.p[uPos]))) ++uPos;
      }
      if (pszText[uPos] != *f) return Failed();
      ++uPos;
      ++f;
      continue;
    }
    ++f;
    const bool bSuppress = *f == '*';
    if (bSuppress) ++f;
    zSSpec spec = ParseSpec(f);
    if (!spec.bValid || spec.iWidth == -2 || spec.iPrecision != -1) return iCount;
    const char c = spec.cConv;
    char aSpec[300];
    int k = std::snprintf(aSpec, sizeof aSpec, "%%%s", bSuppress && c != 's' && c != 'S' && c != 'c' && c != 'C' && c != '[' ? "*" : "");
    int iWidth = spec.iWidth;
    const bool bText = c == 's' || c == 'S' || c == 'c' || c == 'C' || c == '[';
    if (bText && iWidth >= 0 && zSize(iWidth) > uTextLen - uPos + 1) iWidth = int(uTextLen - uPos + 1);
    if (iWidth >= 0) k += std::snprintf(aSpec + k, sizeof aSpec - k, "%d", iWidth);

    if (c == 'n') {
      if (!bSuppress) StoreCount(spec, va_arg(args, void*), uPos);
      continue;
    }
    if (bText) {
      bool bWideArg = (c == 'S' || c == 'C') ? !kWide : kWide;
      if (spec.bNarrowMod) bWideArg = false;
      if (spec.bWideMod) bWideArg = true;
      const char cNarrow = (c == 'S') ? 's' : (c == 'C') ? 'c' : c;
      k += std::snprintf(aSpec + k, sizeof aSpec - k, "%c", cNarrow);
      if (c == '[') {
        // The set runs to the first ']' that is not its first member.
        const T* q = f;
        if (*q == '^') ++q;
        if (*q == ']') ++q;
        while (*q && *q != ']') ++q;
        if (!*q || zSize(q - f) + 1 + 3 > sizeof aSpec - zSize(k)) return iCount;
        for (; f <= q; ++f) aSpec[k++] = NarrowForScan(*f);
        aSpec[k] = 0;
      }
      std::strcat(aSpec, "%n");
      int iConsumed = -1;
      const int r = std::sscanf(narrow.p + uPos, aSpec, scratch.p, &iConsumed);
      if (r == EOF) return iCount ? iCount : EOF;
      if (iConsumed < 0) return iCount;
      zSize uMatched = cNarrow == 'c' ? zSize(iConsumed) : std::strlen(scratch.p);
      const zSize uFrom = uPos + zSize(iConsumed) - uMatched;
      if (!bSuppress) {
        void* pTarget = va_arg(args, void*);
        if (bWideArg) {
          zCharW* t = static_cast<zCharW*>(pTarget);
          for (zSize i = 0; i < uMatched; ++i) t[i] = zCharW(pszText[uFrom + i]);
          if (cNarrow != 'c') t[uMatched] = 0;
        } else {
          zCharA* t = static_cast<zCharA*>(pTarget);
          for (zSize i = 0; i < uMatched; ++i) t[i] = narrow.p[uFrom + i];
          if (cNarrow != 'c') t[uMatched] = 0;
        }
        ++iCount;
      }
      uPos += zSize(iConsumed);
      continue;
    }
    const bool bFloat = IsFloatConv(c);
    if (!IsIntConv(c) && !bFloat && c != 'p') return iCount;
    // 'l' before a float conversion is the C library's double.
    const char* pszLength = bFloat ? (spec.eLength == zELength::LongDouble ? "L" : (spec.eLength == zELength::L32 ? "l" : ""))
                                   : LengthText(spec.eLength, false);
    std::snprintf(aSpec + k, sizeof aSpec - k, "%s%c%%n", c == 'p' ? "" : pszLength, c);
    int iConsumed = -1;
    int r;
    if (bSuppress) {
      r = std::sscanf(narrow.p + uPos, aSpec, &iConsumed);
    } else {
      void* pTarget = va_arg(args, void*);
      r = std::sscanf(narrow.p + uPos, aSpec, pTarget, &iConsumed);
    }
    if (r == EOF) return iCount ? iCount : EOF;
    if (iConsumed < 0) return iCount;
    if (!bSuppress) ++iCount;
    uPos += zSize(iConsumed);
  }
  return iCount;
}

// The engine's 8-bit formats go to vsscanf with the 'l' of integer conversions removed (32-bit
// targets) unless they hold text of the other width, which only the walking scanner can store.
bool RewriteNarrowScanFormat(const zCharA* pszFormat, zCharA* pOut, zSize uOutSize) {
  zSize n = 0;
  for (const zCharA* p = pszFormat; *p;) {
    if (n + 4 >= uOutSize) return false;
    if (*p != '%') {
      pOut[n++] = *p++;
      continue;
    }
    pOut[n++] = *p++;
    if (*p == '%') {
      pOut[n++] = *p++;
      continue;
    }
    while (*p && std::strchr("*0123456789", *p)) {
      if (n + 4 >= uOutSize) return false;
      pOut[n++] = *p++;
    }
    if (*p == 'w' || (*p == 'I' && p[1] != '6' && p[1] != '3')) return false;
    if (p[0] == 'I' && p[1] == '6' && p[2] == '4') {
      pOut[n++] = 'l';
      pOut[n++] = 'l';
      p += 3;
    } else if (p[0] == 'I' && p[1] == '3' && p[2] == '2') {
      p += 3;
    } else if (p[0] == 'l' && p[1] != 'l') {
      const char c = p[1];
      if (c == 's' || c == 'c' || c == '[') return false;
      if (IsIntConv(c) || c == 'n') {
        ++p;  // 32-bit target
      }
    }
    if (*p == 'S' || *p == 'C') return false;
    // A conversion cut off or unknown ("%z" at the end) has no meaning in the C library; the walk
    // here stops at it.
    const zCharA* q = p;
    while (*q && std::strchr("hlLqjzt", *q)) ++q;
    if (*q == 0 || !std::strchr("diouxXaAeEfFgGsc[pn", *q)) return false;
  }
  pOut[n] = 0;
  return true;
}

template <class T>
bool FormatBoundedV(zUInt32 uSize, T* pBuffer, zUInt32& uLength, const T* pszFormat, va_list args) {
  if (uSize == 0) {
    uLength = 0;
    return true;
  }
  pBuffer[0] = 0;
  const int r = zPrintToBuffer(pBuffer, uSize, pszFormat, args);
  if (r < 0) {
    // An encoding error, not a length: whatever was written counts.
    pBuffer[uSize - 1] = 0;
    uLength = zUInt32(zStringDetail::SzLength(pBuffer));
    return true;
  }
  if (zUInt32(r) >= uSize) {
    pBuffer[uSize - 1] = 0;
    uLength = uSize - 1;
    return true;
  }
  uLength = zUInt32(r);
  return false;
}

// Walks a scan format the way the scanners do and counts the target pointers it consumes.
template <class T>
zUInt32 CountScanTargets(const T* p) {
  zUInt32 uSequential = 0;
  zUInt32 uPositional = 0;
  while (*p) {
    if (*p++ != '%') continue;
    if (*p == '%') {
      ++p;
      continue;
    }
    // "%3$d": the third target, whatever came before.
    zUInt32 uPosition = 0;
    const T* q = p;
    while (IsAsciiDigit(*q) && uPosition < 1000) uPosition = uPosition * 10 + zUInt32(*q++ - '0');
    if (q != p && *q == '$') {
      p = q + 1;
    } else {
      uPosition = 0;
    }
    const bool bSuppress = *p == '*';
    if (bSuppress) ++p;
    while (IsAsciiDigit(*p)) ++p;
    while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't' || *p == 'w' ||
           *p == 'm' || *p == 'I' || *p == '6' || *p == '4' || *p == '3' || *p == '2')
      ++p;
    if (*p == 0) break;
    const T c = *p++;
    if (c == '[') {
      if (*p == '^') ++p;
      if (*p == ']') ++p;
      while (*p && *p != ']') ++p;
      if (*p) ++p;
    }
    if (bSuppress) continue;
    if (uPosition) {
      if (uPosition > uPositional) uPositional = uPosition;
    } else {
      ++uSequential;
    }
  }
  return uSequential > uPositional ? uSequential : uPositional;
}

template <class T>
const T* FindCharNoCase(T c, const T* pszText) {
  const int lc = zStringDetail::ToLower(c);
  for (; *pszText; ++pszText)
    if (zStringDetail::ToLower(*pszText) == lc) return pszText;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

int zPrintToBuffer(zCharA* pBuffer, zSize uSize, const zCharA* pszFormat, va_list args) {
  if (IsPlainNarrowFormat(pszFormat, uSize)) return std::vsnprintf(pBuffer, uSize, pszFormat, args);
  return PrintImpl(pBuffer, uSize, pszFormat, args);
}

int zPrintToBuffer(zCharW* pBuffer, zSize uSize, const zCharW* pszFormat, va_list args) {
  return PrintImpl(pBuffer, uSize, pszFormat, args);
}

bool zFormatBoundedV(zUInt32 uSize, zCharA* pBuffer, zUInt32& uLength, const zCharA* pszFormat, va_list args) {
  return FormatBoundedV(uSize, pBuffer, uLength, pszFormat, args);
}

bool zFormatBoundedV(zUInt32 uSize, zCharW* pBuffer, zUInt32& uLength, const zCharW* pszFormat, va_list args) {
  return FormatBoundedV(uSize, pBuffer, uLength, pszFormat, args);
}

#define zFORWARD_VARIADIC(call)   \
  va_list args;                   \
  va_start(args, pszFormat);      \
  const auto result = call;       \
  va_end(args);                   \
  return result

bool zFormatBounded(zUInt32 uSize, zCharA* pBuffer, zUInt32& uLength, const zCharA* pszFormat, ...) {
  zFORWARD_VARIADIC(zFormatBoundedV(uSize, pBuffer, uLength, pszFormat, args));
}
bool zFormatBounded(zUInt32 uSize, zCharW* pBuffer, zUInt32& uLength, const zCharW* pszFormat, ...) {
  zFORWARD_VARIADIC(zFormatBoundedV(uSize, pBuffer, uLength, pszFormat, args));
}
bool zFormatIntoBuffer(zUInt32 uSize, zCharA* pBuffer, zUInt32& uLength, const zCharA* pszFormat, ...) {
  zFORWARD_VARIADIC(zFormatBoundedV(uSize, pBuffer, uLength, pszFormat, args));
}
bool zFormatIntoBuffer(zUInt32 uSize, zCharW* pBuffer, zUInt32& uLength, const zCharW* pszFormat, ...) {
  zFORWARD_VARIADIC(zFormatBoundedV(uSize, pBuffer, uLength, pszFormat, args));
}

int zSScanfV(const zCharA* pszText, const zCharA* pszFormat, va_list args) {
  char aFormat[512];
  if (RewriteNarrowScanFormat(pszFormat, aFormat, sizeof aFormat)) return std::vsscanf(pszText, aFormat, args);
  return ScanImpl(pszText, pszFormat, args);
}

int zSScanfV(const zCharW* pszText, const zCharW* pszFormat, va_list args) {
  return ScanImpl(pszText, pszFormat, args);
}

namespace ztext_detail {

int ScanWithTargets(zUInt32 uTargets, const zCharA* pszText, const zCharA* pszFormat, ...) {
  if (!pszText || !pszFormat || zCountScanTargets(pszFormat) > uTargets) return 0;
  zFORWARD_VARIADIC(zSScanfV(pszText, pszFormat, args));
}
int ScanWithTargets(zUInt32 uTargets, const zCharW* pszText, const zCharW* pszFormat, ...) {
  if (!pszText || !pszFormat || zCountScanTargets(pszFormat) > uTargets) return 0;
  zFORWARD_VARIADIC(zSScanfV(pszText, pszFormat, args));
}

}  // namespace ztext_detail

zUInt32 zCountScanTargets(const zCharA* pszFormat) { return CountScanTargets(pszFormat); }
zUInt32 zCountScanTargets(const zCharW* pszFormat) { return CountScanTargets(pszFormat); }

#undef zFORWARD_VARIADIC

bool zMemEqual(const void* pA, const void* pB, zSize n) { return n == 0 || std::memcmp(pA, pB, n) == 0; }

const zCharA* zFindCharNoCase(zCharA c, const zCharA* pszText) { return FindCharNoCase(c, pszText); }
const zCharW* zFindCharNoCase(zCharW c, const zCharW* pszText) { return FindCharNoCase(c, pszText); }

// ---------------------------------------------------------------------------------------------------
// Typed readers

namespace {

bool IsReaderSpace(zUInt32 c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// A number is 7-bit text: wide text is read through a narrow copy of its leading ASCII characters.
template <class T>
std::string NumberPrefix(const T* pszText) {
  std::string s;
  for (; *pszText != 0 && zUInt32(*pszText) < 0x80; ++pszText) s.push_back(char(*pszText));
  return s;
}

// Unsigned readers refuse a minus sign: the C library would read "-5" as 2^64 - 5.
bool HasMinusSign(const zCharA* p) {
  while (IsReaderSpace(static_cast<unsigned char>(*p))) ++p;
  return *p == '-';
}

bool ReadInt64(const zCharA* pszText, zInt64& out) {
  out = 0;
  char* pEnd = nullptr;
  errno = 0;
  const long long v = std::strtoll(pszText, &pEnd, 10);
  if (pEnd == pszText || errno == ERANGE) return false;
  out = zInt64(v);
  return true;
}

bool ReadUInt64(const zCharA* pszText, zUInt64& out) {
  out = 0;
  if (HasMinusSign(pszText)) return false;
  char* pEnd = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(pszText, &pEnd, 10);
  if (pEnd == pszText || errno == ERANGE) return false;
  out = zUInt64(v);
  return true;
}

bool ReadULong(const zCharA* pszText, zUInt32& out) {
  zUInt64 v = 0;
  out = 0;
  if (!ReadUInt64(pszText, v) || v > 0xFFFFFFFFu) return false;
  out = zUInt32(v);
  return true;
}

bool ReadPointerHex(const zCharA* pszText, zUInt32& out) {
  out = 0;
  if (pszText[0] != '0' || pszText[1] != 'x') return false;
  zUInt32 v = 0;
  int n = 0;
  for (const zCharA* p = pszText + 2; n < 8 && std::isxdigit(static_cast<unsigned char>(*p)); ++p, ++n) {
    const int c = static_cast<unsigned char>(*p);
    v = (v << 4) | zUInt32(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
  }
  if (n == 0) return false;
  out = v;
  return true;
}

template <class V, class F>
V ReadWith(const zCharA* pszText, bool& bOk, F read) {
  V v{};
  bOk = read(pszText, v);
  return bOk ? v : V{};
}

template <class V, class F>
V ReadWith(const zCharW* pszText, bool& bOk, F read) {
  return ReadWith<V>(NumberPrefix(pszText).c_str(), bOk, read);
}

template <class T>
bool IsFileNameText(const T* pszText) {
  for (; *pszText; ++pszText)
    if (!zIsFileNameChar(*pszText)) return false;
  return true;
}

template <class T>
zUInt32 CopyBounded(zUInt32 uCount, const T* pszSource, T* pBuffer) {
  zUInt32 n = 0;
  for (; n < uCount && pszSource[n]; ++n) pBuffer[n] = pszSource[n];
  pBuffer[n] = 0;
  return n;
}

}  // namespace

#define zREADER_PAIR(TYPE, NAME, READ)                                                                        \
  TYPE NAME(const zCharA* pszText, bool& bOk) { return ReadWith<TYPE>(pszText, bOk, READ); }                \
  TYPE NAME(const zCharW* pszText, bool& bOk) { return ReadWith<TYPE>(pszText, bOk, READ); }

zREADER_PAIR(zUInt32, zParseHex, [](const zCharA* p, zUInt32& v) { return znum::ParseHex(p, v); })
zREADER_PAIR(zFloat, zParseFloat, [](const zCharA* p, zFloat& v) { return znum::ParseFloat(p, v); })
zREADER_PAIR(zUInt64, zParseUInt64, ReadUInt64)
zREADER_PAIR(zUInt32, zParseULong, ReadULong)
zREADER_PAIR(zInt64, zParseInt64, ReadInt64)
zREADER_PAIR(zInt32, zParseLong, [](const zCharA* p, zInt32& v) { return znum::ParseLong(p, v); })
zREADER_PAIR(zUInt32, zParsePointerHex, ReadPointerHex)

#undef zREADER_PAIR

zInt32 zTextToLong(const zCharA* pszText) {
  bool bOk = false;
  return zParseLong(pszText, bOk);
}
zInt32 zTextToLong(const zCharW* pszText) {
  bool bOk = false;
  return zParseLong(pszText, bOk);
}

// ---------------------------------------------------------------------------------------------------
// File-name characters and bounded copy

bool zIsFileNameChar(zCharW c) {
  if (c < 0x20 || c > 0x7E) return false;
  switch (c) {
    case '"':
    case '*':
    case ':':
    case '<':
    case '>':
    case '?':
    case '|': return false;
    default: return true;
  }
}
bool zIsFileNameChar(zCharA c) { return zIsFileNameChar(zCharW(static_cast<unsigned char>(c))); }

bool zIsFileNameText(const zCharA* pszText) { return IsFileNameText(pszText); }
bool zIsFileNameText(const zCharW* pszText) { return IsFileNameText(pszText); }

zUInt32 zCopyBounded(zUInt32 uCount, const zCharA* pszSource, zCharA* pBuffer) {
  return CopyBounded(uCount, pszSource, pBuffer);
}
zUInt32 zCopyBounded(zUInt32 uCount, const zCharW* pszSource, zCharW* pBuffer) {
  return CopyBounded(uCount, pszSource, pBuffer);
}
