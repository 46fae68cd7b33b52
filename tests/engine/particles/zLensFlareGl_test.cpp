// Lens flares drawn by the stock GL module over a black frame and read back: the additive value, the
// proportions of advanced and halo quads in pixels, and the occlusion test against a depth target.

#include "engine/particles/zLensFlare.h"

#include "engine/glrender/zCgRenderModule.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/render/zRenderSettings.h"
#include "engine/render/zRenderTarget.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// 16/9, as the flare figures are stated for.
constexpr int kWidth = 320;
constexpr int kHeight = 180;

void BuildLensGlRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_CG_EFFECT_TEST_ROWS,             Z_META_ANNOUNCE(zCFont),           Z_META_ANNOUNCE(zIRsSettings),
      Z_META_ANNOUNCE(zIRsRuntime),      Z_META_ANNOUNCE(zILensFlareRsSettings), Z_META_ANNOUNCE(zCAdvancedLensFlareSettings),
      Z_META_ANNOUNCE(zCHaloLensFlareSettings), Z_META_ANNOUNCE(zILensFlareRsRuntime),
      Z_META_ANNOUNCE(zCAdvancedLensFlareRuntime), Z_META_ANNOUNCE(zCHaloLensFlareRuntime),
      Z_META_ANNOUNCE(zIRenderLayer),    Z_META_ANNOUNCE(zCDependantRenderLayer), Z_META_ANNOUNCE(zCLensRenderLayer),
  };
  if (zBuildTestRegistry(kRows)) zAddResourceManagerAttribute(zGetShaderManager());
}

// A flare at a fixed world point, shining straight back along +Z (at the camera).
struct zSFixedSource {
  zSLensFlarePlacement m_oPlacement;
  zSLensFlarePlacementSource Source() {
    m_oPlacement.m_v3Axis = zCVec3(0.0f, 0.0f, 1.0f);
    return {&m_oPlacement, [](void* p, zSLensFlarePlacement& out) { out = *static_cast<zSLensFlarePlacement*>(p); }};
  }
};

// The lit pixels of the row or the column through a point, up to reach pixels away: the quad's size
// in pixels.
int LitRun(int x, int y, int dx, int dy, int reach = 60) {
  int run = 0;
  for (int i = -reach; i <= reach; ++i) {
    const int px = x + i * dx, py = y + i * dy;
    if (px < 0 || py < 0 || px >= kWidth || py >= kHeight) continue;
    const std::array<int, 3> p = zTestGlPixel(px, py);
    if (p[0] + p[1] + p[2] > 0) ++run;
  }
  return run;
}

}  // namespace

class LensFlareGl : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildLensGlRegistry();
    ASSERT_TRUE(zTestOpenGlWindow(m_oEngine, m_oModule, nullptr, kWidth, kHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
    zGetMaterial(m_hMaterial, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    // The two triangles of a quad turn opposite ways: flare materials draw both faces.
    zMaterialOf(m_hMaterial)->m_eFaceCulling = 0;
    zTestMakeGlTexture(m_hWhite, 2, 2, {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu});
  }
  void TearDown() override {
    m_hMaterial.Release();
    m_hWhite.Release();
    zTestCloseRenderWindow(m_oEngine, m_oModule);
  }

  void Draw(zCLensRenderLayer& layer) {
    layer.m_pCamera = &m_oCamera;
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    zCRenderLayerSet set;
    layer.Render(set, *m_pView);
    glFinish();
  }
  // The advanced flare's settings over the white texture.
  void Advanced(zCAdvancedLensFlareSettings& settings, zCAdvancedLensFlareRuntime& runtime, zSFixedSource& source) {
    settings.m_oParam.m_rMaterial.GetHandle() = m_hMaterial;
    settings.m_oParam.m_rTexture.GetHandle() = m_hWhite;
    settings.m_oParam.m_fIncidenceAngleMax = 3.1415926f;
    runtime.m_pSettings = &settings;
    runtime.SyncSettings();
    runtime.m_oSource = source.Source();
  }
  std::array<int, 2> PixelOf(const zCVec3& p) {
    zCMatrix4 viewProjection;
    m_oCamera.GetViewProjection(kWidth, kHeight, viewProjection);
    zCVec3 s;
    EXPECT_TRUE(zProjectFlarePoint(viewProjection, p, s));
    return {int((s.m_fX * 0.5f + 0.5f) * kWidth), int((s.m_fY * 0.5f + 0.5f) * kHeight)};
  }

  zGlEngine m_oEngine;
  zCGlRenderModule m_oModule;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCResourceHandle m_hMaterial;
  zCResourceHandle m_hWhite;
};

TEST_F(LensFlareGl, AWhiteFlareAddsItsColourInsideTheQuadOnlyAndARatioOf2IsTwiceAsWideAsTall) {
  zSFixedSource source;
  zCAdvancedLensFlareSettings settings;
  zCAdvancedLensFlareRuntime runtime;
  Advanced(settings, runtime, source);
  settings.m_oParam.m_cColor = zCColor(0.5f, 0.25f, 0.75f, 1.0f);
  zCLensRenderLayer layer;
  layer.AddFlare(false, runtime.m_oEntry);
  Draw(layer);
  const std::array<int, 2> centre = PixelOf(source.m_oPlacement.m_v3Position);
  const std::array<int, 3> lit = zTestGlPixel(centre[0], centre[1]);
  EXPECT_NEAR(lit[0], 128, 3);
  EXPECT_NEAR(lit[1], 64, 3);
  EXPECT_NEAR(lit[2], 191, 3);
  // Half height 0.2: 18 pixels of 90 above and below; outside it the frame stays black.
  EXPECT_EQ(zTestGlPixel(centre[0], centre[1] + 25), (std::array<int, 3>{0, 0, 0}));
  EXPECT_EQ(zTestGlPixel(centre[0] + 60, centre[1]), (std::array<int, 3>{0, 0, 0}));
  const int square = LitRun(centre[0], centre[1], 1, 0);
  EXPECT_NEAR(square, LitRun(centre[0], centre[1], 0, 1), 2) << "ratio 1 is square in pixels";

  settings.m_oParam.m_fWidthHeightRatio = 2.0f;
  Draw(layer);
  const int wide = LitRun(centre[0], centre[1], 1, 0), tall = LitRun(centre[0], centre[1], 0, 1);
  EXPECT_NEAR(tall, 36, 2);
  EXPECT_NEAR(wide, 2 * tall, 2);
  layer.RemoveFlare(runtime.m_oEntry);
}

TEST_F(LensFlareGl, TheSampleFlareShaderCompilesAndSamplesTheLayersTexture) {
  // The lens layer hands its batch texture to the shader as "u_texture".
  const std::string folder = std::string(ZTEST_SOURCE_DIR) + "/src/engine/glrender/shaders/";
  const std::string vx = folder + "LensFlare.gl.vx", px = folder + "LensFlare.gl.px";
  zCShaderVariant variant;
  ASSERT_TRUE(zCompileGlslVariant(variant, zCStringView::FromSz(vx.c_str()), zCStringView::FromSz(px.c_str())));
  // The program links, and declares its uniforms, at its first bind.
  m_oModule.BindShaderVariant(&variant);
  EXPECT_NE(m_oModule.m_uCurrentProgram, 0u);
  m_oModule.UnbindShader();
  EXPECT_NE(dynamic_cast<zCTextureShaderParam*>(variant.m_oParams.FindParam(zMakeShaderParamName("u_texture"_zl).m_uId)),
            nullptr);
  m_oModule.ReleaseShaderVariant(&variant);
}

TEST_F(LensFlareGl, AHaloWithAspectRatio2IsTwiceAsTallAsWide) {
  zSFixedSource source;
  zCHaloLensFlareSettings settings;
  settings.m_rMaterial.GetHandle() = m_hMaterial;
  settings.m_rTexture.GetHandle() = m_hWhite;
  settings.m_fAspectRatio = 2.0f;
  settings.m_fSize = 1.0f;
  settings.m_oIntensityToRadius = zCFloatRamp();
  settings.m_oIntensityToRadius.SetKey(0.0f, 1.0f);
  settings.m_oIntensityToRadius.SetKey(1.0f, 1.0f);
  zCHaloLensFlareRuntime runtime;
  runtime.m_pSettings = &settings;
  runtime.SyncSettings();
  runtime.m_oSource = source.Source();
  zCLensRenderLayer layer;
  layer.AddFlare(false, runtime.m_oEntry);
  Draw(layer);
  const std::array<int, 2> centre = PixelOf(source.m_oPlacement.m_v3Position);
  const int wide = LitRun(centre[0], centre[1], 1, 0), tall = LitRun(centre[0], centre[1], 0, 1);
  ASSERT_GT(wide, 4);
  EXPECT_NEAR(tall, 2 * wide, 2);
  layer.RemoveFlare(runtime.m_oEntry);
}

TEST_F(LensFlareGl, AFlareBehindANearerSurfaceIsRemovedAndOneBesideItIsDrawn) {
  // The scene's depth: the left half holds a surface at the near plane, the right half nothing.
  zCTexture depth;
  depth.m_bRenderTarget = 1;
  depth.m_uLoadFlags = 0;
  depth.m_ePixelFormat = zTEXTURE_DEPTH;
  depth.m_u2Dimensions.Set(kWidth, kHeight);
  depth.m_uDirtyMask = 0xFF;
  ASSERT_TRUE(m_oModule.CreateTexture(&depth));
  zCRenderTarget target;
  target.m_bNeedsFramebuffer = 1;
  target.m_bHasDepth = 1;
  target.m_uWidth = kWidth;
  target.m_uHeight = kHeight;
  target.m_hDepthTexture = &depth;
  ASSERT_TRUE(m_oModule.CreateRenderTarget(&target));
  m_oModule.BindRenderTarget(&target);
  // The module's clear to the near plane, then the right half cleared back to the far plane.
  m_oModule.Clear(false, true, false, zCColor(0.0f, 0.0f, 0.0f, 1.0f), 0.0f);
  glEnable(GL_SCISSOR_TEST);
  glScissor(kWidth / 2, 0, kWidth / 2, kHeight);
  glClearDepth(1.0);
  glClear(GL_DEPTH_BUFFER_BIT);
  glDisable(GL_SCISSOR_TEST);
  m_oModule.BindDefaultFramebuffer();

  zSFixedSource behind, beside;
  behind.m_oPlacement.m_v3Position = zCVec3(-3.0f, 0.0f, 0.0f);
  beside.m_oPlacement.m_v3Position = zCVec3(3.0f, 0.0f, 0.0f);
  zCAdvancedLensFlareSettings settings[2];
  zCAdvancedLensFlareRuntime runtimes[2];
  Advanced(settings[0], runtimes[0], behind);
  Advanced(settings[1], runtimes[1], beside);
  zCLensRenderLayer layer;
  layer.m_hDepthSource = &target;
  for (zCAdvancedLensFlareSettings& s : settings) s.m_oParam.m_fScreenHalfHeight = 0.05f;
  for (zCAdvancedLensFlareRuntime& r : runtimes) layer.AddFlare(true, r.m_oEntry);
  Draw(layer);
  const std::array<int, 2> hidden = PixelOf(behind.m_oPlacement.m_v3Position);
  const std::array<int, 2> shown = PixelOf(beside.m_oPlacement.m_v3Position);
  ASSERT_LT(hidden[0], kWidth / 2 - 10);
  ASSERT_GT(shown[0], kWidth / 2 + 10);
  ASSERT_GT(shown[0] - hidden[0], 40);
  EXPECT_EQ(LitRun(hidden[0], hidden[1], 1, 0, 20), 0) << "no flare pixel behind the surface";
  EXPECT_GT(LitRun(shown[0], shown[1], 1, 0, 20), 0);

  for (zCAdvancedLensFlareRuntime& r : runtimes) layer.RemoveFlare(r.m_oEntry);
  layer.m_hDepthSource.Release();
  m_oModule.ReleaseRenderTarget(&target);
  m_oModule.ReleaseTexture(&depth);
}
