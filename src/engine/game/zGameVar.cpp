/*
 * Implements the variables' place in their atom's list, their saved initial values and the delay's
 * timing. A delay stores an end time and compares it with the time passed in, so nothing has to
 * count it down. Reset restores the length and clears the end time.
 */
#include "engine/game/zGameVar.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"

zIGameVar::zIGameVar(zIGameAtom* owner) : m_pOwnerAtom(owner) {
  if (owner) owner->m_oVars.AddFirst(this);
}

zIGameVar::~zIGameVar() {
  if (m_pOwnerAtom && IsInSList()) m_pOwnerAtom->m_oVars.Remove(this);
  m_pOwnerAtom = nullptr;
}

template class zCTGameVar<zFloat>;
template class zCTGameVar<zUInt32>;

// The value part is not a reflected class, so each kind lists the initial value itself.
Z_MEMBER_LIST(zCFloatGameVar, Z_SAVED(m_tInit))
Z_SERIALIZE_MEMBER_LIST(zCFloatGameVar)

Z_MEMBER_LIST(zCUIntGameVar, Z_SAVED(m_tInit))
Z_SERIALIZE_MEMBER_LIST(zCUIntGameVar)

Z_MEMBER_LIST(zCDelayGameVar, Z_SAVED(m_tInit))
Z_SERIALIZE_MEMBER_LIST(zCDelayGameVar)

void zCFloatGameVar::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Float game variable"_zl); }

void zCUIntGameVar::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("UInt game variable"_zl); }

bool zCUIntGameVar::AcceptStoredClass(zSStoredClassInfo* info) {
  return zAcceptFormerClassAsParent(info, "zIGameVar"_zl, "zISerializable"_zl);
}

void zCDelayGameVar::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Delay"_zl);
  Z_META_PROPERTY(meta, zCDelayGameVar, GetInitialValue, SetInitialValue, 0)->AddHandler(zNewValueMinimum(0.f));
}

void zCDelayGameVar::Reset() {
  zCTGameVar::Reset();
  m_fEndTime = kNotStarted;
}

zFloat zCDelayGameVar::GetRemaining(zFloat time) const {
  const zFloat remaining = m_fEndTime - time;
  return remaining > 0.f ? remaining : 0.f;
}

// The longer length lasts until Reset: length 3 started at 10 and extended by 2 at 11 ends at 15,
// and later periods last 5.
void zCDelayGameVar::Extend(zFloat time, zFloat amount) {
  if (!IsRunning(time)) return;
  m_tValue += amount;
  m_fEndTime += amount;
}

bool zCDelayGameVar::Tick(zFloat time) {
  // With end 5 and length 2, a tick at 5.5 sets the end to 7.5. A delay not started ticks true at
  // once.
  if (time < m_fEndTime) return false;
  m_fEndTime = time + m_tValue;
  return true;
}
