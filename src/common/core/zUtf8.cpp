// Narrow, wide and UTF-8 text conversion.

#include "common/core/zUtf8.h"

#include "common/core/zStringPrivate.h"

#include <cstring>

namespace {

// Narrow text is Latin-1: a byte widens to the code point of the same value (0xE9 to U+00E9).
inline zCharW Widen(zCharA c) { return zCharW(static_cast<unsigned char>(c)); }
inline zCharA Narrow(zCharW c) { return zCharA(zUInt8(c & 0xFF)); }

// The narrow storage rule: Latin-1 as it is, a few typographic characters spelled with ASCII.
// Returns the number of characters written to out (at most 4), or -1.
zInt NarrowCodePoint(zUInt32 cp, zCharA out[4]) {
  if (cp <= 0xFF) {
    out[0] = zCharA(cp);
    return 1;
  }
  auto put = [out](const char* s) {
    zInt n = 0;
    for (; s[n]; ++n) out[n] = s[n];
    return n;
  };
  switch (cp) {
    case 0x0152: return put("OE");
    case 0x0153: return put("oe");
    case 0x2002: case 0x2003: return put(" ");
    case 0x2012: case 0x2013: case 0x2014: case 0x2015: return put("-");
    case 0x2018: case 0x2019: case 0x2032: return put("'");
    case 0x201C: case 0x201D: case 0x201E: case 0x2033: return put("\"");
    case 0x2022: case 0x2023: case 0x2024: return put(".");
    case 0x2025: return put("..");
    case 0x2026: return put("...");
    case 0x2030: return put("o/oo");
    default: return -1;
  }
}

// The unsigned value of an error-mode character.
inline zUInt32 ModeValue(zCharA m) { return zUInt8(m); }
inline zUInt32 ModeValue(zCharW m) { return m; }

// The decoding loop shared by zDecodeUtf8 and zCountUtf8. `store` appends a code point and returns
// the number of characters it appended (-1 when the form cannot hold it), `storeChar` appends one
// character of the target width.
template <class T, class Store, class StoreChar>
void DecodeLoop(const zCharA* pszUtf8, T mode, zInt& iFirstFailure, zInt& iFailures, Store store, StoreChar storeChar) {
  zUInt32 state = zUtf8Accept, cp = 0;
  zInt i = 0;
  for (; pszUtf8[i] != 0; ++i) {
    state = zUtf8Step(state, cp, zUInt8(pszUtf8[i]));
    if (state != zUtf8Accept) continue;
    if (store(cp) >= 0) continue;
    if (iFirstFailure == -1) iFirstFailure = i;
    ++iFailures;
    const zUInt32 m = ModeValue(mode);
    if (m == zUTF8_STOP) return;
    if (m == zUTF8_LOW_BITS) storeChar(T(cp));
    else if (m != 2 && m != 3) storeChar(mode);
  }
  // Malformed or truncated input: the rest of the text was dropped, which must not pass for a clean
  // conversion, so it counts as one failure besides moving the position to the end.
  if (state != zUtf8Accept) {
    iFirstFailure = i;
    ++iFailures;
  }
}

template <class T>
zInt ConvertUtf8(const zCStringView& utf8, zCTString<T>& target, T mode, zInt* piFirstFailure) {
  if (utf8.GetLength() == 0) return 0;
  zInt iFirst = -1, iFailures = 0;
  zDecodeUtf8(utf8.GetText(), mode, iFirst, iFailures, target);
  if (piFirstFailure) *piFirstFailure = iFirst;
  return iFailures;
}

}  // namespace

zUInt32 zWidenChars(zCharW* pDest, const zCharA* pSource, zUInt32 n) {
  for (zUInt32 i = 0; i < n; ++i) pDest[i] = Widen(pSource[i]);
  return n;
}

zUInt32 zNarrowChars(zCharA* pDest, const zCharW* pSource, zUInt32 n) {
  for (zUInt32 i = 0; i < n; ++i) pDest[i] = Narrow(pSource[i]);
  return n;
}

// ---------------------------------------------------------------------------------------------------
// Strings of the other width

namespace {

inline void ConvertChars(zCharW* pDest, const zCharA* pSource, zUInt32 n) { zWidenChars(pDest, pSource, n); }
inline void ConvertChars(zCharA* pDest, const zCharW* pSource, zUInt32 n) { zNarrowChars(pDest, pSource, n); }

}  // namespace

template <class T>
template <class S>
zCTString<T>& zCTString<T>::AssignOther(const zCTStringView<S>& v) {
  const zUInt32 n = v.GetLength();
  if (n == 0) {
    // Reserve(0) would leave a referencing string as it is; the result must be empty.
    Clear();
    return *this;
  }
  T* p = Reserve(n);
  ConvertChars(p, v.GetText(), n + 1);
  SetLengthBits(n);
  return *this;
}

template <class T>
zCTString<T>& zCTString<T>::Assign(const zCTStringView<OtherChar>& v) {
  return AssignOther(v);
}

template <class T>
zCTString<T>& zCTString<T>::Append(const zCTStringView<OtherChar>& v) {
  const zUInt32 n = v.GetLength();
  if (n == 0) return *this;
  const zUInt32 uOld = this->GetLength();
  if (uOld == 0) return AssignOther(v);
  const zUInt32 uNew = zStringDetail::CheckedLength(zSize(uOld) + n);
  T* p = Reserve(uNew);
  ConvertChars(p + uOld, v.GetText(), n);
  p[uNew] = 0;
  SetLengthBits(uNew);
  return *this;
}

template zCStringW& zCStringW::Assign(const zCTStringView<zCharA>&);
template zCStringW& zCStringW::Append(const zCTStringView<zCharA>&);
template zCString& zCString::Assign(const zCTStringView<zCharW>&);
template zCString& zCString::Append(const zCTStringView<zCharW>&);

// ---------------------------------------------------------------------------------------------------
// Code points

bool zAppendCodePoint(zUInt32 uCodePoint, zCString& target) {
  zCharA buf[4];
  const zInt n = NarrowCodePoint(uCodePoint, buf);
  if (n < 0) return false;
  for (zInt i = 0; i < n; ++i) target.AppendChar(buf[i]);
  return true;
}

bool zAppendCodePoint(zUInt32 uCodePoint, zCStringW& target) {
  if (uCodePoint > 0xFFFF) return false;
  target.AppendChar(zCharW(uCodePoint));
  return true;
}

template <>
zInt zCodePointLength<zCharA>(zUInt32 uCodePoint) {
  zCharA buf[4];
  return NarrowCodePoint(uCodePoint, buf);
}

template <>
zInt zCodePointLength<zCharW>(zUInt32 uCodePoint) {
  return uCodePoint > 0xFFFF ? -1 : 1;
}

// ---------------------------------------------------------------------------------------------------
// UTF-8 decoding

template <class T>
static void DecodeInto(const zCharA* pszUtf8, T mode, zInt& iFirstFailure, zInt& iFailures, zCTString<T>& target) {
  DecodeLoop(
      pszUtf8, mode, iFirstFailure, iFailures,
      [&target](zUInt32 cp) -> zInt { return zAppendCodePoint(cp, target) ? 1 : -1; },
      [&target](T c) { target.AppendChar(c); });
}

void zDecodeUtf8(const zCharA* pszUtf8, zCharA mode, zInt& iFirstFailure, zInt& iFailures, zCString& target) {
  DecodeInto(pszUtf8, mode, iFirstFailure, iFailures, target);
}

void zDecodeUtf8(const zCharA* pszUtf8, zCharW mode, zInt& iFirstFailure, zInt& iFailures, zCStringW& target) {
  DecodeInto(pszUtf8, mode, iFirstFailure, iFailures, target);
}

template <class T>
zInt zCountUtf8(const zCharA* pszUtf8, T mode, zInt& iFirstFailure, zInt& iFailures) {
  zInt iCount = 0;
  DecodeLoop(
      pszUtf8, mode, iFirstFailure, iFailures,
      [&iCount](zUInt32 cp) -> zInt {
        const zInt n = zCodePointLength<T>(cp);
        if (n > 0) iCount += n;
        return n;
      },
      [&iCount](T) { ++iCount; });
  return iCount;
}

template zInt zCountUtf8<zCharA>(const zCharA*, zCharA, zInt&, zInt&);
template zInt zCountUtf8<zCharW>(const zCharA*, zCharW, zInt&, zInt&);

zInt zConvertUtf8(const zCStringView& utf8, zCString& target, zCharA mode, zInt* piFirstFailure) {
  return ConvertUtf8(utf8, target, mode, piFirstFailure);
}

zInt zConvertUtf8(const zCStringView& utf8, zCStringW& target, zCharW mode, zInt* piFirstFailure) {
  return ConvertUtf8(utf8, target, mode, piFirstFailure);
}

void zUtf8DecodeText(const zCharA* pszUtf8, zCTArray<zUInt32>& codePoints, zInt& iErrorPosition) {
  zUInt32 state = zUtf8Accept, cp = 0;
  zInt i = 0;
  for (; pszUtf8[i] != 0; ++i) {
    if (state == zUtf8Reject) continue;  // nothing more comes out, but the length is still counted
    if (zUtf8DecodeStep(zUInt8(pszUtf8[i]), state, cp) == zUtf8Accept) codePoints.Append(cp);
  }
  iErrorPosition = (state == zUtf8Accept) ? -1 : i;
}
