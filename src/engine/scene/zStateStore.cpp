/*
 * Keeps level progress in two kinds of game object and carries it to other objects as state
 * objects. A multi-state store holds one number; apply objects link to it when they start and use
 * the number as an index into their own states, whose buffers run parallel to their targets. A
 * mono-state store holds no states, only the level-scoped names of objects. Stores join their
 * scene's list in Register and leave it in Unregister or, at the latest, in the destructor.
 * Targets and entries need their owner set before their names can resolve through it.
 */
#include "engine/scene/zStateStore.h"

#include "common/reflection/zClassCategory.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameLevelManager.h"

namespace {

constexpr zUInt32 kVoidClassId = 2;

}  // namespace

// ---------------------------------------------------------------------------------------------------
// States

void zIGoState::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("GameObject State"_zl); }

// A null meta class counts as void as well, so callers may pass on whatever an object answers.
bool zIsVoidStateClass(const zCMetaClass* meta) { return !meta || meta->GetId() == kVoidClassId; }

// Takes the slot by reference and leaves it null, so destroying the same slot twice does nothing
// the second time.
void zDestroyGoState(zIGoState*& state) {
  if (state) zDeleteInstance(*state->GetMetaClass(), state);
  state = nullptr;
}

// The class must match exactly: a state of a derived class is replaced too, and the new state
// starts without the old one's values.
bool zFitGoState(zIGoState*& state, zCMetaClass* meta) {
  if (state && state->GetMetaClass() == meta) return true;
  // Destroyed before the class is tested, so a void class also leaves the slot empty instead of
  // holding a stale state.
  zDestroyGoState(state);
  // Only a state class makes a state: an object answering another class keeps none.
  if (zIsVoidStateClass(meta) || !meta->IsKindOf(zIGoState::GetStaticMetaClass())) return false;
  state = static_cast<zIGoState*>(zNewInstance(*meta));
  return state != nullptr;
}

Z_MEMBER_LIST(zCGoStateBuffer, Z_SHOWN_OWNED(m_vpGoStates, 0x6ad717c, nullptr, nullptr))

void zCGoStateBuffer::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("GameObject States"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

bool zCGoStateBuffer::AssignFrom(const zCGoStateBuffer& other) { return zAssignOwnedCopies(m_vpGoStates, other.m_vpGoStates); }

// Not its member list: the states are owned links, kept by index (empty ones too), which a load
// replaces only when it succeeds.
bool zCGoStateBuffer::Serialize(zISerializer& serializer) {
  // Empty slots must survive the round trip: if {A, null, B} came back as {A, B}, B would be
  // applied to the second target instead of the third.
  if (serializer.IsSaving()) return zSerializeOwnedLinks(serializer, m_vpGoStates, this, nullptr, true);
  zCTArray<zIGoState*> replaced;
  if (!zLoadOwnedLinksReplacing(serializer, m_vpGoStates, replaced, this, nullptr, true)) {
    serializer.NoteFailedMember(GetStaticClassId(), "m_vpGoStates");
    return false;
  }
  // After a successful load the old states are held only by this local array, which doesn't delete
  // what its pointers refer to.
  for (zIGoState*& state : replaced) zDestroyGoState(state);
  return true;
}

void zCGoStateBuffer::Clear() {
  for (zIGoState*& state : m_vpGoStates) zDestroyGoState(state);
  m_vpGoStates.Clear();
}

// Works by position and keeps what still fits. With three slots and targets {door, null}, the
// third state is destroyed, the second slot is emptied and the first keeps its values if its class
// still matches the door's.
void zCGoStateBuffer::Prepare(const zCGoArray& targets) {
  while (m_vpGoStates.GetCount() > targets.GetCount()) {
    zDestroyGoState(m_vpGoStates[m_vpGoStates.GetCount() - 1]);
    m_vpGoStates.RemoveLast();
  }
  while (m_vpGoStates.GetCount() < targets.GetCount()) m_vpGoStates.Append(nullptr);
  for (zUInt32 i = 0; i < targets.GetCount(); ++i) {
    // The slot is emptied but not removed, since removing it would shift every later state onto
    // the wrong target.
    if (!targets[i]) {
      zDestroyGoState(m_vpGoStates[i]);
      continue;
    }
    // The result can be ignored: on failure the slot is null, and applying skips null slots.
    zFitGoState(m_vpGoStates[i], targets[i]->GetStateMetaClass());
  }
}

// ---------------------------------------------------------------------------------------------------
// Apply targets and states

Z_MEMBER_LIST(zCStateApplyTarget, Z_SAVED(m_oTarget), Z_PROPERTY(UiGetObject, UiSetObject, 0x6ad75d6, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCStateApplyTarget)

void zCStateApplyTarget::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Multi State Apply Target"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The pointer keeps the address of the forwarder, which is why m_oNameAccess is declared ahead of
// it. The forwarder has no parent until SetOwner runs.
zCStateApplyTarget::zCStateApplyTarget() : m_oTarget(&m_oNameAccess, zGOPTR_SCOPE_NONE) {}

void zCStateApplyTarget::GetDebugName(zCString& out) const { out = m_oTarget.GetTargetName(); }

// Owner and name parent change together; with only m_pOwner set, the target's name would not
// resolve through the apply object.
void zCStateApplyTarget::SetOwner(zCMultiStateApplyGo* owner) {
  m_pOwner = owner;
  m_oNameAccess.m_pParentAccess = owner;
}

Z_MEMBER_LIST(zCStateApplyState, Z_FIELD(m_oState, 0x6ad7137, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCStateApplyState)

void zCStateApplyState::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("State"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// ---------------------------------------------------------------------------------------------------
// Multi-state store

Z_MEMBER_LIST(zCMultiStateStoreGo,
  Z_FIELD(m_sStateName0, 0x6adf2ca, nullptr),
  Z_FIELD(m_sStateName1, 0x6adf2ca, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCMultiStateStoreGo)

void zCMultiStateStoreGo::StaticConstructor(zCMetaClass* meta) {
  zSetClassCategory(meta, zGetScriptAndStructureCategory());
  meta->SetLabel("Multi State Store"_zl);
  meta->SetIcon("ui\\icon_progressstore.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// Repeats the cleanup of Unregister for a store destroyed while still registered; after a normal
// unregistration both calls find nothing to do.
zCMultiStateStoreGo::~zCMultiStateStoreGo() {
  LeaveScene();
  ReleaseApplyObjects();
}

void zCMultiStateStoreGo::Register() {
  zIImmaterialGo::Register();
  // A set m_pOwner means the node is already in a list, so registering again doesn't link it
  // twice.
  if (m_pScene && !m_pOwner) m_pScene->m_lMultiStores.PushFrontNode(this);
}

void zCMultiStateStoreGo::Unregister() {
  zIImmaterialGo::Unregister();
  LeaveScene();
  ReleaseApplyObjects();
}

void zCMultiStateStoreGo::LeaveScene() {
  if (m_pOwner) zCTIntrusiveList<zCMultiStateStoreGo>::Unlink(this);
}

// Goes through each apply object's own unlink, which also clears its m_pResolvedStore; emptying
// the list alone would leave those pointers behind.
void zCMultiStateStoreGo::ReleaseApplyObjects() {
  while (!m_lApplyObjects.IsEmpty()) m_lApplyObjects.Begin()->UnlinkFromStore();
}

// The value is passed on but not stored. Apply objects that start later read m_uStateValue, so a
// caller that skips setting it leaves them with the old value.
void zCMultiStateStoreGo::ApplyStateValue(zUInt32 value) {
  for (zCMultiStateApplyGo* a = m_lApplyObjects.Begin(); !zCMultiStateApplyList::AtEnd(a);) {
    // The successor is read first, so the walk can go on even if applying the state unlinks the
    // current object.
    zCMultiStateApplyGo* next = zCMultiStateApplyList::Next(a);
    a->ApplyState(value);
    a = next;
  }
}

// ---------------------------------------------------------------------------------------------------
// Multi-state apply object

namespace {
// Targets come before states in both directions, so changing the order would break reading of
// existing data. A failure in the targets leaves the states unread.
bool zSerializeApplyItems(zISerializer& serializer, zCMultiStateApplyGo& go) {
  return zSerializeOwnedItems(serializer, go.m_vpTargets, &go) && zSerializeOwnedItems(serializer, go.m_vpStates, &go);
}
}  // namespace

Z_MEMBER_LIST(zCMultiStateApplyGo, Z_SAVED(m_oStore), Z_STEP(zSerializeApplyItems))
Z_SERIALIZE_MEMBER_LIST(zCMultiStateApplyGo)

void zCMultiStateApplyGo::StaticConstructor(zCMetaClass* meta) {
  zSetClassCategory(meta, zGetScriptAndStructureCategory());
  meta->SetLabel("Multi State Apply"_zl);
  meta->SetIcon("ui\\icon_progressapply.png"_zl);
}

zCMultiStateApplyGo::zCMultiStateApplyGo() : m_oStore(static_cast<zCGameObject*>(this), zGOPTR_SCOPE_SCENE) {}

// Unlinks first, because the store's list would otherwise keep a node that no longer exists.
zCMultiStateApplyGo::~zCMultiStateApplyGo() {
  UnlinkFromStore();
  DestroyItems();
}

void zCMultiStateApplyGo::DestroyItems() {
  zDestroyOwnedItems(m_vpTargets);
  zDestroyOwnedItems(m_vpStates);
}

// Targets get a name parent as well as an owner; states hold no names and need only the back
// pointer.
void zCMultiStateApplyGo::OnLoaded(zISerializer* serializer) {
  zIImmaterialGo::OnLoaded(serializer);
  for (zCStateApplyTarget* target : m_vpTargets) target->SetOwner(this);
  for (zCStateApplyState* state : m_vpStates) state->m_pOwner = this;
}

void zCMultiStateApplyGo::GetDebugName(zCString& out) const {
  if (m_sGoName.IsEmpty()) out = m_oStore.GetTargetName();
  else zIImmaterialGo::GetDebugName(out);
}

void zCMultiStateApplyGo::Start() {
  zIImmaterialGo::Start();
  LinkToStore();
  // Catches up with a value set before this object started: if the store already holds 1, the
  // second state is applied here.
  if (m_pResolvedStore) ApplyState(m_pResolvedStore->m_uStateValue);
}

void zCMultiStateApplyGo::Unregister() {
  zIImmaterialGo::Unregister();
  UnlinkFromStore();
}

// The checks all come before the unlink, so a name that leads to no multi-state store leaves an
// earlier link as it was.
void zCMultiStateApplyGo::LinkToStore() {
  const zCString& name = m_oStore.GetTargetName();
  if (name.IsEmpty() || name.EndsWithChar(':')) return;
  zCGameObject* target = m_oStore.GetTarget();
  // Names resolve whatever the class of the object.
  if (!zGoIsKindOf(target, zCMultiStateStoreGo::GetStaticMetaClass())) return;
  // A restarted object is linked once.
  UnlinkFromStore();
  m_pResolvedStore = static_cast<zCMultiStateStoreGo*>(target);
  m_pResolvedStore->m_lApplyObjects.PushFrontNode(this);
}

// Also used on objects that were never linked, so list membership is tested before the node is
// taken out.
void zCMultiStateApplyGo::UnlinkFromStore() {
  if (m_pOwner) zCMultiStateApplyList::Unlink(this);
  m_pResolvedStore = nullptr;
}

// Appends null for an unresolved target instead of skipping it, which keeps position i in the
// result equal to state slot i.
void zCMultiStateApplyGo::ResolveTargets(zCGoArray& out) const {
  out.Clear();
  for (const zCStateApplyTarget* target : m_vpTargets) out.Append(target ? target->m_oTarget.GetTarget() : nullptr);
}

// For value 1 and targets {door, unresolved, lamp}, the second state's slots 0 and 2 are applied
// and slot 1 is passed over. If targets and slots differ in number, the shorter list sets the
// limit.
void zCMultiStateApplyGo::ApplyState(zUInt32 index) {
  if (index >= m_vpStates.GetCount() || !m_vpStates[index]) return;
  const zCTArray<zIGoState*>& states = m_vpStates[index]->m_oState.m_vpGoStates;
  zCGoArray targets;
  ResolveTargets(targets);
  for (zUInt32 i = 0; i < targets.GetCount() && i < states.GetCount(); ++i) {
    // This is the target's own overload taking a state object, not the one here that takes an
    // index.
    if (targets[i] && states[i]) targets[i]->ApplyState(states[i]);
  }
}

void zCMultiStateApplyGo::PrepareStates() {
  // Without a resolvable store the authored states stay untouched, so a broken store name doesn't
  // cost them.
  if (!m_oStore.GetTarget()) return;
  // Trims from the end, so the states for values 0 and 1 survive: of four, index 3 goes first,
  // then index 2.
  while (m_vpStates.GetCount() > 2) {
    zCStateApplyState* last = m_vpStates[m_vpStates.GetCount() - 1];
    m_vpStates.RemoveLast();
    zDeleteInstance(*last->GetMetaClass(), last);
  }
  while (m_vpStates.GetCount() < 2) AddState();
  zCGoArray targets;
  ResolveTargets(targets);
  for (zCStateApplyState* state : m_vpStates) state->m_oState.Prepare(targets);
}

// The owner is set here because OnLoaded reaches only states that exist at load time. The buffer
// starts empty and gets its slots from Prepare.
zCStateApplyState* zCMultiStateApplyGo::AddState() {
  auto* state = zNewOwnedItem<zCStateApplyState>();
  state->m_pOwner = this;
  m_vpStates.Append(state);
  return state;
}

// ---------------------------------------------------------------------------------------------------
// Mono-state store

Z_MEMBER_LIST(zCMonoStateStoreGoEntry, Z_FIELD(m_pTarget, 0x6b44968, nullptr))
Z_SERIALIZE_MEMBER_LIST(zCMonoStateStoreGoEntry)

void zCMonoStateStoreGoEntry::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Mono State Store entry"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCMonoStateStoreGoEntry::zCMonoStateStoreGoEntry() : m_pTarget(&m_oNameAccess, zGOPTR_SCOPE_NONE) {}

void zCMonoStateStoreGoEntry::GetDebugName(zCString& out) const { out = m_pTarget.GetTargetName(); }

void zCMonoStateStoreGoEntry::SetOwner(zCMonoStateStoreGo* owner) {
  m_pOwner = owner;
  m_oNameAccess.m_pParentAccess = owner;
}

namespace {
bool zSerializeMonoStoreEntries(zISerializer& serializer, zCMonoStateStoreGo& store) {
  return zSerializeOwnedItems(serializer, store.m_vpEntries, &store);
}
// Given to the member list together with m_vpEntries. Without an owner an entry has no name parent
// to resolve its target through.
void zAdoptMonoStoreEntries(void* object) {
  auto* store = static_cast<zCMonoStateStoreGo*>(object);
  for (zCMonoStateStoreGoEntry* entry : store->m_vpEntries)
    if (entry) entry->SetOwner(store);
}
}  // namespace

Z_MEMBER_LIST(zCMonoStateStoreGo, Z_SHOWN_OWNED(m_vpEntries, 0x6b439f2, nullptr, &zAdoptMonoStoreEntries),
              Z_STEP(zSerializeMonoStoreEntries))
Z_SERIALIZE_MEMBER_LIST(zCMonoStateStoreGo)

void zCMonoStateStoreGo::StaticConstructor(zCMetaClass* meta) {
  zSetClassCategory(meta, zGetScriptAndStructureCategory());
  meta->SetLabel("Mono State Store"_zl);
  meta->SetIcon("ui\\icon_progressstore.png"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

// The scene's list holds the link member and not the store itself, so this back pointer is how a
// walk gets from node to store.
zCMonoStateStoreGo::zCMonoStateStoreGo() { m_oSceneLink.m_pStore = this; }

zCMonoStateStoreGo::~zCMonoStateStoreGo() {
  LeaveScene();
  zDestroyOwnedItems(m_vpEntries);
}

void zCMonoStateStoreGo::OnLoaded(zISerializer* serializer) {
  zIImmaterialGo::OnLoaded(serializer);
  for (zCMonoStateStoreGoEntry* entry : m_vpEntries) entry->SetOwner(this);
}

void zCMonoStateStoreGo::Register() {
  zIImmaterialGo::Register();
  if (m_pScene && !m_oSceneLink.m_pOwner) m_pScene->m_lMonoStores.PushFrontNode(&m_oSceneLink);
}

void zCMonoStateStoreGo::Unregister() {
  zIImmaterialGo::Unregister();
  LeaveScene();
}

void zCMonoStateStoreGo::LeaveScene() {
  if (m_oSceneLink.m_pOwner) zCTIntrusiveList<zCMonoStateStoreLink>::Unlink(&m_oSceneLink);
}

// Doesn't check for an existing entry: adding an object twice lists it twice, and RemoveEntry then
// takes out only one. HasEntry answers that question beforehand.
bool zCMonoStateStoreGo::AddEntry(zCGameObject* object) {
  auto* entry = zNewOwnedItem<zCMonoStateStoreGoEntry>();
  entry->SetOwner(this);
  m_vpEntries.Append(entry);
  if (MakeEntryName(entry, object)) return true;
  // The new entry is still the last one, as naming it adds nothing to the list.
  m_vpEntries.RemoveLast();
  zDeleteInstance(*entry->GetMetaClass(), entry);
  return false;
}

void zCMonoStateStoreGo::RemoveEntry(zCGameObject* object) {
  for (zUInt32 i = 0; i < m_vpEntries.GetCount(); ++i) {
    // The null test matters because an entry that doesn't resolve answers null too, and would
    // otherwise match a null object.
    if (object && m_vpEntries[i]->m_pTarget.GetTarget() == object) {
      zCMonoStateStoreGoEntry* entry = m_vpEntries[i];
      // Removal shifts the later entries down, which does no harm as the loop ends right after it.
      m_vpEntries.RemoveAt(i);
      zDeleteInstance(*entry->GetMetaClass(), entry);
      return;
    }
  }
}

bool zCMonoStateStoreGo::HasEntry(zCGameObject* object) const {
  for (const zCMonoStateStoreGoEntry* entry : m_vpEntries) {
    if (object && entry->m_pTarget.GetTarget() == object) return true;
  }
  return false;
}

// An object "door_a" in a level with short id "l1" gives "l1:door_a". On failure the entry's old
// name and binding remain, because both checks come before any change.
bool zCMonoStateStoreGo::MakeEntryName(zCMonoStateStoreGoEntry* entry, zCGameObject* object) {
  if (!entry || !object) return false;
  const zCString& shortId = zGameLevelShortIdOf(object->m_pScene, object->m_pLevel);
  if (shortId.IsEmpty()) return false;
  zCString name(shortId);
  name.Append(":"_zl);
  name.Append(object->m_sGoName);
  // Drops the binding made under the old name before the new name is set.
  entry->m_pTarget.Unbind(zGOPTR_NAME_CHANGED);
  entry->m_pTarget.SetTargetName(name);
  return true;
}

// Looks the object up under its old name first, then renames: "scene:door_a" becomes "l1:door_a"
// for a level "l1". An entry that doesn't resolve, or whose level has no short id, keeps its scene
// name.
void zCMonoStateStoreGo::FixEntryName(zCMonoStateStoreGoEntry* entry) {
  if (!entry || !entry->m_pTarget.GetTargetName().StartsWith("scene:"_zl)) return;
  if (zCGameObject* object = entry->m_pTarget.GetTarget()) MakeEntryName(entry, object);
}

// Stores join at the head of the list, so when several list the object, the one registered last is
// found. Stores that aren't registered are not seen.
zCMonoStateStoreGo* zCMonoStateStoreGo::FindStoreOf(zCGameObject* object) {
  if (!object || !object->m_pScene) return nullptr;
  const zCMonoStateStoreList& stores = object->m_pScene->m_lMonoStores;
  for (zCMonoStateStoreLink* link = stores.Begin(); !zCMonoStateStoreList::AtEnd(link); link = zCMonoStateStoreList::Next(link)) {
    if (link->m_pStore->HasEntry(object)) return link->m_pStore;
  }
  return nullptr;
}
