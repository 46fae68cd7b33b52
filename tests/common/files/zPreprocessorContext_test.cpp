/*
 * Covers the text helpers and the state of a preprocessor: dropping leading blanks, cutting //
 * comments, splitting NAME=value defines, the stack of conditions and the error log. The helpers
 * take views, a pointer with a length word that also carries flag bits, so several tests check who
 * owns the text as well as what it says. Defines, conditions and log live in
 * zSPreprocessorContext, and the tests that need one start from a new one.
 */
#include "common/files/zPreprocessorContext.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Goes by the length and not by a closing zero, so a view that ends before its text does is shown
// as it is.
std::string Text(const zCStringView& v) { return std::string(v.GetText(), v.GetLength()); }

TEST(zPreprocessorContext, SkipBlanksDropsOnlyLeadingSpacesAndTabs) {
  const zCharA aLine[] = " \tx";
  const zCStringView line(aLine, 3);
  const zCStringView v = zSkipBlanks(line);
  // The result points into the line, two characters on, with the length down from 3 to 1. Nothing
  // is copied, so it is valid no longer than the line.
  EXPECT_EQ(v.GetText(), aLine + 2);
  EXPECT_EQ(v.GetLengthWord(), zSTRING_TRANSIENT | 1u) << "transient, the not-owned bit as in the line";

  const zCharA aLiteral[] = "  y";
  EXPECT_EQ(zSkipBlanks(zCStringView(aLiteral, zSTRING_LITERAL | 3)).GetLengthWord(), zSTRING_LITERAL | 1u);

  // Blanks only: the shared empty text, so that nothing points into the line any more.
  const zCharA aBlanks[] = "   ";
  const zCStringView blanks = zSkipBlanks(zCStringView(aBlanks, 3));
  EXPECT_EQ(blanks.GetText(), zEmptyTextA);
  EXPECT_EQ(blanks.GetLengthWord(), zSTRING_LITERAL);

  // An empty view comes back with its own pointer and flags, unlike the one of blanks above, which
  // is swapped for the shared text.
  const zCharA aEmpty[] = "";
  const zCStringView empty = zSkipBlanks(zCStringView(aEmpty, 0));
  EXPECT_EQ(empty.GetText(), aEmpty);
  EXPECT_EQ(empty.GetLengthWord(), zSTRING_TRANSIENT);

  for (const char* psz : {"\rx", "\nx", "\fx", "\vx"}) {
    const zCStringView other = zSkipBlanks(zCStringView(psz, 2));
    EXPECT_EQ(other.GetText(), psz);
    EXPECT_EQ(other.GetLength(), 2u);
  }
}

TEST(zPreprocessorContext, SkipBlanksStaysInsideTheView) {
  // A view shorter than its text: the blanks beyond its length are not the view's to skip.
  const zCharA aText[] = "  \t x";
  const zCStringView v = zSkipBlanks(zCStringView(aText, 2));
  EXPECT_EQ(v.GetText(), zEmptyTextA);
  EXPECT_EQ(v.GetLength(), 0u);
}

TEST(zPreprocessorContext, StripLineCommentCutsAtTheFirstDoubleSlash) {
  const struct {
    const char* pszLine;
    const char* pszOut;
  } aCases[] = {
      {"// c", ""},
      {"//", ""},
      {"a = b; // c", "a = b; "},
      {"abc", "abc"},
      {"a // b // c", "a "},
      {"s = \"http://x\";", "s = \"http:"},
      {"a /* b */ c", "a /* b */ c"},
      {"a /", "a /"},
      {"", ""},
  };
  for (const auto& c : aCases) {
    // Old text in the output shows a call that leaves it alone, above all where the result should
    // be empty.
    zCString out("stale");
    zStripLineComment(zCStringView::FromSz(c.pszLine), out);
    EXPECT_EQ(Text(out), c.pszOut) << c.pszLine;
    EXPECT_EQ(out.GetText()[out.GetLength()], 0) << c.pszLine;
  }
}

TEST(zPreprocessorContext, AStrippedLiteralLineIsCopiedNotCutInPlace) {
  zCString out;
  // The shortened text needs a zero at its new end, which cannot be written into a literal, hence
  // the owned copy. With nothing to cut, the literal can be shared.
  zStripLineComment("x; // note"_zl, out);
  EXPECT_EQ(Text(out), "x; ");
  EXPECT_TRUE(out.IsOwned());
  zCString whole;
  zStripLineComment("plain"_zl, whole);
  EXPECT_TRUE(whole.IsNotOwned()) << "a literal without comment is referenced";
  EXPECT_EQ(Text(whole), "plain");
}

TEST(zPreprocessorContext, CommandLineDefinesSplitAtTheFirstEqualsSign) {
  // Nothing is trimmed, so " B = 1" keeps its blanks on both sides. Without an = the value is
  // empty, and "=5" gives an empty name that can still be looked up.
  const struct {
    const char* pszText;
    const char* pszName;
    const char* pszValue;
  } aCases[] = {
      {"NAME=2", "NAME", "2"}, {"NAME", "NAME", ""}, {"A=", "A", ""}, {"A=B=C", "A", "B=C"},
      {"=5", "", "5"},         {"", "", ""},         {" B = 1", " B ", " 1"},
  };
  for (const auto& c : aCases) {
    zSPreprocessorContext context;
    zAddCommandLineDefine(zCStringView::FromSz(c.pszText), context);
    ASSERT_EQ(context.m_oDefines.GetCount(), 1u) << c.pszText;
    const auto* pPair = zCPreprocessorDefines::Payload(context.m_oDefines.Begin());
    EXPECT_EQ(Text(pPair->m_Key), c.pszName) << c.pszText;
    EXPECT_EQ(Text(pPair->m_Value), c.pszValue) << c.pszText;
    const zCString* pValue = context.FindDefine(zCStringView::FromSz(c.pszName));
    ASSERT_NE(pValue, nullptr) << c.pszText;
    EXPECT_EQ(Text(*pValue), c.pszValue) << c.pszText;
  }
}

TEST(zPreprocessorContext, ALaterDefineOfANameIsTheOneFound) {
  zSPreprocessorContext context;
  zAddCommandLineDefine("A=1"_zl, context);
  zAddCommandLineDefine("B=7"_zl, context);
  zAddCommandLineDefine("A=2"_zl, context);
  // A=2 is stored beside A=1 and not in its place, so the lookup has to prefer the newer of the
  // two.
  EXPECT_EQ(context.m_oDefines.GetCount(), 3u);
  EXPECT_EQ(Text(*context.FindDefine("A"_zl)), "2");
  EXPECT_EQ(Text(*context.FindDefine("B"_zl)), "7");
  EXPECT_EQ(context.FindDefine("a"_zl), nullptr) << "names keep their case";
  EXPECT_EQ(context.FindDefine("AB"_zl), nullptr);
}

TEST(zPreprocessorContext, DefinesOwnCopiesOfTheirArgument) {
  zSPreprocessorContext context;
  {
    std::string argument = "SH_LIGHTS=2";
    // The literal flag says that the text will last, which would let a string refer to it instead
    // of copying. Overwriting the argument with # then exposes such a reference.
    zAddCommandLineDefine(zCStringView(argument.c_str(), zSTRING_LITERAL | zUInt32(argument.size())), context);
    argument.assign(argument.size(), '#');
  }
  const auto* pPair = zCPreprocessorDefines::Payload(context.m_oDefines.Begin());
  EXPECT_EQ(Text(pPair->m_Key), "SH_LIGHTS");
  EXPECT_EQ(Text(pPair->m_Value), "2");
  // In the argument the name is followed by more text, so a zero at this place shows a copy with
  // its own end.
  EXPECT_EQ(pPair->m_Key.GetText()[pPair->m_Key.GetLength()], 0);
}

TEST(zPreprocessorContext, AllConditionsTrueReadsEveryTruthFlag) {
  zSPreprocessorContext context;
  context.m_bDirectives = 1;
  EXPECT_TRUE(context.AllConditionsTrue()) << "empty stack";

  // bElif varies between the calls below to show that it has no part in the answer.
  const auto Push = [&](zUInt8 bElif, zUInt8 bTrue) {
    zSPreprocessorCondition& c = context.m_aoConditions.AppendDefault();
    c.m_bOpenedByElif = bElif;
    c.m_bTrue = bTrue;
  };
  Push(0, 1);
  Push(1, 1);
  EXPECT_TRUE(context.AllConditionsTrue());
  Push(0, 0);
  Push(0, 1);
  // The truth flags are now 1, 1, 0, 1: looking at the top alone would wrongly give true.
  EXPECT_FALSE(context.AllConditionsTrue()) << "a clear flag below the top";
  context.m_bDirectives = 0;
  EXPECT_TRUE(context.AllConditionsTrue()) << "without directives every line is active";
  context.m_bDirectives = 1;
  // Leaves the bottom condition alone on the stack, so a loop that stops short of index 0 would
  // miss the flag cleared next.
  context.m_aoConditions.Truncate(1);
  context.m_aoConditions[0].m_bTrue = 0;
  EXPECT_FALSE(context.AllConditionsTrue()) << "a clear flag at the bottom";
}

TEST(zPreprocessorContext, ErrorsAppendOneLineEachInCallOrder) {
  zSPreprocessorContext context;
  EXPECT_EQ(context.m_sLog.GetText(), zEmptyTextA);
  zReportPreprocessorError("m"_zl, context, "p"_zl);
  zReportPreprocessorError("m"_zl, context, "p"_zl);
  // The same error twice gives two lines; repeats are not merged.
  EXPECT_EQ(Text(context.m_sLog), "Error : m at p\nError : m at p\n");
  // The {1} and %s would be replaced or misread if the text were itself used as a format.
  zReportPreprocessorError("#if does not handle parenthesis"_zl, context, zCStringView::FromSz("(A {1} %s)"));
  EXPECT_EQ(Text(context.m_sLog),
            "Error : m at p\nError : m at p\nError : #if does not handle parenthesis at (A {1} %s)\n")
      << "the texts are inserted unchanged";
}

TEST(zPreprocessorContext, AFreshContextHoldsNothing) {
  zSPreprocessorContext context;
  EXPECT_EQ(context.m_ppArguments, nullptr);
  EXPECT_EQ(context.m_asIncludeFolders.GetCount(), 0u);
  EXPECT_EQ(context.m_aoConditions.GetCount(), 0u);
  EXPECT_EQ(context.m_oDefines.GetCount(), 0u);
  EXPECT_EQ(context.m_oDefines.GetAllocator(), nullptr) << "no pool until the first define";
  EXPECT_TRUE(context.m_sLog.IsEmpty());
}

}  // namespace
