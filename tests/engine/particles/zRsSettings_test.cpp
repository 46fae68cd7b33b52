/*
 * Checks how a settings group, the runtime objects made from its items and the lists holding those
 * objects stay in step. A group owns its items; a list builds one runtime object per item that can
 * have one, and an attached list follows the group's changes by itself while an unattached one
 * needs SyncWithItems. The test classes count their live objects in two globals that TearDown
 * expects back at zero, so a leak or a double free fails the test that caused it. The recording
 * list turns additions and removals into short strings, which makes rebuilds distinguishable from
 * mere re-reads. The later tests load saved groups, whole, cut short or with refused items, and
 * check what the group still holds.
 */
#include "engine/particles/zRsSettings.h"

#include "common/reflection/zObjectSerialization.h"
#include "common/reflection/zReflectMembers.h"
#include "common/reflection/zTextLoader.h"
#include "zTestRegistry.h"
#include "zTestSerialize.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Raised by constructors and lowered by destructors. A test's locals are gone before TearDown
// runs, so anything other than zero there is a leak or a double free.
int g_iLiveSettings = 0;
int g_iLiveRuntimes = 0;

class RsRuntimeA;
class RsRuntimeB;

// Settings that save one value; the runtime classes copy it when they sync.
class RsSettingsA : public zIRsSettings {
  Z_REFLECT_OBJECT(RsSettingsA, zIRsSettings, 0x7E5A0001, concrete)
  Z_REFLECT_MEMBERS

 public:
  RsSettingsA() { ++g_iLiveSettings; }
  ~RsSettingsA() override { --g_iLiveSettings; }
  bool Serialize(zISerializer& serializer) override;
  // Only declared here because the runtime class is still incomplete; the body follows once both
  // runtime classes are defined.
  zCMetaClass* GetRuntimeMetaClass() const override;

  zInt m_iValue = 0;
};

class RsSettingsB : public RsSettingsA {
  Z_REFLECT_OBJECT(RsSettingsB, RsSettingsA, 0x7E5A0002, concrete)

 public:
  zCMetaClass* GetRuntimeMetaClass() const override;
};

// Settings whose runtime class cannot be made.
class RsSettingsAbstractRuntime : public RsSettingsA {
  Z_REFLECT_OBJECT(RsSettingsAbstractRuntime, RsSettingsA, 0x7E5A0003, concrete)

 public:
  // The abstract base has a meta class but cannot be instantiated, so CreateRuntime gives null for
  // these settings.
  zCMetaClass* GetRuntimeMetaClass() const override { return zIRsRuntime::GetStaticMetaClass(); }
};

// Settings that cannot be saved, so never cloned.
class RsSettingsUnsaved : public RsSettingsA {
  Z_REFLECT_OBJECT(RsSettingsUnsaved, RsSettingsA, 0x7E5A0004, concrete)

 public:
  // Copying an item goes through its serialization, so refusing here is enough to make AddSettings
  // fail.
  bool Serialize(zISerializer& serializer) override { return false; }
};

Z_MEMBER_LIST(RsSettingsA, Z_SAVED(m_iValue))
Z_SERIALIZE_MEMBER_LIST(RsSettingsA)

class RsRuntimeA : public zIRsRuntime {
  Z_REFLECT_OBJECT(RsRuntimeA, zIRsRuntime, 0x7E5A0011, concrete)

 public:
  RsRuntimeA() { ++g_iLiveRuntimes; }
  // Written out so that a copy is counted too. The implicit copy constructor would skip the
  // increment while the destructor still decrements, leaving the count below zero.
  RsRuntimeA(const RsRuntimeA& other) : zIRsRuntime(other) { ++g_iLiveRuntimes; }
  ~RsRuntimeA() override { --g_iLiveRuntimes; }
  // Needs m_pSettings to be set and to point to RsSettingsA or a class derived from it, since the
  // cast is unchecked.
  void SyncSettings() override {
    ++m_iSyncs;
    m_iSeen = static_cast<RsSettingsA*>(m_pSettings)->m_iValue;
  }

  int m_iSyncs = 0;
  // Starts at -1, so an object that has not synced differs from one that read the default value 0.
  int m_iSeen = -1;
};

class RsRuntimeB : public RsRuntimeA {
  Z_REFLECT_OBJECT(RsRuntimeB, RsRuntimeA, 0x7E5A0012, concrete)
};

zCMetaClass* RsSettingsA::GetRuntimeMetaClass() const { return RsRuntimeA::GetStaticMetaClass(); }
zCMetaClass* RsSettingsB::GetRuntimeMetaClass() const { return RsRuntimeB::GetStaticMetaClass(); }

class RsAnyGroup : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(RsAnyGroup, zIRsSettingsGroup, 0x7E5A0021, concrete)

 public:
  zCMetaClass* GetItemMetaClass() const override { return zIRsSettings::GetStaticMetaClass(); }
};

// A group whose items must be exactly of the first settings family, B excluded by its own class.
class RsNarrowGroup : public zIRsSettingsGroup {
  Z_REFLECT_OBJECT(RsNarrowGroup, zIRsSettingsGroup, 0x7E5A0022, concrete)

 public:
  // Loading into this group accepts RsSettingsB and classes derived from it. RsSettingsA is
  // refused because it is the base, not a descendant.
  zCMetaClass* GetItemMetaClass() const override { return RsSettingsB::GetStaticMetaClass(); }
};

void BuildRsRegistry() {
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(zISerializable),   Z_META_ANNOUNCE(zIRsSettings),   Z_META_ANNOUNCE(zIRsRuntime),
      Z_META_ANNOUNCE(zIRsSettingsGroup), Z_META_ANNOUNCE(RsSettingsA),   Z_META_ANNOUNCE(RsSettingsB),
      Z_META_ANNOUNCE(RsSettingsAbstractRuntime), Z_META_ANNOUNCE(RsSettingsUnsaved),
      Z_META_ANNOUNCE(RsRuntimeA),       Z_META_ANNOUNCE(RsRuntimeB),     Z_META_ANNOUNCE(RsAnyGroup),
      Z_META_ANNOUNCE(RsNarrowGroup),
  };
  zBuildTestRegistry(kRows);
}

template <class T>
T* NewRs(int value) {
  // Made through the meta class, to match the zDeleteInstance calls that free such items. The
  // result has no owner yet; the caller must hand it to a group or destroy it.
  T* item = static_cast<T*>(zNewInstance(*T::GetStaticMetaClass()));
  item->m_iValue = value;
  return item;
}

// Appends an item as the owner's own code does.
template <class T>
T* Put(zIRsSettingsGroup& group, int value) {
  // Goes round AddSettings: nothing is copied and nobody is notified. A list attached earlier
  // would not see the item, so the tests attach or sync after filling the group.
  T* item = NewRs<T>(value);
  item->m_pOwner = &group;
  group.m_vpSettings.Append(item);
  return item;
}

// A list that records its hooks as "+value" and "-value".
class RsRecordingList : public zCMetaAdapterList {
 public:
  // Clears while the overrides and m_vEvents still exist; during the base destructor a virtual
  // call would no longer reach this class.
  ~RsRecordingList() override { Clear(); }
  void OnAdd(zIRsRuntime* pRuntime) override { m_vEvents.push_back("+" + Value(pRuntime)); }
  void OnRemove(zIRsRuntime* pRuntime) override { m_vEvents.push_back("-" + Value(pRuntime)); }

  // Reads the value kept at the last sync and not the settings themselves, because on removal the
  // settings item may already be destroyed.
  static std::string Value(zIRsRuntime* pRuntime) { return std::to_string(static_cast<RsRuntimeA*>(pRuntime)->m_iSeen); }
  RsRuntimeA* At(zUInt i) { return static_cast<RsRuntimeA*>(m_vpRuntimes[i]); }
  // Returns the events since the previous call and forgets them, so each expectation covers only
  // the steps just before it. Calling it without using the result discards the events of the
  // setup.
  std::string Events() {
    std::string all;
    for (const std::string& event : m_vEvents) all += event + " ";
    m_vEvents.clear();
    return all;
  }

  std::vector<std::string> m_vEvents;
};

struct RsChangeCount {
  // Static because the callback is a plain routine with a target pointer. The group keeps the
  // counter's address, so the counter must stay alive and in place while the group can still
  // notify.
  static void Count(void* target, zIRsSettingsGroup* group) { ++static_cast<RsChangeCount*>(target)->m_iCalls; }
  void Hook(zIRsSettingsGroup& group) { group.m_oChanged = {this, &Count}; }
  int m_iCalls = 0;
};

}  // namespace

class zRsSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { BuildRsRegistry(); }
  void TearDown() override {
    EXPECT_EQ(g_iLiveSettings, 0) << "a settings object leaked or was freed twice";
    EXPECT_EQ(g_iLiveRuntimes, 0) << "a runtime object leaked or was freed twice";
  }
};

TEST_F(zRsSettingsTest, SyncBuildsInItemOrderThenRebindsThenRebuildsOnAClassChange) {
  RsAnyGroup group;
  Put<RsSettingsA>(group, 1);
  Put<RsSettingsA>(group, 2);
  Put<RsSettingsA>(group, 3);
  RsRecordingList list;
  list.SyncWithItems(group);
  ASSERT_EQ(list.m_vpRuntimes.GetCount(), 3u);
  EXPECT_EQ(list.Events(), "+1 +2 +3 ");
  // Keeps the addresses, so the next sync can be shown to reuse the same objects and not equal new
  // ones.
  std::vector<zIRsRuntime*> first(list.m_vpRuntimes.begin(), list.m_vpRuntimes.end());
  for (zUInt i = 0; i < 3; ++i) {
    EXPECT_EQ(list.At(i)->m_pSettings, group.m_vpSettings[i]);
    EXPECT_EQ(list.At(i)->m_iSyncs, 1);
  }

  // Values change, classes do not: the same objects re-read them.
  static_cast<RsSettingsA*>(group.m_vpSettings[1])->m_iValue = 20;
  list.SyncWithItems(group);
  EXPECT_EQ(list.Events(), "");
  for (zUInt i = 0; i < 3; ++i) {
    EXPECT_EQ(list.m_vpRuntimes[i], first[i]);
    EXPECT_EQ(list.At(i)->m_iSyncs, 2);
  }
  EXPECT_EQ(list.At(1)->m_iSeen, 20);

  // The second item becomes another class: every runtime object is rebuilt.
  zDeleteInstance(*group.m_vpSettings[1]->GetMetaClass(), group.m_vpSettings[1]);
  // The slot is replaced directly, without an owner or a notification, so the list notices only
  // when it is synced by hand.
  group.m_vpSettings[1] = NewRs<RsSettingsB>(5);
  list.SyncWithItems(group);
  // All old objects go before the first new one comes. The removals show the values last read,
  // hence 20 for an item that no longer exists.
  EXPECT_EQ(list.Events(), "-1 -20 -3 +1 +5 +3 ");
  ASSERT_EQ(list.m_vpRuntimes.GetCount(), 3u);
  EXPECT_EQ(list.m_vpRuntimes[1]->GetMetaClass(), RsRuntimeB::GetStaticMetaClass());
  EXPECT_EQ(list.m_vpRuntimes[0]->GetMetaClass(), RsRuntimeA::GetStaticMetaClass());
  // The count is back at one because these are new objects, including those whose items did not
  // change.
  for (zUInt i = 0; i < 3; ++i) EXPECT_EQ(list.At(i)->m_iSyncs, 1);

  // A count change rebuilds too, down to nothing.
  zIRsSettings* last = group.m_vpSettings[2];
  // Shortening the array only drops the pointer, so the item is destroyed separately. The runtime
  // object still points to it until the sync below, which must not read it.
  group.m_vpSettings.Truncate(2);
  zDeleteInstance(*last->GetMetaClass(), last);
  list.SyncWithItems(group);
  EXPECT_EQ(list.Events(), "-1 -5 -3 +1 +5 ");
}

// The base list's notifications do nothing; a list that overrides them hears each one once.
TEST_F(zRsSettingsTest, RuntimeNotificationsReachTheOwningSystemAndApplyingRereadsTheSettings) {
  RsAnyGroup group;
  RsSettingsA* item = Put<RsSettingsA>(group, 7);
  zIRsRuntime* runtime = item->CreateRuntime();
  ASSERT_NE(runtime, nullptr);
  auto* typed = static_cast<RsRuntimeA*>(runtime);
  // CreateRuntime already syncs once before returning, and the caller owns the object until
  // zDestroyRsRuntime.
  EXPECT_EQ(typed->m_iSyncs, 1);
  item->m_iValue = 8;
  runtime->ApplySettings();
  EXPECT_EQ(typed->m_iSyncs, 2);
  EXPECT_EQ(typed->m_iSeen, 8);

  RsRecordingList recording;
  // The notifications reach OnAdd and OnRemove but do not store the object in the list. If they
  // did, the list's Clear and the destroy call at the end would both free it.
  recording.OnRuntimeAdded(runtime);
  recording.OnRuntimeRemoved(runtime);
  EXPECT_EQ(recording.Events(), "+8 -8 ");
  zCMetaAdapterList base;
  base.OnRuntimeAdded(runtime);
  base.OnRuntimeRemoved(runtime);
  EXPECT_EQ(base.m_vpRuntimes.GetCount(), 0u) << "the base neither takes nor frees the object";
  EXPECT_EQ(g_iLiveRuntimes, 1);
  zDestroyRsRuntime(runtime);
}

TEST_F(zRsSettingsTest, AChangedItemResyncsOnlyItsOwnRuntimeObjectsInEveryAttachedList) {
  RsAnyGroup group;
  RsChangeCount changes;
  changes.Hook(group);
  Put<RsSettingsA>(group, 1);
  RsSettingsA* shared = Put<RsSettingsB>(group, 2);
  RsRecordingList first, second, once;
  first.Attach(group);
  second.Attach(group);
  once.SyncWithItems(group);
  EXPECT_EQ(changes.m_iCalls, 0) << "attaching is no change of the group";

  shared->m_iValue = 7;
  // The group walks its attached lists and syncs only the runtime objects bound to this item, so
  // the first item's object keeps its count of one.
  group.NotifySettingsChanged(shared);
  EXPECT_EQ(changes.m_iCalls, 1);
  for (RsRecordingList* list : {&first, &second}) {
    EXPECT_EQ(list->Events(), "+1 +2 ") << "nothing created or destroyed";
    EXPECT_EQ(list->At(0)->m_iSyncs, 1);
    EXPECT_EQ(list->At(1)->m_iSyncs, 2);
    EXPECT_EQ(list->At(1)->m_iSeen, 7);
  }
  EXPECT_EQ(once.At(1)->m_iSyncs, 1) << "a list that is not attached follows only when synced";
  // The unattached list still shows 2, the value at the time of its own sync.
  EXPECT_EQ(once.At(1)->m_iSeen, 2);

  // The older callers' names reach the same code.
  shared->m_iValue = 8;
  // Calling through the owner base class must do the same as NotifySettingsChanged, including the
  // callback.
  static_cast<zIRsSettingsOwner&>(group).OnSettingsChanged(shared);
  EXPECT_EQ(first.At(1)->m_iSeen, 8);
  EXPECT_EQ(changes.m_iCalls, 2);

  // A callback with a target but no routine is no callback.
  group.m_oChanged.m_pfnInvoke = nullptr;
  group.NotifySettingsChanged(shared);
  EXPECT_EQ(changes.m_iCalls, 2);
  // One sync from attaching and three from the notifications: 1 + 3 = 4. Without a routine the
  // callback is skipped, yet the lists are still updated.
  EXPECT_EQ(first.At(1)->m_iSyncs, 4);
}

TEST_F(zRsSettingsTest, AttachedListsAreKeptNewestFirstAndUnlinkThemselves) {
  // Groups outlive the lists that follow them.
  RsAnyGroup group, other;
  Put<RsSettingsA>(group, 1);
  // Walks the links forwards and backwards. The backward walk inserts at the front, so both
  // vectors have the same order when the links agree.
  auto order = [&] {
    std::vector<zCMetaAdapterList*> lists;
    for (zCMetaAdapterList* list = group.m_pFirstList; list; list = list->m_pNext) lists.push_back(list);
    std::vector<zCMetaAdapterList*> back;
    for (zCMetaAdapterList* list = group.m_pLastList; list; list = list->m_pPrev) back.insert(back.begin(), list);
    EXPECT_EQ(lists, back) << "both directions agree";
    EXPECT_EQ(lists.size(), group.m_uListCount);
    return lists;
  };
  RsRecordingList a, c;
  {
    // Sits in an inner scope between the other two lists, so its destruction has to unlink it from
    // the middle and join its neighbours.
    RsRecordingList b;
    a.Attach(group);
    b.Attach(group);
    c.Attach(group);
    EXPECT_EQ(order(), (std::vector<zCMetaAdapterList*>{&c, &b, &a}));
    EXPECT_EQ(b.m_pGroup, &group);
    ASSERT_EQ(b.m_vpRuntimes.GetCount(), 1u) << "attaching syncs";
  }
  EXPECT_EQ(order(), (std::vector<zCMetaAdapterList*>{&c, &a}));

  // Attaching a list again moves it to the front instead of linking it twice.
  a.Attach(group);
  EXPECT_EQ(order(), (std::vector<zCMetaAdapterList*>{&a, &c}));
  // Now the list is already the first one. Linking it before itself would make a cycle, and the
  // walk in order() would not end.
  a.Attach(group);
  EXPECT_EQ(order(), (std::vector<zCMetaAdapterList*>{&a, &c}));

  // Attaching to another group leaves the first.
  c.Attach(other);
  EXPECT_EQ(order(), (std::vector<zCMetaAdapterList*>{&a}));
  EXPECT_EQ(other.m_pFirstList, &c);
  // The other group has no items, so the runtime object built for the first group has to go when
  // the list moves.
  EXPECT_EQ(c.m_vpRuntimes.GetCount(), 0u);
}

TEST_F(zRsSettingsTest, AddingTakesACopyOwnedByTheGroupAndRebuildsTheLists) {
  RsAnyGroup group;
  RsChangeCount changes;
  changes.Hook(group);
  RsRecordingList list;
  list.Attach(group);
  // A stack object, so the group could not take it over; it must store a copy of the real class,
  // even though the argument is passed as a base pointer.
  RsSettingsB source;
  source.m_iValue = 4;
  zIRsSettings* copy = group.AddSettings(&source);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, &source);
  EXPECT_EQ(copy->GetMetaClass(), RsSettingsB::GetStaticMetaClass());
  EXPECT_EQ(static_cast<RsSettingsA*>(copy)->m_iValue, 4);
  // The owner is stored as the base type, so the group's address is converted to that type before
  // comparing.
  EXPECT_EQ(copy->m_pOwner, static_cast<zIRsSettingsOwner*>(&group));
  EXPECT_EQ(source.m_pOwner, nullptr);
  ASSERT_EQ(group.m_vpSettings.GetCount(), 1u);
  EXPECT_EQ(group.m_vpSettings[0], copy);
  EXPECT_EQ(list.Events(), "+4 ");
  EXPECT_EQ(changes.m_iCalls, 1);
  EXPECT_EQ(group.AddSettingsCopy(&source)->GetMetaClass(), RsSettingsB::GetStaticMetaClass());
  EXPECT_EQ(group.m_vpSettings.GetCount(), 2u);

  // A copy that fails changes nothing and tells nobody.
  RsSettingsUnsaved unsaved;
  changes.m_iCalls = 0;
  EXPECT_EQ(group.AddSettings(&unsaved), nullptr);
  EXPECT_EQ(group.m_vpSettings.GetCount(), 2u);
  // These events all come from the second successful add, where the count went from one to two and
  // the list was rebuilt. The failed add contributes nothing.
  EXPECT_EQ(list.Events(), "-4 +4 +4 ");
  EXPECT_EQ(changes.m_iCalls, 0);
}

TEST_F(zRsSettingsTest, RemovingDestroysOnlyAnItemTheGroupHoldsAndAlwaysRunsTheChangedStep) {
  RsAnyGroup group;
  RsChangeCount changes;
  changes.Hook(group);
  Put<RsSettingsA>(group, 1);
  RsSettingsA* middle = Put<RsSettingsB>(group, 2);
  Put<RsSettingsA>(group, 3);
  RsRecordingList list;
  list.Attach(group);
  list.Events();

  // Destroys the item, so the pointer must not be used afterwards; only the group's remaining
  // items are checked below.
  group.RemoveSettings(middle);
  ASSERT_EQ(group.m_vpSettings.GetCount(), 2u);
  EXPECT_EQ(static_cast<RsSettingsA*>(group.m_vpSettings[1])->m_iValue, 3) << "the rest move up";
  EXPECT_EQ(list.Events(), "-1 -2 -3 +1 +3 ");
  EXPECT_EQ(changes.m_iCalls, 1);
  EXPECT_EQ(g_iLiveSettings, 2);

  // An item of another group, and one of none: both stay alive (the sanitizer run sees any free).
  RsAnyGroup other;
  RsSettingsA* foreign = Put<RsSettingsA>(other, 9);
  // Lives on the stack and belongs to no group, so trying to free it would be an error the
  // sanitizer reports.
  RsSettingsA loose;
  for (RsSettingsA* item : {foreign, &loose}) {
    group.RemoveSettings(item);
    EXPECT_EQ(item->m_iValue, item == foreign ? 9 : 0);
  }
  // Two items are left in the group, one is in the other group and one is the loose object: 2 + 1
  // + 1 = 4.
  EXPECT_EQ(g_iLiveSettings, 4);
  EXPECT_EQ(other.m_vpSettings.GetCount(), 1u);
  EXPECT_EQ(group.m_vpSettings.GetCount(), 2u);
  // One call from the real removal and one for each of the two items not found. The changed step
  // also syncs the lists, but with the classes unchanged it only rebinds and records no events.
  EXPECT_EQ(changes.m_iCalls, 3);
  EXPECT_EQ(list.Events(), "") << "the lists still match the group";
}

TEST_F(zRsSettingsTest, SettingsNamingAClassThatCannotRunGetNoRuntimeObject) {
  RsAnyGroup group;
  Put<RsSettingsA>(group, 1);
  Put<RsSettingsAbstractRuntime>(group, 2);
  Put<RsSettingsA>(group, 3);
  EXPECT_EQ(group.m_vpSettings[1]->CreateRuntime(), nullptr);
  zIRsRuntime* made = group.m_vpSettings[0]->CreateRuntime();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->m_pSettings, group.m_vpSettings[0]);
  EXPECT_EQ(static_cast<RsRuntimeA*>(made)->m_iSyncs, 1);
  zDestroyRsRuntime(made);

  RsRecordingList list;
  list.SyncWithItems(group);
  // Item 2 is left out instead of leaving a null entry, so from there on an index in the list no
  // longer matches the index in the group: runtime object 1 belongs to item 2.
  EXPECT_EQ(list.Events(), "+1 +3 ");
  for (zIRsRuntime* runtime : list.m_vpRuntimes) EXPECT_NE(runtime, nullptr);
}

TEST_F(zRsSettingsTest, AGroupRoundTripsItsItemsAndOwnsThemAfterLoading) {
  RsAnyGroup source;
  Put<RsSettingsA>(source, 1);
  Put<RsSettingsB>(source, 2);
  for (bool binary : {false, true}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    RsAnyGroup loaded;
    // Loading must replace what the group holds, not append to it, so it starts with an item that
    // the saved data does not contain.
    Put<RsSettingsA>(loaded, 99);
    const bool ok =
        binary ? zTestLoadBinary(loaded, zTestSaveBinary(source)) : zTestLoadGraphText(loaded, zTestSaveGraphText(source));
    ASSERT_TRUE(ok);
    ASSERT_EQ(loaded.m_vpSettings.GetCount(), 2u) << "the old item is gone";
    for (zUInt i = 0; i < 2; ++i) {
      EXPECT_EQ(loaded.m_vpSettings[i]->GetMetaClass(), source.m_vpSettings[i]->GetMetaClass());
      EXPECT_EQ(static_cast<RsSettingsA*>(loaded.m_vpSettings[i])->m_iValue, int(i + 1));
      // The loaded items must name the group they were loaded into as owner, not the one they were
      // saved from.
      EXPECT_EQ(loaded.m_vpSettings[i]->m_pOwner, static_cast<zIRsSettingsOwner*>(&loaded));
    }
  }
  EXPECT_NE(zTestSaveGraphText(source).find("Vector.Length"), std::string::npos);
}

namespace {

// Loads as a loader that puts an object back does: it keeps no copy to restore from, so what the
// group holds after a failure is the group's own doing.
bool LoadKeepingNoCopy(zISerializable& object, const std::string& data, bool binary) {
  if (binary) {
    zCMemoryStream stream;
    stream.Write(data.data(), zUInt32(data.size()));
    // Writing leaves the position at the end, so the stream has to go back before it is read.
    stream.Rewind();
    zCBinaryLoader loader;
    // Set before opening. This tells the loader that it is putting an object back, so it takes no
    // copy of its own to restore after a failure.
    loader.SetRestoring(true);
    return loader.Open(stream) && loader.SerializeRoot(&object, "Root");
  }
  zCTStringTextFile file(zCStringView::FromSz(data.c_str()));
  zCTextLoader loader;
  loader.SetRestoring(true);
  // The root is read only if opening worked. Its name differs by format: "Root" in binary and
  // "Object" in text.
  return loader.Open(file) && loader.SerializeRoot(&object, "Object");
}

}  // namespace

TEST_F(zRsSettingsTest, EveryCutOfASavedGroupFailsAndLeavesTheItemsItHeld) {
  RsAnyGroup source;
  Put<RsSettingsA>(source, 1);
  Put<RsSettingsB>(source, 2);
  for (const zSTestFormat& format : kTestFormats) {
    const bool binary = std::string(format.pszName) == "binary";
    const std::string whole = format.pfnSave(source);
    // Past this point the group has read its items, and the cut fails the root's record around it:
    // only the loader's copy of the root can put the group back then.
    const size_t groupRead = binary ? whole.size() - 4 : whole.find('\n', whole.rfind("Vector.Item[1]"));
    for (bool copyKept : {true, false}) {
      // Runs through each possible length, from an empty piece to one byte short of the whole,
      // with a fresh group each time.
      for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(std::string(format.pszName) + (copyKept ? "" : ", no copy kept") + ", cut at " + std::to_string(cut));
        RsAnyGroup loaded;
        Put<RsSettingsB>(loaded, 7);
        Put<RsSettingsA>(loaded, 8);
        RsRecordingList list;
        list.Attach(loaded);
        list.Events();
        const std::string before = format.pfnSave(loaded);
        // Remembers the addresses, because equal values alone would not tell kept items from newly
        // restored ones.
        const zIRsSettings* held[] = {loaded.m_vpSettings[0], loaded.m_vpSettings[1]};
        const std::string piece = whole.substr(0, cut);
        const bool ok = copyKept ? format.pfnLoad(loaded, piece) : LoadKeepingNoCopy(loaded, piece, binary);
        if (ok || (!copyKept && cut >= groupRead)) continue;  // a cut in trailing layout may still hold both
        ASSERT_EQ(loaded.m_vpSettings.GetCount(), 2u);
        ASSERT_EQ(format.pfnSave(loaded), before);
        // Two items in the source and two in the loaded group make four, so a surplus item left by
        // a failed load would show at once.
        ASSERT_EQ(g_iLiveSettings, 4) << "a half-read item leaked or was freed twice";
        ASSERT_EQ(list.m_vpRuntimes.GetCount(), 2u);
        for (zUInt i = 0; i < 2; ++i) {
          ASSERT_EQ(loaded.m_vpSettings[i]->m_pOwner, static_cast<zIRsSettingsOwner*>(&loaded));
          // A restored group may hold new item objects, so the list must be bound to the current
          // ones and not to those it was attached with.
          ASSERT_EQ(list.m_vpRuntimes[i]->m_pSettings, loaded.m_vpSettings[i]);
        }
        // Without a copy to put back the group itself kept its items: the same objects, and the
        // lists over them untouched.
        if (copyKept) continue;
        ASSERT_EQ(loaded.m_vpSettings[0], held[0]);
        ASSERT_EQ(loaded.m_vpSettings[1], held[1]);
        ASSERT_EQ(list.Events(), "");
      }
    }
  }
}

TEST_F(zRsSettingsTest, AnItemRefusedAfterOthersWereTakenFreesTheTakenOnesInBothFormats) {
  // A narrow group holding what it never takes: B items first, then an A. The load claims the Bs,
  // then refuses the A; the claimed items are the group's to free.
  RsNarrowGroup source;
  Put<RsSettingsB>(source, 1);
  Put<RsSettingsB>(source, 2);
  Put<RsSettingsA>(source, 3);
  const int before = g_iLiveSettings;
  for (const zSTestFormat& format : kTestFormats) {
    SCOPED_TRACE(format.pszName);
    {
      RsNarrowGroup loaded;
      zIRsSettings* held = Put<RsSettingsB>(loaded, 5);
      // The two RsSettingsB items are read and claimed before the third is refused, so the failure
      // comes while the load already holds objects it must free.
      EXPECT_FALSE(LoadKeepingNoCopy(loaded, format.pfnSave(source), std::string(format.pszName) == "binary"));
      ASSERT_EQ(loaded.m_vpSettings.GetCount(), 1u);
      // Compared by address: the group kept its own item and did not get a restored copy.
      EXPECT_EQ(loaded.m_vpSettings[0], held);
    }
    EXPECT_EQ(g_iLiveSettings, before) << "an item leaked or was freed twice";
  }

  // The same group as an object of a list: the loader destroys the group, which frees what it took.
  zCTArray<zISerializable*> list;
  // The list only points to the local group; saving reads it and takes nothing over.
  list.Append(&source);
  zCString text;
  ASSERT_TRUE(zSaveObjectVectorToText(list, text));
  zCTArray<zISerializable*> loaded;
  EXPECT_FALSE(zLoadObjectVectorFromText(loaded, text));
  EXPECT_EQ(g_iLiveSettings, before) << "text: an item leaked or was freed twice";
  zCObjectVectorHolder holder;
  holder.m_vpObjects = list;
  zCMemoryStream stream;
  zCBinarySaver saver;
  ASSERT_TRUE(saver.Open(stream) && saver.SerializeRoot(&holder, "Object Vector"));
  saver.CloseFile();
  // Empties the holder, so the load starts without the pointer to the local source group.
  holder.m_vpObjects.Clear();
  stream.Rewind();
  zCBinaryLoader loader;
  EXPECT_FALSE(loader.Open(stream) && loader.SerializeRoot(&holder, "Object Vector"));
  EXPECT_EQ(g_iLiveSettings, before) << "binary: an item leaked or was freed twice";
}

TEST_F(zRsSettingsTest, AnItemOfAClassTheGroupDoesNotTakeFailsTheLoad) {
  RsAnyGroup source;
  Put<RsSettingsB>(source, 1);
  Put<RsSettingsA>(source, 2);
  // The narrow group takes B (and its descendants) only; the saved chain names the group's class.
  std::string text = zTestSaveGraphText(source);
  std::string narrowText = text;
  // The number in brackets is the class id from Z_REFLECT_OBJECT in decimal: 0x7E5A0021 is
  // 2119827489 and 0x7E5A0022 is 2119827490. If either id or class name changes, these strings
  // must change too.
  const std::string from = "Object=RsAnyGroup[2119827489]";
  const std::string to = "Object=RsNarrowGroup[2119827490]";
  const size_t at = narrowText.find(from);
  // Without this check a missing name would make replace throw; the message prints the saved text
  // to show what it holds instead.
  ASSERT_NE(at, std::string::npos) << text;
  narrowText.replace(at, from.size(), to);
  RsNarrowGroup narrow;
  EXPECT_FALSE(zTestLoadGraphText(narrow, narrowText));
  EXPECT_EQ(narrow.m_vpSettings.GetCount(), 0u);
  // Only the source's two items are alive, so the RsSettingsB that was read before the refusal has
  // been freed.
  EXPECT_EQ(g_iLiveSettings, 2);

  // Only B items: the same group loads them.
  zDeleteInstance(*source.m_vpSettings[1]->GetMetaClass(), source.m_vpSettings[1]);
  // The item was destroyed just above, so its slot must go before the group is saved or destroyed,
  // or the dead pointer would be used again.
  source.m_vpSettings.Truncate(1);
  narrowText = zTestSaveGraphText(source);
  narrowText.replace(narrowText.find(from), from.size(), to);
  // Loads into the group that failed before, which shows that the refused load left it usable.
  EXPECT_TRUE(zTestLoadGraphText(narrow, narrowText));
  EXPECT_EQ(narrow.m_vpSettings.GetCount(), 1u);
}
