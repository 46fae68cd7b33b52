#include "common/core/zTextUtils.h"

#include <gtest/gtest.h>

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
  const zSCase aCases[] = {
      {8, "0123456789", true, 7, "0123456"},
      {4, "abcd", true, 3, "abc"},
      {4, "abc", false, 3, "abc"},
      {1, "abc", true, 0, ""},
      {4, "", false, 0, ""},
  };
  for (const zSCase& c : aCases) {
    char aBuffer[16];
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

TEST(zTextUtils, ScanningReturnsTheNumberOfConvertedFields) {
  int i = 0;
  float f = 0;
  char aWord[16] = {};
  EXPECT_EQ(zSScanf("12 abc 3.5", "%d %15s %f", &i, aWord, &f), 3);
  EXPECT_EQ(i, 12);
  EXPECT_STREQ(aWord, "abc");
  EXPECT_FLOAT_EQ(f, 3.5f);
  EXPECT_EQ(zSScanf("7 x", "%d %d", &i, &i), 1);
  EXPECT_EQ(zSScanf("x", "%d", &i), 0);
  EXPECT_EQ(zSScanf("", "%d", &i), EOF);
  EXPECT_EQ(zSScanf("-tam=3", "-tam=%d", &i), 1);
  EXPECT_EQ(i, 3);
}

TEST(zTextUtils, AnLOnAnIntegerScanWritesThirtyTwoBits) {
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
  EXPECT_EQ(zSScanf(u"42 n\u00E4me\u20AC 1f rest 0.25", u"%d %15s %x %15S %f", &i, aName, &x, aNarrow, &f), 5);
  EXPECT_EQ(i, 42);
  EXPECT_EQ(std::u16string(aName), u"n\u00E4me\u20AC");
  EXPECT_EQ(x, 0x1Fu);
  EXPECT_STREQ(aNarrow, "rest");
  EXPECT_FLOAT_EQ(f, 0.25f);
  EXPECT_EQ(zSScanf(u"  -9,x", u"%ld,%d", &i, &x), 1);
  EXPECT_EQ(i, -9);
  EXPECT_EQ(zSScanf(u"", u"%d", &i), EOF);
  EXPECT_EQ(zSScanf(u"v=\u20AC", u"v=%d", &i), 0);
  zCharW aPair[3] = {u'#', u'#', u'#'};
  EXPECT_EQ(zSScanf(u"ab", u"%2c", aPair), 1);
  EXPECT_EQ(aPair[0], u'a');
  EXPECT_EQ(aPair[1], u'b');
  EXPECT_EQ(aPair[2], u'#');

  zCharW aWideInNarrow[8] = {};
  EXPECT_EQ(zSScanf("key value", "%*s %7S", aWideInNarrow), 1);
  EXPECT_EQ(std::u16string(aWideInNarrow), u"value");
}

TEST(zTextUtils, MemEqualComparesBytes) {
  const char aA[] = "abcdefgh";
  const char aB[] = "abcdefgX";
  EXPECT_TRUE(zMemEqual(aA, aB, 0));
  EXPECT_TRUE(zMemEqual(aA, aB, 7));
  EXPECT_FALSE(zMemEqual(aA, aB, 8));
  EXPECT_FALSE(zMemEqual(aA, aB + 1, 3));
}

TEST(zTextUtils, FindCharNoCaseLowerCasesBothSides) {
  const char* psz = "abc";
  EXPECT_EQ(zFindCharNoCase('B', psz), psz + 1);
  EXPECT_STREQ(zFindCharNoCase('B', psz), "bc");
  EXPECT_EQ(zFindCharNoCase('d', psz), nullptr);
  EXPECT_EQ(zFindCharNoCase('\0', psz), nullptr);
  const zCharW* pszW = u"x\u20ACY";
  EXPECT_EQ(zFindCharNoCase(zCharW(u'y'), pszW), pszW + 2);
  EXPECT_EQ(zFindCharNoCase(zCharW(0x20AC), pszW), pszW + 1);
}

}  // namespace
