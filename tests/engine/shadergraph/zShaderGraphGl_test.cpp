// Effects made in the shader graph, drawn: the generated text is written as a pixel program of the
// archive "shaders", compiled by the Cg module and drawn by a post-effect layer into the window.
#include "common/files/zArchive.h"
#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlStateCache.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zPostFxRenderLayer.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/render/zTexture.h"
#include "engine/shadergraph/zCodeGenContext.h"
#include "zGraphTestData.h"
#include "zTestFolder.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

constexpr int kSize = 64;

void BuildGraphGlRegistry() {
  // zISerializable stands in both lists; the registry takes a class once.
  zBuildGraphTestRegistry({Z_SHADER_NODE_TEST_ROWS, Z_CG_EFFECT_TEST_ROWS});
  // The registration outlives a single test, so it is made only when no loader for shaders is
  // found yet.
  if (!zGetResourceLoader(zCShader::GetStaticMetaClass())) zAddResourceManagerAttribute(zGetShaderManager());
}

// The frame: the layer's target cleared to red.
class zCRedFrameLayer : public zCViewRenderLayer {
 public:
  // Clears with direct GL calls between BeginView and the return to the default framebuffer. The
  // state cache is reset after those calls, so that later drawing does not rely on states
  // remembered from before.
  void Render(zCRenderLayerSet&, zCGfxView& view) override {
    auto* module = static_cast<zCCgRenderModule*>(zGetRenderModule());
    module->BeginView(this, &view);
    module->DisableStages(true);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    zResetGlStates(*zGetCurrentGlStateCache());
    module->BindDefaultFramebuffer();
  }
};

zI2dGraphNode* AddNode(zC2dGraph& graph, const char* kind, const char* name) {
  auto* node = static_cast<zI2dGraphNode*>(zNewInstance(*zTestFindClass(kind)));
  graph.AddNode(node, zCStringView::FromSz(name));
  return node;
}

// Holds a window, a Cg module and a view of the same size. A test writes its graph as a shader,
// adds the layer that draws it, renders, and reads a pixel back.
class zShaderGraphGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildGraphGlRegistry();
    zResetRenderSettings();
    // The default vertex program is needed beside the template, because the generated files hold
    // just the pixel half of an effect.
    m_sPreviousRoot = zUseGraphTestShaders(
        m_root.Path(), {{"_default_vx.cg.vx", zProjectShaderSource("engine/glrender/shaders/_default_vx.cg.vx")},
                        {"_px_generate_template.cg.px", zProjectShaderSource("engine/render/shaders/_px_generate_template.cg.px")}});
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_desktop, kSize, kSize));
    m_view.m_uWidth = kSize;
    m_view.m_uHeight = kSize;
  }
  void TearDown() override {
    // The layer set is destroyed in place and an empty one is built at the same address, so the
    // view still owns a live object when it is destroyed itself. The layers go first, then the
    // shaders and variants, all while the window is still open.
    m_view.m_pLayers->~zCRenderLayerSet();
    ::new (m_view.m_pLayers) zCRenderLayerSet();
    zGetShaderManager().DestroyAll();
    zTestResourceManager<zCShaderVariant>().DestroyAll();
    m_module.DisableStages(true);
    zTestCloseRenderWindow(m_engine, m_module);
    zDestroyAllArchives();
    zSetDataRoot(m_sPreviousRoot);
  }

  // The graph's text as "<name>.cg.px" of the archive, found by the shader manager from then on;
  // the Cg module pairs it with the default vertex program.
  void WriteShader(zC2dGraph& graph, const std::string& name) {
    // A failed assertion leaves just this function; the test itself continues without the shader
    // file.
    zCCodeGenContext context;
    ASSERT_TRUE(graph.GenerateCode(context)) << zTestStr(context.m_sRefusal);
    zTestFolder::Write((m_shaders / (name + ".cg.px")).string(), zTestStr(context.GetCode()));
    // The archive was listed before this file existed, so it has to be scanned again for the
    // shader to be found.
    zScanArchiveFolders(zEmptyViewA);
  }

  // A post-effect layer of the shader into the window, over the red frame when there is one.
  zCPostFxRenderLayer* DrawEffect(const std::string& shader, bool overFrame) {
    // The layers are built in zAlloc memory and handed to the set, so the caller must not delete
    // the returned pointer.
    zCRenderLayerSet& set = *m_view.m_pLayers;
    zCRedFrameLayer* frame = nullptr;
    if (overFrame) {
      frame = ::new (zAlloc(sizeof(zCRedFrameLayer))) zCRedFrameLayer();
      frame->m_sName = "scene"_zl;
      set.AddLayer(frame);
      // The frame gets a target of its own for the effect to read, while the effect is marked as
      // output and draws into the window.
      zSetupLayerTarget(*frame, m_view);
    }
    auto* effect = ::new (zAlloc(sizeof(zCPostFxRenderLayer))) zCPostFxRenderLayer();
    effect->m_sName = "effect"_zl;
    effect->m_bOutput = 1;
    set.AddLayer(effect);
    zCPostFxRenderLayer::SetMaterial(*effect, zCStringView::FromSz(shader.c_str()));
    if (frame) effect->AddInput(frame);
    // Sorted once the input is connected, since that link is what says the frame must be drawn
    // before the effect.
    set.SortLayers();
    return effect;
  }
  void Render() {
    zUpdateRenderLayers(*m_view.m_pLayers, m_view);
    zRenderTopLayers(*m_view.m_pLayers, m_view);
    // Waits until the drawing is complete before a test reads its pixels.
    glFinish();
  }

  zTestFolder m_root;
  // Built from m_root, so it has to be declared after it.
  std::filesystem::path m_shaders = std::filesystem::path(m_root.Path()) / "shaders";
  zCString m_sPreviousRoot;
  zCCgRenderModule m_module;
  zCTestNoDesktop m_desktop;
  zGlEngine m_engine;
  zCGfxView m_view;
};

TEST_F(zShaderGraphGl, ADesaturatingPostEffectTurnsARedFrameGrey) {
  zCPostFxGraph graph;
  zI2dGraphNode* pixel = AddNode(graph, "zCShaderGraphNodeTexPixel", "pixel");
  zI2dGraphNode* grey = AddNode(graph, "zCShaderGraphNodeDesaturate", "grey");
  // This input stays unwired, so its default is written into the shader as a literal and the
  // amount of desaturation is fixed at 1.
  static_cast<zC2dGraphPlugFloat*>(grey->GetInput(1))->m_tDefaultValue = 1.0f;
  graph.AddConnector(graph.GetInput(0), pixel->GetInput(0));
  // Input 3 of a post effect is inUVs, which the entry fills from the texture coordinate.
  graph.AddConnector(graph.GetInput(3), pixel->GetInput(1));
  graph.AddConnector(pixel->GetOutput(0), grey->GetInput(0));
  graph.AddConnector(grey->GetOutput(0), graph.GetOutput(0));
  WriteShader(graph, "GreyFx");
  DrawEffect("GreyFx", true);
  Render();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  // 0.2125 of full red.
  const auto rgba = zTestGlRgba(kSize / 2, kSize / 2);
  // 0.2125 * 255 is about 54.2, so 52 to 56 passes on red, green and blue; alpha is not checked.
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(rgba[c], 54, 2) << "channel " << c;
}

TEST_F(zShaderGraphGl, AMaterialGraphDrawsTheColourOfItsUniform) {
  zCPixelShaderFxGraph graph;
  graph.UiAddColorInput();
  // Six fixed inputs come first, so the added colour is input 6; it goes straight to outDiffuse
  // with no node between.
  graph.AddConnector(graph.GetInput(6), graph.GetOutput(0));
  WriteShader(graph, "GreenMat");
  zCPostFxRenderLayer* quad = DrawEffect("GreenMat", false);
  zCMaterial* material = zMaterialOf(quad->m_hMaterial);
  ASSERT_NE(material, nullptr);
  // Set after DrawEffect, which gives the layer its material, and before Render, which uses the
  // value. The name must match the generated uniform exactly.
  material->m_oShaderParamOverrides.AddVec4Param(zMakeShaderParamName("u_color_6"_zl))->Set(zCVec4(0.0f, 1.0f, 0.0f, 1.0f));
  Render();
  EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
  const auto rgba = zTestGlRgba(kSize / 2, kSize / 2);
  // The uniform is pure green, so 0, 255, 0 is expected, with room for an error of 2 in each
  // channel.
  EXPECT_LE(rgba[0], 2);
  EXPECT_GE(rgba[1], 253);
  EXPECT_LE(rgba[2], 2);
}

}  // namespace
