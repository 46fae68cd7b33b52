#pragma once
// Bitmap fonts: a text ".fnt" file in the BMFont layout giving the line metrics and, per character,
// the glyph's rectangle on one page texture ("<name>_0.png" beside the file), its drawing offset and
// its advance. The same class measures text and lays it out as textured quads for the 2D module and
// for 3D text meshes.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "engine/render/z2dQuad.h"

class zSTriangleMesh;
class zCTexture;

// One glyph: its pixel rectangle on the page, where it is drawn from the pen, how far the pen moves,
// and the rectangle in texture coordinates once the page's size is known.
struct zSFontGlyph {
  zFloat m_fX = 0.0f;
  zFloat m_fY = 0.0f;
  zFloat m_fWidth = 0.0f;
  zFloat m_fHeight = 0.0f;
  zFloat m_fXOffset = 0.0f;
  zFloat m_fYOffset = 0.0f;
  zFloat m_fXAdvance = 0.0f;
  zUInt32 m_uPage = 0;
  zFloat m_fU0 = 0.0f;
  zFloat m_fV0 = 0.0f;
  zFloat m_fU1 = 0.0f;
  zFloat m_fV1 = 0.0f;
};

// Code points without a glyph in the index table.
inline constexpr zUInt32 zFONT_NO_GLYPH = 0xFFFFFFFFu;
// Ids beyond the last code point are refused: the index table grows to the largest id, and a
// crafted file must not ask for gigabytes.
inline constexpr zInt32 zFONT_MAX_CHAR_ID = 0x10FFFF;

// Everything a ".fnt" file says.
struct zSFontAttributes {
  zFloat m_fScale = 1.0f;
  zUInt32 m_uBase = 0;
  zUInt32 m_uLineHeight = 0;
  zUInt32 m_uPageWidth = 0;
  zUInt32 m_uPageHeight = 0;
  zUInt32 m_uPages = 0;
  zCTArray<zSFontGlyph> m_vChars;
  zCTArray<zUInt32> m_vuCharIndices;
};

class zCFont : public zIResource {
  Z_REFLECT_OBJECT(zCFont, zIResource, 0x1662, concrete)

 public:
  // Label "Font", icon, the ".fnt" file patterns.
  static void StaticConstructor(zCMetaClass* meta);

  zCFont() = default;

  // Reads the text of a ".fnt" file held in memory. Any failure clears what was read and reports
  // one line naming the file and the line; true on success.
  static bool ParseFnt(zSFontAttributes& attributes, const void* bytes, zUInt32 size, const zCStringView& name);
  // The same from a file.
  static bool LoadFnt(zSFontAttributes& attributes, const zCStringView& path);
  // The file, then its page texture, then the glyphs' texture coordinates.
  static bool LoadFromFnt(zCFont& font, const zCStringView& path);
  // The page texture's name: every occurrence of the text from the last '.' to the end replaced by
  // "_0.png" (a name without '.' stays as it is).
  static zCString PageTextureName(const zCStringView& name);
  void ComputeGlyphUVs();
  // The glyph of a code, walking the fallback chain while the font lacks one; null when it ends.
  const zSFontGlyph* FindGlyph(zUInt32 code) const;

  bool LoadFromSource() override;
  // Loads the system font into the placeholder.
  void MakeDefault() override;
  void Unload() override;
  bool UsesCookedCopy() const override { return true; }
  // The cooked copy is the ".fnt" text itself, copied byte for byte once and never replaced.
  bool LoadCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  void SaveCookedCopy(zSArchiveStream* stream, const zCString& cookedPath) override;
  zSz GetStandInText() const override;
  bool StartWatching() override { return true; }
  bool StopWatching() override { return true; }

  zCTexture* GetPageTexture() const;

  // Text measuring and layout; the text's bytes are the character codes (see GetUtf8TextWidth).
  // Width and height of a block: the widest line and the line count, both times the scale. A byte
  // count of -1 walks to the terminating zero.
  static void GetTextSize(const zCStringView& text, const zCFont& font, zCVec2& size, zFloat scale, zInt byteCount);
  static zCInt2 GetTextSizeInt(const zCStringView& text, const zCFont& font, zFloat scale, zInt byteCount);
  static zInt GetUtf8TextWidth(const zCFont& font, const zCStringView& text, zFloat scale);
  static zFloat GetTextHeight(const zCStringView& text, const zCFont& font);
  static zUInt GetFittingLength(const zCStringView& text, const zCFont& font, zFloat width, zFloat scale);
  static zInt GetCharIndexAt(const zCStringView& text, const zCFont& font, const zCInt2& point, zFloat scale);
  // The text with line breaks inserted so that it fits the box; work is scratch space for the line.
  static void WrapText(const zCFont& font, zCString& result, const zCStringView& text, zCString& work,
                       const zCVec2& box, zFloat scale);
  // Lays the text out into zGetTextQuads() from index 0; a maximum width of -1 never wraps.
  static void BuildTextQuads(const zCFont& font, const zCStringView& text, zUInt& quadCount, zFloat startX,
                             zFloat startY, const zCColor& colour, zFloat scale, zFloat maxWidth);
  static void Draw2dText(const zCFont& font, const zCStringView& text, const zCVec2& position, const zCColor& colour,
                         zFloat scale, zFloat maxWidth);
  static void BuildTextMesh(const zCFont& font, zSTriangleMesh& mesh, const zCStringView& text, const zCColor& colour,
                            zFloat startY, zFloat scale, zFloat maxWidth);

  zCResourceHandle m_hPageTexture;
  zSFontAttributes m_oAttributes;
};

// The one quad scratch array every text layout writes into; it only grows.
zCTArray<zS2dQuad>& zGetTextQuads();

// The font at the path, found or loaded with the default options word.
void zGetFont(zCResourceHandle& handle, const zCResourceRef& path);
zIResourceManager& zGetFontManager();
// The engine's system font reference, {"ui", "SystemFont.fnt"}.
zCResourceRef zSystemFontRef();

inline zCFont* zFontOf(const zCResourceHandle& handle) { return static_cast<zCFont*>(handle.Peek()); }
