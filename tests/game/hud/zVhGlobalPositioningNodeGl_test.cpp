// A positioning node drawn through the GL debug drawer on a real window, seen from above: its
// circle colours the pixels of its rim and leaves its centre and inside alone.
#include "game/hud/zVhGlobalPositioningNode.h"

#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;

std::array<int, 2> ToWindow(zFloat x, zFloat z) {
  return {int((0.25f * x + 1.0f) * 0.5f * kWidth), int((0.25f * z + 1.0f) * 0.5f * kHeight)};
}

TEST(zVhGlobalPositioningNodeGl, ANodeOfRadiusTwoDrawsItsRimAndNotItsCentre) {
  zTestBuildDebugDrawRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kWidth, kHeight));
  std::unique_ptr<zCGlDebugDrawer> drawer(zTestClipSpaceDebugDrawer(module, kWidth, kHeight));
  // World X and Z both at a quarter: 2 units reach a quarter of the window from its centre.
  zTestLookDownGl(module, 0.25f);
  // The software driver drops the first primitive drawn after the window opens; one is drawn
  // and cleared below, so that the node's circle is not that first one.
  drawer->DrawCircle(zCVec3(0, 0, 0), 1.0f, zCVec3(0, 1, 0), zSDrawParams::zSDrawParamsDefault);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  zCVhGlobalPositioningNode node;
  node.m_bHasPosition = true;
  node.m_bHasRadius = true;
  node.m_fRadius = 2.0f;
  const zCColor green(0.0f, 1.0f, 0.0f, 1.0f);
  zCVhGlobalPositioningNode::DebugDraw(&node, *drawer, green);

  for (const auto& rim : {ToWindow(2, 0), ToWindow(-2, 0), ToWindow(0, 2), ToWindow(0, -2)}) {
    EXPECT_TRUE(zTestGlColourNear(rim[0], rim[1], green)) << "rim pixel " << rim[0] << ", " << rim[1];
  }
  const std::array<int, 4> black{0, 0, 0, 255};
  for (const auto& inside : {ToWindow(0, 0), ToWindow(1, 0), ToWindow(0, -1)}) {
    EXPECT_EQ(zTestGlRgba(inside[0], inside[1]), black) << "inside pixel " << inside[0] << ", " << inside[1];
  }
  EXPECT_EQ(zTestGlRgba(ToWindow(3, 3)[0], ToWindow(3, 3)[1]), black) << "outside";

  drawer.reset();
  engine.ReleaseRenderer();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
