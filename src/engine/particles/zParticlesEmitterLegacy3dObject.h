#pragma once
// The older way of emitting particles, kept beside the settings-driven effects: emission nodes
// with spreads placed in the space of a frame node, global ranges for rate, size and life, and
// runtime-only effectors of the older kinds. The particle component configures it from its own
// members; its embedded effect still runs whatever emitters, effectors and renderers it holds.

#include "common/core/zArray.h"
#include "common/math/zRamp.h"
#include "common/math/zShapes.h"
#include "engine/particles/zParticlesEmitter3dObject.h"

class zCParticlesEmitterLegacy3dObject;
class zI3dGraphNode;

// One source of particles of a legacy emitter.
struct zSParticleEmissionNode {
  zFloat m_fAspect = 1.0f;  // height over width of new particles
  zUInt8 m_bEnabled = 1;
  zUInt8 m_bVelocityInFrame = 1;       // the velocity turned by the frame node's matrix
  zUInt8 m_bOriented = 0;              // particles get orientation axes
  zUInt8 m_bPositionThroughFrame = 1;  // the whole frame matrix; clear: only its translation
  zCVec3 m_v3Position;
  zCVec3 m_v3Velocity;
  zCVec3 m_v3VelocitySpread;  // the full width of the draw about the velocity, per axis
  zFloat m_fRotSpeedMean = 0.0f;  // radians per second
  zFloat m_fRotSpeedBias = 0.0f;
  // Drawn against when not zero, and otherwise unused: it keeps the sequence of draws.
  zCVec3 m_v3ReservedSpread;
  zCVec3 m_v3PositionSpread;
  zCParticlesEmitterLegacy3dObject* m_pOwner = nullptr;
  zFloat m_fAccumulator = 0.0f;  // time to the next particle
};

class zCParticlesEmitterLegacy3dObject : public zCParticlesEmitter3dObject {
  Z_REFLECT_OBJECT(zCParticlesEmitterLegacy3dObject, zCParticlesEmitter3dObject, 0x16b4, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Display name "Particle Emitter" and the editor's mean and bias properties.
  static void StaticConstructor(zCMetaClass* meta);

  // A tank margin of 0.5, as the default size.
  zCParticlesEmitterLegacy3dObject();
  zCParticlesEmitterLegacy3dObject(const zCParticlesEmitterLegacy3dObject&) = delete;
  zCParticlesEmitterLegacy3dObject& operator=(const zCParticlesEmitterLegacy3dObject&) = delete;
  ~zCParticlesEmitterLegacy3dObject() override;

  // Appends a node with the defaults and the velocity; the caller fills the rest, the rotation
  // speed included, before it emits.
  zSParticleEmissionNode& AddEmissionNode(const zCVec3& velocity);
  void SetEmissionNodesEnabled(bool enabled);

  // The older effectors, applied in the order they were added. The ramps are not owned.
  void AddSizeRampOld(const zCFloatRamp* ramp, zFloat lifeDuration);
  void AddColorRampOld(const zCColorRamp* ramp, zFloat lifeDuration);
  void AddSizeWithLife(zFloat scale, zFloat lifeDuration);
  void AddFadeWithLife();

  // Node emission, then the effect's continuous emission; both run whatever the emitting flag.
  void EmitAuto(const zSParticleEmitRequest& request) override;
  void EmitContinuous(const zSParticleEmitRequest& request) override;
  // The older effectors over the living particles (not on a frame of no time), then the base frame.
  void Update(const zSTimePair* time) override;

  // Both ends of the size interval, and the tank's margin.
  void SetParticleSize(zFloat size);

  // The intervals as the editor shows them: mean and bias.
  zFloat UIGetParticleSizeMean() const { return MeanOf(m_oSize); }
  void UISetParticleSizeMean(zFloat mean) { SetMean(m_oSize, mean); }
  zFloat UIGetParticleSizeBias() const { return BiasOf(m_oSize); }
  void UISetParticleSizeBias(zFloat bias) { SetBias(m_oSize, bias); }
  zFloat UIGetParticleLifeTimeMean() const { return MeanOf(m_oLife); }
  void UISetParticleLifeTimeMean(zFloat mean) { SetMean(m_oLife, mean); }
  zFloat UIGetParticleLifeTimeBias() const { return BiasOf(m_oLife); }
  void UISetParticleLifeTimeBias(zFloat bias) { SetBias(m_oLife, bias); }
  zFloat UIGetParticlePerSecondMean() const { return MeanOf(m_oRate); }
  void UISetParticlePerSecondMean(zFloat mean) { SetMean(m_oRate, mean); }
  zFloat UIGetParticlePerSecondBias() const { return BiasOf(m_oRate); }
  void UISetParticlePerSecondBias(zFloat bias) { SetBias(m_oRate, bias); }

  zCTArray<zI3dParticleEffector*> m_apOldEffectors;  // owned
  zCTArray<zSParticleEmissionNode*> m_apEmissionNodes;  // owned, in insertion order
  zCColor m_cParticleColor{1.0f, 1.0f, 1.0f, 1.0f};
  zCColorRamp m_oColorRamp;  // for the configuring code to hand to an old colour ramp
  zCFloatInterval m_oSize{0.5f, 0.5f};
  zCFloatInterval m_oLife{1.0f, 5.0f};    // seconds
  zCFloatInterval m_oRate{100.0f, 100.0f};  // particles per second
  // Whose world matrix is the emission space; none: the world's.
  zI3dGraphNode* m_pFrameNode = nullptr;

 private:
  static zFloat MeanOf(const zCFloatInterval& i) { return (i.m_fMin + i.m_fMax) * 0.5f; }
  static zFloat BiasOf(const zCFloatInterval& i) { return (i.m_fMax - i.m_fMin) * 0.5f; }
  static void SetMean(zCFloatInterval& i, zFloat mean);
  static void SetBias(zCFloatInterval& i, zFloat bias);

  void EmitNodes(const zSParticleEmitRequest& request);
  void EmitNode(zSParticleEmissionNode& node, const zSParticleEmitRequest& request);
  void AddOldEffector(zI3dParticleEffector* effector);
};

// The legacy emitters' generator starts over at 1, as at start-up: for tests that compare
// sequences.
void zResetLegacyEmitterRandom();
