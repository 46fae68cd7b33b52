/*
 * Combines two integer rectangles into their enclosing rectangle, their overlap or a weighted mix.
 * Union and Intersect compare edges and turn the result back into corner and size.
 */
#include "common/math/zIntRect.h"

namespace {

zInt MinOf(zInt a, zInt b) { return a < b ? a : b; }
zInt MaxOf(zInt a, zInt b) { return a > b ? a : b; }

} // namespace

void zCIntRect::Union(const zCIntRect& a, const zCIntRect& b, zCIntRect& out) {
  if (a.IsEmpty()) {
    out = b;
    return;
  }
  if (b.IsEmpty()) {
    out = a;
    return;
  }
  const zInt x = MinOf(a.GetLeft(), b.GetLeft());
  const zInt y = MinOf(a.GetTop(), b.GetTop());
  const zInt right = MaxOf(a.GetRight(), b.GetRight());
  const zInt bottom = MaxOf(a.GetBottom(), b.GetBottom());
  // The edges are all read before out is written, so out may be a or b. Lefts 0 and 5 with rights
  // 10 and 20 give x 0, width 20.
  out = {x, y, right - x, bottom - y};
}

zBool zCIntRect::Intersect(const zCIntRect& a, const zCIntRect& b, zCIntRect& out) {
  if (a.IsEmpty() || b.IsEmpty()) return false;
  const zInt left = MaxOf(a.GetLeft(), b.GetLeft());
  const zInt right = MinOf(a.GetRight(), b.GetRight());
  const zInt top = MaxOf(a.GetTop(), b.GetTop());
  const zInt bottom = MinOf(a.GetBottom(), b.GetBottom());
  if (right < left || bottom < top) {
    out = zCIntRect();
    return false;
  }
  out = {left, top, right - left, bottom - top};
  return true;
}

zCIntRect zCIntRect::Blend(const zCIntRect& a, const zCIntRect& b, zFloat t) {
  return {zCInt2::Lerp(b.m_i2TopLeft, a.m_i2TopLeft, t), zCInt2::Lerp(b.m_i2Size, a.m_i2Size, t)};
}
