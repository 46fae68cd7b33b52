/*
 * Tests bitmap fonts from the text description to laid-out text. The descriptions are built as
 * strings, so the metrics are known and the expected positions can be worked out by hand. One
 * fixture parses such a string straight into a font for measuring, wrapping, quads and meshes.
 * Another writes it into an archive on disk and loads it through the font manager, which brings in
 * the cooked copy, the page texture and placeholders. Box drawing is checked through a null render
 * module that records its calls.
 */
#include "engine/render/zFont.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/math/zTriangleMesh.h"
#include "engine/render/zNullRenderModule.h"
#include "engine/render/zTexture.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <sys/stat.h>

namespace {

void BuildFontRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture), Z_META_ANNOUNCE(zCFont),
  };
  zBuildTestRegistry(kRows);
}

std::string FntHeader(int count) {
  return "info face=\"Test\" size=10\n"
         "common lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1 packed=0\n"
         "page id=0 file=\"t_0.png\"\n"
         "chars count=" + std::to_string(count) + "\n";
}

std::string CharLine(int id, int x, int y, int w, int h, int xo, int yo, int adv) {
  return "char id=" + std::to_string(id) + " x=" + std::to_string(x) + " y=" + std::to_string(y) +
         " width=" + std::to_string(w) + " height=" + std::to_string(h) + " xoffset=" + std::to_string(xo) +
         " yoffset=" + std::to_string(yo) + " xadvance=" + std::to_string(adv) + " page=0 chnl=15\n";
}

// Advances: space 3, 'a' 5, 'b' 6, 'A' 8, 'e' 5; line height 10, base 8.
std::string TestFnt() {
  // Glyphs are stored in the order of their lines: space 0, 'a' 1, 'b' 2, 'A' 3, 'e' 4. Tests
  // index m_vChars by these numbers, so a new line belongs at the end.
  return FntHeader(5) + CharLine(' ', 0, 0, 0, 0, 0, 0, 3) + CharLine('a', 0, 0, 4, 8, 0, 1, 5) +
         CharLine('b', 8, 0, 5, 8, 0, 1, 6) + CharLine('A', 16, 0, 8, 10, 1, 0, 8) +
         CharLine('e', 32, 0, 4, 8, 0, 1, 5) + "kernings count=0\n";
}

class zCFontFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildFontRegistry();
    // The font is parsed from memory, past the manager and the archives, and has no page texture
    // until a test makes one.
    ASSERT_TRUE(zCFont::ParseFnt(m_oFont.m_oAttributes, TestFnt().data(), zUInt32(TestFnt().size()), "test.fnt"_zl));
  }
  void TearDown() override {
    // A test gives the font a page texture: its handle goes before the resources do, not in the
    // font's destructor after them.
    m_oFont.m_hPageTexture.Release();
    zTestResetResources();
  }
  zCFont m_oFont;
};

TEST(zFontFile, BrokenFilesFailAndLeaveNoGlyphs) {
  // Each text breaks one rule. An id of 3000000 lies beyond 0x10FFFF (1114111), the last Unicode
  // code point, and the "eight values" line stops after xadvance, without its page.
  const struct {
    const char* what;
    std::string text;
  } kCases[] = {
      {"two page lines", FntHeader(1).insert(FntHeader(1).find("chars"), "page id=1 file=\"b.png\"\n") +
                             CharLine('a', 0, 0, 1, 1, 0, 0, 1)},
      {"incomplete common line", "info\ncommon lineHeight=10 base=8 scaleW=64\npage id=0\nchars count=0\n"},
      {"no page line", "info\ncommon lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\nchars count=0\n"},
      {"negative count", FntHeader(-1)},
      {"missing count", "info\ncommon lineHeight=10 base=8 scaleW=64 scaleH=64 pages=1\npage id=0\nchars\n"},
      {"eight values", FntHeader(1) + "char id=65 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n"},
      {"negative id", FntHeader(1) + CharLine(-2, 0, 0, 1, 1, 0, 0, 1)},
      {"id beyond the last code point", FntHeader(1) + CharLine(3000000, 0, 0, 1, 1, 0, 0, 1)},
      {"fewer char lines than counted", FntHeader(2) + CharLine('a', 0, 0, 1, 1, 0, 0, 1)},
      {"empty", ""},
  };
  for (const auto& c : kCases) {
    zSFontAttributes a;
    // A stale entry is put in first, so that the empty table below shows that a failed parse
    // clears it, not that it was empty all along.
    a.m_vuCharIndices.Append(7);
    EXPECT_FALSE(zCFont::ParseFnt(a, c.text.data(), zUInt32(c.text.size()), "bad.fnt"_zl)) << c.what;
    EXPECT_EQ(a.m_vChars.GetCount(), 0u) << c.what;
    EXPECT_EQ(a.m_vuCharIndices.GetCount(), 0u) << c.what;
  }
}

TEST(zFontFile, AnIdBeyondTheTableGrowsItAndALaterLineWins) {
  // The header counts three char lines, so parsing stops after the second 'a' and the last line is
  // not read.
  const std::string text = FntHeader(3) + CharLine(300, 1, 2, 3, 4, -1, -2, 5) + CharLine('a', 0, 0, 1, 1, 0, 0, 1) +
                           CharLine('a', 9, 9, 9, 9, 9, 9, 9) + "this line is never read\n";
  zSFontAttributes a;
  ASSERT_TRUE(zCFont::ParseFnt(a, text.data(), zUInt32(text.size()), "grow.fnt"_zl));
  // Id 300 needs the table to hold 300 + 1 entries. The ones in between are filled with the
  // no-glyph mark, so that a lookup there does not take glyph 0 by mistake.
  ASSERT_EQ(a.m_vuCharIndices.GetCount(), 301u);
  for (zUInt i = 255; i < 300; ++i) EXPECT_EQ(a.m_vuCharIndices[i], zFONT_NO_GLYPH) << i;
  EXPECT_EQ(a.m_vuCharIndices[300], 0u);
  // The glyph of the earlier 'a' line stays stored as number 1; the table simply points at the
  // later one.
  EXPECT_EQ(a.m_vuCharIndices['a'], 2u);
  EXPECT_EQ(a.m_vChars[0].m_fXOffset, -1.0f);
  EXPECT_EQ(a.m_vChars[0].m_fYOffset, -2.0f);
  EXPECT_EQ(a.m_vChars[2].m_fX, 9.0f);
  EXPECT_EQ(a.m_uLineHeight, 10u);
  EXPECT_EQ(a.m_uBase, 8u);
  EXPECT_EQ(a.m_uPageWidth, 64u);
  EXPECT_EQ(a.m_uPages, 1u);
}

TEST(zFontFile, ThePageNameReplacesEveryOccurrenceOfTheExtension) {
  EXPECT_EQ(std::string(zCFont::PageTextureName("Fonts\\Big.fnt"_zl).GetText()), "Fonts\\Big_0.png");
  EXPECT_EQ(std::string(zCFont::PageTextureName("a.fnt\\b.fnt"_zl).GetText()), "a_0.png\\b_0.png");
  // Without the extension there is nothing to replace, and the font's own name comes back
  // unchanged.
  EXPECT_EQ(std::string(zCFont::PageTextureName("NoDot"_zl).GetText()), "NoDot");
}

TEST_F(zCFontFixture, GlyphsFallBackToTheirPlainerCharacter) {
  // The glyphs are compared by address, so a fallback has to return the very glyph of the plainer
  // character, not an equal one.
  EXPECT_EQ(m_oFont.FindGlyph('a'), &m_oFont.m_oAttributes.m_vChars[1]);
  EXPECT_EQ(m_oFont.FindGlyph(0xE9), m_oFont.FindGlyph('e'));   // e acute
  EXPECT_EQ(m_oFont.FindGlyph(0x100), m_oFont.FindGlyph('A'));  // A macron, beyond the table
  // A character with neither a glyph nor a plainer form gives null, which a caller has to expect.
  EXPECT_EQ(m_oFont.FindGlyph('z'), nullptr);
  EXPECT_EQ(m_oFont.FindGlyph(0xFE), nullptr);  // thorn has no plainer character
  EXPECT_EQ(m_oFont.FindGlyph(0), nullptr);
}

TEST_F(zCFontFixture, GlyphUvsComeFromThePageSize) {
  zSFontGlyph& g = m_oFont.m_oAttributes.m_vChars[0];
  g.m_fX = 128.0f;
  g.m_fY = 64.0f;
  g.m_fWidth = 16.0f;
  g.m_fHeight = 32.0f;
  // The page is 256 wide although the description says 64, so the result shows that the texture's
  // real size is used: 128 / 256 = 0.5 and (128 + 16) / 256 = 0.5625. With 64 the first would be
  // 2.
  zCreateTexture(m_oFont.m_hPageTexture, zCUInt2(256, 256), 0);
  m_oFont.ComputeGlyphUVs();
  EXPECT_EQ(g.m_fU0, 0.5f);
  EXPECT_EQ(g.m_fV0, 0.25f);
  EXPECT_EQ(g.m_fU1, 0.5625f);
  EXPECT_EQ(g.m_fV1, 0.375f);
}

// A data root with archive "UI" holding the test font; fonts load through the manager.
class zCFontFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildFontRegistry();
    // The managers are shared by the whole program. Clearing them first keeps a font of the same
    // name from an earlier test from being returned here.
    zGetFontManager().DestroyAll();
    zGetTextureManager().DestroyAll();
    Make("UI/t.fnt", TestFnt());
    Make("UI/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    // The scan has to come after the files are written and the root is set, since it is what makes
    // the archive and its streams known.
    zScanArchiveFolders(zEmptyViewA);
  }
  void TearDown() override {
    zTestResetResources();
  }
  void Make(const std::string& relative, const std::string& bytes) {
    const std::string path = m_root / relative;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    zTestFolder::Write(path, bytes);
  }
  std::string CookedPath(const char* stream) {
    // The archive must have been scanned and the stream must exist, as both results are used at
    // once.
    zSArchiveStream* s = zFindArchive("UI"_zl, false)->FindStream(zCStringView::FromSz(stream));
    return zCookedFileName(zCookedFilePath(*s), *zCFont::GetStaticMetaClass()).GetText();
  }
  // The handle is the caller's, so that it goes on holding the font while the test works with the
  // bare pointer.
  zCFont* Fetch(zCResourceHandle& handle, const char* stream) {
    zGetFont(handle, zCResourceRef("UI"_zl, zCStringView::FromSz(stream), zCFont::GetStaticMetaClass()));
    return zFontOf(handle);
  }
  zTestFolder m_root;
};

TEST_F(zCFontFiles, TheCookedCopyIsAByteCopyThatIsNeverOverwritten) {
  zCResourceHandle h;
  zCFont* font = Fetch(h, "t.fnt");
  ASSERT_NE(font, nullptr);
  EXPECT_FALSE(font->HoldsDefaultContent());
  EXPECT_EQ(font->m_oAttributes.m_vChars.GetCount(), 5u);
  const std::string cooked = CookedPath("t.fnt");
  // Nothing but the fetch has run so far, so loading the font is what wrote the copy.
  EXPECT_EQ(zTestFolder::Read(cooked), TestFnt());
  EXPECT_FALSE(zIsReadOnly(zCStringView::FromSz(cooked.c_str())));

  // A later source is not copied over the existing copy by the save. The source is made no newer
  // than the copy: a source newer than its copy is cooked again when read (another rule), and
  // file times count whole seconds. Its other content still makes the next load cook it again.
  Make("UI/t.fnt", FntHeader(1) + CharLine('a', 0, 0, 1, 1, 0, 0, 1));
  std::filesystem::last_write_time(m_root / "UI/t.fnt", std::filesystem::last_write_time(cooked));
  // The save is called directly, apart from any load, to show that it leaves the existing copy as
  // it was.
  font->SaveCookedCopy(font->GetStream(), zCString(zCStringView::FromSz(cooked.c_str())));
  EXPECT_EQ(zTestFolder::Read(cooked), TestFnt());
  font->Reload();
  EXPECT_EQ(font->m_oAttributes.m_vChars.GetCount(), 1u);
}

TEST_F(zCFontFiles, AMissingPageGivesThePlaceholderTextureAndTheFontStillLoads) {
  zCResourceHandle h;
  zCFont* font = Fetch(h, "t.fnt");
  ASSERT_NE(font, nullptr);
  // The archive has no t_0.png, the page name that follows from "t.fnt", so a 2-pixel-wide
  // placeholder stands in for the page.
  zCTexture* page = font->GetPageTexture();
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->HoldsDefaultContent());
  EXPECT_EQ(page->GetWidth(), 2u);
  // 'b' at x 8 on a 2-pixel-wide page.
  EXPECT_EQ(font->FindGlyph('b')->m_fU0, 4.0f);
}

TEST_F(zCFontFiles, ABrokenFontBecomesAPlaceholderAndOthersStayLoaded) {
  Make("UI/bad.fnt", FntHeader(0).insert(FntHeader(0).find("chars"), "page id=1\n"));
  // The file was written after the scan in SetUp, so the archive has to be scanned again to find
  // it.
  zScanArchiveFolders(zEmptyViewA);
  zCResourceHandle good, bad;
  zCFont* g = Fetch(good, "t.fnt");
  // The capture starts after the good font has loaded, so the report holds only what the broken
  // one caused.
  testing::internal::CaptureStderr();
  zCFont* b = Fetch(bad, "bad.fnt");
  const std::string report = testing::internal::GetCapturedStderr();
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->HoldsDefaultContent());
  EXPECT_NE(report.find("bad.fnt"), std::string::npos) << report;
  EXPECT_NE(report.find("line 4"), std::string::npos) << report;
  EXPECT_EQ(g->m_oAttributes.m_vChars.GetCount(), 5u);
  EXPECT_EQ(g->FindGlyph('A')->m_fXAdvance, 8.0f);
}

// Text measuring and layout.

TEST_F(zCFontFixture, TextSizesCountLinesAndTheWidestLine) {
  // A byte count of -1 takes the whole text. Height is added when a line ends, by a newline or by
  // the end of the text, so a count that stops inside a line adds its width but no height. In the
  // second case the wider line is 5 + 6 + 5 + 6 = 22, doubled to 44, and two lines of 10 give 40.
  const struct {
    const char* text;
    zInt bytes;
    zFloat scale;
    zFloat width, height;
  } kCases[] = {
      {"", -1, 1.0f, 0.0f, 10.0f},
      {"ab\nabab", -1, 2.0f, 44.0f, 40.0f},
      {"a\r\rb", -1, 1.0f, 11.0f, 10.0f},
      {"zz", -1, 1.0f, 0.0f, 10.0f},         // no glyphs
      {"abab\nab", 2, 1.0f, 11.0f, 0.0f},    // the count ends the walk: width without a line
      {"ab\nabab", 5, 1.0f, 11.0f, 10.0f},
  };
  for (const auto& c : kCases) {
    zCVec2 size;
    zCFont::GetTextSize(zCStringView::FromSz(c.text), m_oFont, size, c.scale, c.bytes);
    EXPECT_EQ(size.m_fX, c.width) << c.text;
    EXPECT_EQ(size.m_fY, c.height) << c.text;
  }
  const zCInt2 rounded = zCFont::GetTextSizeInt("ab"_zl, m_oFont, 0.5f, -1);
  // The exact width is 11 x 0.5 = 5.5, so the conversion to int rounds down.
  EXPECT_EQ(rounded.m_iX, 5);
  EXPECT_EQ(rounded.m_iY, 5);
  // The newline at the end opens a third, empty line, which counts: 3 x 10.
  EXPECT_EQ(zCFont::GetTextHeight("a\nb\n"_zl, m_oFont), 30.0f);
  // U+00E9 is two bytes and one glyph, 'e's.
  EXPECT_EQ(zCFont::GetUtf8TextWidth(m_oFont, "a\xC3\xA9"_zl, 1.0f), 10);
}

TEST_F(zCFontFixture, FittingLengthAndCharacterUnderAPoint) {
  // 'a' and 'b' take 5 + 6 = 11. A width that is met exactly still fits, while 10.9 leaves room
  // for the 'a' alone.
  EXPECT_EQ(zCFont::GetFittingLength("abab\nab"_zl, m_oFont, 11.0f, 1.0f), 2u);
  EXPECT_EQ(zCFont::GetFittingLength("abab"_zl, m_oFont, 10.9f, 1.0f), 1u);
  EXPECT_EQ(zCFont::GetFittingLength("abab"_zl, m_oFont, 100.0f, 1.0f), 4u);
  EXPECT_EQ(zCFont::GetFittingLength("abab"_zl, m_oFont, 0.5f, 1.0f), 0u);
  const zCStringView text = "ab\nba"_zl;
  // The indices are 'a' 0, 'b' 1, newline 2, 'b' 3, 'a' 4. Right of a line's end the newline is
  // returned, but the last line has none, so a point there gives -1, as does one below the text.
  // Point (7, 12) is on the second line, where 'b' ends at 6, and so hits the 'a'.
  EXPECT_EQ(zCFont::GetCharIndexAt(text, m_oFont, zCInt2(0, 0), 1.0f), 0);
  EXPECT_EQ(zCFont::GetCharIndexAt(text, m_oFont, zCInt2(6, 0), 1.0f), 1);
  EXPECT_EQ(zCFont::GetCharIndexAt(text, m_oFont, zCInt2(20, 0), 1.0f), 2);  // the '\n'
  EXPECT_EQ(zCFont::GetCharIndexAt(text, m_oFont, zCInt2(7, 12), 1.0f), 4);
  EXPECT_EQ(zCFont::GetCharIndexAt(text, m_oFont, zCInt2(20, 12), 1.0f), -1);
  EXPECT_EQ(zCFont::GetCharIndexAt(text, m_oFont, zCInt2(0, 25), 1.0f), -1);
}

TEST_F(zCFontFixture, WrapTextBreaksAtSpacesWithinTheBoxHeight) {
  // "ab ab" needs 11 + 3 + 11 = 25, so at width 20 each word gets its own line. A second line
  // starts at 10 and is kept when the box is higher than that; text beyond the last line is
  // dropped. The long word breaks before the letter that would pass 20: "aba" is 16 and "abab" 22,
  // then "bab" is 17 and one more 'a' makes 22.
  const struct {
    const char* text;
    zFloat width, height;
    const char* expected;
  } kCases[] = {
      {"ab ab", 100.0f, 100.0f, "ab ab"},             // fits
      {"ab ab ab", 20.0f, 10.0f, "ab ab ab"},         // a box one line high
      {"ab ab ab", 20.0f, 15.0f, "ab\nab"},           // between one and two lines: two
      {"ab ab ab", 20.0f, 100.0f, "ab\nab\nab"},
      {"abababab", 20.0f, 100.0f, "aba\nbab\nab"},    // the over-long word is split
      {"ab\nabab", 15.0f, 100.0f, "ab\nab\nab"},  // the byte that made the line too wide moves
  };
  for (const auto& c : kCases) {
    zCString result, work;
    zCFont::WrapText(m_oFont, result, zCStringView::FromSz(c.text), work, zCVec2(c.width, c.height), 1.0f);
    // The string is built from text and length, so a wrong stored length fails as well.
    EXPECT_EQ(std::string(result.GetText(), result.GetLength()), c.expected) << c.text;
  }
}

TEST_F(zCFontFixture, QuadsFollowTheGlyphsAndWrapOnlyWithAMaximumWidth) {
  zUInt count = 0;
  zCFont::BuildTextQuads(m_oFont, "aA\nb"_zl, count, 10.0f, 20.0f, zCColor(1, 0, 0, 1), 2.0f, -1.0f);
  // The newline makes no quad.
  ASSERT_EQ(count, 3u);
  // The quads are in one shared array that a build fills again from index 0, so this pointer
  // serves only until the next BuildTextQuads.
  const zS2dQuad* q = zGetTextQuads().GetItems();
  EXPECT_EQ(q[0].m_fX0, 10.0f);
  // 20 + offset 1 x 2. The lower edge adds the height, 8 x 2, which gives 38.
  EXPECT_EQ(q[0].m_fY0, 22.0f);
  EXPECT_EQ(q[0].m_fX1, 18.0f);
  EXPECT_EQ(q[0].m_fY1, 38.0f);
  EXPECT_EQ(q[1].m_fX0, 22.0f);  // 10 + 5 x 2 + offset 1 x 2
  EXPECT_EQ(q[2].m_fX0, 10.0f);
  // The second line starts one scaled line height down: 20 + 10 x 2, plus the offset 1 x 2.
  EXPECT_EQ(q[2].m_fY0, 42.0f);
  EXPECT_EQ(q[2].m_cColor.m_fG, 0.0f);

  // A long unwrapped line stays on one line.
  zCFont::BuildTextQuads(m_oFont, "ab ab ab ab"_zl, count, 0.0f, 0.0f, zCColor(), 1.0f, -1.0f);
  // Spaces make quads too: eight letters and three spaces. In the loop below every third quad is a
  // space, whose offset is 0, while the letters have 1.
  EXPECT_EQ(count, 11u);
  for (zUInt i = 0; i < count; ++i) EXPECT_EQ(zGetTextQuads()[i].m_fY0, 1.0f * (i % 3 != 2)) << i;

  // With a maximum width the third word starts a new line; the second moves right by one of the
  // two gaps' shares, (30 - 29) / 2, since the gap at the break is counted but not walked.
  zCFont::BuildTextQuads(m_oFont, "ab ab ab"_zl, count, 0.0f, 0.0f, zCColor(), 1.0f, 30.0f);
  ASSERT_EQ(count, 8u);
  EXPECT_EQ(zGetTextQuads()[2].m_fX0, 11.0f);
  // The gap's 3 and the extra 0.5 follow the first word's 11. The 'b' after it is just 5 further
  // on, so the extra width goes into gaps and not between letters.
  EXPECT_EQ(zGetTextQuads()[3].m_fX0, 14.5f);
  EXPECT_EQ(zGetTextQuads()[4].m_fX0, 19.5f);
  EXPECT_EQ(zGetTextQuads()[6].m_fX0, 0.0f);
  EXPECT_EQ(zGetTextQuads()[6].m_fY0, 11.0f);

  // A word wider than the line is not split: it stays whole and the next word starts a new line.
  zCFont::BuildTextQuads(m_oFont, "abababab ab"_zl, count, 0.0f, 0.0f, zCColor(), 1.0f, 12.0f);
  ASSERT_EQ(count, 11u);
  // Quads 0 to 7 are the long word, 44 wide, and quad 8 is the space. WrapText would split such a
  // word; the quads leave it whole.
  for (zUInt i = 0; i < 8; ++i) EXPECT_EQ(zGetTextQuads()[i].m_fY0, 1.0f) << i;
  EXPECT_EQ(zGetTextQuads()[9].m_fY0, 11.0f);
  EXPECT_EQ(zGetTextQuads()[9].m_fX0, 0.0f);
}

TEST_F(zCFontFixture, ATextMeshHasFourVerticesAndTwoTrianglesPerGlyph) {
  // The fixture's font has no page to compute coordinates from, so they are set by hand.
  zSFontGlyph& g = m_oFont.m_oAttributes.m_vChars[3];  // 'A'
  g.m_fU0 = 0.25f;
  g.m_fV0 = 0.0f;
  g.m_fU1 = 0.375f;
  g.m_fV1 = 0.125f;
  zSTriangleMesh mesh;
  zCFont::BuildTextMesh(m_oFont, mesh, "A"_zl, zCColor(0, 1, 0, 1), 0.0f, 1.0f, -1.0f);
  ASSERT_EQ(mesh.GetNbVertices(), 4u);
  ASSERT_EQ(mesh.GetNbTriangles(), 2u);
  // The corners run top left, top right, bottom right, bottom left. In the mesh y points up, so
  // the text hangs below 0: the 'A' is 10 high and ends at -10. Its offset of 1 puts the left edge
  // at 1 and its width of 8 the right edge at 9.
  const zCVec3 positions[4] = {{1, 0, 0}, {9, 0, 0}, {9, -10, 0}, {1, -10, 0}};
  const zCVec2 uvs[4] = {{0.25f, 0}, {0.375f, 0}, {0.375f, 0.125f}, {0.25f, 0.125f}};
  for (int i = 0; i < 4; ++i) {
    const zSVertex& v = mesh.m_aVertices[zUInt(i)];
    EXPECT_EQ(v.m_v3Position.m_fX, positions[i].m_fX) << i;
    EXPECT_EQ(v.m_v3Position.m_fY, positions[i].m_fY) << i;
    EXPECT_EQ(v.m_v3Position.m_fZ, 0.0f) << i;
    EXPECT_EQ(v.m_v2TexCoord.m_fX, uvs[i].m_fX) << i;
    EXPECT_EQ(v.m_v2TexCoord.m_fY, uvs[i].m_fY) << i;
    EXPECT_EQ(v.m_v3Normal.m_fZ, 1.0f) << i;
    EXPECT_EQ(v.m_oColor.m_fR, 0.0f) << i;
  }
  const zSTriangle& t0 = mesh.m_aTriangles[0];
  const zSTriangle& t1 = mesh.m_aTriangles[1];
  // Both triangles share the diagonal from corner 0 to corner 2 and run counter-clockwise seen
  // from +z, the side the normals point to. Another order could turn a triangle's face away.
  EXPECT_EQ((std::vector<zUInt>{t0.m_uIndex0, t0.m_uIndex1, t0.m_uIndex2}), (std::vector<zUInt>{0, 2, 1}));
  EXPECT_EQ((std::vector<zUInt>{t1.m_uIndex0, t1.m_uIndex1, t1.m_uIndex2}), (std::vector<zUInt>{2, 0, 3}));
}

TEST_F(zCFontFixture, TextInABoxIsPlacedByItsAlignments) {
  const zCVec2 min(10, 20), max(110, 70);
  // "ab" is 11 wide and 10 high; the descent is 10 - 8.
  const zCVec2 centred = zTextInRectOrigin(m_oFont, "ab"_zl, min, max, 1.0f, zTEXT_ALIGN_CENTRE, zTEXT_ALIGN_TOP, false);
  EXPECT_EQ(centred.m_fX, 10.0f + (100.0f - 11.0f) / 2.0f);
  EXPECT_EQ(centred.m_fY, 20.0f);
  const zCVec2 right = zTextInRectOrigin(m_oFont, "ab"_zl, min, max, 1.0f, zTEXT_ALIGN_RIGHT, zTEXT_ALIGN_BOTTOM, false);
  EXPECT_EQ(right.m_fX, 99.0f);
  // At the bottom the text is raised by its descent as well as its height: 70 - 10 - 2 = 58.
  EXPECT_EQ(right.m_fY, 70.0f - 10.0f - 2.0f);
  // With wrapping on, the right alignment is ignored and x is the box's left edge. The vertical
  // alignment still counts: 20 + (50 - 10) / 2 = 40.
  const zCVec2 wrapped = zTextInRectOrigin(m_oFont, "ab"_zl, min, max, 1.0f, zTEXT_ALIGN_RIGHT, zTEXT_ALIGN_MIDDLE, true);
  EXPECT_EQ(wrapped.m_fX, 10.0f);
  EXPECT_EQ(wrapped.m_fY, 40.0f);
}


// The first corner of the first quad of each textured-quad call: where a text begins.
std::vector<zCVec2> TextStarts(const zCNull2dRenderModule& module) {
  // A quad's corner is the pen position only for glyphs without offsets, which is how the test
  // below builds its font. Calls without quads are passed over.
  std::vector<zCVec2> starts;
  for (const zSRenderCall* c : module.Calls(zRENDER_CALL_DRAW_TEXTURED_QUADS))
    if (!c->m_aQuads.IsEmpty()) starts.push_back(zCVec2(c->m_aQuads[0].m_fX0, c->m_aQuads[0].m_fY0));
  return starts;
}

TEST(zFontTextInRect, TheTextBeginsWhereItsAlignmentsScaleAndWrapPutIt) {
  // This test uses no fixture, so it has to build the registry itself.
  BuildFontRegistry();
  // Line height 20, base 16 (a descent of 4); every glyph is 10 wide and starts at its pen position.
  std::string fnt = "info face=\"Box\" size=20\ncommon lineHeight=20 base=16 scaleW=64 scaleH=64 pages=1 packed=0\n"
                    "page id=0 file=\"b_0.png\"\nchars count=6\n" +
                    CharLine(' ', 0, 0, 0, 0, 0, 0, 10);
  // Five letters and the space make up the six chars that the header counts.
  for (char c = 'a'; c <= 'e'; ++c) fnt += CharLine(c, 0, 0, 10, 20, 0, 0, 10);
  fnt += "kernings count=0\n";
  zCFont font;
  ASSERT_TRUE(zCFont::ParseFnt(font.m_oAttributes, fnt.data(), zUInt32(fnt.size()), "box.fnt"_zl));
  // "abcde" is 50 wide, so centring in 200 gives 75, and the bottom gives 100 - 20 - 4 = 76. At
  // scale 2 the text's size and its descent both double: (200 - 100) / 2 = 50 and 100 - 40 - 8 =
  // 52.
  const struct {
    zUInt32 m_uHAlign, m_uVAlign;
    zFloat m_fScale;
    bool m_bWrap;
    zCVec2 m_v2Start;
  } cases[] = {
      {zTEXT_ALIGN_CENTRE, zTEXT_ALIGN_BOTTOM, 1.0f, false, zCVec2(75, 76)},
      {zTEXT_ALIGN_CENTRE, zTEXT_ALIGN_BOTTOM, 2.0f, false, zCVec2(50, 52)},
      {zTEXT_ALIGN_LEFT, zTEXT_ALIGN_MIDDLE, 1.0f, false, zCVec2(0, 40)},
      {zTEXT_ALIGN_RIGHT, zTEXT_ALIGN_TOP, 1.0f, false, zCVec2(150, 0)},
      // Wrapping draws on the left whatever the alignment asks.
      {zTEXT_ALIGN_RIGHT, zTEXT_ALIGN_TOP, 1.0f, true, zCVec2(0, 0)},
  };
  for (const auto& c : cases) {
    // A new module for each case, so that the recorded calls are those of this one text.
    zCNull2dRenderModule module;
    zDrawTextInRect(module, font, "abcde"_zl, zCVec2(0, 0), zCVec2(200, 100), zCColor(1, 1, 1, 1), c.m_fScale,
                    c.m_uHAlign, c.m_uVAlign, c.m_bWrap);
    const std::vector<zCVec2> starts = TextStarts(module);
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], c.m_v2Start) << c.m_uHAlign << " " << c.m_uVAlign << " " << c.m_fScale;
  }
  zGetTextureManager().DestroyAll();
}

}  // namespace

// Metrics from a file can make sizes beyond the int range: they are held at the bound, so that the
// layout neither overflows nor converts out of range (the sanitizer build checks the latter).
TEST(zFontFile, HugeMetricsGiveBoundedSizesAndIndices) {
  // The line height is the largest 32-bit int, and the two advances are near the bounds in either
  // direction, so any scale above 1 or any sum of a few glyphs leaves the range.
  const std::string text = "info\ncommon lineHeight=2147483647 base=10 scaleW=8 scaleH=8 pages=1\npage id=0\nchars count=2\n" +
                           CharLine('a', 0, 0, 1, 1, 0, 0, 2000000000) + CharLine('b', 0, 0, 1, 1, 0, 0, -2000000000);
  zCFont font;
  ASSERT_TRUE(zCFont::ParseFnt(font.m_oAttributes, text.data(), zUInt32(text.size()), "huge.fnt"_zl));
  EXPECT_EQ(zCFont::GetCharIndexAt("ab"_zl, font, zCInt2(30, 20), 4.0f), 0) << "one line, and 'a' passes x 30";
  // The result is not checked; what counts is the sum, which reaches -8,000,000,000 after four
  // glyphs.
  zCFont::GetCharIndexAt("bbbb"_zl, font, zCInt2(30, 0), 1.0f);  // sums of huge advances do not overflow
  const zCInt2 size = zCFont::GetTextSizeInt("aaaa"_zl, font, 4.0f, -1);
  // The true width would be 4 x 2,000,000,000 x 4 = 32,000,000,000. It is held at the largest int,
  // and the height, four times that int, likewise.
  EXPECT_EQ(size.m_iX, 2147483647);
  EXPECT_EQ(size.m_iY, 2147483647);
}
