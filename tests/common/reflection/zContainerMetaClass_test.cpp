/*
 * Checks the meta classes that are composed for containers: vectors, buffers, fixed arrays, node
 * lists and pairs, along with colour, unique id and enumeration types. The template getters build
 * a container's meta class on demand and return the same one afterwards, with a vector placed
 * under the buffer of its element type. StartUp takes the registry through its phases, and the
 * buffers then have the property through which elements are read and written. The registry is
 * shared by the whole process, so what one test registers is visible to those that run after it.
 */
#include "common/reflection/zContainerMetaClass.h"

#include "common/core/zUniqueId.h"
#include "common/reflection/zEnumMetaType.h"
#include "common/reflection/zMetaTypedMembers.h"
#include "common/reflection/zReflectTestClasses.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace ztest;

namespace {

// Its two array fields bring the vectors of float and zCString into the registry during start-up,
// without a test asking for them.
class Cargo : public zISerializable {
  Z_REFLECT_OBJECT(Cargo, zISerializable, 0x7E575501, concrete)
 public:
  static void StaticConstructor(zCMetaClass* meta) {
    Z_META_FIELD(meta, Cargo, m_afWeights, 0x501);
    Z_META_FIELD(meta, Cargo, m_asNames, 0x502);
  }
  zCTArray<float> m_afWeights;
  zCTArray<zCString> m_asNames;
};

// The order matters: classes are announced before they are initialized, and static constructors
// run on initialized classes. The buffer properties come last, so that buffers which came in
// through Cargo's fields get theirs as well. More than one test calls this, so each step has to
// bear repetition.
void StartUp() {
  zAnnounceContainerMetaTypes();
  static const zSMetaTypeAnnouncement kRows[] = {Z_META_ANNOUNCE(Cargo)};
  zAnnounceMetaTypes(kRows);
  zCMetaClassLister& lister = zCMetaClassLister::Get();
  lister.InitializeRegisteredMetaClasses();
  lister.InvokeStaticConstructors();
  zRegisterBufferObjectProperties(true);
}

// Copies only the codes in use, so comparing two results compares their length as well and ignores
// the unused rest of the key.
std::vector<zUInt32> KeyOf(const zCMetaType* type) {
  zSMetaTypeKey key;
  type->AppendTypeKey(key);
  return std::vector<zUInt32>(key.m_auCodes, key.m_auCodes + key.m_u8Count);
}

}  // namespace

TEST(zCContainerMetaClass, VectorsShareTheirNameAndDifferByKey) {
  zCMetaClass* floats = zTGetVectorMetaClass<float>();
  zCMetaClass* names = zTGetVectorMetaClass<zCString>();
  zCMetaClass* pointers = zTGetVectorMetaClass<Square*>();
  for (zCMetaClass* vector : {floats, names, pointers}) {
    EXPECT_TRUE(vector->GetName().Equals("zCTVector<>"_zl));
    EXPECT_TRUE(vector->GetLabel().Equals("zCTVector<>"_zl));
    EXPECT_EQ(vector->GetId(), zCLASSID_VECTOR);
    // This is the size of the array object, not of its elements, so the float array's size serves
    // for all three.
    EXPECT_EQ(vector->GetSize(), sizeof(zCTArray<float>));
  }
  // The first two codes are the same for all vectors here, and the element type appends the rest:
  // one code for float or zCString, but two for Square*, the last being the id of Square. That
  // tail is what tells the vectors apart.
  EXPECT_EQ(KeyOf(floats), (std::vector<zUInt32>{0x10CCA8C, 0x2108, 15}));
  EXPECT_EQ(KeyOf(names), (std::vector<zUInt32>{0x10CCA8C, 0x2108, 0x10CCA8A}));
  EXPECT_EQ(KeyOf(pointers), (std::vector<zUInt32>{0x10CCA8C, 0x2108, 0x7CE80B, Square::GetStaticClassId()}));
  // A lookup by name cannot choose between vectors, so code that needs a particular one has to go
  // by its key or its template getter.
  EXPECT_EQ(zCMetaClassLister::Get().FindByName("zCTVector<>"_zl, true), floats) << "the first registered one";
  EXPECT_EQ(zTGetVectorMetaClass<float>(), floats);

  zCMetaClass* buffer = floats->GetParent();
  ASSERT_NE(buffer, nullptr) << "a vector stands under the buffer of its element type";
  EXPECT_TRUE(buffer->GetName().Equals("zCTBuffer<>"_zl));
  EXPECT_EQ(KeyOf(buffer), (std::vector<zUInt32>{0x10CCA87, 15}));
  EXPECT_EQ(static_cast<zCContainerMetaClass*>(floats)->GetElementType(), zGetBasicMetaClass<zEBasicTypeId::zFloat>());
}

TEST(zCContainerMetaClass, AfterStartUpEveryBufferHasOneObjectsPropertyAndIsACollection) {
  StartUp();
  zRegisterBufferObjectProperties(true);  // reached twice: still one property
  zCMetaClass* lateVector = zTGetVectorMetaClass<zUInt>();  // built on demand after the first phase
  // Runs again now that the late vector exists, so that its buffer is covered too. Buffers that
  // already have the property must not get a second one.
  zRegisterBufferObjectProperties(true);

  zCMetaClass* collection = zGetCollectionBaseMetaClass();
  EXPECT_TRUE(collection->GetName().Equals("zICollectionBase"_zl));
  EXPECT_TRUE(collection->GetLabel().Equals("Collection"_zl));
  int buffers = 0;
  for (zCMetaClass* meta : zCMetaClassLister::Get().GetClasses()) {
    if (meta->GetId() != zCLASSID_BUFFER) continue;
    ++buffers;
    EXPECT_EQ(meta->GetParent(), collection);
    EXPECT_TRUE(meta->HasFlags(zMETA_DEFAULTS));
    // Asserted, not just expected, because the following lines index the first property.
    ASSERT_EQ(meta->GetProperties().GetCount(), 1u);
    EXPECT_EQ(meta->GetProperties()[0]->GetId(), zMEMBERID_BUFFER_OBJECTS);
    EXPECT_TRUE(meta->GetProperties()[0]->GetName().Equals("Objects"_zl));
  }
  // Cargo's fields account for float and zCString, the late vector for zUInt. The loop counts over
  // the whole registry, so a buffer made for a further element type changes this number.
  EXPECT_EQ(buffers, 3);
  EXPECT_TRUE(lateVector->HasFlags(zMETA_DEFAULTS)) << "a late container gets its defaults when built";
  EXPECT_EQ(lateVector->GetRootAspect(), collection->GetAspects()[0]);
}

TEST(zCContainerMetaClass, TheObjectsPropertyReachesTheElementsOfAnArray) {
  StartUp();
  zCMetaClass* vector = zTGetVectorMetaClass<float>();
  // The property is declared on the buffer, so it is looked up on the vector's parent; the address
  // of the array itself can still be passed to it.
  zCMetaProperty* objects = vector->GetParent()->FindPropertyById(zMEMBERID_BUFFER_OBJECTS, false);
  ASSERT_NE(objects, nullptr);
  EXPECT_EQ(objects->GetType(), zGetBasicMetaClass<zEBasicTypeId::zFloat>());

  zCTArray<float> weights;
  weights.Append(1.5f);
  weights.Append(2.5f);
  EXPECT_EQ(objects->GetElementCount(&weights), 2);
  zCValueHolder holder;
  // Valid indices run from 0 to the count less one. With two elements, 1 lends the address of
  // weights[1], while 2 and -1 are refused.
  ASSERT_TRUE(objects->GetValue(&weights, holder, 1));
  EXPECT_EQ(holder.GetInstance(), &weights[1]);
  EXPECT_FALSE(holder.IsOwned());
  EXPECT_FALSE(objects->GetValue(&weights, holder, 2));
  EXPECT_FALSE(objects->GetValue(&weights, holder, -1));

  float heavy = 9.0f;
  EXPECT_TRUE(objects->SetValue(&weights, zCValueHolder(objects->GetType(), &heavy, false), 0));
  EXPECT_EQ(weights[0], 9.0f);
  // Index 2 is one past the end: writing replaces an existing element and does not extend the
  // array.
  EXPECT_FALSE(objects->SetValue(&weights, zCValueHolder(objects->GetType(), &heavy, false), 2));
}

TEST(zCContainerMetaClass, ColourAndUniqueIdDescribeTheirFourWordsAndConstructWhiteAndZero) {
  StartUp();
  zCMetaClass* color = zGetColorMetaClass();
  EXPECT_TRUE(color->GetName().Equals("zCColor"_zl));
  EXPECT_TRUE(color->GetLabel().Equals("Color"_zl));
  EXPECT_EQ(color->GetSize(), 16u);
  EXPECT_EQ(color->GetAlignment(), 4u);
  const char* channels[] = {"m_fR", "m_fG", "m_fB", "m_fA"};
  ASSERT_EQ(color->GetFields().GetCount(), 4u);
  for (zUInt i = 0; i < 4; ++i) {
    const zCMetaField* field = color->GetFields()[i];
    EXPECT_STREQ(field->GetName().GetText(), channels[i]);
    // Four floats without gaps, at offsets 0, 4, 8 and 12, make up the 16 bytes checked above; the
    // ids rise by one in the same order.
    EXPECT_EQ(field->GetOffset(), i * 4);
    EXPECT_EQ(field->GetId(), 17842 + i);
    EXPECT_FALSE(field->HasFlags(zMETA_TYPE));
    EXPECT_EQ(field->GetType(), zGetBasicMetaClass<zEBasicTypeId::zFloat>());
  }
  // Starts at zero, so the ones found afterwards can only come from Construct.
  float rgba[4] = {};
  color->Construct(rgba);
  EXPECT_EQ(rgba[0], 1.0f);
  EXPECT_EQ(rgba[3], 1.0f);

  zCMetaClass* uniqueId = zGetUniqueIdMetaClass();
  EXPECT_TRUE(uniqueId->GetLabel().Equals("Unique identifier"_zl));
  ASSERT_EQ(uniqueId->GetFields().GetCount(), 4u);
  EXPECT_EQ(uniqueId->GetFields()[3]->GetOffset(), 12u);
  EXPECT_EQ(uniqueId->GetFields()[3]->GetId(), 17855u);
  EXPECT_TRUE(uniqueId->GetFields()[0]->GetLabel().Equals(" "_zl));
  EXPECT_TRUE(uniqueId->GetFields()[0]->HasFlags(zMETA_NATIVE));
  zUInt8 bytes[16];
  // Fills the memory with a non-zero pattern because zero is the expected result; memory that was
  // already clear would pass without Construct doing anything.
  std::memset(bytes, 0xAB, sizeof(bytes));
  uniqueId->Construct(bytes);
  for (zUInt8 b : bytes) EXPECT_EQ(b, 0);
  EXPECT_EQ(zTMetaTypeOf<zCUniqueId>(), uniqueId);
}

TEST(zCContainerMetaClass, FixedArraysNodeListsAndPairsComposeTheirNames) {
  zCMetaClass* array = zTGetFixedArrayMetaClass<float, 3>();
  EXPECT_TRUE(array->GetName().Equals("zCTArray<zFloat, 3>"_zl));
  EXPECT_TRUE(array->GetLabel().Equals("Array of 3 zFloat"_zl));
  // The length is part of the key next to the element type, so arrays of the same element but
  // different lengths are different types.
  EXPECT_EQ(KeyOf(array), (std::vector<zUInt32>{0x10CCA8D, 15, 3}));
  EXPECT_EQ(array->GetSize(), sizeof(float[3]));

  zCMetaClass* list = zTGetNodeListMetaClass<zInt>();
  EXPECT_TRUE(list->GetLabel().Equals("Node list"_zl));
  EXPECT_EQ(list->GetParent(), zGetCollectionBaseMetaClass()) << "a node list is a collection at once";

  // A local object, so that clearing it below leaves the meta classes returned by the getters
  // intact.
  zCContainerMetaClass pair(zEContainerKind::kPair, zGetBasicMetaClass<zEBasicTypeId::zInt>(), zGetStringMetaClass());
  EXPECT_TRUE(pair.GetName().Equals("zCTPair<zInt, zCTString<zCharA>>"_zl));
  // The name is put together from the element types' names and the label from their labels, which
  // is why the string type reads zCTString<zCharA> in one and ASCII string in the other.
  EXPECT_TRUE(pair.GetLabel().Equals("Pair of zInt and ASCII string"_zl));
  pair.Clear();
  EXPECT_TRUE(pair.m_sComposedName.IsEmpty());
}

TEST(zCContainerMetaClass, OwnedVectorsCopyTheirElements) {
  zCMetaClass* vector = zTGetVectorMetaClass<zCString>();
  zCTArray<zCString> names;
  names.Append(zCString("Vega"));
  zCValueHolder original;
  ASSERT_TRUE(original.SetCopy(vector, &names));
  // Copying a holder that owns its value makes a second array through the vector's meta class,
  // elements included. If only the bytes were copied, both arrays would refer to the same text, as
  // the last check would show.
  zCValueHolder copy(original);
  auto* copied = static_cast<zCTArray<zCString>*>(copy.GetInstance());
  ASSERT_EQ(copied->GetCount(), 1u);
  EXPECT_TRUE((*copied)[0].Equals("Vega"_zl));
  EXPECT_NE((*copied)[0].GetText(), names[0].GetText());
}

// The number is not padded: 3 and 12 both begin right after the blank sign, so the label grows to
// the right.
TEST(zFormatCollectionItemLabel, PrintsTheIndexWithABlankSignInTwoColumns) {
  EXPECT_STREQ(zFormatCollectionItemLabel(3).GetText(), "Item  3");
  EXPECT_STREQ(zFormatCollectionItemLabel(0).GetText(), "Item  0");
  EXPECT_STREQ(zFormatCollectionItemLabel(12).GetText(), "Item  12");
}

TEST(zCEnumMetaType, ValuesAreReadAndWrittenWithTheEnumerationsSize) {
  zCEnumMetaType small(0x7E575601, nullptr);
  small.SetSizeAlign(4, 1);
  EXPECT_EQ(small.GetSize(), 1u) << "the second argument is both size and alignment";
  EXPECT_TRUE(small.HasFlags(zMETA_NATIVE));
  small.AddValue(1, -2, "Reverse"_zl, "Backwards"_zl);
  small.AddValue(2, 3, "Ahead"_zl);
  EXPECT_EQ(small.GetValueCount(), 2u);
  // FindValue searches by the enumeration's value, whereas GetValueRecord takes a position counted
  // from zero. Both calls reach Ahead here, which was added without a label.
  EXPECT_TRUE(small.FindValue(3)->GetName().Equals("Ahead"_zl));
  EXPECT_TRUE(small.GetValueRecord(1)->GetLabel().IsEmpty());
  EXPECT_EQ(small.FindValue(7), nullptr);

  // The 0x55 bytes stand guard behind the one-byte value and show any write that is too wide.
  zUInt8 bytes[4] = {0, 0x55, 0x55, 0x55};
  // In one byte -2 is 0xFE. Read back without sign extension it would come out as 254.
  small.WriteValue(bytes, -2);
  EXPECT_EQ(bytes[0], 0xFE);
  EXPECT_EQ(bytes[1], 0x55) << "one byte written";
  EXPECT_EQ(small.ReadValue(bytes), -2) << "sign-extended";
  zUInt8 copy[4] = {0, 0, 0, 0};
  small.CopyConstruct(copy, bytes);
  // The source has 0x55 at this position, so a zero here shows that the copy also moved one byte
  // only.
  EXPECT_EQ(copy[1], 0);
  EXPECT_TRUE(small.IsKindOf(&small));
  // An enumeration is stored like an integer but is not a kind of zInt, so code that tests for
  // integers this way does not catch it.
  EXPECT_FALSE(small.IsKindOf(zGetBasicMetaClass<zEBasicTypeId::zInt>()));
}
