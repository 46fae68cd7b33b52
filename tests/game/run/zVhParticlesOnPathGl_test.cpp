// The path preview drawn by the GL module with the content library's generated "Attack Indicator"
// material, read from a copy of the committed sample data root: seen from above, its stream lights
// the path ahead of the anchor and nothing beside it.
#include "game/run/zVhParticlesOnLocator.h"

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/render/zShaderParam.h"
#include "engine/render/zTexture.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zSceneGraph.h"
#include "game/ship/zVhLibraryGo.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

constexpr int kViewWidth = 160;
constexpr int kViewHeight = 120;

void CopySample(const zTestFolder& root, const std::string& relative) {
  const std::filesystem::path to = root / relative;
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(std::string(ZTEST_SOURCE_DIR) + "/VoidResources/" + relative, to);
}

TEST(zVhParticlesOnPathGl, TheStreamLightsThePathAheadOfItsAnchor) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS, Z_META_ANNOUNCE(zCParticleTank),
                                                 Z_META_ANNOUNCE(zI3dObject), Z_META_ANNOUNCE(zCPartHolder3dObject)};
  if (zBuildTestRegistry(kRows)) {
    zAddResourceManagerAttribute(zGetMaterialManager());
    zAddResourceManagerAttribute(zGetTextureManager());
    zAddResourceManagerAttribute(zGetShaderManager());
  }
  zResetRenderSettings();
  zTestFolder root;
  for (const char* file : {"Materials/RunAttackIndicator.mat.zt", "Textures/RunBand.png",
                           "_Cooking/Textures/RunBand.png.Texture.gen"})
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
  zTestAddGlSceneLayer(*view, scene, camera)->AddTransparentPass();
  {
    // A library holding only the material the preview asks for.
    zCVhLibraryGo library;
    zCTResourceRef<zCMaterial>& material = *library.GetMaterial(12);
    material.Set("Materials"_zl, "RunAttackIndicator.mat.zt"_zl);
    material.Bind();
    ASSERT_TRUE(material.Peek() && material.Peek()->IsLoaded());
    zCVhPath path;
    path.AppendDefault().m_v3Position = zCVec3(0, 0, 4);
    zCVhWaypointUserData anchor;
    anchor.m_iIndex = 0;
    anchor.m_v3Position = zCVec3(0, 0, -4);
    zCVhParticlesOnPath preview;
    preview.Create(&scene.m_oRoot, &library, &path, &anchor);
    preview.Start();
    // A second of frames: fully faded in, the particles emitted at the anchor on their way.
    for (int frame = 0; frame < 20; ++frame) preview.Update(0.05f, nullptr);
    ASSERT_GE(preview.GetParticleCount(), 1u);
    scene.m_oRoot.UpdateTransforms(true);
    zRenderViewLayers(*view->m_pLayers, *view);
    const auto at = [&](zFloat x, zFloat z) { return zTestGlPixelAt(camera, kViewWidth, kViewHeight, zCVec3(x, 0, z)); };
    for (zUInt i = 0; i < preview.GetParticleCount(); ++i) {
      const zCVec3& p = preview.GetParticles()[i].m_v3Position;
      const std::array<int, 3> lit = at(p.m_fX, p.m_fZ);
      EXPECT_GT(lit[0], 64) << "the particle at z " << p.m_fZ;
      EXPECT_EQ(lit[1], 0);
    }
    const std::array<int, 3> clear{0, 0, 0};
    EXPECT_EQ(at(3.0f, 0.0f), clear) << "beside the path";
    EXPECT_EQ(at(-3.0f, -3.0f), clear) << "beside the path";
    preview.Destroy();
    material.Release();
    zTestPurgeUnusedResources();
  }
  zTestCloseRenderWindow(engine, module);
  zDestroyAllArchives();
  zSetDataRoot(previousRoot);
}

}  // namespace
