#pragma once
// The brace formatter: a pattern whose placeholders name arguments by position, "{0}" to "{9}",
// each optionally with a spec of up to 5 characters after a colon ("{1:x}", "{0:%5.2f}"). Each
// argument goes through the typed formatter of its kind (zFormatArg.h) with the placeholder's spec.
// A placeholder that cannot be read (two digits, no closing brace, a longer spec) or that names an
// argument that was not passed comes out as written. There is no escape for a literal brace.

#include "common/core/zFormatArg.h"

inline constexpr zUInt32 zFORMAT_SPEC_MAX = 5;

// Reads the rest of a placeholder from p, just after "{" and the digit. Returns the position after
// its "}" with the format spec copied into the buffer and its length stored, or null when the placeholder
// cannot be read.
template <class T>
const T* zParseFormatSpec(const T* p, T (&aSpec)[zFORMAT_SPEC_MAX + 1], zUInt32& uLength) {
  if (*p == T('}')) {
    aSpec[0] = 0;
    uLength = 0;
    return p + 1;
  }
  if (*p != T(':')) return nullptr;
  const T* pStart = p + 1;
  const T* q = pStart;
  while (*q != T('}')) {
    if (*q == 0) return nullptr;
    ++q;
  }
  const zUInt32 n = zUInt32(q - pStart);
  if (n > zFORMAT_SPEC_MAX) return nullptr;
  for (zUInt32 i = 0; i < n; ++i) aSpec[i] = pStart[i];
  aSpec[n] = 0;
  uLength = n;
  return q + 1;
}

namespace zformat_detail {

template <class T, class... Args>
void FormatArgAt(zCTString<T>& out, const zTFormatSpec<T>& spec, zUInt32 uIndex, const Args&... args) {
  zUInt32 i = 0;
  ((i++ == uIndex ? zFormatArg(out, spec, args) : void()), ...);
}

}  // namespace zformat_detail

// Appends the expanded pattern to out; out is not emptied first.
template <class T, class... Args>
  requires(sizeof...(Args) >= 1 && sizeof...(Args) <= 4)
void zFormatBraces(const T* pszPattern, zCTString<T>& out, const Args&... args) {
  const T* p = pszPattern;
  while (*p != 0) {
    if (*p == T('{') && p[1] >= T('0') && p[1] <= T('9')) {
      const zUInt32 uIndex = zUInt32(p[1] - T('0'));
      T aSpec[zFORMAT_SPEC_MAX + 1];
      zUInt32 n = 0;
      // An index beyond the arguments is left as text rather than read past them.
      const T* pNext = uIndex < sizeof...(Args) ? zParseFormatSpec(p + 2, aSpec, n) : nullptr;
      if (pNext) {
        const zCTStringView<T> specView(n ? aSpec : zEmptyText<T>(), zSTRING_TRANSIENT | n);
        const zTFormatSpec<T> spec{0, &specView};
        zformat_detail::FormatArgAt(out, spec, uIndex, args...);
        p = pNext;
        continue;
      }
    }
    out.AppendChar(*p);
    ++p;
  }
}
