// A frame of 1,000 active sphere detectors through their scene's detector list against the same
// shape tests in a plain loop: each detector's target offset brought into its frame and tested
// with zCExtentUnion::IsInside. The list adds the per-class updater walk, the bound-target lookup
// and the enter/is-in/leave bookkeeping. The counter "list_over_plainloop" is list time /
// plain-loop time, both measured in the same run.
#include "common/math/zExtentUnion.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zBasicSignalGo.h"
#include "engine/golibrary/zDetectorGo.h"
#include "engine/golibrary/zTimerGo.h"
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

// A frame of 1,000 running timers (the scene's per-object update) and 1,000 basic signals firing
// every frame (their per-class list) against a plain loop calling the same steps, Update and Pulse,
// on the same objects. The loops are long, so no timer ends one; the signals hold no call, so what
// is timed is the walk, the check and the firing. The counter "lists_over_plainloop" is scene time /
// plain-loop time, both measured in the same run.
void BM_TimerAndSignalLists(benchmark::State& state) {
  zCGameLevel level;
  std::vector<std::unique_ptr<zCTimerGo>> timers;
  std::vector<std::unique_ptr<zCBasicSignalGo>> signals;
  for (int i = 0; i < kDetectors; ++i) {
    auto timer = std::make_unique<zCTimerGo>();
    timer->m_pLevel = &level;
    timer->m_fLoopDuration = 1000.0f;
    timer->m_uLoopsCount = 3;
    timer->m_bBeginOnGameStart = true;
    level.m_vpGos.Append(timer.get());
    timers.push_back(std::move(timer));
    auto signal = std::make_unique<zCBasicSignalGo>();
    signal->m_pLevel = &level;
    signal->m_bTriggerEveryFrame = true;
    level.m_vpGos.Append(signal.get());
    signals.push_back(std::move(signal));
  }
  zCGameScene scene;
  scene.AddLevel(&level, false);
  scene.Start();
  // The scene's time stays where it is, as the plain loop's does.
  const zSTimePair pair{0.0f, 0.0f};

  double listTime = 0, plainTime = 0;
  for (auto _ : state) {
    listTime += zbench::Seconds([&] { scene.Update(&pair); });
    plainTime += zbench::Seconds([&] {
      for (const auto& timer : timers) timer->Update(&pair);
      for (const auto& signal : signals) signal->Pulse(&pair);
    });
  }
  int running = 0;
  for (const auto& timer : timers) running += timer->Sc_IsRunning() ? 1 : 0;
  state.counters["timers_running"] = running;
  state.counters["signals_listed"] = zCBasicSignalGoList::Find(scene) ? zCBasicSignalGoList::Find(scene)->GetObjects().GetCount() : 0;
  scene.Stop();
  scene.RemoveLevel(&level);
  level.m_vpGos.Clear();
  state.counters["lists_over_plainloop"] = listTime / plainTime;
}
BENCHMARK(BM_TimerAndSignalLists);

}  // namespace

BENCHMARK_MAIN();
