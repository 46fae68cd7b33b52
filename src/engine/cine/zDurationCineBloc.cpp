/*
 * Holds what blocs with an editable duration share: the saved duration, the ramp laid over it, and
 * the helpers for a bloc's script delegate. The player builds a bloc's window from GetDuration and
 * hands Update a local time, which ramp blocs turn into a value through GetRampValue. A copied
 * delegate takes over only the method id and target name, so the copy has to be prepared before
 * zInvokeCineDelegate can call anything for it.
 */
#include "engine/cine/zDurationCineBloc.h"

#include "common/reflection/zMetaMember.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zValueHolder.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGoDelegate.h"

namespace {

bool SerializeRamp(zISerializer& serializer, zCFloatRamp& ramp, zSz) { return zSerializeRampData(serializer, &ramp); }

}  // namespace

Z_MEMBER_LIST(zIDurationCineBloc, Z_SAVED(m_fDuration))
Z_SERIALIZE_MEMBER_LIST(zIDurationCineBloc)

void zIDurationCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Duration cinematic bloc"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

Z_MEMBER_LIST(zIFloatRampCineBloc, Z_FIELD_WITH(m_oRamp, 0x726adb2, nullptr, SerializeRamp))
Z_SERIALIZE_MEMBER_LIST(zIFloatRampCineBloc)

void zIFloatRampCineBloc::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Float ramp"_zl);
  // The only bloc icon without the leading '@'; kept as files and the editor know it.
  meta->SetIcon("ui\\icon_line3d_64_line.png"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zIFloatRampCineBloc::zIFloatRampCineBloc() {
  // The base leaves the duration at 0, which would give a new bloc a window without length.
  m_fDuration = 1.0f;
  m_oRamp.SetKey(0.0f, 0.0f);
  m_oRamp.SetKey(1.0f, 1.0f);
}

void zIFloatRampCineBloc::GetCurvePoints(zCTArray<zSCineCurvePoint>& points) const {
  const zFloat duration = GetDuration();
  // Keys hold normalised time: in a 4 s bloc the key at 0.5 becomes a point at 2 s.
  for (auto* node = m_oRamp.Begin(); !zCFloatRamp::AtEnd(node); node = node->m_pNext)
    points.Append(zSCineCurvePoint{zCFloatRamp::TimeOf(node) * duration, zCFloatRamp::ValueOf(node)});
}

zFloat zIFloatRampCineBloc::GetRampValue(zFloat localTime) const {
  const zFloat duration = GetDuration();
  // Local time 1 s in a 4 s bloc reads the ramp at 0.25. The test also sends a negative or NaN
  // duration to 1 instead of dividing by it.
  return m_oRamp.GetValue(duration > 0.0f ? localTime / duration : 1.0f);
}

// ---------------------------------------------------------------------------------------------------
// Delegates of the method blocs

bool zSerializeCineDelegate(zISerializer& serializer, zCGoDelegate& delegate, zSz) { return delegate.SerializeFields(serializer); }

void zCopyCineDelegate(zCGoDelegate& delegate, const zCGoDelegate& source, zIUniqueNameAccess* owner) {
  delegate.SetOwner(owner);
  delegate.m_uMethodId = source.m_uMethodId;
  delegate.m_oTarget.SetTargetName(source.m_oTarget.GetTargetName());
}

void zInvokeCineDelegate(const zCGoDelegate& delegate, zFloat value) {
  zCGameObject* target = delegate.GetBoundTarget();
  const zCMetaMethod* method = delegate.GetBoundMethod();
  if (!target || !method) return;
  zCTArray<zCValueHolder> arguments;
  arguments.Append(zCValueHolder());
  // The holder refers to the by-value parameter, which lives until Invoke has returned.
  arguments[0].SetReference(&value);
  // A method that answers something has its answer made and destroyed with the holder.
  zCValueHolder answer;
  method->Invoke(target, arguments, &answer);
}
