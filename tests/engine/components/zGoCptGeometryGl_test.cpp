// A geometry component in a program with the GL engine's main window and its render layers: its
// object is drawn while its owner is registered in a scene and leaves the picture when the owner
// unregisters; its forced pass is one of the window's.

#include "engine/components/zGoCptGeometry.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/game/zGameScene.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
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

// The tests read the pixel at the centre, (80, 60), which the cube covers, and the one at (2, 2),
// which it leaves free.
constexpr int kCubeViewWidth = 160;
constexpr int kCubeViewHeight = 120;

// Draws each record's mesh buffer as immediate triangles in its vertex colours, without shaders,
// under the record's world matrix; a material with a shader of its own is drawn by the GL module.
class zCVertexColourGlModule : public zCGlRenderModule {
 public:
  // BeginObject, EndObject and DrawItem ask the same question about the material. They have to
  // agree for each record, or the base module would get a begin without its end, or a draw without
  // its begin.
  void BeginObject(zCMaterial* material, const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override {
    if (HasShader(material)) zCGlRenderModule::BeginObject(material, item, view, state);
  }
  void EndObject(zCMaterial* material, const zSRenderItem& item, zSRenderObjectState& state) override {
    if (HasShader(material)) zCGlRenderModule::EndObject(material, item, state);
  }
  void DrawItem(const zSRenderItem& item, zCGfxView* view, zSRenderObjectState& state) override {
    if (HasShader(item.m_pMaterial)) return zCGlRenderModule::DrawItem(item, view, state);
    // With no shader and no texture bound, the fixed pipeline takes the vertex colours alone.
    // State left over from a record drawn with a shader would otherwise change them.
    UnbindShader();
    glBindTexture(GL_TEXTURE_2D, 0);
    glMatrixMode(GL_MODELVIEW);
    // The record's world matrix is multiplied onto the current view matrix. Push and pop keep it
    // from adding up over the following records.
    glPushMatrix();
    glMultMatrixf(item.m_mWorld.value);
    DrawMeshBuffer(*item.m_pMeshBuffer, nullptr, nullptr, nullptr);
    glPopMatrix();
  }

 private:
  // A record without a material counts as one without a shader, so it is drawn in its vertex
  // colours too.
  static bool HasShader(const zCMaterial* material) { return material && !material->m_oShader.IsNull(); }
};

// A material drawn by the shader "SH\green.cg.px", whose programs paint every pixel green.
constexpr const char* kGreenMaterial =
    "//ZPROJECT zCTextSaver\n//V1.7\n//FLAGS=0\n*Objects=0\n"
    "Material=zCMaterial[5822](1.13)|zIResource[6070](1.1)|zISerializable[1941868](1.0)|\n{\n"
    "\tuint|m_eAlphaMode=0\n"
    "\t\tfloat|fR=1.000000\n\t\tfloat|fG=1.000000\n\t\tfloat|fB=1.000000\n\t\tfloat|fA=1.000000\n"
    "\tuchar|m_bZTest=1\n\tuchar|m_bZTestEqual=0\n"
    "\t\tbool|bHasTexture=0\n\t\tbool|bHasTexture=0\n\t\tbool|bHasTexture=0\n\t\tbool|bHasTexture=0\n"
    "\t\tbool|bHasTexture=0\n\t\tbool|bHasTexture=0\n\t\tbool|bHasTexture=0\n\t\tbool|bHasTexture=0\n"
    "\tm_oShaderParamOverrides=zCShaderParamSet[40046466](1.0)|zISerializable[1941868](1.0)|\n"
    "\t{\n\t\t\tuint|Vector.Length=0\n\t}\n"
    "\tfloat|m_fSpecPowerMul=1.000000\n\tfloat|m_fSpecIntensityMul=1.000000\n"
    "\t\ttxt|m_sArchive=SH\n\t\ttxt|m_sStream=green.cg.px\n\t\ttxt|=\n"
    "\tuint|m_bCastsShadows=2\n\tuint|m_bReceivesShadow=2\n\tbool|m_bUsesNormalOutput=0\n"
    "\tuint|m_eFaceCulling=0\n\ttxt|m_sForceRenderPassName=\n\tuchar|m_bSelfIllum=0\n"
    "\tuint|m_aTexCoordMode[iUv]=1\n\tuint|m_aTexCoordMode[iUv]=0\n\tuint|m_aTexCoordMode[iUv]=0\n"
    "\tuint|m_aTexCoordMode[iUv]=0\n\tbool|m_bUsesVertexColor=1\n}\n";

class GeometryComponentsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildComponentRegistry();
    // The render settings are shared by the whole program, so they are reset before the test and
    // again in TearDown.
    zResetRenderSettings();
    zWriteCubeArchive(m_oRoot);
    zTestFolder::Write(m_oRoot / "Geo/Green.mat.zt", kGreenMaterial);
    std::filesystem::create_directories(m_oRoot / "SH");
    zTestFolder::Write(m_oRoot / "SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    // The material names this file, but it holds nothing except a comment. The green comes from
    // the two GLSL programs written beside it under the same base name.
    zTestFolder::Write(m_oRoot / "SH/green.cg.px", "// the Cg program\n");
    zTestFolder::Write(m_oRoot / "SH/green.gl.vx",
                       "#version 120\nattribute vec3 vPosition;\nuniform mat4 modelViewProj;\n"
                       "void main() { gl_Position = modelViewProj * vec4(vPosition, 1.0); }\n");
    zTestFolder::Write(m_oRoot / "SH/green.gl.px", "#version 120\nvoid main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    // The files are written before the data root is switched to them. The former root is kept so
    // that TearDown can put it back.
    m_sPreviousRoot = zUseTestDataRoot(m_oRoot);

    // A failed assertion here skips the test body, but TearDown still runs and has to cope with a
    // window that did not open.
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kCubeViewWidth, kCubeViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);

    zAddComponentSceneLayer(*m_pView, m_oScene, m_oCamera);
    m_oOwner.m_pScene = &m_oScene;
  }
  void TearDown() override {
    // The window and its module close first, then the resources are dropped, and the data root is
    // restored last.
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  void Frame() {
    // Registration and setters only mark a node dirty. Its world matrix is computed here, so this
    // has to come before the layers are drawn.
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCVertexColourGlModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCGameScene m_oScene;
  zCPosRotGo m_oOwner;
  zCGoCptGeometry m_oComponent;
};

TEST_F(GeometryComponentsGl, TheCubeIsDrawnWhileRegisteredAndGoneAfterUnregister) {
  m_oComponent.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oOwner.AddComponent("cube"_zl, &m_oComponent);
  m_oOwner.Register();
  ASSERT_NE(m_oComponent.GetNode(), nullptr);
  Frame();
  EXPECT_NE(zTestGlPixel(kCubeViewWidth / 2, kCubeViewHeight / 2), (std::array<int, 3>{0, 0, 0})) << "the cube";
  EXPECT_EQ(zTestGlPixel(2, 2), (std::array<int, 3>{0, 0, 0})) << "the clear colour beside it";
  m_oOwner.Unregister();
  // The pixels of the last frame stay in the buffer until something draws again, so the missing
  // cube shows only after a new frame.
  Frame();
  EXPECT_EQ(zTestGlPixel(kCubeViewWidth / 2, kCubeViewHeight / 2), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(GeometryComponentsGl, AMaterialOverrideDrawsTheMeshInItsMaterialInsteadOfItsOwn) {
  m_oComponent.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oOwner.AddComponent("cube"_zl, &m_oComponent);
  // White is what the cube's own vertex colours give and green is what the override's shader
  // paints. The third row repeats the first, to show that no override is left in the component's
  // records from the second.
  const std::array<int, 3> white{255, 255, 255}, green{0, 255, 0};
  struct Case {
    const char* what;
    const char* material;  // override entry 0, or none
    std::array<int, 3> centre;
  } cases[] = {{"the mesh's own colours", nullptr, white},
               {"the override's material", "Green.mat.zt", green},
               {"the override taken away again", nullptr, white}};
  for (const Case& c : cases) {
    // The override is changed while the owner is unregistered, and the registration below takes it
    // up. Entry 0 belongs to mesh 0.
    if (c.material) m_oComponent.m_oOverrideMat[0].Set("Geo"_zl, zCStringView::FromSz(c.material));
    else m_oComponent.m_oOverrideMat[0].SetNull();
    m_oOwner.Register();
    ASSERT_NE(m_oComponent.GetNode(), nullptr) << c.what;
    Frame();
    EXPECT_EQ(zTestGlPixel(kCubeViewWidth / 2, kCubeViewHeight / 2), c.centre) << c.what;
    EXPECT_EQ(zTestGlPixel(2, 2), (std::array<int, 3>{0, 0, 0})) << c.what << ": the clear colour beside it";
    m_oOwner.Unregister();
  }
  // GL keeps an error until it is asked for, so this one query at the end also catches an error
  // raised in an earlier row.
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(GeometryComponentsGl, AForcedPassIsLookedUpAmongTheMainWindowsLayers) {
  m_oComponent.m_oGeometryRef.Set("Geo"_zl, "Cube.zgeo"_zl);
  m_oComponent.m_sForcePass = "scene.Opaque"_zl;
  m_oOwner.AddComponent("cube"_zl, &m_oComponent);
  m_oOwner.Register();
  zCRenderPass* pass = zFindChildByPath(*m_pView->m_pLayers, "scene.Opaque"_zl);
  ASSERT_NE(pass, nullptr);
  // The component hands the pass to each of its override records, not only to those whose mesh
  // exists.
  for (zUInt32 i = 0; i < zCGoCptGeometry::kOverrideCount; ++i) EXPECT_EQ(m_oComponent.GetOverride(i).m_pForcedPass, pass);
  m_oOwner.Unregister();
  // The records outlive the unregistration and still held the pass found before. An unknown name
  // therefore has to overwrite them with null, not just leave them alone.
  m_oComponent.m_sForcePass = "nowhere.Opaque"_zl;
  m_oOwner.Register();
  for (zUInt32 i = 0; i < zCGoCptGeometry::kOverrideCount; ++i)
    EXPECT_EQ(m_oComponent.GetOverride(i).m_pForcedPass, nullptr) << "a name that finds no pass";
  m_oOwner.Unregister();
}

}  // namespace
