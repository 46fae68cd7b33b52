// A boarding AI ship in a scripted run, drawn by the stock GL module from above: once its chain is
// out, the ribbon between it and the player's ship colours the pixels along the segment.
#include "game/ship/zVhAIShip.h"

#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSceneGraph.h"
#include "game/run/zVhRunManager.h"
#include "game/run/zVhSpawn.h"
#include "game/run/zVhSpawnData.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipSettings.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

// The ship's root: a command hex that draws nothing.
class zCChainCommandHex : public zCVhShipHex {
 public:
  explicit zCChainCommandHex(const zCVhShipHexSettings* settings) : zCVhShipHex(settings) {}
  bool IsCommandHex() const override { return true; }
};
// Creates the command hex for a design cell; the new hex keeps these settings, so they must
// outlive the ships built from them.
class zCChainCommandSettings : public zCVhShipHexSettings {
 public:
  zCVhShipHex* CreateHex() override { return new zCChainCommandHex(this); }
};
class zCChainHexGo : public zIVhShipHexGo {
 public:
  explicit zCChainHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

TEST(zVhAIShipGl, ABoardingShipsChainIsDrawnBetweenItAndThePlayersShip) {
  zResetRenderSettings();
  zIUIDesktop ui;
  zCUntexturedGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  zCCamera camera;
  zTestLookDownGlCamera(camera, 40.0f);
  {
    // The static constructors of the meta classes run before the scene, the library and the
    // settings below are made.
    zCVhShipHexSettings::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    zCGameScene scene;
    scene.m_oSceneGraph.m_pUpdateList = &scene.m_oSceneGraph.m_oUpdaters;
    zTestAddGlSceneLayer(*view, scene.m_oSceneGraph, camera);
    zCVhLibraryGo library;
    zCTResourceRef<zCMaterial>& chain = *library.GetMaterial(17);
    // The chain's material is made under a name of its own, so the test needs no material file.
    // Without it the ribbon would have nothing to be drawn with, hence the check that it resolved.
    chain.Set(">DYN"_zl, "chain"_zl);
    zGetMaterial(chain.GetHandle(), zCResourceRef(">DYN"_zl, "chain"_zl, zCMaterial::GetStaticMetaClass()));
    ASSERT_NE(chain.Peek(), nullptr);
    // An opaque ribbon writes its own colour, so a lit pixel does not depend on blending with the
    // background.
    chain.Peek()->m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    zCChainCommandSettings command;
    zCChainHexGo commandGo(&command);
    // Slot 0 of the library holds the command hex; both designs below are a single cell that names
    // this index.
    library.m_apShipHexes[0].Bind(&commandGo, 0);
    library.m_pScene = &scene;
    zCVhRunManager manager;
    manager.m_pScene = &scene;
    manager.m_pLibrary = &library;
    zCVhSpawn spawn;
    spawn.m_pLibrary = &library;
    spawn.LinkToRunManager(manager);
    zCVhPlayerShipSettings playerDesign;
    zCVhAIShipSettings boarder;
    boarder.m_bBoardingShip = true;
    for (zCVhShipSettings* design : {static_cast<zCVhShipSettings*>(&playerDesign), static_cast<zCVhShipSettings*>(&boarder)}) {
      design->m_oShipShape.m_oGrid.SetSize(zCUInt2(1, 1));
      design->m_oShipShape.m_oGrid.GetCell(0, 0).m_iHexLibraryIndex = 0;
    }
    zCVhSpawnData path;
    // Both waypoints lie where the ship is spawned, so the route leads nowhere and the ship keeps
    // its distance of 12 from the player's ship at the origin. The chain then runs along X = 0
    // from Z = 0 to Z = 12.
    for (zFloat z : {12.0f, 12.0f}) {
      zCVhWaypoint point;
      point.m_v3Position = zCVec3(0.0f, 0.0f, z);
      point.m_iState = 1;  // attacking: the chain goes out
      path.m_aPath.Append(point);
    }
    spawn.SpawnShip(playerDesign, zCVec3::Zero, nullptr, 1, true);
    auto* ship = static_cast<zCVhAIShip*>(spawn.SpawnShip(boarder, zCVec3(0.0f, 0.0f, 12.0f), &path, 2, false));
    ASSERT_TRUE(ship->m_oChainMesh.HasGeometry());

    const std::array<int, 3> clear{0, 0, 0};
    const auto at = [&](zFloat x, zFloat z) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0, z)); };
    // The transforms are brought up to date before the layers are rendered, so a picture shows the
    // nodes where the last step left them.
    const auto draw = [&] {
      scene.m_oSceneGraph.m_oRoot.UpdateTransforms(true);
      zRenderViewLayers(*view->m_pLayers, *view);
    };
    draw();
    EXPECT_EQ(at(0.0f, 6.0f), clear) << "no chain before the ship attacks";
    // Thirty steps of 0.05 s are 1.5 s of run. The scene's own time step is set to the same value
    // as the one passed to the ships, and the deferred calls are flushed after each step.
    for (int i = 0; i < 30; ++i) {
      scene.m_oTime.m_fDt = 0.05f;
      manager.UpdateShips(zSTimePair{0.05f, 0.0f});
      scene.FlushDeferredCalls();
    }
    ASSERT_TRUE(ship->m_bBoarding);
    draw();
    // The three samples lie at a quarter, half and three quarters of the segment, clear of the
    // ships at its ends.
    for (zFloat z : {3.0f, 6.0f, 9.0f}) EXPECT_NE(at(0.0f, z), clear) << "along the chain at z = " << z;
    EXPECT_EQ(at(5.0f, 6.0f), clear) << "beside the chain";
    // The ships leave the run while the scene, the library and the designs they point to still
    // exist; those go at the end of this block.
    spawn.ReleaseFromRun();
    chain.Release();
  }
  // The managers drop what the scene no longer uses after it is gone and before the window is
  // closed, while the engine can still free it.
  zGetGeometryManager().PurgeUnusedAll(false);
  zGetMeshManager().PurgeUnusedAll(false);
  zGetMeshBufferManager().PurgeUnusedAll(false);
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
