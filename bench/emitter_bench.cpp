// 200 frames of an emitter firing 50 spheres a frame that live 1 s, at 60 frames a second, into a
// physic engine: the emitter's pool (retired spheres disabled and reused, registered once) against
// the same load made with a fresh new/delete sphere per emission, registered on emission and removed
// when its life is over. The engine's own step is left out: it is the same work for both. The
// counter "pool_over_fresh" is pool time / fresh time, both measured in the same run.
#include "engine/scene/zPhysicEmitter.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kFrames = 200;
constexpr int kPerFrame = 50;
constexpr zFloat kDt = 1.0f / 60.0f;

zCVec3 Muzzle(int frame, int shot) { return zCVec3(zFloat(shot), 1.0f, zFloat(frame) * 0.1f); }
zCVec3 Velocity(int shot) { return zCVec3(0.0f, 5.0f, zFloat(shot % 7)); }

void RunPooled() {
  zCPhysicEngine engine;
  zCPhysicEmitter emitter;
  emitter.m_fLifeDuration = 1.0f;
  emitter.m_pEngine = &engine;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int shot = 0; shot < kPerFrame; ++shot) benchmark::DoNotOptimize(emitter.Emit(Muzzle(frame, shot), Velocity(shot)));
    emitter.Update(zSTimePair{kDt, zFloat(frame) * kDt});
  }
  emitter.Clear();
}

// What an emitter without a pool does: every emission makes and registers a sphere, every end of
// life unregisters and frees it.
void RunFresh() {
  zCPhysicEngine engine;
  zCPhysicEmitter settings;
  std::vector<zCPooledSphere*> live;
  for (int frame = 0; frame < kFrames; ++frame) {
    for (int shot = 0; shot < kPerFrame; ++shot) {
      auto* sphere = new zCPooledSphere();
      sphere->m_oSurface = settings.m_oSurface;
      sphere->m_cImColor = settings.m_cImColor;
      sphere->m_pGroup = &settings;
      sphere->m_fRadius = settings.m_fRadius;
      sphere->SetPosition(Muzzle(frame, shot));
      sphere->SetVelocity(Velocity(shot));
      engine.AddDynamicObject(sphere);
      sphere->m_fLifeLeft = 1.0f;
      live.push_back(sphere);
    }
    for (size_t i = live.size(); i-- > 0;) {
      zCPooledSphere* sphere = live[i];
      if (sphere->m_fLifeLeft > 0.0f) {
        sphere->m_fLifeLeft -= kDt;
        continue;
      }
      engine.RemoveDynamicObject(sphere);
      delete sphere;
      live.erase(live.begin() + std::ptrdiff_t(i));
    }
  }
  for (zCPooledSphere* sphere : live) {
    engine.RemoveDynamicObject(sphere);
    delete sphere;
  }
}

void BM_EmitterPoolAgainstFreshSpheres(benchmark::State& state) {
  double pooled = 0.0, fresh = 0.0;
  for (auto _ : state) {
    pooled += zbench::Seconds(RunPooled);
    fresh += zbench::Seconds(RunFresh);
  }
  state.counters["pool_over_fresh"] = pooled / fresh;
}

}  // namespace

BENCHMARK(BM_EmitterPoolAgainstFreshSpheres)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
