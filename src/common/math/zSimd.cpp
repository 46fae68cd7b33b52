#include "common/math/zSimd.h"

namespace {

using V = zCSimdVec;

inline V S(zFloat f) { return V::Splat(f); }

// Cephes logf.
constexpr zFloat kSqrtHalf = 0.707106781186547524f;
constexpr zFloat kLogP[9] = {7.0376836292e-2f,  -1.1514610310e-1f, 1.1676998740e-1f,
                             -1.2420140846e-1f, 1.4249322787e-1f,  -1.6668057665e-1f,
                             2.0000714765e-1f,  -2.4999993993e-1f, 3.3333331174e-1f};
// ln 2 in two parts: the first exact in a few bits, the second the rest.
constexpr zFloat kLn2Hi = 0.693359375f;
constexpr zFloat kLn2Lo = -2.12194440e-4f;

// Cephes expf.
constexpr zFloat kExpLimit = 88.3762626647949f;
constexpr zFloat kLog2e = 1.44269504088896341f;
constexpr zFloat kExpP[6] = {1.9875691500e-4f, 1.3981999507e-3f, 8.3334519073e-3f,
                             4.1665795894e-2f, 1.6666665459e-1f, 5.0000001201e-1f};

// Cephes sinf and cosf.
constexpr zFloat kFourOverPi = 1.27323954473516f;
constexpr zFloat kPiOver4Parts[3] = {-0.78515625f, -2.4187564849853515625e-4f, -3.77489497744594108e-8f};
constexpr zFloat kSinP[3] = {-1.9515295891e-4f, 8.3321608736e-3f, -1.6666654611e-1f};
constexpr zFloat kCosP[3] = {2.443315711809948e-5f, -1.388731625493765e-3f, 4.166664568298827e-2f};

// The reduction shared by the three: |x| brought into [-pi/4, pi/4], with j the octant rounded up to
// even (its bits choose the polynomial and the sign).
struct Reduced {
  V x;     // reduced argument
  V j;     // integer lanes
};

Reduced Reduce(V absX) {
  V j = zSimdFloatToInt(zSimdMul(absX, S(kFourOverPi)));
  j = zSimdAnd(zSimdAddInt(j, V::IntOne()), V::IntNotOne());
  const V y = zSimdIntToFloat(j);
  V x = absX;
  x = zSimdAdd(x, zSimdMul(y, S(kPiOver4Parts[0])));
  x = zSimdAdd(x, zSimdMul(y, S(kPiOver4Parts[1])));
  x = zSimdAdd(x, zSimdMul(y, S(kPiOver4Parts[2])));
  return {x, j};
}

V CosPoly(V z) {
  V y = S(kCosP[0]);
  y = zSimdMulAdd(y, z, S(kCosP[1]));
  y = zSimdMulAdd(y, z, S(kCosP[2]));
  y = zSimdMul(zSimdMul(y, z), z);
  y = zSimdSub(y, zSimdMul(z, V::Half()));
  return zSimdAdd(y, V::One());
}

V SinPoly(V z, V x) {
  V y = S(kSinP[0]);
  y = zSimdMulAdd(y, z, S(kSinP[1]));
  y = zSimdMulAdd(y, z, S(kSinP[2]));
  y = zSimdMul(zSimdMul(y, z), x);
  return zSimdAdd(y, x);
}

// Mask of the lanes where (bits and 2) is 0: those take the sine polynomial.
V SinePolyLanes(V bits) { return zSimdEqualInt(zSimdAnd(bits, V::IntTwo()), V::Zero()); }

} // namespace

zCSimdVec zSimdLog(zCSimdVec x) {
  const V invalid = zSimdLessEqual(x, V::Zero());
  x = zSimdMax(x, V::MinNormal());
  V e = zSimdSubInt(zSimdShiftRight(x, 23), V::Int7F());
  e = zSimdAdd(zSimdIntToFloat(e), V::One());
  // The mantissa as a float in [0.5, 1).
  V m = zSimdOr(zSimdAnd(x, V::NotExponent()), V::Half());
  // Below sqrt(1/2): one octave down, m = 2m - 1; otherwise m - 1.
  const V low = zSimdLess(m, S(kSqrtHalf));
  const V tmp = zSimdAnd(m, low);
  m = zSimdSub(m, V::One());
  e = zSimdSub(e, zSimdAnd(V::One(), low));
  m = zSimdAdd(m, tmp);

  const V z = zSimdMul(m, m);
  V y = S(kLogP[0]);
  for (int i = 1; i < 9; ++i) y = zSimdMulAdd(y, m, S(kLogP[i]));
  y = zSimdMul(y, m);
  y = zSimdMul(y, z);
  y = zSimdAdd(y, zSimdMul(e, S(kLn2Lo)));
  y = zSimdSub(y, zSimdMul(z, V::Half()));
  V r = zSimdAdd(m, y);
  r = zSimdAdd(r, zSimdMul(e, S(kLn2Hi)));
  return zSimdOr(r, invalid);
}

zCSimdVec zSimdExp(zCSimdVec x) {
  x = zSimdMin(x, S(kExpLimit));
  x = zSimdMax(x, S(-kExpLimit));
  // n = floor(x log2 e + 0.5): truncation, one less where it went up.
  V f = zSimdMulAdd(x, S(kLog2e), V::Half());
  V n = zSimdIntToFloat(zSimdFloatToInt(f));
  n = zSimdSub(n, zSimdAnd(zSimdGreater(n, f), V::One()));
  x = zSimdSub(x, zSimdMul(n, S(kLn2Hi)));
  x = zSimdSub(x, zSimdMul(n, S(kLn2Lo)));

  const V z = zSimdMul(x, x);
  V y = S(kExpP[0]);
  for (int i = 1; i < 6; ++i) y = zSimdMulAdd(y, x, S(kExpP[i]));
  y = zSimdMulAdd(y, z, x);
  y = zSimdAdd(y, V::One());
  // 2^n from the exponent field.
  const V pow2n = zSimdShiftLeft(zSimdAddInt(zSimdFloatToInt(n), V::Int7F()), 23);
  return zSimdMul(y, pow2n);
}

zCSimdVec zSimdSin(zCSimdVec x) {
  V sign = zSimdAnd(x, V::SignBit());
  const Reduced r = Reduce(zSimdAbs(x));
  sign = zSimdXor(sign, zSimdShiftLeft(zSimdAnd(r.j, V::IntFour()), 29));
  const V z = zSimdMul(r.x, r.x);
  const V y = zSimdSelect(SinePolyLanes(r.j), CosPoly(z), SinPoly(z, r.x));
  return zSimdXor(y, sign);
}

zCSimdVec zSimdCos(zCSimdVec x) {
  const Reduced r = Reduce(zSimdAbs(x));
  const V k = zSimdSubInt(r.j, V::IntTwo());
  const V sign = zSimdShiftLeft(zSimdAndNot(k, V::IntFour()), 29);
  const V z = zSimdMul(r.x, r.x);
  const V y = zSimdSelect(SinePolyLanes(k), CosPoly(z), SinPoly(z, r.x));
  return zSimdXor(y, sign);
}

void zSimdSinCos(zCSimdVec x, zCSimdVec& sines, zCSimdVec& cosines) {
  V sinSign = zSimdAnd(x, V::SignBit());
  const Reduced r = Reduce(zSimdAbs(x));
  sinSign = zSimdXor(sinSign, zSimdShiftLeft(zSimdAnd(r.j, V::IntFour()), 29));
  const V cosSign = zSimdShiftLeft(zSimdAndNot(zSimdSubInt(r.j, V::IntTwo()), V::IntFour()), 29);
  const V z = zSimdMul(r.x, r.x);
  const V c = CosPoly(z);
  const V s = SinPoly(z, r.x);
  // (j - 2) and 2 is 0 exactly where j and 2 is not: each takes the polynomial the other leaves.
  const V mask = SinePolyLanes(r.j);
  sines = zSimdXor(zSimdSelect(mask, c, s), sinSign);
  cosines = zSimdXor(zSimdSelect(mask, s, c), cosSign);
}
