// A projectile of the sample asteroid mesh in a program with the GL engine's main window: emitted in
// front of the camera it covers the middle of the view, and once its life is over and it has gone
// back to the pool the view shows the background there again.

#include "engine/components/zGoCptProjectile.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zComponentGlScene.h"
#include "zProjectileTestData.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

constexpr int kProjectileViewWidth = 160;
constexpr int kProjectileViewHeight = 120;

// The sample mesh copied into a data root of its own; a camera ten units in front of the origin
// looking at it over a black background.
class ProjectileComponentGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildProjectileRegistry();
    zResetRenderSettings();
    std::filesystem::create_directories(m_oRoot / "Meshes");
    zTestFolder::Write(m_oRoot / "Meshes/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    std::filesystem::copy_file(std::string(ZTEST_SOURCE_DIR) + "/VoidResources/Meshes/Asteroid.zgeo",
                               m_oRoot / "Meshes/Asteroid.zgeo");
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);

    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kProjectileViewWidth, kProjectileViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);

    zAddComponentSceneLayer(*m_pView, m_oScene, m_oCamera);

    m_oOwner.m_pScene = &m_oScene;
    m_oGame.m_pEngine = &m_oEngine;
    m_oOwner.m_pGame = &m_oGame;
    m_oProjectile.m_oGeometryRef.Set("Meshes"_zl, "Asteroid.zgeo"_zl);
    m_oOwner.AddComponent("gun"_zl, &m_oProjectile);
    m_oOwner.Register();
  }
  void TearDown() override {
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
    m_oProjectile.m_oGeometryRef.Release();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  void Frame(zFloat dt) {
    const zSTimePair time{dt, 0.0f};
    m_oOwner.Update(&time);
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCComponentGlModule m_module{true};
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCPhysicEngine m_oEngine;
  zCProjectileTestGame m_oGame;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptProjectile m_oProjectile;
};

bool IsLit(const std::array<int, 3>& pixel) { return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200; }
bool IsBackground(const std::array<int, 3>& pixel) { return pixel[0] < 16 && pixel[1] < 16 && pixel[2] < 16; }

TEST_F(ProjectileComponentGl, AnEmittedAsteroidShowsInFrontOfTheCameraUntilItsLifeIsOver) {
  const int cx = kProjectileViewWidth / 2, cy = kProjectileViewHeight / 2;
  Frame(0.0f);
  EXPECT_TRUE(IsBackground(zTestGlPixel(cx, cy))) << "nothing emitted yet";

  ASSERT_NE(m_oProjectile.Emit(zCVec3(0.0f, 0.0f, 0.0f), zCVec3(0.0f, 0.0f, 1.0f)), nullptr);
  Frame(0.5f);
  EXPECT_TRUE(IsLit(zTestGlPixel(cx, cy))) << "the asteroid covers the middle of the view";
  EXPECT_TRUE(IsBackground(zTestGlPixel(2, 2))) << "and not the corner";

  for (int i = 0; i < 10; ++i) Frame(0.5f);
  EXPECT_EQ(m_oProjectile.m_oEmitter.m_vpPooledObjects.GetCount(), 1u);
  EXPECT_TRUE(IsBackground(zTestGlPixel(cx, cy))) << "back in the pool, hidden";
}

}  // namespace
