/*
 * Checks zCColor's conversions to and from hue, saturation and lightness, its clamped
 * interpolation and its hex text. Hue is a fraction of a full turn, so green sits at 1/3 and blue
 * at 2/3. Tables pair inputs with worked results, and targets start from values that a right
 * answer replaces, so an output left unwritten shows up.
 */
#include "common/math/zColor.h"

#include <gtest/gtest.h>

TEST(zCColor, ToHslGivesHueSaturationAndLightness) {
  struct Case {
    zCColor c;
    zFloat h, s, l;
  };
  // The last two rows take the two saturation formulas: (1, 0.5, 0.5) gives 0.5 / (2 - 1.5) = 1,
  // and (0.25, 0.125, 0.125) gives 0.125 / 0.375 = 1/3.
  const Case cases[] = {
      {{1, 0, 0, 1}, 0.0f, 1.0f, 0.5f},
      {{0.5f, 0.5f, 0.5f, 1}, 0.0f, 0.0f, 0.5f},
      {{0, 1, 0, 1}, 1.0f / 3.0f, 1.0f, 0.5f},
      {{0, 0, 1, 0}, 2.0f / 3.0f, 1.0f, 0.5f},
      {{1, 0, 1, 1}, 5.0f / 6.0f, 1.0f, 0.5f},
      // Lightness above one half takes the other saturation formula.
      {{1, 0.5f, 0.5f, 1}, 0.0f, 1.0f, 0.75f},
      {{0.25f, 0.125f, 0.125f, 1}, 0.0f, 1.0f / 3.0f, 0.1875f},
  };
  for (const Case& c : cases) {
    zFloat h = -1, s = -1, l = -1;
    c.c.ToHsl(h, s, l);
    EXPECT_FLOAT_EQ(h, c.h) << c.c.m_fR << " " << c.c.m_fG << " " << c.c.m_fB;
    EXPECT_FLOAT_EQ(s, c.s);
    EXPECT_FLOAT_EQ(l, c.l);
  }
}

TEST(zCColor, FromHslGivesThePrimariesAndKeepsAlpha) {
  struct Case {
    zFloat h, s, l;
    zCColor expected;
  };
  const Case cases[] = {
      {2.0f / 3.0f, 1.0f, 0.5f, {0, 0, 1, 0.25f}},
      {0.0f, 1.0f, 0.5f, {1, 0, 0, 0.25f}},
      {1.0f / 3.0f, 1.0f, 0.5f, {0, 1, 0, 0.25f}},
      {0.7f, 0.0f, 0.3f, {0.3f, 0.3f, 0.3f, 0.25f}},
  };
  for (const Case& c : cases) {
    // The 9s have to be overwritten, while alpha, which HSL does not carry, has to stay at 0.25.
    zCColor color(9, 9, 9, 0.25f);
    color.FromHsl(c.h, c.s, c.l);
    EXPECT_NEAR(color.m_fR, c.expected.m_fR, 1e-6f) << c.h;
    EXPECT_NEAR(color.m_fG, c.expected.m_fG, 1e-6f) << c.h;
    EXPECT_NEAR(color.m_fB, c.expected.m_fB, 1e-6f) << c.h;
    EXPECT_EQ(color.m_fA, 0.25f);
  }
  // Blue comes out exact: the hue steps of one third are float sums, compared as floats.
  zCColor blue(9, 9, 9, 1);
  blue.FromHsl(2.0f / 3.0f, 1.0f, 0.5f);
  EXPECT_EQ(blue, zCColor(0, 0, 1, 1));
}

TEST(zCColor, HslRoundTripsAndSetLightnessKeepsTheHue) {
  for (const zCColor& c : {zCColor(0.2f, 0.4f, 0.6f, 1), zCColor(0.9f, 0.1f, 0.3f, 1), zCColor(0.3f, 0.8f, 0.1f, 1)}) {
    zFloat h, s, l;
    c.ToHsl(h, s, l);
    zCColor back(0, 0, 0, 1);
    back.FromHsl(h, s, l);
    EXPECT_NEAR(back.m_fR, c.m_fR, 1e-6f);
    EXPECT_NEAR(back.m_fG, c.m_fG, 1e-6f);
    EXPECT_NEAR(back.m_fB, c.m_fB, 1e-6f);
  }
  zCColor red(1, 0, 0, 0.5f);
  // Red has lightness 0.5 and saturation 1; at lightness 0.25 the channels spread from 0 to 0.5,
  // so red halves.
  red.SetLightness(0.25f);
  EXPECT_FLOAT_EQ(red.m_fR, 0.5f);
  EXPECT_NEAR(red.m_fG, 0.0f, 1e-6f);
  EXPECT_NEAR(red.m_fB, 0.0f, 1e-6f);
  EXPECT_EQ(red.m_fA, 0.5f);
}

TEST(zCColor, LerpClampsEveryChannel) {
  const zCColor white(1, 1, 1, 1), black(0, 0, 0, 1);
  EXPECT_EQ(zCColor::Lerp(white, black, 2.0f), black);
  EXPECT_EQ(zCColor::Lerp(white, black, -1.0f), white);
  EXPECT_EQ(zCColor::Lerp(white, black, 0.25f), zCColor(0.75f, 0.75f, 0.75f, 1));
  // Both ends are equal and the factor is 0, so the step from 2 to 1 and from -1 to 0 shows that
  // the result is clamped, not just the factor.
  EXPECT_EQ(zCColor::Lerp(zCColor(2, -1, 0.5f, 1), zCColor(2, -1, 0.5f, 1), 0.0f), zCColor(1, 0, 0.5f, 1));
}

TEST(zCColor, HexTextTruncatesEachChannelAndReadsThreeOrFourPairs) {
  zCString text;
  zCColor(1.0f, 0.5f, 0.0f, 0.999f).ToHexText(text);
  EXPECT_STREQ(text.GetText(), "ff7f00fe") << "0.5 x 255 and 0.999 x 255 are truncated";

  struct Case {
    const char* text;
    bool read;
    zCColor expected;
  };
  const zCColor start(0.25f, 0.25f, 0.25f, 0.25f);
  // Six digits set alpha to 1 instead of keeping the start's 0.25, a lone seventh digit counts as
  // the value 7, and a failed read leaves the colour as it was.
  const Case cases[] = {
      {"ff000080", true, {1, 0, 0, 128.0f / 255.0f}},
      {"00ff00", true, {0, 1, 0, 1}},
      {"0000FF7", true, {0, 0, 1, 7.0f / 255.0f}},
      {"ff00", false, start},
      {"", false, start},
      {"zz0000", false, start},
  };
  for (const Case& c : cases) {
    zCColor color = start;
    EXPECT_EQ(color.FromHexText(zCStringView::FromSz(c.text)), c.read) << c.text;
    EXPECT_EQ(color, c.expected) << c.text;
  }
  // A view into a longer text reads only its own characters.
  zCColor color = start;
  zCStringView part;
  part.SetText("00ff00ff", 6);
  EXPECT_TRUE(color.FromHexText(part));
  EXPECT_EQ(color, zCColor(0, 1, 0, 1));
}
