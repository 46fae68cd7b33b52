// Two cell outlines drawn through the GL debug drawer on a real window, seen from above: the
// hexagons' edges colour their pixels and the cell centres stay at the clear colour.
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zHexDraw.h"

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

TEST(zHexDrawGl, TwoCellOutlinesColourTheirEdgesAndNotTheirCentres) {
  zTestBuildDebugDrawRegistry();
  zResetRenderSettings();
  zCGlRenderModule module;
  zGlEngine engine;
  ASSERT_TRUE(zTestOpenGlWindow(engine, module, nullptr, kWidth, kHeight));
  std::unique_ptr<zCGlDebugDrawer> drawer(zTestClipSpaceDebugDrawer(module, kWidth, kHeight));
  zTestLookDownGl(module, 0.25f);
  // The software driver drops the first primitive drawn after the window opens.
  drawer->DrawLine(zCVec3(0, 0, 0), zCVec3(1, 0, 0), zSDrawParams::zSDrawParamsDefault);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  zCBasicHexNode ship;
  const zCColor yellow(1.0f, 1.0f, 0.0f, 1.0f);
  zHexDrawCellOutline(ship, *drawer, 0, 0, yellow, 1.0f, 0.0f);
  zHexDrawCellOutline(ship, *drawer, 1, 0, yellow, 1.0f, 0.0f);

  const zCVec3 second = zHexCellCentre(1, 0);
  const zFloat h = 1.2f * 0.8660254f;
  // Corners on the X axis and the middles of the top and bottom edges of both cells.
  for (const auto& edge : {ToWindow(1.2f, 0.0f), ToWindow(0.0f, h), ToWindow(0.0f, -h),
                           ToWindow(second.m_fX - 1.2f, second.m_fZ), ToWindow(second.m_fX, second.m_fZ + h)}) {
    EXPECT_TRUE(zTestGlColourNear(edge[0], edge[1], yellow)) << "edge pixel " << edge[0] << ", " << edge[1];
  }
  const std::array<int, 4> black{0, 0, 0, 255};
  for (const auto& inside : {ToWindow(0.0f, 0.0f), ToWindow(second.m_fX, second.m_fZ)}) {
    EXPECT_EQ(zTestGlRgba(inside[0], inside[1]), black) << "centre pixel " << inside[0] << ", " << inside[1];
  }

  drawer.reset();
  engine.ReleaseRenderer();
  zTestCloseRenderWindow(engine, module);
}

}  // namespace
