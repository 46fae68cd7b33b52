// The game's pipeline drawn by the Cg module on a real window: each scene layer gets a pass that
// paints one rectangle by fixed function, so that the picture shows which layer drew last where, and
// the glow layer's rectangle shows what the glow chain adds around it.

#include "game/flow/zVhGame.h"

#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zRenderPass.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zShader.h"
#include "game/flow/zVhGlowRenderLayer.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestRegistry.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 128;

// Paints its rectangle (in clip space) in its colour over whatever the layer's target holds.
class zCTestRectPass : public zCRenderPass {
 public:
  zCTestRectPass(zIRenderLayer* pOwner, float x0, float y0, float x1, float y1, std::array<float, 3> colour)
      : zCRenderPass(pOwner, "TestRect"_zl, 0u), m_x0(x0), m_y0(y0), m_x1(x1), m_y1(y1), m_colour(colour) {}
  void Render(zSRenderContext&) override {
    static_cast<zCCgRenderModule*>(zGetRenderModule())->DisableStages(true);
    // Every target of the pipeline here is the window's size.
    zTestResetGlDrawState(kSize, kSize);
    glColor4f(m_colour[0], m_colour[1], m_colour[2], 1.0f);
    glRectf(m_x0, m_y0, m_x1, m_y1);
    zResetGlStates(*zGetCurrentGlStateCache());
  }

 private:
  float m_x0, m_y0, m_x1, m_y1;
  std::array<float, 3> m_colour;
};

void AddRect(zCViewRenderLayer* layer, float x0, float y0, float x1, float y1, std::array<float, 3> colour) {
  layer->m_apPasses.Append(::new (zAlloc(sizeof(zCTestRectPass))) zCTestRectPass(layer, x0, y0, x1, y1, colour));
}

std::array<int, 4> Pixel(int x, int y) { return zTestGlRgba(x, y); }

}  // namespace

// The project's effect shaders in the archive "shaders" of a fresh data root; the engine opens the
// window and the game builds its pipeline on its view.
class zVhGamePipelineGl : public ::testing::Test {
 protected:
  void SetUp() override {
    static const zSMetaTypeAnnouncement kRows[] = {Z_CG_EFFECT_TEST_ROWS};
    if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
    zResetRenderSettings();
    const std::filesystem::path shaders = m_root / "shaders";
    std::filesystem::create_directories(shaders);
    for (const char* folder : {"/src/engine/glrender/shaders", "/src/game/flow/shaders"})
      for (const auto& entry : std::filesystem::directory_iterator(std::string(ZTEST_SOURCE_DIR) + folder))
        std::filesystem::copy_file(entry.path(), shaders / entry.path().filename());
    zTestFolder::Write((shaders / "Archive.ini").string(), "[Updates]\nLoadOnDemand=0\n");
    zSetDataRoot(zCStringView::FromSz(m_root.Path().c_str()));
    zScanArchiveFolders(zEmptyViewA);
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, kSize, kSize));
    m_view.m_uWidth = kSize;
    m_view.m_uHeight = kSize;
    m_game.CreateRenderPipeline(&m_view);
    // Back: the left half red; scene: a green square in the middle; front: a blue band at the top
    // that crosses the square.
    AddRect(m_game.m_pBackSceneLayer, -1.0f, -1.0f, 0.0f, 1.0f, {1.0f, 0.0f, 0.0f});
    AddRect(m_game.m_pSceneLayer, -0.25f, -0.25f, 0.25f, 0.25f, {0.0f, 1.0f, 0.0f});
    AddRect(m_game.m_pFrontSceneLayer, -1.0f, 0.125f, 1.0f, 0.5f, {0.0f, 0.0f, 1.0f});
  }
  void TearDown() override {
    m_view.m_pLayers->~zCRenderLayerSet();
    ::new (m_view.m_pLayers) zCRenderLayerSet();
    zGetShaderManager().DestroyAll();
    zTestResourceManager<zCShaderVariant>().DestroyAll();
    m_module.DisableStages(true);
    zTestCloseRenderWindow(m_engine, m_module);
    zDestroyAllArchives();
    zResetRenderSettings();
  }
  static std::vector<unsigned char> Picture() {
    std::vector<unsigned char> pixels(std::size_t(kSize) * kSize * 4);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
  }
  void Frame() {
    if (m_game.m_pGlowBlend) m_game.m_pGlowBlend->m_fY = m_game.m_bGlowEnabled ? m_game.m_fGlowStrength : 0.0f;
    zUpdateRenderLayers(*m_view.m_pLayers, m_view);
    zRenderTopLayers(*m_view.m_pLayers, m_view);
    glFinish();
  }

  zTestFolder m_root;
  zCCgRenderModule m_module;
  zCTestNoDesktop m_desktop;
  zGlEngine m_engine;
  zCGfxView m_view;
  zCVhGame m_game;
};

TEST_F(zVhGamePipelineGl, WithoutGlowTheBackSceneAndFrontDrawInThatOrder) {
  m_game.m_bGlowEnabled = false;
  AddRect(m_game.m_pGlowLayer, -0.75f, -0.75f, -0.5f, -0.5f, {1.0f, 1.0f, 1.0f});
  Frame();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const auto red = Pixel(16, 16), black = Pixel(112, 16), green = Pixel(64, 60), blue = Pixel(64, 84), blueOverBack = Pixel(16, 84);
  EXPECT_GT(red[0], 240) << "the back scene's half";
  EXPECT_LT(red[1] + red[2], 16);
  EXPECT_LT(black[0] + black[1] + black[2], 16) << "nothing drew there";
  EXPECT_GT(green[1], 240) << "the scene over the back";
  EXPECT_LT(green[0], 16);
  EXPECT_GT(blue[2], 240) << "the front over the scene";
  EXPECT_LT(blue[1], 16);
  EXPECT_GT(blueOverBack[2], 240) << "the front over the back";
  EXPECT_LT(blueOverBack[0], 16);
  EXPECT_LT(Pixel(24, 24)[1], 16) << "a glow of weight 0 adds nothing, even over its own rectangle";
}

TEST_F(zVhGamePipelineGl, TheGlowBrightensAroundItsRectangleAndLeavesTheFarCorner) {
  AddRect(m_game.m_pGlowLayer, -0.75f, -0.75f, -0.5f, -0.5f, {1.0f, 1.0f, 1.0f});
  m_game.m_fGlowStrength = 1.0f;
  Frame();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // The glow rectangle covers 16 to 31 on both axes, over the red back.
  EXPECT_GT(Pixel(24, 24)[1], 60) << "the glow adds green and blue over the red";
  EXPECT_GT(Pixel(13, 24)[1], 4) << "just left of the rectangle";
  EXPECT_GT(Pixel(24, 34)[1], 4) << "just above it";
  EXPECT_LT(Pixel(112, 112)[0] + Pixel(112, 112)[1] + Pixel(112, 112)[2], 16) << "the far corner stays black";
}

// A frame without a mesh to glow: the glow's steps clear their targets in place of their quads and
// the combine copies the picture, and what shows is the picture of the whole chain drawn, which a
// pass that the glow layer cannot know to be empty forces. Both are read from the window.
TEST_F(zVhGamePipelineGl, AFrameWithoutGlowSparesTheChainAndShowsWhatTheWholeChainDraws) {
  m_game.m_fGlowStrength = 1.0f;
  const char* steps[] = {"glowDownSampled", "glowHBlur", "glowVBlur", "glowHBlur2", "glowVBlur2"};
  Frame();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  EXPECT_TRUE(m_game.m_pGlowLayer->IsBlank());
  for (const char* step : steps)
    EXPECT_TRUE(zFindRenderLayer(*m_view.m_pLayers, zCStringView::FromSz(step))->IsBlank()) << step;
  const std::vector<unsigned char> spared = Picture();

  AddRect(m_game.m_pGlowLayer, 0.0f, 0.0f, 0.0f, 0.0f, {1.0f, 1.0f, 1.0f});
  Frame();
  EXPECT_FALSE(m_game.m_pGlowLayer->IsBlank());
  for (const char* step : steps)
    EXPECT_FALSE(zFindRenderLayer(*m_view.m_pLayers, zCStringView::FromSz(step))->IsBlank()) << step;
  const std::vector<unsigned char> drawn = Picture();

  double difference[4] = {0, 0, 0, 0};
  for (std::size_t i = 0; i < drawn.size(); ++i) difference[i % 4] += std::abs(int(drawn[i]) - int(spared[i]));
  for (int channel = 0; channel < 3; ++channel)
    EXPECT_LT(difference[channel] / (kSize * kSize), 1.0) << "channel " << channel;
  EXPECT_GT(spared[(16 * kSize + 16) * 4], 240) << "the back scene's red shows";
  EXPECT_GT(spared[(60 * kSize + 64) * 4 + 1], 240) << "the scene's green shows";
}

// Glow that goes: the first frame without it clears what the chain's targets held, and the frames
// after it, whose blank targets are left as they are, show what the frames before the glow showed.
TEST_F(zVhGamePipelineGl, GlowThatGoesLeavesNoTraceInTheFramesAfterIt) {
  m_game.m_fGlowStrength = 1.0f;
  Frame();
  Frame();
  ASSERT_TRUE(m_game.m_pGlowLayer->IsBlank());
  const std::vector<unsigned char> before = Picture();

  zCVhGlowRenderLayer& glow = *m_game.m_pGlowLayer;
  AddRect(&glow, -0.75f, -0.75f, -0.5f, -0.5f, {1.0f, 1.0f, 1.0f});
  Frame();
  ASSERT_GT(Pixel(24, 24)[1], 60) << "the glow showed";
  zCRenderPass* pRect = glow.m_apPasses[glow.m_apPasses.GetCount() - 1];
  glow.m_apPasses.RemoveLast();
  pRect->~zCRenderPass();
  zFree(pRect);

  for (int frame = 0; frame < 3; ++frame) {
    Frame();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(glow.IsBlank()) << frame;
    EXPECT_TRUE(Picture() == before) << "frame " << frame << " after the glow";
  }
}
