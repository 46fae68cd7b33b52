/*
 * Turns the ramp value at the local time into an output, either a script method's argument or the
 * level of both pad motors. The method bloc needs Prepare for its binding and then calls from
 * Update. The vibration bloc has two paths, chosen by IsScheduled: it writes the pad directly, or
 * Begin puts an updater into the scene's list, Update only passes it the new local time, and the
 * list's run writes the level. The bloc owns that updater and takes it down in End or in its
 * destructor.
 */
#include "engine/cine/zFloatRampCineBlocs.h"

#include "common/core/zHeap.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/cine/zCinematic.h"
#include "engine/game/zGameScene.h"
#include "engine/input/zPadState.h"

#include <algorithm>

// ---------------------------------------------------------------------------------------------------
// Method along the ramp

Z_MEMBER_LIST(zCFloatRampMethodCineBloc,
  Z_FIELD(m_fMagnitude, 0x726b3c5, nullptr),
  Z_FIELD_WITH(m_oDelegate, 0x726b411, nullptr, zSerializeCineDelegate))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCFloatRampMethodCineBloc, kDamagedBloc)

void zCFloatRampMethodCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Invoke GO method along float ramp"_zl);
  meta->SetIcon("@ui\\16-script.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCFloatRampMethodCineBloc::zCFloatRampMethodCineBloc() { m_oDelegate.SetOwner(this); }

zCFloatRampMethodCineBloc::zCFloatRampMethodCineBloc(const zCFloatRampMethodCineBloc& other)
    : zIFloatRampCineBloc(other), m_fMagnitude(other.m_fMagnitude) {
  // The delegate is missing from the initialisers because the copy must own its delegate and not
  // share the source's owner.
  zCopyCineDelegate(m_oDelegate, other.m_oDelegate, this);
}

zCFloatRampMethodCineBloc::~zCFloatRampMethodCineBloc() {
  m_oDelegate.Unbind();
  m_oDelegate.Clear();
}

void zCFloatRampMethodCineBloc::Prepare() {
  zIFloatRampCineBloc::Prepare();
  m_oDelegate.Bind();
}

void zCFloatRampMethodCineBloc::Release() {
  // Undone in the reverse order of Prepare: the binding goes before the base is released.
  m_oDelegate.Unbind();
  zIFloatRampCineBloc::Release();
}

void zCFloatRampMethodCineBloc::Update(const zSTimePair& time) {
  if (!m_oDelegate.GetBoundTarget() || !m_oDelegate.GetBoundMethod()) return;
  // The product is not clamped, so the method can get values outside 0..1, unlike the pad levels
  // below.
  zInvokeCineDelegate(m_oDelegate, GetRampValue(time.m_fTime) * m_fMagnitude);
}

// ---------------------------------------------------------------------------------------------------
// Pad vibration along the ramp

void zCCinePadVibrationUpdater::Update(const zSTimePair*) { m_pBloc->WriteLevel(m_pBloc->GetRampValue(m_fLocalTime)); }

Z_MEMBER_LIST(zCInputPadVibrationCineBloc,
  Z_FIELD(m_fMagnitude, 0x726b24c, nullptr),
  zSince(1, Z_SAVED(m_iSchedulePriority)))
Z_SERIALIZE_MEMBER_LIST_REPORTED(zCInputPadVibrationCineBloc, kDamagedBloc)

void zCInputPadVibrationCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Input pad vibration along float ramp"_zl);
  meta->SetIcon("@ui\\16-pad.png"_zl);
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

zCInputPadVibrationCineBloc::~zCInputPadVibrationCineBloc() { DropUpdater(); }

void zCInputPadVibrationCineBloc::WriteLevel(zFloat value) const {
  // Magnitude 2 at ramp value 0.75 gives 1.5, which is written as 1. A negative product is written
  // as 0.
  const zFloat level = std::clamp(m_fMagnitude * value, 0.0f, 1.0f);
  zSPadState& pad = zGetPadState();
  // The levels are overwritten, not added up: when two vibration blocs are active, the last one to
  // write decides.
  pad.m_fLeftMotor = level;
  pad.m_fRightMotor = level;
}

void zCInputPadVibrationCineBloc::SetSchedulePriority(zInt32 priority) {
  // Begin, Update and End each ask IsScheduled which path to take. A change to unscheduled in
  // between would make End return before it drops the updater.
  if (!m_bActive) m_iSchedulePriority = priority;
}

void zCInputPadVibrationCineBloc::Begin(const zSTimePair& time) {
  zIFloatRampCineBloc::Begin(time);
  if (!IsScheduled()) {
    WriteLevel(GetRampValue(0.0f));
    return;
  }
  // Without a scene to schedule in, nothing writes the levels.
  zCGameScene* scene = GetContextScene();
  // An updater that is still there is kept, since a second one would overwrite the only pointer
  // through which the first can be dropped.
  if (!scene || m_pUpdater) return;
  // The updater starts with the local time of Begin, so it has a valid time even if the list runs
  // it before the next Update.
  m_pUpdater = zNewFrameUpdater<zCCinePadVibrationUpdater>(this, time.m_fTime, m_iSchedulePriority);
  scene->m_oUpdaters.Insert(m_pUpdater);
}

void zCInputPadVibrationCineBloc::Update(const zSTimePair& time) {
  // Scheduled, nothing is written here; the level changes when the scene's list reaches the
  // updater.
  if (!IsScheduled()) WriteLevel(GetRampValue(time.m_fTime));
  else if (m_pUpdater) m_pUpdater->m_fLocalTime = time.m_fTime;
}

void zCInputPadVibrationCineBloc::End(const zSTimePair& time) {
  zIFloatRampCineBloc::End(time);
  if (!IsScheduled()) {
    zSPadState& pad = zGetPadState();
    pad.m_fLeftMotor = 0.0f;
    pad.m_fRightMotor = 0.0f;
    return;
  }
  DropUpdater();
}

void zCInputPadVibrationCineBloc::DropUpdater() {
  if (!m_pUpdater) return;
  zCCinePadVibrationUpdater* updater = m_pUpdater;
  // Cleared first, so a second call, such as the destructor's after End, finds nothing to do.
  m_pUpdater = nullptr;
  // The list it sits in, whichever scene that is now.
  if (zCFrameUpdaters* list = updater->GetList()) list->Remove(updater);
  // Destroyed only once it is out of the list, which would otherwise keep a pointer to freed
  // memory. The destructor call and zFree stand in for delete.
  updater->~zCCinePadVibrationUpdater();
  zFree(updater);
}
