// A texture decal drawn by the GL module with its own material ("u_DiffuseVxColor", the decal
// texture times the vertex colour, alpha-blended) over a grey floor drawn by the same shader without
// a texture, in its vertex colours.

#include "zDecalTestWorld.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zComponentGlScene.h"
#include "zTestGlWindow.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

constexpr int kDecalViewWidth = 160;
constexpr int kDecalViewHeight = 120;

}  // namespace

class DecalGl : public zCDecalWorldTest {
 protected:
  void SetUp() override {
    zCDecalWorldTest::SetUp();
    zResetRenderSettings();
    // The decal's material finds its shader by name in the "shaders" archive, beside the ones the
    // module loads when it starts.
    std::filesystem::create_directories(m_oRoot / "shaders");
    zTestFolder::Write(m_oRoot / "shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    for (const auto& source : std::filesystem::directory_iterator(std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders"))
      std::filesystem::copy_file(source.path(), m_oRoot / "shaders" / source.path().filename());
    m_sPreviousRoot = zUseTestDataRoot(m_oRoot);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kDecalViewWidth, kDecalViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
    zAddComponentSceneLayer(*m_pView, m_oWorld->m_oScene, m_oCamera);
  }
  void TearDown() override {
    if (m_pFloorNode) {
      m_pFloorNode->Detach(m_pFloorNode->GetParent());
      delete m_pFloorNode;
    }
    m_oWorld.reset();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zCDecalWorldTest::TearDown();
    zSetDataRoot(m_sPreviousRoot);
  }
  // Shows the receiver's geometry under the scene's root, as its registration would, with a material
  // of the decal's shader that names no texture.
  void ShowFloor(zCStaticMeshGO& floor) {
    zCMesh* mesh = zMeshOf(floor.m_oGeometryCpt.m_oGeometryRef.Peek()->GetMesh(0));
    zGetMaterial(mesh->m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    zCMaterial* material = zMaterialOf(mesh->m_hMaterial);
    material->Lock();
    material->SetShaderName("u_DiffuseVxColor"_zl);
    material->Unlock();
    m_pFloorNode = new zCBasic3dGraphNode();
    m_pFloorNode->AddObject(new zCGraphic3dObject(floor.m_oGeometryCpt.m_oGeometryRef));
    m_pFloorNode->AttachTo(&m_oWorld->m_oScene.m_oSceneGraph.m_oRoot);
  }
  void Frame() {
    m_oWorld->m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  zCGlRenderModule m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCBasic3dGraphNode* m_pFloorNode = nullptr;
};

TEST_F(DecalGl, ARedDecalBlendsOverTheGreyFloorInsideItsRectangleOnly) {
  // The floor faces the camera (+Z) at z = 0: the test surface turned from y up to z up.
  zSTriangleMesh floor = zDecalTestFloor(zCColor(0.5f, 0.5f, 0.5f, 1.0f));
  for (zSVertex& v : floor.m_aVertices) {
    v.m_v3Position = zCVec3(v.m_v3Position.m_fX, -v.m_v3Position.m_fZ, v.m_v3Position.m_fY);
    v.m_v3Normal = zCVec3(0.0f, 0.0f, 1.0f);
  }
  ShowFloor(m_oWorld->AddReceiver(floor));
  // Half a metre in front of the floor, looking at it.
  zCQuaternion facing;
  facing.SetFromEuler(zCVec3(3.1415927f, 0.0f, 0.0f));
  Decal().m_v3Position = zCVec3(0.0f, 0.0f, 0.5f);
  Decal().m_qRotation = facing;
  m_oWorld->RegisterDecal();
  ASSERT_EQ(m_oWorld->Shown().GetNbTriangles(), 2u);

  // A red texture at half opacity in the material's "u_diffuse".
  zCResourceHandle red;
  zTestMakeGlTexture(red, 2, 2, std::vector<zUInt32>(4, 0x800000ffu));
  zCMaterial* material = zMaterialOf(Decal().GetMaterial());
  ASSERT_NE(material, nullptr);
  ASSERT_EQ(material->m_eAlphaMode, zMATERIAL_ALPHA_BLEND);
  auto* diffuse = static_cast<zCTextureShaderParam*>(
      material->m_oShaderParamOverrides.FindParam(zMakeShaderParamName("u_diffuse"_zl).m_uId));
  ASSERT_NE(diffuse, nullptr);
  diffuse->Set(red);

  Frame();
  const zFloat alpha = zFloat(0x80) / 255.0f;
  const zFloat grey = std::round(0.5f * 255.0f);
  const std::array<int, 3> blended = zTestGlPixelAt(m_oCamera, kDecalViewWidth, kDecalViewHeight, zCVec3(0.0f, 0.0f, 0.05f));
  EXPECT_NEAR(blended[0], 255.0f * alpha + grey * (1.0f - alpha), 3.0f);
  EXPECT_NEAR(blended[1], grey * (1.0f - alpha), 3.0f);
  EXPECT_NEAR(blended[2], grey * (1.0f - alpha), 3.0f);
  const std::array<int, 3> outside = zTestGlPixelAt(m_oCamera, kDecalViewWidth, kDecalViewHeight, zCVec3(1.6f, 0.0f, 0.0f));
  for (int channel : outside) EXPECT_NEAR(channel, grey, 3.0f) << "the floor beside the rectangle";
  diffuse->Set(zCResourceHandle());
}

TEST_F(DecalGl, AForcedPassIsFoundAmongTheMainWindowsLayersAndCarriedByTheOverride) {
  m_oWorld->AddReceiver(zDecalTestFloor());
  const struct {
    const char* path;
    bool found;
  } cases[] = {{"scene.Opaque", true}, {"nowhere.Opaque", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    Decal().m_sForcePass = zCStringView::FromSz(c.path);
    m_oWorld->RegisterDecal();
    const zCMaterialOverride* forced = Decal().GetGraphicObject()->GetMaterialOverride(0);
    if (c.found) {
      ASSERT_NE(forced, nullptr);
      EXPECT_EQ(forced->m_pForcedPass, zFindChildByPath(*m_pView->m_pLayers, "scene.Opaque"_zl));
    } else {
      EXPECT_EQ(forced, nullptr) << "drawn by the automatic passes";
    }
    Decal().Unregister();
  }
}
