// Two cell outlines drawn through the GL debug drawer on a real window, seen from above: the
// hexagons' edges colour their pixels and the cell centres stay at the clear colour.
#include "game/ship/zBasicHexNode.h"
#include "game/ship/zHexDraw.h"

#include "zTestGlWindow.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <array>

namespace {

TEST(zHexDrawGl, TwoCellOutlinesColourTheirEdgesAndNotTheirCentres) {
  zSTestLookDownGl gl;
  ASSERT_TRUE(gl.Open(64, 48, 0.25f));
  zIDebugDrawer& drawer = *gl.m_pDrawer;

  zCBasicHexNode ship;
  const zCColor yellow(1.0f, 1.0f, 0.0f, 1.0f);
  zHexDrawCellOutline(ship, drawer, 0, 0, yellow, 1.0f, 0.0f);
  zHexDrawCellOutline(ship, drawer, 1, 0, yellow, 1.0f, 0.0f);

  const zCVec3 second = zHexCellCentre(1, 0);
  const zFloat h = 1.2f * 0.8660254f;
  // Corners on the X axis and the middles of the top and bottom edges of both cells.
  for (const auto& edge : {gl.Pixel(1.2f, 0.0f), gl.Pixel(0.0f, h), gl.Pixel(0.0f, -h),
                           gl.Pixel(second.m_fX - 1.2f, second.m_fZ), gl.Pixel(second.m_fX, second.m_fZ + h)}) {
    EXPECT_TRUE(zTestGlColourNear(edge[0], edge[1], yellow)) << "edge pixel " << edge[0] << ", " << edge[1];
  }
  const std::array<int, 4> black{0, 0, 0, 255};
  for (const auto& inside : {gl.Pixel(0.0f, 0.0f), gl.Pixel(second.m_fX, second.m_fZ)}) {
    EXPECT_EQ(zTestGlRgba(inside[0], inside[1]), black) << "centre pixel " << inside[0] << ", " << inside[1];
  }
}

}  // namespace
