// The blob shadow in a program with the GL engine's main window, seen at a slant from above: over a
// white ground, the dark blob that the shadow lays below its source darkens the ground's pixels
// there, and the same frame without the shadow leaves them white.

#include "engine/components/zGoCptShadow.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/app/zGame.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene/zPhysicWorld.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zComponentGlScene.h"
#include "zGeometryTestData.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

namespace {

constexpr int kShadowViewWidth = 160;
constexpr int kShadowViewHeight = 120;

class zCShadowGlGame : public zIGame {
 public:
  zCPhysicEngine* GetPhysicEngine() override { return m_pEngine; }
  zCPhysicEngine* m_pEngine = nullptr;
};

// A white slab whose top is the plane y = 0, drawn by a geometry component and known to the physics
// engine as a box; a dark blob for the shadow; a camera ten units from the origin looking down at it.
class ShadowComponentGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry();
    zResetRenderSettings();
    std::filesystem::create_directories(m_oRoot / "Geo");
    zTestFolder::Write(m_oRoot / "Geo/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    zTestFolder::Write(m_oRoot / "Geo/Ground.zgeo", zGeometryTestFile(1, -1));
    zTestFolder::Write(m_oRoot / "Geo/Blob.zgeo", zGeometryTestFile(1, -1, zCColor(0.1f, 0.1f, 0.1f, 1.0f)));
    m_sPreviousRoot = zGetDataRoot();
    zSetDataRoot(zCStringView::FromSz(m_oRoot.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);

    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kShadowViewWidth, kShadowViewHeight, &m_pView));
    // Seen at a slant, a blob left up at its source would show above the image's centre.
    m_oCamera.m_v3Position = zCVec3(0.0f, 6.0f, 8.0f);
    m_oCamera.m_v3Up = zCVec3(0.0f, 1.0f, 0.0f);
    m_oCamera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
    m_oCamera.m_fNear = 1.0f;
    m_oCamera.m_fFar = 100.0f;

    zAddComponentSceneLayer(*m_pView, m_oScene, m_oCamera);

    m_oGroundBox.m_oBox.m_m4Transform.SetRow(3, zCVec3(0.0f, -0.5f, 0.0f));
    m_oGroundBox.m_oBox.m_b3Box = zCBox3(zCVec3(-20.0f, -0.5f, -20.0f), zCVec3(20.0f, 0.5f, 20.0f));
    m_oEngine.m_pPartition = &m_oPartition;
    m_oEngine.AddOBox(&m_oGroundBox);
    m_oGame.m_pEngine = &m_oEngine;

    m_oGroundOwner.m_pScene = &m_oScene;
    m_oGroundOwner.m_v3InitPos = zCVec3(0.0f, -0.5f, 0.0f);
    m_oGround.m_oGeometryRef.Set("Geo"_zl, "Ground.zgeo"_zl);
    m_oGround.m_v3Scale = zCVec3(40.0f, 1.0f, 40.0f);
    m_oGroundOwner.AddComponent("ground"_zl, &m_oGround);
    m_oGroundOwner.Register();

    m_oCaster.m_pScene = &m_oScene;
    m_oCaster.m_pGame = &m_oGame;
    m_oShadow.m_oGeometryRef.Set("Geo"_zl, "Blob.zgeo"_zl);
  }
  void TearDown() override {
    if (m_oCaster.IsRegistered()) m_oCaster.Unregister();
    m_oGroundOwner.Unregister();
    m_oEngine.RemoveOBox(&m_oGroundBox);
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  void Frame() {
    const zSTimePair time{0.1f, 0.0f};
    if (m_oCaster.IsRegistered()) m_oCaster.Update(&time);
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCComponentGlModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCListPartition m_oPartition;
  zCPhysicEngine m_oEngine;
  zCStaticOBox m_oGroundBox;
  zCShadowGlGame m_oGame;
  zCGameScene m_oScene;
  zCPosRotGo m_oGroundOwner;
  zCGoCptGeometry m_oGround;
  zCPosRotGo m_oCaster;
  zCGoCptShadow m_oShadow;
};

bool IsDark(const std::array<int, 3>& pixel) { return pixel[0] < 64 && pixel[1] < 64 && pixel[2] < 64; }
bool IsWhite(const std::array<int, 3>& pixel) { return pixel[0] > 200 && pixel[1] > 200 && pixel[2] > 200; }

TEST_F(ShadowComponentGl, TheBlobDarkensTheGroundBelowItsSourceAndWithoutItTheGroundStaysWhite) {
  const int cx = kShadowViewWidth / 2, cy = kShadowViewHeight / 2;
  Frame();
  EXPECT_TRUE(IsWhite(zTestGlPixel(cx, cy))) << "the ground below the source, no shadow";

  m_oCaster.AddComponent("shadow"_zl, &m_oShadow);
  m_oCaster.Register();
  m_oShadow.SetSourcePosition(zCVec3(0.0f, 5.0f, 0.0f));
  Frame();
  ASSERT_TRUE(m_oShadow.IsVisible());
  EXPECT_TRUE(IsDark(zTestGlPixel(cx, cy))) << "the blob below the source";
  EXPECT_TRUE(IsWhite(zTestGlPixel(4, 4))) << "the ground away from it";

  m_oCaster.Unregister();
  Frame();
  EXPECT_TRUE(IsWhite(zTestGlPixel(cx, cy))) << "the same frame without the shadow";
}

}  // namespace
