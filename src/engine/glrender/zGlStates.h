#pragma once
// GL state switches that keep the current window's state cache in step: each writes GL and the
// cache together and skips the GL call when the valid cache already holds the state. For drawing
// code outside the render module (the 2D module, the debug drawer).

#include "common/core/zTypes.h"

class zCTexture;
struct zSGlStateCache;

// The renderer's switch of a GL capability by a boolean: index 0 glDisable, index 1 glEnable.
// Filled before the program entry runs.
using zFnGlCapabilitySwitch = void (*)(zUInt32 cap);
extern const zFnGlCapabilitySwitch zGlEnableTable[2];

namespace zglstate {

void SetTexture2d(bool on);
void SetDepthTest(bool on);
void SetDepthWrite(bool on);
// 0 none, 1 front faces, 2 back faces.
void SetCullMode(zUInt32 mode);
// On: passes above 0.5.
void SetAlphaTest(bool on);
// 0 off, 1 alpha (SRC_ALPHA, ONE_MINUS_SRC_ALPHA), any other additive (SRC_ALPHA, ONE); blending
// turns the alpha test off.
void SetBlend(zUInt32 mode);
// 0 fill, 1 line.
void SetPolygonMode(zUInt8 mode);
void SetScissor(bool on);

}  // namespace zglstate

// Where a texture's GL object binds: GL_TEXTURE_2D for kind 1 (and for no texture),
// GL_TEXTURE_2D_MULTISAMPLE for any other kind. Every binding of a texture goes through it.
zUInt32 zGlTextureTarget(const zCTexture* texture);
// Binds the texture's GL object at its target on the active unit; null unbinds GL_TEXTURE_2D.
void zGlBindTexture(const zCTexture* texture);
// The GL default of a texture's last level, which a texture with pending mipmaps holds at 0.
inline constexpr int kGlDefaultMaxLevel = 1000;
// Makes the texture's pending mipmaps (zCTexture::m_bMipmapsPending) on its GL object; the binding
// of GL_TEXTURE_2D on the active unit is kept. Outside glBegin and glEnd only.
void zGlMakePendingMipmaps(const zCTexture& texture);
// Whether every texel of the texture's GL object, as last uploaded from RGBA8 pixels, is one colour
// (written to rgba): any sample inside it, edge-clamped or repeated, at any level, gives that colour.
bool zGlUniformTextureColour(const zCTexture& texture, zUInt8 (&rgba)[4]);
// Whether every texel of the texture's GL object, as last uploaded from RGBA8 pixels, has full alpha:
// any sample inside it, edge-clamped or repeated, at any level, is opaque.
bool zGlOpaqueTexture(const zCTexture& texture);
// Attaches level 0 of the texture's GL object, at its target, to the attachment point of the bound
// framebuffer; null detaches.
void zGlAttachTexture(zUInt32 attachment, const zCTexture* texture);

// Hands the commands queued on the current context to the driver.
void zGlFlush();
// The loading bar of a window whose context is current: on its own framebuffer, 50 x 5 pixels at
// (5, 5), black with the first progress x 50 pixels white, untextured and without depth or culling;
// the window's cache learns the states turned off.
void zGlDrawLoadingBar(zSGlStateCache& cache, zFloat progress);
