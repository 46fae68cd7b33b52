/*
 * Places a target object at a translation and rotation offset from this object's current
 * transform. The setters only store a value and raise a changed flag; the scene's list then calls
 * Step on active objects, which works out the flagged half of the target's transform and clears
 * the flag. The saved offset (the Init fields) is copied into a live one on load, start and stop,
 * and the script methods change only the live copy. Activate needs a bound target, so registration
 * has to come before it.
 */
#include "engine/components/zLocalTransformGo.h"

#include "common/core/zPhysicalUnit.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/math/zMatrix4.h"
#include "common/reflection/zLoadReport.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"

namespace {

// Degrees to radians as scripts have always been converted, in single precision.
constexpr zFloat kDegreesToRadians = 0.01745329238474369f;

void ReportDamagedObject(zISerializer& loader, zCLocalTransformGo&) {
  zReportDamagedInput(loader, "a local transform object's data is damaged or cut short");
}

}  // namespace

Z_MEMBER_LIST(zCLocalTransformGo,
  Z_FIELD(m_pLocalTransformedGo, 0x7283fd4, nullptr),
  zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_v3InitLocalTranslation, 0x7283fd5, nullptr)),
  Z_FIELD(m_qInitLocalRotation, 0x7283fd6, nullptr),
  Z_FIELD(m_bActiveOnStart, 0x7283fd3, nullptr),
  Z_STEP(PutOffsetInForce))

void zCLocalTransformGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Local transform"_zl);
  meta->SetVersion(1, 0);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDeclareMemberList(meta, GetMemberList());

  Z_META_METHOD(meta, zCLocalTransformGo, Sc_IsActive, 0x7283fc8);
  Z_META_METHOD(meta, zCLocalTransformGo, Sc_ToggleActivation, 0x7283fc9);
  Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetActive, 0x7283fca, "Active");
  Z_META_METHOD(meta, zCLocalTransformGo, Sc_Activate, 0x7283fcb);
  Z_META_METHOD(meta, zCLocalTransformGo, Sc_Deactivate, 0x7283fcc);
  zDescribeMetaParameter(Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetLocalTranslationX, 0x7283fcd, "Distance"), 0, "In meters");
  zDescribeMetaParameter(Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetLocalTranslationY, 0x7283fce, "Distance"), 0, "In meters");
  zDescribeMetaParameter(Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetLocalTranslationZ, 0x7283fcf, "Distance"), 0, "In meters");
  zDescribeMetaParameter(Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetLocalRotationX, 0x7283fd0, "Angle"), 0, "In degrees");
  zDescribeMetaParameter(Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetLocalRotationY, 0x7283fd1, "Angle"), 0, "In degrees");
  zDescribeMetaParameter(Z_META_METHOD(meta, zCLocalTransformGo, Sc_SetLocalRotationZ, 0x7283fd2, "Angle"), 0, "In degrees");
}

zCLocalTransformGo::zCLocalTransformGo() : m_pLocalTransformedGo(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE) {}

Z_SERIALIZE_MEMBER_LIST_ELSE(zCLocalTransformGo, &ReportDamagedObject)

// The last row: a load measures the offset to the followed object again.
bool zCLocalTransformGo::PutOffsetInForce(zISerializer& serializer, zCLocalTransformGo& object) {
  // Saving leaves the live offset alone, or a save while running would throw away what scripts had
  // set.
  if (!serializer.IsSaving()) object.ResetOffset();
  return true;
}

void zCLocalTransformGo::Register() {
  zCDynPosRotGo::Register();
  m_pLocalTransformedGo.Activate(zGOPTR_ACTIVATION);
}

void zCLocalTransformGo::PostRegister() {
  zCDynPosRotGo::PostRegister();
  m_pLocalTransformedGo.Refresh();
}

void zCLocalTransformGo::Unregister() {
  // Unregistered without a stop: the list must not keep an object that is going away.
  Deactivate();
  // Comes after leaving the list, so that the object is no longer stepped once its target is let
  // go.
  m_pLocalTransformedGo.Deactivate();
  zCDynPosRotGo::Unregister();
}

void zCLocalTransformGo::Start() {
  zCDynPosRotGo::Start();
  ResetOffset();
  // The base's Start writes the current transform straight into the fields, which raises no flag,
  // so both are raised here by hand.
  m_bPositionChanged = m_bRotationChanged = true;
  if (m_bActiveOnStart) Activate();
}

void zCLocalTransformGo::Stop() {
  Deactivate();
  ResetOffset();
  zCDynPosRotGo::Stop();
}

void zCLocalTransformGo::ResetOffset() {
  m_v3LocalTranslation = m_v3InitLocalTranslation;
  m_qLocalRotation = m_qInitLocalRotation;
}

// The active flag keeps the object from joining the list twice. Changes made while inactive keep
// their flags, so they reach the target at the first Step after activation.
void zCLocalTransformGo::Activate() {
  if (m_bActive || !m_pLocalTransformedGo.IsBound()) return;
  zCLocalTransformGoList::Join(this);
  m_bActive = true;
}

void zCLocalTransformGo::Deactivate() {
  if (!m_bActive) return;
  m_bActive = false;
  zCLocalTransformGoList::Leave(this);
}

void zCLocalTransformGo::Sc_ToggleActivation() {
  if (m_bActive)
    Deactivate();
  else
    Activate();
}

// Asking for the state already held must not toggle it. With no bound target, a request to
// activate leaves the object inactive.
void zCLocalTransformGo::Sc_SetActive(zBool active) {
  if (active != m_bActive) Sc_ToggleActivation();
}

void zCLocalTransformGo::SetPos(const zCVec3& position) {
  if (position == m_v3CurPos) return;
  m_v3CurPos = position;
  m_bPositionChanged = true;
}

void zCLocalTransformGo::SetRot(const zCQuaternion& rotation) {
  if (rotation == m_qCurRot) return;
  m_qCurRot = rotation;
  m_bRotationChanged = true;
}

// Axis 0 is X, 1 is Y, and any other number counts as Z.
void zCLocalTransformGo::SetLocalTranslationAxis(int axis, zFloat distance) {
  zCVec3 translation = m_v3LocalTranslation;
  (axis == 0 ? translation.m_fX : axis == 1 ? translation.m_fY : translation.m_fZ) = distance;
  if (translation == m_v3LocalTranslation) return;
  m_v3LocalTranslation = translation;
  m_bPositionChanged = true;
}

// The offset is kept as a quaternion, so its angles are read out in radians, one is replaced and
// the quaternion is built again. Sc_SetLocalRotationY(90) puts about 1.5708 in the Y angle. The
// other two come from the quaternion, not from what scripts last passed, so they can come back as
// different but equivalent angles.
void zCLocalTransformGo::SetLocalRotationAxis(int axis, zFloat degrees) {
  zCVec3 euler;
  zCQuaternion::GetEuler(m_qLocalRotation, euler);
  (axis == 0 ? euler.m_fX : axis == 1 ? euler.m_fY : euler.m_fZ) = degrees * kDegreesToRadians;
  zCQuaternion rotation;
  zCQuaternion::SetFromEuler(rotation, euler);
  if (rotation == m_qLocalRotation) return;
  m_qLocalRotation = rotation;
  m_bRotationChanged = true;
}

// The offset is turned by the object's current rotation before it is added. With the object at
// (10, 0, 0) and an offset of (0, 0, 2), no rotation gives (10, 0, 2) and a half turn about Y
// gives (10, 0, -2).
zCVec3 zCLocalTransformGo::TargetPosition() const {
  zCVec3 turned;
  zCQuaternion::Rotate(turned, m_v3LocalTranslation, m_qCurRot);
  return m_v3CurPos + turned;
}

zCQuaternion zCLocalTransformGo::TargetRotation() const { return zCQuaternion::Product(m_qCurRot, m_qLocalRotation); }

void zCLocalTransformGo::Step(const zSTimePair*) {
  zCGameObject* target = m_pLocalTransformedGo.GetBoundTarget();
  // Returns before the flags are touched, so a pending change waits until a target is bound again.
  if (!target) return;
  if (m_bPositionChanged) {
    // Cleared before the call, so that a change raised while the target is being moved is kept for
    // the next Step.
    m_bPositionChanged = false;
    target->SetPos(TargetPosition());
  }
  if (m_bRotationChanged) {
    m_bRotationChanged = false;
    target->SetRot(TargetRotation());
  }
}

namespace {

void DrawTargetFrame(zIDebugDrawer& drawer, const zCQuaternion& rotation, const zCVec3& position, const zSDrawParams& params) {
  zCMatrix4 frame = zCMatrix4::Identity;
  zCMatrix4::SetRotationTranslation(rotation, position, frame);
  drawer.DrawAxes(frame, 1.0f, 0.3f, params);
}

}  // namespace

// Draws the computed transform without asking the target, so the frame appears even when the
// object is inactive or unbound.
void zCLocalTransformGo::DrawDebug(zIDebugDrawer& drawer) {
  DrawTargetFrame(drawer, TargetRotation(), TargetPosition(), zSDrawParams());
}

void zCLocalTransformGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  DrawTargetFrame(drawer, TargetRotation(), TargetPosition(), params.m_oDrawParams);
}
