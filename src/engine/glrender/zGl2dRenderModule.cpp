#include "engine/glrender/zGl2dRenderModule.h"

#include "engine/glrender/zGlStates.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"

#include <GL/glew.h>

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace {

zCGl2dRenderModule g_oGl2dRenderModule;

void Colour(const zCColor& c) { glColor4f(c.m_fR, c.m_fG, c.m_fB, c.m_fA); }

// Untextured drawing in the colour given per vertex.
void BeginFlat() { zglstate::SetTexture2d(false); }

// Shrunk pictures. A copy is keyed by its texture's GL name, its drawn size in whole pixels and the
// quad's texture coordinates; an entry without a copy notes a size seen once.
struct zSShrunkKey {
  GLuint m_uSource = 0;
  GLsizei m_iWidth = 0, m_iHeight = 0;
  zFloat m_afUv[8] = {};
  bool operator==(const zSShrunkKey& o) const {
    return m_uSource == o.m_uSource && m_iWidth == o.m_iWidth && m_iHeight == o.m_iHeight &&
           std::memcmp(m_afUv, o.m_afUv, sizeof(m_afUv)) == 0;
  }
};
struct zSShrunkKeyHash {
  std::size_t operator()(const zSShrunkKey& k) const {
    std::size_t h = std::size_t(k.m_uSource) * 0x9E3779B97F4A7C15ull;
    h ^= (std::size_t(k.m_iWidth) << 32) ^ std::size_t(k.m_iHeight);
    zUInt32 bits[8];
    std::memcpy(bits, k.m_afUv, sizeof(bits));
    for (zUInt32 b : bits) h = (h ^ b) * 0x100000001B3ull;
    return h;
  }
};
struct zSShrunkCopy {
  GLuint m_uTexture = 0;
  zUInt64 m_uLastUse = 0;
};
std::unordered_map<zSShrunkKey, zSShrunkCopy, zSShrunkKeyHash> g_oShrunkCopies;
zUInt64 g_uShrunkUses = 0;
zUInt64 g_uShrunkBytes = 0;

// Below a texel and a twentieth per pixel the filter reads level 0 nearly alone; below 16 pixels a
// picture costs too little to be worth a copy. The budget bounds the copies' memory: the least
// recently drawn go first.
constexpr zFloat kShrunkFootprint = 1.05f;
constexpr GLsizei kShrunkMinSize = 16;
constexpr zUInt64 kShrunkBudget = 48ull << 20;
// Calls of more quads are texts: their glyphs come and go with the words.
constexpr zUInt kShrunkMaxQuads = 9;

void DeleteShrunkCopy(zSShrunkCopy& copy) {
  if (!copy.m_uTexture) return;
  glDeleteTextures(1, &copy.m_uTexture);
  copy.m_uTexture = 0;
}

zUInt64 ShrunkBytes(const zSShrunkKey& key) { return zUInt64(key.m_iWidth) * zUInt64(key.m_iHeight) * 4; }

void TrimShrunkCopies(std::size_t entries) {
  while (!g_oShrunkCopies.empty() && (g_uShrunkBytes > kShrunkBudget || g_oShrunkCopies.size() > entries)) {
    auto oldest = g_oShrunkCopies.begin();
    for (auto it = g_oShrunkCopies.begin(); it != g_oShrunkCopies.end(); ++it)
      if (it->second.m_uLastUse < oldest->second.m_uLastUse) oldest = it;
    if (oldest->second.m_uTexture) g_uShrunkBytes -= ShrunkBytes(oldest->first);
    DeleteShrunkCopy(oldest->second);
    g_oShrunkCopies.erase(oldest);
  }
}

// The trilinear filter's picture of the quad's texels at w x h, made in a framebuffer of its own;
// every state it touches is put back. 0 when the framebuffer cannot be made.
GLuint MakeShrunkCopy(GLuint source, const zS2dQuad& q, GLsizei w, GLsizei h) {
  GLint drawFramebuffer = 0, readFramebuffer = 0, bound = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
  glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
  GLuint copy = 0, framebuffer = 0;
  glGenTextures(1, &copy);
  glBindTexture(GL_TEXTURE_2D, copy);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
  glGenFramebuffers(1, &framebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, copy, 0);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  if (complete) {
    glPushAttrib(GL_VIEWPORT_BIT | GL_SCISSOR_BIT | GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_CURRENT_BIT |
                 GL_POLYGON_BIT);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_ALPHA_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_TEXTURE_2D);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    // Row 0 of the copy holds the picture's top row, as its quad is read from texture row 0 down.
    glOrtho(0.0, double(w), 0.0, double(h), -1.0, 1.0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glBindTexture(GL_TEXTURE_2D, source);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    // The corners in the order the screen quad gives them, so that both split along one diagonal.
    const zFloat fw = zFloat(w), fh = zFloat(h);
    glBegin(GL_QUADS);
    glTexCoord2f(q.m_afUv[0], q.m_afUv[1]);
    glVertex2f(0.0f, 0.0f);
    glTexCoord2f(q.m_afUv[6], q.m_afUv[7]);
    glVertex2f(0.0f, fh);
    glTexCoord2f(q.m_afUv[4], q.m_afUv[5]);
    glVertex2f(fw, fh);
    glTexCoord2f(q.m_afUv[2], q.m_afUv[3]);
    glVertex2f(fw, 0.0f);
    glEnd();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(drawFramebuffer));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(readFramebuffer));
  glDeleteFramebuffers(1, &framebuffer);
  glBindTexture(GL_TEXTURE_2D, GLuint(bound));
  if (!complete) glDeleteTextures(1, &copy);
  return complete ? copy : 0;
}

// Texels per pixel along the quad's edge from corner a to corner b (slots of m_afUv).
zFloat Footprint(const zS2dQuad& q, int a, int b, zFloat width, zFloat height, zFloat pixels) {
  const zFloat du = (q.m_afUv[2 * b] - q.m_afUv[2 * a]) * width;
  const zFloat dv = (q.m_afUv[2 * b + 1] - q.m_afUv[2 * a + 1]) * height;
  return std::sqrt(du * du + dv * dv) / pixels;
}

}  // namespace

zCGl2dRenderModule& zGetGl2dRenderModule() { return g_oGl2dRenderModule; }

void zGlForgetShrunkCopies(zUInt32 glTexture) {
  for (auto it = g_oShrunkCopies.begin(); it != g_oShrunkCopies.end();) {
    if (it->first.m_uSource != glTexture) {
      ++it;
      continue;
    }
    if (it->second.m_uTexture) g_uShrunkBytes -= ShrunkBytes(it->first);
    DeleteShrunkCopy(it->second);
    it = g_oShrunkCopies.erase(it);
  }
}

void zGlEmptyShrunkCopies(bool bContextCurrent) {
  if (bContextCurrent)
    for (auto& entry : g_oShrunkCopies) DeleteShrunkCopy(entry.second);
  g_oShrunkCopies.clear();
  g_uShrunkBytes = 0;
}

zUInt32 zGlShrunkCopyCount() {
  zUInt32 n = 0;
  for (const auto& entry : g_oShrunkCopies) n += entry.second.m_uTexture != 0;
  return n;
}

namespace {

// The copy to draw the quad from, or 0 to read the texture itself. Made outside any glBegin.
GLuint ShrunkCopyFor(const zCGl2dRenderModule& module, const zCTexture& texture, const zS2dQuad& q) {
  if (!module.m_bShrunkCopies || !texture.m_bMipmapped || texture.m_eFilterModeMin > 1 || texture.m_uGlKind != 1) return 0;
  const zS2dTransform& t = module.m_oTransform;
  // Pixels of the 2D space are the window's only while the transform does not scale or turn.
  if (t.m_fA != 1.0f || t.m_fD != 1.0f || t.m_fB != 0.0f || t.m_fC != 0.0f) return 0;
  const zFloat w = std::fabs(q.m_fX1 - q.m_fX0), h = std::fabs(q.m_fY1 - q.m_fY0);
  const GLsizei iw = GLsizei(std::lround(w)), ih = GLsizei(std::lround(h));
  if (iw < kShrunkMinSize || ih < kShrunkMinSize) return 0;
  const zFloat tw = zFloat(texture.GetWidth()), th = zFloat(texture.GetHeight());
  // Corners top-left 0, top-right 1, bottom-right 2, bottom-left 3.
  const zFloat across = std::fmax(Footprint(q, 0, 1, tw, th, w), Footprint(q, 3, 2, tw, th, w));
  const zFloat down = std::fmax(Footprint(q, 0, 3, tw, th, h), Footprint(q, 1, 2, tw, th, h));
  if (std::fmax(across, down) < kShrunkFootprint) return 0;
  zSShrunkKey key;
  key.m_uSource = GLuint(texture.m_uGlTexture);
  key.m_iWidth = iw;
  key.m_iHeight = ih;
  std::memcpy(key.m_afUv, q.m_afUv, sizeof(key.m_afUv));
  auto found = g_oShrunkCopies.find(key);
  if (found == g_oShrunkCopies.end()) {
    // Seen once: noted, drawn from the texture.
    g_oShrunkCopies.emplace(key, zSShrunkCopy{0, ++g_uShrunkUses});
    TrimShrunkCopies(256);
    return 0;
  }
  zSShrunkCopy& copy = found->second;
  copy.m_uLastUse = ++g_uShrunkUses;
  if (!copy.m_uTexture) {
    copy.m_uTexture = MakeShrunkCopy(key.m_uSource, q, iw, ih);
    if (!copy.m_uTexture) return 0;
    g_uShrunkBytes += ShrunkBytes(key);
    const GLuint made = copy.m_uTexture;
    TrimShrunkCopies(256);
    // The budget may have taken the copy just made when it alone exceeds it.
    return g_oShrunkCopies.count(key) ? made : 0;
  }
  return copy.m_uTexture;
}

// Opaque texels at full opacity replace what lies beneath them, blended or not: the blend's
// factors are then exactly one and zero. Unblended, the software driver neither reads the window's
// pixels under the quads nor weighs them.
bool CoversWhatIsBeneath(const zCTexture& texture, const zS2dQuad* quads, zUInt count) {
  for (zUInt i = 0; i < count; ++i)
    if (quads[i].m_cColor.m_fA != 1.0f) return false;
  return zGlOpaqueTexture(texture);
}

}  // namespace

void zCGl2dRenderModule::DrawTexturedQuads(zCTexture* texture, const zS2dQuad* quads, zUInt count, bool blend) {
  if (!texture) return;
  if (!texture->HasDeviceObject()) texture->EnsureDeviceObject();
  zglstate::SetAlphaTest(false);
  zglstate::SetDepthTest(false);
  zglstate::SetDepthWrite(false);
  zglstate::SetCullMode(0);
  zglstate::SetBlend(blend && !CoversWhatIsBeneath(*texture, quads, count) ? 1 : 0);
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
  // A shrunk copy reads the levels too, before the texture is bound below.
  zGlMakePendingMipmaps(*texture);
  // The unit and its binding are put back after the quads: a font's page left bound would texture
  // the next draw that binds nothing of its own.
  GLint unit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glActiveTexture(GL_TEXTURE0);
  const GLenum target = GLenum(zGlTextureTarget(texture));
  GLint bound = 0;
  glGetIntegerv(target == GL_TEXTURE_2D ? GL_TEXTURE_BINDING_2D : GL_TEXTURE_BINDING_2D_MULTISAMPLE, &bound);
  GLuint copies[kShrunkMaxQuads] = {};
  const bool shrunk = count <= kShrunkMaxQuads;
  if (shrunk)
    for (zUInt i = 0; i < count; ++i) copies[i] = ShrunkCopyFor(*this, *texture, quads[i]);
  zGlBindTexture(texture);
  auto corners = [](const zS2dQuad& q, const zFloat* uv) {
    // Corners top-left, bottom-left, bottom-right, top-right with the record's slots 0, 3, 2, 1.
    glTexCoord2f(uv[0], uv[1]);
    glVertex2f(q.m_fX0, q.m_fY0);
    glTexCoord2f(uv[6], uv[7]);
    glVertex2f(q.m_fX0, q.m_fY1);
    glTexCoord2f(uv[4], uv[5]);
    glVertex2f(q.m_fX1, q.m_fY1);
    glTexCoord2f(uv[2], uv[3]);
    glVertex2f(q.m_fX1, q.m_fY0);
  };
  // In the order given: quads drawn blended over one another keep their stacking.
  static constexpr zFloat kWhole[8] = {0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f};
  GLuint from = 0;
  glBegin(GL_QUADS);
  for (zUInt i = 0; i < count; ++i) {
    const zS2dQuad& q = quads[i];
    const GLuint copy = shrunk ? copies[i] : 0;
    if (copy != from) {
      glEnd();
      if (copy) glBindTexture(GL_TEXTURE_2D, copy);
      else zGlBindTexture(texture);
      from = copy;
      glBegin(GL_QUADS);
    }
    Colour(q.m_cColor);
    corners(q, copy ? kWhole : q.m_afUv);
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
