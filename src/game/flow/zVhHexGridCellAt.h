#pragma once
// The cell of a placed hex grid under a point of the world.

#include "common/math/zMatrix4.h"
#include "game/ship/zHexGeometry.h"
#include "game/ship/zHexGrid.h"

// The point is taken into the grid's frame (the inverse of its matrix) and the cell whose hexagon
// holds it is looked up; null outside the grid, and for a matrix that flattens the grid.
template <class T>
T* zVhHexGridCellAt(zCTHexGrid<T>& grid, const zCMatrix4& gridMatrix, const zCVec3& point) {
  if (!zCMatrix4::IsInvertible(gridMatrix)) return nullptr;
  zCMatrix4 inverse;
  zCMatrix4::Invert(gridMatrix, inverse);
  zCVec3 local;
  zCMatrix4::TransformPoint(local, point, inverse);
  const zSHexCellPos cell = zHexCellFromPoint(local.m_fX, local.m_fY, local.m_fZ);
  return grid.FindCell(cell.m_iCol, cell.m_iRow);
}
