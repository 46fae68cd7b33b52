#include "common/math/zRandom.h"
#include "common/math/zScalar.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/particles/zParticleEffect.h"

#include <algorithm>

namespace {

// The bursts' own generator: the same sequence on every run.
zCRandom g_oBurstRandom;

void EmitOne(zI3dParticleEmitter& emitter, zCParticlesEmitter3dObject& object, const zSParticleCallback& callback) {
  zSParticle* particle = emitter.Emit(object);
  if (particle && callback.m_pfnInvoke) callback.m_pfnInvoke(callback.m_pTarget, *particle);
}

// The life interval as an unnamed group of "m_tMin", "m_tMax".
bool SerializeLifeTime(zISerializer& serializer, zCFloatInterval& life, zSz) {
  serializer.AddIndent(1);
  const bool ok = zSerializeFloatMember(serializer, life.m_fMin, "m_tMin") && zSerializeFloatMember(serializer, life.m_fMax, "m_tMax");
  serializer.AddIndent(-1);
  return ok;
}

// Files before 1.7 emitted only on bursts and explicit continuous emission.
bool ClearAutoEmit(zISerializer&, zI3dParticleEmitterSetting& settings) {
  settings.m_bAutoEmit = false;
  return true;
}

}  // namespace

void zResetParticleBurstRandom() { g_oBurstRandom = zCRandom(); }

// ---------------------------------------------------------------------------------------------------
// Settings

Z_MEMBER_LIST(zI3dParticleEmitterSetting,
              Z_SAVED(m_fEmissionRate),
              Z_SAVED(m_bActive),
              zSince(1, Z_SAVED(m_uEmissionBatch)),
              zSince(2, Z_SAVED_WITH(m_oLifeTime, SerializeLifeTime)),
              // Only 1.3 held a vector after the life interval; nothing reads it.
              zSince(3, zOnlyBefore(4, Z_DROPPED(zCVec3, "v3Unused"))),
              zSince(5, Z_SAVED(m_fRotBias)),
              zSince(5, Z_SAVED(m_fRotSpeedMean)),
              zSince(5, Z_SAVED(m_fRotSpeedBias)),
              zSince(6, Z_SAVED(m_uEmissionBatchBias)),
              zSince(7, Z_SAVED(m_fEmissionDuration)),
              zSince(7, Z_SAVED(m_bAutoEmit)),
              zOnlyBefore(7, Z_STEP(ClearAutoEmit)),
              Z_PROPERTY(GetEmissionRate, UiSetEmissionRate, 0x4bef5fb, "Emission Rate"),
              Z_PROPERTY(GetEmissionBatch, UiSetEmissionBatch, 0x4ddd1cc, "Emission batch"),
              Z_PROPERTY(GetEmissionBatchBias, UiSetEmissionBatchBias, 0x6132e30, "Emission batch bias"),
              zShownAs(nullptr, nullptr, &zUnitSecond,
                       Z_PROPERTY(GetEmissionDuration, UiSetEmissionDuration, 0x6d37f66, "Emission duration")),
              Z_PROPERTY(GetAutoEmit, UiSetAutoEmit, 0x6d3877c, "Auto emit"),
              Z_PROPERTY(IsActive, UiSetActive, 0x4bf49a9, "Active"),
              zShownAs(nullptr, nullptr, &zUnitSecond, Z_PROPERTY(GetLifeTime, UiSetLifeTime, 0, "Life")),
              // The point emitter's speed-bias property has the same id.
              zShownAs(nullptr, nullptr, &zUnitRadian, Z_PROPERTY(GetRotBias, UiSetRotBias, 0x5d144b0, "Rot bias")),
              zShownAs(nullptr, nullptr, &zUnitRadianPerSecond,
                       Z_PROPERTY(GetRotSpeedMean, UiSetRotSpeedMean, 0x5d14896, "Rot speed mean")),
              zShownAs(nullptr, nullptr, &zUnitRadianPerSecond,
                       Z_PROPERTY(GetRotSpeedBias, UiSetRotSpeedBias, 0x5d14c80, "Rot speed bias")))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zI3dParticleEmitterSetting, zPARTICLE_EMITTER_DAMAGED)

void zI3dParticleEmitterSetting::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 7);
  zDeclareMemberList(meta, GetMemberList());
  // What the editor stores stays within these bounds; a load keeps what was saved. The batch sizes
  // are unsigned and so never below 0.
  const auto constrain = [meta](zUInt32 id, zIFieldConstraint* constraint) {
    if (auto* member = static_cast<zCMetaMember*>(meta->FindMember(id, false))) member->AddHandler(constraint);
    else delete constraint;
  };
  constrain(0x4bef5fb, zNewValueMinimum(0.0f));       // Emission Rate
  constrain(0x6d37f66, zNewValueMinimum(0.0f));       // Emission duration
  constrain(0x5d144b0, zNewValueRange(0.0f, z2PI));  // Rot bias
}

// ---------------------------------------------------------------------------------------------------
// Emission

void zI3dParticleEmitter::EmitContinuous(const zSParticleEmitRequest& request, zCParticlesEmitter3dObject& object) {
  const zI3dParticleEmitterSetting& settings = Settings();
  const zFloat dt = request.m_pTime->m_fDt;
  if (settings.m_fEmissionDuration != 0.0f) {
    if (!(m_fRemainingEmissionTime > 0.0f)) return;
    m_fRemainingEmissionTime -= dt;
  }
  if (!(settings.m_fEmissionRate > 1e-7f)) return;
  const zFloat step = 1.0f / settings.m_fEmissionRate;
  zUInt32 emitted = 0;
  while (dt > m_fTimeAccumulator) {
    if (emitted == kMaxParticlesPerCall) {
      // The rest of this frame is dropped, not carried over.
      m_fTimeAccumulator = dt;
      break;
    }
    EmitOne(*this, object, request.m_oCallback);
    ++emitted;
    m_fTimeAccumulator += step;
  }
  m_fTimeAccumulator -= dt;
}

void zI3dParticleEmitter::EmitBurst(zCParticlesEmitter3dObject& object, const zSParticleCallback& callback) {
  const zI3dParticleEmitterSetting& settings = Settings();
  if (settings.m_fEmissionDuration != 0.0f) m_fRemainingEmissionTime = settings.m_fEmissionDuration;
  // In 64 bits: the largest bias would wrap its divisor to 0.
  const zUInt64 divisor = zUInt64(settings.m_uEmissionBatchBias) + 1u;
  const zUInt64 count = zUInt64(settings.m_uEmissionBatch) + g_oBurstRandom.NextInt() % divisor;
  const zUInt64 capped = std::min<zUInt64>(count, kMaxParticlesPerCall);
  for (zUInt64 i = 0; i < capped; ++i) EmitOne(*this, object, callback);
}
