// A material definition applied to a material drawn by the stock GL module: the colour parameter
// reaches the shader's uniform, and the drawn pixel follows it.

#include "engine/golibrary/zMaterialDef.h"

#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/render/zRenderPass.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kDefWidth = 64;
constexpr int kDefHeight = 64;

void BuildMaterialDefGlRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_CG_EFFECT_TEST_ROWS,                      Z_META_ANNOUNCE(zCFont),
      Z_META_ANNOUNCE(zCGameObject),              Z_META_ANNOUNCE(zCMaterialDefParam),
      Z_META_ANNOUNCE(zCMaterialDefParamFloat),   Z_META_ANNOUNCE(zCMaterialDefParamFloat2),
      Z_META_ANNOUNCE(zCMaterialDefParamTexture), Z_META_ANNOUNCE(zCMaterialDefParamColor),
      Z_META_ANNOUNCE(zCMaterialDef),
  };
  // The attribute is added only when the call reports that it built the registry, so a repeated
  // call does not add it a second time.
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// The centre pixel of a square over the whole view drawn with the material.
std::array<int, 4> DrawnCentre(zCGlRenderModule& module, zCMaterial* material, zCMeshBuffer& buffer) {
  // Starts each drawing from a known state and a black view. The earlier drawing's blue therefore
  // cannot leak into the red one, and a square that is not drawn reads as black.
  zTestResetGlDrawState(kDefWidth, kDefHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  zSRenderItem item;
  item.m_pMeshBuffer = &buffer;
  item.m_pMaterial = material;
  // With identity for world, view and projection, the corners from -1 to 1 are already clip
  // coordinates. The square fills the 64 by 64 view and covers the pixel read at (32, 32).
  item.m_mWorld = zCMatrix4::Identity;
  zCGfxView view;
  view.m_oDrawContext.SetMatrices(zCMatrix4::Identity, zCMatrix4::Identity);
  zSRenderObjectState state;
  // The three calls share one state object and must come in this order: the material is set up,
  // the item drawn, then the material's set-up undone.
  module.BeginObject(material, item, &view, state);
  module.DrawItem(item, &view, state);
  module.EndObject(material, item, state);
  // Waits until the drawing is complete before the pixel is read back.
  glFinish();
  return zTestGlRgba(kDefWidth / 2, kDefHeight / 2);
}

}  // namespace

TEST(zMaterialDefGl, ApplyingAColourParameterTurnsTheDrawnPixelToIt) {
  BuildMaterialDefGlRegistry();
  zGlEngine engine;
  zCGlRenderModule module;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kDefWidth, kDefHeight));
  // A shader whose pixels are its "u_Tint" uniform, in an archive of the test's data root.
  zTestFolder folder;
  std::filesystem::create_directories(folder.Path() + "SH");
  zTestFolder::Write(folder / "SH/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
  // The shader is referred to by this name, but the file holds nothing except a comment. The
  // colour can only come from the GL pair written next to it.
  zTestFolder::Write(folder / "SH/tint.cg.px", "// the Cg program\n");
  zTestFolder::Write(folder / "SH/tint.gl.vx",
                     "#version 120\nattribute vec3 vPosition;\nuniform mat4 modelViewProj;\n"
                     "void main() { gl_Position = modelViewProj * vec4(vPosition, 1.0); }\n");
  zTestFolder::Write(folder / "SH/tint.gl.px", "#version 120\nuniform vec4 u_Tint;\nvoid main() { gl_FragColor = u_Tint; }\n");
  // Kept so that the root can be put back at the end. The scan must follow the change of root,
  // since it has to find the folder just written.
  const zCString oldRoot = zGetDataRoot();
  zSetDataRoot(zCStringView::FromSz(folder.Path().c_str()));
  zScanArchiveFolders(zEmptyViewA);
  {
    // The inner block ends the lives of the definition, mesh buffer and material handle before the
    // managers and archives below are emptied.
    zCResourceHandle handle;
    zGetMaterial(handle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    zCMaterial* material = zMaterialOf(handle);
    material->SetShaderRef(zCResourceRef("SH"_zl, "tint.cg.px"_zl, zCShader::GetStaticMetaClass()));
    ASSERT_NE(material->UiGetShader(), nullptr);
    zCMeshBuffer buffer;
    zSTriangleMesh::SetBox(buffer.m_oTriMesh, zCVec3(-1.0f, -1.0f, 0.0f), zCVec3(1.0f, 1.0f, 0.0f));
    // Marks every stream as changed, so that creating the buffer uploads the whole box.
    buffer.m_uDirtyStreams = 0xFFFFFFFFu;
    ASSERT_TRUE(module.CreateMeshBuffer(&buffer));

    zCMaterialDef def;
    // Taking the material also copies its shader reference into the definition, so the shader has
    // to be set on the material first.
    def.SetMaterial(material);
    EXPECT_STREQ(def.m_oShader.m_sStream.GetText(), "tint.cg.px");
    auto* tint = static_cast<zCMaterialDefParamColor*>(zNewInstance(*zCMaterialDefParamColor::GetStaticMetaClass()));
    // Has to match the uniform's name in the pixel shader exactly, since the name is the link
    // between parameter and uniform.
    tint->m_sName = "u_Tint"_zl;
    tint->m_oMatValue = zCColor(0.0f, 0.0f, 1.0f, 1.0f);
    def.m_vpParams.Append(tint);
    def.ApplyToMaterial();
    const std::array<int, 4> blue = DrawnCentre(module, material, buffer);
    // A component of 1.0 becomes 255 in an 8-bit channel; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(blue[2], 255, 1);
    EXPECT_NEAR(blue[0], 0, 1);

    // Changing the parameter is followed by a second ApplyToMaterial before drawing. Red must then
    // be full and blue back at 0, which rules out a value kept from the first application.
    tint->UiSetValue(zCColor(1.0f, 0.0f, 0.0f, 1.0f));
    def.ApplyToMaterial();
    const std::array<int, 4> red = DrawnCentre(module, material, buffer);
    EXPECT_NEAR(red[0], 255, 1);
    EXPECT_NEAR(red[1], 0, 1);
    EXPECT_NEAR(red[2], 0, 1);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    // Released while the module and its window still exist, and before the buffer object itself
    // goes out of scope.
    module.ReleaseMeshBuffer(&buffer);
    def.SetMaterial(nullptr);
  }
  // Shaders and their variants go first, then the archives they were read from, then the root is
  // restored. The window closes last, so the GL context is still there during the clean-up.
  zGetShaderManager().DestroyAll();
  zTestResourceManager<zCShaderVariant>().DestroyAll();
  zDestroyAllArchives();
  zSetDataRoot(oldRoot);
  zTestCloseRenderWindow(engine, module);
}
