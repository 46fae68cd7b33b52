// The particle tank's Simulate over 100,000 living particles, against the same step written as a
// plain loop over a std::vector<zSParticle> (counter "tank_over_vector": tank time / vector time),
// and the scattered mode against the compact mode over the same particles (counter
// "scattered_over_compact"), all measured in the same run. Lives are long enough that no particle
// dies during the run, so every step touches every record in each of the three.
#include "common/core/zFrameUpdater.h"
#include "engine/particles/zParticleTank.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kParticles = 100000;
constexpr int kSteps = 20;
constexpr zFloat kDt = 1.0f / 60.0f;

zSParticle Particle(int i) {
  zSParticle p;
  p.m_fLife = 1.0e6f;
  p.m_fLifeMax = 1.0e6f;
  p.m_v3Position = zCVec3(zFloat(i % 100), zFloat(i % 37), 0.0f);
  p.m_v3Velocity = zCVec3(1.0f, zFloat(i % 5), -1.0f);
  p.m_fRotationSpeed = 0.5f;
  return p;
}

void FillTank(zCParticleTank& tank, zInt32 memory) {
  tank.m_eMemoryMgmt = memory;
  for (int i = 0; i < kParticles; ++i) tank.m_aParticles[tank.AllocParticle()] = Particle(i);
}

// The compact step as a plain loop: the same death test, the same move of the last living record.
void SimulateVector(std::vector<zSParticle>& particles, size_t& living, zFloat dt) {
  const zFloat limit = dt + 0.0001f;
  for (size_t i = living; i-- > 0;) {
    zSParticle& p = particles[i];
    if (p.m_fLife <= limit) {
      p = particles[living - 1];
      particles[living - 1].m_fLife = 0.0f;
      --living;
      continue;
    }
    p.m_fLife -= dt;
    p.m_v3Position.m_fX += p.m_v3Velocity.m_fX * dt;
    p.m_v3Position.m_fY += p.m_v3Velocity.m_fY * dt;
    p.m_v3Position.m_fZ += p.m_v3Velocity.m_fZ * dt;
    p.m_fRotation += p.m_fRotationSpeed * dt;
  }
}

void BM_ParticleTankSimulate(benchmark::State& state) {
  zCParticleTank compact;
  FillTank(compact, 1);
  zCParticleTank scattered;
  FillTank(scattered, 0);
  std::vector<zSParticle> particles;
  for (int i = 0; i < kParticles; ++i) particles.push_back(Particle(i));
  size_t living = particles.size();
  const zSTimePair step{kDt, 0.0f};

  double tank = 0.0, vector = 0.0, sparse = 0.0;
  for (auto _ : state) {
    tank += zbench::Seconds([&] {
      for (int s = 0; s < kSteps; ++s) compact.Simulate(step);
    });
    vector += zbench::Seconds([&] {
      for (int s = 0; s < kSteps; ++s) SimulateVector(particles, living, kDt);
    });
    sparse += zbench::Seconds([&] {
      for (int s = 0; s < kSteps; ++s) scattered.Simulate(step);
    });
    benchmark::DoNotOptimize(compact.m_aParticles.begin());
    benchmark::DoNotOptimize(particles.data());
    benchmark::DoNotOptimize(scattered.m_aParticles.begin());
  }
  if (compact.m_uLivingParticles != kParticles || scattered.m_uLivingParticles != kParticles || living != size_t(kParticles))
    state.SkipWithError("a particle died: the three runs no longer do the same work");
  state.counters["tank_over_vector"] = tank / vector;
  state.counters["scattered_over_compact"] = sparse / tank;
}

}  // namespace

BENCHMARK(BM_ParticleTankSimulate)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
