// A group of three starfighters crossing a top-down view, drawn by the stock GL module: each leaves
// its trail on the pixels behind it, along its own lane, and nowhere between the lanes or ahead.

#include "game/run/zVhStarfighterEntity.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/zCamera.h"
#include "game/run/zVhDesignDataGo.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

TEST(zVhStarfighterGl, AGroupCrossingTheViewLeavesATrailBehindEachFighter) {
  zCVhStarfighterEntityGo::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zResetRenderSettings();
  zIUIDesktop ui;
  zCUntexturedGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  zCCamera camera;
  zTestLookDownGlCamera(camera, 20.0f);
  {
    // The scene and everything built on it live in this inner block, so they are gone before the
    // window and the engine are closed below.
    zCGameScene scene;
    scene.m_oSceneGraph.m_pUpdateList = &scene.m_oSceneGraph.m_oUpdaters;
    zTestAddGlSceneLayer(*view, scene.m_oSceneGraph, camera);
    zCMaterial material;
    material.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;

    zCVhLibraryGo library;
    zCVhRunManager run;
    run.m_pScene = &scene;
    run.m_pLibrary = &library;
    zCVhStarfighterEntityGo kind;
    zCVhStarfighterEntitySettings& settings = kind.m_oSettings;
    // With these four weights at zero the fighters do not pull or push each other out of their
    // lanes, so probing at fixed z values stays valid.
    for (zCVhSteeringDef* def : {&settings.m_oCohesionDef, &settings.m_oSeparationDef, &settings.m_oAlignementDef,
                                 &settings.m_oShipSeparationDef})
      def->m_fWeight = 0.0f;
    // The loop below runs for at most 300 frames of 1/30 s, which is 10 s, so no piece of trail
    // reaches its persistence before the picture is read.
    settings.m_oTrailSettings.m_fPersistence = 10.0f;
    settings.m_oTrailSettings.m_fSegmentLengthMax = 0.25f;
    // A half width of 0.4 covers z from 2.6 to 3.4 on the outer lane; the probes at 1.5 lie 1.1
    // away from the edge of either neighbouring trail.
    settings.m_oTrailSettings.m_fHalfWidth = 0.4f;
    settings.m_oTrailSettings.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    settings.m_oTrailSettings.m_rMat.GetHandle() = &material;
    settings.m_oTrailSettings.CreateGraphic(&scene.m_oSceneGraph.m_oRoot);
    library.m_apRunEntities[0].Bind(&kind, 0);
    zCVhRunEntityGroup group(nullptr);
    group.m_iFaction = 2;
    group.m_pRunManager = &run;
    group.SetPosition(zCVec3(300.0f, 0.0f, 0.0f));

    const zFloat lanes[] = {-3.0f, 0.0f, 3.0f};
    zCVhStarfighterEntity* fighters[3] = {};
    for (int i = 0; i < 3; ++i) {
      fighters[i] = static_cast<zCVhStarfighterEntity*>(
          zVhSpawnRunEntity(run, 0, group, zCVec3(-8.0f, 0.0f, lanes[i]), zCVec3(1.0f, 0.0f, 0.0f)));
      ASSERT_NE(fighters[i], nullptr);
      fighters[i]->SwitchState(&zCVhRunEntity::StateAlive);
      ASSERT_NE(fighters[i]->m_pTrail, nullptr);
    }
    const zSTimePair step{1.0f / 30.0f, 0.0f};
    // The frame limit ends the loop even if the fighters never move, and the assertion after it
    // tells that case from an arrival at x = 4. The fighters move first in each frame, so the
    // scene graph's updaters work with the new positions.
    for (int frame = 0; frame < 300 && fighters[0]->m_v3Position.m_fX < 4.0f; ++frame) {
      for (zCVhStarfighterEntity* fighter : fighters) fighter->Update(step);
      scene.m_oSceneGraph.Update(&step);
    }
    ASSERT_GE(fighters[0]->m_v3Position.m_fX, 4.0f);
    scene.m_oSceneGraph.m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*view->m_pLayers, *view);

    const std::array<int, 3> clear{0, 0, 0};
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(lanes[i]);
      // The height is read back from the fighter, so the probes are projected at the height it
      // really ended at.
      const zFloat y = fighters[i]->m_v3Position.m_fY;
      // The three probes lie between the spawn at x = -8 and the stop at x = 4; the probe at 7
      // below lies beyond the stop.
      for (const zFloat x : {-5.0f, -2.0f, 1.0f})
        EXPECT_NE(zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, y, lanes[i])), clear) << "behind it at " << x;
      EXPECT_EQ(zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(7.0f, y, lanes[i])), clear) << "ahead of it";
    }
    for (const zFloat between : {-1.5f, 1.5f})
      EXPECT_EQ(zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(-2.0f, 0.6f, between)), clear) << "between lanes";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The entities go before the graphic of their trail settings is released, and both go while
    // the material and the scene still exist.
    group.DestroyAllEntities();
    settings.m_oTrailSettings.ReleaseGraphic();
  }
  zTestCloseGlWindow(engine, module);
  zResetRenderSettings();
}

}  // namespace
