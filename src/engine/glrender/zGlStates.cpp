/*
 * Changes GL state through the current cache, so that a call reaches GL only when the valid cache
 * holds another value. Plain on/off capabilities share one helper that takes the cache field as a
 * member pointer; depth writes, culling, blend function and polygon mode repeat the same test by
 * hand because their GL calls differ. Without a current cache the GL call is made and nothing is
 * recorded. The texture helpers choose the target in one place, and the loading bar writes GL
 * directly, then corrects the cache it was given.
 */
#include "engine/glrender/zGlStates.h"

#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zTexture.h"

#include <GL/glew.h>

namespace {

// Through a routine of this file: the GL entry points are not constant expressions.
void zGlDisableCapability(zUInt32 cap) { glDisable(GLenum(cap)); }
void zGlEnableCapability(zUInt32 cap) { glEnable(GLenum(cap)); }

}  // namespace

const zFnGlCapabilitySwitch zGlEnableTable[2] = {&zGlDisableCapability, &zGlEnableCapability};

namespace zglstate {

namespace {

// An invalid cache never skips the GL call but still records the new value; its valid flag is left
// to zResetGlStates.
void Switch(GLenum cap, zUInt8 zSGlStateCache::*field, bool on) {
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  if (cache && cache->m_bValid && (cache->*field != 0) == on) return;
  zGlEnableTable[on ? 1 : 0](cap);
  if (cache) cache->*field = on ? 1 : 0;
}

}  // namespace

void SetTexture2d(bool on) { Switch(GL_TEXTURE_2D, &zSGlStateCache::m_bTexture2d, on); }
void SetDepthTest(bool on) { Switch(GL_DEPTH_TEST, &zSGlStateCache::m_bDepthTest, on); }
void SetScissor(bool on) { Switch(GL_SCISSOR_TEST, &zSGlStateCache::m_bScissor, on); }

void SetDepthWrite(bool on) {
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  if (cache && cache->m_bValid && (cache->m_bDepthWrite != 0) == on) return;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
  if (cache) cache->m_bDepthWrite = on ? 1 : 0;
}

void SetCullMode(zUInt32 mode) {
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  if (cache && cache->m_bValid && cache->m_uCullMode == mode) return;
  if (mode == 0) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    // The face is chosen only while culling is on; mode 0 leaves GL's last choice in place, and
    // the next non-zero mode sets it again.
    glCullFace(mode == 1 ? GL_FRONT : GL_BACK);
  }
  if (cache) cache->m_uCullMode = mode;
}

void SetAlphaTest(bool on) {
  // The cache has no field for the alpha function, so it is set even when the test is already on.
  if (on) glAlphaFunc(GL_GREATER, 0.5f);
  Switch(GL_ALPHA_TEST, &zSGlStateCache::m_bAlphaTest, on);
}

void SetBlend(zUInt32 mode) {
  if (mode == 0) {
    Switch(GL_BLEND, &zSGlStateCache::m_bBlend, false);
    return;
  }
  // The cache numbers blend functions one lower than the callers do: mode 1 is stored as 0
  // (alpha), mode 2 as 1 (additive).
  const zUInt8 cached = mode == 1 ? 0 : 1;
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  if (!(cache && cache->m_bValid && cache->m_uBlendMode == cached)) {
    glBlendFunc(GL_SRC_ALPHA, cached == 0 ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
    if (cache) cache->m_uBlendMode = cached;
  }
  Switch(GL_BLEND, &zSGlStateCache::m_bBlend, true);
  SetAlphaTest(false);
}

void SetPolygonMode(zUInt8 mode) {
  zSGlStateCache* cache = zGetCurrentGlStateCache();
  if (cache && cache->m_bValid && cache->m_uPolygonMode == mode) return;
  glPolygonMode(GL_FRONT_AND_BACK, mode == 0 ? GL_FILL : GL_LINE);
  if (cache) cache->m_uPolygonMode = mode;
}

}  // namespace zglstate

zUInt32 zGlTextureTarget(const zCTexture* texture) {
  // The condition covers both tests: no texture or kind 1 picks the plain target. Reading
  // m_uGlKind is guarded by the null test before it.
  return !texture || texture->m_uGlKind == 1 ? GL_TEXTURE_2D : GL_TEXTURE_2D_MULTISAMPLE;
}

void zGlBindTexture(const zCTexture* texture) {
  glBindTexture(GLenum(zGlTextureTarget(texture)), texture ? GLuint(texture->m_uGlTexture) : 0);
}

void zGlAttachTexture(zUInt32 attachment, const zCTexture* texture) {
  glFramebufferTexture2D(GL_FRAMEBUFFER, GLenum(attachment), GLenum(zGlTextureTarget(texture)),
                         texture ? GLuint(texture->m_uGlTexture) : 0, 0);
}

void zGlFlush() { glFlush(); }

void zGlDrawLoadingBar(zSGlStateCache& cache, zFloat progress) {
  // GLEW loads this entry point at run time and leaves it null where the driver lacks it; calling
  // it then would crash.
  if (glBindFramebuffer) glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(5, 5, 50, 5);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit is one pixel of the 50 x 5 viewport, and y runs downwards because bottom is 5 and top
  // is 0.
  glOrtho(0.0, 50.0, 5.0, 0.0, 0.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // Switched without asking the cache, so the bar draws correctly even when the cache is out of
  // date.
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  cache.m_bTexture2d = 0;
  cache.m_bDepthTest = 0;
  cache.m_bDepthWrite = 0;
  cache.m_uCullMode = 0;
  // Progress 0.5 ends the white part at 25; beyond 1 the view volume clips it at 50.
  const zFloat fEnd = progress * 50.0f;
  glBegin(GL_QUADS);
  glColor3f(0.0f, 0.0f, 0.0f);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(50.0f, 0.0f);
  glVertex2f(50.0f, 5.0f);
  glVertex2f(0.0f, 5.0f);
  // The white quad lies over the black one at the same depth, which works because the depth test
  // is off.
  glColor3f(1.0f, 1.0f, 1.0f);
  glVertex2f(0.0f, 0.0f);
  glVertex2f(fEnd, 0.0f);
  glVertex2f(fEnd, 5.0f);
  glVertex2f(0.0f, 5.0f);
  glEnd();
}
