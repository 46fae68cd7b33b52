#include "common/core/zFormatBraces.h"

#include <gtest/gtest.h>

#include <string>

namespace {

template <class... Args>
std::string Expand(const char* pattern, const Args&... args) {
  zCString out;
  zFormatBraces(pattern, out, args...);
  return std::string(out.GetText(), out.GetLength());
}

}  // namespace

TEST(zFormatBraces, PlaceholdersTakeArgumentsByIndex) {
  const zCString a("A"_zl), b("B"_zl);
  EXPECT_EQ(Expand("{0} ({1})", a, b), "A (B)");
  EXPECT_EQ(Expand("{1}-{0}-{1}", a, b), "B-A-B");
  EXPECT_EQ(Expand("only {1}", a, b), "only B");
  EXPECT_EQ(Expand("Pad {0} {1}: {2}", zUInt32(2), zCString("X"_zl), 0.5f), "Pad 2 X: 0.5");
  EXPECT_EQ(Expand("{0}{1}{2}{3}", zInt32(-1), zUInt16(7), "c", zUInt64(1) << 33), "-17c8589934592");
}

TEST(zFormatBraces, SpecsReachTheTypedFormatter) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"{0:}", "255"},
      {"{0:x}", "000000ff"},
      {"{0:xxxxx}", "000000ff"},     // five characters: used
      {"{0:xxxxxx}", "{0:xxxxxx}"},  // six: unreadable, copied as written
      {"{0:s}", "255B"},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.pattern, zUInt32(255)), c.text) << c.pattern;
  EXPECT_EQ(Expand("{0:%5.2f}", 3.14159f), " 3.14");
}

// Patterns come from data, and a spec that starts with '%' is a printf format for the argument:
// one that would read the argument as another kind (the fuzzer's "{1:%s2f}" read a float as a
// text's address), or read more than it, formats the argument as without a spec.
TEST(zFormatBraces, APrintfSpecConvertsOnlyItsOwnKindOfArgument) {
  EXPECT_EQ(Expand("{0:%s2f}", 2.5f), "2.5");
  EXPECT_EQ(Expand("{0:%Lf}", 2.5f), "2.5");
  EXPECT_EQ(Expand("{0:%.1e}", 2.5f), "2.5e+00");
  EXPECT_EQ(Expand("{0:%d}", "text"), "text");
  EXPECT_EQ(Expand("[{0:%4s}]", "ab"), "[  ab]");
  EXPECT_EQ(Expand("{0:%n}", true), "1");
  EXPECT_EQ(Expand("{0:%*d}", true), "1");
  EXPECT_EQ(Expand("{0:%s%d}", true), "1");
  EXPECT_EQ(Expand("{0:%03d}", false), "000");
}

TEST(zFormatBraces, UnreadablePlaceholdersComeOutAsWritten) {
  struct Case {
    const char* pattern;
    const char* text;
  };
  const Case cases[] = {
      {"{12}", "{12}"},
      {"end {", "end {"},
      {"end {0", "end {0"},
      {"end {0:x", "end {0:x"},
      {"{{0}", "{7"},
      {"{ 0}", "{ 0}"},
      {"} : {", "} : {"},
      {"{1} {0}", "{1} 7"},  // an index beyond the arguments is left as text
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(c.pattern, zUInt32(7)), c.text) << c.pattern;
}

TEST(zFormatBraces, OutputIsAppendedToNotReplaced) {
  zCString out("prefix"_zl);
  zFormatBraces("+{0}", out, zUInt32(5));
  EXPECT_EQ(out, "prefix+5");
}

TEST(zFormatBraces, WidePatternsExpandIntoWideStrings) {
  zCStringW out;
  zFormatBraces(u"[{0}|{1}|{2}]", out, 1.0f, 0.5f, -2.0f);
  EXPECT_EQ(out, u"[1|0.5|-2]");
}

TEST(zFormatBraces, ParseFormatSpecReadsTheRestOfAPlaceholder) {
  char spec[6] = "junk";
  zUInt32 n = 99;
  const char* p = "}tail";
  EXPECT_EQ(zParseFormatSpec(p, spec, n), p + 1);
  EXPECT_EQ(n, 0u);
  EXPECT_STREQ(spec, "");
  p = ":abcde}x";
  EXPECT_EQ(zParseFormatSpec(p, spec, n), p + 7);
  EXPECT_EQ(n, 5u);
  EXPECT_STREQ(spec, "abcde");
  EXPECT_EQ(zParseFormatSpec(":abcdef}", spec, n), nullptr);
  EXPECT_EQ(zParseFormatSpec(":ab", spec, n), nullptr);
  EXPECT_EQ(zParseFormatSpec("2}", spec, n), nullptr);
}
