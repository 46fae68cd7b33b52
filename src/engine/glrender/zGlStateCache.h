#pragma once
// The current window's mirror of the GL states that the render modules switch most often, so that
// callers can test a state without asking GL. Every state change writes GL and the cache together.

#include "common/core/zString.h"
#include "common/core/zTypes.h"

struct zSGlStateCache {
  zUInt8 m_bValid = 0;
  zUInt8 m_bDepthBias = 0;    // GL_POLYGON_OFFSET_FILL with a caller's factor and units
  zUInt8 m_bBlend = 1;
  zUInt8 m_uBlendMode = 1;    // 0 alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), 1 additive (SRC_ALPHA, ONE)
  zUInt8 m_bTexture2d = 1;
  zUInt32 m_uCullMode = 0;    // 0 none, 1 front faces, 2 back faces
  zUInt8 m_bAlphaTest = 1;
  zUInt8 m_bDepthTest = 1;
  zUInt8 m_bDecalOffset = 0;  // fill on both faces with GL_POLYGON_OFFSET_FILL at -0.1, 1.0
  zUInt8 m_bScissor = 0;
  zUInt8 m_bDepthWrite = 1;
  zUInt8 m_uPolygonMode = 0;  // 0 fill, 1 line
  zCString m_sReserved;
  zUInt32 m_uReserved0 = 0;
  zUInt32 m_uReserved1 = 0;
};

// Brings GL (on the current context) and the cache to the state of a fresh context: alpha blend
// function, alpha test, blending, 2D texturing, culling, depth test and depth write off, polygon
// offset fill off with factor and units 0, decal offset off; then marks the cache valid.
void zResetGlStates(zSGlStateCache& cache);

// The cache of the window whose context is current; null while none is.
zSGlStateCache* zGetCurrentGlStateCache();
void zSetCurrentGlStateCache(zSGlStateCache* pCache);
