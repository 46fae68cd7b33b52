/*
 * Checks UTF-8 decoding in layers: the bare state machine fed byte by byte, the conversions into
 * 8-bit and 16-bit engine strings built for it, and the utf8 library's encoder. A mode argument
 * decides what a code point leaves behind when the target cannot hold it, and failures are counted
 * along with a position. Malformed or truncated input is a different matter: it stops the
 * decoding, and the position reported is the length of the input.
 */
#include "common/core/zUtf8.h"
#include "common/core/zUtf8Dfa.h"

#include <gtest/gtest.h>
#include <utf8.h>

#include <iterator>
#include <string>
#include <vector>

namespace {

// Decodes with the bare DFA; returns the code points and the final state.
std::vector<zUInt32> Decode(std::vector<zUInt8> bytes, zUInt32* finalState) {
  std::vector<zUInt32> out;
  // cp gathers bits over several steps and is complete only when the state is back at accept. A
  // final state that is neither accept nor reject means the input ended inside a sequence.
  zUInt32 state = zUtf8Accept, cp = 0;
  for (zUInt8 b : bytes) {
    state = zUtf8Step(state, cp, b);
    if (state == zUtf8Accept) out.push_back(cp);
  }
  *finalState = state;
  return out;
}

}  // namespace

TEST(zUtf8Dfa, AcceptsWellFormedSequencesOfEveryLength) {
  zUInt32 st = 0;
  EXPECT_EQ(Decode({0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF4, 0x8F, 0xBF, 0xBF}, &st),
            (std::vector<zUInt32>{0x41, 0xE9, 0x20AC, 0x10FFFF}));
  EXPECT_EQ(st, zUtf8Accept);
}

TEST(zUtf8Dfa, RejectsOverlongSurrogateAndOutOfRangeForms) {
  const std::vector<std::vector<zUInt8>> bad = {
      {0xC0, 0x80},              // overlong NUL
      {0xE0, 0x80, 0x80},        // overlong three-byte form
      {0xED, 0xA0, 0x80},        // U+D800
      {0xF0, 0x80, 0x80, 0x80},  // overlong four-byte form
      {0xF4, 0x90, 0x80, 0x80},  // U+110000
      {0xF5, 0x80, 0x80, 0x80},  // lead byte beyond the range
      {0x80},                    // stray continuation byte
  };
  for (const auto& seq : bad) {
    zUInt32 st = 0;
    EXPECT_TRUE(Decode(seq, &st).empty());
    EXPECT_EQ(st, zUtf8Reject);
  }
}

TEST(zUtf8Dfa, RejectStateAbsorbsTheRestOfTheInput) {
  zUInt32 st = 0;
  // 0x42 and 0x43 are plain ASCII and still yield nothing, so a caller that wants to go on after
  // an error has to reset the state.
  EXPECT_EQ(Decode({0x41, 0xFF, 0x42, 0x43}, &st), (std::vector<zUInt32>{0x41}));
  EXPECT_EQ(st, zUtf8Reject);
}

// ---------------------------------------------------------------------------------------------------
// Conversions into engine strings

namespace {

// A first of -1 means that nothing failed.
struct Report {
  zInt first = -1;
  zInt failures = 0;
};

std::string DecodeNarrow(const char* utf8, zCharA mode, Report* r) {
  zCString s;
  zDecodeUtf8(utf8, mode, r->first, r->failures, s);
  return std::string(s.GetText(), s.GetLength());
}

std::u16string DecodeWide(const char* utf8, zCharW mode, Report* r) {
  zCStringW s;
  zDecodeUtf8(utf8, mode, r->first, r->failures, s);
  return std::u16string(s.GetText(), s.GetLength());
}

}  // namespace

TEST(zUtf8, NarrowTargetsKeepLatin1AndSpellOutTypography) {
  struct Case {
    const char* utf8;
    std::string text;
  };
  // Typographic characters outside Latin-1 are spelled in ASCII and can grow, as one ellipsis
  // becomes three dots, so the count has to follow the spelling and not the code points. The
  // literal with the dash is split because a "b" right after \x94 would be read as part of the
  // escape.
  const Case cases[] = {
      {"\xC3\xA9", "\xE9"},
      {"\xE2\x80\xA6", "..."},
      {"\xC5\x92uvre \xE2\x80\x9Cq\xE2\x80\x9D", "OEuvre \"q\""},
      {"5\xE2\x80\xB0", "5o/oo"},
      {"a\xE2\x80\x94" "b", "a-b"},
  };
  for (const Case& c : cases) {
    Report r;
    EXPECT_EQ(DecodeNarrow(c.utf8, 0, &r), c.text) << c.utf8;
    EXPECT_EQ(r.first, -1);
    EXPECT_EQ(r.failures, 0);
    Report rc;
    EXPECT_EQ(zCountUtf8<zCharA>(c.utf8, 0, rc.first, rc.failures), zInt(c.text.size()));
  }
}

TEST(zUtf8, ErrorModesDecideWhatAnUnstorableCodePointLeaves) {
  // The euro sign has no narrow form; it ends at byte index 3 of "x" + E2 82 AC + "y".
  const char* euro = "x\xE2\x82\xACy";
  struct Case {
    zCharA mode;
    std::string text;
    zInt count;
  };
  // Mode 0 stops at the failure, 1 leaves the low byte (0x20AC becomes 0xAC), 2 and 3 drop the
  // character, and the other values here are themselves the replacement. The failure is counted
  // once in each mode.
  const Case cases[] = {
      {0, "x", 1},
      {0x3F, "x?y", 3},
      {1, "x\xACy", 3},
      {2, "xy", 2},
      {3, "xy", 2},
      {zCharA(0xBF), "x\xBFy", 3},
  };
  for (const Case& c : cases) {
    Report r;
    EXPECT_EQ(DecodeNarrow(euro, c.mode, &r), c.text) << int(c.mode);
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.first, 3);
    Report rc;
    EXPECT_EQ(zCountUtf8<zCharA>(euro, c.mode, rc.first, rc.failures), c.count) << int(c.mode);
  }
  Report w;
  EXPECT_EQ(DecodeWide(euro, 0, &w), u"x\u20ACy");
  EXPECT_EQ(w.failures, 0);
}

TEST(zUtf8, WideTargetsHoldTheBasicPlaneOnly) {
  Report r;
  EXPECT_EQ(DecodeWide("\xC3\xA9\xE2\x80\xA6", 0, &r), u"\u00E9\u2026");
  Report four;
  // The four bytes of U+1F600 leave one replacement, and the failure is placed at index 4, the
  // last of them.
  EXPECT_EQ(DecodeWide("a\xF0\x9F\x98\x80" "b", u'?', &four), u"a?b");
  EXPECT_EQ(four.failures, 1);
  EXPECT_EQ(four.first, 4);
  Report low;
  // Mode 1 keeps the low 16 bits here, so 0x1F600 becomes 0xF600.
  EXPECT_EQ(DecodeWide("\xF0\x9F\x98\x80", 1, &low), u"\xF600");
}

TEST(zUtf8, MalformedOrTruncatedInputStopsAndIsReportedAtTheEnd) {
  Report r;
  EXPECT_EQ(DecodeNarrow("A\xFF" "B", 0, &r), "A");
  // The bad byte is at index 1, but the position is 3, the length of the input.
  EXPECT_EQ(r.first, 3);
  EXPECT_EQ(r.failures, 1);

  Report t;
  EXPECT_EQ(DecodeWide("ok\xE2\x82", 0, &t), u"ok");
  EXPECT_EQ(t.first, 4);
  EXPECT_EQ(t.failures, 1);
  Report tc;
  EXPECT_EQ(zCountUtf8<zCharW>("ok\xE2\x82", 0, tc.first, tc.failures), 2);
  EXPECT_EQ(tc.first, 4);
  EXPECT_EQ(tc.failures, 1);

  // The end position replaces an earlier failure's position.
  Report both;
  DecodeNarrow("\xE2\x82\xAC\xE2", 0x3F, &both);
  // The euro sign fails at index 2 and the lone lead byte then ends the input early, so two
  // failures are counted and the length 4 is what remains.
  EXPECT_EQ(both.first, 4);
  EXPECT_EQ(both.failures, 2);

  zCString s;
  zInt first = 0;
  EXPECT_EQ(zConvertUtf8("A\xFF" "B"_zl, s, 0, &first), 1);
  EXPECT_EQ(first, 3);
}

TEST(zUtf8, ConvertStartsFreshReportsAndLeavesEmptyInputAlone) {
  // A static array gives the text a known address, so comparing pointers below shows that the
  // string was neither replaced nor copied.
  static const char kText[] = "kept";
  zCString s(zLiteral(kText));
  zInt first = 7;
  EXPECT_EQ(zConvertUtf8(""_zl, s, 0, &first), 0);
  EXPECT_EQ(first, 7);
  EXPECT_EQ(s.GetText(), kText);

  zCStringW w;
  EXPECT_EQ(zConvertUtf8("\xC3\xA9t\xC3\xA9"_zl, w, 0, &first), 0);
  EXPECT_EQ(first, -1);
  EXPECT_EQ(w, u"\u00E9t\u00E9");
  // Mode 0 stops at the euro sign before any text has come out, and s keeps what it held.
  EXPECT_EQ(zConvertUtf8("\xE2\x82\xAC"_zl, s, 0), 1);
  EXPECT_EQ(s, "kept");
}

TEST(zUtf8, WideningKeepsLatin1CodePointsAndNarrowingKeepsTheLowByte) {
  zCStringW w;
  // Assigning across widths is not UTF-8 decoding: each character is converted by itself, so a
  // lone \xE9 is valid here.
  w.Assign("\xE9"_zl);
  EXPECT_EQ(w, u"\u00E9") << "a Latin-1 letter keeps its code point";
  zCString n;
  n.Assign(u"\u20AC"_zl);
  EXPECT_EQ(n, "\xAC");
  n.Append(u"AB"_zl);
  EXPECT_EQ(n, "\xAC" "AB");

  // Assigning text of the other width always copies, and empty text empties.
  EXPECT_FALSE(w.IsNotOwned());
  w.Assign(""_zl);
  EXPECT_EQ(w.GetLength(), 0u);
  EXPECT_TRUE(w.IsNotOwned());
  zCString lit("literal"_zl);
  lit.Assign(u""_zl);
  EXPECT_EQ(lit.GetLength(), 0u);
  // An emptied string points at the shared empty text, not at a buffer of its own.
  EXPECT_EQ(lit.GetText(), zEmptyTextA);

  zCharW wide[3];
  // The count of 3 includes the terminator. 0x80 has to widen as an unsigned value, or it would
  // become 0xFF80 where char is signed.
  EXPECT_EQ(zWidenChars(wide, "a\x80", 3), 3u);
  EXPECT_EQ(wide[1], 0x0080);
  EXPECT_EQ(wide[2], 0);
}

TEST(zUtf8, EncoderRejectsSurrogatesAndValuesAboveTheRange) {
  std::string out;
  utf8::append(0x10FFFFu, std::back_inserter(out));
  EXPECT_EQ(out, "\xF4\x8F\xBF\xBF");
  for (zUInt32 bad : {0xD800u, 0xDFFFu, 0x110000u}) {
    try {
      utf8::append(bad, std::back_inserter(out));
      ADD_FAILURE() << std::hex << bad;
    } catch (const utf8::invalid_code_point& e) {
      EXPECT_STREQ(e.what(), "Invalid code point");
      EXPECT_EQ(e.code_point(), bad);
    }
  }
  // A refused value must not leave part of a sequence behind: the four bytes are those of
  // U+10FFFF.
  EXPECT_EQ(out.size(), 4u);
}

TEST(zUtf8DecodeText, CodePointsComeOutUntilAByteIsRejectedAndTheErrorIsTheLength) {
  struct Case {
    const char* bytes;
    std::vector<zUInt32> codePoints;
    zInt error;
  };
  const Case cases[] = {
      {"\x41\xC3\xA9", {0x41, 0xE9}, -1},
      {"\x41\xC3", {0x41}, 2},
      {"\xC0\x80", {}, 2},
      {"\xED\xA0\x80", {}, 3},
      {"\xF4\x90\x80\x80", {}, 4},
      {"\x41\xFF\x42\x43", {0x41}, 4},
      {"", {}, -1},
  };
  for (const Case& c : cases) {
    zCTArray<zUInt32> out;
    out.Append(7u);  // decoding appends
    zInt error = 99;
    zUtf8DecodeText(c.bytes, out, error);
    // Skips the 7 that was there before, which also shows that decoding did not clear the array.
    std::vector<zUInt32> got(out.begin() + 1, out.end());
    EXPECT_EQ(got, c.codePoints) << c.bytes;
    EXPECT_EQ(error, c.error) << c.bytes;
  }
}

TEST(zUtf8DecodeText, TheStepFormStoresAndReturnsTheNewState) {
  zUInt32 state = zUtf8Accept, cp = 0;
  // The lead byte 0xC3 leaves one byte to come. 0xA9 completes the value: 3 shifted left by six,
  // plus 0x29, is 0xE9.
  EXPECT_EQ(zUtf8DecodeStep(0xC3, state, cp), 2u);
  EXPECT_EQ(state, 2u);
  EXPECT_EQ(zUtf8DecodeStep(0xA9, state, cp), zUtf8Accept);
  EXPECT_EQ(cp, 0xE9u);
}
