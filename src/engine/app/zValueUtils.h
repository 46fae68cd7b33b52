#pragma once
// Small value utilities: rounding to integers, colour conversions between floats, bytes and
// hexadecimal text.
//
// The colour routines take any colour record with float channels m_fR, m_fG, m_fB, m_fA (the
// engine's zCColor), so that this layer needs nothing of the math library.

#include "common/core/zStdText.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"

// Rounds half down: the ceiling when x lies more than 0.5 above its truncation toward zero, else
// the floor (2.5 gives 2, -0.5 gives -1, -0.1 gives -1).
zInt zRoundToInt(zFloat x);

// Reads up to four two-digit hexadecimal numbers ("ff8000", "ff800080") into auValues; returns how
// many were read.
zInt zScanHexColor(const zCharA* pszText, zUInt32 auValues[4]);

// Sets red, green and blue to value / 255 when at least three numbers are read, and alpha to the
// fourth / 255 or to 1 when there are three; fewer than three leave the colour unchanged.
template <class TColor>
bool zParseHexColor(const zCharA* pszText, TColor& color) {
  zUInt32 v[4] = {};
  const zInt n = zScanHexColor(pszText, v);
  if (n < 3) return false;
  color.m_fR = zFloat(v[0]) / 255.0f;
  color.m_fG = zFloat(v[1]) / 255.0f;
  color.m_fB = zFloat(v[2]) / 255.0f;
  color.m_fA = n >= 4 ? zFloat(v[3]) / 255.0f : 1.0f;
  return true;
}

// Each channel times 255, truncated: red in bits 0-7, green 8-15, blue 16-23, alpha 24-31.
template <class TColor>
zUInt32 zPackColor(const TColor& color) {
  return zPackColor(color.m_fR, color.m_fG, color.m_fB, color.m_fA);
}

// Four bytes red, green, blue, alpha in memory order, each times 1/255.
template <class TColor>
void zUnpackColor(const zUInt8 au8Rgba[4], TColor& color) {
  constexpr zFloat k = 1.0f / 255.0f;
  color.m_fR = zFloat(au8Rgba[0]) * k;
  color.m_fG = zFloat(au8Rgba[1]) * k;
  color.m_fB = zFloat(au8Rgba[2]) * k;
  color.m_fA = zFloat(au8Rgba[3]) * k;
}

// Turns three colour bytes into their grey: each becomes (54 b0 + 183 b1 + 18 b2) / 255.
void zMakeGrey(zUInt8 au8Rgb[3]);

// Prefixes dropped from member names when labels are made of them.
inline constexpr zUInt32 zMEMBER_PREFIX_COUNT = 4;
extern const zCharA* const zMemberNamePrefixes[zMEMBER_PREFIX_COUNT];

// The names of the shape kinds, by kind; null past them.
inline constexpr zUInt32 zSHAPE_KIND_COUNT = 2;
const zCharA* zGetShapeKindName(zUInt32 uKind);

// The names of the init-term levels, from the first to run to the last.
inline constexpr zUInt32 zINIT_TERM_LEVEL_COUNT = 18;
extern const zCharA* const zInitTermLevelNames[zINIT_TERM_LEVEL_COUNT];
