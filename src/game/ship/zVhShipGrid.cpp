#include "game/ship/zVhShipGrid.h"

#include "game/ship/zHexGeometry.h"

zSVhShipGridCell* zCVhShipGrid::GetNeighbour(zInt col, zInt row, zUInt direction) {
  const zSHexCellPos step = zHexNeighbourOffset(col, direction);
  return m_oGrid.FindCell(col + step.m_iCol, row + step.m_iRow);
}

void zCVhShipGrid::ComputeConnectivity(zInt startCol, zInt startRow) {
  for (zUInt i = 0; i < m_oGrid.m_aoCells.GetCount(); ++i) m_oGrid.m_aoCells[i].m_iConnectivity = -1;
  zSVhShipGridCell* start = m_oGrid.FindCell(startCol, startRow);
  if (!start || !start->m_pHex) return;
  start->m_iConnectivity = 0;
  // The recursion is at most one level per cell, and a grid has at most 64 x 64 of them.
  zCTArray<zUInt8> visited;
  visited.Resize(m_oGrid.m_aoCells.GetCount());
  Visit(startCol, startRow, 1, visited);
}

// A cell is reached again from every neighbour one level above it. Once its first visit is over
// every neighbour of it holds a label and every deeper neighbour was visited, so a second visit
// would label nothing: it is skipped, which keeps the labels and saves a walk exponential in the
// grid's size.
void zCVhShipGrid::Visit(zInt col, zInt row, zInt depth, zCTArray<zUInt8>& visited) {
  zUInt8& seen = visited[static_cast<zUInt>(&m_oGrid.GetCell(col, row) - &m_oGrid.m_aoCells[0])];
  if (seen) return;
  seen = 1;
  for (zUInt d = 0; d < 6; ++d) {
    zSVhShipGridCell* next = GetNeighbour(col, row, d);
    if (next && next->m_pHex && next->m_iConnectivity == -1) next->m_iConnectivity = depth;
  }
  for (zUInt d = 0; d < 6; ++d) {
    const zSHexCellPos step = zHexNeighbourOffset(col, d);
    const zSVhShipGridCell* next = m_oGrid.FindCell(col + step.m_iCol, row + step.m_iRow);
    if (next && next->m_pHex && next->m_iConnectivity == depth) Visit(col + step.m_iCol, row + step.m_iRow, depth + 1, visited);
  }
}
