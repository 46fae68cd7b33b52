#pragma once
// Particles in a scene: a 3D object on a graph node that holds a particle tank and its material
// (the holder), and the emitter object that adds a particle effect and the frame logic. An emitter
// object joins its scene's emitter updater when it has something to do (a burst, emission, living
// particles) and leaves it by itself once its tank is empty and it is not emitting, so that a
// finished effect costs nothing per frame.

#include "common/core/zFrameUpdater.h"
#include "engine/particles/zClassUpdater.h"
#include "engine/particles/zParticleEffect.h"
#include "engine/particles/zParticleTank.h"
#include "engine/render/zMaterial.h"
#include "engine/scene3d/z3dGraphNode.h"

class zCGameObject;

class zCPartHolder3dObject : public zI3dObject {
  Z_REFLECT_OBJECT(zCPartHolder3dObject, zI3dObject, 0x780088, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  // A new unnamed tank from the tank manager; no material until a texture is set.
  zCPartHolder3dObject();

  // The particle material with the texture: made on the first call (no face culling, alpha mode 4,
  // the "particle" shader); later calls only replace a different texture.
  void SetTexture(const zCResourceHandle& texture);

  zUInt32 GetLivingCount() { return m_rTank->m_uLivingParticles; }
  zUInt AllocParticle() { return m_rTank->AllocParticle(); }
  void KillParticle(zUInt index) { m_rTank->KillParticle(index); }
  const zSParticle& GetParticle(zUInt index) { return m_rTank->m_aParticles[index]; }
  // The record, for a change that moves the tank's bounds.
  zSParticle& GetParticleForWrite(zUInt index);
  void ClearParticles() { m_rTank->Clear(); }
  void SetParticleMaxSize(zFloat size) { m_rTank->m_fParticleMaxSize = size; }
  zCParticleTank& GetTank() { return *m_rTank.Get(); }
  zCMaterial* GetMaterial() const { return m_rMaterial.Peek(); }

  // The object's box from the tank's (computed when stale), and the owner node told.
  void UpdateBounds();

  // "c_u3dParticlesHolderVersion", a reference path (the null one written, the one read dropped),
  // then the tank's particles. Not a member list: the tank's form follows in place.
  bool Serialize(zISerializer& serializer);

 protected:
  zCTResourceRef<zCMaterial> m_rMaterial;
  zCTResourceRef<zCParticleTank> m_rTank;
};

class zCParticlesEmitter3dObject : public zCPartHolder3dObject {
  Z_REFLECT_OBJECT(zCParticlesEmitter3dObject, zCPartHolder3dObject, 0x5a18eaf, concrete)

 public:
  static constexpr zInt32 kUpdaterPriority = -20000;
  // Display name "Particle Emitter".
  static void StaticConstructor(zCMetaClass* meta);

  // A compact tank with a bounds margin of 0.5.
  zCParticlesEmitter3dObject();
  // Leaves the updater at once.
  ~zCParticlesEmitter3dObject() override;

  // Leaves the updater at once.
  void OnDetached() override;
  // Every active renderer of the effect draws the object's particles; nothing while hidden.
  void SubmitTo(zCViewRenderLayer& layer, zI3dGraphNode& node) override;

  // A burst of every emitter of the effect; the object then runs until it is idle again.
  virtual void EmitBurst(const zSParticleCallback& callback);
  // The per-frame emission of the emitters that emit by themselves, only while emitting.
  virtual void EmitAuto(const zSParticleEmitRequest& request);
  // One frame of continuous emission, for owners that drive it themselves.
  virtual void EmitContinuous(const zSParticleEmitRequest& request);
  // One frame: effectors and renderers, then the tank's simulation. A frame that ends with an
  // empty tank while not emitting runs them once more over the empty tank, leaves the updater and
  // empties the box.
  virtual void Update(const zSTimePair* time);

  // A change of the flag makes the object run (emitting, or until its particles die).
  void SetEmitting(bool emitting);
  bool IsEmitting() const { return m_bEmitting != 0; }
  bool IsRegistered() const { return m_bRegistered != 0; }
  // For an owner that set the flag before the object had a scene: it runs once it has one.
  void RegisterIfEmitting() {
    if (m_bEmitting) Register();
  }

  zC3dParticleEffect m_oEffect;
  // The particle of another tank the effect hangs on (sub-effects), or null.
  const zSParticle* m_pParentParticle = nullptr;
  zCGameObject* m_pOwner = nullptr;
  // Given every particle the object's own steps emit (zStepParticlesEmitter); set by the owner
  // that asked for the emission.
  zSParticleCallback m_oEmitCallback;

 protected:
  // Joins the updater of its scene's list; nothing without a scene, and nothing when already in.
  void Register();

 private:
  // bDeferred: called from the object's own step, inside the updater's walk.
  void Unregister(bool bDeferred);

  zUInt8 m_bEmitting = 0;
  zUInt8 m_bRegistered = 0;
  zCFrameUpdaters* m_pUpdateList = nullptr;  // the list whose updater holds the object
};

// The step of the scenes' emitter updater: the automatic emission, then the frame.
void zStepParticlesEmitter(zCParticlesEmitter3dObject& object, const zSTimePair* time);

using zCParticlesEmitterUpdater = zCTClassUpdater<zCParticlesEmitter3dObject, zCParticlesEmitter3dObject::kUpdaterPriority,
                                                  &zStepParticlesEmitter, zCParticlesEmitter3dObject::kClassId>;

// Appends the object to the emitter updater of the list, made on the first registration.
void zRegisterEmitterForUpdate(zCFrameUpdaters& list, zCParticlesEmitter3dObject* object);

zCParticlesEmitter3dObject* zNewParticlesEmitter3dObject();
