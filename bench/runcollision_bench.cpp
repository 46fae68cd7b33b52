// One run collision step of 2,000 bodies spread over the 18 layers, against the same pair tests
// without the axis early reject (every pair of the table tested through the squared distance), in
// the same run. The counters: "pair_tests_per_s" of the step, and "step_over_allpairs", step time /
// plain time. Bodies lie scattered on a 400 m square with radii of 0.5 to 2.5 m, as a run's field
// is: most pairs lie far apart, which is what the early reject is for.
#include "game/run/zVhRunCollision.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kBodies = 2000;

struct zSField {
  std::vector<std::unique_ptr<zCVhCollisionSettings>> settings;
  std::vector<std::unique_ptr<zCVhCollisionBody>> bodies;
  zCVhRunCollisionManager manager;
  long long pairTests = 0;

  zSField() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-200.0f, 200.0f), radius(0.5f, 2.5f);
    for (int i = 0; i < kBodies; ++i) {
      settings.push_back(std::make_unique<zCVhCollisionSettings>());
      settings.back()->m_fRadius = radius(random);
      bodies.push_back(std::make_unique<zCVhCollisionBody>(nullptr, nullptr, settings.back().get()));
      zVhCollisionBodyPlaceAt(*bodies.back(), zCVec3(place(random), 0.0f, place(random)));
      manager.AddBody(zUInt(i % zCVhRunCollisionManager::kLayerCount), bodies.back().get());
    }
    for (const auto& pair : zCVhRunCollisionManager::kLayerPairs) {
      pairTests += (long long)manager.GetLayer(pair[0]).m_uCount * manager.GetLayer(pair[1]).m_uCount;
    }
  }
  ~zSField() {
    for (int i = 0; i < kBodies; ++i) manager.RemoveBody(zUInt(i % zCVhRunCollisionManager::kLayerCount), bodies[i].get());
  }
};

// The named alternative: every pair through the squared distance alone, contacts recorded alike.
int AllPairsPlain(zCVhRunCollisionManager& manager) {
  int contacts = 0;
  for (const auto& pair : zCVhRunCollisionManager::kLayerPairs) {
    for (zCVhCollisionBody* a = manager.GetLayer(pair[0]).m_pFirst; a; a = a->m_pNext) {
      for (zCVhCollisionBody* b = manager.GetLayer(pair[1]).m_pFirst; b; b = b->m_pNext) {
        const float r = a->GetRadius() + b->GetRadius();
        const float dx = b->m_v3Position.m_fX - a->m_v3Position.m_fX;
        const float dz = b->m_v3Position.m_fZ - a->m_v3Position.m_fZ;
        const float d2 = dx * dx + dz * dz;
        if (d2 > r * r) continue;
        const float d = std::sqrt(d2);
        a->m_aoContacts.Append(zSVhCollisionContact{zCVec3(dx / d, 0, dz / d), r - d, b});
        b->m_aoContacts.Append(zSVhCollisionContact{zCVec3(-dx / d, 0, -dz / d), r - d, a});
        ++contacts;
      }
    }
  }
  for (int layer = 0; layer < int(zCVhRunCollisionManager::kLayerCount); ++layer) {
    for (zCVhCollisionBody* b = manager.GetLayer(layer).m_pFirst; b; b = b->m_pNext) b->m_aoContacts.SetCount(0);
  }
  return contacts;
}

void BM_CollisionStep(benchmark::State& state) {
  zSField field;
  field.manager.Update();
  AllPairsPlain(field.manager);
  double stepTime = 0, plainTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    field.manager.Update();
    stepTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(AllPairsPlain(field.manager));
    plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double tests = double(field.pairTests) * double(state.iterations());
  state.counters["pair_tests"] = double(field.pairTests);
  state.counters["pair_tests_per_s"] = tests / stepTime;
  state.counters["allpairs_tests_per_s"] = tests / plainTime;
  state.counters["step_over_allpairs"] = stepTime / plainTime;
}
BENCHMARK(BM_CollisionStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
