// One frame of a full 64 x 64 ship's 4,096 hexes, each updated and switched once between its
// powered and unpowered states, timed in turns in the same run: the switch posted to the hex's
// power-status receiver and run from the scene's deferred-call list, against the same switch made
// as a direct member call. Counter "deferred_over_direct": deferred frame time / direct frame time.
// Both ways leave every hex in the same state, which is checked after timing.
#include "common/reflection/zMetaClassLister.h"
#include "engine/game/zGameScene.h"
#include "game/run/zVhRunManager.h"
#include "game/ship/zHexShape.h"
#include "game/ship/zVhLibraryGo.h"
#include "game/ship/zVhShip.h"
#include "game/ship/zVhShipHexGo.h"
#include "game/ship/zVhShipHexSettings.h"
#include "game/ship/zVhShipSettings.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

namespace {

class zCBenchHexGo : public zIVhShipHexGo {
 public:
  explicit zCBenchHexGo(zCVhShipHexSettings* settings) { m_pSettings = settings; }
};

void BM_ShipHexFrame(benchmark::State& state) {
  zCVhShipHexSettings::GetStaticMetaClass();
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zCVhShipHexSettings kind;
  zCBenchHexGo go(&kind);
  zCGameScene scene;
  zCVhLibraryGo library;
  library.m_apShipHexes[0].Bind(&go, 0);
  library.m_pScene = &scene;
  zCVhRunManager manager;
  manager.m_pScene = &scene;
  manager.m_pLibrary = &library;
  zCVhShipSettings design;
  zCTHexGrid<zCHexCell>& shape = design.m_oShipShape.m_oGrid;
  shape.SetSize(zCUInt2(zCHexShape::kMaxSide, zCHexShape::kMaxSide));
  shape.m_i2Center = zCInt2(32, 32);
  for (zUInt i = 0; i < shape.m_aoCells.GetCount(); ++i) shape.m_aoCells[i].m_iHexLibraryIndex = 0;
  zCVhShip ship(&design);
  ship.m_pLibrary = &library;
  ship.m_iFaction = 1;
  ship.Build();
  ship.m_bPlayerShip = true;
  ship.m_pRunManager = &manager;
  ship.EnterRun();
  if (ship.m_oHexes.GetCount() != 4096) {
    state.SkipWithError("the ship lacks hexes");
    return;
  }
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  using zCList = zCVhShip::zCHexList;
  bool powered = true;
  double deferred = 0, direct = 0;
  for (auto _ : state) {
    powered = !powered;
    deferred += zbench::Seconds([&] {
      for (zCVhShipHex* hex = ship.m_oHexes.Begin(); !zCList::AtEnd(hex); zCList::NextOf(hex)) {
        hex->Update(time);
        hex->Post(zCVhShipHex::kPowerStatusCall, powered);
      }
      scene.FlushDeferredCalls();
    });
    powered = !powered;
    direct += zbench::Seconds([&] {
      for (zCVhShipHex* hex = ship.m_oHexes.Begin(); !zCList::AtEnd(hex); zCList::NextOf(hex)) {
        hex->Update(time);
        hex->SwitchWork(powered ? &zCVhShipHex::StatePowered : &zCVhShipHex::StateUnpowered);
      }
    });
  }
  const auto expected = powered ? &zCVhShipHex::StatePowered : &zCVhShipHex::StateUnpowered;
  for (zCVhShipHex* hex = ship.m_oHexes.Begin(); !zCList::AtEnd(hex); zCList::NextOf(hex)) {
    if (!hex->IsWork(expected)) {
      state.SkipWithError("a hex missed its switch");
      break;
    }
  }
  state.counters["deferred_over_direct"] = deferred / direct;
  ship.LeaveRun();
  ship.Release();
}
BENCHMARK(BM_ShipHexFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
