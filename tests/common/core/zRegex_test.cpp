/*
 * Checks a regular expression matcher from compiling a pattern through matching, searching and
 * reading groups to freeing it. A pattern that does not compile gives null and a message. Match
 * must cover the whole text, while Search looks for a part of it and reports where it lies. A
 * choice once made within a match is kept, so some patterns fail here that a backtracking engine
 * would accept. The handle form at the end keeps one compiled pattern, and a single function
 * compiles and matches in one call.
 */
#include "common/core/zRegex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Compiles, matches the whole text and frees; fails the test when the pattern does not compile.
bool Matches(const char* pszPattern, const char* pszText) {
  zSz pszError = nullptr;
  zCRegex* pRegex = zCRegex::Compile(pszPattern, &pszError);
  EXPECT_NE(pRegex, nullptr) << pszPattern << ": " << (pszError ? pszError : "");
  // The expectation above records the failure but does not stop the function, so null has to be
  // turned away here.
  if (!pRegex) return false;
  const bool bMatch = pRegex->Match(pszText);
  zCRegex::Free(pRegex);
  return bMatch;
}

std::string Group(const zCRegex& regex, zInt i) {
  zSRegexMatch m{};
  if (!regex.GetGroup(i, &m)) return "<none>";
  return m.pBegin ? std::string(m.pBegin, zSize(m.iLength)) : "<unset>";
}

}  // namespace

TEST(zRegex, MatchesWholeTextsByThePatternsRules) {
  struct Case {
    const char* pattern;
    const char* text;
    bool match;
  };
  // For (a|ab)c on abc, the first alternative takes a, then c meets b and the match fails without
  // trying ab. With a*a on aaa, the repetition stops once the last a of the pattern can match,
  // which leaves the third letter unread.
  const Case cases[] = {
      {"a|b", "a", true},
      {"a|b", "b", true},
      {"a|b", "ab", false},
      {"ab|cd", "cd", true},
      {"ab|cd", "ad", false},
      // The alternation is not retried against what follows it.
      {"(a|ab)c", "abc", false},
      {"(a|ab)c", "ac", true},
      {"a{2}", "aa", true},
      {"a{2}", "a", false},
      {"a{2}", "aaa", false},
      {"a{2,}", "aaaa", true},
      {"a{2,}", "a", false},
      {"a{1,2}", "aaa", false},
      {"a{0}b", "b", true},
      {"\\bword\\b", "word", true},
      {".*", "", true},
      {"x?y", "y", true},
      {"^ab$", "ab", true},
      // A repetition stops as soon as what follows it matches, and never gives back.
      {"a*a", "aa", true},
      {"a*a", "aaa", false},
      {"a*b", "aaab", true},
      {"(?:ab)+", "abab", true},
      {"[a-c]+", "abcab", true},
      {"[a-c]+", "abd", false},
      {"[^0-9]+", "abc", true},
      {"[^0-9]+", "a1", false},
      {"[-\\d]+", "-12", true},
      {"[a-c-]+", "a-c", true},
      {"[\\b]", "b", true},
      {"\\d+\\.\\d+", "3.14", true},
      {"\\w+", "a_1", true},
      {"\\W", "_", false},
      {"\\t\\n", "\t\n", true},
      {"a.c", "abc", true},
      {"[a-z]", "", false},
      // Bytes of 128 and above are in no class, and match only themselves or ".".
      {"\\a", "\xe9", false},
      {"\\A", "\xe9", true},
      {".", "\xe9", true},
      {"\\\xe9", "\xe9", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Matches(c.pattern, c.text), c.match) << c.pattern << " on \"" << c.text << '"';
}

TEST(zRegex, SyntaxErrorsReturnNullWithTheirMessage) {
  struct Case {
    const char* pattern;
    const char* message;
  };
  // In [a-] the hyphen opens a range that lacks its end, so it is an error. A hyphen after a
  // finished range, as in [a-c-], stands for itself.
  const Case cases[] = {
      {"a{,2}", "number expected"},
      {"[z-a]", "invalid range"},
      {"[\\d-z]", "cannot use character classes in ranges"},
      {"[]", "empty class"},
      {"[^]", "empty class"},
      {"[a-]", "letter expected"},
      {"[ab", "letter expected"},
      {"(?x)", "expected paren"},
      {"(a", "expected paren"},
      {"a{2,3", "expected paren"},
      {"a)", "unexpected character"},
      {"a**", "unexpected character"},
      {"ab\\", "letter expected"},
      {"a|", "letter expected"},
      {"(", "letter expected"},
      {"", "letter expected"},
      {"a\x01", "letter expected"},
      {"a{2x}", ", or } expected"},
      {"a{123456789}", nullptr},
      {"a{1234567890}", "overflow in numeric constant"},
  };
  for (const Case& c : cases) {
    // The preset text shows whether Compile writes a message: it must do so on failure and leave
    // the pointer alone on success.
    zSz pszError = "untouched";
    zCRegex* pRegex = zCRegex::Compile(c.pattern, &pszError);
    // A null message marks a pattern that must compile. Nine digits in a count are accepted, ten
    // overflow.
    if (!c.message) {
      EXPECT_NE(pRegex, nullptr) << c.pattern;
      EXPECT_STREQ(pszError, "untouched") << c.pattern;
    } else {
      EXPECT_EQ(pRegex, nullptr) << c.pattern;
      EXPECT_STREQ(pszError, c.message) << c.pattern;
    }
    // Runs for the failed patterns too, so Free has to accept null.
    zCRegex::Free(pRegex);
  }
  // The message pointer may be null when the caller does not want the text.
  EXPECT_EQ(zCRegex::Compile("a)", nullptr), nullptr);
}

TEST(zRegex, GroupsNestedDeeperThan200AreRefusedInsteadOfRunningTheStackOut) {
  // Builds a pattern with the given number of groups around one letter; depth 2 gives ((a)).
  const auto nested = [](int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); };
  zCRegex* pRegex = zCRegex::Compile(nested(200).c_str(), nullptr);
  ASSERT_NE(pRegex, nullptr);
  EXPECT_TRUE(pRegex->Match("a"));
  zCRegex::Free(pRegex);
  // 201 is the first depth past the limit, and 8000 lies far beyond it.
  for (int depth : {201, 8000}) {
    zSz pszError = nullptr;
    EXPECT_EQ(zCRegex::Compile(nested(depth).c_str(), &pszError), nullptr) << depth;
    EXPECT_STREQ(pszError, "groups nested too deeply") << depth;
  }
}

TEST(zRegex, SearchReportsWhereTheFirstMatchBeginsAndEnds) {
  zCRegex* pRegex = zCRegex::Compile("b+c?", nullptr);
  ASSERT_NE(pRegex, nullptr);
  const char* pszText = "aabbbcbb";
  zSz pBegin = nullptr, pEnd = nullptr;
  ASSERT_TRUE(pRegex->Search(pszText, &pBegin, &pEnd));
  // In aabbbcbb, the b run starts at offset 2 and the optional c at offset 5 belongs to the match,
  // so it ends at 6.
  EXPECT_EQ(pBegin, pszText + 2);
  EXPECT_EQ(pEnd, pszText + 6);
  // Searching on from the previous end finds the last two letters. The begin pointer is not wanted
  // here and may be null.
  ASSERT_TRUE(pRegex->SearchRange(pszText + 6, pszText + 8, nullptr, &pEnd));
  EXPECT_EQ(pEnd, pszText + 8);
  EXPECT_FALSE(pRegex->SearchRange(pszText, pszText + 2, &pBegin, &pEnd));
  // An empty range cannot hold the one b the pattern needs.
  EXPECT_FALSE(pRegex->SearchRange(pszText + 3, pszText + 3, &pBegin, &pEnd));
  EXPECT_FALSE(pRegex->Search("", &pBegin, &pEnd));
  zCRegex::Free(pRegex);
}

TEST(zRegex, ASearchedRangeIsTheWholeTextAndNothingPastItIsRead) {
  // No terminator after the range: the anchors, the word-boundary test and repetitions stop at its end.
  const char aText[2] = {'x', 'a'};
  // Each pattern has to reach the end of the range to succeed: two by the end anchor, one by a
  // word boundary after the last letter, and one by a repetition that takes what is there.
  for (const char* pszPattern : {"x\\Ba$", "a+$", "[^b]*\\b", ".*"}) {
    zCRegex* pRegex = zCRegex::Compile(pszPattern, nullptr);
    ASSERT_NE(pRegex, nullptr) << pszPattern;
    zSz pBegin = nullptr, pEnd = nullptr;
    EXPECT_TRUE(pRegex->SearchRange(aText, aText + 2, &pBegin, &pEnd)) << pszPattern;
    EXPECT_EQ(pEnd, aText + 2) << pszPattern;
    zCRegex::Free(pRegex);
  }
}

TEST(zRegex, GroupsAreCountedFromTheWholePatternAndCaptureTheirText) {
  zCRegex* pRegex = zCRegex::Compile("(a+)(?:-)(b+)", nullptr);
  ASSERT_NE(pRegex, nullptr);
  // The count includes group 0, the whole match. The (?:-) group captures nothing and takes no
  // number, so (b+) is group 2.
  EXPECT_EQ(pRegex->GetGroupCount(), 3);
  // The group exists before any match, but has no text yet.
  EXPECT_EQ(Group(*pRegex, 1), "<unset>");
  ASSERT_TRUE(pRegex->Match("aa-bbb"));
  EXPECT_EQ(Group(*pRegex, 0), "aa-bbb");
  EXPECT_EQ(Group(*pRegex, 1), "aa");
  EXPECT_EQ(Group(*pRegex, 2), "bbb");
  EXPECT_EQ(Group(*pRegex, 3), "<none>");
  EXPECT_EQ(Group(*pRegex, -1), "<none>");
  zCRegex::Free(pRegex);
}

TEST(zRegex, AGroupThatARepetitionLooksAheadToStillCapturesWhenMatched) {
  zCRegex* pRegex = zCRegex::Compile("a*(b)", nullptr);
  ASSERT_NE(pRegex, nullptr);
  const char* pszText = "aab";
  ASSERT_TRUE(pRegex->Match(pszText));
  zSRegexMatch m{};
  ASSERT_TRUE(pRegex->GetGroup(1, &m));
  // The repetition tests whether (b) fits in order to know when to stop. That trial must not keep
  // the real match from recording the group, which points into the caller's text.
  EXPECT_EQ(m.pBegin, pszText + 2);
  EXPECT_EQ(m.iLength, 1);
  zCRegex::Free(pRegex);
}

TEST(zRegex, RepetitionsOfEmptyMatchesEnd) {
  // The inner a* can match nothing at the same place again and again, so a repetition without
  // progress has to end by itself.
  EXPECT_TRUE(Matches("(a*)*b", "b"));
  // The minimum of three must be reachable with empty rounds, as there is no a in the text.
  EXPECT_TRUE(Matches("(a*){3}b", "b"));
  EXPECT_FALSE(Matches("(?:x?)*y", "z"));
  zCRegex* pRegex = zCRegex::Compile("(?:a*)+b", nullptr);
  ASSERT_NE(pRegex, nullptr);
  // Both result pointers may be null when only the answer matters.
  EXPECT_TRUE(pRegex->Search("xxb", nullptr, nullptr));
  zCRegex::Free(pRegex);
}

TEST(zRegex, LongPatternsAndTextsNeedNoDeepRecursion) {
  const std::string sText(1 << 20, 'a');
  // The text has 1048576 letters. The pattern matches 200000 of them one by one and leaves the
  // remaining 848576 to a*, so both pattern length and repeat count are large.
  const std::string sPattern = std::string(200000, 'a') + "a*";
  EXPECT_TRUE(Matches(sPattern.c_str(), sText.c_str()));
  EXPECT_TRUE(Matches("(?:a|b)*", sText.c_str()));
  std::string sPairs;
  for (int i = 0; i < (1 << 19); ++i) sPairs += "ab";
  EXPECT_TRUE(Matches("(ab)+$", sPairs.c_str()));
  // The pattern holds 100001 alternatives of x before the final y. Matching y has to fail through
  // them first, and z fails through the whole chain.
  std::string sAlternatives = "x";
  for (int i = 0; i < 100000; ++i) sAlternatives += "|x";
  sAlternatives += "|y";
  EXPECT_TRUE(Matches(sAlternatives.c_str(), "y"));
  EXPECT_FALSE(Matches(sAlternatives.c_str(), "z"));
}

TEST(zRegexHandle, HoldsOnePatternAndMatchesWithIt) {
  zCRegexHandle handle;
  EXPECT_FALSE(handle.IsValid());
  // An empty handle answers false instead of needing a check by the caller.
  EXPECT_FALSE(handle.Match("a"_zl));
  ASSERT_TRUE(handle.Compile("a+"_zl));
  EXPECT_TRUE(handle.IsValid());
  EXPECT_TRUE(handle.Match("aaa"_zl));
  EXPECT_FALSE(handle.Match("ab"_zl));
  // Compiling again replaces the pattern; a failed compile leaves the handle empty.
  ASSERT_TRUE(handle.Compile("b"_zl));
  EXPECT_TRUE(handle.Match("b"_zl));
  EXPECT_FALSE(handle.Compile("[z-a]"_zl));
  EXPECT_FALSE(handle.IsValid());
  EXPECT_FALSE(handle.Match("b"_zl));
  // A handle emptied by a failed compile can take a new pattern.
  ASSERT_TRUE(handle.Compile("c"_zl));
  handle.Free();
  EXPECT_FALSE(handle.IsValid());
}

TEST(zRegexMatches, AnswersWhetherATextMatchesAPattern) {
  EXPECT_TRUE(zRegexMatches("abc"_zl, "a.c"_zl));
  EXPECT_FALSE(zRegexMatches("abd"_zl, "a.c"_zl));
  // The text equals the pattern letter for letter, but the open group does not compile, and that
  // counts as no match.
  EXPECT_FALSE(zRegexMatches("a("_zl, "a("_zl));
}
