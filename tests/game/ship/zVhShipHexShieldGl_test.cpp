// A shield hex on a ship drawn by the stock GL module through a view layer, seen from above: its
// sphere (a unit green disc here, scaled by the shield) colours a disc of the displayed radius around
// the hex while it has points, and nothing once they are gone.
#include "game/ship/zVhShipHexShield.h"

#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"
#include "game/hud/zVhManualMesh.h"
#include "game/run/zVhRunCollision.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"
#include "zTestSampleRoot.h"
#include "zVhKindRun.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// The shield kind of slot 13: radius 3, 100 points, reloading only after 100 s.
zCVhShipHexShieldSettings& ShieldKind(zSVhKindRun& run) {
  zCVhShipHexShieldSettings& settings = run.Slot(13, std::make_unique<zCVhShipHexShieldGo>())->m_oShipHexSettings;
  settings.m_fShieldRadius = 3.0f;
  settings.m_fShieldHp = 100.0f;
  settings.m_fTimeBeforeReload = 100.0f;
  return settings;
}

TEST(zVhShipHexShieldGl, TheSphereColoursADiscOfItsRadiusWhileThePointsLast) {
  zSVhKindRun run;
  zResetRenderSettings();
  zCTestNoDesktop ui;
  zCUntexturedGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  zCCamera camera;
  zTestLookDownGlCamera(camera, 20.0f);
  zCSceneGraph& graph = run.scene.m_oSceneGraph;
  graph.m_pUpdateList = &graph.m_oUpdaters;
  zTestAddGlSceneLayer(*view, graph, camera);

  zCTResourceRef<zCMaterial> material;
  zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
  material.Peek()->m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  {
    zCVhManualMesh disc;
    ASSERT_TRUE(disc.Create(nullptr, material, "ShieldUnitDisc"_zl));
    disc.BuildArcBetween(zCVec3(0, 0, 0), 0.0f, 1.0f, 0.0f, 2.0f * std::numbers::pi_v<zFloat>, 1, 0, 0, 0, zCColor(0, 1, 0, 1));
    zCVhShipHexShieldSettings& settings = ShieldKind(run);
    settings.m_rShieldGeometryRef = zCTResourceRef<zCGeometry>(">DYN"_zl, "ShieldUnitDisc"_zl);
    settings.m_rShieldGeometryRef.GetHandle() = disc.m_hGeometry;

    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* shield = run.Add<zCVhShipHexShield>(*ship, 13, 0, 0);
    ASSERT_NE(shield->m_pSphere, nullptr);

    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat x) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0, 0)); };
    const auto green = [&](zFloat x) { const auto p = at(x); return p[1] > 128 && p[0] < 64; };
    const auto frame = [&](zFloat dt) {
      run.Frame(*ship, dt);
      graph.m_oRoot.UpdateTransforms(true);
      zRenderViewLayers(*view->m_pLayers, *view);
    };
    frame(0.1f);
    ASSERT_TRUE(shield->m_pSphereNode && shield->m_pSphereNode->IsVisible());
    EXPECT_EQ(shield->m_fRadius, 3.0f) << "a ship being set up shows its shield at full size";
    for (const zFloat x : {0.0f, 1.5f, 2.7f, -2.7f}) EXPECT_TRUE(green(x)) << "inside, " << x;
    for (const zFloat x : {3.4f, -3.4f, 5.0f}) EXPECT_EQ(at(x), clear) << "outside, " << x;

    // A smaller displayed radius draws a smaller disc.
    shield->m_fRadius = 1.5f;
    shield->m_fRadiusSpeed = 0.0f;
    settings.m_fMeshRadiusMaxSpeed = 0.0f;
    frame(0.1f);
    EXPECT_TRUE(green(1.2f));
    EXPECT_EQ(at(2.0f), clear) << "the disc follows the displayed radius";

    // Emptied by a hit: no pixel.
    int hitter = 0;
    zVhCollisionDeliverHit(*shield->m_pRegisteredBody, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 500.0f);
    frame(0.1f);
    for (const zFloat x : {0.0f, 1.2f}) EXPECT_EQ(at(x), clear) << "no points, no sphere, " << x;
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ship.reset();
    settings.m_rShieldGeometryRef.Release();
  }
  zGetGeometryManager().PurgeUnusedAll(false);
  zGetMeshManager().PurgeUnusedAll(false);
  zGetMeshBufferManager().PurgeUnusedAll(false);
  material.Release();
  zTestCloseRenderWindow(engine, module);
}

// The generated shield sphere in its generated material, whose shader reads the shield's opacity:
// at rest (opacity 0.4) the sphere shows dimly, right after a hit (a flash to 1.0) brightly, then
// dimly again once the flash is over, and not at all once the points are gone.
TEST(zVhShipHexShieldGl, TheGeneratedSphereIsBrighterRightAfterAHitAndGoneWithItsPoints) {
  zSVhKindRun run;
  zTestAddMaterialLoaders();
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetSkeletonManager());
  zResetRenderSettings();
  const zCTestSampleRoot root({"Materials/ShieldSphere.mat.zt", "Textures/ShieldSphere.png",
                               "_Cooking/Textures/ShieldSphere.png.Texture.gen", "Meshes/ShieldSphere.zgeo",
                               "_Cooking/Meshes/ShieldSphere.zgeo.Geometry.gen"});
  zSTestTopDownGlScene gl;
  ASSERT_TRUE(gl.Open(kViewWidth, kViewHeight, 20.0f, &run.scene.m_oSceneGraph));
  {
    zCVhShipHexShieldSettings& settings = ShieldKind(run);
    settings.m_rShieldGeometryRef.Set("Meshes"_zl, "ShieldSphere.zgeo"_zl);
    settings.m_rShieldMaterialRef.Set("Materials"_zl, "ShieldSphere.mat.zt"_zl);
    auto ship = run.MakeShip();
    ship->m_pNode->SetVisible(true);
    auto* shield = run.Add<zCVhShipHexShield>(*ship, 13, 0, 0);
    ASSERT_NE(shield->m_pSphere, nullptr);
    ASSERT_TRUE(settings.m_rShieldMaterialRef.Peek() && settings.m_rShieldMaterialRef.Peek()->IsLoaded());

    const zCVec3 centre = shield->GetWorldCentre();
    // The blue of the sphere's middle and of a point well outside it.
    const auto blue = [&](zFloat x) { return gl.PixelAt(centre + zCVec3(x, 0.0f, 0.0f))[2]; };
    const auto frame = [&](zFloat dt) {
      run.Frame(*ship, dt);
      gl.Draw();
    };
    frame(0.1f);
    ASSERT_TRUE(shield->m_pSphereNode && shield->m_pSphereNode->IsVisible());
    const int resting = blue(0.0f);
    EXPECT_GT(resting, 40) << "a full shield shows dimly";
    EXPECT_LT(resting, 160);
    EXPECT_EQ(blue(5.0f), 0) << "nothing beyond its radius";

    int hitter = 0;
    zVhCollisionDeliverHit(*shield->m_pRegisteredBody, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 10.0f);
    frame(0.01f);
    const int flashed = blue(0.0f);
    EXPECT_GT(flashed, resting + 60) << "brighter right after the hit";
    frame(1.0f);
    frame(1.0f);
    EXPECT_NEAR(blue(0.0f), resting, 12) << "and dim again once the flash is over";

    zVhCollisionDeliverHit(*shield->m_pRegisteredBody, &hitter, nullptr, zCVec3(), zCVec3(0, 0, 1), 500.0f);
    frame(0.1f);
    EXPECT_EQ(blue(0.0f), 0) << "no points, no sphere";
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    ship.reset();
    settings.m_rShieldGeometryRef.Release();
    settings.m_rShieldMaterialRef.Release();
    zTestPurgeUnusedResources();
  }
  gl.Close();
}

}  // namespace
