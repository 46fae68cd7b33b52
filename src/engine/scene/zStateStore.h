#pragma once
// State stores: the objects through which level designers keep progress. A multi-state store
// holds one small value and applies it, through the apply objects linked to it, as authored
// states of their targets; a mono-state store lists objects whose own states the state save
// records. Both join per-scene lists while registered, where the state save finds them.

#include "common/core/zArray.h"
#include "common/core/zNodeList.h"
#include "common/core/zString.h"
#include "common/reflection/zReflect.h"
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zSerializable.h"
#include "common/reflection/zSerializer.h"
#include "engine/game/zGameObject.h"
#include "engine/game/zGameScene.h"
#include "engine/game/zGoPtr.h"
#include "engine/game/zPosRotGo.h"
#include "engine/game/zUniqueNameAccess.h"

class zCMultiStateApplyGo;
class zCMonoStateStoreGo;

// The owned parts of stores and saves (targets, states, entries, items) are reflected objects
// made and destroyed through their meta classes and saved as owned links.
template <class T>
T* zNewOwnedItem() {
  return static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
}
template <class T>
void zDestroyOwnedItems(zCTArray<T*>& items) {
  for (T* item : items)
    if (item) zDeleteInstance(*item->GetMetaClass(), item);
  items.Clear();
}
// Loading replaces the items an owner held, and a load that fails leaves them as they were; a
// loader that gives up unlinks, through a saving walk, the objects it destroys, which leaves empty
// slots to drop.
template <class T>
bool zSerializeOwnedItems(zISerializer& serializer, zCTArray<T*>& items, const zISerializable* owner) {
  if (!serializer.IsSaving()) {
    zCTArray<T*> replaced;
    if (!zLoadOwnedLinksReplacing(serializer, items, replaced, owner)) return false;
    zDestroyOwnedItems(replaced);
    return true;
  }
  const bool ok = zSerializeOwnedLinks(serializer, items, owner);
  zUInt kept = 0;
  for (T* item : items)
    if (item) items[kept++] = item;
  items.Truncate(kept);
  return ok;
}

// The base of every saved object state: what one game object writes of itself and applies back.
class zIGoState : public zISerializable {
  Z_REFLECT_OBJECT(zIGoState, zISerializable, 0x6ad6a40, abstract)

 public:
  // Label "GameObject State".
  static void StaticConstructor(zCMetaClass* meta);
};

// Whether the state class an object answers is "void": the object keeps no state.
bool zIsVoidStateClass(const zCMetaClass* meta);
// Makes the slot hold a state of the (non-void) class: a missing one is created through the meta
// class, one of another class is destroyed and replaced, a matching one keeps its values. False when
// the class makes no state (the slot is then empty).
bool zFitGoState(zIGoState*& state, zCMetaClass* meta);
void zDestroyGoState(zIGoState*& state);

// One state per target of an apply object, index for index; null where a target has no state.
class zCGoStateBuffer : public zISerializable {
  Z_REFLECT_OBJECT(zCGoStateBuffer, zISerializable, 0x6ad6cf1, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "GameObject States", the field m_vpGoStates.
  static void StaticConstructor(zCMetaClass* meta);

  zCGoStateBuffer() = default;
  zCGoStateBuffer(const zCGoStateBuffer&) = delete;
  zCGoStateBuffer& operator=(const zCGoStateBuffer&) = delete;
  ~zCGoStateBuffer() override { Clear(); }

  // Not the member list: the states are owned links whose empty slots keep their places.
  bool Serialize(zISerializer& serializer) override;
  // Fits the buffer to the targets: one slot each, a state of the target's state class where it
  // has one, null where the target is missing or keeps no state.
  void Prepare(const zCGoArray& targets);
  void Clear();
  // A buffer value written over this one: copies of its own of the other's states.
  bool AssignFrom(const zCGoStateBuffer& other);

  zCTArray<zIGoState*> m_vpGoStates;  // owned
};

// One target of an apply object, named through the apply object's name access.
class zCStateApplyTarget : public zISerializable {
  Z_REFLECT_OBJECT(zCStateApplyTarget, zISerializable, 0x6ad75a5, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Multi State Apply Target", the property "UiGetObject/UiSetObject".
  static void StaticConstructor(zCMetaClass* meta);

  zCStateApplyTarget();
  zCStateApplyTarget(const zCStateApplyTarget&) = delete;
  zCStateApplyTarget& operator=(const zCStateApplyTarget&) = delete;

  bool Serialize(zISerializer& serializer) override;
  // The pointer's target name.
  void GetDebugName(zCString& out) const override;
  void SetOwner(zCMultiStateApplyGo* owner);
  // The editor's view of the target: the pointer, and a new target name taken from another one.
  const zIGoPtr& UiGetObject() const { return m_oTarget; }
  void UiSetObject(const zIGoPtr& pointer) { m_oTarget.SetTargetName(pointer.GetTargetName()); }

  zCUniqueNameAccessForwarder m_oNameAccess;
  zCTGoPtr<zCGameObject> m_oTarget;
  zCMultiStateApplyGo* m_pOwner = nullptr;
};

// The authored states of one store value.
class zCStateApplyState : public zISerializable {
  Z_REFLECT_OBJECT(zCStateApplyState, zISerializable, 0x6ad707f, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "State", the field m_oState.
  static void StaticConstructor(zCMetaClass* meta);

  zCStateApplyState() = default;
  zCStateApplyState(const zCStateApplyState&) = delete;
  zCStateApplyState& operator=(const zCStateApplyState&) = delete;

  bool Serialize(zISerializer& serializer) override;

  zCGoStateBuffer m_oState;
  zCMultiStateApplyGo* m_pOwner = nullptr;
};

// The apply objects linked to one store, the one linked last first.
class zCMultiStateApplyList : public zCTIntrusiveList<zCMultiStateApplyGo> {};

// "Multi State Store": a value (0 "Off", 1 "On" by default) that its apply objects turn into states.
class zCMultiStateStoreGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCMultiStateStoreGo, zIImmaterialGo, 0x6ad6c2b, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Multi State Store", its icon, the two value names.
  static void StaticConstructor(zCMetaClass* meta);

  zCMultiStateStoreGo() = default;
  zCMultiStateStoreGo(const zCMultiStateStoreGo&) = delete;
  zCMultiStateStoreGo& operator=(const zCMultiStateStoreGo&) = delete;
  // Leaves the scene's list and lets go of the apply objects still linked.
  ~zCMultiStateStoreGo() override;

  bool Serialize(zISerializer& serializer) override;
  // Joins the head of the scene's multi-store list after the game-object registration.
  void Register() override;
  // Leaves the list; the apply objects still linked to it are unlinked and forget it, so that none
  // keeps a store that may go away before them.
  void Unregister() override;

  // Every linked apply object, from the head, applies the value. Callers set m_uStateValue first.
  virtual void ApplyStateValue(zUInt32 value);

  zCString m_sStateName0{"Off"};
  zCString m_sStateName1{"On"};
  zCMultiStateApplyList m_lApplyObjects;
  zUInt32 m_uStateValue = 0;  // not saved with the object

 private:
  friend class zCTIntrusiveList<zCMultiStateStoreGo>;
  void LeaveScene();
  void ReleaseApplyObjects();

  zCMultiStateStoreGo* m_pNext = nullptr;
  zCMultiStateStoreGo* m_pPrev = nullptr;
  zCTIntrusiveList<zCMultiStateStoreGo>* m_pOwner = nullptr;
};

// "Multi State Apply": for each value of its store, one authored state per target.
class zCMultiStateApplyGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCMultiStateApplyGo, zIImmaterialGo, 0x6ad6c99, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Multi State Apply" and its icon.
  static void StaticConstructor(zCMetaClass* meta);

  zCMultiStateApplyGo();
  zCMultiStateApplyGo(const zCMultiStateApplyGo&) = delete;
  zCMultiStateApplyGo& operator=(const zCMultiStateApplyGo&) = delete;
  ~zCMultiStateApplyGo() override;

  bool Serialize(zISerializer& serializer) override;
  // Gives every target and state this object as owner.
  void OnLoaded(zISerializer* serializer) override;
  bool NeedsOnLoaded() const override { return true; }
  // The store pointer's target name when the object has no name of its own.
  void GetDebugName(zCString& out) const override;

  // The game-object start, then the link to the store, whose current value is applied once.
  void Start() override;
  // The game-object unregistration, then it leaves its store.
  void Unregister() override;

  // Resolves the store by name, unless the name is empty or only a scope, and joins the head of
  // its list.
  void LinkToStore();
  void UnlinkFromStore();
  // Applies the states of that value to the targets; an index past the states does nothing.
  void ApplyState(zUInt32 index);
  // The game object's own state protocol stays reachable beside it.
  using zIImmaterialGo::ApplyState;
  // The editor's refresh: exactly two states, each fitted to the resolved targets.
  void PrepareStates();

  // A new state object owned by this one.
  zCStateApplyState* AddState();

  zCTGoPtr<zCMultiStateStoreGo> m_oStore;
  zCMultiStateStoreGo* m_pResolvedStore = nullptr;
  zCTArray<zCStateApplyTarget*> m_vpTargets;  // owned
  zCTArray<zCStateApplyState*> m_vpStates;    // owned

 private:
  friend class zCTIntrusiveList<zCMultiStateApplyGo>;
  friend class zCMultiStateStoreGo;
  // The targets' objects, null for those that do not resolve.
  void ResolveTargets(zCGoArray& out) const;
  void DestroyItems();

  zCMultiStateApplyGo* m_pNext = nullptr;
  zCMultiStateApplyGo* m_pPrev = nullptr;
  zCTIntrusiveList<zCMultiStateApplyGo>* m_pOwner = nullptr;
};

// One object a mono-state store lists, named "<level short id>:<object name>".
class zCMonoStateStoreGoEntry : public zISerializable {
  Z_REFLECT_OBJECT(zCMonoStateStoreGoEntry, zISerializable, 0x6b438ea, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Mono State Store entry", the field m_pTarget.
  static void StaticConstructor(zCMetaClass* meta);

  zCMonoStateStoreGoEntry();
  zCMonoStateStoreGoEntry(const zCMonoStateStoreGoEntry&) = delete;
  zCMonoStateStoreGoEntry& operator=(const zCMonoStateStoreGoEntry&) = delete;

  bool Serialize(zISerializer& serializer) override;
  void GetDebugName(zCString& out) const override;
  void SetOwner(zCMonoStateStoreGo* owner);

  zCUniqueNameAccessForwarder m_oNameAccess;
  zCTGoPtr<zCGameObject> m_pTarget;
  zCMonoStateStoreGo* m_pOwner = nullptr;
};

// The node by which a mono-state store sits in its scene's list.
class zCMonoStateStoreLink {
 public:
  virtual ~zCMonoStateStoreLink() = default;

  zCMonoStateStoreGo* m_pStore = nullptr;

 private:
  friend class zCTIntrusiveList<zCMonoStateStoreLink>;
  friend class zCMonoStateStoreGo;
  zCMonoStateStoreLink* m_pNext = nullptr;
  zCMonoStateStoreLink* m_pPrev = nullptr;
  zCTIntrusiveList<zCMonoStateStoreLink>* m_pOwner = nullptr;
};

// "Mono State Store": the objects whose own states the state save records.
class zCMonoStateStoreGo : public zIImmaterialGo {
  Z_REFLECT_OBJECT(zCMonoStateStoreGo, zIImmaterialGo, 0x6b44a3c, concrete)
  Z_REFLECT_MEMBERS

 public:
  // Label "Mono State Store", its icon, the field m_vpEntries.
  static void StaticConstructor(zCMetaClass* meta);

  zCMonoStateStoreGo();
  zCMonoStateStoreGo(const zCMonoStateStoreGo&) = delete;
  zCMonoStateStoreGo& operator=(const zCMonoStateStoreGo&) = delete;
  ~zCMonoStateStoreGo() override;

  bool Serialize(zISerializer& serializer) override;
  // Gives every entry this store as owner and name parent.
  void OnLoaded(zISerializer* serializer) override;
  bool NeedsOnLoaded() const override { return true; }
  // Joins, respectively leaves, the scene's mono-store list.
  void Register() override;
  void Unregister() override;

  // A new entry naming the object; false (and no entry) when no name can be made for it.
  bool AddEntry(zCGameObject* object);
  // Destroys the first entry that resolves to the object.
  void RemoveEntry(zCGameObject* object);
  bool HasEntry(zCGameObject* object) const;
  // "<short id>:<name>" of the object's level in its scene; false for a level without short id.
  static bool MakeEntryName(zCMonoStateStoreGoEntry* entry, zCGameObject* object);
  // An entry still named in "scene:" that resolves gets its level name.
  static void FixEntryName(zCMonoStateStoreGoEntry* entry);
  // The first store of the object's scene that lists it; null when none does.
  static zCMonoStateStoreGo* FindStoreOf(zCGameObject* object);

  zCMonoStateStoreLink m_oSceneLink;
  zCTArray<zCMonoStateStoreGoEntry*> m_vpEntries;  // owned

 private:
  void LeaveScene();
};
