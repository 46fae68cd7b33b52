#pragma once
// Particle effects on the settings and runtime split. An effect's settings are three ordered
// groups (effectors, emitters, renderers); the runtime effect keeps one runtime list per group and
// runs them over a particle tank that its owner holds: emitters create particles, effectors change
// them, renderers draw them. The effect has no tank and no clock of its own: its owner hands it the
// tank and the frame's time.

#include "common/core/zFrameUpdater.h"
#include "common/core/zTypes.h"
#include "common/math/zBox3.h"
#include "common/math/zMatrix4.h"
#include "common/math/zShapes.h"
#include "engine/particles/zParticleTank.h"
#include "engine/particles/zRsSettings.h"

class zCGameObject;
class zCPartHolder3dObject;
class zCParticlesEmitter3dObject;
class zCViewRenderLayer;
class zI3dGraphNode;
class zIDebugDrawer;

// What every effector's Apply and renderer's Update receive in one frame of an effect.
struct zSParticleUpdateContext {
  zSTimePair m_oTime{0.0f, 0.0f};
  // The particle of another tank this effect hangs on (sub-effects), or null.
  const zSParticle* m_pParentParticle = nullptr;
  // The game object that owns the emitting 3D object, or null.
  zCGameObject* m_pOwner = nullptr;
  // The node that carries the emitting 3D object, or null: renderers that place objects of their
  // own hang them there.
  zI3dGraphNode* m_pNode = nullptr;
};

// Called with each new particle right after its emitter filled it; unset when m_pfnInvoke is null.
struct zSParticleCallback {
  void (*m_pfnInvoke)(void* pTarget, zSParticle& particle) = nullptr;
  void* m_pTarget = nullptr;
};

// The callback that adds the velocity to every particle; unset for a zero velocity. The velocity
// is read at each particle, so it must outlive every emission the callback is used for.
zSParticleCallback zAddedVelocityCallback(const zCVec3& velocity);

// One frame of continuous emission: the frame's time pair and the callback.
struct zSParticleEmitRequest {
  const zSTimePair* m_pTime = nullptr;
  zSParticleCallback m_oCallback;
};

// ---------------------------------------------------------------------------------------------------
// Settings bases: the classes the three groups of an effect accept.

// The one line a failed load of any kind's settings of each group gives: the base and the kind
// share it, so that the line says the same whichever part of the record was cut.
inline constexpr zSz zPARTICLE_EFFECTOR_DAMAGED = "a particle effector's settings are damaged or cut short";
inline constexpr zSz zPARTICLE_EMITTER_DAMAGED = "a particle emitter's settings are damaged or cut short";
inline constexpr zSz zPARTICLE_RENDERER_DAMAGED = "a particle renderer's settings are damaged or cut short";

class zI3dParticleEffectorSetting : public zIRsSettings {
  Z_REFLECT_OBJECT(zI3dParticleEffectorSetting, zIRsSettings, 0x4bc30aa, abstract)
  Z_REFLECT_MEMBERS

 public:
  // "Active", saved first by every kind.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool GetActive() const { return m_bActive; }
  void UiSetActive(bool active) { zSetAndNotify(*this, m_bActive, active); }

  bool m_bActive = true;
};

class zI3dParticleEmitterSetting : public zIRsSettings {
  Z_REFLECT_OBJECT(zI3dParticleEmitterSetting, zIRsSettings, 0x4bcc4da, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Version 1.7 and the editor's properties; the kinds give the display name.
  static void StaticConstructor(zCMetaClass* meta);
  // Each version added members at the end; files up to 1.6 knew no automatic emission.
  bool Serialize(zISerializer& serializer) override;

  // The editor's accessors: every setter but the active flag's tells the group.
  zFloat GetEmissionRate() const { return m_fEmissionRate; }
  void UiSetEmissionRate(zFloat value) { zSetAndNotify(*this, m_fEmissionRate, value); }
  zUInt32 GetEmissionBatch() const { return m_uEmissionBatch; }
  void UiSetEmissionBatch(zUInt32 value) { zSetAndNotify(*this, m_uEmissionBatch, value); }
  zUInt32 GetEmissionBatchBias() const { return m_uEmissionBatchBias; }
  void UiSetEmissionBatchBias(zUInt32 value) { zSetAndNotify(*this, m_uEmissionBatchBias, value); }
  zFloat GetEmissionDuration() const { return m_fEmissionDuration; }
  void UiSetEmissionDuration(zFloat value) { zSetAndNotify(*this, m_fEmissionDuration, value); }
  bool GetAutoEmit() const { return m_bAutoEmit; }
  void UiSetAutoEmit(bool value) { zSetAndNotify(*this, m_bAutoEmit, value); }
  // Saved and edited, but nothing stops emitting on it.
  bool IsActive() const { return m_bActive; }
  void UiSetActive(bool value) { m_bActive = value; }
  zCFloatInterval GetLifeTime() const { return m_oLifeTime; }
  void UiSetLifeTime(zCFloatInterval value) { zSetAndNotify(*this, m_oLifeTime, value); }
  zFloat GetRotBias() const { return m_fRotBias; }
  void UiSetRotBias(zFloat value) { zSetAndNotify(*this, m_fRotBias, value); }
  zFloat GetRotSpeedMean() const { return m_fRotSpeedMean; }
  void UiSetRotSpeedMean(zFloat value) { zSetAndNotify(*this, m_fRotSpeedMean, value); }
  zFloat GetRotSpeedBias() const { return m_fRotSpeedBias; }
  void UiSetRotSpeedBias(zFloat value) { zSetAndNotify(*this, m_fRotSpeedBias, value); }

  zCFloatInterval m_oLifeTime{1.0f, 2.0f};  // seconds
  zFloat m_fEmissionRate = 10.0f;           // particles per second
  zUInt32 m_uEmissionBatch = 0;             // particles of every burst, and up to the bias more
  zUInt32 m_uEmissionBatchBias = 0;
  bool m_bActive = true;
  // Whether the owner's automatic emission (EmitAuto) runs this emitter.
  bool m_bAutoEmit = true;
  zFloat m_fRotBias = 0.0f;       // radians
  zFloat m_fRotSpeedMean = 0.0f;  // radians per second
  zFloat m_fRotSpeedBias = 0.0f;
  zFloat m_fEmissionDuration = 0.0f;  // seconds of continuous emission after each burst; 0: no end
};

class zI3dParticleRendererSetting : public zIRsSettings {
  Z_REFLECT_OBJECT(zI3dParticleRendererSetting, zIRsSettings, 0x4bf4881, abstract)
  Z_REFLECT_MEMBERS

 public:
  // "Active", saved first by every kind; the kinds give the display name.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;

  bool IsActive() const { return m_bActive; }
  // The runtimes built from these settings follow at once (SyncSettings).
  void UiSetActive(bool active) { zSetAndNotify(*this, m_bActive, active); }

  bool m_bActive = true;
};

// ---------------------------------------------------------------------------------------------------
// Runtime bases. The effect skips a runtime whose active flag is clear; it keeps its place.

class zI3dParticleEffector : public zIRsRuntime {
  Z_REFLECT_OBJECT(zI3dParticleEffector, zIRsRuntime, 0x1da1d4, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // Takes the settings' active flag.
  void SyncSettings() override;
  // Changes the first m_uLivingParticles records of the tank in place.
  virtual void Apply(zCParticleTank& tank, const zSParticleUpdateContext& context) = 0;
  virtual void DrawDebug(zIDebugDrawer& drawer) {}
  // The owner's world matrix, for effectors placed relative to it.
  virtual void SetWorldMatrix(const zCMatrix4& matrix) {}

  zUInt8 m_bActive = 1;
};

class zI3dParticleEmitter : public zIRsRuntime {
  Z_REFLECT_OBJECT(zI3dParticleEmitter, zIRsRuntime, 0x4bcc543, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // Takes one record of the object's tank and fills it for a new particle.
  virtual zSParticle* Emit(zCParticlesEmitter3dObject& object) = 0;
  virtual void DrawDebug(zIDebugDrawer& drawer) {}
  // Grows the box by the bounds of the emitter's shape.
  virtual void GetBounds(zCBox3& out) const = 0;
  // One frame of continuous emission at the settings' rate: the particles due before the end of
  // the frame, the fraction of a step carried to the next frame. With an emission duration, only
  // while the time a burst armed lasts (the frame in which it runs out still emits).
  virtual void EmitContinuous(const zSParticleEmitRequest& request, zCParticlesEmitter3dObject& object);
  // The batch and a draw of up to the bias more; arms the emission duration.
  virtual void EmitBurst(zCParticlesEmitter3dObject& object, const zSParticleCallback& callback);

  // Neither procedure makes more particles in one call: a huge rate or time step would otherwise
  // fill memory in one frame, and a step below the accumulator's resolution would never end.
  static constexpr zUInt32 kMaxParticlesPerCall = 65536;

  zUInt8 m_bActive = 1;
  zFloat m_fTimeAccumulator = 0.0f;  // from the start of the frame to the next continuous emission
  zFloat m_fRemainingEmissionTime = 0.0f;
  zCMatrix4 m_oWorldMatrix = zCMatrix4::Identity;  // the owner's, set by the effect

 private:
  const zI3dParticleEmitterSetting& Settings() const { return *static_cast<const zI3dParticleEmitterSetting*>(m_pSettings); }
};

// The burst generator starts over at 1, as at start-up: for tests that count draws.
void zResetParticleBurstRandom();

class zI3dParticleRenderer : public zIRsRuntime {
  Z_REFLECT_OBJECT(zI3dParticleRenderer, zIRsRuntime, 0x4bf487f, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // The settings' active flag, acted on only when it changes: Activate when it turns on,
  // Deactivate when it turns off. The flag starts set, so a runtime built from inactive settings is
  // deactivated by its first sync.
  void SyncSettings() override;
  // The same rule for a value given directly.
  void SetActive(bool active);

  // Hands the holder's particles to the layer, from the holder's node.
  virtual void Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) = 0;
  // Once per frame, after the effect's effectors; never while inactive.
  virtual void Update(zCParticleTank& tank, const zSParticleUpdateContext& context) {}
  virtual void DrawDebug(zIDebugDrawer& drawer) {}
  // Per-particle objects are made again lazily by Render: activation has nothing to do.
  virtual void Activate() {}
  // Releases every per-particle object.
  virtual void Deactivate() {}

  zUInt8 m_bActive = 1;
};

// ---------------------------------------------------------------------------------------------------
// The three groups of an effect's settings.

class zCParticleEmittersSettings : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(zCParticleEmittersSettings, zIRsSettingsGroup, 0x4bcc42b, concrete)

 public:
  // Label "Emitter settings" and its icon.
  static void StaticConstructor(zCMetaClass* meta);
  zCMetaClass* GetItemMetaClass() const override { return zI3dParticleEmitterSetting::GetStaticMetaClass(); }
};

class zCParticleModifiersSettings : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(zCParticleModifiersSettings, zIRsSettingsGroup, 0x4bc3640, concrete)

 public:
  // Label "Modifier settings" and its icon.
  static void StaticConstructor(zCMetaClass* meta);
  zCMetaClass* GetItemMetaClass() const override { return zI3dParticleEffectorSetting::GetStaticMetaClass(); }
};

class zCParticleRenderersSettings : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(zCParticleRenderersSettings, zIRsSettingsGroup, 0x4bf47aa, concrete)

 public:
  // Label "Renderer settings" and its icon.
  static void StaticConstructor(zCMetaClass* meta);
  zCMetaClass* GetItemMetaClass() const override { return zI3dParticleRendererSetting::GetStaticMetaClass(); }
};

// ---------------------------------------------------------------------------------------------------
// The effect's settings and the runtime effect.

class zC3dParticleEffectSetting : public zIRsSettings {
  Z_REFLECT_OBJECT(zC3dParticleEffectSetting, zIRsSettings, 0x4dd72fd, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Particle setting", its icon, version 1.1 and the three groups.
  static void StaticConstructor(zCMetaClass* meta);

  // Files of version 1.0 hold an active flag before the groups: read and dropped.
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;
  // The value write of the field that embeds these settings: each group takes copies of its own
  // of the source's items (zIRsSettingsGroup::AssignFrom). The owner link stays: it names the
  // holder of these settings, not of the source.
  bool AssignFrom(const zC3dParticleEffectSetting& other);

  zCParticleModifiersSettings m_oEffectorSettings;
  zCParticleEmittersSettings m_oEmitSettings;
  zCParticleRenderersSettings m_oRenderSettings;
};

class zC3dParticleEffect : public zIRsRuntime {
  Z_REFLECT_OBJECT(zC3dParticleEffect, zIRsRuntime, 0x4dd7318, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zC3dParticleEffect() = default;
  // The same settings and active flag over runtime lists of its own, rebuilt like the source's
  // (zCMetaAdapterList::RebuildLike): nothing is shared, and the copy's emitters wait for
  // SetWorldMatrix as a newly bound effect's do.
  zC3dParticleEffect(const zC3dParticleEffect& source);
  zC3dParticleEffect& operator=(const zC3dParticleEffect&) = delete;

  // Syncs the three lists with the settings' groups once (effectors, emitters, renderers), without
  // attaching them.
  void Bind(zC3dParticleEffectSetting& settings);
  // Attaches the three lists to the settings' groups, so that they follow later edits.
  void Attach(zC3dParticleEffectSetting& settings);
  // Into every emitter's own matrix, then to every effector; renderers never get it.
  void SetWorldMatrix(const zCMatrix4& matrix);
  // One frame over the tank: every active effector in list order, then every active renderer.
  void Apply(zCParticleTank& tank, const zSParticleUpdateContext& context);
  // Continuous emission of every active emitter; EmitAuto only of those whose settings emit
  // automatically; a burst of every active emitter. None of the three does anything while the
  // effect's active flag is clear.
  void EmitContinuous(const zSParticleEmitRequest& request, zCParticlesEmitter3dObject& object);
  void EmitAuto(const zSParticleEmitRequest& request, zCParticlesEmitter3dObject& object);
  void EmitBurst(zCParticlesEmitter3dObject& object, const zSParticleCallback& callback);
  // Active emitters, then active effectors, then active renderers.
  void DrawDebug(zIDebugDrawer& drawer);
  // The union of the shapes of the active emitters; the empty box without one. Particles are the
  // tank's.
  void GetEmitterBounds(zCBox3& out) const;

  // Destroyed in reverse order, renderers first: each list leaves its group and destroys its
  // runtime objects.
  zCMetaAdapterList m_oEffectors;
  zCMetaAdapterList m_oEmitters;
  zCMetaAdapterList m_oRenderers;
  zUInt8 m_bActive = 1;
};
