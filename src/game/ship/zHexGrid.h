#pragma once
// A rectangle of cells addressed by hex cell: the size, the array indices of cell (0, 0), and the
// cells row by row. Ship designs and the run-time occupancy of a ship both sit on it.

#include "common/core/zArray.h"
#include "common/math/zVec.h"

class zCMatrix4;
class zIDebugDrawer;

// Cell (col, row) lies at array column col + centre column and array row row + centre row.
class zCHexGridDesc {
public:
  virtual ~zCHexGridDesc() = default;

  zCUInt2 m_u2Size;   // width, height
  zCInt2 m_i2Center;  // centre column, centre row
};

template <class T>
class zCTHexGrid : public zCHexGridDesc {
public:
  // width x height cells.
  zCTArray<T> m_aoCells;

  // The caller knows the cell exists.
  T& GetCell(zInt col, zInt row) { return m_aoCells[IndexOf(col, row)]; }
  const T& GetCell(zInt col, zInt row) const { return m_aoCells[IndexOf(col, row)]; }

  // Null outside the rectangle.
  T* FindCell(zInt col, zInt row) { return Contains(col, row) ? &GetCell(col, row) : nullptr; }
  const T* FindCell(zInt col, zInt row) const { return Contains(col, row) ? &GetCell(col, row) : nullptr; }

  bool Contains(zInt col, zInt row) const {
    const zInt64 x = zInt64(col) + m_i2Center.m_iX;
    const zInt64 y = zInt64(row) + m_i2Center.m_iY;
    return x >= 0 && y >= 0 && x < m_u2Size.m_uX && y < m_u2Size.m_uY;
  }

  // Cells keep their array positions, so a width change moves them to other cells; new cells are
  // default-constructed. A size whose cell count the array cannot count is refused.
  bool SetSize(const zCUInt2& size) {
    const zUInt64 count = zUInt64(size.m_uX) * size.m_uY;
    if (count > 0xFFFFFFFFu) return false;
    m_u2Size = size;
    m_aoCells.Resize(static_cast<zUInt>(count));
    return true;
  }

  // A loaded grid whose cells do not fill its rectangle is emptied: lookups would read past them.
  void Clear() {
    m_u2Size = zCUInt2();
    m_i2Center = zCInt2();
    m_aoCells.Clear();
  }

  // A hexagon outline of radius size x 1.2 around every cell that holds a hex, its centre carried
  // by the transform; written for the cells of ship designs.
  void DrawCells(zIDebugDrawer& drawer, const zCMatrix4& transform, zFloat size) const;

  bool HasAllCells() const { return m_aoCells.GetCount() == zUInt64(m_u2Size.m_uX) * m_u2Size.m_uY; }

private:
  zUInt IndexOf(zInt col, zInt row) const {
    return static_cast<zUInt>(row + m_i2Center.m_iY) * m_u2Size.m_uX + static_cast<zUInt>(col + m_i2Center.m_iX);
  }
};

// The cell that array index i of a grid holds: (i mod width - centre column, i / width - centre
// row). The design build walks its cells by index and the HUD's grid pictures name cells this way.
inline zCInt2 zVhGridIndexToCell(const zCHexGridDesc& grid, zUInt i) {
  const zUInt width = grid.m_u2Size.m_uX;
  return zCInt2(zInt(i % width) - grid.m_i2Center.m_iX, zInt(i / width) - grid.m_i2Center.m_iY);
}
