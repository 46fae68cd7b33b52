// One frame of a scene holding 200 camera stagings and 200 box detectors around one activator
// that moves between two points, so that each frame some stagings take it in and others let it go:
// the stagings' and the detectors' lists, the context's winner choice as stagings enter and leave,
// and the winner's camera request, against a plain loop running the same containment tests on the
// same boxes. The counter "frame_over_plainloop" is frame time / plain-loop time, both measured in
// the same run.
#include "common/math/zExtentUnion.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zCameraSceneContext.h"
#include "engine/golibrary/zCameraStagingGo.h"
#include "engine/golibrary/zDetectorGo.h"
#include "zBenchDetectors.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

constexpr int kStagings = 200;
constexpr int kDetectors = 200;

// A grid of 20 x 10 places 10 m apart; boxes of 12 m overlap their neighbours.
zCVec3 GridPlace(int i) { return zCVec3(zFloat(i % 20) * 10.0f, 0.0f, zFloat(i / 20) * 10.0f); }

void BM_StagingsAndDetectorsFrame(benchmark::State& state) {
  zCGameLevel level;
  std::vector<std::unique_ptr<zCGameObject>> objects;
  auto add = [&](std::unique_ptr<zCGameObject> object, const char* name) {
    object->m_sGoName = zCString(name);
    object->m_pLevel = &level;
    level.m_vpGos.Append(object.get());
    objects.push_back(std::move(object));
  };
  auto ship = std::make_unique<zCDetectorGo>();
  ship->m_bInitiallyActive = false;
  zCDetectorGo* activator = ship.get();
  add(std::move(ship), "Ship");
  add(std::make_unique<zCCameraGameObject>(), "Cam");
  std::vector<zCCameraStagingGO*> stagings;
  for (int i = 0; i < kStagings; ++i) {
    auto staging = std::make_unique<zCCameraStagingGO>();
    staging->m_oActivatorPtr.SetTargetName(zCString("Ship"));
    staging->m_oCameraPtr.SetTargetName(zCString("Cam"));
    staging->SetPosition(GridPlace(i));
    staging->m_oActivationBox.m_b3Box = zCBox3(-6.0f, 0.0f, -6.0f, 6.0f, 10.0f, 6.0f);
    staging->m_iPriority = i % 3;
    stagings.push_back(staging.get());
    add(std::move(staging), "S");
  }
  std::vector<zCDetectorGo*> detectors;
  for (int i = 0; i < kDetectors; ++i) {
    auto detector = std::make_unique<zCDetectorGo>();
    detector->m_pTarget.SetTargetName(zCString("Ship"));
    detector->SetPosition(GridPlace(i) + zCVec3(5.0f, 0.0f, 5.0f));
    detector->m_oExtent = zCExtentUnion(zCVec3(6.0f, 5.0f, 6.0f));
    detectors.push_back(detector.get());
    add(std::move(detector), "D");
  }
  zCCameraSceneContext context;
  zCGameScene scene;
  scene.AddContext(&context);
  scene.AddLevel(&level, false);
  scene.PostRegisterAll();
  scene.Start();
  const zSTimePair pair{0.016f, 0.0f};
  const zCVec3 places[2] = {zCVec3(44.0f, 5.0f, 44.0f), zCVec3(56.0f, 5.0f, 56.0f)};

  std::vector<zCMatrix4> zones;
  std::vector<zCBox3> boxes;
  for (zCCameraStagingGO* s : stagings) {
    zones.push_back(s->m_oActivationBox.m_m4Transform);
    boxes.push_back(s->m_oActivationBox.m_b3Box);
  }
  std::vector<zCVec3> positions;
  std::vector<zCExtentUnion> extents;
  for (zCDetectorGo* d : detectors) {
    positions.push_back(d->GetPosition());
    extents.push_back(d->m_oExtent);
  }
  const zCMatrix4 rotation = detectors[0]->m_m3InvRotation;
  int inside = 0;
  int frame = 0;
  int switches = 0;
  const zCCameraStagingGO* winner = nullptr;

  double frameTime = 0, plainTime = 0;
  for (auto _ : state) {
    activator->SetPosition(places[frame++ & 1]);
    frameTime += zbench::Seconds([&] { scene.Update(&pair); });
    switches += context.m_pWinningStaging != winner;
    winner = context.m_pWinningStaging;
    plainTime += zbench::Seconds([&] {
      const zCVec3 p = activator->GetPos();
      for (size_t i = 0; i < zones.size(); ++i) {
        const zCVec3 d = p - zones[i].GetTranslation();
        const zFloat local[3] = {zCVec3::Dot(d, zones[i].GetRow(0)), zCVec3::Dot(d, zones[i].GetRow(1)),
                                 zCVec3::Dot(d, zones[i].GetRow(2))};
        const zFloat mins[3] = {boxes[i].m_v3Min.m_fX, boxes[i].m_v3Min.m_fY, boxes[i].m_v3Min.m_fZ};
        const zFloat maxs[3] = {boxes[i].m_v3Max.m_fX, boxes[i].m_v3Max.m_fY, boxes[i].m_v3Max.m_fZ};
        bool in = true;
        for (int a = 0; a < 3; ++a) in = in && local[a] >= mins[a] + 0.5f && local[a] <= maxs[a] - 0.5f;
        inside += in ? 1 : 0;
      }
      inside += zbench::CountDetectorsHolding(p, positions, extents, rotation);
    });
  }
  benchmark::DoNotOptimize(inside);
  // The frames do the work they are compared on: stagings enter and leave, and the winner changes.
  state.counters["stagings_holding_activator"] = context.m_lContainingStagings.GetCount();
  state.counters["winner_changes"] = switches;
  scene.Stop();
  scene.RemoveLevel(&level);
  scene.RemoveContext(&context);
  level.m_vpGos.Clear();
  state.counters["frame_over_plainloop"] = frameTime / plainTime;
}
BENCHMARK(BM_StagingsAndDetectorsFrame);

}  // namespace

BENCHMARK_MAIN();
