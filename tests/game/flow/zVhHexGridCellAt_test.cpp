// The cell of a placed grid under a world point.

#include "game/flow/zVhHexGridCellAt.h"

#include <gtest/gtest.h>

namespace {

TEST(zVhHexGridCellAt, FindsTheCellThroughTheGridsPlacementAndNoneOutside) {
  zCTHexGrid<int> grid;
  ASSERT_TRUE(grid.SetSize(zCUInt2(3, 3)));
  // A cell's coordinate plus the centre is its index, so 1 becomes 2, the last of three, and 2
  // becomes 3, which is outside.
  grid.m_i2Center = zCInt2(1, 1);  // cells -1..1 both ways
  grid.GetCell(1, 0) = 10;
  grid.GetCell(0, 0) = 20;
  zCMatrix4 moved = zCMatrix4::Identity;
  zCMatrix4::SetTranslation(moved, zCVec3(100, 5, 0));
  // A zeroed row leaves the matrix without an inverse, so no world point can be taken back into
  // the grid; the result is null even for a point that finds its cell under the identity.
  zCMatrix4 flat = zCMatrix4::Identity;
  flat.SetRow(1, zCVec3(0, 0, 0));

  const zCVec3 centre10 = zHexCellCentre(1, 0);
  int* cell = zVhHexGridCellAt(grid, zCMatrix4::Identity, centre10);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 10);
  cell = zVhHexGridCellAt(grid, moved, zHexCellCentre(0, 0) + zCVec3(100, 5, 0));
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(*cell, 20);
  EXPECT_EQ(zVhHexGridCellAt(grid, zCMatrix4::Identity, zHexCellCentre(2, 0)), nullptr);   // one past the edge
  EXPECT_EQ(zVhHexGridCellAt(grid, zCMatrix4::Identity, zCVec3(-1e6f, 0, 1e6f)), nullptr);  // far off
  EXPECT_EQ(zVhHexGridCellAt(grid, flat, centre10), nullptr);
}

}  // namespace
