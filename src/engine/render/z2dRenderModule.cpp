/*
 * Reduces 2D drawing to a few primitives of the module: outlines become DrawLine calls, frames and
 * textures become zS2dQuad records for DrawTexturedQuads, and text is measured, wrapped and drawn
 * by zCFont. The free functions that take a zS2dDrawContext work through the context's module and
 * draw nothing when it has none. Most of them first turn context units into screen units with
 * ToScreen, ToScreenSize and m_fScale, and the integer overloads convert their points and join the
 * float path. The current module is kept in one global, set and cleared by the module's
 * constructor and destructor.
 */
#include "engine/render/z2dRenderModule.h"

#include "engine/render/zFont.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zTexture.h"

#include <cmath>

namespace {

// Not owned: it points at the module constructed last and is null once that one is destroyed.
zI2dRenderModule* g_p2dRenderModule = nullptr;

// The result is still null when there is no render module or its default font does not resolve, so
// callers test it before drawing.
const zCFont* FontOrDefault(const zCFont* font) {
  if (font) return font;
  zIRenderModule* module = zGetRenderModule();
  return module ? zFontOf(module->m_hDefaultFont) : nullptr;
}

}  // namespace

zI2dRenderModule* zGet2dRenderModule() { return g_p2dRenderModule; }

zI2dRenderModule::zI2dRenderModule() { g_p2dRenderModule = this; }

zI2dRenderModule::~zI2dRenderModule() {
  // A module constructed later may have taken the global over, and destroying the older one must
  // not clear it.
  if (g_p2dRenderModule == this) g_p2dRenderModule = nullptr;
}

void zI2dRenderModule::FillRect(const zCVec2& position, const zCVec2& size, const zCColor& colour) {
  // Four equal corner colours leave nothing to blend, so the gradient fill also serves as the flat
  // one.
  const zCColor colours[4] = {colour, colour, colour, colour};
  FillRectGradient(position, size, colours);
}

void zI2dRenderModule::DrawRect(const zCVec2& p, const zCVec2& s, zFloat width, const zCColor& colour) {
  // The corners run clockwise from the top left with y pointing down, so the four lines close the
  // outline. Position (10, 20) with size (30, 40) gives (10, 20), (40, 20), (40, 60) and (10, 60).
  const zCVec2 a = p, b(p.m_fX + s.m_fX, p.m_fY), c(p.m_fX + s.m_fX, p.m_fY + s.m_fY), d(p.m_fX, p.m_fY + s.m_fY);
  DrawLine(a, b, width, colour);
  DrawLine(b, c, width, colour);
  DrawLine(c, d, width, colour);
  DrawLine(d, a, width, colour);
}

void zI2dRenderModule::DrawPolylineScaled(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour,
                                          const zCVec2& scale, const zCVec2& offset) {
  // Each pass draws the segment that ends at point i, so a count of 0 or 1 draws nothing and the
  // last point is not joined back to the first.
  for (zUInt i = 1; i < count; ++i) {
    // The scale is applied before the offset, so the offset is in output units: coordinate 3 with
    // scale 2 and offset 10 lands at 16.
    const zCVec2 a(points[i - 1].m_fX * scale.m_fX + offset.m_fX, points[i - 1].m_fY * scale.m_fY + offset.m_fY);
    const zCVec2 b(points[i].m_fX * scale.m_fX + offset.m_fX, points[i].m_fY * scale.m_fY + offset.m_fY);
    DrawLine(a, b, width, colour);
  }
}

void zI2dRenderModule::DrawPolyline(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour) {
  // A closed outline needs its first point repeated at the end.
  for (zUInt i = 1; i < count; ++i) DrawLine(points[i - 1], points[i], width, colour);
}

void zI2dRenderModule::DrawArrow(const zCVec2& from, const zCVec2& to, zFloat headSize, zFloat width,
                                 const zCColor& colour) {
  DrawLine(from, to, width, colour);
  zCVec2 h(to.m_fX - from.m_fX, to.m_fY - from.m_fY);
  const zFloat length = std::sqrt(h.m_fX * h.m_fX + h.m_fY * h.m_fY);
  // For a shaft of almost no length the division would blow up. The vector then keeps its tiny
  // length and the head collapses onto the tip.
  if (length > 0.0001f) {
    // Stretches h to twice the head size along the shaft. From (0, 0) to (10, 0) with headSize 3,
    // k is 0.6 and h becomes (6, 0).
    const zFloat k = 2.0f * headSize / length;
    h = zCVec2(h.m_fX * k, h.m_fY * k);
  }
  // A quarter turn of h at half its length, so each barb ends two head sizes back and one to the
  // side. In the same example n is (0, -3) and the barbs end at (4, -3) and (4, 3).
  const zCVec2 n(h.m_fY / 2.0f, -h.m_fX / 2.0f);
  DrawLine(to, zCVec2(to.m_fX - h.m_fX + n.m_fX, to.m_fY - h.m_fY + n.m_fY), width, colour);
  DrawLine(to, zCVec2(to.m_fX - h.m_fX - n.m_fX, to.m_fY - h.m_fY - n.m_fY), width, colour);
}

void zI2dRenderModule::DrawFrame(zCTexture* texture, const zCVec2& p, const zCVec2& s, const zCColor& colour) {
  // A new quad's texture coordinates already span the whole texture, so only the rectangle and the
  // colour need filling in.
  zS2dQuad quad;
  quad.m_fX0 = p.m_fX;
  quad.m_fY0 = p.m_fY;
  quad.m_fX1 = p.m_fX + s.m_fX;
  quad.m_fY1 = p.m_fY + s.m_fY;
  quad.m_cColor = colour;
  DrawTexturedQuads(texture, &quad, 1, true);
}

void zI2dRenderModule::DrawFrameEx(zCTexture* texture, const zCVec2& p, const zCVec2& s, zFloat border,
                                   const zCColor& colour) {
  // The cuts below are worked out from the width and height, so a texture that has no size yet
  // cannot be drawn this way.
  if (!texture || !texture->HasSize() || texture->GetWidth() == 0 || texture->GetHeight() == 0) return;
  const zFloat w = zFloat(texture->GetWidth()), h = zFloat(texture->GetHeight());
  // Each entry holds one x cut and one y cut. A 64 by 64 texture with border 8 is cut at 0, 8, 56
  // and 64 on both axes.
  const zCVec2 texels[4] = {zCVec2(0.0f, 0.0f), zCVec2(border, border), zCVec2(w - border, h - border), zCVec2(w, h)};
  // Capping at half the size keeps the two inner cuts from crossing. For a width of 10 and border
  // 8, bx is 5: the middle column has no width and the side patches are squeezed from 8 texels
  // into 5 units.
  const zFloat bx = std::fmin(border, s.m_fX / 2.0f), by = std::fmin(border, s.m_fY / 2.0f);
  const zCVec2 corners[4] = {p, zCVec2(p.m_fX + bx, p.m_fY + by),
                             zCVec2(p.m_fX + s.m_fX - bx, p.m_fY + s.m_fY - by),
                             zCVec2(p.m_fX + s.m_fX, p.m_fY + s.m_fY)};
  DrawFrameEx(texture, texels, corners, colour);
}

void zI2dRenderModule::DrawFrame(zCTexture* texture, const zCVec2 (&texels)[4], const zCVec2& corner1,
                                 const zCVec2& corner2, const zCColor& colour) {
  // The drawn borders take their widths from the texel cuts, one unit per texel, and may differ
  // from side to side. Cuts at 0, 8, 56 and 64 between x 100 and 200 give 100, 108, 192 and 200.
  // Nothing caps them here, so the rectangle has to be at least as large as both borders together.
  const zCVec2 corners[4] = {
      corner1,
      zCVec2(corner1.m_fX + texels[1].m_fX - texels[0].m_fX, corner1.m_fY + texels[1].m_fY - texels[0].m_fY),
      zCVec2(corner2.m_fX - (texels[3].m_fX - texels[2].m_fX), corner2.m_fY - (texels[3].m_fY - texels[2].m_fY)),
      corner2};
  DrawFrameEx(texture, texels, corners, colour);
}

void zI2dRenderModule::DrawFrameEx(zCTexture* texture, const zCVec2 (&texels)[4], const zCVec2 (&corners)[4],
                                   const zCColor& colour) {
  if (!texture) return;
  zS2dQuad quads[9];
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      // Cell (row, col) lies between cuts col and col + 1 across and cuts row and row + 1 down,
      // the same indices on screen and in the texture. That is why both arrays need four entries
      // in the same order.
      zS2dQuad& q = quads[row * 3 + col];
      q.m_fX0 = corners[col].m_fX;
      q.m_fX1 = corners[col + 1].m_fX;
      q.m_fY0 = corners[row].m_fY;
      q.m_fY1 = corners[row + 1].m_fY;
      const zFloat u0 = texels[col].m_fX * texture->m_fInvWidth, u1 = texels[col + 1].m_fX * texture->m_fInvWidth;
      const zFloat v0 = texels[row].m_fY * texture->m_fInvHeight, v1 = texels[row + 1].m_fY * texture->m_fInvHeight;
      const zFloat uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
      for (int k = 0; k < 8; ++k) q.m_afUv[k] = uv[k];
      q.m_cColor = colour;
    }
  }
  // All nine patches go in one call, since they share the texture.
  DrawTexturedQuads(texture, quads, 9, true);
}

void zI2dRenderModule::DrawText(const zCFont* font, const zCStringView& text, const zCVec2& position,
                                const zCColor& colour, zFloat scale) {
  const zCFont* f = FontOrDefault(font);
  if (f) zCFont::Draw2dText(*f, text, position, colour, scale, -1.0f);
}

void zI2dRenderModule::DrawTextBox(const zCFont* font, const zCStringView& text, const zCVec2& min, const zCVec2& max,
                                   const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap) {
  const zCFont* f = FontOrDefault(font);
  if (f) zDrawTextInRect(*this, *f, text, min, max, colour, scale, hAlign, vAlign, wrap);
}

// Returns the top-left point at which the text is to be drawn. Text larger than the rectangle is
// not clipped or shrunk, so a centred or right-aligned origin can lie left of min. An alignment
// value that matches no case falls back to left or top.
zCVec2 zTextInRectOrigin(const zCFont& font, const zCStringView& text, const zCVec2& min, const zCVec2& max,
                         zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap) {
  zCVec2 size;
  zCFont::GetTextSize(text, font, size, scale, -1);
  // Wrapping overrides the caller's horizontal alignment: the block starts at the left edge.
  if (wrap) hAlign = zTEXT_ALIGN_LEFT;
  zFloat x = min.m_fX, y = min.m_fY;
  // Between x 100 and 300, text 50 wide starts at 175 when centred and at 250 when right-aligned.
  if (hAlign == zTEXT_ALIGN_CENTRE) x = min.m_fX + (max.m_fX - min.m_fX - size.m_fX) / 2.0f;
  else if (hAlign == zTEXT_ALIGN_RIGHT) x = max.m_fX - size.m_fX;
  if (vAlign == zTEXT_ALIGN_MIDDLE) {
    y = min.m_fY + (max.m_fY - min.m_fY - size.m_fY) / 2.0f;
  } else if (vAlign == zTEXT_ALIGN_BOTTOM) {
    // The part of the line below the base, in drawn units: line height 20, base 16 and scale 2
    // give 8. Both values become floats before the subtraction, so the difference may go negative.
    const zFloat descent =
        (zFloat(font.m_oAttributes.m_uLineHeight) - zFloat(font.m_oAttributes.m_uBase)) * scale;
    // Bottom alignment lifts the text by this amount on top of its measured height.
    y = max.m_fY - size.m_fY - descent;
  }
  return zCVec2(x, y);
}

void zDrawTextInRect(zI2dRenderModule& module, const zCFont& font, const zCStringView& text, const zCVec2& min,
                     const zCVec2& max, const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign,
                     bool wrap) {
  (void)module;
  if (text.GetLength() == 0) return;
  // The view in shown may point into wrapped, so wrapped has to outlive the block below and last
  // until the text is drawn.
  zCString wrapped, work;
  zCStringView shown = text;
  if (wrap) {
    zCFont::WrapText(font, wrapped, text, work, zCVec2(max.m_fX - min.m_fX, max.m_fY - min.m_fY), scale);
    shown = wrapped;
  }
  // Measures the wrapped text rather than the input, because the added line breaks change the
  // height that vertical alignment depends on.
  const zCVec2 origin = zTextInRectOrigin(font, shown, min, max, scale, hAlign, vAlign, wrap);
  zCFont::Draw2dText(font, shown, origin, colour, scale, -1.0f);
}

// ---------------------------------------------------------------------------------------------------
// Context shapes and text

namespace {

zCVec2 ContextPoint(const zCInt2& p) { return zCVec2(zFloat(p.m_iX), zFloat(p.m_iY)); }

}  // namespace

void zDraw2dLineF(const zS2dDrawContext& context, const zCVec2& from, const zCVec2& to, zFloat width,
                  const zCColor& colour) {
  // The ends are mapped as points, but the width is a plain length and takes only the scale: width
  // 1.5 at scale 2 is drawn 3 wide.
  if (context.m_pModule)
    context.m_pModule->DrawLine(context.ToScreen(from), context.ToScreen(to), context.m_fScale * width, colour);
}

void zDraw2dLine(const zS2dDrawContext& context, const zCInt2& from, const zCInt2& to, zFloat width,
                 const zCColor& colour) {
  zDraw2dLineF(context, ContextPoint(from), ContextPoint(to), width, colour);
}

void zFill2dGradientRect(const zS2dDrawContext& context, const zCInt2& position, const zCInt2& size,
                         const zCColor (&colours)[4]) {
  // Position and size go through different mappings, because a size is an extent and not a point;
  // the two must not be swapped.
  if (context.m_pModule)
    context.m_pModule->FillGradientRect(context.ToScreen(ContextPoint(position)),
                                        context.ToScreenSize(ContextPoint(size)), colours);
}

void zFill2dRectF(const zS2dDrawContext& context, const zCVec2& position, const zCVec2& size, const zCColor& colour) {
  if (context.m_pModule) context.m_pModule->FillRect(context.ToScreen(position), context.ToScreenSize(size), colour);
}

void zFill2dRect(const zS2dDrawContext& context, const zCInt2& position, const zCInt2& size, const zCColor& colour) {
  zFill2dRectF(context, ContextPoint(position), ContextPoint(size), colour);
}

void zDraw2dRectF(const zS2dDrawContext& context, const zCVec2& position, const zCVec2& size, zFloat width,
                  const zCColor& colour) {
  if (context.m_pModule)
    context.m_pModule->DrawRect(context.ToScreen(position), context.ToScreenSize(size), context.m_fScale * width,
                                colour);
}

void zDraw2dRect(const zS2dDrawContext& context, const zCInt2& position, const zCInt2& size, zFloat width,
                 const zCColor& colour) {
  zDraw2dRectF(context, ContextPoint(position), ContextPoint(size), width, colour);
}

void zDraw2dArrow(const zS2dDrawContext& context, const zCVec2& from, const zCVec2& to, zFloat headSize, zFloat width,
                  const zCColor& colour) {
  // Head size and line width are both lengths, so both take the scale and the arrow keeps its
  // proportions.
  if (context.m_pModule)
    context.m_pModule->DrawArrow(context.ToScreen(from), context.ToScreen(to), context.m_fScale * headSize,
                                 context.m_fScale * width, colour);
}

void zDraw2dFrameEx(const zS2dDrawContext& context, zCTexture* texture, const zCVec2& position, const zCVec2& size,
                    zFloat border, const zCColor& colour) {
  // The border is passed on unscaled, because DrawFrameEx also uses it to cut the texture in
  // texels. The drawn border therefore keeps its thickness when the context scale changes.
  if (context.m_pModule)
    context.m_pModule->DrawFrameEx(texture, context.ToScreen(position), context.ToScreenSize(size), border, colour);
}

void zDraw2dTextAtF(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text,
                    const zCVec2& position, const zCColor& colour, zFloat scale) {
  // The caller's text scale multiplies the context's. A null font may be passed through, as
  // DrawText replaces it with the default one.
  if (context.m_pModule && text.GetLength() != 0)
    context.m_pModule->DrawText(font, text, context.ToScreen(position), colour, context.m_fScale * scale);
}

void zDraw2dTextAt(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text,
                   const zCInt2& position, const zCColor& colour, zFloat scale) {
  zDraw2dTextAtF(context, font, text, ContextPoint(position), colour, scale);
}

void zDraw2dTextF(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text,
                  const zCVec2& position, const zCVec2& size, const zCColor& colour, zFloat scale, zUInt32 hAlign,
                  zUInt32 vAlign, bool wrap) {
  if (!context.m_pModule || text.GetLength() == 0) return;
  // DrawTextBox takes two corners, so the size is mapped as an extent and then added to the mapped
  // position.
  const zCVec2 min = context.ToScreen(position), extent = context.ToScreenSize(size);
  context.m_pModule->DrawTextBox(font, text, min, zCVec2(min.m_fX + extent.m_fX, min.m_fY + extent.m_fY), colour,
                                 context.m_fScale * scale, hAlign, vAlign, wrap);
}

void zDraw2dText(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text, const zCInt2& position,
                 const zCInt2& size, const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap) {
  zDraw2dTextF(context, font, text, ContextPoint(position), ContextPoint(size), colour, scale, hAlign, vAlign, wrap);
}

// Draws a twelve-sided polygon with its corners on the circle, so the sides run slightly inside
// it: at radius 100 the middle of a side is about 96.6 from the centre.
void zDraw2dCircle(const zS2dDrawContext& context, const zCVec2& centre, zFloat radius, zFloat width,
                   const zCColor& colour) {
  if (!context.m_pModule) return;
  constexpr zUInt kSegments = 12;
  constexpr zFloat kStep = 0.5235988f;  // 30 degrees
  zCVec2 points[kSegments + 1];
  for (zUInt i = 0; i < kSegments; ++i) {
    const zFloat angle = zFloat(i) * kStep;
    points[i] = zCVec2(centre.m_fX + std::cos(angle) * radius, centre.m_fY + std::sin(angle) * radius);
  }
  // Copying the first point, instead of computing the angle of a full turn, closes the strip
  // without a rounding gap.
  points[kSegments] = points[0];
  context.m_pModule->DrawLineStrip(points, kSegments + 1, width, colour);
}

// ---------------------------------------------------------------------------------------------------
// Textures

zCTexture* zResolve2dTexture(const zCResourceHandle& texture) {
  if (zCTexture* t = zTextureOf(texture)) return t;
  // A handle whose owner is not null refers to something that yielded no texture, and the owner is
  // told. A handle with no owner, or with a null one, counts as empty and is passed over quietly.
  if (texture.m_pOwner && !texture.m_pOwner->IsNull()) texture.m_pOwner->FailUnresolved();
  return nullptr;
}

namespace {

// One quad of the texture over the screen rectangle with the texture coordinates of its corners
// top-left, top-right, bottom-right, bottom-left.
void Draw2dTextureCorners(zI2dRenderModule& module, zCTexture& texture, const zCVec2& corner1, const zCVec2& corner2,
                          const zFloat (&uv)[8], const zCColor& colour) {
  zS2dQuad quad;
  for (int k = 0; k < 8; ++k) quad.m_afUv[k] = uv[k];
  quad.m_fX0 = corner1.m_fX;
  quad.m_fY0 = corner1.m_fY;
  quad.m_fX1 = corner2.m_fX;
  quad.m_fY1 = corner2.m_fY;
  quad.m_cColor = colour;
  module.DrawTexturedQuads(&texture, &quad, 1, true);
}

// Draws the part of the texture between two texel corners. Swapping the x of the two makes u0
// larger than u1 and mirrors the picture; the same holds for y.
void Draw2dTexels(zI2dRenderModule& module, const zCResourceHandle& handle, const zCVec2& corner1,
                  const zCVec2& corner2, const zCVec2& texel1, const zCVec2& texel2, const zCColor& colour) {
  zCTexture* texture = zResolve2dTexture(handle);
  if (!texture) return;
  const zFloat u0 = texel1.m_fX * texture->m_fInvWidth, v0 = texel1.m_fY * texture->m_fInvHeight;
  const zFloat u1 = texel2.m_fX * texture->m_fInvWidth, v1 = texel2.m_fY * texture->m_fInvHeight;
  // The order must match the corner order of zS2dQuad, or the picture comes out twisted.
  const zFloat uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
  Draw2dTextureCorners(module, *texture, corner1, corner2, uv, colour);
}

// Needs no texture size, unlike Draw2dTexels, as the full range from 0 to 1 covers the texture
// whatever its dimensions.
void Draw2dWhole(zI2dRenderModule& module, const zCResourceHandle& handle, const zCVec2& corner1,
                 const zCVec2& corner2, const zCColor& colour) {
  zCTexture* texture = zResolve2dTexture(handle);
  if (!texture) return;
  const zFloat uv[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  Draw2dTextureCorners(module, *texture, corner1, corner2, uv, colour);
}

zCVec2 TexelsOf(const zCInt2& t) { return zCVec2(zFloat(t.m_iX), zFloat(t.m_iY)); }

}  // namespace

// The corners are screen coordinates already; zDraw2dTextureQuad is the variant that maps them
// from a context first.
void zDrawTextureQuad(const zCColor& colour, const zCVec2& corner1, const zCVec2& corner2, const zCInt2& texel1,
                      const zCInt2& texel2, zI2dRenderModule& module, const zCResourceHandle& texture) {
  Draw2dTexels(module, texture, corner1, corner2, TexelsOf(texel1), TexelsOf(texel2), colour);
}

void zDrawTextureQuadF(const zCColor& colour, const zCVec2& corner1, const zCVec2& corner2, const zCVec2& texel1,
                       const zCVec2& texel2, zI2dRenderModule& module, const zCResourceHandle& texture) {
  Draw2dTexels(module, texture, corner1, corner2, texel1, texel2, colour);
}

void zDraw2dTextureQuad(const zS2dDrawContext& context, const zCColor& colour, const zCVec2& corner1,
                        const zCVec2& corner2, const zCInt2& texel1, const zCInt2& texel2,
                        const zCResourceHandle& texture) {
  // Only the corners are mapped. The texel coordinates address the texture, so the context's scale
  // must not touch them.
  if (context.m_pModule)
    zDrawTextureQuad(colour, context.ToScreen(corner1), context.ToScreen(corner2), texel1, texel2, *context.m_pModule,
                     texture);
}

void zDraw2dTextureQuadF(const zS2dDrawContext& context, const zCColor& colour, const zCVec2& corner1,
                         const zCVec2& corner2, const zCVec2& texel1, const zCVec2& texel2,
                         const zCResourceHandle& texture) {
  if (context.m_pModule)
    zDrawTextureQuadF(colour, context.ToScreen(corner1), context.ToScreen(corner2), texel1, texel2,
                      *context.m_pModule, texture);
}

void zDraw2dTexturePart(const zS2dDrawContext& context, const zCVec2& position, const zCResourceHandle& texture,
                        const zCVec2& corner, const zCColor& colour) {
  // The corner argument is the opposite corner of the rectangle, not a size, so it is mapped as a
  // point.
  if (context.m_pModule)
    Draw2dWhole(*context.m_pModule, texture, context.ToScreen(position), context.ToScreen(corner), colour);
}

void zDraw2dTextureRect(const zCVec2& corner1, const zCVec2& corner2, const zCColor& colour,
                        const zS2dDrawContext& context, const zCResourceHandle& texture, const zCVec2& texelTopLeft,
                        const zCVec2& texelBottomRight) {
  if (context.m_pModule)
    Draw2dTexels(*context.m_pModule, texture, context.ToScreen(corner1), context.ToScreen(corner2), texelTopLeft,
                 texelBottomRight, colour);
}

void zDraw2dTextureWhite(const zS2dDrawContext& context, const zCVec2& corner1, const zCVec2& corner2,
                         const zCResourceHandle& texture, const zCVec2& texelTopLeft, const zCVec2& texelBottomRight) {
  zDraw2dTextureRect(corner1, corner2, zCColor(1.0f, 1.0f, 1.0f, 1.0f), context, texture, texelTopLeft,
                     texelBottomRight);
}

void zDraw2dTextureRotated(const zS2dDrawContext& context, const zCResourceHandle& handle, zFloat zoom, zFloat angle,
                           const zCVec2& corner1, const zCVec2& corner2, const zCColor& colour) {
  if (!context.m_pModule) return;
  zCTexture* texture = zResolve2dTexture(handle);
  if (!texture) return;
  // The sampled square's corners lie on the circle through the texture's corners, shrunk by the
  // zoom; the first is the top-left one when the angle is 0.
  const zFloat hw = zFloat(texture->GetWidth()) / 2.0f, hh = zFloat(texture->GetHeight()) / 2.0f;
  // Half the texture's diagonal divided by the zoom, so a larger zoom samples a smaller area and
  // the picture looks bigger. A 64 by 64 texture gives about 45.25 at zoom 1 and 22.6 at zoom 2.
  // The zoom is a divisor and must not be 0.
  const zFloat r = std::sqrt(hw * hw + hh * hh) / zoom;
  zFloat uv[8];
  // Starts 135 degrees back, which with y down points at the top left. For the 64 by 64 texture at
  // angle 0 and zoom 1 the first corner is 32 - 45.25 * 0.7071, about 0 on both axes.
  zFloat theta = angle - 2.35619455f;
  // Quarter turns visit top-left, top-right, bottom-right and bottom-left, the order a quad
  // expects. The results can leave the range from 0 to 1, for example with a zoom below 1, and the
  // texture's wrap mode then decides what shows there.
  for (int k = 0; k < 4; ++k, theta += 1.57079633f) {
    uv[2 * k] = (hw + r * std::cos(theta)) * texture->m_fInvWidth;
    uv[2 * k + 1] = (hh + r * std::sin(theta)) * texture->m_fInvHeight;
  }
  // The screen rectangle stays upright and only the sampled square turns. A positive angle turns
  // that square clockwise, so the picture appears turned counter-clockwise.
  Draw2dTextureCorners(*context.m_pModule, *texture, context.ToScreen(corner1), context.ToScreen(corner2), uv, colour);
}

void zDraw2dTextureAt(const zS2dDrawContext& context, const zCColor& colour, const zCVec2& position, const zCVec2& size,
                      const zCResourceHandle& texture) {
  // The size is added in context units before mapping, so both corners go through ToScreen:
  // position (10, 10) with size (20, 5) maps the points (10, 10) and (30, 15).
  if (context.m_pModule)
    Draw2dWhole(*context.m_pModule, texture, context.ToScreen(position),
                context.ToScreen(zCVec2(position.m_fX + size.m_fX, position.m_fY + size.m_fY)), colour);
}
