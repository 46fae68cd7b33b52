/*
 * Cinematic blocs that move an object between two points, show and hide it, invoke a method on it,
 * fire a game signal or set a bool member. The animation binds its pointers in Begin; the others
 * bind their pointer, delegate or signal in Prepare, ahead of Begin. The method, signal and value
 * blocs do their work once, in Begin, while the animation goes on in Update and show/hide acts in
 * Begin, Update and End. A bloc whose target is not bound skips its work.
 */
#include "engine/components/zObjectCineBlocs.h"

#include "common/math/zDebugDrawer.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/cine/zCinematic.h"
#include "engine/components/zCameraCineBlocs.h"
#include "engine/components/zLightGo.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/golibrary/zGoSignals.h"

#include <algorithm>

namespace {

void TargetNameOf(const zIGoPtr& pointer, zCString& out) { out = pointer.GetTargetName(); }

// Gives null when the object is not a light. Update hands in a target that may be null, so
// zGoIsKindOf has to accept null as well.
zCBaseLightGo* AsLight(zCGameObject* object) {
  return zGoIsKindOf(object, zCBaseLightGo::GetStaticMetaClass()) ? static_cast<zCBaseLightGo*>(object) : nullptr;
}


}  // namespace

// ---------------------------------------------------------------------------------------------------
// Object animation

Z_MEMBER_LIST(zCCineBlocDummyAnim,
  Z_FIELD(m_fDuration, 0x19d6070, nullptr),
  Z_FIELD(m_pTarget, 0x19d6071, nullptr),
  Z_FIELD(m_pPoint1, 0x19d6072, nullptr),
  Z_FIELD(m_pPoint2, 0x19d6073, nullptr),
  Z_FIELD(m_bEaseInOut, 0x19d6074, nullptr))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocDummyAnim, kDamagedBloc)

void zCCineBlocDummyAnim::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Object anim cinematic bloc"_zl);
  meta->SetIcon("@ui\\icon_geometry.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocDummyAnim::zCCineBlocDummyAnim()
    : m_pTarget(this, zGOPTR_SCOPE_NONE), m_pPoint1(this, zGOPTR_SCOPE_NONE), m_pPoint2(this, zGOPTR_SCOPE_NONE) {}

void zCCineBlocDummyAnim::GetDebugName(zCString& out) const { TargetNameOf(m_pTarget, out); }

// Start and end are read once, here, so moving either point during the bloc does not change the
// path.
void zCCineBlocDummyAnim::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zCGameObject* target = m_pTarget.Activate(zGOPTR_ACTIVATION);
  zCGameObject* from = m_pPoint1.Activate(zGOPTR_ACTIVATION);
  zCGameObject* to = m_pPoint2.Activate(zGOPTR_ACTIVATION);
  if (from && to) {
    m_v3StartPos = from->GetPos();
    m_v3EndPos = to->GetPos();
    m_qStartRot = from->GetRot();
    m_qEndRot = to->GetRot();
    // Lets Update leave alone a half that does not change: with equal positions the target is
    // placed at the first update and its position is not written again during the run.
    m_bPositionsDiffer = m_v3StartPos.m_fX != m_v3EndPos.m_fX || m_v3StartPos.m_fY != m_v3EndPos.m_fY ||
                         m_v3StartPos.m_fZ != m_v3EndPos.m_fZ;
    m_bRotationsDiffer = m_qStartRot.m_fX != m_qEndRot.m_fX || m_qStartRot.m_fY != m_qEndRot.m_fY ||
                         m_qStartRot.m_fZ != m_qEndRot.m_fZ || m_qStartRot.m_fW != m_qEndRot.m_fW;
    m_bFirstUpdate = true;
  }
  // Update itself looks only at the target, so this is what tells it that both points were found
  // and the stored ends belong to this run.
  m_bAllBound = target && from && to;
}

void zCCineBlocDummyAnim::Update(const zSTimePair& time) {
  zCGameObject* target = m_pTarget.GetBoundTarget();
  // A target destroyed during the bloc let its pointer go.
  if (!m_bAllBound || !target) return;
  // A bloc of no length (a file may hold one) stands at its end.
  zFloat u = m_fDuration > 0.0f ? std::clamp(time.m_fTime / m_fDuration, 0.0f, 1.0f) : 1.0f;
  if (m_bEaseInOut) u = zCineCameraEase(u);
  // With a duration of 4 and no easing, time 1 gives u = 0.25, so a move from X 0 to X 8 stands at
  // 2.
  if (m_bPositionsDiffer || m_bFirstUpdate) target->SetPos(m_v3StartPos * (1.0f - u) + m_v3EndPos * u);
  if (m_bRotationsDiffer || m_bFirstUpdate) {
    zCQuaternion rotation;
    zCQuaternion::Slerp(m_qStartRot, m_qEndRot, rotation, u);
    target->SetRot(rotation);
  }
  // Cleared only after both halves have tested it, so the first update writes position and
  // rotation even when neither differs.
  m_bFirstUpdate = false;
}

void zCCineBlocDummyAnim::DrawDebug(zIDebugDrawer& drawer, const zSGoDrawParams& selection) {
  zCGameObject* from = nullptr;
  zCGameObject* to = nullptr;
  if (!m_pPoint1.Resolve(from) || !m_pPoint2.Resolve(to)) return;
  const zSDrawParams& params = selection.m_oDrawParams;
  // GetPosition is the initial place, while Begin takes GetPos, the current one. For a
  // zCDynMatrixGo moved at run time, the line drawn can therefore differ from the path taken.
  const zCVec3 p1 = from->GetPosition();
  const zCVec3 p2 = to->GetPosition();
  const zCVec3 up(0.0f, 1.0f, 0.0f);
  drawer.DrawCircle(p1, 0.25f, up, params);
  drawer.DrawLine(p1, p2, params);
  drawer.DrawCircle(p2, 0.25f, up, params);
}

// ---------------------------------------------------------------------------------------------------
// Show/hide

Z_MEMBER_LIST(zCShowHideCineBloc,
  Z_FIELD(m_pGo, 0x79d2c47, nullptr),
  zSince(1, Z_FIELD(m_bWarnIfNotFound, 0x79d2c48, nullptr)),
  zSince(2, Z_FIELD(m_bForceLightVisibility, 0x82fcd0e, nullptr)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCShowHideCineBloc, kDamagedBloc)

void zCShowHideCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Show/hide object"_zl);
  meta->SetIcon("@ui\\16-eye-opened.png"_zl);
  meta->SetVersion(1, 2);
  zDeclareMemberList(meta, GetMemberList());
  // Has to follow the declaration of the list, since the member is looked up by the id given in
  // its row; the two ids must stay the same.
  if (zCMetaMember* force = meta->FindFieldOrProperty(0x82fcd0e, false)) {
    force->SetAttribute(zMETA_ATTR_HELP,
                        "Ensures light is visible for the duration of the bloc\neven if camera said it is not visible"_zl);
  }
}

zCShowHideCineBloc::zCShowHideCineBloc() : m_pGo(this, zGOPTR_SCOPE_NONE) { m_fDuration = 1.0f; }

void zCShowHideCineBloc::GetDebugName(zCString& out) const { TargetNameOf(m_pGo, out); }

// Binds ahead of time, since Begin, Update and End ask only for the bound target.
void zCShowHideCineBloc::Prepare() {
  zIDurationCineBloc::Prepare();
  m_pGo.Activate(zGOPTR_ACTIVATION);
}

void zCShowHideCineBloc::RefreshReferences() { m_pGo.Refresh(); }

void zCShowHideCineBloc::Release() {
  m_pGo.Deactivate();
  zIDurationCineBloc::Release();
}

void zCShowHideCineBloc::Begin(const zSTimePair& time) {
  zIDurationCineBloc::Begin(time);
  zCGameObject* object = m_pGo.GetBoundTarget();
  if (!object) return;
  if (zCBaseLightGo* light = m_bForceLightVisibility ? AsLight(object) : nullptr) {
    const bool lit = light->GetCameraVisibility();
    // Recorded before the light is forced on, because End could not tell afterwards which state it
    // had.
    m_oLightVisibilityBefore.m_iValue = lit ? zCTriBool::kTrue : zCTriBool::kFalse;
    if (!lit) light->SetCameraVisibility(true);
  }
  object->SetVisible(true);
}

// The camera visibility may be turned off again while the bloc runs, so it is checked at each
// update and set only when it is off.
void zCShowHideCineBloc::Update(const zSTimePair&) {
  zCBaseLightGo* light = m_bForceLightVisibility ? AsLight(m_pGo.GetBoundTarget()) : nullptr;
  if (light && !light->GetCameraVisibility()) light->SetCameraVisibility(true);
}

void zCShowHideCineBloc::End(const zSTimePair& time) {
  if (zCGameObject* object = m_pGo.GetBoundTarget()) {
    // Hides the object even if it was visible before the bloc began; only a light's camera
    // visibility is given back.
    object->SetVisible(false);
    const zInt32 before = m_oLightVisibilityBefore.m_iValue;
    zCBaseLightGo* light = AsLight(object);
    // Begin records only kTrue or kFalse, so kNeither means there is nothing to restore. A light
    // that was off has kFalse here but now reads true, so it is set back to false; one that was on
    // and still is already matches and is not touched.
    if (light && before != zCTriBool::kNeither && (before == zCTriBool::kTrue) != light->GetCameraVisibility())
      light->SetCameraVisibility(before == zCTriBool::kTrue);
  }
  zIDurationCineBloc::End(time);
}

// ---------------------------------------------------------------------------------------------------
// Invoke a method

Z_MEMBER_LIST(zCCineBlocDelegate, Z_FIELD_WITH(m_oDelegate, 0x69e1cbe, nullptr, zSerializeCineDelegate))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocDelegate, kDamagedBloc)

void zCCineBlocDelegate::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Invoke GO method"_zl);
  meta->SetIcon("@ui\\16-script.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocDelegate::zCCineBlocDelegate() { m_oDelegate.SetOwner(this); }

void zCCineBlocDelegate::GetDebugName(zCString& out) const { m_oDelegate.Describe(out); }

void zCCineBlocDelegate::Prepare() {
  zICineBloc::Prepare();
  m_oDelegate.Bind();
}

void zCCineBlocDelegate::Release() {
  m_oDelegate.Unbind();
  zICineBloc::Release();
}

void zCCineBlocDelegate::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zCGameObject* target = m_oDelegate.GetBoundTarget();
  const zCMetaMethod* method = m_oDelegate.GetBoundMethod();
  if (!target || !method) return;
  zCTArray<zCValueHolder> arguments;
  // The bloc holds no arguments of its own, so they are made from the method's description; if
  // that fails, the method is not called.
  if (!zMakeDefaultArguments(*method, arguments)) return;
  // A method that answers something has its answer made and destroyed with the holder.
  zCValueHolder answer;
  method->Invoke(target, arguments, &answer);
}

// ---------------------------------------------------------------------------------------------------
// Game call

Z_MEMBER_LIST(zCCineBlocGameCall, Z_FIELD_WITH(m_oGameSignal, 0x71ee2de, "Signal", zSerializeGoSignal))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocGameCall, kDamagedBloc)

void zCCineBlocGameCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game call"_zl);
  meta->SetIcon("ui\\icon_signal_32.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocGameCall::zCCineBlocGameCall() : m_oGameSignal(this) {}

void zCCineBlocGameCall::Prepare() {
  zICineBloc::Prepare();
  m_oGameSignal.Start(GetContextScene());
}

void zCCineBlocGameCall::Release() {
  m_oGameSignal.Stop();
  zICineBloc::Release();
}

void zCCineBlocGameCall::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  // The call names no sender, so its position is the origin of the owning cinematic's reference
  // transform, or zero when the bloc has no owner. Without a scene the game is null too, and the
  // signal is still fired.
  zSGameCallContext context;
  context.m_pScene = GetContextScene();
  context.m_pGame = context.m_pScene ? context.m_pScene->m_pGame : nullptr;
  context.m_pSender = nullptr;
  context.m_vSenderPos = m_pOwnerCinematic ? m_pOwnerCinematic->m_mReferenceTransform.GetTranslation() : zCVec3::Zero;
  m_oGameSignal.Fire(context);
}

// ---------------------------------------------------------------------------------------------------
// Object value set

Z_MEMBER_LIST(zCCineBlocObjectValueSet,
  Z_FIELD(m_pTargetGoPtr, 0x2780617, "Target"),
  Z_FIELD(m_bBoolValue, 0x2781a46, "Value to set"),
  Z_FIELD(m_uMetaMemberId, 0x2781a88, "Member Id"))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCCineBlocObjectValueSet, kDamagedBloc)

void zCCineBlocObjectValueSet::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Object value set cinematic bloc"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCCineBlocObjectValueSet::zCCineBlocObjectValueSet() : m_pTargetGoPtr(this, zGOPTR_SCOPE_NONE) {}

void zCCineBlocObjectValueSet::GetDebugName(zCString& out) const { TargetNameOf(m_pTargetGoPtr, out); }

void zCCineBlocObjectValueSet::Prepare() {
  zICineBloc::Prepare();
  m_pTargetGoPtr.Activate(zGOPTR_ACTIVATION);
}

void zCCineBlocObjectValueSet::Begin(const zSTimePair& time) {
  zICineBloc::Begin(time);
  zCGameObject* target = m_pTargetGoPtr.Activate(zGOPTR_ACTIVATION);
  if (!target) return;
  // Only the target's own class is searched, and only a member holding a bool is written: an id
  // that names a member of another type would have the bool read as that type.
  const zCMetaMember* member = target->GetMetaClass()->FindFieldOrProperty(m_uMetaMemberId, false);
  if (!member || member->GetType() != zTMetaTypeOf<bool>()) return;
  // The holder refers to this variable, so it has to stay alive until SetValue returns. Being a
  // copy, it also keeps the bloc's saved value out of the setter's reach.
  bool value = m_bBoolValue;
  zCValueHolder holder;
  holder.SetReference(&value);
  member->SetValue(target, holder, -1);
}
