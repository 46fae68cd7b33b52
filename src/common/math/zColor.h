#pragma once
// An RGBA colour, each channel a float in 0..1; white by default.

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
};

static_assert(sizeof(zCColor) == 16, "four floats, saved and copied as sixteen bytes");
