#pragma once
// The switches the debug views of run objects read: each view draws what its switches ask for, and a
// null record draws nothing switch-dependent. Spawners keep one per spawner so a level designer can
// switch views on where needed; the record itself only stores and saves them.

#include "common/core/zTypes.h"
#include "common/reflection/zSerializable.h"

class zCVhDebugDrawSettings : public zISerializable {
  Z_REFLECT_OBJECT(zCVhDebugDrawSettings, zISerializable, 0x2c2f4f3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // The display name, the class version 1.4 and the switches.
  static void StaticConstructor(zCMetaClass* meta);

  // Older files lack the later switches, which then keep these defaults.
  bool Serialize(zISerializer& serializer) override;

  // Stored for the views that honour it.
  bool m_bHideMesh = false;
  bool m_bCollision = false;
  // Positioning-tree nodes.
  bool m_bGpn = false;
  // Multiplies the drawn force and velocity vectors.
  zFloat m_fSteeringScale = 1.0f;
  bool m_bSteering = false;
  bool m_bLocomotion = false;
  // The guns' firing arcs.
  bool m_bAttack = false;
  bool m_bAttackData = false;
  // A test spawner's spawn path.
  bool m_bDrawPath = true;
};
