#pragma once
// The 2D module on immediate-mode GL, drawing in the pixel space that the render module's 2D mode
// sets up. One static object exists for the whole run.

#include "engine/render/z2dRenderModule.h"

class zCGl2dRenderModule : public zI2dRenderModule {
  Z_REFLECT_OBJECT(zCGl2dRenderModule, zI2dRenderModule, 0x19fd3eb, abstract)

 public:
  zCString GetName() const override { return zCString("GL 2D graphics engine"_zl); }

  // Leaves the active texture unit and its binding as it found them. Quads of a texture of one
  // colour (zGlUniformTextureColour) are filled with that colour times theirs, unless
  // m_bFlatFills is 0, with the states a textured draw leaves.
  void DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) override;
  void DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat width, const zCColor& colour) override;
  void FillRectGradient(const zCVec2& position, const zCVec2& size, const zCColor (&colours)[4]) override;
  // glScissor(x - 1, H - y - h - 1, w + 1, h + 1), H the target's height (the main view's for none).
  void SetClip(zCRenderTarget* target, zInt32 x, zInt32 y, zInt32 w, zInt32 h) override;
  void ClearClip() override;
  void SetTransform(const zS2dTransform& transform) override;
  void FillRect(const zCVec2& position, const zCVec2& size, const zCColor& colour) override;
  // A closed strip of five points.
  void DrawRect(const zCVec2& position, const zCVec2& size, zFloat width, const zCColor& colour) override;
  void DrawPolylineScaled(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour, const zCVec2& scale,
                          const zCVec2& offset) override;

  zS2dTransform m_oTransform;
  // 0 samples every texture, flat ones too: the picture to compare the fills with.
  zUInt8 m_bFlatFills = 1;
  // 0 reads every shrunk picture from its own texture: the picture to compare the copies with.
  zUInt8 m_bShrunkCopies = 1;
  zFloat m_fReserved = 1.0f;
  zUInt8 m_bReserved = 1;
};

// The program's one GL 2D module.
zCGl2dRenderModule& zGetGl2dRenderModule();

// A picture drawn well below its texture's size, in pixels of the 2D space, is read from a copy
// made at its drawn size the second time it is drawn so (a size seen once, as in a zoom, is never
// copied): one read of one level per pixel where the trilinear filter reads two levels. The copy is
// the trilinear filter's own picture at that size, so it shows what the texture itself would.
// The texture's new texels, or its release, end its copies (by its GL name).
void zGlForgetShrunkCopies(zUInt32 glTexture);
// The context the copies live in ends: every copy goes, its texture deleted while that context is
// still current, else only forgotten (its name ends with the context, and may name another texture
// of a later one).
void zGlEmptyShrunkCopies(bool bContextCurrent);
// The copies held now.
zUInt32 zGlShrunkCopyCount();
