#pragma once
// The state save: the progress of one scene as one object graph. It records the value of every
// multi-state store and the states of the objects every mono-state store lists, and puts them back.
// Entries name stores and objects by scoped names ("scene:<store>", "<level short id>:<object>"),
// so a save stays valid across reloads of the levels. Its owner decides when to collect, save and
// apply; it can also be kept in a file.

#include "common/core/zArray.h"
#include "common/core/zString.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zSerializable.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zUniqueNameAccess.h"
#include "engine/scene/zStateStore.h"

class zCGameScene;
class zCGameLevel;
class zCStateSave;
class zCMonoStateSaveEntry;

// How the save resolves names: "scene" gives the scene's objects, any other word the objects of the
// scene's loaded level with that short id.
class zCStateSaveNameAccess : public zIUniqueNameAccess {
 public:
  const zCGoArray& GetScopeObjects(const zCString& scope) override;
  zCGameObject* FindObject(const zCString& name, const zCString& scope) override;
  void EnumerateScopes(zIScopeVisitor& visitor) override;

  zCGameScene* m_pScene = nullptr;
};

// "Progress Entry": the saved value of one multi-state store.
class zCMultiStateSaveEntry : public zISerializable {
  Z_REFLECT_OBJECT(zCMultiStateSaveEntry, zISerializable, 0x6add675, concrete)
  Z_REFLECT_MEMBERS

 public:
  static void StaticConstructor(zCMetaClass* meta);

  zCMultiStateSaveEntry();
  zCMultiStateSaveEntry(const zCMultiStateSaveEntry&) = delete;
  zCMultiStateSaveEntry& operator=(const zCMultiStateSaveEntry&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // The store's name.
  void GetDebugName(zCString& out) const override;
  void SetOwner(zCStateSave* owner);
  // The store the name resolves to; null for none or for an object of another class.
  zCMultiStateStoreGo* ResolveStore() const;

  zCUniqueNameAccessForwarder m_oNameAccess;
  zCTGoPtr<zCMultiStateStoreGo> m_oStore;
  zUInt32 m_uStateValue = 0;
  zCStateSave* m_pOwner = nullptr;
};

// "Store entry item": the saved state of one object of a mono-state store.
class zCMonoStateSaveEntryItem : public zISerializable {
  Z_REFLECT_OBJECT(zCMonoStateSaveEntryItem, zISerializable, 0x6b4678f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Store entry item", the field m_pState.
  static void StaticConstructor(zCMetaClass* meta);

  zCMonoStateSaveEntryItem();
  zCMonoStateSaveEntryItem(const zCMonoStateSaveEntryItem&) = delete;
  zCMonoStateSaveEntryItem& operator=(const zCMonoStateSaveEntryItem&) = delete;
  ~zCMonoStateSaveEntryItem() override;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;
  void SetOwner(zCMonoStateSaveEntry* owner);

  // Marks the item bound and binds its pointer when it names an object and holds none.
  void Bind();
  void Unbind();
  // The bound object's state into the item: nothing for an object without state; a state of
  // another class is replaced.
  void SaveState();
  // The held state onto the bound object, only when its class is exactly the object's state class.
  void ApplyState();

  zCUniqueNameAccessForwarder m_oNameAccess;
  zCTGoPtr<zCGameObject> m_oObject;
  zUInt8 m_bBound = 0;
  zIGoState* m_pState = nullptr;  // owned
  zCMonoStateSaveEntry* m_pOwner = nullptr;
};

// "Store entry": the saved states of the objects of one mono-state store.
class zCMonoStateSaveEntry : public zISerializable {
  Z_REFLECT_OBJECT(zCMonoStateSaveEntry, zISerializable, 0x6b45f88, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Store entry", the field m_vpItems.
  static void StaticConstructor(zCMetaClass* meta);

  zCMonoStateSaveEntry();
  zCMonoStateSaveEntry(const zCMonoStateSaveEntry&) = delete;
  zCMonoStateSaveEntry& operator=(const zCMonoStateSaveEntry&) = delete;
  ~zCMonoStateSaveEntry() override;

  bool Serialize(zISerializer& serializer) override;
  // Gives every item this entry as owner and name parent.
  void OnLoaded(zISerializer* serializer) override;
  bool NeedsOnLoaded() const override { return true; }
  // "<store name>: <items holding a state>/<items> entries saved".
  void GetDebugName(zCString& out) const override;
  void SetOwner(zCStateSave* owner);
  zCMonoStateStoreGo* ResolveStore() const;

  // Records the states of the store's objects; with a level, only that level's, after dropping the
  // items of that level that the store no longer lists.
  void Save(zCGameLevel* level);
  void Apply(zCGameLevel* level);
  void DestroyItems();

  zCUniqueNameAccessForwarder m_oNameAccess;
  zCTGoPtr<zCMonoStateStoreGo> m_oStore;
  zCTArray<zCMonoStateSaveEntryItem*> m_vpItems;  // owned
  zCStateSave* m_pOwner = nullptr;
};

// "Progress State".
class zCStateSave : public zISerializable {
  Z_REFLECT_OBJECT(zCStateSave, zISerializable, 0x6adca68, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Progress State", version 1.0, the two entry lists as fields.
  static void StaticConstructor(zCMetaClass* meta);

  zCStateSave() = default;
  zCStateSave(const zCStateSave&) = delete;
  zCStateSave& operator=(const zCStateSave&) = delete;
  ~zCStateSave() override;

  bool Serialize(zISerializer& serializer) override;
  // Gives every entry this save as owner and name parent.
  void OnLoaded(zISerializer* serializer) override;
  bool NeedsOnLoaded() const override { return true; }

  void SetScene(zCGameScene* scene);
  zCGameScene* GetScene() const { return m_oNameAccess.m_pScene; }

  // Creates an entry for every store of the scene that no entry names yet.
  void Collect();
  // Records every store; with a level, the mono stores record only that level's objects.
  void Save(zCGameLevel* level);
  // Puts every record back; with a level, only onto that level's objects.
  void Apply(zCGameLevel* level);

  // The save from a file of its own (the binary object format when binary is set). Loading takes
  // the file's entries only when the whole file reads; otherwise the save keeps what it held and
  // answers false.
  bool LoadFromFile(zSz path, bool binary);
  // The same from the bytes of such a file.
  bool LoadFromMemory(const void* data, zSize size, bool binary);

  zCStateSaveNameAccess m_oNameAccess;
  zCTArray<zCMultiStateSaveEntry*> m_vpMultiEntries;  // owned
  zCTArray<zCMonoStateSaveEntry*> m_vpMonoEntries;    // owned

 private:
  void DestroyEntries();
  // Takes the entries of a save that was read, leaving it empty.
  void TakeEntries(zCStateSave& other);
};
