#pragma once
// A rectangle of integers: a top-left corner and a size (width, height), not two corners.

#include "common/math/zVec.h"

class zCIntRect {
public:
  Z_REFLECT(zCIntRect, zCNullClass, 0x001CBAD5, concrete)
  Z_REFLECT_MEMBERS
  static void StaticConstructor(zCMetaClass* meta);

  zCInt2 m_i2TopLeft;
  zCInt2 m_i2Size;

  constexpr zCIntRect() = default;
  constexpr zCIntRect(const zCInt2& topLeft, const zCInt2& size) : m_i2TopLeft(topLeft), m_i2Size(size) {}
  constexpr zCIntRect(zInt x, zInt y, zInt width, zInt height) : m_i2TopLeft(x, y), m_i2Size(width, height) {}
  friend bool operator==(const zCIntRect& a, const zCIntRect& b) {
    return a.m_i2TopLeft == b.m_i2TopLeft && a.m_i2Size == b.m_i2Size;
  }

  zInt GetLeft() const { return m_i2TopLeft.m_iX; }
  zInt GetTop() const { return m_i2TopLeft.m_iY; }
  zInt GetRight() const { return m_i2TopLeft.m_iX + m_i2Size.m_iX; }
  zInt GetBottom() const { return m_i2TopLeft.m_iY + m_i2Size.m_iY; }
  // Only a rectangle without width and without height is empty: a line of width 0 still counts.
  zBool IsEmpty() const { return m_i2Size.m_iX == 0 && m_i2Size.m_iY == 0; }

  // The enclosing rectangle; an empty rectangle adds nothing.
  static void Union(const zCIntRect& a, const zCIntRect& b, zCIntRect& out);
  // The overlap; rectangles that only touch give true with a zero width or height. Without overlap
  // out is cleared and the result is false; with an empty rectangle out is left as it was.
  static zBool Intersect(const zCIntRect& a, const zCIntRect& b, zCIntRect& out);
  // a t + b (1 - t) per component, truncated.
  static zCIntRect Blend(const zCIntRect& a, const zCIntRect& b, zFloat t);
  // 10 in from every side.
  zCIntRect GetInset() const {
    return {m_i2TopLeft.m_iX + 10, m_i2TopLeft.m_iY + 10, m_i2Size.m_iX - 20, m_i2Size.m_iY - 20};
  }

  // The saved rows of the member list, in order (zMathMeta.cpp).
  bool Serialize(zISerializer& serializer);
};
