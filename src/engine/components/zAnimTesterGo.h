#pragma once
// The animation tester: a geometry shown as the static mesh shows it, playing one animation at a
// speed or held at a time, with two bones turned about +Z on top of the animation, and drawings of
// the skeleton, the poses and the boxes for checking an animation against its mesh.

#include "common/core/zFrameUpdater.h"
#include "engine/components/zGoCptGeometry.h"
#include "engine/game/zGameObject.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zAnimation.h"
#include "engine/scene3d/zSkeleton.h"

class zCAnimGraphic3dObject;

class zCAnimTesterGO : public zCGameObject {
  Z_REFLECT_OBJECT(zCAnimTesterGO, zCGameObject, 0x51709d0, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Animation tester", the static mesh's help text, version 1.7, flag 4.
  static void StaticConstructor(zCMetaClass* meta);

  // Adds the geometry component, named "Geometry".
  zCAnimTesterGO();
  zCAnimTesterGO(const zCAnimTesterGO&) = delete;
  zCAnimTesterGO& operator=(const zCAnimTesterGO&) = delete;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override { out = m_oGeometryCpt.GetDisplayName(); }

  void SetVisible(bool visible) override;
  // The saved transform is pushed, the animation applied, and the frame step joins the global
  // frame updaters until the object unregisters.
  void Register() override;
  void Unregister() override;
  // The identity transform with the node's world box; the default box without a node.
  void GetBounds(zSBounds& bounds) const override;
  zCVec3 GetPosition() const override { return m_v3SavedPos; }
  void SetPosition(const zCVec3& position) override;
  zCQuaternion GetRotation() const override { return m_qSavedRot; }
  void SetRotation(const zCQuaternion& rotation) override;
  zCVec3 GetPos() const override { return m_v3Pos; }
  void SetPos(const zCVec3& position) override;
  zCQuaternion GetRot() const override { return m_qRot; }
  void SetRot(const zCQuaternion& rotation) override;
  // Skeleton, bind pose, boxes and poses as the switches ask; only for an animated graphic object.
  void DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) override;
  void DrawDebug(zIDebugDrawer& drawer) override;

  // Binds the animation, starts it on the blend node (held at m_fAnimPosition when forced) and
  // advances the node once.
  void ApplyAnimation();
  // One frame: the node advances, the pose is evaluated and patched, the bone matrices go to the
  // graphic object.
  void FrameStep(const zSTimePair* time);

  // The component's graphic object when it is an animated one.
  zCAnimGraphic3dObject* GetAnimatedObject() const;

  zCVec3 m_v3SavedPos = zCVec3::Zero;
  zCQuaternion m_qSavedRot = zCQuaternion::Identity;
  zCGoCptGeometry m_oGeometryCpt;
  bool m_bShowSkeleton = true;
  bool m_bShowBindPose = true;
  bool m_bShowAnimationPose = false;
  zCTResourceRef<zCAnimation> m_oAnimation;
  zFloat m_fAnimSpeed = 1.0f;
  zFloat m_fAnimPosition = 0.0f;
  bool m_bForceAnimPosition = false;
  bool m_bShowPatchedAnimationPose = false;
  zCString m_sBoneName1{"weapon"};
  zFloat m_fRotateBone1 = 0.0f;
  zCString m_sBoneName2{"gatling"};
  zFloat m_fRotateBone2 = 0.0f;
  bool m_bShowAnimationOnion = false;
  bool m_bShowAnimationBox = false;
  bool m_bShow3dNodeBox = false;
  bool m_bShowFinalBoundingBox = false;

  // Run time.
  zCAnimBlendNode m_oBlendNode;
  zSBonePosePair m_oPoses;
  zSBoneMatrices m_oBoneMatrices;
  zInt32 m_iBoneIndex1 = -1;
  zInt32 m_iBoneIndex2 = -1;
  zCVec3 m_v3Pos = zCVec3::Zero;
  zCQuaternion m_qRot = zCQuaternion::Identity;
  zCFrameDelegateUpdater m_oFrameUpdater{0};

 private:
  // Turns the named bone's pose about +Z; remembers its index, -1 when the skeleton lacks it.
  void PatchBone(const zCSkeleton& skeleton, const zCString& name, zFloat angle, zInt32& index);
  void DrawAll(zIDebugDrawer& drawer);
};
