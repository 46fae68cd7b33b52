/*
 * Takes actions from a fired signal to the scene's scheduler. The signal's array owns the calls,
 * while Fire, Start and Stop walk a linked list of the attached ones, so a loaded call takes part
 * only once attached. Start supplies the scene through which the queue is reached. Queue entries
 * refer to calls, so they are dropped before a call is detached, stopped or destroyed.
 */
#include "engine/game/zGameCall.h"

#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/game/zGameCallScheduler.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"

zIGameCall* zAsGameCall(zISerializableCall0* call) {
  if (!call) return nullptr;
  const zCMetaClass* meta = call->GetMetaClass();
  return meta && meta->IsKindOf(zIGameCall::GetStaticMetaClass()) ? static_cast<zIGameCall*>(call) : nullptr;
}

zSGameCallContext zSGameCallContext::FromGameObject(zCGameObject* object) {
  zSGameCallContext context;
  if (!object) return context;
  context.m_pGame = object->m_pGame;
  context.m_pScene = object->m_pScene;
  context.m_pSender = object;
  // This is the run-time position, copied: a sender that moves before a delayed call runs does not
  // change it.
  context.m_vSenderPos = object->GetPos();
  return context;
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zIGameCall,
  zSince(1, Z_FIELD(m_fDelay, 0, nullptr)))
Z_SERIALIZE_MEMBER_LIST(zIGameCall)

void zIGameCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetVersion(1, 1);
  // The fields exist only once the list is declared, so the handler is added after it.
  zDeclareMemberList(meta, GetMemberList());
  // m_fDelay, the list's one field: a call cannot be queued before the signal fires.
  meta->GetFields()[0]->AddHandler(zNewValueMinimum(0.f));
}

// Inside a destructor the virtual call reaches this class's DetachFromSignal, not a derived
// override.
zIGameCall::~zIGameCall() { DetachFromSignal(); }

void zIGameCall::AttachToSignal(zCSerializableCallSignal0* signal) {
  if (!signal || signal->GetClassId() != zCGameCallSignal::GetStaticClassId()) return;
  // Attaching again to the same signal moves the call to the end and drops its queued entries.
  if (m_pSignal) DetachFromSignal();
  m_pSignal = static_cast<zCGameCallSignal*>(signal);
  m_pSignal->m_oAttached.PushBackNode(this);
}

zCGameCallSignal* zIGameCall::DetachFromSignal() {
  zCGameCallSignal* signal = m_pSignal;
  if (!signal) return nullptr;
  // Entries queued for the call would run a call that no longer belongs to the scene.
  signal->UnscheduleCall(this);
  if (m_pOwner) zCGameCallList::Unlink(this);
  m_pSignal = nullptr;
  return signal;
}

const zSGameCallContext* zIGameCall::GetContext() const { return m_pSignal ? m_pSignal->m_pContext : nullptr; }

const zCGoArray& zIGameCall::GetScopeObjects(const zCString& scope) {
  zIUniqueNameAccess* owner = m_pSignal ? m_pSignal->GetOwner() : nullptr;
  // The result is a reference, so a detached call needs an empty array to return.
  return owner ? owner->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zIGameCall::FindObject(const zCString& name, const zCString& scope) {
  zIUniqueNameAccess* owner = m_pSignal ? m_pSignal->GetOwner() : nullptr;
  return owner ? owner->FindObject(name, scope) : nullptr;
}

void zIGameCall::EnumerateScopes(zIScopeVisitor& visitor) {
  if (zIUniqueNameAccess* owner = m_pSignal ? m_pSignal->GetOwner() : nullptr) owner->EnumerateScopes(visitor);
}

// ---------------------------------------------------------------------------------------------------

namespace {

// The signal's call vector: a write copies the calls into the signal that holds the vector.
class zCSignalCallsField final : public zCMetaField {
 protected:
  bool AssignValue(void* address, const void* value) const override {
    // Steps back from the field to its signal: with an offset of 40, a vector at address 1040
    // belongs to the signal at 1000.
    auto* signal = reinterpret_cast<zCGameCallSignal*>(static_cast<char*>(address) - m_uOffset);
    return signal->AssignCallsFrom(*static_cast<const zCTArray<zISerializableCall0*>*>(value));
  }
};

}  // namespace

void zCGameCallSignal::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Game signal"_zl);
  meta->SetIcon("ui\\icon_signal_32.png"_zl);
  using zTCalls = zCTArray<zISerializableCall0*>;
  // The pointer type names zCGameCallSignal, so the offset of the inherited vector counts from
  // that class's start, as AssignValue expects.
  zTCalls zCGameCallSignal::*member = &zCGameCallSignal::m_vpCalls;
  zCMetaField* calls =
      zAttachMetaField(meta, new zCSignalCallsField(), 0, "m_vpCalls"_zl, zMemberOffset(member), zTMetaTypeOf<zTCalls>());
  calls->SetLabel("Calls"_zl);
}

bool zCGameCallSignal::AssignCallsFrom(const zCTArray<zISerializableCall0*>& calls) {
  // Without this, assigning a signal to itself would swap its calls for copies and lose their
  // queued entries.
  if (&calls == &m_vpCalls) return true;
  zCTArray<zISerializableCall0*> copies;
  if (!zAssignOwnedCopies(copies, calls)) return false;
  DestroyCalls();
  // Null entries are skipped, so A, null, B becomes two calls.
  for (zISerializableCall0* copy : copies)
    if (copy) AddCall(copy);
  return true;
}

zCGameCallSignal::~zCGameCallSignal() {
  DestroyCalls();
  zCGameCallScheduler::ForgetSignal(this);
}

void zCGameCallSignal::OnCallAdded(zISerializableCall0* call) {
  if (!m_bActive) return;
  // The signal's own Start has already run, so a call added late is started here.
  if (zIGameCall* gameCall = zAsGameCall(call)) gameCall->Start();
}

void zCGameCallSignal::OnCallRemoved(zISerializableCall0* call) {
  if (!m_bActive) return;
  zIGameCall* gameCall = zAsGameCall(call);
  if (!gameCall) return;
  // The entries go first: queued, the call would run after it has left the signal.
  UnscheduleCall(gameCall);
  gameCall->Stop();
}

void zCGameCallSignal::UnscheduleCall(zIGameCall* call) {
  if (m_pScene && call) m_pScene->m_oCallScheduler.Unschedule(call);
}

void zCGameCallSignal::Fire(const zSGameCallContext& context) {
  if (!m_pScene) return;
  const double time = double(m_pScene->m_oTime.m_fTime);
  for (zIGameCall* call = m_oAttached.Begin(); !zCGameCallList::AtEnd(call); call = call->m_pNext) {
    if (!call->m_bEnable) continue;
    // Scene time 12.5 and delay 0.5 give 13.0. A delay of 0 is queued too, due at the current
    // time.
    const zFloat due = zFloat(double(call->m_fDelay) + time);
    m_pScene->m_oCallScheduler.Schedule(call, context, due);
  }
}

void zCGameCallSignal::Start(zCGameScene* scene) {
  m_pScene = scene;
  m_bActive = 1;
  for (zIGameCall* call = m_oAttached.GetLast(); call; call = call->m_pPrev) call->Start();
}

void zCGameCallSignal::Stop() {
  for (zIGameCall* call = m_oAttached.GetLast(); call; call = call->m_pPrev) {
    UnscheduleCall(call);
    call->Stop();
  }
  // Cleared after the walk, because UnscheduleCall does nothing without a scene.
  m_pScene = nullptr;
  m_bActive = 0;
}

void zCGameCallSignal::DestroyCalls() {
  while (m_vpCalls.GetCount() > 0) {
    const zUInt32 last = m_vpCalls.GetCount() - 1;
    // A call of another kind becomes null here, which UnscheduleCall ignores.
    UnscheduleCall(zAsGameCall(m_vpCalls[last]));
    RemoveCallAt(last, true);
  }
}

bool zSerializeSignalMember(zCGameCallSignal& signal, zISerializer& serializer, zSz name) {
  (void)name;
  serializer.AddIndent(1);
  const bool ok = signal.Serialize(serializer);
  // Restored before the result is tested, so a failed read also leaves the depth unchanged.
  serializer.AddIndent(-1);
  if (ok && !serializer.IsSaving()) signal.AttachAllCalls();
  return ok;
}
