#pragma once
// A placed music player: one music component that the level starts on its own or that scripts play
// and stop. The position and rotation only place the object in the editor; the music is not 3d.

#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zGoCptSound.h"
#include "engine/game/zGameObject.h"

class zCBasicMusicGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCBasicMusicGo, zCGameObject, 0x299a320, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Basic music", category "Audio", its icon, version 1.1, the two script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCBasicMusicGo();
  zCBasicMusicGo(const zCBasicMusicGo&) = delete;
  zCBasicMusicGo& operator=(const zCBasicMusicGo&) = delete;

  // The game object, the component and the start flag nested under their names, then (from 1.1)
  // position and rotation.
  bool Serialize(zISerializer& serializer) override;
  // Plays after the game object's start when m_bPlayOnStart is set. Stop needs no override: the
  // game object's stop reaches the component, whose stop stops the music.
  void Start() override;

  zCVec3 GetPosition() const override { return m_v3Translation; }
  void SetPosition(const zCVec3& position) override { m_v3Translation = position; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  void SetRotation(const zCQuaternion& rotation) override { m_qRotation = rotation; }
  zCVec3 GetPos() const override { return m_v3Translation; }
  zCQuaternion GetRot() const override { return m_qRotation; }
  // Scripts move only the stored pair: a music has no place in the mix to follow it.
  void SetPos(const zCVec3& position) override { m_v3Translation = position; }
  void SetRot(const zCQuaternion& rotation) override { m_qRotation = rotation; }

  void Sc_Play();
  void Sc_Stop();

  zCGoCptMusic m_oMusicCpt;
  bool m_bPlayOnStart = true;
  zCVec3 m_v3Translation = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
};
