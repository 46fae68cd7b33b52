/*
 * Plays one animation on the geometry component's graphic object and draws its skeleton, poses and
 * boxes for checking. Register pushes the saved transform to the geometry and has ApplyAnimation
 * set up the blend node. From then on FrameStep advances that node, evaluates it into m_oPoses,
 * turns up to two bones and computes m_oBoneMatrices for the graphic object. DrawAll reads the
 * same node time and matrices, so its drawings follow the last step. Without an animated graphic
 * object, playback and drawing return early.
 */
#include "engine/components/zAnimTesterGo.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameScene.h"
#include "engine/particles/zAnimGraphic3dObject.h"
#include "engine/scene3d/z3dGraphNode.h"
#include "engine/scene3d/zAnimDraw.h"

#include <algorithm>

namespace {

bool AnimTesterGeometryCpt(zISerializer& serializer, zCAnimTesterGO& object) {
  return serializer.Object(&object.m_oGeometryCpt, "m_oGeometryCpt");
}

const zCColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);
const zCColor kBlue(0.0f, 0.0f, 1.0f, 1.0f);
const zCColor kGrey(0.5f, 0.5f, 0.5f, 1.0f);
const zCColor kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const zCColor kRed(1.0f, 0.0f, 0.0f, 1.0f);

// The onion skin's step between two drawn poses, seconds.
constexpr zFloat kOnionStep = 0.1f;

}  // namespace

// The entries are stored in this order, and those under zSince(n) exist only from minor version n
// on. A new member therefore goes at the end under the next number, with the minor version in
// StaticConstructor raised to match; inserting one in the middle would shift what older files
// hold.
Z_MEMBER_LIST(zCAnimTesterGO,
  Z_SAVED(m_v3SavedPos),
  Z_SAVED(m_qSavedRot),
  Z_STEP(AnimTesterGeometryCpt),
  Z_SAVED(m_bShowSkeleton),
  Z_SAVED(m_bShowBindPose),
  Z_SAVED(m_bShowAnimationPose),
  Z_SAVED(m_oAnimation),
  zSince(1, Z_SAVED(m_fAnimSpeed)),
  zSince(1, Z_SAVED(m_fAnimPosition)),
  zSince(2, Z_SAVED(m_bForceAnimPosition)),
  zSince(3, Z_SAVED(m_bShowPatchedAnimationPose)),
  zSince(4, Z_SAVED(m_sBoneName1)),
  zSince(4, Z_SAVED(m_fRotateBone1)),
  zSince(4, Z_SAVED(m_sBoneName2)),
  zSince(4, Z_SAVED(m_fRotateBone2)),
  zSince(5, Z_SAVED(m_bShowAnimationOnion)),
  zSince(6, Z_SAVED(m_bShowAnimationBox)),
  zSince(6, Z_SAVED(m_bShow3dNodeBox)),
  zSince(7, Z_SAVED(m_bShowFinalBoundingBox)))

Z_SERIALIZE_MEMBER_LIST_REPORTED(zCAnimTesterGO, "an animation tester's data is damaged or cut short")

void zCAnimTesterGO::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Animation tester"_zl);
  meta->SetVersion(1, 7);
  meta->SetFlags(4, 0);
  meta->SetAttribute(zMETA_ATTR_HELP, "Graphical object which does not move by himself.\nMay be animated or not."_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCAnimTesterGO::zCAnimTesterGO() {
  // Both calls take addresses inside this object, the component's and the one bound to FrameStep.
  // A member-wise copy would carry pointers to its source, which is why copying is deleted.
  AddComponent("Geometry"_zl, &m_oGeometryCpt);
  m_oFrameUpdater.SetDelegate(zCFrameDelegateUpdater::Callback::Bind<&zCAnimTesterGO::FrameStep>(this));
}

// Moves only the live position and the geometry. m_v3SavedPos stays as it was, so a move made this
// way is neither saved nor returned by GetPosition.
void zCAnimTesterGO::SetPos(const zCVec3& position) {
  m_v3Pos = position;
  m_oGeometryCpt.SetNodePosition(position);
}

void zCAnimTesterGO::SetRot(const zCQuaternion& rotation) {
  m_qRot = rotation;
  m_oGeometryCpt.SetNodeRotation(rotation);
}

// Changes the saved position and the live one together, so the geometry follows at once and the
// next Register puts it back in the same place.
void zCAnimTesterGO::SetPosition(const zCVec3& position) {
  m_v3SavedPos = position;
  SetPos(position);
}

void zCAnimTesterGO::SetRotation(const zCQuaternion& rotation) {
  m_qSavedRot = rotation;
  SetRot(rotation);
}

void zCAnimTesterGO::SetVisible(bool visible) {
  zCGameObject::SetVisible(visible);
  m_oGeometryCpt.SetVisible(visible);
}

void zCAnimTesterGO::Register() {
  zCGameObject::Register();
  // A load fills only the saved pair, without the setters, so the live pair and the geometry node
  // receive their values here.
  SetRot(m_qSavedRot);
  SetPos(m_v3SavedPos);
  ApplyAnimation();
  if (zCFrameUpdaters* frameList = *zGetGlobalFrameUpdaters()) frameList->Insert(&m_oFrameUpdater);
}

void zCAnimTesterGO::Unregister() {
  // The updater is asked for its own list instead of the global one, so an object that joined none
  // is skipped. Leaving comes before the base call, so no frame step runs on an unregistered
  // object.
  if (zCFrameUpdaters* frameList = m_oFrameUpdater.GetList()) frameList->Remove(&m_oFrameUpdater);
  zCGameObject::Unregister();
}

void zCAnimTesterGO::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = zCMatrix4::Identity;
  // The node's box is already in world space, hence the identity above: the node's matrix would
  // place it twice.
  if (const zCBasic3dGraphNode* node = m_oGeometryCpt.GetNode()) bounds.m_oBox = node->GetWorldBox();
  else zCGameObject::GetBounds(bounds);
}

zCAnimGraphic3dObject* zCAnimTesterGO::GetAnimatedObject() const {
  return dynamic_cast<zCAnimGraphic3dObject*>(m_oGeometryCpt.GetGraphicObject());
}

void zCAnimTesterGO::ApplyAnimation() {
  if (!m_oAnimation.IsBound() && !m_oAnimation.IsNull()) m_oAnimation.Bind();
  zCAnimGraphic3dObject* animated = GetAnimatedObject();
  zCAnimation* animation = m_oAnimation.Peek();
  if (!animated || !animation) return;
  m_oBlendNode.SetSkeleton(animated->GetSkeleton());
  // Play runs only for a different animation. Calling this again after a change of speed or held
  // time keeps the node's current time.
  if (m_oBlendNode.m_oCurrent.m_pAnimation.Get() != animation) {
    zSAnimPlayParams request;
    request.m_pAnimation = animation;
    m_oBlendNode.Play(request, 0.0f);
  }
  if (m_bForceAnimPosition) {
    m_oBlendNode.m_oCurrent.m_fSpeed = 0.0f;
    // The held time stays inside the animation: with a duration of 2, a position of 3.5 is held at
    // 2 and one of -1 at 0.
    m_oBlendNode.m_fTime = std::clamp(m_fAnimPosition, 0.0f, animation->m_fDuration);
    // A node at speed 0 keeps its last pose: the held time must still be shown.
    m_oBlendNode.m_bChanged = true;
  } else {
    // Leaving the forced mode restores the speed but not the time, so the same animation goes on
    // from where it was held.
    m_oBlendNode.m_oCurrent.m_fSpeed = m_fAnimSpeed;
  }
  zInt32 wraps = 0;
  m_oBlendNode.Update(m_pScene ? &m_pScene->m_oTime : nullptr, wraps);
}

void zCAnimTesterGO::PatchBone(const zCSkeleton& skeleton, const zCString& name, zFloat angle, zInt32& index) {
  // A zero angle or an empty name leaves before the lookup, so index keeps its earlier value.
  if (angle == 0.0f || name.IsEmpty()) return;
  index = skeleton.FindBoneIndex(name);
  // The index comes from the skeleton but is used on the evaluated poses, so it is checked against
  // their count as well.
  if (index < 0 || zUInt(index) >= m_oPoses.m_vBonePoses.GetCount()) return;
  zCQuaternion turn;
  zCQuaternion::SetRotationZ(turn, angle);
  zSBonePose& pose = m_oPoses.m_vBonePoses[zUInt(index)];
  // The turn is combined with the rotation already in the pose. If both names give the same bone,
  // both turns apply: angles of 0.2 and 0.3 add up to 0.5.
  pose.m_oRotation = zCQuaternion::Product(pose.m_oRotation, turn);
}

void zCAnimTesterGO::FrameStep(const zSTimePair* time) {
  zCAnimGraphic3dObject* animated = GetAnimatedObject();
  zCSkeleton* skeleton = animated ? animated->GetSkeleton() : nullptr;
  if (!skeleton || !m_oAnimation.Peek()) return;
  zInt32 wraps = 0;
  // The scene's clock wins over the time handed in by the updater, which serves only an object
  // without a scene.
  m_oBlendNode.Update(m_pScene ? &m_pScene->m_oTime : time, wraps);
  m_oBlendNode.Evaluate(m_oPoses);
  // The bones are turned after Evaluate has written the poses and before the matrices are computed
  // from them. Any other order would lose the turns or leave them out of the matrices.
  PatchBone(*skeleton, m_sBoneName1, m_fRotateBone1, m_iBoneIndex1);
  PatchBone(*skeleton, m_sBoneName2, m_fRotateBone2, m_iBoneIndex2);
  skeleton->ComputeBoneMatrices(m_oPoses, m_oBoneMatrices);
  animated->SetExternalBoneMatrices(&m_oBoneMatrices);
}

void zCAnimTesterGO::DrawAll(zIDebugDrawer& drawer) {
  zCAnimGraphic3dObject* animated = GetAnimatedObject();
  zCSkeleton* skeleton = animated ? animated->GetSkeleton() : nullptr;
  if (!skeleton) return;
  const zCBasic3dGraphNode* node = m_oGeometryCpt.GetNode();
  const zCMatrix4& world = node ? node->GetWorldMatrix() : zCMatrix4::Identity;
  // Drawn at the origin in white, while the bind pose below uses the same skeleton at the
  // geometry's place in blue.
  if (m_bShowSkeleton) skeleton->DrawBindPose(zCMatrix4::Identity, drawer, kWhite);
  if (m_bShowBindPose) skeleton->DrawBindPose(world, drawer, kBlue);
  if (m_bShow3dNodeBox && node) drawer.DrawBox(node->GetWorldBox(), kGrey, zSDrawParams::zSDrawParamsDefault);
  zCAnimation* animation = m_oAnimation.Peek();
  if (!animation) return;
  if (m_bShowAnimationBox || m_bShowFinalBoundingBox) {
    zSDrawParams placed;
    // The animation's box is not in world space as the node's box is, so it needs the geometry's
    // matrix to be drawn over the mesh.
    placed.m_m4Transform = world;
    const zCBox3& box = animation->m_oBounds;
    if (m_bShowAnimationBox) drawer.DrawBox(box, kYellow, placed);
    if (m_bShowFinalBoundingBox) {
      // A cube that holds the animation in any turn: grown by its largest half extent on every
      // side, then moved by the centre of the geometry's box.
      const zCVec3 half = (box.m_v3Max - box.m_v3Min) * 0.5f;
      zCBox3 cube = box;
      cube.Grow(std::max({half.m_fX, half.m_fY, half.m_fZ}));
      zSBounds geometry;
      m_oGeometryCpt.GetBounds(geometry);
      const zCVec3 centre = (geometry.m_oBox.m_v3Min + geometry.m_oBox.m_v3Max) * 0.5f;
      drawer.DrawBox(zCBox3(cube.m_v3Min + centre, cube.m_v3Max + centre), kRed, placed);
    }
  }
  if (m_bShowAnimationPose) zDrawAnimationPose(animation, skeleton, drawer, m_oBlendNode.m_fTime);
  // The matrices are empty until the first FrameStep that finds a skeleton and an animation, so
  // nothing is drawn before it.
  if (m_bShowPatchedAnimationPose && m_oBoneMatrices.m_vMatrices.GetCount() != 0)
    skeleton->DrawPose(world, drawer, m_oBoneMatrices.m_vMatrices, kYellow);
  // The start is drawn even for a duration of 0. A duration of 0.35 gives four poses, at 0, 0.1,
  // 0.2 and 0.3.
  if (m_bShowAnimationOnion)
    for (zFloat t = 0.0f; t <= animation->m_fDuration; t += kOnionStep) zDrawAnimationPose(animation, skeleton, drawer, t);
}

void zCAnimTesterGO::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  DrawAll(drawer);
}

void zCAnimTesterGO::DrawDebug(zIDebugDrawer& drawer) {
  // Asked only while the scene draws its debug view.
  zCGameObject::DrawDebug(drawer);
  DrawAll(drawer);
}
