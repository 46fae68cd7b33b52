#pragma once
// The settings and runtime split of edited effects (particles, visual effects, lens flares). A
// settings object is what the editor shows and files store; it names the class of the runtime
// object that runs from it. A settings group is an ordered, saved list of settings objects; any
// number of runtime lists mirror one group, one runtime object per item, in item order, and follow
// its edits: a structural change rebuilds them, a changed value re-syncs the runtime objects built
// from that item only.

#include "common/core/zArray.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"

class zIRsRuntime;
class zIRsSettings;
class zIRsSettingsGroup;
class zCMetaAdapterList;

// A settings group as its items see it.
class zIRsSettingsOwner {
 public:
  virtual ~zIRsSettingsOwner() = default;
  // Takes the item out of the group and destroys it, then re-syncs the group's lists.
  virtual void RemoveSettings(zIRsSettings* pSettings) = 0;
  // Appends a deep copy of the item (never the item itself) and re-syncs the group's lists; null,
  // with nothing changed, when the item is not of the group's item class or the copy fails.
  virtual zIRsSettings* AddSettings(zIRsSettings* pSettings) = 0;
  // The item's values changed: the runtime objects built from it re-read them.
  virtual void NotifySettingsChanged(zIRsSettings* pSettings) = 0;

  // Older callers' names.
  zIRsSettings* AddSettingsCopy(zIRsSettings* pSettings) { return AddSettings(pSettings); }
  void OnSettingsChanged(zIRsSettings* pSettings) { NotifySettingsChanged(pSettings); }
};

class zIRsSettings : public zISerializable {
  Z_REFLECT_OBJECT(zIRsSettings, zISerializable, 0x4bebf2c, abstract)

 public:
  // Declares nothing; recorded and run like any other.
  static void StaticConstructor(zCMetaClass* meta) {}

  zIRsSettings() = default;
  // Settings are copied through their saved form (AddSettings), never member-wise: the owner
  // pointer of a copy must not name the source's group.
  zIRsSettings(const zIRsSettings&) = delete;
  zIRsSettings& operator=(const zIRsSettings&) = delete;

  // The class of the runtime object these settings build.
  virtual zCMetaClass* GetRuntimeMetaClass() const = 0;

  // A new runtime object bound to these settings and synced with them; the caller owns it (free it
  // with zDestroyRsRuntime). Null when the named class is not a runtime class that can be made.
  zIRsRuntime* CreateRuntime();

  // The group that holds this object; null outside any group. Not saved: the group sets it.
  zIRsSettingsOwner* m_pOwner = nullptr;
};

class zIRsRuntime {
  Z_REFLECT_OBJECT(zIRsRuntime, zCNullClass, 0x4bec1f0, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;

  virtual ~zIRsRuntime() = default;
  // Re-reads whatever the runtime object copies from its settings.
  virtual void SyncSettings() {}
  // Older callers' name.
  void ApplySettings() { SyncSettings(); }

  // The settings this object was built from; not owned.
  zIRsSettings* m_pSettings = nullptr;
};

// The store of an editor setter: the value, then the settings' group told, so that the runtime
// objects built from them re-read it.
template <class T>
void zSetAndNotify(zIRsSettings& settings, T& field, const T& value) {
  field = value;
  if (settings.m_pOwner) settings.m_pOwner->NotifySettingsChanged(&settings);
}

// Destroys and frees a runtime object made through its meta class.
void zDestroyRsRuntime(zIRsRuntime* pRuntime);

// Called after every structural change of a group (an item added or removed) and every value change.
using zFnRsSettingsChanged = void (*)(void* pTarget, zIRsSettingsGroup* pGroup);
struct zSRsSettingsChangedCallback {
  void* m_pTarget = nullptr;
  zFnRsSettingsChanged m_pfnInvoke = nullptr;
};

class zIRsSettingsGroup : public zISerializable, public zIRsSettingsOwner {
  Z_REFLECT_OBJECT(zIRsSettingsGroup, zISerializable, 0x4bec305, abstract)
  Z_REFLECT_MEMBERS

 public:
  // Declares m_vpSettings.
  static void StaticConstructor(zCMetaClass* meta);

  zIRsSettingsGroup() = default;
  zIRsSettingsGroup(const zIRsSettingsGroup&) = delete;
  zIRsSettingsGroup& operator=(const zIRsSettingsGroup&) = delete;
  // Destroys the items. Lists still attached are not touched: their owners destroy them first.
  ~zIRsSettingsGroup() override;

  // The items as links it owns, one level below the group. A load replaces the items, makes the
  // group their owner and re-syncs the attached lists; an item that is not of GetItemMetaClass
  // fails it.
  bool Serialize(zISerializer& serializer) override;
  // The settings class from which the items derive (the editor offers its descendants).
  virtual zCMetaClass* GetItemMetaClass() const = 0;

  void RemoveSettings(zIRsSettings* pSettings) override;
  zIRsSettings* AddSettings(zIRsSettings* pSettings) override;
  void NotifySettingsChanged(zIRsSettings* pSettings) override;
  // The changed step: the callback, then every attached list re-synced.
  void NotifyChanged();
  // The value write of a field that embeds a group: the group takes copies of its own of the
  // source's items (made through the saved form, so no item is ever held by two groups), keeps its
  // callback and attached lists, and runs its changed step. Items not of the group's item class are
  // dropped. False, with the group unchanged, when a copy fails.
  bool AssignFrom(const zIRsSettingsGroup& other);

  zSRsSettingsChangedCallback m_oChanged;
  // The attached runtime lists, newest first.
  zCMetaAdapterList* m_pFirstList = nullptr;
  zCMetaAdapterList* m_pLastList = nullptr;
  zUInt m_uListCount = 0;
  zCTArray<zIRsSettings*> m_vpSettings;  // owned, in display order

 private:
  void CallChanged();
  void SyncLists();
  void DestroyItems();
  // Makes the items the group's own after they were replaced, then runs the changed step.
  static void AdoptItems(void* pGroup);
};

// The runtime half of one settings group: runtime object i is built from item i.
class zCMetaAdapterList {
 public:
  zCMetaAdapterList() = default;
  zCMetaAdapterList(const zCMetaAdapterList&) = delete;
  zCMetaAdapterList& operator=(const zCMetaAdapterList&) = delete;
  // Unlinks from the group, then clears. The hooks called from here are this class's: a derived
  // list that needs its own OnRemove clears in its own destructor.
  virtual ~zCMetaAdapterList();

  // What an owning system overrides to hook runtime objects into its own processing.
  virtual void OnAdd(zIRsRuntime* pRuntime) {}
  virtual void OnRemove(zIRsRuntime* pRuntime) {}

  // Links the list at the front of the group's lists (leaving the group it followed before), then
  // syncs it.
  void Attach(zIRsSettingsGroup& group);
  // Rebinds and re-syncs the runtime objects when they match the items one for one by class;
  // otherwise rebuilds them all. Does not attach: a list synced only so follows later edits only
  // when synced again.
  void SyncWithItems(zIRsSettingsGroup& group);
  // Every runtime object, in order: OnRemove, then destroyed.
  void Clear();
  // Fresh runtime objects for what the source list runs, never the source's own: an attached source's
  // group is attached to (with links of this list's own); otherwise one new runtime object per
  // source object that has settings, built from the same settings. Per-object state such as an
  // emitter's world matrix starts anew.
  void RebuildLike(const zCMetaAdapterList& source);

  // Older callers' names.
  void Sync(zIRsSettingsGroup& group) { SyncWithItems(group); }
  void OnRuntimeAdded(zIRsRuntime* pRuntime) { OnAdd(pRuntime); }
  void OnRuntimeRemoved(zIRsRuntime* pRuntime) { OnRemove(pRuntime); }

  zCMetaAdapterList* m_pNext = nullptr;
  zCMetaAdapterList* m_pPrev = nullptr;
  zCTArray<zIRsRuntime*> m_vpRuntimes;  // owned
  zIRsSettingsGroup* m_pGroup = nullptr;

 private:
  void Detach();
};

using zCRsRuntimeList = zCMetaAdapterList;
