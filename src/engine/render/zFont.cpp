/*
 * Loads bitmap fonts: parses the text of a ".fnt" file, finds the page texture that belongs to it
 * and computes the glyphs' texture coordinates. Source load, cooked load and the placeholder all
 * go through LoadFromFnt, because the cooked copy is the same text as the source. Parsing fills
 * two arrays that belong together, the glyphs and a table from character code to glyph index, and
 * a failure clears both. FindGlyph then reads them, trying substitute characters for codes the
 * font lacks.
 */
#include "engine/render/zFont.h"

#include "common/core/zCharApprox.h"
#include "common/core/zLog.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "common/reflection/zLoadReport.h"
#include "engine/render/zTexture.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

zCTResourceManager<zCFont> g_oFontManager;

// Lines are read as a text reader with a 1000-byte buffer reads them: at most 999 bytes, through
// the '\n' when it comes first. A longer line is read in pieces, each counting as a line.
class zCFntLineReader {
 public:
  // The bytes are borrowed and must outlive the reader.
  zCFntLineReader(const zCharA* bytes, zUInt32 size) : m_pBytes(bytes), m_uSize(size) {}
  // False at the end of the bytes.
  bool Next() {
    if (m_uAt >= m_uSize) return false;
    zUInt32 n = 0;
    // The limit leaves one place in the buffer for the terminating zero. A line of 1500 bytes
    // comes out as 999 and then 501, and raises the line number by two.
    while (n < kMaxLine && m_uAt < m_uSize) {
      const zCharA c = m_pBytes[m_uAt++];
      m_acLine[n++] = c;
      if (c == '\n') break;
    }
    m_acLine[n] = 0;
    ++m_uLineNumber;
    return true;
  }
  // Points into the reader's own buffer, so the next call of Next() overwrites the text.
  const char* Line() const { return m_acLine; }
  zUInt32 LineNumber() const { return m_uLineNumber; }

 private:
  static constexpr zUInt32 kMaxLine = 999;
  const zCharA* m_pBytes;
  zUInt32 m_uSize;
  zUInt32 m_uAt = 0;
  zUInt32 m_uLineNumber = 0;
  char m_acLine[kMaxLine + 1] = {};
};

bool StartsWithPageId(const char* line) { return std::strncmp(line, "page id=", 8) == 0; }

// Returns false in every case so that a parser check can report and leave in one statement.
// Clearing both arrays keeps a half-read font from being used; metrics already stored stay as they
// are.
bool FailFnt(zSFontAttributes& attributes, const zCStringView& name, zUInt32 line, const char* what) {
  attributes.m_vChars.Clear();
  attributes.m_vuCharIndices.Clear();
  zReportDamagedLine(name, line, what);
  return false;
}

}  // namespace

void zCFont::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Font"_zl);
  meta->SetIcon("@ui\\font.png"_zl);
  zRegisterResourceFilePattern("*.fnt;*.bft;*.bmf"_zl, meta);
}

bool zCFont::ParseFnt(zSFontAttributes& a, const void* bytes, zUInt32 size, const zCStringView& name) {
  a.m_vChars.Clear();
  a.m_vuCharIndices.Clear();
  zCFntLineReader reader(static_cast<const zCharA*>(bytes), size);
  // The info line has to be there, but its content is not looked at.
  if (!reader.Next()) return FailFnt(a, name, 1, "no info line");
  if (!reader.Next()) return FailFnt(a, name, 2, "no common line");
  int lineHeight = 0, base = 0, width = 0, height = 0, pages = 0;
  // sscanf returns the number of values it stored, so anything but 5 means a missing or misspelt
  // field; further fields on the line are ignored.
  if (std::sscanf(reader.Line(), "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=%d\n", &lineHeight, &base,
                  &width, &height, &pages) != 5)
    return FailFnt(a, name, reader.LineNumber(), "not a complete common line");
  if (!reader.Next() || !StartsWithPageId(reader.Line())) return FailFnt(a, name, 3, "no page line");
  if (!reader.Next()) return FailFnt(a, name, 4, "no chars line");
  // One page line is accepted: the line after it must already be the chars line.
  if (StartsWithPageId(reader.Line())) return FailFnt(a, name, reader.LineNumber(), "more than one page");
  int count = 0;
  if (std::sscanf(reader.Line(), "chars count=%d", &count) != 1 || count < 0)
    return FailFnt(a, name, reader.LineNumber(), "no valid chars count");
  a.m_uLineHeight = zUInt32(lineHeight);
  a.m_uBase = zUInt32(base);
  a.m_uPageWidth = zUInt32(width);
  a.m_uPageHeight = zUInt32(height);
  a.m_uPages = zUInt32(pages);
  // A count larger than the lines that can follow cannot be honoured; refusing it before sizing the
  // array keeps a crafted count from allocating what the file never fills.
  if (zUInt64(count) > size) return FailFnt(a, name, reader.LineNumber(), "chars count beyond the file");
  a.m_vChars.InsertEmpty(0, zUInt(count));
  a.m_vuCharIndices.SetCount(0);
  // The table starts with the codes 0 to 254 marked as having no glyph, so gaps between the listed
  // ids need no care later.
  for (zUInt i = 0; i < 255; ++i) a.m_vuCharIndices.Append(zFONT_NO_GLYPH);
  for (int j = 0; j < count; ++j) {
    int v[9] = {};
    // Exactly as many lines as the count promised are read; whatever follows them in the file is
    // left alone.
    if (!reader.Next() || std::sscanf(reader.Line(),
                                      "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=%d",
                                      &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]) != 9)
      return FailFnt(a, name, reader.LineNumber(), "not a complete char line");
    // Tested before the conversion to unsigned, which would turn -1 into a huge id.
    if (v[0] < 0) return FailFnt(a, name, reader.LineNumber(), "negative char id");
    if (v[0] > zFONT_MAX_CHAR_ID) return FailFnt(a, name, reader.LineNumber(), "char id beyond the last code point");
    const zUInt id = zUInt(v[0]);
    while (id >= a.m_vuCharIndices.GetCount()) a.m_vuCharIndices.Append(zFONT_NO_GLYPH);
    // The table grows just far enough for the id: 300 as the first large id takes it from 255 to
    // 301 entries, with 255 to 299 marked empty. If an id appears twice, the later line wins.
    a.m_vuCharIndices[id] = zUInt32(j);
    zSFontGlyph& g = a.m_vChars[zUInt(j)];
    g.m_fX = zFloat(zUInt32(v[1]));
    g.m_fY = zFloat(zUInt32(v[2]));
    g.m_fWidth = zFloat(zUInt32(v[3]));
    g.m_fHeight = zFloat(zUInt32(v[4]));
    // The two offsets are converted as signed numbers, since a glyph may begin left of the pen or
    // above it.
    g.m_fXOffset = zFloat(v[5]);
    g.m_fYOffset = zFloat(v[6]);
    g.m_fXAdvance = zFloat(zUInt32(v[7]));
    g.m_uPage = zUInt32(v[8]);
  }
  a.m_fScale = 1.0f;
  return true;
}

bool zCFont::LoadFnt(zSFontAttributes& attributes, const zCStringView& path) {
  zCString bytes;
  if (!zReadWholeFile(path, bytes)) {
    attributes.m_vChars.Clear();
    attributes.m_vuCharIndices.Clear();
    zReportDamagedLine(path, 0, "cannot be opened");
    return false;
  }
  return ParseFnt(attributes, bytes.GetText(), bytes.GetLength(), path);
}

zCString zCFont::PageTextureName(const zCStringView& name) {
  std::string text(name.GetText(), name.GetLength());
  const size_t dot = text.rfind('.');
  if (dot == std::string::npos) return zCString(name);
  // The replaced text is the extension with its dot: "a.b.fnt" gives "a.b_0.png", and "x.fnt.fnt"
  // gives "x_0.png_0.png".
  const std::string extension = text.substr(dot);
  std::string result;
  for (size_t at = 0;;) {
    const size_t found = text.find(extension, at);
    if (found == std::string::npos) {
      result.append(text, at, std::string::npos);
      break;
    }
    result.append(text, at, found - at);
    result.append("_0.png");
    // The search goes on in the original text behind the match, so inserted text is not searched
    // again. The extension holds at least the dot, so each turn moves forward.
    at = found + extension.size();
  }
  return zCString(zCStringView(result.data(), zUInt32(result.size())));
}

// The texture is requested before the coordinates are computed, as they need its size. The result
// speaks for the ".fnt" text: once that is parsed, this returns true whatever becomes of the
// texture.
bool zCFont::LoadFromFnt(zCFont& font, const zCStringView& path) {
  if (!LoadFnt(font.m_oAttributes, path)) return false;
  zCResourceRef page;
  page.m_pResourceClass = zCTexture::GetStaticMetaClass();
  const zSArchiveStream* stream = font.m_pStream;
  if (stream && stream->m_pArchive && stream->m_pArchive != zGetDefaultArchive()) {
    page = font.GetRef();
    // Set again because the line above replaced the whole reference with the font's own.
    page.m_pResourceClass = zCTexture::GetStaticMetaClass();
    page.Set(page.m_sArchive, PageTextureName(page.m_sStream));
  } else {
    // A font of the default archive, or one read straight from a file, is found again by its path.
    page.FromText(PageTextureName(stream ? zCStringView(stream->m_sFilePath) : path));
  }
  zGetTexture(font.m_hPageTexture, page, zTEXTURE_UI_FLAGS);
  font.ComputeGlyphUVs();
  return true;
}

// Divides by the loaded texture's size, not by the page size the file states. A glyph at x 64 and
// 32 wide on a 256-pixel page spans 0.25 to 0.375.
void zCFont::ComputeGlyphUVs() {
  const zCTexture* texture = GetPageTexture();
  const zUInt32 w = texture ? zUInt32(texture->GetWidth()) : 0;
  const zUInt32 h = texture ? zUInt32(texture->GetHeight()) : 0;
  for (zSFontGlyph& g : m_oAttributes.m_vChars) {
    g.m_fU0 = g.m_fX / zFloat(w);
    g.m_fV0 = g.m_fY / zFloat(h);
    g.m_fU1 = (g.m_fX + g.m_fWidth) / zFloat(w);
    g.m_fV1 = (g.m_fY + g.m_fHeight) / zFloat(h);
  }
}

// Code 0 ends the search, both as input and as the end of the fallback chain. A table entry
// pointing past the glyph array gives null at once, without trying a fallback.
const zSFontGlyph* zCFont::FindGlyph(zUInt32 code) const {
  const zCTArray<zUInt32>& indices = m_oAttributes.m_vuCharIndices;
  while (code != 0) {
    if (code < indices.GetCount() && indices[code] != zFONT_NO_GLYPH) {
      const zUInt32 index = indices[code];
      return index < m_oAttributes.m_vChars.GetCount() ? &m_oAttributes.m_vChars[index] : nullptr;
    }
    code = zFallbackChar(code);
  }
  return nullptr;
}

zCTexture* zCFont::GetPageTexture() const { return zTextureOf(m_hPageTexture); }

bool zCFont::LoadFromSource() {
  if (!m_pStream) return false;
  return LoadFromFnt(*this, m_pStream->m_sFilePath);
}

// The glyphs come from the cooked path, but when the font has a stream the page texture is still
// looked up by the stream's path or reference, not beside the cooked copy.
bool zCFont::LoadCookedCopy(zSArchiveStream*, const zCString& cookedPath) { return LoadFromFnt(*this, cookedPath); }

// The copy is the source's bytes, written whole or not at all like every cooked copy.
void zCFont::SaveCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) {
  zCString bytes;
  // An existing copy ends the call before the source is read.
  if (!stream || zIsFile(cookedPath) || !zReadWholeFile(stream->m_sFilePath, bytes)) return;
  zWriteCookedBytes(cookedPath, bytes.GetText(), bytes.GetLength());
}

zSz zCFont::GetStandInText() const { return "the system font stands in"; }

void zCFont::MakeDefault() {
  zIResource::MakeDefault();
  const zCResourceRef system = zSystemFontRef();
  zCString path;
  system.GetFilePath(path);
  // When the system font's own file is not there, its cooked copy under the data root is used:
  // "_Cooking/@ui/SystemFont.fnt.Font.gen".
  if (!zIsFile(path)) {
    path = zGetDataRoot();
    path.Append("_Cooking/@"_zl);
    path.Append(system.m_sArchive);
    path.AppendChar('/');
    path.Append(system.m_sStream);
    path.Append(".Font.gen"_zl);
  }
  LoadFromFnt(*this, path);
}

void zCFont::Unload() {
  // Glyphs and index table go together, since the table's numbers refer to places in the glyph
  // array.
  m_oAttributes.m_vChars.Clear();
  m_oAttributes.m_vuCharIndices.Clear();
  m_hPageTexture.Release();
  zIResource::Unload();
}

zIResourceManager& zGetFontManager() { return g_oFontManager; }

void zGetFont(zCResourceHandle& handle, const zCResourceRef& path) {
  zGetResource(path, g_oFontManager, zRESOURCE_DEFAULT_FLAGS, handle);
}

zCResourceRef zSystemFontRef() { return zCResourceRef("ui"_zl, "SystemFont.fnt"_zl, zCFont::GetStaticMetaClass()); }
