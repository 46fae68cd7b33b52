// The scene window in the real window engine: its owner's scene graph, seen through the window's
// camera, is drawn into the window's texture and shown upright inside the window's rectangle.

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "engine/ui/zUIManager.h"
#include "engine/ui/zUISceneWindow.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

constexpr int kSceneGlWidth = 320;
constexpr int kSceneGlHeight = 200;
using zTSceneRgb = std::array<int, 3>;
constexpr zTSceneRgb kSceneBackground{51, 51, 51};
constexpr zTSceneRgb kSceneClear{51, 102, 153};

// Draws each record as the three faces of a cube of half size 8 that a camera on the (1, 1, 1)
// diagonal sees, without shaders: red at the height of the origin, green above it.
class zCSceneColourGlModule : public zCGlRenderModule {
 public:
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override;
};

class zCSceneCubeObject : public zI3dObject {
 public:
  zCSceneCubeObject() { m_oBox = zCBox3(-8.0f, -8.0f, -8.0f, 8.0f, 8.0f, 8.0f); }
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, *this, nullptr, nullptr, item);
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
};

void zCSceneColourGlModule::DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) {
  UnbindShader();
  // Through the state cache, which the 2D drawing after the view trusts.
  zglstate::SetTexture2d(false);
  zglstate::SetCullMode(0);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glMultMatrixf(item.m_mWorld.value);
  const bool above = item.m_mWorld.GetTranslation().m_fY > 1.0f;
  glColor4f(above ? 0.0f : 1.0f, above ? 1.0f : 0.0f, 0.0f, 1.0f);
  constexpr float h = 8.0f;
  glBegin(GL_QUADS);
  glVertex3f(h, -h, -h), glVertex3f(h, h, -h), glVertex3f(h, h, h), glVertex3f(h, -h, h);
  glVertex3f(-h, h, -h), glVertex3f(-h, h, h), glVertex3f(h, h, h), glVertex3f(h, h, -h);
  glVertex3f(-h, -h, h), glVertex3f(h, -h, h), glVertex3f(h, h, h), glVertex3f(-h, h, h);
  glEnd();
  glPopMatrix();
}

class zUISceneWindowGl : public ::testing::Test {
 protected:
  void SetUp() override {
    zTestBuildGl2dRegistry();
    zResetRenderSettings();
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_manager, kSceneGlWidth, kSceneGlHeight, &m_pView));
    m_manager.Init();
    m_pDesktop = m_manager.FirstDesktop();
    ASSERT_NE(m_pDesktop, nullptr);
    m_pDesktop->m_cBackground = zCColor(0.2f, 0.2f, 0.2f, 1.0f);

    m_pWindow = new zCUISceneWindow();
    zCUIWindow::SetParent(m_pWindow, m_pDesktop);
    m_pWindow->SetPosition(40, 30);
    m_pWindow->SetSizeRaw(160, 100);
    m_pWindow->m_pCamera->m_oClearSettings.m_cClearColor = zCColor(0.2f, 0.4f, 0.6f, 1.0f);
  }
  void TearDown() override {
    m_manager.ReleaseResources();
    zTestCloseRenderWindow(m_engine, m_module);
  }

  void AddCube(const zCVec3& position) {
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&m_oGraph.m_oRoot);
    node->SetPosition(position);
    node->AddObject(new zCSceneCubeObject());
  }
  void DrawFrame() {
    m_oGraph.m_oRoot.UpdateTransforms(false);
    zCGlWindow* window = m_engine.GetMainGlWindow();
    glViewport(0, 0, kSceneGlWidth, kSceneGlHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    zRenderUiWindowTree(m_manager, window->GetUiRootWindow(), *window->GetGfxView());
  }
  // Counted from the top, as the UI places its windows.
  static zTSceneRgb Pixel(int x, int y) { return zTestGlPixel(x, kSceneGlHeight - 1 - y); }

  zCUIManager m_manager;
  zCSceneColourGlModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCUIDesktop* m_pDesktop = nullptr;
  zCUISceneWindow* m_pWindow = nullptr;
  zCSceneGraph m_oGraph;
};

TEST_F(zUISceneWindowGl, TheOwnersSceneShowsUprightInsideTheWindowOverTheCamerasClearColour) {
  AddCube(zCVec3(0.0f, 0.0f, 0.0f));
  AddCube(zCVec3(0.0f, 40.0f, 0.0f));
  m_pWindow->m_pSceneGraph = &m_oGraph;
  DrawFrame();
  // The window spans (40, 30) to (200, 130); the origin is seen at its centre (120, 80).
  const struct {
    int x, y;
    zTSceneRgb rgb;
    const char* what;
  } probes[] = {
      {120, 80, {255, 0, 0}, "the cube at the origin"},
      {120, 52, {0, 255, 0}, "the cube above it, higher in the window"},
      {120, 108, kSceneClear, "nothing below the origin"},
      {42, 32, kSceneClear, "the window's top-left corner"},
      {198, 128, kSceneClear, "the window's bottom-right corner"},
      {20, 20, kSceneBackground, "the desktop outside the window"},
      {240, 150, kSceneBackground, "the desktop outside the window"},
  };
  for (const auto& p : probes) EXPECT_EQ(Pixel(p.x, p.y), p.rgb) << p.what << " at " << p.x << ", " << p.y;
}

TEST_F(zUISceneWindowGl, WithoutASceneGraphTheViewOnlyClearsAndNoTargetIsLeftBehind) {
  AddCube(zCVec3(0.0f, 0.0f, 0.0f));
  m_pWindow->m_pSceneGraph = &m_oGraph;
  DrawFrame();
  ASSERT_EQ(Pixel(120, 80), (zTSceneRgb{255, 0, 0}));
  m_pWindow->m_pSceneGraph = nullptr;
  DrawFrame();
  // Without a scene the camera's colour is not taken up: the clear is transparent black.
  EXPECT_EQ(Pixel(120, 80), kSceneBackground) << "the cube of the frame before is gone";
  EXPECT_EQ(zGetRenderTargetManager().PurgeUnusedAll(false), 0u) << "each drawing destroys its own target";
  const zCTexture* texture = zTextureOf(m_pWindow->m_hRenderTexture);
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetWidth(), 160u);
  EXPECT_EQ(texture->GetHeight(), 100u);
}

}  // namespace
