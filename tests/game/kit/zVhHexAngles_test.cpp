/*
 * Checks turns between the six sides of a hexagon, first against modular formulas over the whole
 * table, then against values worked out by hand. Angles 0 to 5 turn one way and 6 to 11 run
 * mirrored.
 */
#include "game/kit/zVhHexAngles.h"

#include <gtest/gtest.h>

// The tables against the rules they encode, entry by entry.
TEST(zVhHexAngles, TheTurnTablesHoldTheirRules) {
  for (zUInt a = 0; a < 12; ++a) {
    EXPECT_EQ(zVhHexAngleTurnBack(a), a < 6 ? (a + 5) % 6 : (a + 1) % 6) << a;
    for (zUInt n = 0; n < 6; ++n) {
      const zUInt expected = a < 6 ? (a + n) % 6 : zUInt((zInt(n) - zInt(a - 6) + 6) % 6);
      EXPECT_EQ(zVhHexAngleTurn(a, n), expected) << a << " by " << n;
    }
  }
  for (zUInt a = 0; a < 6; ++a) {
    EXPECT_EQ(zVhHexAngleTurnForward(a), (a + 1) % 6) << a;
    for (zUInt d = 0; d < 6; ++d) {
      // The result lies in -2 to 3, so a half turn counts as +3. Adding 8 keeps the remainder's
      // operand positive: from 0 to 4, 12 % 6 - 2 = -2.
      EXPECT_EQ(zVhHexAngleSignedTurn(a, d), (zInt(d) - zInt(a) + 8) % 6 - 2) << a << " to " << d;
    }
  }
}

TEST(zVhHexAngles, NamedTurnsAndValuesBeyondTheTables) {
  EXPECT_EQ(zVhHexAngleTurnBack(0), 5u);
  EXPECT_EQ(zVhHexAngleTurnForward(0), 1u);
  EXPECT_EQ(zVhHexAngleTurn(8, 0), 4u);
  EXPECT_EQ(zVhHexAngleSignedTurn(0, 4), -2);
  EXPECT_EQ(zVhHexAngleSignedTurn(5, 0), 1);
  EXPECT_EQ(zVhHexAngleSignedTurn(2, 5), 3);
  // Beyond its rows an angle is reduced modulo 6 first (and so are sides from 6 on).
  EXPECT_EQ(zVhHexAngleTurn(14, 0), 2u);
  EXPECT_EQ(zVhHexAngleTurn(14, 1), 3u);
  EXPECT_EQ(zVhHexAngleTurnBack(14), 1u);
  EXPECT_EQ(zVhHexAngleTurnForward(8), 3u);
  // 4294967295 % 6 is 3, hence 4; adding one before reducing would wrap to 0.
  EXPECT_EQ(zVhHexAngleTurnForward(0xFFFFFFFFu), 4u);
  EXPECT_EQ(zVhHexAngleTurn(1, 7), 2u);
  EXPECT_EQ(zVhHexAngleSignedTurn(12, 17), -1);
}
