#pragma once
// Render targets and graphics views. A render target is an off-screen surface: a size and up to two
// textures, colour and depth, which the render module attaches to a framebuffer object when a layer
// draws into it. A graphics view is what a window shows: its size and its render layer set. Both
// are resources: changes go between Lock and Unlock, and the render module builds its object for
// them at Unlock while they hold one.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "engine/render/zRenderItem.h"

class zCRenderLayerSet;
class zIRenderLayer;

class zCRenderTarget : public zIResource {
  Z_REFLECT_OBJECT(zCRenderTarget, zIResource, 0x283040c, concrete)

 public:
  // Label "RenderTarget".
  static void StaticConstructor(zCMetaClass* meta);

  zCRenderTarget() = default;
  ~zCRenderTarget() override = default;

  // The render module's framebuffer object.
  bool StartWatching() override;
  bool StopWatching() override;
  // Nothing to read: a target is made in code.
  bool LoadFromSource() override { return true; }
  void MakeDefault() override {}
  void Unload() override {}
  // While the framebuffer object exists the render module rebuilds it.
  void Unlock() override;

  // A new texture of the format replaces the colour texture: a render-target texture without
  // mipmaps, clamped to the edge, of the target's size.
  void CreateColorTexture(zUInt32 format);
  // The same for the depth texture, format 3 (16-bit depth).
  void CreateDepthTexture();
  // Follows the view: the view's size times the scale, truncated. The textures are resized only
  // when that size differs from the target's.
  void Resize(const class zCGfxView& view, zFloat scale);

  zUInt8 m_bNeedsFramebuffer = 0;  // the module (re)builds the framebuffer at the next commit
  zUInt8 m_bHasColor = 0;
  zUInt8 m_bHasDepth = 0;
  zUInt32 m_uFramebuffer = 0;      // the module's framebuffer object
  zUInt32 m_uWidth = 0;
  zUInt32 m_uHeight = 0;
  zCResourceHandle m_hColorTexture;
  zCResourceRef m_oColorTexturePath;
  zCResourceHandle m_hDepthTexture;
  zCResourceRef m_oDepthTexturePath;
  // The textures attached at the last bind: only changed ones are attached again.
  zCResourceHandle m_hAttachedColor;
  zCResourceHandle m_hAttachedDepth;

 private:
  void ReplaceTexture(zCResourceHandle& handle, zUInt32 format);
};

class zCGfxView : public zIResource {
  Z_REFLECT_OBJECT(zCGfxView, zIResource, 0x16b9, concrete)

 public:
  zCGfxView();
  ~zCGfxView() override;

  // The render module's framebuffer record of the view.
  bool StartWatching() override;
  bool StopWatching() override;
  bool LoadFromSource() override { return true; }
  // A view is usable as it is made.
  void MakeDefault() override { m_uLoaded = 1; }

  zUInt8 m_bReserved = 0;
  zUInt8 m_bMainView = 0;  // the view of the main window
  zCRenderLayerSet* m_pLayers;  // owned
  zUInt32 m_uWidth = 0;    // every layer reads the view size from here
  zUInt32 m_uHeight = 0;
  zCColor m_cColor{0.0f, 0.0f, 0.0f, 0.0f};
  zInt32 m_iGlFramebuffer = -1;  // the GL module's framebuffer record; -1 while it holds none
  // What the objects drawn now read of the view: the view layer that draws fills it first.
  zSRenderViewContext m_oDrawContext;
};

// A new unnamed render target (options 1).
void zCreateRenderTarget(zCResourceHandle& handle);
zIResourceManager& zGetRenderTargetManager();
inline zCRenderTarget* zRenderTargetOf(const zCResourceHandle& handle) {
  return static_cast<zCRenderTarget*>(handle.Peek());
}

// Gives the layer a new target of the view's size with a colour (RGBA8) and a depth texture.
void zSetupLayerTarget(zIRenderLayer& layer, const zCGfxView& view);
// The same with a colour texture only.
void zSetupLayerColorTarget(zIRenderLayer& layer, const zCGfxView& view);

// The main window's view, whose size the window's own framebuffer has; null while there is none.
zCGfxView* zGetMainGfxView();
void zSetMainGfxView(zCGfxView* pView);
