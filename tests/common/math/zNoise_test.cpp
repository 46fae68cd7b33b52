/*
 * Checks a noise generator layer by layer: hashed lattice values, their smoothing, cosine
 * interpolation between lattice points, and the octave sums packed into image pixels. The upper
 * layers are compared exactly with results rebuilt from the lower ones, so the expected
 * expressions repeat the same float and double rounding. The two-dimensional functions share a
 * seed that each image call sets and leaves behind, so a test has to set it before sampling them
 * directly.
 */
#include "common/math/zNoise.h"

#include "common/math/zApproach.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Rgb {
  zUInt32 a, r, g, b;
};
// Alpha is the top byte and blue the lowest: 0xFF804020 splits into 255, 128, 64 and 32.
Rgb Split(zUInt32 p) { return {p >> 24, (p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF}; }

// Sets the two-dimensional seed the way the engine does: through an image call (of no pixels).
void SetNoise2Seed(zInt32 seed) { zFractalNoiseImage(seed, nullptr, 0.5f, 1, 0, 0, 1, 1, 1, 1); }

} // namespace

TEST(zNoise, LatticeValuesAreFixed) {
  EXPECT_EQ(zNoiseHash(0), -0.28179097f);
  EXPECT_EQ(zNoiseHash(1), -0.22637305f);
  EXPECT_EQ(zNoiseHash(-1), 0.90012628f);
  // The smallest integer is written as a difference because 2147483648 does not fit an int, and
  // the list needs a single element type.
  for (zInt32 n : {0, 1, -1, 12345, -2147483647 - 1, 2147483647}) {
    const zFloat h = zNoiseHash(n);
    EXPECT_EQ(zNoise1(n), h);
    EXPECT_TRUE(h > -1.0f && h <= 1.0f) << n;
  }
}

TEST(zNoise, OneDimensionalSmoothingWeighsTheRightNeighbourByHalf) {
  // The left neighbour and the centre count fully: 0.5 * -0.226 + 0.900 - 0.282 is about 0.505.
  // The sum is formed in double and rounded to float once.
  EXPECT_EQ(zSmoothNoise1(0), float(0.5 * zNoiseHash(1) + double(zNoiseHash(-1)) + zNoiseHash(0)));
  float largest = 0.0f;
  for (zInt32 n = -500; n < 500; ++n) {
    const float s = zSmoothNoise1(n);
    // The weights 0.5, 1 and 1 add up to 2.5, which bounds the result. The check after the loop
    // shows that values beyond 1 do occur, so callers cannot assume a range of -1 to 1.
    EXPECT_TRUE(s >= -2.5f && s <= 2.5f);
    largest = std::max(largest, std::fabs(s));
  }
  EXPECT_GT(largest, 1.0f);
}

TEST(zNoise, InterpolationTruncatesTowardsZero) {
  // Below zero the lattice points are 0 and 1 and the fraction is negative.
  EXPECT_EQ(zInterpolatedNoise1(-0.5f), zCosInterpolate(zSmoothNoise1(0), zSmoothNoise1(1), -0.5f));
  EXPECT_EQ(zInterpolatedNoise1(2.25f), zCosInterpolate(zSmoothNoise1(2), zSmoothNoise1(3), 0.25f));
  // At a whole number the fraction is 0 and the first lattice value comes back exactly.
  EXPECT_EQ(zInterpolatedNoise1(7.0f), zSmoothNoise1(7));

  SetNoise2Seed(0);
  // The second coordinate is blended first, once for each of the two first-coordinate lattice
  // points, and the two results are then blended along the first.
  const zFloat a = zCosInterpolate(zSmoothNoise2(0, 0), zSmoothNoise2(0, 1), -0.25f);
  const zFloat b = zCosInterpolate(zSmoothNoise2(1, 0), zSmoothNoise2(1, 1), -0.25f);
  EXPECT_EQ(zInterpolatedNoise2(-0.5f, -0.25f), zCosInterpolate(a, b, -0.5f));
  for (zInt32 i = -20; i < 20; ++i)
    for (zInt32 j = -20; j < 20; ++j) EXPECT_TRUE(std::fabs(zSmoothNoise2(i, j)) <= 1.0f);
}

TEST(zNoise, AnImageCallMovesTheTwoDimensionalLatticeForLaterSamples) {
  SetNoise2Seed(0);
  EXPECT_EQ(zNoise2(2, 3), zNoiseHash(57 * 2 + 3));
  const zFloat before = zSmoothNoise2(4, 4);
  zUInt32 pixel = 0;
  zFractalNoiseImage(1000, &pixel, 0.5f, 2, 1, 1, 1, 1, 1, 8.0f);
  // The lattice index is 57 * x + y plus the seed, so (2, 3) moves from 117 to 1117.
  EXPECT_EQ(zNoise2(2, 3), zNoiseHash(57 * 2 + 3 + 1000));
  EXPECT_NE(zSmoothNoise2(4, 4), before);
  // The one-dimensional lattice does not move.
  EXPECT_EQ(zNoise1(5), zNoiseHash(5));
}

TEST(zFractalNoiseImage, PixelsPackAlphaRedGreenBlueFromTheOctaveSum) {
  const zInt32 width = 5, height = 3;
  std::vector<zUInt32> pixels(width * height, 0);
  zFractalNoiseImage(7, pixels.data(), 0.5f, 3, width, height, 1.0f, 0.5f, 0.25f, 4.0f);
  for (zInt32 r = 0; r < height; ++r) {
    for (zInt32 c = 0; c < width; ++c) {
      // Rows are the first coordinate of the samples, columns the second.
      float sum = 0.0f, frequency = 1.0f, amplitude = 1.0f;
      // Each octave doubles the frequency and halves the amplitude. With a scale of 4, row 1
      // samples at 0.25, 0.5 and 1.
      for (int o = 0; o < 3; ++o, frequency *= 2.0f, amplitude *= 0.5f)
        sum = float(sum + double(amplitude) * zInterpolatedNoise2(float(r * double(frequency) / 4.0), float(c * double(frequency) / 4.0)));
      // Maps -1 to 0 and 1 to 255, so a sum of 0 lies at 127.5 before the channel weight is
      // applied.
      const double v = (double(sum) + 1.0) * 127.5;
      const Rgb p = Split(pixels[r * width + c]);
      EXPECT_EQ(p.a, 0xFFu);
      EXPECT_EQ(p.r, zUInt32(float(1.0 * v)) & 0xFF) << r << "," << c;
      EXPECT_EQ(p.g, zUInt32(float(0.5 * v)) & 0xFF);
      EXPECT_EQ(p.b, zUInt32(float(0.25 * v)) & 0xFF);
    }
  }
}

TEST(zFractalNoiseImageNormalized, SumsStretchFromTheLowestBelowZeroToTheHighestAboveIt) {
  const zInt32 width = 16, height = 16;
  std::vector<zUInt32> pixels(width * height, 0);
  zFractalNoiseImageNormalized(3, pixels.data(), 0.6f, 4, width, height, 0.5f, 1.0f, 0.25f, 3.0f);
  zUInt32 lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
  for (zUInt32 p : pixels) {
    const Rgb c = Split(p);
    EXPECT_EQ(c.a, 0xFFu);
    const zUInt32 ch[3] = {c.r, c.g, c.b};
    for (int i = 0; i < 3; ++i) {
      lo[i] = std::min(lo[i], ch[i]);
      hi[i] = std::max(hi[i], ch[i]);
    }
  }
  // Each channel's share of the largest weight: 0.5, 1 and 0.25 of 255.
  EXPECT_EQ(hi[0], 127u);
  EXPECT_EQ(hi[1], 255u);
  EXPECT_EQ(hi[2], 63u);
  EXPECT_EQ(lo[0] + lo[1] + lo[2], 0u);

  // One pixel: the range always reaches 0, so a positive sum is the top and a negative one the
  // bottom, never a division of a value by itself.
  int positive = 0, negative = 0;
  for (zInt32 seed = 0; seed < 20; ++seed) {
    // The direct sample below must use the same seed as the image call. With one octave, pixel (0,
    // 0) is exactly this sample.
    SetNoise2Seed(seed);
    const float sum = zInterpolatedNoise2(0.0f, 0.0f);
    zUInt32 pixel = 0;
    zFractalNoiseImageNormalized(seed, &pixel, 0.5f, 1, 1, 1, 1.0f, 1.0f, 1.0f, 1.0f);
    EXPECT_EQ(Split(pixel).g, sum > 0.0f ? 255u : 0u) << seed;
    (sum > 0.0f ? positive : negative)++;
  }
  // Both signs have to turn up among the seeds, or one of the two outcomes would go unchecked.
  EXPECT_GT(positive, 0);
  EXPECT_GT(negative, 0);
}

TEST(zFractalNoiseImageNormalized, NoOctavesGiveBlackOpaquePixels) {
  std::vector<zUInt32> pixels(6, 0x12345678u);
  // Without octaves the sums are all 0 and the range has no width, yet the six prefilled pixels
  // must still be overwritten.
  zFractalNoiseImageNormalized(1, pixels.data(), 0.5f, 0, 3, 2, 1.0f, 1.0f, 1.0f, 1.0f);
  for (zUInt32 p : pixels) EXPECT_EQ(p, 0xFF000000u);
}
