#include "engine/glrender/zGl2dRenderModule.h"

#include "engine/glrender/zGlStates.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

#include <GL/glew.h>

namespace {

zCGl2dRenderModule g_oGl2dRenderModule;

void Colour(const zCColor& c) { glColor4f(c.m_fR, c.m_fG, c.m_fB, c.m_fA); }

// Untextured drawing in the colour given per vertex.
void BeginFlat() { zglstate::SetTexture2d(false); }

}  // namespace

zCGl2dRenderModule& zGetGl2dRenderModule() { return g_oGl2dRenderModule; }

void zCGl2dRenderModule::DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) {
  if (!texture) return;
  if (!texture->HasDeviceObject()) texture->EnsureDeviceObject();
  zglstate::SetAlphaTest(false);
  zglstate::SetDepthTest(false);
  zglstate::SetDepthWrite(false);
  zglstate::SetCullMode(0);
  zglstate::SetBlend(blend ? 1 : 0);
  // A texture of one colour samples as that colour anywhere inside it (a border would not): its
  // quads are fills of the colour times theirs, with no texel fetched or filtered. On the software
  // driver a screen-sized flat mask costs a fill instead of a trilinear read of every pixel.
  zUInt8 texel[4];
  if (m_bFlatFills && zGlUniformTextureColour(*texture, texel)) {
    BeginFlat();
    glBegin(GL_QUADS);
    for (zUInt i = 0; i < count; ++i) {
      const zS2dQuad& q = quads[i];
      glColor4f(q.m_cColor.m_fR * zFloat(texel[0]) / 255.0f, q.m_cColor.m_fG * zFloat(texel[1]) / 255.0f,
                q.m_cColor.m_fB * zFloat(texel[2]) / 255.0f, q.m_cColor.m_fA * zFloat(texel[3]) / 255.0f);
      glVertex2f(q.m_fX0, q.m_fY0);
      glVertex2f(q.m_fX0, q.m_fY1);
      glVertex2f(q.m_fX1, q.m_fY1);
      glVertex2f(q.m_fX1, q.m_fY0);
    }
    glEnd();
    zglstate::SetTexture2d(true);
    return;
  }
  zglstate::SetTexture2d(true);
  // The unit and its binding are put back after the quads: a font's page left bound would texture
  // the next draw that binds nothing of its own.
  GLint unit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glActiveTexture(GL_TEXTURE0);
  const GLenum target = GLenum(zGlTextureTarget(texture));
  GLint bound = 0;
  glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_2D_MULTISAMPLE, &bound);
  zGlBindTexture(texture);
  glBegin(GL_QUADS);
  for (zUInt i = 0; i < count; ++i) {
    const zS2dQuad& q = quads[i];
    Colour(q.m_cColor);
    // Corners top-left, bottom-left, bottom-right, top-right with the record's slots 0, 3, 2, 1.
    glTexCoord2f(q.m_afUv[0], q.m_afUv[1]);
    glVertex2f(q.m_fX0, q.m_fY0);
    glTexCoord2f(q.m_afUv[6], q.m_afUv[7]);
    glVertex2f(q.m_fX0, q.m_fY1);
    glTexCoord2f(q.m_afUv[4], q.m_afUv[5]);
    glVertex2f(q.m_fX1, q.m_fY1);
    glTexCoord2f(q.m_afUv[2], q.m_afUv[3]);
    glVertex2f(q.m_fX1, q.m_fY0);
  }
  glEnd();
  glBindTexture(target, GLuint(bound));
  glActiveTexture(GLenum(unit));
}

void zCGl2dRenderModule::DrawLine(const zCVec2& p0, const zCVec2& p1, zFloat width, const zCColor& colour) {
  glLineWidth(width);
  Colour(colour);
  BeginFlat();
  glBegin(GL_LINES);
  glVertex2f(p0.m_fX, p0.m_fY);
  glVertex2f(p1.m_fX, p1.m_fY);
  glEnd();
}

void zCGl2dRenderModule::FillRectGradient(const zCVec2& p, const zCVec2& s, const zCColor (&colours)[4]) {
  BeginFlat();
  glBegin(GL_QUADS);
  Colour(colours[0]);
  glVertex2f(p.m_fX, p.m_fY);
  Colour(colours[1]);
  glVertex2f(p.m_fX, p.m_fY + s.m_fY);
  Colour(colours[2]);
  glVertex2f(p.m_fX + s.m_fX, p.m_fY + s.m_fY);
  Colour(colours[3]);
  glVertex2f(p.m_fX + s.m_fX, p.m_fY);
  glEnd();
}

void zCGl2dRenderModule::SetClip(zCRenderTarget* target, zInt32 x, zInt32 y, zInt32 w, zInt32 h) {
  zInt32 height = 0;
  if (target) height = zInt32(target->m_uHeight);
  else if (const zCGfxView* view = zGetMainGfxView()) height = zInt32(view->m_uHeight);
  zglstate::SetScissor(true);
  glScissor(x - 1, height - y - h - 1, w + 1, h + 1);
}

void zCGl2dRenderModule::ClearClip() { zglstate::SetScissor(false); }

void zCGl2dRenderModule::SetTransform(const zS2dTransform& t) {
  m_oTransform = t;
  const GLfloat m[16] = {t.m_fA, t.m_fB, 0, 0, t.m_fC, t.m_fD, 0, 0, 0, 0, 1, 0, t.m_fTx, t.m_fTy, 0, 1};
  glMatrixMode(GL_MODELVIEW);
  glLoadMatrixf(m);
}

void zCGl2dRenderModule::FillRect(const zCVec2& p, const zCVec2& s, const zCColor& colour) {
  BeginFlat();
  Colour(colour);
  glBegin(GL_QUADS);
  glVertex2f(p.m_fX, p.m_fY);
  glVertex2f(p.m_fX, p.m_fY + s.m_fY);
  glVertex2f(p.m_fX + s.m_fX, p.m_fY + s.m_fY);
  glVertex2f(p.m_fX + s.m_fX, p.m_fY);
  glEnd();
}

void zCGl2dRenderModule::DrawRect(const zCVec2& p, const zCVec2& s, zFloat width, const zCColor& colour) {
  glLineWidth(width);
  BeginFlat();
  Colour(colour);
  glBegin(GL_LINE_STRIP);
  glVertex2f(p.m_fX, p.m_fY);
  glVertex2f(p.m_fX + s.m_fX, p.m_fY);
  glVertex2f(p.m_fX + s.m_fX, p.m_fY + s.m_fY);
  glVertex2f(p.m_fX, p.m_fY + s.m_fY);
  glVertex2f(p.m_fX, p.m_fY);
  glEnd();
}

void zCGl2dRenderModule::DrawPolylineScaled(const zCVec2* points, zUInt count, zFloat width, const zCColor& colour,
                                            const zCVec2& scale, const zCVec2& offset) {
  glLineWidth(width);
  BeginFlat();
  Colour(colour);
  glBegin(GL_LINE_STRIP);
  for (zUInt i = 0; i < count; ++i)
    glVertex2f(points[i].m_fX * scale.m_fX + offset.m_fX, points[i].m_fY * scale.m_fY + offset.m_fY);
  glEnd();
}
