/*
 * Holds the process-wide pointer to the state cache in use, stored as given without taking
 * ownership, and can put GL and a given cache into the same known state.
 */
#include "engine/glrender/zGlStateCache.h"

#include <GL/glew.h>

namespace {
zSGlStateCache* g_pCurrentCache = nullptr;
}  // namespace

void zResetGlStates(zSGlStateCache& cache) {
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  cache.m_uBlendMode = 0;
  glDisable(GL_ALPHA_TEST);
  cache.m_bAlphaTest = 0;
  glDisable(GL_BLEND);
  cache.m_bBlend = 0;
  glDisable(GL_TEXTURE_2D);
  cache.m_bTexture2d = 0;
  glDisable(GL_CULL_FACE);
  cache.m_uCullMode = 0;
  glDisable(GL_DEPTH_TEST);
  cache.m_bDepthTest = 0;
  glDepthMask(GL_FALSE);
  cache.m_bDepthWrite = 0;
  glDisable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(0.0f, 0.0f);
  cache.m_bDepthBias = 0;
  cache.m_bDecalOffset = 0;
  // Scissor and polygon mode are not touched: a fresh context starts unscissored and filled, which
  // is what the cache's defaults say.
  cache.m_bValid = 1;
}

zSGlStateCache* zGetCurrentGlStateCache() { return g_pCurrentCache; }

void zSetCurrentGlStateCache(zSGlStateCache* pCache) { g_pCurrentCache = pCache; }
