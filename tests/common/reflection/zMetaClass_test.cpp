/*
 * Checks the reflection metadata: the class tree, object lifetimes in raw memory, attributes,
 * icons, members, aspects, adapters, type keys and the list of types. Tests take the shared meta
 * classes of Shape, Square, Counted and others through GetStaticMetaClass, or build a private one
 * with zCreateMetaClass and delete it at the end. Several tests add attributes, members or
 * adapters to the shared classes and then expect exact counts, so a test depends on starting
 * without leftovers from another. Live-object counters, a log capture and a counting icon stub
 * make visible the effects that return values do not show.
 */
#include "common/reflection/zMetaClass.h"
#include "common/reflection/zMetaClassLister.h"
#include "common/reflection/zMetaTypedMembers.h"

#include "common/reflection/zReflectTestClasses.h"
#include "common/core/zLogCapture.h"
#include "zTestHook.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ztest;

namespace {

// An adapter implementing a made-up interface, told apart by its number.
class TestAdapter : public zCMetaAdapter {
 public:
  TestAdapter(zCMetaClass* interfaceClass, int number) : m_pInterfaceClass(interfaceClass), m_iNumber(number) {}
  // The number doubles as the interface object, so the returned pointer is good only as long as
  // the adapter lives.
  void* GetInterface() override { return &m_iNumber; }
  // FindAdapter is asked for an interface class, and this answer is what tells the adapters of two
  // interfaces apart in the tests below.
  zCMetaClass* GetInterfaceMetaClass() const override { return m_pInterfaceClass; }
  zCMetaClass* m_pInterfaceClass;
  int m_iNumber;
};

}  // namespace

// The tree used here is zISerializable, then Shape, then Circle and Polygon side by side, with
// Square under Polygon. Counted stands alone as the root of a second tree.
TEST(zCMetaClass, TheClassTreeAnswersKindSameCommonBaseAndRoot) {
  zCMetaClass* root = zISerializable::GetStaticMetaClass();
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  // Circle is requested before Polygon, and the sibling checks further down expect that same order
  // under Shape. Keep the two in step when reordering these lines.
  zCMetaClass* circle = Circle::GetStaticMetaClass();
  zCMetaClass* polygon = Polygon::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  zCMetaClass* counted = Counted::GetStaticMetaClass();

  // The pairs are tested in both directions where it matters: square is a kind of polygon, but
  // polygon is no kind of square. A class counts as a kind of itself, which is the one case where
  // both answers are true.
  struct Case {
    zCMetaClass* meta;
    zCMetaClass* base;
    bool kind;
    bool same;
  } cases[] = {
      {square, square, true, true},    {square, polygon, true, false}, {square, root, true, false},
      {square, circle, false, false},  {polygon, square, false, false}, {circle, counted, false, false},
      {counted, counted, true, true},  {root, shape, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.meta->IsKindOf(c.base), c.kind) << c.meta->GetName().GetText() << " of " << c.base->GetName().GetText();
    EXPECT_EQ(c.meta->IsSame(c.base), c.same) << c.meta->GetName().GetText() << " is " << c.base->GetName().GetText();
  }

  EXPECT_EQ(zCMetaClass::GetCommonBase(circle, polygon), shape) << "siblings meet at their parent";
  // The two classes sit at different depths, Square three steps below the root and Circle two, so
  // a walk that climbs both sides in lockstep would miss Shape. The swapped call shows that
  // argument order has no influence.
  EXPECT_EQ(zCMetaClass::GetCommonBase(square, circle), shape);
  EXPECT_EQ(zCMetaClass::GetCommonBase(circle, square), shape);
  EXPECT_EQ(zCMetaClass::GetCommonBase(shape, square), shape);
  EXPECT_EQ(zCMetaClass::GetCommonBase(circle, counted), nullptr) << "two trees never meet";
  EXPECT_EQ(zCMetaClass::GetRoot(square), root);
  EXPECT_EQ(zCMetaClass::GetRoot(counted), counted);
  EXPECT_EQ(counted->GetParent(), nullptr) << "a root is not linked under the null class";
  EXPECT_EQ(zCNullClass::GetStaticMetaClass()->GetChildren().m_uCount, 0u);

  // The count is two, not three, because the list holds direct children and Square hangs under
  // Polygon.
  const zSMetaChildList& children = shape->GetChildren();
  EXPECT_EQ(children.m_uCount, 2u);
  EXPECT_EQ(children.m_pFirst, circle) << "children stand in the order they were linked";
  EXPECT_EQ(children.m_pLast, polygon);
  EXPECT_EQ(circle->GetNextSibling(), polygon);
  EXPECT_EQ(polygon->GetPreviousSibling(), circle);
  EXPECT_EQ(circle->GetPreviousSibling(), nullptr);

  Square object;
  // The question is put to the root class on purpose: the answer has to come from the object, not
  // from the meta class that was asked.
  EXPECT_EQ(root->GetDynamicClass(&object), square) << "an instance answers its most derived class";
  EXPECT_EQ(counted->GetDynamicClass(&object), counted) << "a class without a virtual getter answers itself";
}

TEST(zCMetaClass, AFreshMetaClassIsVersionOneWithoutSizeAndRegistrationFillsIt) {
  zCMetaClass* fresh = zCreateMetaClass();
  EXPECT_EQ(fresh->GetVersion().m_u16Major, 1);
  EXPECT_EQ(fresh->GetVersion().m_u16Minor, 0);
  EXPECT_EQ(fresh->GetSize(), 0u);
  EXPECT_EQ(fresh->GetAlignment(), 0u);
  // The whole flag word is compared here, so an extra bit set by default would fail the test. The
  // checks on Square and Shape below mask out two bits and leave the rest open.
  EXPECT_EQ(fresh->GetFlags(), zMETA_TYPE);
  EXPECT_EQ(fresh->GetKind(), zMETA_KIND_CLASS);
  delete fresh;

  zCMetaClass* square = Square::GetStaticMetaClass();
  EXPECT_TRUE(square->GetName().Equals("Square"_zl));
  // Both sides are character pointers, so this compares addresses and not text. An equal copy
  // elsewhere in memory would fail.
  EXPECT_EQ(square->GetName().GetText(), Square::GetStaticClassInfo().GetText()) << "the class name is the literal, never copied";
  EXPECT_EQ(square->GetId(), 0x7E570004u);
  EXPECT_EQ(square->GetSize(), sizeof(Square));
  EXPECT_EQ(square->GetAlignment(), alignof(Square));
  EXPECT_EQ(square->GetFlags() & (zMETA_NATIVE | zMETA_ABSTRACT), 0u) << "a concrete class";
  EXPECT_EQ(Shape::GetStaticMetaClass()->GetFlags() & (zMETA_NATIVE | zMETA_ABSTRACT), zMETA_ABSTRACT);
  EXPECT_TRUE(Square::GetStaticClassInfo().IsNotOwned());
  EXPECT_EQ(Square::GetStaticClassInfo().GetCapacity(), 0u);

  // A plain class contributes a single code, its own id, with no const bit. Pointers and
  // references put further codes in front, as the zSMetaTypeKey test shows.
  zSMetaTypeKey key;
  square->AppendTypeKey(key);
  EXPECT_EQ(key.m_u8Count, 1);
  EXPECT_EQ(key.m_auCodes[0], 0x7E570004u);
  EXPECT_EQ(key.m_u16ConstMask, 0);

  Square object;
  EXPECT_EQ(object.GetMetaClass(), square);
  EXPECT_EQ(object.GetClassId(), 0x7E570004u);
  EXPECT_EQ(Square::GetStaticMetaClass(), square) << "a second call builds nothing";
}

TEST(zCMetaClass, InstancesAreBuiltCopiedAndDestroyedInRawMemory) {
  zCMetaClass* counted = Counted::GetStaticMetaClass();
  // Memory and object lifetime are separate steps: Alloc, then Construct or CopyConstruct, then
  // Destroy, then Free. Destroy runs the destructor but leaves the memory, so leaving out either
  // of the last two would leak or unbalance the counter.
  void* a = counted->Alloc();
  ASSERT_EQ(counted->Construct(a), a);
  // The value is changed before copying so that a copy can be told from a freshly constructed
  // object.
  static_cast<Counted*>(a)->m_iValue = 8;
  void* b = counted->Alloc();
  ASSERT_EQ(counted->CopyConstruct(b, a), b);
  EXPECT_EQ(static_cast<Counted*>(b)->m_iValue, 8);
  EXPECT_EQ(g_iLiveCounted, 2);
  counted->Destroy(a);
  counted->Destroy(b);
  counted->Free(a);
  counted->Free(b);
  EXPECT_EQ(g_iLiveCounted, 0) << "constructions and destructions balance";

  // A holder of a base class copies and destroys the most derived object.
  Square original;
  original.m_dSide = 7.5;
  zCMetaClass* dynamic = Shape::GetStaticMetaClass()->GetDynamicClass(&original);
  ASSERT_EQ(dynamic, Square::GetStaticMetaClass());
  // Allocation goes through the dynamic class, because the block must have the size and alignment
  // of a Square and not those of the Shape the object was reached through.
  void* copy = dynamic->CopyConstruct(dynamic->Alloc(), &original);
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(static_cast<Square*>(copy)->m_dSide, 7.5);
  // The count covers the original on the stack and the copy, so it is 2 here and 1 once the copy
  // is destroyed.
  EXPECT_EQ(g_iLiveShapes, 2);
  Shape::GetStaticMetaClass()->Destroy(copy);
  EXPECT_EQ(g_iLiveShapes, 1) << "destroying through the base runs the derived destructor";
  // Destroy was called on Shape, but the memory goes back through the class that allocated it.
  dynamic->Free(copy);
}

TEST(zCMetaClass, RefusedOperationsAnswerFailureWithoutRunningAnything) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* sealed = Sealed::GetStaticMetaClass();
  zCMetaClass* bare = zCreateMetaClass();  // no callbacks at all
  // Size and alignment match zUInt64, so plain integers can serve as instances further down.
  bare->SetSizeAlign(8, 8);

  void* memory = shape->Alloc();
  EXPECT_EQ(shape->Construct(memory), nullptr) << "an abstract class is never built";
  shape->Free(memory);
  EXPECT_EQ(g_iLiveShapes, 0);

  // An abstract class whose construct callback was set anyway is still refused by its flag.
  zCMetaClass* forced = zCreateMetaClass();
  forced->SetSizeAlign(sizeof(Circle), alignof(Circle));
  // The callback is borrowed from Circle, which can be built, so the null result below can only
  // come from the abstract flag. The live counter confirms that the callback did not run.
  forced->SetCallbacks(Circle::GetStaticMetaClass()->m_pfnConstruct, nullptr, nullptr, nullptr);
  forced->SetFlags(zMETA_ABSTRACT, 0);
  memory = forced->Alloc();
  EXPECT_EQ(forced->Construct(memory), nullptr);
  EXPECT_EQ(g_iLiveShapes, 0);
  forced->Free(memory);
  delete forced;

  // An existing object is needed as a copy source. It is made directly with an argument, since the
  // meta class can build none.
  Sealed value(4);
  memory = sealed->Alloc();
  EXPECT_EQ(sealed->Construct(memory), nullptr) << "no default constructor";
  EXPECT_EQ(sealed->CopyConstruct(memory, &value), nullptr) << "no copy constructor";
  sealed->Free(memory);
  EXPECT_EQ(zNewInstance(*sealed), nullptr);

  // Both integers hold 1, so when Equals answers false it is the missing comparison that decides
  // and not a difference in value.
  zUInt64 x = 1, y = 1;
  EXPECT_EQ(bare->Construct(&x), nullptr);
  EXPECT_EQ(bare->CopyConstruct(&x, &y), nullptr);
  // With no destroy callback the call has to do nothing; x is checked afterwards.
  bare->Destroy(&x);
  EXPECT_FALSE(bare->Equals(&x, &y)) << "a class without a comparison never claims equality";
  // Counted has a working constructor, so it is the null memory alone that causes this refusal.
  EXPECT_EQ(Counted::GetStaticMetaClass()->Construct(nullptr), nullptr);
  EXPECT_EQ(x, 1u);
  delete bare;
}

TEST(zCMetaClass, AssignCallsItsEntryTargetFirstAndAnEmptyEntryRefusesWithALine) {
  zCMetaClass* counted = Counted::GetStaticMetaClass();
  EXPECT_EQ(counted->m_pfnAssign, nullptr) << "registration never sets an assign entry";
  // Integers stand in for Counted objects here. That works because the refusal happens before
  // anything is read or written through the pointers.
  zUInt64 target = 1, source = 2;
  {
    zCLogCapture log;
    counted->Assign(&target, &source);
    EXPECT_EQ(target, 1u) << "the target is left as it was";
    EXPECT_NE(log.Written().find("Assign refused for the type \"Counted\""), std::string::npos) << log.Written();
  }
  zCMetaClass* words = zCreateMetaClass();
  words->SetSizeAlign(8, 8);
  // Multiplying by ten reveals the argument order: from target 1 and source 2 the right order
  // leaves target at 20, while swapped arguments would turn source into 10.
  words->m_pfnAssign = [](void* to, const void* from) { *static_cast<zUInt64*>(to) = *static_cast<const zUInt64*>(from) * 10; };
  words->Assign(&target, &source);
  EXPECT_EQ(target, 20u);
  EXPECT_EQ(source, 2u);
  {
    zCLogCapture log;
    // The entry is set this time, so a null target is a second, separate reason for the refusal.
    words->Assign(nullptr, &source);
    EXPECT_NE(log.Written().find("Assign refused"), std::string::npos);
  }
  delete words;
}

TEST(zCMetaClass, AttributesAreFoundThroughAncestorsAndSetAttributeReplacesTheText) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  // Attributes are looked up in two ways: FindOwnAttribute sees just the class itself, while
  // FindAttribute climbs to the parent when the class has no such key.
  shape->SetAttribute(zMETA_ATTR_HELP, "A shape"_zl);
  shape->SetAttribute(4467238, "*.shp"_zl);

  zCMetaAttribute* help = square->FindAttribute(zMETA_ATTR_HELP);
  ASSERT_NE(help, nullptr) << "declared only on an ancestor";
  EXPECT_TRUE(help->m_sText.Equals("A shape"_zl));
  EXPECT_EQ(square->FindOwnAttribute(zMETA_ATTR_HELP), nullptr);
  EXPECT_EQ(square->FindAttribute(12345), nullptr);

  // Setting the key on Square creates an attribute of its own there, hiding the one on Shape
  // without changing it.
  square->SetAttribute(zMETA_ATTR_HELP, "A square"_zl);
  EXPECT_TRUE(square->FindAttribute(zMETA_ATTR_HELP)->m_sText.Equals("A square"_zl)) << "the nearest class wins";
  shape->SetAttribute(zMETA_ATTR_HELP, "Any shape"_zl);
  EXPECT_EQ(shape->GetAttributes().GetCount(), 2u) << "an existing key's text is replaced, not appended";
  EXPECT_TRUE(shape->FindOwnAttribute(zMETA_ATTR_HELP)->m_sText.Equals("Any shape"_zl));

  // The first removal takes the count from 2 to 1. The second finds no such key and reports false
  // instead of failing.
  EXPECT_TRUE(shape->RemoveAttribute(4467238));
  EXPECT_FALSE(shape->RemoveAttribute(4467238));
  EXPECT_EQ(shape->GetAttributes().GetCount(), 1u);
}

TEST(zCMetaClass, AMembersHelpSetTwiceIsOneAttributeAndNewKeysFollowTheExistingOnes) {
  // The builtin types are announced and initialised before a zUInt32 field is declared on the new
  // class.
  zAnnounceBuiltinMetaTypes();
  zCMetaClassLister::Get().InitializeRegisteredMetaClasses();
  zCMetaClass* meta = zCreateMetaClass();
  zCMetaField* field = zNewMetaField<zUInt32>(meta, 1, "m_uCount"_zl, 0);
  // What the declaration attached itself comes first.
  std::vector<zUInt32> keys;
  // The keys already present are recorded instead of assumed, so the test still holds if a
  // declaration starts to attach more or fewer attributes of its own.
  for (const zCMetaAttribute* attribute : field->GetAttributes()) keys.push_back(attribute->m_uKey);
  field->SetAttribute(zMETA_ATTR_HELP, "first"_zl);
  field->SetAttribute(zMETA_ATTR_HELP, "second"_zl);
  ASSERT_EQ(field->GetAttributes().GetCount(), keys.size() + 1);
  EXPECT_EQ(field->GetAttributes().GetLast()->m_uKey, 14857u);
  EXPECT_TRUE(field->GetAttributes().GetLast()->m_sText.Equals("second"_zl));

  field->SetAttribute(4467238, "*.cnt"_zl);
  field->SetAttribute(4467239, "count"_zl);
  field->SetAttribute(zMETA_ATTR_HELP, "third"_zl);
  // The third help text was set after the two new keys, yet help is still expected ahead of them:
  // a replacement keeps its position. Removing and appending again would give 4467238, 4467239,
  // 14857.
  keys.insert(keys.end(), {14857u, 4467238u, 4467239u});
  std::vector<zUInt32> now;
  for (const zCMetaAttribute* attribute : field->GetAttributes()) now.push_back(attribute->m_uKey);
  EXPECT_EQ(now, keys) << "appended in order, replaced in place";
  EXPECT_TRUE(field->FindOwnAttribute(zMETA_ATTR_HELP)->m_sText.Equals("third"_zl));
  delete meta;
}

// Stands for the images a renderer makes for an icon record; counts what the record asks of it.
struct zSCountingIconTextures final : zIMetaIconTextures {
  // The counters belong to the test and are reached by pointer, because the destruction count is
  // read after the object itself is gone.
  int* releases;
  int* destroyed;
  zSCountingIconTextures(int* r, int* d) : releases(r), destroyed(d) {}
  ~zSCountingIconTextures() override { ++*destroyed; }
  // Releasing leaves the object alive, so it can be released repeatedly but is destroyed once.
  void Release() override { ++*releases; }
};

TEST(zCMetaIconUserData, IconRecordsAreKeptInTheRegistryAndLetGoOfTheirImagesOnANewPathOrARelease) {
  // The hook is handed the accessor already in place. The test itself then switches the accessor,
  // first to null and then to the default one.
  const zCTestHook icons(&zSetIconUserDataApi, &zGetIconUserDataApi, zGetIconUserDataApi());
  zSetIconUserDataApi(nullptr);
  zCMetaClass* meta = zCreateMetaClass();
  meta->SetIcon("ui\\a.png"_zl);
  EXPECT_NE(meta->FindOwnAttribute(zMETA_ATTR_ICON_PATH), nullptr) << "without the accessor: a text attribute";
  EXPECT_EQ(meta->FindOwnAttribute(zMETA_ATTR_ICON), nullptr);

  zSetIconUserDataApi(&zGetDefaultIconUserDataApi());
  meta->SetIcon("ui\\a.png"_zl);
  // The cast gives null both when the attribute is missing and when it is a plain text attribute,
  // so the next check covers both.
  auto* record = dynamic_cast<zCMetaIconUserData*>(meta->FindOwnAttribute(zMETA_ATTR_ICON));
  ASSERT_NE(record, nullptr) << "with the accessor: an icon record";

  int releases = 0, destroyed = 0;
  // The record takes over the new object: nothing here deletes it, and the test expects it to be
  // destroyed together with the class.
  record->SetTextures(new zSCountingIconTextures(&releases, &destroyed));
  meta->SetIcon("ui\\b.png"_zl);
  EXPECT_EQ(dynamic_cast<zCMetaIconUserData*>(meta->FindOwnAttribute(zMETA_ATTR_ICON)), record) << "one record, its path replaced";
  EXPECT_TRUE(meta->GetIcon().Equals("ui\\b.png"_zl));
  EXPECT_EQ(releases, 1) << "the images of the old path let go";
  // Changing the path gave one release and the two walks add one each, which makes 3. A walk
  // therefore does not drop the record from the registry.
  for (int pass = 0; pass < 2; ++pass) zReleaseMetaIconTextures();
  EXPECT_EQ(releases, 3) << "the registry holds the record: every release reaches it";

  delete meta;
  EXPECT_EQ(destroyed, 1) << "the record owns its images";
  // A destroyed record has left the registry: a release walk no longer reaches it.
  zReleaseMetaIconTextures();
  EXPECT_EQ(releases, 3);
}

// Icons behave the same whether they go through the installed accessor or the plain attribute.
class zCMetaClassIcons : public testing::TestWithParam<bool> {};

TEST_P(zCMetaClassIcons, AClassWithoutAnIconShowsItsNearestAncestorsAfterPropagation) {
  // With a false parameter the current accessor is kept, and the key chosen next expects this to
  // mean that none is installed, so icons become text attributes.
  const zCTestHook icons(&zSetIconUserDataApi, &zGetIconUserDataApi,
                         GetParam() ? &zGetDefaultIconUserDataApi() : zGetIconUserDataApi());
  const zUInt32 key = GetParam() ? zMETA_ATTR_ICON : zMETA_ATTR_ICON_PATH;
  zCMetaClass* classes[] = {zISerializable::GetStaticMetaClass(), Shape::GetStaticMetaClass(), Circle::GetStaticMetaClass(),
                            Polygon::GetStaticMetaClass(),        Square::GetStaticMetaClass(), Counted::GetStaticMetaClass()};
  // Defaults have to be set on the classes before propagation. They give Square an icon of its own
  // and the two roots their default aspect, both of which are checked below.
  for (zCMetaClass* meta : classes) meta->InitDefaults();
  EXPECT_TRUE(Square::GetStaticMetaClass()->HasIcon());
  EXPECT_NE(Square::GetStaticMetaClass()->FindOwnAttribute(key), nullptr);

  Polygon::GetStaticMetaClass()->SetIcon("@ui\\polygon.png"_zl);
  // Propagation is started at the two roots only and works its way down. Square already holds a
  // default icon by now, so Polygon's icon must replace that default and not merely fill a gap.
  zISerializable::GetStaticMetaClass()->PropagateIcon();
  Counted::GetStaticMetaClass()->PropagateIcon();

  EXPECT_TRUE(Square::GetStaticMetaClass()->GetIcon().Equals("@ui\\polygon.png"_zl));
  EXPECT_TRUE(Circle::GetStaticMetaClass()->GetIcon().Equals(zMETA_DEFAULT_CLASS_ICON));
  EXPECT_TRUE(Counted::GetStaticMetaClass()->GetIcon().Equals("@ui\\16-file-archive.png"_zl)) << "a tree without icons keeps the default";

  for (zCMetaClass* meta : {zISerializable::GetStaticMetaClass(), Counted::GetStaticMetaClass()}) {
    ASSERT_EQ(meta->GetAspects().GetCount(), 1u);
    EXPECT_TRUE(meta->GetAspects()[0]->GetName().Equals("Default aspect"_zl));
    EXPECT_TRUE(meta->GetAspects()[0]->IsDefault());
    EXPECT_EQ(meta->GetAspects()[0]->GetOwner(), meta);
  }
  EXPECT_EQ(Shape::GetStaticMetaClass()->GetAspects().GetCount(), 0u) << "only roots get an aspect";
  EXPECT_EQ(Square::GetStaticMetaClass()->GetRootAspect(), zISerializable::GetStaticMetaClass()->GetAspects()[0]);
}

// Bool() runs the test twice, with false for the text attribute and true for the icon record.
INSTANTIATE_TEST_SUITE_P(ThroughAccessorOrAttribute, zCMetaClassIcons, testing::Bool());

TEST(zCMetaClass, AllMembersListTheAncestorsFirstEachInDeclarationOrder) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  auto field = [](const char* name) {
    zCMetaField* f = new zCMetaField();
    f->SetName(zCStringView::FromSz(name));
    return f;
  };
  auto property = [](const char* name) {
    zCMetaProperty* p = new zCMetaProperty();
    p->SetName(zCStringView::FromSz(name));
    return p;
  };
  // Fields and properties are mixed on purpose: the collected list must keep the order of the Add
  // calls across both kinds, although GetFields lists the fields separately.
  zCMetaField* x = shape->AddField(field("m_fX"));
  shape->AddProperty(property("GetArea/SetArea"));
  shape->AddField(field("m_fY"));
  square->AddField(field("m_dSide"));
  square->AddProperty(property(""));

  zCTArray<zCMetaMember*> members;
  square->GetAllMembers(members, true);
  const char* expected[] = {"m_fX", "GetArea/SetArea", "m_fY", "m_dSide", "<unnamed meta member>"};
  ASSERT_EQ(members.GetCount(), 5u);
  for (zUInt i = 0; i < 5; ++i) EXPECT_TRUE(members[i]->GetName().Equals(zCStringView::FromSz(expected[i]))) << i;

  members.Clear();
  square->GetAllMembers(members, false);
  EXPECT_EQ(members.GetCount(), 2u);

  // Fields and properties draw from the same counter. If m_fX got -1, the property between them
  // took -2 and m_fY gets -3, two below m_fX. The casts to zInt32 let the ids be compared as
  // negative numbers.
  EXPECT_EQ(zInt32(shape->GetFields()[1]->GetId()), zInt32(x->GetId()) - 2) << "automatic ids count down in the order taken";
  EXPECT_LT(zInt32(x->GetId()), 0);
  EXPECT_EQ(x->GetOwner(), shape);
}

TEST(zCMetaClass, FindAdapterTakesTheNewestMatchingAdapterThenAsksTheParent) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  zCMetaClass* access = Counted::GetStaticMetaClass();  // stands for an access interface
  zCMetaClass* other = Sealed::GetStaticMetaClass();
  zCMetaAspect* aspect = shape->AddAspect(new zCMetaAspect(), "Edit"_zl, 0);

  // Adapters 1 and 2 match on both interface and aspect, so only their age separates them. Adapter
  // 3 differs in its interface.
  shape->AddAdapter(new TestAdapter(access, 1), "First"_zl, aspect, 0);
  shape->AddAdapter(new TestAdapter(access, 2), zEmptyViewA, aspect, 77);
  shape->AddAdapter(new TestAdapter(other, 3), zEmptyViewA, aspect, 0);

  // Zero stands for no adapter, which is unambiguous because the numbers start at 1. The cast
  // relies on TestAdapter being the one kind attached here.
  auto number = [](zCMetaAdapter* adapter) { return adapter ? static_cast<TestAdapter*>(adapter)->m_iNumber : 0; };
  EXPECT_EQ(number(shape->FindAdapter(access, aspect, false)), 2) << "the most recently attached first";
  EXPECT_EQ(number(square->FindAdapter(access, aspect, true)), 2);
  EXPECT_EQ(number(square->FindAdapter(access, aspect, false)), 0);
  EXPECT_EQ(number(shape->FindAdapter(other, aspect, false)), 3);
  // A null aspect is no wildcard: it does not match adapters attached under a real aspect.
  EXPECT_EQ(number(shape->FindAdapter(access, nullptr, false)), 0) << "the aspect must match";

  // The list itself runs from oldest to newest, the reverse of the order of preference in
  // FindAdapter.
  EXPECT_EQ(shape->GetAdapters().m_uCount, 3u);
  EXPECT_TRUE(shape->GetAdapters().m_pFirst->GetName().Equals("First"_zl));
  EXPECT_EQ(shape->GetAdapters().m_pFirst->m_pNext->GetId(), 77u);
  EXPECT_TRUE(shape->GetAdapters().m_pLast->GetName().Equals("<unnamed meta adapter>"_zl));
}

TEST(zSMetaTypeKey, KeysCompareTheirCodesAndTheLowConstBitsButNotTheCount) {
  // Codes are appended from the outside in, so a pointer to Circle is the pointer code followed by
  // the class id, and the const flag goes with the code it is passed with.
  auto key = [](std::initializer_list<std::pair<zUInt32, bool>> codes) {
    zSMetaTypeKey k;
    for (auto [code, isConst] : codes) k.Append(code, isConst);
    return k;
  };
  const zUInt32 t = Circle::GetStaticClassId();
  const zSMetaTypeKey pointer = key({{zMETA_KEY_POINTER, false}, {t, false}});
  const zSMetaTypeKey reference = key({{zMETA_KEY_REFERENCE, true}, {t, false}});
  EXPECT_NE(pointer, reference);
  EXPECT_EQ(reference.m_u16ConstMask, 1);
  EXPECT_EQ(pointer.m_u16ConstMask, 0);
  EXPECT_NE(key({{zMETA_KEY_POINTER, false}, {t, true}}), pointer) << "one const bit differs";

  zSMetaTypeKey counted = pointer;
  counted.m_u8Count = 5;
  EXPECT_EQ(counted, pointer) << "the count is not compared";
  zSMetaTypeKey high = pointer;
  high.m_u16ConstMask = 0x0100;
  EXPECT_EQ(high, pointer) << "const bits 8-15 are not compared";

  zSMetaTypeKey outer;
  outer.Append(zMETA_KEY_POINTER, false);
  // The const bits of the appended key must move along with its codes. The reference had bit 0 set
  // in its own key, but here it is the second code, so copying the mask unshifted would mark the
  // pointer as const.
  outer.AppendKey(reference);
  EXPECT_EQ(outer, key({{zMETA_KEY_POINTER, false}, {zMETA_KEY_REFERENCE, true}, {t, false}}));

  zSMetaTypeKey full;
  // Codes 100 to 111 are offered and the key holds eight, so 100 to 107 stay and 108 to 111 are
  // dropped.
  for (zUInt32 i = 0; i < 12; ++i) full.Append(100 + i, true);
  EXPECT_EQ(full.m_u8Count, 8) << "a ninth code is dropped, not written past the key";
  EXPECT_EQ(full.m_auCodes[7], 107u);
}

TEST(zCMetaClass, ShortTypeNamesForTheEditor) {
  // A trailing * or & is cut first and the rest is then looked up: "zUInt&" becomes "zUInt" and
  // then "int". Names without a short form stay as they are, and "zSzW" shows that the whole name
  // must match, not just its start.
  const char* cases[][2] = {{"zSz", "string"}, {"zInt*", "int"}, {"zUInt&", "int"}, {"zFloat", "float"},
                            {"zBool", "bool"}, {"zCVec3*", "zCVec3"}, {"zSzW", "zSzW"}};
  for (auto& c : cases) {
    zCString text(c[0]);
    zShortTypeName(text);
    EXPECT_TRUE(text.Equals(zCStringView::FromSz(c[1]))) << c[0];
  }
}

TEST(zCMetaType, EveryTypeJoinsTheListOfAllTypesWhileItLives) {
  ASSERT_EQ(zGetMetaTypeList(), nullptr) << "no type is built before the test";
  zCMetaClass* a = zCreateMetaClass();
  zCMetaClass* b = zCreateMetaClass();
  zCMetaClass* c = zCreateMetaClass();
  // The list exists only while at least one type does. This pointer is good until the last delete,
  // after which the test asks for the list again instead of reading through it.
  zSMetaTypeList* list = zGetMetaTypeList();
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->m_uCount, 3u);
  EXPECT_EQ(list->m_pFirst, a);
  EXPECT_EQ(list->m_pLast, c);

  // Removing the middle entry must join its two neighbours in both directions.
  delete b;  // from the middle
  EXPECT_EQ(a->GetNextType(), c);
  EXPECT_EQ(c->GetPreviousType(), a);
  delete a;  // the first
  EXPECT_EQ(list->m_pFirst, c);
  EXPECT_EQ(c->GetPreviousType(), nullptr);
  delete c;  // the last: the list is gone
  EXPECT_EQ(zGetMetaTypeList(), nullptr);
}

TEST(zCMetaType, HasFlagTestsOneFlagByItsBitNumberAndSetIdAndNameSetsBoth) {
  zCMetaClass meta(0x1234, true);
  // The argument is a bit position and not a mask: 1 means 0x02 and 5 means 0x20. Position 40 lies
  // beyond 32 bits and must simply answer false.
  EXPECT_TRUE(meta.HasFlag(1));  // 0x02, a type
  EXPECT_TRUE(meta.HasFlag(5));  // 0x20, native
  EXPECT_FALSE(meta.HasFlag(6));
  EXPECT_FALSE(meta.HasFlag(40));
  meta.SetIdAndName(0x42, "Gadget"_zl);
  EXPECT_EQ(meta.GetId(), 0x42u);
  EXPECT_TRUE(meta.GetName().Equals("Gadget"_zl));
}

namespace {

// The walks compare methods by address, so the overrides need no real behaviour; Invoke just
// reports failure.
class TestMethod : public zCMetaMethod {
 public:
  bool IsConst() const override { return true; }
  bool Invoke(void*, const zCTArray<zCValueHolder>&, zCValueHolder*) const override { return false; }
};

// Matches the callback form of the walks, which pass the context as void*. The vector behind it
// must hold the same T as the walk, since the cast hides a mismatch from the compiler. Results are
// appended, so callers clear the vector between walks.
template <class T>
void Collect(void* out, T* item) {
  static_cast<std::vector<T*>*>(out)->push_back(item);
}

}  // namespace

TEST(zCMetaClass, ReservedMembersStayOutOfTheMemberListsAndAreFoundThroughTheAncestors) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  // A reserved member gets an owner, an id and a fallback name like other members, but it can be
  // reached just through the reserved list and FindReservedMember. FindMember and the member chain
  // do not show it.
  zCMetaMember* reserved = shape->AddReservedMember(new zCMetaField());
  EXPECT_EQ(reserved->GetOwner(), shape);
  EXPECT_TRUE(reserved->GetName().Equals("<unnamed meta member>"_zl));
  ASSERT_EQ(shape->GetReservedMembers().GetCount(), 1u);
  EXPECT_EQ(shape->GetReservedMembers()[0], reserved);
  EXPECT_EQ(square->GetReservedMembers().GetCount(), 0u);
  EXPECT_EQ(square->FindReservedMember(reserved->GetId()), reserved);
  EXPECT_EQ(square->FindReservedMember(reserved->GetId() + 1), nullptr);
  EXPECT_EQ(shape->FindMember(reserved->GetId(), false), nullptr);
  EXPECT_EQ(shape->GetMemberChain(), nullptr);
}

TEST(zCMetaClass, WalksVisitMethodsInOrderAndTheChainNewestFirstThenTheAncestors) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  // Braced initialisers are evaluated from left to right, so element 0 is the method added first.
  zCMetaMethod* shapeMethods[2] = {shape->AddMethod(new TestMethod()), shape->AddMethod(new TestMethod())};
  zCMetaMethod* squareMethod = square->AddMethod(new TestMethod());
  std::vector<zCMetaMethod*> methods;
  square->ForEachMethod(&Collect<zCMetaMethod>, &methods, false);
  EXPECT_EQ(methods, std::vector<zCMetaMethod*>{squareMethod});
  methods.clear();
  square->ForEachMethod(&Collect<zCMetaMethod>, &methods, true);
  EXPECT_EQ(methods, (std::vector<zCMetaMethod*>{squareMethod, shapeMethods[0], shapeMethods[1]}));

  zCMetaMember* x = shape->AddField(new zCMetaField());
  zCMetaMember* y = shape->AddField(new zCMetaField());
  zCMetaMember* side = square->AddField(new zCMetaField());
  std::vector<zCMetaMember*> chain;
  // Square also has a method by now, yet the chain yields the field alone: methods added with
  // AddMethod do not appear in it.
  square->ForEachChainMember(&Collect<zCMetaMember>, &chain, false);
  EXPECT_EQ(chain, std::vector<zCMetaMember*>{side});
  chain.clear();
  // Within a class the chain runs backwards, so y comes before x although x was added first. The
  // method walk above keeps the order of adding.
  square->ForEachChainMember(&Collect<zCMetaMember>, &chain, true);
  EXPECT_EQ(chain, (std::vector<zCMetaMember*>{side, y, x}));
}

TEST(zCMetaClass, AspectsAreCollectedClassFirstAndAdapterAspectsOnceFromTheNewestAdapter) {
  zCMetaClass* shape = Shape::GetStaticMetaClass();
  zCMetaClass* square = Square::GetStaticMetaClass();
  zCMetaClass* access = Counted::GetStaticMetaClass();
  zCMetaAspect* edit = shape->AddAspect(new zCMetaAspect(), "Edit"_zl, 0);
  zCMetaAspect* draw = shape->AddAspect(new zCMetaAspect(), "Draw"_zl, 0);
  zCMetaAspect* pick = square->AddAspect(new zCMetaAspect(), "Pick"_zl, 0);
  zCTArray<zCMetaAspect*> aspects;
  // The class's own aspects come first, followed by those of its parent in the order they were
  // added.
  square->CollectAspects(aspects);
  ASSERT_EQ(aspects.GetCount(), 3u);
  EXPECT_EQ(aspects[0], pick);
  EXPECT_EQ(aspects[1], edit);
  EXPECT_EQ(aspects[2], draw);

  shape->AddAdapter(new TestAdapter(access, 1), zEmptyViewA, edit, 0);
  shape->AddAdapter(new TestAdapter(access, 2), zEmptyViewA, draw, 0);
  shape->AddAdapter(new TestAdapter(access, 3), zEmptyViewA, edit, 0);
  // Square's adapter uses an aspect that belongs to Shape, so draw is reached twice, once from
  // each class.
  square->AddAdapter(new TestAdapter(access, 4), zEmptyViewA, draw, 0);
  aspects.Clear();
  // Square's adapter 4 gives draw. Shape then follows from newest to oldest: 3 gives edit, while 2
  // and 1 repeat draw and edit and are skipped, which leaves two entries from four adapters.
  square->CollectAdapterAspects(aspects);
  ASSERT_EQ(aspects.GetCount(), 2u);
  EXPECT_EQ(aspects[0], draw);
  EXPECT_EQ(aspects[1], edit);
}
