#pragma once
// A scene seen through a camera, drawn into a texture instead of a window: editor previews show
// the result as a picture. The texture is sized to the request and drawn into as a render target.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"

class zCCamera;
class zIRenderScene;

// Sizes the handle's texture to width x height as an RGBA8 render-target texture, then draws the
// scene through the camera into it with the opaque, transparent and additive passes and a depth
// buffer of its own. Without a scene the view only clears. Nothing is drawn for an empty size or
// while no render module runs. Leaves the window's framebuffer bound.
void zRenderSceneToTexture(const zCCamera* pCamera, zIRenderScene* pScene, const zCResourceHandle& texture,
                           zUInt32 uWidth, zUInt32 uHeight);
