// A frame of 300 bonuses flocking: each one's cohesion and separation over the bonus manager's node,
// where the bonuses' positioning nodes are linked (the search the bonuses run), measured in the same
// run against the same two forces with each bonus's neighbours found by a scan of every other bonus.
// The counters: "frame_us" per frame through the manager's node, and "node_over_allpairs", its time
// over the all-pairs frame's. The bonuses drift in a 60 x 60 field, as a run's loot spreads out.
#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhBonus.h"
#include "game/run/zVhBonusManager.h"
#include "game/run/zVhSteering.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

namespace {

constexpr int kBonuses = 300;
constexpr float kHalfField = 30.0f;

struct zSLoot {
  zCVhBonusManager manager;
  zCVhBonusSettings settings;
  std::vector<zCVhBonus*> bonuses;

  zSLoot() {
    zCVhBonus::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    settings.m_oCohesionDef.m_fRadius = 6.0f;
    settings.m_oSeparationDef.m_fRadius = 2.0f;
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-kHalfField, kHalfField), speed(-3.0f, 3.0f);
    for (int i = 0; i < kBonuses; ++i) {
      zCVhBonus* bonus = settings.CreateBonus(&manager);
      bonus->m_v3Position = zCVec3(place(random), 0.0f, place(random));
      bonus->m_v3Velocity = zCVec3(speed(random), 0.0f, speed(random));
      bonus->Spawn(&manager);
      manager.Add(bonus);
      bonuses.push_back(bonus);
    }
  }

  // Every bonus drifts, wrapping round the field, and its node follows.
  void Move(float dt) {
    for (zCVhBonus* bonus : bonuses) {
      zCVec3 p = bonus->m_v3Position + bonus->m_v3Velocity * dt;
      for (float* c : {&p.m_fX, &p.m_fZ}) {
        if (*c > kHalfField) *c -= 2.0f * kHalfField;
        if (*c < -kHalfField) *c += 2.0f * kHalfField;
      }
      bonus->m_v3Position = p;
      bonus->m_oPositioningNode.m_v3Position = p;
    }
  }

  zCVec3 FlockOverNode() {
    zCVec3 sum, cohesion, separation;
    for (zCVhBonus* bonus : bonuses) {
      zVhCohesionForce(&manager.m_oNode, zCVhBonus::kNodeKind, cohesion, settings.m_oCohesionDef, bonus->m_oPositioningNode);
      zVhSeparationForce(&manager.m_oNode, zCVhBonus::kNodeKind, separation, settings.m_oSeparationDef,
                         bonus->m_oPositioningNode);
      sum += cohesion + separation;
    }
    return sum;
  }

  // The neighbours within the radius, found by looking at every other bonus.
  void Scan(const zCVhBonus& self, zFloat radius, zCVhSteeringNeighbours& out) {
    out.Clear();
    for (zCVhBonus* other : bonuses) {
      if (other != &self && zCVec3::Distance(other->m_v3Position, self.m_v3Position) < radius)
        out.Append(&other->m_oPositioningNode);
    }
  }

  zCVec3 FlockAllPairs() {
    zCVec3 sum;
    zCVhSteeringNeighbours neighbours;
    for (zCVhBonus* bonus : bonuses) {
      Scan(*bonus, settings.m_oCohesionDef.m_fRadius, neighbours);
      sum += zVhSteerCohesion(neighbours, settings.m_oCohesionDef, bonus->m_oPositioningNode);
      Scan(*bonus, settings.m_oSeparationDef.m_fRadius, neighbours);
      sum += zVhSteerSeparation(neighbours, bonus->m_oPositioningNode, settings.m_oSeparationDef);
    }
    return sum;
  }
};

void BM_BonusFlockFrame(benchmark::State& state) {
  zSLoot loot;
  double nodeTime = 0, allPairsTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    loot.Move(1.0f / 60.0f);
    benchmark::DoNotOptimize(loot.FlockOverNode());
    nodeTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    loot.Move(1.0f / 60.0f);
    benchmark::DoNotOptimize(loot.FlockAllPairs());
    allPairsTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_us"] = 1e6 * nodeTime / double(state.iterations());
  state.counters["allpairs_frame_us"] = 1e6 * allPairsTime / double(state.iterations());
  state.counters["node_over_allpairs"] = nodeTime / allPairsTime;
}
BENCHMARK(BM_BonusFlockFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
