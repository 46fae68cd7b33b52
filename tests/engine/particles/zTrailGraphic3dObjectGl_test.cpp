// A trail object drawn by the stock GL module through a view layer: the ribbon its head leaves
// behind covers the pixels along its path and no others.

#include "engine/particles/zTrailGraphic3dObject.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// Holds a window, a view, and a scene seen by one camera. The view's single layer points at the
// scene and camera members, so both must stay alive while anything is drawn.
class zTrailGl : public ::testing::Test {
 protected:
  void SetUp() override {
    zResetRenderSettings();
    // A fatal failure here leaves SetUp before m_pView is used, and GoogleTest then skips the test
    // body.
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kViewWidth, kViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
    // Objects attached to the scene join this list, so it is set before a test adds any node.
    m_oScene.m_pUpdateList = &m_oScene.m_oUpdaters;
    // Built in memory from zAlloc and handed to the view's layer list; the fixture never deletes
    // it.
    auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
    layer->m_sName = "scene"_zl;
    layer->AddOpaquePass();
    layer->m_pScene = &m_oScene;
    layer->m_pCamera = &m_oCamera;
    layer->m_bUseOwnClearColor = 1;
    // Black background: any pixel of another colour must come from the ribbon.
    layer->m_cClearColor = zCColor(0.0f, 0.0f, 0.0f, 1.0f);
    m_pView->m_pLayers->AddLayer(layer);
    m_pView->m_pLayers->SortLayers();
    m_oMaterial.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
  }
  // Nodes and their objects go first, while the window and its module still exist.
  void TearDown() override {
    while (m_oScene.m_oRoot.GetChildCount() != 0) delete m_oScene.m_oRoot.GetChild(0);
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
  }

  // The window pixel under a world point, through the camera.
  std::array<int, 3> PixelAt(const zCVec3& p) { return zTestGlPixelAt(m_oCamera, kViewWidth, kViewHeight, p); }

  zIUIDesktop m_ui;
  zCUntexturedGlModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCMaterial m_oMaterial;
  zCSceneGraph m_oScene;
};

}  // namespace

TEST_F(zTrailGl, AHeadMovedAlongXLeavesARibbonOnItsPathAndNothingElse) {
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&m_oScene.m_oRoot);
  auto* trail = new zCTrailGraphic3dObject();
  // The handle refers to a fixture member, which the trail must not outlive while still holding
  // it; hence the release at the end.
  trail->GetMaterial().GetHandle() = &m_oMaterial;
  node->AddObject(trail);
  // A life of 10 s outlasts the 31 updates, about 1.03 s in all, so no point fades during the
  // test.
  zSTrailHead* head = trail->CreateTrail(10.0f, 1.0f);
  // The head moves 0.2 a frame, less than this distance, so several frames pass before a new point
  // is committed.
  head->m_fMinDistance = 0.5f;
  head->m_oPoint.m_v3Side = zCVec3(0.0f, 0.5f, 0.0f);

  const zSTimePair step{1.0f / 30.0f, 0.0f};
  // Runs from x = -3 to -3 + 0.2 * 30 = 3, which is why the samples on the path stay within 2.5 of
  // the middle.
  for (int frame = 0; frame <= 30; ++frame) {
    head->SetPosition(zCVec3(-3.0f + 0.2f * zFloat(frame), 0.0f, 0.0f));
    m_oScene.Update(&step);
  }
  m_oScene.m_oRoot.UpdateTransforms(false);
  zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  EXPECT_EQ(m_module.m_iDraws, 1) << "one draw item for the whole ribbon";

  const std::array<int, 3> clear{0, 0, 0};
  for (zFloat x : {-2.5f, -1.0f, 0.0f, 1.5f, 2.5f}) EXPECT_NE(PixelAt(zCVec3(x, 0.0f, 0.0f)), clear) << "on the path at " << x;
  for (const zCVec3& p : {zCVec3(0.0f, 2.0f, 0.0f), zCVec3(0.0f, -2.0f, 0.0f), zCVec3(4.5f, 0.0f, 0.0f),
                          zCVec3(-4.5f, 1.0f, 0.0f)})
    EXPECT_EQ(PixelAt(p), clear) << "away from the path at " << p.m_fX << ", " << p.m_fY;
  trail->GetMaterial().GetHandle().Release();
}
