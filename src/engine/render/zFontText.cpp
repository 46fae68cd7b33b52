// Text measuring and layout over a loaded font.

#include "common/core/zCharApprox.h"
#include "common/core/zRoutines.h"
#include "common/core/zUtf8.h"
#include "common/math/zTriangleMesh.h"
#include "engine/render/z2dRenderModule.h"
#include "engine/render/zFont.h"

#include <cmath>

namespace {

// Shared by all text layout: each BuildTextQuads call writes from index 0 again, so Draw2dText and
// BuildTextMesh use the quads straight after filling them.
zCTArray<zS2dQuad> g_aTextQuads;

// The byte at i, 0 past the end: a view ends where a C string would have its terminator.
zUInt8 ByteAt(const zCStringView& text, zUInt i) { return i < text.GetLength() ? zUInt8(text.GetText()[i]) : 0; }

// Unscaled; a code with neither a glyph nor a fallback takes no room.
zFloat AdvanceOf(const zCFont& font, zUInt32 code) {
  const zSFontGlyph* g = font.FindGlyph(code);
  return g ? g->m_fXAdvance : 0.0f;
}

// Layout looks further when a glyph does not move the pen: a zero-advance entry is not a glyph to
// lay out.
const zSFontGlyph* FindLayoutGlyph(const zCFont& font, zUInt32 code) {
  // Unlike FindGlyph, this also moves on to the fallback when the table entry lies outside the
  // glyph array.
  const zSFontAttributes& a = font.m_oAttributes;
  while (code != 0) {
    if (code < a.m_vuCharIndices.GetCount() && a.m_vuCharIndices[code] != zFONT_NO_GLYPH &&
        a.m_vuCharIndices[code] < a.m_vChars.GetCount() && a.m_vChars[a.m_vuCharIndices[code]].m_fXAdvance != 0.0f)
      return &a.m_vChars[a.m_vuCharIndices[code]];
    code = zFallbackChar(code);
  }
  return nullptr;
}

}  // namespace

zCTArray<zS2dQuad>& zGetTextQuads() { return g_aTextQuads; }

// Adds up advances per line and keeps the widest. The end of the text counts as a line end, so
// with a byte count of -1 an empty text is one line high and "ab\nc" is two.
void zCFont::GetTextSize(const zCStringView& text, const zCFont& font, zCVec2& size, zFloat scale, zInt byteCount) {
  zUInt32 lines = 0;
  zFloat line = 0.0f, widest = 0.0f;
  for (zUInt i = 0; byteCount < 0 || zInt(i) < byteCount; ++i) {
    const zUInt8 c = ByteAt(text, i);
    if (c == '\n' || c == 0) {
      ++lines;
      widest = std::fmax(widest, line);
      line = 0.0f;
      if (c == 0) break;
      continue;
    }
    if (c == '\r') continue;
    line += AdvanceOf(font, c);
  }
  // Takes in a line that the byte count cut off before its end.
  widest = std::fmax(widest, line);
  size = zCVec2(widest * scale, zFloat(lines) * zFloat(font.m_oAttributes.m_uLineHeight) * scale);
}

zCInt2 zCFont::GetTextSizeInt(const zCStringView& text, const zCFont& font, zFloat scale, zInt byteCount) {
  zCVec2 size;
  GetTextSize(text, font, size, scale, byteCount);
  return zCInt2(zSaturateToInt32(size.m_fX), zSaturateToInt32(size.m_fY));
}

// Decodes the text first and measures code points, so a character of several bytes counts once.
// Line breaks get no special treatment here: the whole text is measured as a single line. Decoding
// failures are not reported to the caller.
zInt zCFont::GetUtf8TextWidth(const zCFont& font, const zCStringView& text, zFloat scale) {
  zCString bytes(text);
  zCStringW decoded;
  zInt firstFailure = -1, failures = 0;
  zDecodeUtf8(bytes.GetText(), zCharW(0), firstFailure, failures, decoded);
  zFloat width = 0.0f;
  for (zUInt32 i = 0; i < decoded.GetLength(); ++i) width += AdvanceOf(font, zUInt32(decoded.GetText()[i]));
  return zSaturateToInt32(width * scale);
}

// Not scaled: "a\nb" with a line height of 20 gives 40.
zFloat zCFont::GetTextHeight(const zCStringView& text, const zCFont& font) {
  zUInt32 breaks = 0;
  for (zUInt i = 0; ByteAt(text, i) != 0; ++i) breaks += ByteAt(text, i) == '\n';
  return zFloat(breaks + 1) * zFloat(font.m_oAttributes.m_uLineHeight);
}

// Counts the bytes of the first line that fit, a full fit included. With advances of 10, a width
// of 25 and a scale of 1 the result is 2; a width below 1 gives 0.
zUInt zCFont::GetFittingLength(const zCStringView& text, const zCFont& font, zFloat width, zFloat scale) {
  if (width < 1.0f) return 0;
  zFloat sum = 0.0f;
  zUInt i = 0;
  for (; ByteAt(text, i) != 0 && ByteAt(text, i) != '\n'; ++i) {
    const zFloat next = sum + AdvanceOf(font, ByteAt(text, i)) * scale;
    if (next > width) break;
    sum = next;
  }
  return i;
}

// First finds the line from y, then walks along it until the advances pass x. The result is -1
// when the text ends before that; right of an earlier line it is the index of that line's '\n'.
zInt zCFont::GetCharIndexAt(const zCStringView& text, const zCFont& font, const zCInt2& point, zFloat scale) {
  const zInt height = zSaturateToInt32(zFloat(font.m_oAttributes.m_uLineHeight) * scale);
  const zUInt32 step = height > 0 ? zUInt32(height) : 0;
  // A font without line height has one line.
  const zUInt32 lineIndex = step != 0 ? zUInt32(point.m_iY) / step : 0;
  zUInt i = 0;
  // i also moves past the counted '\n', so it ends on the first byte of the wanted line.
  for (zUInt32 skipped = 0; skipped < lineIndex; ++i) {
    if (ByteAt(text, i) == 0) return -1;
    if (ByteAt(text, i) == '\n') ++skipped;
  }
  if (point.m_iX < 1) return zInt(i);
  zInt64 sum = 0;
  for (;; ++i) {
    const zUInt8 c = ByteAt(text, i);
    if (c == 0) return -1;
    if (c == '\n') return zInt(i);
    sum += zSaturateToInt32(AdvanceOf(font, c));
    if (sum > point.m_iX) return zInt(i);
  }
}

// Fills work byte by byte and moves it to result as a line when a '\n' comes or it has grown wider
// than the box. Lines are added until their height passes the box, and the remaining text is
// dropped.
void zCFont::WrapText(const zCFont& font, zCString& result, const zCStringView& text, zCString& work,
                      const zCVec2& box, zFloat scale) {
  const zFloat lineStep = zFloat(font.m_oAttributes.m_uLineHeight) * scale;
  zCVec2 size;
  GetTextSize(text, font, size, scale, -1);
  // A font without line height would never fill the box: its text stays as it is.
  if (zFloat(zSaturateToInt32(size.m_fX)) <= box.m_fX || box.m_fY <= 0.0f || zFloat(zSaturateToInt32(box.m_fY)) <= lineStep ||
      lineStep <= 0.0f) {
    result = zCString(text);
    return;
  }
  result.Clear();
  work.Clear();
  zFloat used = 0.0f;
  zUInt end = 0;
  while (ByteAt(text, end) != 0) ++end;
  for (zUInt pos = 0;; ++pos) {
    const zUInt8 c = ByteAt(text, pos);
    if (c == '\r') continue;
    bool emit = c == '\n';
    if (c != '\n') {
      // work is measured before the current byte joins it, so an overflow shows one step late and
      // has to be taken back below.
      GetTextSize(work, font, size, scale, -1);
      if (size.m_fX > box.m_fX) {
        const zUInt32 length = work.GetLength();
        zUInt32 i = 1;
        while (i < length && work.GetText()[length - i] != ' ') ++i;
        // Without a space to break at, only the last byte is taken back and the word is split
        // there.
        if (i >= length) i = 1;
        if (i <= pos) {
          // Dropped bytes are read again for the next line. With "hello wor" in work and pos at 9,
          // i is 4: work becomes "hello" and pos returns to 5, the space.
          work.DropEnd(i);
          pos -= i;
        }
        emit = true;
      }
    }
    if (emit) {
      if (result.GetLength() != 0) result.AppendChar('\n');
      result.Append(work);
      work.Clear();
      used += lineStep;
      if (used > box.m_fY) return;
    }
    // Tested after the wrap, which may have moved pos back from the end to bytes that still need a
    // line.
    if (pos >= end) break;
    const zUInt8 b = ByteAt(text, pos);
    // Spaces at the start of a line are left out, among them the one the line was broken at.
    if (b != '\n' && !(b == ' ' && work.GetLength() == 0)) work.AppendChar(zCharA(b));
  }
  if (work.GetLength() != 0 && used < box.m_fY) {
    if (result.GetLength() != 0) result.AppendChar('\n');
    result.Append(work);
  }
}

// Places one quad per visible byte, moving the pen by the advance. When the pen passes the maximum
// width, the unfinished word is taken back, the finished line's words are spread out, and layout
// resumes after the space. Lines ended by '\n' or by the end of the text are not spread.
void zCFont::BuildTextQuads(const zCFont& font, const zCStringView& text, zUInt& quadCount, zFloat startX,
                            zFloat startY, const zCColor& colour, zFloat scale, zFloat maxWidth) {
  zCTArray<zS2dQuad>& quads = g_aTextQuads;
  // A byte yields at most one quad, so the text's length is enough room.
  if (quads.GetCount() < text.GetLength()) quads.SetCount(text.GetLength());
  const zFloat lineStep = zFloat(font.m_oAttributes.m_uLineHeight) * scale;
  zFloat x = startX, y = startY;
  zUInt count = 0, gaps = 0, lineStart = 0;
  for (zUInt i = 0; ByteAt(text, i) != 0; ++i) {
    const zUInt8 c = ByteAt(text, i);
    if (c == '\r') continue;
    if (c == '\n') {
      y += lineStep;
      x = startX;
      gaps = 0;
      lineStart = i + 1;
      continue;
    }
    // A run of spaces counts as one gap, which matches how the spreading below treats it.
    if (c == ' ' && (i == 0 || ByteAt(text, i - 1) != ' ')) ++gaps;
    const zSFontGlyph* g = FindLayoutGlyph(font, c);
    if (!g || g->m_fXAdvance <= 0.0f) continue;
    zS2dQuad& q = quads[count++];
    // Corner order is top left, top right, bottom right, bottom left; BuildTextMesh relies on it.
    const zFloat uv[8] = {g->m_fU0, g->m_fV0, g->m_fU1, g->m_fV0, g->m_fU1, g->m_fV1, g->m_fU0, g->m_fV1};
    for (int k = 0; k < 8; ++k) q.m_afUv[k] = uv[k];
    q.m_fX0 = x + g->m_fXOffset * scale;
    q.m_fY0 = y + g->m_fYOffset * scale;
    q.m_fX1 = q.m_fX0 + g->m_fWidth * scale;
    q.m_fY1 = q.m_fY0 + g->m_fHeight * scale;
    q.m_cColor = colour;
    x += g->m_fXAdvance * scale;
    if (maxWidth == -1.0f || !(x - startX > maxWidth)) continue;
    zUInt breakAt = i;
    if (c != ' ') {
      // The space before the word; a word that began the line has none and stays whole on it until
      // the next space.
      zUInt s = i;
      while (s > lineStart && ByteAt(text, s) != ' ') --s;
      if (s == lineStart) continue;
      for (zUInt k = i; k > s && count > 0; --k) {
        --count;
        x -= quads[count].m_fX1 - quads[count].m_fX0;
      }
      breakAt = s;
    }
    if (gaps != 0) {
      // With a width of 200, 170 used and 3 gaps the share is 10: what follows the first gap moves
      // by 10, what follows the second by 20.
      const zFloat share = (maxWidth - (x - startX)) / zFloat(gaps);
      zFloat offset = 0.0f;
      for (zUInt k = lineStart; k < breakAt; ++k) {
        // With one quad per byte the last quad belongs to breakAt, so the quad of byte k lies
        // breakAt - k places before it.
        const zUInt back = breakAt - k;
        if (back < count) {
          zS2dQuad& m = quads[count - 1 - back];
          m.m_fX0 += offset;
          m.m_fX1 += offset;
        }
        if (ByteAt(text, k) == ' ') {
          while (k + 1 < breakAt && ByteAt(text, k + 1) == ' ') ++k;
          offset += share;
        }
      }
    }
    y += lineStep;
    x = startX;
    gaps = 0;
    lineStart = breakAt;
    // The loop's own step then skips the space, so the new line starts with the word.
    i = breakAt;
  }
  quadCount = count;
}

void zCFont::Draw2dText(const zCFont& font, const zCStringView& text, const zCVec2& position, const zCColor& colour,
                        zFloat scale, zFloat maxWidth) {
  zUInt count = 0;
  BuildTextQuads(font, text, count, position.m_fX, position.m_fY, colour, scale, maxWidth);
  zI2dRenderModule* module = zGet2dRenderModule();
  if (count != 0 && module) module->DrawTexturedQuads(font.GetPageTexture(), g_aTextQuads.GetItems(), count, true);
}

void zCFont::BuildTextMesh(const zCFont& font, zSTriangleMesh& mesh, const zCStringView& text, const zCColor& colour,
                           zFloat startY, zFloat scale, zFloat maxWidth) {
  // Cleared before the layout, so a text without visible glyphs leaves an empty mesh, not the
  // former one.
  zSTriangleMesh::ClearGeometry(mesh);
  zUInt count = 0;
  BuildTextQuads(font, text, count, 0.0f, startY, colour, scale, maxWidth);
  if (count == 0) return;
  zSVertex* v = zSTriangleMesh::AddQuads(count, mesh);
  for (zUInt i = 0; i < count; ++i, v += 4) {
    const zS2dQuad& q = g_aTextQuads[i];
    const zFloat u0 = q.m_afUv[0], v0 = q.m_afUv[1], u1 = q.m_afUv[4], v1 = q.m_afUv[5];
    // Layout y grows downwards and mesh y upwards, hence the minus sign on each y.
    v[0].m_v3Position = zCVec3(q.m_fX0, -q.m_fY0, 0.0f);
    v[0].m_v2TexCoord = zCVec2(u0, v0);
    v[1].m_v3Position = zCVec3(q.m_fX1, -q.m_fY0, 0.0f);
    v[1].m_v2TexCoord = zCVec2(u1, v0);
    v[2].m_v3Position = zCVec3(q.m_fX1, -q.m_fY1, 0.0f);
    v[2].m_v2TexCoord = zCVec2(u1, v1);
    v[3].m_v3Position = zCVec3(q.m_fX0, -q.m_fY1, 0.0f);
    v[3].m_v2TexCoord = zCVec2(u0, v1);
    for (int k = 0; k < 4; ++k) {
      v[k].m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
      v[k].m_oColor = colour;
    }
  }
}
