#include "game/ship/zHexDraw.h"

#include "common/math/zMatrix4.h"
#include "common/math/zRecordingDrawer.h"
#include "game/ship/zBasicHexNode.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Every end of every coloured line lies on a hexagon of that radius about the centre (in the XZ
// plane, at height y), or at the centre itself for a heading mark.
void ExpectHexagon(const zCRecordingDrawer& drawer, const zCVec3& centre, zFloat radius, zFloat y) {
  const zFloat h = radius * std::sqrt(3.0f) / 2.0f;
  zSize edges = 0;
  for (const auto& call : drawer.calls) {
    if (call.op != "LineColoured") continue;
    const zCVec3 a = call.points[0] - centre, b = call.points[1] - centre;
    const zFloat ra = std::hypot(a.m_fX, a.m_fZ), rb = std::hypot(b.m_fX, b.m_fZ);
    EXPECT_NEAR(call.points[0].m_fY, y, 1e-4f);
    if (ra < 1e-4f) continue; // the heading mark
    EXPECT_NEAR(ra, radius, 1e-4f);
    EXPECT_NEAR(rb, radius, 1e-4f);
    // An edge is as long as the radius; its midpoint sits h from the centre.
    EXPECT_NEAR(std::hypot(a.m_fX - b.m_fX, a.m_fZ - b.m_fZ), radius, 1e-4f);
    EXPECT_NEAR(std::hypot((a.m_fX + b.m_fX) / 2, (a.m_fZ + b.m_fZ) / 2), h, 1e-4f);
    ++edges;
  }
  EXPECT_EQ(edges, 6u);
}

} // namespace

TEST(zHexDraw, ANodeOutlineIsSixThinWhiteEdgesAndAWiderHeadingMark) {
  zCBasicHexNode ship, hex;
  hex.LinkTo(ship);
  hex.m_oCell = {1, 0};
  hex.m_uAngle = 1;
  zCRecordingDrawer drawer;
  hex.DrawOutline(drawer, 1.0f, 0.5f);
  ASSERT_EQ(drawer.calls.size(), 7u);
  const zCVec3 centre = zHexCellCentre(1, 0);
  ExpectHexagon(drawer, centre, 1.2f, 0.5f);
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(drawer.calls[i].value, 0.1f);
    EXPECT_EQ(drawer.calls[i].colour, zCColor(1, 1, 1, 1));
  }
  // The mark points along the node's angle: 60 degrees from +Z towards +X.
  const auto& mark = drawer.calls[6];
  EXPECT_FLOAT_EQ(mark.value, 0.2f);
  const zCVec3 d = mark.points[1] - mark.points[0];
  EXPECT_NEAR(std::atan2(d.m_fX, d.m_fZ), 1.0471976f, 1e-4f);
}

TEST(zHexDraw, ACellOutlineFollowsTheNodeFrame) {
  zCBasicHexNode ship;
  ship.m_oCell = {0, 0};
  ship.m_uAngle = 3;
  zCRecordingDrawer drawer;
  const zCColor red(1, 0, 0, 1);
  zHexDrawCellOutline(ship, drawer, 0, 1, red, 0.5f, 0.25f);
  // Cell (0, 1) of a frame turned half round lies at (0, -row spacing).
  ExpectHexagon(drawer, {0.0f, 0.25f, -kHexRowSpacing}, 0.6f, 0.25f);
  EXPECT_EQ(drawer.calls[0].colour, red);
}

TEST(zHexDraw, ShapeDrawingsSkipOrShrinkEmptyCellsAndNameKinds) {
  zCHexShape shape;
  shape.UI_SetShapeSize({3, 1});
  shape.m_oGrid.m_aoCells[0].m_iHexLibraryIndex = 0;
  shape.m_oGrid.m_aoCells[1].m_iHexLibraryIndex = 19;
  const zCMatrix4& identity = zCMatrix4::Identity;
  {
    zCRecordingDrawer drawer;
    shape.m_oGrid.DrawCells(drawer, identity, 1.0f);
    EXPECT_EQ(drawer.Count("LineColoured"), 12u); // the two cells holding a hex
    EXPECT_EQ(drawer.calls[0].colour, zCColor(0, 1, 1, 1));
  }
  struct Case {
    zInt col;
    bool showEmpty;
    zFloat radius;
    zSize texts;
  } cases[] = {
      {0, false, 1.2f, 0},   // index 0 is drawn but not named
      {1, false, 1.2f, 1},   // a kind past the first is named
      {2, false, 0.12f, 0},  // empty: tiny
      {2, true, 1.2f, 0},    // empty, asked for
      {3, true, 0.0f, 0},    // outside the shape: nothing
  };
  for (const Case& c : cases) {
    zCRecordingDrawer drawer;
    zHexDrawShapeCell(identity, shape.m_oGrid, c.col, 0, drawer, zCColor(0, 1, 0, 1), 1.0f, c.showEmpty);
    EXPECT_EQ(drawer.Count("TextRef"), c.texts) << c.col;
    if (c.radius == 0.0f) {
      EXPECT_TRUE(drawer.calls.empty());
      continue;
    }
    ExpectHexagon(drawer, zHexCellCentre(c.col, 0), c.radius, 0.0f);
  }
}

TEST(zHexDraw, AHexWithASideDrawsTheOutlineAndALineToTheMiddleOfThatSide) {
  zCMatrix4 moved = zCMatrix4::Identity;
  zCMatrix4::SetTranslation(moved, zCVec3(3.0f, 1.0f, -2.0f));
  for (zUInt32 side = 0; side < 6; ++side) {
    SCOPED_TRACE(side);
    zCRecordingDrawer drawer;
    zVhDrawHexWithSide(drawer, moved, side, 2.0f);
    ExpectHexagon(drawer, zCVec3(3.0f, 1.0f, -2.0f), 2.0f, 1.0f);
    ASSERT_EQ(drawer.Count("LineColoured"), 7u);
    const auto& mark = drawer.calls.back();
    EXPECT_EQ(mark.points[0], zCVec3(3.0f, 1.0f, -2.0f));
    EXPECT_EQ(mark.colour, zCColor(1, 1, 1, 1));
    // The end is the middle of one of the six edges, the one the side's turn faces.
    bool onAnEdge = false;
    for (size_t i = 0; i + 1 < drawer.calls.size(); ++i) {
      const zCVec3 mid = (drawer.calls[i].points[0] + drawer.calls[i].points[1]) * 0.5f;
      onAnEdge |= (mid - mark.points[1]).GetNorm() < 1e-4f;
    }
    EXPECT_TRUE(onAnEdge);
    zCMatrix4 turn;
    zCMatrix4::SetFromQuatPos(zHexAngleRotation(side), zCVec3(3.0f, 1.0f, -2.0f), turn);
    zCVec3 expected;
    zCMatrix4::TransformPoint(expected, zCVec3(0.0f, 0.0f, std::sqrt(3.0f)), turn);
    EXPECT_LT((mark.points[1] - expected).GetNorm(), 1e-4f);
  }
  zCRecordingDrawer drawer;
  const zCColor green(0, 1, 0, 1);
  zVhDrawHexOutline(moved, drawer, green, 0.5f);
  ExpectHexagon(drawer, zCVec3(3.0f, 1.0f, -2.0f), 0.5f, 1.0f);
  EXPECT_EQ(drawer.Count("LineColoured"), 6u);
  EXPECT_EQ(drawer.calls[0].colour, green);
}
