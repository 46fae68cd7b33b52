#pragma once
// Typed value formatters: one value of a native kind appended to a narrow or wide engine string
// under a short format spec. The brace formatter calls one per placeholder; reflection adapters and
// report writers call them with their own specs.
//
//   text       "%..." printf format; "f" quotes with apostrophes; "U" upper-cases, else "u" lower-cases
//   character  appended as it is
//   boolean    "%..." printf of the byte; exactly "l": true/false; exactly "x": 01/00; else 1/0
//   float      "" or "f...": %g; "%...": that format; anything else: %a
//   integer    contains "x": fixed-width hex digits of its own width; contains "s": byte size;
//              else the default conversion of its kind

#include "common/core/zString.h"
#include "common/core/zUniqueId.h"

#include <type_traits>

// {reserved word (always 0), the format spec text}; the format spec has the output's width.
template <class T>
struct zTFormatSpec {
  zUInt32 m_uReserved;
  const zCTStringView<T>* m_pSpec;

  const zCTStringView<T>& GetSpec() const { return *m_pSpec; }
  bool Contains(T c) const { return m_pSpec->ContainsChar(c); }
  bool StartsWith(T c) const { return m_pSpec->StartsWithChar(c); }
};
using zSFormatSpec = zTFormatSpec<zCharA>;
using zSFormatSpecW = zTFormatSpec<zCharW>;

// The empty spec of each width, made on first request and never destroyed.
const zSFormatSpec& zGetDefaultFormatSpec();
const zSFormatSpecW& zGetDefaultFormatSpecW();
template <class T>
const zTFormatSpec<T>& zDefaultFormatSpec() {
  if constexpr (std::is_same_v<T, zCharA>) return zGetDefaultFormatSpec();
  else return zGetDefaultFormatSpecW();
}

template <class C>
inline constexpr bool zIsTextChar = std::is_same_v<C, zCharA> || std::is_same_v<C, zCharW>;
// Integer kinds: every integral type but booleans and character types, which have rules of their own.
template <class I>
inline constexpr bool zIsFormatInteger = std::is_integral_v<I> && !std::is_same_v<I, bool> &&
                                         !std::is_same_v<I, char> && !std::is_same_v<I, char8_t> &&
                                         !std::is_same_v<I, char16_t> && !std::is_same_v<I, char32_t> &&
                                         !std::is_same_v<I, wchar_t>;

// --- text: engine strings and views, and C texts (null is written "NULL", or "null" under "u")
template <class T, class S>
  requires zIsTextChar<S>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const zCTStringView<S>& text);
template <class T, class S>
  requires zIsTextChar<S>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const S* pszText);

// --- characters: the format spec is ignored; a narrow character in a wide string is widened with its sign
template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, zCharA c);
void zFormatArg(zCStringW& out, const zSFormatSpecW& spec, zCharW c);
// A wide character has no narrow form.
void zFormatArg(zCString& out, const zSFormatSpec& spec, zCharW c) = delete;

// --- booleans: the byte is read, any non-zero value is true
template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const bool& bValue);

// --- floats
template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, double dValue);
template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, float fValue) {
  zFormatArg(out, spec, double(fValue));
}

// --- integers, through one routine over the value's bits, width and signedness
template <class T>
void zFormatInteger(zCTString<T>& out, const zTFormatSpec<T>& spec, zUInt64 uBits, zUInt32 uBytes, bool bSigned);
template <class T, class I>
  requires zIsFormatInteger<I>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, I value) {
  // Converting a signed value to 64 bits sign-extends it, as the byte-size form wants.
  zFormatInteger(out, spec, zUInt64(value), zUInt32(sizeof(I)), std::is_signed_v<I>);
}

// --- unique ids: empty spec or any spec not starting with "b": the braces form; "b...": the words
template <class T>
void zFormatArg(zCTString<T>& out, const zTFormatSpec<T>& spec, const zCUniqueId& id);

// The byte-size form: whole G, M or K units, the remainder in the next smaller unit as ".%04u" when
// not 0, then "B" (1536 gives 1.0512KB, 2^40 gives 1024GB).
template <class T>
void zFormatByteSize(zCTString<T>& out, zUInt64 uBytes);

// Named entry points of the kinds the engine formats most.
inline void zFormatTextArg(zCString& out, const zSFormatSpec& spec, const zCString& s) { zFormatArg(out, spec, s); }
inline void zFormatTextArgW(zCStringW& out, const zSFormatSpecW& spec, const zCString& s) { zFormatArg(out, spec, s); }
inline void zFormatSzArg(zCString& out, const zSFormatSpec& spec, const zCharA* psz) { zFormatArg(out, spec, psz); }
inline void zFormatBoolArg(zCString& out, const zSFormatSpec& spec, const bool& b) { zFormatArg(out, spec, b); }
inline void zFormatFloatArg(zCString& out, const zSFormatSpec& spec, const zFloat& f) { zFormatArg(out, spec, f); }
inline void zFormatIntArg(zCString& out, const zSFormatSpec& spec, const zUInt32& u) { zFormatArg(out, spec, u); }
inline void zFormatSignedArg(zCString& out, const zSFormatSpec& spec, const zInt32& i) { zFormatArg(out, spec, i); }

// Appends a value with the default spec or a given spec text and returns the output string.
template <class T, class V>
zCTString<T>& zFormatArgToString(zCTString<T>& out, const V& value) {
  zFormatArg(out, zDefaultFormatSpec<T>(), value);
  return out;
}
template <class T, class V>
zCTString<T>& zFormatArgToString(zCTString<T>& out, const V& value, const zCTStringView<T>& spec) {
  const zTFormatSpec<T> record{0, &spec};
  zFormatArg(out, record, value);
  return out;
}

// A 32-bit pattern (a float's bits or an integer) as "0x%08x", and read back: true when exactly one
// field was converted; the value is 0 when nothing was.
void zAppendRawHex32(zCString& out, zUInt32 uBits);
void zAppendRawHex32(zCStringW& out, zUInt32 uBits);
bool zScanRawHex32(const zCharA* pszText, zUInt32& uBits);

// The process-wide list of registered objects: pointers kept in a growable array.
void zAddRegisteredObject(void* pObject);
// Removes the first equal pointer; false when there is none.
bool zRemoveRegisteredObject(void* pObject);
void zReleaseRegisteredObjects();
