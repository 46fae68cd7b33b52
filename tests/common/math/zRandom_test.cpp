/*
 * Checks the scalar generator, the shared generator behind zRand and the four-lane generator by
 * running each beside a second copy or plain model that starts from the same seed. The comparison
 * holds only while both sides take the same number of draws in the same order, so an extra draw
 * inside a tested function shows up as a mismatch. The shared generator is global state, so its
 * tests call zSrand before they rely on a value.
 */
#include "common/math/zRandom.h"
#include "common/math/zBox3.h"

#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>
#include <cstring>

namespace {

// The xorshift128 step of one lane, written out on plain words.
struct Lane {
  zUInt32 x, y, z, w;
  zUInt32 Next() {
    // Reads the oldest word x before the shift below overwrites it; the new w mixes t with the
    // previous w, which has by then also been copied to z.
    zUInt32 t = x ^ (x << 11);
    t ^= t >> 8;
    x = y;
    y = z;
    z = w;
    w = w ^ (w >> 19) ^ t;
    return w;
  }
};

// Lane i read as an unsigned integer.
zUInt32 LaneWord(zCSimdVec v, int i) {
  // Sixteen bytes of alignment match the four-lane vector, so an aligned store into the array is
  // valid.
  alignas(16) zUInt32 u[4];
  v.Store(u);
  return u[i];
}

} // namespace

TEST(zCRandom, StepsFollowTheFixedLinearCongruence) {
  struct Case {
    zUInt32 seed, value, next;
  };
  // The next state is seed * 214013 + 2531011 modulo 2^32, and the value is taken from bit 16
  // upwards: seed 1 gives 2745024, and 2745024 >> 16 is 41. The last seed wraps round.
  for (const Case& c : {Case{0, 38, 2531011}, Case{1, 41, 2745024}, Case{0xFFFFFFFFu, 35, 2316998}}) {
    zCRandom r(c.seed);
    EXPECT_EQ(r.NextInt(), c.value) << c.seed;
    EXPECT_EQ(r.m_uSeed, c.next) << c.seed;
    zCRandom a(c.seed);
    a.Advance();
    EXPECT_EQ(a.m_uSeed, c.next);
  }
}

TEST(zCRandom, UnitFloatsReachBothEndsExactly) {
  // Seeds whose next state carries 32767 and 0 in bits 16 to 30.
  zCRandom top(4028364353u);
  // The 15-bit draw is divided by 32767, so the largest draw gives exactly 1. The interval is
  // closed, unlike that of zCSimdRandom::NextUnit.
  EXPECT_EQ(top.NextUnit(), 1.0f);
  zCRandom bottom(2708534849u);
  EXPECT_EQ(bottom.NextUnit(), 0.0f);
  zCRandom r(0);
  EXPECT_EQ(r.NextUnit(), static_cast<zFloat>(38.0 / 32767.0));
}

TEST(zCRandom, RangesStayWithinTheirEndsWhicheverWayRound) {
  zCRandom r(12345);
  for (int i = 0; i < 2000; ++i) {
    const zFloat down = r.NextRange(5.0f, -3.0f);
    EXPECT_TRUE(down >= -3.0f && down <= 5.0f) << down;
    const zFloat around = r.NextAround(10.0f, 0.5f);
    EXPECT_TRUE(around >= 9.5f && around <= 10.5f) << around;
    const zFloat sym = r.NextSymmetric(2.0f);
    EXPECT_TRUE(sym >= -2.0f && sym <= 2.0f) << sym;
  }
  zCRandom ends(4028364353u);
  // This seed draws a unit of 1, which lands on the second argument even when it is the smaller: 5
  // + 1 * (-3 - 5) = -3.
  EXPECT_EQ(ends.NextRange(5.0f, -3.0f), -3.0f);
}

TEST(zRand, TheSharedGeneratorRepeatsItsSequenceFromASeed) {
  for (zUInt32 seed : {1u, 0u, 777u}) {
    zSrand(seed);
    zCRandom same(seed);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(zRand(), static_cast<zInt>(same.NextInt()));
  }
  zSrand(0);
  EXPECT_EQ(zRand(), 38);

  zSrand(99);
  zCRandom same(99);
  for (int i = 0; i < 200; ++i) {
    const zFloat bias = zRandBias();
    EXPECT_EQ(bias, static_cast<zFloat>(same.NextInt() % 1000) * 0.001f);
    // The remainder is at most 999, so 1 is never reached. The bound is computed in float like the
    // result, so both round alike.
    EXPECT_TRUE(bias >= 0.0f && bias <= 999 * 0.001f);
  }
  zSrand(0);
  EXPECT_EQ(zRandBias(2.0f), 38.0f * 0.001f * 2.0f);
}

TEST(zRandomPointInBox, DrawsZThenYThenXAndNeverReachesTheMaximum) {
  // A box without extent always answers its corner, whatever the draws.
  zSrand(5);
  const zCVec3 corner(1.5f, -2.0f, 3.25f);
  // With equal corners both weights apply to the same number, so the blend gives that number back.
  for (int i = 0; i < 20; ++i) EXPECT_EQ(zRandomPointInBox(zCBox3(corner, corner)), corner);

  const zCBox3 box(-1.0f, 0.0f, 10.0f, 1.0f, 4.0f, 30.0f);
  zSrand(1234);
  zCRandom same(1234);
  std::vector<zCVec3> first;
  for (int i = 0; i < 300; ++i) {
    const zCVec3 p = zRandomPointInBox(box);
    // The draws must be taken in this order, z first, or the model pairs them with the wrong axes.
    // The largest factor is 0.999, which puts z at 0.01 + 29.97 = 29.98, short of 30.
    const zFloat tz = static_cast<zFloat>((same.NextInt() % 1000) * 0.001);
    const zFloat ty = static_cast<zFloat>((same.NextInt() % 1000) * 0.001);
    const zFloat tx = static_cast<zFloat>((same.NextInt() % 1000) * 0.001);
    EXPECT_EQ(p.m_fZ, static_cast<zFloat>((1.0 - tz) * 10.0 + tz * 30.0));
    // The minimum of y is 0, so its term drops out of the blend.
    EXPECT_EQ(p.m_fY, static_cast<zFloat>(ty * 4.0));
    EXPECT_EQ(p.m_fX, static_cast<zFloat>((1.0 - tx) * -1.0 + tx * 1.0));
    EXPECT_TRUE(p.m_fX < 1.0f && p.m_fY < 4.0f && p.m_fZ < 30.0f);
    EXPECT_TRUE(p.m_fX >= -1.0f && p.m_fY >= 0.0f && p.m_fZ >= 10.0f);
    first.push_back(p);
  }
  // The same seed repeats the points.
  zSrand(1234);
  for (const zCVec3& p : first) EXPECT_EQ(zRandomPointInBox(box), p);
  zSrand(1);
}

TEST(zCSimdRandom, EachLaneIsAnXorshift128FromItsOwnStart) {
  zCSimdRandom r;
  Lane lanes[4] = {{123456789, 123456789, 123456789, 123456789},
                   {362436069, 362436069, 362436069, 362436069},
                   {521288629, 521288629, 521288629, 521288629},
                   {88675123, 88675123, 88675123, 88675123}};
  // The first step in lane 0, from x = 123456789.
  const zUInt32 t0 = 123456789u ^ (123456789u << 11);
  const zUInt32 first = 123456789u ^ (123456789u >> 19) ^ (t0 ^ (t0 >> 8));
  const zCSimdVec v = r.Next();
  EXPECT_EQ(LaneWord(v, 0), first);
  // Checks the same vector v again, this time stepping all four models once, so that they are
  // level with r for the loop below.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LaneWord(v, i), lanes[i].Next()) << i;
  for (int step = 0; step < 20; ++step) {
    const zCSimdVec n = r.Next();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(LaneWord(n, i), lanes[i].Next()) << i;
  }

  // Seeding puts the same words in all four state vectors.
  r.Seed(zCSimdVec::Ints(5, 6, 7, 8));
  Lane seeded[4] = {{5, 5, 5, 5}, {6, 6, 6, 6}, {7, 7, 7, 7}, {8, 8, 8, 8}};
  const zCSimdVec s = r.Next();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LaneWord(s, i), seeded[i].Next()) << i;

  // The program's generator starts from the same state (in a new process: other tests draw from it).
  zRunInAFreshProcess([] {
    const zUInt32 t0 = 123456789u ^ (123456789u << 11);
    EXPECT_EQ(LaneWord(g_oSimdRandom.Next(), 0), 123456789u ^ (123456789u >> 19) ^ (t0 ^ (t0 >> 8)));
  });
}

TEST(zCSimdRandom, DerivedFloatsStayInTheirRanges) {
  zCSimdRandom r;
  for (int i = 0; i < 500; ++i) {
    const zCSimdVec u = r.NextUnit();
    const zCSimdVec range = r.NextRange(zCSimdVec::Splat(-2.0f), zCSimdVec::Splat(6.0f));
    const zCSimdVec dir = r.NextDirection();
    // Only the first three lanes form the direction; the fourth is an extra number with a range of
    // its own, checked below.
    const zFloat len = std::sqrt(dir.Lane(0) * dir.Lane(0) + dir.Lane(1) * dir.Lane(1) + dir.Lane(2) * dir.Lane(2));
    EXPECT_NEAR(len, 1.0f, 2e-6f);
    EXPECT_TRUE(dir.Lane(3) > -1.0f && dir.Lane(3) <= 1.0f);
    for (int l = 0; l < 4; ++l) {
      EXPECT_TRUE(u.Lane(l) >= 0.0f && u.Lane(l) < 1.0f) << u.Lane(l);
      EXPECT_TRUE(range.Lane(l) >= -2.0f && range.Lane(l) < 6.0f) << range.Lane(l);
    }
  }
  // A scaled draw is the unit draw of the same step times the scale.
  zCSimdRandom a, b;
  // Both generators start from the same state and draw once, so they see the same step. The scales
  // are powers of two, which keeps the products exact and allows comparison without a tolerance.
  const zCSimdVec scaled = a.NextScaled(zCSimdVec(1.0f, -2.0f, 4.0f, 0.5f));
  const zCSimdVec unit = b.NextUnit();
  EXPECT_EQ(scaled.Lane(0), unit.Lane(0));
  EXPECT_EQ(scaled.Lane(1), unit.Lane(1) * -2.0f);
  EXPECT_EQ(scaled.Lane(2), unit.Lane(2) * 4.0f);
  EXPECT_EQ(scaled.Lane(3), unit.Lane(3) * 0.5f);
}
