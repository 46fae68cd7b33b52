// Bitmap font files read from memory. A font that reads also lays out and wraps the input's own
// bytes as text, so that glyph metrics from the file reach the layout code.
#include "zFuzzSupport.h"

#include "engine/render/zFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zCFont font;
  if (!zCFont::ParseFnt(font.m_oAttributes, data, zUInt32(size), "fuzz.fnt"_zl)) return 0;
  const zCStringView text(reinterpret_cast<const zCharA*>(data), zUInt32(size < 512 ? size : 512));
  zCVec2 measured;
  zCFont::GetTextSize(text, font, measured, 1.0f, -1);
  zCString wrapped, work;
  zCFont::WrapText(font, wrapped, text, work, zCVec2(64.0f, 48.0f), 1.0f);
  zUInt quads = 0;
  zCFont::BuildTextQuads(font, text, quads, 0.0f, 0.0f, zCColor(), 1.0f, 40.0f);
  zCFont::GetCharIndexAt(text, font, zCInt2(30, 20), 1.0f);
  return 0;
}
