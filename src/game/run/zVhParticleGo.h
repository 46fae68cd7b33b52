#pragma once
// The run's particle effect as design data: the settings of one effect and the sound that goes with
// it, placed in levels or collected in the content library. Hexes, ships and the game flow make
// effect instances of it where they need them; the object itself shows none yet.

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

  // The placed object, the effect settings, then (from 1.1) the sound component.
  bool Serialize(zISerializer& serializer) override;

  // A new emitter object of the effect under the node (the scene's root node when none is given,
  // nothing without either), its three lists synchronised with the settings' lists. The caller owns
  // it and takes it off its node before freeing it.
  zCParticlesEmitter3dObject* CreateInstance(zI3dGraphNode* pParent);

  zC3dParticleEffectSetting m_oParticleSetting;
  zCGoCptSound m_oSoundCpnt;
};

// The end of an instance CreateInstance made: it stops emitting, leaves its node and is freed; the
// pointer is cleared. Nothing for null.
void zVhDestroyParticleInstance(zCParticlesEmitter3dObject*& pInstance);
