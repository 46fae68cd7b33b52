#pragma once
// The four-lane SIMD layer: a 16-byte value seen as four floats, four 32-bit integers, eight 16-bit
// integers or sixteen bytes (lane 0 is x), its constants, the lane-mask table and four-lane log,
// exp, sine and cosine. SSE2 is the x86-64 baseline, so nothing here is optional. Every operation is
// branch-free over the lanes: choices are masks (lanes all ones or all zeros) and selections.

#include "common/core/zTypes.h"
#include "common/math/zVec3f.h"

#include <emmintrin.h>

class alignas(16) zCSimdVec {
 public:
  __m128 m_v;

  zCSimdVec() : m_v(_mm_setzero_ps()) {}
  explicit zCSimdVec(__m128 v) : m_v(v) {}
  explicit zCSimdVec(__m128i v) : m_v(_mm_castsi128_ps(v)) {}
  zCSimdVec(zFloat x, zFloat y, zFloat z, zFloat w) : m_v(_mm_setr_ps(x, y, z, w)) {}
  explicit zCSimdVec(const zCVec3f& v) : m_v(v.m_v) {}

  static zCSimdVec Ints(zInt32 x, zInt32 y, zInt32 z, zInt32 w) { return zCSimdVec(_mm_setr_epi32(x, y, z, w)); }
  static zCSimdVec Bytes(const zUInt8 (&b)[16]) { return zCSimdVec(_mm_loadu_si128(reinterpret_cast<const __m128i*>(b))); }
  static zCSimdVec Splat(zFloat f) { return zCSimdVec(_mm_set1_ps(f)); }
  static zCSimdVec SplatInt(zInt32 i) { return zCSimdVec(_mm_set1_epi32(i)); }
  // Lane i true when byte i is not zero.
  static zCSimdVec MaskFromBytes(const zUInt8 (&b)[4]) {
    return Ints(b[0] ? -1 : 0, b[1] ? -1 : 0, b[2] ? -1 : 0, b[3] ? -1 : 0);
  }
  // 16-byte aligned memory.
  static zCSimdVec Load(const void* p) { return zCSimdVec(_mm_load_ps(static_cast<const zFloat*>(p))); }
  void Store(void* p) const { _mm_store_ps(static_cast<zFloat*>(p), m_v); }

  zFloat X() const { return _mm_cvtss_f32(m_v); }
  zFloat Lane(zInt i) const {
    alignas(16) zFloat f[4];
    _mm_store_ps(f, m_v);
    return f[i & 3];
  }

  zCSimdVec SplatX() const { return zCSimdVec(_mm_shuffle_ps(m_v, m_v, _MM_SHUFFLE(0, 0, 0, 0))); }
  zCSimdVec SplatZ() const { return zCSimdVec(_mm_shuffle_ps(m_v, m_v, _MM_SHUFFLE(2, 2, 2, 2))); }

  // Constant vectors, the same value in every lane unless named otherwise.
  static zCSimdVec Zero() { return zCSimdVec(_mm_setzero_ps()); }
  static zCSimdVec One() { return Splat(1.0f); }
  static zCSimdVec Half() { return Splat(0.5f); }
  static zCSimdVec Two() { return Splat(2.0f); }
  static zCSimdVec Three() { return Splat(3.0f); }
  static zCSimdVec Four() { return Splat(4.0f); }
  static zCSimdVec Max() { return Splat(3.402823466e+38f); }
  static zCSimdVec SignBit() { return SplatInt(zInt32(0x80000000u)); }
  static zCSimdVec AbsMask() { return SplatInt(0x7FFFFFFF); }
  static zCSimdVec AllOnes() { return SplatInt(-1); }
  static zCSimdVec MantissaMask() { return SplatInt(0x007FFFFF); }
  static zCSimdVec XyzMask() { return Ints(-1, -1, -1, 0); }
  // (a, b, c, 1) for a, b, c each 0 or 1: the corners of the unit cube.
  static zCSimdVec Corner(bool a, bool b, bool c) { return zCSimdVec(a ? 1.0f : 0.0f, b ? 1.0f : 0.0f, c ? 1.0f : 0.0f, 1.0f); }
  static zCSimdVec IntOne() { return SplatInt(1); }
  static zCSimdVec IntTwo() { return SplatInt(2); }
  static zCSimdVec IntFour() { return SplatInt(4); }
  static zCSimdVec Int7F() { return SplatInt(0x7F); }
  static zCSimdVec IntNotOne() { return SplatInt(~1); }
  static zCSimdVec MinNormal() { return SplatInt(0x00800000); }
  static zCSimdVec NotExponent() { return SplatInt(zInt32(0x807FFFFFu)); }
};

static_assert(sizeof(zCSimdVec) == 16 && alignof(zCSimdVec) == 16, "one SSE register");

// ---------------------------------------------------------------------------------------------------
// Tables: the lane masks and two tables of 16-bit lane patterns, each reached through a view.

struct alignas(16) zSSimdLanes {
  zUInt32 m_au[4];
};
struct alignas(16) zSSimdShorts {
  zUInt16 m_au[8];
};

template <class T>
struct zSTSimdTable {
  const T* pItems;
  zUInt32 uCount;
};

namespace zSimdDetail {

constexpr zSSimdLanes LaneMask(zUInt32 k) {
  return {{(k & 1) ? ~0u : 0u, (k & 2) ? ~0u : 0u, (k & 4) ? ~0u : 0u, (k & 8) ? ~0u : 0u}};
}
constexpr zSSimdShorts SplatShorts(zUInt16 v) { return {{v, v, v, v, v, v, v, v}}; }
constexpr zSSimdShorts Ramp(zUInt16 first) {
  return {{first, zUInt16(first + 1), zUInt16(first + 2), zUInt16(first + 3), zUInt16(first + 4), zUInt16(first + 5),
           zUInt16(first + 6), zUInt16(first + 7)}};
}

// Lane k of mask k: a constant table, so it exists before any static initialiser runs.
inline constexpr zSSimdLanes kLaneMasks[16] = {
    LaneMask(0), LaneMask(1), LaneMask(2),  LaneMask(3),  LaneMask(4),  LaneMask(5),  LaneMask(6),  LaneMask(7),
    LaneMask(8), LaneMask(9), LaneMask(10), LaneMask(11), LaneMask(12), LaneMask(13), LaneMask(14), LaneMask(15),
};

// Patterns for 16-bit fixed-point code: zero, the sign and magnitude splats, index ramps and small
// splats (powers of two in the first table, counts in the second).
inline constexpr zSSimdShorts kShortPatterns[17] = {
    SplatShorts(0),      SplatShorts(0x8000), SplatShorts(0x7FFF), Ramp(0),           Ramp(8),
    SplatShorts(1),      SplatShorts(2),      SplatShorts(4),      SplatShorts(8),    SplatShorts(16),
    SplatShorts(32),     SplatShorts(64),     SplatShorts(128),    SplatShorts(256),  SplatShorts(0x00FF),
    SplatShorts(0xFF00), SplatShorts(0xFFFF),
};
inline constexpr zSSimdShorts kShortConstants[18] = {
    SplatShorts(0), SplatShorts(0x8000), SplatShorts(0x7FFF), Ramp(0),         SplatShorts(1),  SplatShorts(2),
    SplatShorts(3), SplatShorts(4),      SplatShorts(5),      SplatShorts(6),  SplatShorts(7),  SplatShorts(8),
    SplatShorts(9), SplatShorts(10),     SplatShorts(11),     SplatShorts(12), SplatShorts(13), SplatShorts(14),
};

} // namespace zSimdDetail

inline zSTSimdTable<zSSimdLanes> zSimdLaneMaskTable() { return {zSimdDetail::kLaneMasks, 16}; }
inline zSTSimdTable<zSSimdShorts> zSimdShortPatternTable() { return {zSimdDetail::kShortPatterns, 17}; }
inline zSTSimdTable<zSSimdShorts> zSimdShortConstantTable() { return {zSimdDetail::kShortConstants, 18}; }
// Mask k: lane i all ones when bit i of k is set (k in 0..15).
inline zCSimdVec zSimdLaneMask(zUInt32 k) { return zCSimdVec::Load(&zSimdDetail::kLaneMasks[k & 15]); }

// ---------------------------------------------------------------------------------------------------
// Lane-by-lane operations.

inline __m128i zSimdI(const zCSimdVec& v) { return _mm_castps_si128(v.m_v); }

inline zCSimdVec zSimdAdd(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_add_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdSub(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_sub_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdMul(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_mul_ps(a.m_v, b.m_v)); }
// a b + c, rounded after the product and after the sum.
inline zCSimdVec zSimdMulAdd(zCSimdVec a, zCSimdVec b, zCSimdVec c) { return zCSimdVec(_mm_add_ps(_mm_mul_ps(a.m_v, b.m_v), c.m_v)); }
// c - a b.
inline zCSimdVec zSimdNegMulAdd(zCSimdVec a, zCSimdVec b, zCSimdVec c) { return zCSimdVec(_mm_sub_ps(c.m_v, _mm_mul_ps(a.m_v, b.m_v))); }
inline zCSimdVec zSimdAdd4(zCSimdVec a, zCSimdVec b, zCSimdVec c, zCSimdVec d) {
  return zCSimdVec(_mm_add_ps(_mm_add_ps(a.m_v, b.m_v), _mm_add_ps(c.m_v, d.m_v)));
}
inline zCSimdVec zSimdMul3(zCSimdVec a, zCSimdVec b, zCSimdVec c) { return zCSimdVec(_mm_mul_ps(_mm_mul_ps(a.m_v, b.m_v), c.m_v)); }

inline zCSimdVec zSimdAddInt(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_add_epi32(zSimdI(a), zSimdI(b))); }
inline zCSimdVec zSimdSubInt(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_sub_epi32(zSimdI(a), zSimdI(b))); }
inline zCSimdVec zSimdShiftLeft11(zCSimdVec a) { return zCSimdVec(_mm_slli_epi32(zSimdI(a), 11)); }
inline zCSimdVec zSimdShiftLeft(zCSimdVec a, zInt count) { return zCSimdVec(_mm_sll_epi32(zSimdI(a), _mm_cvtsi32_si128(count))); }
// Logical: zeros come in from the top.
inline zCSimdVec zSimdShiftRight(zCSimdVec a, zInt count) { return zCSimdVec(_mm_srl_epi32(zSimdI(a), _mm_cvtsi32_si128(count))); }

inline zCSimdVec zSimdLess(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_cmplt_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdLessEqual(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_cmple_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdGreater(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_cmpgt_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdEqualInt(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_cmpeq_epi32(zSimdI(a), zSimdI(b))); }

inline zCSimdVec zSimdAnd(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_and_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdOr(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_or_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdXor(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_xor_ps(a.m_v, b.m_v)); }
// b and not a.
inline zCSimdVec zSimdAndNot(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_andnot_ps(a.m_v, b.m_v)); }

// a where the mask is clear, b where it is set.
inline zCSimdVec zSimdSelect(zCSimdVec mask, zCSimdVec a, zCSimdVec b) {
  return zSimdOr(zSimdAndNot(mask, a), zSimdAnd(b, mask));
}
// c < a ? b : 0.
inline zCSimdVec zSimdLessSelect(zCSimdVec c, zCSimdVec a, zCSimdVec b) { return zSimdAnd(zSimdLess(c, a), b); }

inline zCSimdVec zSimdAbs(zCSimdVec a) { return zSimdAnd(a, zCSimdVec::AbsMask()); }
inline zCSimdVec zSimdNeg(zCSimdVec a) { return zSimdXor(a, zCSimdVec::SignBit()); }
inline zCSimdVec zSimdMin(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_min_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdMax(zCSimdVec a, zCSimdVec b) { return zCSimdVec(_mm_max_ps(a.m_v, b.m_v)); }
inline zCSimdVec zSimdClamp(zCSimdVec v, zCSimdVec low, zCSimdVec high) { return zSimdMax(low, zSimdMin(v, high)); }

inline zCSimdVec zSimdIntToFloat(zCSimdVec a) { return zCSimdVec(_mm_cvtepi32_ps(zSimdI(a))); }
// Truncates toward zero.
inline zCSimdVec zSimdFloatToInt(zCSimdVec a) { return zCSimdVec(_mm_cvttps_epi32(a.m_v)); }

// x + y + z in every lane (w left out).
inline zCSimdVec zSimdSumXyz(zCSimdVec a) {
  const __m128 v = _mm_and_ps(a.m_v, zCSimdVec::XyzMask().m_v);
  const __m128 s = _mm_add_ps(v, _mm_shuffle_ps(v, v, _MM_SHUFFLE(2, 3, 0, 1)));
  return zCSimdVec(_mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 0, 3, 2))));
}
inline zCSimdVec zSimdSum4(zCSimdVec a) {
  const __m128 s = _mm_add_ps(a.m_v, _mm_shuffle_ps(a.m_v, a.m_v, _MM_SHUFFLE(2, 3, 0, 1)));
  return zCSimdVec(_mm_add_ps(s, _mm_shuffle_ps(s, s, _MM_SHUFFLE(1, 0, 3, 2))));
}

// The hardware estimate of 1/sqrt(s), refined by one Newton step: 0.5 r (3 - s r r).
inline __m128 zSimdRSqrtRefined(__m128 s) {
  const __m128 r = _mm_rsqrt_ps(s);
  return _mm_mul_ps(_mm_mul_ps(_mm_set1_ps(0.5f), r), _mm_sub_ps(_mm_set1_ps(3.0f), _mm_mul_ps(_mm_mul_ps(s, r), r)));
}
// x, y and z scaled to unit length, w kept; a zero xyz gives non-finite lanes.
inline zCSimdVec zSimdNormalizeXyz(zCSimdVec a) {
  const __m128 r = zSimdRSqrtRefined(zSimdSumXyz(zSimdMul(a, a)).m_v);
  return zSimdSelect(zCSimdVec::XyzMask(), a, zCSimdVec(_mm_mul_ps(a.m_v, r)));
}
// 1/sqrt of lane x in every lane.
inline zCSimdVec zSimdRSqrtX(zCSimdVec a) { return zCSimdVec(zSimdRSqrtRefined(a.SplatX().m_v)); }

// (z, w, x, y).
inline zCSimdVec zSimdSwapHalves(zCSimdVec a) { return zCSimdVec(_mm_shuffle_ps(a.m_v, a.m_v, _MM_SHUFFLE(1, 0, 3, 2))); }
// (y, x, y, x).
inline zCSimdVec zSimdYxyx(zCSimdVec a) { return zCSimdVec(_mm_shuffle_ps(a.m_v, a.m_v, _MM_SHUFFLE(0, 1, 0, 1))); }

// The lanes of b in the lane named, a's elsewhere.
inline zCSimdVec zSimdReplaceY(zCSimdVec a, zCSimdVec b) { return zSimdSelect(zSimdLaneMask(2), a, b); }
// x, y, z of one value with w of another.
inline zCSimdVec zSimdBlendXyzW(zCSimdVec xyz, zCSimdVec w) { return zSimdSelect(zCSimdVec::XyzMask(), w, xyz); }

// ---------------------------------------------------------------------------------------------------
// Four-lane transcendental functions after the single-precision Cephes algorithms, with their
// published coefficients; accuracy is theirs (about 1e-7 relative in the reduced range).

// Natural log; lanes at or below 0 give all bits set (a NaN).
zCSimdVec zSimdLog(zCSimdVec x);
// e^x with x clamped to +-88.3762626647949, the float range.
zCSimdVec zSimdExp(zCSimdVec x);
zCSimdVec zSimdSin(zCSimdVec x);
zCSimdVec zSimdCos(zCSimdVec x);
void zSimdSinCos(zCSimdVec x, zCSimdVec& sines, zCSimdVec& cosines);
