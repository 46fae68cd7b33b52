// A geometry component in a program with the GL engine's main window and its render layers.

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

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kCubeViewWidth = 160;
constexpr int kCubeViewHeight = 120;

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

    m_engine.m_apModules.Append(&m_module);
    m_engine.m_pUIDesktop = &m_ui;
    m_engine.m_oMainWindowRequest.m_iWidth = kCubeViewWidth;
    m_engine.m_oMainWindowRequest.m_iHeight = kCubeViewHeight;
    m_engine.m_oMainWindowRequest.m_bResizable = 0;
    m_engine.CreateMainWindow();
    ASSERT_NE(m_engine.GetMainGlWindow(), nullptr);
    m_engine.GetMainGlWindow()->MakeCurrent();
    m_pView = m_engine.GetMainView();
    ASSERT_NE(m_pView, nullptr);
    m_pView->m_uWidth = kCubeViewWidth;
    m_pView->m_uHeight = kCubeViewHeight;
    m_oCamera.m_v3Position = zCVec3(0.0f, 0.0f, 10.0f);
    m_oCamera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
    m_oCamera.m_fNear = 1.0f;
    m_oCamera.m_fFar = 100.0f;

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
    m_module.ReleaseResources();
    m_module.Stop();
    while (m_engine.m_apWindows.GetCount() != 0) {
      zIEngineWindow* pWindow = m_engine.m_apWindows.GetLast();
      m_engine.m_apWindows.RemoveLast();
      m_engine.DestroyWindow(pWindow);
    }
    m_engine.m_apModules.RemoveLast();
    m_engine.m_pUIDesktop = nullptr;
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
  // The stock module: the cube's materials have no shader, so it draws in the vertex colours.
  zCGlRenderModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptGeometry m_oComponent;
};

}  // namespace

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
