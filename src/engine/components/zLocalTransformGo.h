#pragma once
// The local transform object: it keeps another object, its target, at an offset (translation and
// rotation) from its own current transform. While active it sits in its scene's list of local
// transform objects and moves the target in the frames after something changed: the object itself
// (through the script-facing setters) or the offset (axis by axis, through the script methods).

#include "common/core/zTypes.h"
#include "common/math/zQuaternion.h"
#include "common/math/zVec.h"
#include "engine/components/zMatrixGo.h"
#include "engine/game/zGoPtr.h"
#include "engine/golibrary/zGoListUpdater.h"

class zCLocalTransformGo : public zCDynPosRotGo {
  Z_REFLECT_OBJECT(zCLocalTransformGo, zCDynPosRotGo, 0x7282684, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Local transform", version 1.0, the flag of classes that offer script methods, the four
  // members and the eleven script methods.
  static void StaticConstructor(zCMetaClass* meta);

  zCLocalTransformGo();
  zCLocalTransformGo(const zCLocalTransformGo&) = delete;
  zCLocalTransformGo& operator=(const zCLocalTransformGo&) = delete;

  // The member walk; a load then puts the saved offset in force (the list's last row).
  bool Serialize(zISerializer& serializer) override;

  // The target binds at Register and is looked up again at PostRegister; Unregister lets it go.
  void Register() override;
  void PostRegister() override;
  void Unregister() override;
  // Start puts the saved offset in force and marks both halves changed, so that the first active
  // frame places the target; Stop deactivates and puts the saved offset back.
  void Start() override;
  void Stop() override;

  // A coordinate frame at the target transform.
  void DrawDebug(zIDebugDrawer& drawer) override;
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;

  // Only a different value marks the target for the next frame.
  void SetPos(const zCVec3& position) override;
  void SetRot(const zCQuaternion& rotation) override;

  // Only with a bound target; nothing when already so.
  void Activate();
  void Deactivate();
  bool IsActive() const { return m_bActive; }

  // One frame of an active object: the halves of the target's transform that changed.
  void Step(const zSTimePair* time);

  zBool Sc_IsActive() { return m_bActive; }
  void Sc_ToggleActivation();
  void Sc_SetActive(zBool active);
  void Sc_Activate() { Activate(); }
  void Sc_Deactivate() { Deactivate(); }
  void Sc_SetLocalTranslationX(zFloat distance) { SetLocalTranslationAxis(0, distance); }
  void Sc_SetLocalTranslationY(zFloat distance) { SetLocalTranslationAxis(1, distance); }
  void Sc_SetLocalTranslationZ(zFloat distance) { SetLocalTranslationAxis(2, distance); }
  void Sc_SetLocalRotationX(zFloat angle) { SetLocalRotationAxis(0, angle); }
  void Sc_SetLocalRotationY(zFloat angle) { SetLocalRotationAxis(1, angle); }
  void Sc_SetLocalRotationZ(zFloat angle) { SetLocalRotationAxis(2, angle); }

  zCTGoPtr<zCGameObject> m_pLocalTransformedGo;
  zCVec3 m_v3InitLocalTranslation = zCVec3::Zero;
  zCQuaternion m_qInitLocalRotation = zCQuaternion::Identity;
  bool m_bActiveOnStart = false;

  // Never saved.
  zCVec3 m_v3LocalTranslation = zCVec3::Zero;
  zCQuaternion m_qLocalRotation = zCQuaternion::Identity;

 private:
  void SetLocalTranslationAxis(int axis, zFloat distance);
  // The angle in degrees replaces one of the offset's Euler angles; the other two are kept.
  void SetLocalRotationAxis(int axis, zFloat degrees);
  void ResetOffset();
  // The list's last row, a step: a load puts the saved offset in force.
  static bool PutOffsetInForce(zISerializer& serializer, zCLocalTransformGo& object);
  // Where the target goes: the offset taken from the object's current transform.
  zCVec3 TargetPosition() const;
  zCQuaternion TargetRotation() const;

  bool m_bActive = false;
  bool m_bPositionChanged = false;
  bool m_bRotationChanged = false;
};

using zCLocalTransformGoList = zCTGoListUpdater<zCLocalTransformGo, kLocalTransformGoList, &zCLocalTransformGo::Step>;
