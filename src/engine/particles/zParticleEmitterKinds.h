#pragma once
// The emitter kinds of particle effects: box, point and sphere. Each is a settings class (edited,
// saved, held by an effect's emitter group) and the runtime class it builds, which places and
// launches one particle per Emit. Every kind draws from generators of its own, shared by all
// emitters of that kind: the same calls from start-up give the same particles.

#include "common/math/zBox3.h"
#include "engine/particles/zParticleEffect.h"

// ---------------------------------------------------------------------------------------------------
// Settings

class zC3dParticleEmitterBoxSettings : public zI3dParticleEmitterSetting {
  Z_REFLECT_OBJECT(zC3dParticleEmitterBoxSettings, zI3dParticleEmitterSetting, 0x6d4ee03, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zCBox3 GetExtent() const { return m_oExtent; }
  void UiSetExtent(zCBox3 value) { zSetAndNotify(*this, m_oExtent, value); }
  zCVec3 GetSpeedMean() const { return m_v3SpeedMean; }
  void UiSetSpeedMean(zCVec3 value) { zSetAndNotify(*this, m_v3SpeedMean, value); }
  zCVec3 GetSpeedBias() const { return m_v3SpeedBias; }
  void UiSetSpeedBias(zCVec3 value) { zSetAndNotify(*this, m_v3SpeedBias, value); }

  zCBox3 m_oExtent{-1.0f, -1.0f, -1.0f, 1.0f, 1.0f, 1.0f};  // in the emitter's frame
  zCVec3 m_v3SpeedMean;  // units per second, in the emitter's frame
  zCVec3 m_v3SpeedBias;
};

class zC3dParticleEmitterPointSettings : public zI3dParticleEmitterSetting {
  Z_REFLECT_OBJECT(zC3dParticleEmitterPointSettings, zI3dParticleEmitterSetting, 0x4bcc8fa, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zFloat GetRandomRadius() const { return m_fRandomRadius; }
  void UiSetRandomRadius(zFloat value) { zSetAndNotify(*this, m_fRandomRadius, value); }
  zCVec3 GetSpeedMean() const { return m_v3SpeedMean; }
  void UiSetSpeedMean(zCVec3 value) { zSetAndNotify(*this, m_v3SpeedMean, value); }
  zCVec3 GetSpeedBias() const { return m_v3SpeedBias; }
  void UiSetSpeedBias(zCVec3 value) { zSetAndNotify(*this, m_v3SpeedBias, value); }

  zFloat m_fRandomRadius = 0.0f;  // half the side of the cube of births; 0: all at the centre
  zCVec3 m_v3SpeedMean;
  zCVec3 m_v3SpeedBias;
};

class zC3dParticleEmitterSphereSettings : public zI3dParticleEmitterSetting {
  Z_REFLECT_OBJECT(zC3dParticleEmitterSphereSettings, zI3dParticleEmitterSetting, 0x4bef310, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zCVec3 GetSpeed() const { return m_v3Speed; }
  void UiSetSpeed(zCVec3 value) { zSetAndNotify(*this, m_v3Speed, value); }
  zFloat GetRadius() const { return m_fRadius; }
  void UiSetRadius(zFloat value) { zSetAndNotify(*this, m_fRadius, value); }
  bool GetOnSurface() const { return m_bOnSurface; }
  void UiSetOnSurface(bool value) { zSetAndNotify(*this, m_bOnSurface, value); }

  // Read as (N, XZ, Y): out along the direction of birth, round the local y axis, and a second
  // term along the direction's y.
  zCVec3 m_v3Speed;
  zFloat m_fRadius = 1.0f;
  bool m_bOnSurface = true;  // clear: anywhere inside the ball
};

// ---------------------------------------------------------------------------------------------------
// Runtimes: they read their settings on each Emit.

class zC3dParticleEmitterBox : public zI3dParticleEmitter {
  Z_REFLECT_OBJECT(zC3dParticleEmitterBox, zI3dParticleEmitter, 0x6d4edfc, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  zSParticle* Emit(zCParticlesEmitter3dObject& object) override;
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The extent through the world matrix.
  void GetBounds(zCBox3& out) const override;
};

class zC3dParticleEmitterPoint : public zI3dParticleEmitter {
  Z_REFLECT_OBJECT(zC3dParticleEmitterPoint, zI3dParticleEmitter, 0x4bcc8d4, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  zSParticle* Emit(zCParticlesEmitter3dObject& object) override;
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The translation +- the random radius: rotation and scale are not looked at.
  void GetBounds(zCBox3& out) const override;
};

class zC3dParticleEmitterSphere : public zI3dParticleEmitter {
  Z_REFLECT_OBJECT(zC3dParticleEmitterSphere, zI3dParticleEmitter, 0x4bef307, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  zSParticle* Emit(zCParticlesEmitter3dObject& object) override;
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The translation +- the radius: rotation and scale are not looked at.
  void GetBounds(zCBox3& out) const override;
};

// Every generator of the three kinds starts over at 1, as at start-up: for tests that compare
// sequences.
void zResetParticleEmitterKindRandoms();
