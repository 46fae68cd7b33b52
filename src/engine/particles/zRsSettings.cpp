#include "engine/particles/zRsSettings.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"

// ---------------------------------------------------------------------------------------------------
// Settings and runtime objects.

zIRsRuntime* zIRsSettings::CreateRuntime() {
  zCMetaClass* meta = GetRuntimeMetaClass();
  // The object is used as a zIRsRuntime at the address its class makes: only runtime classes
  // qualify, and an abstract one makes nothing.
  if (!meta || !meta->IsKindOf(zIRsRuntime::GetStaticMetaClass())) return nullptr;
  auto* runtime = static_cast<zIRsRuntime*>(zNewInstance(*meta));
  if (!runtime) return nullptr;
  runtime->m_pSettings = this;
  runtime->SyncSettings();
  return runtime;
}

void zDestroyRsRuntime(zIRsRuntime* pRuntime) {
  if (pRuntime) zDeleteInstance(*pRuntime->GetMetaClass(), pRuntime);
}

// ---------------------------------------------------------------------------------------------------
// Settings group.

// A write through the field copies the items, as AssignFrom does: the group owns them.
Z_MEMBER_LIST(zIRsSettingsGroup, Z_SHOWN_OWNED(m_vpSettings, 0x4bc3449, "Settings list", &zIRsSettingsGroup::AdoptItems))

void zIRsSettingsGroup::StaticConstructor(zCMetaClass* meta) { zDeclareMemberList(meta, GetMemberList()); }

zIRsSettingsGroup::~zIRsSettingsGroup() { DestroyItems(); }

void zIRsSettingsGroup::DestroyItems() {
  for (zIRsSettings* item : m_vpSettings)
    if (item) zDeleteInstance(*item->GetMetaClass(), item);
  m_vpSettings.Clear();
}

// Not the member list: the items are links the group owns, checked against a class known only at
// run time. A load reads them beside the items held, which a failed one leaves as they were, with
// the lists built over them.
bool zIRsSettingsGroup::Serialize(zISerializer& serializer) {
  if (!serializer.IsSaving()) {
    zCTArray<zIRsSettings*> replaced;
    if (!zLoadOwnedLinksReplacing(serializer, m_vpSettings, replaced, this, GetItemMetaClass())) {
      serializer.NoteFailedMember(GetMetaClass()->GetId(), "m_vpSettings");
      return false;
    }
    for (zIRsSettings* item : m_vpSettings) item->m_pOwner = this;
    // The lists let go of the runtimes over the replaced items before those go.
    SyncLists();
    for (zIRsSettings* item : replaced)
      if (item) zDeleteInstance(*item->GetMetaClass(), item);
    return true;
  }
  const bool ok = zSerializeOwnedLinks(serializer, m_vpSettings, this, GetItemMetaClass());
  // A loader that gives up unlinks, through a saving walk, the objects it destroys: the items of a
  // group it loaded before the failure. Drop them.
  zUInt kept = 0;
  for (zIRsSettings* item : m_vpSettings)
    if (item) m_vpSettings[kept++] = item;
  m_vpSettings.Truncate(kept);
  return ok;
}

void zIRsSettingsGroup::CallChanged() {
  if (m_oChanged.m_pfnInvoke) m_oChanged.m_pfnInvoke(m_oChanged.m_pTarget, this);
}

void zIRsSettingsGroup::SyncLists() {
  for (zCMetaAdapterList* list = m_pFirstList; list; list = list->m_pNext) list->SyncWithItems(*this);
}

void zIRsSettingsGroup::NotifyChanged() {
  CallChanged();
  SyncLists();
}

bool zIRsSettingsGroup::AssignFrom(const zIRsSettingsGroup& other) {
  if (!zAssignOwnedCopies(m_vpSettings, other.m_vpSettings)) return false;
  AdoptItems(this);
  return true;
}

void zIRsSettingsGroup::AdoptItems(void* pGroup) {
  auto* group = static_cast<zIRsSettingsGroup*>(pGroup);
  // The runtime lists build one object per item and their owners take each as a runtime of the
  // item class's kind: an empty slot or an item of another class has no place in the group.
  const zCMetaClass* itemClass = group->GetItemMetaClass();
  zUInt kept = 0;
  for (zIRsSettings* item : group->m_vpSettings) {
    if (!item) continue;
    if (!item->GetMetaClass()->IsKindOf(itemClass)) {
      zDeleteInstance(*item->GetMetaClass(), item);
      continue;
    }
    item->m_pOwner = group;
    group->m_vpSettings[kept++] = item;
  }
  group->m_vpSettings.Truncate(kept);
  group->NotifyChanged();
}

void zIRsSettingsGroup::RemoveSettings(zIRsSettings* pSettings) {
  zUInt at = 0;
  // Only an item the group holds is destroyed: any other belongs to someone else (another group,
  // the caller) and would be freed under its owner.
  if (pSettings && m_vpSettings.Find(pSettings, &at)) {
    m_vpSettings.RemoveAt(at);
    zDeleteInstance(*pSettings->GetMetaClass(), pSettings);
  }
  NotifyChanged();
}

zIRsSettings* zIRsSettingsGroup::AddSettings(zIRsSettings* pSettings) {
  zISerializable* copy = nullptr;
  // An item of another class would run as a runtime of the wrong kind in the group's lists.
  if (!pSettings || !pSettings->GetMetaClass()->IsKindOf(GetItemMetaClass())) return nullptr;
  if (!zCloneThroughBinary(pSettings, copy)) return nullptr;
  auto* item = static_cast<zIRsSettings*>(copy);
  item->m_pOwner = this;
  m_vpSettings.Append(item);
  NotifyChanged();
  return item;
}

void zIRsSettingsGroup::NotifySettingsChanged(zIRsSettings* pSettings) {
  CallChanged();
  for (zCMetaAdapterList* list = m_pFirstList; list; list = list->m_pNext) {
    for (zIRsRuntime* runtime : list->m_vpRuntimes)
      if (runtime->m_pSettings == pSettings) runtime->SyncSettings();
  }
}

// ---------------------------------------------------------------------------------------------------
// Runtime list.

zCMetaAdapterList::~zCMetaAdapterList() {
  Detach();
  Clear();
}

void zCMetaAdapterList::Detach() {
  // Only Attach sets the group: a list it names is linked into that group's lists.
  if (!m_pGroup) return;
  (m_pPrev ? m_pPrev->m_pNext : m_pGroup->m_pFirstList) = m_pNext;
  (m_pNext ? m_pNext->m_pPrev : m_pGroup->m_pLastList) = m_pPrev;
  --m_pGroup->m_uListCount;
  m_pNext = m_pPrev = nullptr;
  m_pGroup = nullptr;
}

void zCMetaAdapterList::Attach(zIRsSettingsGroup& group) {
  // Linking a list that is linked already would tie its neighbours into a loop.
  Detach();
  m_pNext = group.m_pFirstList;
  (m_pNext ? m_pNext->m_pPrev : group.m_pLastList) = this;
  group.m_pFirstList = this;
  ++group.m_uListCount;
  m_pGroup = &group;
  SyncWithItems(group);
}

void zCMetaAdapterList::SyncWithItems(zIRsSettingsGroup& group) {
  const zCTArray<zIRsSettings*>& items = group.m_vpSettings;
  bool same = m_vpRuntimes.GetCount() == items.GetCount();
  for (zUInt i = 0; same && i < items.GetCount(); ++i)
    same = items[i]->GetRuntimeMetaClass() == m_vpRuntimes[i]->GetMetaClass();
  if (same) {
    for (zUInt i = 0; i < items.GetCount(); ++i) {
      m_vpRuntimes[i]->m_pSettings = items[i];
      m_vpRuntimes[i]->SyncSettings();
    }
    return;
  }
  Clear();
  for (zIRsSettings* item : items) {
    zIRsRuntime* runtime = item->CreateRuntime();
    if (!runtime) continue;
    OnAdd(runtime);
    m_vpRuntimes.Append(runtime);
  }
}

void zCMetaAdapterList::RebuildLike(const zCMetaAdapterList& source) {
  if (&source == this) return;
  if (source.m_pGroup) {
    Attach(*source.m_pGroup);
    return;
  }
  Detach();
  Clear();
  for (const zIRsRuntime* runtime : source.m_vpRuntimes) {
    zIRsRuntime* rebuilt = runtime->m_pSettings ? runtime->m_pSettings->CreateRuntime() : nullptr;
    if (!rebuilt) continue;
    OnAdd(rebuilt);
    m_vpRuntimes.Append(rebuilt);
  }
}

void zCMetaAdapterList::Clear() {
  for (zIRsRuntime* runtime : m_vpRuntimes) {
    OnRemove(runtime);
    zDestroyRsRuntime(runtime);
  }
  m_vpRuntimes.Clear();
}
