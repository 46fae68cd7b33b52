#pragma once
// The texture decal's class block: its identity, position, rotation and size, the visibility it
// keeps in a state save, the editor's snap point and the script methods that show and hide it.

#include "common/core/zTypes.h"
#include "common/math/zEditAccess.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "common/reflection/zReflect.h"
#include "engine/game/zGameObject.h"
#include "engine/scene/zStateStore.h"

// The visibility a decal keeps in the state save.
class zCDecalGoState : public zIGoState {
  Z_REFLECT_OBJECT(zCDecalGoState, zIGoState, 0x77188b3, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Texture decal state", the field.
  static void StaticConstructor(zCMetaClass* meta);
  // A load that fails is told once and leaves the state as it was.
  bool Serialize(zISerializer& serializer) override;

  bool m_bVisible = true;
};

// "Texture decal".
class zCDecalGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCDecalGo, zCGameObject, 0x7fb450, concrete)

 public:
  // Label "Texture decal", its icon, category "Render", version 1.9, the flag of classes that offer
  // script methods, the script methods and the snap adapter.
  static void StaticConstructor(zCMetaClass* meta);

  zCDecalGo();

  zCVec3 GetPosition() const override { return m_v3Position; }
  zCQuaternion GetRotation() const override { return m_qRotation; }
  // Half the rectangle's width and half its height, before the down-size factors.
  zFloat GetRadius() const { return m_fRadius; }
  zFloat GetHeightRadius() const { return m_fRadius * m_fAspectRatio; }

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  void ApplyState(zISerializable* state) override;

  void Sc_SetDecalVisible(zBool visible) { SetVisible(visible); }
  void Sc_ToggleDecalVisibility() { SetVisible(!IsVisible()); }
  void Sc_ShowDecal() { SetVisible(true); }
  void Sc_HideDecal() { SetVisible(false); }
  zBool Sc_IsDecalVisible() { return IsVisible(); }

  zCVec3 m_v3Position;
  // Its local Z axis is world (0, -1, 0): a new decal looks down.
  zCQuaternion m_qRotation;
  zFloat m_fRadius = 1.0f;
  zFloat m_fAspectRatio = 1.0f;
};

// The editor snaps to a decal's position.
class zCDecalGoSnap3dAdapter : public zCSnap3dAccessAdapter {
  Z_REFLECT_OBJECT(zCDecalGoSnap3dAdapter, zISnap3dAccess, 0x26c707f, concrete)

 public:
  zBool GetSnapPoint(const zCMetaElementRef& e, zCVec3& out) override;
  zBool SnapQuery(const zCMetaElementRef& e, void* first, void* second) override { return false; }
};
