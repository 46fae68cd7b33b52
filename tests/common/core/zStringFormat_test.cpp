/*
 * Checks printf-style formatting into narrow and wide strings and into the fixed-buffer text
 * objects. Each call formats at most 2047 characters and silently drops the rest. An assigning
 * format replaces the string's text and an appending one adds to it; either leaves an owned copy
 * when it starts from a literal and has something to write.
 */
#include "common/core/zString.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>

namespace {

std::u16string Wide(const zCStringW& s) { return std::u16string(s.GetText(), s.GetLength()); }

TEST(zStringFormat, ResultsAreCutAfterTwoThousandFortySevenCharacters) {
  struct zSCase {
    int iLength;
    zUInt32 uKept;
  };
  // The lengths straddle the limit: 2047 characters are kept whole, and 2048 lose their last one.
  const zSCase aCases[] = {{2046, 2046}, {2047, 2047}, {2048, 2047}, {5000, 2047}};
  for (const zSCase& c : aCases) {
    const std::string text(c.iLength, 'n');
    zCString s;
    s.Format("%s", text.c_str());
    EXPECT_EQ(s.GetLength(), c.uKept) << c.iLength;
    EXPECT_EQ(s.GetText(), text.substr(0, c.uKept)) << c.iLength;

    const std::u16string wideText(c.iLength, u'w');
    zCStringW w(u"x"_zl);
    w.AppendFormat(u"%s", wideText.c_str());
    // The limit applies to the formatted piece, not to the whole string, so the "x" already there
    // comes on top of it.
    EXPECT_EQ(w.GetLength(), c.uKept + 1) << c.iLength;

    const zCFormattedText f("%s", text.c_str());
    EXPECT_EQ(std::string(f.GetText()), text.substr(0, c.uKept)) << c.iLength;
  }
}

TEST(zStringFormat, FormattingAReferencingStringLeavesItAnOwnedCopy) {
  static const zCharA aLiteral[] = "literal text";
  zCString s(zLiteral(aLiteral));
  s.Format("%d-%s", 42, "x");
  EXPECT_STREQ(s.GetText(), "42-x");
  EXPECT_FALSE(s.IsNotOwned());
  EXPECT_EQ(s.GetCapacity(), 15u);
  EXPECT_STREQ(aLiteral, "literal text");

  zCString appended(zLiteral(aLiteral));
  appended.AppendFormat(" %u", 7u);
  EXPECT_STREQ(appended.GetText(), "literal text 7");
  EXPECT_STREQ(aLiteral, "literal text");
}

TEST(zStringFormat, AnEmptyAppendFormatChangesNothing) {
  zHeapSpyReset();
  zCString s("abc"_zl);
  const zCharA* pText = s.GetText();
  s.AppendFormat("%s", "");
  EXPECT_EQ(s.GetText(), pText);
  // The flag for text not owned plus the length 3: the string still refers to its literal.
  EXPECT_EQ(s.GetLengthWord(), 0x40000003u);
  EXPECT_EQ(zHeapSpy().uAllocs, 0u);
}

TEST(zStringFormat, TextOfTheOtherWidthIsConvertedInBothDirections) {
  zCString n;
  // In a narrow format %S takes wide text. "%-5S" pads "ab" on the right to five places; "%3.2S"
  // cuts "xyz" to two characters and pads on the left to three.
  n.Format("[%S|%-5S|%3.2S|%C|%ls|%hs]", u"wide", u"ab", u"xyz", int(u'Q'), u"l", "h");
  EXPECT_STREQ(n.GetText(), "[wide|ab   | xy|Q|l|h]");
  // U+00E9 fits into one byte; U+20AC does not and becomes '?'.
  n.Format("%S", u"\u00E9\u20AC");
  EXPECT_STREQ(n.GetText(), "\xE9?");

  zCStringW w;
  // In a wide format %s takes wide text and %S narrow text, while %hs and %ls name the width
  // outright.
  w.Format(u"[%S|%5s|%c|%C|%hs|%ls]", "narrow", u"ab", int(u'\u20AC'), int('q'), "h", u"l");
  EXPECT_EQ(Wide(w), u"[narrow|   ab|\u20AC|q|h|l]");
  w.Format(u"%S", "\xE9");
  EXPECT_EQ(Wide(w), u"\u00E9");
}

TEST(zStringFormat, WideFormatsHandNumbersToTheCLibrary) {
  zCStringW w;
  // "%*d" takes two arguments, width 4 and value 2, and "%.*f" takes the precision 2 before 0.5,
  // so the arguments must stay in this order.
  w.Format(u"%d %5.2f %x %lld %ld %lu %08X %% %-3d| %*d %.*f %p", -5, 3.14159, 255u, -(1LL << 40), zInt(-7), zUInt(4000000000u),
           0xBEEFu, 1, 4, 2, 2, 0.5, nullptr);
  EXPECT_EQ(Wide(w), u"-5  3.14 ff -1099511627776 -7 4000000000 0000BEEF % 1  |    2 0.50 (nil)");
  zCString n;
  // 2.25 is exact in binary and lies halfway, so the C library rounds it to the even digit, 2.2.
  n.Format("%ld|%lu|%lx|%lld|%5.1lf", zInt(-3), zUInt(4000000000u), zUInt(0xabcdu), 1LL << 33, 2.25);
  EXPECT_STREQ(n.GetText(), "-3|4000000000|abcd|8589934592|  2.2");
}

TEST(zStringFormat, AFormattedTextPointsIntoItsOwnBuffer) {
  const zCFormattedText text("Vector.Item[%d]", 3);
  EXPECT_STREQ(text.GetText(), "Vector.Item[3]");
  const char* pObject = reinterpret_cast<const char*>(&text);
  const char* pText = text.GetText();
  // The text lies inside the object, so a member-wise copy could point into the buffer of another
  // object; the assertions below keep copying impossible.
  EXPECT_TRUE(pText > pObject && pText < pObject + sizeof text);
  static_assert(!std::is_copy_constructible_v<zCFormattedText>);
  static_assert(!std::is_copy_assignable_v<zCFormattedText>);

  const zCFormattedTextW wide(u"%s[%d]", u"m_atBlock", 12);
  EXPECT_EQ(std::u16string(wide.GetText()), u"m_atBlock[12]");
}

}  // namespace
