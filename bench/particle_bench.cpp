// The particle tank's Simulate over 100,000 living particles, against the same step written as a
// plain loop over a std::vector<zSParticle> (counter "tank_over_vector": tank time / vector time),
// and the scattered mode against the compact mode over the same particles (counter
// "scattered_over_compact"), all measured in the same run. Lives are long enough that no particle
// dies during the run, so every step touches every record in each of the three.
//
// 100,000 emissions of the point and sphere emitters through EmitBurst against a plain loop with the
// same draws (counters "point_burst_over_loop", "sphere_burst_over_loop").
//
// The mesh spawner's Render over 5,000 particles (turned along the velocity, spun, scaled and
// feeding its colour to a shader parameter) against the same instance matrices and boxes computed
// in a plain loop (counter "mesh_render_over_loop"): what the renderer's bookkeeping and its draw
// items cost on top of the arithmetic.
//
// One frame of a 10,000-particle billboard renderer at 640 x 360 through the view layer, the GL
// module's DrawItem and DrawParticles, against the same camera-facing quads drawn with raw GL calls
// (counter "billboard_over_raw_gl", the ratio of frame times). Needs a window (Xvfb).
//
// One frame of a particle effect over 10,000 particles (automatic emission, four effectors: force
// field, colour ramp, size ramp, fade with life; then the tank's step) against the same arithmetic
// as one hand-written loop over a std::vector<zSParticle> (counter "effect_over_loop").
#include "common/core/zFrameUpdater.h"
#include "common/math/zRandom.h"
#include "common/files/zArchive.h"
#include "common/files/zFiles.h"
#include "engine/particles/zMeshParticleRenderer.h"
#include "engine/particles/zParticleEffectors.h"
#include "engine/particles/zParticleRenderers.h"
#include "engine/render/zMesh.h"
#include "engine/render/zMeshBuffer.h"
#include "engine/render/zRenderItem.h"
#include "engine/render/zRenderLayer.h"
#include "engine/render/zRenderTarget.h"
#include "engine/render/zShader.h"
#include "engine/scene3d/zCamera.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSceneGraph.h"
#include "zBenchGlModule.h"
#include "engine/particles/zParticleEmitterKinds.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "zBenchParticleRows.h"
#include "zBenchRegistry.h"
#include "zBenchTime.h"

#include <GL/glew.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

constexpr int kParticles = 100000;
// Each timed sample runs 20 steps, so one sample covers 20 x 100,000 = 2,000,000 record updates
// and the cost of reading the clock is lost in it.
constexpr int kSteps = 20;
constexpr zFloat kDt = 1.0f / 60.0f;

zSParticle Particle(int i) {
  zSParticle p;
  // At 1.0e6 neighbouring float values lie 0.0625 apart, so taking 1/60 (0.0167) away rounds back
  // to the same number. The life therefore stays put however many iterations run. A much shorter
  // life would really count down and could end the run with an error.
  p.m_fLife = 1.0e6f;
  p.m_fLifeMax = 1.0e6f;
  p.m_v3Position = zCVec3(zFloat(i % 100), zFloat(i % 37), 0.0f);
  p.m_v3Velocity = zCVec3(1.0f, zFloat(i % 5), -1.0f);
  p.m_fRotationSpeed = 0.5f;
  return p;
}

void FillTank(zCParticleTank& tank, zInt32 memory) {
  // The mode is set before the first AllocParticle, so all records are allocated under it. The
  // callers pass 1 for the compact tank and 0 for the scattered one.
  tank.m_eMemoryMgmt = memory;
  for (int i = 0; i < kParticles; ++i) tank.m_aParticles[tank.AllocParticle()] = Particle(i);
}

// The tank's step of one living record.
void AgeAndMove(zSParticle& p, zFloat dt) {
  // The caller tests for death first; this only ages and moves. The position uses the velocity as
  // it stands, so a caller that applies a force must do that before calling.
  p.m_fLife -= dt;
  p.m_v3Position.m_fX += p.m_v3Velocity.m_fX * dt;
  p.m_v3Position.m_fY += p.m_v3Velocity.m_fY * dt;
  p.m_v3Position.m_fZ += p.m_v3Velocity.m_fZ * dt;
  p.m_fRotation += p.m_fRotationSpeed * dt;
}

// The compact step as a plain loop: the same death test, the same move of the last living record.
void SimulateVector(std::vector<zSParticle>& particles, size_t& living, zFloat dt) {
  // A particle with no more than this much life left dies in this step and is not moved again.
  // With a dt of 1/60 the limit is about 0.01677.
  const zFloat limit = dt + 0.0001f;
  // Walking down from the end makes the swap below correct: the last living record has already
  // been stepped when it fills a hole. With 5 living and a death at index 2, record 4 is copied to
  // 2 and needs no second visit. Walking upwards, it would miss its step.
  for (size_t i = living; i-- > 0;) {
    zSParticle& p = particles[i];
    if (p.m_fLife <= limit) {
      p = particles[living - 1];
      // The copy must come first, as this line wipes its source. If the dying particle is itself
      // the last living one, it is copied onto itself and then cleared, which is still right.
      particles[living - 1].m_fLife = 0.0f;
      --living;
      continue;
    }
    AgeAndMove(p, dt);
  }
}

// All three variants start from the same Particle(i) records and are timed in turn within each
// iteration, so a slow spell of the machine tends to fall on all of them rather than on one side
// of a ratio.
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
    // The results are never read otherwise, so these calls keep the compiler from dropping the
    // work that produced them.
    benchmark::DoNotOptimize(compact.m_aParticles.begin());
    benchmark::DoNotOptimize(particles.data());
    benchmark::DoNotOptimize(scattered.m_aParticles.begin());
  }
  // The living counts are what makes the ratios comparable: a death would leave fewer records to
  // step in later rounds. The check runs once, after the loop, so it costs no measured time.
  if (compact.m_uLivingParticles != kParticles || scattered.m_uLivingParticles != kParticles || living != size_t(kParticles))
    state.SkipWithError("a particle died: the three runs no longer do the same work");
  state.counters["tank_over_vector"] = tank / vector;
  state.counters["scattered_over_compact"] = sparse / tank;
}

// An emitter that emits automatically at a rate of 0: the frame pays for the emission test only.
class BenchEmitter : public zI3dParticleEmitter {
  Z_REFLECT_OBJECT(BenchEmitter, zI3dParticleEmitter, 0x7E5D0002, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // Returning null means no record was produced, so the tank keeps exactly the particles that the
  // benchmark puts in.
  zSParticle* Emit(zCParticlesEmitter3dObject&) override { return nullptr; }
  void GetBounds(zCBox3&) const override {}
};

class BenchEmitterSettings : public zI3dParticleEmitterSetting {
  Z_REFLECT_OBJECT(BenchEmitterSettings, zI3dParticleEmitterSetting, 0x7E5D0001, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // Ties the settings to their runtime class. Both classes have a row in BuildParticleRegistry,
  // and a new pair needs its rows there too.
  zCMetaClass* GetRuntimeMetaClass() const override { return BenchEmitter::GetStaticMetaClass(); }
};

// One registry for the process, with the classes of every benchmark here.
void BuildParticleRegistry() {
  // Several benchmarks call this function in the same process. The three manager attributes below
  // are added only on a call where BuildRegistry returns true.
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_BENCH_PARTICLE_ROWS,
      Z_META_ANNOUNCE(zC3dParticleEffectorForceFieldSettings), Z_META_ANNOUNCE(zC3dParticleEffectorForceField),
      Z_META_ANNOUNCE(zC3dParticleEffectorColorRampSettings), Z_META_ANNOUNCE(zC3dParticleEffectorColorRamp),
      Z_META_ANNOUNCE(zC3dParticleEffectorSizeRampSettings), Z_META_ANNOUNCE(zC3dParticleEffectorSizeRamp),
      Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLifeSettings), Z_META_ANNOUNCE(zC3dParticleEffectorFadeWithLife),
      Z_META_ANNOUNCE(BenchEmitterSettings), Z_META_ANNOUNCE(BenchEmitter),
      Z_META_ANNOUNCE(zC3dParticleEmitterPointSettings), Z_META_ANNOUNCE(zC3dParticleEmitterPoint),
      Z_META_ANNOUNCE(zC3dParticleEmitterSphereSettings), Z_META_ANNOUNCE(zC3dParticleEmitterSphere),
      Z_META_ANNOUNCE(zCVec2), Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCBox3), Z_META_ANNOUNCE(zCMatrix4),
      Z_META_ANNOUNCE(zSVertex), Z_META_ANNOUNCE(zSTriangle), Z_META_ANNOUNCE(zSTriangleMesh),
      Z_META_ANNOUNCE(zCTexture), Z_META_ANNOUNCE(zIShaderParam), Z_META_ANNOUNCE(zCFloatShaderParam),
      Z_META_ANNOUNCE(zCVec4ShaderParam), Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),
      Z_META_ANNOUNCE(zCShader), Z_META_ANNOUNCE(zCTriBool), Z_META_ANNOUNCE(zCMaterial),
      Z_META_ANNOUNCE(zCRenderTarget), Z_META_ANNOUNCE(zCGfxView), Z_META_ANNOUNCE(zIRenderModule),
      Z_META_ANNOUNCE(zCGlRenderModule), Z_META_ANNOUNCE(zCMeshBuffer), Z_META_ANNOUNCE(zCMesh),
      Z_META_ANNOUNCE(zCGeometry), Z_META_ANNOUNCE(zI3dBillboardParticleRendererSettings),
      Z_META_ANNOUNCE(zI3dBillboardParticleRenderer), Z_META_ANNOUNCE(zI3dMeshParticleRendererSettings),
      Z_META_ANNOUNCE(zI3dMeshParticleRenderer)};
  if (!zbench::BuildRegistry(kRows)) return;
  zAddResourceManagerAttribute(zGetShaderManager());
  zAddResourceManagerAttribute(zGetGeometryManager());
  zAddResourceManagerAttribute(zGetMaterialManager());
}

constexpr int kEffectParticles = 10000;

// The four effectors and the step, fused: what the effect's frame computes for each particle.
void FrameVector(std::vector<zSParticle>& particles, const zCVec3& force, const zCFloatRamp& power,
                 const zCColorRamp& colours, const zCFloatRamp& sizes, zFloat dt) {
  // Force times dt is the same for all particles, so it is worked out once; only the ramp's power
  // differs with age.
  const zCVec3 forceDt = force * dt;
  const zFloat limit = dt + 0.0001f;
  for (zSParticle& p : particles) {
    // Age runs from 0 at full life to 1 at death: a life of 2 out of 8 gives 0.75. The division
    // needs a nonzero m_fLifeMax, which Particle sets.
    const zFloat age = 1.0f - p.m_fLife / p.m_fLifeMax;
    // The velocity changes before AgeAndMove uses it, so this frame's force already counts in this
    // frame's move. The effect side keeps the same order, with Apply before Simulate.
    p.m_v3Velocity += forceDt * power.GetValue(age);
    p.m_cColor = colours.GetValue(age);
    const zFloat s = sizes.GetValue(age) * p.m_fSizeFactor;
    p.m_v2Size = zCVec2(s, s);
    // This must follow the colour ramp, which writes the whole colour including alpha. In the
    // other order the ramp would overwrite the fade. The fade effector is likewise added last in
    // BM_ParticleEffectFrame.
    p.m_cColor.m_fA = p.m_fLife / p.m_fLifeMax;
    if (p.m_fLife <= limit) continue;  // never taken: no particle dies during the run
    AgeAndMove(p, dt);
  }
}

void BM_ParticleEffectFrame(benchmark::State& state) {
  BuildParticleRegistry();

  zC3dParticleEffectSetting settings;
  BenchEmitterSettings emitter;
  emitter.m_fEmissionRate = 0.0f;
  settings.m_oEmitSettings.AddSettings(&emitter);
  zC3dParticleEffectorForceFieldSettings field;
  field.m_v3Force = zCVec3(0.0f, -9.8f, 0.0f);
  field.m_oForcePowerOverTime.SetKey(1.0f, 0.5f);
  // The pointer returned by AddSettings is kept, and FrameVector reads its force and ramps through
  // it. Both sides then work from the settings held by the group, whatever its relation to the
  // local object.
  auto* pField = static_cast<zC3dParticleEffectorForceFieldSettings*>(settings.m_oEffectorSettings.AddSettings(&field));
  zC3dParticleEffectorColorRampSettings colour;
  auto* pColour = static_cast<zC3dParticleEffectorColorRampSettings*>(settings.m_oEffectorSettings.AddSettings(&colour));
  zC3dParticleEffectorSizeRampSettings size;
  size.m_oSizeOverTime.SetKey(1.0f, 3.0f);
  auto* pSize = static_cast<zC3dParticleEffectorSizeRampSettings*>(settings.m_oEffectorSettings.AddSettings(&size));
  zC3dParticleEffectorFadeWithLifeSettings fade;
  settings.m_oEffectorSettings.AddSettings(&fade);

  zCParticlesEmitter3dObject object;
  // The effect is attached only after the emitter and all four effectors have been added to the
  // settings.
  object.m_oEffect.Attach(settings);
  object.SetEmitting(true);
  zCParticleTank& tank = object.GetTank();
  std::vector<zSParticle> particles;
  for (int i = 0; i < kEffectParticles; ++i) {
    // Both sides get the same record for the same i, written straight into the tank because the
    // emitter produces none.
    tank.m_aParticles[tank.AllocParticle()] = Particle(i);
    particles.push_back(Particle(i));
  }
  const zSTimePair step{kDt, 0.0f};
  const zSParticleUpdateContext context{step, nullptr, nullptr};

  double effect = 0.0, loop = 0.0;
  for (auto _ : state) {
    effect += zbench::Seconds([&] {
      for (int s = 0; s < kSteps; ++s) {
        // The effect makes separate calls for emission, effectors and step, where FrameVector does
        // everything for one particle before going to the next. That difference in passes is part
        // of what the ratio shows.
        object.m_oEffect.EmitAuto(zSParticleEmitRequest{&step, {}}, object);
        object.m_oEffect.Apply(tank, context);
        tank.Simulate(step);
      }
    });
    loop += zbench::Seconds([&] {
      for (int s = 0; s < kSteps; ++s)
        FrameVector(particles, pField->m_v3Force, pField->m_oForcePowerOverTime, pColour->m_oColorOverTime,
                    pSize->m_oSizeOverTime, kDt);
    });
    benchmark::DoNotOptimize(tank.m_aParticles.begin());
    benchmark::DoNotOptimize(particles.data());
  }
  // Only the tank is checked: FrameVector never removes a record, so its vector keeps its size.
  if (tank.m_uLivingParticles != kEffectParticles)
    state.SkipWithError("a particle died: the two runs no longer do the same work");
  state.counters["effect_over_loop"] = effect / loop;
}


// 100,000 emissions of the point and of the sphere kind through EmitBurst (two bursts: one call
// emits at most 65,536) into the object's tank, against the same records filled by a plain loop
// over a std::vector<zSParticle> with the same draws (counters "point_burst_over_loop" and
// "sphere_burst_over_loop"): the cost of the emission path.
constexpr int kEmissions = 100000;
// Half of the emissions, 50,000, stays under the limit of one call. BurstSeconds makes exactly two
// calls to match, so raising kEmissions above 131,072 needs more calls there as well.
constexpr zUInt32 kBurst = kEmissions / 2;

// The fields every kind writes after the position and velocity.
void FinishLoopParticle(zSParticle& p, zCRandom& life, const zI3dParticleEmitterSetting& s) {
  p.m_v3Axis1 = zCVec3();
  p.m_v3Axis2 = zCVec3();
  p.m_cColor = zCColor(1.0f, 1.0f, 1.0f, 1.0f);
  p.m_v2Size = zCVec2(0.5f, 0.5f);
  p.m_v2Extra = zCVec2();
  p.m_fUvSlide = 0.0f;
  // The two rotation draws come from zRandBias, not from the life generator. A draw of 0 gives
  // minus the bias, 0.5 gives 0 and 1 gives plus the bias; the speed below is spread the same way
  // around its mean.
  const zFloat r1 = zRandBias();
  p.m_fRotation = s.m_fRotBias * r1 * 2.0f - s.m_fRotBias;
  const zFloat r2 = zRandBias();
  p.m_fRotationSpeed = s.m_fRotSpeedBias * r2 * 2.0f + s.m_fRotSpeedMean - s.m_fRotSpeedBias;
  // This is the last draw from the life generator for a particle. Moving it would shift the
  // numbers that the other fields get.
  p.m_uRandom = life.NextInt();
}

zFloat LoopLife(zCRandom& life, const zI3dParticleEmitterSetting& s) {
  // Maps a unit draw onto the life interval: with 2 to 4 and a draw of 0.25 the life is 2.5. An
  // interval with equal ends gives that value but still uses up one draw.
  return life.NextUnit() * (s.m_oLifeTime.m_fMax - s.m_oLifeTime.m_fMin) + s.m_oLifeTime.m_fMin;
}

zCVec3 LoopSymmetric(zCRandom& random) {
  // The draws go z, y, x, and the locals pin that order. Drawing inside the return list would hand
  // the same numbers to other axes.
  const zFloat z = random.NextRange(-1.0f, 1.0f);
  const zFloat y = random.NextRange(-1.0f, 1.0f);
  return {random.NextRange(-1.0f, 1.0f), y, z};
}

void PointLoop(std::vector<zSParticle>& particles, zCRandom& life, zCRandom& position, const zCMatrix4& m,
               const zI3dParticleEmitterSetting& s) {
  for (zSParticle& p : particles) {
    p.m_fLife = p.m_fLifeMax = LoopLife(life, s);
    // The offset is used unscaled because BM_PointEmitterBurst sets the random radius to 1;
    // another radius there needs a factor here.
    zCMatrix4::TransformPoint(p.m_v3Position, LoopSymmetric(position), m);
    // Turns a unit draw into the range -1 to 1, which matches the speed bias of 1 on each axis set
    // by the benchmark. Speeds draw from the life generator and positions from their own, so one
    // particle takes five draws from the first and three from the second.
    const zFloat z = 2.0f * life.NextUnit() - 1.0f;
    const zFloat y = 2.0f * life.NextUnit() - 1.0f;
    const zCVec3 speed(2.0f * life.NextUnit() - 1.0f, y, z);
    // A velocity goes through TransformDirection, not TransformPoint, since the matrix's offset of
    // (1, 2, 3) must not be added to it.
    zCMatrix4::TransformDirection(p.m_v3Velocity, speed, m);
    FinishLoopParticle(p, life, s);
  }
}

void SphereLoop(std::vector<zSParticle>& particles, zCRandom& life, zCRandom& position, const zCMatrix4& m,
                const zI3dParticleEmitterSetting& s) {
  for (zSParticle& p : particles) {
    p.m_fLife = p.m_fLifeMax = LoopLife(life, s);
    zCVec3 d = LoopSymmetric(position);
    // Normalizing moves the drawn point from the cube onto the unit sphere; the same vector then
    // serves as the outward direction for the speed.
    d.Normalize();
    zCMatrix4::TransformPoint(p.m_v3Position, d, m);
    // The factors 1, 0.5 and 0.25 are the m_v3Speed of BM_SphereEmitterBurst written out, so both
    // places must change together. The first scales the outward direction, the second the sideways
    // vector (z, 0, -x), which is at right angles to it, and the third its y part. For d = (1, 0,
    // 0) the speed is (1, 0, -0.5).
    const zCVec3 speed(d.m_fX + 0.5f * d.m_fZ, d.m_fY + 0.25f * d.m_fY, d.m_fZ - 0.5f * d.m_fX);
    zCMatrix4::TransformDirection(p.m_v3Velocity, speed, m);
    FinishLoopParticle(p, life, s);
  }
}

double BurstSeconds(zI3dParticleEmitter& runtime, zCParticlesEmitter3dObject& object) {
  zCParticleTank& tank = object.GetTank();
  return zbench::Seconds([&] {
    // The records stay allocated: every round refills the same ones, as the loop does.
    tank.m_uLivingParticles = 0;
    // Each call emits m_uEmissionBatch particles, set to kBurst by EmitterBurstBench, so the two
    // fill the tank to 100,000.
    runtime.EmitBurst(object, {});
    runtime.EmitBurst(object, {});
  });
}

template <class Runtime, class Settings>
void EmitterBurstBench(benchmark::State& state, Settings& settings,
                       void (*loop)(std::vector<zSParticle>&, zCRandom&, zCRandom&, const zCMatrix4&,
                                    const zI3dParticleEmitterSetting&),
                       const char* counter) {
  BuildParticleRegistry();
  settings.m_uEmissionBatch = kBurst;
  Runtime runtime;
  // The runtime is driven directly, without an effect to attach it, so its settings and world
  // matrix are filled in by hand. The settings belong to the calling benchmark and outlive the
  // runtime.
  runtime.m_pSettings = &settings;
  zCMatrix4 m = zCMatrix4::Identity;
  m.SetRow(3, zCVec3(1.0f, 2.0f, 3.0f));
  runtime.m_oWorldMatrix = m;
  zCParticlesEmitter3dObject object;
  std::vector<zSParticle> particles(kEmissions);
  // The generators live outside the loop, so each round carries on the streams instead of starting
  // them again.
  zCRandom life, position;

  double burst = 0.0, plain = 0.0;
  for (auto _ : state) {
    burst += BurstSeconds(runtime, object);
    plain += zbench::Seconds([&] { loop(particles, life, position, m, settings); });
    benchmark::DoNotOptimize(object.GetTank().m_aParticles.begin());
    benchmark::DoNotOptimize(particles.data());
  }
  // BurstSeconds resets the count at each round, so this checks the last round alone: two full
  // bursts must have fitted.
  if (object.GetTank().m_uLivingParticles != zUInt32(kEmissions))
    state.SkipWithError("the bursts did not emit every particle: the two runs no longer do the same work");
  state.counters[counter] = burst / plain;
}

void BM_PointEmitterBurst(benchmark::State& state) {
  zC3dParticleEmitterPointSettings settings;
  settings.m_fRandomRadius = 1.0f;
  settings.m_v3SpeedBias = zCVec3(1.0f, 1.0f, 1.0f);
  EmitterBurstBench<zC3dParticleEmitterPoint>(state, settings, &PointLoop, "point_burst_over_loop");
}

void BM_SphereEmitterBurst(benchmark::State& state) {
  zC3dParticleEmitterSphereSettings settings;
  settings.m_v3Speed = zCVec3(1.0f, 0.5f, 0.25f);
  EmitterBurstBench<zC3dParticleEmitterSphere>(state, settings, &SphereLoop, "sphere_burst_over_loop");
}

constexpr int kMeshParticles = 5000;

// Draw items are counted and dropped: the benchmark measures what the renderer does to make them.
class CountingLayer : public zCViewRenderLayer {
 public:
  // Reading one matrix element and adding it up makes each item's data count as used, at almost no
  // cost. Returning true reports the item as accepted.
  bool SubmitObject(const zSRenderItem& item, zSRenderRegistration*) override {
    m_fSum += item.m_mWorld.value[12];
    ++m_uItems;
    return true;
  }
  zFloat m_fSum = 0.0f;
  zUInt32 m_uItems = 0;
};

void BM_MeshRendererRender(benchmark::State& state) {
  BuildParticleRegistry();
  zI3dMeshParticleRendererSettings settings;
  settings.m_bOrientWithSpeed = true;
  settings.m_bScaleWithSize = true;
  settings.UiSetMapColorToShader("u_Color"_zl);
  settings.m_rGeometry.Set(">DYN"_zl, zEmptyViewA);
  settings.m_rGeometry.Bind();
  zCGeometry& geometry = *settings.m_rGeometry.Peek();
  zCResourceHandle& meshHandle = geometry.m_vMeshes.AppendDefault();
  zGetMesh(meshHandle, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMesh::GetStaticMetaClass()), 0);
  zCMesh& mesh = *zMeshOf(meshHandle);
  zGetMeshBuffer(mesh.m_hMeshBuffer, zCResourceRef(">DYN"_zl, zEmptyViewA, zCMeshBuffer::GetStaticMetaClass()), 0);
  // The bounds are given by hand as a cube of side 1 around the origin. The plain loop transforms
  // this same box for each particle.
  geometry.m_oBox = zCBox3(-0.5f, -0.5f, -0.5f, 0.5f, 0.5f, 0.5f);

  zI3dMeshParticleRenderer renderer;
  renderer.m_pSettings = &settings;
  zCBasic3dGraphNode node;
  auto* holder = new zCParticlesEmitter3dObject();
  node.AddObject(holder);
  std::vector<zSParticle> particles;
  for (int i = 0; i < kMeshParticles; ++i) {
    zSParticle p = Particle(i);
    // Each particle gets its own angle, so no two neighbours share a rotation. Nothing simulates
    // the tank here, so the records and their copies in the vector stay equal for the whole run.
    p.m_fRotation = 0.01f * zFloat(i);
    p.m_v2Size = zCVec2(1.5f, 1.5f);
    holder->GetTank().m_aParticles[holder->AllocParticle()] = p;
    particles.push_back(p);
  }
  // The outputs are sized before timing, so the plain loop measures arithmetic and memory writes
  // but no allocation.
  std::vector<zCMatrix4> matrices(particles.size());
  std::vector<zCBox3> boxes(particles.size());
  CountingLayer layer;

  double render = 0.0, plain = 0.0;
  for (auto _ : state) {
    render += zbench::Seconds([&] { renderer.Render(layer, node, *holder); });
    plain += zbench::Seconds([&] {
      for (size_t i = 0; i < particles.size(); ++i) {
        // This is the renderer's own static function, so a change to the matrix arithmetic reaches
        // the plain loop as well and the ratio keeps showing only the extra work.
        zI3dMeshParticleRenderer::ComputeInstanceMatrix(settings, particles[i], node.GetWorldMatrix(), matrices[i]);
        zCBox3::Transform(matrices[i], geometry.m_oBox, boxes[i]);
      }
    });
    benchmark::DoNotOptimize(layer.m_fSum);
    benchmark::DoNotOptimize(matrices.data());
    benchmark::DoNotOptimize(boxes.data());
  }
  // The layer counts over the whole run: 5,000 particles in 100 iterations must give 500,000
  // items. The second test requires one colour parameter per particle.
  if (layer.m_uItems != zUInt32(kMeshParticles) * zUInt32(state.iterations()) ||
      renderer.m_apColorParams.GetCount() != zUInt(kMeshParticles))
    state.SkipWithError("the renderer did not draw every particle with its colour: the runs differ");
  state.counters["mesh_render_over_loop"] = render / plain;
  settings.m_rGeometry.Release();
}

constexpr int kBillboardParticles = 10000;
constexpr int kFrameWidth = 640;
constexpr int kFrameHeight = 360;

void BM_BillboardFrame(benchmark::State& state) {
  BuildParticleRegistry();
  // The data root is set before the archive folders are scanned, and both are done before the
  // window opens.
  zSetDataRoot(zCStringView::FromSz(ZBENCH_DATA_ROOT));
  zScanArchiveFolders(zEmptyViewA);
  zbench::GlModuleWindow window(kFrameWidth, kFrameHeight);
  if (!window.IsOpen(state)) return;
  zCGfxView* view = window.m_engine.GetMainView();
  if (!view) {
    state.SkipWithError("the window has no main view");
    return;
  }
  zCSceneGraph scene;
  zCCamera camera;
  camera.m_v3Position = zCVec3(0.0f, 0.0f, 10.0f);
  camera.LookAt(zCVec3(0.0f, 0.0f, 0.0f), true);
  camera.m_fNear = 1.0f;
  camera.m_fFar = 100.0f;
  // The layer is built with placement new in memory from zAlloc and handed to the view's layers;
  // nothing in this function frees it. It keeps plain pointers to the local scene and camera.
  auto* layer = ::new (zAlloc(sizeof(zCViewRenderLayer))) zCViewRenderLayer();
  layer->m_sName = "scene"_zl;
  // The additive pass is the counterpart of the GL_ONE, GL_ONE blend in rawFrame; changing one
  // without the other would compare different drawing.
  layer->AddAdditivePass();
  layer->m_pScene = &scene;
  layer->m_pCamera = &camera;
  layer->m_bUseOwnClearColor = 1;
  view->m_pLayers->AddLayer(layer);
  view->m_pLayers->SortLayers();

  zC3dParticleEffectSetting settings;
  zI3dBillboardParticleRendererSettings billboard;
  settings.m_oRenderSettings.AddSettings(&billboard);
  auto* node = new zCBasic3dGraphNode();
  node->AttachTo(&scene.m_oRoot);
  auto* object = new zCParticlesEmitter3dObject();
  object->m_oEffect.Attach(settings);
  node->AddObject(object);
  zCResourceHandle texture;
  zCreateTexture(texture, zCUInt2(1, 1), zTEXTURE_UI_FLAGS);
  zCTexture& white = *zTextureOf(texture);
  white.Lock();
  // With all four bytes at 255 the pixel is opaque white in any channel order, and white leaves
  // the particle colours unchanged.
  const zUInt32 opaqueWhite = 0xFFFFFFFFu;
  std::memcpy(white.LockPixels(), &opaqueWhite, 4);
  white.Unlock();
  white.EnsureDeviceObject();
  object->SetTexture(texture);
  zCParticleTank& tank = object->GetTank();
  for (int i = 0; i < kBillboardParticles; ++i) {
    zSParticle p = Particle(i);
    // The particles form a grid of 100 by 100, x from -4 to 3.92 and y from -2.5 to 2.45. Particle
    // 5050 falls on (0, 0), where the camera looks, so the middle of the picture is covered for
    // the pixel test below.
    p.m_v3Position = zCVec3(zFloat(i % 100) * 0.08f - 4.0f, zFloat(i / 100) * 0.05f - 2.5f, 0.0f);
    p.m_v2Size = zCVec2(0.05f, 0.05f);
    // The colour is dim because neighbours overlap and add up: the quads are 0.1 wide but stand
    // 0.08 and 0.05 apart.
    p.m_cColor = zCColor(0.1f, 0.1f, 0.1f, 1.0f);
    tank.m_aParticles[object->AllocParticle()] = p;
  }
  // The records were written directly and no update runs in this benchmark, so bounds and
  // transforms are brought up to date by hand before the first frame.
  object->UpdateBounds();
  scene.m_oRoot.UpdateTransforms(false);

  const auto moduleFrame = [&] {
    zRenderViewLayers(*view->m_pLayers, *view);
    // Waits until the drawing is complete. Without it the timer would mostly measure how fast
    // commands are queued, and the leftover work could spill into the other side's time.
    glFinish();
  };
  // The raw way: the same view, the same blend, one quad per particle facing the camera.
  zCMatrix4 viewProjection;
  // Worked out once, since the camera does not move during the run.
  camera.GetViewProjection(kFrameWidth, kFrameHeight, viewProjection);
  // The camera sits on the z axis and looks at the origin, so quads spanned by x and y face it. A
  // camera off that axis would need its own right and up vectors here.
  const zCVec3 right(1.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
  const auto rawFrame = [&] {
    glViewport(0, 0, kFrameWidth, kFrameHeight);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // The raw side uses the fixed pipeline, so a program left bound by the module's frame has to
    // be unbound first.
    glUseProgram(0);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(viewProjection.value);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glDepthMask(GL_FALSE);
    glBegin(GL_QUADS);
    for (zUInt i = 0; i < tank.m_uLivingParticles; ++i) {
      const zSParticle& p = tank.m_aParticles[i];
      const zCVec3 side = right * p.m_v2Size.m_fX, top = up * p.m_v2Size.m_fY;
      // The corners go round the quad in order, as GL_QUADS needs; a zigzag order would cross its
      // edges.
      const zCVec3 corners[4] = {p.m_v3Position - side - top, p.m_v3Position + side - top, p.m_v3Position + side + top,
                                 p.m_v3Position - side + top};
      static constexpr zFloat kUv[4][2] = {{1, 0}, {0, 0}, {0, 1}, {1, 1}};
      for (int k = 0; k < 4; ++k) {
        // Colour and texture coordinate are current state that glVertex3f picks up, so both must
        // be set before the vertex.
        glColor4f(p.m_cColor.m_fR, p.m_cColor.m_fG, p.m_cColor.m_fB, p.m_cColor.m_fA);
        glTexCoord3f(kUv[k][0], kUv[k][1], 0.0f);
        glVertex3f(corners[k].m_fX, corners[k].m_fY, corners[k].m_fZ);
      }
    }
    glEnd();
    // Depth writes must be back on before the next glClear, because the mask also blocks clearing
    // the depth buffer.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glFinish();
  };
  // Warm-up rounds take the cost of first use on both sides, such as setting up GL objects, out of
  // the measured frames.
  for (int i = 0; i < 3; ++i) {
    moduleFrame();
    rawFrame();
  }
  // A frame that drew nothing would measure nothing.
  moduleFrame();
  unsigned char pixel[4] = {};
  // The read follows a module frame directly, so the pixel cannot come from rawFrame. One quad
  // with red 0.1 over black gives about 26 of 255.
  glReadPixels(kFrameWidth / 2, kFrameHeight / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  if (pixel[0] == 0) {
    state.SkipWithError("the billboards were not drawn");
    return;
  }
  double module = 0.0, raw = 0.0;
  for (auto _ : state) {
    module += zbench::Seconds(moduleFrame);
    raw += zbench::Seconds(rawFrame);
  }
  state.counters["billboard_over_raw_gl"] = module / raw;
  texture.Release();
  while (scene.m_oRoot.GetChildCount() != 0) delete scene.m_oRoot.GetChild(0);
}

}  // namespace

// The reported time of an iteration covers all the compared variants together; the comparison
// itself is in the counters. This holds for each benchmark registered here.
BENCHMARK(BM_ParticleTankSimulate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParticleEffectFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PointEmitterBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SphereEmitterBurst)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MeshRendererRender)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BillboardFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
