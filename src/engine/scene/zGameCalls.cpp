/*
 * Defines what four kinds of game call do when a signal fires them, and how they are stored. One
 * member list per class names its saved fields, and three of the classes also declare that list to
 * their metaclass. Execute takes the scene and sender from the context of the running signal, so
 * the conditional and master-level calls do nothing without one. The conditional call nests two
 * signals of its own, so starting, stopping and refreshing it must reach the calls inside them.
 */
#include "engine/scene/zGameCalls.h"

#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/scene/zStateStore.h"

namespace {

// Saved as its number; a number outside the levels is damage and leaves the level as it was.
bool SerializeLogLevel(zISerializer& serializer, zSLogLevel::EType& level, zSz name) {
  // The number goes through a local, so a failed read or a refused number never touches the
  // caller's level.
  zUInt32 value = zUInt32(level);
  if (!zSerializeUIntMember(serializer, value, name)) return false;
  // The value is unsigned, so this one upper bound covers the whole range; it has to come before
  // the cast to the enum.
  if (value > zSLogLevel::Fatal) return false;
  level = zSLogLevel::EType(value);
  return true;
}

// The signal's calls, one level deeper.
bool SerializeSignal(zISerializer& serializer, zCGameCallSignal& signal, zSz name) {
  return zSerializeSignalMember(signal, serializer, name);
}

}  // namespace

Z_MEMBER_LIST(zCLogGameCall,
  Z_FIELD(m_sMsg, 0, "Message"),
  Z_FIELD_WITH(m_eLevel, 0, "Level", SerializeLogLevel))
Z_SERIALIZE_MEMBER_LIST(zCLogGameCall)

void zCLogGameCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Log"_zl);
  meta->SetIcon("@ui\\16-file-page.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCConditionalGameCall,
  Z_FIELD(m_oProbe, 0, nullptr),
  Z_FIELD_WITH(m_oSignalSuccess, 0, nullptr, SerializeSignal),
  Z_FIELD_WITH(m_oSignalFailure, 0, nullptr, SerializeSignal))
Z_SERIALIZE_MEMBER_LIST(zCConditionalGameCall)

void zCConditionalGameCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Conditional"_zl);
  meta->SetIcon("ui\\icon_question_32.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCConditionalGameCall::zCConditionalGameCall() : m_oProbe(this), m_oSignalSuccess(this), m_oSignalFailure(this) {}

// The signals' calls go before the call leaves its own signal.
zCConditionalGameCall::~zCConditionalGameCall() {
  m_oSignalSuccess.DestroyCalls();
  m_oSignalFailure.DestroyCalls();
}

void zCConditionalGameCall::Execute() {
  zIGameTest* test = m_oProbe.m_pRootTest;
  const zSGameCallContext* context = GetContext();
  // Without a root test or a context neither signal fires.
  if (!test || !context) return;
  bool value = false;
  // A test that cannot be evaluated is not the same as a false one: value is still false here, so
  // going on would fire the failure signal.
  if (!zEvaluateTestValue(*test, value)) return;
  // A copy: firing may run nothing now, but the context belongs to the entry being run.
  const zSGameCallContext copy = *context;
  (value ? m_oSignalSuccess : m_oSignalFailure).Fire(copy);
}

void zCConditionalGameCall::Start() {
  m_oProbe.Start();
  // A call attached to no signal starts both of its signals with a null scene.
  zCGameScene* scene = GetSignal() ? GetSignal()->GetScene() : nullptr;
  m_oSignalSuccess.Start(scene);
  m_oSignalFailure.Start(scene);
}

void zCConditionalGameCall::Stop() {
  // The signals stop before the probe, the reverse of Start, where the probe comes first.
  m_oSignalSuccess.Stop();
  m_oSignalFailure.Stop();
  m_oProbe.Stop();
}

void zCConditionalGameCall::Refresh() {
  if (m_oProbe.m_pRootTest) m_oProbe.m_pRootTest->Refresh();
  for (const zCGameCallSignal* signal : {&m_oSignalSuccess, &m_oSignalFailure}) {
    for (zIGameCall* call = signal->GetAttachedCalls().GetLast(); call; call = call->GetPreviousCall()) call->Refresh();
  }
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCSetMasterLevelGameCall, Z_FIELD(m_oLevelRef, 0, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCSetMasterLevelGameCall)

void zCSetMasterLevelGameCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Set master level"_zl);
  meta->SetIcon("@ui\\icon_level_16.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

void zCSetMasterLevelGameCall::Execute() {
  const zSGameCallContext* context = GetContext();
  zCGameScene* scene = context ? context->m_pScene : nullptr;
  if (!scene) return;
  // Only a request is stored, and it overwrites the one before: of two calls run before the
  // scene's field is read, the later wins.
  if (!m_oLevelRef.IsNull()) {
    scene->m_oMasterRequest = m_oLevelRef;
    return;
  }
  zCGameObject* sender = context->m_pSender;
  if (!sender || !sender->m_pLevel) return;
  // The sender's level is known by pointer, while the request needs a path, so the path comes from
  // the level manager's record. With no record the earlier request stays.
  const zCStreamedLevel* record = scene->m_oLevelManager.FindRecordOfLevel(sender->m_pLevel);
  if (record) scene->m_oMasterRequest = record->m_oPath;
}

void zCSetMasterLevelGameCall::GetDebugName(zCString& out) const {
  if (m_oLevelRef.IsNull()) out = "This level"_zl;
  else out = m_oLevelRef.m_sStream;
}

// ---------------------------------------------------------------------------------------------------

Z_MEMBER_LIST(zCMultiStateCall,
  Z_SAVED(m_oTarget),
  Z_SAVED(m_uStateValue),
  Z_SAVED(m_bForceApply))
Z_SERIALIZE_MEMBER_LIST(zCMultiStateCall)

void zCMultiStateCall::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Progress modify"_zl);
  meta->SetAttribute(zMETA_ATTR_HELP, "Modifies save game progress"_zl);
  meta->SetIcon("ui\\icon_progressstore.png"_zl);
}

zCMultiStateCall::zCMultiStateCall() : m_oTarget(static_cast<zIUniqueNameAccess*>(this), zGOPTR_SCOPE_NONE) {}

zCMultiStateCall::zCMultiStateCall(const zCMultiStateCall& other)
    : zIGameCall(other),
      m_oTarget(static_cast<zIUniqueNameAccess*>(this), zGOPTR_SCOPE_NONE),
      m_uStateValue(other.m_uStateValue),
      m_bForceApply(other.m_bForceApply) {
  // The target pointer is built anew with this call as its owner, and only the name is taken over;
  // copying the whole pointer could leave it tied to the other call.
  m_oTarget.SetTargetName(other.m_oTarget.GetTargetName());
}

void zCMultiStateCall::Execute() {
  zCGameObject* target = m_oTarget.GetTarget();
  // Names resolve whatever the class of the object: only a store is changed.
  if (!zGoIsKindOf(target, zCMultiStateStoreGo::GetStaticMetaClass())) return;
  zCMultiStateStoreGo* store = static_cast<zCMultiStateStoreGo*>(target);
  // The store takes the number in either case. Without the force flag nothing more is done here,
  // so a change from 1 to 3 only shows in the stored value.
  store->m_uStateValue = m_uStateValue;
  if (m_bForceApply) store->ApplyStateValue(m_uStateValue);
}
