#pragma once
// Value noise: fixed pseudo-random values on an integer lattice, smoothed over neighbours and
// cosine-interpolated between lattice points. The one-dimensional form drives slow wandering motion;
// the two-dimensional form feeds the fractal noise images. The same inputs always give the same
// values: the lattice hash is 32-bit arithmetic that wraps.

#include "common/core/zTypes.h"

// The lattice value at n: -1 < h <= 1.
zFloat zNoiseHash(zInt32 n);

// Lattice values at n + the one-dimensional seed, and at 57 i + j + the two-dimensional seed.
zFloat zNoise1(zInt32 n);
zFloat zNoise2(zInt32 i, zInt32 j);
// h(m + 1)/2 + h(m - 1) + h(m): weights that do not sum to 1, so the result lies in -2.5..2.5.
zFloat zSmoothNoise1(zInt32 n);
// Sides 1/8, corners 1/16, centre 1/4: within -1..1.
zFloat zSmoothNoise2(zInt32 i, zInt32 j);
// Lattice points are the coordinates truncated towards zero, so below zero the fraction is negative.
zFloat zInterpolatedNoise1(zFloat x);
zFloat zInterpolatedNoise2(zFloat x, zFloat y);

// Fills width x height pixels (rows one after another; alpha 255 in the top byte, then red, green,
// blue) from octaves of two-dimensional noise: frequency doubling and amplitude times persistence per
// octave. Each channel is weight x (sum + 1) x 127.5.
void zFractalNoiseImage(zInt32 seed, zUInt32* pixels, zFloat persistence, zInt32 octaves, zInt32 width,
                        zInt32 height, zFloat red, zFloat green, zFloat blue, zFloat scale);
// The same sums stretched so that the lowest (never above 0) maps to 0 and the highest (never below
// 0) to 255 x the channel's weight over the largest weight. When every sum is 0 there is nothing to
// stretch and the colour channels are 0.
void zFractalNoiseImageNormalized(zInt32 seed, zUInt32* pixels, zFloat persistence, zInt32 octaves, zInt32 width,
                                  zInt32 height, zFloat red, zFloat green, zFloat blue, zFloat scale);
