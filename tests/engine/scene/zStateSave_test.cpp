/*
 * Checks how object states are kept by stores, applied to targets, and carried through a save and
 * its file. A door's value is copied into a state object, held by an apply object or a save entry,
 * and copied back when that state is applied. Targets are found by names such as "lvl2:Door", so
 * the tests share a scene with two master levels whose short ids form the prefixes. A save needs
 * its scene first, then Collect to find the stores, then Save, before Apply has anything to put
 * back.
 */
#include "engine/scene/zStateSave.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "engine/scene/zStateStore.h"
#include "platform/files/zsysFiles.h"
#include "zLevelFiles.h"
#include "zTestHook.h"

#include <unistd.h>

using namespace zlevelfiles;

// What a door keeps of itself between visits.
class zCTestDoorState : public zIGoState {
  Z_REFLECT_OBJECT(zCTestDoorState, zIGoState, 0x7e5a0201, concrete)

 public:
  bool Serialize(zISerializer& serializer) override { return zSerializeUIntMember(serializer, m_uOpen, "m_uOpen"); }
  zUInt32 m_uOpen = 0;
};

// A state of another class, for objects whose state class changed.
class zCTestOtherState : public zIGoState {
  Z_REFLECT_OBJECT(zCTestOtherState, zIGoState, 0x7e5a0202, concrete)
};

// A door with a state of its own; a "void" door (m_bStateless) keeps none.
class zCTestDoorGo : public zCGameObject {
  Z_REFLECT_OBJECT(zCTestDoorGo, zCGameObject, 0x7e5a0203, concrete)

 public:
  // An explicit state class wins over the stateless flag, so a test can change a door's state
  // class without touching the flag.
  zCMetaClass* GetStateMetaClass() const override {
    if (m_pStateClass) return m_pStateClass;
    return m_bStateless ? zCGameObject::GetStateMetaClass() : zCTestDoorState::GetStaticMetaClass();
  }
  // The cast is unchecked: the caller must pass a state of the class this door's own state has,
  // which is why the save has to compare classes before it applies one.
  void SaveState(zISerializable* state) override { static_cast<zCTestDoorState*>(state)->m_uOpen = m_uOpen; }
  void ApplyState(zISerializable* state) override {
    m_uOpen = static_cast<zCTestDoorState*>(state)->m_uOpen;
    // The counter tells an apply that wrote the same value from no apply at all.
    ++m_iApplied;
  }

  zUInt32 m_uOpen = 0;
  int m_iApplied = 0;
  bool m_bStateless = false;
  zCMetaClass* m_pStateClass = nullptr;
};

namespace {

// A scene with two master levels, "lvl1" and "lvl2", whose objects are made here.
struct zSStoreWorld {
  zSStoreWorld() {
    BuildLevelManagerRegistry({Z_META_ANNOUNCE(zIGoState), Z_META_ANNOUNCE(zCTestDoorState), Z_META_ANNOUNCE(zCTestOtherState),
                               Z_META_ANNOUNCE(zCTestDoorGo), Z_META_ANNOUNCE(zCGoStateBuffer), Z_META_ANNOUNCE(zCStateApplyTarget),
                               Z_META_ANNOUNCE(zCStateApplyState), Z_META_ANNOUNCE(zCMultiStateStoreGo),
                               Z_META_ANNOUNCE(zCMultiStateApplyGo), Z_META_ANNOUNCE(zCMonoStateStoreGoEntry),
                               Z_META_ANNOUNCE(zCMonoStateStoreGo), Z_META_ANNOUNCE(zCMonoStateSaveEntryItem),
                               Z_META_ANNOUNCE(zCMonoStateSaveEntry), Z_META_ANNOUNCE(zCMultiStateSaveEntry),
                               Z_META_ANNOUNCE(zCStateSave)});
    // Index 0 is "lvl1" and index 1 is "lvl2"; the level argument of Add is this index, not the
    // number in the name.
    for (int i = 0; i < 2; ++i) {
      records[i] = scene.m_oLevelManager.NewMasterLevel();
      records[i]->m_oIdentifier.m_sLevelShortId = zCString(i == 0 ? "lvl1" : "lvl2");
    }
  }

  // An object of the level, registered in the scene; the level owns it.
  template <class T>
  T* Add(const char* name, int level) {
    auto* object = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
    // Name, level and the level's own list are filled in before AddObject, so the object is
    // complete when the scene registers it.
    object->m_sGoName = zCString(name);
    object->m_pLevel = &records[level]->m_oLevel;
    records[level]->m_oLevel.m_vpGos.Append(object);
    scene.AddObject(object);
    return object;
  }
  void Remove(zCGameObject* object) {
    // Detached from the scene first, then taken out of the level's list, and deleted last, so that
    // neither is left with a pointer to a destroyed object.
    scene.DetachObject(object);
    zUInt at = 0;
    if (object->m_pLevel->m_vpGos.Find(object, &at)) object->m_pLevel->m_vpGos.RemoveAt(at);
    zDeleteInstance(*object->GetMetaClass(), object);
  }

  zCGameScene scene;
  zCStreamedLevel* records[2] = {};
};

// Turns the whole save into text, so that one string comparison covers all that is serialized,
// nested entries and states included.
std::string SavedText(zCStateSave& save) {
  zCString text;
  EXPECT_TRUE(zSaveGraphToText(&save, text));
  return text.GetText();
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Stores

TEST(StateStores, StoresJoinTheHeadOfTheSceneListsWhileRegistered) {
  zSStoreWorld w;
  auto* first = w.Add<zCMultiStateStoreGo>("First", 0);
  auto* second = w.Add<zCMultiStateStoreGo>("Second", 1);
  auto* mono = w.Add<zCMonoStateStoreGo>("Mono", 0);
  // The store added last is at the head, though the two stores belong to different levels: the
  // lists are per scene.
  EXPECT_EQ(w.scene.m_lMultiStores.Begin(), second);
  EXPECT_EQ(w.scene.m_lMultiStores.GetCount(), 2u);
  EXPECT_EQ(w.scene.m_lMonoStores.Begin()->m_pStore, mono);
  EXPECT_STREQ(first->m_sStateName0.GetText(), "Off");
  EXPECT_STREQ(first->m_sStateName1.GetText(), "On");
  w.Remove(second);
  w.Remove(mono);
  EXPECT_EQ(w.scene.m_lMultiStores.Begin(), first);
  EXPECT_TRUE(w.scene.m_lMonoStores.IsEmpty());
}

TEST(StateStores, AnApplyObjectAppliesTheStatesOfTheStoreValueToItsTargets) {
  zSStoreWorld w;
  auto* store = w.Add<zCMultiStateStoreGo>("Progress", 0);
  auto* door = w.Add<zCTestDoorGo>("Door", 1);
  auto* wall = w.Add<zCTestDoorGo>("Wall", 1);
  wall->m_bStateless = true;
  auto* apply = w.Add<zCMultiStateApplyGo>("Apply", 0);
  apply->m_oStore.SetTargetName("scene:Progress"_zl);
  // The order matters: slot i of each state belongs to target i, so Door is slot 0, Wall slot 1
  // and Nobody slot 2.
  for (const zCStringView name : {"lvl2:Door"_zl, "lvl2:Wall"_zl, "lvl2:Nobody"_zl}) {
    // As the editor's list adds a target: owned by the apply object.
    auto* target = zNewOwnedItem<zCStateApplyTarget>();
    target->SetOwner(apply);
    target->m_oTarget.SetTargetName(name);
    apply->m_vpTargets.Append(target);
  }
  apply->PrepareStates();
  // One state for each of the store's two values, each with a slot for every target, even those
  // that get no state.
  ASSERT_EQ(apply->m_vpStates.GetCount(), 2u);
  for (zCStateApplyState* state : apply->m_vpStates) {
    ASSERT_EQ(state->m_oState.m_vpGoStates.GetCount(), 3u);
    EXPECT_NE(state->m_oState.m_vpGoStates[0], nullptr);
    EXPECT_EQ(state->m_oState.m_vpGoStates[1], nullptr) << "a void target has no state";
    EXPECT_EQ(state->m_oState.m_vpGoStates[2], nullptr) << "an unresolved target has none either";
  }
  // The two states get different values, so the door shows which one was applied: 10 for store
  // value 0, 11 for store value 1.
  static_cast<zCTestDoorState*>(apply->m_vpStates[0]->m_oState.m_vpGoStates[0])->m_uOpen = 10;
  static_cast<zCTestDoorState*>(apply->m_vpStates[1]->m_oState.m_vpGoStates[0])->m_uOpen = 11;

  // At its start it links and applies the store's current value once.
  store->m_uStateValue = 1;
  apply->Start();
  EXPECT_EQ(apply->m_pResolvedStore, store);
  EXPECT_EQ(door->m_uOpen, 11u);
  EXPECT_EQ(wall->m_iApplied, 0);

  struct Case {
    zUInt32 value;
    zUInt32 open;
    // The counts go on from the one apply at the start: value 0 makes it 2, value 2 leaves both
    // count and door as they were, and value 1 makes it 3.
    int applied;
  } cases[] = {{0, 10, 2}, {2, 10, 2}, {1, 11, 3}};  // value 2 has no state: nothing applied
  for (const Case& c : cases) {
    store->m_uStateValue = c.value;
    store->ApplyStateValue(c.value);
    EXPECT_EQ(door->m_uOpen, c.open) << c.value;
    EXPECT_EQ(door->m_iApplied, c.applied) << c.value;
  }
  EXPECT_EQ(wall->m_iApplied, 0);
}

TEST(StateStores, PrepareStatesKeepsTheFirstTwoOrMakesTwo) {
  zSStoreWorld w;
  w.Add<zCMultiStateStoreGo>("Progress", 0);
  auto* apply = w.Add<zCMultiStateApplyGo>("Apply", 0);
  apply->m_oStore.SetTargetName("scene:Progress"_zl);
  apply->PrepareStates();
  EXPECT_EQ(apply->m_vpStates.GetCount(), 2u);
  // Two states plus three make five; the second call cuts them back to two, and the pointers show
  // that these are the old objects and not new ones.
  for (int i = 0; i < 3; ++i) apply->AddState();
  const zCStateApplyState* first = apply->m_vpStates[0];
  const zCStateApplyState* second = apply->m_vpStates[1];
  apply->PrepareStates();
  ASSERT_EQ(apply->m_vpStates.GetCount(), 2u);
  EXPECT_EQ(apply->m_vpStates[0], first);
  EXPECT_EQ(apply->m_vpStates[1], second);

  // Without a store nothing is touched.
  apply->m_oStore.SetTargetName("scene:Missing"_zl);
  apply->AddState();
  apply->PrepareStates();
  // Two kept plus one added: with no store found, the surplus state is not trimmed.
  EXPECT_EQ(apply->m_vpStates.GetCount(), 3u);
}

TEST(StateStores, AnApplyObjectNamingOnlyAScopeNeverLinks) {
  zSStoreWorld w;
  // The store is itself named "scene", so taking the scope in "scene:" for an object name would
  // find it and link.
  auto* store = w.Add<zCMultiStateStoreGo>("scene", 0);
  auto* apply = w.Add<zCMultiStateApplyGo>("Apply", 0);
  for (const char* name : {"scene:", "", "lvl1:"}) {
    apply->m_oStore.SetTargetName(zCStringView::FromSz(name));
    apply->Start();
    EXPECT_EQ(apply->m_pResolvedStore, nullptr) << name;
    EXPECT_TRUE(store->m_lApplyObjects.IsEmpty()) << name;
  }
}

TEST(StateStores, AStoreLeavingFirstUnlinksItsApplyObjects) {
  zSStoreWorld w;
  // Store and apply object sit in different levels, so unloading the store's level leaves the
  // apply object alive.
  auto* store = w.Add<zCMultiStateStoreGo>("Progress", 1);
  auto* apply = w.Add<zCMultiStateApplyGo>("Apply", 0);
  apply->m_oStore.SetTargetName("scene:Progress"_zl);
  apply->Start();
  ASSERT_EQ(store->m_lApplyObjects.GetCount(), 1u);
  // The store's level goes first: its objects unregister and are destroyed.
  w.scene.UnloadLevel(&w.records[1]->m_oLevel);
  EXPECT_EQ(apply->m_pResolvedStore, nullptr);
  // The apply object now leaves with no store to unlink from.
  w.Remove(apply);
}

TEST(StateStores, MonoStoreEntriesAreNamedByTheLevelShortId) {
  zSStoreWorld w;
  auto* store = w.Add<zCMonoStateStoreGo>("Doors", 0);
  auto* door = w.Add<zCTestDoorGo>("Door", 1);
  ASSERT_TRUE(store->AddEntry(door));
  // The prefix comes from the door's level, not from the store's, which is in "lvl1".
  EXPECT_STREQ(store->m_vpEntries[0]->m_pTarget.GetTargetName().GetText(), "lvl2:Door");
  EXPECT_TRUE(store->HasEntry(door));
  EXPECT_EQ(zCMonoStateStoreGo::FindStoreOf(door), store);

  w.records[0]->m_oIdentifier.m_sLevelShortId.Clear();
  auto* anonymous = w.Add<zCTestDoorGo>("Anon", 0);
  EXPECT_FALSE(store->AddEntry(anonymous)) << "a level without short id names nothing";
  EXPECT_EQ(store->m_vpEntries.GetCount(), 1u);

  // An entry made by hand can name its door through the scene; FixEntryName finds the door and
  // rewrites the name with the short id of its level.
  auto* entry = zNewOwnedItem<zCMonoStateStoreGoEntry>();
  entry->SetOwner(store);
  entry->m_pTarget.SetTargetName("scene:Door"_zl);
  store->m_vpEntries.Append(entry);
  zCMonoStateStoreGo::FixEntryName(entry);
  EXPECT_STREQ(entry->m_pTarget.GetTargetName().GetText(), "lvl2:Door");

  // Both entries now name the same door. One call removes just the first, and the second moves
  // down to index 0.
  store->RemoveEntry(door);
  EXPECT_EQ(store->m_vpEntries.GetCount(), 1u);
  EXPECT_EQ(store->m_vpEntries[0], entry);
}

// ---------------------------------------------------------------------------------------------------
// The state save

namespace {

// Doors D1 (lvl1), D2 and D3 (lvl2) in a mono store "Doors"; D3 keeps no state.
struct zSSaveWorld : zSStoreWorld {
  // The doors are in the store and the save has its scene before Collect runs, since Collect looks
  // for stores in that scene. D3 is made stateless before it is added, and is still accepted as an
  // entry.
  zSSaveWorld() {
    progress = Add<zCMultiStateStoreGo>("Progress", 0);
    doors = Add<zCMonoStateStoreGo>("Doors", 0);
    d1 = Add<zCTestDoorGo>("D1", 0);
    d2 = Add<zCTestDoorGo>("D2", 1);
    d3 = Add<zCTestDoorGo>("D3", 1);
    d3->m_bStateless = true;
    for (zCGameObject* door : {(zCGameObject*)d1, (zCGameObject*)d2, (zCGameObject*)d3}) EXPECT_TRUE(doors->AddEntry(door));
    save.SetScene(&scene);
    save.Collect();
  }
  // Index 0 relies on there being one mono store, and on Collect having made its entry.
  zCMonoStateSaveEntry* Entry() { return save.m_vpMonoEntries[0]; }
  std::vector<std::string> Items() {
    std::vector<std::string> names;
    for (zCMonoStateSaveEntryItem* item : Entry()->m_vpItems) names.emplace_back(item->m_oObject.GetTargetName().GetText());
    return names;
  }

  zCMultiStateStoreGo* progress;
  zCMonoStateStoreGo* doors;
  zCTestDoorGo *d1, *d2, *d3;
  // As a member of the derived struct, the save is destroyed before the scene in the base that it
  // points to.
  zCStateSave save;
};

}  // namespace

TEST(StateSave, CollectNamesEveryStoreOnceAndSaveRecordsStatesButNotVoidOnes) {
  zSSaveWorld w;
  ASSERT_EQ(w.save.m_vpMultiEntries.GetCount(), 1u);
  ASSERT_EQ(w.save.m_vpMonoEntries.GetCount(), 1u);
  EXPECT_STREQ(w.save.m_vpMultiEntries[0]->m_oStore.GetTargetName().GetText(), "scene:Progress");
  w.save.Collect();
  EXPECT_EQ(w.save.m_vpMultiEntries.GetCount(), 1u) << "a bound entry already names the store";

  w.d1->m_uOpen = 5;
  w.progress->m_uStateValue = 1;
  w.save.Save(nullptr);
  // The items follow the order in which the doors were added, and D3 is listed although it has
  // nothing to save.
  EXPECT_EQ(w.Items(), (std::vector<std::string>{"lvl1:D1", "lvl2:D2", "lvl2:D3"}));
  EXPECT_EQ(w.Entry()->m_vpItems[2]->m_pState, nullptr) << "D3 keeps no state";
  EXPECT_EQ(w.save.m_vpMultiEntries[0]->m_uStateValue, 1u);
  // After a save the items hold names and no bound objects, so they don't depend on the doors
  // staying alive.
  for (zCMonoStateSaveEntryItem* item : w.Entry()->m_vpItems) {
    EXPECT_FALSE(item->m_oObject.IsBound());
    EXPECT_EQ(item->m_bBound, 0);
  }
  zCString name;
  w.Entry()->GetDebugName(name);
  // D1 and D2 have a state, D3 has none: two of three.
  EXPECT_STREQ(name.GetText(), "Doors: 2/3 entries saved");

  // Apply puts the store value and the door states back.
  w.d1->m_uOpen = 0;
  w.progress->m_uStateValue = 0;
  w.save.Apply(nullptr);
  EXPECT_EQ(w.d1->m_uOpen, 5u);
  EXPECT_EQ(w.progress->m_uStateValue, 1u);
  EXPECT_EQ(w.d3->m_iApplied, 0);

  // A door whose state class changed gets nothing applied, and a fresh state on the next save.
  w.d1->m_pStateClass = zCTestOtherState::GetStaticMetaClass();
  const int applied = w.d1->m_iApplied;
  w.save.Apply(nullptr);
  EXPECT_EQ(w.d1->m_iApplied, applied);
}

TEST(StateSave, ALevelFilteredSaveDropsOnlyThatLevelsStaleItems) {
  zSSaveWorld w;
  w.save.Save(nullptr);
  const std::string before = SavedText(w.save);
  // A level without a short id cannot be filtered on: nothing changes.
  w.records[1]->m_oIdentifier.m_sLevelShortId.Clear();
  w.save.Save(&w.records[1]->m_oLevel);
  EXPECT_EQ(SavedText(w.save), before);
  w.records[1]->m_oIdentifier.m_sLevelShortId = "lvl2"_zl;

  // lvl2 came back with D2 gone and a new door D4 in the store.
  w.Remove(w.d2);
  auto* d4 = w.Add<zCTestDoorGo>("D4", 1);
  d4->m_uOpen = 4;
  // Removing the door left its entry in the store, and RemoveEntry would need the destroyed door,
  // so the entry is found by name. D2 was added once, so no second match can slide into the freed
  // slot.
  for (zUInt32 i = 0; i < w.doors->m_vpEntries.GetCount(); ++i) {
    if (w.doors->m_vpEntries[i]->m_pTarget.GetTargetName().Equals("lvl2:D2"_zl)) {
      zDeleteInstance(*w.doors->m_vpEntries[i]->GetMetaClass(), w.doors->m_vpEntries[i]);
      w.doors->m_vpEntries.RemoveAt(i);
    }
  }
  ASSERT_TRUE(w.doors->AddEntry(d4));
  w.save.Save(&w.records[1]->m_oLevel);
  // D2 is dropped, D3 stays and D4 is added at the end, while D1 is kept because its level is not
  // the one being saved.
  EXPECT_EQ(w.Items(), (std::vector<std::string>{"lvl1:D1", "lvl2:D3", "lvl2:D4"}));
  ASSERT_NE(w.Entry()->m_vpItems[2]->m_pState, nullptr);
  EXPECT_EQ(static_cast<zCTestDoorState*>(w.Entry()->m_vpItems[2]->m_pState)->m_uOpen, 4u);
}

TEST(StateSave, ASavedGraphRoundTripsAndACutFileChangesNothing) {
  zSSaveWorld w;
  w.d1->m_uOpen = 7;
  w.progress->m_uStateValue = 1;
  w.save.Save(nullptr);
  // The reference for both formats: a binary file is also judged by the text of what was loaded
  // from it.
  const std::string text = SavedText(w.save);
  zTestFolder folder;
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string path = folder / (binary ? "save.bin" : "save.txt");
    ASSERT_TRUE(zWriteSaveFile(path.c_str(), &w.save, binary));
    const std::string bytes = zTestFolder::Read(path);

    zCStateSave loaded;
    // The loaded save needs a scene to find its doors by name when it is applied.
    loaded.SetScene(&w.scene);
    ASSERT_TRUE(loaded.LoadFromFile(path.c_str(), binary));
    EXPECT_EQ(SavedText(loaded), text);
    ASSERT_EQ(loaded.m_vpMonoEntries.GetCount(), 1u);
    EXPECT_EQ(loaded.m_vpMonoEntries[0]->m_pOwner, &loaded);
    w.d1->m_uOpen = 0;
    // This also puts the door back to 7, which the later saves in this loop read again.
    loaded.Apply(nullptr);
    EXPECT_EQ(w.d1->m_uOpen, 7u);

    // Tries every shorter length, from no bytes at all to one byte less than the file. The same
    // object is used throughout, so a failed load that left half its data behind would show in the
    // next comparison.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      // Text cut only at its closing line break is still whole.
      if (!binary && bytes.find_first_not_of("\r\n", cut) == std::string::npos) continue;
      ASSERT_FALSE(loaded.LoadFromMemory(bytes.data(), cut, binary)) << cut;
      ASSERT_EQ(SavedText(loaded), text) << cut;
    }
    // A save whose rename fails leaves the old file as it was.
    {
      // The hook deletes the temporary file just before the rename, which then has no source and
      // fails.
      const zCTestHook failingRename(&zsys::SetBeforeRenameHook, [](const char* temp, const char*) { unlink(temp); });
      // A changed value makes the new content differ from the old, so the byte comparison below
      // would notice if any of it reached the file.
      w.progress->m_uStateValue = 0;
      w.save.Save(nullptr);
      EXPECT_FALSE(zWriteSaveFile(path.c_str(), &w.save, binary));
    }
    EXPECT_EQ(zTestFolder::Read(path), bytes);
    // Brings the save back to the content of the reference text, which the binary round compares
    // with.
    w.progress->m_uStateValue = 1;
    w.save.Save(nullptr);
  }
}
