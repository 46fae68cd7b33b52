// Object blocs and the shadow mask on a real window: a show/hide bloc makes a mesh object's pixels
// appear at its start and vanish at its end; the mask's debug drawing through the GL debug drawer
// lights the pixels along the line from the light to the box centre, and none for a mask at the
// light; the move bloc's drawing lights its markers' flat circles and the line between them. The
// debug drawer sees clip space as world space, so the lines fall on known pixels.

#include "engine/components/zObjectCineBlocs.h"
#include "engine/components/zShadowMaskGo.h"
#include "engine/components/zStaticMeshGo.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlDebugDrawer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zComponentGlScene.h"
#include "zGeometryTestData.h"
#include "zLightTestRegistry.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <tuple>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

class zCShowHideGlGame : public zIGame {};

// The lit pixels of the view: those whose red is at least half.
int LitPixels(int width, int height) {
  int count = 0;
  for (int y = 0; y < height; y += 2)
    for (int x = 0; x < width; x += 2) count += zTestGlPixel(x, y)[0] >= 128;
  return count;
}

class ShowHideGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry({Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zIDurationCineBloc), Z_META_ANNOUNCE(zCCinematic),
                            Z_META_ANNOUNCE(zCTriBool), Z_META_ANNOUNCE(zCShowHideCineBloc), Z_META_ANNOUNCE(zCStaticMeshGO),
                            Z_META_ANNOUNCE(zCGameLevel), Z_META_ANNOUNCE(zCGameScene)});
    zResetRenderSettings();
    zWriteCubeArchive(m_oRoot);
    m_sPreviousRoot = zUseTestDataRoot(m_oRoot);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kViewWidth, kViewHeight, &m_pView));
    zTestAimGlCamera(m_oGame.m_oCamera);
    m_oScene.m_pGame = &m_oGame;
    zAddComponentSceneLayer(*m_pView, m_oScene, m_oGame.m_oCamera);
  }
  void TearDown() override {
    if (m_oMesh.IsRegistered()) m_oMesh.Unregister();
    m_oScene.m_vpObjects.Clear();
    m_oMesh.m_oGeometryCpt.m_oGeometryRef.Release();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  int Frame() {
    const zSTimePair time{0.0f, 0.0f};
    m_oScene.RunUpdaters(&time);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
    return LitPixels(kViewWidth, kViewHeight);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCComponentGlModule m_module{true};
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCShowHideGlGame m_oGame;
  zCGameScene m_oScene;
  zCStaticMeshGO m_oMesh;
};

TEST_F(ShowHideGl, TheMeshShowsFromTheBlocsStartAndVanishesAtItsEnd) {
  m_oMesh.m_sGoName = "Crate"_zl;
  m_oMesh.m_pScene = &m_oScene;
  m_oMesh.m_oGeometryCpt.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oScene.m_vpObjects.Append(&m_oMesh);
  m_oMesh.Register();
  ASSERT_GT(Frame(), 0) << "the cube is in view";
  m_oMesh.SetVisible(false);
  EXPECT_EQ(Frame(), 0);

  zCCinematic cinematic;
  cinematic.SetContext(&m_oScene, nullptr);
  zCShowHideCineBloc bloc;
  bloc.m_pOwnerCinematic = &cinematic;
  bloc.m_pGo.SetTargetName("Crate"_zl);
  bloc.Prepare();
  const zSTimePair start{0.0f, 0.0f};
  bloc.Begin(start);
  EXPECT_GT(Frame(), 0) << "shown at Begin";
  bloc.Update(zSTimePair{0.5f, 0.5f});
  EXPECT_GT(Frame(), 0);
  bloc.End(start);
  EXPECT_EQ(Frame(), 0) << "hidden at End";
  bloc.Release();
}

// ---------------------------------------------------------------------------------------------------
// Debug lines in clip space

constexpr int kDrawWidth = 64;
constexpr int kDrawHeight = 48;

bool IsWhite(int x, int y) {
  const std::array<int, 3> p = zTestGlPixel(x, y);
  return p[0] >= 250 && p[1] >= 250 && p[2] >= 250;
}

class ClipSpaceDrawGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLightGoRegistry({Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource), Z_META_ANNOUNCE(zCTexture),
                          Z_META_ANNOUNCE(zCMaterial), Z_META_ANNOUNCE(zCRenderTarget), Z_META_ANNOUNCE(zCGfxView),
                          Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule), Z_META_ANNOUNCE(zCMeshBuffer),
                          Z_META_ANNOUNCE(zCMesh), Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion),
                          Z_META_ANNOUNCE(zCMatrix4), Z_META_ANNOUNCE(zIGoPtr), Z_META_ANNOUNCE(zCMatrixGo),
                          Z_META_ANNOUNCE(zCCameraGameObject), Z_META_ANNOUNCE(zCGameScene),
                          Z_META_ANNOUNCE(zCSpotLightShadowMaskGo), Z_META_ANNOUNCE(zCPosRotGo),
                          Z_META_ANNOUNCE(zICineBloc), Z_META_ANNOUNCE(zCCinematic),
                          Z_META_ANNOUNCE(zCCineBlocDummyAnim)});
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, nullptr, kDrawWidth, kDrawHeight));
    m_pDrawer.reset(zTestClipSpaceDebugDrawer(m_module, kDrawWidth, kDrawHeight));
    // The first shape drawn after the window opened never reaches the frame buffer here (the
    // software driver): one is drawn, and cleared by the first check.
    m_pDrawer->DrawLine(zCVec3(-1.0f, 0.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f), zSDrawParams::zSDrawParamsDefault);
  }
  void TearDown() override {
    m_oScene.m_vpObjects.Clear();
    m_pDrawer.reset();
    m_engine.ReleaseRenderer();
    zTestCloseRenderWindow(m_engine, m_module);
  }
  // The columns of the middle row lit in white after drawing on black.
  template <class Draw>
  std::vector<int> WhiteColumns(Draw draw) {
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    draw();
    std::vector<int> columns;
    for (int x = 0; x < kDrawWidth; ++x)
      if (IsWhite(x, kDrawHeight / 2 - 1) || IsWhite(x, kDrawHeight / 2)) columns.push_back(x);
    return columns;
  }

  zCGlRenderModule m_module;
  zGlEngine m_engine;
  std::unique_ptr<zCGlDebugDrawer> m_pDrawer;
  zCGameScene m_oScene;
};

class ShadowMaskGl : public ClipSpaceDrawGl {
 protected:
  void SetUp() override {
    ClipSpaceDrawGl::SetUp();
    m_oLamp.m_sGoName = "Lamp"_zl;
    m_oLamp.m_pScene = &m_oScene;
    m_oLamp.SetPosition(zCVec3(-0.5f, 0.0f, 0.0f));
    m_oScene.m_vpObjects.Append(&m_oLamp);
    m_oLamp.Register();
  }
  void TearDown() override {
    m_oLamp.Unregister();
    ClipSpaceDrawGl::TearDown();
  }
  std::vector<int> WhiteColumns(zCSpotLightShadowMaskGo& mask) {
    return ClipSpaceDrawGl::WhiteColumns([&] { mask.DrawDebug(*m_pDrawer); });
  }

  zCSpotLightGo m_oLamp;
};

TEST_F(ShadowMaskGl, TheLineRunsFromTheLightToTheBoxCentreAndNoneIsDrawnForAMaskAtTheLight) {
  zCSpotLightShadowMaskGo mask;
  mask.m_sGoName = "Mask"_zl;
  mask.m_pScene = &m_oScene;
  mask.m_pLight.SetTargetName("Lamp"_zl);
  mask.m_v3HalfSize = zCVec3(0.1f, 0.1f, 0.1f);
  mask.SetPosition(zCVec3(0.5f, 0.0f, 0.0f));
  mask.Register();
  ASSERT_TRUE(mask.m_pLight.IsBound());
  // Clip x -0.5 to 0.5 over 64 columns: columns 16 to 48.
  const std::vector<int> columns = WhiteColumns(mask);
  ASSERT_FALSE(columns.empty());
  EXPECT_NEAR(columns.front(), 16, 1);
  EXPECT_NEAR(columns.back(), 48, 1);
  EXPECT_GE(int(columns.size()), 30) << "a continuous line";

  mask.SetPosition(zCVec3(-0.45f, 0.0f, 0.05f));
  EXPECT_TRUE(WhiteColumns(mask).empty());
  mask.Unregister();
}

TEST_F(ClipSpaceDrawGl, TheMoveBlocLightsItsMarkersFlatCirclesAndTheLineBetweenThem) {
  zCPosRotGo from, to;
  for (auto [marker, name, x] : {std::tuple(&from, "From", -0.5f), std::tuple(&to, "To", 0.5f)}) {
    marker->m_sGoName = zCString(name);
    marker->m_pScene = &m_oScene;
    marker->SetPosition(zCVec3(x, 0.0f, 0.0f));
    m_oScene.m_vpObjects.Append(marker);
  }
  zCCinematic cine;
  cine.SetContext(&m_oScene, nullptr);
  zCCineBlocDummyAnim bloc;
  bloc.m_pOwnerCinematic = &cine;
  bloc.m_pPoint1.SetTargetName("From"_zl);
  bloc.m_pPoint2.SetTargetName("To"_zl);
  // The markers at clip x -0.5 and 0.5, columns 16 and 48; each circle reaches 0.25 further out,
  // to columns 8 and 56, and being flat it stays on the middle row.
  const std::vector<int> columns = WhiteColumns([&] { bloc.DrawDebug(*m_pDrawer, zSGoDrawParams()); });
  ASSERT_FALSE(columns.empty());
  EXPECT_NEAR(columns.front(), 8, 1);
  EXPECT_NEAR(columns.back(), 56, 1);
  EXPECT_GE(int(columns.size()), 45) << "a continuous line";
  int offRow = 0;
  for (int y = 0; y < kDrawHeight; ++y)
    if (y < kDrawHeight / 2 - 2 || y > kDrawHeight / 2 + 1)
      for (int x = 0; x < kDrawWidth; ++x) offRow += IsWhite(x, y);
  EXPECT_EQ(offRow, 0);
}

}  // namespace
