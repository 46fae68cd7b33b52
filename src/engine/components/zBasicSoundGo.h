#pragma once
// The simplest placed sound emitter: a position, a rotation and one sound component that scripts
// play at that position. The edited and the run-time transform are the same two fields, so a script
// move is what the level saves afterwards.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameObject.h"

class zCBasicSoundGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCBasicSoundGo, zCGameObject, 0x299a087, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Basic 3d sound", category "Audio", its icon, version 1.1, the three script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCBasicSoundGo();
  zCBasicSoundGo(const zCBasicSoundGo&) = delete;
  zCBasicSoundGo& operator=(const zCBasicSoundGo&) = delete;

  // The game object, the component nested under its name, then (from 1.1) position and rotation.
  bool Serialize(zISerializer& serializer) override;
  // The game object's selection, the class icon, and for a positioned sound its two radii.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  zCVec3 GetPosition() const override { return m_v3Translation; }
  void SetPosition(const zCVec3& position) override { m_v3Translation = position; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  void SetRotation(const zCQuaternion& rotation) override { m_qRotation = rotation; }
  zCVec3 GetPos() const override { return m_v3Translation; }
  void SetPos(const zCVec3& position) override { m_v3Translation = position; }
  zCQuaternion GetRot() const override { return m_qRotation; }
  void SetRot(const zCQuaternion& rotation) override { m_qRotation = rotation; }

  void Sc_Play();
  // A negative interval is stored as 0.
  void Sc_SetGaspDuration(zFloat duration);
  zFloat Sc_GetGaspDuration();

  zCGoCptSound m_o3dSoundCpt;
  zCVec3 m_v3Translation = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
};
