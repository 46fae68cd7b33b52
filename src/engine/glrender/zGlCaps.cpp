/*
 * Answers two questions about the GL driver and keeps each answer in a static record, so later
 * calls cost one test. The public queries reach the driver through two replaceable function
 * pointers, while the look-ups behind them take their source as an argument and touch no shared
 * state.
 */
#include "engine/glrender/zGlCaps.h"

#include "platform/window/zwinWindow.h"

#include <GL/glew.h>

#include <cstring>

namespace {

// {computed, answer}: found once, never reset.
struct zSCachedAnswer {
  // Tells a stored no from a question not yet asked, since m_bAnswer is 0 in both cases.
  bool m_bComputed = false;
  zUInt8 m_bAnswer = 0;
};
zSCachedAnswer g_oBufferObjects;
zSCachedAnswer g_oAnisotropy;

void* WindowLayerProcAddress(const zCharA* pszName) { return zwin::GetGlProcAddress(pszName); }

const zCharA* CurrentExtensions() {
  // Without a context the driver answers null; no context is asked for here.
  return reinterpret_cast<const zCharA*>(glGetString(GL_EXTENSIONS));
}

zFnGlProcAddress g_pfnGetProcAddress = &WindowLayerProcAddress;
zFnGlExtensionString g_pfnExtensions = &CurrentExtensions;

}  // namespace

bool zGlFindBufferObjects(zFnGlProcAddress pfnGetProcAddress) {
  if (!pfnGetProcAddress) return false;
  for (const zCharA* pszName : {"glGenBuffers", "glGenBuffersARB", "glGenBuffersEXT"})
    if (pfnGetProcAddress(pszName)) return true;
  return false;
}

bool zGlExtensionListed(const zCharA* pszExtensions, const zCharA* pszName) {
  return pszExtensions && pszName && std::strstr(pszExtensions, pszName) != nullptr;
}

bool zGlHasBufferObjects() {
  if (!g_oBufferObjects.m_bComputed) {
    g_oBufferObjects.m_bAnswer = zGlFindBufferObjects(g_pfnGetProcAddress) ? 1 : 0;
    g_oBufferObjects.m_bComputed = true;
  }
  return g_oBufferObjects.m_bAnswer != 0;
}

bool zGlHasAnisotropicFiltering() {
  if (!g_oAnisotropy.m_bComputed) {
    g_oAnisotropy.m_bAnswer = zGlExtensionListed(g_pfnExtensions(), "GL_EXT_texture_filter_anisotropic") ? 1 : 0;
    g_oAnisotropy.m_bComputed = true;
  }
  return g_oAnisotropy.m_bAnswer != 0;
}

void zSetGlCapsSource(zFnGlProcAddress pfnGetProcAddress, zFnGlExtensionString pfnExtensions) {
  // Has effect only on an answer still to be found: the stored records are not cleared here, so a
  // replacement must come before the first query.
  g_pfnGetProcAddress = pfnGetProcAddress ? pfnGetProcAddress : &WindowLayerProcAddress;
  g_pfnExtensions = pfnExtensions ? pfnExtensions : &CurrentExtensions;
}
