// Particles and text of components in a GL window: a particle component with billboards shows its
// particles after a second of frames and nothing after StopAndClear; a 3D text shows its glyphs
// centred on its node.

#include "engine/components/zFxGo.h"
#include "engine/components/zGoCpt3dText.h"
#include "engine/components/zGoCptParticle.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/render/zRenderSettings.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zComponentGlScene.h"
#include "zEffectCptTestData.h"
#include "zTestGlWindow.h"
#include "zTestResources.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>

namespace {

// Draws particle and text components through a GL window and reads back the pixels where chosen
// world points land. The fixture takes its GL module as a template parameter: the particle tests
// use the shipped module and shaders, the text test one that paints meshes white. A test fills in
// a component, registers its owner, for particles also starts it and runs scene frames, then calls
// Draw and compares pixels with the clear colour. The emitter's bounds are refreshed before each
// particle draw.
constexpr int kEffectViewWidth = 160;
constexpr int kEffectViewHeight = 120;
const std::array<int, 3> kEffectClear{0, 0, 0};

// Binary mode keeps the shader's bytes as they are. A file that cannot be opened gives an empty
// string, not an error.
std::string ReadShipped(const char* name) {
  std::ifstream in(std::string(ZTEST_SOURCE_DIR "/src/engine/glrender/shaders/") + name, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Meshes in white, so that a test asks only whether the text covers a pixel.
class zCWhiteMeshGlModule : public zCComponentGlModule {
 public:
  zCWhiteMeshGlModule() : zCComponentGlModule(true) {}
};

// Module: the GL module that draws the scene (particles need the shipped one and its shader).
template <class Module>
class EffectComponentsGl : public ::testing::Test {
 protected:
  void SetUp() override {
    // The delayed particle component is announced as well, because the fx test gets one from
    // AddParticle.
    BuildEffectCptRegistry({Z_META_ANNOUNCE(zCGoCptParticleDelay)});
    zResetRenderSettings();
    zResetLegacyEmitterRandom();
    // The shader folder is filled before the data root is switched to it and before the window
    // opens.
    std::filesystem::create_directories(m_oRoot / "shaders");
    zTestFolder::Write(m_oRoot / "shaders/Archive.ini", "[Updates]\nLoadOnDemand=0\n");
    for (const char* name : {"particle.gl.vx", "particle.gl.px", "particle.cg.px"})
      zTestFolder::Write(m_oRoot / (std::string("shaders/") + name), ReadShipped(name));
    m_sPreviousRoot = zUseTestDataRoot(m_oRoot);
    // A failure here ends SetUp and skips the test body, but GoogleTest still runs TearDown, which
    // therefore checks how far the owner got.
    ASSERT_TRUE(zTestOpenGlWindow(m_engine, m_module, &m_ui, kEffectViewWidth, kEffectViewHeight, &m_pView));
    zTestAimGlCamera(m_oCamera);
    zAddComponentSceneLayer(*m_pView, m_oScene, m_oCamera);
    m_oOwner.m_pScene = &m_oScene;
  }
  // The owner is stopped, then unregistered, and the texture handle is released while the window
  // still exists. The data root goes back last.
  void TearDown() override {
    if (m_oOwner.IsStarted()) m_oOwner.Stop();
    if (m_oOwner.IsRegistered()) m_oOwner.Unregister();
    m_hTexture.Release();
    zTestCloseGlWindow(m_engine, m_module);
    zResetRenderSettings();
    zTestResetResources();
    zSetDataRoot(m_sPreviousRoot);
  }
  // World transforms are brought up to date first, so that nodes moved since the last draw appear
  // at their new place.
  void Draw() {
    m_oScene.m_oSceneGraph.m_oRoot.UpdateTransforms(false);
    zRenderViewLayers(*m_pView->m_pLayers, *m_pView);
  }
  std::array<int, 3> PixelAt(const zCVec3& p) { return zTestGlPixelAt(m_oCamera, kEffectViewWidth, kEffectViewHeight, p); }
  // Whether any point of a grid of spacing 0.1 in the square of half side h about the centre
  // (facing the camera) is lit.
  bool AnyLitWithin(zFloat h, const zCVec3& centre = zCVec3::Zero) {
    // The small slack keeps the last column and row when repeated steps of 0.1 overshoot h by a
    // rounding error: h = 0.3 probes 7 by 7 points.
    for (zFloat x = -h; x <= h + 1e-4f; x += 0.1f)
      for (zFloat y = -h; y <= h + 1e-4f; y += 0.1f)
        if (PixelAt(centre + zCVec3(x, y, 0.0f)) != kEffectClear) return true;
    return false;
  }

  zTestFolder m_oRoot;
  zCString m_sPreviousRoot;
  zIUIDesktop m_ui;
  Module m_module;
  zGlEngine m_engine;
  zCGfxView* m_pView = nullptr;
  zCCamera m_oCamera;
  zCGameScene m_oScene;
  // Declared after the scene, so it is destroyed before it.
  zCPosRotGo m_oOwner;
  zCResourceHandle m_hTexture;
};

using ParticleComponentGl = EffectComponentsGl<zCGlRenderModule>;
using Text3dGl = EffectComponentsGl<zCWhiteMeshGlModule>;

TEST_F(ParticleComponentGl, ABillboardParticleComponentShowsParticlesAfterASecondAndNoneAfterStopAndClear) {
  zCGoCptParticle particles;
  particles.m_bEmitsOnStart = true;
  particles.m_fParticlePerSecond = 50.0f;
  // With no mean speed and no z in the position bias, particles start in the plane z = 0 that the
  // probes sample.
  particles.m_v3SpeedMean = zCVec3();
  particles.m_v3PosBias = zCVec3(1.0f, 1.0f, 0.0f);
  particles.m_fLifeMean = 5.0f;
  particles.m_eColorAlphaMode = 0;
  particles.m_oParticleSetting.m_oRenderSettings.AddSettings(new zI3dBillboardParticleRendererSettings());
  m_oOwner.AddComponent("particles"_zl, &particles);
  m_oOwner.Register();
  m_oOwner.Start();
  // One opaque white texel, so the texture does not darken a particle to the black clear colour.
  zTestMakeGlTexture(m_hTexture, 1, 1, {0xFFFFFFFFu});
  particles.GetEmitter()->SetTexture(m_hTexture);
  const zSTimePair frame{1.0f / 30.0f, 0.0f};
  for (int i = 0; i < 30; ++i) m_oScene.Update(&frame);
  // Thirty frames of 1/30 s at 50 per second give about 50 particles, so 30 leaves a wide margin.
  ASSERT_GT(particles.GetEmitter()->GetLivingCount(), 30u);
  particles.GetEmitter()->UpdateBounds();
  Draw();
  EXPECT_TRUE(AnyLitWithin(0.3f)) << "particles about the emission point";
  // A position bias of 1 spreads particles half a unit to either side, so probes three units out
  // lie well clear.
  for (const zCVec3& p : {zCVec3(3.0f, 0.0f, 0.0f), zCVec3(-3.0f, 0.0f, 0.0f), zCVec3(0.0f, 3.0f, 0.0f)})
    EXPECT_EQ(PixelAt(p), kEffectClear) << "nothing far from it";

  particles.StopAndClear();
  particles.GetEmitter()->UpdateBounds();
  Draw();
  // The half side of 0.6 covers the whole emission square of half side 0.5, not only its middle as
  // before.
  EXPECT_FALSE(AnyLitWithin(0.6f));
  // The component is a local and is gone before TearDown runs, so the owner lets go of it here.
  m_oOwner.Stop();
  m_oOwner.Unregister();
}

TEST_F(ParticleComponentGl, AnFxPlayedInFrontOfTheCameraShowsItsParticlesUntilAStopAndKill) {
  zCFxGo fx;
  fx.m_pScene = &m_oScene;
  zCGoCptParticleDelay* particles = fx.AddParticle();
  particles->m_fParticlePerSecond = 50.0f;
  particles->m_v3SpeedMean = zCVec3();
  particles->m_v3PosBias = zCVec3(1.0f, 1.0f, 0.0f);
  particles->m_fLifeMean = 5.0f;
  // Ten seconds far outlast the eleven frames run here, so the emission cannot end by itself
  // before Sc_StopImmediate.
  particles->m_fTotalDuration = 10.0f;
  particles->m_eColorAlphaMode = 0;
  particles->m_oParticleSetting.m_oRenderSettings.AddSettings(new zI3dBillboardParticleRendererSettings());
  fx.Register();
  fx.Start();
  zTestMakeGlTexture(m_hTexture, 1, 1, {0xFFFFFFFFu});
  particles->GetEmitter()->SetTexture(m_hTexture);
  const zCVec3 there(0.0f, 0.0f, -5.0f);
  fx.PlayAt(there, zCQuaternion::Identity);
  const zSTimePair frame{1.0f / 30.0f, 0.0f};
  for (int i = 0; i < 10; ++i) m_oScene.Update(&frame);
  particles->GetEmitter()->UpdateBounds();
  Draw();
  EXPECT_TRUE(AnyLitWithin(0.3f, there)) << "particles about the play's point";

  fx.Sc_StopImmediate();
  // A frame runs after the stop, so the probe would also catch particles emitted afterwards.
  m_oScene.Update(&frame);
  particles->GetEmitter()->UpdateBounds();
  Draw();
  EXPECT_FALSE(AnyLitWithin(0.6f, there));
  fx.Stop();
  fx.Unregister();
}

TEST_F(Text3dGl, A3dTextShowsItsGlyphsCentredOnItsNode) {
  zCFont* font = zNewEffectCptTestFont();
  ASSERT_NE(font, nullptr);
  // The text is given no font of its own, so the test font stands in as the module's default
  // before Register. The old one is kept and put back at the end.
  const zCResourceHandle previousFont = m_module.m_hDefaultFont;
  m_module.m_hDefaultFont = font;
  zCGoCpt3dText text;
  text.m_sText = "AB"_zl;
  text.m_fZoom = 2.0f;
  m_oOwner.AddComponent("text"_zl, &text);
  m_oOwner.Register();
  ASSERT_NE(text.GetGraphic(), nullptr);
  text.SetMatrix(zCMatrix4::Identity);
  Draw();
  // Two units high and 2.8 wide about the node at the origin.
  EXPECT_NE(PixelAt(zCVec3(0.0f, 0.0f, 0.0f)), kEffectClear);
  // The text reaches 1.4 to each side and 1 up and down, so this point and the next lie 0.2 inside
  // opposite corners.
  EXPECT_NE(PixelAt(zCVec3(-1.2f, 0.8f, 0.0f)), kEffectClear) << "A's top left";
  EXPECT_NE(PixelAt(zCVec3(1.2f, -0.8f, 0.0f)), kEffectClear) << "B's bottom right";
  // These points lie 0.4 outside the left, right, top and bottom edges; a text off centre by more
  // than that would cover one.
  for (const zCVec3& p : {zCVec3(-1.8f, 0.0f, 0.0f), zCVec3(1.8f, 0.0f, 0.0f), zCVec3(0.0f, 1.4f, 0.0f), zCVec3(0.0f, -1.4f, 0.0f)})
    EXPECT_EQ(PixelAt(p), kEffectClear) << p.m_fX << ", " << p.m_fY;
  m_oOwner.Unregister();
  m_module.m_hDefaultFont = previousFont;
}

}  // namespace
