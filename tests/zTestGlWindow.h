#pragma once
// The main window of a drawing test: the window engine opens it and starts the module with it, as
// the program does; closing it stops the module and destroys every window, so that the next test
// opens a fresh one.

#include "engine/app/zEngineWindow.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlDebugDrawer.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zFont.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "platform/window/zwinWindow.h"
#include "zTestRegistry.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// The stock module with nothing bound from earlier draws, for materials without a texture: the
// fixed-function path would modulate by whatever was left bound. It counts its draws.
class zCUntexturedGlModule : public zCGlRenderModule {
 public:
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override {
    ++m_iDraws;
    glBindTexture(GL_TEXTURE_2D, 0);
    zCGlRenderModule::DrawItem(item, view, state);
  }
  int m_iDraws = 0;
};

// A desktop that draws nothing, for the tests that draw only through the render module.
class zCTestNoDesktop : public zIUIDesktop {
 public:
  void* CreateDesktop(zIEngineWindow* pWindow) override { return pWindow; }
  void RenderDesktop(void*, void*) override {}
};

// The classes a post effect drawn by the Cg module needs: resources, shaders with their parameter
// kinds, materials, targets, views and the modules.
#define Z_CG_EFFECT_TEST_ROWS                                                                               \
  Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),             \
      Z_META_ANNOUNCE(zIShaderParam), Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),  \
      Z_META_ANNOUNCE(zCShader), Z_META_ANNOUNCE(zCTexture), Z_META_ANNOUNCE(zCMaterial),                   \
      Z_META_ANNOUNCE(zCRenderTarget), Z_META_ANNOUNCE(zCGfxView), Z_META_ANNOUNCE(zIRenderModule),         \
      Z_META_ANNOUNCE(zCGlRenderModule), Z_META_ANNOUNCE(zCCgRenderModule), Z_META_ANNOUNCE(zCFloatShaderParam), \
      Z_META_ANNOUNCE(zCVec2ShaderParam), Z_META_ANNOUNCE(zCVec4ShaderParam), Z_META_ANNOUNCE(zCTextureShaderParam), \
      Z_META_ANNOUNCE(zCVec4ArrayShaderParam), Z_META_ANNOUNCE(zCMatrix4ShaderParam), Z_META_ANNOUNCE(zCTriBool)

// A fixed-size window whose context is current; a failure, with the window system's reason, when none
// opened. With `view`, also the main view, given the window's size as a frame would before its first
// resize; a failure when it is missing.
inline ::testing::AssertionResult zTestOpenGlWindow(zGlEngine& engine, zIRenderModule& module, zIUIDesktop* desktop,
                                                    int width, int height, zCGfxView** view = nullptr) {
  engine.m_apModules.Append(&module);
  engine.m_pUIDesktop = desktop;
  engine.m_oMainWindowRequest.m_iWidth = width;
  engine.m_oMainWindowRequest.m_iHeight = height;
  engine.m_oMainWindowRequest.m_bResizable = 0;
  engine.CreateMainWindow();
  if (!engine.GetMainGlWindow()) return ::testing::AssertionFailure() << "no window: " << zwin::LastError();
  engine.GetMainGlWindow()->MakeCurrent();
  if (view == nullptr) return ::testing::AssertionSuccess();
  *view = engine.GetMainView();
  if (*view == nullptr) return ::testing::AssertionFailure() << "the window has no main view";
  (*view)->m_uWidth = width;
  (*view)->m_uHeight = height;
  return ::testing::AssertionSuccess();
}

// The module lets go of its device objects while the context lives; then every window goes and the
// engine forgets the module and the desktop.
inline void zTestCloseGlWindow(zGlEngine& engine, zIRenderModule& module) {
  module.ReleaseResources();
  module.Stop();
  while (engine.m_apWindows.GetCount() != 0) {
    zIEngineWindow* pWindow = engine.m_apWindows.GetLast();
    engine.m_apWindows.RemoveLast();
    engine.DestroyWindow(pWindow);
  }
  engine.m_apModules.RemoveLast();
  engine.m_pUIDesktop = nullptr;
}

// zTestCloseGlWindow, then empties the render managers and gives the render settings their defaults
// again, for the tests whose textures, materials and targets live in the managers.
inline void zTestCloseRenderWindow(zGlEngine& engine, zIRenderModule& module) {
  zTestCloseGlWindow(engine, module);
  zGetTextureManager().DestroyAll();
  zGetMaterialManager().DestroyAll();
  zGetRenderTargetManager().DestroyAll();
  zResetRenderSettings();
}

// A camera 10 in front of the origin on +Z, looking at it, with the test scenes well inside its depth.
inline void zTestAimGlCamera(zCCamera& camera) {
  camera.m_v3Position = zCVec3(0.0f, 0.0f, 10.0f);
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  camera.m_fNear = 1.0f;
  camera.m_fFar = 100.0f;
}

// A camera straight above the origin at the height, looking down onto the plane y = 0 with +z up on
// the screen: how the run's scenes are seen.
inline void zTestLookDownGlCamera(zCCamera& camera, zFloat fHeight) {
  camera.m_v3Position = zCVec3(0.0f, fHeight, 0.0f);
  camera.m_v3Up = zCVec3(0.0f, 0.0f, 1.0f);
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  camera.m_fNear = 1.0f;
  camera.m_fFar = 100.0f;
}

// The view's one scene layer: the graph's opaque pass through the camera on black. The view owns it.
inline zCViewRenderLayer* zTestAddGlSceneLayer(zCGfxView& view, zCSceneGraph& scene, zCCamera& camera) {
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  layer->AddOpaquePass();
  layer->m_pScene = &scene;
  layer->m_pCamera = &camera;
  layer->m_bUseOwnClearColor = 1;
  layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
  view.m_pLayers->AddLayer(layer);
  view.m_pLayers->SortLayers();
  return layer;
}

// A texture on the graphics card with the RGBA pixels given (0xAABBGGRR, rows from the top); with
// `nearest` it is sampled without filtering, so that each texel shows as it is.
inline zCTexture* zTestMakeGlTexture(zCResourceHandle& handle, zUInt32 w, zUInt32 h, const std::vector<zUInt32>& pixels,
                                     bool nearest = true) {
  zCreateTexture(handle, zCUInt2(w, h), zTEXTURE_UI_FLAGS);
  zCTexture* t = zTextureOf(handle);
  t->Lock();
  if (nearest) t->SetFilterModes(3, 3);
  std::memcpy(t->LockPixels(), pixels.data(), pixels.size() * 4);
  t->Unlock();
  t->EnsureDeviceObject();
  return t;
}

// Identity matrices over a view of the size, and nothing that would hide or mix a drawn pixel.
inline void zTestResetGlDrawState(int width, int height) {
  glViewport(0, 0, width, height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  glDisable(GL_TEXTURE_2D);
  zResetGlStates(*zGetCurrentGlStateCache());
}

// One pixel of the current framebuffer, counted from its bottom left.
inline std::array<int, 4> zTestGlRgba(int x, int y) {
  unsigned char rgba[4] = {};
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  return {rgba[0], rgba[1], rgba[2], rgba[3]};
}

// Whether a pixel within two of (x, y) has the colour: a one-pixel line may fall on either side of
// the exact place it was drawn at.
inline bool zTestGlColourNear(int x, int y, const zCColor& c) {
  const float expected[3] = {c.m_fR * 255.0f, c.m_fG * 255.0f, c.m_fB * 255.0f};
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const std::array<int, 4> rgba = zTestGlRgba(x + dx, y + dy);
      bool same = true;
      for (int i = 0; i < 3; ++i) same = same && std::abs(float(rgba[i]) - expected[i]) <= 1.0f;
      if (same) return true;
    }
  }
  return false;
}

inline std::array<int, 3> zTestGlPixel(int x, int y) {
  const std::array<int, 4> rgba = zTestGlRgba(x, y);
  return {rgba[0], rgba[1], rgba[2]};
}

// The pixel under a world point, seen through the camera in a view of the window's size.
inline std::array<int, 3> zTestGlPixelAt(const zCCamera& camera, int width, int height, const zCVec3& p) {
  zCMatrix4 vp;
  camera.GetViewProjection(width, height, vp);
  const zFloat* m = vp.value;
  const zFloat x = p.m_fX * m[0] + p.m_fY * m[4] + p.m_fZ * m[8] + m[12];
  const zFloat y = p.m_fX * m[1] + p.m_fY * m[5] + p.m_fZ * m[9] + m[13];
  const zFloat w = p.m_fX * m[3] + p.m_fY * m[7] + p.m_fZ * m[11] + m[15];
  return zTestGlPixel(int((x / w + 1.0f) * 0.5f * zFloat(width)), int((y / w + 1.0f) * 0.5f * zFloat(height)));
}

// The classes that the GL module's 2D drawing loads: textures, materials, targets, fonts.
inline void zTestBuildGl2dRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),  Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),     Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCFont),
  };
  zBuildTestRegistry(kRows);
}

// The classes that the GL debug drawer's drawing loads: textures, materials, targets, meshes.
inline void zTestBuildDebugDrawRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef),  Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),      Z_META_ANNOUNCE(zCMaterial),     Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),      Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zCMeshBuffer),   Z_META_ANNOUNCE(zCMesh),
  };
  zBuildTestRegistry(kRows);
}

// A view matrix looking down -Y for a drawer made by zTestClipSpaceDebugDrawer: world X across the
// window at a quarter, world Z up the window at the scale given, world Y the depth; nothing culled.
inline void zTestLookDownGl(zCGlRenderModule& module, zFloat fZScale) {
  zCMatrix4 top = zCMatrix4::Identity;
  top.SetRow(0, {0.25f, 0.0f, 0.0f});
  top.SetRow(1, {0.0f, 0.0f, 0.1f});
  top.SetRow(2, {0.0f, fZScale, 0.0f});
  module.SetViewMatrix(top);
  g_oRenderSettings.m_bCullingEnabled = 0;
}

// The module's debug drawer, seeing clip space as world space: identity view and projection, the
// frustum the unit cube, the viewport the whole window.
inline zCGlDebugDrawer* zTestClipSpaceDebugDrawer(zCGlRenderModule& module, int width, int height) {
  auto* drawer = static_cast<zCGlDebugDrawer*>(module.CreateDebugDrawer());
  module.SetViewMatrix(zCMatrix4::Identity);
  module.SetProjectionMatrix(zCMatrix4::Identity);
  zCFrustum frustum;
  frustum.SetFromMatrix(zCMatrix4::Identity);
  drawer->SetFrustum(frustum);
  glViewport(0, 0, width, height);
  return drawer;
}

// A window whose GL debug drawer sees the plane y = 0 from above (zTestLookDownGl at the scale),
// cleared to black, with one primitive drawn already: the software driver drops the first one drawn
// after the window opens. The window closes with the record.
struct zSTestLookDownGl {
  ::testing::AssertionResult Open(int width, int height, zFloat fZScale) {
    zTestBuildDebugDrawRegistry();
    zResetRenderSettings();
    ::testing::AssertionResult opened = zTestOpenGlWindow(m_oEngine, m_oModule, nullptr, width, height);
    if (!opened) return opened;
    m_iWidth = width;
    m_iHeight = height;
    m_fZScale = fZScale;
    m_pDrawer.reset(zTestClipSpaceDebugDrawer(m_oModule, width, height));
    zTestLookDownGl(m_oModule, fZScale);
    m_pDrawer->DrawLine(zCVec3(0, 0, 0), zCVec3(1, 0, 0), zSDrawParams::zSDrawParamsDefault);
    Clear();
    return opened;
  }
  void Clear() {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  // The window pixel of the world point (x, 0, z).
  std::array<int, 2> Pixel(zFloat x, zFloat z) const {
    return {int((0.25f * x + 1.0f) * 0.5f * m_iWidth), int((m_fZScale * z + 1.0f) * 0.5f * m_iHeight)};
  }
  ~zSTestLookDownGl() {
    if (!m_pDrawer) return;
    m_pDrawer.reset();
    m_oEngine.ReleaseRenderer();
    zTestCloseRenderWindow(m_oEngine, m_oModule);
  }

  zCGlRenderModule m_oModule;
  zGlEngine m_oEngine;
  std::unique_ptr<zCGlDebugDrawer> m_pDrawer;
  int m_iWidth = 0, m_iHeight = 0;
  zFloat m_fZScale = 1.0f;
};
