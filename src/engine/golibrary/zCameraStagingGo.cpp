/*
 * Decides when a staging takes part in its scene's camera, and tells the camera context when the
 * activator goes in or out of the zone. Registration finds the context and binds the pointers;
 * after that, starting, stopping, script calls, restored states and master-level changes alter the
 * conditions and call UpdateListing, which joins or leaves the scene's staging list as
 * ShouldBeListed says. While listed, TestZone compares the activator's position with the box and
 * calls EnterStaging or LeaveStaging. m_bListed and m_bInside remember what was last announced, so
 * that a join or an entry is not repeated.
 */
#include "engine/golibrary/zCameraStagingGo.h"

#include "common/core/zPhysicalUnit.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/game/zGameScene.h"
#include "common/core/zValidation.h"
#include "engine/golibrary/zCameraSceneContext.h"

#include <algorithm>

Z_MEMBER_LIST(zCCameraStagingGoState, Z_FIELD(m_bDetectionEnabled, 0x1607, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCCameraStagingGoState)

void zCCameraStagingGoState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera staging state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------

namespace {

const zCColor kStagingDisabledColour(0.5f, 0.5f, 0.5f, 1.0f);
const zCColor kStagingUnboundColour(1.0f, 0.0f, 0.0f, 1.0f);
const zCColor kStagingInsideColour(0.0f, 1.0f, 0.0f, 1.0f);
const zCColor kStagingWaitingColour(1.0f, 1.0f, 0.0f, 1.0f);

// Files before 1.6 hold only the zone's extents, under the staging's transform.
bool ReadFormerActivationExtents(zISerializer& serializer, zCCameraStagingGO& staging) {
  // Only the extents are filled; the box's transform is left as it stands.
  return zSerializeMemberValue(serializer, staging.m_oActivationBox.m_b3Box, "b3Activation");
}

}  // namespace

// The file's order and versions; the editor shows the members in the order the object holds them.
Z_MEMBER_LIST(zCCameraStagingGO,
  zOnlyBefore(6, Z_STEP(ReadFormerActivationExtents)),
  zShownAt(1, Z_FIELD(m_oActivatorPtr, 0, nullptr)),
  zShownAt(2, Z_FIELD(m_oCameraPtr, 0, nullptr)),
  // Version 1.0 kept a priority here that no later version reads.
  zOnlyBefore(1, Z_DROPPED(zInt32, "iPriority")),
  zShownAt(0, zSince(1, Z_FIELD(m_oParentPtr, 0, nullptr))),
  zShownAt(4, zSince(2, zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_fTargetRadius, 0, nullptr)))),
  zShownAt(5, zSince(3, zShownAs(nullptr, nullptr, &zUnitSecond, Z_FIELD(m_fTransitionTime, 0, nullptr)))),
  zShownAt(6, zSince(4, Z_FIELD(m_iPriority, 0, nullptr))),
  zShownAt(7, zSince(5, Z_FIELD(m_bDetectionEnabledOnStart, 0, nullptr))),
  zShownAt(3, zSince(6, Z_FIELD(m_oActivationBox, 0, nullptr))),
  zShownAt(8, zSince(7, Z_FIELD(m_bDetectionRestrictedToMasterLevel, 0, nullptr))))

// A damaged level names the staging.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCameraStagingGO, "a camera staging's data is damaged or cut short")

void zCCameraStagingGO::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Camera staging"_zl);
  zSetClassCategory(meta, zGetLevelBuildingCategory());
  meta->SetIcon("@ui\\camera-staging-go.png"_zl);
  // The 7 matches the highest zSince in the member list. A new field needs the next number in both
  // places, or files of 1.7 would be expected to hold it.
  meta->SetVersion(1, 7);
  meta->SetFlags(zMETA_CALLABLE, 0);  // the class offers script methods
  zDeclareMemberList(meta, GetMemberList());
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCameraStagingGO, Sc_ForceActivated, 0x2d1f4db), "Forces activation");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCameraStagingGO, Sc_ForceDeactivated, 0x2d1f4dc), "Forces deactivation");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCameraStagingGO, Sc_NoForcedActivation, 0x2d1f4dd),
                      "Remove any forced activation or deactivation");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCameraStagingGO, Sc_EnableDetection, 0x6468c1d),
                      "Enables context to be activated if needed");
  zDescribeMetaMethod(Z_META_METHOD(meta, zCCameraStagingGO, Sc_DisableDetection, 0x6468c37),
                      "Prevent context from being activated");
}

// The parent and the camera name only objects of their class, and only by a plain name.
zCCameraStagingGO::zCCameraStagingGO()
    : m_oParentPtr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_NONE),
      m_oActivatorPtr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oCameraPtr(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_NONE) {
  // The default zone measures 60 by 10 by 60 units. X and Z are centred on the origin, but Y runs
  // from 0 to 10.
  m_oActivationBox.m_b3Box = zCBox3(-30.0f, 0.0f, -30.0f, 30.0f, 10.0f, 30.0f);
}

void zCCameraStagingGO::Register() {
  zCGameObject::Register();
  m_pContext = zFindCameraSceneContext(m_pScene);
  // Read once here, because OnLevelMasterChanged sets the flag only when it is called; a level
  // that is already a master has to count from the start.
  m_bLevelIsMaster = IsLevelMaster();
  if (m_pLevel) m_pLevel->AddActiveListener(this, &OnLevelMasterChanged);
  // The three pointers are different template types, so the loop reaches them through their common
  // base.
  for (zIGoPtr* pointer : {static_cast<zIGoPtr*>(&m_oActivatorPtr), static_cast<zIGoPtr*>(&m_oParentPtr),
                           static_cast<zIGoPtr*>(&m_oCameraPtr)})
    pointer->Activate(zGOPTR_ACTIVATION);
}

void zCCameraStagingGO::PostRegister() {
  zCGameObject::PostRegister();
  m_oActivatorPtr.Refresh();
  m_oParentPtr.Refresh();
  m_oCameraPtr.Refresh();
  // Comes last because ShouldBeListed looks at the camera and activator pointers refreshed above.
  UpdateListing();
}

void zCCameraStagingGO::Unregister() {
  // Must run while m_pContext is still set. With the context already forgotten, SetListed would
  // clear m_bInside without calling LeaveStaging, and the context would not hear that the staging
  // has gone.
  SetListed(false);
  if (m_pLevel) m_pLevel->RemoveActiveListener(this, &OnLevelMasterChanged);
  m_bLevelIsMaster = false;
  zCGameObject::Unregister();
  m_pContext = nullptr;
  m_oActivatorPtr.Deactivate();
  m_oParentPtr.Deactivate();
  m_oCameraPtr.Deactivate();
}

void zCCameraStagingGO::GetDebugName(zCString& out) const {
  const zCString& camera = m_oCameraPtr.GetTargetName();
  if (camera.IsEmpty()) {
    out.Clear();
    return;
  }
  // A staging named "Dock" with the camera "Cam1" gives "Dock-Cam1".
  out = m_sGoName.IsEmpty() ? zCString("Staging") : m_sGoName;
  out.Append("-"_zl);
  out.Append(camera);
}

void zCCameraStagingGO::Validate(zInt32 mode, zCValidationReport* report) {
  zCGameObject::Validate(mode, report);
  if (mode != 0 || !report) return;
  m_oActivatorPtr.Validate("Camera staging has an unknown activator"_zl, *report, this);
  // The text is the one designers know.
  m_oParentPtr.Validate("Camera staging has unknown an parent staging"_zl, *report, this);
  m_oCameraPtr.Validate("Camera staging has unknown camera"_zl, *report, this);
}

void zCCameraStagingGO::Start() {
  zCGameObject::Start();
  // Overwrites whatever detection was before, so a restored state holds only when it is applied
  // after Start.
  m_bDetectionEnabled = m_bDetectionEnabledOnStart;
  UpdateListing();
}

void zCCameraStagingGO::Stop() {
  zCGameObject::Stop();
  m_bDetectionEnabled = false;
  m_iForcedMode = kNotForced;
  // With detection off and no forcing, ShouldBeListed is false whatever the other conditions are,
  // so this takes the staging out of the list.
  UpdateListing();
}

// The first case that fits wins. Forcing is not looked at: a staging forced active with detection
// off is still drawn grey, even with the activator inside.
const zCColor& zCCameraStagingGO::GetZoneColour() const {
  if (!m_bDetectionEnabled) return kStagingDisabledColour;
  if (!m_oCameraPtr.IsBound() || !m_oActivatorPtr.IsBound()) return kStagingUnboundColour;
  return m_bInside ? kStagingInsideColour : kStagingWaitingColour;
}

// The centre of the box, which need not be the position: with the default extents and a transform
// that neither turns nor scales, it lies 5 units above the origin along Y.
zCVec3 zCCameraStagingGO::GetZoneCentre() const {
  zCVec3 centre;
  zCOBox3::GetCentre(centre, m_oActivationBox);
  return centre;
}

void zCCameraStagingGO::DrawDebug(zIDebugDrawer& drawer) {
  zCGameObject::DrawDebug(drawer);
  drawer.DrawOBox(m_oActivationBox, zSDrawParams(GetZoneColour()));
}

void zCCameraStagingGO::GetBounds(zSBounds& bounds) const {
  // The box stays in the zone's own space; the transform beside it carries position, rotation and
  // scale.
  bounds.m_m4Transform = m_oActivationBox.m_m4Transform;
  bounds.m_oBox = m_oActivationBox.m_b3Box;
}

void zCCameraStagingGO::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCGameObject::DrawSelection(drawer, params);
  const zSDrawParams lines(GetZoneColour());
  const zCVec3 centre = GetZoneCentre();
  if (const zCGameObject* camera = m_oCameraPtr.GetBoundTarget()) {
    const zCVec3 eye = camera->GetPos();
    drawer.DrawLine(centre, eye, lines);
    const zCVec3 half(0.5f, 0.5f, 0.5f);
    drawer.DrawBox(zCBox3(eye - half, eye + half), lines.m_cColor, lines);
  }
  if (const zCGameObject* activator = m_oActivatorPtr.GetBoundTarget()) {
    // The sphere shows the margin TestZone works with: taken off the zone for entering, added to
    // it for leaving.
    drawer.DrawSphereAt(activator->GetPos(), m_fTargetRadius, lines);
    drawer.DrawLine(centre, activator->GetPos(), lines);
  }
  if (const zCCameraStagingGO* parent = m_oParentPtr.Get()) drawer.DrawLine(centre, parent->GetZoneCentre(), lines);
}

zCQuaternion zCCameraStagingGO::GetRotation() const {
  zCMatrix4 rotation = m_oActivationBox.m_m4Transform;
  // The rows hold the axes multiplied by the zone's scale, and a quaternion can only come from
  // unit axes. A row (2, 0, 0) has length 2 and becomes (1, 0, 0). The work is done on a copy, so
  // the zone keeps its scale.
  const zCVec3 scale = zCMatrix4::GetRowLengths(rotation);
  zCMatrix4::SetAxes(rotation, rotation.GetRow(0) / scale.m_fX, rotation.GetRow(1) / scale.m_fY, rotation.GetRow(2) / scale.m_fZ);
  zCQuaternion q;
  zCQuaternion::SetFromMatrix(q, rotation);
  return q;
}

void zCCameraStagingGO::SetRotation(const zCQuaternion& rotation) {
  zCMatrix4& transform = m_oActivationBox.m_m4Transform;
  // The row lengths are measured before the call writes the transform, so a scale of (2, 1, 3) is
  // still (2, 1, 3) after the turn.
  zCMatrix4::SetScaledRotation(transform, rotation, zCMatrix4::GetRowLengths(transform));
}

zCMetaClass* zCCameraStagingGO::GetStateMetaClass() const { return zCCameraStagingGoState::GetStaticMetaClass(); }

void zCCameraStagingGO::SaveState(zISerializable* state) {
  if (auto* saved = dynamic_cast<zCCameraStagingGoState*>(state)) saved->m_bDetectionEnabled = m_bDetectionEnabled;
}

void zCCameraStagingGO::ApplyState(zISerializable* state) {
  auto* saved = dynamic_cast<zCCameraStagingGoState*>(state);
  if (!saved) return;
  // Only detection is restored. The forced mode is not part of the state and stays as it is.
  m_bDetectionEnabled = saved->m_bDetectionEnabled;
  UpdateListing();
}

void zCCameraStagingGO::SetForcedMode(zInt32 mode) {
  if (m_iForcedMode == mode) return;
  m_iForcedMode = mode;
  UpdateListing();
}

void zCCameraStagingGO::SetDetectionEnabled(bool enabled) {
  if (m_bDetectionEnabled == enabled) return;
  m_bDetectionEnabled = enabled;
  UpdateListing();
}

bool zCCameraStagingGO::IsLevelMaster() const {
  if (!m_pScene || !m_pLevel) return false;
  const zCStreamedLevel* record = m_pScene->m_oLevelManager.FindRecordOfLevel(m_pLevel);
  // A level without a record, or one whose count of master references is 0, is not a master.
  return record && record->m_uMasterRefs > 0;
}

void zCCameraStagingGO::OnLevelMasterChanged(void* staging, bool master) {
  // The untyped pointer is the staging that Register handed over as the listener.
  auto* self = static_cast<zCCameraStagingGO*>(staging);
  self->m_bLevelIsMaster = master;
  self->UpdateListing();
}

bool zCCameraStagingGO::ShouldBeListed() const {
  // These conditions bind even a forced staging: without a context, a camera or a start there is
  // nothing to hand over.
  if (!m_pContext || !m_oCameraPtr.Get() || !m_bStarted || m_iForcedMode == kForcedDeactivated) return false;
  // Forcing lifts the conditions on detection, master level and activator. It does not replace the
  // zone test: TestZone still calls EnterStaging only for an activator inside.
  if (m_iForcedMode == kForcedActivated) return true;
  return m_bDetectionEnabled && (!m_bDetectionRestrictedToMasterLevel || m_bLevelIsMaster) && m_oActivatorPtr.IsBound();
}

void zCCameraStagingGO::UpdateListing() { SetListed(ShouldBeListed()); }

void zCCameraStagingGO::SetListed(bool listed) {
  if (listed && !m_bListed) {
    m_bListed = true;
    zCCameraStagingGoList::Join(this);
  } else if (!listed && m_bListed) {
    zCCameraStagingGoList::Leave(this);
    m_bListed = false;
    // Once out of the list, TestZone no longer runs and could not notice the activator leaving, so
    // the context is told here.
    if (m_bInside) {
      if (m_pContext) m_pContext->LeaveStaging(this);
      m_bInside = false;
    }
  }
}

// Brings the point into the zone's own space one axis at a time and compares it with the box
// there; the limits themselves count as inside.
bool zCCameraStagingGO::IsInZone(const zCVec3& point, zFloat margin) const {
  const zCMatrix4& transform = m_oActivationBox.m_m4Transform;
  const zCVec3 d = point - transform.GetTranslation();
  const zCVec3 axisZ = transform.GetRow(2);
  // The radius is measured in the zone's space, scaled as its third axis.
  const zFloat lengthZ = axisZ.GetNorm();
  // With a third axis of length 2, a margin of 0.5 becomes 0.25 in the zone's space. An axis of
  // length 0 keeps the margin undivided; the loop then rejects the point anyway.
  const zFloat r = lengthZ > 0.0f ? margin / lengthZ : margin;
  const zCBox3& box = m_oActivationBox.m_b3Box;
  const zFloat mins[3] = {box.m_v3Min.m_fX, box.m_v3Min.m_fY, box.m_v3Min.m_fZ};
  const zFloat maxs[3] = {box.m_v3Max.m_fX, box.m_v3Max.m_fY, box.m_v3Max.m_fZ};
  for (zInt i = 0; i < 3; ++i) {
    const zCVec3 axis = transform.GetRow(i);
    const zFloat squared = axis.GetSquaredNorm();
    // An axis without length would divide by zero below; a zone flattened this way contains
    // nothing.
    if (squared <= 0.0f) return false;
    // Dividing by the squared length removes the scale twice, once from the axis and once from the
    // distance. For the axis (2, 0, 0) and d = (10, 0, 0) the product is 20, the square 4 and the
    // local coordinate 5.
    const zFloat local = zCVec3::Dot(d, axis) / squared;
    if (local < mins[i] - r || local > maxs[i] + r) return false;
  }
  return true;
}

void zCCameraStagingGO::TestZone(const zSTimePair*) {
  // Forced active without an activator: nothing is inside.
  const zCGameObject* activator = m_oActivatorPtr.GetBoundTarget();
  if (!m_bInside) {
    // For an unscaled zone with X from -30 to 30 and a radius of 0.5, entering needs X within
    // -29.5 to 29.5, and leaving happens beyond -30.5 or 30.5. Between the two, the last answer
    // stands. A radius above half the zone's smallest side leaves no room to enter: with Y from 0
    // to 10 and a radius of 6, the limits would be 6 and 4.
    if (activator && IsInZone(activator->GetPos(), -m_fTargetRadius)) {
      m_bInside = true;
      if (m_pContext) m_pContext->EnterStaging(this);
    }
  } else if (!activator || !IsInZone(activator->GetPos(), m_fTargetRadius)) {
    // Losing the activator counts as leaving, so a target that is gone does not hold the camera.
    if (m_pContext) m_pContext->LeaveStaging(this);
    m_bInside = false;
  }
}
