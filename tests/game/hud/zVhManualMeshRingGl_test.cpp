// A ring drawn by the GL module with the content library's generated "Radar Circle" material, read
// from a copy of the committed sample data root: seen from above it lights its circle and leaves
// its centre, inside and outside dark.
#include "game/hud/zVhManualMesh.h"

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <numbers>
#include <string>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

// The files the material reads, copied so that loading them (and cooking what is stale) writes
// only under the test's folder.
void CopySample(const zTestFolder& root, const std::string& relative) {
  const std::filesystem::path to = root / relative;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(std::string(ZTEST_SOURCE_DIR) + "/VoidResources/" + relative, to);
}

TEST(zVhManualMeshRingGl, ARingWithTheGeneratedRadarCircleMaterialLightsItsCircleAndNotItsCentre) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS, Z_META_ANNOUNCE(zCMeshBuffer),
                                                 Z_META_ANNOUNCE(zCMesh), Z_META_ANNOUNCE(zCGeometry)};
  if (zBuildTestRegistry(kRows)) {
    // The material and what it names are found by class through their managers.
    zAddResourceManagerAttribute(zGetMaterialManager());
    zAddResourceManagerAttribute(zGetTextureManager());
    zAddResourceManagerAttribute(zGetShaderManager());
  }
  zResetRenderSettings();
  zTestFolder root;
  for (const char* file : {"Materials/RunRadarCircle.mat.zt", "_Cooking/Materials/RunRadarCircle.mat.zt.Material.gen",
                           "Textures/RunBand.png", "_Cooking/Textures/RunBand.png.Texture.gen"})
    CopySample(root, file);
  for (const auto& entry : std::filesystem::directory_iterator(std::string(ZTEST_SOURCE_DIR) + "/VoidResources/shaders"))
    CopySample(root, "shaders/" + entry.path().filename().string());
  const zCString previousRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(root.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);

  zIUIDesktop ui;
  zCGlRenderModule module;
  zGlEngine engine;
  zCGfxView* view = nullptr;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, &ui, kViewWidth, kViewHeight, &view));
  zCCamera camera;
  zTestLookDownGlCamera(camera, 12.0f);
  zCSceneGraph scene;
  scene.m_pUpdateList = &scene.m_oUpdaters;
  // The run's shapes are blended: drawn by the layer's transparent pass.
  zTestAddGlSceneLayer(*view, scene, camera)->AddTransparentPass();
  {
    zCTResourceRef<zCMaterial> material;
    material.Set("Materials"_zl, "RunRadarCircle.mat.zt"_zl);
    material.Bind();
    ASSERT_NE(material.Peek(), nullptr);
    ASSERT_TRUE(material.Peek()->IsLoaded());
    EXPECT_EQ(material.Peek()->m_eAlphaMode, zMATERIAL_ALPHA_BLEND);
    auto* node = new zCBasic3dGraphNode();
    node->AttachTo(&scene.m_oRoot);
    {
      zCVhManualMesh mesh;
      ASSERT_TRUE(mesh.Create(node, material, "RadarCircle"_zl));
      const zCColor green(0.0f, 1.0f, 0.0f, 1.0f);
      mesh.BuildRing(4.0f, 0.2f, 128, 0.0f, 0.0f, false, 0.0f, green, green, zCVec3(0, 0, 0));
      scene.m_oRoot.UpdateTransforms(true);
      zRenderViewLayers(*view->m_pLayers, *view);
      const auto at = [&](zFloat x, zFloat z) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0, z)); };
      const zFloat diagonal = 4.0f * std::numbers::sqrt2_v<zFloat> * 0.5f;
      for (const zCVec3& p : {zCVec3(4, 0, 0), zCVec3(-4, 0, 0), zCVec3(0, 0, 4), zCVec3(0, 0, -4),
                              zCVec3(diagonal, 0, diagonal)}) {
        const std::array<int, 3> lit = at(p.m_fX, p.m_fZ);
        EXPECT_GT(lit[1], 64) << "on the circle at " << p.m_fX << ", " << p.m_fZ;
        EXPECT_EQ(lit[0], 0);
        EXPECT_EQ(lit[2], 0);
      }
      const std::array<int, 3> clear{0, 0, 0};
      EXPECT_EQ(at(0.0f, 0.0f), clear) << "the centre";
      EXPECT_EQ(at(2.0f, 0.0f), clear) << "inside the ring";
      EXPECT_EQ(at(5.0f, 0.0f), clear) << "outside the ring";
    }
    delete node;
    zTestPurgeUnusedResources();
  }
  zTestCloseRenderWindow(engine, module);
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
}

}  // namespace
