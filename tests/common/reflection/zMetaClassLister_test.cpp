/*
 * Checks the registry of metaclasses through its whole life: types are announced, built in a first
 * phase, given their static constructors in a second, looked up, and destroyed. A small family of
 * vehicle classes provides the cases, and Record notes which static constructors ran and whether
 * each began with an empty member group. Most tests begin with AnnounceTheTestProgram and then
 * drive the phases themselves, in that order. The last part covers small routines around the
 * registry, such as cached pointers, counted handles and arrays.
 */
#include "common/reflection/zMetaClassLister.h"

#include "common/core/zHeapEngine.h"
#include "common/core/zRef.h"
#include "common/reflection/zReflectTestClasses.h"
#include "zTestHook.h"
#include "zTestProcess.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ztest;

namespace {

std::vector<std::string> g_vsConstructed;  // static constructors in the order they ran
// Starts true and can only be turned off by Record, so one constructor that inherits a group is
// enough to fail the check at the end.
bool g_bGroupAlwaysEmpty = true;

void Record(zCMetaClass* meta) {
  if (!zCurrentMemberGroup().IsEmpty()) g_bGroupAlwaysEmpty = false;
  g_vsConstructed.push_back(meta->GetName().GetText());
  // A static constructor sets a group before its members; the next one must not inherit it.
  zCurrentMemberGroup() = "Settings"_zl;
}

class Vehicle : public zISerializable {
  Z_REFLECT_OBJECT(Vehicle, zISerializable, 0x7E570101, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) {
    Record(meta);
    // The only icon set in this family; FireTruck is expected to receive it through Truck, which
    // sets none.
    meta->SetIcon("@ui\\vehicle.png"_zl);
  }
};

// Declares no static constructor: the parent's must not run for it.
class Truck : public Vehicle {
  Z_REFLECT_OBJECT(Truck, Vehicle, 0x7E570102, concrete)
};

// States explicitly that it has no static constructor of its own.
class Van : public Vehicle {
  Z_REFLECT_OBJECT(Van, Vehicle, 0x7E570105, concrete)
 public:
  // Hides the constructor inherited from Vehicle. The registry stores a null for this shared empty
  // function, just as it does for a class that declares none.
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
};

class FireTruck : public Truck {
  Z_REFLECT_OBJECT(FireTruck, Truck, 0x7E570103, concrete)
 public:
  // Records the class but sets no icon, so one found on FireTruck must have come from above.
  static void StaticConstructor(zCMetaClass* meta) { Record(meta); }
};

// Built only by a getter that runs during the first phase's own loop.
class Latecomer {
  Z_REFLECT(Latecomer, zCNullClass, 0x7E570104, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) { Record(meta); }
};

// Used as a getter in the announcement list, so it runs inside the first phase. Queuing at that
// moment shows whether the phase also works through entries added while it loops; it does not, and
// Latecomer stays unbuilt.
zCMetaClass* QueueTheLatecomerThenBuildTrucks() {
  zCMetaClassLister::Get().QueueTypeGetter(&Latecomer::GetStaticMetaClass);
  return Truck::GetStaticMetaClass();
}

// Every test starts from here, with a new registry and nothing recorded yet.
void AnnounceTheTestProgram() {
  g_vsConstructed.clear();
  g_bGroupAlwaysEmpty = true;
  zAnnounceBuiltinMetaTypes();
  static const zSMetaTypeAnnouncement kRows[] = {
      Z_META_ANNOUNCE(FireTruck),  // before its parents: they are built first all the same
      Z_META_ANNOUNCE(Vehicle),
      {&QueueTheLatecomerThenBuildTrucks, nullptr},
      Z_META_ANNOUNCE(Vehicle),  // announced twice, built once
      Z_META_ANNOUNCE(Counted),
      Z_META_ANNOUNCE(Van),
  };
  zAnnounceMetaTypes(kRows);
}

// A visitor for ForEachDerived: userData is the vector that takes the names, and returning true
// ends the walk. Truck's name is stored before that, so it is the last one in the list.
bool StopAtTruck(void* userData, zCMetaClass* meta) {
  static_cast<std::vector<std::string>*>(userData)->push_back(meta->GetName().GetText());
  return meta->GetName().Equals("Truck"_zl);
}

}  // namespace

TEST(zCMetaClassLister, TheFirstPhaseBuildsTheAnnouncedTypesParentsFirstAndOnce) {
  AnnounceTheTestProgram();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Announcing puts a pending marker in the cached pointer, which differs both from null and from
  // a built class.
  EXPECT_EQ(FireTruck::GetCachedMetaClass(), zMetaClassPending());
  EXPECT_EQ(zTBasicType<zEBasicTypeId::zFloat>::s_pMetaClass, zMetaClassPending());
  EXPECT_EQ(g_pVoidMetaClass, zMetaClassPending());
  EXPECT_EQ(Truck::GetCachedMetaClass(), nullptr) << "never announced";
  EXPECT_EQ(lister.GetClasses().GetCount(), 0u) << "announcing builds nothing";

  lister.InitializeRegisteredMetaClasses();

  // The order is that of the announcements, except that a missing parent is built just before its
  // child. FireTruck is announced first, so zISerializable, Vehicle and Truck come ahead of it,
  // and the later rows for Vehicle and Truck add nothing.
  const char* expected[] = {"void",   "zCNullClass", "zDouble", "zFloat", "zInt8",  "zUInt8",        "zInt16",
                            "zUInt16", "zInt",       "zUInt",   "zInt64", "zUInt64", "zBool",        "zChar",
                            "zCharW", "zSz",         "zSzW",    "zPtr",   "zTimeT", "zISerializable", "Vehicle",
                            "Truck",  "FireTruck",   "Counted", "Van"};
  const auto& classes = lister.GetClasses();
  ASSERT_EQ(classes.GetCount(), std::size(expected));
  for (zUInt i = 0; i < classes.GetCount(); ++i) {
    EXPECT_TRUE(classes[i]->GetName().Equals(zCStringView::FromSz(expected[i]))) << i << ": " << classes[i]->GetName().GetText();
    EXPECT_TRUE(classes[i]->HasFlags(zMETA_DEFAULTS)) << "every built class has its defaults";
  }
  // Index 22 follows from the list: void and the null class take 0 and 1, the basic types 2 to 18,
  // zISerializable 19, Vehicle 20 and Truck 21.
  EXPECT_EQ(FireTruck::GetCachedMetaClass(), classes[22]);
  EXPECT_EQ(g_pVoidMetaClass, classes[0]);
  EXPECT_EQ(zTBasicType<zEBasicTypeId::zFloat>::s_pMetaClass, classes[3]);
  EXPECT_EQ(Latecomer::GetCachedMetaClass(), nullptr) << "a getter queued during the phase waits";
  // The first phase leaves the queue filled: the six rows of the test and the queued Latecomer
  // make 7, while void, the null class and the 17 basic types make 19. Vehicle counts twice, since
  // repeated entries are not merged.
  EXPECT_EQ(lister.GetPendingGetters().GetCount(), 7u + 19u);
}

TEST(zCMetaClassLister, TheSecondPhaseRunsEachOwnStaticConstructorOnceThenReleasesTheQueues) {
  AnnounceTheTestProgram();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  lister.InitializeRegisteredMetaClasses();
  // The two arrays run in parallel: entry i is the static constructor of class i, or null. The
  // indexes below are those of the expected list in the previous test.
  EXPECT_EQ(lister.GetStaticConstructors().GetCount(), lister.GetClasses().GetCount());
  EXPECT_EQ(lister.GetStaticConstructor(0), nullptr) << "void has none";
  EXPECT_EQ(lister.GetStaticConstructor(19), &zISerializable::StaticConstructor) << "an empty one of its own is kept";
  EXPECT_EQ(lister.GetStaticConstructor(21), nullptr) << "Truck inherits Vehicle's";
  EXPECT_EQ(lister.GetStaticConstructor(24), nullptr) << "Van names the shared empty one";

  lister.InvokeStaticConstructors();
  // Truck and Van are built but absent here. Had Vehicle's constructor run for them too, their
  // names would appear, because Record takes the name from the metaclass it is given.
  EXPECT_EQ(g_vsConstructed, (std::vector<std::string>{"Vehicle", "FireTruck"})) << "parents first; none for Truck or Van";
  EXPECT_TRUE(g_bGroupAlwaysEmpty) << "each static constructor starts with an empty group";
  EXPECT_TRUE(zCurrentMemberGroup().IsEmpty());
  // A capacity of 0 means that the storage was given back, which a count of 0 alone would not
  // show.
  EXPECT_EQ(lister.GetPendingGetters().GetCapacity(), 0u);
  EXPECT_EQ(lister.GetStaticConstructors().GetCapacity(), 0u);
  EXPECT_TRUE(FireTruck::GetStaticMetaClass()->GetIcon().Equals("@ui\\vehicle.png"_zl)) << "icons propagate after the constructors";

  lister.InvokeStaticConstructors();
  // Builds the class after the second phase is over. It is registered and can be found, but its
  // static constructor is not run by the next call.
  Latecomer::GetStaticMetaClass();
  lister.InvokeStaticConstructors();
  EXPECT_EQ(g_vsConstructed.size(), 2u) << "never twice, and never for a class built afterwards";
  EXPECT_EQ(lister.GetStaticConstructors().GetCapacity(), 0u);
  EXPECT_EQ(lister.FindById(Latecomer::GetStaticClassId()), Latecomer::GetStaticMetaClass());
}

TEST(zCMetaClassLister, LookupsAnswerTheFirstMatchInRegistrationOrder) {
  AnnounceTheTestProgram();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  lister.InitializeRegisteredMetaClasses();
  zCMetaClass* vehicle = Vehicle::GetStaticMetaClass();

  // The flag asks for an exact match of case: without it firetruck finds FireTruck, with it the
  // lookup gives null. The whole name must match either way, as the cut FireTruc shows.
  EXPECT_EQ(lister.FindByName("firetruck"_zl, false), FireTruck::GetStaticMetaClass());
  EXPECT_EQ(lister.FindByName("firetruck"_zl, true), nullptr);
  EXPECT_EQ(lister.FindByName("FireTruck"_zl, true), FireTruck::GetStaticMetaClass());
  EXPECT_EQ(lister.FindByName("FireTruc"_zl, false), nullptr);

  // A second class with Vehicle's id. Registering it is allowed, and lookups by id or key go on
  // answering the one registered first.
  zCMetaClass* twin = zCreateMetaClass();
  twin->SetId(Vehicle::GetStaticClassId());
  lister.Register(twin, nullptr);
  EXPECT_EQ(lister.FindById(Vehicle::GetStaticClassId()), vehicle) << "the first of two classes sharing an id";
  zSMetaTypeKey key;
  key.Append(Vehicle::GetStaticClassId(), false);
  EXPECT_EQ(lister.FindByKey(key), vehicle);
  // The key now has a second part after the id, so it no longer describes the plain class and
  // matches nothing.
  key.Append(zMETA_KEY_POINTER, false);
  EXPECT_EQ(lister.FindByKey(key), nullptr);
  EXPECT_TRUE(lister.IsRegistered(twin));

  zCTArray<zCMetaClass*> derived;
  lister.GetDerivedClasses(vehicle, derived);
  ASSERT_EQ(derived.GetCount(), 3u) << "grandchildren included, the base left out";
  EXPECT_EQ(derived[0], Truck::GetStaticMetaClass());
  EXPECT_EQ(derived[1], FireTruck::GetStaticMetaClass());
  EXPECT_EQ(derived[2], Van::GetStaticMetaClass());

  std::vector<std::string> visited;
  // Vehicle and Truck are visited in registration order. FireTruck and Van come later and are not
  // reached, because the visitor returned true at Truck.
  lister.ForEachDerived(zISerializable::GetStaticMetaClass(), &StopAtTruck, &visited);
  EXPECT_EQ(visited, (std::vector<std::string>{"Vehicle", "Truck"})) << "stops at the first true";
  visited.clear();
  zForEachDerivedMetaClass(zISerializable::GetStaticMetaClass(), zSMetaClassVisitor(&visited, &StopAtTruck));
  EXPECT_EQ(visited, (std::vector<std::string>{"Vehicle", "Truck"})) << "the free form walks the registry the same way";
  zCTArray<zCMetaClass*> derivedFree;
  zGetDerivedMetaClasses(vehicle, derivedFree);
  EXPECT_EQ(derivedFree.GetCount(), 3u);

  // Emptied so that the three classes found earlier cannot be mistaken for results of the next
  // query.
  derived.Clear();
  // Direct children only: FireTruck, whose parent is Truck, is missing although GetDerivedClasses
  // listed it.
  lister.GetChildClasses(vehicle, derived);
  ASSERT_EQ(derived.GetCount(), 2u);
  EXPECT_EQ(derived[0], Truck::GetStaticMetaClass());
  EXPECT_EQ(derived[1], Van::GetStaticMetaClass());
}

TEST(zCMetaClassLister, TeardownDestroysEveryClassAndLeavesEveryLookupEmpty) {
  AnnounceTheTestProgram();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  lister.InitializeRegisteredMetaClasses();
  lister.InvokeStaticConstructors();
  zCMetaClass* fireTruck = FireTruck::GetStaticMetaClass();
  // Gives the class a field and an attribute, so the teardown also meets a class that is not bare.
  fireTruck->AddField(new zCMetaField());
  fireTruck->SetAttribute(zMETA_ATTR_HELP, "Puts fires out"_zl);

  lister.DestroyAll();
  EXPECT_TRUE(lister.IsDestroyed());
  EXPECT_EQ(lister.GetClasses().GetCount(), 0u);
  EXPECT_EQ(lister.FindById(FireTruck::GetStaticClassId()), nullptr);
  EXPECT_EQ(lister.FindByName("FireTruck"_zl, true), nullptr);
  EXPECT_EQ(FireTruck::GetCachedMetaClass(), nullptr) << "no cached pointer is left dangling";
  EXPECT_EQ(g_pVoidMetaClass, nullptr);
  // The getter must not take the cleared pointer for a class that has not been built yet and make
  // a new one; once the registry is destroyed it answers null.
  EXPECT_EQ(FireTruck::GetStaticMetaClass(), nullptr) << "nothing is built after the teardown";
  EXPECT_EQ(zGetBasicMetaClass<zEBasicTypeId::zInt>(), nullptr);
  EXPECT_EQ(zGetVoidMetaClass(), nullptr);
  // A metaclass can still be made by hand at this point, but Register ignores it. The same object
  // is registered after the reset, so the refusal has to leave it intact.
  zCMetaClass* late = zCreateMetaClass();
  lister.Register(late, nullptr);
  EXPECT_EQ(lister.GetClasses().GetCount(), 0u) << "the destroyed registry takes nothing in";

  // The reset works in place and returns the same object, so the reference held since the start of
  // the test stays usable.
  EXPECT_EQ(&lister.ResetObject(), &lister);
  EXPECT_FALSE(lister.IsDestroyed());
  lister.Register(late, nullptr);
  EXPECT_TRUE(lister.IsRegistered(late)) << "a reset registry takes classes in again";
  lister.DestroyAll();
}

TEST(zCMetaClassLister, TheInitTermsRunThePhasesInPriorityOrder) {
  AnnounceTheTestProgram();
  // The start-up installs the icon accessor; the guard puts back what was there before.
  const zCTestHook icons(&zSetIconUserDataApi, &zGetIconUserDataApi, zGetIconUserDataApi());
  // The accessor goes in first because the static constructors, run by the third call, are what
  // set the icons. Passing false undoes the steps, the constructors before the registry.
  zInitTermIconUserDataApi(true);
  zInitTermMetaClassLister(true);
  zInitTermMetaStaticConstructors(true);
  EXPECT_EQ(g_vsConstructed.size(), 2u);
  // With the accessor installed, the icon is stored as an attribute on FireTruck itself, although
  // Vehicle was the class that set it.
  EXPECT_NE(FireTruck::GetStaticMetaClass()->FindOwnAttribute(zMETA_ATTR_ICON), nullptr) << "icons went through the accessor";
  zInitTermMetaStaticConstructors(false);
  zInitTermMetaClassLister(false);
  EXPECT_TRUE(zCMetaClassLister::Get().IsDestroyed());
}

// ---------------------------------------------------------------------------------------------------
// Edge cases of the glue's small routines: the cached accessors, the native getters and the counted
// handles and arrays that the reflected classes embed.

namespace {

struct Counter : zCRefCounted {};

// Has to run where nothing has touched the registry yet, since it expects zInt to be the only
// class in it. A failed ASSERT leaves just this function, not the test that calls it.
void ANativeGetterCalledFirstMakesTheRegistryThenItsClass() {
  zCMetaClass* meta = zGetBasicMetaClass<zEBasicTypeId::zInt>();
  const zCMetaClassLister& lister = zCMetaClassLister::Get();
  ASSERT_TRUE(zIsBuiltMetaClass(meta));
  ASSERT_EQ(lister.GetClasses().GetCount(), 1u);
  EXPECT_EQ(lister.GetClasses()[0], meta);
  ASSERT_EQ(lister.GetStaticConstructors().GetCount(), 1u) << "the parallel array grew with it";
  EXPECT_EQ(lister.GetStaticConstructor(0), nullptr);
  EXPECT_EQ(lister.FindById(zUInt32(zEBasicTypeId::zInt)), meta);
}

void ACachedAccessorIsPendingUntilTheFirstPhaseAndBuildsNothing() {
  zAnnounceBuiltinMetaTypes();
  // Only Truck is announced, so Vehicle can be built solely because Truck needs its parent.
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(Truck)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  EXPECT_EQ(Truck::GetCachedMetaClass(), zMetaClassPending());
  EXPECT_EQ(zCNullClass::GetCachedMetaClass(), zMetaClassPending());
  EXPECT_EQ(lister.GetClasses().GetCount(), 0u) << "reading a cached pointer builds nothing";
  lister.InitializeRegisteredMetaClasses();
  EXPECT_EQ(Truck::GetCachedMetaClass(), lister.FindById(Truck::GetStaticClassId()));
  EXPECT_EQ(Vehicle::GetCachedMetaClass(), lister.FindById(Vehicle::GetStaticClassId())) << "built as the parent";
  EXPECT_EQ(zCNullClass::GetCachedMetaClass(), lister.FindById(zCNullClass::kClassId));
}

void ReleasingAnEmptyHandleChangesNoCount() {
  Counter held;
  zCTRefPtr<Counter> other(&held);
  zCTRefPtr<Counter> empty;
  empty.Release();
  // This kind of handle carries a number beside its pointer. Built from 7 alone it has no object,
  // and releasing it leaves the 7 in place.
  zCTRef<Counter> emptyWithWord(7);
  emptyWithWord.Release();
  EXPECT_TRUE(empty.IsEmpty());
  EXPECT_TRUE(emptyWithWord.IsEmpty());
  EXPECT_EQ(emptyWithWord.GetWord(), 7u);
  // The single use is the one held by other; releasing the two empty handles must not lower it.
  EXPECT_EQ(held.GetUseCount(), 1u);
}

void AHandleAssignedToItselfKeepsTheCount() {
  Counter target;
  zCTRefPtr<Counter> handle(&target);
  // Assigning through a second name for the same handle is a true self-assignment. If the old
  // target were let go before the new one was taken, the count would pass through 0 on the way.
  zCTRefPtr<Counter>& same = handle;
  handle = same;
  EXPECT_EQ(target.GetUseCount(), 1u);
  // The same case by raw pointer: the handle is given the object it already holds, and the count
  // stays 1.
  handle = handle.Get();
  EXPECT_EQ(target.GetUseCount(), 1u);
  zCTRef<Counter> withWord(&target, 3);
  zCTRef<Counter>& sameWithWord = withWord;
  withWord = sameWithWord;
  // One use from handle and one from withWord; the release further down brings it back to 1.
  EXPECT_EQ(target.GetUseCount(), 2u);
  EXPECT_EQ(withWord.Get(), &target);
  EXPECT_EQ(withWord.GetWord(), 3u);
  withWord.Release();
  EXPECT_EQ(target.GetUseCount(), 1u);
}

void ClearingAnArrayWithoutCapacityTouchesNothing() {
  // The baseline for the last check: both arrays must leave the heap with as many bytes in use as
  // before.
  const zSize inUse = zheap::Stats().inUseBytes;
  zCTArray<zCString> strings;
  strings.Clear();
  EXPECT_EQ(strings.GetItems(), nullptr);
  EXPECT_EQ(strings.GetCount(), 0u);
  EXPECT_EQ(strings.GetCapacity(), 0u);
  zCTArray<int> released;
  released.Append(1);
  // Clear gives the storage back as well as the elements, so the second call works on a null
  // pointer and must free nothing.
  released.Clear();
  released.Clear();
  EXPECT_EQ(released.GetItems(), nullptr) << "a second release finds nothing to free";
  EXPECT_EQ(zheap::Stats().inUseBytes, inUse);
}

}  // namespace

TEST(zReflectionGlue, EdgeCasesOfTheAccessorsGettersHandlesAndArrays) {
  const struct {
    const char* what;
    void (*check)();
  } cases[] = {
      // First: its fresh process runs this test up to that row, so nothing may come before it.
      {"a native getter called before anything else", [] { zRunInAFreshProcess(&ANativeGetterCalledFirstMakesTheRegistryThenItsClass); }},
      {"a cached accessor before and after the first phase", &ACachedAccessorIsPendingUntilTheFirstPhaseAndBuildsNothing},
      {"releasing an empty handle", &ReleasingAnEmptyHandleChangesNoCount},
      {"assigning a handle to itself", &AHandleAssignedToItselfKeepsTheCount},
      {"clearing an array of capacity 0", &ClearingAnArrayWithoutCapacityTouchesNothing},
  };
  // The checks return nothing and report failures themselves; the trace adds the row's text to
  // each message, so the failing case can be told apart.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.check();
  }
}

TEST(zCMetaClassLister, TheGluesOlderNamesQueueAGetterAndTearTheRegistryDown) {
  g_vsConstructed.clear();
  zAnnounceBuiltinMetaTypes();
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  // Queues the getter and returns the pending marker instead of a class. Since this happens before
  // the first phase, Latecomer is built by it, unlike when it was queued from inside the phase.
  EXPECT_EQ(lister.AddPending(&Latecomer::GetStaticMetaClass), zMetaClassPending());
  EXPECT_EQ(lister.FindById(Latecomer::GetStaticClassId()), nullptr) << "queued, not built yet";
  lister.InitializeRegisteredMetaClasses();
  zCMetaClass* latecomer = lister.FindById(Latecomer::GetStaticClassId());
  ASSERT_NE(latecomer, nullptr);
  EXPECT_EQ(Latecomer::GetCachedMetaClass(), latecomer);

  // The registry exists at this point, so the effect is the same as that of DestroyAll: lookups
  // find nothing and the cached pointer goes back to null.
  lister.DestroyIfCreated();
  EXPECT_TRUE(lister.IsDestroyed());
  EXPECT_EQ(lister.FindById(Latecomer::GetStaticClassId()), nullptr);
  EXPECT_EQ(Latecomer::GetCachedMetaClass(), nullptr);
  lister.ResetObject();
}
