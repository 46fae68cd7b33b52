/*
 * Pins the exact bytes of short formatted texts, comparing whole strings so that a changed space,
 * line break or currency byte fails. Results pass through Text, which copies by the stored length
 * and so also shows bytes after an embedded zero.
 */
#include "game/kit/zVhFixedTexts.h"

#include "common/core/zFormatBraces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Text(const zCString& s) { return std::string(s.GetText(), s.GetLength()); }

}  // namespace

TEST(zVhFixedTexts, TheDistanceDebugTextIsFourLinesAppendedToWhatIsThere) {
  zCString out("> "_zl);
  zVhFormatDistanceDebug(out, 1.0f, 2.0f, 3.0f, 6.0f);
  EXPECT_EQ(Text(out), "> Dist : 1\nToCenter : 2\nToCurrent : 3\nTotal : 6\n");
  EXPECT_EQ(Text(zVhMakeDistanceDebugText(0.5f, 12.25f, 1e-7f, 12.75f)),
            "Dist : 0.5\nToCenter : 12.25\nToCurrent : 1e-07\nTotal : 12.75\n");
}

TEST(zVhFixedTexts, ThePriceKeepsItsPoundByte) {
  const std::string price = Text(zVhMakePriceText(zCString("Laser"_zl), 3, 250));
  EXPECT_EQ(price, std::string("Laser (") + char(0xA3) + " 250) x 3");
}

TEST(zVhFixedTexts, TheScoresCreditTextsCarryTheOnePoundByte) {
  // The pound sign here is the single byte 0xA3, not the UTF-8 pair C2 A3. The second gain,
  // 4294967295 * 3 = 12884901885, needs more than 32 bits, so a narrowed value would print
  // differently.
  const std::string pound(1, char(0xA3));
  const struct {
    std::string text, expected;
  } cases[] = {
      {Text(zVhMakeGainText(0)), "+0" + pound},
      {Text(zVhMakeGainText(4294967295u * 3ull)), "+12884901885" + pound},
      {Text(zVhMakeGroupGainText(15)), "+15" + pound + " "},
      {Text(zVhMakeRatioText(2.0f)), pound + " x 2"},
      {Text(zVhMakeRatioText(1.5f)), pound + " x 1.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST(zVhFixedTexts, APlaceholderOfNoArgumentIsCopiedAsWritten) {
  // The caller-given patterns of the hexes and runs may name more places than they bind.
  zCString out;
  // Place 0 takes the 4. No place names the 5, so it leaves no trace.
  zFormatBraces("{0}/{7}", out, zInt32(4), zUInt32(5));
  EXPECT_EQ(Text(out), "4/{7}");
}
