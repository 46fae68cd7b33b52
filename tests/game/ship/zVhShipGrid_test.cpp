#include "game/ship/zVhShipGrid.h"

#include "game/ship/zHexGeometry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Stands for any run-time hex: the grid only tells occupied cells from free ones.
zCVhShipHex* const kHex = reinterpret_cast<zCVhShipHex*>(alignof(void*));

// A grid drawn as text, top row first: '#' an occupied cell, '.' a free one; centre at (0, 0).
void Fill(zCVhShipGrid& grid, const std::vector<std::string>& rows) {
  const zUInt height = static_cast<zUInt>(rows.size());
  ASSERT_TRUE(grid.m_oGrid.SetSize({static_cast<zUInt>(rows[0].size()), height}));
  for (zUInt y = 0; y < height; ++y) {
    for (zUInt x = 0; x < rows[y].size(); ++x) {
      grid.m_oGrid.GetCell(zInt(x), zInt(height - 1 - y)).m_pHex = rows[y][x] == '#' ? kHex : nullptr;
    }
  }
}

std::vector<std::string> Labels(const zCVhShipGrid& grid) {
  std::vector<std::string> out;
  const zCUInt2 size = grid.m_oGrid.m_u2Size;
  for (zUInt y = size.m_uY; y-- > 0;) {
    std::string line;
    for (zUInt x = 0; x < size.m_uX; ++x) {
      const zInt label = grid.m_oGrid.GetCell(zInt(x), zInt(y)).m_iConnectivity;
      line += label < 0 ? '-' : char('0' + label % 10);
    }
    out.push_back(line);
  }
  return out;
}

// The search exactly as the ship's rules state it, revisits included: the reference for grids small
// enough that its repeated walks stay cheap.
void ReferenceVisit(zCVhShipGrid& grid, zInt col, zInt row, zInt depth) {
  for (zUInt d = 0; d < 6; ++d) {
    zSVhShipGridCell* next = grid.GetNeighbour(col, row, d);
    if (next && next->m_pHex && next->m_iConnectivity == -1) next->m_iConnectivity = depth;
  }
  for (zUInt d = 0; d < 6; ++d) {
    const zSHexCellPos step = zHexNeighbourOffset(col, d);
    zSVhShipGridCell* next = grid.GetNeighbour(col, row, d);
    if (next && next->m_pHex && next->m_iConnectivity == depth) ReferenceVisit(grid, col + step.m_iCol, row + step.m_iRow, depth + 1);
  }
}

} // namespace

TEST(zVhShipGrid, NewCellsAreFreeBuildableAndUnreached) {
  zCVhShipGrid grid;
  grid.m_oGrid.SetSize({2, 1});
  const zSVhShipGridCell& cell = grid.m_oGrid.m_aoCells[1];
  EXPECT_EQ(cell.m_pHex, nullptr);
  EXPECT_EQ(cell.m_pBuiltHex, nullptr);
  EXPECT_EQ(cell.m_uBuildable, 1u);
  EXPECT_EQ(cell.m_apExtensionHexes.GetCount(), 0u);
  EXPECT_EQ(cell.m_iConnectivity, -1);
}

TEST(zVhShipGrid, NeighboursFollowColumnParityAndStopAtTheBorder) {
  zCVhShipGrid grid;
  grid.m_oGrid.SetSize({3, 3});
  grid.m_oGrid.m_i2Center = {1, 1};
  // From the even centre cell all six exist; direction 1 is (-1, 0), from odd column 1 it is (0, 1).
  for (zUInt d = 0; d < 6; ++d) EXPECT_NE(grid.GetNeighbour(0, 0, d), nullptr) << d;
  EXPECT_EQ(grid.GetNeighbour(0, 0, 1), &grid.m_oGrid.GetCell(-1, 0));
  EXPECT_EQ(grid.GetNeighbour(1, 0, 1), &grid.m_oGrid.GetCell(0, 1));
  EXPECT_EQ(grid.GetNeighbour(1, 1, 0), nullptr);
  EXPECT_EQ(grid.GetNeighbour(1, 1, 5), nullptr);
  EXPECT_EQ(grid.GetNeighbour(-1, -1, 2), nullptr);
  EXPECT_EQ(grid.GetNeighbour(-1, -1, 3), nullptr);
  EXPECT_EQ(grid.m_oGrid.FindCell(2, 0), nullptr);
  EXPECT_EQ(grid.m_oGrid.FindCell(0x7FFFFFFF, 0), nullptr);
}

TEST(zVhShipGrid, ConnectivityLabelsSearchDepthsFromTheCommandCell) {
  struct Case {
    const char* what;
    std::vector<std::string> cells;
    zSHexCellPos start;
    std::vector<std::string> labels;
  } cases[] = {
      {"a free command cell labels nothing", {"##", ".#"}, {0, 0}, {"--", "--"}},
      {"a start outside the grid labels nothing", {"##"}, {5, 0}, {"--"}},
      {"a hex reached only through a free cell stays unreached", {"#.#"}, {0, 0}, {"0--"}},
      // Column 1 is odd: (1, 0)'s direction-1 neighbour is (0, 1).
      {"a small ship", {"#.#", "###"}, {0, 0}, {"1-2", "012"}},
      // (0, 1) is labelled 1 from the start; the walk through (1, 0) reaches (2, 1) at depth 2,
      // before the walk from (0, 1) could, and (2, 2) sits below it at 3.
      {"depths of the search order", {"..#", "#.#", "###"}, {0, 0}, {"--3", "1-2", "012"}},
  };
  for (const Case& c : cases) {
    zCVhShipGrid grid;
    Fill(grid, c.cells);
    grid.m_oGrid.GetCell(0, 0).m_iConnectivity = 7; // stale labels from an earlier run are cleared
    grid.ComputeConnectivity(c.start.m_iCol, c.start.m_iRow);
    EXPECT_EQ(Labels(grid), c.labels) << c.what;
  }
}

TEST(zVhShipGrid, SkippingRepeatedVisitsKeepsTheLabelsOfTheFullSearch) {
  const std::vector<std::vector<std::string>> ships = {
      {"#####", "#####", "#####", "#####", "#####"},
      {"##.##", "#.###", "###.#", ".####", "##.##"},
      {"######", "#....#", "#.##.#", "#....#", "######"},
  };
  for (const auto& ship : ships) {
    for (zSHexCellPos start : {zSHexCellPos{0, 0}, zSHexCellPos{2, 2}, zSHexCellPos{4, 1}}) {
      zCVhShipGrid fast;
      Fill(fast, ship);
      fast.ComputeConnectivity(start.m_iCol, start.m_iRow);
      zCVhShipGrid reference;
      Fill(reference, ship);
      if (zSVhShipGridCell* first = reference.m_oGrid.FindCell(start.m_iCol, start.m_iRow); first && first->m_pHex) {
        first->m_iConnectivity = 0;
        ReferenceVisit(reference, start.m_iCol, start.m_iRow, 1);
      }
      EXPECT_EQ(Labels(fast), Labels(reference)) << ship[0] << " from " << start.m_iCol << "," << start.m_iRow;
    }
  }
  // The largest grid finishes and reaches every cell.
  zCVhShipGrid full;
  Fill(full, std::vector<std::string>(64, std::string(64, '#')));
  full.ComputeConnectivity(32, 32);
  for (zUInt i = 0; i < full.m_oGrid.m_aoCells.GetCount(); ++i) ASSERT_GE(full.m_oGrid.m_aoCells[i].m_iConnectivity, 0) << i;
}
