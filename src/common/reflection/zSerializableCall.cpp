#include "common/reflection/zSerializableCall.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"

namespace {

// Calls are made through their meta classes when a signal is read, so they are destroyed the same
// way: the meta class of the most derived class knows the size and the destructor.
void DestroyCall(zISerializableCall0* call) {
  if (!call) return;
  const zCMetaClass* meta = call->GetMetaClass();
  if (meta) zDeleteInstance(*meta, call);
}

}  // namespace

Z_MEMBER_LIST(zISerializableCall0,
  zSince(1, Z_FIELD(m_bEnable, 0, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zISerializableCall0)

void zISerializableCall0::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------

zCSerializableCallSignal0::~zCSerializableCallSignal0() { zDeleteChildObjects(*this); }

// Not a member list: the calls are owned links, let go before a load reads new ones.
bool zCSerializableCallSignal0::Serialize(zISerializer& serializer) {
  // The signal owns its calls: a load replaces them, so the ones it holds are let go first
  // rather than forgotten by the array.
  if (!serializer.IsSaving()) zDeleteChildObjects(*this);
  zAddIndent(serializer, 1);
  const bool ok = zSerializeVector(serializer, m_vpCalls);
  zAddIndent(serializer, -1);
  if (serializer.IsSaving()) return ok;
  // Calls of a list read only in part were claimed by no one: they stay the table's.
  if (!ok) m_vpCalls.Clear();
  return ok && zClaimLinkedObjects(serializer, m_vpCalls);
}

void zCSerializableCallSignal0::Fire() {
  for (zUInt32 i = 0; i < m_vpCalls.GetCount(); ++i) {
    if (m_vpCalls[i] && m_vpCalls[i]->m_bEnable) m_vpCalls[i]->Invoke();
  }
}

void zCSerializableCallSignal0::AddCall(zISerializableCall0* call) {
  if (!call) return;
  m_vpCalls.Append(call);
  call->OnConnected(this);
  OnCallAdded(call);
}

bool zCSerializableCallSignal0::RemoveCallAt(zUInt32 index, bool destroy) {
  if (index >= m_vpCalls.GetCount()) return false;
  zISerializableCall0* call = m_vpCalls[index];
  OnCallRemoved(call);
  if (call) call->OnDisconnected(this);
  m_vpCalls.RemoveAt(index);
  if (destroy) DestroyCall(call);
  return true;
}

void zDeleteChildObjects(zCSerializableCallSignal0& signal) {
  while (signal.m_vpCalls.GetCount() > 0) signal.RemoveCallAt(signal.m_vpCalls.GetCount() - 1, true);
}

void zReconnectChildObjects(zCSerializableCallSignal0& signal) {
  for (zUInt32 i = signal.m_vpCalls.GetCount(); i-- > 0;) {
    zISerializableCall0* call = signal.m_vpCalls[i];
    if (!call) continue;
    call->OnConnected(&signal);
    signal.OnCallAdded(call);
  }
}
