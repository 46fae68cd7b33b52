#pragma once
// The static mesh: a geometry placed in a level that does not move by itself. Its one geometry
// component holds the mesh, its materials and its graphic object; the object keeps the edited
// (saved) transform and the run-time one that scripts change.

#include "engine/components/zGoCptGeometry.h"
#include "engine/game/zGameObject.h"
#include "engine/scene/zStateStore.h"

// The visibility a static mesh keeps in the state save.
class zCGoStateStaticMesh : public zIGoState {
  Z_REFLECT_OBJECT(zCGoStateStaticMesh, zIGoState, 0x6b3ff59, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Static Mesh State", the field.
  static void StaticConstructor(zCMetaClass* meta);
  // A load that fails is told once and leaves the state as it was.
  bool Serialize(zISerializer& serializer) override;

  bool m_bVisible = true;
};

class zCStaticMeshGO : public zCGameObject {
  Z_REFLECT_OBJECT(zCStaticMeshGO, zCGameObject, 0x165a, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Static mesh", version 1.9.
  static void StaticConstructor(zCMetaClass* meta);

  // Adds the geometry component, named "Geometry", to the object's components.
  zCStaticMeshGO();
  zCStaticMeshGO(const zCStaticMeshGO&) = delete;
  zCStaticMeshGO& operator=(const zCStaticMeshGO&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // The mesh's shown name.
  void GetDebugName(zCString& out) const override { out = m_oGeometryCpt.GetDisplayName(); }

  // Stores the object's flag and passes it to the mesh, which recomputes its node box only on a change.
  void SetVisible(bool visible) override;
  // The base's step, then the run-time transform starts again from the saved one.
  void Register() override;
  // The mesh's bounds once it is shown or its geometry is held; before, a point box at the saved
  // position.
  void GetBounds(zSBounds& bounds) const override;
  zCVec3 GetPosition() const override { return m_v3SavedPos; }
  // The saved transform, then the run-time one from it: an edit shows at once.
  void SetPosition(const zCVec3& position) override;
  zCQuaternion GetRotation() const override { return m_qSavedRot; }
  void SetRotation(const zCQuaternion& rotation) override;
  zCVec3 GetPos() const override { return m_v3Pos; }
  void SetPos(const zCVec3& position) override;
  zCQuaternion GetRot() const override { return m_qRot; }
  void SetRot(const zCQuaternion& rotation) override;

  zCMetaClass* GetStateMetaClass() const override;
  void SaveState(zISerializable* state) override;
  void ApplyState(zISerializable* state) override;

  // The component's scale, kept in the cache.
  const zCVec3& GetScale();
  // Under the component's uniform constraint every axis takes the first one.
  void SetScale(const zCVec3& scale);

  // Plays the animation named "archive\\stream" on the mesh's animated graphic object, fading over
  // the blend time; a name no archive lists, an animation that did not load or a mesh that is not
  // animated plays nothing, and nothing is reported.
  void PlayAnim(zSz name, zFloat blendTime, zFloat speed, bool loop);
  // The obsolete name plays in loop as well.
  void Sc_PlayAnim(zSz name, zFloat blendTime, zFloat speed) { PlayAnim(name, blendTime, speed, true); }
  void Sc_PlayAnimLoop(zSz name, zFloat blendTime, zFloat speed) { PlayAnim(name, blendTime, speed, true); }
  void Sc_PlayAnimOnce(zSz name, zFloat blendTime, zFloat speed) { PlayAnim(name, blendTime, speed, false); }
  bool Sc_IsMeshVisible() { return IsVisible(); }
  void Sc_SetMeshVisible(bool visible) { SetVisible(visible); }
  void Sc_HideMesh() { SetVisible(false); }
  void Sc_ShowMesh() { SetVisible(true); }
  void Sc_ToggleVisibility() { ToggleVisible(); }
  void Sc_ActivateSelfIllum() { m_oGeometryCpt.SetSelfIllum(true); }
  void Sc_DeactivateSelfIllum() { m_oGeometryCpt.SetSelfIllum(false); }
  void Sc_ToggleSelfIllum() { m_oGeometryCpt.SetSelfIllum(!m_oGeometryCpt.m_bSelfIllum); }

  zCGoCptGeometry m_oGeometryCpt;
  bool m_bReceivesDecals = false;
  zCVec3 m_v3SavedPos = zCVec3::Zero;
  zCQuaternion m_qSavedRot = zCQuaternion::Identity;
  zCVec3 m_v3Pos = zCVec3::Zero;
  zCQuaternion m_qRot = zCQuaternion::Identity;
  zCVec3 m_v3CachedScale = zCVec3(1.0f, 1.0f, 1.0f);
};
