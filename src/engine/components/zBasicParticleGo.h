#pragma once
// Placed particle objects. The basic particle emitter is a particle component with a place of its
// own that scripts switch on and off; the basic particle holder is a positioned object that keeps
// particles for other objects and is never offered to the level designer.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptParticle.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zPosRotGo.h"
#include "engine/particles/zParticlesEmitter3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"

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
  // The component is registered with the object and then placed where the object stands.
  void Register() override;
  void SetVisible(bool visible) override;
  void DrawDebug(zIDebugDrawer& drawer) override;
  // The component's particles while registered; the empty box before, when there are none.
  void GetBounds(zSBounds& bounds) const override;

  // Both forms of each setter store the value and move the component's emission with it: scripts
  // move the emitter itself.
  zCVec3 GetPosition() const override { return m_v3Translation; }
  void SetPosition(const zCVec3& position) override;
  zCQuaternion GetRotation() const override { return m_qRotation; }
  void SetRotation(const zCQuaternion& rotation) override;
  zCVec3 GetPos() const override { return m_v3Translation; }
  void SetPos(const zCVec3& position) override { SetPosition(position); }
  zCQuaternion GetRot() const override { return m_qRotation; }
  void SetRot(const zCQuaternion& rotation) override { SetRotation(rotation); }

  bool GetActiveEmission() const { return m_bActiveEmission; }
  // Keeps the flag, then starts an impulse of the component's duration (from its full length
  // again on every call) or stops emitting.
  void SetActiveEmission(bool active);
  // The flag is the editor's: scripts leave it as it is. A component that holds no effect yet (not
  // registered) is left alone, so a script cannot arm an impulse that would start on registration.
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
  Z_REFLECT_MEMBERS

 public:
  // Label "Basic particle holder", its icon, hidden in the "Internal" group; no members shown.
  static void StaticConstructor(zCMetaClass* meta);

  zCBasicParticleHolderGo() = default;
  zCBasicParticleHolderGo(const zCBasicParticleHolderGo&) = delete;
  zCBasicParticleHolderGo& operator=(const zCBasicParticleHolderGo&) = delete;
  ~zCBasicParticleHolderGo() override;

  // The position and rotation, the holder's own record, then the node's rotation, scale and
  // position without names; a load hands them to the node.
  bool Serialize(zISerializer& serializer) override;
  // The node goes under the scene's root at the object's place and shows the holder.
  void Register() override;
  void Unregister() override;
  void SetVisible(bool visible) override;
  // The empty box before registration; while registered the caller's record is left as it is.
  void GetBounds(zSBounds& bounds) const override;
  // Each stores the value and, while registered, moves the node with it.
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;
  void SetPos(const zCVec3& position) override { SetPosition(position); }
  void SetRot(const zCQuaternion& rotation) override { SetRotation(rotation); }

  const zCBasic3dGraphNode& GetNode() const { return m_oNode; }

  zCPartHolder3dObject m_oParticleHolder;

 private:
  friend struct zSHolderSteps;
  void PlaceNode();

  zCBasic3dGraphNode m_oNode;  // holds m_oParticleHolder only while registered
};
