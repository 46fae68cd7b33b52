/*
 * Pins down when a string refers to foreign text and when it owns a heap buffer, together with the
 * exact sizes and length words that follow. A heap spy counts allocations, reallocations and frees
 * and can make the next allocation fail. The fixture resets it before each test, so a test reads
 * totals that start from zero. Text that is not transient and not owned may be referenced with
 * capacity 0, while transient or owned text is copied into a buffer of at least 15 characters.
 */
#include "common/core/zString.h"

#include "zHeapSpy.h"

#include <gtest/gtest.h>

#include <cstring>
#include <new>
#include <string>

namespace {

class zStringTest : public ::testing::Test {
protected:
  void SetUp() override { zHeapSpyReset(); }
};

// Has static storage, so a string may keep pointing at it after the view it was built from is
// gone.
const zCharA kLiteral[] = "abc";

TEST_F(zStringTest, ACopyOfALiteralViewReferencesTheLiteralAndFreesNothing) {
  {
    const zCString s(zLiteral(kLiteral));
    EXPECT_EQ(s.GetText(), kLiteral);
    EXPECT_EQ(s.GetCapacity(), 0u);
    EXPECT_EQ(s.GetLengthWord(), 0x40000003u);  // not owned, not transient, length 3
    const zCString copy(s);
    EXPECT_EQ(copy.GetText(), kLiteral);
  }
  // Read after both strings are destroyed, so a destructor that tried to free the literal would be
  // counted too.
  EXPECT_EQ(zHeapSpy().uAllocs, 0u);
  EXPECT_EQ(zHeapSpy().uFrees, 0u);
}

TEST_F(zStringTest, LiteralMakersCountCharactersNotTheArraySize) {
  // The array has 16 elements with its terminator, but the length part of the word is 0xF, or 15.
  EXPECT_EQ(zLiteral("abcdefghijklmno").GetLengthWord(), 0xC000000Fu);
  EXPECT_EQ("abcdefghijklmno"_zl.GetLengthWord(), 0xC000000Fu);
  EXPECT_EQ(u"abc"_zl.GetLengthWord(), 0xC0000003u);
  EXPECT_EQ(zLiteral("").GetText(), zEmptyTextA);
  EXPECT_EQ(""_zl.GetLengthWord(), 0xC0000000u);
}

TEST_F(zStringTest, ACopyOfATransientViewOwnsAFifteenCharacterBuffer) {
  zCharA aSource[] = "abc";
  const zCString s(zCStringView::FromSz(aSource));
  EXPECT_NE(s.GetText(), aSource);
  EXPECT_STREQ(s.GetText(), "abc");
  EXPECT_EQ(s.GetLengthWord(), 3u);  // both flags clear
  EXPECT_EQ(s.GetCapacity(), 15u);
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  // 15 characters plus the terminator. The wide form below has the same capacity in two-byte
  // characters, which makes 16 * 2 = 32 bytes.
  EXPECT_EQ(zHeapSpy().uLastAllocSize, 16u);
}

TEST_F(zStringTest, TheWideMinimumBufferIsThirtyTwoBytes) {
  zCharW aSource[] = u"abc";
  const zCStringW s(zCStringViewW::FromSz(aSource));
  EXPECT_EQ(s.GetCapacity(), 15u);
  EXPECT_EQ(zHeapSpy().uLastAllocSize, 32u);
  EXPECT_TRUE(s == u"abc");
}

TEST_F(zStringTest, ACopyOfAStringFollowsItsSource) {
  const zCString referencing("abc"_zl);
  const zCString owning("abc");
  const zCString copyOfReferencing(referencing);
  const zCString copyOfOwning(owning);
  EXPECT_EQ(copyOfReferencing.GetText(), referencing.GetText());
  EXPECT_EQ(copyOfReferencing.GetCapacity(), 0u);
  EXPECT_NE(copyOfOwning.GetText(), owning.GetText());
  EXPECT_EQ(copyOfOwning.GetCapacity(), 15u);
  EXPECT_TRUE(copyOfOwning == "abc");
}

TEST_F(zStringTest, ALiteralAssignedToAnOwningStringFreesItsBuffer) {
  zCString s("owned text");
  // Kept for its address only; after the assignment the buffer is gone and must not be read.
  const void* pBuffer = s.GetText();
  s = "lit"_zl;
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(zHeapSpy().pLastFreed, pBuffer);
  EXPECT_EQ(s.GetCapacity(), 0u);
  EXPECT_EQ(s.GetLengthWord(), 0x40000003u);
  EXPECT_STREQ(s.GetText(), "lit");
}

TEST_F(zStringTest, AssignedOwnedTextGrowsTheBufferToTwiceItsCapacityOrTheNeed) {
  struct zSCase {
    zUInt32 uAssigned;
    zUInt32 uCapacity;
  };
  // The starting capacity is 15, so 10 and 15 fit. From 16 to 30 the buffer doubles to 30, and at
  // 31 the need exceeds the double and is taken exactly.
  const zSCase aCases[] = {{10, 15}, {15, 15}, {16, 30}, {20, 30}, {30, 30}, {31, 31}, {40, 40}};
  for (const zSCase& c : aCases) {
    zCString s("short");
    ASSERT_EQ(s.GetCapacity(), 15u);
    const std::string text(c.uAssigned, 'x');
    // FromSz marks the text transient, so s copies it and does not depend on the local
    // std::string.
    s = zCStringView::FromSz(text.c_str());
    EXPECT_EQ(s.GetCapacity(), c.uCapacity) << c.uAssigned << " characters";
    EXPECT_EQ(s.GetLength(), c.uAssigned);
    EXPECT_EQ(s.GetText()[c.uAssigned], 0);
  }
}

TEST_F(zStringTest, ReassigningWithinTheCapacityDoesNotAllocate) {
  zCString s("0123456789");
  // Leaves the first buffer's allocation out of the counts. The 15-character text still fits that
  // buffer exactly.
  zHeapSpyReset();
  for (const char* pszText : {"a", "abcdefghijklmno", "", "xyz"}) s = pszText;
  EXPECT_EQ(zHeapSpy().uReallocs, 0u);
  // The empty text released the buffer, so "xyz" needed one new buffer.
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
}

TEST_F(zStringTest, ReservingNothingLeavesAReferencingStringAloneAndFreesAnOwningOne) {
  zCString referencing("abc"_zl);
  EXPECT_EQ(referencing.Reserve(0), nullptr);
  EXPECT_STREQ(referencing.GetText(), "abc");
  EXPECT_EQ(referencing.GetLengthWord(), 0x40000003u);

  zCString owning("abc");
  // The same null result has different effects: above, the referenced text stayed readable, while
  // here the buffer is freed and the string becomes empty.
  EXPECT_EQ(owning.Reserve(0), nullptr);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(owning.GetText(), zEmptyTextA);
  EXPECT_EQ(owning.GetLengthWord(), 0x40000000u);
  EXPECT_EQ(owning.GetCapacity(), 0u);
}

TEST_F(zStringTest, AnEmptyCStringAllocatesNothingWhileAnEmptyOwnedViewAllocatesFifteen) {
  const zCString fromSz("");
  EXPECT_EQ(zHeapSpy().uAllocs, 0u);
  EXPECT_EQ(fromSz.GetText(), zEmptyTextA);
  EXPECT_EQ(fromSz.GetLengthWord(), 0x40000000u);

  // The word has the transient bit but not the not-owned bit, so the view counts as owned text and
  // is copied even with length 0. The plain "" above refers to the shared empty text instead.
  const zCString fromView(zCStringView(zEmptyTextA, 0x80000000u));
  EXPECT_EQ(zHeapSpy().uAllocs, 1u);
  EXPECT_EQ(fromView.GetCapacity(), 15u);
  EXPECT_EQ(fromView.GetLength(), 0u);
  EXPECT_EQ(fromView.GetText()[0], 0);
  EXPECT_NE(fromView.GetText(), zEmptyTextA);
}

TEST_F(zStringTest, SettingTheLengthOfAReferencingStringCopiesFirstAndNeverWritesTheLiteral) {
  static const zCharA aLiteral[] = "abcdef";
  zCString s(zLiteral(aLiteral));
  // The caller may write through the returned pointer, so the text must first move to a buffer of
  // the string's own. Both flag bits are then clear and the word is just the length 2.
  zCharA* p = s.SetLength(2);
  EXPECT_NE(p, aLiteral);
  EXPECT_STREQ(s.GetText(), "ab");
  EXPECT_EQ(s.GetLengthWord(), 2u);
  EXPECT_EQ(s.GetCapacity(), 15u);
  EXPECT_STREQ(aLiteral, "abcdef");

  // Length 0 gives up the buffer and leaves no writable pointer.
  EXPECT_EQ(s.SetLength(0), nullptr);
  EXPECT_EQ(s.GetText(), zEmptyTextA);
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
}

// The plain rule (reserve 0, then take the length) would leave a referencing string pointing at its
// old text with length 0, so that it still read as that text.
TEST_F(zStringTest, AnEmptyOwnedViewAssignedToAReferencingStringEmptiesItsText) {
  zCString s("abc"_zl);
  s = zCStringView(zEmptyTextA, 0x80000000u);
  EXPECT_EQ(s.GetText(), zEmptyTextA);
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_TRUE(s.IsNotOwned());
}

TEST_F(zStringTest, AssignmentFromItsOwnTailCopiesBeforeOverwriting) {
  zCString s("hello world");
  // The source lies inside the destination's own buffer, from offset 6. Freeing or overwriting
  // that buffer before the 5 characters are copied would lose them.
  s = s.ViewFrom(6);
  EXPECT_STREQ(s.GetText(), "world");
  EXPECT_EQ(s.GetLength(), 5u);
  const zCString& same = s;
  s = same;
  EXPECT_STREQ(s.GetText(), "world");
}

TEST_F(zStringTest, AFailedAllocationThrowsAndLeavesTheStringAsItWas) {
  zCString s("abc"_zl);
  // Armed just before the call it is meant for. The literal has no buffer, so appending one
  // character needs a first allocation.
  zHeapSpy().bFailNextAlloc = true;
  EXPECT_THROW(s.AppendChar('d'), std::bad_alloc);
  EXPECT_STREQ(s.GetText(), "abc");
  EXPECT_EQ(s.GetLengthWord(), 0x40000003u);

  // These 15 characters fill the minimum buffer, so the next append must grow it, which tests
  // failure on the second route. Building this string succeeds because the failure above used up
  // the flag, hence it is set again below.
  zCString owned("0123456789abcde");
  zHeapSpy().bFailNextAlloc = true;
  EXPECT_THROW(owned.AppendChar('f'), std::bad_alloc);
  EXPECT_STREQ(owned.GetText(), "0123456789abcde");
  EXPECT_EQ(owned.GetCapacity(), 15u);
}

TEST_F(zStringTest, ClearReleasesAndKeepsOnlyTheTransientBit) {
  zCString s("abc");
  s.Clear();
  EXPECT_EQ(zHeapSpy().uFrees, 1u);
  EXPECT_EQ(s.GetText(), zEmptyTextA);
  EXPECT_EQ(s.GetLengthWord(), 0x40000000u);

  zCStringView v = "abc"_zl;
  v.Clear();
  // The view had the transient bit and keeps it, whereas the cleared string above ends with the
  // not-owned bit alone.
  EXPECT_EQ(v.GetLengthWord(), 0xC0000000u);
}

TEST_F(zStringTest, SwapExchangesTextLengthAndCapacity) {
  zCString a("owned");
  zCString b("lit"_zl);
  const zCharA* pA = a.GetText();
  a.Swap(b);
  EXPECT_STREQ(a.GetText(), "lit");
  EXPECT_EQ(a.GetCapacity(), 0u);
  // The same address shows that the buffer changed hands without its text being copied.
  EXPECT_EQ(b.GetText(), pA);
  EXPECT_EQ(b.GetCapacity(), 15u);
}

TEST_F(zStringTest, HeapStringObjectsComeFromAndReturnToTheEngineHeap) {
  zCString* p = zNewString();
  EXPECT_EQ(zHeapSpy().uLastAllocSize, sizeof(zCString));
  p->Assign("some owned text");
  zDeleteString(p);
  // One allocation is for the object and one for its text. The text must be freed first, since the
  // object holds the pointer to it, so the object is the last block freed.
  EXPECT_EQ(zHeapSpy().uAllocs, 2u);
  EXPECT_EQ(zHeapSpy().uFrees, 2u);
  EXPECT_EQ(zHeapSpy().pLastFreed, static_cast<void*>(p));
}

TEST_F(zStringTest, ViewSettersBuildTheLengthWord) {
  struct zSCase {
    const char* pszName;
    zCStringView view;
    const zCharA* pExpectedText;
    zUInt32 uWord;
  };
  static const zCharA aText[] = "text";
  zCStringView sz, szEmpty, text, textFlags, szFlags, stdText;
  sz.SetSz(aText);
  szEmpty.SetSz("");
  text.SetText(aText, 2);
  textFlags.SetText(aText, 4, true, false);
  szFlags.SetSzFlags(aText, false, true);
  stdText.SetStd(std::string());
  zCStringView notOwned = sz;
  notOwned.SetNotOwned(true);
  // SetSz turns an empty text into the not-owned shared one, 0xC0000000, but SetStd leaves an
  // empty std::string marked as owned, 0x80000000. In the forms with flags, not-owned comes before
  // transient.
  const zSCase aCases[] = {
      {"SetSz", sz, aText, 0x80000004u},
      {"SetSz of an empty text", szEmpty, zEmptyTextA, 0xC0000000u},
      {"SetText", text, aText, 0x80000002u},
      {"SetText with flags", textFlags, aText, 0x40000004u},
      {"SetSzFlags", szFlags, aText, 0x80000004u},
      {"SetStd of an empty string", stdText, zEmptyTextA, 0x80000000u},
      {"SetNotOwned", notOwned, aText, 0xC0000004u},
      {"Transient", zCStringView(aText, 4).Transient(), aText, 0x80000004u},
  };
  for (const zSCase& c : aCases) {
    EXPECT_EQ(c.view.GetText(), c.pExpectedText) << c.pszName;
    EXPECT_EQ(c.view.GetLengthWord(), c.uWord) << c.pszName;
  }
}

TEST_F(zStringTest, CopyToABufferTerminatesOnlyWhenItCuts) {
  zCharA aBuffer[8];
  // The filler shows whether a terminator was written. Three characters fit the limit of 4 and
  // leave index 3 as '#'; six are cut to three, which makes room for the terminator, and the
  // result is false.
  std::memset(aBuffer, '#', sizeof aBuffer);
  EXPECT_TRUE("abc"_zl.CopyTo(aBuffer, 4));
  EXPECT_EQ(std::string(aBuffer, 4), "abc#");
  EXPECT_FALSE("abcdef"_zl.CopyTo(aBuffer, 4));
  EXPECT_STREQ(aBuffer, "abc");
}

TEST_F(zStringTest, ACharacterViewCarriesItsCharactersInItsOwnStorage) {
  const zCTCharView<zCharA> two('a', 'b');
  EXPECT_STREQ(two.GetText(), "ab");
  EXPECT_EQ(two.GetLengthWord(), 0x80000002u);
  const zCTCharView<zCharA> copy(two);
  EXPECT_STREQ(copy.GetText(), "ab");
  // The copy must point at its own characters; a pointer copied as it stands would still refer to
  // the storage of the first view.
  EXPECT_NE(copy.GetText(), two.GetText());
  // A leading zero gives the empty view, not a length over the one-character empty text.
  const zCTCharView<zCharW> zero(zCharW(0), u'x');
  EXPECT_EQ(zero.GetText(), zEmptyTextW);
  EXPECT_EQ(zero.GetLength(), 0u);
}

TEST_F(zStringTest, CopyingIntoAPathBufferAlwaysTerminates) {
  const std::string longText(300, 'p');
  // The extra characters lie past the size the function may use, so the '#' just behind that size
  // shows any write beyond it.
  zCharA aBuffer[zPATH_BUFFER_SIZE + 4];
  std::memset(aBuffer, '#', sizeof aBuffer);
  zCopyToPathBuffer(aBuffer, longText.c_str());
  EXPECT_EQ(std::strlen(aBuffer), zPATH_BUFFER_SIZE - 1);
  EXPECT_EQ(aBuffer[zPATH_BUFFER_SIZE], '#');
}

}  // namespace
