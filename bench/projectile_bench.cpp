// One world step's path tests of 1,000 lasers against 500 bodies spread over the layers that the
// lasers' query layer is paired with, against the same segment-circle tests as a plain loop over a
// std::vector of the bodies, in the same run. The counters: "segment_tests_per_s" of the lasers'
// own search, and "findtarget_over_vectorloop", its time / the plain loop's. Lasers and bodies lie
// scattered on a 400 m square, the lasers stepping 2 m (100 m/s over a 0.02 s world step), so that
// a few strike and most find nothing, as in a run.
#include "game/run/zVhProjectile.h"

#include "engine/game/zGameScene.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "game/run/zVhProjectileManager.h"
#include "game/run/zVhProjectileSettings.h"
#include "game/run/zVhRunManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kLasers = 1000;
constexpr int kBodies = 500;
constexpr zFloat kStep = 2.0f;

// What the plain loop knows of a body: where it was, where it is, its radius.
struct zSPlainBody {
  zCVec3 previous;
  zCVec3 position;
  zFloat radius;
};

struct zSField {
  zCGameScene scene;
  zCVhRunManager run;
  zCVhProjectileManager manager;
  zCVhProjectileLaserSettings settings;
  std::vector<std::unique_ptr<zCVhCollisionSettings>> bodySettings;
  std::vector<std::unique_ptr<zCVhCollisionBody>> bodies;
  std::vector<zUInt> bodyLayers;
  std::vector<std::unique_ptr<zCVhProjectileLaser>> lasers;
  std::vector<zCVec3> ends;
  std::vector<zSPlainBody> plain;

  zSField() {
    run.m_pScene = &scene;
    manager.m_pRunManager = &run;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-200.0f, 200.0f), radius(0.5f, 2.5f), angle(0.0f, 6.2831853f);
    const zCTArray<zUInt8>& layers = zCVhProjectile::GetPairedLayers(5);
    for (int i = 0; i < kBodies; ++i) {
      bodySettings.push_back(std::make_unique<zCVhCollisionSettings>());
      bodySettings.back()->m_fRadius = radius(random);
      bodies.push_back(std::make_unique<zCVhCollisionBody>(nullptr, nullptr, bodySettings.back().get()));
      const zCVec3 at(place(random), 0.0f, place(random));
      zVhCollisionBodyPlaceAt(*bodies.back(), at);
      bodyLayers.push_back(layers[zUInt(i) % layers.GetCount()]);
      run.m_oCollisionManager.AddBody(bodyLayers.back(), bodies.back().get());
      plain.push_back({at, at, bodySettings.back()->m_fRadius});
    }
    for (int i = 0; i < kLasers; ++i) {
      const zFloat a = angle(random);
      const zCVec3 from(place(random), 0.0f, place(random)), direction(std::sin(a), 0.0f, std::cos(a));
      lasers.push_back(std::make_unique<zCVhProjectileLaser>(&settings, &manager));
      lasers.back()->Launch(from, direction, 1, nullptr);
      ends.push_back(from + direction * kStep);
    }
  }
  ~zSField() {
    for (auto& laser : lasers) laser->Release();
    for (int i = 0; i < kBodies; ++i) run.m_oCollisionManager.RemoveBody(bodyLayers[i], bodies[i].get());
  }

  // Every laser searches the step from its node to its end.
  int Search() {
    int hits = 0;
    for (int i = 0; i < kLasers; ++i) {
      zCVhProjectileLaser& laser = *lasers[i];
      laser.SetPosition(ends[i]);
      laser.FindTarget({0.02f, 0.0f}, false);
      hits += laser.GetPosition().m_fX != ends[i].m_fX || laser.GetPosition().m_fZ != ends[i].m_fZ;
    }
    return hits;
  }

  // The named alternative: the same segment test over a vector of every body, nearest kept.
  int PlainLoop() {
    int hits = 0;
    for (int i = 0; i < kLasers; ++i) {
      const zCVec3 from = lasers[i]->GetNode()->GetPosition();
      zCVec3 dir = zCVec3::FromXZ(ends[i] - from);
      const zFloat length = dir.GetNormXZ();
      dir = dir * (1.0f / length);
      zFloat best = 1000000.0f;
      const zSPlainBody* nearest = nullptr;
      for (const zSPlainBody& body : plain) {
        zCVec3 start = from;
        zFloat span = length;
        const zFloat along = zCVec3::Dot(zCVec3::FromXZ(body.position - body.previous), dir);
        if (along < 0.0f) {
          start = start + dir * along;
          span -= along;
        }
        const zCVec3 toStart = zCVec3::FromXZ(start - body.position);
        const zFloat c = toStart.GetSquaredNormXZ() - body.radius * body.radius;
        const zFloat b = zCVec3::Dot(toStart, dir);
        const zFloat disc = b * b - c;
        if (disc < 0.0f) continue;
        const zFloat t = -b - std::sqrt(disc);
        if (t < 0.0f || t > span || t > best) continue;
        best = t;
        nearest = &body;
      }
      hits += nearest != nullptr;
    }
    return hits;
  }
};

void BM_LaserPathTests(benchmark::State& state) {
  zSField field;
  const int hits = field.Search();
  if (hits != field.PlainLoop()) state.SkipWithError("the two searches disagree on the hits");
  double searchTime = 0, plainTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(field.Search());
    searchTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(field.PlainLoop());
    plainTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double tests = double(kLasers) * double(kBodies) * double(state.iterations());
  state.counters["hits"] = hits;
  state.counters["segment_tests_per_s"] = tests / searchTime;
  state.counters["vectorloop_tests_per_s"] = tests / plainTime;
  state.counters["findtarget_over_vectorloop"] = searchTime / plainTime;
}
BENCHMARK(BM_LaserPathTests)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
