// One scene frame of a particle component holding 10,000 living particles with a billboard
// renderer (the impulse countdown, the emitter's update and simulation through the scene's
// updaters), against the same legacy emitter configured by hand and driven directly with one step
// per frame. The counter "component_over_legacy" is component time / direct time, both measured
// in the same run. Drawing is left out: both would submit the same tank to the same renderer.
#include "engine/components/zGoCptParticle.h"

#include "engine/game/zGameScene.h"
#include "engine/game/zPosRotGo.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/particles/zParticlesEmitterLegacy3dObject.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

constexpr zUInt32 kLivingParticles = 10000;

void BuildParticleCptBenchRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),
      Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCQuaternion), Z_META_ANNOUNCE(zCMatrix4), Z_META_ANNOUNCE(zCTexture),
      Z_META_ANNOUNCE(zIShaderParam), Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader), Z_META_ANNOUNCE(zCTriBool), Z_META_ANNOUNCE(zCMaterial), Z_META_ANNOUNCE(zCFloatRamp),
      Z_META_ANNOUNCE(zCColorRamp), Z_META_ANNOUNCE(zCFloatInterval), Z_META_ANNOUNCE(zCParticleTank),
      Z_META_ANNOUNCE(zI3dObject), Z_META_ANNOUNCE(zIRsSettings), Z_META_ANNOUNCE(zIRsRuntime),
      Z_META_ANNOUNCE(zIRsSettingsGroup), Z_META_ANNOUNCE(zI3dParticleEffectorSetting),
      Z_META_ANNOUNCE(zI3dParticleEffector), Z_META_ANNOUNCE(zI3dParticleRendererSetting),
      Z_META_ANNOUNCE(zI3dParticleRenderer), Z_META_ANNOUNCE(zI3dParticleEmitterSetting),
      Z_META_ANNOUNCE(zI3dParticleEmitter), Z_META_ANNOUNCE(zCParticleEmittersSettings),
      Z_META_ANNOUNCE(zCParticleModifiersSettings), Z_META_ANNOUNCE(zCParticleRenderersSettings),
      Z_META_ANNOUNCE(zC3dParticleEffect), Z_META_ANNOUNCE(zC3dParticleEffectSetting),
      Z_META_ANNOUNCE(zI3dBillboardParticleRendererSettings), Z_META_ANNOUNCE(zI3dBillboardParticleRenderer),
      Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLife), Z_META_ANNOUNCE(zC3dParticleEffectorColorRampOld),
      Z_META_ANNOUNCE(zC3dParticleEffectorSizeRampOld), Z_META_ANNOUNCE(zC3dParticleModSizeWithLifeOld),
      Z_META_ANNOUNCE(zCPartHolder3dObject), Z_META_ANNOUNCE(zCParticlesEmitter3dObject),
      Z_META_ANNOUNCE(zCParticlesEmitterLegacy3dObject), Z_META_ANNOUNCE(zIGameAtom),
      Z_META_ANNOUNCE(zIGameComposite), Z_META_ANNOUNCE(zIGameObject), Z_META_ANNOUNCE(zCGameObject),
      Z_META_ANNOUNCE(zCPosRotGo), Z_META_ANNOUNCE(zCGoComponent), Z_META_ANNOUNCE(zIGoPtr),
      Z_META_ANNOUNCE(zCGoCptParticle),
  };
  if (!zbench::BuildRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetMaterialManager());
}

void BM_ParticleComponentFrame(benchmark::State& state) {
  BuildParticleCptBenchRegistry();
  zC3dParticleEffectSetting billboards;
  billboards.m_oRenderSettings.AddSettings(new zI3dBillboardParticleRendererSettings());

  // The component, filled with one long frame and then kept at its count: no particle dies and no
  // new one is born during the run.
  zCGameScene scene;
  zCPosRotGo owner;
  zCGoCptParticle component;
  component.m_bEmitsOnStart = true;
  component.m_fParticlePerSecond = zFloat(kLivingParticles);
  component.m_fLifeMean = 1.0e6f;
  component.m_bSmallerWithLife = true;
  component.m_oParticleSetting.m_oRenderSettings.AddSettings(new zI3dBillboardParticleRendererSettings());
  owner.m_pScene = &scene;
  owner.AddComponent("particles"_zl, &component);
  owner.Register();
  owner.Start();
  const zSTimePair fill{1.0f, 0.0f};
  scene.Update(&fill);
  component.SetParticlePerSecond(0.0f);

  // The same emitter by hand: the record, the four older effectors and the renderer.
  zCBasic3dGraphNode node;
  auto* legacy = new zCParticlesEmitterLegacy3dObject();
  node.AddObject(legacy);
  legacy->m_pFrameNode = &node;
  legacy->AddFadeWithLife();
  legacy->AddColorRampOld(&component.m_oColorRamp, 1.0e6f);
  legacy->AddSizeRampOld(&component.m_oSizeRamp, 1.0e6f);
  legacy->AddSizeWithLife(0.2f, 1.0e6f);
  // As the component leaves it for its default "fade with life" colour mode.
  legacy->m_apOldEffectors[1]->m_bActive = 0;
  legacy->m_oEffect.Attach(billboards);
  zSParticleEmissionNode& record = legacy->AddEmissionNode(zCVec3(0.0f, 5.0f, 0.0f));
  record.m_v3PositionSpread = zCVec3(1.0f, 1.0f, 1.0f);
  legacy->m_oLife = zCFloatInterval(1.0e6f, 1.0e6f);
  legacy->m_oRate = zCFloatInterval(zFloat(kLivingParticles), zFloat(kLivingParticles));
  zStepParticlesEmitter(*legacy, &fill);
  legacy->m_oRate = zCFloatInterval(0.0f, 0.0f);
  if (component.GetEmitter()->GetLivingCount() < kLivingParticles - 1 || legacy->GetLivingCount() < kLivingParticles - 1)
    std::abort();

  const zSTimePair frame{1.0f / 60.0f, 0.0f};
  double componentTime = 0, legacyTime = 0;
  for (auto _ : state) {
    componentTime += zbench::Seconds([&] { scene.Update(&frame); });
    legacyTime += zbench::Seconds([&] { zStepParticlesEmitter(*legacy, &frame); });
    benchmark::DoNotOptimize(component.GetEmitter()->GetParticle(0));
    benchmark::DoNotOptimize(legacy->GetParticle(0));
  }
  owner.Stop();
  owner.Unregister();
  state.counters["component_over_legacy"] = componentTime / legacyTime;
}
BENCHMARK(BM_ParticleComponentFrame);

}  // namespace

BENCHMARK_MAIN();
