#pragma once
// An RGBA colour, each channel a float in 0..1; white by default.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

class zCColor {
public:
  zFloat m_fR = 1.0f;
  zFloat m_fG = 1.0f;
  zFloat m_fB = 1.0f;
  zFloat m_fA = 1.0f;

  constexpr zCColor() = default;
  constexpr zCColor(zFloat r, zFloat g, zFloat b, zFloat a) : m_fR(r), m_fG(g), m_fB(b), m_fA(a) {}
  friend bool operator==(const zCColor& a, const zCColor& b) {
    return a.m_fR == b.m_fR && a.m_fG == b.m_fG && a.m_fB == b.m_fB && a.m_fA == b.m_fA;
  }

  // Operations of zColor.cpp.
  // a(1 - t) + bt per channel, 1 - t rounded to float first, then clamped to 0..1.
  static zCColor Lerp(const zCColor& a, const zCColor& b, zFloat t);
  // Hue, saturation and lightness in 0..1 of r, g, b; alpha plays no part.
  void ToHsl(zFloat& hue, zFloat& saturation, zFloat& lightness) const;
  // Sets r, g and b; alpha is kept.
  void FromHsl(zFloat hue, zFloat saturation, zFloat lightness);
  static zFloat HueToRgb(zFloat v1, zFloat v2, zFloat hue);
  // Same hue and saturation, another lightness.
  void SetLightness(zFloat lightness);
  // "rrggbbaa" in lower-case hexadecimal, each channel times 255 truncated.
  void ToHexText(zCString& out) const;
  // Up to four hexadecimal pairs: with fewer than three the colour stays as it is and the answer is
  // false; three pairs leave alpha at 1.
  bool FromHexText(const zCStringView& text);
};

static_assert(sizeof(zCColor) == 16, "four floats, saved and copied as sixteen bytes");
