// A model source imported through the resource layer and drawn by the GL module with the importer's
// vertex-colour shader: what the import keeps of the source's vertex colours reaches the screen.
#include "common/files/zArchive.h"
#include "common/files/zResourceImporter.h"
#include "editor/zFbxImporter.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/glrender/zGlStates.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMesh.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "engine/scene3d/zGeometry.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestModels.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

TEST(zFbxImportDrawGl, AnImportedCubeShowsItsVertexColourThroughTheVertexColourShader) {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),     Z_META_ANNOUNCE(zCResourceRef),   Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCTexture),          Z_META_ANNOUNCE(zCMaterial),      Z_META_ANNOUNCE(zCMeshBuffer),
      Z_META_ANNOUNCE(zCMesh),             Z_META_ANNOUNCE(zCGeometry),      Z_META_ANNOUNCE(zIShaderParam),
      Z_META_ANNOUNCE(zCShaderParamSet),   Z_META_ANNOUNCE(zCShaderVariant), Z_META_ANNOUNCE(zCShader),
      Z_META_ANNOUNCE(zCTriBool),          Z_META_ANNOUNCE(zIRenderModule),  Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zIResourceImporter), Z_META_ANNOUNCE(zCFbxImporter)};
  if (zBuildTestRegistry(kRows)) {
    zAddResourceManagerAttribute(zGetShaderManager());
    zAddResourceManagerAttribute(zGetGeometryManager());
    zAddResourceManagerAttribute(zGetMaterialManager());
  }
  zResetRenderSettings();
  zTestFolder dir;
  std::filesystem::create_directories(dir / "Ships");
  // Every corner the same colour, two material groups.
  std::string obj;
  for (int i = 0; i < 8; ++i)
    obj += std::string("v ") + (i & 1 ? "1" : "-1") + (i & 2 ? " 1" : " -1") + (i & 4 ? " 1" : " -1") + " 0.2 0.6 0.4\n";
  obj += "usemtl hull\nf 1 3 4 2\nf 5 6 8 7\nf 1 2 6 5\nusemtl engine\nf 3 7 8 4\nf 1 5 7 3\nf 2 4 8 6\n";
  zWriteTestFile(dir / "Ships/Cube.obj", obj);
  zSetDataRoot(zCString(dir.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);

  zGlEngine engine;
  zCGlRenderModule module;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kWidth, kHeight));
  {
    // A geometry of the test's own, so that its meshes go before the render managers are emptied.
    zCGeometry cube;
    const zCGeometry* geometry = &cube;
    ASSERT_TRUE(zLoadResourceCache(zCResourceRef("Ships"_zl, "Cube.obj"_zl, nullptr), zCGeometry::GetStaticMetaClass(),
                                   &cube));
    ASSERT_EQ(geometry->GetMeshCount(), 2u);

    const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
    const std::string vx = folder + "u_DiffuseVxColor.gl.vx", px = folder + "u_DiffuseVxColor.gl.px";
    zCShaderVariant variant;
    ASSERT_TRUE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));

    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    zResetGlStates(*zGetCurrentGlStateCache());
    module.BindShaderVariant(&variant);
    ASSERT_NE(module.m_uCurrentProgram, 0u);
    // The default material names no texture: the module draws it with its white one on the first
    // unit, as it does for every material without a diffuse texture.
    zGlBindTexture(zTextureOf(module.m_hWhiteTexture));
    zCMatrix4 half = zCMatrix4::Identity;
    for (int i : {0, 5, 10}) half[i] = 0.5f;
    module.m_oParams.m_pModelViewProj->Set(half);
    module.ApplyShaderParams(&variant, &module.m_oDrawParams);
    // The buffers hold no device object: the module draws them vertex by vertex, colours included.
    for (zUInt32 i = 0; i < geometry->GetMeshCount(); ++i)
      module.DrawMeshBuffer(*zMeshBufferOf(zMeshOf(geometry->GetMesh(i))->m_hMeshBuffer), nullptr, nullptr, nullptr);
    module.UnbindShader();
    // Read back before any swap.
    const std::array<int, 4> centre = zTestGlRgba(kWidth / 2, kHeight / 2);
    EXPECT_NEAR(centre[0], 51, 2);
    EXPECT_NEAR(centre[1], 153, 2);
    EXPECT_NEAR(centre[2], 102, 2);
    EXPECT_EQ(zTestGlRgba(0, 0)[0], 0) << "the cube covers the centre only";
    module.ReleaseShaderVariant(&variant);
  }
  // The imported meshes, buffers and materials go while their managers all stand.
  zTestPurgeUnusedResources();
  zTestCloseRenderWindow(engine, module);
  zDestroyAllArchives();
}

}  // namespace
