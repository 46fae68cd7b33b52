/*
 * Checks how one value becomes text under a spec string, and that this text is appended to the
 * output. zFormatArgToString picks its rules from the value's type, while the functions named
 * after a kind apply that kind's rules and take a zSFormatSpec. Letters in the spec choose hex,
 * byte size, quoting or case; a leading percent sign asks for a printf conversion, which booleans,
 * floats and texts follow but integers do not. Raw hex patterns and the list of registered objects
 * are covered as well.
 */
#include "common/core/zFormatArg.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Formats one value under a spec into a fresh narrow string.
template <class V>
std::string Fmt(const V& v, const char* spec) {
  zCString out;
  zFormatArgToString(out, v, zCStringView::FromSz(spec));
  return std::string(out.GetText(), out.GetLength());
}

}  // namespace

TEST(zFormatArg, Booleans) {
  struct Case {
    bool value;
    const char* spec;
    const char* text;
  };
  // A lone "l" gives the word and a lone "x" gives two hex digits, but both together fall back to
  // "1". The letters are case-sensitive, so "L" does not give the word.
  const Case cases[] = {
      {true, "l", "true"}, {false, "l", "false"}, {true, "L", "1"}, {true, "lx", "1"},
      {true, "x", "01"},   {false, "x", "00"},    {true, "", "1"},   {false, "%03d", "000"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fmt(c.value, c.spec), c.text) << c.spec;
}

TEST(zFormatArg, IntegersByKindAndSpecLetters) {
  // Hex is padded to the width of the type, two digits per byte, and a negative value shows its
  // own bits: zInt8(-1) is "ff", not "ffffffff".
  EXPECT_EQ(Fmt(zUInt32(255), "x"), "000000ff");
  EXPECT_EQ(Fmt(zInt8(-1), "x"), "ff");
  EXPECT_EQ(Fmt(zInt16(-2), "x"), "fffe");
  EXPECT_EQ(Fmt(zUInt64(1) << 32, "x"), "0000000100000000");
  EXPECT_EQ(Fmt(zInt32(-7), ""), "-7");
  // This value is above the signed 32-bit maximum, so reading it as signed would print a negative
  // number.
  EXPECT_EQ(Fmt(zUInt32(4000000000u), ""), "4000000000");
  EXPECT_EQ(Fmt(zInt8(-5), ""), "-5");
  EXPECT_EQ(Fmt(zUInt16(65535), ""), "65535");
  EXPECT_EQ(Fmt(zInt64(-1) << 40, ""), "-1099511627776");
  // A printf spec has no effect of its own; only the letters x and s count.
  EXPECT_EQ(Fmt(zInt32(42), "%5d"), "42");
  EXPECT_EQ(Fmt(zUInt32(1024), "%s"), "1KB");
}

TEST(zFormatArg, ByteSizes) {
  struct Case {
    zUInt64 value;
    const char* text;
  };
  // The digits after the point are not a decimal fraction but the remainder in the next smaller
  // unit, padded to four digits: 1536 is 1 KB and 512 bytes, so "1.0512KB". A zero remainder is
  // dropped, and GB is the largest unit, so 2^40 gives "1024GB".
  const Case cases[] = {
      {0, "0B"},
      {1023, "1023B"},
      {1024, "1KB"},
      {1536, "1.0512KB"},
      {1048576, "1MB"},
      {(zUInt64(3) << 20) + (zUInt64(5) << 10), "3.0005MB"},
      {zUInt64(1) << 30, "1GB"},
      {zUInt64(1) << 40, "1024GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Fmt(c.value, "s"), c.text) << c.value;
  // A signed value is sign-extended to 64 bits and read as unsigned.
  EXPECT_EQ(Fmt(zInt8(-1), "s"), "17179869183.1023GB");
}

TEST(zFormatArg, Floats) {
  char hex[64];
  // The expected text comes from the C library, because the exact spelling of a hex float is left
  // to it.
  std::snprintf(hex, sizeof hex, "%a", 1.5);
  EXPECT_EQ(Fmt(1.5f, ""), "1.5");
  EXPECT_EQ(Fmt(1.5f, "f"), "1.5");
  EXPECT_EQ(Fmt(1.5f, "e"), hex);
  EXPECT_EQ(Fmt(1.25, "%.3f"), "1.250");
}

TEST(zFormatArg, TextsQuoteAndChangeCase) {
  const zCString s("Mixed Case"_zl);
  EXPECT_EQ(Fmt(s, ""), "Mixed Case");
  // "f" adds the quotes, "U" makes upper case and "u" lower case; where both case letters stand,
  // "U" wins.
  EXPECT_EQ(Fmt(s, "fU"), "'MIXED CASE'");
  EXPECT_EQ(Fmt(s, "uU"), "MIXED CASE");
  EXPECT_EQ(Fmt(s, "u"), "mixed case");
  EXPECT_EQ(Fmt(s, "%-12s"), "Mixed Case  ");
  EXPECT_EQ(Fmt("c text", "f"), "'c text'");

  const char* null = nullptr;
  // A null pointer is formatted as the text "NULL", so case and quoting apply to it too.
  EXPECT_EQ(Fmt(null, "u"), "null");
  EXPECT_EQ(Fmt(null, ""), "NULL");
  EXPECT_EQ(Fmt(null, "f"), "'NULL'");
  EXPECT_EQ(Fmt(null, "%s"), "NULL");
}

TEST(zFormatArg, TextAndCharactersOfTheOtherWidth) {
  zCStringW w;
  zFormatArgToString(w, zCString("Ab"_zl));
  zFormatArgToString(w, "c", u"U"_zl);
  // The character must be widened as unsigned: sign extension would turn 0xE9 into U+FFE9.
  zFormatArgToString(w, char(0xE9));
  EXPECT_EQ(w, u"AbC\u00E9");

  zCString n;
  zFormatArgToString(n, zCStringW(u"wide"_zl));
  zFormatArgToString(n, u"Up", "u"_zl);
  EXPECT_EQ(n, "wideup");
}

TEST(zFormatArg, UniqueIdsInBothForms) {
  zCUniqueId id;
  id.m_u32Val1 = 0x01020304;
  EXPECT_EQ(Fmt(id, ""), "{01020304-0000-0000-0000-000000000000}");
  // The "b" form prints the id as four 32-bit words of eight digits each, without braces.
  EXPECT_EQ(Fmt(id, "b"), "01020304-00000000-00000000-00000000");
  EXPECT_EQ(Fmt(id, "x"), "{01020304-0000-0000-0000-000000000000}");
}

TEST(zFormatArg, RawPatternsRoundTrip) {
  zCString s;
  zAppendRawHex32(s, 0x3FC00000u);
  EXPECT_EQ(s, "0x3fc00000");
  zUInt32 bits = 1;
  EXPECT_TRUE(zScanRawHex32(s.GetText(), bits));
  EXPECT_EQ(bits, 0x3FC00000u);
  EXPECT_FALSE(zScanRawHex32("3fc00000", bits));
  // A failed scan clears the output instead of leaving the earlier value in it.
  EXPECT_EQ(bits, 0u);
}

TEST(zFormatArg, RegisteredObjectsAreRemovedByIdentity) {
  int a = 0, b = 0;
  zAddRegisteredObject(&a);
  zAddRegisteredObject(&b);
  // The same address is registered twice and each removal takes away one entry, so the third
  // attempt finds none.
  zAddRegisteredObject(&a);
  EXPECT_TRUE(zRemoveRegisteredObject(&a));
  EXPECT_TRUE(zRemoveRegisteredObject(&a));
  EXPECT_FALSE(zRemoveRegisteredObject(&a));
  zReleaseRegisteredObjects();
  EXPECT_FALSE(zRemoveRegisteredObject(&b));
}

// The named entry points must pick the rules of their own kind, whatever the value's bits.
TEST(zFormatArg, NamedEntryPointsFollowTheirKindsRules) {
  using Call = void (*)(zCString&, const zSFormatSpec&);
  struct Case {
    Call call;
    const char* spec;
    const char* text;
  };
  // Being static, it can be used by the lambdas without a capture, and only lambdas without
  // captures convert to the plain function pointer Call.
  static const zCString kText("Ab"_zl);
  const Case cases[] = {
      {[](zCString& o, const zSFormatSpec& s) { zFormatTextArg(o, s, kText); }, "fU", "'AB'"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatTextArg(o, s, kText); }, "%4s", "  Ab"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatSzArg(o, s, "Ab"); }, "u", "ab"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatSzArg(o, s, nullptr); }, "f", "'NULL'"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatBoolArg(o, s, true); }, "l", "true"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatBoolArg(o, s, false); }, "x", "00"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatBoolArg(o, s, true); }, "lx", "1"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatIntArg(o, s, 255u); }, "x", "000000ff"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatIntArg(o, s, 1536u); }, "s", "1.0512KB"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatIntArg(o, s, 4000000000u); }, "", "4000000000"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatSignedArg(o, s, -2); }, "x", "fffffffe"},
      {[](zCString& o, const zSFormatSpec& s) { zFormatSignedArg(o, s, -7); }, "", "-7"},
  };
  for (const Case& c : cases) {
    // The spec holds the address of this view, so the view must live until the call returns.
    const zCStringView view = zCStringView::FromSz(c.spec);
    const zSFormatSpec spec{0, &view};
    zCString out("<"_zl);
    c.call(out, spec);
    EXPECT_EQ(std::string(out.GetText(), out.GetLength()), std::string("<") + c.text) << c.spec;
  }
}

TEST(zFormatArg, NarrowTextIntoAWideString) {
  const zCStringViewW view(u"U"_zl);
  const zSFormatSpecW spec{0, &view};
  zCStringW out;
  zFormatTextArgW(out, spec, zCString("ab"_zl));
  EXPECT_EQ(out, u"AB");
  // The default spec changes no case, so the "c" stays small after the upper-cased "AB".
  zFormatTextArgW(out, zGetDefaultFormatSpecW(), zCString("c"_zl));
  EXPECT_EQ(out, u"ABc");
}
