/*
 * Turns lattice indices into repeatable values, mixes each with its neighbours, blends the
 * mixtures by cosine and sums octaves of the result into pixels. The image functions drive this
 * chain from the top, once per pixel and octave. Both store their seed in one file-level variable
 * before sampling, so they must not overlap with other two-dimensional sampling.
 */
#include "common/math/zNoise.h"

#include "common/core/zHeap.h"
#include "common/math/zApproach.h"

namespace {

inline zDouble D(zFloat f) { return f; }
inline zFloat F(zDouble d) { return static_cast<zFloat>(d); }

// Stays 0: nothing in the engine offsets the one-dimensional lattice.
constexpr zInt32 kNoise1Seed = 0;
// Stays set after an image is filled, so later direct calls to the two-dimensional functions
// sample the lattice of the last image's seed.
zInt32 s_iNoise2Seed = 0;

// Lattice indices wrap like the 32-bit hash itself.
inline zInt32 Wrap(zInt64 v) { return static_cast<zInt32>(static_cast<zUInt32>(v)); }
// The 64-bit product cannot overflow before it is wrapped. Rows lie 57 apart, so (0, 57) and (1,
// 0) share one value; the neighbour offsets in zSmoothNoise2 depend on this 57.
inline zInt32 Index2(zInt32 i, zInt32 j) { return Wrap(57ll * i + j + s_iNoise2Seed); }

// The integer of a float truncated towards zero as the processor converts it: out-of-range values and
// NaN give the "integer indefinite" 0x80000000 instead of undefined behaviour.
inline zInt32 Truncate(zFloat f) {
  // The lower bound is the next float below -2^31, so -2^31 itself still converts. NaN fails both
  // comparisons and is caught by the negation.
  if (!(f > -2147483904.0f && f < 2147483648.0f)) return static_cast<zInt32>(0x80000000u);
  return static_cast<zInt32>(f);
}

inline zUInt32 Pixel(zFloat r, zFloat g, zFloat b) {
  // Channels keep their low byte and are not clamped: 300 becomes 44.
  return 0xFF000000u | ((static_cast<zUInt32>(Truncate(r)) & 0xFFu) << 16) |
         ((static_cast<zUInt32>(Truncate(g)) & 0xFFu) << 8) | (static_cast<zUInt32>(Truncate(b)) & 0xFFu);
}

// The sum of the octaves at one pixel.
zFloat OctaveSum(zInt32 row, zInt32 column, zFloat persistence, zInt32 octaves, zFloat scale) {
  zFloat sum = 0.0f;
  zFloat frequency = 1.0f;
  zFloat amplitude = 1.0f;
  for (zInt32 o = 0; o < octaves; ++o) {
    // A larger scale widens the pattern: with scale 64, row 32 samples at 0.5 in the first octave
    // and 1.0 in the second.
    const zFloat x = F(D(static_cast<zFloat>(row)) * frequency / scale);
    const zFloat y = F(D(static_cast<zFloat>(column)) * frequency / scale);
    sum = F(D(sum) + D(amplitude) * zInterpolatedNoise2(x, y));
    frequency *= 2.0f;
    amplitude *= persistence;
  }
  return sum;
}

} // namespace

zFloat zNoiseHash(zInt32 n) {
  const zUInt32 u = static_cast<zUInt32>(n);
  const zUInt32 x = u ^ (u << 13);
  // Unsigned arithmetic makes the wrapping defined. The mask leaves 31 bits, so dividing by 2^30
  // spans 0 to 2: n = 0 gives v = 1376312589 and a result of about -0.2818.
  const zUInt32 v = (x * (x * x * 15731u + 789221u) - 771171059u) & 0x7FFFFFFFu;
  return F(1.0 - static_cast<zDouble>(v) / 1073741824.0);
}

zFloat zNoise1(zInt32 n) { return zNoiseHash(Wrap(zInt64(n) + kNoise1Seed)); }

zFloat zNoise2(zInt32 i, zInt32 j) { return zNoiseHash(Index2(i, j)); }

zFloat zSmoothNoise1(zInt32 n) {
  const zInt32 m = Wrap(zInt64(n) + kNoise1Seed);
  return F(0.5 * zNoiseHash(Wrap(zInt64(m) + 1)) + D(zNoiseHash(Wrap(zInt64(m) - 1))) + zNoiseHash(m));
}

zFloat zSmoothNoise2(zInt32 i, zInt32 j) {
  const zInt64 m = Index2(i, j);
  // The seed is already in m, so offsets of 1 move along j, 57 along i, and 56 and 58 reach the
  // diagonals.
  auto h = [m](zInt64 d) { return D(zNoiseHash(Wrap(m + d))); };
  const zFloat sides = F((h(1) + h(-1) + h(-57) + h(57)) * 0.125);
  const zFloat corners = F((h(-56) + h(-58) + h(56) + h(58)) * 0.0625);
  const zFloat centre = F(h(0) * 0.25);
  return F(D(sides) + corners + centre);
}

zFloat zInterpolatedNoise1(zFloat x) {
  const zInt32 k = Truncate(x);
  const zFloat f = F(D(x) - k);
  return zCosInterpolate(zSmoothNoise1(k), zSmoothNoise1(Wrap(zInt64(k) + 1)), f);
}

zFloat zInterpolatedNoise2(zFloat x, zFloat y) {
  const zInt32 i = Truncate(x);
  const zInt32 j = Truncate(y);
  const zFloat fy = F(D(y) - j);
  const zFloat fx = F(D(x) - i);
  const zInt32 i1 = Wrap(zInt64(i) + 1);
  const zInt32 j1 = Wrap(zInt64(j) + 1);
  // Blends along y on rows i and i + 1, then along x between them. At (2.25, 5.5) both rows mix
  // columns 5 and 6 by 0.5, and the rows then mix by 0.25.
  const zFloat a = zCosInterpolate(zSmoothNoise2(i, j), zSmoothNoise2(i, j1), fy);
  const zFloat b = zCosInterpolate(zSmoothNoise2(i1, j), zSmoothNoise2(i1, j1), fy);
  return zCosInterpolate(a, b, fx);
}


void zFractalNoiseImage(zInt32 seed, zUInt32* pixels, zFloat persistence, zInt32 octaves, zInt32 width,
                        zInt32 height, zFloat red, zFloat green, zFloat blue, zFloat scale) {
  s_iNoise2Seed = seed;
  for (zInt32 r = 0; r < height; ++r) {
    for (zInt32 c = 0; c < width; ++c) {
      const zDouble v = (D(OctaveSum(r, c, persistence, octaves, scale)) + 1.0) * 127.5;
      *pixels++ = Pixel(F(red * v), F(green * v), F(blue * v));
    }
  }
}

void zFractalNoiseImageNormalized(zInt32 seed, zUInt32* pixels, zFloat persistence, zInt32 octaves, zInt32 width,
                                  zInt32 height, zFloat red, zFloat green, zFloat blue, zFloat scale) {
  s_iNoise2Seed = seed;
  if (width <= 0 || height <= 0) return;
  const zSize count = zSize(width) * zSize(height);
  // The range is known only after every pixel has been sampled, so the sums are kept for a second
  // pass.
  zFloat* sums = static_cast<zFloat*>(zAlloc(count * sizeof(zFloat)));
  zFloat lowest = 0.0f;
  zFloat highest = 0.0f;
  zSize k = 0;
  for (zInt32 r = 0; r < height; ++r) {
    for (zInt32 c = 0; c < width; ++c, ++k) {
      const zFloat s = OctaveSum(r, c, persistence, octaves, scale);
      sums[k] = s;
      if (s < lowest) lowest = s;
      if (s > highest) highest = s;
    }
  }
  zFloat w = red;
  if (green > w) w = green;
  if (blue > w) w = blue;
  const zFloat shareR = F(D(red) / w), shareG = F(D(green) / w), shareB = F(D(blue) / w);
  const zDouble range = D(highest) - lowest;
  for (k = 0; k < count; ++k) {
    // Lowest and highest both start at 0, so the range is 0 only when no sum lies on either side
    // of 0; dividing would then give 0/0.
    if (range == 0.0) {
      *pixels++ = Pixel(0.0f, 0.0f, 0.0f);
      continue;
    }
    // With lowest -0.5 and highest 1.5, a sum of 0.5 becomes 0.5, and a channel with share 1 gets
    // 127.
    const zDouble l = F((D(sums[k]) - lowest) / range);
    *pixels++ = Pixel(F(shareR * l * 255.0), F(shareG * l * 255.0), F(shareB * l * 255.0));
  }
  zFree(sums);
}
