#pragma once
// Visual effects: one runtime interface over effects of different kinds, so that a list of them can
// be edited, saved and driven alike through the settings and runtime split (zRsSettings.h). The
// owner attaches an effect to a node, activates it, positions it and detaches it before it goes.
// The particle kind wraps a particle effect: its settings embed the effect's settings, its runtime
// embeds an emitter object.

#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/particles/zRsSettings.h"

class zCGameObject;
class zIDebugDrawer;
class zI3dGraphNode;

class zIVisualEffect : public zIRsRuntime {
  Z_REFLECT_OBJECT(zIVisualEffect, zIRsRuntime, 0x81d3e85, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  virtual void Attach(zI3dGraphNode* node) {}
  virtual void Detach() {}
  virtual void SetMatrix(const zCMatrix4& matrix) {}
  virtual void SetActive(bool active) {}
  virtual void DrawDebug(zIDebugDrawer& drawer) {}
  virtual void SetOwner(zCGameObject* owner) {}
};

class zIVisualEffectSetting : public zIRsSettings {
  Z_REFLECT_OBJECT(zIVisualEffectSetting, zIRsSettings, 0x81d3e2a, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
};

class zCVisualEffectSettings : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(zCVisualEffectSettings, zIRsSettingsGroup, 0x81d3e4d, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  zCMetaClass* GetItemMetaClass() const override { return zIVisualEffectSetting::GetStaticMetaClass(); }
};

class zCVisualEffectParticleSetting : public zIVisualEffectSetting {
  Z_REFLECT_OBJECT(zCVisualEffectParticleSetting, zIVisualEffectSetting, 0x81d3f06, concrete)
  Z_REFLECT_MEMBERS

 public:
  // "Visual Effect Particle Setting", its icon and m_oParticleEffect.
  static void StaticConstructor(zCMetaClass* meta);
  // Only m_oParticleEffect, one level deeper; a failed load is reported as damaged input.
  bool Serialize(zISerializer& serializer) override;
  zCMetaClass* GetRuntimeMetaClass() const override;

  zC3dParticleEffectSetting m_oParticleEffect;
};

class zCVisualEffectParticle : public zIVisualEffect {
  Z_REFLECT_OBJECT(zCVisualEffectParticle, zIVisualEffect, 0x81d3f7b, concrete)

 public:
  // "Visual Effect Particle" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCVisualEffectParticle() = default;
  // An owner that forgot to detach leaves no link to the embedded emitter object behind: the node
  // would destroy what it holds.
  ~zCVisualEffectParticle() override;

  // The effect's three lists synced with the three groups of the settings' particle effect:
  // effectors, emitters, renderers.
  void SyncSettings() override;
  // The emitter object on the node (off the one it was on); an object activated before it had a
  // scene starts running now. Nothing without a node.
  void Attach(zI3dGraphNode* node) override;
  // The emitter object off its node.
  void Detach() override;
  void SetMatrix(const zCMatrix4& matrix) override;
  // A change of the emitting flag; the object joins its scene's emitter updater once, and only
  // with a scene (before Attach the flag alone is stored).
  void SetActive(bool active) override;
  void DrawDebug(zIDebugDrawer& drawer) override;
  void SetOwner(zCGameObject* owner) override;

  zCParticlesEmitter3dObject m_oEmitter;
};
