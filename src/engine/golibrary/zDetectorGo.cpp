/*
 * Watches one target against an extent and fires signals as it enters, stays inside and leaves.
 * Start fetches an optional filter, binds the target and, if the detector is initially active,
 * joins the detector list, whose walk calls Detect. Detect compares the present answer of
 * IsTargetInside with m_bTargetInside from the run before and picks the signals from the two.
 * m_bActive says whether the detector is listed; scripts, Stop, restored states and
 * auto-deactivation change it through Activate and Deactivate.
 */
#include "engine/golibrary/zDetectorGo.h"

#include "common/core/zPhysicalUnit.h"
#include "common/math/zDebugDrawer.h"
#include "common/math/zDrawParams.h"
#include "common/reflection/zMetaItem.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zLogicClass.h"

namespace {

// One provider serves all detectors. Each asks it in Start, so a provider set later reaches only
// detectors started after that.
zCDetectorGo::zFnTargetFilterProvider s_pfnTargetFilterProvider = nullptr;

const zCColor kInsideColour(0.0f, 1.0f, 0.0f, 1.0f);
const zCColor kActiveColour(1.0f, 1.0f, 0.0f, 1.0f);
const zCColor kInactiveColour(0.5f, 0.5f, 0.5f, 1.0f);
const zCColor kSelectionColour(1.0f, 0.6f, 0.0f, 1.0f);

}  // namespace

Z_MEMBER_LIST(zCGoStateDetectorGo, Z_FIELD(m_bActive, 0x6e65d80, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCGoStateDetectorGo)

void zCGoStateDetectorGo::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Detector state"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------

// The saved order is the file's; the editor shows the members in declaration order.
Z_MEMBER_LIST(zCDetectorGo,
  zShownAt(0, Z_FIELD(m_bInitiallyActive, 0x201d, "Initially active")),
  // Version 1.0 kept a pair of vectors here that no later version reads.
  zOnlyBefore(1, Z_DROPPED(zCVec3, "v3Dropped")),
  zOnlyBefore(1, Z_DROPPED(zCVec3, "v3Dropped")),
  zShownAt(2, Z_FIELD(m_pTarget, 0x201f, "Detected target")),
  zShownAt(3, Z_FIELD_WITH(m_oTargetEnters, 0x2020, "Target enters", zSerializeGoSignal)),
  zShownAt(4, Z_FIELD_WITH(m_oTargetIsIn, 0x2021, "Target is in", zSerializeGoSignal)),
  zShownAt(5, Z_FIELD_WITH(m_oTargetLeaves, 0x2022, "Target leaves", zSerializeGoSignal)),
  zShownAt(6, zSince(1, zShownAs(nullptr, nullptr, &zUnitMeter, Z_FIELD(m_oExtent, 0x2023, "Extent")))),
  zShownAt(1, zSince(2, Z_FIELD(m_bAutoDeactivate, 0x646acb9, "Auto deactivate on enter"))))

// A damaged level names the detector.
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCDetectorGo, "a detector's data is damaged or cut short")

void zCDetectorGo::StaticConstructor(zCMetaClass* meta) {
  zDeclareLogicClass(meta, "Detector", "@ui\\icon_radar_32.png", 1, 2);
  zDeclareMemberList(meta, GetMemberList());
  Z_META_METHOD(meta, zCDetectorGo, Sc_EnableDetection, 0x646b0a1)->SetIcon("@ui\\icon_power_green_32.png"_zl);
  Z_META_METHOD(meta, zCDetectorGo, Sc_DisableDetection, 0x646b0a3)->SetIcon("ui\\icon_power_red_32.png"_zl);
  Z_META_METHOD(meta, zCDetectorGo, Sc_ContainsTarget, 0x646b0a4);
}

void zCDetectorGo::SetTargetFilterProvider(zFnTargetFilterProvider provider) { s_pfnTargetFilterProvider = provider; }
zCDetectorGo::zFnTargetFilterProvider zCDetectorGo::GetTargetFilterProvider() { return s_pfnTargetFilterProvider; }

zCDetectorGo::zCDetectorGo()
    : m_pTarget(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE),
      m_oTargetEnters(this),
      m_oTargetIsIn(this),
      m_oTargetLeaves(this) {
  m_oSignals.Set({&m_oTargetEnters, &m_oTargetIsIn, &m_oTargetLeaves});
  zCMatrix4::SetRotationRowsFloat(m_m3InvRotation, m_qInitRot);
}

void zCDetectorGo::Register() {
  zTGoWithSignals::Register();
  // Taken again from m_qInitRot, in case the rotation was changed since construction without
  // SetRotation.
  zCMatrix4::SetRotationRowsFloat(m_m3InvRotation, m_qInitRot);
}

void zCDetectorGo::PostRegister() {
  zTGoWithSignals::PostRegister();
  m_pTarget.Refresh();
}

void zCDetectorGo::Start() {
  zCPosRotGo::Start();
  if (s_pfnTargetFilterProvider) m_pfnTargetFilter = s_pfnTargetFilterProvider(this);
  // A second start without a stop between them would list the detector twice and test it twice
  // a frame.
  if (m_bActive) Deactivate();
  // Bound before the detector can join the list, because Detect finds nothing inside without a
  // bound target.
  m_pTarget.Activate(zGOPTR_ACTIVATION);
  if (m_bInitiallyActive) Activate();
}

void zCDetectorGo::Stop() {
  if (m_bActive) Deactivate();
  m_pTarget.Deactivate();
  // Cleared so that a later start without a provider does not go on using the old filter.
  m_pfnTargetFilter = nullptr;
  zCPosRotGo::Stop();
}

// Does not check whether the detector is already listed. Callers make sure that m_bActive is false
// first, or the list would hold it twice.
void zCDetectorGo::Activate() {
  m_bActive = true;
  zCDetectorGoList::Join(this);
}

void zCDetectorGo::Deactivate(bool bDeferred) {
  zCDetectorGoList::Leave(this, bDeferred);
  m_bActive = false;
}

void zCDetectorGo::Sc_EnableDetection() {
  if (!m_bActive) Activate();
}

void zCDetectorGo::Sc_DisableDetection() {
  if (m_bActive) Deactivate();
}

void zCDetectorGo::SetRotation(const zCQuaternion& rotation) {
  zCPosRotGo::SetRotation(rotation);
  // IsTargetInside uses this cached matrix while GetFrame builds from m_qInitRot, so both have to
  // follow a turn or the drawn extent and the tested one would differ.
  zCMatrix4::SetRotationRowsFloat(m_m3InvRotation, rotation);
}

bool zCDetectorGo::IsTargetInside() const {
  zCGameObject* target = m_pTarget.GetBoundTarget();
  if (!target) return false;
  const zCVec3 d = target->GetPos() - m_v3InitPos;
  // The products with the rows undo the rotation. If row 0 is (0, 0, 1), an offset d of (0, 0, 5)
  // gets the local X 5. Only the target's position is tested, not its size.
  const zCVec3 local(zCVec3::Dot(m_m3InvRotation.GetRow(0), d), zCVec3::Dot(m_m3InvRotation.GetRow(1), d),
                     zCVec3::Dot(m_m3InvRotation.GetRow(2), d));
  if (!zCExtentUnion::IsInside(local, m_oExtent)) return false;
  // The filter is asked only about a target within the extent. A refusal counts as being outside,
  // so a target refused while inside makes Detect fire the leaving signal.
  return !m_pfnTargetFilter || m_pfnTargetFilter(const_cast<zCDetectorGo*>(this), target);
}

void zCDetectorGo::Detect(const zSTimePair*) {
  // For a target that is outside, inside, inside and outside again over four runs, the signals
  // are: none, enters and is-in, is-in, leaves.
  const bool inside = IsTargetInside();
  if (inside && m_bTargetInside) {
    zFireGoSignal(m_oTargetIsIn, this);
  } else if (inside) {
    zFireGoSignal(m_oTargetEnters, this);
    zFireGoSignal(m_oTargetIsIn, this);
    // Leaving from inside the list's own walk: the list goes after the walk when this empties it.
    if (m_bAutoDeactivate) Deactivate(true);
  } else if (m_bTargetInside) {
    zFireGoSignal(m_oTargetLeaves, this);
  }
  // Set after auto-deactivation too, and not reset by Deactivate: a detector enabled again once
  // its target has gone fires the leaving signal on its next run.
  m_bTargetInside = inside;
}

zCMatrix4 zCDetectorGo::GetFrame() const {
  zCMatrix4 frame;
  zCMatrix4::SetFromQuatPos(m_qInitRot, m_v3InitPos, frame);
  return frame;
}

void zCDetectorGo::DrawDebug(zIDebugDrawer& drawer) {
  zCPosRotGo::DrawDebug(drawer);
  // Being inactive comes first, since m_bTargetInside may still be true from the last run before
  // the detector was switched off.
  const zCColor& colour = !m_bActive ? kInactiveColour : m_bTargetInside ? kInsideColour : kActiveColour;
  zCExtentUnion::Draw(m_oExtent, GetFrame(), drawer, zSDrawParams(colour));
}

void zCDetectorGo::GetBounds(zSBounds& bounds) const {
  bounds.m_m4Transform = GetFrame();
  // The box is in the detector's own space, and the frame above places it in the scene.
  zCExtentUnion::GetBox(m_oExtent, bounds.m_oBox);
}

void zCDetectorGo::DrawSelection(zIDebugDrawer& drawer, const zSGoDrawParams& params) {
  zCPosRotGo::DrawSelection(drawer, params);
  zCExtentUnion::Draw(m_oExtent, GetFrame(), drawer, zSDrawParams(kSelectionColour));
}

zCMetaClass* zCDetectorGo::GetStateMetaClass() const { return zCGoStateDetectorGo::GetStaticMetaClass(); }

void zCDetectorGo::SaveState(zISerializable* state) {
  // Only the active flag is saved, not whether the target was inside.
  if (auto* saved = dynamic_cast<zCGoStateDetectorGo*>(state)) saved->m_bActive = m_bActive;
}

void zCDetectorGo::ApplyState(zISerializable* state) {
  auto* saved = dynamic_cast<zCGoStateDetectorGo*>(state);
  if (!saved) return;
  // Acts only on a difference, so a detector that Start has already listed is not listed again.
  if (m_bActive && !saved->m_bActive) Deactivate();
  else if (!m_bActive && saved->m_bActive) Activate();
}
