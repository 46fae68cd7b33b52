// The hex grid's two hot routines against the plain alternatives. Counters:
// "cell_from_point_over_nearest_centre": zHexCellFromPoint time / a search of the nearest centre
// among the candidate cell and its six neighbours; "connectivity_over_flood_fill":
// ComputeConnectivity on a full 64 x 64 ship / an iterative flood fill with std::vector and
// std::queue over the same grid. Both sides are checked to agree (cells; reached set) before timing.
#include "game/ship/zHexGeometry.h"
#include "game/ship/zVhShipGrid.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <queue>
#include <random>
#include <string>
#include <vector>

namespace {

template <class Ours, class Theirs>
void Compare(benchmark::State& state, const char* counter, Ours&& ours, Theirs&& theirs) {
  double oursTime = 0, theirsTime = 0;
  for (auto _ : state) {
    oursTime += zbench::Seconds(ours);
    theirsTime += zbench::Seconds(theirs);
  }
  state.counters[counter] = oursTime / theirsTime;
}

// The nearest centre among a rough cell (rounded from the point) and its neighbours.
zSHexCellPos NearestCentre(zFloat x, zFloat z) {
  const zInt col = zInt(std::lround(-x / kHexColumnSpacing));
  const zInt row = zInt(std::lround((z - (col & 1) * kHexHalfRow) / kHexRowSpacing));
  zSHexCellPos best{col, row};
  zFloat bestD = 1e30f;
  for (zInt d = -1; d < 6; ++d) {
    const zSHexCellPos step = d < 0 ? zSHexCellPos{} : zHexNeighbourOffset(col, zUInt(d));
    const zSHexCellPos c{col + step.m_iCol, row + step.m_iRow};
    const zCVec3 centre = zHexCellCentre(c.m_iCol, c.m_iRow);
    const zFloat dx = x - centre.m_fX, dz = z - centre.m_fZ;
    const zFloat dist = dx * dx + dz * dz;
    if (dist < bestD) {
      bestD = dist;
      best = c;
    }
  }
  return best;
}

void BM_CellFromPoint(benchmark::State& state) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<zFloat> across(-60.0f, 60.0f);
  std::vector<zCVec3> points(4096);
  for (zCVec3& p : points) p = {across(rng), 0.0f, across(rng)};
  zSize disagree = 0;
  for (const zCVec3& p : points) disagree += !(zHexCellFromPoint(p.m_fX, 0, p.m_fZ) == NearestCentre(p.m_fX, p.m_fZ));
  // Points on an exact border may go either way; random points almost never are.
  if (disagree > points.size() / 100) {
    state.SkipWithError("the two searches disagree");
    return;
  }
  zInt sink = 0;
  Compare(
      state, "cell_from_point_over_nearest_centre",
      [&] {
        for (const zCVec3& p : points) sink += zHexCellFromPoint(p.m_fX, 0, p.m_fZ).m_iCol;
      },
      [&] {
        for (const zCVec3& p : points) sink += NearestCentre(p.m_fX, p.m_fZ).m_iCol;
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_CellFromPoint)->Unit(benchmark::kMicrosecond);

// Breadth first over occupied cells; the answer is the set of reached cells.
void FloodFill(const zCVhShipGrid& grid, zInt startCol, zInt startRow, std::vector<zInt>& reached) {
  const zInt width = zInt(grid.m_oGrid.m_u2Size.m_uX);
  reached.assign(grid.m_oGrid.m_aoCells.GetCount(), -1);
  std::queue<zSHexCellPos> open;
  const auto index = [&](zInt col, zInt row) {
    return (row + grid.m_oGrid.m_i2Center.m_iY) * width + col + grid.m_oGrid.m_i2Center.m_iX;
  };
  reached[index(startCol, startRow)] = 0;
  open.push({startCol, startRow});
  while (!open.empty()) {
    const zSHexCellPos c = open.front();
    open.pop();
    for (zUInt d = 0; d < 6; ++d) {
      const zSHexCellPos step = zHexNeighbourOffset(c.m_iCol, d);
      const zSHexCellPos n{c.m_iCol + step.m_iCol, c.m_iRow + step.m_iRow};
      const zSVhShipGridCell* cell = grid.m_oGrid.FindCell(n.m_iCol, n.m_iRow);
      if (!cell || !cell->m_pHex || reached[index(n.m_iCol, n.m_iRow)] >= 0) continue;
      reached[index(n.m_iCol, n.m_iRow)] = reached[index(c.m_iCol, c.m_iRow)] + 1;
      open.push(n);
    }
  }
}

void BM_Connectivity(benchmark::State& state) {
  zCVhShipGrid grid;
  grid.m_oGrid.SetSize({64, 64});
  grid.m_oGrid.m_i2Center = {32, 32};
  static int hex;
  for (zUInt i = 0; i < grid.m_oGrid.m_aoCells.GetCount(); ++i) {
    grid.m_oGrid.m_aoCells[i].m_pHex = reinterpret_cast<zCVhShipHex*>(&hex);
  }
  std::vector<zInt> reached;
  grid.ComputeConnectivity(0, 0);
  FloodFill(grid, 0, 0, reached);
  for (zUInt i = 0; i < grid.m_oGrid.m_aoCells.GetCount(); ++i) {
    if ((grid.m_oGrid.m_aoCells[i].m_iConnectivity >= 0) != (reached[i] >= 0)) {
      state.SkipWithError("the two searches reach different cells");
      return;
    }
  }
  Compare(
      state, "connectivity_over_flood_fill", [&] { grid.ComputeConnectivity(0, 0); },
      [&] { FloodFill(grid, 0, 0, reached); });
  benchmark::DoNotOptimize(reached.data());
}
BENCHMARK(BM_Connectivity)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
