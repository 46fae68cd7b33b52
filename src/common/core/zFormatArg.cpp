// Typed value formatters.

#include "common/core/zFormatArg.h"

#include "common/core/zArray.h"
#include "common/core/zStdText.h"
#include "common/core/zStringPrivate.h"
#include "common/core/zTextUtils.h"

#include <cstring>

namespace {

// The same literal in the width T.
template <class T>
constexpr const T* Lit(const zCharA* pszNarrow, const zCharW* pszWide) {
  if constexpr (std::is_same_v<T, zCharA>) return pszNarrow;
  else return pszWide;
}
#define zLIT(T, s) Lit<T>(s, u"" s)

// Narrow text is Latin-1: a byte widens to the code point of the same value.
inline zCharW Widen(zCharA c) { return zCharW(static_cast<unsigned char>(c)); }

// One source character, case-mapped by the C library's single-byte mapping, in the output width:
// a narrow character is widened with its sign, a wide one is cut to its low 8 bits.
template <class T, class S>
T CaseMapped(S c, bool bUpper) {
  const S m = S(bUpper ? zStringDetail::ToUpper(c) : zStringDetail::ToLower(c));
  if constexpr (std::is_same_v<T, S>) return m;
  else if constexpr (std::is_same_v<T, zCharW>) return Widen(m);
  else return zCharA(zUInt8(m));
}

// A spec that starts with '%' goes to the printf formatter with the argument, and patterns (so their
// specs) come from data: "{1:%s}" with a number would read the number as a text's address. Such a
// spec is used only when it is one conversion of the argument's kinds, without '*' or a length
// modifier; otherwise the argument is formatted as without a spec.
template <class T>
bool IsPrintfSpecFor(const zCTStringView<T>& spec, const char* pszConversions) {
  const zUInt32 n = spec.GetLength();
  if (n == 0 || spec[0] != T('%')) return false;
  zUInt32 i = 1;
  while (i < n && (spec[i] == T('-') || spec[i] == T('+') || spec[i] == T(' ') || spec[i] == T('#') ||
                   spec[i] == T('.') || (spec[i] >= T('0') && spec[i] <= T('9'))))
    ++i;
  if (i == n || spec[i] > T(0x7F) || !std::strchr(pszConversions, int(spec[i]))) return false;
  for (++i; i < n; ++i)
    if (spec[i] == T('%')) return false;
  return true;
}

// Text rules over a text of length n (an engine string's length, or up to a C text's terminator).
template <class T, class S>
void FormatText(zCTString<T>& out, const zTFormatSpec<T>& spec, const S* p, zUInt32 n) {
  // "%s" is text of the format's own width, "%S" of the other one.
  if (IsPrintfSpecFor(spec.GetSpec(), std::is_same_v<T, S> ? "s" : "S")) {
    out.AppendFormat(spec.GetSpec().GetText(), p);
    return;
  }
  const bool bQuote = spec.Contains(T('f'));
  if (bQuote) out.AppendChar(T('\''));
  const bool bUpper = spec.Contains(T('U'));
  if (bUpper || spec.Contains(T('u'))) {
    for (zUInt32 i = 0; i < n; ++i) out.AppendChar(CaseMapped<T>(p[i], bUpper));
  } else if constexpr (std::is_same_v<T, S>) {
    out.Append(zCTStringView<T>(p, zSTRING_TRANSIENT | n));
  } else {
    // Text of the other width goes through the "%S" conversion of the output width.
    out.AppendFormat(zLIT(T, "%S"), p);
  }
  if (bQuote) out.AppendChar(T('\''));
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Default specs

const zSFormatSpec& zGetDefaultFormatSpec() {
  static const zCStringView view{};
  static const zSFormatSpec spec{0, &view};
  return spec;
}

const zSFormatSpecW& zGetDefaultFormatSpecW() {
  static const zCStringViewW view{};
  static const zSFormatSpecW spec{0, &view};
  return spec;
}

// ---------------------------------------------------------------------------------------------------
// Kinds

template <class T, class S>
  requires zIsTextChar<S>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const zCTStringView<S>& text) {
  FormatText(out, spec, text.GetText(), text.GetLength());
}

template <class T, class S>
  requires zIsTextChar<S>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const S* pszText) {
  if (!pszText) {
    // Also keeps a null pointer away from a "%" spec's printf.
    pszText = (spec.Contains(T('u')) && !spec.Contains(T('U'))) ? zLIT(S, "null") : zLIT(S, "NULL");
  }
  FormatText(out, spec, pszText, zUInt32(zStringDetail::SzLength(pszText)));
}

template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>&, zCharA c) {
  if constexpr (std::is_same_v<T, zCharA>) out.AppendChar(c);
  else out.AppendChar(Widen(c));
}

void zFormatArg(zCStringW& out, const zSFormatSpecW&, zCharW c) { out.AppendChar(c); }

template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const bool& bValue) {
  // The byte itself: callers hand over flags whose byte may hold any value.
  const zUInt8 uByte = *reinterpret_cast<const zUInt8*>(&bValue);
  const zCTStringView<T>& s = spec.GetSpec();
  if (IsPrintfSpecFor(s, "diouxXc")) {
    out.AppendFormat(s.GetText(), int(uByte));
    return;
  }
  if (s.GetLength() == 1 && s.First() == T('l')) {
    out.Append(uByte ? zCTStringView<T>(zLIT(T, "true"), zSTRING_LITERAL | 4) : zCTStringView<T>(zLIT(T, "false"), zSTRING_LITERAL | 5));
  } else if (s.GetLength() == 1 && s.First() == T('x')) {
    out.Append(zCTStringView<T>(uByte ? zLIT(T, "01") : zLIT(T, "00"), zSTRING_LITERAL | 2));
  } else {
    out.AppendChar(uByte ? T('1') : T('0'));
  }
}

template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, double dValue) {
  const zCTStringView<T>& s = spec.GetSpec();
  const T* pszFormat = zLIT(T, "%a");
  if (s.GetLength() == 0 || s.First() == T('f')) pszFormat = zLIT(T, "%g");
  else if (IsPrintfSpecFor(s, "eEfFgGaA")) pszFormat = s.GetText();
  else if (s.First() == T('%')) pszFormat = zLIT(T, "%g");
  out.AppendFormat(pszFormat, dValue);
}

template <class T>
void zFormatInteger(zCTString<T>& out, const zTFormatSpec<T>& spec, zUInt64 uBits, zUInt32 uBytes, bool bSigned) {
  if (spec.Contains(T('x'))) {
    out.AppendHexDigits(uBits, uBytes * 2);
    return;
  }
  if (spec.Contains(T('s'))) {
    zFormatByteSize(out, uBits);
    return;
  }
  // 32-bit conversions are "%d"/"%u": on this platform "%ld" would be 64 bits.
  switch (uBytes) {
    case 1:
      if (bSigned) out.AppendFormat(zLIT(T, "%d"), int(zInt8(uBits)));
      else out.AppendFormat(zLIT(T, "%u"), unsigned(zUInt8(uBits)));
      break;
    case 2:
      if (bSigned) out.AppendFormat(zLIT(T, "%hd"), int(zInt16(uBits)));
      else out.AppendFormat(zLIT(T, "%hu"), unsigned(zUInt16(uBits)));
      break;
    case 4:
      if (bSigned) out.AppendFormat(zLIT(T, "%d"), int(zInt32(uBits)));
      else out.AppendFormat(zLIT(T, "%u"), unsigned(zUInt32(uBits)));
      break;
    default:
      if (bSigned) out.AppendFormat(zLIT(T, "%lld"), static_cast<long long>(uBits));
      else out.AppendFormat(zLIT(T, "%llu"), static_cast<unsigned long long>(uBits));
      break;
  }
}

template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const zCUniqueId& id) {
  zAppendUniqueIdText(out, id, !spec.StartsWith(T('b')));
}

template <class T>
void zFormatByteSize(zCTString<T>& out, zUInt64 v) {
  // The fraction is the remainder in the next smaller unit (0-1023) written with four digits, not a
  // decimal fraction.
  int iShift = 0;
  T cUnit = 0;
  if (v >= (zUInt64(1) << 30)) iShift = 30, cUnit = T('G');
  else if (v >= (zUInt64(1) << 20)) iShift = 20, cUnit = T('M');
  else if (v >= (zUInt64(1) << 10)) iShift = 10, cUnit = T('K');
  out.AppendFormat(zLIT(T, "%llu"), static_cast<unsigned long long>(v >> iShift));
  if (iShift) {
    const zUInt32 uRest = zUInt32((v >> (iShift - 10)) & 1023u);
    if (uRest) out.AppendFormat(zLIT(T, ".%04u"), unsigned(uRest));
    out.AppendChar(cUnit);
  }
  out.AppendChar(T('B'));
}

#define zFORMAT_ARG_INSTANTIATE(T)                                                                            \
  template void zFormatArg<T, zCharA>(zCTString<T>&, const zTFormatSpec<T>&, const zCTStringView<zCharA>&);   \
  template void zFormatArg<T, zCharW>(zCTString<T>&, const zTFormatSpec<T>&, const zCTStringView<zCharW>&);   \
  template void zFormatArg<T, zCharA>(zCTString<T>&, const zTFormatSpec<T>&, const zCharA*);                  \
  template void zFormatArg<T, zCharW>(zCTString<T>&, const zTFormatSpec<T>&, const zCharW*);                  \
  template void zFormatArg<T>(zCTString<T>&, const zTFormatSpec<T>&, zCharA);                                 \
  template void zFormatArg<T>(zCTString<T>&, const zTFormatSpec<T>&, const bool&);                            \
  template void zFormatArg<T>(zCTString<T>&, const zTFormatSpec<T>&, double);                                 \
  template void zFormatInteger<T>(zCTString<T>&, const zTFormatSpec<T>&, zUInt64, zUInt32, bool);             \
  template void zFormatArg<T>(zCTString<T>&, const zTFormatSpec<T>&, const zCUniqueId&);                      \
  template void zFormatByteSize<T>(zCTString<T>&, zUInt64);

zFORMAT_ARG_INSTANTIATE(zCharA)
zFORMAT_ARG_INSTANTIATE(zCharW)

// ---------------------------------------------------------------------------------------------------
// Raw 32-bit patterns

void zAppendRawHex32(zCString& out, zUInt32 uBits) { out.AppendFormat("0x%08x", unsigned(uBits)); }
void zAppendRawHex32(zCStringW& out, zUInt32 uBits) { out.AppendFormat(u"0x%08x", unsigned(uBits)); }

bool zScanRawHex32(const zCharA* pszText, zUInt32& uBits) {
  unsigned int v = 0;
  const bool ok = zSScanf(pszText, "0x%08x", &v) == 1;
  uBits = v;
  return ok;
}

// ---------------------------------------------------------------------------------------------------
// Registered objects

namespace {
zCTArray<void*>& RegisteredObjects() {
  static zCTArray<void*> s_aObjects;
  return s_aObjects;
}
}  // namespace

void zAddRegisteredObject(void* pObject) {
  zCTArray<void*>& a = RegisteredObjects();
  a.Insert(a.GetCount(), pObject);
}

bool zRemoveRegisteredObject(void* pObject) {
  zCTArray<void*>& a = RegisteredObjects();
  for (zUInt32 i = 0; i < a.GetCount(); ++i) {
    if (a[i] == pObject) {
      a.RemoveAt(i);
      return true;
    }
  }
  return false;
}

void zReleaseRegisteredObjects() { RegisteredObjects().Clear(); }
