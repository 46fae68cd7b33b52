// One run frame of a ship with 200 hexes of the earning and filling kinds (command bridge,
// factory, cargo and empty hex, 50 of each, all working), against the same ship with 200 plain
// hexes, timed in turns in the same run. Counter "kinds_over_plain": kinds frame time / plain frame
// time. A frame is the ship's update and the scene's deferred calls.
#include "common/reflection/zMetaClassLister.h"
#include "game/ship/zVhShipHexCargo.h"
#include "game/ship/zVhShipHexCommand.h"
#include "game/ship/zVhShipHexEmpty.h"
#include "game/ship/zVhShipHexFactory.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

constexpr zInt kSide = 20;
constexpr zInt kRows = 10;

struct zSKindsRun : zbench::zSShipRun {
  zSKindsRun() : zSShipRun(kSide, kSide) {
    library.m_apShipHexes[0].Bind(&plain, 0);
    library.m_apShipHexes[1].Bind(&command, 0);
    library.m_apShipHexes[2].Bind(&factory, 0);
    library.m_apShipHexes[3].Bind(&cargo, 0);
    library.m_apShipHexes[4].Bind(&empty, 0);
  }

  // 200 hexes on the ship's first ten rows, of the kinds in turn or all plain.
  std::unique_ptr<zCVhShip> MakeShip(bool kinds) {
    auto ship = zSShipRun::MakeShip(true);
    zInt32 n = 0;
    for (zInt y = 0; y < kRows; ++y) {
      for (zInt x = 0; x < kSide; ++x, ++n) {
        const zCInt2 cell(x - kSide / 2, y - kSide / 2);
        ship->AddHex(kinds ? 1 + n % 4 : 0, 0, cell, true);
      }
    }
    return ship;
  }

  zCVhShipHexGo plain;
  zCVhShipHexCommandGo command;
  zCVhShipHexFactoryGo factory;
  zCVhShipHexCargoGo cargo;
  zCVhShipHexEmptyGo empty;
};

void BM_ShipKindsFrame(benchmark::State& state) {
  for (zCMetaClass* meta : {zCVhShipHexGo::GetStaticMetaClass(), zCVhShipHexCommandGo::GetStaticMetaClass(),
                            zCVhShipHexFactoryGo::GetStaticMetaClass(), zCVhShipHexCargoGo::GetStaticMetaClass(),
                            zCVhShipHexEmptyGo::GetStaticMetaClass()}) {
    benchmark::DoNotOptimize(meta);
  }
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSKindsRun run;
  auto kinds = run.MakeShip(true);
  auto plain = run.MakeShip(false);
  if (kinds->m_oHexes.GetCount() != 200 || plain->m_oHexes.GetCount() != 200) {
    state.SkipWithError("a ship lacks hexes");
    return;
  }
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double kindsTime = 0, plainTime = 0;
  for (auto _ : state) {
    kindsTime += zbench::Seconds([&] {
      kinds->Update(time);
      run.scene.FlushDeferredCalls();
    });
    plainTime += zbench::Seconds([&] {
      plain->Update(time);
      run.scene.FlushDeferredCalls();
    });
  }
  if (kinds->m_fHexNuts <= 0.0f) state.SkipWithError("the kinds earned nothing");
  state.counters["kinds_over_plain"] = kindsTime / plainTime;
  for (zCVhShip* ship : {kinds.get(), plain.get()}) zbench::EndShip(*ship);
}
BENCHMARK(BM_ShipKindsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
