// A geometry component in a program with the GL engine's main window and its render layers: its
// object is drawn while its owner is registered in a scene and leaves the picture when the owner
// unregisters; its forced pass is one of the window's.

#include "engine/components/zGoCptGeometry.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/render/glengine/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

constexpr int kCubeViewWidth = 160;
constexpr int kCubeViewHeight = 120;

// Draws each record's mesh buffer as immediate triangles in its vertex colours, without shaders,
// under the record's world matrix.
class zCVertexColourGlModule : public zCGlRenderModule {
 public:
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    UnbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glMultMatrixf(item.m_mWorld.value);
    DrawMeshBuffer(*item.m_pMeshBuffer, nullptr, nullptr, nullptr);
    glPopMatrix();
  }
};

class GeometryComponentsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry();
    zResetRenderSettings();
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zTestFolder::Write(m_oRoot / "Geo/Cube.zgeo", zGeometryTestFile(1, -1));
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);

    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kCubeViewWidth, kCubeViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);

    auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    layer->m_sName = "scene"_zl;
    layer->AddOpaquePass();
    layer->AddTransparentPass();
    layer->AddAdditivePass();
    layer->m_pScene = &m_oScene.m_oSceneGraph;
    layer->m_pCamera = &m_oCamera;
    layer->m_bUseOwnClearColor = 1;
    layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_pView->m_pLayers->AddLayer(layer);
    m_pView->m_pLayers->SortLayers();
    m_oOwner.m_pScene = &m_oScene;
  }
  void TearDown() override {
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zGetGeometryManager().DestroyAll();
    zGetMeshManager().DestroyAll();
    zGetMeshBufferManager().DestroyAll();
    zGetMaterialManager().DestroyAll();
    zDestroyAllArchives();
    zSetDataRoot(m_sPreviousRoot);
  }
  void Frame() {
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCVertexColourGlModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptGeometry m_oComponent;
};

}  // namespace

TEST_F(GeometryComponentsGl, TheCubeIsDrawnWhileRegisteredAndGoneAfterUnregister) {
  m_oComponent.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oOwner.AddComponent("cube"_zl, &m_oComponent);
  m_oOwner.Register();
  ASSERT_NE(m_oComponent.GetNode(), nullptr);
  Frame();
  EXPECT_NE(zTestGlPixel(kCubeViewWidth / 2, kCubeViewHeight / 2), (std::array<int, 3>{0, 0, 0})) << "the cube";
  EXPECT_EQ(zTestGlPixel(2, 2), (std::array<int, 3>{0, 0, 0})) << "the clear colour beside it";
  m_oOwner.Unregister();
  Frame();
  EXPECT_EQ(zTestGlPixel(kCubeViewWidth / 2, kCubeViewHeight / 2), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(GeometryComponentsGl, AForcedPassIsLookedUpAmongTheMainWindowsLayers) {
  m_oComponent.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oComponent.m_sForcePass = "scene.Opaque"_zl;
  m_oOwner.AddComponent("cube"_zl, &m_oComponent);
  m_oOwner.Register();
  zCRenderPass* pass = zFindChildByPath(*m_pView->m_pLayers, "scene.Opaque"_zl);
  ASSERT_NE(pass, nullptr);
  EXPECT_EQ(m_oComponent.GetForcedPass(), pass);
  for (zUInt32 i = 0; i < zCGoCptGeometry::kOverrideCount; ++i) EXPECT_EQ(m_oComponent.GetOverride(i).m_pForcedPass, pass);
  m_oOwner.Unregister();
  m_oComponent.m_sForcePass = "nowhere.Opaque"_zl;
  m_oOwner.Register();
  EXPECT_EQ(m_oComponent.GetForcedPass(), nullptr) << "a name that finds no pass";
  m_oOwner.Unregister();
}
