// One frame of the play screen's radar and hex pick over a ship of 200 hexes: the radar band and
// border rebuilt (256 segments each) and the hex under the cursor found through the ship's grid
// (zCVhRunPlay::UpdateRadarRings, UpdateSelectedHex), against the same frame finding the hex by
// testing the distance of every hex of the ship to the cursor, timed in turns in the same run.
// Counter "grid_over_scan": grid-pick frame time / scan-pick frame time.
#include "common/reflection/zMetaClassLister.h"
#include "engine/render/zMaterial.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/hud/zVhGameUiManager.h"
#include "game/run/zVhRunPlay.h"
#include "game/ship/zVhShipHex.h"
#include "game/ship/zVhShipHexGo.h"
#include "zBenchShipRun.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr zInt kSide = 20;
constexpr zInt kRows = 10;
// Within this distance of its centre a point lies in a hex (the cell's inner radius, a little less).
constexpr zFloat kHexReach = 1.0f;

struct zSScreenRun : zbench::zSShipRun {
  zSScreenRun() : zSShipRun(kSide, kSide) {
    library.m_apShipHexes[0].Bind(&plain, 0);
    ship = zSShipRun::MakeShip(false);
    for (zInt y = 0; y < kRows; ++y) {
      for (zInt x = 0; x < kSide; ++x) hexes.push_back(ship->AddHex(0, 0, zCInt2(x - kSide / 2, y - kSide / 2), true));
    }
    zGetMaterial(material.GetHandle(), zCResourceRef(">DYN"_zl, zEmptyViewA, zCMaterial::GetStaticMetaClass()));
    play.m_pRunManager = &manager;
    play.m_pPlayerShip = ship.get();
    play.m_oRadarCircleMesh.Create(&node, material, "RadarCircleMesh"_zl);
    play.m_oRadarBorderMesh.Create(&node, material, "RadarBorderCircleMesh"_zl);
    manager.m_oHudManager.m_bHexDetails = true;
  }
  ~zSScreenRun() {
    manager.m_oHudManager.SetHoveredHex(nullptr);
    play.ReleaseRadar();
    scene.FlushDeferredCalls();
    zbench::EndShip(*ship);
  }

  // The same pick by testing every hex.
  void ScanPick(const zSVhRunInput& input) {
    zCVhShipHex* found = nullptr;
    for (zCVhShipHex* hex : hexes) {
      const zCVec3 centre = hex->GetWorldCentre();
      const zFloat dx = centre.m_fX - input.m_v3GroundPoint.m_fX, dz = centre.m_fZ - input.m_v3GroundPoint.m_fZ;
      if (dx * dx + dz * dz < kHexReach * kHexReach) found = hex;
    }
    manager.m_oHudManager.SetHoveredHex(found);
  }

  zCVhShipHexGo plain;
  std::unique_ptr<zCVhShip> ship;
  std::vector<zCVhShipHex*> hexes;
  zCTResourceRef<zCMaterial> material;
  zCBasic3dGraphNode node;
  zCVhRunPlay play;
};

void BM_RunPlayScreenFrame(benchmark::State& state) {
  benchmark::DoNotOptimize(zCVhShipHexGo::GetStaticMetaClass());
  benchmark::DoNotOptimize(zCMeshBuffer::GetStaticMetaClass());
  zCMetaClassLister::Get().InvokeStaticConstructors();
  zSScreenRun run;
  if (std::count(run.hexes.begin(), run.hexes.end(), nullptr) || run.hexes.size() != 200 ||
      !run.play.m_oRadarCircleMesh.HasGeometry()) {
    state.SkipWithError("the ship lacks hexes or the radar its meshes");
    return;
  }
  std::mt19937 random(23);
  std::uniform_int_distribution<size_t> pick(0, run.hexes.size() - 1);
  zSVhRunInput input;
  double gridTime = 0, scanTime = 0;
  for (auto _ : state) {
    input.m_v3GroundPoint = run.hexes[pick(random)]->GetWorldCentre();
    gridTime += zbench::Seconds([&] {
      run.play.UpdateRadarRings();
      run.play.UpdateSelectedHex(input);
    });
    scanTime += zbench::Seconds([&] {
      run.play.UpdateRadarRings();
      run.ScanPick(input);
    });
    benchmark::DoNotOptimize(run.manager.m_oHudManager.GetHoveredHex());
  }
  state.counters["grid_over_scan"] = gridTime / scanTime;
}
BENCHMARK(BM_RunPlayScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
