/*
 * Exercises the records that describe a class's members: ids, groups, lookups, field reads and
 * writes, units, adapters, paths and aspects. Hull and Cruiser form a base and derived pair, and
 * DeclareShips attaches their members to metaclasses shared by the whole process. Tests then find
 * a record by id, name or offset and use it on a live ship through a zCValueHolder, which pairs a
 * type with an address. Members added to these metaclasses stay there after a test, so checks of
 * exact ids or counts rest on what was added before.
 */
#include "common/reflection/zMetaMember.h"

#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectTestClasses.h"
#include "common/reflection/zValueHolder.h"

#include <gtest/gtest.h>

using namespace ztest;

namespace {

class Hull : public zISerializable {
  Z_REFLECT_OBJECT(Hull, zISerializable, 0x7E575001, concrete)
 public:
  float m_fArmor = 1.0f;
  // Four different values, so a read shows which element was addressed: index 2 must give 12.
  zInt m_aiSlots[4] = {10, 11, 12, 13};
};

class Cruiser : public Hull {
  Z_REFLECT_OBJECT(Cruiser, Hull, 0x7E575002, concrete)
 public:
  float GetRadius() const { return m_fRadius; }
  void SetRadius(float radius) { m_fRadius = radius; }

  float m_fSpeed = 0.0f;
  zCString m_sName;
  float m_fRadius = 2.0f;
};

// Pending groups across static constructors: the first sets one, the second must not inherit it.
class Grouped {
  Z_REFLECT(Grouped, zCNullClass, 0x7E575003, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) {
    // Left pending in shared state, where the property declaration below picks it up without being
    // handed it.
    zCurrentMemberGroup() = "Settings"_zl;
    Z_META_PROPERTY(meta, Grouped, GetValue, SetValue, 0x100);
  }
  int GetValue() const { return m_iValue; }
  void SetValue(int value) { m_iValue = value; }
  int m_iValue = 0;
};

class Ungrouped {
  Z_REFLECT(Ungrouped, zCNullClass, 0x7E575004, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) { Z_META_FIELD(meta, Ungrouped, m_iValue, 0x101); }
  int m_iValue = 0;
};

// The smallest adapter that can be attached: the interface class passed in supplies the id under
// which FindAdapter finds it.
class TestAdapter : public zCMetaAdapter {
 public:
  explicit TestAdapter(zCMetaClass* interfaceClass) : m_pInterfaceClass(interfaceClass) {}
  void* GetInterface() override { return this; }
  zCMetaClass* GetInterfaceMetaClass() const override { return m_pInterfaceClass; }
  zCMetaClass* m_pInterfaceClass;
};

// Each call attaches the members again, since attaching does not look for an existing id; lookups
// by id then go on finding the first record.
void DeclareShips() {
  zCMetaClass* hull = Hull::GetStaticMetaClass();
  Z_META_FIELD(hull, Hull, m_fArmor, 0x201);
  Z_META_FIELD(hull, Hull, m_aiSlots, 0x202);
  zCMetaClass* cruiser = Cruiser::GetStaticMetaClass();
  Z_META_FIELD(cruiser, Cruiser, m_fSpeed, 0x301);
  // Sits between two fields, so the member listing can show that fields and properties keep one
  // common order.
  Z_META_PROPERTY(cruiser, Cruiser, GetRadius, SetRadius, 0x302);
  Z_META_FIELD(cruiser, Cruiser, m_sName, 0x303);
}

}  // namespace

TEST(zCMetaMember, AutomaticIdsCountDownFromMinusOneAndFixedIdsTakeNothing) {
  zCMetaClass* meta = Hull::GetStaticMetaClass();
  zCMetaField* first = meta->AddField(new zCMetaField());
  zCMetaProperty* second = meta->AddProperty(new zCMetaProperty());
  auto* fixed = new zCMetaField();
  // The id has to be in place before AddField, which numbers a member that has none.
  fixed->SetId(0x1234);
  meta->AddField(fixed);
  zCMetaField* third = meta->AddField(new zCMetaField());

  // Ids are unsigned, so -1 is stored as 0xFFFFFFFF and the cast makes the countdown readable.
  // Fields and properties draw on the same counter.
  EXPECT_EQ(zInt32(first->GetId()), -1);
  EXPECT_EQ(zInt32(second->GetId()), -2) << "the second automatic id is lower by one";
  EXPECT_EQ(fixed->GetId(), 0x1234u);
  EXPECT_EQ(zInt32(third->GetId()), -3) << "a fixed id takes nothing from the counter";

  EXPECT_TRUE(first->GetName().Equals("<unnamed meta member>"_zl));
  EXPECT_TRUE(meta->AddAdapter(new TestAdapter(meta), zEmptyViewA, nullptr, 0)->GetName().Equals("<unnamed meta adapter>"_zl));
  EXPECT_TRUE(meta->AddAspect(new zCMetaAspect(), zEmptyViewA, 0)->GetName().Equals("<unnamed aspect>"_zl));
  EXPECT_EQ(first->GetOwner(), meta);
  EXPECT_TRUE(first->GetIcon().Equals(zMETA_DEFAULT_MEMBER_ICON)) << "members start with the default member icon";
  EXPECT_EQ(first->GetFlags() & (zMETA_TYPE | zMETA_DEFAULTS), zMETA_TYPE | zMETA_DEFAULTS);
  // zMETA_DEFAULTS is in the mask but not in the expected value, which proves that a new property
  // lacks a flag that a new field has.
  EXPECT_EQ(second->GetFlags() & (zMETA_TYPE | zMETA_CALLABLE | zMETA_DEFAULTS), zMETA_TYPE | zMETA_CALLABLE);
}

TEST(zCMetaMember, APropertyDeclaredUnderAGroupKeepsItAndTheNextStaticConstructorStartsWithout) {
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(Grouped), Z_META_ANNOUNCE(Ungrouped)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  lister.InitializeRegisteredMetaClasses();
  lister.InvokeStaticConstructors();

  const zCMetaProperty* property = Grouped::GetStaticMetaClass()->FindPropertyById(0x100, false);
  ASSERT_NE(property, nullptr);
  EXPECT_TRUE(property->GetGroup().Equals("Settings"_zl));
  EXPECT_TRUE(property->GetName().Equals("GetValue/SetValue"_zl));
  const zCMetaField* field = Ungrouped::GetStaticMetaClass()->FindFieldById(0x101, false);
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(field->GetGroup().IsEmpty());
}

TEST(zCMetaMember, LookupsFindAncestorsFieldsAndListMembersRootFirstInDeclarationOrder) {
  DeclareShips();
  zCMetaClass* cruiser = Cruiser::GetStaticMetaClass();
  zCMetaClass* hull = Hull::GetStaticMetaClass();

  Cruiser ship;
  // Measured on a live object, because offsetof is only conditionally supported for a class that
  // is not standard layout, such as this one with data in both base and derived class.
  const zUInt32 armorOffset = zUInt32(reinterpret_cast<zUInt8*>(&ship.m_fArmor) - reinterpret_cast<zUInt8*>(&ship));
  zCMetaField* armor = cruiser->FindFieldByOffset(armorOffset);
  ASSERT_NE(armor, nullptr) << "the byte-offset lookup always walks the ancestors";
  EXPECT_EQ(armor->GetOwner(), hull);
  EXPECT_EQ(cruiser->FindFieldById(0x201, false), nullptr);
  EXPECT_EQ(cruiser->FindFieldById(0x201, true), armor);
  EXPECT_NE(cruiser->FindMember(0x302, false), nullptr);
  EXPECT_EQ(cruiser->FindPropertyByName("GetRadius/SetRadius"_zl, false), cruiser->FindPropertyById(0x302, false));
  EXPECT_EQ(cruiser->FindPropertyByName("getradius/setradius"_zl, false), nullptr);

  zCTArray<zCMetaMember*> members;
  cruiser->GetAllMembers(members, true);
  const char* expected[] = {"m_fArmor", "m_aiSlots", "m_fSpeed", "GetRadius/SetRadius", "m_sName"};
  ASSERT_EQ(members.GetCount(), std::size(expected));
  for (zUInt i = 0; i < members.GetCount(); ++i) EXPECT_TRUE(members[i]->GetName().Equals(zCStringView::FromSz(expected[i]))) << i;

  // A member declared twice is attached twice; the first wins in lookups.
  zCMetaField* twin = Z_META_FIELD(cruiser, Cruiser, m_fSpeed, 0x301);
  EXPECT_NE(cruiser->FindFieldById(0x301, false), twin);
  // Counts Cruiser's own fields only: m_fSpeed, m_sName and the twin, with neither the property
  // nor Hull's two fields.
  EXPECT_EQ(cruiser->GetFields().GetCount(), 3u);
}

TEST(zCMetaField, ValuesAreBorrowedAtTheOffsetAndIndicesStayInsideTheField) {
  DeclareShips();
  Cruiser ship;
  zCMetaField* slots = Hull::GetStaticMetaClass()->FindFieldById(0x202, false);
  ASSERT_NE(slots, nullptr);
  EXPECT_EQ(slots->GetElementCount(&ship), 4);
  EXPECT_EQ(slots->GetType(), zGetBasicMetaClass<zEBasicTypeId::zInt>());

  zCValueHolder holder;
  ASSERT_TRUE(slots->GetValue(&ship, holder, 2));
  EXPECT_EQ(holder.GetInstance(), reinterpret_cast<zUInt8*>(&ship) + slots->GetOffset() + 8) << "element 2 of 4-byte elements";
  // The holder points into the ship, so it may not be used after the ship is gone.
  EXPECT_FALSE(holder.IsOwned());
  EXPECT_EQ(*static_cast<zInt*>(holder.GetInstance()), 12);

  struct Case {
    zUInt32 id;
    zInt index;
    bool answers;
  } cases[] = {{0x202, -1, true}, {0x202, 0, true}, {0x202, 3, true}, {0x202, 4, false},
               {0x202, -2, false}, {0x201, 0, true}, {0x201, 1, false}};
  // Index -1 addresses the field without choosing an element and is accepted for arrays too. A
  // single value also takes 0, as an array of one would, but 1 is past its end, like 4 for the
  // four slots.
  for (const Case& c : cases) {
    zCMetaField* field = Cruiser::GetStaticMetaClass()->FindFieldById(c.id, true);
    EXPECT_EQ(field->GetValue(&ship, holder, c.index), c.answers) << std::hex << c.id << " index " << std::dec << c.index;
    // The holder is shared by the rows, so index 4 is refused while it still carries the address
    // from index 3; the refusal must clear it.
    EXPECT_EQ(holder.GetInstance() != nullptr, c.answers) << "a refused read leaves the holder empty";
  }
}

TEST(zCMetaField, StoresTakeOnlyValuesOfTheFieldsType) {
  DeclareShips();
  Cruiser ship;
  zCMetaClass* cruiser = Cruiser::GetStaticMetaClass();
  zCMetaField* speed = cruiser->FindFieldById(0x301, false);
  zCMetaField* name = cruiser->FindFieldById(0x303, false);
  zCMetaField* slots = cruiser->FindFieldById(0x202, true);

  float fast = 12.5f;
  EXPECT_TRUE(speed->SetValue(&ship, zCValueHolder(zGetBasicMetaClass<zEBasicTypeId::zFloat>(), &fast, false), -1));
  EXPECT_EQ(ship.m_fSpeed, 12.5f);

  zInt seven = 7;
  // The float field refuses this holder and the int slots take it, so the type decides and no
  // conversion is tried.
  zCValueHolder anInt(zGetBasicMetaClass<zEBasicTypeId::zInt>(), &seven, false);
  EXPECT_FALSE(speed->SetValue(&ship, anInt, -1)) << "an int is not stored into a float";
  EXPECT_EQ(ship.m_fSpeed, 12.5f);
  EXPECT_TRUE(slots->SetValue(&ship, anInt, 3));
  EXPECT_FALSE(slots->SetValue(&ship, anInt, 4));
  EXPECT_EQ(ship.m_aiSlots[3], 7);

  zCString text("Nomad");
  EXPECT_TRUE(name->SetValue(&ship, zCValueHolder(name->GetType(), &text, false), -1));
  EXPECT_TRUE(ship.m_sName.Equals("Nomad"_zl));
  EXPECT_FALSE(name->SetValue(&ship, zCValueHolder(), -1)) << "an empty holder stores nothing";
}

TEST(zCMetaMember, AFloatFieldInAUnitShowsInItsFamilysPreferredUnitAfterStartUp) {
  zInitTermUnits(true);
  struct Case {
    zSPhysicalUnit* unit;
    // Null where no separate display unit applies: zUnitRadian is shown in degrees, while
    // zUnitDegree needs no other unit.
    const zSPhysicalUnit* display;
  } cases[] = {{&zUnitMeterPerSecond, &zUnitKilometerPerHour}, {&zUnitRadian, &zUnitDegree}, {&zUnitDegreePerSecond, &zUnitRotationPerSecond},
               {&zUnitMeter, nullptr},  {&zUnitDegree, nullptr}, {&zUnitSecond, nullptr}};
  for (const Case& c : cases) {
    zCMetaField field;
    EXPECT_FALSE(field.HasUnit());
    field.SetUnit(c.unit);
    EXPECT_EQ(field.GetUnits().storage, c.unit) << c.unit->abbreviation;
    EXPECT_EQ(field.GetUnits().display, c.display) << c.unit->abbreviation;
    EXPECT_TRUE(field.HasUnit());
  }
}

TEST(zCMetaMember, AMemberKeepsOneAdapterPerInterfaceUnderTheInterfacesId) {
  DeclareShips();
  zCMetaField* speed = Cruiser::GetStaticMetaClass()->FindFieldById(0x301, false);
  zCMetaClass* interfaceClass = Counted::GetStaticMetaClass();
  auto* first = new TestAdapter(interfaceClass);
  auto* second = new TestAdapter(interfaceClass);
  speed->AddAdapter(first);
  EXPECT_EQ(speed->FindAdapter(interfaceClass->GetId()), first);
  // From here on first is a dangling pointer and must not be read; the next check compares with
  // second alone.
  speed->AddAdapter(second);
  EXPECT_EQ(speed->FindAdapter(interfaceClass->GetId()), second) << "the second replaces (and deletes) the first";
  EXPECT_EQ(speed->FindAdapter(interfaceClass->GetId() + 1), nullptr);
}

TEST(zAppendMemberPath, NamesEachEnclosingMemberByDisplayNameInBraces) {
  zCMetaField outer;
  outer.SetName("m_oSettings"_zl);
  outer.SetLabel("Settings"_zl);
  zCMetaField inner;
  inner.SetName("m_fSpeed"_zl);
  const zCMetaItem* enclosing[] = {&outer};
  zCString path;
  zAppendMemberPath(path, enclosing, 1, inner);
  // The outer field contributes its label and the inner one, having none, its name; a dot joins
  // them inside a single pair of braces.
  EXPECT_TRUE(path.Equals("{Settings.m_fSpeed}"_zl));
  zCStringW wide;
  zAppendMemberPath(wide, nullptr, 0, inner);
  EXPECT_TRUE(wide.Equals(u"{m_fSpeed}"_zl));
}

TEST(zCMetaItem, TheDisplayNameInBracesIsTheLabelOrElseTheName) {
  zCMetaField field;
  field.SetName("m_fSpeed"_zl);
  // Starts non-empty to show that the text is appended and not assigned.
  zCString narrow("x"_zl);
  field.AppendDisplayNameInBraces(narrow);
  EXPECT_TRUE(narrow.Equals("x{m_fSpeed}"_zl));
  field.SetLabel("Speed"_zl);
  zCStringW wide(u"x"_zl);
  field.AppendDisplayNameInBraces(wide);
  EXPECT_TRUE(wide.Equals(u"x{Speed}"_zl));
}

TEST(zCMetaAspect, APlainAspectPassesEveryValueAndACallbackAspectAsksItsFunctions) {
  int value = 3;
  zCMetaAspect plain;
  const zCMetaAspect& asBase = plain;
  EXPECT_TRUE(asBase.TestValue(&value));
  asBase.ApplyToValue(&value);
  EXPECT_EQ(value, 3);

  zCCallbackMetaAspect callbacks;
  // Calling through the base type shows that the callback versions are reached by virtual
  // dispatch.
  const zCMetaAspect& viaBase = callbacks;
  EXPECT_TRUE(viaBase.TestValue(&value)) << "by default the test answers true";
  viaBase.ApplyToValue(&value);
  EXPECT_EQ(value, 3) << "and the action does nothing";
  // viaBase refers to this same object, so functions set now are used by its next calls. The value
  // 3 is not above 5 and fails the test.
  callbacks.m_pfnTest = [](void* v) { return *static_cast<int*>(v) > 5; };
  callbacks.m_pfnAction = [](void* v) { *static_cast<int*>(v) *= 2; };
  EXPECT_FALSE(viaBase.TestValue(&value));
  // Applying does not ask the test first: 3 was just refused, yet it is doubled to 6, which then
  // passes.
  viaBase.ApplyToValue(&value);
  EXPECT_EQ(value, 6);
  EXPECT_TRUE(viaBase.TestValue(&value));
}
