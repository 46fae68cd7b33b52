/*
 * Checks the way from numbers to text and back: appending integers as hex digits, and parsing
 * integers, addresses, floats and scanned fields. The parsers return a value and report success
 * through an optional flag, which is what tells a real 0 from a failure. Digits at the start count
 * even when other text follows, while a value out of range gives 0 and a false flag.
 */
#include "common/core/zNumberText.h"
#include "common/core/zString.h"

#include <gtest/gtest.h>

TEST(zNumberText, AppendHexWritesTheDigitsOfTheValuesOwnWidth) {
  zCString s;
  s.AppendHex(zUInt32(0x1A));
  EXPECT_EQ(s, "0000001a");
  EXPECT_FALSE(s.IsNotOwned());  // the digits come from a stack buffer: copied, never referenced
  s.Clear();
  s.AppendHex(zUInt16(0xFFFF));
  EXPECT_EQ(s, "ffff");
  s.Clear();
  s.AppendHex(zInt16(-1));
  EXPECT_EQ(s, "ffff");
  s.Clear();
  // The digit count follows the type, two per byte. Widening -1 to 32 bits first would give
  // ffffffff.
  s.AppendHex(zInt8(-1));
  EXPECT_EQ(s, "ff");
  s.Clear();
  // The upper half is 1 and the lower half 26, so both groups of eight digits are padded.
  s.AppendHex((zUInt64(1) << 32) + 26);
  EXPECT_EQ(s, "000000010000001a");

  zCStringW w(u"#"_zl);
  w.AppendHex(zUInt32(0xABCDEF01));
  EXPECT_EQ(w, u"#abcdef01");
}

TEST(zNumberText, ParsersReportWhetherAValueWasReadAndFits) {
  struct Case {
    const char* text;
    zInt32 value;
    bool ok;
  };
  const Case longs[] = {
      {"-5", -5, true},       {"abc", 0, false},         {"12abc", 12, true},   {"  42", 42, true},
      {"", 0, false},         {"-", 0, false},           {"2147483647", 2147483647, true},
      {"2147483648", 0, false}, {"-2147483648", INT32_MIN, true}, {"99999999999999999999", 0, false},
  };
  for (const Case& c : longs) {
    // The flag starts as the opposite of the expected answer, so a parser that leaves it unwritten
    // fails.
    bool ok = !c.ok;
    EXPECT_EQ(zCString(c.text).ToLong(&ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }

  struct UCase {
    const char* text;
    zUInt32 value;
    bool ok;
  };
  // A minus sign is refused here instead of wrapping round to a large value.
  const UCase ulongs[] = {
      {"-5", 0, false}, {"5", 5, true}, {"4294967295", 4294967295u, true}, {"4294967296", 0, false}, {"x", 0, false},
  };
  for (const UCase& c : ulongs) {
    bool ok = !c.ok;
    EXPECT_EQ(zCString(c.text).ToULong(&ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }

  const UCase hexes[] = {
      {"1a", 0x1A, true}, {"0xFF", 0xFF, true}, {"ffffffff", 0xFFFFFFFFu, true}, {"100000000", 0, false}, {"g", 0, false},
  };
  for (const UCase& c : hexes) {
    bool ok = !c.ok;
    EXPECT_EQ(zCString(c.text).ToHex(&ok), c.value) << c.text;
    EXPECT_EQ(ok, c.ok) << c.text;
  }
}

// The prefix is required, unlike in ToHex, which takes both 1a and 0xFF; the prefix without digits
// fails too.
TEST(zNumberText, AddressesNeedTheirPrefixAndTakeSixteenDigits) {
  bool ok = true;
  EXPECT_EQ(zCString("1234").ToAddress(&ok), 0u);
  EXPECT_FALSE(ok);
  EXPECT_EQ(zCString("0x00001234").ToAddress(&ok), 0x1234u);
  EXPECT_TRUE(ok);
  EXPECT_EQ(zCString("0x00007fff12345678").ToAddress(&ok), zPtr(0x00007fff12345678ull));
  EXPECT_TRUE(ok);
  EXPECT_EQ(zCString("0x").ToAddress(&ok), 0u);
  EXPECT_FALSE(ok);
}

TEST(zNumberText, FloatsAndWideTextParseAlike) {
  bool ok = false;
  EXPECT_FLOAT_EQ(zCString("2.5").ToFloat(&ok), 2.5f);
  EXPECT_TRUE(ok);
  EXPECT_FLOAT_EQ(zCString("nope").ToFloat(&ok), 0.0f);
  EXPECT_FALSE(ok);
  // Too large for a float: the result is 0 with a false flag, not infinity.
  EXPECT_FLOAT_EQ(zCString("1e999").ToFloat(&ok), 0.0f);
  EXPECT_FALSE(ok);
  EXPECT_FLOAT_EQ(zCString("3").ToFloat(), 3.0f);

  EXPECT_EQ(zCStringW(u"-17\u00e9"_zl).ToLong(&ok), -17);
  EXPECT_TRUE(ok);
  EXPECT_EQ(zCStringW(u"-5"_zl).ToULong(&ok), 0u);
  EXPECT_FALSE(ok);
  EXPECT_FLOAT_EQ(zCStringW(u"0.25"_zl).ToFloat(&ok), 0.25f);
  EXPECT_EQ(zCStringW(u"0x10"_zl).ToAddress(&ok), 0x10u);
  EXPECT_TRUE(ok);
}

TEST(zNumberText, ScanReturnsTheConvertedFieldCount) {
  int a = 0, b = 0;
  EXPECT_EQ(zCString("7 x").Scan("%d %d", &a, &b), 1);
  EXPECT_EQ(a, 7);
  EXPECT_EQ(zCString("3,4").Scan("%d,%d", &a, &b), 2);
  EXPECT_EQ(b, 4);
  EXPECT_EQ(zCString("5 6").Scan("%d %d", &a), 0) << "a format naming more targets than given reads nothing";
  // Still 3 from the scan before, so the refused call stored nothing.
  EXPECT_EQ(a, 3);
}
