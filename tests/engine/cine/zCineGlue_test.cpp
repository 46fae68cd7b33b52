// The reflection glue of cine blocs: a kind's lookup builds its bases first and only once (the ramp
// and noise blocs' chains too), the interface flag, the bloc base's members with their ids and the
// duration property that reads and writes each kind's own override, and the pointer vectors with
// their buffers and adapters.
#include "common/reflection/zCollectionAccess.h"
#include "common/reflection/zFieldConstraint.h"
#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zValueHolder.h"
#include "engine/cine/zFloatNoiseCineBloc.h"
#include "engine/cine/zFloatRampCineBlocs.h"
#include "zCineTestBlocs.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// An interface under the bloc base, and a kind under it whose duration is stored halved: only its
// own override reads and writes it right.
class zICineTestInterface : public zICineBloc {
  Z_REFLECT_OBJECT(zICineTestInterface, zICineBloc, 0x7C1E0010, abstract)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  bool HasDuration() const override { return true; }
};

class zCCineTestHalfKind : public zICineTestInterface {
  Z_REFLECT_OBJECT(zCCineTestHalfKind, zICineTestInterface, 0x7C1E0011, concrete)

 public:
  static constexpr zFnStaticConstructor StaticConstructor = &zEmptyStaticConstructor;
  // Doubles the stored half, so the default 1.5 reads as 3. Code that took the field for the
  // duration, or skipped this override, would get 1.5.
  zFloat GetDuration() const override { return m_fHalf * 2.0f; }
  void SetDuration(zFloat duration) override { m_fHalf = duration * 0.5f; }
  zFloat m_fHalf = 1.5f;
};

// An element that a test vector points to.
class zCCineTestElement : public zISerializable {
  Z_REFLECT_OBJECT(zCCineTestElement, zISerializable, 0x7C1E0012, concrete)
};

// Taken before and after a repeated lookup, the two counts show whether that lookup registered
// another class.
zUInt ClassCount() { return zCMetaClassLister::Get().GetClasses().GetCount(); }

// Gives the place of a class in the lister, which the tests read as build order: a smaller index
// was built earlier. A class that is not listed gets the largest zUInt, so it fails an EXPECT_LT
// in which it is the left operand.
zUInt IndexOf(const zCMetaClass* meta) {
  const auto& classes = zCMetaClassLister::Get().GetClasses();
  for (zUInt i = 0; i < classes.GetCount(); ++i)
    if (classes[i] == meta) return i;
  return ~zUInt(0);
}

TEST(zCineGlue, LookingUpAKindBuildsItsInterfaceAndTheBlocBaseFirstAndASecondLookupNothing) {
  // Holds only while nothing earlier in the process has built the bloc base. The test therefore
  // stands outside the fixture below, whose SetUp builds a registry with zICineBloc in it.
  ASSERT_FALSE(zIsBuiltMetaClass(zICineBloc::s_pMetaClass));
  zCMetaClass* kind = zCCineTestHalfKind::GetStaticMetaClass();
  ASSERT_NE(kind, nullptr);
  // The bases are read from s_pMetaClass and not through GetStaticMetaClass, which would build a
  // missing one on the spot and hide that the kind's lookup had not done it.
  zCMetaClass* interface = zICineTestInterface::s_pMetaClass;
  zCMetaClass* base = zICineBloc::s_pMetaClass;
  ASSERT_TRUE(zIsBuiltMetaClass(interface));
  ASSERT_TRUE(zIsBuiltMetaClass(base));
  EXPECT_EQ(kind->GetParent(), interface);
  EXPECT_EQ(interface->GetParent(), base);
  EXPECT_EQ(base->GetParent(), zISerializable::s_pMetaClass);
  EXPECT_LT(IndexOf(base), IndexOf(interface));
  EXPECT_LT(IndexOf(interface), IndexOf(kind));

  const zUInt count = ClassCount();
  EXPECT_EQ(zCCineTestHalfKind::GetStaticMetaClass(), kind);
  EXPECT_EQ(zICineTestInterface::GetStaticMetaClass(), interface);
  EXPECT_EQ(ClassCount(), count);
  // A second lookup must not link the kind under its parent again, so the interface still has one
  // child.
  EXPECT_EQ(interface->GetChildren().m_uCount, 1u);

  // Flag 0x40 marks the interfaces: the base and the test interface, never the kind.
  EXPECT_TRUE(base->HasFlags(0x40));
  EXPECT_TRUE(interface->HasFlags(0x40));
  EXPECT_FALSE(kind->HasFlags(0x40));
  // Whatever the refused creation writes to the error output is captured and dropped unchecked;
  // the null result alone decides.
  testing::internal::CaptureStderr();
  EXPECT_EQ(zNewInstance(*interface), nullptr) << "an interface is never made";
  testing::internal::GetCapturedStderr();
}

TEST(zCineGlue, TheRampMethodBlocBuildsTheRampTheDurationAndTheBlocBaseFirstAndTheNoiseBlocHangsUnderTheDurationBloc) {
  // Asks only that the duration bloc is unbuilt, since the test above may already have built
  // zICineBloc in the same process. The order checks below hold either way, because a base built
  // earlier still has the smaller index.
  ASSERT_FALSE(zIsBuiltMetaClass(zIDurationCineBloc::s_pMetaClass));
  zCMetaClass* method = zCFloatRampMethodCineBloc::GetStaticMetaClass();
  zCMetaClass* ramp = zIFloatRampCineBloc::s_pMetaClass;
  zCMetaClass* duration = zIDurationCineBloc::s_pMetaClass;
  zCMetaClass* base = zICineBloc::s_pMetaClass;
  ASSERT_TRUE(zIsBuiltMetaClass(ramp) && zIsBuiltMetaClass(duration) && zIsBuiltMetaClass(base));
  EXPECT_EQ(method->GetParent(), ramp);
  EXPECT_EQ(ramp->GetParent(), duration);
  EXPECT_EQ(duration->GetParent(), base);
  EXPECT_LT(IndexOf(base), IndexOf(duration));
  EXPECT_LT(IndexOf(duration), IndexOf(ramp));
  EXPECT_LT(IndexOf(ramp), IndexOf(method));

  // The noise and vibration blocs are looked up after the order checks, and only their ancestry
  // matters: noise branches off at the duration bloc, while vibration goes through the ramp.
  zCMetaClass* noise = zCFloatNoiseMethodCineBloc::GetStaticMetaClass();
  zCMetaClass* vibration = zCInputPadVibrationCineBloc::GetStaticMetaClass();
  EXPECT_TRUE(noise->IsKindOf(duration));
  EXPECT_FALSE(noise->IsKindOf(ramp));
  EXPECT_TRUE(vibration->IsKindOf(ramp));
  for (zCMetaClass* meta : {duration, ramp}) EXPECT_TRUE(meta->HasFlags(0x40)) << meta->GetName().GetText();
  for (zCMetaClass* meta : {method, noise, vibration}) EXPECT_FALSE(meta->HasFlags(0x20 | 0x40)) << meta->GetName().GetText();
}

class zCineGlueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zBuildCineTestRegistry();
    zPrepareKinds();
  }
  // These two kinds are not among the rows of zBuildCineTestRegistry, so they are looked up
  // separately once that registry stands.
  static void zPrepareKinds() {
    zICineTestInterface::GetStaticMetaClass();
    zCCineTestHalfKind::GetStaticMetaClass();
  }
};

TEST_F(zCineGlueTest, TheBlocBaseDeclaresNameStartDurationAndEnabledWithTheirIds) {
  zCTArray<zCMetaMember*> members;
  // The false leaves out inherited members, so the list holds what zICineBloc itself declares.
  zICineBloc::GetStaticMetaClass()->GetAllMembers(members, false);
  // Rows stand in declaration order, because the loop compares them by index. A property is named
  // after its getter and setter, joined by a slash.
  const struct {
    const char* name;
    zUInt32 id;
  } expected[] = {{"m_sBlocName", 0x69d8b34}, {"m_fStartTime", 0x139c447}, {"GetDuration/SetDuration", 0x139c448},
                  {"m_bEnabled", 0x69c22cd}};
  // Has to stop the test on a mismatch: the loop runs to the member count and would read past the
  // end of this table if there were more members than rows.
  ASSERT_EQ(members.GetCount(), std::size(expected));
  for (zUInt i = 0; i < members.GetCount(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_STREQ(members[i]->GetName().GetText(), expected[i].name);
    EXPECT_EQ(members[i]->GetId(), expected[i].id);
  }
  std::string constraints;
  // Index 2 is the duration property. The descriptions of all its constraints are joined, so an
  // extra constraint changes the text as surely as a missing one.
  for (zIMetaMemberHandler* handler : members[2]->GetHandlers()) {
    zCString text;
    if (auto* constraint = dynamic_cast<zIFieldConstraint*>(handler)) constraint->Describe(text);
    constraints += text.GetText();
  }
  EXPECT_EQ(constraints, "minimum 0.01");
}

TEST_F(zCineGlueTest, TheDurationPropertyReadsAndWritesEachKindsOwnOverride) {
  // The property is taken from the bloc base, not from either kind, so the same object has to
  // reach both overrides through virtual calls. The cast is unchecked and relies on this id
  // belonging to a property.
  auto* property = static_cast<zCMetaProperty*>(zICineBloc::GetStaticMetaClass()->FindMember(0x139c448, false));
  ASSERT_NE(property, nullptr);
  zCCineTestHalfKind half;
  zCCineTestBloc plain;
  plain.m_fDuration = 0.75f;
  zCValueHolder value;
  ASSERT_TRUE(property->GetValue(&half, value, -1));
  // 1.5 doubled is 3 and 0.75 is stored as it is; both are exact in binary, so plain equality is
  // enough.
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(value)), 3.0f);
  ASSERT_TRUE(property->GetValue(&plain, value, -1));
  EXPECT_EQ(*static_cast<const zFloat*>(zHolderValueAddress(value)), 0.75f);

  const zFloat four = 4.0f;
  // One value goes to both blocs: the half kind stores 4 * 0.5 = 2, the plain one stores 4.
  value.SetCopy(zTMetaTypeOf<zFloat>(), &four);
  ASSERT_TRUE(property->SetValue(&half, value, -1));
  ASSERT_TRUE(property->SetValue(&plain, value, -1));
  EXPECT_EQ(half.m_fHalf, 2.0f);
  EXPECT_EQ(plain.m_fDuration, 4.0f);
  value.Clear();
}

TEST_F(zCineGlueTest, APointerVectorTypeBuildsItsBufferWhoseAdapterAnswersCountTypeAndElements) {
  zCMetaClass* vector = zTGetVectorMetaClass<zCCineTestElement*>();
  ASSERT_NE(vector, nullptr);
  EXPECT_STREQ(vector->GetName().GetText(), "zCTVector<>");
  zCMetaClass* buffer = vector->GetParent();
  ASSERT_NE(buffer, nullptr);
  // The parent must be the very class that a direct buffer lookup returns, not a second one of the
  // same name. The names carry no element type, so only the pointers tell such classes apart.
  EXPECT_EQ(buffer, zTGetBufferMetaClass<zCCineTestElement*>());
  EXPECT_STREQ(buffer->GetName().GetText(), "zCTBuffer<>");
  const zUInt count = ClassCount();
  EXPECT_EQ(zTGetVectorMetaClass<zCCineTestElement*>(), vector) << "the second lookup finds the first";
  EXPECT_EQ(ClassCount(), count);

  zICollectionAccess* access = zFindCollectionAccess(vector);
  ASSERT_NE(access, nullptr);
  zCCineTestElement first, second;
  zCTArray<zCCineTestElement*> elements;
  elements.Append(&first);
  elements.Append(&second);
  // The holder is made on the address of the local array, which is declared first and so outlives
  // it.
  const zCValueHolder value(vector, &elements, false);
  EXPECT_EQ(access->GetCount(value), 2u);
  EXPECT_EQ(access->GetItemType(), zTMetaTypeOf<zCCineTestElement*>());
  zCValueHolder item;
  access->GetItem(value, 1, item);
  ASSERT_NE(item.GetInstance(), nullptr);
  // The item's instance is the address of a pointer, not of the element, hence the extra level in
  // the cast. Index 1 must lead to the second element appended.
  EXPECT_EQ(*static_cast<zCCineTestElement* const*>(item.GetInstance()), &second) << "the element itself, not a copy";
  // The item must not own what it shows: the elements here live on the stack and the array still
  // refers to them.
  EXPECT_FALSE(item.IsOwned());
}

}  // namespace
