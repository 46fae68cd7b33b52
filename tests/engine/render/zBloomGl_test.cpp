/*
 * Renders one frame of a white square through the bloom chain in a real GL window and reads pixels
 * back, to check that light spreads past the square's edges but does not reach the corner. The
 * fixture copies the shaders into a temporary data root, scans it and only then opens the window.
 * The test puts a scene layer in the view's layer set, has zBuildBloomChain extend the set, then
 * updates and renders it. Teardown drops layers and shaders while the window is still open.
 */
#include "engine/render/zPostFxRenderLayer.h"

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "zTestGlWindow.h"
#include "zTestFolder.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>

namespace {

constexpr int kBloomSize = 128;

void BuildBloomRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS};
  zBuildTestRegistry(kRows);
  // This program keeps one registry for all its tests; the materials find their shaders through it.
  if (!zGetResourceLoader(zCShader::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetShaderManager());
}

// The scene: a white square in the middle of black, drawn by fixed function into the layer's target.
class zCWhiteSquareLayer : public zCViewRenderLayer {
 public:
  void Render(zCRenderLayerSet&, zCGfxView& view) override {
    auto* module = static_cast<zCCgRenderModule*>(zGetRenderModule());
    module->BeginView(this, &view);
    module->DisableStages(true);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_BLEND);
    // With both matrices at identity the rectangle is given in clip space: -0.25 maps to (1 -
    // 0.25) / 2 x 128 = 48 and 0.25 to 80.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    glRectf(-0.25f, -0.25f, 0.25f, 0.25f);
    // The GL calls above bypass the state cache, so GL and the cache are brought back in step
    // before later layers rely on it.
    zResetGlStates(*zGetCurrentGlStateCache());
    module->BindDefaultFramebuffer();
  }
};

int BloomRed(int x, int y) { return zTestGlRgba(x, y)[0]; }

// The project's shaders in the archive "shaders" of a fresh data root; the engine opens the window.
class BloomChain : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildBloomRegistry();
    zResetRenderSettings();
    const std::filesystem::path shaders = m_root / "shaders";
    std::filesystem::create_directories(shaders);
    // The copy is flat: directory_iterator does not descend and copy_file throws on a directory,
    // so the shader folder has to hold plain files only.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders"))
      std::filesystem::copy_file(entry.path(), shaders / entry.path().filename());
    zTestFolder::Write((shaders / "Archive.ini").string(), "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, kBloomSize, kBloomSize));
  }
  void TearDown() override {
    // The set is emptied in place while the GL context still exists. A fresh set is built in the
    // same memory because the view itself is destroyed later, with the fixture.
    m_view.m_pLayers->~zCRenderLayerSet();
    ::new (m_view.m_pLayers) zCRenderLayerSet();
    zGetShaderManager().DestroyAll();
    zTestResourceManager<zCShaderVariant>().DestroyAll();
    m_module.DisableStages(true);
    zTestCloseRenderWindow(m_engine, m_module);
    zDestroyAllArchives();
  }

  zTestFolder m_root;
  zCCgRenderModule m_module;
  zCTestNoDesktop m_desktop;
  zGlEngine m_engine;
  zCGfxView m_view;
};

TEST_F(BloomChain, ABrightSquareGlowsJustOutsideItsEdgesAndTheFarCornerStaysBlack) {
  m_view.m_uWidth = kBloomSize;
  m_view.m_uHeight = kBloomSize;
  zCRenderLayerSet& set = *m_view.m_pLayers;
  auto* scene = ::new (zAlloc(sizeof(zCWhiteSquareLayer))) zCWhiteSquareLayer();
  scene->m_sName = "scene"_zl;
  scene->m_bOutput = 1;
  set.AddLayer(scene);
  zBuildBloomChain(set, m_view);
  zUpdateRenderLayers(set, m_view);
  zRenderTopLayers(set, m_view);
  glFinish();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The square covers 48 to 79 on both axes.
  EXPECT_GT(BloomRed(64, 64), 240) << "the square itself";
  // Column 44 is four pixels outside the square. Without the glow it would keep the clear colour,
  // red 0.
  EXPECT_GT(BloomRed(44, 64), 8) << "left of the square";
  EXPECT_GT(BloomRed(64, 84), 8) << "above the square";
  EXPECT_EQ(BloomRed(2, 2), 0) << "the far corner";
}

}  // namespace
