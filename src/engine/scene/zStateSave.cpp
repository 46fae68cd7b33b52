/*
 * Records the progress held by a scene's store objects and puts it back later. Collect adds
 * entries for stores in the scene's lists that no bound entry names yet, Save copies values and
 * object states out of the live scene, Apply writes them back, and the load functions swap in a
 * whole new set of entries. A multi entry keeps one number, a mono entry one state per object.
 * Names are looked up through a chain from item to entry to save that ends at the scene, so
 * SetScene has to come before Collect, Save or Apply.
 */
#include "engine/scene/zStateSave.h"

#include "common/core/zFormatBraces.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameLevelManager.h"
#include "engine/game/zGameScene.h"

namespace {

// The object the pointer's name resolves to when it is of class T.
template <class T>
T* zResolveAs(const zCTGoPtr<T>& pointer) {
  zCGameObject* target = pointer.GetTarget();
  // The cast is valid only after the class test; a name that leads to an object of another class
  // gives null, as if nothing had been found.
  return zGoIsKindOf(target, T::GetStaticMetaClass()) ? static_cast<T*>(target) : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Name access

const zCGoArray& zCStateSaveNameAccess::GetScopeObjects(const zCString& scope) {
  // Without a scene the lookups find nothing: an empty array here, null from FindObject, and no
  // visit from EnumerateScopes.
  return m_pScene ? m_pScene->GetScopeObjects(scope) : zEmptyGoArray();
}

zCGameObject* zCStateSaveNameAccess::FindObject(const zCString& name, const zCString& scope) {
  return m_pScene ? m_pScene->FindObjectInScope(name, scope) : nullptr;
}

void zCStateSaveNameAccess::EnumerateScopes(zIScopeVisitor& visitor) {
  if (m_pScene) m_pScene->EnumerateScopes(visitor);
}

// ---------------------------------------------------------------------------------------------------
// Multi entries

Z_MEMBER_LIST(zCMultiStateSaveEntry, Z_SAVED(m_oStore), Z_SAVED(m_uStateValue))
Z_SERIALIZE_MEMBER_LIST(zCMultiStateSaveEntry)

void zCMultiStateSaveEntry::StaticConstructor(zCMetaClass* meta) { meta->SetLabel("Progress Entry"_zl); }

zCMultiStateSaveEntry::zCMultiStateSaveEntry() : m_oStore(&m_oNameAccess, zGOPTR_SCOPE_NONE) {}

void zCMultiStateSaveEntry::GetDebugName(zCString& out) const { out = m_oStore.GetTargetName(); }

// Links the entry's name access to the save's, so the owner must be set before m_oStore can be
// looked up in the save's scene. A null owner cuts that link.
void zCMultiStateSaveEntry::SetOwner(zCStateSave* owner) {
  m_pOwner = owner;
  m_oNameAccess.m_pParentAccess = owner ? &owner->m_oNameAccess : nullptr;
}

zCMultiStateStoreGo* zCMultiStateSaveEntry::ResolveStore() const { return zResolveAs(m_oStore); }

// ---------------------------------------------------------------------------------------------------
// Mono entry items

namespace {
bool zSerializeItemState(zISerializer& serializer, zCMonoStateSaveEntryItem& item) {
  // Loading replaces the state, so the old one is destroyed before the link is read into its
  // pointer; saving must leave it alone.
  if (!serializer.IsSaving()) zDestroyGoState(item.m_pState);
  return zSerializeLinkMember(serializer, item.m_pState, "m_pState") && zClaimLinkedObject(serializer, item.m_pState);
}
}  // namespace

Z_MEMBER_LIST(zCMonoStateSaveEntryItem, Z_SAVED(m_oObject), Z_SHOWN_OWNED(m_pState, 0x6b467fa, nullptr, nullptr),
              Z_STEP(zSerializeItemState))
Z_SERIALIZE_MEMBER_LIST(zCMonoStateSaveEntryItem)

void zCMonoStateSaveEntryItem::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Store entry item"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCMonoStateSaveEntryItem::zCMonoStateSaveEntryItem() : m_oObject(&m_oNameAccess, zGOPTR_SCOPE_NONE) {}

zCMonoStateSaveEntryItem::~zCMonoStateSaveEntryItem() {
  Unbind();
  zDestroyGoState(m_pState);
}

void zCMonoStateSaveEntryItem::GetDebugName(zCString& out) const { out = m_oObject.GetTargetName(); }

void zCMonoStateSaveEntryItem::SetOwner(zCMonoStateSaveEntry* owner) {
  m_pOwner = owner;
  m_oNameAccess.m_pParentAccess = owner ? &owner->m_oNameAccess : nullptr;
}

// Turns the stored name into a live object for the length of one pass. An empty name or an
// existing binding is left as it is. m_bBound is set even when the name leads nowhere, so callers
// test GetBoundTarget, not the flag, to learn whether there is an object.
void zCMonoStateSaveEntryItem::Bind() {
  m_bBound = 1;
  zCGameObject* target = nullptr;
  if (m_oObject.GetTargetName().IsNotEmpty() && !m_oObject.IsBound() && m_oObject.Resolve(target))
    m_oObject.Bind(target, zGOPTR_ACTIVATION);
}

void zCMonoStateSaveEntryItem::Unbind() {
  m_oObject.Unbind(zGOPTR_ACTIVATION);
  m_bBound = 0;
}

// Needs a bound item. Without an object, or for an object whose state class counts as void, the
// state recorded earlier stays.
void zCMonoStateSaveEntryItem::SaveState() {
  zCGameObject* object = m_oObject.GetBoundTarget();
  if (!object) return;
  zCMetaClass* meta = object->GetStateMetaClass();
  if (zIsVoidStateClass(meta)) return;
  // The object writes into m_pState only once that has been fitted to the object's state class.
  if (zFitGoState(m_pState, meta)) object->SaveState(m_pState);
}

void zCMonoStateSaveEntryItem::ApplyState() {
  zCGameObject* object = m_oObject.GetBoundTarget();
  // The classes must be identical, not merely related, because the object reads the state as its
  // own class. A state recorded from an object of another kind is passed over and stays in the
  // item.
  if (m_pState && object && m_pState->GetMetaClass() == object->GetStateMetaClass()) object->ApplyState(m_pState);
}

// ---------------------------------------------------------------------------------------------------
// Mono entries

namespace {
bool zSerializeEntryItems(zISerializer& serializer, zCMonoStateSaveEntry& entry) {
  return zSerializeOwnedItems(serializer, entry.m_vpItems, &entry);
}
void zAdoptSaveEntryItems(void* object) {
  auto* entry = static_cast<zCMonoStateSaveEntry*>(object);
  for (zCMonoStateSaveEntryItem* item : entry->m_vpItems)
    if (item) item->SetOwner(entry);
}
}  // namespace

Z_MEMBER_LIST(zCMonoStateSaveEntry, Z_SAVED(m_oStore), Z_SHOWN_OWNED(m_vpItems, 0x6b46d81, nullptr, &zAdoptSaveEntryItems),
              Z_STEP(zSerializeEntryItems))
Z_SERIALIZE_MEMBER_LIST(zCMonoStateSaveEntry)

void zCMonoStateSaveEntry::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Store entry"_zl);
  zDeclareMemberList(meta, GetMemberList());
}

zCMonoStateSaveEntry::zCMonoStateSaveEntry() : m_oStore(&m_oNameAccess, zGOPTR_SCOPE_NONE) {}

zCMonoStateSaveEntry::~zCMonoStateSaveEntry() { DestroyItems(); }

void zCMonoStateSaveEntry::DestroyItems() { zDestroyOwnedItems(m_vpItems); }

void zCMonoStateSaveEntry::OnLoaded(zISerializer* serializer) {
  zISerializable::OnLoaded(serializer);
  // The items' name accesses must lead to this entry before their names can be looked up.
  for (zCMonoStateSaveEntryItem* item : m_vpItems) item->SetOwner(this);
}

void zCMonoStateSaveEntry::GetDebugName(zCString& out) const {
  // Counts the items that hold a state: with three items, two of them with a state, a store named
  // Doors reads "Doors: 2/3 entries saved".
  zUInt32 holding = 0;
  for (const zCMonoStateSaveEntryItem* item : m_vpItems) holding += item->m_pState ? 1 : 0;
  out.Clear();
  // The store by its own name, without the scope word.
  zFormatBraces("{0}: {1}/{2} entries saved", out, m_oStore.GetShortName(), holding, m_vpItems.GetCount());
}

void zCMonoStateSaveEntry::SetOwner(zCStateSave* owner) {
  m_pOwner = owner;
  m_oNameAccess.m_pParentAccess = owner ? &owner->m_oNameAccess : nullptr;
}

zCMonoStateStoreGo* zCMonoStateSaveEntry::ResolveStore() const { return zResolveAs(m_oStore); }

// Brings the items up to date with the store in three steps: bind the items, drop the stale ones
// of a reloaded level, then record each listed object, adding items where needed. A null level
// means all levels and skips the dropping. The bindings last only for this call, so every way out
// after the binding has to unbind.
void zCMonoStateSaveEntry::Save(zCGameLevel* level) {
  zCMonoStateStoreGo* store = ResolveStore();
  if (!store) {
    // With no store to list them, the items are dropped, whichever level was asked for.
    DestroyItems();
    return;
  }
  zCString prefix;
  if (level) {
    // Object names start with the short id of their level and a colon, so id "a1" gives the prefix
    // "a1:", which matches "a1:door" but not "a12:door".
    prefix = zGameLevelShortIdOf(store->m_pScene, level);
    // A level without a short id (or not loaded) cannot be told apart from the others.
    if (prefix.IsEmpty()) return;
    prefix.Append(":"_zl);
  }
  for (zCMonoStateSaveEntryItem* item : m_vpItems) item->Bind();
  if (level) {
    // The level was loaded again: its items that the store no longer lists are stale.
    zUInt32 kept = 0;
    // The index moves on only past items that stay; after a removal the same slot holds an item
    // not yet looked at.
    for (zUInt32 i = 0; i < m_vpItems.GetCount();) {
      zCMonoStateSaveEntryItem* item = m_vpItems[i];
      const zCString& name = item->m_oObject.GetTargetName();
      // Items of other levels are neither checked nor counted. A name has to be longer than the
      // prefix to name an object in the level.
      if (name.GetLength() <= prefix.GetLength() || !name.StartsWith(prefix)) {
        ++i;
        continue;
      }
      bool listed = false;
      for (const zCMonoStateStoreGoEntry* entry : store->m_vpEntries)
        listed = listed || entry->m_pTarget.GetTargetName().Equals(name);
      if (listed) {
        ++kept;
        ++i;
        continue;
      }
      m_vpItems.RemoveAt(i);
      // The item leaves the array before it is deleted, and its destructor releases the binding
      // and the state.
      zDeleteInstance(*item->GetMetaClass(), item);
    }
    // When no item of this level is left, the call ends before the recording step, so it adds none
    // for the level either.
    if (kept == 0) {
      for (zCMonoStateSaveEntryItem* item : m_vpItems) item->Unbind();
      return;
    }
  }
  for (zCMonoStateStoreGoEntry* entry : store->m_vpEntries) {
    zCGameObject* object = entry->m_pTarget.GetTarget();
    // Objects that are not there now, or belong to another level, are skipped, and their items
    // keep the state recorded earlier.
    if (!object || (level && object->m_pLevel != level)) continue;
    zCMonoStateSaveEntryItem* found = nullptr;
    for (zCMonoStateSaveEntryItem* item : m_vpItems) {
      // Compares live objects rather than names, which is why the items had to be bound first; an
      // unbound item cannot match.
      if (item->m_oObject.GetBoundTarget() == object) found = item;
      if (found) break;
    }
    if (!found) {
      found = zNewOwnedItem<zCMonoStateSaveEntryItem>();
      found->SetOwner(this);
      found->m_oObject.SetTargetName(entry->m_pTarget.GetTargetName());
      // The object is already at hand, so it is bound directly instead of being looked up again by
      // Bind.
      found->m_bBound = 1;
      found->m_oObject.Bind(object, zGOPTR_ACTIVATION);
      m_vpItems.Append(found);
    }
    found->SaveState();
  }
  for (zCMonoStateSaveEntryItem* item : m_vpItems) item->Unbind();
}

// Binds, applies and unbinds one item at a time. Items whose object is missing or lies outside the
// given level keep their state for a later call.
void zCMonoStateSaveEntry::Apply(zCGameLevel* level) {
  for (zCMonoStateSaveEntryItem* item : m_vpItems) {
    item->Bind();
    zCGameObject* object = item->m_oObject.GetBoundTarget();
    if (object && (!level || object->m_pLevel == level)) item->ApplyState();
    item->Unbind();
  }
}

// ---------------------------------------------------------------------------------------------------
// The save

namespace {
bool zSerializeSaveEntries(zISerializer& serializer, zCStateSave& save) {
  return zSerializeOwnedItems(serializer, save.m_vpMultiEntries, &save) &&
         zSerializeOwnedItems(serializer, save.m_vpMonoEntries, &save);
}
void zAdoptSaveEntries(void* object) {
  auto* save = static_cast<zCStateSave*>(object);
  for (zCMultiStateSaveEntry* entry : save->m_vpMultiEntries)
    if (entry) entry->SetOwner(save);
  for (zCMonoStateSaveEntry* entry : save->m_vpMonoEntries)
    if (entry) entry->SetOwner(save);
}
}  // namespace

Z_MEMBER_LIST(zCStateSave,
  Z_SHOWN_OWNED(m_vpMultiEntries, 0x6ade8f6, nullptr, &zAdoptSaveEntries),
  Z_SHOWN_OWNED(m_vpMonoEntries, 0x6b45a71, nullptr, &zAdoptSaveEntries),
  Z_STEP(zSerializeSaveEntries))
Z_SERIALIZE_MEMBER_LIST(zCStateSave)

void zCStateSave::StaticConstructor(zCMetaClass* meta) {
  meta->SetLabel("Progress State"_zl);
  meta->SetVersion(1, 0);
  zDeclareMemberList(meta, GetMemberList());
}

zCStateSave::~zCStateSave() { DestroyEntries(); }

void zCStateSave::DestroyEntries() {
  zDestroyOwnedItems(m_vpMultiEntries);
  zDestroyOwnedItems(m_vpMonoEntries);
}

void zCStateSave::OnLoaded(zISerializer* serializer) {
  zISerializable::OnLoaded(serializer);
  for (zCMultiStateSaveEntry* entry : m_vpMultiEntries) entry->SetOwner(this);
  for (zCMonoStateSaveEntry* entry : m_vpMonoEntries) entry->SetOwner(this);
}

void zCStateSave::SetScene(zCGameScene* scene) { m_oNameAccess.m_pScene = scene; }

// Runs in two steps: entries with a name are bound to their stores, then stores without a bound
// entry get a new one. The order matters, since the second step recognises a store by binding and
// would otherwise add a second entry for it.
void zCStateSave::Collect() {
  for (zCMultiStateSaveEntry* entry : m_vpMultiEntries) {
    zCGameObject* target = nullptr;
    if (entry->m_oStore.GetTargetName().IsNotEmpty() && !entry->m_oStore.IsBound() && entry->m_oStore.Resolve(target))
      entry->m_oStore.Bind(target, zGOPTR_ACTIVATION);
  }
  for (zCMonoStateSaveEntry* entry : m_vpMonoEntries) {
    zCGameObject* target = nullptr;
    if (entry->m_oStore.GetTargetName().IsNotEmpty() && !entry->m_oStore.IsBound() && entry->m_oStore.Resolve(target))
      entry->m_oStore.Bind(target, zGOPTR_ACTIVATION);
  }
  zCGameScene* scene = GetScene();
  // Without a scene there are no store lists to go through, so no entry is added.
  if (!scene) return;
  for (zCMultiStateStoreGo* store = scene->m_lMultiStores.Begin(); !zCMultiStateStoreList::AtEnd(store);
       store = zCMultiStateStoreList::Next(store)) {
    bool named = false;
    for (const zCMultiStateSaveEntry* entry : m_vpMultiEntries) named = named || entry->m_oStore.GetBoundTarget() == store;
    if (named) continue;
    auto* entry = zNewOwnedItem<zCMultiStateSaveEntry>();
    entry->SetOwner(this);
    // A store called Doors is saved as "scene:Doors". The new entry is left unbound here; the next
    // Collect binds it, and ResolveStore works from the name until then.
    zCString name("scene:"_zl);
    name.Append(store->m_sGoName);
    entry->m_oStore.SetTargetName(name);
    m_vpMultiEntries.Append(entry);
  }
  for (zCMonoStateStoreLink* link = scene->m_lMonoStores.Begin(); !zCMonoStateStoreList::AtEnd(link);
       link = zCMonoStateStoreList::Next(link)) {
    bool named = false;
    for (const zCMonoStateSaveEntry* entry : m_vpMonoEntries) named = named || entry->m_oStore.GetBoundTarget() == link->m_pStore;
    if (named) continue;
    auto* entry = zNewOwnedItem<zCMonoStateSaveEntry>();
    entry->SetOwner(this);
    zCString name("scene:"_zl);
    name.Append(link->m_pStore->m_sGoName);
    entry->m_oStore.SetTargetName(name);
    m_vpMonoEntries.Append(entry);
  }
}

// The level narrows only the mono entries; multi values are copied on every call. A multi entry
// whose store is not found keeps its last value, unlike a mono entry, which drops its items.
void zCStateSave::Save(zCGameLevel* level) {
  for (zCMultiStateSaveEntry* entry : m_vpMultiEntries) {
    if (zCMultiStateStoreGo* store = entry->ResolveStore()) entry->m_uStateValue = store->m_uStateValue;
  }
  for (zCMonoStateSaveEntry* entry : m_vpMonoEntries) entry->Save(level);
}

void zCStateSave::Apply(zCGameLevel* level) {
  for (zCMultiStateSaveEntry* entry : m_vpMultiEntries) {
    zCMultiStateStoreGo* store = entry->ResolveStore();
    if (!store) continue;
    // The store's own value is set before ApplyStateValue runs. Mono entries follow once the multi
    // stores are done, so recorded object states are applied last.
    store->m_uStateValue = entry->m_uStateValue;
    store->ApplyStateValue(entry->m_uStateValue);
  }
  for (zCMonoStateSaveEntry* entry : m_vpMonoEntries) entry->Apply(level);
}

// Moves the entries over by pointer. The other save's arrays are cleared so that its destructor
// does not destroy what now belongs here, which also means it must not be this same save. This
// save's scene stays as it was.
void zCStateSave::TakeEntries(zCStateSave& other) {
  DestroyEntries();
  m_vpMultiEntries = other.m_vpMultiEntries;
  m_vpMonoEntries = other.m_vpMonoEntries;
  other.m_vpMultiEntries.Clear();
  other.m_vpMonoEntries.Clear();
  // The entries still point at the other save, which may be a local about to go away. Items need
  // no change, as they link to their entry and that has not moved.
  for (zCMultiStateSaveEntry* entry : m_vpMultiEntries) entry->SetOwner(this);
  for (zCMonoStateSaveEntry* entry : m_vpMonoEntries) entry->SetOwner(this);
}


bool zCStateSave::LoadFromFile(zSz path, bool binary) {
  // Read aside: a file that fails half-way must not cost the save what it held.
  zCStateSave read;
  if (!zLoadSaveFile(path, &read, binary)) return false;
  TakeEntries(read);
  return true;
}

bool zCStateSave::LoadFromMemory(const void* data, zSize size, bool binary) {
  // Read into a local as in LoadFromFile: on failure whatever was read goes away with it and the
  // current entries stay.
  zCStateSave read;
  if (!zLoadSaveFromMemory(data, size, &read, binary)) return false;
  TakeEntries(read);
  return true;
}
