#pragma once
// The 2D drawing interface of the user interface, the HUD and the editor: pixels of the target,
// origin top-left, y down. One implementation draws on GL; the interface's own bodies build the
// composite shapes (polylines, arrows, frames, text) from its primitive operations, so that an
// implementation only supplies the primitives.

#include "common/core/zEngineModule.h"
#include "common/core/zString.h"
#include "common/core/zTypes.h"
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
  // Nine slices: the corners keep their pixel size (border, in pixels of the texture), the edges
  // stretch along one axis and the centre along both; all nine in one quad call.
  virtual void DrawFrameEx(zCTexture* texture, const zCVec2& position, const zCVec2& size, zFloat border,
                           const zCColor& colour);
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
