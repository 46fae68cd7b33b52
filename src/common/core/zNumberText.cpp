/*
 * Converts number text to values and values to hex digits, for both character widths. The string
 * members hand their text to the znum parsers, which zero the out value first, so a failure leaves
 * 0. The integer parsers convert in a 64-bit type and narrow the result only once it is known to
 * fit. Wide text is copied to a narrow string for the C library, except for addresses, which one
 * template reads directly in either width.
 */
#include "common/core/zNumberText.h"

#include "common/core/zString.h"
#include "common/core/zTextUtils.h"

#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// Wide text goes through the narrow parsers: a number is 7-bit text, so the copy stops at the
// first character outside that range, which cannot continue a number anyway.
std::string AsciiPrefix(const zCharW* text) {
  std::string s;
  for (; *text != 0 && *text < 0x80; ++text) s.push_back(static_cast<char>(*text));
  return s;
}

bool IsHexDigit(zUInt32 c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Valid only for characters that passed IsHexDigit. Setting bit 0x20 folds upper case to lower:
// 'F' (0x46) becomes 'f' (0x66), giving 5 + 10 = 15.
zUInt32 HexValue(zUInt32 c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

template <class Ch>
bool ParseAddressT(const Ch* text, zPtr& out) {
  out = 0;
  // The prefix must stand at the very start, with a lower-case x. On an empty text the first test
  // already returns, so nothing past the terminator is read.
  if (text[0] != '0' || text[1] != 'x') return false;
  const Ch* p = text + 2;
  zPtr v = 0;
  int n = 0;
  // The digit limit keeps the shift from pushing high digits out of the value; further digits stay
  // unread. "0x1f" gives 1, then (1 << 4) | 15 = 31.
  for (; n < int(sizeof(zPtr) * 2) && IsHexDigit(zUInt32(p[n])); ++n) v = (v << 4) | HexValue(zUInt32(p[n]));
  if (n == 0) return false;
  out = v;
  return true;
}

}  // namespace

namespace znum {

bool ParseLong(const zCharA* text, zInt32& out) {
  out = 0;
  char* end = nullptr;
  // The C library sets errno on overflow but never clears it, so an old ERANGE would otherwise
  // fail a good number.
  errno = 0;
  const long long v = std::strtoll(text, &end, 10);
  // An end pointer still at the start means no digits were read. "3000000000" fits long long but
  // not 32 bits, so it fails here instead of wrapping.
  if (end == text || errno == ERANGE || v < INT32_MIN || v > INT32_MAX) return false;
  out = static_cast<zInt32>(v);
  return true;
}

bool ParseULong(const zCharA* text, zUInt32& out) {
  out = 0;
  if (text[0] == '-') return false;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 10);
  if (end == text || errno == ERANGE || v > UINT32_MAX) return false;
  out = static_cast<zUInt32>(v);
  return true;
}

bool ParseHex(const zCharA* text, zUInt32& out) {
  out = 0;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(text, &end, 16);
  if (end == text || errno == ERANGE || v > UINT32_MAX) return false;
  out = static_cast<zUInt32>(v);
  return true;
}

bool ParseFloat(const zCharA* text, zFloat& out) {
  out = 0.0f;
  char* end = nullptr;
  errno = 0;
  const float v = std::strtof(text, &end);
  // ERANGE can also report underflow, so it fails only together with infinity: "1e50" is refused,
  // while "1e-50" is accepted as a value at or near 0.
  if (end == text || (errno == ERANGE && std::isinf(v))) return false;
  out = v;
  return true;
}

bool ParseAddress(const zCharA* text, zPtr& out) { return ParseAddressT(text, out); }
bool ParseAddress(const zCharW* text, zPtr& out) { return ParseAddressT(text, out); }

// The temporary string lives until the whole expression ends, so its pointer stays valid during
// the narrow call.
bool ParseLong(const zCharW* text, zInt32& out) { return ParseLong(AsciiPrefix(text).c_str(), out); }
bool ParseULong(const zCharW* text, zUInt32& out) { return ParseULong(AsciiPrefix(text).c_str(), out); }
bool ParseHex(const zCharW* text, zUInt32& out) { return ParseHex(AsciiPrefix(text).c_str(), out); }
bool ParseFloat(const zCharW* text, zFloat& out) { return ParseFloat(AsciiPrefix(text).c_str(), out); }

}  // namespace znum

// ---------------------------------------------------------------------------------------------------
// Number text members of the engine string

template <class T>
zCTString<T>& zCTString<T>::AppendHexDigits(zUInt64 uValue, zUInt32 uDigits) {
  assert(uDigits <= 16 && "at most 64 bits of digits");
  T buf[17];
  // Fills from the last digit backwards, so short values get leading zeros and higher digits are
  // dropped: 0x1A2B gives "001a2b" with 6 digits and "2b" with 2.
  for (zUInt32 i = uDigits; i-- > 0; uValue >>= 4) buf[i] = T("0123456789abcdef"[uValue & 0xF]);
  buf[uDigits] = 0;
  // A transient, owned view: the digits are copied.
  return Append(View(buf, zSTRING_TRANSIENT | uDigits));
}

template <class T>
zInt32 zCTString<T>::ToLong(bool* pbOk) const {
  zInt32 v = 0;
  const bool ok = znum::ParseLong(this->GetText(), v);
  // The flag is optional, but only it tells a failed parse from a text that really says 0.
  if (pbOk) *pbOk = ok;
  return v;
}

template <class T>
zUInt32 zCTString<T>::ToULong(bool* pbOk) const {
  zUInt32 v = 0;
  const bool ok = znum::ParseULong(this->GetText(), v);
  if (pbOk) *pbOk = ok;
  return v;
}

template <class T>
zFloat zCTString<T>::ToFloat(bool* pbOk) const {
  zFloat v = 0.0f;
  const bool ok = znum::ParseFloat(this->GetText(), v);
  if (pbOk) *pbOk = ok;
  return v;
}

template <class T>
zUInt32 zCTString<T>::ToHex(bool* pbOk) const {
  zUInt32 v = 0;
  const bool ok = znum::ParseHex(this->GetText(), v);
  if (pbOk) *pbOk = ok;
  return v;
}

template <class T>
zPtr zCTString<T>::ToAddress(bool* pbOk) const {
  zPtr v = 0;
  const bool ok = znum::ParseAddress(this->GetText(), v);
  if (pbOk) *pbOk = ok;
  return v;
}

// The member templates are defined in this source file, so both widths are instantiated here for
// other units to link against.
#define zSTRING_NUMBER_INSTANTIATE(T)                                           \
  template zCTString<T>& zCTString<T>::AppendHexDigits(zUInt64, zUInt32);       \
  template zInt32 zCTString<T>::ToLong(bool*) const;                            \
  template zUInt32 zCTString<T>::ToULong(bool*) const;                          \
  template zFloat zCTString<T>::ToFloat(bool*) const;                           \
  template zUInt32 zCTString<T>::ToHex(bool*) const;                            \
  template zPtr zCTString<T>::ToAddress(bool*) const;

zSTRING_NUMBER_INSTANTIATE(zCharA)
zSTRING_NUMBER_INSTANTIATE(zCharW)
