// A torpedo drawn by the stock GL module through a view layer: fired across a scene seen from
// above, its mesh shows where it flies on each frame and nowhere once it is released.
#include "game/run/zVhProjectile.h"

#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zGeometry.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

struct zSOneTorpedo : zIVhProjectileLibrary {
  zCVhProjectileSettings* pSettings = nullptr;
  zCVhProjectileSettings* GetProjectileSettings(zInt32 index) const override { return index == 0 ? pSettings : nullptr; }
};

TEST(zVhProjectileGl, ATorpedoShowsItsMeshWhereItFliesAndNothingOnceReleased) {
  zResetRenderSettings();
  zIUIDesktop ui;
  zCUntexturedGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  // Straight down onto the track's plane, +z up on the screen.
  zCCamera camera;
  zTestLookDownGlCamera(camera, 20.0f);
  zCGameScene scene;
  zCSceneGraph& graph = scene.m_oSceneGraph;
  graph.m_pUpdateList = &graph.m_oUpdaters;
  zTestAddGlSceneLayer(*view, graph, camera);

  zCTResourceRef<zCMaterial> material;
  zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  material.Peek()->m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  {
    // The torpedo's mesh: a green disc of radius 1 made in memory.
    zCVhManualMesh disc;
    ASSERT_TRUE(disc.Create(nullptr, material, "TorpedoDisc"_zl));
    disc.BuildArcBetween(zCVec3(0, 0, 0), 0.0f, 1.0f, 0.0f, 2.0f * std::numbers::pi_v<zFloat>, 1, 0, 0, 0,
                         zCColor(0, 1, 0, 1));
    zCVhProjectileTorpedoSettings torpedo;
    torpedo.m_fSpeed = 10.0f;
    torpedo.m_fRange = 100.0f;
    // The reference names the disc and holds it, as a resolved reference of the library would.
    torpedo.m_rGeometry = zCTResourceRef<zCGeometry>(">DYN"_zl, "TorpedoDisc"_zl);
    torpedo.m_rGeometry.GetHandle() = disc.m_hGeometry;
    zSOneTorpedo library;
    library.pSettings = &torpedo;
    zCVhRunManager run;
    run.m_pScene = &scene;
    zCVhProjectileManager manager;
    manager.m_pRunManager = &run;

    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat x) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0, 0)); };
    const auto frame = [&] {
      graph.m_oRoot.UpdateTransforms(true);
      zRenderViewLayers(*view->m_pLayers, *view);
    };
    ASSERT_NE(manager.Fire(0, &library, zCVec3(-6.0f, 0.0f, 0.0f), zCVec3(1.0f, 0.0f, 0.0f), 1, nullptr), nullptr);
    manager.Update({0.1f, 0.0f});
    frame();
    EXPECT_EQ(module.m_iDraws, 1);
    EXPECT_NE(at(-5.0f), clear) << "the first frame shows it one step from where it was fired";
    EXPECT_EQ(at(5.0f), clear);
    for (int i = 0; i < 10; ++i) manager.Update({0.1f, 0.0f});
    frame();
    EXPECT_EQ(at(-5.0f), clear) << "it left its first place";
    EXPECT_NE(at(5.0f), clear) << "a second later it is ten units on";
    manager.Clear();
    frame();
    EXPECT_EQ(at(-5.0f), clear);
    EXPECT_EQ(at(5.0f), clear) << "released, it draws nothing";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
  }
  zGetGeometryManager().PurgeUnusedAll(false);
  zGetMeshManager().PurgeUnusedAll(false);
  zGetMeshBufferManager().PurgeUnusedAll(false);
  material.Release();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
