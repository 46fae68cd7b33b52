#pragma once
// A rectangle of integers: a top-left corner and a size (width, height), not two corners.

#include "common/math/zVec.h"

class zCIntRect {
public:
  Z_VALUE_CLASS_IDENTITY(0x001CBAD5)

  zCInt2 m_i2TopLeft;
  zCInt2 m_i2Size;

  constexpr zCIntRect() = default;
  constexpr zCIntRect(const zCInt2& topLeft, const zCInt2& size) : m_i2TopLeft(topLeft), m_i2Size(size) {}
  constexpr zCIntRect(zInt x, zInt y, zInt width, zInt height) : m_i2TopLeft(x, y), m_i2Size(width, height) {}
  friend bool operator==(const zCIntRect& a, const zCIntRect& b) {
    return a.m_i2TopLeft == b.m_i2TopLeft && a.m_i2Size == b.m_i2Size;
  }
};
