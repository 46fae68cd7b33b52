// One frame of a power generator's repair wave over a ship of 300 hex nodes with ten live rings (the
// walk of the ship's positioning tree, the squared X-Z distance of each node, the rings' test and
// the effect at the reached nodes), against the same squared-distance test in a plain loop over a
// std::vector of the node positions, timed in turns in the same run. Counter "wave_over_plain": the
// wave's frame time / the plain loop's.
#include "common/reflection/zMetaClassLister.h"
#include "engine/components/zFxGo.h"
#include "game/ship/zVhShipHexPowerGen.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr zInt kWidth = 20;
constexpr zInt kHeight = 15;
constexpr zUInt kNodes = kWidth * kHeight;

struct zSWaveRun : zbench::zSShipRun {
  zSWaveRun() : zSShipRun(kWidth, kHeight) {
    library.m_apShipHexes[0].Bind(&plain, 0);
    library.m_apShipHexes[16].Bind(&generator, 0);
  }

  // The generator in the middle, plain hexes on every other cell.
  std::unique_ptr<zCVhShip> MakeShip() {
    auto ship = zSShipRun::MakeShip(true);
    hex = static_cast<zCVhShipHexPowerGen*>(ship->AddHex(16, 0, zCInt2(0, 0), true));
    for (zInt y = 0; y < kHeight; ++y) {
      for (zInt x = 0; x < kWidth; ++x) {
        const zCInt2 cell(x - kWidth / 2, y - kHeight / 2);
        if (cell.m_iX != 0 || cell.m_iY != 0) ship->AddHex(0, 0, cell, true);
      }
    }
    return ship;
  }

  zCVhShipHexGo plain;
  zCVhShipHexPowerGenGo generator;
  zCVhShipHexPowerGen* hex = nullptr;
};

void BM_RepairWaveFrame(benchmark::State& state) {
  for (zCMetaClass* meta : {zCVhShipHexGo::GetStaticMetaClass(), zCVhShipHexPowerGenGo::GetStaticMetaClass()}) {
    benchmark::DoNotOptimize(meta);
  }
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSWaveRun run;
  auto ship = run.MakeShip();
  zCVhGlobalPositioningNode::zCNodeArray nodes;
  zCVhGlobalPositioningNode::CollectByKind(&ship->m_oPositioningNode, nodes, nullptr, 1);
  if (!run.hex || nodes.GetCount() != kNodes) {
    state.SkipWithError("the ship lacks its hexes");
    return;
  }
  std::vector<zCVec3> positions;
  for (const zCVhGlobalPositioningNode* node : nodes) positions.push_back(node->m_v3Position);
  // Ten live rings a unit apart, none born during the frame and none dropped.
  zSVhRingWave rings;
  rings.Clear();
  rings.m_uCount = zSVhRingWave::kMaxRings;
  for (zUInt i = 0; i < zSVhRingWave::kMaxRings; ++i) rings.m_afRadius[i] = zFloat(zSVhRingWave::kMaxRings - i) * 1.5f;
  rings.m_fNextRing = 100.0f;
  zCFxGo fx;
  const zFloat dt = 1.0f / 60.0f;
  const zCVec3 centre = run.hex->GetWorldCentre();
  zUInt plainHits = 0;
  double waveTime = 0, plainTime = 0;
  for (auto _ : state) {
    run.hex->m_oWave = rings;
    waveTime += zbench::Seconds([&] { run.hex->RunWave(&fx, nullptr, 10.0f, 100.0f, dt); });
    zSVhRingWave plainRings = rings;
    plainTime += zbench::Seconds([&] {
      plainRings.Advance(dt, 10.0f, 100.0f);
      for (const zCVec3& p : positions) {
        const zFloat dx = p.m_fX - centre.m_fX;
        const zFloat dz = p.m_fZ - centre.m_fZ;
        if (plainRings.Reaches(dx * dx + dz * dz)) ++plainHits;
      }
    });
    benchmark::DoNotOptimize(plainHits);
  }
  state.counters["wave_over_plain"] = waveTime / plainTime;
  zbench::EndShip(*ship);
}
BENCHMARK(BM_RepairWaveFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
