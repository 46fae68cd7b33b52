#pragma once
// Placed particle objects. The basic particle emitter is a particle component with a place of its
// own that scripts switch on and off; the basic particle holder is a positioned object that keeps
// particles for other objects and is never offered to the level designer.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zPosRotGo.h"

class zCBasicParticleGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCBasicParticleGo, zCGameObject, 0x200ce0c, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Basic particle emitter", category "Render", its icon, version 1.1, the emission switch
  // and the two script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCBasicParticleGo();
  zCBasicParticleGo(const zCBasicParticleGo&) = delete;
  zCBasicParticleGo& operator=(const zCBasicParticleGo&) = delete;

  // The game object, the component nested under its name, then (from 1.1) position and rotation.
  bool Serialize(zISerializer& serializer) override;

  zCVec3 GetPosition() const override { return m_v3Translation; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  zCVec3 GetPos() const override { return m_v3Translation; }
  zCQuaternion GetRot() const override { return m_qRotation; }

  bool GetActiveEmission() const { return m_bActiveEmission; }
  // Keeps the flag, then starts an impulse of the component's duration or stops emitting.
  void SetActiveEmission(bool active);
  // The flag is the editor's: scripts leave it as it is.
  void Sc_Emit();
  void Sc_StopEmit();

  zCGoCptParticle m_oParticleCpt;
  zCVec3 m_v3Translation = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;

 private:
  bool m_bActiveEmission = false;  // never saved
};

class zCBasicParticleHolderGo : public zCPosRotGo {
  Z_REFLECT_OBJECT(zCBasicParticleHolderGo, zCPosRotGo, 0x200ce0d, concrete)

 public:
  // Label "Basic particle holder", its icon, hidden in the "Internal" group; no members of its own.
  static void StaticConstructor(zCMetaClass* meta);

  zCBasicParticleHolderGo() = default;
  zCBasicParticleHolderGo(const zCBasicParticleHolderGo&) = delete;
  zCBasicParticleHolderGo& operator=(const zCBasicParticleHolderGo&) = delete;
};
