// The three easing curves: their values inside the bounds, their ends, and their course beyond the
// bounds, where nothing clamps them.

#include "engine/ui/zUIEasing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using zFnEase = float (*)(float, float, float);

struct zSEaseCase {
  const char* m_szName;
  zFnEase m_fnEase;
  float m_fX, m_fA, m_fB;
  float m_fExpected;
};

TEST(zEasing, ShapesValuesBetweenTheBounds) {
  const zSEaseCase cases[] = {
      {"in-out half way", zEaseInOut, 0.5f, 0.0f, 1.0f, 0.5f},
      {"in half way", zEaseIn, 0.5f, 0.0f, 1.0f, 0.2928932f},
      {"out half way", zEaseOut, 0.5f, 0.0f, 1.0f, 0.7071068f},
      {"in-out a quarter in", zEaseInOut, 0.25f, 0.0f, 1.0f, 0.1464466f},
      {"out over 2..6", zEaseOut, 3.0f, 2.0f, 6.0f, 3.5307336f},
      // Falling bounds shape the same fraction from the other side.
      {"out from 1 down to 0", zEaseOut, 0.5f, 1.0f, 0.0f, 0.2928932f},
      // Beyond the bounds the cosines go on: a full turn brings in-out back to a, half a turn
      // brings out back to a, and in reaches b again a whole range before a.
      {"in-out one range past b", zEaseInOut, 2.0f, 0.0f, 1.0f, 0.0f},
      {"out one range past b", zEaseOut, 2.0f, 0.0f, 1.0f, 0.0f},
      {"in one range before a", zEaseIn, -1.0f, 0.0f, 1.0f, 1.0f},
      {"out half a range before a", zEaseOut, -0.5f, 0.0f, 1.0f, -0.7071068f},
  };
  for (const zSEaseCase& c : cases) {
    EXPECT_NEAR(c.m_fnEase(c.m_fX, c.m_fA, c.m_fB), c.m_fExpected, 1e-6) << c.m_szName;
  }
}

TEST(zEasing, EveryCurveStartsAtAAndEndsAtB) {
  const zFnEase curves[] = {zEaseInOut, zEaseIn, zEaseOut};
  const float bounds[][2] = {{0.0f, 1.0f}, {2.0f, 6.0f}, {-3.0f, 5.0f}, {10.0f, -10.0f}};
  for (zFnEase ease : curves) {
    for (const auto& ab : bounds) {
      // Pi in 32 bits leaves the cosines a few parts in ten million off their ends, of the range.
      const double tolerance = 1e-6 * std::max(1.0, std::fabs(double(ab[1]) - double(ab[0])));
      EXPECT_NEAR(ease(ab[0], ab[0], ab[1]), ab[0], tolerance) << ab[0] << ".." << ab[1];
      EXPECT_NEAR(ease(ab[1], ab[0], ab[1]), ab[1], tolerance) << ab[0] << ".." << ab[1];
    }
  }
}

// Nobody passes equal bounds; the answer is a rather than the NaN of 0 / 0.
TEST(zEasing, EqualBoundsAnswerA) {
  for (zFnEase ease : {zEaseInOut, zEaseIn, zEaseOut}) {
    EXPECT_EQ(ease(4.0f, 3.0f, 3.0f), 3.0f);
    EXPECT_EQ(ease(3.0f, 3.0f, 3.0f), 3.0f);
  }
}

}  // namespace
