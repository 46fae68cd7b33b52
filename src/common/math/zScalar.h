#pragma once
// Scalar functions and the constants shared by every math routine.
//
// Float inputs, float results: each function evaluates in double precision and rounds once, so the
// results do not depend on how the compiler schedules float temporaries. The build keeps
// -ffp-contract=off for the same reason (a fused multiply-add would skip a rounding).

#include "common/core/zTypes.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

// Pi and its multiples are the float values; comparisons widen them to double.
inline constexpr zFloat zPI = 3.14159265358979323846f;      // 3.1415927
inline constexpr zFloat z2PI = 6.28318530717958647692f;     // 6.2831855
inline constexpr zFloat zHALF_PI = 1.57079632679489661923f; // 1.5707964

// The one normalisation tolerance of the engine: a vector whose squared length is at or below it has
// no usable direction. Held as a float so that it widens to 3.000000106112566e-06.
inline constexpr zFloat zNORMALIZE_EPSILON = 3.0e-6f;
// Below this |z| a heading is taken as +-pi/2 instead of asking atan2.
inline constexpr zFloat zHEADING_EPSILON = 1e-6f;

inline zFloat zAbs(zFloat x) { return static_cast<zFloat>(std::fabs(static_cast<zDouble>(x))); }
inline zFloat zSqrt(zFloat x) { return static_cast<zFloat>(std::sqrt(static_cast<zDouble>(x))); }
inline zFloat zSin(zFloat x) { return static_cast<zFloat>(std::sin(static_cast<zDouble>(x))); }
inline zFloat zCos(zFloat x) { return static_cast<zFloat>(std::cos(static_cast<zDouble>(x))); }
inline zFloat zTan(zFloat x) { return static_cast<zFloat>(std::tan(static_cast<zDouble>(x))); }
inline zFloat zAsin(zFloat x) { return static_cast<zFloat>(std::asin(static_cast<zDouble>(x))); }
inline zFloat zAcos(zFloat x) { return static_cast<zFloat>(std::acos(static_cast<zDouble>(x))); }
// The arc cosine in float steps, for a loop over many values that the compiler runs several per
// instruction (zAcos calls the library once a value). These are the steps of the classic float
// algorithm that the C library's acosf takes here, one for one, so the two give the same float: a
// rational function of x*x below a half, and beyond it of (1 -+ x)/2 and its square root with the
// root's top bits split off. NaN beyond [-1, 1]. Every branch's value is worked out and one is
// picked, so that a loop over it has no branch.
inline zFloat zAcosSteps(zFloat x) {
  const zUInt32 hx = std::bit_cast<zUInt32>(x), ix = hx & 0x7fffffffu;
  const zFloat pio2Hi = std::bit_cast<zFloat>(0x3fc90fdau), pio2Lo = std::bit_cast<zFloat>(0x33a22168u);
  const bool small = ix < 0x3f000000u, negative = (hx >> 31) != 0u;
  // Chosen by masks: the compiler turns a chain of conditions into branches.
  const auto pick = [](bool b, zFloat yes, zFloat no) {
    const zUInt32 m = 0u - static_cast<zUInt32>(b);
    return std::bit_cast<zFloat>((std::bit_cast<zUInt32>(yes) & m) | (std::bit_cast<zUInt32>(no) & ~m));
  };
  const zFloat zSmall = x * x, zNegative = (1.0f + x) * 0.5f, zPositive = (1.0f - x) * 0.5f;
  const zFloat z = pick(small, zSmall, pick(negative, zNegative, zPositive));
  const zFloat p = z * (std::bit_cast<zFloat>(0x3e2aaaabu) +
                        z * (std::bit_cast<zFloat>(0xbea6b090u) +
                             z * (std::bit_cast<zFloat>(0x3e4e0aa8u) +
                                  z * (std::bit_cast<zFloat>(0xbd241146u) +
                                       z * (std::bit_cast<zFloat>(0x3a4f7f04u) + z * std::bit_cast<zFloat>(0x3811ef08u))))));
  const zFloat q = 1.0f + z * (std::bit_cast<zFloat>(0xc019d139u) +
                               z * (std::bit_cast<zFloat>(0x4001572du) +
                                    z * (std::bit_cast<zFloat>(0xbf303361u) + z * std::bit_cast<zFloat>(0x3d9dc62eu))));
  const zFloat r = p / q;
  const zFloat s = std::sqrt(z);
  const zFloat df = std::bit_cast<zFloat>(std::bit_cast<zUInt32>(s) & 0xfffff000u);
  const zFloat c = (z - df * df) / (s + df);
  const zFloat pi = std::bit_cast<zFloat>(0x40490fdau);
  const zFloat aSmall = pio2Hi - (x - (pio2Lo - x * r));
  const zFloat aNegative = pi - 2.0f * (s + (r * s - pio2Lo));
  const zFloat aPositive = 2.0f * (df + (r * s + c));
  const zFloat aTiny = pio2Hi + pio2Lo, aMinusOne = pi + std::bit_cast<zFloat>(0x34222168u);
  zFloat a = pick(small, aSmall, pick(negative, aNegative, aPositive));
  a = pick(ix <= 0x32800000u, aTiny, a);
  a = pick(ix == 0x3f800000u, pick(negative, aMinusOne, 0.0f), a);
  return pick(ix > 0x3f800000u, std::numeric_limits<zFloat>::quiet_NaN(), a);
}
inline zFloat zAtan(zFloat x) { return static_cast<zFloat>(std::atan(static_cast<zDouble>(x))); }
inline zFloat zAtan2(zFloat y, zFloat x) {
  return static_cast<zFloat>(std::atan2(static_cast<zDouble>(y), static_cast<zDouble>(x)));
}
inline zFloat zFmod(zFloat a, zFloat b) {
  return static_cast<zFloat>(std::fmod(static_cast<zDouble>(a), static_cast<zDouble>(b)));
}
inline zFloat zPow(zFloat a, zFloat b) {
  return static_cast<zFloat>(std::pow(static_cast<zDouble>(a), static_cast<zDouble>(b)));
}
// No zero check: 0 gives infinity.
inline zFloat zRSqrt(zFloat x) { return static_cast<zFloat>(1.0 / std::sqrt(static_cast<zDouble>(x))); }
inline void zSinCos(zFloat x, zFloat& s, zFloat& c) {
  s = zSin(x);
  c = zCos(x);
}

// (1 - t)a + tb.
inline zFloat zLerp(zFloat a, zFloat b, zFloat t) {
  const zDouble dt = t;
  return static_cast<zFloat>((1.0 - dt) * a + dt * b);
}
// (v - a)/(b - a); b == a is the caller's to avoid.
inline zFloat zInvLerp(zFloat v, zFloat a, zFloat b) {
  return static_cast<zFloat>((static_cast<zDouble>(v) - a) / (static_cast<zDouble>(b) - a));
}
inline zFloat zSaturate(zFloat v) {
  if (v <= 0.0f) return 0.0f;
  if (v >= 1.0f) return 1.0f;
  return v;
}
inline zFloat zInvLerpClamped(zFloat v, zFloat a, zFloat b) {
  const zFloat t = zInvLerp(v, a, b);
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return t;
}
// Maps v from a..b onto c..d; the ratio is rounded to float before the blend.
inline zFloat zRemap(zFloat v, zFloat a, zFloat b, zFloat c, zFloat d) { return zLerp(c, d, zInvLerp(v, a, b)); }
// Moves a towards v by the share k/(k + 1) of the gap.
inline zFloat zApproachFactor(zFloat v, zFloat a, zFloat k) {
  const zDouble dk = k;
  return static_cast<zFloat>(a + (static_cast<zDouble>(v) - a) * dk / (dk + 1.0));
}

// 1 for x >= 0 (so also for -0.0), else -1.
inline zFloat zSign(zFloat x) { return x >= 0.0f ? 1.0f : -1.0f; }
inline zFloat zFlipSign(zFloat x) { return std::bit_cast<zFloat>(std::bit_cast<zUInt32>(x) ^ 0x80000000u); }
// a with the sign of b, decided by the tests a >= 0 and b >= 0 (a NaN counts as negative).
inline zFloat zCopySign(zFloat a, zFloat b) { return (a >= 0.0f) == (b >= 0.0f) ? a : zFlipSign(a); }
// -|x|: the sign bit set.
inline zFloat zNegAbs(zFloat x) { return std::bit_cast<zFloat>(std::bit_cast<zUInt32>(x) | 0x80000000u); }

// One wrapping step: results lie in [-pi, pi) for inputs in [-3pi, 3pi).
inline zFloat zWrapAngle(zFloat a) {
  const zDouble da = a;
  if (da >= static_cast<zDouble>(zPI)) return static_cast<zFloat>(da - static_cast<zDouble>(z2PI));
  if (da < -static_cast<zDouble>(zPI)) return static_cast<zFloat>(da + static_cast<zDouble>(z2PI));
  return a;
}

// Exponent scaling: builds a float from an exponent field with mantissa field 1; an exponent that
// would fall to zero or below gives the smallest denormal (bit pattern 1).
inline zFloat zScaleExponent(zInt n) {
  if (n <= -113) return std::bit_cast<zFloat>(zUInt32{1});
  const zInt e = n + 113 < 255 ? n + 113 : 255;
  return std::bit_cast<zFloat>((static_cast<zUInt32>(e) << 23) | 1u);
}
// The same from the exponent field of x lowered by 14.
inline zFloat zScaleExponent(zFloat x) {
  const zInt e = static_cast<zInt>((std::bit_cast<zUInt32>(x) >> 23) & 0xFFu) - 14;
  if (e <= 0) return std::bit_cast<zFloat>(zUInt32{1});
  return std::bit_cast<zFloat>((static_cast<zUInt32>(e) << 23) | 1u);
}

// Decimal digits of 8- or 16-bit characters.
inline zInt zDigitValue(zUInt16 c) { return static_cast<zInt>(c) - 48; }
inline zBool zIsDigit(zUInt16 c) { return static_cast<zUInt16>(c - 48) < 10; }

// Fills n bytes with zero.
inline void zZeroBytes(void* p, zSize n) {
  if (n != 0) std::memset(p, 0, n);
}

// Three bytes kept together (a colour or an index triple).
struct zSByteTriple {
  zUInt8 m_u8A;
  zUInt8 m_u8B;
  zUInt8 m_u8C;
};
static_assert(sizeof(zSByteTriple) == 3, "three bytes, no padding");
inline constexpr zSByteTriple zMakeByteTriple(zUInt8 a, zUInt8 b, zUInt8 c) { return {a, b, c}; }

// A 32-bit value paired with a float (an index or key with its weight). Copies move both words;
// clearing sets both to 0.
struct zSValueFloat {
  zUInt32 m_uValue;
  zFloat m_fValue;
};
static_assert(sizeof(zSValueFloat) == 8, "two 32-bit words");
inline void zCopyValueFloat(zSValueFloat& dst, const zSValueFloat& src) {
  dst.m_uValue = src.m_uValue;
  dst.m_fValue = src.m_fValue;
}
inline void zClearValueFloat(zSValueFloat& r) {
  r.m_uValue = 0;
  r.m_fValue = 0.0f;
}
