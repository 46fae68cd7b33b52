#pragma once
// What the drawing tests of components share: a render module that draws meshes without shaders, and
// the view layer that draws a game scene's graph through a camera, with its opaque, transparent and
// additive passes, over a black background.

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/game/zGameScene.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"

#include "zGeometryTestData.h"
#include "zTestFolder.h"

#include <GL/glew.h>

#include <filesystem>

// Draws each record's mesh buffer as immediate triangles without shaders, under the record's world
// matrix: in its vertex colours, or all in white where a test asks only whether a mesh covers a pixel.
class zCComponentGlModule : public zCGlRenderModule {
 public:
  explicit zCComponentGlModule(bool white = false) : m_bWhite(white) {}
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    // Particle items (trails, sparks, bursts) carry a tank and no mesh buffer: the tests here look
    // at meshes only.
    if (!item.m_pMeshBuffer) return;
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

// Writes the archive "Geo", holding the one-cube geometry "Cube.zgeo", into the folder.
inline void zWriteCubeArchive(zTestFolder& root) {
  std::filesystem::create_directories(root / "Geo");
  zTestFolder::Write(root / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  zTestFolder::Write(root / "Geo/Cube.zgeo", zGeometryTestFile(1, -1));
}

// Makes the folder the data root and finds its archives; answers the root it replaces, which the
// test gives back at its end.
inline zCString zUseTestDataRoot(zTestFolder& root) {
  zCString previous = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);
  return previous;
}
