#pragma once
// Numbers as text: the printf/scanf conversion that belongs to each number type, and the parsers
// behind zCTString::ToLong and its siblings. Parsers work on zero-terminated text of either width
// and never rely on scanf's undefined overflow: a value that does not fit its type is a failure.

#include "common/core/zTypes.h"

#include <cinttypes>

// Conversion texts per number type, narrow and wide. "long" in saved formats and messages means
// 32 bits, so the 32-bit conversions are "%d"/"%u" on LP64; address-sized text has 16 digits.
template <class T>
struct zSNumberSpec;

#define Z_NUMBER_SPEC(T, TEXT)                      \
  template <>                                       \
  struct zSNumberSpec<T> {                          \
    static constexpr const zCharA* Narrow = TEXT;   \
    static constexpr const zCharW* Wide = u"" TEXT; \
  }
Z_NUMBER_SPEC(zInt32, "%d");
Z_NUMBER_SPEC(zUInt32, "%u");
Z_NUMBER_SPEC(zInt64, "%lld");
Z_NUMBER_SPEC(zUInt64, "%llu");
Z_NUMBER_SPEC(zFloat, "%f");
#undef Z_NUMBER_SPEC

inline constexpr const zCharA* zAddressSpec = "0x%016" PRIxPTR;

namespace znum {

// Each parser skips leading white space like a scanf conversion, stops at the first character
// that cannot continue the number ("12abc" is 12) and returns true when a value was read and fits.
// On failure the out value is 0.
bool ParseLong(const zCharA* text, zInt32& out);
bool ParseLong(const zCharW* text, zInt32& out);
// A text whose first character is a minus sign fails at once.
bool ParseULong(const zCharA* text, zUInt32& out);
bool ParseULong(const zCharW* text, zUInt32& out);
// Hexadecimal digits with an optional "0x" prefix.
bool ParseHex(const zCharA* text, zUInt32& out);
bool ParseHex(const zCharW* text, zUInt32& out);
// The text must begin with "0x"; up to 16 hexadecimal digits are read.
bool ParseAddress(const zCharA* text, zPtr& out);
bool ParseAddress(const zCharW* text, zPtr& out);
bool ParseFloat(const zCharA* text, zFloat& out);
bool ParseFloat(const zCharW* text, zFloat& out);

}  // namespace znum
