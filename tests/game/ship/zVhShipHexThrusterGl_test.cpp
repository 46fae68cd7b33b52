// A thruster on a ship drawn by the stock GL module through a view layer, seen from above: its thrust
// exhaust (billboards of a particle object on the "thruster1" point) appears behind the thruster
// only while the throttle is above 0, and its particles fly back as fast as the throttle asks, so
// that a half throttle draws a stream half as long.
#include "game/ship/zVhShipHexThruster.h"

#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zLocator.h"
#include "game/run/zVhParticleGo.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;
constexpr zInt32 kThruster = 19;

TEST(zVhShipHexThrusterGl, TheThrustExhaustShowsBehindTheThrusterOnlyWithThrottleAndAsLongAsTheThrottleAsks) {
  zSVhKindRun run;
  zTestAddMaterialLoaders();
  zResetRenderSettings();
  // The particle shader as the program ships it.
  const zCTestSampleRoot root({});
  zCTestNoDesktop ui;
  zCGlRenderModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  zCCamera camera;
  zTestLookDownGlCamera(camera, 20.0f);
  zCSceneGraph& graph = run.scene.m_oSceneGraph;
  graph.m_pUpdateList = &graph.m_oUpdaters;
  // The particles' material adds its colour.
  zTestAddGlSceneLayer(*view, graph, camera)->AddAdditivePass();
  const auto pixelAt = [&](zFloat x, zFloat z) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0.0f, z)); };
  zCResourceHandle white;
  zTestMakeGlTexture(white, 1, 1, {0xFFFFFFFFu});
  {
    // The hex's one named point, "thruster1", one unit behind its centre.
    zCGeometry geometry;
    zCLocator& point = geometry.m_vLocators.AppendDefault();
    point.m_sName = "thruster1"_zl;
    point.m_m4Transform = zCMatrix4::Identity;
    point.m_m4Transform.SetRow(3, zCVec3(0.0f, 0.0f, -1.0f));

    // The exhaust: 40 billboards a second, born on the point, flying back at 4 units a second in
    // the point's frame and living 1.2 s.
    zCVhParticleGo exhaust;
    exhaust.m_pScene = &run.scene;
    zC3dParticleEmitterPointSettings emitter;
    emitter.m_fEmissionRate = 40.0f;
    emitter.m_oLifeTime = zCFloatInterval(1.2f, 1.2f);
    emitter.m_v3SpeedMean = zCVec3(0.0f, 0.0f, -4.0f);
    exhaust.m_oParticleSetting.m_oEmitSettings.AddSettings(&emitter);
    zI3dBillboardParticleRendererSettings billboard;
    exhaust.m_oParticleSetting.m_oRenderSettings.AddSettings(&billboard);

    auto* go = run.Slot(kThruster, std::make_unique<zCVhShipHexThrusterGo>());
    zCVhShipHexThrusterSettings& settings = go->m_oShipHexSettings;
    settings.m_rGeometryRef.GetHandle() = &geometry;
    settings.m_pThrustOnFx.Bind(&exhaust, 0);
    // No force: the ship stays where it is and only the exhaust moves.
    settings.m_fThrustForce = 0.0f;

    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* thruster = run.Add<zCVhShipHexThruster>(*ship, kThruster, 0, 0);
    run.scene.FlushDeferredCalls();
    ASSERT_TRUE(thruster->m_aoThrusters[0].IsBound());
    zCVhParticlesOnLocator& thrust = thruster->m_aoSets[zCVhShipHexThruster::kThrustSet];
    ASSERT_EQ(thrust.m_vpInstances.GetCount(), 1u);
    thrust.m_vpInstances[0]->SetTexture(white);

    const std::array<int, 3> clear{0, 0, 0};
    const auto lit = [&](zFloat z) { return pixelAt(0.0f, z) != clear; };
    // A second of frames at the throttle, then the picture.
    const auto fly = [&](zFloat throttle) {
      ship->m_fThrustFactor = throttle;
      // The ship's frame, then the scene's: its emitter updater moves the particles.
      const zSTimePair step{0.05f, 0.0f};
      for (int i = 0; i < 20; ++i) {
        run.Frame(*ship, step.m_fDt);
        run.scene.RunUpdaters(&step);
      }
      graph.m_oRoot.UpdateTransforms(true);
      zRenderViewLayers(*view->m_pLayers, *view);
    };

    fly(0.0f);
    EXPECT_EQ(thrust.m_vpInstances[0]->GetLivingCount(), 0u);
    for (zFloat z : {-1.0f, -2.0f, -3.0f}) EXPECT_FALSE(lit(z)) << "no exhaust without throttle, at z " << z;

    // Half throttle: born at z -1, two units a second: the stream reaches z -3.
    fly(0.5f);
    for (zFloat z : {-1.5f, -2.5f}) EXPECT_TRUE(lit(z)) << "behind the thruster at z " << z;
    EXPECT_FALSE(lit(-4.5f)) << "no further than the throttle sends them";
    EXPECT_FALSE(lit(1.5f)) << "nothing ahead of the thruster";
    EXPECT_EQ(pixelAt(3.0f, -2.0f), clear) << "nothing beside it";

    // Full throttle: four units a second over a life of 1.2 s: the stream reaches z -5.8, and the
    // slower particles of the half throttle are gone.
    fly(1.0f);
    for (zFloat z : {-2.0f, -4.5f}) EXPECT_TRUE(lit(z)) << "behind the thruster at z " << z;
    EXPECT_FALSE(lit(-7.5f));
    EXPECT_FALSE(lit(1.5f));

    // Reversing runs the retro set instead: the thrust stream dies out.
    fly(-1.0f);
    fly(-1.0f);
    EXPECT_EQ(thrust.m_vpInstances[0]->GetLivingCount(), 0u);
    for (zFloat z : {-2.0f, -4.5f}) EXPECT_FALSE(lit(z)) << "the thrust exhaust is gone at z " << z;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));

    ship.reset();
    settings.m_pThrustOnFx.Unbind(0);
    settings.m_rGeometryRef.GetHandle().Release();
  }
  white.Release();
  zTestCloseRenderWindow(engine, module);
  zTestPurgeUnusedResources();
}

}  // namespace
