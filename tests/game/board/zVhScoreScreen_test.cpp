// The score screen's counts: stars, percent and rank from cargo, capacity and speed rank, the
// container cells, the tracking number and the player panel's place.

#include "game/board/zVhScoreScreen.h"

#include "common/core/zMd5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Copies by length, so that bytes past a zero would show up in a comparison.
std::string Bytes(const zCString& text) { return std::string(text.GetText(), text.GetLength()); }

}  // namespace

// The total is one star for finishing plus cargo and speed stars. For 5 of 6 at rank 1 that is 1 +
// 1 + 1 = 3, and 500 / 6 is cut to 83 percent. A capacity of 0 is not divided by: some cargo then
// counts as full, none as nothing.
TEST(zVhScoreScreen, CargoAndSpeedRankGiveTheStarsPercentAndRankTheCommitGives) {
  struct zSCase {
    const char* what;
    zUInt32 cargo, capacity, rank;
    // Expected.
    zUInt32 cargoStars, speedStars, total;
    zInt32 percent;
    // The rank used for lookups, held to 0 to 2, so that 3 and 9 both read as 2.
    zUInt32 tableRank;
  };
  const zSCase cases[] = {
      {"half exactly is one cargo star", 3, 6, 0, 1, 2, 4, 50, 0},
      {"5 of 6", 5, 6, 1, 1, 1, 3, 83, 1},
      {"the whole capacity", 6, 6, 1, 2, 1, 4, 100, 1},
      {"speed rank 2 with full cargo", 6, 6, 2, 2, 0, 3, 100, 2},
      {"below half", 2, 6, 0, 0, 2, 3, 33, 0},
      {"more than the capacity", 12, 10, 0, 2, 2, 5, 120, 0},
      {"no marker passed reads as the slowest rank", 6, 6, 3, 2, 0, 3, 100, 2},
      {"a rank past 3 too", 6, 6, 9, 2, 0, 3, 100, 2},
      {"0 of 0: no cargo star, 0 percent", 0, 0, 1, 0, 1, 2, 0, 1},
      {"n of 0: both cargo stars, 100 percent", 4, 0, 1, 2, 1, 4, 100, 1},
      {"the largest counts stay within the range", 0xFFFFFFFFu, 1, 0, 2, 2, 5, 0x7FFFFFFF, 0},
  };
  for (const zSCase& c : cases) {
    SCOPED_TRACE(c.what);
    const zSVhScoreCounts counts = zVhScoreCounts(c.cargo, c.capacity, c.rank);
    EXPECT_EQ(counts.m_uCargoStars, c.cargoStars);
    EXPECT_EQ(counts.m_uSpeedStars, c.speedStars);
    EXPECT_EQ(counts.m_uTotalStars, c.total);
    EXPECT_EQ(counts.m_iPercent, c.percent);
    EXPECT_EQ(counts.m_uRank, c.tableRank);
  }
}

// Twelve delivered of 10 need 12 cells, 4 of 10 still show 10, and 30 of 6 stop at 18.
TEST(zVhScoreScreen, TheGridShowsTheLargerOfCapacityAndCargoUpToEighteenCells) {
  const struct {
    zUInt32 cargo, capacity, cells;
  } cases[] = {{12, 10, 12}, {4, 10, 10}, {0, 0, 0}, {30, 6, 18}, {3, 40, 18}, {18, 18, 18}};
  for (const auto& c : cases) EXPECT_EQ(zVhScoreCells(c.cargo, c.capacity), c.cells) << c.cargo << " of " << c.capacity;
}

TEST(zVhScoreScreen, TheTrackingNumberIsTheHeadOfTheDigestOfTheLowSecondsInDecimal) {
  // Works out the expected text on its own: the first 8 of the digest's 32 hex digits.
  const auto digestHead = [](const char* text) {
    zCMd5 md5;
    md5.Update(text, std::string(text).size());
    zCharA hex[33];
    md5.FinalHex(hex);
    return std::string(hex, 8);
  };
  EXPECT_EQ(Bytes(zVhTrackingNumber(1700000000)), digestHead("1700000000"));
  EXPECT_EQ(Bytes(zVhTrackingNumber(0)), "cfcd2084") << "the digest of \"0\"";
  // Past 2106 the seconds wrap to their low 32 bits rather than print a 64-bit or negative number.
  EXPECT_EQ(Bytes(zVhTrackingNumber((zInt64(1) << 32) + 1700000000)), digestHead("1700000000"));
  // The low 32 bits of -1 are all set, which reads 4294967295 as an unsigned number.
  EXPECT_EQ(Bytes(zVhTrackingNumber(-1)), digestHead("4294967295"));
}

// The place is the board's width plus half of what the layer has left: 2560 - 1200 - 600 = 760, so
// 1200 + 380 = 1580. When the remainder is negative the panel moves over the board, as in 1200 -
// 400 = 800.
TEST(zVhScoreScreen, ThePanelIsCentredRightOfTheBoardAndAnOverlapHalvesTowardZero) {
  const struct {
    zInt32 layer, board, panel, x;
  } cases[] = {
      {2560, 1200, 600, 1580},
      {1800, 1200, 601, 1200},  // one pixel too wide: the half of -1 is 0 toward zero
      {1800, 1200, 603, 1199},  // -3 / 2 is -1
      {1000, 1200, 600, 800},
  };
  for (const auto& c : cases) EXPECT_EQ(zVhPlayerPanelX(c.layer, c.board, c.panel), c.x) << c.layer << " " << c.panel;
}
