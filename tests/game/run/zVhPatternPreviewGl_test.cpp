// A pattern's preview drawn through the GL debug drawer on a real window, seen from above: its path
// colours the pixels along it, and a pixel beside the path stays dark.
#include "game/run/zVhPattern.h"

#include "common/reflection/zMetaClassLister.h"
#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr int kPreviewSize = 128;
// World metres to clip space: 40 m to the window's edge.
constexpr zFloat kPreviewScale = 1.0f / 40.0f;

std::array<int, 2> PreviewPixel(zFloat x, zFloat z) {
  return {int((kPreviewScale * x + 1.0f) * 0.5f * kPreviewSize), int((kPreviewScale * z + 1.0f) * 0.5f * kPreviewSize)};
}

TEST(zVhPatternPreviewGl, ThePathLightsItsPixelsAndLeavesItsSurroundingsDark) {
  zCVhPatternData::GetStaticMetaClass();
  zCVhPatternWaypoint::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zTestBuildDebugDrawRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kPreviewSize, kPreviewSize));
  std::unique_ptr<zCGlDebugDrawer> drawer(zTestClipSpaceDebugDrawer(module, kPreviewSize, kPreviewSize));
  zCMatrix4 top = zCMatrix4::Identity;
  top.SetRow(0, {kPreviewScale, 0.0f, 0.0f});
  top.SetRow(1, {0.0f, 0.0f, 0.1f});
  top.SetRow(2, {0.0f, kPreviewScale, 0.0f});
  module.SetViewMatrix(top);
  g_oRenderSettings.m_bCullingEnabled = 0;
  // The software driver drops the first primitive drawn after the window opens.
  drawer->DrawLine(zCVec3(0, 0, 0), zCVec3(1, 0, 0), zSDrawParams::zSDrawParamsDefault);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  // From (0, 0, -30) a line of state 2 (green) 25 m along +z.
  zCVhPatternData pattern;
  pattern.UiAddWaypoint();
  pattern.m_vpWaypoints[0]->m_fLineDist = 25.0f;
  pattern.m_vpWaypoints[0]->m_iWaypointState = 2;
  pattern.DrawPreview(*drawer, 0, zCVec3(0, 0, -30), zCVec3(0, 0, 0), 1.0f, false);

  const zCColor green(0, 1, 0, 1);
  for (const zFloat z : {-20.0f, -15.0f, -10.0f}) {
    const auto p = PreviewPixel(0.0f, z);
    EXPECT_TRUE(zTestGlColourNear(p[0], p[1], green)) << "on the path at " << z;
  }
  const auto beside = PreviewPixel(3.0f, -15.0f);
  EXPECT_EQ(zTestGlRgba(beside[0], beside[1]), (std::array<int, 4>{0, 0, 0, 255})) << "3 m beside the path";

  drawer.reset();
  engine.ReleaseRenderer();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
