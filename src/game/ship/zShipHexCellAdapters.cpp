/*
 * Gives the editor a world-space pick box and a drawn hexagon for one cell of a ship's hex shape.
 * Both methods take the ship from the element, turn the element's index into a column and row
 * through CellOf, and place the cell with the matrix from WorldOf. CellOf is the gate: col, row
 * and the ship's shape are used after it has returned true.
 */
#include "game/ship/zShipHexCellAdapters.h"

#include "common/math/zMatrix4.h"
#include "game/ship/zHexDraw.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zVhLibraryObjects.h"

namespace {

// A cell's pick box: the hexagon's width across its corners, a thin slab, its height across flats.
constexpr zFloat kPickWidth = 2.4f;
constexpr zFloat kPickThickness = 0.2f;
// The width of 2.4 times half the square root of three, as for a regular hexagon.
constexpr zFloat kPickDepth = 2.0784609f;

zIVhShipGo& ShipOf(const zCMetaElementRef& e) { return zElementValueAs<zIVhShipGo>(e); }

// Element i as (column, row) of the shape, relative to its centre cell; false outside the shape.
bool CellOf(const zIVhShipGo& ship, const zCMetaElementRef& e, zInt& col, zInt& row) {
  const zCHexShape* shape = ship.GetHexShape();
  if (!shape || e.m_iIndex < 0) return false;
  const zCUInt2 size = shape->m_oGrid.m_u2Size;
  const zUInt64 index = zUInt64(e.m_iIndex);
  // The product is taken in 64 bits so that a large grid cannot wrap, and a zero width is ruled
  // out before the divisions below. On a grid 5 wide and 4 high with its centre at (2, 1), index
  // 13 is column 3 of row 2, which yields (1, 1).
  if (size.m_uX == 0 || index >= zUInt64(size.m_uX) * size.m_uY) return false;
  col = zInt(index % size.m_uX) - shape->m_oGrid.m_i2Center.m_iX;
  row = zInt(index / size.m_uX) - shape->m_oGrid.m_i2Center.m_iY;
  return true;
}

zCMatrix4 WorldOf(const zIVhShipGo& ship) {
  zCMatrix4 world;
  zCMatrix4::SetFromQuatPos(ship.GetRotation(), ship.GetPosition(), world);
  return world;
}

} // namespace

zBool zCShipHexCellPick3dAdapter::GetPickVolume(const zCMetaElementRef& e, zSPickVolume& volume) {
  const zIVhShipGo& ship = ShipOf(e);
  zInt col = 0, row = 0;
  if (!ship.IsVisible() || !ship.IsPickAllowed() || !CellOf(ship, e, col, row)) {
    volume.m_b3Box = zCBox3::Empty;
    return false;
  }
  zCVec3 centre;
  zCMatrix4::TransformPoint(centre, zHexCellCentre(col, row), WorldOf(ship));
  // The box keeps to the world axes: the ship's rotation moves the centre but does not turn these
  // extents.
  const zCVec3 half(0.5f * kPickWidth, 0.5f * kPickThickness, 0.5f * kPickDepth);
  volume.m_b3Box.m_v3Min = centre - half;
  volume.m_b3Box.m_v3Max = centre + half;
  return true;
}

void zCShipHexCellDraw3dAdapter::Draw(const zCMetaElementRef& e, zIDebugDrawer& drawer, const zSGoDrawParams& state) {
  zIVhShipGo& ship = ShipOf(e);
  zInt col = 0, row = 0;
  if (ship.IsVisible() && CellOf(ship, e, col, row)) {
    const zCMatrix4 world = WorldOf(ship);
    const auto& grid = ship.GetHexShape()->m_oGrid;
    zHexDrawShapeCell(world, grid, col, row, drawer, state.m_cColor, 0.9f, true);
    if (state.m_bSelected || state.m_bHovered)
      zHexDrawShapeCell(world, grid, col, row, drawer, state.m_cColor, state.m_bSelected ? 1.1f : 1.0f, true);
  }
  ship.DrawUiShapeOutline(drawer, state.m_cColor);
}
