/*
 * Checks how strings grow by appending and joining, and when they refer to foreign text instead of
 * owning a buffer. A string made from a literal points at it with capacity 0, and the first real
 * change copies the text into a buffer of its own. The tests tell the two states apart by
 * comparing text pointers, capacities and the length word, and they count allocations through the
 * heap spy, which the fixture resets before each test.
 */
#include "common/core/zString.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class zStringAppendTest : public ::testing::Test {
protected:
  void SetUp() override { zHeapSpyReset(); }
};

TEST_F(zStringAppendTest, ALiteralAppendedToAnEmptyStringIsReferencedAndASecondOneCopiesBoth) {
  struct zSCase {
    zCStringView first;
    zCStringView second;
    const char* pszJoined;
    zUInt32 uCapacity;
  };
  // Seven characters get the smallest capacity seen here, 15, while twenty exceed it and get
  // exactly 20.
  const zSCase aCases[] = {
      {"abc"_zl, "defg"_zl, "abcdefg", 15},
      {"0123456789"_zl, "abcdefghij"_zl, "0123456789abcdefghij", 20},
  };
  for (const zSCase& c : aCases) {
    zCString s;
    s.Append(c.first);
    EXPECT_EQ(s.GetText(), c.first.GetText());
    EXPECT_EQ(s.GetCapacity(), 0u);
    s.Append(c.second);
    EXPECT_STREQ(s.GetText(), c.pszJoined);
    EXPECT_EQ(s.GetCapacity(), c.uCapacity);
    EXPECT_FALSE(s.IsNotOwned());
  }
}

TEST_F(zStringAppendTest, AppendingAnEmptyViewLeavesAReferencingStringReferencing) {
  zCString s("abc"_zl);
  const zCharA* pText = s.GetText();
  s.Append(zCStringView());
  // The top bit of the length word is a flag and the length below it is 0. Taking the whole word
  // for a length would read two billion characters.
  s.Append(zCStringView(zEmptyTextA, 0x80000000u));
  EXPECT_EQ(s.GetText(), pText);
  EXPECT_EQ(zHeapSpy().uAllocs, 0u);
}

TEST_F(zStringAppendTest, AppendingACharacterToAReferencingStringCopiesFirst) {
  static const zCharA aLiteral[] = "abc";
  // The literal is a named array so that the test can check afterwards that the append did not
  // write into it.
  zCString s(zLiteral(aLiteral));
  s.AppendChar('d');
  EXPECT_STREQ(s.GetText(), "abcd");
  EXPECT_EQ(s.GetCapacity(), 15u);
  EXPECT_STREQ(aLiteral, "abc");
}

TEST_F(zStringAppendTest, OwnedBuffersDoubleAsCharactersAreAppended) {
  zCString s;
  std::string expected;
  zUInt32 uGrowths = 0;
  zUInt32 uCapacity = 0;
  for (int i = 0; i < 100; ++i) {
    s.AppendChar(zCharA('a' + i % 26));
    expected += zCharA('a' + i % 26);
    // Capacity changes only when the buffer is replaced, so counting the changes counts the
    // growths.
    if (s.GetCapacity() != uCapacity) {
      ++uGrowths;
      uCapacity = s.GetCapacity();
    }
  }
  EXPECT_EQ(s.GetText(), expected);
  EXPECT_EQ(s.GetCapacity(), 120u);  // 15, 30, 60, 120
  EXPECT_EQ(uGrowths, 4u);
}

TEST_F(zStringAppendTest, AppendRangeCopiesPartOfTheSource) {
  zCString s("x");
  // The arguments are start and count: three characters from index 2 give "cde".
  s.AppendRange("abcdef"_zl, 2, 3);
  EXPECT_STREQ(s.GetText(), "xcde");
  EXPECT_EQ(s.GetLength(), 4u);
  s.AppendRange("abcdef"_zl, 0, 0);
  EXPECT_STREQ(s.GetText(), "xcde");
}

TEST_F(zStringAppendTest, JoiningOnlyEmptyViewsLeavesTheStringEmptyAndNotOwned) {
  zCString s("some owned text");
  const zCStringView a, b, c(zEmptyTextA, 0x80000000u);
  const zCStringView* apViews[] = {&a, &b, &c};
  s.AssignJoin(apViews, 3);
  EXPECT_EQ(s.GetText(), zEmptyTextA);
  // The length word carries the flag 0x40000000 for text that is not owned; the bits below it, the
  // length, are 0.
  EXPECT_EQ(s.GetLengthWord(), 0x40000000u);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);  // the owned text only
}

TEST_F(zStringAppendTest, JoinsAllocateOnceAndReuseARoomyBuffer) {
  zCString s;
  s.AssignJoin({"abc"_zl, "def"_zl, "ghi"_zl});
  EXPECT_STREQ(s.GetText(), "abcdefghi");
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  const zCharA* pBuffer = s.GetText();
  s.AssignConcat("12"_zl, "34"_zl);
  EXPECT_STREQ(s.GetText(), "1234");
  // The same pointer shows that the shorter result was written into the existing buffer without a
  // new allocation.
  EXPECT_EQ(s.GetText(), pBuffer);

  struct zSRecord {
    int iId;
    zCString name;
  };
  const zSRecord aRecords[] = {{1, zCString("one")}, {2, zCString("two")}, {3, zCString("three")}};
  // The strings lie inside larger records, so the join steps from one name to the next by the
  // record size, not by the size of a string.
  s.AssignJoinArray(&aRecords[0].name, 3, sizeof(zSRecord));
  EXPECT_STREQ(s.GetText(), "onetwothree");
}

TEST_F(zStringAppendTest, AConcatenationWithAnEmptyFirstPieceTakesTheSecondAsItIs) {
  zCString s;
  const zCStringView second = "lit"_zl;
  s.AssignConcat(zCStringView(), second);
  EXPECT_EQ(s.GetText(), second.GetText());
  EXPECT_EQ(s.GetCapacity(), 0u);
}

TEST_F(zStringAppendTest, PathsJoinWithBackslashes) {
  struct zSCase {
    std::initializer_list<zCStringView> parts;
    const char* pszJoined;
  };
  // An empty part still gets its separators, so "a", "" and "b" join with two backslashes in a
  // row.
  const zSCase aCases[] = {
      {{"a"_zl, "b"_zl, "c"_zl}, "a\\b\\c"},
      {{"a"_zl, ""_zl, "b"_zl}, "a\\\\b"},
      {{"Data"_zl, "Levels"_zl}, "Data\\Levels"},
  };
  for (const zSCase& c : aCases) {
    std::vector<zCString> items(c.parts.begin(), c.parts.end());
    zCString s("old");
    s.AssignJoinPath(items.data(), zUInt32(items.size()));
    EXPECT_STREQ(s.GetText(), c.pszJoined);
  }

  const zCString single("lit"_zl);
  zCString s("old");
  s.AssignJoinPath(&single, 1);
  // A single item needs no separator and is taken over as it is, so the result points at the same
  // literal.
  EXPECT_EQ(s.GetText(), single.GetText());
  s.AssignJoinPath(nullptr, 0);
  EXPECT_EQ(s.GetText(), zEmptyTextA);
  EXPECT_EQ(s.GetLengthWord(), 0x40000000u);

  const zCStringW wide[] = {zCStringW(u"x"_zl), zCStringW(u"y"_zl)};
  zCStringW w;
  w.AssignJoinWith(wide, 2, u';');
  EXPECT_TRUE(w == u"x;y");
}

TEST_F(zStringAppendTest, AWideStringWidensNarrowTextAsLatin1) {
  zCStringW s;
  s.Append("\x41"_zl);
  // The byte must widen as unsigned; sign extension would turn 0xE9 into 0xFFE9.
  s.AppendChar(zCharA(0xE9));
  s.Append("z");
  ASSERT_EQ(s.GetLength(), 3u);
  EXPECT_EQ(s[0], zCharW(0x0041));
  EXPECT_EQ(s[1], zCharW(0x00E9));
  EXPECT_EQ(s[2], zCharW(u'z'));
  EXPECT_EQ(s[3], zCharW(0));
}

TEST_F(zStringAppendTest, PiecesTakenFromTheTargetItselfAreReadBeforeTheyAreOverwritten) {
  zCString owned("abc");
  owned.Append(owned);
  EXPECT_STREQ(owned.GetText(), "abcabc");
  // The piece is the second "abc" of the target's own six characters.
  owned.Append(owned.ViewFrom(3));
  EXPECT_STREQ(owned.GetText(), "abcabcabc");
  // The old text has to move one place to the right before '<' is written, or its first character
  // would be lost.
  owned.AssignConcat("<"_zl, owned);
  EXPECT_STREQ(owned.GetText(), "<abcabcabc");
  // Two pieces come from the target, and the result has 9 + 1 + 10 = 20 characters. If that calls
  // for a larger buffer, the old one must stay alive until both pieces are copied.
  owned.AssignJoin({owned.ViewFrom(1), "|"_zl, owned});
  EXPECT_STREQ(owned.GetText(), "abcabcabc|<abcabcabc");

  zCString referencing("xy"_zl);
  referencing.AssignConcat("-"_zl, referencing);
  EXPECT_STREQ(referencing.GetText(), "-xy");
  zCString range("0123456789");
  // The count refers to the text before the append, so "234" is added once and the new characters
  // are not read again.
  range.AppendRange(range, 2, 3);
  EXPECT_STREQ(range.GetText(), "0123456789234");
}

TEST_F(zStringAppendTest, OperatorsBuildNewStrings) {
  const zCString a("ab");
  const zCString b = a + "cd"_zl;
  // The temporaries must leave both operands alone: a is still "ab" after taking part in two sums.
  const zCString c = a + "-" + b + "!";
  EXPECT_STREQ(b.GetText(), "abcd");
  EXPECT_STREQ(c.GetText(), "ab-abcd!");
  EXPECT_STREQ(a.GetText(), "ab");
  zCString d("x");
  d += "y"_zl;
  d += 'z';
  EXPECT_STREQ(d.GetText(), "xyz");
}

}  // namespace
