#pragma once
// Random numbers with fixed sequences: effects that depend on them look the same on every run and
// every platform for the same seed.
// - zCRandom: a linear congruential generator owned by the object that draws from it.
// - zRand: the program's shared generator in the place of the C runtime's rand(), with the same
//   step as zCRandom; the C library's own rand() differs between platforms, this one does not.
// - zCSimdRandom: four xorshift128 generators side by side, one per lane, for the SIMD code.

#include "common/core/zTypes.h"
#include "common/math/zSimd.h"
#include "common/math/zVec.h"

class zCBox3;

class zCRandom {
 public:
  zUInt32 m_uSeed = 1;

  zCRandom() = default;
  explicit zCRandom(zUInt32 seed) : m_uSeed(seed) {}

  // The step: seed x 214013 + 2531011 modulo 2^32.
  void Advance() { m_uSeed = m_uSeed * 214013u + 2531011u; }
  // Advances; bits 16 to 30 of the new seed: 0..32767.
  zUInt32 NextInt() {
    Advance();
    return (m_uSeed >> 16) & 0x7FFFu;
  }
  // NextInt / 32767: 0 and 1 both reachable.
  zFloat NextUnit() { return static_cast<zFloat>(static_cast<zDouble>(NextInt()) / 32767.0); }
  // a + u (b - a), each step rounded to float; a > b is allowed and stays between b and a.
  zFloat NextRange(zFloat a, zFloat b) {
    const zFloat u = NextUnit();
    return a + u * (b - a);
  }
  // Within [centre - spread, centre + spread].
  zFloat NextAround(zFloat centre, zFloat spread) { return NextRange(centre - spread, centre + spread); }
  // Within [-a, a].
  zFloat NextSymmetric(zFloat a) { return NextRange(-a, a); }
};

// Random vectors between a minimum and a maximum, with a seed of their own. Several steps of the
// generator are taken at once through the composed recurrence; the draws are those of single steps.
class zCRandomRange {
 public:
  zUInt32 m_uSeed = 1;
  zFloat m_fMin = 0.0f;
  zFloat m_fMax = 1.0f;

  zCRandomRange() = default;
  // (seed, 0, 1).
  explicit zCRandomRange(zUInt32 seed) : m_uSeed(seed) {}
  // (1, min, max).
  zCRandomRange(zFloat min, zFloat max) : m_fMin(min), m_fMax(max) {}

  // The seed after one, two and three steps of s x 214013 + 2531011.
  static zUInt32 Step(zUInt32 s) { return s * 214013u + 2531011u; }
  static zUInt32 Step2(zUInt32 s) { return 505908858u - s * 1443076087u; }
  static zUInt32 Step3(zUInt32 s) { return s * 1170746341u - 755606699u; }
  // ((s >> 16) & 0x7FFF) / 32767 of a stepped seed.
  static zFloat Unit(zUInt32 s) { return static_cast<zFloat>(static_cast<zDouble>((s >> 16) & 0x7FFFu) / 32767.0); }

  // Three steps: z from the first, y from the second, x from the third; min + r (max - min) each.
  zCVec3 GetVec3();
  // Two steps: y from the first, x from the second.
  zCVec2 GetVec2();
};

// The three-step draw of zCRandomRange::GetVec3 with the caller's seed: per axis between a and b.
void zRandomPointInBox(zUInt32& seed, const zCVec3& a, const zCVec3& b, zCVec3& out);
// A point of the box from the shared generator: three draws, the first for z, then y, then x; per
// axis t = (draw % 1000) x 0.001, so a coordinate never reaches the maximum of an extended axis.
zCVec3 zRandomPointInBox(const zCBox3& box);
// The same between centre - extent and centre + extent.
void zRandomPointAround(zUInt32& seed, const zCVec3& centre, const zCVec3& extent, zCVec3& out);

// The shared generator: seeded like srand (the state starts at 1), stepped like zCRandom, 0..32767.
void zSrand(zUInt32 seed);
zInt zRand();
// (zRand() % 1000) x 0.001: 0 to 0.999 in steps of a thousandth, for mean and bias terms.
zFloat zRandBias();
zFloat zRandBias(zFloat scale);

class alignas(16) zCSimdRandom {
 public:
  // Every lane's four words start equal: lane 0 at 123456789, lane 1 at 362436069, lane 2 at
  // 521288629, lane 3 at 88675123.
  static constexpr __m128i kInitialState = {(0x159A55E5ll << 32) | 0x075BCD15ll, (0x05491333ll << 32) | 0x1F123BB5ll};

  constexpr zCSimdRandom() = default;

  // x, y, z and w all become the value (read as four 32-bit integers).
  void Seed(zCSimdVec v) { m_x = m_y = m_z = m_w = zSimdI(v); }
  // One xorshift128 step per lane; returns the new w.
  zCSimdVec Next() {
    __m128i t = _mm_xor_si128(m_x, _mm_slli_epi32(m_x, 11));
    t = _mm_xor_si128(t, _mm_srli_epi32(t, 8));
    m_x = m_y;
    m_y = m_z;
    m_z = m_w;
    m_w = _mm_xor_si128(_mm_xor_si128(m_w, _mm_srli_epi32(m_w, 19)), t);
    return zCSimdVec(m_w);
  }
  // Floats in [0, 1): 23 random mantissa bits under the exponent of 1.0, minus 1.
  zCSimdVec NextUnit() {
    const zCSimdVec bits = zSimdOr(zSimdAnd(Next(), zCSimdVec::MantissaMask()), zCSimdVec::One());
    return zSimdSub(bits, zCSimdVec::One());
  }
  zCSimdVec NextRange(zCSimdVec a, zCSimdVec b) { return zSimdMulAdd(NextUnit(), zSimdSub(b, a), a); }
  zCSimdVec NextScaled(zCSimdVec v) { return zSimdMul(NextUnit(), v); }
  // 1 - 2u per lane, x, y and z then scaled to unit length, w unscaled. A point of the cube pushed
  // onto the sphere: not uniform, meant for visual jitter; an all-zero xyz gives non-finite lanes.
  zCSimdVec NextDirection() { return zSimdNormalizeXyz(zSimdNegMulAdd(zCSimdVec::Two(), NextUnit(), zCSimdVec::One())); }

 private:
  __m128i m_x = kInitialState;
  __m128i m_y = kInitialState;
  __m128i m_z = kInitialState;
  __m128i m_w = kInitialState;
};

// The program's four-lane generator; only seeding and drawing change it.
extern zCSimdRandom g_oSimdRandom;
