// A frame of 1,000 active sphere detectors through their scene's detector list against the same
// shape tests in a plain loop: each detector's target offset brought into its frame and tested
// with zCExtentUnion::IsInside. The list adds the per-class updater walk, the bound-target lookup
// and the enter/is-in/leave bookkeeping. The counter "list_over_plainloop" is list time /
// plain-loop time, both measured in the same run.
#include "common/math/zExtentUnion.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zDetectorGo.h"
#include "zBenchDetectors.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kDetectors = 1000;

void BM_DetectorList(benchmark::State& state) {
  zCGameLevel level;
  std::vector<std::unique_ptr<zCDetectorGo>> objects;
  auto target = std::make_unique<zCDetectorGo>();
  target->m_sGoName = zCString("Ship");
  target->m_bInitiallyActive = false;
  target->m_pLevel = &level;
  level.m_vpGos.Append(target.get());
  for (int i = 0; i < kDetectors; ++i) {
    auto detector = std::make_unique<zCDetectorGo>();
    detector->m_sGoName = zCString("D");
    detector->m_pLevel = &level;
    detector->m_pTarget.SetTargetName(zCString("Ship"));
    // Every other one holds the target (and two small ones touch it).
    detector->SetPosition(zCVec3(zFloat(i % 50), 0.0f, zFloat(i / 50)));
    zCExtentUnion::SetSphere(detector->m_oExtent, i % 2 ? 100.0f : 1.0f);
    level.m_vpGos.Append(detector.get());
    objects.push_back(std::move(detector));
  }
  zCGameScene scene;
  scene.AddLevel(&level, false);
  scene.Start();
  const zSTimePair pair{0.016f, 0.0f};

  std::vector<zCVec3> positions;
  std::vector<zCExtentUnion> extents;
  for (const auto& d : objects) {
    positions.push_back(d->GetPosition());
    extents.push_back(d->m_oExtent);
  }
  const zCMatrix4 rotation = objects[0]->m_m3InvRotation;
  int inside = 0;

  double listTime = 0, plainTime = 0;
  for (auto _ : state) {
    listTime += zbench::Seconds([&] { scene.m_oUpdaters.Run(&pair); });
    plainTime += zbench::Seconds([&] {
      inside += zbench::CountDetectorsHolding(target->GetPos(), positions, extents, rotation);
    });
  }
  benchmark::DoNotOptimize(inside);
  // About half of the detectors hold the target: the list does the tests it is compared on.
  int holding = 0;
  for (const auto& d : objects) holding += d->Sc_ContainsTarget() ? 1 : 0;
  state.counters["detectors_holding_target"] = holding;
  scene.Stop();
  scene.RemoveLevel(&level);
  level.m_vpGos.Clear();
  state.counters["list_over_plainloop"] = listTime / plainTime;
}
BENCHMARK(BM_DetectorList);

}  // namespace

BENCHMARK_MAIN();
