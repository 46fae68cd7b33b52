/*
 * Checks the meta types built around another type: pointers, references and a class with a const
 * flag. Pointer and reference types come from zTMetaTypeOf, and the tests compare their addresses
 * to show that equal requests share one object, while the plain type is built directly on the
 * stack. The checks cover kind relations, names, type keys and cells, then put a reference into a
 * value holder and create an instance through the plain type. Live-instance counts show who
 * destroys what, so each counting test relies on no Counted being alive when it starts.
 */
#include "common/reflection/zPointerMetaType.h"

#include "common/reflection/zMetaTypeOf.h"
#include "common/reflection/zReflectTestClasses.h"
#include "common/reflection/zValueHolder.h"

#include <gtest/gtest.h>

using namespace ztest;

namespace ztest {

// Stands for the engine's vector type, which arguments pass by reference.
struct zCVec3 {
  Z_REFLECT(zCVec3, zCNullClass, 0x7E575401, concrete)
 public:
  float m_fX = 0.0f, m_fY = 0.0f, m_fZ = 0.0f;
};

}  // namespace ztest

TEST(zCPointerMetaType, PointersAreKindsOfPointersToTheirPointeesBasesOfZPtrAndOfVoidPointers) {
  zCMetaType* toShape = zTMetaTypeOf<Shape*>();
  zCMetaType* toSquare = zTMetaTypeOf<Square*>();
  zCMetaType* toPolygon = zTMetaTypeOf<Polygon*>();
  zCMetaType* toCircle = zTMetaTypeOf<Circle*>();
  zCMetaType* toVoid = zTMetaTypeOf<void*>();
  zCMetaType* ptr = zGetBasicMetaClass<zEBasicTypeId::zPtr>();
  zCMetaType* vec3Ref = zTMetaTypeOf<const zCVec3&>();

  // Each row asks whether type is a kind of other. The relation runs one way, from derived pointee
  // to base and from typed pointer to void*, and a pointer is no kind of the class it points to.
  struct Case {
    zCMetaType* type;
    zCMetaType* other;
    bool kind;
  } cases[] = {
      {toSquare, toPolygon, true}, {toSquare, toShape, true},  {toSquare, ptr, true},       {toSquare, toVoid, true},
      {toSquare, toCircle, false}, {toShape, toSquare, false}, {toSquare, Square::GetStaticMetaClass(), false},
      {toVoid, toShape, false},    {vec3Ref, toVoid, false},   {vec3Ref, vec3Ref, true},
  };
  for (const Case& c : cases) {
    zCString a, b;
    c.type->AppendName(a);
    c.other->AppendName(b);
    EXPECT_EQ(c.type->IsKindOf(c.other), c.kind) << a.GetText() << " of " << b.GetText();
  }
  // Const on the pointer itself does not make a different type.
  EXPECT_TRUE(toSquare->IsSameType(zTMetaTypeOf<Square* const>()));
  EXPECT_FALSE(toSquare->IsSameType(toPolygon));
  EXPECT_EQ(zTMetaTypeOf<const Square*>(), toSquare) << "one type per pointee";
  EXPECT_EQ(zTMetaTypeOf<Square*>(), toSquare) << "two calls of the getter answer the same object";
}

TEST(zCPointerMetaType, NamesKeysAndCellsFollowTheTarget) {
  zCMetaType* toPolygon = zTMetaTypeOf<Polygon*>();
  zCMetaType* vec3Ref = zTMetaTypeOf<zCVec3&>();
  EXPECT_EQ(vec3Ref, zTMetaTypeOf<const zCVec3&>());

  zCString name;
  vec3Ref->AppendName(name);
  EXPECT_TRUE(name.Equals("zCVec3&"_zl));
  // AppendName adds to the text already there, so the string is emptied before the next name.
  name.Clear();
  toPolygon->AppendName(name);
  EXPECT_TRUE(name.Equals("Polygon*"_zl));
  // GetName gives the name of the meta type's own record, whereas the narrow AppendName above
  // spells out the pointee.
  EXPECT_TRUE(toPolygon->GetName().Equals("zCPointerMetaType"_zl));
  EXPECT_TRUE(vec3Ref->GetLabel().Equals("Reference meta type"_zl));
  zCStringW wide;
  toPolygon->AppendName(wide);
  EXPECT_TRUE(wide.Equals(u"zCPointerMetaType"_zl)) << "the 16-bit form gives the record's own name";

  EXPECT_EQ(toPolygon->GetId(), zCLASSID_POINTER_META_TYPE);
  EXPECT_EQ(toPolygon->GetKind(), zMETA_KIND_POINTER);
  EXPECT_EQ(vec3Ref->GetKind(), zMETA_KIND_REFERENCE);
  EXPECT_FALSE(toPolygon->HasFlags(zMETA_CONST));
  EXPECT_TRUE(vec3Ref->HasFlags(zMETA_CONST));
  EXPECT_EQ(toPolygon->GetSizeAlign().m_uSize, sizeof(void*));
  EXPECT_EQ(vec3Ref->GetSizeAlign().m_uAlignment, alignof(void*));

  zSMetaTypeKey key;
  toPolygon->AppendTypeKey(key);
  // One code for the pointer, then one for its target: 13 followed by Polygon's class id.
  EXPECT_EQ(key.m_u8Count, 2);
  EXPECT_EQ(key.m_auCodes[0], 13u);
  EXPECT_EQ(key.m_auCodes[1], Polygon::GetStaticClassId());
  EXPECT_EQ(key.m_u16ConstMask, 0);
  zSMetaTypeKey refKey;
  vec3Ref->AppendTypeKey(refKey);
  EXPECT_EQ(refKey.m_auCodes[0], 20u);
  EXPECT_EQ(refKey.m_auCodes[1], zCVec3::GetStaticClassId());
  // Bit 0 belongs to code 0, the reference; a const target at code 1 would add bit 1 and make the
  // mask 3.
  EXPECT_EQ(refKey.m_u16ConstMask, 1) << "only the reference's own code is const";
  EXPECT_EQ(toPolygon->GetDynamicClass(nullptr), toPolygon);
}

TEST(zCReferenceMetaType, AReferenceHolderFreesItsCellAndLeavesTheRefereeAlone) {
  zCMetaType* countedRef = zTMetaTypeOf<Counted&>();
  Counted referee;
  referee.m_iValue = 9;
  {
    // The value of a reference is an address, so SetCopy receives the address of this pointer and
    // copies the pointer, not the Counted.
    const Counted* address = &referee;
    zCValueHolder holder;
    ASSERT_TRUE(holder.SetCopy(countedRef, &address));
    EXPECT_TRUE(holder.IsOwned());
    EXPECT_NE(holder.GetInstance(), static_cast<const void*>(&referee));
    EXPECT_EQ(zHolderValueAddress(holder), &referee);
    zCValueHolder copy(holder);
    EXPECT_EQ(zHolderValueAddress(copy), &referee) << "a copy owns a cell of its own with the same address";
    EXPECT_NE(copy.GetInstance(), holder.GetInstance());
  }
  // Both holders are gone here; the one still counted is the referee on the stack.
  EXPECT_EQ(g_iLiveCounted, 1) << "emptying a reference holder never touches the referee";
  EXPECT_EQ(referee.m_iValue, 9);
}

TEST(zCPlainMetaType, AnswersWithItsTargetsOperationsAndNamesItsConstness) {
  zCMetaClass* counted = Counted::GetStaticMetaClass();
  zCPlainMetaType plain(counted, true);
  zCString name;
  plain.AppendName(name);
  EXPECT_TRUE(name.Equals("Counted const"_zl));
  zSMetaTypeKey key;
  plain.AppendTypeKey(key);
  // A plain type puts no code of its own before the class id, so constness lands on bit 0 of the
  // class's code.
  EXPECT_EQ(key.m_auCodes[0], counted->GetId());
  EXPECT_EQ(key.m_u16ConstMask, 1);
  void* instance = zNewInstance(plain);
  EXPECT_EQ(g_iLiveCounted, 1);
  zDeleteInstance(plain, instance);
  EXPECT_EQ(g_iLiveCounted, 0);
  EXPECT_TRUE(plain.IsKindOf(&plain));
  // The const wrapper is a kind of itself but not of the bare class it wraps.
  EXPECT_FALSE(plain.IsKindOf(counted));
}
