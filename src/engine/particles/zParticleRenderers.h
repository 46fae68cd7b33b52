#pragma once
// The particle renderer kinds: trail ribbons behind particles, one draw of the whole tank as
// billboards, one omni light per particle, one whole effect per particle, and one mesh per particle
// (zMeshParticleRenderer.h). Each kind is a settings class, kept in an effect's "Renderer settings"
// group, and the runtime class built from it. A runtime owns every per-particle object it makes
// (trail heads, lights, sub-effects), makes them lazily while drawing and lets them go when
// deactivated or destroyed; a copy of a runtime never shares them.

#include "common/core/zArray.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zTrailGraphic3dObject.h"
#include "engine/render/zMaterial.h"

class zC3dOmniLight;
class zCParticlesEmitter3dObject;

// Below this squared length a velocity or a cross product has no direction worth taking.
inline constexpr zFloat zPARTICLE_MIN_SQUARED_LENGTH = 3.0e-6f;

// A reference setter of the editor: the held resource goes, the names and the null flag of the new
// reference are taken, and the new resource is bound unless the reference names nothing.
template <class T>
void zReplaceAndBind(zCTResourceRef<T>& target, const zCTResourceRef<T>& source) {
  target = source;
  target.Bind();
}

// ---------------------------------------------------------------------------------------------------
// Trail

class zC3dTrailParticleRendererSettings : public zI3dParticleRendererSetting {
  Z_REFLECT_OBJECT(zC3dTrailParticleRendererSettings, zI3dParticleRendererSetting, 0x7ed8831, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Trail Fx", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  const zCTResourceRef<zCMaterial>& Ui_GetMaterial() const { return m_rMaterial; }
  // Binds the new material; the group is not told (the runtime takes the material at each draw).
  void Ui_SetMaterial(const zCTResourceRef<zCMaterial>& material) { zReplaceAndBind(m_rMaterial, material); }

  zCTResourceRef<zCMaterial> m_rMaterial;
  zFloat m_fSegmentLengthMax = 1.0f;  // the distance a head moves before its trail keeps a point
  zCVec3 m_v3TrailFront{0.0f, 1.0f, 0.0f};
  zFloat m_fPersistence = 1.0f;  // seconds a trail point lives
};

class zC3dTrailParticleRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(zC3dTrailParticleRenderer, zI3dParticleRenderer, 0x7ed882d, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zC3dTrailParticleRenderer() = default;
  zC3dTrailParticleRenderer(const zC3dTrailParticleRenderer& other) : zI3dParticleRenderer(other) {}
  ~zC3dTrailParticleRenderer() override;

  // A head per living particle, a new one when its slot holds a new particle (another seed), then
  // the ribbons of the trail object with the settings' material; nothing without a material.
  void Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) override;
  // The trail object's frame while particles live; an empty tank ends every head.
  void Update(zCParticleTank& tank, const zSParticleUpdateContext& context) override;
  // A sphere of radius 0.1 at every head.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // Ends every head: its trail stays in the trail object and fades out there.
  void Deactivate() override;

  zCTrailGraphic3dObject m_oTrails;
  zCTArray<zSTrailHead*> m_apHeads;  // per slot; null where no head runs
  zCTArray<zUInt32> m_auSeeds;       // the identity seed of each head's particle
  zCResourceHandle m_hMaterial;
};

// ---------------------------------------------------------------------------------------------------
// Billboard

class zI3dBillboardParticleRendererSettings : public zI3dParticleRendererSetting {
  Z_REFLECT_OBJECT(zI3dBillboardParticleRendererSettings, zI3dParticleRendererSetting, 0x4bf53f5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Billboard", its icon, version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;
  // Files written under the class's former name load as this class.
  bool AcceptStoredClass(zSStoredClassInfo* info) override;

  const zCTResourceRef<zCMaterial>& Ui_GetMaterialRef() const { return m_rMaterial; }
  void Ui_SetMaterialRef(const zCTResourceRef<zCMaterial>& material) { zReplaceAndBind(m_rMaterial, material); }

  zCTResourceRef<zCMaterial> m_rMaterial;  // null: the holder's material
};

class zI3dBillboardParticleRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(zI3dBillboardParticleRenderer, zI3dParticleRenderer, 0x4bf53af, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // One draw item holding the whole tank; nothing while no particle lives.
  void Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) override;

  zCBox3 m_oBox = zCBox3::Empty;  // the tank's, as of the last draw
};

// ---------------------------------------------------------------------------------------------------
// Light

class zC3dLightParticleRendererSettings : public zI3dParticleRendererSetting {
  Z_REFLECT_OBJECT(zC3dLightParticleRendererSettings, zI3dParticleRendererSetting, 0x6d21441, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Light", its icon, version 1.1.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zFloat m_fDiffuseIntensity = 1.0f;
  zFloat m_fAmbientIntensity = 0.0f;
  zFloat m_fRadiusMultiplier = 1.0f;
  zFloat m_fRadiusMinMaxRatio = 0.75f;  // inner radius over outer radius
  zUInt32 m_uMaxLights = 1;             // lights shown at once; 0: no limit
};

class zC3dLightParticleRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(zC3dLightParticleRenderer, zI3dParticleRenderer, 0x6d2143f, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zC3dLightParticleRenderer() = default;
  zC3dLightParticleRenderer(const zC3dLightParticleRenderer& other) : zI3dParticleRenderer(other) {}
  ~zC3dLightParticleRenderer() override;

  // A light under the node for each shown particle, in slot order, until m_uMaxLights are shown.
  void Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) override;
  // An empty tank hides every light; the lights stay for the next particles.
  void Update(zCParticleTank& tank, const zSParticleUpdateContext& context) override;
  // The outline of every visible light's radius.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // Detaches and destroys every light.
  void Deactivate() override;

  zCTArray<zC3dOmniLight*> m_apLights;  // per slot; null where none was needed yet
};

// ---------------------------------------------------------------------------------------------------
// Sub-effect

class zC3dSubParticleRendererSettings : public zI3dParticleRendererSetting {
  Z_REFLECT_OBJECT(zC3dSubParticleRendererSettings, zI3dParticleRendererSetting, 0x6d24163, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Sub particle Fx", its icon, version 1.0.
  static void StaticConstructor(zCMetaClass* meta);
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zC3dParticleEffectSetting m_oParticleSetting;  // the effect every particle carries
};

class zC3dSubParticleRenderer : public zI3dParticleRenderer {
  Z_REFLECT_OBJECT(zC3dSubParticleRenderer, zI3dParticleRenderer, 0x6d24166, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  zC3dSubParticleRenderer() = default;
  zC3dSubParticleRenderer(const zC3dSubParticleRenderer& other) : zI3dParticleRenderer(other) {}
  ~zC3dSubParticleRenderer() override;

  // The sub-effects draw themselves from the node they hang on.
  void Render(zCViewRenderLayer& layer, zI3dGraphNode& node, zCPartHolder3dObject& holder) override {}
  // The step below, on the context's node.
  void Update(zCParticleTank& tank, const zSParticleUpdateContext& context) override;
  // One sub-effect per slot of the tank, made the first time the slot holds a live particle (life
  // and colour alpha above 0) and hung on the node: it emits while its particle lives, placed at
  // the particle, and starts over when a new particle takes the slot (a seed no slot held). A dead
  // particle's effect stops emitting and lets its own particles finish. Slots the tank gave up
  // destroy their effects, last first.
  void Step(zI3dGraphNode* node, zCParticleTank& tank);
  // Each sub-effect's own debug view.
  void DrawDebug(zIDebugDrawer& drawer) override;
  // Stops, unlinks and destroys every sub-effect.
  void Deactivate() override;

  zCTArray<zCParticlesEmitter3dObject*> m_apHolders;  // per slot; null where none ran yet
  zCTArray<zSParticle> m_aParticles;                  // each sub-effect's parent particle
  zCTArray<zUInt32> m_auSeeds;                        // the seed of that particle; 0 for none
};
