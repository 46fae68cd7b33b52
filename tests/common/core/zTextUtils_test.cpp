/*
 * Pins down the text helpers: formatting into bounded buffers, scanning, number readers, file name
 * checks, byte comparison and bounded copies. Formatting and scanning are tried with 8-bit and
 * 16-bit text and with formats that may be damaged or ask for absurd widths, because a format can
 * be data. Many tests walk a table of inputs and expected results and prefill buffers with marks,
 * so that a write past the allowed end shows. The recurring contract is that a result is cut or
 * refused and reported, and memory that was not offered stays untouched.
 */
#include "common/core/zTextUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

TEST(zTextUtils, BoundedFormattingReportsCutTexts) {
  struct zSCase {
    zUInt32 uSize;
    const char* pszText;
    bool bCut;
    zUInt32 uLength;
    const char* pszKept;
  };
  // uSize includes the terminator. With 4, "abcd" is cut to "abc" and reported, while "abc" fits
  // exactly and is not; with 1 only the terminator is left.
  const zSCase aCases[] = {
      {8, "0123456789", true, 7, "0123456"},
      {4, "abcd", true, 3, "abc"},
      {4, "abc", false, 3, "abc"},
      {1, "abc", true, 0, ""},
      {4, "", false, 0, ""},
  };
  for (const zSCase& c : aCases) {
    char aBuffer[16];
    // The marks make the position at uSize, the first one outside the allowed range, show any
    // write beyond the end.
    std::memset(aBuffer, '#', sizeof aBuffer);
    zUInt32 uLength = 99;
    EXPECT_EQ(zFormatBounded(c.uSize, aBuffer, uLength, "%s", c.pszText), c.bCut) << c.pszText;
    EXPECT_EQ(uLength, c.uLength) << c.pszText;
    EXPECT_STREQ(aBuffer, c.pszKept) << c.pszText;
    EXPECT_EQ(aBuffer[c.uSize], '#') << c.pszText;

    std::u16string wideText(c.pszText, c.pszText + std::strlen(c.pszText));
    zCharW aWide[16];
    uLength = 99;
    EXPECT_EQ(zFormatIntoBuffer(c.uSize, aWide, uLength, u"%s", wideText.c_str()), c.bCut) << c.pszText;
    EXPECT_EQ(uLength, c.uLength) << c.pszText;
    EXPECT_EQ(aWide[c.uLength], 0) << c.pszText;
  }
  char aHex[17];
  zUInt32 uLength = 0;
  EXPECT_FALSE(zFormatIntoBuffer(sizeof aHex, aHex, uLength, "%08x", 0x1Au));
  EXPECT_STREQ(aHex, "0000001a");
  EXPECT_EQ(uLength, 8u);
}

// Formats can come from data. A conversion that is cut off or unknown has no meaning in the C
// library (the fuzzer's "-%1" stopped the sanitizer's check of vsnprintf): it shows as the text it
// is, in both widths alike.
TEST(zTextUtils, ADamagedConversionShowsAsText) {
  // The formats break off after a width, right after the percent sign, or after a flag and a
  // precision, or they name an unknown letter. The argument 1 must not appear: the output equals
  // the format character for character.
  const char* const apszFormats[] = {"-%1", "%", "a%R", "%5%b", "%-.3"};
  for (const char* pszFormat : apszFormats) {
    char aBuffer[32];
    zUInt32 uLength = 0;
    EXPECT_FALSE(zFormatBounded(sizeof aBuffer, aBuffer, uLength, pszFormat, 1));
    EXPECT_STREQ(aBuffer, pszFormat);
    const std::u16string wideFormat(pszFormat, pszFormat + std::strlen(pszFormat));
    zCharW aWide[32];
    EXPECT_FALSE(zFormatBounded(32, aWide, uLength, wideFormat.c_str(), 1));
    EXPECT_EQ(std::u16string(aWide), wideFormat);
  }
}

// The same for scan formats: the fuzzer's "%[a-c] %3s %*d%z" stopped the sanitizer's check of
// vsscanf at its cut-off "%z".
TEST(zTextUtils, ADamagedScanConversionEndsTheScan) {
  char aFirst[8] = "";
  char aSecond[8] = "";
  // "%*d" takes the 5 without storing or counting it, so the result is 2 when the scan ends at
  // "%z".
  EXPECT_EQ(zSScanf("abc def 5", "%[a-c] %3s %*d%z", aFirst, aSecond), 2);
  EXPECT_STREQ(aFirst, "abc");
  EXPECT_STREQ(aSecond, "def");
}

TEST(zTextUtils, ScanningReturnsTheNumberOfConvertedFields) {
  int i = 0;
  float f = 0;
  char aWord[16] = {};
  // A width does not count the terminator, so "%15s" is the most that aWord[16] can take.
  EXPECT_EQ(zSScanf("12 abc 3.5", "%d %15s %f", &i, aWord, &f), 3);
  EXPECT_EQ(i, 12);
  EXPECT_STREQ(aWord, "abc");
  EXPECT_FLOAT_EQ(f, 3.5f);
  // The second field fails on "x", but the first is already stored and counted, so i holds 7
  // afterwards.
  EXPECT_EQ(zSScanf("7 x", "%d %d", &i, &i), 1);
  EXPECT_EQ(zSScanf("x", "%d", &i), 0);
  // Input that ends before the first conversion gives EOF, whereas the "x" above gives 0 because
  // there was text that did not match.
  EXPECT_EQ(zSScanf("", "%d", &i), EOF);
  // The minus belongs to the literal text that has to match, so the number is 3 and not -3.
  EXPECT_EQ(zSScanf("-tam=3", "-tam=%d", &i), 1);
  EXPECT_EQ(i, 3);
}

TEST(zTextUtils, AnLOnAnIntegerScanWritesThirtyTwoBits) {
  // iNeighbour lies directly behind iValue. Where long has 64 bits, the C library's "%ld" would
  // write eight bytes and replace the mark with the sign bits of -5.
  struct {
    zInt32 iValue;
    zInt32 iNeighbour;
  } target = {0, 0x5A5A5A5A};
  EXPECT_EQ(zSScanf("-5", "%ld", &target.iValue), 1);
  EXPECT_EQ(target.iValue, -5);
  EXPECT_EQ(target.iNeighbour, 0x5A5A5A5A);
  zUInt32 u = 0;
  EXPECT_EQ(zSScanf("4000000000", "%lu", &u), 1);
  EXPECT_EQ(u, 4000000000u);
  // Only integers treat a single l as 32 bits: "%lf" still stores a double, and "%lld" still
  // stores 64 bits, as -8589934592 (minus 2 to the 33rd) needs.
  double d = 0;
  EXPECT_EQ(zSScanf("2.5", "%lf", &d), 1);
  EXPECT_EQ(d, 2.5);
  long long ll = 0;
  EXPECT_EQ(zSScanf("-8589934592", "%lld", &ll), 1);
  EXPECT_EQ(ll, -8589934592LL);
}

TEST(zTextUtils, WideScanningConvertsNumbersAndStoresTextOfEitherWidth) {
  int i = 0;
  zUInt32 x = 0;
  zCharW aName[16] = {};
  char aNarrow[16] = {};
  float f = 0;
  // In a 16-bit format "%s" stores 16-bit text and "%S" 8-bit text. In an 8-bit format "%S" is the
  // 16-bit one, as the last scan of this test shows, so the target type depends on the width of
  // the format.
  EXPECT_EQ(zSScanf(u"42 n\u00E4me\u20AC 1f rest 0.25", u"%d %15s %x %15S %f", &i, aName, &x, aNarrow, &f), 5);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(std::u16string(aName), u"n\u00E4me\u20AC");
  EXPECT_EQ(x, 0x1Fu);
  EXPECT_STREQ(aNarrow, "rest");
  EXPECT_FLOAT_EQ(f, 0.25f);
  // Blanks before the number are skipped and the comma matches itself; then "x" is no number, so
  // one field counts.
  EXPECT_EQ(zSScanf(u"  -9,x", u"%ld,%d", &i, &x), 1);
  EXPECT_EQ(i, -9);
  EXPECT_EQ(zSScanf(u"", u"%d", &i), EOF);
  EXPECT_EQ(zSScanf(u"v=\u20AC", u"v=%d", &i), 0);
  // "%2c" stores exactly two units and no terminator, so the third mark must survive.
  zCharW aPair[3] = {u'#', u'#', u'#'};
  EXPECT_EQ(zSScanf(u"ab", u"%2c", aPair), 1);
  EXPECT_EQ(aPair[0], u'a');
  EXPECT_EQ(aPair[1], u'b');
  EXPECT_EQ(aPair[2], u'#');

  zCharW aWideInNarrow[8] = {};
  EXPECT_EQ(zSScanf("key value", "%*s %7S", aWideInNarrow), 1);
  EXPECT_EQ(std::u16string(aWideInNarrow), u"value");
}

// Widths and precisions far beyond the buffer, as a format from data may hold: the buffer's text is
// what the full width would give, and the call costs what it shows (it used to pad a billion
// characters one at a time).
TEST(zTextUtils, AWidthBeyondTheBufferFormatsWhatTheBufferShows) {
  struct zSCase {
    const char* pszFormat;
    const char16_t* pszWide;  // the same format as 16-bit text, where it reads the same argument
    int iArg;                 // for integer conversions
    const char* pszKept;
  };
  // The buffer shows ten characters and a terminator. "%0999999999d" with -7 gives the sign and
  // nine zeros, and the left-aligned 7 is followed by nine blanks. The bar after a left-aligned
  // field lies far beyond the cut and never shows.
  const zSCase aCases[] = {
      {"%99999999999999999999s", u"%99999999999999999999s", 0, "          "},
      {"%-999999999s|", u"%-999999999s|", 0, "abc       "},
      {"%.999999999s", u"%.999999999s", 0, "abc"},
      {"%999999999d", nullptr, 7, "          "},
      {"%.999999999d", nullptr, 7, "0000000000"},
      {"%0999999999d", nullptr, -7, "-000000000"},
      {"%-999999999d|", nullptr, 7, "7         "},
  };
  for (const zSCase& c : aCases) {
    char aBuffer[11];
    zUInt32 uLength = 0;
    // The conversion letter decides whether the call passes the int or the text, since format and
    // argument have to agree.
    const bool bInt = std::strchr(c.pszFormat, 'd') != nullptr;
    const bool bCut = bInt ? zFormatBounded(sizeof aBuffer, aBuffer, uLength, c.pszFormat, c.iArg)
                           : zFormatBounded(sizeof aBuffer, aBuffer, uLength, c.pszFormat, "abc");
    // Only a text that fills all ten places was cut. "%.999999999s" merely sets an upper limit, so
    // "abc" comes out whole and uncut.
    EXPECT_EQ(bCut, std::strlen(c.pszKept) == 10) << c.pszFormat;
    EXPECT_STREQ(aBuffer, c.pszKept) << c.pszFormat;
    EXPECT_EQ(uLength, std::strlen(c.pszKept)) << c.pszFormat;
    if (c.pszWide) {
      zCharW aWide[11];
      zFormatBounded(11, aWide, uLength, c.pszWide, u"abc");
      EXPECT_EQ(std::u16string(aWide), std::u16string(c.pszKept, c.pszKept + std::strlen(c.pszKept))) << c.pszFormat;
    }
  }
  // A width read from the arguments, and a float's precision.
  char aBuffer[11];
  zUInt32 uLength = 0;
  // In an 8-bit format "%ls" takes 16-bit text, and the star takes its width from the argument
  // before it.
  EXPECT_TRUE(zFormatBounded(sizeof aBuffer, aBuffer, uLength, "%*ls", 999999999, u"abc"));
  EXPECT_STREQ(aBuffer, "          ");
  // The same in a format the C library could take as it stands (the fuzzer's "%*d").
  EXPECT_TRUE(zFormatBounded(sizeof aBuffer, aBuffer, uLength, "%*d|", 999999999, 7));
  EXPECT_STREQ(aBuffer, "          ");
  EXPECT_TRUE(zFormatBounded(sizeof aBuffer, aBuffer, uLength, "%.*d|", 999999999, 7));
  EXPECT_STREQ(aBuffer, "0000000000");
  EXPECT_TRUE(zFormatBounded(sizeof aBuffer, aBuffer, uLength, "%.999999999f", 0.5));
  EXPECT_STREQ(aBuffer, "0.50000000");
}

// A text conversion whose width exceeds what is left of the text ("%4c" with one character left)
// reads what is there; the scanner's scratch copy must hold what the width allows.
TEST(zTextUtils, ATextWidthBeyondTheTextReadsWhatIsLeft) {
  zSize x = 0;
  char aChars[8] = "#######";
  // The d is read as the hex digit 13, the blank in the format matches no blank at all, and "%4c"
  // finds a single character. "%Ix" writes a target of pointer size, hence the zSize here and the
  // zUInt32 for the plain "%x" below.
  const int r = zSScanf("d\xff", "%Ix %4c", &x, aChars);
  EXPECT_EQ(x, 0xDu);
  char aExpected[8] = "#######";
  zUInt32 ux = 0;
  EXPECT_EQ(r, std::sscanf("d\xff", "%x %4c", &ux, aExpected)) << "as the C library reads it";
  // "%c" adds no terminator, so seven places are compared, marks included, to show that both
  // scanners wrote the same places.
  EXPECT_EQ(std::string(aChars, 7), std::string(aExpected, 7));

  char aWord[40] = {};
  EXPECT_EQ(zSScanf("d ab", "%Ix %30s", &x, aWord), 2);
  EXPECT_STREQ(aWord, "ab");
  zCharW aWide[40] = {};
  int i = 0;
  EXPECT_EQ(zSScanf(u"1 ab", u"%d %30[ab]", &i, aWide), 2);
  EXPECT_EQ(std::u16string(aWide), u"ab");
}

TEST(zTextUtils, MemEqualComparesBytes) {
  const char aA[] = "abcdefgh";
  const char aB[] = "abcdefgX";
  EXPECT_TRUE(zMemEqual(aA, aB, 0));
  EXPECT_TRUE(zMemEqual(aA, aB, 7));
  // The texts differ only in the eighth byte, so a length of 7 is equal and 8 is not.
  EXPECT_FALSE(zMemEqual(aA, aB, 8));
  EXPECT_FALSE(zMemEqual(aA, aB + 1, 3));
  // Seven bytes: one group of four, then three compared one by one.
  EXPECT_FALSE(zMemEqual("abcdefg", "abcdefX", 7));
  EXPECT_TRUE(zMemEqual("abcdefg", "abcdefg", 7));
}

TEST(zTextUtils, FindCharNoCaseLowerCasesBothSides) {
  const char* psz = "abc";
  EXPECT_EQ(zFindCharNoCase('B', psz), psz + 1);
  EXPECT_STREQ(zFindCharNoCase('B', psz), "bc");
  EXPECT_EQ(zFindCharNoCase('d', psz), nullptr);
  // Unlike strchr, a search for the terminator finds nothing instead of pointing at the end of the
  // text.
  EXPECT_EQ(zFindCharNoCase('\0', psz), nullptr);
  EXPECT_STREQ(zFindCharNoCase('A', "xay"), "ay");
  const zCharW* pszW = u"x\u20ACY";
  EXPECT_EQ(zFindCharNoCase(zCharW(u'y'), pszW), pszW + 2);
  EXPECT_EQ(zFindCharNoCase(zCharW(0x20AC), pszW), pszW + 1);
}

// Converts char by char, so it suits ASCII only: where char is signed, a value above 0x7F would be
// sign-extended. The result is a temporary whose c_str() is valid until the end of the full
// expression that uses it.
std::u16string Widen(const char* psz) { return std::u16string(psz, psz + std::strlen(psz)); }

TEST(zTextUtils, AScanNeverWritesThroughATargetItWasNotGiven) {
  int a = -1;
  int b = -1;
  // A format that needs more targets than it is given is refused as a whole. The result is 0 and a
  // keeps -1, although the first field alone could have been stored.
  EXPECT_EQ(zSScanf("1 2", "%d %d", &a), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(zSScanf("1 2", "%d %d", &a, static_cast<int*>(nullptr)), 0) << "a null target ends the targets";
  EXPECT_EQ(a, -1);
  EXPECT_EQ(zSScanf(u"1 2", u"%d %d", &a), 0);
  EXPECT_EQ(a, -1);
  EXPECT_EQ(zSScanf("1 2", "%*d %d", &b), 1) << "a suppressed field takes no target";
  EXPECT_EQ(b, 2);
  EXPECT_EQ(zSScanf("1 2", "%d", &a, static_cast<int*>(nullptr), &b), 1) << "unused targets are ignored";
  EXPECT_EQ(a, 1);
  // A null text gives 0, not the EOF that an empty text gives.
  EXPECT_EQ(zSScanf(static_cast<const char*>(nullptr), "%d", &a), 0);
}

TEST(zTextUtils, ScanFormatsAreCountedByTheTargetsTheyConsume) {
  // "%%" is literal text, a star takes no target, and "%n" takes one although it converts nothing.
  // In "%[^]x]" the first bracket after the caret belongs to the set. An unclosed set still counts
  // as one target, a lone percent sign at the end as none.
  const struct {
    const char* pszFormat;
    zUInt32 uTargets;
  } aCases[] = {
      {"", 0},           {"%%d", 0},          {"%d %*s %n", 2},  {"%[^]x]%d", 2}, {"%2$d %1$d", 2},
      {"%ls %I64d", 2}, {"%lld%", 1},        {"%[abc", 1},      {"-tam=%d", 1},  {"%*[^=]=%15s", 1},
  };
  for (const auto& c : aCases) {
    EXPECT_EQ(zCountScanTargets(c.pszFormat), c.uTargets) << c.pszFormat;
    EXPECT_EQ(zCountScanTargets(Widen(c.pszFormat).c_str()), c.uTargets) << c.pszFormat;
  }
}

// Each reader in its 8-bit and 16-bit form over the same texts.
enum class zEReader { Hex, UInt64, ULong, Int64, Long, PointerHex };

// One shape for signed and unsigned readers: the value field that a reader does not use stays 0,
// so the table can check both fields in each row.
struct zSReadResult {
  zInt64 iValue;
  zUInt64 uValue;
  bool bOk;
};

template <class T>
zSReadResult Read(zEReader eReader, const T* pszText) {
  // Starts as true, so a reader that forgets to clear the flag on failure is caught. The braces
  // below evaluate from left to right, which makes the copy of bOk follow the parse that sets it;
  // the arguments of a function call would have no such order.
  bool bOk = true;
  switch (eReader) {
    case zEReader::Hex: return {0, zParseHex(pszText, bOk), bOk};
    case zEReader::UInt64: return {0, zParseUInt64(pszText, bOk), bOk};
    case zEReader::ULong: return {0, zParseULong(pszText, bOk), bOk};
    case zEReader::Int64: return {zParseInt64(pszText, bOk), 0, bOk};
    case zEReader::Long: return {zParseLong(pszText, bOk), 0, bOk};
    case zEReader::PointerHex: return {0, zParsePointerHex(pszText, bOk), bOk};
  }
  return {};
}

TEST(zTextUtils, IntegerReadersSetTheFlagOnlyForOneValueThatFits) {
  // Leading blanks and trailing text are accepted, so " 7x" reads as 7. The unsigned readers
  // refuse a minus sign instead of wrapping the value, and a refusal always comes with the value
  // 0. Limits are tried on both sides: 4294967295 fits an unsigned 32-bit value, 4294967296 does
  // not. The pointer reader insists on 0x and at least one digit and stops after eight digits, so
  // 0x123456789 gives 0x12345678, while the plain hex reader refuses nine digits.
  const struct {
    zEReader eReader;
    const char* pszText;
    bool bOk;
    zInt64 iValue;
    zUInt64 uValue;
  } aCases[] = {
      {zEReader::ULong, "-5", false, 0, 0},
      {zEReader::ULong, " -5", false, 0, 0},
      {zEReader::ULong, "4294967295", true, 0, 4294967295u},
      {zEReader::ULong, "4294967296", false, 0, 0},
      {zEReader::ULong, " 7x", true, 0, 7},
      {zEReader::ULong, "", false, 0, 0},
      {zEReader::ULong, "   ", false, 0, 0},
      {zEReader::UInt64, "18446744073709551615", true, 0, 18446744073709551615u},
      {zEReader::UInt64, "18446744073709551616", false, 0, 0},
      {zEReader::UInt64, "-1", false, 0, 0},
      {zEReader::UInt64, "\t-1", false, 0, 0},
      {zEReader::Long, "-5", true, -5, 0},
      {zEReader::Long, "+12abc", true, 12, 0},
      {zEReader::Long, "-2147483648", true, -2147483648LL, 0},
      {zEReader::Long, "2147483648", false, 0, 0},
      {zEReader::Long, "99999999999999999999999999", false, 0, 0},
      {zEReader::Long, "x1", false, 0, 0},
      {zEReader::Int64, "-9223372036854775808", true, INT64_MIN, 0},
      {zEReader::Int64, "9223372036854775808", false, 0, 0},
      {zEReader::Hex, "zz", false, 0, 0},
      {zEReader::Hex, "1f", true, 0, 0x1F},
      {zEReader::Hex, " 0x1F", true, 0, 0x1F},
      {zEReader::Hex, "ffffffff", true, 0, 0xFFFFFFFFu},
      {zEReader::Hex, "100000000", false, 0, 0},
      {zEReader::PointerHex, "0x1f", true, 0, 0x1F},
      {zEReader::PointerHex, "1f", false, 0, 0},
      {zEReader::PointerHex, "0x", false, 0, 0},
      {zEReader::PointerHex, "0xg", false, 0, 0},
      {zEReader::PointerHex, "0x123456789", true, 0, 0x12345678u},
  };
  for (const auto& c : aCases) {
    for (int iWide = 0; iWide < 2; ++iWide) {
      const zSReadResult r = iWide ? Read(c.eReader, Widen(c.pszText).c_str()) : Read(c.eReader, c.pszText);
      EXPECT_EQ(r.bOk, c.bOk) << c.pszText << (iWide ? " (16-bit)" : "");
      EXPECT_EQ(r.iValue, c.iValue) << c.pszText << (iWide ? " (16-bit)" : "");
      EXPECT_EQ(r.uValue, c.uValue) << c.pszText << (iWide ? " (16-bit)" : "");
    }
  }
  bool bOk = false;
  // A character that is no digit ends the number here just as "x" does in 8-bit text.
  EXPECT_EQ(zParseLong(u"4\u20AC", bOk), 4);
  EXPECT_TRUE(bOk);
  EXPECT_EQ(zParseLong(u"\u0663", bOk), 0) << "only ASCII digits count";
  EXPECT_FALSE(bOk);
}

TEST(zTextUtils, FloatReaderAndFlaglessReadersAnswerZeroForNoNumber) {
  bool bOk = false;
  EXPECT_FLOAT_EQ(zParseFloat("2.5", bOk), 2.5f);
  EXPECT_TRUE(bOk);
  EXPECT_FLOAT_EQ(zParseFloat(u" -0.25m", bOk), -0.25f);
  EXPECT_TRUE(bOk);
  EXPECT_EQ(zParseFloat("x", bOk), 0.0f);
  EXPECT_FALSE(bOk);
  // The flag is cleared and the value is 0, not infinity.
  EXPECT_EQ(zParseFloat("1e999", bOk), 0.0f) << "too large for a float";
  EXPECT_FALSE(bOk);

  EXPECT_EQ(zTextToLong("12abc"), 12);
  EXPECT_EQ(zTextToLong(u" -3"), -3);
  EXPECT_EQ(zTextToLong("abc"), 0);
  // Overflow gives 0 just like text without a number, so a caller that must tell these from a real
  // 0 needs the reader with the flag.
  EXPECT_EQ(zTextToLong("4294967296"), 0);
}

TEST(zTextUtils, FileNameCharactersAreThePrintableAsciiOnesWindowsAllows) {
  for (const char c : {':', '*', '"', '<', '>', '?', '|', '\x7F', '\xE9'}) {
    EXPECT_FALSE(zIsFileNameChar(c)) << int(c);
    // Going through unsigned char makes '\xE9' the character U+00E9; a direct conversion would
    // give 0xFFE9 where char is signed.
    EXPECT_FALSE(zIsFileNameChar(zCharW(static_cast<unsigned char>(c)))) << int(c);
  }
  for (int c = 0; c < 0x20; ++c) EXPECT_FALSE(zIsFileNameChar(char(c))) << c;
  EXPECT_FALSE(zIsFileNameChar(zCharW(0x20AC)));
  for (const char c : {' ', '!', '~', 'a', 'Z', '0', '9', '#', ')', '+', ';', '=', '@', '{', '}', '/', '\\', '.'}) {
    EXPECT_TRUE(zIsFileNameChar(c)) << c;
    EXPECT_TRUE(zIsFileNameChar(zCharW(c))) << c;
  }
  // Empty text passes because it holds no refused character, so a caller that needs a name must
  // check for emptiness itself.
  EXPECT_TRUE(zIsFileNameText(""));
  EXPECT_TRUE(zIsFileNameText(u""));
  EXPECT_TRUE(zIsFileNameText("Pilot 7"));
  EXPECT_FALSE(zIsFileNameText("a:b"));
  EXPECT_FALSE(zIsFileNameText(u"name\u00E9"));
  // Separators pass here; whoever builds a path from a typed name must refuse them.
  EXPECT_TRUE(zIsFileNameText("../../../x"));
}

TEST(zTextUtils, BoundedCopyStopsAtTheCountOrTheSourceAndTerminates) {
  char aBuffer[8];
  std::memset(aBuffer, '#', sizeof aBuffer);
  // The count leaves out the terminator, so the target needs one place more: index 3 takes the
  // zero and index 4 keeps its mark.
  EXPECT_EQ(zCopyBounded(3, "abcdef", aBuffer), 3u);
  EXPECT_STREQ(aBuffer, "abc");
  EXPECT_EQ(aBuffer[4], '#');
  EXPECT_EQ(zCopyBounded(6, "ab", aBuffer), 2u);
  EXPECT_STREQ(aBuffer, "ab");
  // Even a count of 0 writes the terminator, so the target needs at least one place.
  EXPECT_EQ(zCopyBounded(0, "ab", aBuffer), 0u);
  EXPECT_STREQ(aBuffer, "");
  zCharW aWide[4] = {u'#', u'#', u'#', u'#'};
  EXPECT_EQ(zCopyBounded(2, u"xyz", aWide), 2u);
  EXPECT_EQ(std::u16string(aWide), u"xy");
  EXPECT_EQ(aWide[3], u'#');
}

}  // namespace
