/*
 * Checks searching, slicing and comparing on string views, in narrow and 16-bit forms. A search
 * returns the tail of the source from the match on, so the tests check where a result points as
 * well as what it reads. Results carry a length word whose top bit marks transient text, whose
 * next bit marks text that is not owned, and whose remaining bits hold the length. A search that
 * finds nothing gives the shared empty text, except in the forms that return a plain pointer,
 * where most give null.
 */
#include "common/core/zString.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

std::string Text(const zCStringView& v) { return std::string(v.GetText(), v.GetLength()); }

TEST(zStringSearch, ViewsOfTailsKeepTheSourceOwnershipAndMarkThemselvesTransient) {
  static const zCharA aLiteral[] = "abcdefg";
  const zCString s(zLiteral(aLiteral));
  const zCStringView tail = s.ViewFrom(3);
  EXPECT_EQ(tail.GetText(), aLiteral + 3);
  // 0x80000000 for transient plus 0x40000000 for not owned plus the length 7 - 3 = 4. The tail of
  // the owned string below lacks the second bit and has 0x80000004.
  EXPECT_EQ(tail.GetLengthWord(), 0xC0000004u);
  const zCStringView end = s.ViewFrom(7);
  // A tail that starts at the end does not point at the literal's terminator but at the shared
  // empty text.
  EXPECT_EQ(end.GetText(), zEmptyTextA);
  EXPECT_EQ(end.GetLengthWord(), 0xC0000000u);

  const zCString owned("abcdefg");
  EXPECT_EQ(owned.ViewFrom(3).GetLengthWord(), 0x80000004u);
  // A string built from a tail of a literal references it; from a tail of an owned string it copies.
  EXPECT_EQ(zCString(s.ViewFrom(5)).GetText(), aLiteral + 5);
  EXPECT_NE(zCString(owned.ViewFrom(5)).GetText(), owned.GetText() + 5);
}

// Text read from a file may hold a zero inside its length. A view that would start at that zero is the
// shared empty text, and then its length must be 0: a longer one reads past the one-character text.
TEST(zStringSearch, AViewStartingAtAnEmbeddedZeroIsEmptyWithLengthZero) {
  static const zCharA aText[] = {'a', 'b', '\\', 0, 'c', 'd', 0};
  // The last two arguments are the not-owned and transient flags. raw refers to the array
  // directly, while copied is marked owned and transient, so the string built from it takes its
  // own buffer.
  zCStringView raw;
  raw.SetText(aText, 6, true, false);
  zCStringView atZero;
  atZero.SetText(aText + 3, 3, true, false);
  zCStringView copied;
  copied.SetText(aText, 6, false, true);
  const zCString owned(copied);
  struct zSCase {
    const char* pszName;
    zCStringView view;
  };
  // In the separator rows FindChar gives the tail from index 2 with 4 characters, and ViewFrom(1)
  // then starts at index 3, the zero. Three characters remain by count, yet the length must be 0.
  const zSCase aCases[] = {
      {"tail of a referencing view", raw.ViewFrom(3)},
      {"tail after a separator", raw.FindChar('\\').ViewFrom(1)},
      {"tail of an owned copy", owned.FindChar('\\').ViewFrom(1)},
      {"text set at the zero", atZero},
  };
  for (const zSCase& c : aCases) {
    EXPECT_EQ(c.view.GetText(), zEmptyTextA) << c.pszName;
    EXPECT_EQ(c.view.GetLength(), 0u) << c.pszName;
    EXPECT_TRUE(zCString(c.view).IsEmpty()) << c.pszName;
    EXPECT_EQ(zCString(c.view).GetLength(), 0u) << c.pszName;
    // Starts with text of its own, so the assignment has to replace a value and not merely fill an
    // empty string.
    zCString assigned("x");
    assigned = c.view;
    EXPECT_EQ(assigned.GetLength(), 0u) << c.pszName;
  }
}

TEST(zStringSearch, SkippingTheWholeViewLeavesTheEmptyText) {
  const zCString s("abc");
  zCStringView v = s.ViewFrom(0);
  v.Skip();
  EXPECT_EQ(Text(v), "bc");
  EXPECT_EQ(v.GetLengthWord(), 0x80000002u);
  // Two characters are left, so this reaches the end. The view changes to the shared empty text
  // and gains the not-owned bit that the view of the owned string lacked.
  v.Skip(2);
  EXPECT_EQ(v.GetText(), zEmptyTextA);
  EXPECT_EQ(v.GetLengthWord(), 0xC0000000u);
}

TEST(zStringSearch, SearchesGiveTheTailFromTheMatchOrTheEmptyView) {
  struct zSCase {
    const char* pszName;
    std::function<zCStringView(const zCString&)> find;
    const char* pszText;
    const char* pszExpected;  // null: the empty view
  };
  // A search for character 0 does not find the terminator. Empty search text differs by direction:
  // FindText matches at the start and returns the whole text, while FindLastText finds nothing.
  const zSCase aCases[] = {
      {"FindChar", [](const zCString& s) { return s.FindChar('/'); }, "a/b/c", "/b/c"},
      {"FindChar absent", [](const zCString& s) { return s.FindChar('x'); }, "a/b/c", nullptr},
      {"FindChar of 0", [](const zCString& s) { return s.FindChar(0); }, "a/b/c", nullptr},
      {"FindLastChar", [](const zCString& s) { return s.FindLastChar('/'); }, "a/b/c", "/c"},
      {"FindLastChar absent", [](const zCString& s) { return s.FindLastChar('x'); }, "a/b/c", nullptr},
      {"FindLastChar of 0", [](const zCString& s) { return s.FindLastChar(0); }, "a/b/c", nullptr},
      {"FindText", [](const zCString& s) { return s.FindText("b/"_zl); }, "a/b/c/b/", "b/c/b/"},
      {"FindText empty", [](const zCString& s) { return s.FindText(""_zl); }, "a/b/c", "a/b/c"},
      {"FindText absent", [](const zCString& s) { return s.FindText("bc"_zl); }, "a/b/c", nullptr},
      {"FindLastText", [](const zCString& s) { return s.FindLastText("b/"_zl); }, "a/b/c/b/", "b/"},
      {"FindLastText at 0", [](const zCString& s) { return s.FindLastText("a/"_zl); }, "a/b", "a/b"},
      {"FindLastText longer", [](const zCString& s) { return s.FindLastText("a/b/c/"_zl); }, "a/b/c", nullptr},
      {"FindLastText empty", [](const zCString& s) { return s.FindLastText(""_zl); }, "a/b/c", nullptr},
  };
  for (const zSCase& c : aCases) {
    const zCString s(c.pszText);
    // The view points into s, so s has to stay alive until the checks below are done.
    const zCStringView found = c.find(s);
    if (c.pszExpected) {
      EXPECT_EQ(Text(found), c.pszExpected) << c.pszName;
      // A tail ends where its source ends, so its start follows from the lengths: "/c" in "a/b/c"
      // starts at 5 - 2 = 3. This tells the last match from an earlier one with equal text.
      EXPECT_EQ(found.GetText(), s.GetText() + (s.GetLength() - found.GetLength())) << c.pszName;
    } else {
      EXPECT_EQ(found.GetText(), zEmptyTextA) << c.pszName;
      EXPECT_EQ(found.GetLengthWord(), 0xC0000000u) << c.pszName;
    }
  }
}

TEST(zStringSearch, SearchWithoutCaseGivesAPointerOrNull) {
  struct zSCase {
    const char* pszText;
    const char* pszSearch;
    int iPos;  // -1: null
  };
  // In "aab" the search for "AB" fails at 0 on the second character and must try again from 1.
  // Empty search text gives null here, unlike FindText, which matches it at the start.
  const zSCase aCases[] = {
      {"Hello World", "WORLD", 6}, {"Hello World", "lo w", 3}, {"aab", "AB", 1},
      {"abc", "", -1},             {"", "a", -1},              {"abc", "abcd", -1},
  };
  for (const zSCase& c : aCases) {
    const zCharA* p = zCStringView::FindTextNoCase(c.pszText, c.pszSearch);
    EXPECT_EQ(p ? int(p - c.pszText) : -1, c.iPos) << c.pszText << " / " << c.pszSearch;
  }
  const zCString s("Path\\File.TXT");
  EXPECT_TRUE(s.ContainsNoCase("file.txt"_zl));
  EXPECT_FALSE(s.Contains("file"_zl));
  EXPECT_TRUE(s.Contains("File"_zl));
}

TEST(zStringSearch, CStringCharacterSearches) {
  const char* psz = "a.b.c";
  EXPECT_EQ(zCStringView::FindCharOrEmpty(psz, '.'), psz + 1);
  // The OrEmpty form gives readable text when the character is absent. The two forms below give
  // null, which a caller has to test before use.
  EXPECT_EQ(zCStringView::FindCharOrEmpty(psz, 'x'), zEmptyTextA);
  EXPECT_EQ(zCStringView::FindFirstChar(psz, 'x'), nullptr);
  EXPECT_EQ(zCStringView::FindLastCharSz(psz, '.'), psz + 3);
  EXPECT_EQ(zCStringView::FindLastCharSz(psz, 'x'), nullptr);
}

TEST(zStringSearch, PrefixAndSuffixTestsNeverReadOutsideTheText) {
  const zCString s("name.ext");
  EXPECT_TRUE(s.StartsWith("name"_zl));
  EXPECT_TRUE(s.StartsWith("na"));
  EXPECT_FALSE(s.StartsWith("name.ext.bak"_zl));
  EXPECT_TRUE("name"_zl.IsPrefixOf(s));
  EXPECT_TRUE(s.EndsWith(".ext"_zl));
  // The suffix has 10 characters and the text 8, so counting back from the end without comparing
  // lengths first would start 2 characters before the text.
  EXPECT_FALSE(s.EndsWith("x.name.ext"_zl));
  EXPECT_TRUE(s.EndsWithNoCase(".EXT"_zl));
  EXPECT_FALSE(s.EndsWithNoCase("A.NAME.EXT"_zl));
  EXPECT_TRUE(s.EndsWithChar('t'));
  // An empty string has no last character, so its terminator must not count as one.
  EXPECT_FALSE(zCString().EndsWithChar(0));
  EXPECT_TRUE(s.StartsWithChar('n'));
  EXPECT_TRUE(zCStringView::EqualN("abcX", "abcY", 3));
  // The third position compares the terminator of "ab" with 'c', so a text that ends early
  // differs.
  EXPECT_FALSE(zCStringView::EqualN("ab", "abc", 3));
}

TEST(zStringSearch, CharacterTests) {
  EXPECT_TRUE("aaa"_zl.ConsistsOf('a'));
  EXPECT_FALSE("aab"_zl.ConsistsOf('a'));
  EXPECT_TRUE(""_zl.ConsistsOf('a'));
  EXPECT_TRUE(""_zl.IsEmpty());
  EXPECT_TRUE("x"_zl.IsNotEmpty());
  EXPECT_TRUE("abc"_zl.ContainsChar('b'));
  EXPECT_FALSE("abc"_zl.ContainsChar('B'));
  EXPECT_TRUE("abc"_zl.ContainsCharNoCase('B'));
  EXPECT_TRUE(zCStringView::IsUpperChar('Q'));
  EXPECT_FALSE(zCStringView::IsUpperChar('q'));
  // U+0141 is a capital letter in Unicode, but the test answers false. Its low byte is 0x41, the
  // code of 'A', so cutting the character to 8 bits would wrongly give true.
  EXPECT_FALSE(zCStringViewW::IsUpperChar(zCharW(0x0141)));
}

TEST(zStringSearch, EqualTextsWithDifferentFlagsAreEqualUnderEveryComparison) {
  zCharA aBuffer[] = "Same";
  const zCString literal("Same"_zl);
  const zCString owned("Same");
  const zCStringView transient = zCStringView::FromSz(aBuffer);
  // The length is 4 for each, but the flag bits differ, so comparing whole length words would call
  // these texts different. The loops take every ordered pair, including each text with itself.
  const zCStringView* apAll[] = {&literal, &owned, &transient};
  for (const zCStringView* pA : apAll) {
    for (const zCStringView* pB : apAll) {
      EXPECT_TRUE(*pA == *pB);
      EXPECT_FALSE(*pA != *pB);
      EXPECT_TRUE(pA->Equals(*pB));
      EXPECT_FALSE(pA->Differs(*pB));
      EXPECT_EQ(pA->Compare(*pB), 0);
      EXPECT_FALSE(*pA < *pB);
      EXPECT_EQ(pA->CompareNoCase(*pB), 0);
      EXPECT_TRUE(pA->EqualsNoCase(*pB));
    }
  }
  EXPECT_TRUE(owned == "Same");
  EXPECT_TRUE("Same" == owned);
  EXPECT_TRUE(owned != "same");
  EXPECT_TRUE(owned.EqualsNoCase("sAME"_zl));
}

TEST(zStringSearch, CompareOrdersByUnsignedCharactersWithTheShorterPrefixFirst) {
  struct zSCase {
    const char* pszA;
    const char* pszB;
    int iResult;
  };
  // "\xE9" is 233 as an unsigned character and so comes after "z" at 122; as a signed one it would
  // be -23 and come first. "B" at 66 comes before "a" at 97, an order that turns round once case
  // is ignored.
  const zSCase aCases[] = {
      {"abc", "abd", -1}, {"abd", "abc", 1}, {"ab", "abc", -1}, {"abc", "ab", 1},
      {"", "", 0},        {"", "a", -1},     {"\xE9", "z", 1},  {"B", "a", -1},
  };
  for (const zSCase& c : aCases) {
    const zCString a(c.pszA), b(c.pszB);
    EXPECT_EQ(a.Compare(b), c.iResult) << c.pszA << " / " << c.pszB;
    EXPECT_EQ(a < b, c.iResult < 0) << c.pszA << " / " << c.pszB;
  }
  EXPECT_GT(zCString("B").CompareNoCase("a"_zl), 0);
  EXPECT_FALSE(zCString("abc").Equals("abcd"_zl));
}

TEST(zStringSearch, WideFormsCompareSixteenBitCharacters) {
  const zCStringW s(u"Gr\u00FC\u00DFe \u20AC5 und Ende"_zl);
  // The euro sign is at index 6 of 17 characters, which leaves a tail of 11.
  EXPECT_EQ(s.FindText(u"\u20AC5"_zl).GetLength(), 11u);
  EXPECT_EQ(s.FindLastChar(u'e').GetLength(), 1u);
  EXPECT_EQ(s.FindChar(u'\u20AC').GetLength(), 11u);
  const zCharW* p = zCStringViewW::FindTextNoCase(s.GetText(), u"UND ende");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p - s.GetText(), 9);
  EXPECT_EQ(zCStringViewW::FindTextNoCase(s.GetText(), u"\u20AC6"), nullptr);
  EXPECT_TRUE(s.EndsWithNoCase(u"ENDE"_zl));
  EXPECT_TRUE(s.Contains(u"\u00FC\u00DF"_zl));
  // 0x20AC is above 0x00FF, while the low bytes alone, 0xAC and 0xFF, would give the opposite
  // order.
  EXPECT_EQ(zCStringW(u"\u20AC"_zl).Compare(u"\u00FF"_zl), 1);
  EXPECT_LT(zCStringW(u"abc"_zl).CompareNoCase(u"ABD"_zl), 0);
  // U+0100 has a low byte of zero, so a comparison that worked on bytes could take it for the end
  // of the text.
  EXPECT_TRUE(zCStringW(u"x\u0100"_zl) == u"x\u0100");
  EXPECT_FALSE(zCStringW(u"x\u0100"_zl) == u"x\u0101");
}

}  // namespace
