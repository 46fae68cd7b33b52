#pragma once
// Text moving between the narrow form (8-bit), the wide form (16-bit) and UTF-8.
//
// Narrow text is Latin-1: widening gives each byte's code point (0xE9 becomes U+00E9); narrowing
// keeps the low 8 bits. Decoding UTF-8 stores each code point by the rule of the target form and
// reports the code points it could not store. Encoding code points back to UTF-8 is utf8::append
// of utfcpp, which throws utf8::invalid_code_point ("Invalid code point") for surrogates and values
// above U+10FFFF.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zUtf8Dfa.h"

// Counted conversions of n characters; return n.
zUInt32 zWidenChars(zCharW* pDest, const zCharA* pSource, zUInt32 n);
zUInt32 zNarrowChars(zCharA* pDest, const zCharW* pSource, zUInt32 n);

// Error modes, one character of the target width: 0 stops at the first code point that cannot be
// stored; 1 stores its low bits anyway (8 narrow, 16 wide); 2 and 3 skip it; any other value is
// stored in its place (0x3F gives a question mark).
inline constexpr zUInt32 zUTF8_STOP = 0;
inline constexpr zUInt32 zUTF8_LOW_BITS = 1;
inline constexpr zUInt32 zUTF8_SKIP = 2;

// Appends the code point by the storage rule of the target form. Narrow: U+0000-U+00FF as that
// byte and a few typographic characters spelled out (U+2026 as three periods, U+0152 as "OE" and so
// on); wide: U+0000-U+FFFF as one character. False, appending nothing, when the form cannot hold it.
bool zAppendCodePoint(zUInt32 uCodePoint, zCString& target);
bool zAppendCodePoint(zUInt32 uCodePoint, zCStringW& target);

// Characters zAppendCodePoint would append for the form T, or -1.
template <class T> zInt zCodePointLength(zUInt32 uCodePoint);

// Decodes zero-terminated UTF-8 and appends it to the target. iFirstFailure receives the byte index
// of the first code point that could not be stored (it is only set while still -1); iFailures
// counts such code points. Malformed or truncated input stops all further output: the position
// then becomes the input's byte length and the broken tail counts as one failure.
void zDecodeUtf8(const zCharA* pszUtf8, zCharA mode, zInt& iFirstFailure, zInt& iFailures, zCString& target);
void zDecodeUtf8(const zCharA* pszUtf8, zCharW mode, zInt& iFirstFailure, zInt& iFailures, zCStringW& target);

// The number of characters zDecodeUtf8 would append, with the same failure reports.
template <class T> zInt zCountUtf8(const zCharA* pszUtf8, T mode, zInt& iFirstFailure, zInt& iFailures);

// Decodes into the target with fresh reports; returns the failure count. An empty input returns 0
// and touches nothing. The first-failure position (-1 for none) is stored when a pointer is given.
zInt zConvertUtf8(const zCStringView& utf8, zCString& target, zCharA mode, zInt* piFirstFailure = nullptr);
zInt zConvertUtf8(const zCStringView& utf8, zCStringW& target, zCharW mode, zInt* piFirstFailure = nullptr);

// Older name used by the font text layout: one decoder step on the shared tables; stores and
// returns the new state (0 a code point is complete, 1 rejected for good, others wait for more).
inline zUInt32 zUtf8DecodeStep(zUInt8 byte, zUInt32& state, zUInt32& codePoint) {
  state = zUtf8Step(state, codePoint, byte);
  return state;
}

// Decodes zero-terminated UTF-8 into code points, appended to the array. The error position is -1
// when the text ends on a complete code point, else the text's length in bytes; a rejected
// sequence ends all further output.
void zUtf8DecodeText(const zCharA* pszUtf8, zCTArray<zUInt32>& codePoints, zInt& iErrorPosition);
