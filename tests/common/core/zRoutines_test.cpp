/*
 * Checks the small free routines: byte copies, ASCII text tests, float and fixed-point conversion,
 * zero-ended lists, the registration hook and local time. Most tests compare results with literal
 * values at the ends of a range. The hook tests share two recorder globals, and the last two tests
 * change process state, the hook and the time zone, which they put back before they end.
 */
#include "common/core/zRoutines.h"

#include "zTestHook.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

TEST(zRoutines, ABoundedCopyThatDoesNotFitClearsTheDestinationInsteadOfCopyingPart) {
  char destination[4] = {'w', 'x', 'y', 'z'};
  EXPECT_TRUE(zCopyBytesBounded(destination, sizeof destination, "ab", 2));
  // Only the two given bytes are written and no terminator is added, so 'y' and 'z' survive.
  EXPECT_EQ(std::memcmp(destination, "abyz", 4), 0);
  EXPECT_FALSE(zCopyBytesBounded(destination, sizeof destination, "12345", 5));
  EXPECT_EQ(std::memcmp(destination, "\0\0\0\0", 4), 0);
  EXPECT_FALSE(zCopyBytesBounded(destination, sizeof destination, nullptr, 1));

  char overlap[] = "abcdef";
  // The ranges overlap by three bytes. A plain forward copy would read bytes it had already
  // overwritten and smear 'a' over the text; the move must give "abcd" at offset 1.
  zMoveBytes(overlap + 1, overlap, 4);
  EXPECT_STREQ(overlap, "aabcdf");
  EXPECT_EQ(zTextLength("abc\0def"), 3u);
}

TEST(zRoutines, ConstantRoutinesAnswerTheirConstants) {
  EXPECT_EQ(zReturnZero(), 0);
  EXPECT_TRUE(zReturnTrue());
  EXPECT_EQ(zReturnArgument(42), 42);
  EXPECT_EQ(zGetEmptyRoutine(), &zNoOp);
  zGetEmptyRoutine()();
}

TEST(zRoutines, CaseInsensitiveComparisonFoldsOnlyAsciiLetters) {
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"Hello", "hELLO", 0}, {"abc", "abd", -1}, {"ABD", "abc", 1}, {"ab", "abc", -1}, {"", "", 0},
      {"[", "{", -1},  // '[' (0x5B) stays below '{' (0x7B): only letters are folded
      {"\xC9", "\xE9", -1},  // bytes above 127 are no letters
  };
  for (const Case& c : cases) {
    const int r = zStricmp(c.a, c.b);
    // The comparison promises only a sign, not a size, so the result is reduced to -1, 0 or 1
    // before it is compared.
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << c.a << " / " << c.b;
  }
  EXPECT_TRUE(zEqualsNoCase("Render", "RENDER"));
  EXPECT_TRUE(zIsDecimalDigit('0'));
  EXPECT_TRUE(zIsDecimalDigit('9'));
  EXPECT_FALSE(zIsDecimalDigit('/'));
  // Where char is signed this byte is negative, so it must not slip through a range check.
  EXPECT_FALSE(zIsDecimalDigit(char(0xB9)));
  EXPECT_EQ(zToUpperAscii('q'), 'Q');
  EXPECT_EQ(zToUpperAscii('7'), '7');
  EXPECT_FALSE(zIsNonEmpty(static_cast<const char*>(nullptr)));
  EXPECT_FALSE(zIsNonEmpty(""));
  EXPECT_TRUE(zIsNonEmpty(zCString("x"_zl)));
  EXPECT_FALSE(zIsNonEmpty(zCString()));
}

TEST(zRoutines, NotANumberIsDecidedOnTheBitsAndTheConstantIsOne) {
  // A float is not a number when its eight exponent bits are all set and its mantissa is not zero.
  // Here the mantissa is 2; infinity has the same exponent with mantissa 0.
  EXPECT_EQ(std::bit_cast<zUInt32>(zNaN()), 0x7F800002u);
  EXPECT_TRUE(zIsNaN(zNaN()));
  EXPECT_TRUE(zIsNaN(std::numeric_limits<zFloat>::quiet_NaN()));
  // The sign bit is set here and must play no part in the decision.
  EXPECT_TRUE(zIsNaN(std::bit_cast<zFloat>(0xFFC00001u)));
  EXPECT_FALSE(zIsNaN(std::numeric_limits<zFloat>::infinity()));
  EXPECT_FALSE(zIsNaN(-std::numeric_limits<zFloat>::infinity()));
  EXPECT_FALSE(zIsNaN(0.0f));
  EXPECT_TRUE(zIsNonNegative(0));
  EXPECT_FALSE(zIsNonNegative(-1));
}

TEST(zRoutines, StoredIntegersNormaliseToTheirRangesEnds) {
  EXPECT_EQ(zUnitFromU8(0), 0.0f);
  // The exact comparison fixes the method, multiplication by the rounded reciprocal. The product
  // need not be exactly 1, which is why the next check allows a few units in the last place.
  EXPECT_EQ(zUnitFromU8(255), 255.0f * (1.0f / 255.0f));
  EXPECT_FLOAT_EQ(zUnitFromU8(255), 1.0f);
  EXPECT_EQ(zSignedUnitFromU8(0), -1.0f);
  EXPECT_FLOAT_EQ(zSignedUnitFromU8(255), 1.0f);
  EXPECT_FLOAT_EQ(zUnitFromU16(65535), 1.0f);
  EXPECT_EQ(zSignedUnitFromU16(0), -1.0f);
  EXPECT_FLOAT_EQ(zSignedUnitFromU16(65535), 1.0f);
  EXPECT_EQ(zSignedUnitFromI16(-32768), -1.0f);
  // 32767 / 32768 is about 0.99997, too far from 1 for this comparison. Dividing by 32768 would
  // therefore meet the lower end but miss this one.
  EXPECT_FLOAT_EQ(zSignedUnitFromI16(32767), 1.0f);

  EXPECT_EQ(zFixed16FromFloat(1.0f), 65535);
  // 1.0 maps to 65535, not 65536, so one half gives 32767.5 and loses its fraction.
  EXPECT_EQ(zFixed16FromFloat(0.5f), 32767) << "truncated";
  EXPECT_EQ(zFixed16FromFloat(-0.5f), -32767) << "truncated toward zero";
  EXPECT_EQ(zFixed16FromFloat(std::numeric_limits<zFloat>::quiet_NaN()), 0);
  // The scaled value lies far outside 32 bits, where a plain cast is undefined, so the result
  // stops at the nearest limit.
  EXPECT_EQ(zFixed16FromFloat(1e30f), std::numeric_limits<zInt32>::max());
  EXPECT_EQ(zFixed16FromFloat(-1e30f), std::numeric_limits<zInt32>::min());
}

TEST(zRoutines, AZeroEndedViewCountsTheValuesBeforeTheFirstZero) {
  const zUInt32 values[] = {4, 9, 0, 7};
  // The view points into the array itself and copies nothing. The 7 behind the zero is not
  // counted.
  const zSZeroEndedView view = zViewZeroEnded(values);
  EXPECT_EQ(view.m_pItems, values);
  EXPECT_EQ(view.m_uCount, 2u);
  EXPECT_EQ(zViewZeroEnded(values + 2).m_uCount, 0u);
}

namespace {

void* g_pHooked = nullptr;
void RecordHook(void* pObject) { g_pHooked = pObject; }
void* g_pHookedAgain = nullptr;
void RecordHookAgain(void* pObject) { g_pHookedAgain = pObject; }

}  // namespace

TEST(zRoutines, TheRegistrationHookIsCalledOnlyWhileInstalled) {
  int object = 0;
  zCallRegistrationHook(&object);  // no hook: nothing happens
  // Setting a hook returns the one it replaces, null when there was none.
  EXPECT_EQ(zSetRegistrationHook(&RecordHook), nullptr);
  zCallRegistrationHook(&object);
  EXPECT_EQ(g_pHooked, &object);
  EXPECT_EQ(zSetRegistrationHook(nullptr), &RecordHook);
  // Cleared so that the check below can only fail through a new call, not through the address left
  // by the earlier one.
  g_pHooked = nullptr;
  zCallRegistrationHook(&object);
  EXPECT_EQ(g_pHooked, nullptr);
}

// The tests' scoped hook (tests/zTestHook.h): each guard puts back what it replaced, innermost first.
TEST(zRoutines, AScopedHookPutsBackTheHookItReplaced) {
  int object = 0;
  g_pHooked = g_pHookedAgain = nullptr;
  {
    const zCTestHook outer(&zSetRegistrationHook, &RecordHook);
    {
      const zCTestHook inner(&zSetRegistrationHook, &RecordHookAgain);
      EXPECT_EQ(inner.Previous(), &RecordHook);
      // Only the innermost hook is called; the guards replace one another and do not chain.
      zCallRegistrationHook(&object);
      EXPECT_EQ(g_pHookedAgain, &object);
      EXPECT_EQ(g_pHooked, nullptr);
    }
    zCallRegistrationHook(&object);
    EXPECT_EQ(g_pHooked, &object);
  }
  EXPECT_EQ(zSetRegistrationHook(nullptr), nullptr) << "none is left installed";
}

TEST(zRoutines, LocalTimeGivesTheCalendarFieldsOfTheUsersZone) {
  const char* tz = std::getenv("TZ");
  // The value is copied before setenv, which may invalidate the pointer that getenv returned.
  const std::string saved = tz ? tz : "";
  setenv("TZ", "UTC", 1);
  tzset();
  std::tm out{};
  // 1970 has 365 days, so the offset lands on day 0 of the next year. tm_year counts from 1900,
  // hence 71.
  ASSERT_TRUE(zLocalTime(86400 * 365 + 3600 * 5 + 7, out));  // 1971-01-01 05:00:07
  EXPECT_EQ(out.tm_year, 71);
  EXPECT_EQ(out.tm_yday, 0);
  EXPECT_EQ(out.tm_hour, 5);
  EXPECT_EQ(out.tm_sec, 7);
  // A variable that was not set is removed again, since an empty TZ is not the same as none.
  if (tz)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}
