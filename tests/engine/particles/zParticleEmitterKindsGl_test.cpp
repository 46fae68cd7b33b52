// The point emitter's speed arrow through the GL debug drawer on a real window: clip space as world
// space, so the arrow's projected line is a known row of pixels.

#include "engine/particles/zParticleEmitterKinds.h"

#include "engine/glengine/zGlEngine.h"
#include "engine/glrender/zGlDebugDrawer.h"
#include "engine/glrender/zGlRenderModule.h"
#include "engine/glrender/zGlStates.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/render/zRenderSettings.h"
#include "zTestGlWindow.h"
#include "zTestParticleKinds.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kWidth = 256;
constexpr int kHeight = 128;

// The pixel column and row of clip-space x and y.
int Column(zFloat x) { return int((x + 1.0f) * 0.5f * kWidth); }
int Row(zFloat y) { return int((y + 1.0f) * 0.5f * kHeight); }

void BuildRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_TEST_PARTICLE_ROWS,
      Z_META_ANNOUNCE(zCTexture),       Z_META_ANNOUNCE(zCMaterial),     Z_META_ANNOUNCE(zCRenderTarget),
      Z_META_ANNOUNCE(zCGfxView),       Z_META_ANNOUNCE(zIRenderModule), Z_META_ANNOUNCE(zCGlRenderModule),
      Z_META_ANNOUNCE(zC3dParticleEmitterPoint), Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings),
  };
  zBuildTestRegistry(kRows);
}

bool IsWhite(int x, int y) {
  const std::array<int, 4> rgba = zTestGlRgba(x, y);
  return rgba[0] > 200 && rgba[1] > 200 && rgba[2] > 200;
}

// The framebuffer as text, top row first: '#' white, '+' another colour, '.' black.
std::string Picture() {
  std::string out;
  for (int y = kHeight - 1; y >= 0; --y) {
    for (int x = 0; x < kWidth; ++x) {
      const std::array<int, 4> c = zTestGlRgba(x, y);
      out += IsWhite(x, y) ? '#' : c[0] + c[1] + c[2] > 0 ? '+' : '.';
    }
    out += '\n';
  }
  return out;
}

TEST(zParticleEmitterKindsGl, ThePointEmittersArrowPutsWhitePixelsAlongItsLineAndNoneBesideIt) {
  BuildRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kWidth, kHeight));
  {
    std::unique_ptr<zCGlDebugDrawer> drawer(static_cast<zCGlDebugDrawer*>(module.CreateDebugDrawer()));
    module.SetViewMatrix(zCMatrix4::Identity);
    module.SetProjectionMatrix(zCMatrix4::Identity);
    zCFrustum frustum;
    frustum.SetFromMatrix(zCMatrix4::Identity);
    drawer->SetFrustum(frustum);
    g_oRenderSettings.m_bCullingEnabled = 0;
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    // The clear writes depth only while depth writes are on.
    zglstate::SetDepthWrite(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // From (-0.75, 0.5) one unit along x. The icon, a square of side 1 about the centre, covers the
    // arrow up to x = -0.25; its head starts at x = -0.05.
    zC3dParticleEmitterPointSettings settings;
    settings.m_v3SpeedMean = zCVec3(4.0f, 0.0f, 0.0f);
    zC3dParticleEmitterPoint emitter;
    emitter.m_pSettings = &settings;
    zCMatrix4 m = zCMatrix4::Identity;
    m.SetRow(3, zCVec3(-0.75f, 0.5f, 0.0f));
    emitter.m_oWorldMatrix = m;
    emitter.DrawDebug(*drawer);
    glFinish();

    // Read before the swap: the shaft between the icon and the head, and rows a few pixels off it.
    const int row = Row(0.5f);
    const int first = Column(-0.25f) + 2;
    const int last = Column(-0.05f) - 2;
    ASSERT_GT(last - first, 10);
    int white = 0;
    for (int x = first; x <= last; ++x) white += IsWhite(x, row) || IsWhite(x, row - 1);
    EXPECT_EQ(white, last - first + 1) << Picture();
    for (int x = first; x <= last; ++x) {
      for (int y : {row - 5, row + 5, Row(0.0f)}) EXPECT_FALSE(IsWhite(x, y)) << x << "," << y;
    }
  }
  engine.ReleaseRenderer();
  zTestCloseRenderWindow(engine, module);
  zResetRenderSettings();
}

}  // namespace
