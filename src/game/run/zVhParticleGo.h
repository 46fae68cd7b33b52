#pragma once
// The run's particle effect as design data: the settings of one effect and the sound that goes with
// it, placed in levels or collected in the content library. Hexes, ships and the game flow make
// effect instances of it where they need them; in a scene being edited the object shows a preview
// instance of its own at its place.

#include "engine/components/zGoCptSound.h"
#include "engine/game/zPosRotGo.h"
#include "engine/particles/zParticleEffect.h"

class zCParticlesEmitter3dObject;
class zI3dGraphNode;

class zCVhParticleGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCVhParticleGo, zCPosRotGo, 0x578d292, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Void Haul Particle", its icon, the game's category, version 1.1 and the two members.
  static void StaticConstructor(zCMetaClass* meta);

  // The sound component is the object's own, named and listed among its components.
  zCVhParticleGo();
  zCVhParticleGo(const zCVhParticleGo&) = delete;
  zCVhParticleGo& operator=(const zCVhParticleGo&) = delete;
  // The preview goes with the object.
  ~zCVhParticleGo() override;

  // The placed object, the effect settings, then (from 1.1) the sound component.
  bool Serialize(zISerializer& serializer) override;
  // The sound is always loaded loopable: the hexes loop it for as long as their effect runs. In a
  // scene being edited, the preview appears.
  void Register() override;
  // The preview goes first.
  void Unregister() override;
  // The components, then a preview that no scene updater steps.
  void Update(const zSTimePair* time) override;
  // The object's views, then the preview's.
  void DrawDebug(zIDebugDrawer& drawer) override;
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  // A box of half-size 0.5 around the position.
  void GetBounds(zSBounds& bounds) const override;
  // Both setters move the preview along.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;

  // A new emitter object of the effect under the node (the scene's root node when none is given,
  // nothing without either), its three lists synchronised with the settings' lists. The caller owns
  // it and takes it off its node before freeing it.
  zCParticlesEmitter3dObject* CreateInstance(zI3dGraphNode* pParent);
  // The preview, emitting under the scene's root node at the object's place; nothing when one is
  // shown already.
  void ShowPreview();

  zC3dParticleEffectSetting m_oParticleSetting;
  zCGoCptSound m_oSoundCpnt;
  // Owned; null while no preview is shown.
  zCParticlesEmitter3dObject* m_pPreview = nullptr;

 private:
  void PlacePreview();
};

// One frame of an instance its owner runs: the frame's emission, each new particle through the
// callback when it has one, then the frame itself unless the scene's emitter updater steps the
// instance (it does from its first emission on, until its particles are gone). An instance no
// longer run stops emitting; its particles live on.
void zVhRunParticleInstance(zCParticlesEmitter3dObject& instance, const zSTimePair& time, const zSParticleCallback& callback = {});
// A callback that adds the velocity to each new particle; the velocity must outlive the run it is
// handed to (a ship's, or a local of the caller).
zSParticleCallback zVhAddingVelocity(const zCVec3& v3Velocity);

// The end of an instance CreateInstance made: it stops emitting, leaves its node and is freed; the
// pointer is cleared. Nothing for null.
void zVhDestroyParticleInstance(zCParticlesEmitter3dObject*& pInstance);
