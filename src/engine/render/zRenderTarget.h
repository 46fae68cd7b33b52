#pragma once
// Render targets and graphics views. A render target is an off-screen surface: a size and up to two
// textures, colour and depth, which the render module attaches to a framebuffer object when a layer
// draws into it. A graphics view is what a window shows: its size and its render layer set. Both
// are resources: changes go between Lock and Unlock, and the render module builds its object for
// them at Unlock while they hold one.

#include "common/core/zTypes.h"
#include "common/files/zResource.h"
#include "common/math/zColor.h"
#include "common/math/zMatrix4.h"
#include "common/math/zVec.h"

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
  // A new size goes to the target and to each texture it has, colour first, each locked around the
  // change; the same size again touches nothing. The caller locks the target.
  void SetSize(zUInt32 uWidth, zUInt32 uHeight);
  // A missing colour texture becomes a new unnamed RGBA8 one, a missing depth texture a new "Depth"
  // one, each of the target's size; textures the target has stay as they are.
  void EnsureTextures();
  // Follows the view: the view's size times the scale, truncated. The target is locked and resized
  // only when that size differs from its own.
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

// What the object draws of a view read of it. The view layer fills it before its passes draw; the
// camera vectors and the view-projection follow from the two matrices (SetMatrices).
struct zSRenderViewContext {
  // The view and projection matrices, and what follows from them: view x projection, and the
  // camera's position, right, up and facing axes in the world (kept when the view has no inverse).
  void SetMatrices(const zCMatrix4& view, const zCMatrix4& projection) {
    m_mView = view;
    zCMatrix4::MultiplyFull(view, projection, m_mViewProjection);
    if (!zCMatrix4::IsInvertible(view)) return;
    zCMatrix4 camera;
    zCMatrix4::Invert(view, camera);
    m_v3CameraPos = camera.GetRow(3);
    m_v3CameraRight = camera.GetRow(0);
    m_v3CameraUp = camera.GetRow(1);
    m_v3ViewNormal = camera.GetRow(2);  // towards the viewer: the camera looks down its -Z
  }

  zCMatrix4 m_mView;
  zCMatrix4 m_mViewProjection;
  zCVec3 m_v3CameraPos;
  zCVec3 m_v3CameraRight{1.0f, 0.0f, 0.0f};
  zCVec3 m_v3CameraUp{0.0f, 1.0f, 0.0f};
  zCVec3 m_v3ViewNormal{0.0f, 0.0f, 1.0f};
  zUInt8 m_bUnlit = 0;  // the view draws every object without its lights
  zUInt8 m_bFog = 0;    // the view has fog settings with fog enabled
  zFloat m_fFogNear = 0.0f;
  zFloat m_fFogFar = 0.0f;
  zCColor m_cFogColor{0.0f, 0.0f, 0.0f, 0.0f};
  // Which parameter sets beyond the module's own reach the programs of this view.
  zUInt8 m_bGlobalParams = 1;
  zUInt8 m_bMaterialParams = 1;
  zUInt8 m_bOverrideParams = 1;  // the draw record's material override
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

// Gives the layer a new target of the view's size with a colour (RGBA8) and a depth texture. False
// when the target or its colour texture could not be made: the layer then has no usable target.
bool zSetupLayerTarget(zIRenderLayer& layer, const zCGfxView& view);
// The same with a colour texture only.
bool zSetupLayerColorTarget(zIRenderLayer& layer, const zCGfxView& view);

// The main window's view, whose size the window's own framebuffer has; null while there is none.
zCGfxView* zGetMainGfxView();
void zSetMainGfxView(zCGfxView* pView);
