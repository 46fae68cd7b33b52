#pragma once
// The animated graphic 3D object: a graphic object whose meshes are skinned by the skeleton of its
// first geometry. A blend node plays and cross-fades its animations; while the object hangs on a
// node of a scene, the scene's updater for the class advances it once per frame and turns the pose
// into the bone matrices the renderer skins with. It lives on this floor because the per-class
// updaters do.

#include "common/core/zArray.h"
#include "engine/particles/zClassUpdater.h"
#include "engine/scene3d/zAnimNode.h"
#include "engine/scene3d/zGeometry.h"
#include "engine/scene3d/zSkeleton.h"

// The bone correspondence of one mesh: for each of its skin bones the skeleton bone, and for each
// skeleton bone the skin bone; all bits set where there is none.
struct zSSkinMap {
  static constexpr zUInt32 kNone = 0xFFFFFFFFu;
  zCTArray<zUInt32> m_vSkinToSkeleton;
  zCTArray<zUInt32> m_vSkeletonToSkin;
};
Z_DECLARE_RELOCATABLE(zSSkinMap);

class zCAnimGraphic3dObject : public zCGraphic3dObject {
  Z_REFLECT_OBJECT(zCAnimGraphic3dObject, zCGraphic3dObject, 0x1600, concrete)

 public:
  static constexpr zInt32 kUpdaterPriority = -19000;

  zCAnimGraphic3dObject() = default;
  // Leaves its updater.
  ~zCAnimGraphic3dObject() override;

  // Joins (respectively leaves) the updater of the class in the list the scene names.
  void OnAttached() override;
  void OnDetached() override;
  // The first geometry with a skeleton gives the object its skeleton, in its bind pose; the skin
  // maps and the skinning radius follow the geometries.
  void AddGeometry(const zCTResourceRef<zCGeometry>& geometry) override;
  // Without geometries the skeleton goes too.
  void RemoveGeometry(const zCTResourceRef<zCGeometry>& geometry) override;
  // From the bone positions: widened by the skinning radius, or without one by each geometry's
  // largest extent around its centre; the geometries' own boxes while there are no bone positions.
  void UpdateBox() override;

  // Plays the animation at once from its start, at normal speed, without root motion.
  void Play(zCAnimation* animation, bool loop);
  // The frame step: nothing for a step that is not positive; with external matrices only the box;
  // with nothing playing the bind pose (the box stays); otherwise the blend node's pose as bone
  // matrices, and the box from them.
  void UpdatePose(const zSTimePair* time);
  // An owner that moves bones between the pose and the skinning steps the object itself: the object
  // then leaves its updater (a frame must not advance it twice) and stays out of it while stepped
  // by its owner; clearing the flag brings it back when it hangs in a scene.
  void SetSteppedByOwner(bool bOwner);
  // The owner's first step: advances the blend node and copies its pose into the working pose, or,
  // with nothing playing, the skeleton's bind pose. False (the working pose left as it was) for a
  // step that is not positive, with external matrices, or without skeleton or pose.
  bool AdvancePose(const zSTimePair* time);
  // The pose the owner may turn bones of before SkinPose.
  zSBonePosePair& GetWorkingPose() { return m_oWorkingPose; }
  // The owner's second step: the working pose's bone matrices and the box from them.
  void SkinPose();
  // Someone else's matrices (null: the object's own). While they are set the object leaves its
  // updater; attaching it again brings it back, and its step then only follows their box.
  void SetExternalBoneMatrices(const zSBoneMatrices* matrices);

  zCSkeleton* GetSkeleton() const { return static_cast<zCSkeleton*>(m_hSkeleton.Peek()); }
  const zSBoneMatrices& GetBoneMatrices() const { return m_pExternalMatrices ? *m_pExternalMatrices : m_oBoneMatrices; }
  bool IsRegistered() const { return m_pUpdateList != nullptr; }
  zCAnimBlendNode& GetBlendNode() { return m_oBlendNode; }

  zFloat m_fSkinningRadius = 0.0f;
  // One per mesh of all geometries, in geometry then mesh order.
  zCTArray<zSSkinMap> m_vSkinMaps;

 protected:
  // The skinning inputs of the mesh.
  void CompleteItem(zSRenderItem& item, zUInt32 uMeshIndex) const override;

 private:
  void Register();
  void Unregister();
  void RebuildSkinMaps();
  void ComputeSkinningRadius();

  zCAnimBlendNode m_oBlendNode;
  zCResourceHandle m_hSkeleton;
  // The list whose updater holds the object; null while it is in none.
  zCFrameUpdaters* m_pUpdateList = nullptr;
  const zSBoneMatrices* m_pExternalMatrices = nullptr;
  zSBoneMatrices m_oBoneMatrices;
  zSBonePosePair m_oWorkingPose;
  bool m_bSteppedByOwner = false;
};

// The scenes' updater of animated objects.
using zCAnimGraphic3dObjectUpdater =
    zCTClassUpdater<zCAnimGraphic3dObject, zCAnimGraphic3dObject::kUpdaterPriority, &zCAnimGraphic3dObject::UpdatePose>;
