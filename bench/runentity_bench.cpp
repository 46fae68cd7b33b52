// A run frame of 2,000 live run entities: each moves and updates, then the run's collision manager
// tests the pairs of its layers and hands the entities their contacts. Measured in the same run
// against the same frame with every pair of the 2,000 bodies tested and handed over alike, the way
// a field without layers would have to. The counters: "frame_us" per layered frame and
// "layers_over_allpairs", layered frame time / all-pairs frame time. Half the entities are neutral
// and half hostile, half of each small: the neutral layers meet the hostile ones, as in a run. The
// run has no scene, so a death queues no switch and the field stays the same from frame to frame.
#include "common/reflection/zMetaClassLister.h"
#include "game/run/zVhRunCollision.h"
#include "game/run/zVhRunEntity.h"
#include "game/run/zVhRunEntityGroup.h"
#include "game/run/zVhRunManager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kEntities = 2000;
constexpr float kHalfField = 200.0f;

class zCBenchGroup : public zCVhRunEntityGroup {
 public:
  explicit zCBenchGroup(zInt32 faction) { m_iFaction = faction; }
};

struct zSField {
  zCVhRunManager run;
  zCVhRunEntitySettings small, big;
  // Destroyed before the run, the groups take their entities out of its collision layers.
  zCBenchGroup neutral{0}, hostile{2};
  std::vector<zCVhRunEntity*> entities;

  zSField() {
    zCVhRunEntity::GetStaticMetaClass();
    zCMetaClassLister::Get().InvokeStaticConstructors();
    big.m_bSmall = false;
    small.m_oCollisionSettings.m_fRadius = 1.0f;
    big.m_oCollisionSettings.m_fRadius = 2.5f;
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-kHalfField, kHalfField), speed(-20.0f, 20.0f);
    for (int i = 0; i < kEntities; ++i) {
      auto* entity = new zCVhRunEntity(i % 2 ? &big : &small);
      zCVhRunEntityGroup& group = (i / 2) % 2 ? hostile : neutral;
      entity->m_pGroup = &group;
      group.AddEntity(entity);
      entity->m_pRunManager = &run;
      entity->m_v3Position = zCVec3(place(random), 0.0f, place(random));
      entity->m_v3Velocity = zCVec3(speed(random), 0.0f, speed(random));
      entity->SwitchState(&zCVhRunEntity::StateAlive);
      entities.push_back(entity);
    }
  }

  // Every entity drifts, wrapping round the field so that its density stays, then updates.
  void Move(const zSTimePair& time) {
    for (zCVhRunEntity* entity : entities) {
      zCVec3 p = entity->m_v3Position + entity->m_v3Velocity * time.m_fDt;
      for (float* c : {&p.m_fX, &p.m_fZ}) {
        if (*c > kHalfField) *c -= 2.0f * kHalfField;
        if (*c < -kHalfField) *c += 2.0f * kHalfField;
      }
      entity->m_v3Position = p;
      entity->Update(time);
    }
  }

  // The alternative without layers: every pair of bodies tested, then the contacts handed over.
  void CollideAllPairs() {
    for (zCVhRunEntity* entity : entities) entity->m_pCollisionEntry->m_aoContacts.SetCount(0);
    for (size_t i = 0; i < entities.size(); ++i) {
      for (size_t j = i + 1; j < entities.size(); ++j)
        zVhCollisionTest(*entities[i]->m_pCollisionEntry, *entities[j]->m_pCollisionEntry);
    }
    for (zCVhRunEntity* entity : entities) {
      if (!entity->m_pCollisionEntry->m_aoContacts.IsEmpty()) zVhCollisionBodyNotify(*entity->m_pCollisionEntry);
    }
  }
};

void BM_RunEntityFrame(benchmark::State& state) {
  zSField field;
  const zSTimePair time{1.0f / 60.0f, 0.0f};
  double layeredTime = 0, allPairsTime = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    field.Move(time);
    field.run.m_oCollisionManager.Update();
    layeredTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    start = std::chrono::steady_clock::now();
    field.Move(time);
    field.CollideAllPairs();
    allPairsTime += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["frame_us"] = 1e6 * layeredTime / double(state.iterations());
  state.counters["allpairs_frame_us"] = 1e6 * allPairsTime / double(state.iterations());
  state.counters["layers_over_allpairs"] = layeredTime / allPairsTime;
}
BENCHMARK(BM_RunEntityFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
