// The generator's fonts: the engine's system font and the game's glow and HUD fonts, their pages and
// their cooked copies.

#include "tools/zSampleWriter.h"
#include "tools/zSamplePaint.h"

#include "engine/render/zFont.h"
#include "engine/render/zImage.h"
#include "engine/render/zTexture.h"

#include <cstring>

namespace zsample {

namespace {

// --- The system font

// The engine's fallback font: 3 x 5 pixel glyphs, white on transparent, in 4 x 6 cells of a
// 64 x 64 page. Lower-case letters share the capitals' pictures.
struct zSSampleGlyph {
  char m_cChar;
  const char* m_pszRows;  // five rows of three pixels, '#' set
};
constexpr zSSampleGlyph kSystemGlyphs[] = {
    {' ', "..............."}, {'0', "####.##.##.####"}, {'1', ".#.##..#..#.###"}, {'2', "###..#####..###"},
    {'3', "###..#.##..####"}, {'4', "#.##.####..#..#"}, {'5', "####..###..####"}, {'6', "####..####.####"},
    {'7', "###..#.#..#..#."}, {'8', "####.#####.####"}, {'9', "####.####..####"}, {'A', ".#.#.#####.##.#"},
    {'B', "##.#.###.#.###."}, {'C', ".###..#..#...##"}, {'D', "##.#.##.##.###."}, {'E', "####..##.#..###"},
    {'F', "####..##.#..#.."}, {'G', ".###..#.##.#.##"}, {'H', "#.##.#####.##.#"}, {'I', "###.#..#..#.###"},
    {'J', "..#..#..##.#.#."}, {'K', "#.##.###.#.##.#"}, {'L', "#..#..#..#..###"}, {'M', "#.########.##.#"},
    {'N', "##.#.##.##.##.#"}, {'O', ".#.#.##.##.#.#."}, {'P', "##.#.###.#..#.."}, {'Q', ".#.#.##.###..##"},
    {'R', "##.#.###.#.##.#"}, {'S', ".###...#...###."}, {'T', "###.#..#..#..#."}, {'U', "#.##.##.##.####"},
    {'V', "#.##.##.##.#.#."}, {'W', "#.##.########.#"}, {'X', "#.##.#.#.#.##.#"}, {'Y', "#.##.#.#..#..#."},
    {'Z', "###..#.#.#..###"}, {'.', ".............#."}, {',', "..........#.#.."}, {':', "....#.....#...."},
    {';', "....#.....#.#.."}, {'!', ".#..#..#.....#."}, {'?', "##...#.#.....#."}, {'-', "......###......"},
    {'+', "....#.###.#...."}, {'\'', ".#..#.........."}, {'"', "#.##.#........."}, {'(', "..#.#..#..#...#"},
    {')', "#...#..#..#.#.."}, {'/', "..#..#.#.#..#.."}, {'_', "............###"}, {'=', "...###...###..."},
    {'%', "#.#..#.#.#..#.#"}, {'*', "...#.#.#.#.#..."}, {'<', "..#.#.#...#...#"}, {'>', "#...#...#.#.#.."},
    {'#', "#.####.#.####.#"}, {'$', ".###.#.#.#.###."}, {'&', ".#.#.#.#.#.#.##"}, {'@', "####.####..###."},
    {'[', "##.#..#..#..##."}, {'\\', "#..#...#...#..#"}, {']', ".##..#..#..#.##"}, {'^', ".#.#.#........."},
    {'`', "#...#.........."}, {'{', ".###..#.#.#..##"}, {'|', ".#..#..#..#..#."}, {'}', "##...#.#.#..##."},
    {'~', "...##.#.##....."}, {char(0xA3), ".##.#.###.#.###"},
};

}  // namespace

// The game's name in the system font's glyphs, each pixel a square of the scale, centred; the
// space falls on the picture's centre.
void PaintTitleLetters(zUInt8* rgba, zUInt32 width, zUInt32 height) {
  constexpr const char* kName = "VOID HAUL";
  constexpr zUInt32 kScale = 16;
  constexpr zUInt8 kGold[4] = {242, 209, 66, 255};
  const zUInt32 count = zUInt32(std::strlen(kName));
  const zUInt32 textWidth = (count * 4 - 1) * kScale, textHeight = 5 * kScale;
  if (textWidth > width || textHeight > height) return;
  const zUInt32 left = (width - textWidth) / 2, top = (height - textHeight) / 2;
  for (zUInt32 c = 0; c < count; ++c) {
    const zSSampleGlyph* glyph = nullptr;
    for (const zSSampleGlyph& g : kSystemGlyphs)
      if (g.m_cChar == kName[c]) glyph = &g;
    if (!glyph) continue;
    for (zUInt32 i = 0; i < 15 && glyph->m_pszRows[i]; ++i) {
      if (glyph->m_pszRows[i] != '#') continue;
      const zUInt32 x0 = left + (c * 4 + i % 3) * kScale, y0 = top + i / 3 * kScale;
      for (zUInt32 y = y0; y < y0 + kScale; ++y)
        for (zUInt32 x = x0; x < x0 + kScale; ++x) std::memcpy(rgba + (y * width + x) * 4, kGold, 4);
    }
  }
}

namespace {

constexpr zUInt32 kFontPage = 64;
constexpr zUInt32 kFontCellWidth = 4;
constexpr zUInt32 kFontCellHeight = 6;

// A font's page at a whole glyph scale: each glyph pixel becomes a square of that many. The
// glyphs fill five rows of cells, half the unscaled page's height.
zUInt32 FontPageWidth(zUInt32 scale) { return kFontPage * scale; }
zUInt32 FontPageHeight(zUInt32 scale) { return scale == 1 ? kFontPage : kFontPage / 2 * scale; }

void PaintSystemFont(zUInt8* rgba, zUInt32 scale) {
  const zUInt32 width = FontPageWidth(scale);
  std::memset(rgba, 0, std::size_t(width) * FontPageHeight(scale) * 4);
  zUInt32 cell = 0;
  for (const zSSampleGlyph& glyph : kSystemGlyphs) {
    const zUInt32 x0 = cell % 16 * kFontCellWidth, y0 = cell / 16 * kFontCellHeight + 1;
    const std::size_t n = std::strlen(glyph.m_pszRows);
    for (zUInt32 i = 0; i < 15 && i < n; ++i) {
      if (glyph.m_pszRows[i] != '#') continue;
      for (zUInt32 y = (y0 + i / 3) * scale; y < (y0 + i / 3 + 1) * scale; ++y) {
        zUInt8* p = rgba + (std::size_t(y) * width + (x0 + i % 3) * scale) * 4;
        std::memset(p, 255, std::size_t(scale) * 4);
      }
    }
    ++cell;
  }
}

// The fonts the generator writes: the engine's system font and the game's four glow fonts, which
// stand in with the system font's glyphs on a page of their own until the game's own lettering
// comes.
struct zSSampleFont {
  const char* m_pszArchive;
  const char* m_pszFolder;  // inside the archive, '/' ending; empty for the archive's top
  const char* m_pszName;    // the file name without its ending
  const char* m_pszFace;
  zUInt32 m_uScale = 1;  // of the system font's glyphs
};
const zSSampleFont kFonts[] = {
    {"ui", "", "SystemFont", "Void Haul System"},
    // The loading line's fonts, chosen by the screen's height: letters about as many pixels high
    // as the name says.
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_22", "Void Haul Glow 22", 4},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_25", "Void Haul Glow 25", 4},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_30", "Void Haul Glow 30", 5},
    {"Font", "VoidHaul/Glow/", "VoidHaul_Glow_45", "Void Haul Glow 45", 7},
};

// The HUD's fonts draw the system font's glyphs large enough to read at their screen height: a
// size further down the slots (smaller in the game) one step smaller, and never below two pixels a
// glyph dot, whose letters (10 pixels high) are the smallest that read on an 800 x 600 screen.
zUInt32 HudFontScale(int size, int height) {
  const zUInt32 base = height >= 1440 ? 4 : height >= 1080 ? 3 : 2;
  return size >= 4 && base > 2 ? base - 1 : base;
}

// The HUD's fonts, named after the content library's font slots: style, size, screen height.
struct zSHudFontNames {
  std::vector<std::string> m_asFolders, m_asNames, m_asFaces;
  std::vector<zUInt32> m_auScales;
  zSHudFontNames() {
    for (const char* style : {"Glow", "Rough"})
      for (int size = 1; size <= 5; ++size)
        for (int height : {600, 720, 1080, 1440}) {
          m_asFolders.push_back(std::string("VoidHaul/") + style + "/");
          m_asNames.push_back(std::string("VoidHaul_") + style + "_T" + std::to_string(size) + "_" + std::to_string(height));
          m_asFaces.push_back(std::string("Void Haul ") + style + " T" + std::to_string(size) + " " + std::to_string(height));
          m_auScales.push_back(HudFontScale(size, height));
        }
  }
};

const zSHudFontNames& HudFontNames() {
  static const zSHudFontNames kNames;
  return kNames;
}

const std::vector<zSSampleFont>& SampleFonts() {
  static const std::vector<zSSampleFont> kAll = [] {
    std::vector<zSSampleFont> all(std::begin(kFonts), std::end(kFonts));
    const zSHudFontNames& hud = HudFontNames();
    for (size_t i = 0; i < hud.m_asNames.size(); ++i)
      all.push_back({"Font", hud.m_asFolders[i].c_str(), hud.m_asNames[i].c_str(), hud.m_asFaces[i].c_str(),
                     hud.m_auScales[i]});
    return all;
  }();
  return kAll;
}

// A glyph is three dots wide; the gap after it is half a dot's pixels, at least one: a scaled font
// keeps its letters apart by a thin line rather than a whole dot, so that a short number ("00:00")
// takes the width its box was given for it.
std::string FontText(const zSSampleFont& font) {
  const zUInt32 k = font.m_uScale;
  const auto n = [k](zUInt32 v) { return std::to_string(v * k); };
  std::string chars;
  zUInt32 count = 0, cell = 0;
  auto add = [&](int id, zUInt32 at) {
    chars += "char id=" + std::to_string(id) + " x=" + n(at % 16 * kFontCellWidth) + " y=" +
             n(at / 16 * kFontCellHeight + 1) + " width=" + n(3) + " height=" + n(5) + " xoffset=0 yoffset=" + n(1) +
             " xadvance=" + std::to_string(3 * k + (k + 1) / 2) + " page=0 chnl=15\n";
    ++count;
  };
  for (const zSSampleGlyph& glyph : kSystemGlyphs) {
    add(zUInt8(glyph.m_cChar), cell);
    if (glyph.m_cChar >= 'A' && glyph.m_cChar <= 'Z') add(glyph.m_cChar - 'A' + 'a', cell);
    ++cell;
  }
  return std::string("info face=\"") + font.m_pszFace + "\" size=" + n(6) + " bold=0 italic=0\n" +
         "common lineHeight=" + n(7) + " base=" + n(6) + " scaleW=" + std::to_string(FontPageWidth(k)) +
         " scaleH=" + std::to_string(FontPageHeight(k)) + " pages=1 packed=0\n" + "page id=0 file=\"" +
         font.m_pszName + "_0.png\"\n" + "chars count=" + std::to_string(count) + "\n" + chars;
}

// Inside the archive's folder: "<folder><name><ending>".
std::string FontStream(const zSSampleFont& font, const char* ending) {
  return std::string(font.m_pszFolder) + font.m_pszName + ending;
}

}  // namespace

bool WriteFonts(zSSampleWriter& w) {
  for (const zSSampleFont& font : SampleFonts()) {
    const std::string folder = std::string(font.m_pszArchive) + "/";
    const std::string text = folder + FontStream(font, ".fnt");
    if (!w.MakeFolderOf(text) || !w.WriteText(text, FontText(font), zESampleFileKind::Font)) return false;
    zSRgbaImage image;
    zResizeRgbaImage(FontPageWidth(font.m_uScale), FontPageHeight(font.m_uScale), image);
    PaintSystemFont(image.m_pData, font.m_uScale);
    const std::string page = folder + FontStream(font, "_0.png");
    if (!zSaveImageFile(image, ViewOf(w.Full(page)))) return w.Fail(page, "could not be written");
    w.Record(page, zESampleFileKind::FontPage);
  }
  return true;
}

namespace {

// An archive's stream name: its folders joined by '\'.
std::string StreamName(std::string path) {
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

}  // namespace

bool WriteCookedFontPages(zSSampleWriter& w) {
  for (const zSSampleFont& font : SampleFonts()) {
    const std::string page = StreamName(FontStream(font, "_0.png"));
    if (!WriteCookedTexture(w, font.m_pszArchive, page.c_str(), FontPageWidth(font.m_uScale),
                            FontPageHeight(font.m_uScale),
                            [&](zUInt8* rgba) { PaintSystemFont(rgba, font.m_uScale); }, zTEXTURE_ALPHA_BLEND,
                            zESampleFileKind::CookedFontPage))
      return false;
    // The font's cooked copy is its text, copied by the font's first load.
    std::string cookedFont;
    const std::string text = StreamName(FontStream(font, ".fnt"));
    if (!w.CookedPathOf(font.m_pszArchive, text.c_str(), *zCFont::GetStaticMetaClass(), cookedFont)) return false;
    zCResourceHandle loaded;
    zGetFont(loaded, zCResourceRef(zCStringView::FromSz(font.m_pszArchive), ViewOf(text), zCFont::GetStaticMetaClass()));
    loaded.Release();
    zGetFontManager().PurgeUnusedAll(false);
    zGetTextureManager().PurgeUnusedAll(false);
    if (!zIsFile(ViewOf(w.Full(cookedFont)))) return w.Fail(cookedFont, "could not be written");
    w.Record(cookedFont, zESampleFileKind::CookedFont);
  }
  return true;
}

}  // namespace zsample

using namespace zsample;

std::string zVhHudFontStream(zUInt32 index) {
  const zSHudFontNames& hud = HudFontNames();
  return StreamName(hud.m_asFolders[index] + hud.m_asNames[index] + ".fnt");
}

const char* zSampleGlyphRows(char c) {
  const char wanted = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
  for (const zsample::zSSampleGlyph& glyph : zsample::kSystemGlyphs)
    if (glyph.m_cChar == wanted) return glyph.m_pszRows;
  return nullptr;
}
