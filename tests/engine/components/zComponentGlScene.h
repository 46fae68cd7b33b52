#pragma once
// What the drawing tests of components share: a render module that draws meshes without shaders, and
// the view layer that draws a game scene's graph through a camera, with its opaque, transparent and
// additive passes, over a black background.

#include "engine/game/zGameScene.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"

#include <GL/glew.h>

// Draws each record's mesh buffer as immediate triangles without shaders, under the record's world
// matrix: in its vertex colours, or all in white where a test asks only whether a mesh covers a pixel.
class zCComponentGlModule : public zCGlRenderModule {
 public:
  explicit zCComponentGlModule(bool white = false) : m_bWhite(white) {}
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    UnbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    if (m_bWhite) {
      glDisableClientState(GL_COLOR_ARRAY);
      glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(item.m_mWorld.value);
    DrawMeshBuffer(*item.m_pMeshBuffer, nullptr, nullptr, nullptr);
    glPopMatrix();
  }

 private:
  bool m_bWhite;
};

// The view owns the layer from then on.
inline void zAddComponentSceneLayer(zCGfxView& view, zCGameScene& scene, zCCamera& camera) {
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  layer->AddOpaquePass();
  layer->AddTransparentPass();
  layer->AddAdditivePass();
  layer->m_pScene = &scene.m_oSceneGraph;
  layer->m_pCamera = &camera;
  layer->m_bUseOwnClearColor = 1;
  layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
  view.m_pLayers->AddLayer(layer);
  view.m_pLayers->SortLayers();
}
