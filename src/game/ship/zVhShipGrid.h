#pragma once
// The run-time occupancy of one ship: which hex covers each cell of its grid, and which occupied
// cells still reach the command hex.

#include "game/ship/zHexGrid.h"

class zCVhShipHex;

struct zSVhShipGridCell {
  // The run-time hex covering the cell; null when free.
  zCVhShipHex* m_pHex = nullptr;
  // The hex being built on the cell: it dies with the cell's hex.
  zCVhShipHex* m_pBuiltHex = nullptr;
  // 1 while no active hex blocks building on the cell.
  zUInt m_uBuildable = 1;
  // The hexes whose extensions stand on the cell.
  zCTArray<zCVhShipHex*> m_apExtensionHexes;
  // Damage that came for the cell before its hex was active; the next hex active there takes it.
  zFloat m_fPendingDamage = 0.0f;
  // The power sources covering the cell.
  zCTArray<zCVhShipHex*> m_apPowerSources;
  // Depth from the command hex in the connectivity search; -1 when not reached.
  zInt m_iConnectivity = -1;
};

// Its array holds its block by pointer, never a pointer into the cell.
Z_DECLARE_RELOCATABLE(zSVhShipGridCell);

class zCVhShipGrid {
public:
  virtual ~zCVhShipGrid() = default;

  zCTHexGrid<zSVhShipGridCell> m_oGrid;

  // Null when the neighbour in that direction lies outside the grid.
  zSVhShipGridCell* GetNeighbour(zInt col, zInt row, zUInt direction);

  // Labels every occupied cell reachable from the start cell with its depth in a depth-first search
  // that labels all six neighbours before descending into any; unreached cells keep -1. Labels are
  // those search depths, not shortest distances: the ship's rules were tuned on them.
  void ComputeConnectivity(zInt startCol, zInt startRow);

private:
  void Visit(zInt col, zInt row, zInt depth, zCTArray<zUInt8>& visited);
};
