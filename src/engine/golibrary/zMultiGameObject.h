#pragma once
// The prefab instance: a game object that embeds a level of its own, into which the objects of
// another level file are placed at the prefab's position and rotation. The scene registers prefab
// instances before the other objects of a level, and the embedded level's objects take their
// visibility at start from the instance. Scripts find the placed objects by name; their states are
// saved by name inside the prefab's state; editing the prefab level rebuilds the instance.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/files/zResource.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/game/zGameLevel.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameStream.h"
#include "engine/scene/zStateStore.h"

// The states of a prefab's placed objects, each under the object's name.
class zCMultiGameObjectState : public zIGoState {
  Z_REFLECT_OBJECT(zCMultiGameObjectState, zIGoState, 0x8340929, concrete)

 public:
  // Label "Prefab state", version 1.0.
  static void StaticConstructor(zCMetaClass* meta);

  zCMultiGameObjectState() = default;
  zCMultiGameObjectState(const zCMultiGameObjectState&) = delete;
  zCMultiGameObjectState& operator=(const zCMultiGameObjectState&) = delete;
  ~zCMultiGameObjectState() override { Clear(); }

  // The states (owned links), then the names; not a member walk, as the states are owned links.
  bool Serialize(zISerializer& serializer) override;
  void Clear();

  zCTArray<zCString> m_vNames;
  zCTArray<zIGoState*> m_vpStates;  // owned, one per name
};

class zCMultiGameObject : public zCGameObject {
  Z_REFLECT_OBJECT(zCMultiGameObject, zCGameObject, 0x1658, concrete)

 public:
  // One record per loaded object: the transform it had in the prefab level.
  struct zSLocalTransform {
    zFloat m_afRotation[4];
    zFloat m_afPosition[3];
  };

  // Label "Prefab", its category and icon, version 1.5, the flag of classes that offer script
  // methods, the script method.
  static void StaticConstructor(zCMetaClass* meta);

  // Makes itself the owner of the embedded level.
  zCMultiGameObject();
  zCMultiGameObject(const zCMultiGameObject&) = delete;
  zCMultiGameObject& operator=(const zCMultiGameObject&) = delete;
  ~zCMultiGameObject() override;

  // Not a member walk: the base fields exist only from 1.4, and files up to 1.2 name the level by
  // a bare name, 1.1 holds a vector nothing reads. A load that fails leaves the prefab's own values.
  bool Serialize(zISerializer& serializer) override;
  // The level's stream name; nothing for the null reference.
  void GetDebugName(zCString& out) const override;

  // With a level reference and the load-on-start flag: binds the level, listens to it and loads.
  void Register() override;
  // Unloads and stops listening.
  void Unregister() override;

  // Stores the flag and gives every placed object the prefab's visibility.
  void SetVisible(bool visible) override;
  // The placed objects shown in edition and not left out of prefabs.
  void GetBounds(zSBounds& bounds) const override;
  zCVec3 GetPosition() const override { return m_v3Position; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  // Store, then place the instance (not forced).
  void SetPosition(const zCVec3& position) override;
  void SetRotation(const zCQuaternion& rotation) override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  // Applies by name, and only a state of the object's own state class.
  void ApplyState(zISerializable* state) override;

  // Reads the level into the embedded one, records where each object stood there, places them and
  // adds the level to the scene; a level that does not load leaves the embedded level empty.
  void LoadInstance();
  void UnloadInstance();
  // Moves the loaded objects to the prefab transform. Not forced, a prefab at the origin without
  // rotation leaves them where they are; rotations are set only when forced or rotated.
  void PlaceInstance(bool force);

  // The embedded level's object of that name (zCGameLevel::FindGo); a null text is the empty name.
  zCGameObject* Sc_FindGo(zSz name) { return m_oInstanceLevel.Sc_FindGo(name); }

  // Declared so that destruction goes: reference, transforms, name, then the embedded level.
  zCGameLevel m_oInstanceLevel;
  zCString m_sName;
  zCTArray<zSLocalTransform> m_aLocalTransforms;
  zCTResourceRef<zCGameStream> m_oLevelRef;
  zCVec3 m_v3Position = zCVec3::Zero;
  zCQuaternion m_qRotation = zCQuaternion::Identity;
  bool m_bLoadOnStart = true;
  bool m_bLoaded = false;  // between a load of the instance and its unload; never saved

 private:
  static void OnLevelEvent(void* self, const zSResourceEvent& event);
  bool m_bListening = false;
};
Z_DECLARE_RELOCATABLE(zCMultiGameObject::zSLocalTransform);
