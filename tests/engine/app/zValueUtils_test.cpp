/*
 * Checks rounding, colour conversion, grey values and name tables with small fixed inputs. The
 * colour helpers accept the local Color, so they need only its four channel members and not the
 * engine's own type.
 */
#include "engine/app/zValueUtils.h"

#include <gtest/gtest.h>

namespace {

// The shape of the engine's colour: four float channels, white by default.
struct Color {
  zFloat m_fR = 1, m_fG = 1, m_fB = 1, m_fA = 1;
};

}  // namespace

TEST(zValueUtils, RoundingGoesUpOnlyAboveOneHalf) {
  // Below zero a fraction always goes down: -0.1 gives -1 and -2.5 gives -3, while 2.5 gives 2.
  const std::pair<zFloat, zInt> cases[] = {{2.5f, 2},  {2.6f, 3},   {0.51f, 1}, {-0.1f, -1}, {-0.5f, -1},
                                           {-1.2f, -2}, {-2.5f, -3}, {0.0f, 0},  {3.0f, 3},   {-3.0f, -3}};
  for (auto [x, n] : cases) EXPECT_EQ(zRoundToInt(x), n) << x;
}

TEST(zValueUtils, HexColoursNeedThreeOrFourNumbers) {
  Color c;
  // Six digits leave alpha at its default 1; hexadecimal 80 is 128.
  EXPECT_TRUE(zParseHexColor("ff8000", c));
  EXPECT_EQ(c.m_fR, 1.0f);
  EXPECT_EQ(c.m_fG, 128.0f / 255.0f);
  EXPECT_EQ(c.m_fB, 0.0f);
  EXPECT_EQ(c.m_fA, 1.0f);

  Color d;
  EXPECT_TRUE(zParseHexColor("00ff0080", d));
  EXPECT_EQ(d.m_fR, 0.0f);
  EXPECT_EQ(d.m_fG, 1.0f);
  EXPECT_EQ(d.m_fB, 0.0f);
  EXPECT_EQ(d.m_fA, 128.0f / 255.0f);

  for (const char* few : {"ff80", "", "zz", "f"}) {
    Color w;
    EXPECT_FALSE(zParseHexColor(few, w)) << few;
    // A sum of 4 means the colour is still white: a failed parse writes nothing.
    EXPECT_EQ(w.m_fR + w.m_fG + w.m_fB + w.m_fA, 4.0f) << few;
  }
}

TEST(zValueUtils, ColoursPackToBytesRedLowestAndUnpackByOne255th) {
  // 0.5 * 255 = 127.5 is cut to 127, hexadecimal 7F.
  EXPECT_EQ(zPackColor(Color{1, 0, 0.5f, 1}), 0xFF7F00FFu);
  const zUInt8 bytes[4] = {255, 0, 51, 128};
  Color c;
  zUnpackColor(bytes, c);
  // Multiplying by the reciprocal may differ from a division in the last bit, and the comparison
  // is exact.
  EXPECT_EQ(c.m_fR, 255 * (1.0f / 255.0f));
  EXPECT_EQ(c.m_fG, 0.0f);
  EXPECT_EQ(c.m_fB, 51 * (1.0f / 255.0f));
  EXPECT_EQ(c.m_fA, 128 * (1.0f / 255.0f));
}

TEST(zValueUtils, GreyWeighsGreenMostAndKeepsWhiteWhite) {
  struct Case {
    zUInt8 in[3];
    zUInt8 grey;
  };
  // The weights 54, 183 and 18 add up to 255, which keeps white at 255.
  const Case cases[] = {{{255, 255, 255}, 255}, {{255, 0, 0}, 54}, {{0, 255, 0}, 183}, {{0, 0, 255}, 18},
                        {{10, 20, 30}, 18}};  // 4740 / 255 = 18.6, truncated
  for (const Case& c : cases) {
    zUInt8 rgb[3] = {c.in[0], c.in[1], c.in[2]};
    zMakeGrey(rgb);
    EXPECT_EQ(rgb[0], c.grey);
    EXPECT_EQ(rgb[1], c.grey);
    EXPECT_EQ(rgb[2], c.grey);
  }
}

TEST(zValueUtils, NameTablesHoldTheirNamesInOrder) {
  EXPECT_STREQ(zMemberNamePrefixes[0], "Ui");
  EXPECT_STREQ(zMemberNamePrefixes[3], "SC");
  EXPECT_STREQ(zGetShapeKindName(0), "Box");
  EXPECT_STREQ(zGetShapeKindName(1), "Cylinder");
  // One past the last kind answers null.
  EXPECT_EQ(zGetShapeKindName(2), nullptr);
  EXPECT_STREQ(zInitTermLevelNames[0], "Highest");
  EXPECT_STREQ(zInitTermLevelNames[7], "ReflectionStaticConstructors");
  EXPECT_STREQ(zInitTermLevelNames[17], "Lowest");
}
