// One physics update of 1,000 dynamic spheres among 100 oriented boxes, on the engine's list path
// (every body against every object in every sub-step) and through the tests' brute-force partition
// (the pair query, which also visits every proxy but tests only those whose bounds meet). Each
// iteration builds both worlds afresh, outside the timing, and times one Update of each. The counter
// "list_over_partition" is list time / partition time; "list_substeps_per_s" gives the body
// sub-steps the list path runs per second, for context.
#include "engine/scene/zPhysicEngine.h"
#include "../tests/engine/scene/zPhysicWorld.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

constexpr int kSpheres = 1000;
constexpr int kBoxes = 100;

// A sphere that counts its moves: one per sub-step that displaces it.
struct CountedSphere : zCDynamicSphere {
  void SetPosition(const zCVec3& position) override {
    ++*m_pMoves;
    zCDynamicSphere::SetPosition(position);
  }
  long* m_pMoves = nullptr;
};

struct World {
  explicit World(bool withPartition) {
    if (withPartition) {
      engine.m_pPartition = &partition;
      engine.m_pPairQuery = partition.CreateQuery();
    }
    for (int i = 0; i < kBoxes; ++i) {
      zCStaticOBox& box = boxes[i];
      box.m_oBox.m_m4Transform.SetRow(3, zCVec3(zFloat(i % 10) * 10.0f, 0.0f, zFloat(i / 10) * 10.0f));
      box.m_oBox.m_b3Box = zCBox3(zCVec3(-2.0f, -1.0f, -2.0f), zCVec3(2.0f, 1.0f, 2.0f));
      engine.AddOBox(&box);
    }
    for (int i = 0; i < kSpheres; ++i) {
      CountedSphere& sphere = spheres[i];
      sphere.m_pMoves = &moves;
      sphere.m_pGroup = &sphere;
      sphere.m_fRadius = 0.5f;
      sphere.m_v3Position = zCVec3(zFloat(i % 32) * 3.0f, 2.0f + zFloat(i % 7), zFloat(i / 32) * 3.0f);
      sphere.m_v3Velocity = zCVec3(zFloat(i % 5) - 2.0f, -zFloat(i % 3) * 4.0f, zFloat(i % 11) - 5.0f);
      engine.AddDynamicObject(&sphere);
    }
  }
  ~World() {
    for (int i = 0; i < kSpheres; ++i) engine.RemoveDynamicObject(&spheres[i]);
    for (int i = 0; i < kBoxes; ++i) engine.RemoveOBox(&boxes[i]);
  }

  zCListPartition partition;
  zCPhysicEngine engine;
  std::unique_ptr<zCStaticOBox[]> boxes = std::make_unique<zCStaticOBox[]>(kBoxes);
  std::unique_ptr<CountedSphere[]> spheres = std::make_unique<CountedSphere[]>(kSpheres);
  long moves = 0;
};

double TimeOneUpdate(World& world) {
  const auto start = std::chrono::steady_clock::now();
  world.engine.Update({1.0f / 30.0f, 0.0f});
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_PhysicUpdate(benchmark::State& state) {
  double listTime = 0, partitionTime = 0;
  long listMoves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto list = std::make_unique<World>(false);
    auto partitioned = std::make_unique<World>(true);
    state.ResumeTiming();
    listTime += TimeOneUpdate(*list);
    partitionTime += TimeOneUpdate(*partitioned);
    listMoves += list->moves;
    state.PauseTiming();
    list.reset();
    partitioned.reset();
    state.ResumeTiming();
  }
  state.counters["list_over_partition"] = listTime / partitionTime;
  state.counters["list_substeps_per_s"] = double(listMoves) / listTime;
}

}  // namespace

BENCHMARK(BM_PhysicUpdate)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
