// One ratio of the sub-particle renderer's frame, measured in the same run:
// - "subparticle_step_over_plain_matrices": the renderer's step over a tank of 1,000 live particles
//   whose effects all exist (placing, seed checks, parent copies), over a plain loop that writes the
//   same 1,000 world matrices into the same effects.
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zBenchParticleRows.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

namespace {

void BuildSubParticleRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_BENCH_PARTICLE_ROWS,
      Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings), Z_META_ANNOUNCE(zC3dParticleEmitterPoint),
      Z_META_ANNOUNCE(zC3dSubParticleRendererSettings), Z_META_ANNOUNCE(zC3dSubParticleRenderer),
      Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCMatrix4)};
  zbench::BuildRegistry(kRows);
}

void BM_SubParticleStep(benchmark::State& state) {
  constexpr zUInt kParticles = 1000;
  BuildSubParticleRegistry();
  zCSceneGraph scene;
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&scene.m_oRoot);
  zCParticleTank tank;
  tank.m_aParticles.Resize(kParticles);
  for (zUInt i = 0; i < kParticles; ++i) {
    zSParticle& p = tank.m_aParticles[i];
    p.m_fLife = 1.0f;
    p.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
    p.m_uRandom = zUInt32(i + 1);
    p.m_v3Position = zCVec3(zFloat(i % 40), zFloat(i / 40), 0.0f);
  }
  // The sub-effect emits from a point, so that each placement reaches one emitter runtime.
  zC3dParticleEmitterPointSettings point;
  zC3dSubParticleRendererSettings settings;
  settings.m_oParticleSetting.m_oEmitSettings.AddSettings(&point);
  zC3dSubParticleRenderer renderer;
  renderer.m_pSettings = &settings;
  renderer.Step(node, tank);  // every effect made and started once

  double step = 0, plain = 0;
  for (auto _ : state) {
    step += zbench::Seconds([&] {
      renderer.Step(node, tank);
      benchmark::DoNotOptimize(renderer.m_apHolders.begin());
    });
    plain += zbench::Seconds([&] {
      for (zUInt i = 0; i < kParticles; ++i) {
        zCMatrix4 place = zCMatrix4::Identity;
        place.SetRow(3, tank.m_aParticles[i].m_v3Position);
        renderer.m_apHolders[i]->m_oEffect.SetWorldMatrix(place);
      }
      benchmark::DoNotOptimize(renderer.m_apHolders.begin());
    });
  }
  state.counters["subparticle_step_over_plain_matrices"] = plain > 0 ? step / plain : 0;
  state.SetItemsProcessed(state.iterations() * zInt64(kParticles));
  renderer.Deactivate();
  delete node;
}
BENCHMARK(BM_SubParticleStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
