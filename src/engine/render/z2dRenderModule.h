#pragma once
// The 2D drawing interface of the user interface, the HUD and the editor: pixels of the target,
// origin top-left, y down. One implementation draws on GL; the interface's own bodies build the
// composite shapes (polylines, arrows, frames, text) from its primitive operations, so that an
// implementation only supplies the primitives.

#include "common/core/zEngineModule.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/render/z2dQuad.h"

class zCFont;
class zCRenderTarget;
class zCTexture;

// The 2D transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct zS2dTransform {
  zFloat m_fA = 1.0f;
  zFloat m_fB = 0.0f;
  zFloat m_fC = 0.0f;
  zFloat m_fD = 1.0f;
  zFloat m_fTx = 0.0f;
  zFloat m_fTy = 0.0f;
};

// Alignments of text in a box.
enum zETextAlign : zUInt32 {
  zTEXT_ALIGN_LEFT = 0,
  zTEXT_ALIGN_CENTRE = 1,
  zTEXT_ALIGN_RIGHT = 2,
  zTEXT_ALIGN_TOP = 0,
  zTEXT_ALIGN_MIDDLE = 1,
  zTEXT_ALIGN_BOTTOM = 2,
};

class zI2dRenderModule : public zIEngineModule {
  // The one module of a run is a static object, never made through the meta class.
  Z_REFLECT_OBJECT(zI2dRenderModule, zCNullClass, 0x19fd28f, abstract)

 public:
  // The module under construction becomes the current 2D module.
  zI2dRenderModule();
  ~zI2dRenderModule() override;

  virtual void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) {}
  virtual void DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat width, const zCColor& colour) {}
  // Corner colours top-left, bottom-left, bottom-right, top-right.
  virtual void FillRectGradient(const zCVec2& position, const zCVec2& size, const zCColor (&colours)[4]) {}
  virtual void SetClip(zCRenderTarget* target, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {}
  virtual void ClearClip() {}
  virtual void SetTransform(const zS2dTransform& transform) {}
  // The gradient with one colour at every corner.
  virtual void FillRect(const zCVec2& position, const zCVec2& size, const zCColor& colour);
  // Four lines.
  virtual void DrawRect(const zCVec2& position, const zCVec2& size, zFloat width, const zCColor& colour);
  // One line per consecutive pair of points x scale + offset.
  virtual void DrawPolylineScaled(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour,
                                  const zCVec2& scale, const zCVec2& offset);
  virtual void DrawPolyline(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour);
  virtual void DrawArrow(const zCVec2& from, const zCVec2& to, zFloat headSize, zFloat width, const zCColor& colour);
  // The texture stretched over the rectangle.
  virtual void DrawFrame(zCTexture* texture, const zCVec2& position, const zCVec2& size, const zCColor& colour);
  // Nine slices of the whole texture: the corners keep their pixel size (border, in pixels of the
  // texture, shrunk to half the rectangle when it is smaller), the edges stretch along one axis and
  // the centre along both.
  virtual void DrawFrameEx(zCTexture* texture, const zCVec2& position, const zCVec2& size, zFloat border,
                           const zCColor& colour);
  // Nine slices of a cell of the texture, all nine in one quad call. The cell is given by its texel
  // corners outer top-left, inner top-left, inner bottom-right and outer bottom-right; the screen
  // rectangle by its outer corners, the inner ones set in by the cell's borders, which so keep their
  // pixel size.
  void DrawFrame(zCTexture* texture, const zCVec2 (&texels)[4], const zCVec2& corner1, const zCVec2& corner2,
                 const zCColor& colour);
  // The same with the four screen corners given.
  void DrawFrameEx(zCTexture* texture, const zCVec2 (&texels)[4], const zCVec2 (&corners)[4], const zCColor& colour);
  // The font's text with its top-left at the position; the render module's default font when the
  // font is null.
  virtual void DrawText(const zCFont* font, const zCStringView& text, const zCVec2& position, const zCColor& colour,
                        zFloat scale);
  // The text in the box; wrapping forces left alignment.
  virtual void DrawTextBox(const zCFont* font, const zCStringView& text, const zCVec2& min, const zCVec2& max,
                           const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap);

  // Forwarders for older callers.
  void DrawQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) {
    DrawTexturedQuads(texture, quads, count, blend);
  }
  void FillGradientRect(const zCVec2& position, const zCVec2& size, const zCColor (&colours)[4]) {
    FillRectGradient(position, size, colours);
  }
  void DrawLineStrip(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour) {
    DrawPolyline(points, count, width, colour);
  }
  void DrawNineSlice(zCTexture* texture, const zCVec2& position, const zCVec2& size, zFloat border,
                     const zCColor& colour) {
    DrawFrameEx(texture, position, size, border, colour);
  }
  void DrawTextAt(const zCFont* font, const zCStringView& text, const zCVec2& position, const zCColor& colour) {
    DrawText(font, text, position, colour, 1.0f);
  }
};

// The current 2D module; null while none exists.
zI2dRenderModule* zGet2dRenderModule();

// The font's text in the box at the alignments (the base of DrawTextBox). Wrapping forces left
// alignment; bottom alignment also lifts the text by the font's descent (line height - base).
void zDrawTextInRect(zI2dRenderModule& module, const zCFont& font, const zCStringView& text, const zCVec2& min,
                     const zCVec2& max, const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap);
// Where zDrawTextInRect puts the text's top-left.
zCVec2 zTextInRectOrigin(const zCFont& font, const zCStringView& text, const zCVec2& min, const zCVec2& max,
                         zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap);

// ---------------------------------------------------------------------------------------------------
// Textures through the 2D module. The texture is a handle: an empty one bound for a reference that
// names a file was not resolved, which is reported once and skips the draw; an empty handle that
// names nothing draws nothing. Texel corners become texture coordinates through the texture's
// inverse size.

// The handle's texture, or null after the report of its unresolved reference.
zCTexture* zResolve2dTexture(const zCResourceHandle& texture);

// One quad from screen corner 1 to corner 2 showing the texels from texel corner 1 to texel
// corner 2.
void zDrawTextureQuad(const zCColor& colour, const zCVec2& corner1, const zCVec2& corner2, const zCInt2& texel1,
                      const zCInt2& texel2, zI2dRenderModule& module, const zCResourceHandle& texture);
void zDrawTextureQuadF(const zCColor& colour, const zCVec2& corner1, const zCVec2& corner2, const zCVec2& texel1,
                       const zCVec2& texel2, zI2dRenderModule& module, const zCResourceHandle& texture);

// A 2D module with a scale and an offset: a point p is drawn at offset + p x scale.
struct zS2dDrawContext {
  zI2dRenderModule* m_pModule = nullptr;
  zFloat m_fScale = 1.0f;
  zCVec2 m_v2Offset;

  zCVec2 ToScreen(const zCVec2& p) const {
    return zCVec2(m_v2Offset.m_fX + m_fScale * p.m_fX, m_v2Offset.m_fY + m_fScale * p.m_fY);
  }
  zCVec2 ToScreenSize(const zCVec2& s) const { return zCVec2(m_fScale * s.m_fX, m_fScale * s.m_fY); }
};

// The shapes and text of a context: positions become offset + scale x p, sizes scale x s, and line
// widths, arrow heads and text scales scale x value, before the module's operation of the same kind
// draws them. The integer forms take their coordinates as whole pixels of the context. Nothing is
// drawn without a module.
void zDraw2dLine(const zS2dDrawContext& context, const zCInt2& from, const zCInt2& to, zFloat width,
                 const zCColor& colour);
void zDraw2dLineF(const zS2dDrawContext& context, const zCVec2& from, const zCVec2& to, zFloat width,
                  const zCColor& colour);
// Corner colours top-left, bottom-left, bottom-right, top-right.
void zFill2dGradientRect(const zS2dDrawContext& context, const zCInt2& position, const zCInt2& size,
                         const zCColor (&colours)[4]);
void zFill2dRect(const zS2dDrawContext& context, const zCInt2& position, const zCInt2& size, const zCColor& colour);
void zFill2dRectF(const zS2dDrawContext& context, const zCVec2& position, const zCVec2& size, const zCColor& colour);
void zDraw2dRect(const zS2dDrawContext& context, const zCInt2& position, const zCInt2& size, zFloat width,
                 const zCColor& colour);
void zDraw2dRectF(const zS2dDrawContext& context, const zCVec2& position, const zCVec2& size, zFloat width,
                  const zCColor& colour);
void zDraw2dArrow(const zS2dDrawContext& context, const zCVec2& from, const zCVec2& to, zFloat headSize, zFloat width,
                  const zCColor& colour);
// The border stays in pixels of the texture: it also picks the texture's slices.
void zDraw2dFrameEx(const zS2dDrawContext& context, zCTexture* texture, const zCVec2& position, const zCVec2& size,
                    zFloat border, const zCColor& colour);
void zDraw2dTextAt(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text,
                   const zCInt2& position, const zCColor& colour, zFloat scale);
void zDraw2dTextAtF(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text,
                    const zCVec2& position, const zCColor& colour, zFloat scale);
// The text in the box from the position to position + size.
void zDraw2dText(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text, const zCInt2& position,
                 const zCInt2& size, const zCColor& colour, zFloat scale, zUInt32 hAlign, zUInt32 vAlign, bool wrap);
void zDraw2dTextF(const zS2dDrawContext& context, const zCFont* font, const zCStringView& text,
                  const zCVec2& position, const zCVec2& size, const zCColor& colour, zFloat scale, zUInt32 hAlign,
                  zUInt32 vAlign, bool wrap);
// A closed strip of twelve segments, 30 degrees each, starting at centre + (radius, 0). Unlike the
// other context operations it draws in the module's pixels: the context only lends its module.
void zDraw2dCircle(const zS2dDrawContext& context, const zCVec2& centre, zFloat radius, zFloat width,
                   const zCColor& colour);

// The texture functions of a context; positions in context coordinates, nothing without a module.
void zDraw2dTextureQuad(const zS2dDrawContext& context, const zCColor& colour, const zCVec2& corner1,
                        const zCVec2& corner2, const zCInt2& texel1, const zCInt2& texel2,
                        const zCResourceHandle& texture);
void zDraw2dTextureQuadF(const zS2dDrawContext& context, const zCColor& colour, const zCVec2& corner1,
                         const zCVec2& corner2, const zCVec2& texel1, const zCVec2& texel2,
                         const zCResourceHandle& texture);
// The whole texture stretched from the position to the corner.
void zDraw2dTexturePart(const zS2dDrawContext& context, const zCVec2& position, const zCResourceHandle& texture,
                        const zCVec2& corner, const zCColor& colour);
// The texel rectangle stretched over the rectangle of the two corners.
void zDraw2dTextureRect(const zCVec2& corner1, const zCVec2& corner2, const zCColor& colour,
                        const zS2dDrawContext& context, const zCResourceHandle& texture, const zCVec2& texelTopLeft,
                        const zCVec2& texelBottomRight);
// zDraw2dTextureRect in white.
void zDraw2dTextureWhite(const zS2dDrawContext& context, const zCVec2& corner1, const zCVec2& corner2,
                         const zCResourceHandle& texture, const zCVec2& texelTopLeft, const zCVec2& texelBottomRight);
// The texture turned about its centre by the angle (radians) and zoomed, inside the axis-aligned
// rectangle of the two corners.
void zDraw2dTextureRotated(const zS2dDrawContext& context, const zCResourceHandle& texture, zFloat zoom, zFloat angle,
                           const zCVec2& corner1, const zCVec2& corner2, const zCColor& colour);
// The whole texture at the position and size.
void zDraw2dTextureAt(const zS2dDrawContext& context, const zCColor& colour, const zCVec2& position, const zCVec2& size,
                      const zCResourceHandle& texture);
// Older name used by the interface's windows.
inline void zDraw2dTextureSubRect(const zCVec2& corner1, const zCVec2& corner2, const zCColor& colour,
                                  const zS2dDrawContext& context, const zCResourceHandle& texture,
                                  const zCVec2& texelTopLeft, const zCVec2& texelBottomRight) {
  zDraw2dTextureRect(corner1, corner2, colour, context, texture, texelTopLeft, texelBottomRight);
}
