/*
 * Checks splitting, replacing, removing and cutting of text in strings. Two rules run through the
 * tests: a result without characters returns to the default state, and text behind a literal is
 * never written to, so an edit works on a copy. Many tests keep the literal in a named array and
 * compare pointers to see whether a copy was made. Edits that count their matches return that
 * number, while the suffix edits return whether the ending was there.
 */
#include "common/core/zArray.h"
#include "common/core/zString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Parts(const zCTArray<zCString>& a) {
  std::vector<std::string> v;
  // Built from pointer and length, so a wrong length would show even where the text before the
  // terminator is right.
  for (const zCString& s : a) v.emplace_back(s.GetText(), s.GetLength());
  return v;
}

// Length 0 alone is not enough: an emptied string must also have let go of its buffer and point at
// the shared empty text.
bool IsDefaultState(const zCString& s) {
  return s.GetLength() == 0 && s.IsNotOwned() && s.GetCapacity() == 0 && s.GetText() == zEmptyTextA;
}

}  // namespace

TEST(zStringSplit, PartsBetweenSeparatorsWithAndWithoutEmptyParts) {
  struct Case {
    zCStringView source;
    char sep;
    bool keepEmpty;
    std::vector<std::string> parts;
  };
  // With empty parts kept, n separators give n + 1 parts: the three commas of "a,,b," give four,
  // the last one empty. An empty source therefore gives one empty part when they are kept and none
  // when they are dropped.
  const Case cases[] = {
      {"a,,b,"_zl, ',', true, {"a", "", "b", ""}},
      {"a,,b,"_zl, ',', false, {"a", "b"}},
      {""_zl, ',', true, {""}},
      {""_zl, ',', false, {}},
      {"abc"_zl, ',', false, {"abc"}},
      {"a\\b"_zl, '\\', true, {"a", "b"}},
      {"\\a"_zl, '\\', true, {"", "a"}},
  };
  for (const Case& c : cases) {
    zCTArray<zCString> parts;
    zCString::Split(parts, c.source, c.sep, c.keepEmpty);
    EXPECT_EQ(Parts(parts), c.parts) << c.source.GetText() << " keep " << c.keepEmpty;
  }
}

TEST(zStringSplit, NonEmptyPartsCopyEvenALiteralAndEmptyPartsOwnNothing) {
  zCTArray<zCString> parts;
  // The array is not empty at the start; the count of 2 below shows that splitting replaces old
  // contents instead of adding to them.
  parts.Insert(0, zCString("left over"_zl.Transient()));
  static const char kText[] = "ab,";
  zCString::Split(parts, zLiteral(kText), ',', true);
  ASSERT_EQ(parts.GetCount(), 2u);
  EXPECT_FALSE(parts[0].IsNotOwned());
  EXPECT_GE(parts[0].GetCapacity(), 15u);
  EXPECT_NE(parts[0].GetText(), kText);
  EXPECT_TRUE(IsDefaultState(parts[1]));
}

TEST(zStringSplit, ASourceHeldByTheArrayItselfSplitsSafely) {
  zCTArray<zCString> parts;
  parts.Insert(0, zCString("x;y"_zl.Transient()));
  // The source text lives in an element of the output array. Clearing the array before reading
  // would destroy the text being split.
  zCString::Split(parts, parts[0], ';', false);
  EXPECT_EQ(Parts(parts), (std::vector<std::string>{"x", "y"}));
}

TEST(zStringReplace, ReplaceTextCountsAndAlwaysLeavesAnOwnedCopy) {
  zCString s("abab"_zl);
  EXPECT_EQ(s.ReplaceText("ab"_zl, "x"_zl), 2u);
  EXPECT_EQ(s, "xx");

  static const char kText[] = "hello";
  zCString lit(zLiteral(kText));
  // Even without a match the string ends up with its own copy, unlike ReplaceChar, which leaves a
  // literal referenced when nothing changes.
  EXPECT_EQ(lit.ReplaceText("zz"_zl, "y"_zl), 0u);
  EXPECT_EQ(lit, "hello");
  EXPECT_FALSE(lit.IsNotOwned());
  EXPECT_NE(lit.GetText(), kText);

  zCString empty;
  EXPECT_EQ(empty.ReplaceText("a"_zl, "b"_zl), 0u);
  EXPECT_TRUE(IsDefaultState(empty));

  zCString gone("aaa"_zl.Transient());
  EXPECT_EQ(gone.ReplaceText("a"_zl, ""_zl), 3u);
  EXPECT_TRUE(IsDefaultState(gone));
}

TEST(zStringReplace, AnEmptySearchTextChangesNothing) {
  static const char kText[] = "abc";
  zCString s(zLiteral(kText));
  // An empty text would match at every position, so it counts as no match. The unchanged pointer
  // shows that not even a copy is made.
  EXPECT_EQ(s.ReplaceText(""_zl, "x"_zl), 0u);
  EXPECT_EQ(s.GetText(), kText);
  EXPECT_EQ(s.RemoveAll(""_zl), 0u);
  EXPECT_EQ(s.RemoveAllNoCase(""_zl), 0u);
  EXPECT_EQ(s.GetText(), kText);
  zCString target("t"_zl.Transient());
  // With nothing to search for, the source is not appended either.
  zCString::AppendReplaced("abc"_zl, target, ""_zl, "x"_zl);
  EXPECT_EQ(target, "t");
}

TEST(zStringReplace, AppendReplacedKeepsTheTargetsText) {
  zCString target("path: "_zl.Transient());
  zCString::AppendReplaced("a/b/c"_zl, target, "/"_zl, "\\"_zl);
  EXPECT_EQ(target, "path: a\\b\\c");
  // Source and target are the same string, so the source must be read as it was before the append:
  // the old text stays and its replaced copy follows.
  zCString::AppendReplaced(target, target, "a"_zl, "A"_zl);
  EXPECT_EQ(target, "path: a\\b\\cpAth: A\\b\\c");
}

TEST(zStringReplace, ReplaceCharCopiesALiteralOnlyWhenSomethingChanges) {
  static const char kText[] = "a/b/c";
  zCString s(zLiteral(kText));
  EXPECT_EQ(s.ReplaceChar('\\', '/'), 0u);
  // Comparing pointers, not text, shows that the string still refers to the literal.
  EXPECT_EQ(s.GetText(), kText);
  EXPECT_TRUE(s.IsNotOwned());
  EXPECT_EQ(s.ReplaceChar('/', '\\'), 2u);
  EXPECT_EQ(s, "a\\b\\c");
  EXPECT_STREQ(kText, "a/b/c");
}

TEST(zStringRemove, RemoveAllWithAndWithoutCase) {
  static const char kModel[] = "model.fbx";
  zCString s(zLiteral(kModel));
  EXPECT_EQ(s.RemoveAll(".fbx"_zl), 1u);
  EXPECT_EQ(s, "model");
  EXPECT_STREQ(kModel, "model.fbx");

  zCString upper("MODEL.FBX"_zl);
  // The search respects case, so the upper-case ending stays until the call that ignores case.
  EXPECT_EQ(upper.RemoveAll(".fbx"_zl), 0u);
  EXPECT_EQ(upper.RemoveAllNoCase(".fbx"_zl), 1u);
  EXPECT_EQ(upper, "MODEL");

  zCString lines("a\r\nb\r\n\r\n"_zl.Transient());
  // Three of the eight characters go; the rest closes up, and the length must follow to 5.
  EXPECT_EQ(lines.RemoveAll("\r"_zl), 3u);
  EXPECT_EQ(lines, "a\nb\n\n");
  EXPECT_EQ(lines.GetLength(), 5u);

  zCString all("xx"_zl.Transient());
  EXPECT_EQ(all.RemoveAll("x"_zl), 2u);
  EXPECT_TRUE(IsDefaultState(all));
}

TEST(zStringRemove, RemoveCharCountsAndCopiesALiteralOnlyWhenSomethingGoes) {
  static const char kPath[] = "a\\b\\c\\";
  zCString s(zLiteral(kPath));
  EXPECT_EQ(s.RemoveChar('/'), 0u);
  EXPECT_EQ(s.GetText(), kPath);
  EXPECT_EQ(s.RemoveChar('\\'), 3u);
  EXPECT_EQ(s, "abc");
  EXPECT_EQ(s.GetLength(), 3u);
  EXPECT_STREQ(kPath, "a\\b\\c\\");

  zCString only("---"_zl.Transient());
  EXPECT_EQ(only.RemoveChar('-'), 3u);
  EXPECT_TRUE(IsDefaultState(only));

  zCStringW wide(u"x.y.z"_zl.Transient());
  EXPECT_EQ(wide.RemoveChar(u'.'), 2u);
  EXPECT_TRUE(wide == u"xyz");
}

TEST(zStringRemove, RemoveAllHandsThePredicatePositionTextAndCount) {
  // A predicate that matches any two digits.
  auto twoDigits = [](const char* at, const char*, zUInt32 n) {
    for (zUInt32 i = 0; i < n; ++i)
      if (at[i] < '0' || at[i] > '9') return false;
    return true;
  };
  zCString s("a12b345"_zl.Transient());
  // The search text supplies only its length, 2, and the predicate decides the match. "12" goes,
  // then "34"; scanning resumes behind each match, so the 5 is left alone and stays.
  EXPECT_EQ(s.RemoveAll("##"_zl, twoDigits), 2u);
  EXPECT_EQ(s, "ab5");
}

TEST(zStringSuffix, CutAndReplaceEndings) {
  zCString s("anim.anm"_zl);
  // The ending is longer than the text, so lengths have to be compared first, or the comparison
  // would start before the text.
  EXPECT_FALSE(s.CutSuffix("x.anim.anm"_zl));
  EXPECT_EQ(s, "anim.anm");
  // The new ending may be longer than the old one, and here the string starts out referring to a
  // literal.
  EXPECT_TRUE(s.ReplaceSuffix(".anm"_zl, ".anm.bak"_zl));
  EXPECT_EQ(s, "anim.anm.bak");
  EXPECT_FALSE(s.ReplaceSuffix(".fbx"_zl, ".x"_zl));
  // The ending is the whole text, so cutting it leaves the default state.
  EXPECT_TRUE(s.CutSuffix("anim.anm.bak"_zl));
  EXPECT_TRUE(IsDefaultState(s));
}

TEST(zStringSuffix, DropTrimAndTruncate) {
  zCString s("path///"_zl);
  EXPECT_EQ(s.TrimEnd('/'), 3u);
  EXPECT_EQ(s, "path");
  s.DropEnd(2);
  EXPECT_EQ(s, "pa");

  zCString slashes("///"_zl);
  EXPECT_EQ(slashes.TrimEnd('/'), 3u);
  EXPECT_TRUE(IsDefaultState(slashes));

  const zCString cut = zCString::Truncated("abcdef", 3);
  EXPECT_EQ(cut, "abc");
  // The number is an upper limit: a shorter text is returned whole and not padded.
  EXPECT_EQ(zCString::Truncated("ab", 3), "ab");
}

TEST(zStringEditWide, WideStringsFollowTheSameRules) {
  zCTArray<zCStringW> parts;
  zCStringW::Split(parts, u"a,,b"_zl, u',', false);
  ASSERT_EQ(parts.GetCount(), 2u);
  EXPECT_EQ(parts[1], u"b");
  zCStringW w(u"Scene.FBX"_zl);
  EXPECT_EQ(w.RemoveAllNoCase(u".fbx"_zl), 1u);
  EXPECT_EQ(w, u"Scene");
  // Only the lower-case letters at index 2 and 4 match.
  EXPECT_EQ(w.ReplaceText(u"e"_zl, u"E"_zl), 2u);
  EXPECT_EQ(w, u"ScEnE");
}
