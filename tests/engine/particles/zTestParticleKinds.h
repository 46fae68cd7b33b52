// Stand-in emitter and renderer kinds for the tests of emission and of the emitter objects: the
// emitter gives each new particle a fixed life at the origin and counts them; the renderer counts
// its updates and remembers the living count it last saw.
#pragma once

#include "common/math/zRandom.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "zTestRegistry.h"

class zCTestEmitter : public zI3dParticleEmitter {
  Z_REFLECT_OBJECT(zCTestEmitter, zI3dParticleEmitter, 0x7E5C0002, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // Takes a slot from the object and hands back a pointer into the object's own particle storage;
  // the caller does not own it.
  zSParticle* Emit(zCParticlesEmitter3dObject& object) override {
    zSParticle& p = object.GetParticleForWrite(object.AllocParticle());
    // Resets the whole slot, so nothing of an earlier particle remains. This has to come before
    // the life is set, or it would wipe it out.
    p = zSParticle();
    // Remaining and full life start equal, so the particle begins with all of its life ahead.
    p.m_fLife = p.m_fLifeMax = m_fLife;
    ++m_uEmitted;
    return &p;
  }
  // Leaves the caller's box exactly as it came in.
  void GetBounds(zCBox3&) const override {}

  // Read at each emission: a test that changes it affects later particles and not those already
  // emitted.
  zFloat m_fLife = 1.0f;
  // Total since the emitter was made. It does not go down when particles die, so it can differ
  // from the living count.
  zUInt32 m_uEmitted = 0;
};

// Settings without any data of their own; their job is to lead to the matching runtime class.
class zCTestEmitterSettings : public zI3dParticleEmitterSetting {
  Z_REFLECT_OBJECT(zCTestEmitterSettings, zI3dParticleEmitterSetting, 0x7E5C0001, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // Names the class of the runtime object that belongs to these settings. It must stay
  // zCTestEmitter, since zTestEmitterOf casts the runtime to that type without a check.
  zCMetaClass* GetRuntimeMetaClass() const override { return zCTestEmitter::GetStaticMetaClass(); }
};

class zCTestRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(zCTestRenderer, zI3dParticleRenderer, 0x7E5C0004, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // Copies the living count at the moment of the call. Particles that are born or die later do not
  // show until the next update.
  void Update(zCParticleTank& tank, const zSParticleUpdateContext&) override {
    ++m_uUpdates;
    m_uLastLiving = tank.m_uLivingParticles;
  }
  // Draws nothing, so an effect with this renderer can go through its render path without a
  // graphics device.
  void Render(zCViewRenderLayer&, zI3dGraphNode&, zCPartHolder3dObject&) override {}
  zUInt32 m_uUpdates = 0;
  zUInt32 m_uLastLiving = 0;
};

// Counterpart of the emitter settings for the renderer, also without data.
class zCTestRendererSettings : public zI3dParticleRendererSetting {
  Z_REFLECT_OBJECT(zCTestRendererSettings, zI3dParticleRendererSetting, 0x7E5C0003, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // zTestRendererOf relies on this class in the same unchecked way.
  zCMetaClass* GetRuntimeMetaClass() const override { return zCTestRenderer::GetStaticMetaClass(); }
};

// A comma-separated list without a trailing comma, to be placed inside the braces of an
// announcement array. Further rows can follow after a comma. The test kinds stand at the end,
// after the engine types.
#define Z_TEST_PARTICLE_ROWS                                                                                      \
  Z_META_ANNOUNCE(zISerializable), Z_META_ANNOUNCE(zCResourceRef), Z_META_ANNOUNCE(zIResource),                   \
      Z_META_ANNOUNCE(zCParticleTank), Z_META_ANNOUNCE(zIRsSettings), Z_META_ANNOUNCE(zIRsRuntime),               \
      Z_META_ANNOUNCE(zIRsSettingsGroup), Z_META_ANNOUNCE(zI3dParticleEffectorSetting),                           \
      Z_META_ANNOUNCE(zI3dParticleEffector), Z_META_ANNOUNCE(zI3dParticleRendererSetting),                        \
      Z_META_ANNOUNCE(zI3dParticleRenderer), Z_META_ANNOUNCE(zI3dParticleEmitterSetting),                         \
      Z_META_ANNOUNCE(zI3dParticleEmitter), Z_META_ANNOUNCE(zCParticleEmittersSettings),                          \
      Z_META_ANNOUNCE(zCParticleModifiersSettings), Z_META_ANNOUNCE(zCParticleRenderersSettings),                 \
      Z_META_ANNOUNCE(zC3dParticleEffect), Z_META_ANNOUNCE(zC3dParticleEffectSetting), Z_META_ANNOUNCE(zI3dObject), \
      Z_META_ANNOUNCE(zCPartHolder3dObject), Z_META_ANNOUNCE(zCParticlesEmitter3dObject),                         \
      Z_META_ANNOUNCE(zCTestEmitterSettings), Z_META_ANNOUNCE(zCTestEmitter),                                     \
      Z_META_ANNOUNCE(zCTestRendererSettings), Z_META_ANNOUNCE(zCTestRenderer)

// What a mesh renderer draws with: geometries, their meshes and buffers, materials and shader
// parameters, and the five renderer kinds.
#define Z_TEST_PARTICLE_RENDERER_ROWS                                                                          \
  Z_META_ANNOUNCE(zCVec2), Z_META_ANNOUNCE(zCVec3), Z_META_ANNOUNCE(zCBox3), Z_META_ANNOUNCE(zCMatrix4),         \
      Z_META_ANNOUNCE(zSVertex), Z_META_ANNOUNCE(zSTriangle), Z_META_ANNOUNCE(zSTriangleMesh),                   \
      Z_META_ANNOUNCE(zCTexture), Z_META_ANNOUNCE(zIShaderParam), Z_META_ANNOUNCE(zCFloatShaderParam),          \
      Z_META_ANNOUNCE(zCVec4ShaderParam), Z_META_ANNOUNCE(zCShaderParamSet), Z_META_ANNOUNCE(zCShaderVariant),  \
      Z_META_ANNOUNCE(zCShader), Z_META_ANNOUNCE(zCTriBool), Z_META_ANNOUNCE(zCMaterial),                       \
      Z_META_ANNOUNCE(zCMeshBuffer), Z_META_ANNOUNCE(zCMesh), Z_META_ANNOUNCE(zCGeometry),                      \
      Z_META_ANNOUNCE(zC3dTrailParticleRenderer), Z_META_ANNOUNCE(zC3dTrailParticleRendererSettings),           \
      Z_META_ANNOUNCE(zI3dBillboardParticleRenderer), Z_META_ANNOUNCE(zI3dBillboardParticleRendererSettings),   \
      Z_META_ANNOUNCE(zI3dMeshParticleRenderer), Z_META_ANNOUNCE(zI3dMeshParticleRendererSettings),             \
      Z_META_ANNOUNCE(zC3dLightParticleRenderer), Z_META_ANNOUNCE(zC3dLightParticleRendererSettings),           \
      Z_META_ANNOUNCE(zC3dSubParticleRenderer), Z_META_ANNOUNCE(zC3dSubParticleRendererSettings)

// The first emitter and renderer of an effect, as the test kinds.
inline zCTestEmitter& zTestEmitterOf(zC3dParticleEffect& effect, zUInt32 index = 0) {
  // Neither the index nor the type is checked: the effect must already have its runtimes, and the
  // one at this index must be a zCTestEmitter.
  return *static_cast<zCTestEmitter*>(effect.m_oEmitters.m_vpRuntimes[index]);
}
// Looks at the first renderer only, under the same conditions: the runtime must exist and be a
// zCTestRenderer.
inline zCTestRenderer& zTestRendererOf(zC3dParticleEffect& effect) {
  return *static_cast<zCTestRenderer*>(effect.m_oRenderers.m_vpRuntimes[0]);
}
