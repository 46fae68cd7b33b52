/*
 * Draws a square lit by an omni light component in a real GL window and compares its centre pixel
 * with the light shown and hidden. The component puts its light in the scene graph, a scene layer
 * submits the square, and the test's render module selects the lights for it and draws it with
 * fixed-pipeline lighting. The module also keeps the number of lights selected, so a wrong
 * selection can be told from wrong shading. The window has to be open before the first frame, and
 * the scene objects are gone before it closes.
 */
#include "engine/components/zGoCptLight.h"

#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

namespace {

constexpr int kLitWidth = 160;
constexpr int kLitHeight = 120;

// Draws each record's triangles facing +Z with the fixed pipeline's lighting: an ambient of 0.2 and
// one GL light per light the module selects for the record, at the light's position with its colour
// times its diffuse intensity.
class zCLitTestGlModule : public zCGlRenderModule {
 public:
  // Both hooks are empty because DrawItem sets and restores the GL state it needs by itself.
  void BeginObject(zCMaterial*, const zSRenderItem&, zCGfxView*, zSRenderObjectState&) override {}
  void EndObject(zCMaterial*, const zSRenderItem&, zSRenderObjectState&) override {}
  void DrawItem(const zSRenderItem& item, zCGfxView*, zSRenderObjectState&) override {
    zSSelectedLights selected;
    zUInt64 key = 0;
    zSelectObjectLights(item, key, zSRenderContext(), &selected);
    m_uLastLightCount = selected.m_uCount;
    // The fixed pipeline lights vertices only while no shader program is bound, and a bound
    // texture could tint the white square.
    UnbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    const GLfloat ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    glEnable(GL_LIGHTING);
    // GL keeps a light enabled from one draw to the next. Without this, the light of the first
    // frame would still shine in the second, where none is selected.
    for (GLenum i = 0; i < 4; ++i) glDisable(GL_LIGHT0 + i);
    for (zUInt32 i = 0; i < selected.m_uCount; ++i) {
      const zSRenderLight& light = selected.m_aLights[i];
      // Placed under the view matrix alone, as the modelview holds it here.
      const GLfloat position[4] = {light.m_v3Position.m_fX, light.m_v3Position.m_fY, light.m_v3Position.m_fZ, 1.0f};
      const zFloat k = light.m_fDiffuseIntensity;
      const GLfloat diffuse[4] = {light.m_cColor.m_fR * k, light.m_cColor.m_fG * k, light.m_cColor.m_fB * k, 1.0f};
      const GLfloat none[4] = {0.0f, 0.0f, 0.0f, 1.0f};
      glLightfv(GL_LIGHT0 + i, GL_POSITION, position);
      glLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
      // Each light's own ambient and specular parts are black, so the result is the global ambient
      // plus diffuse light, which can be worked out by hand.
      glLightfv(GL_LIGHT0 + i, GL_AMBIENT, none);
      glLightfv(GL_LIGHT0 + i, GL_SPECULAR, none);
      glEnable(GL_LIGHT0 + i);
    }
    // The world matrix comes after the lights: GL transforms a light's position by the modelview
    // matrix current when it is set, so an earlier multiply would move the lights along with the
    // object.
    glMultMatrixf(item.m_mWorld.value);
    const GLfloat white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, white);
    const zSTriangleMesh& mesh = item.m_pMeshBuffer->m_oTriMesh;
    glBegin(GL_TRIANGLES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const zSTriangle& t : mesh.m_aTriangles)
      for (zUInt index : {t.m_uIndex0, t.m_uIndex1, t.m_uIndex2}) {
        const zCVec3& p = mesh.m_aVertices[index].m_v3Position;
        glVertex3f(p.m_fX, p.m_fY, p.m_fZ);
      }
    glEnd();
    glDisable(GL_LIGHTING);
    glPopMatrix();
  }
  zUInt32 m_uLastLightCount = 0;
};

// A square of side 4 at z = 0, facing +Z.
class zCLitTestSquare : public zI3dObject {
 public:
  zCLitTestSquare() {
    zSTriangleMesh& mesh = m_oBuffer.m_oTriMesh;
    for (const zCVec3& p : {zCVec3(-2.0f, -2.0f, 0.0f), zCVec3(2.0f, -2.0f, 0.0f), zCVec3(2.0f, 2.0f, 0.0f),
                            zCVec3(-2.0f, 2.0f, 0.0f)})
      mesh.m_aVertices.AppendDefault().m_v3Position = p;
    // Both triangles share the diagonal from corner 0 to corner 2, which runs through the centre,
    // so the centre pixel is a blend of these corners.
    mesh.m_aTriangles.Append(zSTriangle{0, 1, 2});
    mesh.m_aTriangles.Append(zSTriangle{0, 2, 3});
    m_oBox = zCBox3(zCVec3(-2.0f, -2.0f, 0.0f), zCVec3(2.0f, 2.0f, 0.0f));
    m_oMaterial.m_eAlphaMode = zMATERIAL_ALPHA_OPAQUE;
    m_oMaterial.m_eFaceCulling = 0;
  }
  // The item points to this square's own mesh buffer, so the square must stay alive until the
  // frame is drawn.
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override {
    zSRenderItem item;
    zBuildMeshPartItem(layer, node, *this, &m_oBuffer, &m_oMaterial, item);
    layer.SubmitObject(item, &node.m_oRenderRegistration);
  }
  zCMeshBuffer m_oBuffer;
  zCMaterial m_oMaterial;
};

int CentreRed() { return zTestGlPixel(kLitWidth / 2, kLitHeight / 2)[0]; }

}  // namespace

TEST(zGoCptLightGl, AnOmniLightShownNearALitSquareBrightensItsPixels) {
  zResetRenderSettings();
  zIUIDesktop desktop;
  zCLitTestGlModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &desktop, kLitWidth, kLitHeight, &view));

  // No colour channel can be -1, so a frame that was never read cannot pass the checks after the
  // window is closed.
  int lit = -1, dark = -1;
  {
    zCCamera camera;
    zTestAimGlCamera(camera);
    zCGameScene scene;
    zCSceneGraph& graph = scene.m_oSceneGraph;
    auto* squareNode = new zCBasic3dGraphNode();
    squareNode->AttachTo(&graph.m_oRoot);
    squareNode->AddObject(new zCLitTestSquare());

    zTestAddGlSceneLayer(*view, graph, camera);

    // An ordinary placed object above the square's centre carries the light.
    zCPosRotGo lamp;
    zCGoCptOmniLight light;
    lamp.m_pScene = &scene;
    lamp.SetPosition(zCVec3(0.0f, 0.0f, 2.0f));
    lamp.AddComponent("lamp"_zl, &light);
    lamp.Register();
    ASSERT_NE(light.m_oLight.GetParent(), nullptr) << "the light's own node is shown";

    // The graph's transforms are updated before the layers are drawn, so the square and the light
    // are where their nodes say.
    const auto frame = [&] {
      graph.m_oRoot.UpdateTransforms(false);
      zRenderViewLayers(*view->m_pLayers, *view);
      return CentreRed();
    };
    lit = frame();
    EXPECT_EQ(module.m_uLastLightCount, 1u);
    // Hiding the light must take it out of the selection for the next frame, which leaves the
    // ambient alone.
    light.SetLightVisible(false);
    dark = frame();
    EXPECT_EQ(module.m_uLastLightCount, 0u);
    lamp.Unregister();
    delete squareNode;
  }
  zTestCloseGlWindow(engine, module);
  zResetRenderSettings();

  // The ambient alone gives a fifth of white. The fixed pipeline lights the corners, 2 below the light
  // and 2 * sqrt(2) off its axis, and blends between them: 0.2 + 2 / sqrt(12) of white at the centre.
  EXPECT_NEAR(dark, 51, 3);
  // Every corner is sqrt(4 + 8) = sqrt(12) from the light, so its diffuse share is 2 / 3.464 =
  // 0.577. With the ambient that is 0.777, and 0.777 * 255 is about 198; the ambient alone gives
  // 0.2 * 255 = 51. The tolerances leave room for rounding.
  EXPECT_NEAR(lit, 198, 4);
}
