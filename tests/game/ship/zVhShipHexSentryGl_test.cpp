// A sentry on a ship drawn by the stock GL module through a view layer, seen from above: its laser
// beam lights the pixels between the missile it shot and its origin, fades with its alpha and is gone
// after 0.2 s.
#include "game/ship/zVhShipHexSentry.h"

#include "game/run/zVhProjectile.h"
#include "game/run/zVhProjectileSettings.h"
#include "zTestGlWindow.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

TEST(zVhShipHexSentryGl, TheLaserBeamLightsThePathToTheMissileFadesAndIsGoneAfter02s) {
  zSVhKindRun run;
  zResetRenderSettings();
  zCTestNoDesktop ui;
  zCUntexturedGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  zCCamera camera;
  // Close enough that the 0.2 m beam covers a few pixels.
  zTestLookDownGlCamera(camera, 5.0f);
  // The layer draws the run's own scene graph, so whatever the sentry adds to the scene is what
  // the pixels show.
  zCSceneGraph& graph = run.scene.m_oSceneGraph;
  graph.m_pUpdateList = &graph.m_oUpdaters;
  // The beam blends: it draws in the layer's transparent pass.
  zTestAddGlSceneLayer(*view, graph, camera)->AddTransparentPass();
  run.manager.m_oProjectileManager.m_pRunManager = &run.manager;

  zCTResourceRef<zCMaterial> material;
  zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  // Without blending, a falling alpha would not dim the beam's pixels, and the check for half its
  // brightness depends on that.
  material.Peek()->m_eAlphaMode = zMATERIAL_ALPHA_BLEND;
  {
    auto* go = run.Slot(28, std::make_unique<zCVhShipHexSentryGo>());
    zCVhShipHexSentrySettings& settings = go->m_oShipHexSettings;
    settings.m_rLaserMaterialRef = material;
    settings.m_rLaserMaterialRef.GetHandle() = material.GetHandle();
    settings.m_fSentryRangeMin = 1.0f;
    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* sentry = run.Add<zCVhShipHexSentry>(*ship, 28, 0, 0);
    run.scene.FlushDeferredCalls();
    ASSERT_NE(sentry->m_oLaserMesh.m_pGraphic, nullptr);
    // Origin and direction come from the sentry's own beam matrix, so the samples follow wherever
    // the hex places it. The direction is flattened because the camera looks straight down.
    const zCVec3 origin = sentry->GetBeamMatrix().GetTranslation();
    const zCVec3 forward = zCVhShipHexSentry::FlatForward(sentry->GetBeamMatrix());
    zCVhProjectileMissileSettings kind;
    auto* missile = new zCVhProjectileMissile(&kind, &run.manager.m_oProjectileManager);
    missile->m_iFaction = 2;
    // Three units ahead is beyond the minimum range of 1 set above, and it leaves room for samples
    // before and behind the missile.
    missile->SetPosition(origin + forward * 3.0f);
    // The manager's list holds the missile from here on. It must be cleared before kind, to which
    // the missile points, leaves its scope.
    run.manager.m_oProjectileManager.m_apProjectiles.Append(missile);

    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat along, zFloat aside = 0.0f) {
      // The forward direction turned by a quarter in the ground plane: the dot product of the two
      // is zero, so aside moves straight away from the beam.
      const zCVec3 side(forward.m_fZ, 0.0f, -forward.m_fX);
      return zTestGlPixelAt(camera, kViewWidth, kViewHeight, origin + forward * along + side * aside);
    };
    const auto frame = [&](zFloat dt) {
      run.Frame(*ship, dt);
      // Transforms are brought up to date after the run has moved things and before the layers are
      // drawn.
      graph.m_oRoot.UpdateTransforms(true);
      zRenderViewLayers(*view->m_pLayers, *view);
    };
    frame(0.05f);
    // The shot falls in this first frame. Its 0.05 s must not age the beam yet, because the
    // samples below ask for almost full brightness.
    ASSERT_EQ(sentry->m_uLaserShots, 1u);
    for (zFloat along : {0.5f, 1.5f, 2.5f}) {
      SCOPED_TRACE(along);
      const auto p = at(along);
      EXPECT_GT(p[0], 200) << "the beam lies between the missile and the origin";
      EXPECT_GT(p[2], 200) << "white";
    }
    // The beam is 0.2 wide, so it ends 0.1 from its middle and a sample 0.5 aside is well clear of
    // it.
    EXPECT_EQ(at(1.5f, 0.5f), clear) << "only along the beam";
    EXPECT_EQ(at(3.3f), clear) << "not past the missile";
    frame(0.1f);
    const auto faded = at(1.5f);
    // After 0.1 s of the 0.2 s, white at half alpha over black gives about 128 of 255, and the
    // limits of 60 and 190 leave room around it.
    EXPECT_GT(faded[0], 60) << "half its alpha left";
    EXPECT_LT(faded[0], 190);
    frame(0.1f);
    EXPECT_EQ(at(1.5f), clear) << "gone after 0.2 s";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    // The ship and the missiles go while the settings and the projectile kind they use still
    // exist, and the laser material is released after them.
    ship.reset();
    run.manager.m_oProjectileManager.Clear();
    settings.m_rLaserMaterialRef.Release();
  }
  // What is no longer used is purged after the ship has gone and before the window closes, while
  // the GL module is still there to free it.
  zGetGeometryManager().PurgeUnusedAll(false);
  zGetMeshManager().PurgeUnusedAll(false);
  zGetMeshBufferManager().PurgeUnusedAll(false);
  material.Release();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
