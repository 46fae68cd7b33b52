// The ship's network fill against the grid's connection fill, on the same full 64 x 64 ship of
// powered network hexes, timed in turns in the same run. Counter "network_over_connectivity":
// zCVhShip::UpdateNetwork time / zCVhShipGrid::ComputeConnectivity time. On such a ship both fills
// reach the same cells at the same depths, which is checked before timing; the network's extra
// cost is its per-hex tests and the reset of every hex.
#include "common/reflection/zMetaClassLister.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

namespace {

class zCNetworkHex : public zCVhShipHex {
 public:
  zCNetworkHex(const zCVhShipHexSettings* settings, bool command) : zCVhShipHex(settings), m_bCommand(command) {
    m_bWorkPowered = true;
  }
  bool IsCommandHex() const override { return m_bCommand; }
  bool IsNetworkHex() const override { return true; }
  bool m_bCommand;
};

class zCNetworkHexSettings : public zCVhShipHexSettings {
 public:
  zCVhShipHex* CreateHex() override { return new zCNetworkHex(this, m_bCommand); }
  bool m_bCommand = false;
};

class zCNetworkHexGo : public zIVhShipHexGo {
 public:
  explicit zCNetworkHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

void BM_ShipNetwork(benchmark::State& state) {
  zCVhShipHexSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCNetworkHexSettings plain, command;
  command.m_bCommand = true;
  zCNetworkHexGo plainGo(&plain), commandGo(&command);
  zCVhLibraryGo library;
  library.m_apShipHexes[0].Bind(&plainGo, 0);
  library.m_apShipHexes[1].Bind(&commandGo, 0);
  zCVhShipSettings design;
  zCTHexGrid<zCHexCell>& shape = design.m_oShipShape.m_oGrid;
  shape.SetSize(zCUInt2(zCHexShape::kMaxSide, zCHexShape::kMaxSide));
  shape.m_i2Center = zCInt2(32, 32);
  for (zUInt i = 0; i < shape.m_aoCells.GetCount(); ++i) shape.m_aoCells[i].m_iHexLibraryIndex = 0;
  shape.GetCell(0, 0).m_iHexLibraryIndex = 1;
  zCVhShip ship(&design);
  ship.m_pLibrary = &library;
  ship.Build();

  ship.UpdateNetwork();
  ship.UpdateConnections(ship.m_v2RootCell);
  for (zUInt i = 0; i < ship.m_oGrid.m_oGrid.m_aoCells.GetCount(); ++i) {
    const zSVhShipGridCell& cell = ship.m_oGrid.m_oGrid.m_aoCells[i];
    if (!cell.m_pHex || cell.m_pHex->m_iNetworkDistance != cell.m_iConnectivity) {
      state.SkipWithError("the two fills disagree");
      return;
    }
  }
  double network = 0, connectivity = 0;
  for (auto _ : state) {
    network += zbench::Seconds([&] { ship.UpdateNetwork(); });
    connectivity += zbench::Seconds([&] { ship.UpdateConnections(ship.m_v2RootCell); });
  }
  benchmark::DoNotOptimize(ship.m_oHexes.Begin()->m_iNetworkDistance);
  state.counters["network_over_connectivity"] = network / connectivity;
  ship.Release();
}
BENCHMARK(BM_ShipNetwork)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
